/*
 * Builds the main window's commands from two tables and places them in menus, tool bars and
 * pop-ups by name. A Catalogue entry pairs a TAction, which holds caption, hint and state, with a
 * QAction that shows them through a TQActionLink; an Items entry is a bare QAction. Both kinds
 * start disabled until Handle or HandleItem gives them a function. BuildMenus resolves its lists
 * through Item, so commands made by other units have to be adopted before it runs. A click goes
 * from the QAction through TAction::Execute to the stored function.
 */
#include "app/mainwindow/MainActions.h"

#include "ui/controls/buttons/CommandImages.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <array>

namespace {

// Bits to be combined: fCheck | fChecked is 3, a checkable command that starts checked. fChecked
// is meant to go with fCheck, as a QAction shows a check mark only when it is checkable.
enum TFlag : uint8_t { fNone = 0, fCheck = 1, fChecked = 2, fHidden = 4 };

// One row per command. The order of the rows is the order ActionNames() reports; the places in
// menus and tool bars come from the lists in BuildMenus instead.
struct TDef {
    // Key of the entry, object name of the QAction and key of its icon. It has to be unique over
    // both tables, because emplace does not replace an entry that exists, and has to match the
    // lists in BuildMenus letter by letter.
    const char* Name;
    // Plain grouping text returned by Category(); it is not tied to the menu captions.
    const char* Category;
    const char* Caption;
    // Shortcut in Qt's text form such as "Ctrl+N"; an empty string means none.
    const char* Keys;
    // Split at the first bar by TQActionLink::SetHint.
    const char* Hint; // "tool tip|status text"
    uint8_t Flags;
};

// Undo, redo and the mail-merge commands are made by their own units and adopted (Adopt).
const TDef Catalogue[] = {
    {"AcDateiNeu", "Datei", "&Neu ...", "Ctrl+N", "Neu|Ein neues Etiketten-Layout anlegen", fNone},
    {"AcDateiOeffnen", "Datei", "&Öffnen ...", "Ctrl+O", "Öffnen|Ein gespeichertes Layout laden", fNone},
    {"AcDateiSpeichern", "Datei", "&Speichern", "Ctrl+S", "Speichern|Das aktuelle Layout speichern", fNone},
    {"AcDateiSpeichernUnter", "Datei", "Speichern &unter ...", "", "Speichern unter|Das Layout unter neuem Namen speichern", fNone},
    {"AcDateiExport", "Datei", "E&xportieren...", "", "Exportieren|Das Layout exportieren", fHidden},
    {"AcDateiDrucken", "Datei", "&Drucken", "Ctrl+P", "Drucken|Die Etiketten drucken", fNone},
    {"AcDruckerEinrichten", "Datei", "Drucker &einrichten...", "", "Drucker einrichten|Drucker auswählen und einrichten", fNone},
    {"AcDateiBeenden", "Datei", "&Beenden", "", "Beenden|Das Programm beenden", fNone},

    {"AcEditCut", "Bearbeiten", "&Ausschneiden", "Ctrl+X", "Ausschneiden|Die ausgewählten Objekte ausschneiden", fNone},
    {"AcEditCopy", "Bearbeiten", "&Kopieren", "Ctrl+C", "Kopieren|Die ausgewählten Objekte kopieren", fNone},
    {"AcEditPaste", "Bearbeiten", "&Einfügen", "Ctrl+V", "Einfügen|Die kopierten Objekte einfügen", fNone},
    {"AcEditDuplicate", "Bearbeiten", "&Duplizieren", "Ctrl+D", "Duplizieren|Die ausgewählten Objekte versetzt verdoppeln", fNone},
    {"AcEditClone", "Bearbeiten", "Kl&onen", "Ctrl+K", "Klonen|Die ausgewählten Objekte mehrfach nebeneinander kopieren", fNone},
    {"AcEditPasteBild", "Bearbeiten", "Bild aus Zwischenablage einfügen", "", "Bild einfügen|Ein Bild aus der Zwischenablage als Bild-Objekt einfügen", fNone},
    {"AcEditClipCopy", "Bearbeiten", "In Zwischenablage kopieren", "Ctrl+Alt+C", "In Zwischenablage kopieren|Die ausgewählten Objekte in die Zwischenablage kopieren", fNone},
    {"AcEditClipPaste", "Bearbeiten", "Aus Zwischenablage einfügen", "Ctrl+Alt+V", "Aus Zwischenablage einfügen|Objekte aus der Zwischenablage einfügen", fNone},
    {"AcEditDelete", "Bearbeiten", "&Löschen", "Ctrl+L", "Löschen|Die ausgewählten Objekte löschen", fNone},
    {"AcEditTextPath", "Bearbeiten", "Textpfad bearbeiten", "", "Textpfad bearbeiten|Den Pfad des Textes direkt bearbeiten", fCheck},
    {"AcEditTextRect", "Bearbeiten", "Text-Rechteck bearbeiten", "", "Text-Rechteck bearbeiten|Das Text-Rechteck des Shapes direkt bearbeiten", fCheck},

    {"AcLayoutBlatt", "Etikett", "&Etikettenblatt", "", "Etikettenblatt|Eigenschaften des kompletten Etikettenblatts", fNone},
    {"AcLayoutBereich", "Etikett", "E&inzelnes Etikett", "", "Einzelnes Etikett|Eigenschaften des einzelnen Etiketts", fNone},

    {"AcFelderPfeil", "Felder", "Au&swahlmodus", "", "Auswahlmodus|Objekte auswählen, verschieben und in der Größe verändern", fCheck | fChecked},
    {"AcFelderText", "Felder", "Neuer &Text", "", "Neuer Text|Ein neues Textfeld aufziehen", fCheck},
    {"AcFelderVarText", "Felder", "Neuer Text mit Variablen", "", "Neuer Text mit Variablen|Ein neues Textfeld mit Variablen aufziehen", fCheck},
    {"AcFelderSammel", "Felder", "Neues &Sammelfeld", "", "Neues Sammelfeld|Ein neues Sammelfeld aufziehen", fCheck},
    {"AcFelderTabelle", "Felder", "Neue Tab&elle", "", "Neue Tabelle|Eine neue Tabelle aufziehen", fCheck},
    {"AcFelderStrichcode", "Felder", "Neues Strich&codefeld", "", "Neues Strichcodefeld|Ein neues Strichcodefeld aufziehen", fCheck},
    {"AcFelder2DBarcode", "Felder", "Neues &2D-Codefeld", "", "Neues 2D-Codefeld|Ein neues 2D-Codefeld aufziehen", fCheck},
    {"AcFelderBild", "Felder", "Neues &Bild", "", "Neues Bild|Ein neues Bild-Objekt aufziehen", fCheck},
    {"AcFelderGrafik", "Felder", "Neue &Grafik", "", "Neue Grafik|Ein neues Grafik-Objekt aufziehen", fCheck},
    {"AcFelderGrafikText", "Felder", "Neuer Grafiktext", "", "Neuer Grafiktext|Ein neues Textfeld mit Grafikschrift aufziehen", fCheck},
    {"AcFelderMengenText", "Felder", "Neuer &Mengentext", "", "Neuer Mengentext|Ein neues Mengentext-Feld aufziehen", fCheck},
    {"AcFelderForm", "Felder", "Neue F&orm", "", "Neue Form|Eine neue Form aufziehen", fCheck},
    {"AcFelderShape", "Felder", "Neues Shape", "", "Neues Shape|Ein neues Shape aufziehen", fCheck},
    {"AcFelderRahmen", "Felder", "Neuer &Rahmen", "", "Neuer Rahmen|Einen neuen Rahmen aufziehen", fCheck},
    {"AcFelderFlaeche", "Felder", "Neue &Fläche", "", "Neue Fläche|Eine neue Fläche aufziehen", fCheck},
    {"AcFelderLinie", "Felder", "Neue &Linie", "", "Neue Linie|Eine neue Linie aufziehen", fCheck},
    {"AcFelderObjekt", "Felder", "Neues &Objekt", "", "Neues Objekt|Eingebettete Objekte werden unter Linux nicht unterstützt.", fCheck},
    {"AcFelderCLPGHS", "Felder", "Neues GHS-CLP-Feld", "", "Neues GHS-CLP-Feld|Ein neues Gefahrstoff-Etikett aufziehen", fCheck},
    {"AcFelderNWKTabelle", "Felder", "Neue &NWK-Tabelle", "", "Neue NWK-Tabelle|Eine neue Nährwert-Tabelle aufziehen", fCheck},
    {"AcFelderNWKTonnen", "Felder", "Neue N&WK-Tönnchen", "", "Neue NWK-Tönnchen|Neue Nährwert-Tönnchen aufziehen", fCheck},
    {"AcFelderPassepartout", "Felder", "Neues Passepartout", "", "Neues Passepartout|Ein neues Passepartout aufziehen", fCheck},
    {"AcFelderEigenschaft", "Felder", "E&igenschaften", "", "Eigenschaften|Die Eigenschaften des aktuellen Objekts bearbeiten", fNone},
    {"AcFeldTextZuVarText", "Felder", "Ändern zu \"Variabler Text\"", "", "Ändern zu \"Variabler Text\"|Das Textfeld in einen Text mit Variablen umwandeln", fNone},

    {"AcAnordnenVorne", "Anordnen", "Nach &vorne", "Shift+PgUp", "Nach vorne|Das Objekt ganz nach vorne bringen", fNone},
    {"AcAnordnenHinten", "Anordnen", "Nach &hinten", "Shift+PgDown", "Nach hinten|Das Objekt ganz nach hinten bringen", fNone},
    {"AcAnordnen1Vorne", "Anordnen", "&Eins nach vorn", "Ctrl+PgUp", "Eins nach vorn|Das Objekt eine Ebene nach vorne bringen", fNone},
    {"AcAnordnen1Hinten", "Anordnen", "E&ins nach hinten", "Ctrl+PgDown", "Eins nach hinten|Das Objekt eine Ebene nach hinten bringen", fNone},

    {"AcPosBereichLeft", "Position", "&Linksbündig", "", "Linksbündig|Objekt an den linken Rand des Etiketts setzen (Umschalt: auch den Inhalt)", fNone},
    {"AcPosBereichHCenter", "Position", "&Horizontal zentriert", "", "Horizontal zentriert|Objekt horizontal im Etikett zentrieren (Umschalt: auch den Inhalt)", fNone},
    {"AcPosBereichRight", "Position", "&Rechtsbündig", "", "Rechtsbündig|Objekt an den rechten Rand des Etiketts setzen (Umschalt: auch den Inhalt)", fNone},
    {"AcPosBereichHAuto", "Position", "Automatische &Breite", "", "Automatische Breite|Objekt auf die volle Breite des Etiketts setzen", fNone},
    {"AcPosBereichTop", "Position", "Nach &oben", "", "Nach oben|Objekt an den oberen Rand des Etiketts setzen", fNone},
    {"AcPosBereichVCenter", "Position", "&Vertikal zentriert", "", "Vertikal zentriert|Objekt vertikal im Etikett zentrieren", fNone},
    {"AcPosBereichBottom", "Position", "Nach &unten", "", "Nach unten|Objekt an den unteren Rand des Etiketts setzen", fNone},
    {"AcPosBereichVAuto", "Position", "Automatische H&öhe", "", "Automatische Höhe|Objekt auf die volle Höhe des Etiketts setzen", fNone},
    {"AcPosEtikett1", "Position", "zum Etikett &1 verschieben", "", "Zum Etikett 1|Objekt auf das erste Etikett verschieben", fNone},
    {"AcPosEtikett2", "Position", "zum Etikett &2 verschieben", "", "Zum Etikett 2|Objekt auf das zweite Etikett verschieben", fNone},

    {"AcGruppeHLeft", "Gruppe", "&Linksbündig", "", "Linksbündig|Ausgewählte Objekte links am aktuellen Objekt ausrichten", fNone},
    {"AcGruppeHCenter", "Gruppe", "&Zentriert, horizontal", "", "Zentriert, horizontal|Ausgewählte Objekte horizontal am aktuellen Objekt zentrieren", fNone},
    {"AcGruppeHCentered", "Gruppe", "&Horizontal im Bereich zentriert", "", "Horizontal im Bereich zentriert|Ausgewählte Objekte gemeinsam horizontal zentrieren", fNone},
    {"AcGruppeHSame", "Gruppe", "&Gleicher horizontaler Abstand", "", "Gleicher horizontaler Abstand|Ausgewählte Objekte mit gleichem horizontalem Abstand verteilen", fNone},
    {"AcGruppeHRight", "Gruppe", "&Rechtsbündig", "", "Rechtsbündig|Ausgewählte Objekte rechts am aktuellen Objekt ausrichten", fNone},
    {"AcGruppeVTop", "Gruppe", "Nach &oben", "", "Nach oben|Ausgewählte Objekte oben am aktuellen Objekt ausrichten", fNone},
    {"AcGruppeVCenter", "Gruppe", "&Zentriert, vertikal", "", "Zentriert, vertikal|Ausgewählte Objekte vertikal am aktuellen Objekt zentrieren", fNone},
    {"AcGruppeVCentered", "Gruppe", "&Vertikal im Bereich zentriert", "", "Vertikal im Bereich zentriert|Ausgewählte Objekte gemeinsam vertikal zentrieren", fNone},
    {"AcGruppeVSame", "Gruppe", "&Gleicher vertikaler Abstand", "", "Gleicher vertikaler Abstand|Ausgewählte Objekte mit gleichem vertikalem Abstand verteilen", fNone},
    {"AcGruppeVBottom", "Gruppe", "Nach &unten", "", "Nach unten|Ausgewählte Objekte unten am aktuellen Objekt ausrichten", fNone},
    {"ACGruppeBreite", "Gruppe", "Gleiche &Breite", "", "Gleiche Breite|Ausgewählte Objekte auf die Breite des aktuellen Objekts setzen", fNone},
    {"AcGruppeHoehe", "Gruppe", "Gleiche H&öhe", "", "Gleiche Höhe|Ausgewählte Objekte auf die Höhe des aktuellen Objekts setzen", fNone},
    {"AcGruppeGruppiert", "Gruppe", "&Gruppiert", "", "Gruppieren / Gruppierung aufheben|Ausgewählte Objekte gruppieren oder die Gruppe auflösen", fCheck},

    {"AcWZZehntel", "Werkzeuge", "1/10 mm Schritte", "", "1/10 mm Schritte|Pfeiltasten verschieben in Schritten von 1/10 mm", fCheck},
    {"AcWZHundertstel", "Werkzeuge", "1/100 mm Schritte", "", "1/100 mm Schritte|Pfeiltasten verschieben in Schritten von 1/100 mm", fCheck},
    {"AcGitterEinfangen", "Werkzeuge", "Gitterlinien: Objekte einfangen", "", "Gitterlinien: einfangen|Objekte an den Gitterlinien einfangen", fCheck},
    {"AcGitterEinrasten", "Werkzeuge", "Gitterlinien: Objekte einrasten", "", "Gitterlinien: einrasten|Objekte im Raster der Gitterlinien einrasten", fCheck},
    {"AcGitterBearbeiten", "Werkzeuge", "Gitterlinien bearbeiten", "", "Gitterlinien bearbeiten|Abstände und Farbe der Gitterlinien festlegen", fNone},
    {"AcFLinienEinfangen", "Werkzeuge", "Führungslinien: Objekte einfangen", "", "Führungslinien: einfangen|Objekte an den Führungslinien einfangen", fCheck},
    {"AcFLinienBearbeiten", "Werkzeuge", "Führungslinien bearbeiten", "", "Führungslinien bearbeiten|Die Führungslinien der Seite bearbeiten", fNone},

    {"AcAnzeigeVorschau", "Anzeige", "&Vorschau", "", "Vorschau|Die Etiketten wie gedruckt anzeigen", fCheck | fChecked},
    {"AcAnzeigeEntwurf", "Anzeige", "&Entwurf", "", "Entwurf|Die Etiketten schnell im Entwurf anzeigen", fCheck},
    {"AcAnzeigeMarkB", "Anzeige", "&Unbedruckbarer Bereich", "", "Unbedruckbarer Bereich|Den nicht bedruckbaren Bereich markieren", fCheck | fChecked},
    {"AcAnzeigeMarkI", "Anzeige", "&Innere Markierungen", "", "Innere Markierungen|Die inneren Markierungen des Etiketts zeigen", fCheck | fChecked},
    {"AcAnzeigeLineal", "Anzeige", "Lineal", "", "Lineal|Die Lineale zeigen", fCheck | fChecked},
    {"AcAnzeigeSchnittM", "Anzeige", "Schnittmarken", "", "Schnittmarken|Schnittmarken auf dem Blatt zeigen", fCheck},
    {"AcAnzeigeSchnittL", "Anzeige", "Schnittlinien", "", "Schnittlinien|Schnittlinien auf dem Blatt zeigen", fCheck},
    {"AcGitterAnzeigen", "Anzeige", "Gitterlinien anzeigen", "", "Gitterlinien anzeigen|Die Gitterlinien zeigen", fCheck},
    {"AcFLinienAnzeigen", "Anzeige", "Führungslinien anzeigen", "", "Führungslinien anzeigen|Die Führungslinien zeigen", fCheck},
    {"AcAnzeigeSerVariabel", "Anzeige", "Seriendruck: weitere Daten", "", "Seriendruck: weitere Daten|Auf dem Blatt die folgenden Datensätze zeigen", fCheck},
    {"AcAnzeigeFeld", "Anzeige", "zum aktuellen &Objekt verschieben", "", "Zum aktuellen Objekt|Die Ansicht zum aktuellen Objekt verschieben", fNone},
    {"AcAnzeigeZoomOpt", "Anzeige", "Zoom: Optimal", "", "Zoom: Optimal|Das Etikett passend in das Fenster zoomen", fNone},
    {"AcAnzeigeAktualisieren", "Anzeige", "&Aktualisieren", "Ctrl+A", "Aktualisieren|Die Anzeige neu zeichnen", fNone},

    {"AcVerwVariablen", "Verwaltung", "Variablen ...", "", "Variablen|Die Variablen des Layouts verwalten", fNone},
    {"AcVerwAbfrReihenfolge", "Verwaltung", "Abfragereihenfolge ...", "", "Abfragereihenfolge|Die Reihenfolge der Abfragen festlegen", fNone},
    {"AcVerwGraphicFonts", "Verwaltung", "Grafikschriften ...", "", "Grafikschriften|Die Grafikschriften verwalten", fNone},
};

// Menu items without action.
struct TItemDef {
    // Shares one name space with the Catalogue rows, since both kinds are kept in FEntries.
    const char* Name;
    const char* Caption;
    // Stored as the QAction's data. The zoom items carry their percentage here, from 100 to 400.
    int32_t Tag;
};
// These entries have neither TAction nor hint. Find returns null for them, and Handle, Enable,
// Check and Execute pass them over; only HandleItem brings them to life.
const TItemDef Items[] = {
    {"MIZoom100", "&Normal (100% Zoom)", 100},
    {"MIZoom150", "Zoom: 1&50%", 150},
    {"MIZoom200", "Zoom: &200%", 200},
    {"MIZoom300", "Zoom: &300%", 300},
    {"MIZoom400", "Zoom: &400%", 400},
    {"MIVerwNWKInfos", "Nährwertkennzeichnung ...", 0},
    {"MIVerwDwnlTexturen", "Download: Füllmuster ...", 0},
    {"MIUpdSearch", "Nach Updates suchen ...", 0},
    {"MIUpdEinstellungen", "Update-Einstellungen ...", 0},
    {"MIDirekteHilfe", "Direkte &Hilfe", 0},
    {"MIHilfeInhalt", "&Inhalt der Hilfe", 0},
    {"MIHilfeInfo", "Inf&o", 0},
    {"MIHilfeDruckerInfo", "&Drucker-Info", 0},
    {"MITxtLinks", "Text linksbündig", 0},
    {"MITxtMitte", "Text zentriert", 0},
    {"MITxtRechts", "Text rechtsbündig", 0},
    {"MITxtBlock", "Blocksatz", 0},
    {"MIEigenDefault", "Zuletzt ausgewählte &Eigenschaft", -1},
    {"MIBildEigenschaften", "&Bild-Eigenschaften", 0},
    {"PMNeueFLinineH", "Neue horizontale Führungslinie", 0},
    {"PMNeueFLinieV", "Neue vertikale Führungslinie", 0},
    {"PMNeueFLinie45", "Neue um 45° gedrehte Führungslinie", 0},
    {"PMNeueFLinie315", "Neue um −45° gedrehte Führungslinie", 0},
};

} // namespace

