/*
 * Lets the user edit what a label layout stores about its sheet and its printing: sheet, printer,
 * cut lines, options, print date, default font and four counters. Execute creates the dialog, Fill
 * loads the controls, and the accept button runs Uebernehmen, which checks the input, records undo
 * for an existing layout and has ApplyTo write the controls back. FEtiBlatt is the sheet chosen at
 * the moment and FFavorit the favourite that matches it; preview, info labels and buttons are
 * derived from them. Fill has to come before accepting, since it supplies the target layout
 * FOldLayout and the working font FFontInfo.
 */
#include "workspace/dialogs/TGA_LayoutBlattDlg.h"

#include "document/fields/Felder.h"
#include "document/layout/LayoutSeite.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "foundation/settings/FontStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/FontNameBox.h"
#include "platform/printing/Printer.h"
#include "ui/controls/PrinterList.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"
#include "workspace/dialogs/BlattVorschau.h"
#include "workspace/dialogs/DlgFragen.h"
#include "workspace/dialogs/EtikettenLayoutDlg.h"
#include "workspace/dialogs/EtikettenAssistentDlg.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QApplication>
#include <QDateEdit>
#include <QLocale>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Sheet measures are kept in tenths of a millimetre; SheetLength produces the number as text and
// only the unit is added here.
QString Mm(double zehntel) { return SheetLength(zehntel) + QStringLiteral(" mm"); }

// Puts the caption in column 0 and an empty label beside it in column 1. The empty one is
// returned, because ShowBlattInfo clears and fills it each time the sheet changes.
QLabel* Info(QWidget* Parent, QGridLayout* Layout, int Zeile, const QString& Caption)
{
    Layout->addWidget(new QLabel(Caption, Parent), Zeile, 0);
    auto* wert = new QLabel(Parent);
    Layout->addWidget(wert, Zeile, 1);
    return wert;
}

// The limits set here are what bounds the numbers: ApplyTo later takes Value() as it stands,
// without a range check of its own.
TIntInput* IntInput(QWidget* Parent, int32_t Min, int32_t Max)
{
    auto* i = new TIntInput(Parent);
    i->SetMin(Min);
    i->SetMax(Max);
    return i;
}

// One decimal place matches the storage of the millimetre inputs: the layout holds them in tenths,
// so a step of 0.1 mm is one stored unit.
TFloatInput* FloatInput(QWidget* Parent, double Min, double Max, double Step)
{
    auto* f = new TFloatInput(Parent);
    f->SetPrecision(1);
    f->SetMin(Min);
    f->SetMax(Max);
    f->SetIncrement(Step);
    return f;
}

// A page's rows and columns keep their natural size; what room is left stays empty at the right and
// at the bottom, so no input or panel is stretched over the page.
void Kompakt(QGridLayout* Layout)
{
    // rowCount() and columnCount() are one past the last used index, so the stretch goes to an
    // empty row and column. The print page uses rows 0 to 4, and row 5 takes the spare height.
    // Call this after the page's last widget is added, or a later one could land in the stretched
    // row.
    Layout->setRowStretch(Layout->rowCount(), 1);
    Layout->setColumnStretch(Layout->columnCount(), 1);
}

// UTF-8 text, hence the fromUtf8 at each use. The index is the counter's number 0 to 3, the same
// one that Zaehler and the layout's counter functions take.
const char* const ZaehlerNamen[] = {"Zähler A", "Zähler B", "Zähler C", "Zähler D"};

} // namespace

