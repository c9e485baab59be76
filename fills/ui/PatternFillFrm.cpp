/*
 * Edits a TPatternFill in a frame of radio buttons and panels, which a popup shows beneath a
 * drop-down box. ShowAt places the popup and hands the fill to the frame, whose SetInfos loads the
 * controls while FChanging is set, so that loading doesn't count as editing. From then on the
 * handlers write straight into the caller's fill and report through DoChange, with no separate
 * step to accept or cancel. The fill is held by pointer and must stay alive as long as the frame
 * can reach it. Hiding the popup resets the box and lets go of the window it was watching.
 */
#include "fills/ui/PatternFillFrm.h"

#include "drawing/gdiplus/Makers.h"
#include "fills/PatternFills.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/GPHatchStyleBox.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/ColorNames.h"
#include "foundation/styles/GPMusterBox.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/ColorStuff.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
int32_t S(int32_t V) { return ScaleToDpi(V); }

// Takes unscaled layout units; a value already passed through S() would be scaled twice.
void Place(QWidget* W, int32_t L, int32_t T, int32_t Wd, int32_t H) { W->setGeometry(S(L), S(T), S(Wd), S(H)); }
} // namespace

// ---------------------------------------------------------------- expand box

TExpandBox::TExpandBox(QWidget* AOwner) : TCustomKalPanel(AOwner)
{
    setFixedHeight(S(25));
    SetBevelOuter(bvNone);
    setFocusPolicy(Qt::StrongFocus);
    FButton = new TImgSpeedBtn(this);
    FButton->SetCaption(QStringLiteral("▼"));
    FButton->setAccessibleName(QStringLiteral("Öffnen"));
    FButton->OnClick = [this](TObject*) { Toggle(); };
    PlaceButton();
}

bool TExpandBox::CascadeSkips(const QWidget* Child) const { return Child == static_cast<const QWidget*>(FButton); }

// FOpened is set before OnOpen runs, so the handler already sees the box as open. OnOpen fires on
// opening only, OnClick after both directions.
void TExpandBox::Toggle()
{
    if (FOpened) {
        FButton->SetCaption(QStringLiteral("▼"));
        FOpened = false;
    } else {
        FButton->SetCaption(QStringLiteral("▲"));
        FOpened = true;
        if (OnOpen)
            OnOpen(this);
    }
    if (OnClick)
        OnClick(this);
}

void TExpandBox::Close()
{
    // A mouse press on the box can also be what hides the popup. FOpened is then left true, so
    // that if the same press reaches Toggle() it closes the box instead of opening it again.
    if (rect().contains(mapFromGlobal(QCursor::pos())) && QApplication::mouseButtons() != Qt::NoButton)
        return;
    FOpened = false;
    FButton->SetCaption(QStringLiteral("▼"));
}

void TExpandBox::Paint(QPainter& Canvas)
{
    QStyleOptionFrame opt;
    opt.initFrom(this);
    opt.lineWidth = 1;
    opt.frameShape = QFrame::StyledPanel;
    Canvas.fillRect(rect(), palette().base());
    style()->drawPrimitive(QStyle::PE_FrameLineEdit, &opt, &Canvas, this);
    QRect r = rect().adjusted(1, 1, -1, -1);
    // Keeps the drawing clear of the button: at a width of 100 with a 20 px button, r runs from x
    // = 1 to 98 - 22 = 76. In a very narrow box r becomes invalid and OnDraw is skipped.
    r.setRight(r.right() - FButton->width() - 2);
    if (OnDraw && r.isValid()) {
        // Saving and restoring keeps the clip and whatever pen or brush OnDraw sets from reaching
        // later painting.
        Canvas.save();
        Canvas.setClipRect(r);
        OnDraw(this, Canvas, r);
        Canvas.restore();
    }
    if (OnPaint)
        OnPaint(this);
}

void TExpandBox::resizeEvent(QResizeEvent* Event)
{
    TCustomKalPanel::resizeEvent(Event);
    PlaceButton();
}

void TExpandBox::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton)
        Toggle();
}

void TExpandBox::PlaceButton()
{
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    // QRect::right() is the last pixel inside, hence the + 1: with inner.right() at 98 and a 20 px
    // button, it covers 79 to 98.
    FButton->setGeometry(inner.right() - S(20) + 1, inner.top(), S(20), inner.height());
}

// ---------------------------------------------------------------- colour list

