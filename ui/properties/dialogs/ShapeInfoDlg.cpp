/*
 * Lets the user edit a shape description on a private copy, FShapeInfo, with a live preview.
 * Execute loads the caller's object into the copy through Begin, runs the dialog modally, and
 * Finish copies the result back only when the dialog ended with 6. The control handlers write each
 * change into the copy at once and repaint the preview; FSetting mutes the value handlers while
 * Begin fills the controls. The object keeps width and height in tenths of a millimetre, the
 * inputs show millimetres, so values are multiplied or divided by 10 on the way.
 */
#include "ui/properties/dialogs/ShapeInfoDlg.h"

#include "drawing/graphics/MyGraphics.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "fills/PatternFills.h"
#include "fills/ui/PatternFillFrm.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/LineStyleBox.h"
#include "shapes/PolygonBitmaps.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/dialogs/DialogRegistry.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/grid/BitmapGrid.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/dialogs/BorderDlgParts.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Cell edge before DPI scaling. With a scale factor of 1 the grid is 8 * 40 = 320 pixels wide
// inside.
constexpr int32_t ShapeGridCell = 40;
constexpr int32_t ShapeGridCols = 8;

TFloatInput* ShapeSizeInput(QWidget* Parent, double Min, double Max)
{
    auto* fi = new TFloatInput(Parent);
    fi->SetMin(Min);
    fi->SetMax(Max);
    fi->SetIncrement(1);
    fi->SetPrecision(1);
    return fi;
}

} // namespace

