// The program-wide state that exists before the first window and is put away after the last one:
// the system's folder values, the program's own folders, cursors, the program globals, the options
// with their file, the layout folder and the label-sheet files.
//
// Every folder the program writes to by itself lies in the user's home, in the folders the desktop
// names for configuration, data and documents (XDG), and is made on the first start.
#pragma once

#include <QString>
#include <QStringList>

// Sets everything up for the program file and its parameters and reads the options file. The
// program then works in the layout folder (see WithAbsoluteFileParameter for the command line).
void InitProgramGlobals(const QString& ProgramFile, const QStringList& Params);
// Writes what the program keeps between runs, each file once: the colour set, the label sheets that
// layouts and favourites brought along, and the options. A file that cannot be written keeps its old
// content; the messages of the failures are returned (one per file) for the user to see.
QStringList SaveProgramSettings();
// The lines that tell the user once, at start, that the settings cannot be kept (the folder, the cause
// and what follows); empty while they are written.
QStringList SettingsNotKeptLines();
// Frees what InitProgramGlobals made; writes nothing.
void DoneProgramGlobals();

// The layout folder of a first start: "Layouts" in the user's documents folder.
QString DefaultLayoutFolder();

// The folders the program writes files into without the user choosing them, as set up now.
QStringList ProgramWriteFolders();