TPatternFillColorGrid::TPatternFillColorGrid(QWidget* Parent) : QWidget(Parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Farben"));
}

void TPatternFillColorGrid::SetFill(TPatternFill* Fill)
{
    // A null fill is allowed and leaves only the background painted. The column goes back to 0
    // because the old one may not exist in the new fill; OnSelectCell isn't fired, so the caller
    // has to refresh whatever depends on the column.
    FFill = Fill;
    FCol = 0;
    update();
}

// Clamps instead of refusing, so callers may pass an index that has just gone out of range: with
// three colours, -1 becomes 0 and 3 becomes 2. OnSelectCell stays silent here; mouse and key
// handlers fire it themselves, and the button handlers set the colour box directly.
void TPatternFillColorGrid::SetCol(int32_t Value)
{
    if (!FFill || FFill->ColorCount() == 0)
        Value = 0;
    else
        Value = std::clamp(Value, 0, FFill->ColorCount() - 1);
    FCol = Value;
    update();
}

QSize TPatternFillColorGrid::sizeHint() const { return QSize(S(405), S(56)); }

void TPatternFillColorGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!FFill)
        return;
    const int32_t w = S(ColWidth), hh = S(16), ch = height() - hh;
    for (int32_t i = 0; i < FFill->ColorCount(); ++i) {
        // Each cell is one pixel narrower than the column pitch, which leaves a gap between
        // neighbours.
        const QRect head(i * w, 0, w - 1, hh - 1);
        p.fillRect(head, palette().button());
        p.setPen(palette().buttonText().color());
        p.drawText(head, Qt::AlignCenter, QStringLiteral("%1.").arg(i + 1));
        QRect cell(i * w, hh, w - 1, ch - 1);
        // Three nested fills: the outer one marks the selected column, the white one separates it
        // from the colour and also lies under it, so a translucent colour appears mixed with
        // white.
        p.fillRect(cell, i == FCol ? palette().highlight().color() : QColor(0xC0, 0xC0, 0xC0));
        cell.adjust(2, 2, -2, -2);
        p.fillRect(cell, Qt::white);
        cell.adjust(2, 2, -2, -2);
        p.fillRect(cell, QColor::fromRgba(FFill->GetFillColors(i)));
    }
}

void TPatternFillColorGrid::mousePressEvent(QMouseEvent* Event)
{
    if (!FFill)
        return;
    // Integer division gives the column: with a scaled width of 40, x = 95 falls in column 2. The
    // y position isn't looked at, so a click on the number heading selects as well; clicks right
    // of the last colour do nothing.
    const int32_t col = int32_t(Event->position().x()) / S(ColWidth);
    if (col >= 0 && col < FFill->ColorCount()) {
        SetCol(col);
        if (OnSelectCell)
            OnSelectCell(col);
    }
}

void TPatternFillColorGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    if (OnDblClick)
        OnDblClick();
}

void TPatternFillColorGrid::keyPressEvent(QKeyEvent* Event)
{
    // Other keys go to the base class, which ignores them so that the parent, and with it the
    // popup's Escape handling, can get them.
    if (!FFill || (Event->key() != Qt::Key_Left && Event->key() != Qt::Key_Right)) {
        QWidget::keyPressEvent(Event);
        return;
    }
    // At either end the clamp keeps the column where it is, and OnSelectCell is still fired for
    // it.
    SetCol(FCol + (Event->key() == Qt::Key_Left ? -1 : 1));
    if (OnSelectCell)
        OnSelectCell(FCol);
}

// ---------------------------------------------------------------- frame

