// The question before a save would replace a layout that changed on disk since the program read or saved
// it (another window on the same file, a colleague on a share, a sync client), and the notice that a layout
// opened is open elsewhere too.
#pragma once

#include <QString>

class TExtDialog;

// The answers, as TLayoutDatei::OnGeaendert takes them; Escape and closing the window cancel.
enum TGeaendertAntwort { gaUeberschreiben = 1, gaAbbrechen = 2, gaSpeichernUnter = 3 };

// Sets Dlg up to ask for Datei: "Überschreiben", "Abbrechen" (the default), "Speichern unter ...".
void SetUpGeaendertFrage(TExtDialog& Dlg, const QString& Datei);
// Shows the question over Owner; 1 overwrite, 2 another name, 3 cancel (TLayoutDatei::OnGeaendert).
class QWidget;
int FrageGeaendert(QWidget* Owner, const QString& Datei);
// Says over Owner that the layout Datei, just opened, is open elsewhere too (TLayoutDatei::OnAnderswoOffen).
void ZeigeAnderswoOffen(QWidget* Owner, const QString& Datei);
