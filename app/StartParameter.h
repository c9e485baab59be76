// The command line of the program as start-up reads it.
#pragma once

#include <QString>
#include <QStringList>

// The rest of the first parameter that begins with "-file=" (in any case); empty when there is none.
// LayoutDateiName turns it into the file to open.
QString FileParameter(const QStringList& Arguments);