// The link carries state in one direction, from the TAction to the QAction. A caption set on the
// QAction itself would last only until the TAction's next change.
void TQActionLink::SetCaption(const QString& Value) { FTarget->setText(Value); }
void TQActionLink::SetEnabled(bool Value) { FTarget->setEnabled(Value); }
// setChecked emits toggled but not triggered, so a check mark set by the program does not run the
// command.
void TQActionLink::SetChecked(bool Value) { FTarget->setChecked(Value); }
void TQActionLink::SetVisible(bool Value) { FTarget->setVisible(Value); }

void TQActionLink::SetHint(const QString& Value)
{
    // "Neu|Ein neues Etiketten-Layout anlegen" gives the tool tip "Neu" and the rest as status
    // text. Without a bar, both show the whole text; further bars stay in the status text.
    const qsizetype bar = Value.indexOf(u'|');
    FTarget->setToolTip(bar < 0 ? Value : Value.left(bar));
    FTarget->setStatusTip(bar < 0 ? Value : Value.mid(bar + 1));
}

// Holds what belongs to one name. Entries sit on the heap and keep their address when the
// unique_ptr moves into FEntries, which the lambdas with raw pointers depend on.
struct TMainActions::TEntry {
    std::unique_ptr<TAction> Action; // nil for plain menu items
    // Owned by the main window as its parent, not by the entry.
    QAction* Item = nullptr;
    // Null for plain menu items, as they have no TAction to follow.
    std::unique_ptr<TQActionLink> Link;
    QString Category;
    // Empty until Handle or HandleItem sets it; HasHandler and Enable take the empty function as
    // "not available".
    std::function<void()> Fn;
};

