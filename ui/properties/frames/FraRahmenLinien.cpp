/*
 * Edits a frame, its outer form and the list of its lines, directly in a bound TRahmenInfos.
 * TRahmenZeilenListe supplies the grid with its move and list buttons, TFraLinien gives that grid
 * columns and writes cell edits back to the lines, and TFraRahmenLinien adds the form choice and
 * the panels that suit it. SetInfos binds the model and fills the controls; after that a user's
 * edit goes to the model first and the change handler is called last. Grid rows are borrowed
 * pointers to the model's lines, so they are reloaded whenever a line is added, moved or deleted.
 * Lines hold their measures in tenths of a millimetre, while the grid works in millimetres.
 */
#include "ui/properties/frames/FraRahmenLinien.h"

#include "fields/graphic/frames/RahmenInfos.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdi/WinTypes.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/PercentText.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/grid/InputStuff.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/frames/FraPolygon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The order in which the corner kinds are offered. Cell values and list entries are positions in
// this table, not enum values, so reading, writing and drawing must all translate through it.
const TRLEckenTyp LinienEckenFolge[RLEckenTypCount] = {
    rletEckig,         rletSchraeg,       rletRund,          rletKonkavEcke1,   rletKonkavEcke3,   rletKonkavEcke2,
    rletKonkavRund1,   rletKonkavRund4,   rletKonkavRund2,   rletKonkavRund3,   rletKonkavRund5,   rletKonkavRund6,
    rletKonvexQuadrat, rletKonkavKreis90, rletKonvexKreis1,  rletKonvexKreis2,  rletKonvexKreis90,
};

