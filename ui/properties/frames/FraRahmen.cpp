/*
 * Edits the outline of an area: its line, the fills of dashes and gaps, the strokes laid over each
 * other, and finally outline and fill together for a field. SetFeld hands the field's line to
 * TFraRahmen3, whose SetLineInfo loads the controls and builds one TFraMultiLine per stroke. Edits
 * go the other way: a control writes into the object it shows and calls OnChange, which passes
 * from the stroke row to the outline frame and on to the field frame. FChanging and FUpdating
 * silence the handlers while values are loaded. The frames keep plain pointers to the edited
 * objects, so these must stay valid until others are set.
 */
#include "ui/properties/frames/FraRahmen.h"

#include "document/fields/FeldFlaeche.h"
#include "drawing/gdiplus/GPExtPen.h"
#include "fills/FillBasic.h"
#include "fills/Fuellungen.h"
#include "fills/ui/FraFuellung3.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/GPMusterBox.h"
#include "foundation/styles/GPTextures.h"
#include "foundation/styles/LineInfo.h"
#include "platform/gdiplus/HatchPatterns.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int32_t HatchStyleCount = 53;

// A colour box whose button asks the colour dialog for a colour with its opacity.
void AskColour(TKalColorBox* Box)
{
    // The dialog works on a copy of the colour, which goes back to the box only if the user
    // accepted. The opacity is handed to the dialog directly.
    Box->OnBtnClick = [](TObject*, uint32_t& color, uint8_t& alpha, bool& changed) {
        TColor c = color;
        changed = TDlgColors::Execute(c, alpha);
        if (changed)
            color = c;
    };
}

TImgSpeedBtn* SpeedButton(QWidget* Parent, QBoxLayout* Layout, const QString& Glyph, const QString& Hint, int32_t Group)
{
    auto* b = new TImgSpeedBtn(Parent);
    b->SetCaption(Glyph);
    b->setToolTip(Hint);
    b->setAccessibleName(Hint);
    b->setFixedSize(26, 26);
    // A group above 0 ties buttons together as alternatives, as for the line position (1) and the
    // dash ends (2); 0 leaves a plain push button.
    if (Group > 0)
        b->SetGroupIndex(Group);
    Layout->addWidget(b);
    return b;
}

} // namespace

// Each entry carries its own index from 0 to 52 as data, and callers cast that data to HatchStyle.
// The drawing code casts the index instead, so the entries must stay in this order.
TDataComboBox* NewHatchStyleBox(QWidget* Parent)
{
    auto* box = new TDataComboBox(Parent);
    box->SetStyle(csOwnerDrawFixed);
    box->setAccessibleName(QStringLiteral("Schraffur"));
    for (int32_t i = 0; i < HatchStyleCount; ++i)
        box->AddData(QStringLiteral("Schraffur %1").arg(i + 1), i);
    box->OnDrawItem = [](TObject*, int32_t Index, const TRect& R, TOwnerDrawState, QPainter* Canvas) {
        // A negative index means that no entry is selected, so there is no pattern to draw.
        if (Index < 0)
            return;
        const QRect r(R.Left + 2, R.Top + 2, R.Width() - 4, R.Height() - 4);
        Canvas->fillRect(r, QBrush(HatchPatterns::Tile(HatchStyle(Index), 0xFF000000, 0xFFFFFFFF)));
        Canvas->setPen(Qt::gray);
        // Qt's drawRect with a thin pen covers one pixel more than the rectangle's width and
        // height, so the frame is made one smaller to stay on the filled area.
        Canvas->drawRect(r.adjusted(0, 0, -1, -1));
    };
    return box;
}

// ---------------------------------------------------------------- one stroke