TFraPatternFill::TFraPatternFill(QWidget* AOwner) : TCustomControlBase(AOwner)
{
    resize(S(441), S(377));
    GBFuellung = new TKalGroupBox(this);
    GBFuellung->SetCaption(QStringLiteral(" Füllung: "));
    Place(GBFuellung, 0, 0, 441, 377);
    // Radios that stand beside a control of their own have no caption, so they get an accessible
    // name to be told apart by.
    const auto radio = [this](const QString& caption, const QString& name) {
        auto* r = new TMyRadioButton(GBFuellung);
        r->SetCaption(caption);
        if (!name.isEmpty())
            r->setAccessibleName(name);
        return r;
    };
    RBKeine = radio(QStringLiteral("Keine"), {});
    Place(RBKeine, 8, 20, 120, 17);
    RBFarbe = radio({}, QStringLiteral("Farbverlauf"));
    Place(RBFarbe, 8, 48, 17, 17);
    CBFarbe = new TColorBlend(GBFuellung);
    CBFarbe->SetBtnWidths(85);
    Place(CBFarbe, 21, 39, 416, 34);
    SetAccessibleFieldName(CBFarbe, QStringLiteral("Farbverlauf"));
    RBMuster = radio({}, QStringLiteral("Füllmuster"));
    Place(RBMuster, 8, 79, 17, 17);
    MBMuster = new TGPMusterBox(GBFuellung);
    MBMuster->SetBtnWidth(ScaleToDpi(96));
    Place(MBMuster, 21, 71, 416, 33);
    RBSchraffur = radio({}, QStringLiteral("Schraffur"));
    Place(RBSchraffur, 8, 110, 17, 17);
    PnSchraffur = new TKalPanel(GBFuellung);
    PnSchraffur->SetBevelOuter(bvNone);
    Place(PnSchraffur, 21, 103, 416, 30);
    CBVGFarbe = new TKalColorBox(PnSchraffur);
    Place(CBVGFarbe, 4, 1, 85, 30);
    CBSchraffur = new TGPHatchStyleBox(PnSchraffur);
    CBSchraffur->SetItemHeight96(19);
    // Keeps the hatch colours visible while the panel is disabled because another kind is chosen.
    CBSchraffur->SetShowEnabled(false);
    Place(CBSchraffur, 94, 2, 229, 25);
    CBHGFarbe = new TKalColorBox(PnSchraffur);
    Place(CBHGFarbe, 327, 1, 85, 30);
    RBMehrfarbig = radio(QStringLiteral("einfarbig mit wechselnden Farben:"), {});
    Place(RBMehrfarbig, 8, 139, 260, 17);
    PnMehrfarbig = new TKalPanel(GBFuellung);
    PnMehrfarbig->SetBevelInner(bvRaised);
    PnMehrfarbig->SetBevelOuter(bvLowered);
    Place(PnMehrfarbig, 14, 158, 420, 160);
    const auto knopf = [this](int32_t left, int32_t image, const QString& hint) {
        auto* b = new TImgSpeedBtn(PnMehrfarbig);
        b->SetDefaultImages(true);
        b->SetEnabledIndex(image);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        Place(b, left, 10, 28, 28);
        return b;
    };
    BtnColorAppend = knopf(8, 14, QStringLiteral("Hinzufügen einer weiteren Farbe"));
    BtnColorInsert = knopf(40, 23, QStringLiteral("Fügt eine weitere Farbe\nan der aktuelle Position ein."));
    BtnColorDelete = knopf(72, 13, QStringLiteral("Entfernt die aktuelle Farbe"));
    auto* label3 = new QLabel(QStringLiteral("Aktuell ausgewählte Farbe:"), PnMehrfarbig);
    Place(label3, 150, 15, 180, 17);
    CBCurrentColor = new TKalColorBox(PnMehrfarbig);
    Place(CBCurrentColor, 336, 8, 77, 30);
    SetCaptionBuddy(label3, CBCurrentColor);
    DGColors = new TPatternFillColorGrid(PnMehrfarbig);
    Place(DGColors, 8, 40, 405, 56);
    CBRandom = new TMyCheckBox(PnMehrfarbig);
    CBRandom->SetCaption(QStringLiteral("Zufällige Reihenfolge"));
    Place(CBRandom, 8, 100, 138, 17);
    CBExtInfo1 = new TMyCheckBox(PnMehrfarbig);
    Place(CBExtInfo1, 148, 100, 130, 17);
    CBExtInfo1->hide();
    CBExtInfo2 = new TMyCheckBox(PnMehrfarbig);
    Place(CBExtInfo2, 280, 100, 135, 17);
    CBExtInfo2->hide();
    PnExtColor = new TKalPanel(PnMehrfarbig);
    PnExtColor->SetBevelOuter(bvNone);
    Place(PnExtColor, 8, 124, 249, 30);
    LbExtColor = new QLabel(PnExtColor);
    Place(LbExtColor, 0, 7, 136, 17);
    CBExtColor = new TKalColorBox(PnExtColor);
    Place(CBExtColor, 140, 0, 85, 30);
    SetCaptionBuddy(LbExtColor, CBExtColor);
    RBZufaellig = radio(QStringLiteral("zufällige Farben:"), {});
    Place(RBZufaellig, 8, 314, 200, 17);
    PnZufaellig = new TKalPanel(GBFuellung);
    PnZufaellig->SetBevelInner(bvRaised);
    PnZufaellig->SetBevelOuter(bvLowered);
    Place(PnZufaellig, 14, 323, 420, 44);
    CBColorRange = new TDataComboBox(PnZufaellig);
    CBColorRange->SetStyle(csDropDownList);
    FillRandomColorRanges(CBColorRange->Items());
    SetAccessibleFieldName(CBColorRange, QStringLiteral("Farbbereich"));
    Place(CBColorRange, 5, 13, 253, 24);
    CBGrayAllowed = new TMyCheckBox(PnZufaellig);
    CBGrayAllowed->SetCaption(QStringLiteral("Graustufen erlaubt"));
    CBGrayAllowed->setToolTip(QStringLiteral("Es sind auch Graustufen erlaubt."));
    Place(CBGrayAllowed, 281, 16, 135, 17);

    // All six handlers go through KindClick, so the fill type, the enabled panels and the
    // notification change together.
    RBKeine->OnClick = [this](TObject*) { KindClick(pftNone); };
    RBFarbe->OnClick = [this](TObject*) { KindClick(pftBlending); };
    RBMuster->OnClick = [this](TObject*) { KindClick(pftTexture); };
    RBSchraffur->OnClick = [this](TObject*) { KindClick(pftHatched); };
    RBMehrfarbig->OnClick = [this](TObject*) { KindClick(pftMultiColor); };
    RBZufaellig->OnClick = [this](TObject*) { KindClick(pftRandomColors); };
    CBFarbe->OnColorBox1Click = AskBoxColor;
    CBFarbe->OnColorBox2Click = AskBoxColor;
    for (TKalColorBox* box : {CBVGFarbe, CBHGFarbe, CBExtColor})
        box->OnBtnClick = AskBoxColor;
    // The FChanging test, repeated in the handlers below, drops events raised while SetInfos loads
    // the controls; without it, loading could write back into the fill and notify the caller.
    CBFarbe->OnChange = [this](TObject*) {
        if (FChanging || !FPatternFill)
            return;
        CBFarbe->GetBlendInfo(&FPatternFill->BlendInfo());
        DoChange();
    };
    MBMuster->OnChange = [this](TObject*) {
        if (FChanging || !FPatternFill)
            return;
        FPatternFill->SetTexture(MBMuster->Texture());
        DoChange();
    };
    CBSchraffur->OnChange = [this](TObject*) {
        if (FChanging || !FPatternFill)
            return;
        FPatternFill->HatchInfo().SetHatchStyle(CBSchraffur->Value());
        DoChange();
    };
    CBVGFarbe->OnChanged = [this](TObject*) {
        if (FChanging || !FPatternFill)
            return;
        // The hatch list takes the new colour too, so its entries match what the fill will show.
        CBSchraffur->SetForeground(CBVGFarbe->GetGPColor());
        FPatternFill->HatchInfo().SetForeColor(CBVGFarbe->GetGPColor());
        DoChange();
    };
    CBHGFarbe->OnChanged = [this](TObject*) {
        if (FChanging || !FPatternFill)
            return;
        CBSchraffur->SetBackground(CBHGFarbe->GetGPColor());
        FPatternFill->HatchInfo().SetBackColor(CBHGFarbe->GetGPColor());
        DoChange();
    };
    CBRandom->OnClick = [this](TObject*) {
        if (FChanging || !FPatternFill)
            return;
        FPatternFill->SetRandomColors(CBRandom->Checked());
        DoChange();
    };
    CBColorRange->OnClick = [this](TObject*) {
        // With nothing selected there is no value that could be stored as a range.
        if (FChanging || !FPatternFill || CBColorRange->ItemIndex() < 0)
            return;
        FPatternFill->SetColorRange(TRandomColorRange(CBColorRange->SelectedValue()));
        DoChange();
    };
    CBGrayAllowed->OnClick = [this](TObject*) {
        if (FChanging || !FPatternFill)
            return;
        FPatternFill->SetGrayAllowed(CBGrayAllowed->Checked());
        DoChange();
    };
    // These two boxes have no counterpart in the fill: the handler only notifies, and the caller
    // reads their state through CheckBox1() and CheckBox2().
    for (TMyCheckBox* box : {CBExtInfo1, CBExtInfo2})
        box->OnClick = [this](TObject*) {
            if (!FChanging)
                DoChange();
        };
    CBExtColor->OnChanged = [this](TObject*) {
        if (!FChanging)
            DoChange();
    };
    // The picked colour is stored here and not in OnChanged, so merely showing another cell's
    // colour in this box can't overwrite an entry of the fill. It goes to the column selected in
    // the grid, and only if the dialog reported a change.
    CBCurrentColor->OnBtnClick = [this](TObject* s, uint32_t& c, uint8_t& a, bool& changed) {
        AskBoxColor(s, c, a, changed);
        if (changed && FPatternFill)
            FPatternFill->SetFillColors(DGColors->Col(), RGBToARGB(a, c));
    };
    // Only repaints the grid and notifies; the fill is written in OnBtnClick above.
    CBCurrentColor->OnChanged = [this](TObject*) {
        DGColors->update();
        if (!FChanging)
            DoChange();
    };
    DGColors->OnSelectCell = [this](int32_t col) {
        if (FPatternFill)
            CBCurrentColor->SetGPColor(FPatternFill->GetFillColors(col));
    };
    // A double click takes the same route as the colour box's own button, so both store the colour
    // in the same way.
    DGColors->OnDblClick = [this] { CBCurrentColor->BtnClick(); };
    BtnColorAppend->OnClick = [this](TObject*) { BtnColorAppendClick(); };
    BtnColorInsert->OnClick = [this](TObject*) { BtnColorInsertClick(); };
    BtnColorDelete->OnClick = [this](TObject*) { BtnColorDeleteClick(); };
}

