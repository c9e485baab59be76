/*
 * Edits the columns of a table: a one-row strip of titles selects a column, and the group below
 * shows and changes its title, width, filling, fonts and alignment. ShowSpalte sets FSpIndex and
 * FSpalte and loads the controls, whose callbacks then write into FSpalte. Adding, inserting,
 * deleting or dragging a column changes FFeld first, then rebuilds the strip with FillStrip, then
 * calls ShowSpalte, because the strip needs its new cells before one can be selected and FSpalte
 * must be fetched afresh. Filling() sets FUpdating meanwhile, so that signals from loading don't
 * come back as user input.
 */
#include "fields/table/ui/FraTabSpalten.h"

#include "drawing/gdiplus/Makers.h"
#include "fields/table/FeldTabelle.h"
#include "foundation/settings/FontStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/ColorNames.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/FontNameBox.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/KalPanel.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

struct TTabFarbe {
    const char* Name;
    uint8_t R, G, B;
};
// The order here is the order of the colour list. TabFarbenAnzahl returns the size as a plain
// number, so both must change together.
const TTabFarbe TabFarben[16] = {
    {"Schwarz", 0, 0, 0},       {"Dunkelrot", 128, 0, 0},   {"Dunkelgrün", 0, 128, 0}, {"Ocker", 128, 128, 0},
    {"Dunkelblau", 0, 0, 128},  {"Purpurrot", 128, 0, 128}, {"Blaugrün", 0, 128, 128}, {"Grau", 128, 128, 128},
    {"Hellgrau", 192, 192, 192}, {"Rot", 255, 0, 0},         {"Grün", 0, 255, 0},       {"Gelb", 255, 255, 0},
    {"Blau", 0, 0, 255},        {"Lila", 255, 0, 255},      {"Aquamarin", 0, 255, 255}, {"Weiß", 255, 255, 255},
};
// The datum of "Weitere Farben ...": no colour of its own.
constexpr intptr_t WeitereFarben = -1;

// Refills the list with the named colours and puts "Weitere Farben ..." last. ShowFarbe relies on
// that place when it inserts its extra entry just before the end.
void FillFarben(TDataComboBox* Box)
{
    Box->clear();
    for (int32_t i = 0; i < TabFarbenAnzahl(); ++i)
        Box->AddData(TabFarbName(i), intptr_t(TabFarbe(i)));
    Box->AddData(QStringLiteral("Weitere Farben ..."), WeitereFarben);
}

// Paints one entry of the colour list: the background in the brush the canvas already carries, a
// colour swatch if the entry has a colour, then the text. "Weitere Farben ..." gets no swatch, so
// its text starts 4 pixels from the left.
void DrawFarbe(TDataComboBox* Box, int32_t Index, const TRect& Rect, QPainter* Canvas)
{
    const QRect r(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    Canvas->fillRect(r, Canvas->brush());
    const intptr_t data = Box->Data(Index);
    const bool aktiv = Box->isEnabled();
    QRect text = r.adjusted(4, 0, 0, 0);
    if (data != WeitereFarben) {
        // For a row 20 high starting at x = 0, the swatch covers x = 3 to 24 and is 14 high; the
        // text then starts at x = 30.
        const QRect swatch(r.left() + 3, r.top() + 3, 22, r.height() - 6);
        const TColor c = TColor(data);
        // Red sits in the low byte of a TColor, blue in the third.
        const QColor farbe(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        // A disabled box shows the colour as a hatch instead of a solid area.
        Canvas->fillRect(swatch, aktiv ? QBrush(farbe) : QBrush(farbe, Qt::BDiagPattern));
        Canvas->setPen(Qt::black);
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // so the frame is drawn one smaller to stay on the swatch.
        Canvas->drawRect(swatch.adjusted(0, 0, -1, -1));
        text.setLeft(swatch.right() + 6);
    }
    Canvas->setPen(aktiv ? Box->palette().color(QPalette::Text) : Box->palette().color(QPalette::Disabled, QPalette::Text));
    Canvas->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, Box->Items()->Get(Index));
}

} // namespace

