// Windows kept for the whole run and made on first use, such as a dialog the program opens again and again.
// They are deleted in the application object's clean-up, while Qt still runs: a window deleted later, by the
// destructor of a static, starts and stops timers that no event loop serves any more. A kept window that went
// earlier, with the window it belongs to, is made anew on its next use.
#pragma once

#include <QCoreApplication>
#include <QPointer>

#include <vector>

// Deletes Object in the application object's clean-up, unless it is gone by then.
inline void DeleteInCleanUp(QObject* Object)
{
    static std::vector<QPointer<QObject>> kept;
    static bool routine = false;
    if (!routine && QCoreApplication::instance()) {
        qAddPostRoutine([] {
            // Newest first: a window made later may belong to one made earlier.
            while (!kept.empty()) {
                QPointer<QObject> last = kept.back();
                kept.pop_back();
                delete last.data();
            }
        });
        routine = true;
    }
    kept.emplace_back(Object);
}

// The window in Slot, made by Make when there is none (yet or any more).
template <class T, class MakeWindow>
T* KeptWindow(QPointer<T>& Slot, MakeWindow&& Make)
{
    if (!Slot) {
        Slot = Make();
        DeleteInCleanUp(Slot.data());
    }
    return Slot.data();
}