TMainActions::TMainActions(QMainWindow* Owner) : FOwner(Owner)
{
    // Makes the commands only. Nothing is put into a menu until BuildMenus, which leaves time for
    // Handle and Adopt in between.
    for (const TDef& d : Catalogue) {
        auto e = std::make_unique<TEntry>();
        const QString name = QString::fromLatin1(d.Name);
        const QString caption = QString::fromUtf8(d.Caption);
        e->Category = QString::fromLatin1(d.Category);
        e->Action = std::make_unique<TAction>();
        e->Item = new QAction(caption, Owner);
        e->Item->setObjectName(name);
        e->Item->setShortcut(QKeySequence(QString::fromLatin1(d.Keys)));
        // Set before the initial check mark arrives through the link, which a QAction that is not
        // checkable would not show.
        e->Item->setCheckable((d.Flags & fCheck) != 0);
        e->Item->setIcon(CommandIcon(name));
        e->Link = std::make_unique<TQActionLink>(e->Item);
        // The link is attached before the setters below, so that each of them reaches the QAction
        // as well.
        e->Link->SetAction(e->Action.get());
        e->Action->SetCaption(caption);
        e->Action->SetHint(QString::fromUtf8(d.Hint));
        e->Action->SetChecked((d.Flags & fChecked) != 0);
        e->Action->SetVisible((d.Flags & fHidden) == 0);
        // A command without a function can't be clicked; Handle enables it.
        e->Action->SetEnabled(false);
        TAction* action = e->Action.get();
        QAction* item = e->Item;
        // Qt has already toggled a checkable item when this runs. The mark is put back to the
        // TAction's state first, and the function then decides through Check: a click on the
        // selected mode "AcFelderPfeil" would otherwise clear its mark.
        QObject::connect(item, &QAction::triggered, item, [action, item] {
            // The action, not the menu, owns the check mark.
            item->setChecked(action->Checked());
            action->Execute();
        });
        // Keeps the order of the table for ActionNames(). Plain menu items are not added and so do
        // not appear there.
        FOrder.push_back(name);
        FEntries.emplace(name, std::move(e));
    }
    for (const TItemDef& d : Items) {
        auto e = std::make_unique<TEntry>();
        const QString name = QString::fromLatin1(d.Name);
        e->Item = new QAction(QString::fromUtf8(d.Caption), Owner);
        e->Item->setObjectName(name);
        e->Item->setData(d.Tag);
        e->Item->setIcon(CommandIcon(name));
        // There is no TAction behind it, so the state is set on the QAction directly.
        e->Item->setEnabled(false);
        // The entry is captured instead of its function, because Fn is assigned only later by
        // HandleItem.
        TEntry* raw = e.get();
        QObject::connect(e->Item, &QAction::triggered, e->Item, [raw] {
            if (raw->Fn)
                raw->Fn();
        });
        FEntries.emplace(name, std::move(e));
    }
}

