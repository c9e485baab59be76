// What AutoText placeholders read of the program's state, copied on the main thread for a thread that expands
// texts while the main thread goes on changing that state (the zoom preview's worker): the counters, the time
// shown, the print date, the clock's moment and each variable's value, or the error the variable gave. Where a
// copy is in force on a thread, ExpandAutoText there reads the copy and nothing of the main thread's, and a
// variable's error is raised there as ECalcError with the variable's message. The kept expansions and the
// generator of random numbers are each thread's own anyway (SetAutoTextRandomSeed seeds the calling thread's).
#pragma once

#include <memory>

struct TAutoTextState;

// On the main thread: brings every variable up to date and copies what placeholders read.
std::shared_ptr<const TAutoTextState> TakeAutoTextState();
// Puts State in force on the calling thread, nullptr ends it. State must live while it is in force.
void SetThreadAutoTextState(const TAutoTextState* State);