int32_t TabFarbenAnzahl() { return 16; }
// Packs a table entry with red in the lowest byte: "Ocker" (128, 128, 0) becomes 128 + 128 * 256 =
// 32896, or 0x008080. Index must lie between 0 and TabFarbenAnzahl() - 1, as it isn't checked
// here.
TColor TabFarbe(int32_t Index)
{
    const TTabFarbe& f = TabFarben[Index];
    return TColor(f.R | (f.G << 8) | (f.B << 16));
}
QString TabFarbName(int32_t Index) { return QString::fromUtf8(TabFarben[Index].Name); }

TFraTabSpalten::TFraTabSpalten(QWidget* Owner) : TTabFrame(Owner)
{
    setProperty("HelpContext", 181);
    auto* spalte = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    // One row for the titles and no columns yet; FillStrip creates those once there is a table.
    SGSpalten = new QTableWidget(1, 0, this);
    SGSpalten->setAccessibleName(QStringLiteral("Spalten"));
    SGSpalten->verticalHeader()->hide();
    SGSpalten->horizontalHeader()->setSectionsMovable(true);
    SGSpalten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGSpalten->setSelectionMode(QAbstractItemView::SingleSelection);
    SGSpalten->setSelectionBehavior(QAbstractItemView::SelectColumns);
    FitStripHeight();
    oben->addWidget(SGSpalten, 1);
    auto* knoepfe = new QVBoxLayout;
    const auto knopf = [&](const QString& caption) {
        auto* b = new TImgButton(this);
        b->SetCaption(caption);
        knoepfe->addWidget(b);
        return b;
    };
    BtnSpHinzufuegen = knopf(QStringLiteral("Spalte anfügen"));
    BtnSpEinfuegen = knopf(QStringLiteral("Spalte einfügen"));
    BtnSpEntfernen = knopf(QStringLiteral("Spalte entfernen"));
    oben->addLayout(knoepfe);
    spalte->addLayout(oben);

    GBSpalte = new TKalGroupBox(this);
    GBSpalte->SetCaption(QStringLiteral("Spalte 1"));
    auto* gb = new QGridLayout(GBSpalte);
    EdtTitel = new TCustomEditBase(GBSpalte);
    AddRow(gb, 0, QStringLiteral("Überschrift:"), EdtTitel);
    // The source list offers the data a column may be bound to; this program has none to offer.
    auto* quelle = new QHBoxLayout;
    LbQuelle = new QLabel(QStringLiteral("Quelle:"), GBSpalte);
    CBQuelle = new TDataComboBox(GBSpalte);
    CBQuelle->setAccessibleName(QStringLiteral("Quelle"));
    LbQuelle->setBuddy(CBQuelle);
    quelle->addWidget(LbQuelle);
    quelle->addWidget(CBQuelle, 1);
    gb->addLayout(quelle, 0, 2);
    // activated fires for a choice by the user, not for a change made in code, so no FUpdating
    // test is needed here.
    connect(CBQuelle, qOverload<int>(&QComboBox::activated), this, [this](int Index) {
        if (!FSpalte || Index < 0)
            return;
        FSpalte->SetData(uint32_t(CBQuelle->itemData(Index).toUInt()));
        Report();
    });
    // The three width modes exclude one another. UpdateBreite follows the change so that the
    // number field of the chosen mode is the one that can be edited.
    RBBreiteFest = Radio(GBSpalte, QStringLiteral("fest:"), [this] {
        FSpalte->SetBreite(tsbFest);
        UpdateBreite();
    });
    RBBreiteRelativ = Radio(GBSpalte, QStringLiteral("relativ:"), [this] {
        FSpalte->SetBreite(tsbRelativ);
        UpdateBreite();
    });
    RBBreiteAuto = Radio(GBSpalte, QStringLiteral("automatisch:"), [this] {
        FSpalte->SetBreite(tsbAuto);
        UpdateBreite();
    });
    // The fixed and the maximum width are held in tenths of a millimetre, so 25 mm is passed on as
    // 250. The relative width is a percentage and goes through unscaled.
    FIBreiteFest = Input(GBSpalte, 1, 100, 1, 1, [this](double v) { FSpalte->SetBreiteFest(float(v * 10)); }, false);
    FIBreiteRelativ = Input(GBSpalte, 0, 100, 1, 1, [this](double v) { FSpalte->SetBreiteRelativ(float(v)); }, false);
    FIBreiteMax = Input(GBSpalte, 1, 200, 1, 1, [this](double v) { FSpalte->SetBreiteMax(float(v * 10)); }, false);
    for (TFloatInput* f : {FIBreiteFest, FIBreiteRelativ, FIBreiteMax})
        f->SetAutoRange(true);
    FIBreiteFest->setAccessibleName(QStringLiteral("feste Breite"));
    FIBreiteRelativ->setAccessibleName(QStringLiteral("relative Breite"));
    FIBreiteMax->setAccessibleName(QStringLiteral("maximale Breite"));
    gb->addWidget(new QLabel(QStringLiteral("Breite:"), GBSpalte), 1, 0);
    const auto breite = [&](int zeile, TMyRadioButton* rb, TFloatInput* fi, const QString& einheit) {
        gb->addWidget(rb, zeile, 1);
        auto* z = new QHBoxLayout;
        z->addWidget(fi);
        z->addWidget(new QLabel(einheit, GBSpalte));
        z->addStretch(1);
        gb->addLayout(z, zeile, 2);
    };
    breite(1, RBBreiteFest, FIBreiteFest, QStringLiteral("mm"));
    breite(2, RBBreiteRelativ, FIBreiteRelativ, QStringLiteral("in % der Objektbreite; 0 = Rest"));
    breite(3, RBBreiteAuto, FIBreiteMax, QStringLiteral("mm (maximale Breite)"));
    CBSpWordBreak = Check(GBSpalte, QStringLiteral("Zu langer Text auf mehrere Zeilen umbrechen"),
                          [this](bool v) { FSpalte->SetWordBreak(v); });
    gb->addWidget(CBSpWordBreak, 4, 0, 1, 3);
    auto* fuell = new QHBoxLayout;
    RBFueKomplett = Radio(GBSpalte, QStringLiteral("Komplette Spalte füllen"), [this] { FSpalte->SetFuellungKomplett(true); });
    RBFueEinzeln = Radio(GBSpalte, QStringLiteral("Jede Zelle einzeln füllen"), [this] { FSpalte->SetFuellungKomplett(false); });
    CBFueAuchSpK = Check(GBSpalte, QStringLiteral("Auch Spaltenkopf"), [this](bool v) { FSpalte->SetFuellungAuchSpK(v); });
    // Qt makes radio buttons with the same parent exclude one another. The filling pair therefore
    // gets a parent of its own; left in GBSpalte beside the width buttons, choosing a filling
    // would clear the width mode.
    auto* fuellRadios = new QWidget(GBSpalte);
    auto* fr = new QHBoxLayout(fuellRadios);
    fr->setContentsMargins(0, 0, 0, 0);
    RBFueKomplett->setParent(fuellRadios);
    RBFueEinzeln->setParent(fuellRadios);
    fr->addWidget(RBFueKomplett);
    fr->addWidget(RBFueEinzeln);
    fuell->addWidget(fuellRadios);
    fuell->addWidget(CBFueAuchSpK);
    fuell->addStretch(1);
    gb->addLayout(fuell, 5, 0, 1, 3);
    auto* gruppen = new QHBoxLayout;
    BuildFontGruppe(SpK, QStringLiteral("Spaltenkopf:"), true);
    BuildFontGruppe(Inh, QStringLiteral("Inhalte:"), false);
    gruppen->addWidget(SpK.Gruppe);
    gruppen->addWidget(Inh.Gruppe);
    gb->addLayout(gruppen, 6, 0, 1, 3);
    spalte->addWidget(GBSpalte, 1);

    DlgLoeschen = MakeLoeschenDialog(this, QStringLiteral("Spalte löschen?"));

    // textChanged also fires when ShowSpalte loads the title, hence the test of FUpdating. A real
    // edit goes to the column and to its cell in the strip, which saves rebuilding the strip on
    // every key.
    connect(EdtTitel, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (FUpdating || !FSpalte)
            return;
        FSpalte->SetTitel(text);
        if (QTableWidgetItem* item = SGSpalten->item(0, FSpIndex))
            item->setText(text);
        // Set where the title, the number or the order of the columns changes, but not for widths,
        // fonts or alignment.
        FSpChanged = true;
        Report();
    });
    BtnSpHinzufuegen->OnClick = [this](TObject*) { AddClick(); };
    BtnSpEinfuegen->OnClick = [this](TObject*) { InsertClick(); };
    BtnSpEntfernen->OnClick = [this](TObject*) { RemoveClick(); };
    connect(SGSpalten, &QTableWidget::currentCellChanged, this, [this](int, int col) {
        // col is -1 when the strip has no current cell, and the range test keeps that away from
        // ShowSpalte.
        if (!FUpdating && FFeld && col >= 0 && col < FFeld->SpAnzahl())
            ShowSpalte(col);
    });
    // from and to are visual positions. They are column indexes too, because FillStrip puts the
    // sections back in column order after a move.
    connect(SGSpalten->horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (!FUpdating)
            ColumnMoved(from, to);
    });
}

