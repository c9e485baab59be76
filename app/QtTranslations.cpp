/*
 * Loads Qt's German texts into a translator owned by the application and sets the default locale;
 * the two functions work independently. The application object must exist before the translator is
 * installed.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtDebug>

QTranslator* InstallQtTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The program speaks German whatever the session's language, so Qt's dialogs do too.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The country is dropped where it has no file of its own: qtbase_de_DE is tried before
    // qtbase_de.
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder)
        || !QCoreApplication::installTranslator(translator)) {
        qWarning().noquote() << "Die deutschen Texte von Qt (qtbase_de.qm) fehlen in" << folder
                             << "- bitte das Paket qt6-translations-l10n installieren.";
        delete translator;
        return nullptr;
    }
    return translator;
}

void UseGermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