// Builds the pages and connects their handlers without needing a layout; the values arrive with
// Fill. The controls have parent widgets that delete them, so the members are plain pointers that
// must not be deleted here.
TDlgLayoutBlatt::TDlgLayoutBlatt(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Infos zum kompletten Etikettenblatt"));
    auto* haupt = new QVBoxLayout(this);
    PCSeiten = new QTabWidget(this);
    // Every tab in sight with its whole caption: the dialog is as wide as its row of tabs.
    PCSeiten->setUsesScrollButtons(false);
    PCSeiten->setElideMode(Qt::ElideNone);
    haupt->addWidget(PCSeiten);

    // ---- Etikettenblatt
    auto* blatt = new QWidget(PCSeiten);
    auto* blattLayout = new QGridLayout(blatt);
    PCBlatt = new QTabWidget(blatt);
    auto* fav = new QWidget(PCBlatt);
    auto* favLayout = new QGridLayout(fav);
    LBFavoriten = new TMyListBox(fav);
    favLayout->addWidget(LBFavoriten, 0, 0, 8, 1);
    auto* infoBox = new TKalGroupBox(fav);
    infoBox->SetCaption(QStringLiteral("Infos zum Etikettenblatt:"));
    auto* infoLayout = new QGridLayout(infoBox);
    TxtArt = Info(infoBox, infoLayout, 0, QStringLiteral("Art:"));
    TxtBreite = Info(infoBox, infoLayout, 1, QStringLiteral("Breite:"));
    TxtHoehe = Info(infoBox, infoLayout, 2, QStringLiteral("Höhe:"));
    TxtSpalten = Info(infoBox, infoLayout, 3, QStringLiteral("Spalten:"));
    TxtReihen = Info(infoBox, infoLayout, 4, QStringLiteral("Reihen:"));
    TxtBlattformat = Info(infoBox, infoLayout, 5, QStringLiteral("Blattformat:"));
    TxtBlattgroesse = Info(infoBox, infoLayout, 6, QStringLiteral("Blattgröße:"));
    favLayout->addWidget(infoBox, 0, 1, 8, 1);
    auto* ausw = new QWidget(PCBlatt);
    auto* auswLayout = new QGridLayout(ausw);
    TxtFormatText = Info(ausw, auswLayout, 0, QStringLiteral("Blattformat:"));
    TxtEtikettenTyp = Info(ausw, auswLayout, 1, QStringLiteral("Etikettentyp:"));
    TxtAufteilung = Info(ausw, auswLayout, 2, QStringLiteral("Aufteilung:"));
    TxtRandLinks = Info(ausw, auswLayout, 3, QStringLiteral("Rand links:"));
    TxtRandOben = Info(ausw, auswLayout, 4, QStringLiteral("Rand oben:"));
    TxtHorzAbst = Info(ausw, auswLayout, 5, QStringLiteral("Horiz. Abstand:"));
    TxtVertAbst = Info(ausw, auswLayout, 6, QStringLiteral("Vert. Abstand:"));
    BtnNeuesLayout = DlgKnopf(ausw, QStringLiteral("&Neues Layout"));
    BtnLayoutAendern = DlgKnopf(ausw, QStringLiteral("Layout &ändern"));
    auswLayout->addWidget(BtnNeuesLayout, 7, 0);
    auswLayout->addWidget(BtnLayoutAendern, 7, 1);
    PCBlatt->addTab(fav, QStringLiteral("Favoriten"));
    PCBlatt->addTab(ausw, QStringLiteral("Auswahl"));
    blattLayout->addWidget(PCBlatt, 0, 0);
    Preview1 = new TBlattVorschau(blatt);
    Preview1->setMinimumSize(200, 260);
    // The sheet is read from FEtiBlatt at each paint, so the callback is set once and follows
    // later choices. FEtiBlatt must therefore point to a living sheet, or be null, whenever the
    // preview can repaint.
    Preview1->OnPaint = [this](QPainter& p) {
        if (FEtiBlatt) {
            ZeichneEtikettenLayout(p, *FEtiBlatt, {true, false, FEtiBlatt->HatZweiEtiArten()});
            return;
        }
        // No sheet yet: a crossed-out page with a question mark.
        const QRectF r(100, 100, Preview1->UserWidth() * 10 - 200, Preview1->UserHeight() * 10 - 200);
        p.setPen(QPen(Qt::red, 50));
        p.drawRect(r);
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
        QFont f(QStringLiteral("Arial"));
        // A pixel size is measured in the painter's own units, so the question mark grows and
        // shrinks with the preview; 1500 units are 150 mm on the page.
        f.setPixelSize(1500);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
    };
    blattLayout->addWidget(Preview1, 0, 1);
    BtnAuswaehlen = DlgKnopf(blatt, QStringLiteral("Etikettenblatt auswählen ..."));
    blattLayout->addWidget(BtnAuswaehlen, 1, 1);
    PCSeiten->addTab(blatt, QStringLiteral("Etikettenblatt:"));

    // ---- Druckausgabe
    auto* druck = new QWidget(PCSeiten);
    auto* druckLayout = new QGridLayout(druck);
    CBDrucker = new TPrinterComboBox(druck);
    druckLayout->addWidget(new QLabel(QStringLiteral("Bevorzugter Drucker:"), druck), 0, 0);
    druckLayout->addWidget(CBDrucker, 0, 1);
    CBDruckArt = new TDataComboBox(druck);
    // The order of the two entries matters: Fill uses the DruckArt value directly as the item
    // index, and ApplyTo reads index 1 as daSeriendruck.
    CBDruckArt->AddData(QStringLiteral("Gleiche Inhalte"), daGleich);
    CBDruckArt->AddData(QStringLiteral("Seriendruck"), daSeriendruck);
    druckLayout->addWidget(new QLabel(QStringLiteral("Etiketteninhalte:"), druck), 1, 0);
    druckLayout->addWidget(CBDruckArt, 1, 1);
    BtnSchnittM = new TMyCheckBox(druck);
    BtnSchnittM->SetCaption(QStringLiteral("Schnittmarken"));
    BtnSchnittL = new TMyCheckBox(druck);
    BtnSchnittL->SetCaption(QStringLiteral("Schnittlinien"));
    druckLayout->addWidget(BtnSchnittM, 2, 0);
    druckLayout->addWidget(BtnSchnittL, 2, 1);
    GBLinien = new TKalGroupBox(druck);
    GBLinien->SetCaption(QStringLiteral("Linien:"));
    auto* linienLayout = new QGridLayout(GBLinien);
    // Shown in millimetres, stored in tenths: the range 0.1 to 2.0 corresponds to stored values
    // from 1 to 20.
    FIDicke = FloatInput(GBLinien, 0.1, 2.0, 0.1);
    CBFarbe = new TDataComboBox(GBLinien);
    // Each entry carries its opaque ARGB value as data, by which Fill finds the layout's colour. A
    // colour outside these four gets an entry of its own there.
    for (const auto& [name, argb] : {std::pair{"Grau", 0xFF808080u}, std::pair{"Schwarz", 0xFF000000u},
                                     std::pair{"Rot", 0xFFFF0000u}, std::pair{"Blau", 0xFF0000FFu}})
        CBFarbe->AddData(QString::fromUtf8(name), static_cast<intptr_t>(argb));
    linienLayout->addWidget(new QLabel(QStringLiteral("Dicke:"), GBLinien), 0, 0);
    linienLayout->addLayout(InputWithUnit(FIDicke, QStringLiteral("mm")), 0, 1);
    linienLayout->addWidget(new QLabel(QStringLiteral("Farbe:"), GBLinien), 1, 0);
    linienLayout->addWidget(CBFarbe, 1, 1);
    druckLayout->addWidget(GBLinien, 3, 0, 1, 2);
    IIAnzKopien = IntInput(druck, 1, 100);
    druckLayout->addWidget(new QLabel(QStringLiteral("Anzahl inhaltsgleicher Etiketten:"), druck), 4, 0);
    druckLayout->addWidget(IIAnzKopien, 4, 1);
    Kompakt(druckLayout);
    PCSeiten->addTab(druck, QStringLiteral("Druckausgabe:"));
    // At most one of the two cut toggles is down; the line settings belong to the one that is.
    const auto schnitt = [this](TMyCheckBox* andere) {
        // Runs after the clicked box has changed, with the other box as its argument. If marks are
        // on and lines are then clicked, both are checked for a moment and the marks are switched
        // off. Both boxes off is allowed too, and disables the line settings.
        if (andere->Checked() && (BtnSchnittM->Checked() && BtnSchnittL->Checked()))
            andere->SetChecked(false);
        GBLinien->SetEnabled(BtnSchnittM->Checked() || BtnSchnittL->Checked());
    };
    BtnSchnittM->OnClick = [this, schnitt](TObject*) { schnitt(BtnSchnittL); };
    BtnSchnittL->OnClick = [this, schnitt](TObject*) { schnitt(BtnSchnittM); };

    // ---- Optionen
    auto* optionen = new QWidget(PCSeiten);
    auto* optLayout = new QGridLayout(optionen);
    CBBlattKippen = new TMyCheckBox(optionen);
    CBBlattKippen->SetCaption(QStringLiteral("Etikettenblatt um 90° kippen."));
    optLayout->addWidget(CBBlattKippen, 0, 0, 1, 2);
    CBLetzteReihe = new TMyCheckBox(optionen);
    CBLetzteReihe->SetCaption(QStringLiteral("Die letzte Etikettenreihe nicht verwenden,"));
    optLayout->addWidget(CBLetzteReihe, 1, 0, 1, 2);
    // The sentence the check box begins goes on with the threshold: "…, wenn [15,0] % der Etikettenhöhe …".
    PnLetzteReihe = new TKalPanel(optionen);
    auto* lrLayout = new QHBoxLayout(PnLetzteReihe);
    lrLayout->setContentsMargins(20, 0, 0, 0);
    // A percentage of the label height, not a length, so it is stored without the factor of ten
    // that the millimetre inputs need.
    FILetzteReihe = FloatInput(PnLetzteReihe, 5, 75, 1);
    auto* lrVor = new QLabel(QStringLiteral("wenn mehr als"), PnLetzteReihe);
    lrVor->setBuddy(FILetzteReihe);
    lrLayout->addWidget(lrVor);
    lrLayout->addWidget(FILetzteReihe);
    lrLayout->addWidget(
        new QLabel(QStringLiteral("% der Etikettenhöhe im unbedruckbaren Bereich liegen."), PnLetzteReihe));
    lrLayout->addStretch(1);
    optLayout->addWidget(PnLetzteReihe, 2, 0, 1, 3);
    // This covers clicks by the user; Fill sets the panel's state itself when it loads the check
    // box.
    CBLetzteReihe->OnClick = [this](TObject*) { PnLetzteReihe->SetEnabled(CBLetzteReihe->Checked()); };
    FIZugabe = FloatInput(optionen, 0, 10, 1);
    auto* zugabe = new QLabel(QStringLiteral("Füllung über den Etikettenrand hinaus:"), optionen);
    zugabe->setBuddy(FIZugabe);
    optLayout->addWidget(zugabe, 3, 0);
    optLayout->addWidget(FIZugabe, 3, 1);
    optLayout->addWidget(new QLabel(QStringLiteral("mm"), optionen), 3, 2);
    Kompakt(optLayout);
    PCSeiten->addTab(optionen, QStringLiteral("Optionen"));

    // ---- Druckdatum
    auto* datum = new QWidget(PCSeiten);
    auto* datumLayout = new QGridLayout(datum);
    RBTagesdatum = new TMyRadioButton(datum);
    RBTagesdatum->SetCaption(QStringLiteral("Wie Tagesdatum"));
    RBOffset = new TMyRadioButton(datum);
    RBOffset->SetCaption(QStringLiteral("Tagesdatum verändert um folgende Werte:"));
    RBFestDatum = new TMyRadioButton(datum);
    RBFestDatum->SetCaption(QStringLiteral("Entspricht dem folgenden Datum:"));
    PnOffset = new TKalPanel(datum);
    auto* offLayout = new QGridLayout(PnOffset);
    IITage = IntInput(PnOffset, -30, 30);
    IIWochen = IntInput(PnOffset, -100, 100);
    IIMonate = IntInput(PnOffset, -24, 24);
    IIJahre = IntInput(PnOffset, -50, 50);
    int spalte = 0;
    for (auto [text, input] : {std::pair{"Tage", IITage}, std::pair{"Wochen", IIWochen}, std::pair{"Monate", IIMonate},
                               std::pair{"Jahre", IIJahre}}) {
        offLayout->addWidget(new QLabel(QString::fromUtf8(text), PnOffset), 0, spalte);
        offLayout->addWidget(input, 1, spalte++);
        // UpdateDruckDatum only reads the date controls and refreshes the display, so a call while
        // Fill is half done does no harm. Fill calls it once more when all the parts are in place.
        input->OnChangeValue = [this](TObject*) { UpdateDruckDatum(); };
    }
    PnFestDatum = new TKalPanel(datum);
    auto* festLayout = new QGridLayout(PnFestDatum);
    DEFestDatum = new QDateEdit(PnFestDatum);
    DEFestDatum->setLocale(QLocale(QLocale::German, QLocale::Germany));
    DEFestDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DEFestDatum->setCalendarPopup(true);
    festLayout->addWidget(DEFestDatum, 0, 0);
    TxtAktWert = new QLabel(datum);
    datumLayout->addWidget(RBTagesdatum, 0, 0, 1, 2);
    datumLayout->addWidget(RBOffset, 1, 0, 1, 2);
    datumLayout->addWidget(PnOffset, 2, 0, 1, 2);
    datumLayout->addWidget(RBFestDatum, 3, 0, 1, 2);
    datumLayout->addWidget(PnFestDatum, 4, 0, 1, 2);
    datumLayout->addWidget(new QLabel(QStringLiteral("Aktueller Wert:"), datum), 5, 0);
    datumLayout->addWidget(TxtAktWert, 5, 1);
    for (TMyRadioButton* rb : {RBTagesdatum, RBOffset, RBFestDatum})
        rb->OnClick = [this](TObject*) { UpdateDruckDatum(); };
    // The date edit is Qt's own: the display follows it when it is left or typed in.
    DEFestDatum->installEventFilter(this);
    Kompakt(datumLayout);
    PCSeiten->addTab(datum, QStringLiteral("Druckdatum"));

    // ---- Generelle Schrift
    auto* schrift = new QWidget(PCSeiten);
    auto* schriftLayout = new QGridLayout(schrift);
    CBFontName = new TDataComboBox(schrift);
    CBFontName->setAccessibleName(QStringLiteral("Schriftart"));
    CBFontName->Items()->Assign(TrueTypeFontList());
    CBFontStyle = new TDataComboBox(schrift);
    FIFontSize = FloatInput(schrift, 4, 72, 1);
    CBFontColor = new TDataComboBox(schrift);
    // Fill adds no entry for a font colour missing from this list. Such a colour still survives,
    // because it stays in FFontInfo until the user picks another one.
    for (const auto& [name, argb] : {std::pair{"Schwarz", 0xFF000000u}, std::pair{"Blau", 0xFF0000FFu},
                                     std::pair{"Rot", 0xFFFF0000u}, std::pair{"Grün", 0xFF008000u}})
        CBFontColor->AddData(QString::fromUtf8(name), static_cast<intptr_t>(argb));
    PnSample = new QLabel(QStringLiteral("AaBbCc ÄäÖöÜüß 01234"), schrift);
    PnSample->setAlignment(Qt::AlignCenter);
    PnSample->setMinimumHeight(60);
    schriftLayout->addWidget(new QLabel(QStringLiteral("Schriftart:"), schrift), 0, 0);
    schriftLayout->addWidget(CBFontName, 0, 1);
    schriftLayout->addWidget(new QLabel(QStringLiteral("Schnitt:"), schrift), 1, 0);
    schriftLayout->addWidget(CBFontStyle, 1, 1);
    schriftLayout->addWidget(new QLabel(QStringLiteral("Größe:"), schrift), 2, 0);
    schriftLayout->addLayout(InputWithUnit(FIFontSize, QStringLiteral("pt")), 2, 1);
    schriftLayout->addWidget(new QLabel(QStringLiteral("Farbe:"), schrift), 3, 0);
    schriftLayout->addWidget(CBFontColor, 3, 1);
    schriftLayout->addWidget(PnSample, 4, 0, 1, 2);
    // FUpdating is set while Fill loads the controls, so that loading does not write back into
    // FFontInfo. The style box goes along to ChangeFont because the styles on offer depend on the
    // font family.
    CBFontName->OnSelect = [this](TObject*) {
        if (FUpdating)
            return;
        FFontInfo->ChangeFont(CBFontName->currentText(), CBFontStyle);
        UpdateFont();
    };
    // GetStyles carries the choice from the box into FFontInfo; SetStyles, used in Fill, goes the
    // other way. UpdateFont may be called without a check here, as it returns by itself while
    // FUpdating is set.
    CBFontStyle->OnSelect = [this](TObject*) {
        if (!FUpdating)
            FFontInfo->GetStyles(CBFontStyle);
        UpdateFont();
    };
    FIFontSize->OnChangeValue = [this](TObject*) {
        if (!FUpdating)
            FFontInfo->SetSize(static_cast<float>(FIFontSize->Value()));
        UpdateFont();
    };
    // The cast back to ARGB undoes the widening to intptr_t with which the colour was put into the
    // list.
    CBFontColor->OnSelect = [this](TObject*) {
        if (!FUpdating)
            FFontInfo->SetColor(static_cast<ARGB>(CBFontColor->Data(CBFontColor->ItemIndex())));
        UpdateFont();
    };
    PCSeiten->addTab(schrift, QStringLiteral("Generelle Schrift"));

    // ---- Zähler A … D
    for (int i = 0; i < 4; ++i) {
        auto* seite = new QWidget(PCSeiten);
        auto* l = new QGridLayout(seite);
        // The loop index ties together the tab, this entry of Zaehler and the layout's counter, so
        // Fill, CheckZaehler and ApplyTo can all walk the same 0 to 3.
        TZaehlerSeite& z = Zaehler[static_cast<size_t>(i)];
        z.Seite = seite;
        z.Start = IntInput(seite, 0, 100000);
        z.Start->SetThousands(true);
        z.Schritt = IntInput(seite, -1000, 1000);
        z.Ende = IntInput(seite, -100000, 100000);
        // An empty end value is a valid entry meaning no limit. Code that reads this input has to
        // look at the text first, because Value() alone cannot tell blank from a number.
        z.Ende->SetBlankAllowed(true);
        z.AktStand = IntInput(seite, -100000, 100000);
        z.Speichern = new TMyCheckBox(seite);
        z.Speichern->SetCaption(QStringLiteral("Aktuellen Zählerstand nach Druck speichern."));
        l->addWidget(new QLabel(QStringLiteral("Startwert:"), seite), 0, 0);
        l->addWidget(z.Start, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("Schrittweite:"), seite), 1, 0);
        l->addWidget(z.Schritt, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("Endwert:"), seite), 2, 0);
        l->addWidget(z.Ende, 2, 1);
        l->addWidget(new QLabel(QStringLiteral("Leeres Endwertfeld = keine Begrenzung."), seite), 3, 1);
        l->addWidget(new QLabel(QStringLiteral("Akt. Stand:"), seite), 4, 0);
        l->addWidget(z.AktStand, 4, 1);
        l->addWidget(z.Speichern, 5, 0, 1, 2);
        // A counter's numbers lie far inside their ranges (a start of 1 of 0 to 100,000): a value bar would
        // stand empty under one box and half full under the next. None of the four has one.
        for (TIntInput* eingabe : {z.Start, z.Schritt, z.Ende, z.AktStand})
            eingabe->SetShowScrollbar(false);
        // One column: every number as wide as the widest, so that the boxes and their arrows line up.
        int breite = 0;
        // The widths are measured after the ranges, the thousands separators and the value bars
        // are settled, since those settings can change how much room an input asks for.
        for (TIntInput* eingabe : {z.Start, z.Schritt, z.Ende, z.AktStand})
            breite = std::max(breite, eingabe->sizeHint().width());
        for (TIntInput* eingabe : {z.Start, z.Schritt, z.Ende, z.AktStand})
            eingabe->setFixedWidth(breite);
        Kompakt(l);
        PCSeiten->addTab(seite, QString::fromUtf8(ZaehlerNamen[i]));
    }

    auto* knoepfe = new QHBoxLayout;
    haupt->addLayout(knoepfe);
    const TDlgKnoepfe k = DlgSchlussKnoepfe(this, knoepfe, 0);
    BtnUebernehmen = k.Uebernehmen;
    BtnVerwerfen = k.Verwerfen;
    BtnHilfe = k.Hilfe;

    LBFavoriten->OnClick = [this](TObject*) { LBFavoritenClick(); };
    // A double click chooses like a single one and then presses the accept button, so it passes
    // through the same checks. The test keeps a double click that chose nothing from accepting
    // while there is still no sheet.
    LBFavoriten->OnDblClick = [this](TObject*) {
        LBFavoritenClick();
        if (FEtiBlatt)
            BtnUebernehmen->click();
    };
    BtnAuswaehlen->OnClick = [this](TObject*) { BtnAuswaehlenClick(); };
    BtnNeuesLayout->OnClick = [this](TObject*) { BtnNeuesLayoutClick(); };
    BtnLayoutAendern->OnClick = [this](TObject*) { BtnLayoutAendernClick(); };
    // The dialog closes only if Uebernehmen succeeds; a refusal leaves it open with all entries
    // kept. The local flag reaches FAnderesBlatt only on success, so a refused attempt leaves no
    // trace in the result.
    BtnUebernehmen->OnClick = [this](TObject*) {
        bool anderes = false;
        if (Uebernehmen(anderes)) {
            FAnderesBlatt = anderes;
            done(mrYes);
        }
    };
    // The sheet handlers open both sub-dialogs through these two function members. The assistant's
    // sheet parameter works both ways: it brings in the current sheet and takes out the chosen
    // one.
    Assistent = [this](TEtikettenBlatt*& b) { return TDlgEtiAssistent::Execute(b, this); };
    LayoutDialog = [](TEtikettenBlatt* b, bool neu, TEtikettenBlatt*& anderes) {
        return TDlgEtikettenLayout::Execute(b, neu, anderes);
    };
}