TFraTabSpalten::~TFraTabSpalten() = default;

// Builds the font and alignment controls for the column header (Kopf true) or the contents (Kopf
// false). The callbacks keep Kopf and look up the font through FSpalte when they run, so one set
// of controls serves whichever column is shown. G must outlive them, as its address is kept; SpK
// and Inh are members of the frame.
void TFraTabSpalten::BuildFontGruppe(TFontGruppe& G, const QString& Caption, bool Kopf)
{
    G.Gruppe = new TKalGroupBox(GBSpalte);
    G.Gruppe->SetCaption(Caption);
    auto* g = new QGridLayout(G.Gruppe);
    const QString vor = Kopf ? QStringLiteral("Spaltenkopf ") : QStringLiteral("Inhalt ");
    // Pairs a control with the checkbox that says whether the column uses that setting. Clearing
    // the box disables the control but leaves its value, so ticking it again brings the old choice
    // back. The accessible name loses the colon: "Art:" in the header group becomes "Spaltenkopf
    // Art".
    const auto use = [&](const QString& caption, int zeile, QWidget* control, auto setUse, const QString& unit = {}) {
        auto* cb = Check(G.Gruppe, caption, [this, Kopf, control, setUse](bool v) {
            setUse(GruppenFont(Kopf), v);
            control->setEnabled(v);
        });
        g->addWidget(cb, zeile, 0);
        if (unit.isEmpty())
            g->addWidget(control, zeile, 1);
        else
            g->addLayout(InputWithUnit(control, unit), zeile, 1);
        control->setAccessibleName(vor + QString(caption).remove(u':'));
        return cb;
    };
    G.CoBArt = new TDataComboBox(G.Gruppe);
    for (int i = 0; i < TrueTypeFontList()->Count(); ++i)
        G.CoBArt->Items()->Add(TrueTypeFontList()->Get(i));
    // The longest font name of the machine does not set the page's width; the drop-down shows every name whole.
    G.CoBArt->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    G.CoBArt->setMinimumContentsLength(16);
    // Measured after the names are added, since the hint comes from the entries present.
    G.CoBArt->view()->setMinimumWidth(G.CoBArt->view()->sizeHintForColumn(0) + 8);
    G.CBArt = use(QStringLiteral("Art:"), 0, G.CoBArt, [](TFontInfo* f, bool v) { f->SetUseName(v); });
    G.CoBStyle = new TDataComboBox(G.Gruppe);
    G.CBStyle = use(QStringLiteral("Schnitt:"), 1, G.CoBStyle, [](TFontInfo* f, bool v) { f->SetUseStyle(v); });
    G.FIGroesse = Input(G.Gruppe, 4, 72, 1, 1, [this, Kopf](double v) { GruppenFont(Kopf)->SetSize(float(v)); }, false);
    G.CBGroesse = use(
        QStringLiteral("Größe:"), 2, G.FIGroesse, [](TFontInfo* f, bool v) { f->SetUseSize(v); }, QStringLiteral("pt"));
    G.CoBFarbe = new TDataComboBox(G.Gruppe);
    G.CoBFarbe->SetStyle(csOwnerDrawFixed);
    G.CoBFarbe->SetItemHeight(20);
    FillFarben(G.CoBFarbe);
    // The pointer to the box is copied into the callback, so drawing doesn't go through G.
    G.CoBFarbe->OnDrawItem = [Box = G.CoBFarbe](TObject*, int32_t index, const TRect& rect, TOwnerDrawState, QPainter* c) {
        DrawFarbe(Box, index, rect, c);
    };
    G.CBFarbe = use(QStringLiteral("Farbe:"), 3, G.CoBFarbe, [](TFontInfo* f, bool v) { f->SetUseColor(v); });
    TFontGruppe* gp = &G;
    G.CoBArt->OnSelect = [this, gp, Kopf](TObject*) {
        if (FUpdating || !FSpalte)
            return;
        TFontInfo* font = GruppenFont(Kopf);
        // Read before the name changes: the style list is refilled for the new font below, and the
        // user's selection would go with the old entries.
        TFontStyles stil;
        TFontInfo::GetStyles(gp->CoBStyle, stil);
        font->SetName(gp->CoBArt->Text());
        // Refilling and selecting in the style box must not pass for a choice of style by the
        // user.
        const auto guard = Filling();
        FillFontStyleList(font->Name(), gp->CoBStyle->Items());
        TFontInfo::SetStyles(gp->CoBStyle, font->Style());
        font->SetStyle(stil);
        // The guard is still in scope here, so the flag is cleared by hand to let Report run as
        // for a user's change.
        FUpdating = false;
        Report();
    };
    G.CoBStyle->OnSelect = [this, gp, Kopf](TObject*) {
        if (FUpdating || !FSpalte)
            return;
        GruppenFont(Kopf)->GetStyles(gp->CoBStyle);
        Report();
    };
    G.CoBFarbe->OnSelect = [this, gp, Kopf](TObject*) {
        if (!FUpdating && FSpalte)
            FarbeChange(*gp, Kopf);
    };
    auto* ausr = new QGridLayout;
    // h and v make the click handlers for the alignment buttons: they fix the value now but read
    // FSpalte at the click, and Kopf selects the header's or the contents' setter.
    const auto h = [this, Kopf](TAlignment a) {
        return [this, Kopf, a] { Kopf ? FSpalte->SetSpKHAlignment(a) : FSpalte->SetInhHAlignment(a); };
    };
    const auto v = [this, Kopf](TTextLayout l) {
        return [this, Kopf, l] { Kopf ? FSpalte->SetSpKVAlignment(l) : FSpalte->SetInhVAlignment(l); };
    };
    // Separate parents for the horizontal and the vertical buttons, so that Qt treats them as two
    // independent choices.
    auto* horz = new QWidget(G.Gruppe);
    auto* hl = new QVBoxLayout(horz);
    hl->setContentsMargins(0, 0, 0, 0);
    auto* vert = new QWidget(G.Gruppe);
    auto* vl = new QVBoxLayout(vert);
    vl->setContentsMargins(0, 0, 0, 0);
    G.RBLinks = Radio(horz, QStringLiteral("linksbündig"), h(taLeftJustify));
    G.RBZentriert = Radio(horz, QStringLiteral("zentriert"), h(taCenter));
    G.RBRechts = Radio(horz, QStringLiteral("rechtsbündig"), h(taRightJustify));
    G.RBOben = Radio(vert, QStringLiteral("oben"), v(tlTop));
    G.RBMittig = Radio(vert, QStringLiteral("mittig"), v(tlCenter));
    G.RBUnten = Radio(vert, QStringLiteral("unten"), v(tlBottom));
    for (TMyRadioButton* rb : {G.RBLinks, G.RBZentriert, G.RBRechts})
        hl->addWidget(rb);
    for (TMyRadioButton* rb : {G.RBOben, G.RBMittig, G.RBUnten})
        vl->addWidget(rb);
    ausr->addWidget(horz, 0, 0);
    ausr->addWidget(vert, 0, 1);
    g->addLayout(ausr, 4, 0, 1, 2);
}