TFraMultiLine::TFraMultiLine(QWidget* Owner) : TCustomControlBase(Owner)
{
    auto* aussen = new QHBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    PnMultiLine = new TKalPanel(this);
    aussen->addWidget(PnMultiLine);
    auto* zeile = new QHBoxLayout(PnMultiLine);
    zeile->setContentsMargins(4, 2, 4, 2);
    CBLineColor = new TKalColorBox(PnMultiLine);
    CBLineColor->setMinimumSize(70, 26);
    CBLineColor->setAccessibleName(QStringLiteral("Farbe der Linie"));
    zeile->addWidget(CBLineColor);
    // Caption, input and percent sign are appended to the row as they are made, so the order of
    // the calls below is the order on screen.
    const auto eingabe = [&](const QString& caption, int32_t mn, int32_t mx, const QString& name) {
        auto* lb = new QLabel(caption, PnMultiLine);
        zeile->addWidget(lb);
        auto* ii = new TIntInput(PnMultiLine);
        ii->SetMin(mn);
        ii->SetMax(mx);
        ii->SetIncrement(5);
        ii->setAccessibleName(name);
        lb->setBuddy(ii);
        zeile->addWidget(ii);
        zeile->addWidget(new QLabel(QStringLiteral("%"), PnMultiLine));
        return ii;
    };
    IILinePos = eingabe(QStringLiteral("Pos.:"), 0, 100, QStringLiteral("Position der Linie"));
    IILineWidth = eingabe(QStringLiteral("Dicke:"), 10, 90, QStringLiteral("Dicke der Linie"));
    BtnMoveUp = SpeedButton(PnMultiLine, zeile, QStringLiteral("▲"), QStringLiteral("Linie nach oben"), 0);
    BtnMoveDown = SpeedButton(PnMultiLine, zeile, QStringLiteral("▼"), QStringLiteral("Linie nach unten"), 0);
    BtnDelete = SpeedButton(PnMultiLine, zeile, QStringLiteral("✕"), QStringLiteral("Linie löschen"), 0);

    CBLineColor->OnBtnClick = [](TObject*, uint32_t& color, uint8_t& alpha, bool& changed) {
        TColor c = color;
        changed = TDlgColors::Execute(c, alpha);
        if (changed)
            color = c;
    };
    // The colour, position and thickness handlers write into the stroke at once and then report.
    // They stay silent while SetLineInfo fills the row and before it has a stroke.
    CBLineColor->OnChanged = [this](TObject*) {
        if (FChanging || !FLine)
            return;
        FLine->SetColor(CBLineColor->GetGPColor());
        DoChange();
    };
    IILinePos->OnChangeValue = [this](TObject*) {
        if (FChanging || !FLine)
            return;
        // The stroke stores position and thickness as fractions of the whole: 35 in the input
        // becomes 0.35.
        FLine->SetRelPos(float(IILinePos->Value()) / 100.0f);
        DoChange();
    };
    IILineWidth->OnChangeValue = [this](TObject*) {
        if (FChanging || !FLine)
            return;
        FLine->SetRelWidth(float(IILineWidth->Value()) / 100.0f);
        DoChange();
    };
    // The row does not change the list itself; it passes its index to the owner, which moves or
    // deletes the stroke. Indexes are not checked here, since UpdateButtons disables the buttons
    // that would lead out of the list.
    BtnMoveUp->OnClick = [this](TObject*) {
        if (OnUpClick)
            OnUpClick(this, FIndex);
    };
    BtnMoveDown->OnClick = [this](TObject*) {
        if (OnDownClick)
            OnDownClick(this, FIndex);
    };
    BtnDelete->OnClick = [this](TObject*) {
        if (OnDeleteClick)
            OnDeleteClick(this, FIndex);
    };
}

// Binds the row to one stroke, with its place and the number of strokes. It is called again
// whenever the order or the count changes, as the row keeps all three and would otherwise edit the
// wrong stroke or offer the wrong buttons.
void TFraMultiLine::SetLineInfo(TMultiLineInfo* LineInfo, int32_t Index, int32_t Lines)
{
    FChanging = true;
    auto fertig = qScopeGuard([this] { FChanging = false; });
    FLine = LineInfo;
    FIndex = Index;
    FLines = Lines;
    CBLineColor->SetGPColor(LineInfo->Color());
    // Rounding to the nearest whole percent matters because a fraction such as 0.35 has no exact
    // float value; cutting off the decimals could show one percent too little.
    IILinePos->SetValue(int32_t(std::lround(LineInfo->RelPos() * 100.0f)));
    IILineWidth->SetValue(int32_t(std::lround(LineInfo->RelWidth() * 100.0f)));
    UpdateButtons();
}

void TFraMultiLine::SetRowEnabled(bool Value)
{
    // The panel comes first, because UpdateButtons reads its state.
    PnMultiLine->SetEnabled(Value);
    UpdateButtons();
}

void TFraMultiLine::UpdateButtons()
{
    // With three strokes the row at index 0 offers down and delete, index 1 all three buttons, and
    // index 2 up and delete. A single stroke offers none, so the list cannot be emptied from here.
    const bool an = PnMultiLine->Enabled();
    BtnMoveUp->setEnabled(an && FIndex > 0);
    BtnMoveDown->setEnabled(an && FIndex < FLines - 1);
    BtnDelete->setEnabled(an && FLines > 1);
}