// Defaulted here, where TFontInfo is a complete type, because the smart pointer FFontInfo must be
// able to delete it.
TDlgLayoutBlatt::~TDlgLayoutBlatt() = default;

// Only listens: the event always goes on to the base class, so the date edit still handles it. The
// key's release is used because a filter runs before the widget does, and at the key press the old
// date would still be read.
bool TDlgLayoutBlatt::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == DEFestDatum && (Event->type() == QEvent::FocusOut || Event->type() == QEvent::KeyRelease))
        UpdateDruckDatum();
    return QDialog::eventFilter(Watched, Event);
}

// True only if the dialog was accepted, and by then Uebernehmen has already changed Layout. After
// a cancel AnderesBlatt is false whatever the dialog had noted.
bool TDlgLayoutBlatt::Execute(TTGALayout* Layout, bool Neu, bool& AnderesBlatt)
{
    TDlgLayoutBlatt dlg(QApplication::activeWindow());
    dlg.Fill(Layout, Neu);
    const bool ok = dlg.exec() == mrYes;
    AnderesBlatt = ok && dlg.FAnderesBlatt;
    return ok;
}

// Copies the printer names, if there is a list, and sorts them. QString's plain comparison goes by
// character code, so "Zentrale" comes before "büro".
void TDlgLayoutBlatt::ListPrinters(TPrinter* Printer, const QString& Current)
{
    QStringList drucker;
    if (TStrings* liste = Printer->Printers())
        for (int i = 0; i < liste->Count(); ++i)
            drucker << (*liste)[i];
    std::ranges::sort(drucker);
    CBDrucker->SetPrinters(drucker);
    // Looked up only after sorting, as the index has to refer to the sorted list.
    CBDrucker->SetItemIndex(CBDrucker->FindExact(Current));
}