// Needs a current column, as FSpalte isn't checked; the handlers for name, style and colour test
// it before they call this.
TFontInfo* TFraTabSpalten::GruppenFont(bool Kopf) const { return Kopf ? FSpalte->SpKFont() : FSpalte->InhFont(); }

// Loads a table from its first column on. The last remaining column can't be removed, so the
// button needs at least two. The source label and list are disabled while the list is empty.
void TFraTabSpalten::ShowInfos()
{
    FillStrip();
    FSpIndex = 0;
    ShowSpalte(0);
    BtnSpEntfernen->SetEnabled(FFeld->SpAnzahl() > 1);
    LbQuelle->setEnabled(CBQuelle->count() > 0);
    CBQuelle->setEnabled(CBQuelle->count() > 0);
}

// Rebuilds the strip from the table, with captions counted from 1. The guard matters for more than
// the cell signals: moveSection emits sectionMoved, which would otherwise reach ColumnMoved and
// reorder the table itself.
void TFraTabSpalten::FillStrip()
{
    const auto guard = Filling();
    SGSpalten->clear();
    // A moved section keeps its visual place; the strip always shows the columns in their order.
    SGSpalten->horizontalHeader()->reset();
    SGSpalten->setColumnCount(0);
    SGSpalten->setColumnCount(FFeld->SpAnzahl());
    for (int32_t i = 0; i < FFeld->SpAnzahl(); ++i) {
        SGSpalten->setHorizontalHeaderItem(i, new QTableWidgetItem(QStringLiteral("Sp. %1").arg(i + 1)));
        SGSpalten->setItem(0, i, new QTableWidgetItem(FFeld->GetSpalte(i)->Titel()));
        SGSpalten->horizontalHeader()->moveSection(SGSpalten->horizontalHeader()->visualIndex(i), i);
    }
    FitStripHeight();
}