// PatternFill must not be null, since it is dereferenced throughout.
void TFraPatternFill::SetInfos(TPatternFill* PatternFill)
{
    FChanging = true;
    // The guard clears FChanging on every way out, an exception included; if it stayed set, the
    // handlers would ignore all later edits.
    const auto done = qScopeGuard([this] { FChanging = false; });
    FPatternFill = PatternFill;
    TMyRadioButton* radios[] = {RBKeine, RBFarbe, RBMuster, RBSchraffur, RBMehrfarbig, RBZufaellig};
    // The fill type is the index into radios, so the array must keep the order of
    // TPatternFillType. Larger values are cut to 5 and show RBZufaellig.
    TMyRadioButton* r = radios[std::min<int32_t>(PatternFill->FillType(), 5)];
    r->setChecked(true);
    // Has to follow setChecked, because the panels are enabled according to which radio is
    // checked.
    ApplyEnabling(GBFuellung->Enabled());
    CBFarbe->SetBlendInfo(&PatternFill->BlendInfo());
    MBMuster->SetPath(PatternFolder);
    MBMuster->Reload();
    MBMuster->SetTexture(PatternFill->Texture());
    CBSchraffur->SetHatchInfo(PatternFill->HatchInfo());
    CBVGFarbe->SetGPColor(PatternFill->HatchInfo().ForeColor());
    CBHGFarbe->SetGPColor(PatternFill->HatchInfo().BackColor());
    DGColors->SetFill(PatternFill);
    // SetFill has just put the grid on column 0, so the colour box shows colour 0.
    CBCurrentColor->SetGPColor(PatternFill->GetFillColors(0));
    CBRandom->setChecked(PatternFill->RandomColors());
    // The extra boxes are hidden on each load, so a caller that wants them must show them after
    // ShowAt, not before.
    CBExtInfo1->hide();
    CBExtInfo2->hide();
    CBColorRange->SelectByValue(PatternFill->ColorRange());
    CBGrayAllowed->setChecked(PatternFill->GrayAllowed());
    UpdateDeleteButton();
}

