// A copy of what a field's paint reads of the program's state that the main thread goes on changing (the
// placeholders' counters, dates and clock, the variables' values, the mail-merge record in view), for a worker
// thread that paints clones of fields (the zoom thread of LayoutSeite.h): taken on the main thread, and what the
// worker reads while it is in force there, between Enter and Leave on the worker.
#pragma once

#include <functional>
#include <memory>

class TWorkerState {
public:
    virtual ~TWorkerState() = default;
    virtual void Enter() const = 0;
    virtual void Leave() const = 0;
};

// Takes that copy; set by the variables service at start-up (RegisterLayoutDienste). Unset, a worker takes
// none (a program without placeholders).
extern std::function<std::shared_ptr<const TWorkerState>()> TakeWorkerStateHook;
