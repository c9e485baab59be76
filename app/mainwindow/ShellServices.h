// What the main window takes from the server services and the program's open dialog: the update
// check of the first start-up step, the open dialog of the second and of the open command, the
// fill-pattern package announcement of the third, the menu items of update and package download, and
// the shut-down of the dialogs, worker threads and server client in the order they depend on each
// other.
#pragma once

#include <QString>

#include <functional>

class TFrmMain;

// Ends the program: after the update started its setup, or when the start-up open dialog was closed.
// Tests put a recorder in its place.
extern std::function<void()> TerminateProgram;

// Before the main window, once the options are read (they name the server): starts the fetch of the
// package list on its worker thread.
void StartShellServices();
// Connects the open command to the open dialog and the menu items of update and packages.
void WireShellCommands(TFrmMain* Form);

// First start-up step: asks for the update interval once and, when a search is due, starts it in the
// background; a newer version is offered when the answer comes (ending the program when its setup
// started), once no other modal window is open. The start does not wait for the server.
void StartupUpdateCheck(TFrmMain* Form);
// Second start-up step, when nothing was opened and a recent file exists: the open dialog. A chosen
// file is opened, "Neues Layout ..." makes a new one, closing the dialog ends the program (true).
bool StartupOpenDialog(TFrmMain* Form);
// Third start-up step: announces packages not announced before, once the start-up fetch's list is
// there and no other modal window is open; not at all when the window is gone by then.
void AnnounceTexturePackages(TFrmMain* Form);

// The layout chosen in the open dialog for the open command; "" when none was chosen.
QString ChooseLayoutFile(TFrmMain* Form);

// At exit, after the windows and while the application object still stands: the open dialog, its file
// lists and preview worker, the package-list fetch (a running request is cut short) and the client.
void DoneShellServices();