// Loads the controls from Layout or, for a new one, from a layout with default values; FOldLayout
// is the target of ApplyTo in both cases. FUpdating covers the loading, after which the font
// sample and the date display are refreshed once by hand. The sheet comes last, as its display
// depends on the favourites list.
void TDlgLayoutBlatt::Fill(TTGALayout* Layout, bool Neu)
{
    FNeu = Neu;
    FOldLayout = Layout;
    FUpdating = true;
    // A layout made for its defaults would register as the document's layout and, when it goes, leave
    // the program without one (undo of layout and region changes then fails): the document's stays.
    TLayoutBasis* dokument = DocumentLayout();
    const TTGALayout vorgabe;
    SetDocumentLayout(dokument);
    // This may point to the local default layout, which ends with this function, so no pointer
    // obtained through it may be kept in the dialog.
    const TTGALayout* quelle = Neu ? &vorgabe : Layout;
    // A new layout starts with the printer currently selected in the program instead of one from
    // the default layout.
    ListPrinters(SharedPrinter(), Neu ? SharedPrinter()->PrinterName() : Layout->Drucker());
    // Uses the enumeration value as the list index, which holds as long as the constructor adds
    // the entries in that order.
    CBDruckArt->SetItemIndex(quelle->DruckArt());
    BtnSchnittM->SetChecked(quelle->DruSchnittMarken());
    // If a layout has both switches set, the marks win, because at most one of the boxes may be
    // checked. Accepting then stores the lines as off.
    BtnSchnittL->SetChecked(quelle->DruSchnittLinien() && !quelle->DruSchnittMarken());
    FIDicke->SetValue(quelle->DruLinienDicke() / 10.0);
    // A colour that is not in the list leaves the index below 0. It is then added as an extra
    // entry and selected, so that accepting the dialog unchanged writes the same colour back.
    CBFarbe->SelectByData(static_cast<intptr_t>(quelle->DruLinienFarbe()));
    if (CBFarbe->ItemIndex() < 0)
        CBFarbe->SetItemIndex(
            CBFarbe->AddData(QStringLiteral("Eigene"), static_cast<intptr_t>(quelle->DruLinienFarbe())));
    // Set by hand, since the handlers that otherwise keep this in step are tied to a click.
    GBLinien->SetEnabled(BtnSchnittM->Checked() || BtnSchnittL->Checked());
    IIAnzKopien->SetValue(quelle->AnzKopien());
    CBBlattKippen->SetChecked(quelle->BlattKippen());
    CBLetzteReihe->SetChecked(quelle->LetzteReihe());
    PnLetzteReihe->SetEnabled(quelle->LetzteReihe());
    FILetzteReihe->SetValue(quelle->Unbedruckbar());
    FIZugabe->SetValue(quelle->FuellZugabe() / 10.0);
    RBTagesdatum->SetChecked(quelle->DruDatQuelle() == ddqTagesdatum);
    RBOffset->SetChecked(quelle->DruDatQuelle() == ddqOffset);
    RBFestDatum->SetChecked(quelle->DruDatQuelle() == ddqFestDatum);
    IITage->SetValue(quelle->DruDatOffsetT());
    IIWochen->SetValue(quelle->DruDatOffsetW());
    IIMonate->SetValue(quelle->DruDatOffsetM());
    IIJahre->SetValue(quelle->DruDatOffsetJ());
    // Delphi dates count days from 30 December 1899.
    DEFestDatum->setDate(QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(quelle->DruDatFest()))));
    for (int i = 0; i < 4; ++i) {
        TZaehlerSeite& z = Zaehler[static_cast<size_t>(i)];
        z.Start->SetValue(quelle->StartWert(i));
        z.Schritt->SetValue(quelle->Schrittweite(i));
        // INT_MAX is the stored form of no limit and appears as an empty field; ApplyTo turns the
        // empty field back into INT_MAX.
        if (quelle->EndWert(i) == INT_MAX)
            z.Ende->SetText(QString());
        else
            z.Ende->SetValue(quelle->EndWert(i));
        z.AktStand->SetValue(quelle->AktStand(i));
        z.Speichern->SetChecked(quelle->WertSpeichern(i));
    }
    // The dialog works on its own TFontInfo. The font controls change this object, and the layout
    // gets it only through ApplyTo, so cancelling leaves the layout's font alone.
    FFontInfo = std::make_unique<TFontInfo>(static_cast<const TGPFontInfo*>(quelle->FontInfo()));
    ShowFontName(CBFontName, FFontInfo->Name());
    // The font's own name is passed for the sake of the style box, which has to offer this
    // family's styles before SetStyles can show the current one in it.
    FFontInfo->ChangeFont(FFontInfo->Name(), CBFontStyle);
    FFontInfo->SetStyles(CBFontStyle);
    FIFontSize->SetValue(FFontInfo->Size());
    CBFontColor->SelectByData(static_cast<intptr_t>(FFontInfo->Color()));
    // Must be cleared before the next call: UpdateFont returns at once while the flag is set, and
    // the sample would keep its old look.
    FUpdating = false;
    UpdateFont();
    UpdateDruckDatum();
    // A new layout starts without a sheet even if Layout still holds one. ShowBlattInfo then keeps
    // the accept button disabled until the user has chosen.
    FEtiBlatt = Neu ? nullptr : Layout->EtikettenBlatt();
    FFavorit = nullptr;
    FillFavoriten();
    SelectFavorit();
    // A new layout has no sheet yet: it starts where the sheet is chosen, the focus on the button that chooses it.
    if (Neu) {
        PCSeiten->setCurrentIndex(0);
        BtnAuswaehlen->setFocus(Qt::OtherFocusReason);
    }
    // SelectFavorit has already turned to the details page if no favourite matches. Without a
    // sheet that is overruled here when there are favourites: a new layout with three of them
    // opens on the favourites list, one with none on the details.
    if (FEtiBlatt)
        PCBlatt->setCurrentIndex(FFavorit ? 0 : 1);
    else
        PCBlatt->setCurrentIndex(FavoritenPool() && FavoritenPool()->Count() > 0 ? 0 : 1);
    ShowBlattInfo();
}

