// German texts and formats for Qt's own dialogs and widgets: the file, print and page set-up dialogs, the
// standard buttons of message boxes, the context menu of line edits, the calendars and number inputs.
#pragma once

class QTranslator;

// Installs Qt's German translations from Qt's translation folder. The translator belongs to the
// application and is returned so that it can be removed again; nil when the translation files are
// missing (the dialogs then stay English and a warning names the folder).
QTranslator* InstallQtTranslations();

// Makes German (Germany) the default locale of every widget made from now on, whatever the session's
// language: month and day names, the week starting on Monday, the decimal comma.
void UseGermanLocale();
