// The command line of the program as start-up reads it.
#pragma once

#include <QString>
#include <QStringList>

// The command line Argv, each argument read as the system's file names are (DecodeFileName): a "-file="
// whose name holds bytes that are no UTF-8 still names its file (Qt's own arguments() turn such bytes into
// U+FFFD). The first argument is the program itself.
QStringList DecodedArguments(int Argc, const char* const* Argv);
// The rest of the first parameter that begins with "-file=" (in any case); empty when there is none.
// LayoutDateiName turns it into the file to open.
QString FileParameter(const QStringList& Arguments);
// Whether the switch "-favorit" (in any case) is given: the program starts on the first favourite label
// sheet, and the text-rectangle window shows the shape's name and a button that copies its rectangle.
bool FavoriteSheetParameter(const QStringList& Arguments);
// Arguments with a relative path after "-file=" made absolute against Folder (the folder the program
// was started in), so that it names the same file once the program works in another folder. A bare
// name (no "/") is the file of that name in Folder where there is one, else stays a name in the layout
// folder.
QStringList WithAbsoluteFileParameter(const QStringList& Arguments, const QString& Folder);