// The constructor calls this before there are columns, so the default section height stands in for
// the title row; FillStrip calls it again with the real header.
void TFraTabSpalten::FitStripHeight()
{
    // The header, one whole row of titles and, for many columns, the scroll bar under them; the
    // header's height is known only once it has sections.
    const int32_t row = SGSpalten->columnCount() > 0 ? SGSpalten->rowHeight(0)
                                                     : SGSpalten->verticalHeader()->defaultSectionSize();
    SGSpalten->setFixedHeight(SGSpalten->horizontalHeader()->sizeHint().height() + row +
                              SGSpalten->horizontalScrollBar()->sizeHint().height() + 2 * SGSpalten->frameWidth());
}

// Moves the strip's selection without coming back through currentCellChanged, which would call
// ShowSpalte a second time.
void TFraTabSpalten::SelectStrip(int32_t Index)
{
    const auto guard = Filling();
    SGSpalten->setCurrentCell(0, Index);
}

// Makes the column at Index the current one and loads its settings. An index out of range changes
// nothing, so FSpIndex and FSpalte stay as they were. Both are set before the controls are filled,
// because ShowFontGruppe reads the alignment through FSpalte.
void TFraTabSpalten::ShowSpalte(int32_t Index)
{
    if (!FFeld || Index < 0 || Index >= FFeld->SpAnzahl())
        return;
    const auto guard = Filling();
    GBSpalte->SetCaption(QStringLiteral("Spalte %1").arg(Index + 1));
    FSpIndex = Index;
    FSpalte = FFeld->GetSpalte(Index);
    SelectStrip(Index);
    EdtTitel->SetText(FSpalte->Titel());
    (FSpalte->Breite() == tsbFest ? RBBreiteFest : FSpalte->Breite() == tsbRelativ ? RBBreiteRelativ : RBBreiteAuto)
        ->setChecked(true);
    // The reverse of the input callbacks: a stored 250 is shown as 25 mm.
    FIBreiteFest->SetValue(FSpalte->BreiteFest() / 10.0);
    FIBreiteRelativ->SetValue(FSpalte->BreiteRelativ());
    FIBreiteMax->SetValue(FSpalte->BreiteMax() / 10.0);
    // Must follow the choice of radio button above, since it reads which one is checked.
    UpdateBreite();
    CBSpWordBreak->SetChecked(FSpalte->WordBreak());
    (FSpalte->FuellungKomplett() ? RBFueKomplett : RBFueEinzeln)->setChecked(true);
    CBFueAuchSpK->SetChecked(FSpalte->FuellungAuchSpK());
    ShowFontGruppe(SpK, FSpalte->SpKFont(), true);
    ShowFontGruppe(Inh, FSpalte->InhFont(), false);
}