TMainActions::~TMainActions()
{
    // The links let go of their actions while all entries still exist, so neither side refers to
    // the other while the entries are being destroyed. Plain items have no link and are skipped.
    for (auto& [name, e] : FEntries)
        if (e->Link)
            e->Link->SetAction(nullptr);
}

// Covers both tables but neither proxies nor adopted actions; null for an unknown name. The
// callers test for that, which makes calls with an unknown name harmless no-ops.
TMainActions::TEntry* TMainActions::EntryOf(const QString& Name) const
{
    const auto it = FEntries.find(Name);
    return it == FEntries.end() ? nullptr : it->second.get();
}

// Null for an unknown name and for a plain menu item as well, so the result alone does not tell
// the two apart.
TAction* TMainActions::Find(const QString& Name) const
{
    const TEntry* e = EntryOf(Name);
    return e ? e->Action.get() : nullptr;
}

// Looks in the own entries, then the proxies, then the adopted actions. An adopted action under a
// name from the tables is therefore never returned.
QAction* TMainActions::Item(const QString& Name) const
{
    if (const TEntry* e = EntryOf(Name))
        return e->Item;
    if (const auto p = FProxies.find(Name); p != FProxies.end())
        return p->second;
    const auto it = FAdopted.find(Name);
    return it == FAdopted.end() ? nullptr : it->second;
}