void TFraPatternFill::SetEnabled(bool Enabled)
{
    // The group box remembers the overall state; SetInfos and KindClick read it back from there
    // when they work out the panels again.
    GBFuellung->SetEnabled(Enabled);
    ApplyEnabling(Enabled);
}

// A panel is usable only if the whole frame is enabled and its own radio is checked. RBKeine has
// no panel, so choosing it turns all five off.
void TFraPatternFill::ApplyEnabling(bool Enabled)
{
    CBFarbe->SetEnabled(Enabled && RBFarbe->Checked());
    MBMuster->SetEnabled(Enabled && RBMuster->Checked());
    PnSchraffur->SetEnabled(Enabled && RBSchraffur->Checked());
    PnMehrfarbig->SetEnabled(Enabled && RBMehrfarbig->Checked());
    PnZufaellig->SetEnabled(Enabled && RBZufaellig->Checked());
}

void TFraPatternFill::KindClick(int32_t Kind)
{
    if (FChanging || !FPatternFill)
        return;
    FPatternFill->SetFillType(TPatternFillType(Kind));
    // The box may show a texture that was never written to the fill, as only its OnChange does
    // that; choosing this kind therefore takes over what is shown.
    if (Kind == pftTexture)
        FPatternFill->SetTexture(MBMuster->Texture());
    // Relies on the clicked radio being checked already when its OnClick runs.
    ApplyEnabling(GBFuellung->Enabled());
    DoChange();
}

