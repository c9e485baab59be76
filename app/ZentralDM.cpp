/*
 * Prepares six message dialogs once, when the main window is built, and then filters that window's
 * events for status tips. A tip goes from the event filter to the hint handler, which either
 * writes the status text or has the edit helper refresh it. The constructor publishes the object
 * through a file-level pointer that the accessor returns, so callers get null before construction
 * and after destruction.
 */
#include "app/ZentralDM.h"

#include "ui/properties/panel/MenuImages22.h"

#include "foundation/settings/Zentral.h"
#include "workspace/edit/TGA_EditStuff.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QStatusTipEvent>

namespace {

TDMZentral* GDMZentral = nullptr;

// Sets only what the six dialogs have in common; buttons, check box and help context are added by
// the constructor for the dialogs that need them.
void Setup(TExtDialog& Dialog, const QString& Title, TMsgDlgType Type, const QStringList& Lines)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    Dialog.Title = Title;
    Dialog.DialogType = Type;
    Dialog.Info = Lines;
    Dialog.Alignment = taCenter;
    Dialog.Position = poActiveCenter;
    Dialog.SetFont(font);
    Dialog.SetBtnFont(font);
}

} // namespace

TDMZentral* DMZentral()
{
    return GDMZentral;
}

TDMZentral::TDMZentral(QMainWindow* MainWindow)
    : DlgVorlagenInternet(MainWindow), MsgNoConnect(MainWindow), DlgGalerieInternet(MainWindow),
      MsgVZRReadError(MainWindow), MsgVZRWrongVers(MainWindow), MsgRangeError(MainWindow), ILMenue22(MenuImages22()), FMainWindow(MainWindow)
{
    const QString confirm = QStringLiteral("Dieses Meldungsfenster in Zukunft nicht mehr anzeigen.");
    Setup(DlgVorlagenInternet, QStringLiteral("Vorlage auswählen ..."), mtConfirmation,
          {QStringLiteral("Die Vorlagen liegen auf dem Server des Herstellers."),
           QStringLiteral("Dafür wird eine Verbindung zum Internet benötigt.")});
    DlgVorlagenInternet.AddButton(QStringLiteral("&Weiter"), true, -1, -1);
    DlgVorlagenInternet.AddButton(QStringLiteral("Abbrechen"), true, -1, -1);
    DlgVorlagenInternet.CheckBoxCaption = confirm;
    DlgVorlagenInternet.HelpContext = 5000;
    Setup(MsgNoConnect, QStringLiteral("Keine Verbindung!"), mtError,
          {QStringLiteral("Der Server des Herstellers ist im Moment nicht erreichbar."), QString(),
           QStringLiteral("Möglicherweise besteht keine Verbindung zum Internet"),
           QStringLiteral("oder der Server wird gerade gewartet.")});
    Setup(DlgGalerieInternet, QStringLiteral("Bild auswählen ..."), mtConfirmation,
          {QStringLiteral("Die Bilder der Galerie liegen auf dem Server des Herstellers."),
           QStringLiteral("Dafür wird eine Verbindung zum Internet benötigt.")});
    DlgGalerieInternet.AddButton(QStringLiteral("&Weiter"), true, -1, -1);
    DlgGalerieInternet.AddButton(QStringLiteral("Abbrechen"), true, -1, -1);
    DlgGalerieInternet.CheckBoxCaption = confirm;
    DlgGalerieInternet.HelpContext = 5010;
    Setup(MsgVZRReadError, QStringLiteral("Fehler!"), mtError,
          {QStringLiteral("Beim Lesen der Informationen der Galerie trat ein allgemeiner Lesefehler auf."), QString(),
           QStringLiteral("Bitte wenden Sie sich an den Hersteller.")});
    Setup(MsgVZRWrongVers, QStringLiteral("Fehler!"), mtError,
          {QStringLiteral("Für die Galerie wird eine neuere Programmversion benötigt.")});
    // The second line is a template: its two %s are still unfilled after construction.
    Setup(MsgRangeError, QStringLiteral("Fehlerhafter Wert!"), mtInformation,
          {QStringLiteral("Der eingegebene Wert muss"), QStringLiteral("zwischen %s und %s liegen!")});
    if (MainWindow)
        MainWindow->installEventFilter(this);
    // A second instance would take over the pointer from the first.
    GDMZentral = this;
}

TDMZentral::~TDMZentral()
{
    // Clears the pointer only if it is still this object's: with A created, then B, destroying A
    // leaves B reachable.
    if (GDMZentral == this)
        GDMZentral = nullptr;
}

void TDMZentral::ApplicationEvents1Hint(const QString& Hint, const QWidget* Control)
{
    // The null test comes first because a null Control would otherwise equal a window that is
    // already destroyed.
    if (!FMainWindow || Control != FMainWindow.data())
        return;
    if (!Hint.isEmpty()) {
        QString text = Hint;
        // A CR LF pair becomes one blank, so "A\r\nB" shows as "A B".
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        SetStatusText(text);
    } else {
        GlobalTGAEditHelper()->UpdateStatus();
    }
}

bool TDMZentral::eventFilter(QObject* Watched, QEvent* Event)
{
    // FMainWindow turns null once the window is destroyed, and then no event matches.
    if (Watched == FMainWindow.data() && Event->type() == QEvent::StatusTip) {
        // The control under the cursor, disabled ones included.
        const QWidget* control = QApplication::widgetAt(QCursor::pos());
        ApplicationEvents1Hint(static_cast<QStatusTipEvent*>(Event)->tip(), control);
    }
    // The base returns false, so the main window still handles the tip itself afterwards.
    return QObject::eventFilter(Watched, Event);
}
