// The program-wide state that exists before the first window and is put away after the last one:
// the system's folder values, the program's own folders, cursors, the program globals, the options
// with their file, the layout folder and the label-sheet files.
//
// Every folder the program writes to by itself lies in the user's home, in the folders the desktop
// names for configuration, data and documents (XDG), and is made on the first start.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Sets everything up for the program file and its parameters and reads the options file. The working
// folder stays the one the program was started in: a folder the program held open (the layout folder on a
// USB stick or a share) could not be unmounted while it ran.
void InitProgramGlobals(const QString& ProgramFile, const QStringList& Params);
// Writes what the program keeps between runs, each file once: the colour set, the label sheets that
// layouts and favourites brought along, and the options. A file that cannot be written keeps its old
// content; the messages of the failures are returned (one per file) for the user to see.
QStringList SaveProgramSettings();
// The lines that tell the user once, at start, that the settings cannot be kept (the folder, the cause
// and what follows); empty while they are written.
QStringList SettingsNotKeptLines();
// Looks at the recent layouts beside the user-interface thread, each with a bound, and drops those gone
// since the last run from the list once all are looked at (a timer of Owner hands the result over). One on
// a share that does not answer stays.
void CheckRecentLayouts(QObject* Owner);
// Frees what InitProgramGlobals made; writes nothing.
void DoneProgramGlobals();

// The layout folder of a first start: "Layouts" in the user's documents folder.
QString DefaultLayoutFolder();

// The folders the program writes files into without the user choosing them, as set up now.
QStringList ProgramWriteFolders();