// Builds the controls, wires their handlers and ends with Begin on the dialog's own FShapeInfo, so
// that the controls match the copy before the first Execute. The copy is created in the
// initializer list because the handlers and the preview dereference it without a null check.
TDlgShapeInfo::TDlgShapeInfo(QWidget* Parent) : QDialog(Parent), FShapeInfo(std::make_unique<TShapeInfo>())
{
    setObjectName(QStringLiteral("DlgShapeInfo"));
    setWindowTitle(QStringLiteral("Informationen zum Shape"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* box = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;

    BGShapeForm = new TBitmapGrid(this);
    BGShapeForm->setAccessibleName(QStringLiteral("Form des Shapes"));
    BGShapeForm->SetDefaultColWidth(ScaleToDpi(ShapeGridCell));
    BGShapeForm->SetDefaultRowHeight(ScaleToDpi(ShapeGridCell));
    BGShapeForm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BGShapeForm->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int32_t gridClient = ShapeGridCols * ScaleToDpi(ShapeGridCell);
    // The scroll bar is always shown, so its width is added to that of the columns; otherwise it
    // would cover part of the last one.
    BGShapeForm->setFixedSize(gridClient + BGShapeForm->verticalScrollBar()->sizeHint().width() + 4,
                              7 * ScaleToDpi(ShapeGridCell) + 4);
    BGShapeForm->SetColCount(gridClient / BGShapeForm->DefaultColWidth());
    // The shape numbers become the cell data of the grid. The same numbers come back as Data in
    // OnDrawCell and OnSelectCell, where they choose the bitmap and go to SetShapeForm.
    ShapeBitmaps()->FillClipForms([this](const TIntegerDynArray& Values) {
        std::vector<intptr_t> ids;
        ids.reserve(size_t(Values.size()));
        for (const int32_t v : Values)
            ids.push_back(v);
        BGShapeForm->Fill(ids);
    });
    oben->addWidget(BGShapeForm);

    auto* rechts = new QVBoxLayout;
    auto* masse = new QGridLayout;
    auto* lbBreite = new QLabel(QStringLiteral("Breite:"), this);
    FIShapeWidth = ShapeSizeInput(this, 2, 200);
    lbBreite->setBuddy(FIShapeWidth);
    auto* lbHoehe = new QLabel(QStringLiteral("Höhe:"), this);
    FIShapeHeight = ShapeSizeInput(this, 2, 200);
    lbHoehe->setBuddy(FIShapeHeight);
    BtnShapeSquare = new TImgSpeedBtn(this);
    // A group with all buttons allowed up makes this single button a toggle; its Down state is
    // what the size handlers and done() ask for.
    BtnShapeSquare->SetGroupIndex(1);
    BtnShapeSquare->SetAllowAllUp(true);
    BtnShapeSquare->setFixedSize(ScaleToDpi(22), ScaleToDpi(22));
    BtnShapeSquare->setAccessibleName(QStringLiteral("Breite und Höhe gleich"));
    BtnShapeSquare->setToolTip(QStringLiteral("Breite und Höhe gleich"));
    masse->addWidget(lbBreite, 0, 0);
    masse->addWidget(FIShapeWidth, 0, 1);
    masse->addWidget(new QLabel(QStringLiteral("mm  ┐"), this), 0, 2);
    masse->addWidget(BtnShapeSquare, 1, 2, Qt::AlignCenter);
    masse->addWidget(lbHoehe, 2, 0);
    masse->addWidget(FIShapeHeight, 2, 1);
    masse->addWidget(new QLabel(QStringLiteral("mm  ┘"), this), 2, 2);
    auto* lbDrehung = new QLabel(QStringLiteral("Drehung:"), this);
    FIShapeAngle = ShapeSizeInput(this, -180, 180);
    lbDrehung->setBuddy(FIShapeAngle);
    masse->addWidget(lbDrehung, 3, 0);
    masse->addWidget(FIShapeAngle, 3, 1);
    masse->addWidget(new QLabel(QStringLiteral("°"), this), 3, 2);
    rechts->addLayout(masse);

    GBShapeColors = new TKalGroupBox(this);
    GBShapeColors->SetCaption(QStringLiteral("Farben:"));
    auto* farben = new QGridLayout(GBShapeColors);
    auto* lbFuellung = new QLabel(QStringLiteral("Füllung:"), GBShapeColors);
    EBShapeFill = new TExpandBox(GBShapeColors);
    EBShapeFill->setMinimumWidth(ScaleToDpi(130));
    EBShapeFill->setMinimumHeight(ScaleToDpi(24));
    lbFuellung->setBuddy(EBShapeFill);
    EBShapeFill->setAccessibleName(QStringLiteral("Füllung"));
    auto* lbLinie = new QLabel(QStringLiteral("Umrahmung:"), GBShapeColors);
    LSBShapeLine = new TLineStyleBox(GBShapeColors);
    LSBShapeLine->setMinimumWidth(ScaleToDpi(130));
    LSBShapeLine->setMinimumHeight(ScaleToDpi(24));
    LSBShapeLine->setAccessibleName(QStringLiteral("Umrahmung"));
    lbLinie->setBuddy(LSBShapeLine);
    farben->addWidget(lbFuellung, 0, 0);
    farben->addWidget(EBShapeFill, 0, 1);
    farben->addWidget(lbLinie, 1, 0);
    farben->addWidget(LSBShapeLine, 1, 1);
    rechts->addWidget(GBShapeColors);

    PBVorschau = new TPaintBox(this);
    PBVorschau->setAccessibleName(QStringLiteral("Vorschau des Shapes"));
    MarkPreview(PBVorschau);
    PBVorschau->setMinimumSize(ScaleToDpi(120), ScaleToDpi(110));
    PBVorschau->OnPaint = [this](QPainter& Canvas, const QRect& Rect) {
        // Drawn in the box's device pixels (a screen at 125 % has 1.25 of them to a pixel of the layout), then
        // laid on the box at that ratio.
        const qreal ratio = PBVorschau->devicePixelRatioF();
        // A box of 120 x 110 at a ratio of 1.25 gives a picture of 150 x 138 pixels, as toSize()
        // rounds 137.5 up. An empty box gives a null image, which cannot be painted on, hence the
        // early return.
        QImage picture((QSizeF(Rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return;
        {
            // The inner block ends the painter before the picture gets its ratio and is drawn on
            // the box; an image should not be changed or read while a painter is still active on
            // it.
            QPainter painter(&picture);
            TMyGraphics g(&painter, true, true);
            // The margin is 10 layout pixels, so it has to grow with the ratio: at 1.25 it is 13
            // device pixels on each side.
            const int margin = qRound(10 * ratio);
            const QRect r = picture.rect().adjusted(margin, margin, -margin, -margin);
            const float w = FShapeInfo->Width(), h = FShapeInfo->Height();
            // Width and height are divisors below, and a very small box leaves nothing inside the
            // margins; in both cases the picture stays empty.
            if (r.width() > 0 && r.height() > 0 && w > 0 && h > 0) {
                // The shape as large as fits with its own proportions, in the middle.
                const float scale = std::min(r.width() / w, r.height() / h);
                // A shape of 40 x 20 mm (w = 400, h = 200) in an area of 124 x 112 gets the scale
                // min(0.31, 0.56) = 0.31, is drawn 124 x 62 and starts 25 pixels below the top of
                // the area.
                const float drawW = w * scale, drawH = h * scale;
                FShapeInfo->Draw(&g,
                                 TGPRectF{float(r.x()) + (r.width() - drawW) / 2,
                                          float(r.y()) + (r.height() - drawH) / 2, drawW, drawH},
                                 false);
            }
        }
        // Set only after painting: the drawing above counts in device pixels, while drawImage
        // needs the ratio to lay the picture on the box at its layout size.
        picture.setDevicePixelRatio(ratio);
        Canvas.drawImage(Rect.topLeft(), picture);
    };
    rechts->addWidget(PBVorschau, 1);
    oben->addLayout(rechts);
    box->addLayout(oben);

    AddTakeOverButtons(this, box, 235, BtnUebernehmen, BtnVerwerfen, BtnHilfe);
    // The dialog takes the size its layout asks for and cannot be resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    // The three inputs share one handler and one message box. The handler is given only the raw
    // pointer; MsgRangeError keeps the ownership.
    const TInputRangeError rangeError = RangeErrorHandler(MsgRangeError.get());
    for (TFloatInput* fi : {FIShapeWidth, FIShapeHeight, FIShapeAngle})
        fi->OnRangeError = rangeError;

    BGShapeForm->OnDrawCell = [](TBitmapGrid*, int32_t, int32_t, intptr_t Data, TRect& Rect, bool Selected,
                                 QPainter* Canvas) {
        const QRect cell(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
        Canvas->fillRect(cell, Selected ? QColor(0xCC, 0xE8, 0xFF) : QColor(Qt::white));
        // Cells without a positive shape number show just their background.
        if (Data > 0)
            ShapeBitmaps()->DrawClipForm(Canvas, Rect, int32_t(Data));
    };
    BGShapeForm->OnSelectCell = [this](TBitmapGrid*, int32_t, int32_t, intptr_t Data) {
        if (Data < 0)
            return;
        FShapeInfo->SetShapeForm(int32_t(Data));
        PBVorschau->update();
    };
    // Width and height: with "=" down the other one follows.
    const auto groesse = [this](TFloatInput* Input, TFloatInput* Other, void (TShapeInfo::*Set)(float),
                                void (TShapeInfo::*SetOther)(float)) {
        // The two setters are passed as member pointers, so one lambda serves both directions. An
        // input of 12.5 mm is stored as 125.
        Input->OnChangeValue = [this, Input, Other, Set, SetOther](TObject*) {
            if (FSetting)
                return;
            (FShapeInfo.get()->*Set)(float(Input->Value() * 10));
            if (BtnShapeSquare->Down()) {
                // The partner is stored explicitly instead of relying on ApplyValue to raise its
                // change event. The value is read back from the partner input, so the copy gets
                // what that input really holds.
                Other->ApplyValue(Input->Value());
                (FShapeInfo.get()->*SetOther)(float(Other->Value() * 10));
            }
            PBVorschau->update();
        };
    };
    groesse(FIShapeWidth, FIShapeHeight, &TShapeInfo::SetWidth, &TShapeInfo::SetHeight);
    groesse(FIShapeHeight, FIShapeWidth, &TShapeInfo::SetHeight, &TShapeInfo::SetWidth);
    FIShapeAngle->OnChangeValue = [this](TObject*) {
        if (FSetting)
            return;
        FShapeInfo->SetAngle(float(FIShapeAngle->Value()));
        PBVorschau->update();
    };
    BtnShapeSquare->OnClick = [this](TObject*) { BtnShapeSquareClick(); };
    LSBShapeLine->OnBtnClick = ColorWithOpacityClick();
    LSBShapeLine->OnChanged = [this](TObject*) {
        if (FSetting)
            return;
        // Writes the settings of the box straight into the line object of the copy, the reverse of
        // SetInfos in Begin.
        LSBShapeLine->GetInfos(FShapeInfo->Line());
        PBVorschau->update();
    };
    EBShapeFill->OnDraw = [this](TObject*, QPainter& Canvas, const QRect& Rect) {
        FShapeInfo->Fill()->DrawInfoBox(Canvas, Rect);
    };
    EBShapeFill->OnOpen = [this](TObject*) { EBShapeFillOpen(); };
    Begin(FShapeInfo.get(), false);
}

TDlgShapeInfo::~TDlgShapeInfo() = default;

// The QPointer turns null when the dialog is destroyed together with its parent window, so the
// next call builds a new dialog instead of using a dead pointer.
TDlgShapeInfo* TDlgShapeInfo::Instance()
{
    static QPointer<TDlgShapeInfo> dlg;
    if (!dlg)
        dlg = new TDlgShapeInfo(QApplication::activeWindow());
    return dlg;
}

// A null ShapeInfo returns false without showing anything. On cancelling, the caller's object
// stays as it was, since the controls work on the copy alone.
bool TDlgShapeInfo::Execute(TShapeInfo* ShapeInfo, bool CanMultiColor)
{
    if (!ShapeInfo)
        return false;
    TDlgShapeInfo* dlg = Instance();
    dlg->Begin(ShapeInfo, CanMultiColor);
    return dlg->Finish(dlg->exec(), ShapeInfo);
}

// Loads the copy and shows it in the controls. The constructor passes the copy itself, in which
// case the Assign is skipped.
void TDlgShapeInfo::Begin(const TShapeInfo* ShapeInfo, bool CanMultiColor)
{
    FSetting = true;
    // The guard resets FSetting on every way out; if it stayed set, the handlers would ignore all
    // later input.
    const auto fertig = qScopeGuard([this] { FSetting = false; });
    if (ShapeInfo != FShapeInfo.get())
        FShapeInfo->Assign(ShapeInfo);
    FIShapeWidth->ApplyValue(FShapeInfo->Width() / 10.0);
    FIShapeHeight->ApplyValue(FShapeInfo->Height() / 10.0);
    FIShapeAngle->ApplyValue(double(FShapeInfo->Angle()));
    // ShowSquare derives the caption from the button state, so SetDown has to come first.
    BtnShapeSquare->SetDown(FShapeInfo->Square());
    ShowSquare();
    BGShapeForm->SetValue(FShapeInfo->ShapeForm());
    LSBShapeLine->SetInfos(FShapeInfo->Line());
    // Kept for later, because the fill popup is opened only when the user clicks the fill box.
    FCanMultiColor = CanMultiColor;
    EBShapeFill->update();
    PBVorschau->update();
}

bool TDlgShapeInfo::Finish(int32_t ModalResult, TShapeInfo* ShapeInfo)
{
    if (ModalResult != 6 || !ShapeInfo)
        return false;
    ShapeInfo->Assign(FShapeInfo.get());
    return true;
}

// Checks and collects the inputs before the dialog closes. Returning without QDialog::done keeps
// it open, which is how a value out of range holds the user in the dialog; other results than 6
// skip the check.
void TDlgShapeInfo::done(int Result)
{
    if (Result == 6) {
        if (!InputsInRange({FIShapeWidth, FIShapeHeight, FIShapeAngle}))
            return;
        // A typed value not yet taken over counts as well.
        if (BtnShapeSquare->Down() && FIShapeHeight->Value() != FIShapeWidth->Value())
            FIShapeHeight->ApplyValue(FIShapeWidth->Value());
        // The inputs are read again here because their change handlers may not have run for text
        // still being typed. With "=" down the width has won over a differing height just before.
        FShapeInfo->SetWidth(float(FIShapeWidth->Value() * 10));
        FShapeInfo->SetHeight(float(FIShapeHeight->Value() * 10));
        FShapeInfo->SetAngle(float(FIShapeAngle->Value()));
    }
    // The fill popup belongs to this run only.
    TFrmPatternFill* popup = FrmPatternFill();
    // The popup is shared with other controls, so it is closed only if it is open for this
    // dialog's fill box.
    if (popup->isVisible() && popup->Control() == EBShapeFill)
        popup->FormDeactivate();
    QDialog::done(Result);
}

void TDlgShapeInfo::ShowSquare() { BtnShapeSquare->SetCaption(BtnShapeSquare->Down() ? QStringLiteral("=") : QStringLiteral("≠")); }

// Pressing "=" gives the height the value of the width: 50 x 30 mm becomes 50 x 50, stored as 500.
// Releasing it leaves both sizes as they are and only unlinks them.
void TDlgShapeInfo::BtnShapeSquareClick()
{
    FShapeInfo->SetSquare(BtnShapeSquare->Down());
    if (BtnShapeSquare->Down()) {
        FIShapeHeight->ApplyValue(FIShapeWidth->Value());
        FShapeInfo->SetHeight(float(FIShapeHeight->Value() * 10));
    }
    ShowSquare();
    PBVorschau->update();
}

// Opens the shared fill popup on the fill object of the copy, so the popup edits that object
// directly and FillChanged has just the two blend flags to fetch. Nothing happens while the popup
// is already open.
void TDlgShapeInfo::EBShapeFillOpen()
{
    TFrmPatternFill* popup = FrmPatternFill();
    if (popup->isVisible())
        return;
    popup->ShowAt(EBShapeFill, FShapeInfo->Fill(), [this](TObject*) { FillChanged(); }, FCanMultiColor, true,
                  QString());
    // The changing flag brackets the set-up of the check boxes. If FillChanged ran between the two
    // setChecked calls, it would store the old state of CheckBox2 as BlendReverse.
    popup->SetChanging(true);
    const auto fertig = qScopeGuard([popup] { popup->SetChanging(false); });
    popup->CheckBox1()->SetCaption(QStringLiteral("von innen heraus"));
    popup->CheckBox1()->setChecked(FShapeInfo->BlendCenter());
    popup->CheckBox2()->SetCaption(QStringLiteral("Reihenfolge drehen"));
    popup->CheckBox2()->setChecked(FShapeInfo->BlendReverse());
    EnableReverse();
    popup->CheckBox1()->show();
    popup->CheckBox2()->show();
}

// The centre option needs a multi-colour fill. The reverse option also needs the centre option to
// be on and the colours not to be random, so it is disabled for a multi-colour fill with
// BlendCenter off.
void TDlgShapeInfo::EnableReverse()
{
    TFrmPatternFill* popup = FrmPatternFill();
    const TPatternFill* fill = FShapeInfo->Fill();
    const bool multi = fill->FillType() == pftMultiColor;
    popup->CheckBox1()->setEnabled(multi);
    popup->CheckBox2()->setEnabled(multi && FShapeInfo->BlendCenter() && !fill->RandomColors());
}

void TDlgShapeInfo::FillChanged()
{
    TFrmPatternFill* popup = FrmPatternFill();
    // Both flags go into the copy before EnableReverse, which reads BlendCenter from there and not
    // from the check box.
    FShapeInfo->SetBlendCenter(popup->CheckBox1()->Checked());
    FShapeInfo->SetBlendReverse(popup->CheckBox2()->Checked());
    EnableReverse();
    PBVorschau->update();
    EBShapeFill->update();
}