std::vector<QString> TMainActions::ActionNames() const { return FOrder; }

QString TMainActions::Category(const QString& Name) const
{
    // Empty for plain menu items too, because their category is never set.
    const TEntry* e = EntryOf(Name);
    return e ? e->Category : QString();
}

void TMainActions::Handle(const QString& Name, std::function<void()> Fn)
{
    // Does nothing for an unknown name or a plain menu item, for which HandleItem is the
    // counterpart.
    TEntry* e = EntryOf(Name);
    if (!e || !e->Action)
        return;
    // A second call replaces the first function. Fn has to be callable: the action is enabled
    // right away and calls it without a test.
    e->Fn = std::move(Fn);
    // Calls through the entry, so that the function in use at the moment of the click runs.
    e->Action->OnExecute = [e](TObject*) { e->Fn(); };
    e->Action->SetEnabled(true);
}

bool TMainActions::HasHandler(const QString& Name) const
{
    // True for plain items with a function too, unlike Find.
    const TEntry* e = EntryOf(Name);
    return e && e->Fn;
}

void TMainActions::Enable(const QString& Name, bool Value)
{
    if (TEntry* e = EntryOf(Name); e && e->Action)
        e->Action->SetEnabled(Value && e->Fn);
}

void TMainActions::Check(const QString& Name, bool Value)
{
    if (TAction* a = Find(Name))
        a->SetChecked(Value);
}