void TFraMultiLine::DoChange()
{
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------- the outline

TFraRahmen3::TFraRahmen3(QWidget* Owner) : TCustomControlBase(Owner)
{
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    CPRahmen = new TKalCheckPanel(this);
    CPRahmen->SetCaption(QStringLiteral("Rahmen:"));
    haupt->addWidget(CPRahmen);
    auto* innen = new QVBoxLayout(CPRahmen);
    innen->setContentsMargins(8, 24, 8, 8);

    auto* zeile1 = new QHBoxLayout;
    auto* lbDicke = new QLabel(QStringLiteral("Dicke:"), CPRahmen);
    zeile1->addWidget(lbDicke);
    // The input shows millimetres and the line stores tenths: 0.5 is written as 5 and divided by
    // 10 again in SetLineInfo. The range of 0.1 to 20 thus becomes 1 to 200.
    FIDicke = new TFloatInput(CPRahmen);
    FIDicke->SetPrecision(1);
    FIDicke->SetMin(0.1);
    FIDicke->SetMax(20.0);
    FIDicke->SetIncrement(0.1);
    FIDicke->setAccessibleName(QStringLiteral("Dicke"));
    lbDicke->setBuddy(FIDicke);
    zeile1->addWidget(FIDicke);
    zeile1->addWidget(new QLabel(QStringLiteral("mm"), CPRahmen));
    zeile1->addSpacing(12);
    CBDashStyle = new TDataComboBox(CPRahmen);
    CBDashStyle->SetStyle(csOwnerDrawFixed);
    CBDashStyle->setAccessibleName(QStringLiteral("Linienart"));
    CBDashStyle->setMinimumWidth(110);
    // The text is only a placeholder, since OnDrawItem paints a sample line instead. The data
    // equals the index and is cast to TExtDashStyle when an entry is picked.
    for (int32_t i = 0; i < ExtDashStyleCount; ++i)
        CBDashStyle->AddData(QStringLiteral("X"), i);
    CBDashStyle->OnDrawItem = [](TObject*, int32_t Index, const TRect& R, TOwnerDrawState State, QPainter* Canvas) {
        if (Index < 0)
            return;
        const bool markiert = State.testFlag(odSelected);
        const QPalette pal;
        Canvas->fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), markiert ? pal.highlight().color() : Qt::white);
        QPen stift(markiert ? pal.highlightedText().color() : Qt::black, 4, Qt::SolidLine, Qt::FlatCap);
        const std::vector<float> muster = ExtDashPattern(TExtDashStyle(Index), false);
        // An empty pattern leaves the pen solid. Qt measures dash lengths in pen widths, so with
        // this pen of width 4 an entry of 3 is drawn 12 pixels long.
        if (!muster.empty()) {
            QList<qreal> striche;
            for (float m : muster)
                striche << qreal(m);
            stift.setDashPattern(striche);
        }
        Canvas->setPen(stift);
        const int y = (R.Top + R.Bottom) / 2 - 2;
        Canvas->drawLine(R.Left + 2, y, R.Right - 2, y);
    };
    zeile1->addWidget(CBDashStyle, 1);
    innen->addLayout(zeile1);

    auto* zeile2 = new QHBoxLayout;
    zeile2->addWidget(new QLabel(QStringLiteral("Lage:"), CPRahmen));
    BtnLinePosCenter = SpeedButton(CPRahmen, zeile2, QStringLiteral("┃"), QStringLiteral("Linie mittig auf dem Umriss"), 1);
    BtnLinePosInner = SpeedButton(CPRahmen, zeile2, QStringLiteral("▐"), QStringLiteral("Linie innerhalb des Umrisses"), 1);
    BtnLinePosOuter = SpeedButton(CPRahmen, zeile2, QStringLiteral("▌"), QStringLiteral("Linie außerhalb des Umrisses"), 1);
    zeile2->addSpacing(12);
    PnDashCaps = new TKalPanel(CPRahmen);
    auto* kappen = new QHBoxLayout(PnDashCaps);
    kappen->setContentsMargins(2, 2, 2, 2);
    kappen->addWidget(new QLabel(QStringLiteral("Enden:"), PnDashCaps));
    BtnDashCapNormal = SpeedButton(PnDashCaps, kappen, QStringLiteral("■"), QStringLiteral("Gerade Strichenden"), 2);
    BtnDashCapTriangle = SpeedButton(PnDashCaps, kappen, QStringLiteral("▶"), QStringLiteral("Spitze Strichenden"), 2);
    BtnDashCapRound = SpeedButton(PnDashCaps, kappen, QStringLiteral("●"), QStringLiteral("Runde Strichenden"), 2);
    zeile2->addWidget(PnDashCaps);
    zeile2->addStretch(1);
    innen->addLayout(zeile2);

    CPCRahmen = new TCheckPageControl(CPRahmen);
    innen->addWidget(CPCRahmen, 1);
    // The page structs are members of the frame, and BuildFillPage captures them by reference, so
    // they must live as long as the controls. The order of the calls is the order of the tabs.
    BuildFillPage(Fuellung, QStringLiteral("Linienfüllung"), QStringLiteral("der Linie"));
    BuildFillPage(Inverse, QStringLiteral("Inverse Füllung"), QStringLiteral("der Lücken"));
    TSMultiLines = new TCheckTabSheet(CPCRahmen);
    TSMultiLines->SetCaption(QStringLiteral("Überlagerte Linien"));
    auto* ml = new QVBoxLayout(TSMultiLines);
    SBMultiLines = new QScrollArea(TSMultiLines);
    SBMultiLines->setWidgetResizable(true);
    SBMultiLines->setAccessibleName(QStringLiteral("Überlagerte Linien"));
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    FRows = new QWidget;
    FRowLayout = new QVBoxLayout(FRows);
    FRowLayout->setContentsMargins(0, 0, 0, 0);
    FRowLayout->setSpacing(0);
    // This stretch stays the last item and pushes the rows to the top; CreateLineFrame counts on
    // it when it inserts a row.
    FRowLayout->addStretch(1);
    SBMultiLines->setWidget(FRows);
    ml->addWidget(SBMultiLines, 1);
    ImgButton1 = new TImgButton(TSMultiLines);
    ImgButton1->SetCaption(QStringLiteral("Linie hinzufügen"));
    ml->addWidget(ImgButton1, 0, Qt::AlignLeft);

    CPRahmen->OnChecked = [this](TObject*) {
        // FDoFill is stored before reporting because the field frame reads it through DoFill() in
        // its OnChange handler.
        FDoFill = CPRahmen->Checked();
        // Showing a line reports nothing.
        if (!FChanging)
            DoChange();
    };
    FIDicke->OnChangeValue = [this](TObject*) {
        if (FChanging || !FLineInfo)
            return;
        FLineInfo->SetLineWidth(float(FIDicke->Value() * 10.0));
        DoChange();
    };
    // The call is forwarded rather than the handler copied, so OnRangeError may be assigned after
    // the frame has been built.
    FIDicke->OnRangeError = [this](TObject* Sender, const QString& mn, const QString& mx, const QString& v) {
        if (OnRangeError)
            OnRangeError(Sender, mn, mx, v);
    };
    CBDashStyle->OnSelect = [this](TObject*) {
        if (FChanging || !FLineInfo)
            return;
        FLineInfo->SetDashStyle(TExtDashStyle(CBDashStyle->Data()));
        // Changing to or from a solid line hides or shows the page for the gaps, before the change
        // is reported.
        ShowInverseTab();
        DoChange();
    };
    const auto lage = [this](TImgSpeedBtn* b, TLineAlignment a) {
        b->OnClick = [this, a](TObject*) {
            if (FChanging || !FLineInfo)
                return;
            FLineInfo->SetLineAlignment(a);
            DoChange();
        };
    };
    lage(BtnLinePosCenter, laCenter);
    lage(BtnLinePosInner, laInner);
    lage(BtnLinePosOuter, laOuter);
    const auto kappe = [this](TImgSpeedBtn* b, int32_t cap) {
        b->OnClick = [this, cap](TObject*) {
            if (FChanging || !FLineInfo)
                return;
            FLineInfo->SetDashCap(cap);
            DoChange();
        };
    };
    // These numbers are stored in the line and must match the cases in SetLineInfo, which press
    // the button again when the line is shown.
    kappe(BtnDashCapNormal, 0);
    kappe(BtnDashCapTriangle, 3);
    kappe(BtnDashCapRound, 2);
    TSMultiLines->OnClickCheck = [this](TObject*) {
        if (FChanging || !FLineInfo)
            return;
        FLineInfo->SetDoMultiLines(TSMultiLines->Checked());
        // The strokes stay in the list when the box is cleared; only their rows are disabled.
        for (TFraMultiLine* f : FLineFrames)
            f->SetRowEnabled(TSMultiLines->Checked());
        DoChange();
    };
    ImgButton1->OnClick = [this](TObject*) {
        if (FChanging || !FLineInfo)
            return;
        TMultiLineInfos* linien = FLineInfo->MultiLines();
        // The new stroke starts as a copy of the last one, so the list must not be empty;
        // DeleteLine keeps at least one. With two strokes, index 1 is copied and the new one gets
        // index 2.
        TMultiLineInfo* letzte = linien->GetLine(linien->Count() - 1);
        linien->Add(new TMultiLineInfo(letzte->Color(), letzte->RelPos(), letzte->RelWidth()));
        CreateLineFrame(linien->Count() - 1);
        // The older rows need the new count too: the row that was last may now move its stroke
        // down, and a row that was alone may be deleted.
        UpdateLineFrames();
        DoChange();
    };
}