// The entries hold the pool's favourites as plain pointers, so the list must be filled again once
// a favourite has been removed. Filling also loses the selection, which the caller restores if it
// needs it.
void TDlgLayoutBlatt::FillFavoriten()
{
    LBFavoriten->clear();
    if (TFavoritenPool* pool = FavoritenPool())
        for (int32_t i = 0; i < pool->Count(); ++i)
            LBFavoriten->AddData(pool->GetBlatt(i)->Name(), reinterpret_cast<intptr_t>(pool->GetBlatt(i)));
}

// Looks for the favourite that belongs to FEtiBlatt, marks it in the list and turns to the
// matching page: the favourites with a hit, the details without one. With no hit the selection is
// removed explicitly.
void TDlgLayoutBlatt::SelectFavorit()
{
    FFavorit = FavoritenPool() && FEtiBlatt ? FavoritenPool()->FindBlatt(FEtiBlatt) : nullptr;
    LBFavoriten->SelectByData(reinterpret_cast<intptr_t>(FFavorit));
    if (!FFavorit)
        LBFavoriten->SetItemIndex(-1);
    PCBlatt->setCurrentIndex(FFavorit ? 0 : 1);
}

// If no row is selected, the favourite is dropped but the sheet stays, so the preview does not go
// blank. SelectFavorit is not used here, as the user is already in the list and the page should
// not change.
void TDlgLayoutBlatt::LBFavoritenClick()
{
    const int32_t i = LBFavoriten->ItemIndex();
    FFavorit = i >= 0 ? reinterpret_cast<TFavoritenBlatt*>(LBFavoriten->Data(i)) : nullptr;
    if (FFavorit)
        FEtiBlatt = FFavorit->Blatt();
    ShowBlattInfo();
}

// Common path for a sheet that comes from the assistant or the layout dialog. The sheet is stored
// first because both following calls read FEtiBlatt.
void TDlgLayoutBlatt::SetEtiBlatt(TEtikettenBlatt* Blatt)
{
    FEtiBlatt = Blatt;
    SelectFavorit();
    ShowBlattInfo();
}

// Brings labels, buttons and preview size into line with FEtiBlatt. All labels are emptied first,
// so that without a sheet nothing of the previous one remains.
void TDlgLayoutBlatt::ShowBlattInfo()
{
    TEtikettenBlatt* b = FEtiBlatt;
    for (QLabel* l :
         {TxtArt, TxtBreite, TxtHoehe, TxtSpalten, TxtReihen, TxtBlattformat, TxtBlattgroesse, TxtFormatText,
          TxtEtikettenTyp, TxtAufteilung, TxtRandLinks, TxtRandOben, TxtHorzAbst, TxtVertAbst})
        l->clear();
    BtnUebernehmen->SetEnabled(b != nullptr);
    // Standard sheets cannot be changed; for those the way is a new layout, which can start from a
    // copy.
    BtnLayoutAendern->SetEnabled(b && !b->StdEtikett());
    if (!b) {
        Preview1->SetUserSize(297, 297);
        return;
    }
    // The measures shown are those of the first label type, also on a sheet that has two.
    const TEtikettenInfo* e = b->Etikett1();
    TxtArt->setText(b->ArtName());
    TxtBreite->setText(Mm(e->Breite()));
    TxtHoehe->setText(Mm(e->Hoehe()));
    TxtSpalten->setText(QString::number(e->Spalten()));
    TxtReihen->setText(QString::number(e->Reihen()));
    // Beside its caption the format needs no colon of its own.
    TxtBlattformat->setText(b->SeitenFormat().trimmed().chopped(1));
    TxtBlattgroesse->setText(b->SeitenGroesse());
    TxtFormatText->setText(b->BlattBezeichnung(true));
    TxtEtikettenTyp->setText(EtikettenTypName(b->EtikettenTyp()) + QStringLiteral(" (") + b->Bezeichnung() + ')');
    TxtAufteilung->setText(b->Verteilung(true));
    TxtRandLinks->setText(Mm(e->RandLinks()));
    TxtRandOben->setText(Mm(e->RandOben()));
    TxtHorzAbst->setText(Mm(e->HorzAbst()));
    TxtVertAbst->setText(Mm(e->VertAbst()));
    // An endless sheet has no page length, so the preview takes its real width with a fixed length
    // of 297 mm: a stored width of 1000 tenths gives 100 by 297. The other formats are previewed
    // with A4 proportions, upright or across.
    if (b->BlattFormat() == bfEndlos)
        Preview1->SetUserSize(b->BlattBreite() / 10, 297);
    else if (b->Ausrichtung() == ba_Quer)
        Preview1->SetUserSize(297, 210);
    else
        Preview1->SetUserSize(210, 297);
}