namespace {

// Grid column positions; they must match the order in which InitFrame adds the columns.
enum : int32_t { LColDicke, LColFarbe, LColAbstand, LColEcken, LColGroesse };

int32_t LinienEckenIndex(TRLEckenTyp Typ)
{
    // Linear search for the list position of a corner kind, the inverse of indexing
    // LinienEckenFolge.
    for (int32_t i = 0; i < RLEckenTypCount; ++i)
        if (LinienEckenFolge[i] == Typ)
            return i;
    // A kind that is not in the table is shown as the first entry, rletEckig.
    return 0;
}

TImgSpeedBtn* ZeilenMoveButton(QWidget* Parent, QBoxLayout* Layout, const QString& Glyph, const QString& Hint)
{
    auto* b = new TImgSpeedBtn(Parent);
    b->SetCaption(Glyph);
    b->setToolTip(Hint);
    // The hint breaks into two lines for the tooltip; the accessible name has to be a single line,
    // so the break becomes a space.
    b->setAccessibleName(QString(Hint).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    b->setFixedSize(26, 26);
    Layout->addWidget(b);
    return b;
}

TImgButton* ZeilenListButton(QWidget* Parent, QBoxLayout* Layout, const QString& Caption)
{
    auto* b = new TImgButton(Parent);
    b->SetCaption(Caption);
    b->setAccessibleName(Caption);
    Layout->addWidget(b);
    return b;
}

} // namespace

// Takes tenths of a millimetre and formats them with a decimal comma whatever the system locale
// is: 25 becomes "2,5 mm".
QString RahmenMmText(float Zehntel)
{
    return QStringLiteral("%1 mm").arg(double(Zehntel) / 10.0, 0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Verschieben receives the wanted target row, not a direction. The handlers set here capture this,
// so the list object must stay at its address as long as the controls live. The add, insert and
// remove buttons get no handler here; the owner connects them.
void TRahmenZeilenListe::Build(QWidget* Parent, QBoxLayout* Into, const QString& Name, int32_t MinHeight,
                               std::function<void(int32_t Ziel)> Verschieben)
{
    Grid = new TInputGrid(Parent);
    Grid->setAccessibleName(Name);
    Grid->ApplyOptions(Grid->Options() | igoRowIndicator | igoRowSelect);
    Grid->AutoAppend = false;
    Grid->AutoSort = false;
    Grid->ApplyAutoColSizing(true);
    Grid->setMinimumHeight(MinHeight);
    // The rows belong to the caller's model. Without this refusal the grid could free lines that
    // the model still owns.
    Grid->OnFreeItem = [](TObject*, int32_t, void*, bool& CanFree) { CanFree = false; };
    Grid->OnChangeRow = [this](TObject*, int32_t, void*) { UpdateButtons(); };
    // The move buttons stand in a column beside the grid, the list buttons in a row below it.
    auto* gitter = new QHBoxLayout;
    gitter->addWidget(Grid, 1);
    auto* schieben = new QVBoxLayout;
    BtnZumAnfang = ZeilenMoveButton(Parent, schieben, QStringLiteral("⤒"),
                                    QStringLiteral("Verschiebt die ausgewählte\r\nLinie an den Anfang (Außen)"));
    BtnNachOben = ZeilenMoveButton(Parent, schieben, QStringLiteral("▲"),
                                   QStringLiteral("Verschiebt die ausgewählte\r\nLinie eine Position höher (nach außen)"));
    BtnNachUnten = ZeilenMoveButton(Parent, schieben, QStringLiteral("▼"),
                                    QStringLiteral("Verschiebt die ausgewählte\r\nLinie eine Position tiefer (nach innen)"));
    BtnZumEnde = ZeilenMoveButton(Parent, schieben, QStringLiteral("⤓"),
                                  QStringLiteral("Verschiebt die ausgewählte\r\nLinie an das Ende (Innen)"));
    schieben->addStretch(1);
    gitter->addLayout(schieben);
    Into->addLayout(gitter, 1);
    auto* knoepfe = new QHBoxLayout;
    BtnHinzufuegen = ZeilenListButton(Parent, knoepfe, QStringLiteral("Linie hinzufügen"));
    BtnEinfuegen = ZeilenListButton(Parent, knoepfe, QStringLiteral("Linie einfügen"));
    BtnEntfernen = ZeilenListButton(Parent, knoepfe, QStringLiteral("Linie entfernen"));
    knoepfe->addStretch(1);
    Into->addLayout(knoepfe);
    BtnZumAnfang->OnClick = [Verschieben](TObject*) { Verschieben(0); };
    // The target may fall outside the list, as -1 does from row 0; the callback has to limit it.
    BtnNachOben->OnClick = [this, Verschieben](TObject*) { Verschieben(AktZeile() - 1); };
    BtnNachUnten->OnClick = [this, Verschieben](TObject*) { Verschieben(AktZeile() + 1); };
    BtnZumEnde->OnClick = [this, Verschieben](TObject*) { Verschieben(Grid->RowCount() - 1); };
}

// Min, Max and Step are in millimetres, the unit of the cell editor, not in the tenths the lines
// store.
TGridColumn* TRahmenZeilenListe::AddMmColumn(const QString& Caption, double Min, double Max, double Step)
{
    TGridColumn* c = Grid->Columns()->Add();
    c->ApplyCaption(Caption);
    c->ApplyGridColType(gctFloatInput);
    c->ApplyCellAlignment(taRightJustify);
    c->ApplyPrecision(1);
    c->CheckRange = true;
    c->ChangeEvents = true;
    c->MinValue = Min;
    c->MaxValue = Max;
    c->Increment = Step;
    c->ApplyWidth(70);
    return c;
}

void TRahmenZeilenListe::ShowRows(const std::vector<void*>& Rows, int32_t Row)
{
    // Closed before the rows are exchanged, so that an open cell editor does not outlive the row
    // it belongs to.
    Grid->HideEditor();
    TList zeilen;
    for (void* r : Rows)
        zeilen.Add(r);
    Grid->AssignData(&zeilen);
    Grid->UpdateData();
    if (!Rows.empty())
        Grid->ApplyRow(std::clamp(Row, 0, int32_t(Rows.size()) - 1));
    Grid->InvalidateGrid();
    UpdateButtons();
}

// The selected row, forced into the existing rows, or -1 when the grid is empty.
int32_t TRahmenZeilenListe::AktZeile() const
{
    const int32_t n = Grid->RowCount();
    return n == 0 ? -1 : std::clamp(Grid->Row(), 0, n - 1);
}

// Sets the buttons from the row count and the selected row. With three rows and row 2 selected,
// both upward buttons are on and both downward ones off, since 2 < 2 fails; an empty grid gives
// row -1, which turns all four off.
void TRahmenZeilenListe::UpdateButtons()
{
    const int32_t n = Grid->RowCount();
    const int32_t r = AktZeile();
    BtnEntfernen->setEnabled(n > 1);
    BtnHinzufuegen->setEnabled(n < MaxZeilen);
    BtnEinfuegen->setEnabled(n < MaxZeilen);
    BtnZumAnfang->setEnabled(r > 0);
    BtnNachOben->setEnabled(r > 0);
    BtnNachUnten->setEnabled(r >= 0 && r < n - 1);
    BtnZumEnde->setEnabled(r >= 0 && r < n - 1);
}

// Draws a sample stroke in the opaque colour and writes the opacity over it as text, since the
// stroke itself does not show transparency. Returns that text, or an empty string for a fully
// opaque colour.
QString DrawLinienFarbe(QPainter& Canvas, const TRect& Rect, ARGB Farbe)
{
    const QRect r(Rect.Left + 2, Rect.Top + 2, Rect.Width() - 4, Rect.Height() - 4);
    const int32_t rot = int32_t((Farbe >> 16) & 0xFF), gruen = int32_t((Farbe >> 8) & 0xFF), blau = int32_t(Farbe & 0xFF);
    // Weighted brightness from 0 to 255, the weights adding up to 256. From 224 on the backdrop
    // turns grey so that a pale stroke stays visible: pure yellow gives 228 * 255 / 256 = 227 and
    // gets the grey one.
    const int32_t grau = (77 * rot + 151 * gruen + 28 * blau) / 256;
    Canvas.fillRect(r, grau >= 224 ? QColor(0x80, 0x80, 0x80) : QColor(Qt::white));
    const int32_t mitte = r.top() + r.height() / 2;
    Canvas.setPen(QPen(QColor(rot, gruen, blau), 5, Qt::SolidLine, Qt::FlatCap));
    Canvas.drawLine(r.left() + 3, mitte, r.right() - 4, mitte);
    const uint32_t alpha = Farbe >> 24;
    if (alpha == 255)
        return QString();
    // Integer division rounds down, so a colour that is not quite opaque never reads as 100: alpha
    // 254 gives 99, alpha 128 gives 50.
    const QString text = PercentText(alpha * 100 / 255);
    Canvas.setPen(Qt::black);
    Canvas.drawText(r, Qt::AlignCenter, text);
    return text;
}

// Draws the corner in a square as high as the cell and centred across it. In a cell 50 wide and 20
// high the square starts 15 from the left, and the drawing box inside it is 18 wide.
void DrawEckenTyp(QPainter& Canvas, const TRect& Rect, TRLEckenTyp Typ, const QColor& Farbe)
{
    const int32_t h = Rect.Height();
    const int32_t links = Rect.Left + (Rect.Width() - h) / 2;
    const QRectF q(links + 1, Rect.Top + 1, h - 2, h - 2);
    if (q.width() < 4)
        return;
    // The line's own outline in that corner kind, along a square twice the box so that one corner shows.
    TGPGraphicsPath pfad;
    const float seite = float(q.width()) * 2;
    // The corner size is 0.6 of the box, so the whole corner fits into the visible part: a box of
    // 18 gives an outline of 36 with a corner of 10.8.
    CreateFramePath(&pfad, TGPRectF(0, 0, seite, seite), Typ, float(q.width()) * 0.6f);
    // Clip, shift and pen are undone by the restore below; otherwise they would carry over into
    // whatever is painted next with this canvas.
    Canvas.save();
    Canvas.setClipRect(q);
    Canvas.translate(q.left() + 2, q.top() + 2);
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.setPen(QPen(Farbe, 1));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawPath(pfad.ToQPainterPath());
    Canvas.restore();
}

// ---------------------------------------------------------------- the line list

TFraLinien::TFraLinien(QWidget* Owner) : TCustomControlBase(Owner)
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    Liste.Build(this, haupt, QStringLiteral("Linien"), 110, [this](int32_t Ziel) { Verschieben(Ziel); });
    // Shortcuts to the controls Build has just made. They must be set before InitFrame, which
    // reaches the grid through IGLinien.
    IGLinien = Liste.Grid;
    BtnHinzufuegen = Liste.BtnHinzufuegen;
    BtnEinfuegen = Liste.BtnEinfuegen;
    BtnEntfernen = Liste.BtnEntfernen;
    BtnZumAnfang = Liste.BtnZumAnfang;
    BtnNachOben = Liste.BtnNachOben;
    BtnNachUnten = Liste.BtnNachUnten;
    BtnZumEnde = Liste.BtnZumEnde;

    InitFrame();

    BtnHinzufuegen->OnClick = [this](TObject*) { Hinzufuegen(); };
    BtnEinfuegen->OnClick = [this](TObject*) { Einfuegen(); };
    BtnEntfernen->OnClick = [this](TObject*) { Entfernen(); };
}

TFraLinien::~TFraLinien() = default;

void TFraLinien::InitFrame()
{
    // The order of the four measures and choices from here on is fixed by the LCol constants,
    // which the handlers below compare with ACol.
    Liste.AddMmColumn(QStringLiteral("Dicke"), 0.1, 9.0, 0.1)->ApplyAutoSizing(true);
    TGridColumn* farbe = IGLinien->Columns()->Add();
    farbe->ApplyCaption(QStringLiteral("Farbe"));
    farbe->ApplyGridColType(gctColorBox);
    farbe->ApplyMinWidth(70);
    farbe->ApplyMaxWidth(120);
    farbe->ApplyWidth(90);
    farbe->ChangeEvents = true;
    Liste.AddMmColumn(QStringLiteral("Abstand"), 0.0, 10.0, 0.1)->ApplyAutoSizing(true);
    TGridColumn* ecken = IGLinien->Columns()->Add();
    ecken->ApplyCaption(QStringLiteral("Ecken"));
    ecken->ApplyGridColType(gctDropDownList);
    ecken->ApplyListValue(gclvAsValue);
    ecken->ApplyWidth(50);
    ecken->ChangeEvents = true;
    TStringList eintraege;
    // One entry per corner kind. The text does not matter, because OnDrawListItem paints the shape
    // that belongs to the entry's index.
    for (int32_t i = 0; i < RLEckenTypCount; ++i)
        eintraege.Add(QStringLiteral("X"));
    ecken->ApplyStrings(&eintraege);
    Liste.AddMmColumn(QStringLiteral("Größe"), 1.0, 50.0, 1.0)->ApplyAutoSizing(true);

    IGLinien->OnGetFloat = [this](TObject*, int32_t ACol, int32_t, void* Item, double& Value, bool& OK) {
        const TRLinienInfo* l = LinieOf(Item);
        if (!l)
            return;
        // Any column other than thickness and distance falls through to the corner size.
        const float v = ACol == LColDicke ? l->Dicke() : ACol == LColAbstand ? l->Abstand() : l->Delta();
        Value = double(v) / 10.0;
        OK = true;
    };
    IGLinien->OnGetCellText = [this](TObject*, int32_t ACol, int32_t, void* Item, QString& Text, bool& OK) {
        const TRLinienInfo* l = LinieOf(Item);
        if (!l || (ACol != LColDicke && ACol != LColAbstand && ACol != LColGroesse))
            return;
        const float v = ACol == LColDicke ? l->Dicke() : ACol == LColAbstand ? l->Abstand() : l->Delta();
        Text = RahmenMmText(v);
        OK = true;
    };
    IGLinien->OnSetFloat = [this](TObject*, int32_t ACol, int32_t, void* Item, const double& Value, bool& Accept) {
        TRLinienInfo* l = LinieOf(Item);
        if (!l)
            return;
        // Back from millimetres to the tenths the line stores: 2.5 becomes 25.
        const float v = float(Value * 10.0);
        if (ACol == LColDicke)
            l->SetLinienDicke(v);
        else if (ACol == LColAbstand)
            l->SetAbstand(v);
        else if (ACol == LColGroesse)
            l->SetLinienDelta(v);
        Accept = true;
        DoChange();
    };
    IGLinien->OnGetColor = [this](TObject*, int32_t, int32_t, void* Item, uint32_t& Color) {
        if (const TRLinienInfo* l = LinieOf(Item))
            Color = l->Farbe();
    };
    IGLinien->OnColorBtnClick = [](TObject*, TColor& Color, uint8_t& Alpha, bool& Changed) {
        Changed = TDlgColors::Execute(Color, Alpha);
    };
    IGLinien->OnChangeColor = [this](TObject*, int32_t, int32_t, void* Item, const uint32_t& Color) {
        if (TRLinienInfo* l = LinieOf(Item)) {
            l->SetLinienFarbe(Color);
            IGLinien->UpdateRow();
            DoChange();
        }
    };
    IGLinien->OnGetValue = [this](TObject*, int32_t ACol, int32_t, void* Item, int32_t& Value, bool& OK) {
        if (const TRLinienInfo* l = LinieOf(Item); l && ACol == LColEcken) {
            // The cell holds the position in LinienEckenFolge, and OnSetValue turns it back into
            // the kind.
            Value = LinienEckenIndex(l->Typ());
            OK = true;
        }
    };
    IGLinien->OnSetValue = [this](TObject*, int32_t ACol, int32_t, void* Item, const int32_t& Value, bool& Accept) {
        TRLinienInfo* l = LinieOf(Item);
        // A value outside the table is left unaccepted and the line unchanged, which also keeps
        // the lookup below within bounds.
        if (!l || ACol != LColEcken || Value < 0 || Value >= RLEckenTypCount)
            return;
        l->SetLinienTyp(LinienEckenFolge[Value]);
        Accept = true;
        DoChange();
    };
    IGLinien->OnDrawCell = [this](TObject*, int32_t ACol, int32_t, void* Item, QPainter& Canvas, const TRect& R,
                                  TGridDrawState, bool& Drawed) {
        const TRLinienInfo* l = LinieOf(Item);
        if (!l)
            return;
        if (ACol == LColFarbe) {
            // DrawLinienFarbe paints its backdrop two pixels inside the cell, so the rim is filled
            // here first.
            Canvas.fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Qt::white);
            DrawLinienFarbe(Canvas, R, l->Farbe());
            Drawed = true;
        } else if (ACol == LColEcken) {
            DrawEckenTyp(Canvas, R, l->Typ(), Canvas.pen().color());
            Drawed = true;
        }
    };
    IGLinien->OnDrawListItem = [](TObject*, int32_t, int32_t, QPainter& Canvas, TStrings*, int32_t Index,
                                  const TRect& R, bool& Done) {
        if (Index < 0 || Index >= RLEckenTypCount)
            return;
        DrawEckenTyp(Canvas, R, LinienEckenFolge[Index], Canvas.pen().color());
        Done = true;
    };
    IGLinien->OnRangeError = [this](TObject*, const QString& Min, const QString& Max, const QString& Neu) {
        if (OnRangeError)
            OnRangeError(this, Min, Max, Neu);
    };
}

// Looks the row's pointer up among the bound lines instead of just casting it. A pointer that is
// no longer in the model yields nullptr, and the grid handlers then do nothing.
TRLinienInfo* TFraLinien::LinieOf(void* Item) const
{
    if (!FInfos || !Item)
        return nullptr;
    for (int32_t i = 0; i < FInfos->Count(); ++i)
        if (FInfos->GetLinie(i) == Item)
            return FInfos->GetLinie(i);
    return nullptr;
}

// Infos may be null: the list is then empty and the two corner columns are hidden.
void TFraLinien::SetInfos(TRahmenInfos* Infos)
{
    FInfos = Infos;
    ShowRows(0);
    ChangeFormTyp();
}

void TFraLinien::ShowRows(int32_t Row)
{
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    std::vector<void*> zeilen;
    if (FInfos)
        for (int32_t i = 0; i < FInfos->Count(); ++i)
            zeilen.push_back(FInfos->GetLinie(i));
    Liste.ShowRows(zeilen, Row);
    // Must follow Liste.ShowRows, which ends by applying its own button rules; this call puts the
    // rules of this frame on top.
    UpdateButtons();
}

// Corner kind and corner size are offered for the rectangle only. The columns are hidden rather
// than removed, so the LCol positions stay valid.
void TFraLinien::ChangeFormTyp()
{
    const bool rechteck = FInfos && FInfos->Form()->Form() == ftRechteck;
    IGLinien->Columns()->Items(LColEcken)->ApplyVisible(rechteck);
    IGLinien->Columns()->Items(LColGroesse)->ApplyVisible(rechteck);
}

void TFraLinien::CMEnabledChanged()
{
    // When the frame is switched on again, the buttons go back to what the row count and selection
    // allow.
    if (isEnabled())
        UpdateButtons();
}

int32_t TFraLinien::AktZeile() const { return FInfos ? Liste.AktZeile() : -1; }

void TFraLinien::SetAktZeile(int32_t Row)
{
    if (FInfos && Row >= 0 && Row < FInfos->Count())
        IGLinien->ApplyRow(Row);
    UpdateButtons();
}

void TFraLinien::UpdateButtons()
{
    Liste.UpdateButtons();
    // Replaces the MaxZeilen limit of the shared list: here adding and inserting depend only on a
    // model being bound. Without one the empty grid would otherwise leave both buttons on.
    BtnHinzufuegen->setEnabled(FInfos != nullptr);
    BtnEinfuegen->setEnabled(FInfos != nullptr);
}

// Makes the line to be added as a copy of the selected one, so the user starts from its settings.
// Callers check FInfos beforehand and pass the result on to the model, which takes ownership.
std::unique_ptr<TRLinienInfo> TFraLinien::NeueLinie() const
{
    const int32_t r = AktZeile();
    if (r >= 0)
        return std::make_unique<TRLinienInfo>(FInfos, *FInfos->GetLinie(r));
    // With no line to copy, a fixed one in opaque black with the corner kind rletEckig is used.
    return std::make_unique<TRLinienInfo>(FInfos, rletEckig, 0xFF000000u, 2.0f, 4.0f, 20.0f);
}

void TFraLinien::Hinzufuegen()
{
    if (!FInfos)
        return;
    // The copy is taken from the selected row, not from the last one, although it is appended at
    // the end.
    FInfos->Add(NeueLinie());
    ShowRows(FInfos->Count() - 1);
    DoChange();
}

void TFraLinien::Einfuegen()
{
    if (!FInfos)
        return;
    // The new line takes the place of the selected one, which moves down by one; in an empty list
    // it goes to position 0.
    const int32_t r = std::max(AktZeile(), 0);
    FInfos->Insert(r, NeueLinie());
    ShowRows(r);
    DoChange();
}

void TFraLinien::Entfernen()
{
    // The last line stays: a frame always has one.
    if (!FInfos || FInfos->Count() < 2)
        return;
    int32_t r = AktZeile();
    FInfos->Delete(r);
    // Selects the line that followed the deleted one. If the last was deleted, the row is pulled
    // back: removing row 2 of three selects row 1.
    ShowRows(r);
    DoChange();
}

void TFraLinien::Verschieben(int32_t Ziel)
{
    const int32_t r = AktZeile();
    if (!FInfos || r < 0)
        return;
    // Limited before the comparison, so that a step beyond either end becomes a move onto itself
    // and reports no change.
    Ziel = std::clamp(Ziel, 0, FInfos->Count() - 1);
    if (Ziel == r)
        return;
    FInfos->MoveLinie(r, Ziel);
    ShowRows(Ziel);
    DoChange();
}

void TFraLinien::DoChange()
{
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------- the whole frame editor

TFraRahmenLinien::TFraRahmenLinien(QWidget* Owner) : TCustomControlBase(Owner)
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    PnRahmenTyp = new TKalPanel(this);
    PnRahmenTyp->SetBevelOuter(bvNone);
    auto* typ = new QHBoxLayout(PnRahmenTyp);
    typ->setContentsMargins(0, 0, 0, 0);
    auto* lbTyp = new QLabel(QStringLiteral("Rahmentyp:"), PnRahmenTyp);
    typ->addWidget(lbTyp);
    CBRahmenTyp = new TDataComboBox(PnRahmenTyp);
    CBRahmenTyp->setAccessibleName(QStringLiteral("Rahmentyp"));
    lbTyp->setBuddy(CBRahmenTyp);
    typ->addWidget(CBRahmenTyp, 1);
    haupt->addWidget(PnRahmenTyp);

    SBLinien = new QScrollArea(this);
    SBLinien->setFrameShape(QFrame::NoFrame);
    SBLinien->setWidgetResizable(true);
    SBLinien->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SBLinien->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SBLinien->verticalScrollBar()->setSingleStep(48);
    // Created without a parent; the scroll area takes ownership in setWidget below, by which time
    // the layout has to be in place.
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    FraRundungen = new TFraRundungen(inhalt);
    FraRundungen->hide();
    spalte->addWidget(FraRundungen);
    FraBuchtung = new TFraBuchtung(inhalt);
    FraBuchtung->hide();
    spalte->addWidget(FraBuchtung);
    // A hidden panel holding one check box.
    const auto boxPanel = [inhalt, spalte](TKalPanel*& Pn, TMyCheckBox*& Box, const QString& Caption) {
        Pn = new TKalPanel(inhalt);
        Pn->SetBevelOuter(bvNone);
        auto* zeile = new QHBoxLayout(Pn);
        zeile->setContentsMargins(0, 0, 0, 0);
        Box = new TMyCheckBox(Pn);
        Box->setText(Caption);
        zeile->addWidget(Box);
        Pn->hide();
        spalte->addWidget(Pn);
    };
    boxPanel(PnAlteForm, CBAlteForm, QStringLiteral("Alte Form (wie in Vorgängerversion) ausgeben"));
    boxPanel(PnLinienAnz, CBLinienAnz, QStringLiteral("Linien anzeigen:"));
    // The line list is made here with its own columns, so it carries them whatever the host does.
    FraLinien = new TFraLinien(inhalt);
    spalte->addWidget(FraLinien, 1);
    SBLinien->setWidget(inhalt);
    haupt->addWidget(SBLinien, 1);

    CBRahmenTyp->OnClick = [this](TObject*) {
        // SetInfos selects the entry while FUpdating is set, so filling the box neither writes to
        // the model nor reports a change.
        if (FUpdating || !FInfos || CBRahmenTyp->ItemIndex() < 0)
            return;
        FInfos->Form()->SetFormTyp(TFormTyp(CBRahmenTyp->SelectedData()));
        ShowByForm();
        DoChange();
    };
    CBLinienAnz->OnClick = [this](TObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->SetLinienAnz(CBLinienAnz->Checked());
        // The lines stay in the model when their display is switched off; only their editing is
        // blocked.
        FraLinien->SetEnabled(CBLinienAnz->Checked());
        DoChange();
    };
    CBAlteForm->OnClick = [this](TObject*) {
        if (FUpdating || !FInfos)
            return;
        FInfos->Form()->SetAlt6Eck(CBAlteForm->Checked());
        DoChange();
    };
}

// Hands the same handler to the sub-frames instead of routing their events through this one. The
// sender therefore varies: FraLinien passes itself, while the controls owned here pass this frame.
void TFraRahmenLinien::AssignChangeHandler(const TNotifyEvent& Handler)
{
    FOnChange = Handler;
    FraRundungen->OnChange = Handler;
    FraBuchtung->OnChange = Handler;
    FraLinien->OnChange = Handler;
}

void TFraRahmenLinien::AssignRangeErrorHandler(const TInputRangeError& Handler)
{
    FOnRangeError = Handler;
    FraRundungen->SetOnRangeError(Handler);
    FraBuchtung->SetOnRangeError(Handler);
    FraLinien->OnRangeError = Handler;
}

// Infos must not be null, as its form is read at once. The bound object is edited in place and has
// to outlive the binding.
void TFraRahmenLinien::SetInfos(TRahmenInfos* Infos)
{
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FInfos = Infos;
    const TFormTyp form = Infos->Form()->Form();
    CBRahmenTyp->SelectByData(form);
    FraRundungen->SetInfos(&Infos->Form()->Rundungen(), form == ftRoundRect);
    FraBuchtung->SetInfos(&Infos->Form()->Buchtungen(), false, false);
    FraLinien->SetInfos(Infos);
    CBAlteForm->SetChecked(Infos->Form()->Alt6EckForm());
    // The other overload may have shown the switch and disabled the list; both are reset, since
    // this variant always allows the lines to be edited.
    PnLinienAnz->hide();
    FraLinien->SetEnabled(true);
    ShowByForm();
}

// Binds like the overload above, but passes the two restrictions on to FraBuchtung and offers the
// switch for showing the lines, whose state decides whether the list can be edited.
void TFraRahmenLinien::SetInfos(TRahmenInfos* Infos, bool NurAusbuchtung, bool NurObenUndUnten)
{
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FInfos = Infos;
    const TFormTyp form = Infos->Form()->Form();
    CBRahmenTyp->SelectByData(form);
    FraRundungen->SetInfos(&Infos->Form()->Rundungen(), form == ftRoundRect);
    FraBuchtung->SetInfos(&Infos->Form()->Buchtungen(), NurAusbuchtung, NurObenUndUnten);
    FraLinien->SetInfos(Infos);
    PnLinienAnz->show();
    CBLinienAnz->SetChecked(Infos->LinienAnz());
    FraLinien->SetEnabled(Infos->LinienAnz());
    ShowByForm();
}

// Shows the panel that fits the current form and hides the others. It reads the form from the
// model, so a new form must be stored there before the call. PnLinienAnz is left alone, as its
// visibility is decided by SetInfos.
void TFraRahmenLinien::ShowByForm()
{
    if (!FInfos)
        return;
    const TFormTyp form = FInfos->Form()->Form();
    FraRundungen->ChangeTyp(form == ftRoundRect);
    FraLinien->ChangeFormTyp();
    auto* spalte = static_cast<QVBoxLayout*>(SBLinien->widget()->layout());
    // Moves a panel to the top of the scrolled column. Taking it out of the layout neither deletes
    // nor hides it, so it can be inserted again right away.
    const auto nachOben = [spalte](QWidget* W) {
        spalte->removeWidget(W);
        spalte->insertWidget(0, W);
    };
    switch (form) {
    case ftRechteck:
    case ftOval:
    case ftEllipse:
        FraRundungen->hide();
        FraBuchtung->hide();
        PnAlteForm->hide();
        break;
    case ftRoundRect:
    case ftAchteck:
        // The octagon shares the roundings panel with the rounded rectangle; the ChangeTyp call
        // above has already told the panel which of the two it serves.
        FraRundungen->show();
        FraBuchtung->hide();
        PnAlteForm->hide();
        break;
    case ftSechseckH:
    case ftSechseckV:
        FraRundungen->hide();
        FraBuchtung->hide();
        PnAlteForm->show();
        nachOben(PnAlteForm);
        break;
    case ftKissen:
    case ftZylinder:
        FraRundungen->hide();
        FraBuchtung->show();
        PnAlteForm->hide();
        nachOben(FraBuchtung);
        break;
    // Any other form leaves the panels as they were.
    default: break;
    }
    // Fits the content to the panels now visible, so that the scroll range matches them.
    SBLinien->widget()->adjustSize();
}

void TFraRahmenLinien::DoChange()
{
    if (FOnChange)
        FOnChange(this);
}