void TFraPatternFill::UpdateDeleteButton()
{
    // Deleting needs at least three colours, so the button never takes the list below two.
    BtnColorDelete->setEnabled(FPatternFill && FPatternFill->ColorCount() > 2);
}

void TFraPatternFill::BtnColorAppendClick()
{
    // The dialog starts from opaque black. If it is declined, the method returns before the fill
    // or the grid is touched.
    TColor c = clBlack;
    uint8_t a = 255;
    if (!FPatternFill || !FillAskColor()(c, a))
        return;
    FPatternFill->AddColor(RGBToARGB(a, c));
    // Selects the new last colour: after a fourth one is added, that is column 3. SetCol doesn't
    // fire OnSelectCell, so the colour box is set by hand in the next step.
    DGColors->SetCol(FPatternFill->ColorCount() - 1);
    CBCurrentColor->SetGPColor(FPatternFill->GetFillColors(DGColors->Col()));
    DGColors->updateGeometry();
    UpdateDeleteButton();
    DoChange();
}

void TFraPatternFill::BtnColorInsertClick()
{
    TColor c = clBlack;
    uint8_t a = 255;
    if (!FPatternFill || !FillAskColor()(c, a))
        return;
    FPatternFill->InsertColor(DGColors->Col(), RGBToARGB(a, c));
    // The column number stays the same while the list has grown; the call repaints the grid, and
    // the colour box is then read afresh from that index.
    DGColors->SetCol(DGColors->Col());
    CBCurrentColor->SetGPColor(FPatternFill->GetFillColors(DGColors->Col()));
    UpdateDeleteButton();
    DoChange();
}

void TFraPatternFill::BtnColorDeleteClick()
{
    if (!FPatternFill)
        return;
    FPatternFill->DeleteColor(DGColors->Col());
    // Passing the old column back lets the clamp correct it: after column 3 of four colours is
    // deleted, three remain and the selection moves to column 2. In the middle of the list the
    // index stays and the next colour takes its place.
    DGColors->SetCol(DGColors->Col());
    CBCurrentColor->SetGPColor(FPatternFill->GetFillColors(DGColors->Col()));
    UpdateDeleteButton();
    DoChange();
}