// The fixed date comes without a time of day, the other two cases with the current one; the
// display in this dialog uses only the date.
QDateTime TDlgLayoutBlatt::AktDruckDatum() const
{
    if (RBFestDatum->Checked())
        return QDateTime(DEFestDatum->date(), QTime());
    QDateTime jetzt = QDateTime::currentDateTime();
    // The order affects the result, because addMonths falls back to the last day of a shorter
    // month. From 30 January, one day and one month lead to 31 January and then to the end of
    // February; with the month first, the result would usually be 1 March. Years are added as
    // twelve months each.
    if (RBOffset->Checked())
        jetzt = jetzt.addDays(IITage->Value())
                    .addDays(7LL * IIWochen->Value())
                    .addMonths(IIMonate->Value())
                    .addMonths(12 * IIJahre->Value());
    return jetzt;
}

// Opens the inputs of the chosen date source only and shows the date that results from it today.
// The values in the disabled panel are kept, and ApplyTo still stores them.
void TDlgLayoutBlatt::UpdateDruckDatum()
{
    PnOffset->SetEnabled(RBOffset->Checked());
    PnFestDatum->SetEnabled(RBFestDatum->Checked());
    TxtAktWert->setText(AktDruckDatum().date().toString(QStringLiteral("dd.MM.yyyy")));
}

void TDlgLayoutBlatt::UpdateFont()
{
    // Covers the two times when there is nothing sensible to show: during Fill, and before it has
    // created FFontInfo.
    if (FUpdating || !FFontInfo)
        return;
    QFont f(FFontInfo->Name());
    // The sample takes whole points, so 10.5 is shown as 11, and at least 1, because Qt rejects a
    // size of zero. FFontInfo keeps the exact size.
    f.setPointSize(std::max(1, static_cast<int>(std::lround(FFontInfo->Size()))));
    f.setBold(FFontInfo->Style().testFlag(fsBold));
    f.setItalic(FFontInfo->Style().testFlag(fsItalic));
    PnSample->setFont(f);
    const QColor farbe = QColor::fromRgba(FFontInfo->Color());
    // The sample's background keeps the text readable whatever its colour.
    const QColor grund = farbe.lightness() > 160 ? Qt::black : Qt::white;
    // Colours with a lightness above 160 get a black background: white text (255) stands on black,
    // while pure red (about 127) stands on white. name() leaves out the alpha part, so the sample
    // is opaque.
    PnSample->setStyleSheet(QStringLiteral("color: %1; background: %2").arg(farbe.name(), grund.name()));
}

// ---------------------------------------------------------------- choosing the sheet

void TDlgLayoutBlatt::NeuesBlatt(std::unique_ptr<TEtikettenBlatt> Blatt)
{
    TEtikettenBlatt* anderes = nullptr;
    // After a cancel the unique_ptr frees the sheet and the previous choice stays as it was.
    if (!LayoutDialog(Blatt.get(), true, anderes))
        return;
    TEtikettenPool* pool = EtikettenPool();
    // An equal sheet already in the pool is used instead of adding a second one; the new object is
    // freed on return.
    if (TEtikettenBlatt* gleich = pool ? pool->FindBlatt(Blatt.get()) : nullptr) {
        SetEtiBlatt(gleich);
        return;
    }
    // Ownership is given up here so that the pool can take the sheet over; the dialog goes on
    // using the plain pointer.
    TEtikettenBlatt* neu = Blatt.release();
    if (pool)
        pool->AddEtikett(neu, neu->StdEtikett());
    SetEtiBlatt(neu);
}

// The assistant and the layout dialog open over this dialog, which stays shown: hiding a dialog ends
// its modal loop, and the choice made in the second window would arrive at a dialog already closed.
void TDlgLayoutBlatt::BtnAuswaehlenClick()
{
    // Works on a local pointer, so a cancelled assistant leaves FEtiBlatt untouched.
    TEtikettenBlatt* blatt = FEtiBlatt;
    const int32_t r = Assistent(blatt);
    // With mrYes the sheet is taken as it is. With mrOk it is a new one that still goes through
    // the layout dialog; NeuesBlatt then owns it and frees it on cancel, so it must not belong to
    // anybody else.
    if (r == mrYes && blatt)
        SetEtiBlatt(blatt);
    else if (r == mrOk && blatt)
        NeuesBlatt(std::unique_ptr<TEtikettenBlatt>(blatt));
    else
        return;
    // Chosen: Return takes the sheet.
    if (BtnUebernehmen->isEnabled())
        BtnUebernehmen->setFocus(Qt::OtherFocusReason);
}

void TDlgLayoutBlatt::BtnNeuesLayoutClick()
{
    std::unique_ptr<TEtikettenBlatt> blatt;
    // The question comes up only when a sheet is shown; FrageKnopf returns the index of the button
    // pressed, so 0 means yes.
    if (FEtiBlatt &&
        FrageKnopf(this, QStringLiteral("Neues Layout ..."),
                   QStringLiteral("Sollen die Angaben des im Moment angezeigten Etikettenblatt als \n"
                                  "Vorgabewerte für das neue Etiketten-Layout verwendet werden?"),
                   {QStringLiteral("&Ja"), QStringLiteral("&Nein")}, 0) == 0) {
        blatt = std::make_unique<TEtikettenBlatt>(FEtiBlatt, false);
    } else {
        // The blank start still takes over the label type of the sheet shown, if there is one.
        blatt = std::make_unique<TEtikettenBlatt>();
        if (FEtiBlatt)
            blatt->SetEtikettenTyp(FEtiBlatt->EtikettenTyp());
    }
    NeuesBlatt(std::move(blatt));
}

// The layout dialog works on a copy: the pool sheet takes the new values through the pool, which
// keeps it at its sorted place.
void TDlgLayoutBlatt::BtnLayoutAendernClick()
{
    // The button is disabled in these cases; the test repeats the condition for a call that does
    // not come from the button.
    if (!FEtiBlatt || FEtiBlatt->StdEtikett())
        return;
    TEtikettenBlatt kopie(FEtiBlatt, false);
    TEtikettenBlatt* anderes = nullptr;
    if (LayoutDialog(&kopie, false, anderes)) {
        // The layout dialog can name another sheet to be used instead. In that case the edited
        // copy is dropped and the current sheet keeps its values.
        if (!anderes) {
            if (TEtikettenPool* pool = EtikettenPool())
                pool->UpdateEtikett(FEtiBlatt, &kopie);
            else
                FEtiBlatt->Assign(&kopie);
        }
        // Called even if the pointer is the same, because the contents have changed and with them
        // the labels, the preview and possibly the matching favourite.
        SetEtiBlatt(anderes ? anderes : FEtiBlatt);
    }
}

// ---------------------------------------------------------------- confirming