bool TMainActions::Execute(const QString& Name)
{
    // Runs the command without a click, so the step that puts the check mark back is not involved.
    // An unknown name or a plain menu item gives false.
    TAction* a = Find(Name);
    return a && a->Execute();
}

void TMainActions::HandleItem(const QString& Name, std::function<void()> Fn)
{
    TEntry* e = EntryOf(Name);
    // Entries with a TAction are refused: their state belongs to the TAction, and enabling the
    // QAction here would bypass it.
    if (!e || e->Action)
        return;
    e->Fn = std::move(Fn);
    e->Item->setEnabled(true);
}

void TMainActions::Adopt(const QString& Name, QAction* Entry)
{
    // Only an action without an icon gets the one for its name. Entry must not be null, and it
    // stays the property of its maker, so it has to live as long as it can be looked up here.
    if (Entry->icon().isNull())
        Entry->setIcon(CommandIcon(Name));
    // Adopting a name again replaces the pointer for later lookups; menus already built keep the
    // earlier action.
    FAdopted[Name] = Entry;
}

void TMainActions::AddTo(QMenu* Menu, const char* const* Names)
{
    // Names ends with a null pointer. "-" makes a separator, and a name that can't be resolved is
    // passed over silently, so a misspelt or not yet adopted command simply does not show up.
    for (; *Names; ++Names) {
        const QString name = QString::fromLatin1(*Names);
        if (name == QLatin1String("-"))
            Menu->addSeparator();
        else if (QAction* a = Item(name))
            Menu->addAction(a);
    }
}

QAction* TMainActions::AddProxy(QMenu* Menu, const char* Name, const char* ItemName)
{
    // Without the original no entry is made, and the caller gets null.
    QAction* original = Item(QString::fromLatin1(Name));
    if (!original)
        return nullptr;
    // A pop-up entry of its own, so that the pop-up can hide it while the menus keep the command.
    auto* proxy = new QAction(original->icon(), original->text(), Menu);
    proxy->setObjectName(QString::fromLatin1(ItemName));
    // Copies text, enabled state and hints. Visibility is left out on purpose of the proxy's
    // separate life, and the check mark is not copied either.
    const auto follow = [original, proxy] {
        proxy->setText(original->text());
        proxy->setEnabled(original->isEnabled());
        proxy->setToolTip(original->toolTip());
        proxy->setStatusTip(original->statusTip());
    };
    // The changed signal reports later changes only, so the present state has to be copied once by
    // hand.
    follow();
    // The proxy is the context object: when its pop-up is deleted, the original no longer calls
    // into it.
    QObject::connect(original, &QAction::changed, proxy, follow);
    // The click is passed to the original and takes the same way as one in the menu, including its
    // enabled test. Here the original is the context object, so the connection ends with it.
    QObject::connect(proxy, &QAction::triggered, original, [original] { original->trigger(); });
    Menu->addAction(proxy);
    // Makes the pop-up entry reachable through Item under its own name.
    FProxies[QString::fromLatin1(ItemName)] = proxy;
    return proxy;
}

QMenu* TMainActions::Menu(const QString& Caption) const
{
    // The key is the caption as written in BuildMenus, ampersand included: "&Datei" is found,
    // "Datei" is not. Submenus made there by sub are in the same map.
    const auto it = FMenus.find(Caption);
    return it == FMenus.end() ? nullptr : it->second;
}

QToolBar* TMainActions::ToolBar(const QString& ObjectName) const
{
    // Searches all descendants of the window by object name, not just the bars made in BuildMenus;
    // null if there is none.
    return FOwner->findChild<QToolBar*>(ObjectName);
}