TFraRahmen3::~TFraRahmen3() = default;

// DashFill and GapFill look the fill up anew on each call, so handlers connected once in the
// constructor follow whichever line is shown. Both return null before the first SetLineInfo.
TFillLine* TFraRahmen3::DashFill() const { return FLineInfo ? FLineInfo->FillLine() : nullptr; }
TFillLine* TFraRahmen3::GapFill() const { return FLineInfo ? FLineInfo->FillSpaces() : nullptr; }

// Builds the page for the dashes or for the gaps, both with the same controls. P must outlive the
// page, because the handlers capture it by reference.
void TFraRahmen3::BuildFillPage(TLineFillPage& P, const QString& Caption, const QString& Name)
{
    // The address of P decides which fill the page edits, so P must be the member itself and not a
    // copy.
    const bool luecken = &P == &Inverse;
    const auto fill = [this, luecken] { return luecken ? GapFill() : DashFill(); };
    P.Page = new TCheckTabSheet(CPCRahmen);
    P.Page->SetCaption(Caption);
    auto* g = new QGridLayout(P.Page);
    P.RBVerlauf = new QRadioButton(QStringLiteral("Farbverlauf:"), P.Page);
    P.RBVerlauf->setAccessibleName(QStringLiteral("Farbverlauf %1").arg(Name));
    g->addWidget(P.RBVerlauf, 0, 0);
    P.CBVerlauf = new TColorBlend(P.Page);
    P.CBVerlauf->setMinimumHeight(30);
    g->addWidget(P.CBVerlauf, 0, 1);
    P.RBMuster = new QRadioButton(QStringLiteral("Muster:"), P.Page);
    P.RBMuster->setAccessibleName(QStringLiteral("Muster %1").arg(Name));
    g->addWidget(P.RBMuster, 1, 0);
    P.MBMuster = new TGPMusterBox(P.Page);
    P.MBMuster->setMinimumHeight(30);
    P.MBMuster->setAccessibleName(QStringLiteral("Textur %1").arg(Name));
    g->addWidget(P.MBMuster, 1, 1);
    P.RBSchraffur = new QRadioButton(QStringLiteral("Schraffur:"), P.Page);
    P.RBSchraffur->setAccessibleName(QStringLiteral("Schraffur %1").arg(Name));
    g->addWidget(P.RBSchraffur, 2, 0);
    P.PnSchraffur = new TKalPanel(P.Page);
    P.PnSchraffur->setMinimumHeight(32);
    auto* s = new QHBoxLayout(P.PnSchraffur);
    s->setContentsMargins(0, 0, 0, 0);
    P.CBVGFarbe = new TKalColorBox(P.PnSchraffur);
    P.CBVGFarbe->setMinimumSize(70, 26);
    P.CBVGFarbe->setAccessibleName(QStringLiteral("Vordergrundfarbe %1").arg(Name));
    s->addWidget(P.CBVGFarbe);
    P.CBSchraffur = NewHatchStyleBox(P.PnSchraffur);
    s->addWidget(P.CBSchraffur, 1);
    P.CBHGFarbe = new TKalColorBox(P.PnSchraffur);
    P.CBHGFarbe->setMinimumSize(70, 26);
    P.CBHGFarbe->setAccessibleName(QStringLiteral("Hintergrundfarbe %1").arg(Name));
    s->addWidget(P.CBHGFarbe);
    g->addWidget(P.PnSchraffur, 2, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    // The group makes the three kinds exclusive, so FillPageClick finds at most one of them
    // checked.
    auto* gruppe = new QButtonGroup(P.Page);
    for (QRadioButton* rb : {P.RBVerlauf, P.RBMuster, P.RBSchraffur})
        gruppe->addButton(rb);

    // The page's box and its kind buttons; the detail controls write the fill of their own page.
    P.Page->OnClickCheck = [this, &P, fill](TObject*) { FillPageClick(P, fill()); };
    for (QRadioButton* rb : {P.RBVerlauf, P.RBMuster, P.RBSchraffur})
        connect(rb, &QRadioButton::clicked, this, [this, &P, fill] { FillPageClick(P, fill()); });
    // The boxes get their handlers first, because the two lines after this loop copy them into the
    // blend control; in the other order the copies would be empty.
    for (TKalColorBox* box : {P.CBVGFarbe, P.CBHGFarbe, P.CBVerlauf->ColorBox1(), P.CBVerlauf->ColorBox2()})
        AskColour(box);
    P.CBVerlauf->OnColorBox1Click = P.CBVerlauf->ColorBox1()->OnBtnClick;
    P.CBVerlauf->OnColorBox2Click = P.CBVerlauf->ColorBox2()->OnBtnClick;
    P.CBVerlauf->OnChange = [this, &P, fill](TObject*) {
        if (FChanging || !fill())
            return;
        // The blend control writes its settings straight into the fill's own blend data, so no
        // separate setter is needed.
        P.CBVerlauf->GetBlendInfo(&fill()->FillBlending()->BlendInfo());
        DoChange();
    };
    P.MBMuster->OnChange = [this, &P, fill](TObject*) {
        if (FChanging || !fill())
            return;
        fill()->FillTexture()->SetTexture(P.MBMuster->Texture());
        // Once a texture has been picked, the note about a missing one no longer applies, so name
        // and tool tip are cleared with it.
        P.MissingTexture.clear();
        P.MBMuster->setToolTip(QString());
        DoChange();
    };
    P.CBVGFarbe->OnChanged = [this, &P, fill](TObject*) {
        if (FChanging || !fill())
            return;
        fill()->FillHatch()->HatchInfo().SetForeColor(P.CBVGFarbe->GetGPColor());
        DoChange();
    };
    P.CBHGFarbe->OnChanged = [this, &P, fill](TObject*) {
        if (FChanging || !fill())
            return;
        fill()->FillHatch()->HatchInfo().SetBackColor(P.CBHGFarbe->GetGPColor());
        DoChange();
    };
    P.CBSchraffur->OnSelect = [this, &P, fill](TObject*) {
        if (FChanging || !fill())
            return;
        fill()->FillHatch()->HatchInfo().SetHatchStyle(HatchStyle(P.CBSchraffur->Data()));
        DoChange();
    };
}

void TFraRahmen3::EnableFillControls(TLineFillPage& P)
{
    // The controls of one kind are usable only if the page is checked, the page itself is enabled
    // and that kind is selected. The radio buttons stay usable, so a kind can be chosen while the
    // page is off.
    const bool an = P.Page->Checked() && P.Page->isEnabled();
    P.CBVerlauf->SetEnabled(an && P.RBVerlauf->isChecked());
    P.MBMuster->SetEnabled(an && P.RBMuster->isChecked());
    P.PnSchraffur->SetEnabled(an && P.RBSchraffur->isChecked());
}

void TFraRahmen3::FillPageClick(TLineFillPage& P, TFillLine* Fill)
{
    // The controls are updated before the early return, so they match the buttons even when there
    // is no fill to write to.
    EnableFillControls(P);
    if (FChanging || !Fill)
        return;
    // Both the switch and the kind are written on each click, whichever control caused it. If no
    // kind is selected, the fill keeps the type it has.
    Fill->SetDoFill(P.Page->Checked());
    if (P.RBVerlauf->isChecked())
        Fill->SetFillType(ftBlending);
    else if (P.RBMuster->isChecked())
        Fill->SetFillType(ftTexture);
    else if (P.RBSchraffur->isChecked())
        Fill->SetFillType(ftHatched);
    DoChange();
}

void TFraRahmen3::ShowFill(TLineFillPage& P, TFillLine* Fill)
{
    // Runs inside SetLineInfo with FChanging set, so the controls filled here do not write back
    // into the fill.
    P.Page->SetChecked(Fill->DoFill());
    switch (Fill->FillType()) {
    case ftBlending: P.RBVerlauf->setChecked(true); break;
    case ftTexture: P.RBMuster->setChecked(true); break;
    case ftHatched: P.RBSchraffur->setChecked(true); break;
    default: break;
    }
    P.CBVerlauf->SetBlendInfo(&Fill->FillBlending()->BlendInfo());
    // The library's textures; a name the library lacks is shown as missing and stays in the fill
    // until the user picks another texture.
    P.MBMuster->SetPath(TexturePath);
    // The list is read again before the search below, so the name is looked up among the textures
    // the path holds now.
    P.MBMuster->Reload();
    const QString name = Fill->FillTexture()->MusterName();
    P.MissingTexture.clear();
    P.MBMuster->setToolTip(QString());
    // Both must hold: the name is in the list and the fill has a texture loaded. Otherwise the box
    // shows no selection, and a name that is not empty is kept in MissingTexture and the tool tip.
    if (P.MBMuster->ComboBox()->FindExact(name) >= 0 && Fill->FillTexture()->Texture() != NoTexture) {
        P.MBMuster->SetText(name);
    } else {
        P.MBMuster->SetItemIndex(-1);
        if (!name.isEmpty()) {
            P.MissingTexture = name;
            P.MBMuster->setToolTip(QStringLiteral("Die Textur \"%1\" fehlt in der Bibliothek.").arg(name));
        }
    }
    const TGPHatchInfo& h = Fill->FillHatch()->HatchInfo();
    P.CBSchraffur->SetData(h.HatchStyle());
    P.CBVGFarbe->SetGPColor(h.ForeColor());
    P.CBHGFarbe->SetGPColor(h.BackColor());
    // Called last, because it depends on the page's box and the radio buttons set above.
    EnableFillControls(P);
}

void TFraRahmen3::ShowInverseTab()
{
    // A solid line has no gaps to fill, so the page is offered only for the other dash styles, and
    // not before a line is set.
    const bool zeigen = FLineInfo && FLineInfo->DashStyle() != edsSolid;
    // If the page about to disappear is in front, the dash fill is brought forward first, so that
    // the current page is always a visible one.
    if (!zeigen && CPCRahmen->currentWidget() == Inverse.Page)
        CPCRahmen->setCurrentWidget(Fuellung.Page);
    Inverse.Page->SetTabVisible(zeigen);
}

// Loads every control from the line, which must not be null. The flag for drawing the outline is
// not part of the line, so it is passed separately and handed out again through DoFill().
void TFraRahmen3::SetLineInfo(bool DoFill, TLineInfo* LineInfo)
{
    FChanging = true;
    // The guard lifts the flag however the method is left; if it stayed set, no edit would reach
    // the line any more.
    auto fertig = qScopeGuard([this] { FChanging = false; });
    FLineInfo = LineInfo;
    FDoFill = DoFill;
    CPRahmen->SetChecked(DoFill);
    FIDicke->SetValue(LineInfo->LineWidth() / 10.0);
    CBDashStyle->SetData(LineInfo->DashStyle());
    // A value without a button of its own presses none, and the line keeps it until the user picks
    // another.
    switch (LineInfo->DashCap()) {
    case 0: BtnDashCapNormal->SetDown(true); break;
    case 2: BtnDashCapRound->SetDown(true); break;
    case 3: BtnDashCapTriangle->SetDown(true); break;
    default: break;
    }
    switch (LineInfo->LineAlignment()) {
    case laCenter: BtnLinePosCenter->SetDown(true); break;
    case laInner: BtnLinePosInner->SetDown(true); break;
    case laOuter: BtnLinePosOuter->SetDown(true); break;
    }
    ShowFill(Fuellung, LineInfo->FillLine());
    ShowInverseTab();
    ShowFill(Inverse, LineInfo->FillSpaces());
    // This must come before BuildLineFrames, since each new row takes its enabled state from this
    // box.
    TSMultiLines->SetChecked(LineInfo->DoMultiLines());
    BuildLineFrames();
}

void TFraRahmen3::BuildLineFrames()
{
    // The rows are deleted at once, unlike in DeleteLine, so this must not run while a row's own
    // handler is still active.
    for (TFraMultiLine* f : FLineFrames)
        delete f;
    FLineFrames.clear();
    const int32_t n = FLineInfo ? FLineInfo->MultiLines()->Count() : 0;
    for (int32_t i = 0; i < n; ++i)
        CreateLineFrame(i);
}

void TFraRahmen3::CreateLineFrame(int32_t Index)
{
    auto* f = new TFraMultiLine(FRows);
    f->setObjectName(QStringLiteral("TFraMultiLine%1").arg(Index));
    // Inserting at count - 1 puts the row before the closing stretch: with two rows the layout has
    // three items, and the new row goes to position 2.
    FRowLayout->insertWidget(FRowLayout->count() - 1, f);
    FLineFrames.push_back(f);
    TMultiLineInfos* linien = FLineInfo->MultiLines();
    // The row gets its index and count before SetRowEnabled, which needs both to decide on the
    // buttons.
    f->SetLineInfo(linien->GetLine(Index), Index, linien->Count());
    f->SetRowEnabled(TSMultiLines->Checked());
    f->OnChange = [this](TObject*) { DoChange(); };
    f->OnDeleteClick = [this](TObject*, int32_t i) { DeleteLine(i); };
    // Exchange needs a stroke after i. UpdateButtons disables the button in the last row, and
    // likewise the up button in the first, so neither index leaves the list.
    f->OnDownClick = [this](TObject*, int32_t i) {
        FLineInfo->MultiLines()->Exchange(i, i + 1);
        // The rows stay where they are and only the strokes change places; each row is then bound
        // to the stroke now at its index.
        UpdateLineFrames();
        DoChange();
    };
    f->OnUpClick = [this](TObject*, int32_t i) {
        FLineInfo->MultiLines()->Exchange(i, i - 1);
        UpdateLineFrames();
        DoChange();
    };
}

void TFraRahmen3::DeleteLine(int32_t Index)
{
    TMultiLineInfos* linien = FLineInfo->MultiLines();
    // The last stroke is kept, because adding a new one copies from it.
    if (linien->Count() <= 1)
        return;
    // With three strokes, deleting index 0 moves the others to 0 and 1, so it is the third row
    // that becomes surplus, not the one clicked.
    linien->Delete(Index);
    // The last row goes; the others show their strokes anew. The row asking is freed later, once
    // its click has returned.
    TFraMultiLine* letzte = FLineFrames.back();
    // The surplus row leaves the vector before UpdateLineFrames, which would otherwise ask for a
    // stroke past the end of the list.
    FLineFrames.pop_back();
    letzte->hide();
    letzte->deleteLater();
    UpdateLineFrames();
    DoChange();
}

void TFraRahmen3::UpdateLineFrames()
{
    // Expects one row for each stroke, so callers add or remove the row before they call this.
    TMultiLineInfos* linien = FLineInfo->MultiLines();
    for (int32_t i = 0; i < int32_t(FLineFrames.size()); ++i)
        FLineFrames[size_t(i)]->SetLineInfo(linien->GetLine(i), i, linien->Count());
}

void TFraRahmen3::DoChange()
{
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------- outline and fill of an area

TFraRahmenFuellung::TFraRahmenFuellung(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 88);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    FraRahmen = new TFraRahmen3(this);
    haupt->addWidget(FraRahmen, 1);
    FraFuellung = new TFraFuellung3(this);
    haupt->addWidget(FraFuellung);
    CBMitDrehen = new TMyCheckBox(this);
    CBMitDrehen->setText(QStringLiteral("Rahmen und Füllung mit dem Objekt drehen"));
    haupt->addWidget(CBMitDrehen);

    // The outline frame has already written into the line itself. Whether the outline is drawn is
    // a property of the field, so it is copied over here on every change before the change is
    // passed on.
    FraRahmen->OnChange = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetDoOuterFill(FraRahmen->DoFill());
        if (OnChangeRahmen)
            OnChangeRahmen(this);
    };
    // The fill frame has written into the field's fill and reports only what the user did.
    FraFuellung->OnChange = [this](TObject*) {
        if (OnChangeFuellung)
            OnChangeFuellung(this);
    };
    // Rotation belongs to the field and to neither frame, so this box writes it directly and
    // reports through a callback of its own.
    CBMitDrehen->OnClick = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetRotateFilling(CBMitDrehen->Checked());
        if (OnChangeDrehen)
            OnChangeDrehen(this);
    };
}

void TFraRahmenFuellung::SetFeld(TFeldFlaeche* Feld)
{
    // While this is set, loading cannot write the outline flag or the rotation back into the
    // field, nor report them as edits.
    FUpdating = true;
    auto fertig = qScopeGuard([this] { FUpdating = false; });
    FFeld = Feld;
    // Feld must not be null. Both frames receive the field's own line and fill, so edits in them
    // reach the field without a copying step.
    FraRahmen->SetLineInfo(Feld->DoOuterFill(), Feld->OuterFill());
    FraFuellung->SetFillInfo(Feld->InnerFill(), true, nullptr);
    // Fields that cannot rotate their filling do not show the box, but its state is still loaded,
    // so it matches the field just set.
    CBMitDrehen->setVisible(Feld->CanRotateType());
    CBMitDrehen->SetChecked(Feld->RotateFilling());
}