bool TDlgLayoutBlatt::CheckEtikett2()
{
    // A result of true means that accepting may go on. The question arises only if an existing
    // layout goes from two label types to one and objects stand on the second; a new layout is
    // emptied anyway.
    if (FNeu || !FEtiBlatt || !FOldLayout->EtikettenBlatt())
        return true;
    if (!FOldLayout->EtikettenBlatt()->HatZweiEtiArten() || FEtiBlatt->HatZweiEtiArten())
        return true;
    TFelder* felder = GlobalFelderHook ? GlobalFelderHook() : nullptr;
    TLayoutBasisSeite* seite2 = FOldLayout->Etikett2();
    if (!felder || !seite2 || !felder->FelderAufSeite(seite2))
        return true;
    const int32_t antwort = FrageKnopf(
        this, QStringLiteral("Warnung!"),
        QStringLiteral("Die ursprüngliche Etikettenart hatte zwei unterschiedliche Etikettentypen,\n"
                       "die nun ausgewählte hat aber nur einen Etikettentyp.\n\n"
                       "Was soll mit den Objekten passieren, die sich ursprünglich auf dem\n"
                       "zweiten Etikettentyp befanden?"),
        {QStringLiteral("Verschieben zum Etikett 1"), QStringLiteral("Löschen"), QStringLiteral("Abbrechen")}, 2);
    // Nothing has been changed up to this point, so cancelling here simply returns to the dialog.
    if (antwort == 2)
        return false;
    // Collected before either branch acts, since the undo entry needs the fields as they were,
    // before they are moved or deleted.
    const std::vector<TFeldBasis*> betroffen = felder->GetFelderAufSeite(seite2);
    if (antwort == 0) {
        if (GlobalUndoRedo)
            GlobalUndoRedo->AddUndoFields(QStringLiteral("Objekte zu Etikett 1 verschoben"), betroffen, true);
        // If this hook is set, it does the whole move; the code below it is the way without the
        // hook.
        if (FelderZuEtikett1) {
            FelderZuEtikett1(betroffen);
        } else {
            // Layers belong to TLayoutSeite and not to the base page type, so a page of another
            // kind gives null and then no target layer.
            auto* seite1 = dynamic_cast<TLayoutSeite*>(FOldLayout->Etikett1());
            TLayoutBereich* bereich1 = FOldLayout->LayoutEtikett1();
            TLayer* ziel = seite1 && seite1->Layers() ? seite1->Layers()->AktLayer() : nullptr;
            for (TFeldBasis* feld : betroffen) {
                if (feld->Gruppe())
                    continue; // members follow their group
                // The field leaves its old layer before it joins the new one, otherwise two layers
                // would list it.
                if (feld->Layer())
                    feld->Layer()->DelFeld(feld);
                feld->SetBereich(bereich1);
                if (ziel)
                    ziel->AddFeld(feld);
            }
        }
    } else {
        // Recorded before the deletion, while the fields still exist.
        if (GlobalUndoRedo)
            GlobalUndoRedo->AddUndoDeleted(QStringLiteral("Alle Objekte auf Etikett 2 gelöscht"), betroffen, true);
        // The selection, the panel and the status line let go of the fields before they are freed.
        GlobalEditHelper()->TakeSelection();
        seite2->DelFelder();
        felder->DeleteAufSeite(seite2);
    }
    return true;
}

// Asks about each counter that could not take even its first step without passing its end value.
// Yes goes on to the next counter, so several questions may follow one another. A step of 0 is
// skipped, because such a counter stands still anyway.
bool TDlgLayoutBlatt::CheckZaehler()
{
    for (int i = 0; i < 4; ++i) {
        TZaehlerSeite& z = Zaehler[static_cast<size_t>(i)];
        const int32_t schritt = z.Schritt->Value();
        // Only a blank end means no limit; an end of 0 is a value like any other.
        if (schritt == 0 || z.Ende->Text().trimmed().isEmpty())
            continue;
        const int64_t start = z.Start->Value(), ende = z.Ende->Value();
        // Start 1, step 5, end 3 is reported, because 6 lies beyond 3; start 1, step 1, end 2 is
        // not, because the end is reached exactly. Counting down works in mirror image: start 10,
        // step -5, end 8 gives 5, which is below 8.
        if ((schritt > 0 && start + schritt > ende) || (schritt < 0 && start + schritt < ende)) {
            const QString text =
                QStringLiteral("Bei %1:\nBei einem Startwert von %2 und einer Schrittweite von %3\n"
                               "wird der Endwert von %4 nie erreicht, d. h. der Zähler\n"
                               "bleibt auf dem Startwert stehen.\n\nWollen Sie die Einstellungen trotzdem übernehmen?")
                    .arg(QString::fromUtf8(ZaehlerNamen[i]))
                    .arg(start)
                    .arg(schritt)
                    .arg(ende);
            if (FrageKnopf(this, QStringLiteral("Warnung!"), text, {QStringLiteral("&Ja"), QStringLiteral("&Nein")}, 1) !=
                0) {
                // Anything but yes leads back to the counter in question, with the focus in its
                // end value, and stops the confirmation.
                PCSeiten->setCurrentWidget(z.Seite);
                z.Ende->SetFocus();
                return false;
            }
        }
    }
    return true;
}

// Offers the chosen sheet as a favourite. A name taken already is asked for again; cancelling
// that message ends the question and the confirmation goes on without a new favourite.
void TDlgLayoutBlatt::FavoritFrage()
{
    TFavoritenPool* pool = FavoritenPool();
    if (!pool || !FEtiBlatt)
        return;
    // The sheet's description is only the first suggestion. FrageName writes the input into this
    // variable, so a rejected name is offered again for correction.
    QString name = FEtiBlatt->Bezeichnung();
    for (;;) {
        if (!FrageName(
                this, QStringLiteral("Zu Favoriten hinzufügen?"),
                QStringLiteral("Das ausgewählte Etikettenlayout mit angegebenem Namen\nzu den Favoriten hinzufügen:"),
                name))
            return;
        // Trimmed before the search, so that spaces around a name that exists already do not make
        // it pass as a new one.
        name = name.trimmed();
        if (!pool->FindName(name)) {
            // The new favourite is handed to the pool here, and the dialog keeps no pointer to it.
            pool->AddBlatt(new TFavoritenBlatt(pool, name, FEtiBlatt));
            return;
        }
        if (!NochmalFragen(name))
            return;
    }
}

// True means the user wants to enter another name; both the new favourite and the renaming use it
// to decide whether their loop goes on.
bool TDlgLayoutBlatt::NochmalFragen(const QString& Name)
{
    const QString text = QStringLiteral("Ein Etiketten-Favorit mit dem Namen\n\"%1\"\ngibt es bereits!\n\n"
                                        "Geben Sie bitte einen anderen Namen an.")
                             .arg(Name);
    return FrageKnopf(this, QStringLiteral("Zu Favoriten hinzufügen ..."), text,
                      {QStringLiteral("OK"), QStringLiteral("Abbrechen")}, 0) == 0;
}

void TDlgLayoutBlatt::MIUmbenennenClick()
{
    TFavoritenPool* pool = FavoritenPool();
    if (!pool || !FFavorit)
        return;
    QString name = FFavorit->Name();
    for (;;) {
        if (!FrageName(this, QStringLiteral("Favorit umbenennen:"),
                       QStringLiteral("Namen des Favoriten-Etiketts ändern:"), name))
            return;
        name = name.trimmed();
        // An unchanged name ends the renaming without a message and without refilling the list.
        if (name == FFavorit->Name())
            return;
        TFavoritenBlatt* vorhanden = pool->FindName(name);
        // Finding the favourite itself is no conflict; only another one with this name makes the
        // user choose again.
        if (!vorhanden || vorhanden == FFavorit) {
            FFavorit->SetName(name);
            // Refilling empties the list and with it the selection, so the renamed favourite is
            // selected again afterwards.
            FillFavoriten();
            LBFavoriten->SelectByData(reinterpret_cast<intptr_t>(FFavorit));
            return;
        }
        if (!NochmalFragen(name))
            return;
    }
}