// Loads one font group. The style list depends on the font name, so it is filled before the style
// is selected. Font supplies the font settings, while the alignment comes from FSpalte; Kopf must
// therefore match the font passed in.
void TFraTabSpalten::ShowFontGruppe(TFontGruppe& G, const TFontInfo* Font, bool Kopf)
{
    ShowFontName(G.CoBArt, Font->Name());
    FillFontStyleList(Font->Name(), G.CoBStyle->Items());
    TFontInfo::SetStyles(G.CoBStyle, Font->Style());
    G.FIGroesse->SetValue(Font->Size());
    ShowFarbe(G.CoBFarbe, Font->Color());
    const std::pair<TMyCheckBox*, QWidget*> paare[] = {
        {G.CBArt, G.CoBArt}, {G.CBStyle, G.CoBStyle}, {G.CBGroesse, G.FIGroesse}, {G.CBFarbe, G.CoBFarbe}};
    // Same order as paare: name, style, size, colour. A setting the column doesn't use is still
    // shown, but greyed.
    const bool use[] = {Font->UseName(), Font->UseStyle(), Font->UseSize(), Font->UseColor()};
    for (size_t i = 0; i < 4; ++i) {
        paare[i].first->SetChecked(use[i]);
        paare[i].second->setEnabled(use[i]);
    }
    // Values without a branch of their own below end up as left aligned and as vertically centred.
    const TAlignment h = Kopf ? FSpalte->SpKHAlignment() : FSpalte->InhHAlignment();
    const TTextLayout v = Kopf ? FSpalte->SpKVAlignment() : FSpalte->InhVAlignment();
    (h == taCenter ? G.RBZentriert : h == taRightJustify ? G.RBRechts : G.RBLinks)->setChecked(true);
    (v == tlTop ? G.RBOben : v == tlBottom ? G.RBUnten : G.RBMittig)->setChecked(true);
}

