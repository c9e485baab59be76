/*
 * Loads the font files of one fixed directory into Qt's application fonts once per process, then
 * calls FontDatabaseChanged.
 */
#include "platform/gdiplus/FontSetup.h"

#include "platform/gdiplus/TextLayout.h"

#include <QDir>
#include <QFontDatabase>

void RegisterProgramFonts()
{
    static bool Done = false;
    if (Done)
        return;
    // Set before loading, so a run that finds no files isn't repeated.
    Done = true;
    const QDir Dir(QStringLiteral("/usr/share/wine/fonts"));
    const QStringList Files = Dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
                                            QDir::Files, QDir::Name);
    for (const QString& File : Files)
        QFontDatabase::addApplicationFont(Dir.filePath(File));
    FontDatabaseChanged();
}