void TFraPatternFill::DoChange()
{
    // Called after the fill has been changed, so the listener can read the new state from it.
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------- popup

TFrmPatternFill::TFrmPatternFill() : QWidget(nullptr, Qt::Popup)
{
    // The same form is shown again and again, so closing it must not destroy it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAccessibleName(QStringLiteral("Füllung der Elemente"));
    setObjectName(QStringLiteral("FrmPatternFill"));
    FraPatternFill1 = new TFraPatternFill(this);
    FraPatternFill1->move(S(4), S(4));
    resize(S(449), S(324));
    // QRect::right() is the last pixel, so + 1 gives the edge: 1920 for a screen 1920 wide that
    // starts at 0. Without a screen the limit is so large that the popup stays left-aligned.
    ScreenRight = [](const QWidget* Control) {
        const QScreen* screen = Control->screen();
        return screen ? screen->geometry().right() + 1 : 1 << 20;
    };
}

TMyCheckBox* TFrmPatternFill::CheckBox1() const { return FraPatternFill1->CBExtInfo1; }
TMyCheckBox* TFrmPatternFill::CheckBox2() const { return FraPatternFill1->CBExtInfo2; }

// Control needs a parent widget, as the position is worked out through it. RandomColors counts
// only together with MultiColor, and an empty ExtColorText leaves out the extra colour row.
void TFrmPatternFill::ShowAt(TExpandBox* Control, TPatternFill* PatternFill, TNotifyEvent OnChangeProc,
                             bool MultiColor, bool RandomColors, const QString& ExtColorText)
{
    FControl = Control;
    // The filter must come off the former window before FHostWindow is replaced, or that window
    // could no longer be released.
    if (FHostWindow)
        FHostWindow->removeEventFilter(this);
    FHostWindow = Control->window();
    FHostWindow->installEventFilter(this);
    QPoint pos = Control->parentWidget()->mapToGlobal(QPoint(Control->x(), Control->y() + Control->height()));
    const int32_t boxRight = Control->parentWidget()->mapToGlobal(QPoint(Control->x() + Control->width(), 0)).x();
    // The popup normally hangs from the box's lower left corner. If it would cross the screen
    // edge, its right side is lined up with the box: a box from 1700 to 1900 on a 1920 screen and
    // a popup 449 wide give 2149, so it moves to 1900 - 449 = 1451.
    const bool rightAligned = pos.x() + width() > ScreenRight(Control);
    if (rightAligned)
        pos.setX(boxRight - width());
    move(pos);
    TFraPatternFill* f = FraPatternFill1;
    // Replaces the listener of the previous call, so edits reach only the box now open.
    f->OnChange = std::move(OnChangeProc);
    f->SetInfos(PatternFill);
    f->RBMehrfarbig->setVisible(MultiColor);
    f->PnMehrfarbig->setVisible(MultiColor);
    // Enough for the first four kinds, whose lowest row, the hatch panel, ends at 133. The
    // multicolour part replaces this value.
    int32_t height = 148;
    if (MultiColor) {
        const bool ext = !ExtColorText.isEmpty();
        f->LbExtColor->setText(ExtColorText);
        f->PnExtColor->setVisible(ext);
        // Without the extra colour row everything below it moves up by 36: the panel shrinks from
        // 160 to 124, the random radio goes from 314 to 278, and the total from 380 to 344, or
        // from 324 to 288 without random colours.
        const int32_t panel = ext ? 160 : 124;
        f->PnMehrfarbig->setFixedHeight(S(panel));
        const int32_t radioTop = ext ? 314 : 278;
        f->RBZufaellig->move(S(8), S(radioTop));
        f->PnZufaellig->move(S(14), S(radioTop + 9));
        height = RandomColors ? (ext ? 380 : 344) : (ext ? 324 : 288);
    }
    f->RBZufaellig->setVisible(MultiColor && RandomColors);
    f->PnZufaellig->setVisible(MultiColor && RandomColors);
    // The frame sits 4 units down in the popup, so taking off 7 leaves 3 below it: 148 gives a
    // frame of 141, ending at 145.
    f->resize(S(441), S(height) - S(7));
    f->GBFuellung->resize(f->size());
    setFixedHeight(S(height));
    // Shown before the correction below, because the frame geometry is reliable only once the
    // window exists on screen.
    show();
    // The window's border counts: its outer right edge meets the box's.
    if (rightAligned && frameGeometry().right() + 1 != boxRight)
        move(x() - (frameGeometry().right() + 1 - boxRight), y());
    f->RBKeine->window()->activateWindow();
}

void TFrmPatternFill::FormDeactivate()
{
    // Only hides; the tidying up is left to hideEvent, which runs however the popup disappears.
    hide();
}

void TFrmPatternFill::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    // Turns the box's arrow back, unless a mouse button is being held on the box, which Close()
    // leaves to Toggle().
    if (FControl)
        FControl->Close();
    if (FHostWindow)
        FHostWindow->removeEventFilter(this);
    // With the pointer cleared, a further hide or the next ShowAt doesn't touch a window that is
    // no longer watched.
    FHostWindow = nullptr;
}

void TFrmPatternFill::keyPressEvent(QKeyEvent* Event)
{
    // Escape closes without undoing anything, since each edit is already in the fill.
    if (Event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(Event);
}

bool TFrmPatternFill::eventFilter(QObject* Watched, QEvent* Event)
{
    // The popup is a window without a parent, so it has to follow its host by hand. hide() also
    // removes this filter through hideEvent; the event itself still goes on to the host.
    if (Watched == FHostWindow && (Event->type() == QEvent::Hide || Event->type() == QEvent::Close))
        hide();
    return QWidget::eventFilter(Watched, Event);
}

TFrmPatternFill* FrmPatternFill()
{
    // Built on the first call, which must come after the QApplication exists, and kept until the
    // program ends. All boxes share this one form, so opening it for one takes it away from
    // another.
    static TFrmPatternFill* form = new TFrmPatternFill();
    return form;
}