// Selects the entry for a colour. The search covers the named colours and an extra entry left from
// an earlier call, and skips "Weitere Farben ...", whose datum isn't a colour.
void TFraTabSpalten::ShowFarbe(TDataComboBox* Box, uint32_t Argb)
{
    const TColor farbe = ARGBToColor(Argb);
    for (int32_t i = 0; i < Box->count(); ++i)
        if (Box->Data(i) != WeitereFarben && TColor(Box->Data(i)) == farbe) {
            Box->SetItemIndex(i);
            return;
        }
    // A colour without a name: one extra entry before "Weitere Farben ...".
    const int32_t letzte = Box->count() - 1;
    // A fresh list has 16 colours and "Weitere Farben ...", so 17 entries: the new colour is
    // inserted at 16 and the list grows to 18. The next unnamed colour finds 18, more than 17, and
    // overwrites entry 16, so the list holds at most one extra entry.
    if (Box->count() > TabFarbenAnzahl() + 1) {
        Box->Items()->Put(letzte - 1, ColorToName(farbe));
        Box->Items()->PutObject(letzte - 1, reinterpret_cast<TObject*>(intptr_t(farbe)));
        Box->SetItemIndex(letzte - 1);
    } else {
        Box->Items()->InsertObject(letzte, ColorToName(farbe), reinterpret_cast<TObject*>(intptr_t(farbe)));
        Box->SetItemIndex(letzte);
    }
}