void TDlgLayoutBlatt::MIEntfernenClick()
{
    TFavoritenPool* pool = FavoritenPool();
    if (!pool || !FFavorit)
        return;
    const QString text = QStringLiteral("Soll das Favoriten-Etikett \"%1\"\n"
                                        "wirklich aus der Liste der Favoriten entfernt werden`?")
                             .arg(FFavorit->Name());
    if (FrageKnopf(this, QStringLiteral("Favorit entfernen?"), text, {QStringLiteral("&Ja"), QStringLiteral("&Nein")},
                   1) != 0)
        return;
    // After the removal FFavorit must not be used again: Uebernehmen would otherwise pass it to
    // MoveToFirst. The list is refilled because one of its entries still points to the removed
    // favourite.
    pool->DelBlatt(FFavorit);
    FFavorit = nullptr;
    FillFavoriten();
}

namespace {

// The sheet a layout takes when the user confirms Blatt. The shared default sheet is not taken as
// itself: a layout holding it counts as one with no sheet chosen yet (the work area asks for a sheet and
// nothing prints), so it becomes the pool's equal sheet, kept in the pool where there is none.
TEtikettenBlatt* ChosenSheet(TEtikettenBlatt* Blatt)
{
    TEtikettenPool* pool = EtikettenPool();
    // Passed through unchanged: no sheet, a sheet other than the shared default, or a program
    // without a pool.
    if (!Blatt || Blatt != DefaultBlatt() || !pool)
        return Blatt;
    if (TEtikettenBlatt* gleich = pool->FindBlatt(Blatt))
        return gleich;
    auto kopie = std::make_unique<TEtikettenBlatt>(Blatt, false);
    // The plain pointer is fetched before release() empties the unique_ptr; from then on the pool
    // holds the copy and the layout merely refers to it.
    TEtikettenBlatt* blatt = kopie.get();
    pool->KeepEtikett(kopie.release());
    return blatt;
}

} // namespace

// Carries out the confirmation; false means a check or the user stopped it and the dialog stays
// open. AnderesBlatt tells the caller whether the sheet or its orientation differs from before.
bool TDlgLayoutBlatt::Uebernehmen(bool& AnderesBlatt)
{
    AnderesBlatt = false;
    if (!FEtiBlatt || !CheckEtikett2() || !CheckZaehler())
        return false;
    if (FNeu) {
        // The old layout goes: its fields first, while the pages they stand on still exist, then its pages'
        // layers, before the new sheet may free a page.
        if (TFelder* felder = GlobalFelderHook ? GlobalFelderHook() : nullptr)
            felder->ClearList();
        FOldLayout->Clear();
        FOldLayout->SetDefault();
    } else if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoLayout(QStringLiteral("Angaben zum Etikettenblatt wurden verändert"), FOldLayout, true);
    // Has to be read before ApplyTo puts the new sheet into the layout; afterwards there would be
    // nothing left to compare with.
    const TEtikettenBlatt* alt = FOldLayout->EtikettenBlatt();
    // Compared by content and not by pointer: a different object with the same values does not
    // count as another sheet.
    AnderesBlatt = !alt || !FEtiBlatt->SindGleich(alt);
    // A favourite that is used moves to the top of the pool. Otherwise the sheet is offered as a
    // favourite only if it is new to the layout, so a changed font or counter alone brings up no
    // question.
    if (FFavorit && FavoritenPool())
        FavoritenPool()->MoveToFirst(FFavorit);
    else if (FNeu || AnderesBlatt)
        FavoritFrage();
    // Tilting counts as another sheet, but is added only now, so that it does not trigger the
    // favourite question. It must precede ApplyTo, which overwrites the old setting.
    AnderesBlatt = AnderesBlatt || FOldLayout->BlattKippen() != CBBlattKippen->Checked();
    ApplyTo(FOldLayout);
    // Follows ApplyTo because it has to work with the sheet and orientation just stored. It is
    // left out when only other settings have changed.
    if (FNeu || AnderesBlatt)
        FOldLayout->SetEtikett(FNeu);
    LayoutModified = true;
    return true;
}

// The counterpart of Fill: a setting added to the dialog has to be handled in both, with the same
// unit and the same special values, or it is lost or altered by merely accepting.
void TDlgLayoutBlatt::ApplyTo(TTGALayout* Layout)
{
    // The layout may receive a different object from FEtiBlatt here, as ChosenSheet replaces the
    // shared default sheet with an equal one from the pool.
    Layout->SetEtikettenBlatt(ChosenSheet(FEtiBlatt));
    Layout->PutFontInfo(FFontInfo.get());
    Layout->SetBlattKippen(CBBlattKippen->Checked());
    Layout->SetLetzteReihe(CBLetzteReihe->Checked());
    Layout->SetUnbedruckbar(static_cast<float>(FILetzteReihe->Value()));
    // Back from millimetres to tenths: 2.5 becomes 25. Rounding removes the tiny remainder that
    // multiplying a decimal fraction can leave.
    Layout->SetFuellZugabe(static_cast<float>(std::nearbyint(FIZugabe->Value() * 10)));
    Layout->SetDruDatOffsetT(IITage->Value());
    Layout->SetDruDatOffsetW(IIWochen->Value());
    Layout->SetDruDatOffsetM(IIMonate->Value());
    Layout->SetDruDatOffsetJ(IIJahre->Value());
    // Index 1 is the serial print; anything else, including no selection, is stored as equal
    // contents.
    Layout->SetDruckArt(CBDruckArt->ItemIndex() == 1 ? daSeriendruck : daGleich);
    Layout->SetDrucker(CBDrucker->currentText());
    Layout->SetDruSchnittMarken(BtnSchnittM->Checked());
    Layout->SetDruSchnittLinien(BtnSchnittL->Checked());
    Layout->SetDruLinienDicke(static_cast<float>(std::nearbyint(FIDicke->Value() * 10)));
    // Without a selected entry the layout keeps its previous line colour.
    if (CBFarbe->ItemIndex() >= 0)
        Layout->SetDruLinienFarbe(static_cast<uint32_t>(CBFarbe->Data(CBFarbe->ItemIndex())));
    // The current date is the fallback when neither of the other two buttons is checked.
    Layout->SetDruDatQuelle(RBOffset->Checked() ? ddqOffset : RBFestDatum->Checked() ? ddqFestDatum : ddqTagesdatum);
    // Stored as whole days since 30 December 1899, so 1 January 1900 becomes 2. A time of day in
    // the old value is lost, as Fill has already rounded it down.
    Layout->SetDruDatFest(static_cast<double>(QDate(1899, 12, 30).daysTo(DEFestDatum->date())));
    for (int i = 0; i < 4; ++i) {
        const TZaehlerSeite& z = Zaehler[static_cast<size_t>(i)];
        Layout->SetStartWert(i, z.Start->Value());
        // The text decides and not the value: blank becomes INT_MAX for no limit, while a typed 0
        // is stored as a real end value of 0.
        Layout->SetEndWert(i, z.Ende->Text().trimmed().isEmpty() ? INT_MAX : z.Ende->Value());
        Layout->SetSchrittweite(i, z.Schritt->Value());
        Layout->SetAktStand(i, z.AktStand->Value());
        Layout->SetWertSpeichern(i, z.Speichern->Checked());
    }
    Layout->SetAnzKopien(IIAnzKopien->Value());
}