void TMainActions::BuildMenus()
{
    // To be called once, after the commands of other units were adopted: a second call would
    // append all menus and tool bars again.
    QMenuBar* bar = FOwner->menuBar();
    auto menu = [&](const char* Caption, std::initializer_list<const char*> Names) {
        QMenu* m = bar->addMenu(QString::fromUtf8(Caption));
        // The list is copied because AddTo needs a closing null pointer, which an initializer list
        // does not have.
        std::vector<const char*> list(Names);
        list.push_back(nullptr);
        AddTo(m, list.data());
        // Captions share one map with those of the submenus, so they have to differ; a repeated
        // one would replace the earlier menu in lookups.
        FMenus[QString::fromUtf8(Caption)] = m;
        return m;
    };
    auto sub = [&](QMenu* Parent, const char* Caption, std::initializer_list<const char*> Names) {
        QMenu* m = Parent->addMenu(QString::fromUtf8(Caption));
        std::vector<const char*> list(Names);
        list.push_back(nullptr);
        AddTo(m, list.data());
        FMenus[QString::fromUtf8(Caption)] = m;
        return m;
    };
    // "AcDateiExport" has its place here although it starts hidden; making its action visible is
    // enough to show it.
    menu("&Datei", {"AcDateiNeu", "AcDateiOeffnen", "AcDateiSpeichern", "AcDateiSpeichernUnter", "AcDateiExport", "-",
                    "AcDateiDrucken", "AcDruckerEinrichten", "-", "AcDateiBeenden"});
    // Undo and redo are in neither table and are resolved through the adopted actions.
    menu("&Bearbeiten", {"AcEditUndo", "AcEditRedo", "-", "AcEditCut", "AcEditCopy", "AcEditPaste", "AcEditDuplicate",
                         "AcEditClone", "AcEditDelete", "-", "AcEditPasteBild", "AcEditClipCopy", "AcEditClipPaste"});
    menu("&Etiketten", {"AcLayoutBlatt", "AcLayoutBereich"});
    // The list ends with a separator because the submenu for the stacking order is appended after
    // it.
    QMenu* objekte =
        menu("&Objekte", {"AcFelderPfeil", "-", "AcFelderText", "AcFelderVarText", "AcFelderTabelle", "AcFelderStrichcode",
                          "AcFelder2DBarcode", "AcFelderBild", "AcFelderGrafik", "AcFelderGrafikText",
                          "AcFelderMengenText", "AcFelderForm", "AcFelderShape", "AcFelderRahmen", "AcFelderFlaeche",
                          "AcFelderLinie", "AcFelderCLPGHS", "AcFelderNWKTabelle", "AcFelderNWKTonnen",
                          "AcFelderPassepartout", "-", "AcFelderEigenschaft", "-"});
    // A submenu has no command of its own and borrows the icon of its first one.
    sub(objekte, "&Anordnen", {"AcAnordnenVorne", "AcAnordnenHinten", "AcAnordnen1Vorne", "AcAnordnen1Hinten"})
        ->setIcon(CommandIcon(QStringLiteral("AcAnordnenVorne")));
    menu("&Position", {"AcPosBereichLeft", "AcPosBereichHCenter", "AcPosBereichRight", "AcPosBereichHAuto", "-",
                       "AcPosBereichTop", "AcPosBereichVCenter", "AcPosBereichBottom", "AcPosBereichVAuto", "-",
                       "AcPosEtikett1", "AcPosEtikett2"});
    // Starts empty so that the two submenus come first and the size commands follow below them.
    QMenu* gruppe = menu("&Gruppe", {});
    sub(gruppe, "&Horizontale Ausrichtung",
        {"AcGruppeHLeft", "AcGruppeHCenter", "AcGruppeHRight", "-", "AcGruppeHCentered", "AcGruppeHSame"})
        ->setIcon(CommandIcon(QStringLiteral("AcGruppeHLeft")));
    sub(gruppe, "&Vertikale Ausrichtung",
        {"AcGruppeVTop", "AcGruppeVCenter", "AcGruppeVBottom", "-", "AcGruppeVCentered", "AcGruppeVSame"})
        ->setIcon(CommandIcon(QStringLiteral("AcGruppeVTop")));
    // The temporary array lives until the end of this statement, which is enough since AddTo does
    // not keep the pointer.
    AddTo(gruppe, std::array<const char*, 4>{"-", "ACGruppeBreite", "AcGruppeHoehe", nullptr}.data());
    menu("&Werkzeuge", {"AcWZZehntel", "AcWZHundertstel", "-", "AcGitterEinfangen", "AcGitterEinrasten",
                        "AcGitterBearbeiten", "-", "AcFLinienEinfangen", "AcFLinienBearbeiten"});
    // Commands and plain items may be mixed in one list, as Item finds both; the zoom steps are
    // plain items told apart by their Tag.
    menu("&Anzeige", {"AcAnzeigeVorschau", "AcAnzeigeEntwurf", "-", "AcAnzeigeMarkB", "AcAnzeigeMarkI", "AcAnzeigeLineal",
                      "AcAnzeigeSchnittM", "AcAnzeigeSchnittL", "AcGitterAnzeigen", "AcFLinienAnzeigen",
                      "AcAnzeigeSerVariabel", "-", "AcAnzeigeFeld", "-", "MIZoom100", "MIZoom150", "MIZoom200",
                      "MIZoom300", "MIZoom400", "AcAnzeigeZoomOpt", "-", "AcAnzeigeAktualisieren"});
    // Only holds its position in the menu bar; its entries are those TMailMergeBar::FillMenu adds.
    menu("&Seriendruck", {});
    menu("Verwaltung", {"AcVerwVariablen", "AcVerwAbfrReihenfolge", "MIVerwNWKInfos", "AcVerwGraphicFonts",
                        "MIVerwDwnlTexturen"});
    menu("E&xtras", {"MIUpdSearch", "MIUpdEinstellungen"});
    menu("&?", {"MIDirekteHilfe", "MIHilfeInhalt", "-", "MIHilfeInfo", "MIHilfeDruckerInfo"});

    // Follows the same rules for "-" and unknown names as AddTo, which takes menus only.
    auto tools = [&](const char* ObjectName, const char* Title, std::initializer_list<const char*> Names) {
        QToolBar* t = FOwner->addToolBar(QString::fromUtf8(Title));
        // ToolBar() finds the bar by this name, and QMainWindow identifies tool bars by it when it
        // saves or restores their layout.
        t->setObjectName(QString::fromLatin1(ObjectName));
        for (const char* n : Names) {
            if (QLatin1String(n) == QLatin1String("-"))
                t->addSeparator();
            else if (QAction* a = Item(QString::fromLatin1(n)))
                t->addAction(a);
        }
        return t;
    };
    tools("TBLayout", "Layout",
          {"AcDateiNeu", "AcDateiOeffnen", "AcDateiSpeichern", "AcDateiDrucken", "-", "AcEditUndo", "AcEditRedo", "-",
           "AcEditCut", "AcEditCopy", "AcEditPaste", "AcEditDelete", "AcEditPasteBild", "-", "AcEditTextPath",
           "AcEditTextRect", "AcGruppeGruppiert", "-", "AcAnzeigeVorschau", "AcAnzeigeEntwurf", "AcAnzeigeMarkI",
           "AcGitterAnzeigen", "AcFLinienAnzeigen", "AcAnzeigeSchnittM", "AcAnzeigeSchnittL", "AcAnzeigeSerVariabel"});
    // The tool bars added from here on start a new row below "TBLayout".
    FOwner->addToolBarBreak();
    // Lists two commands the menu "&Objekte" does not have: "AcFelderSammel" and "AcFelderObjekt".
    tools("GBFelder", "Objekte: ",
          {"AcFelderPfeil", "AcFelderText", "AcFelderVarText", "AcFelderSammel", "AcFelderTabelle", "AcFelderStrichcode",
           "AcFelder2DBarcode", "AcFelderBild", "AcFelderGrafik", "AcFelderGrafikText", "AcFelderMengenText",
           "AcFelderForm", "AcFelderShape", "AcFelderRahmen", "AcFelderFlaeche", "AcFelderLinie", "AcFelderObjekt",
           "AcFelderCLPGHS", "AcFelderNWKTabelle", "AcFelderNWKTonnen", "AcFelderPassepartout", "-",
           "AcFelderEigenschaft"});
    tools("GBAusrichten", "Ausrichten / Größe: ",
          {"AcGruppeHLeft", "AcGruppeHCenter", "AcGruppeHRight", "AcGruppeHCentered", "AcGruppeHSame", "-",
           "AcGruppeVTop", "AcGruppeVCenter", "AcGruppeVBottom", "AcGruppeVCentered", "AcGruppeVSame", "-",
           "ACGruppeBreite", "AcGruppeHoehe"});
    tools("GBPosition", "Position: ",
          {"AcPosBereichLeft", "AcPosBereichHCenter", "AcPosBereichRight", "AcPosBereichHAuto", "AcPosBereichTop",
           "AcPosBereichVCenter", "AcPosBereichBottom", "AcPosBereichVAuto", "-", "AcPosEtikett1", "AcPosEtikett2"});

    // The field pop-up: its text-alignment items show for plain text fields only (MainPopups).
    FPMFeld = new QMenu(FOwner);
    FPMFeld->setObjectName(QStringLiteral("PMFeld"));
    AddTo(FPMFeld, std::array<const char*, 5>{"MITxtLinks", "MITxtMitte", "MITxtRechts", "MITxtBlock", nullptr}.data());
    // The separator gets a name so that it can be found and hidden together with the text items
    // above it.
    FPMFeld->addSeparator()->setObjectName(QStringLiteral("MILine1"));
    // These are the menu's own QActions, not proxies, so hiding one for the pop-up would hide it
    // in "&Position" and on the tool bar too.
    AddTo(FPMFeld, std::array<const char*, 4>{"AcPosBereichLeft", "AcPosBereichHCenter", "AcPosBereichRight", nullptr}.data());
    // Made with addMenu directly instead of sub, so that Menu("&Anordnen") keeps returning the
    // submenu of the menu bar.
    QMenu* anordnen = FPMFeld->addMenu(QStringLiteral("&Anordnen"));
    anordnen->setObjectName(QStringLiteral("MIFldAnordnen"));
    anordnen->setIcon(CommandIcon(QStringLiteral("AcAnordnenVorne")));
    AddTo(anordnen, std::array<const char*, 5>{"AcAnordnenVorne", "AcAnordnenHinten", "AcAnordnen1Vorne",
                                               "AcAnordnen1Hinten", nullptr}.data());
    FPMFeld->addSeparator();
    // Proxies are used here so that these two can be hidden in the pop-up while "&Position" keeps
    // showing them.
    AddProxy(FPMFeld, "AcPosEtikett1", "PUPosEtikett1");
    AddProxy(FPMFeld, "AcPosEtikett2", "PUPosEtikett2");
    FPMFeld->addSeparator();
    // Holds just the entry for the last used property here; the object name lets other code find
    // the submenu.
    QMenu* eigenschaften = FPMFeld->addMenu(QStringLiteral("&Eigenschaften"));
    eigenschaften->setObjectName(QStringLiteral("MIEigenschaften"));
    eigenschaften->setIcon(CommandIcon(QStringLiteral("AcFelderEigenschaft")));
    AddTo(eigenschaften, std::array<const char*, 2>{"MIEigenDefault", nullptr}.data());
    AddTo(FPMFeld, std::array<const char*, 2>{"MIBildEigenschaften", nullptr}.data());
    // The command is in none of the menus and tool bars built above, so this proxy is the only
    // place it is shown by BuildMenus.
    AddProxy(FPMFeld, "AcFeldTextZuVarText", "PUFeldTextZuVarText");

    FPMBlatt = new QMenu(FOwner);
    FPMBlatt->setObjectName(QStringLiteral("PMBlatt"));
    // The page pop-up shows these under names of its own, while the originals stay in "&Etiketten"
    // and "&Bearbeiten".
    AddProxy(FPMBlatt, "AcLayoutBlatt", "PMLayoutBlatt");
    AddProxy(FPMBlatt, "AcLayoutBereich", "PMLayoutBereich");
    FPMBlatt->addSeparator();
    AddProxy(FPMBlatt, "AcEditPasteBild", "PMEditPasteBild");
    // The names have to be spelled exactly as in Items, "PMNeueFLinineH" included: a change in one
    // place only would drop the entry without notice.
    AddTo(FPMBlatt, std::array<const char*, 6>{"-", "PMNeueFLinineH", "PMNeueFLinieV", "PMNeueFLinie45", "PMNeueFLinie315",
                                               nullptr}.data());
}