// Handles a choice in a colour list. An entry with a colour is stored at once; "Weitere Farben
// ..." opens the colour dialog, starting from the font's present colour.
void TFraTabSpalten::FarbeChange(TFontGruppe& G, bool Kopf)
{
    TFontInfo* font = GruppenFont(Kopf);
    const intptr_t data = G.CoBFarbe->SelectedData();
    if (data != WeitereFarben) {
        font->SetColor(ColorToARGB(TColor(data)));
        Report();
        return;
    }
    TColor farbe = ARGBToColor(font->Color());
    const bool ok = TDlgColors::Execute(farbe, false);
    const auto guard = Filling();
    if (ok)
        font->SetColor(ColorToARGB(farbe));
    // Runs after a cancelled dialog too, so the box goes back from "Weitere Farben ..." to the
    // font's colour.
    ShowFarbe(G.CoBFarbe, font->Color());
    if (ok) {
        // Cleared by hand because the guard lives to the end of the method and Report comes before
        // that.
        FUpdating = false;
        Report();
    }
}

// Follows the radio buttons and not the column, so they must already show the mode when this is
// called.
void TFraTabSpalten::UpdateBreite()
{
    FIBreiteFest->setEnabled(RBBreiteFest->isChecked());
    FIBreiteRelativ->setEnabled(RBBreiteRelativ->isChecked());
    FIBreiteMax->setEnabled(RBBreiteAuto->isChecked());
}

// The common end of adding, inserting and removing: the number of columns has changed, so the
// remove button is set again before the change is reported.
void TFraTabSpalten::SpaltenGeaendert()
{
    BtnSpEntfernen->SetEnabled(FFeld->SpAnzahl() > 1);
    FSpChanged = true;
    Report();
}

void TFraTabSpalten::AddClick()
{
    // Asks about the size after the change, rows first and then columns; the 64-bit sum can't
    // overflow.
    if (!FFeld || !DarfWachsen(FFeld->AnzZeilen(), int64_t{FFeld->SpAnzahl()} + 1))
        return;
    FFeld->AddSpalte();
    FillStrip();
    // FillStrip runs first, because the new last column has no cell to select before that.
    ShowSpalte(FFeld->SpAnzahl() - 1);
    SpaltenGeaendert();
    EdtTitel->setFocus();
}

// Inserts at the current index and then shows that index again, so the title field is ready for
// the new column. The column that was current moves one place to the right.
void TFraTabSpalten::InsertClick()
{
    if (!FFeld || !DarfWachsen(FFeld->AnzZeilen(), int64_t{FFeld->SpAnzahl()} + 1))
        return;
    FFeld->InsertSpalte(FSpIndex);
    FillStrip();
    ShowSpalte(FSpIndex);
    SpaltenGeaendert();
    EdtTitel->setFocus();
}

// Asks before deleting and names the column by its number counted from 1, with the title in
// brackets if it has one. A result other than 6 leaves the table alone.
void TFraTabSpalten::RemoveClick()
{
    if (!FFeld || FFeld->SpAnzahl() <= 1)
        return;
    const QString titel = FSpalte->Titel();
    const QString klammer = titel.isEmpty() ? QString() : QLatin1Char('(') + titel + QLatin1Char(')');
    if (DlgLoeschen->ExecuteParams({QStringLiteral("Spalte"), FSpIndex + 1, klammer}) != 6)
        return;
    FFeld->DeleteSpalte(FSpIndex);
    FillStrip();
    // Deleting the last of three columns (index 2) leaves two, so index 1 is shown; deleting index
    // 0 shows the column that moved up to 0. FSpalte is fetched anew here and must not be used
    // between the deletion and this call.
    ShowSpalte(std::min(FSpIndex, FFeld->SpAnzahl() - 1));
    SpaltenGeaendert();
}

// Carries a drag in the strip over to the table, refills the strip and keeps the dragged column
// selected at its new place. The number of columns is unchanged, so the remove button needs no
// update and SpaltenGeaendert isn't used.
void TFraTabSpalten::ColumnMoved(int32_t From, int32_t To)
{
    if (!FFeld || From == To)
        return;
    FFeld->MoveSpalte(From, To);
    FillStrip();
    ShowSpalte(To);
    FSpChanged = true;
    Report();
}
