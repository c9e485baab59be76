/*
 * Runs one modal dialog that edits a clone of a picture and its effect chain, writing back to the
 * caller only on acceptance. Begin clones the picture and fills the panels, the mouse and panel
 * callbacks change the clone, and Finish assigns it back or drops it. Each change marks the kept
 * preview image FShown as stale and requests a paint. The paint box then calls PreparePreview,
 * which runs the effects once, and PBBildPaint, which copies the result. Panels, FAktEffekt and
 * FOrgBitmap hold plain pointers into the clone, so they must be let go before it is destroyed.
 */
#include "pictures/ui/BildQuelleDlg.h"

#include "foundation/settings/ExtClipboard.h"
#include "pictures/BildStufen.h"
#include "pictures/ImageInfos.h"
#include "pictures/effects/EffektServices.h"
#include "pictures/ui/BildQuelleFrames.h"
#include "pictures/ui/DragablePanelGroups.h"
#include "pictures/ui/EffektFrames.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/PercentText.h"
#include "platform/vcl/ScreenCursor.h"
#include "platform/vcl/SwitchedOff.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/InfoLabel.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/MyUpDown.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

// The preview's paint box: it paints and reports the mouse through the dialog.
class TPicturePreview : public QWidget {
public:
    TPicturePreview(TDlgBildQuelle* Dialog, QWidget* Parent) : QWidget(Parent), FDialog(Dialog)
    {
        // Moves must arrive with no button pressed as well: hovering chooses the frame's hit area
        // and cursor, and a colour pick follows the mouse before any click.
        setMouseTracking(true);
        setAccessibleName(QStringLiteral("Bildvorschau"));
        DimWhenSwitchedOff(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The picture is computed before the painter starts: the effect chain lets pending events
        // through, among them a paint of this box.
        Guard([&] { FDialog->PreparePreview(); });
        QPainter canvas(this);
        Guard([&] { FDialog->PBBildPaint(canvas); });
    }
    void mousePressEvent(QMouseEvent* E) override
    {
        const QPoint p = E->position().toPoint();
        Guard([&] { FDialog->PBBildMouseDown(E->button(), E->buttons(), p.x(), p.y()); });
    }
    void mouseMoveEvent(QMouseEvent* E) override
    {
        const QPoint p = E->position().toPoint();
        Guard([&] { FDialog->PBBildMouseMove(E->buttons(), p.x(), p.y()); });
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        const QPoint p = E->position().toPoint();
        Guard([&] { FDialog->PBBildMouseUp(E->button(), p.x(), p.y()); });
    }

private:
    template <class F>
    static void Guard(F&& Fn)
    {
        // An exception must not travel out of a Qt event handler into the event loop, so it ends
        // here. The handler is called inside the catch block, while the exception is still the
        // current one.
        try {
            Fn();
        } catch (...) {
            HandleControlException();
        }
    }
    // Not owned. The dialog owns this box through its scroll area, so it outlives every call made
    // here.
    TDlgBildQuelle* FDialog;
};

namespace {

std::unique_ptr<TDlgBildQuelle>& GlobalPictureDialog()
{
    // Built on the first call and kept between runs, so the form's widgets are created once and
    // Begin has to reset all state that belongs to a run.
    static std::unique_ptr<TDlgBildQuelle> dialog;
    return dialog;
}

bool ClipboardHasPicture()
{
    // Qt may return null when the clipboard offers nothing, hence the test before hasImage(). The
    // program's own clipboard formats are asked as a second source.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return (data && data->hasImage()) || ExtClipboard()->HasGraphic();
}

} // namespace

TDlgBildQuelle* PictureDialog()
{
    auto& dialog = GlobalPictureDialog();
    if (!dialog)
        dialog = std::make_unique<TDlgBildQuelle>();
    return dialog.get();
}

// Widgets have to be destroyed while the QApplication still exists, so the form should be dropped
// here and not left to static destruction at exit. A later PictureDialog() would build a new form.
void DonePictureDialog() { GlobalPictureDialog().reset(); }

// ================================================================ creation

TDlgBildQuelle::TDlgBildQuelle(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Informationen zum Bild:"));
    // The customised title bar has a title but no close button, which matches closeEvent and
    // reject: a run ends through the two buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    setFont(tahoma);

    auto* form = new QHBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    // ---- the preview side
    auto* left = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->setContentsMargins(6, 2, 6, 2);
    top->addWidget(new QLabel(QStringLiteral("Anzeige:"), this));
    RBOriginal = new TMyRadioButton(this);
    RBOriginal->SetCaption(QStringLiteral("Originalbild"));
    RBOriginal->setChecked(true);
    RBEffekt = new TMyRadioButton(this);
    RBEffekt->SetCaption(QStringLiteral("Ausgewählter Filter/Effekt"));
    RBAusgabe = new TMyRadioButton(this);
    RBAusgabe->SetCaption(QStringLiteral("Endgültiges Bild"));
    top->addWidget(RBOriginal);
    top->addWidget(RBEffekt);
    top->addWidget(RBAusgabe);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Zoom:"), this));
    TxtZoom = new TInfoLabel(this);
    TxtZoom->setAccessibleName(QStringLiteral("Zoom"));
    TxtZoom->setMinimumWidth(44);
    top->addWidget(TxtZoom);
    UDZoom = new TMyUpDown(this);
    // The position is the zoom in percent, from 100 to 1000, and reaches FZoom divided by 100.
    UDZoom->SetMin(100);
    UDZoom->SetMax(1000);
    UDZoom->SetIncrement(10);
    UDZoom->SetPosition(100);
    UDZoom->SetThousands(false);
    UDZoom->setToolTip(QStringLiteral("Ändert die Vergrößerung\r\ndes angezeigten Bildes"));
    UDZoom->setAccessibleName(QStringLiteral("Vergrößerung"));
    top->addWidget(UDZoom);
    left->addLayout(top);
    SBBild = new QScrollArea(this);
    SBBild->setFrameShape(QFrame::NoFrame);
    // The scroll area must not stretch the paint box, because ApplyZoom sets its size from the
    // viewport and the zoom.
    SBBild->setWidgetResizable(false);
    // Created without a parent because setWidget reparents the box and takes ownership of it.
    PBBild = new TPicturePreview(this, nullptr);
    SBBild->setWidget(PBBild);
    left->addWidget(SBBild, 1);
    form->addLayout(left, 1);

    // ---- the effect side
    auto* rightPanel = new QWidget(this);
    rightPanel->setFixedWidth(320);
    auto* right = new QVBoxLayout(rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    auto* titel = new QHBoxLayout;
    titel->setContentsMargins(6, 2, 6, 2);
    auto* label1 = new QLabel(QStringLiteral("Filter/Effekte:"), rightPanel);
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);
    titel->addWidget(label1);
    auto* label2 = new QLabel(QStringLiteral("(Verwendung: von oben nach unten)"), rightPanel);
    QFont small = label2->font();
    small.setPixelSize(11);
    label2->setFont(small);
    titel->addWidget(label2, 1);
    BtnAddEffekt = new TImgSpeedBtn(rightPanel);
    BtnAddEffekt->SetFlat(true);
    BtnAddEffekt->SetCaption(QStringLiteral("+"));
    BtnAddEffekt->SetHint(QStringLiteral("Filter / Effekt hinzufügen ..."));
    BtnAddEffekt->setAccessibleName(QStringLiteral("Filter / Effekt hinzufügen"));
    BtnAddEffekt->setFixedSize(26, 24);
    titel->addWidget(BtnAddEffekt);
    right->addLayout(titel);
    DPGEffekte = new TDragablePanelGroup(rightPanel);
    QFont header(QStringLiteral("Tahoma"));
    header.setPixelSize(ScaleToDpi(13));
    header.setBold(true);
    DPGEffekte->SetHeaderFont(header);
    right->addWidget(DPGEffekte, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 4, 6, 6);
    // The kind brings its picture and modal result, and its own caption: the captions come after it.
    BtnUebernehmen = new TImgButton(rightPanel);
    BtnUebernehmen->SetKind(bkYes);
    BtnUebernehmen->setText(QStringLiteral("Übernehmen"));
    BtnVerwerfen = new TImgButton(rightPanel);
    BtnVerwerfen->SetKind(bkNo);
    BtnVerwerfen->setText(QStringLiteral("Verwerfen"));
    BtnVerwerfen->SetModalResult(0); // its handler closes the form, after asking
    buttons->addStretch();
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    right->addLayout(buttons);
    form->addWidget(rightPanel);

    PMAddEffekt = new QMenu(this);
    // Each menu action carries its effect code as data, and this one callback turns the code into
    // an effect for the whole menu.
    TBildFilterBasis::CreatePopupMenu(PMAddEffekt, [this](QAction* Item) { EffektMenuClick(Item->data().toInt()); });

    DlgDeleteFilter = std::make_unique<TExtDialog>(this);
    DlgDeleteFilter->Title = QStringLiteral("Filter / Effekt entfernen?");
    DlgDeleteFilter->Info = {QStringLiteral("Soll der Filter / Effekt"), QStringLiteral("\"%s\""),
                             QStringLiteral("wirklich entfernt werden?")};
    DlgDeleteFilter->DialogType = mtConfirmation;
    DlgDeleteFilter->SetBtnSystem({mbYes, mbNo});
    DlgDeleteFilter->SetBtnDefault(2);
    DlgDeleteFilter->SymbolIndex = 5;
    DlgDeleteFilter->Position = poActiveCenter;
    DlgDoCancel = std::make_unique<TExtDialog>(this);
    DlgDoCancel->Title = QStringLiteral("Eingaben verwerfen?");
    DlgDoCancel->Info = {QStringLiteral("Sollen die Eingaben bzw. Änderungen verworfen werden?")};
    DlgDoCancel->DialogType = mtConfirmation;
    DlgDoCancel->SetBtnSystem({mbYes, mbNo});
    DlgDoCancel->SetBtnDefault(2);
    DlgDoCancel->SymbolIndex = 4;
    DlgDoCancel->Position = poActiveCenter;

    // The fixed frames and the panel group.
    FFraBFOriginal = new TFraBFOriginal;
    FFraBFOriginal->OnImageChanged = [this](TObject*) { OriginalImageChanged(); };
    FFraBFOriginal->OnPropsChanged = [this](TObject*) { EffektChanged(); };
    FFraBFAusgabe = new TFraBFAusgabe;
    // The two fixed frames form the ends of the group and the effect panels lie between them. The
    // index arithmetic in EffektMenuClick and PanelDraged depends on this layout.
    DPGEffekte->Init(FFraBFOriginal, QStringLiteral("Originalbild"), FFraBFAusgabe, QStringLiteral("Ausgabebild"));
    DPGEffekte->OnPanelSelected = [this](TObject*, TDragablePanel* p) { PanelSelected(p); };
    DPGEffekte->OnPanelCanDeleted = [this](TObject*, TDragablePanel* p, bool& a) { PanelCanDelete(p, a); };
    DPGEffekte->OnPanelDelete = [this](TObject*, TDragablePanel* p) { PanelDelete(p); };
    DPGEffekte->OnPanelDraged = [this](TObject*, TDragablePanel* p) { PanelDraged(p); };

    RBOriginal->OnClick = [this](TObject*) { SetShowImage(siOriginal); };
    RBEffekt->OnClick = [this](TObject*) { SetShowImage(siEffekt); };
    RBAusgabe->OnClick = [this](TObject*) { SetShowImage(siAusgabe); };
    const auto zoomChanged = [this](TObject*) {
        // A position of 250 gives a factor of 2.5. ApplyZoom then resizes the box and makes the
        // preview stale.
        FZoom = UDZoom->Position() / 100.0;
        ApplyZoom();
    };
    UDZoom->OnChange = zoomChanged;
    BtnAddEffekt->OnClick = [this](TObject*) {
        PMAddEffekt->popup(BtnAddEffekt->mapToGlobal(QPoint(0, BtnAddEffekt->height() + 2)));
    };
    BtnUebernehmen->OnClick = [this](TObject*) { done(mrYes); };
    BtnVerwerfen->OnClick = [this](TObject*) { BtnVerwerfenClick(); };
    // The clipboard watch stands in for the clipboard viewer chain.
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (FImageInfos)
            FFraBFOriginal->BtnBQZwAblage->setEnabled(ClipboardHasPicture());
    });
    resize(922, 630);
}

TDlgBildQuelle::~TDlgBildQuelle()
{
    // Reached with a working copy only if a run was never finished. The panels go first because
    // they point at its effects, and the child widgets would otherwise outlive it: members are
    // destroyed before the QWidget base deletes its children.
    if (FImageInfos)
        DPGEffekte->Clear();
}

// ================================================================ a run

bool TDlgBildQuelle::Execute(TImageInfos* ImageInfos, bool Seriendruck)
{
    // The method is static and works on the shared form. exec() returns the value given to done(),
    // which Finish compares with mrYes.
    TDlgBildQuelle* dialog = PictureDialog();
    dialog->Begin(ImageInfos, Seriendruck);
    return dialog->Finish(dialog->exec());
}

void TDlgBildQuelle::Begin(TImageInfos* ImageInfos, bool Seriendruck)
{
    // Only the pointer is kept until Finish assigns to it, so the caller's object must live
    // through the whole run.
    FTarget = ImageInfos;
    FSeriendruck = Seriendruck;
    FZoom = 1.0;
    UDZoom->SetPosition(100);
    FFraBFOriginal->BtnBQZwAblage->setEnabled(ClipboardHasPicture());
    FImageInfos = ImageInfos->Clone();
    TBF_OriginalBild* quelle = FImageInfos->OriginalBild();
    // UpdateBitmapInfo reads the edit bitmap, so this has to be set before it. Finish takes it
    // away again before the copy is assigned back.
    quelle->SetEditBitmap(quelle->GetOrgBitmap());
    UpdateBitmapInfo();
    ApplyZoom();
    DPGEffekte->FirstPanel()->SetData(quelle);
    DPGEffekte->LastPanel()->SetData(FImageInfos->AusgabeBild());
    FFraBFOriginal->SetValues(quelle, Seriendruck);
    FFraBFAusgabe->SetValues(FImageInfos->AusgabeBild(), Seriendruck);
    DPGEffekte->LastPanel()->ClientResized();
    FFraBFAusgabe->CPFuellung->setEnabled(Seriendruck && quelle->BildQuelle() == bqSerDru);
    BuildEffektPanels();
    RBEffekt->setEnabled(FImageInfos->Count() > 0);
    FAktEffekt = nullptr;
    // Cleared by hand because SetShowImage returns early when the last run ended in the same view,
    // and the old picture would then stay on display.
    FShownValid = false;
    // With a loaded picture the run opens on the final image, otherwise on the source view.
    SetShowImage(quelle->MemImage() ? siAusgabe : siOriginal);
    // Reset after the frames and panels are filled, since their change callbacks lead to
    // EffektChanged and would otherwise count as edits by the user.
    FChanged = false;
    setResult(0);
}

bool TDlgBildQuelle::Finish(int32_t ModalResult)
{
    // A pick still under way is ended while the working copy exists: releasing the picker button
    // gives the effect its colour, and SetPickEffekt then invalidates the copy.
    SetPickEffekt(nullptr);
    // Runs on both ways out, also when an exception leaves the method. The panels are cleared
    // before FImageInfos is reset because their data points at effects it owns.
    const auto cleanup = qScopeGuard([this] {
        DPGEffekte->Clear();
        FAktEffekt = nullptr;
        FOrgBitmap = nullptr;
        FShownValid = false;
        FImageInfos.reset();
        FTarget = nullptr;
    });
    TBF_OriginalBild* quelle = FImageInfos->OriginalBild();
    quelle->SetEditBitmap(nullptr);
    if (ModalResult != mrYes)
        return false;
    // The two fixed frames hand their values to the copy only on acceptance. This must precede
    // Assign, or their last inputs would be missing from the caller's picture.
    FFraBFOriginal->GetValues(quelle);
    FFraBFAusgabe->GetValues(FImageInfos->AusgabeBild());
    FTarget->Assign(FImageInfos.get());
    // The registry is updated after Assign so that it sees the edited picture and not the former
    // one.
    if (FSeriendruck)
        SerDruckImages().Update(FTarget);
    return true;
}

// A close request from the window system is refused, as it would bypass the question about unsaved
// changes.
void TDlgBildQuelle::closeEvent(QCloseEvent* Event) { Event->ignore(); }

void TDlgBildQuelle::BtnVerwerfenClick()
{
    // The question appears only after a change. Any answer other than yes keeps the dialog open
    // with all inputs.
    if (FChanged && DlgDoCancel->Execute() != mrYes)
        return;
    done(mrNo);
}

// ================================================================ effects and panels

void TDlgBildQuelle::EffektMenuClick(int32_t Code)
{
    // Codes outside the effect range are ignored, so the cast to TBildFilterTyp below meets effect
    // codes only. A call outside a run has no copy to extend.
    if (!FImageInfos || Code < FirstEffektCode || Code > LastEffektCode)
        return;
    TBildFilterBasis* effekt = FImageInfos->AddEffekt(TBildFilterTyp(Code));
    AddEffektPanel(effekt);
    // The new effect's panel lies just before the output panel. With three effects there are five
    // panels, and index 5 - 2 = 3 is the third effect.
    DPGEffekte->SetCurrentPanel(DPGEffekte->GetPanel(DPGEffekte->Count() - 2));
    InvalidatePicture();
    FChanged = true;
}

void TDlgBildQuelle::AddEffektPanel(TBildFilterBasis* Effekt)
{
    auto* frame = new TFraBFEffekt(Effekt->FilterTyp());
    // An effect without parameters gets a bare frame: no callbacks are connected and no values are
    // passed to it.
    if (frame->HasParameters()) {
        frame->OnChanged = [this](TObject*) { EffektChanged(); };
        if (frame->HasColorPicker())
            frame->OnColorPicker = [this](QWidget*, TImgSpeedBtn* b, TKalColorBox* c, TBildFilterBasis* e) {
                ColorPickerRequest(b, c, e);
            };
        frame->SetValues(Effekt);
    }
    TDragablePanel* panel = DPGEffekte->AddPanel(frame);
    panel->SetCaption(EffektCaption(Effekt->FilterTyp()));
    // The plain pointer is how the selection, delete and drag callbacks find the effect again. The
    // effect stays owned by the working copy.
    panel->SetData(Effekt);
}

void TDlgBildQuelle::BuildEffektPanels()
{
    for (int32_t i = 0; i < FImageInfos->Count(); ++i) {
        TBildFilterBasis* effekt = FImageInfos->GetEffekt(i);
        // Entries whose type is not an effect code get no panel.
        if (effekt->FilterTyp() >= FirstEffektCode && effekt->FilterTyp() <= LastEffektCode)
            AddEffektPanel(effekt);
    }
}

void TDlgBildQuelle::CancelPick()
{
    if (!FColorPicker)
        return;
    // Set before SetPickEffekt releases the button, because the effect takes its colour at that
    // release. An abandoned pick thus does not pass on the colour last under the mouse.
    if (FColorBox)
        FColorBox->SetGPColor(0);
    SetPickEffekt(nullptr);
}

void TDlgBildQuelle::PanelSelected(TDragablePanel* Panel)
{
    // A pick belongs to the effect it was started for, so it is abandoned before another panel
    // becomes current.
    CancelPick();
    FAktEffekt = static_cast<TBildFilterBasis*>(Panel->Data());
    if (!FAktEffekt)
        return;
    if (FAktEffekt->FilterTyp() == bft_OriginalBild) {
        // The fixed panels have no effect of their own to show, so the middle view is switched off
        // for them.
        RBEffekt->setEnabled(false);
        SetShowImage(siOriginal);
    } else if (FAktEffekt->FilterTyp() == bft_Ausgabe) {
        RBEffekt->setEnabled(false);
        SetShowImage(siAusgabe);
    } else {
        RBEffekt->setEnabled(true);
        SetShowImage(siEffekt);
        // SetShowImage does nothing when the effect view is already active. Going from one effect
        // to the next therefore has to mark the preview stale here.
        FShownValid = false;
        PBBild->update();
    }
}

void TDlgBildQuelle::PanelCanDelete(TDragablePanel* Panel, bool& Allowed)
{
    // The caption fills the placeholder in the dialog's text, and the answer goes back to the
    // panel group through Allowed. The change is noted here, at the moment the user agrees.
    Allowed = DlgDeleteFilter->ExecuteParams({Panel->Caption()}) == mrYes;
    if (Allowed)
        FChanged = true;
}

void TDlgBildQuelle::PanelDelete(TDragablePanel* Panel)
{
    CancelPick();
    auto* effekt = static_cast<TBildFilterBasis*>(Panel->Data());
    // All plain pointers to the effect are released before DeleteEffekt: the current effect here,
    // then the frame's and the panel's. Otherwise a later preview or callback could follow a
    // pointer to a removed effect.
    if (FAktEffekt == effekt)
        FAktEffekt = nullptr;
    if (auto* frame = dynamic_cast<TFraBFEffekt*>(Panel->Client()))
        frame->SetValues(nullptr);
    Panel->SetData(nullptr);
    FImageInfos->DeleteEffekt(effekt);
    InvalidatePicture();
}

void TDlgBildQuelle::PanelDraged(TDragablePanel* Panel)
{
    auto* effekt = static_cast<TBildFilterBasis*>(Panel->Data());
    if (!effekt || !FImageInfos)
        return;
    // Panel 0 is the source frame, so effect indices lie one below panel indices: a panel dropped
    // at index 3 means effect 2.
    const int32_t target = Panel->PanelIndex() - 1;
    if (target >= 0 && target < FImageInfos->Count() && FImageInfos->GetEffekt(target) == effekt)
        return; // the order stayed as it was
    FImageInfos->MoveEffekt(effekt, target);
    InvalidatePicture();
    // A new order is a change of the picture like any other.
    FChanged = true;
}

// ================================================================ preview

void TDlgBildQuelle::SetShowImage(TShowImage Value)
{
    // Returns without a repaint when the view stays the same. Callers whose picture changed within
    // one view reset FShownValid themselves.
    if (Value == FShowImage)
        return;
    // The radio button is set as well, since the view also changes through panel selection and at
    // the start of a run.
    FShowImage = Value;
    (Value == siOriginal ? RBOriginal : Value == siEffekt ? RBEffekt : RBAusgabe)->setChecked(true);
    FShownValid = false;
    PBBild->update();
}

void TDlgBildQuelle::SetPickEffekt(TBildFilterBasis* Effekt)
{
    // The ending branch works only while a picker button is held. FColorPicker is cleared before
    // the release, so that code running on the release finds no pick under way.
    if (!Effekt && FColorPicker) {
        QPointer<TImgSpeedBtn> button = FColorPicker;
        FColorPicker = nullptr;
        button->SetDown(false);
        // The button-up rule gave the effect its colour.
        if (FImageInfos)
            InvalidatePicture();
    }
    FColPickEffekt = Effekt;
    // The final picture cannot be chosen during a pick.
    RBAusgabe->setEnabled(FColPickEffekt == nullptr);
    // Starting or ending a pick switches the effect view between the picture before and after the
    // effect, so the kept image no longer fits.
    FShownValid = false;
}

void TDlgBildQuelle::UpdateBitmapInfo()
{
    FOrgBitmap = FImageInfos->OriginalBild()->EditBitmap();
    if (!FOrgBitmap)
        return;
    // The frame and the scale are in pixels of the whole picture, also when the stage holds a cut-out.
    FBmpWidth = int32_t(FOrgBitmap->GetWidth());
    FBmpHeight = int32_t(FOrgBitmap->GetHeight());
    const TBF_OriginalBild* quelle = FImageInfos->OriginalBild();
    const TRect cut = quelle->Ausschnitt();
    // The stored cut-out counts only when the whole picture is not in use and the rectangle has a
    // positive width and height. An empty one such as 0, 0, 0, 0 gives a frame around the whole
    // picture.
    if (!quelle->Komplett() && cut.Right > cut.Left && cut.Bottom > cut.Top)
        FBmpRect = cut;
    else
        FBmpRect = TRect(0, 0, FBmpWidth, FBmpHeight);
}

void TDlgBildQuelle::ApplyZoom()
{
    // The box is made small first, so that scroll bars needed by its former size do not narrow the
    // viewport measured next.
    PBBild->setGeometry(4, 4, 100, 100);
    const QSize view = SBBild->viewport()->size();
    // The 8 pixels are the margin of 4 on both sides. A viewport 608 wide at zoom 1.5 gives (608 -
    // 8) * 1.5 = 900. The lower bound of 1 keeps the box from becoming empty in a tiny window.
    const int32_t w = int32_t(Round((view.width() - 8) * FZoom));
    const int32_t h = int32_t(Round((view.height() - 8) * FZoom));
    PBBild->setGeometry(4, 4, std::max(1, w), std::max(1, h));
    TxtZoom->SetCaption(PercentText(Round(FZoom * 100)));
    FShownValid = false;
    PBBild->update();
}

void TDlgBildQuelle::InvalidatePicture()
{
    FImageInfos->Invalidate();
    FShownValid = false;
    PBBild->update();
}

void TDlgBildQuelle::EffektChanged()
{
    InvalidatePicture();
    FChanged = true;
}

void TDlgBildQuelle::OriginalImageChanged()
{
    // The cached output goes first, then the bitmap pointer, size and frame are read again,
    // because FOrgBitmap and the mouse scale still describe the former source.
    FImageInfos->Invalidate();
    UpdateBitmapInfo();
    FFraBFAusgabe->CPFuellung->setEnabled(FImageInfos->OriginalBild()->BildQuelle() == bqSerDru);
    FShownValid = false;
    PBBild->update();
    FChanged = true;
}

TGPBitmap* TDlgBildQuelle::PreviewBitmap()
{
    switch (FShowImage) {
    case siOriginal:
        return FOrgBitmap;
    case siEffekt: {
        const TScreenCursor wait;
        // During a pick the effect's input is shown, so that colours are taken from the picture
        // the effect will work on and not from its result.
        if (FColPickEffekt)
            return FImageInfos->GetBitmapBefore(FColPickEffekt);
        return FImageInfos->GetEffektBitmap(FAktEffekt);
    }
    case siAusgabe: {
        const TScreenCursor wait;
        return FImageInfos->GetOutBitmap();
    }
    }
    return nullptr;
}

void TDlgBildQuelle::PreparePreview()
{
    const QRect client(QPoint(0, 0), PBBild->size());
    // Nothing is computed while the kept image is valid and has the box's size. FPreparing stops a
    // paint that arrives during the effect chain from starting the chain a second time.
    if (!FImageInfos || FPreparing || (FShownValid && FShown.size() == client.size()))
        return;
    FPreparing = true;
    // The flag is also lowered when an effect throws. FShownValid then stays false, and the next
    // paint tries again.
    const auto done = qScopeGuard([this] { FPreparing = false; });
    // The picture is drawn once into the kept image; repaints copy it.
    TGPBitmap* bitmap = PreviewBitmap();
    QImage shown(client.size(), QImage::Format_ARGB32);
    shown.fill(palette().color(QPalette::Window));
    QRect drawn;
    bool has = false;
    {
        // The inner block ends the painter before the image is handed to FShown.
        QPainter painter(&shown);
        has = PaintPreviewPicture(painter, PreviewArea(client, bitmap), bitmap, drawn, nullptr);
    }
    FShown = shown;
    {
        // Position and scale are recorded for the source view only, the one view in which the
        // cut-out frame is drawn and dragged.
        if (FShowImage == siOriginal) {
            // The right and bottom edges are left plus width and top plus height, one more than
            // QRect::right() and bottom() return, so differences give the full size.
            FPicRect = TRect(drawn.left(), drawn.top(), drawn.left() + drawn.width(), drawn.top() + drawn.height());
            if (has && drawn.width() > 0 && drawn.height() > 0) {
                // Picture pixels per preview pixel: 1600 pixels drawn 400 wide give 4. Without a
                // drawn picture both factors become 0, which PicturePoint takes as "no position".
                FFaktorX = double(FBmpWidth) / drawn.width();
                FFaktorY = double(FBmpHeight) / drawn.height();
            } else
                FFaktorX = FFaktorY = 0;
        }
        FShownValid = true;
    }
}

QRect TDlgBildQuelle::PreviewArea(const QRect& Client, TGPBitmap* Bitmap) const
{
    const double w = Bitmap ? Bitmap->GetWidth() : 0, h = Bitmap ? Bitmap->GetHeight() : 0;
    if (w <= 0 || h <= 0 || Client.isEmpty())
        return Client;
    // Fitted into the box, but never larger than the zoom makes the picture's own pixels: at 100 % a small
    // picture shows at its own size, centred.
    const double scale = std::min({Client.width() / w, Client.height() / h, FZoom});
    const QSize size(std::max(1, int32_t(Round(w * scale))), std::max(1, int32_t(Round(h * scale))));
    return QRect(QPoint(Client.x() + (Client.width() - size.width()) / 2,
                        Client.y() + (Client.height() - size.height()) / 2),
                 size);
}

void TDlgBildQuelle::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // The preview fills the scroll box, whose size is known only now that the dialog is laid out.
    ApplyZoom();
}

void TDlgBildQuelle::PBBildPaint(QPainter& Canvas)
{
    // A paint nested in a running computation draws nothing, as FShown is not ready for the new
    // state.
    if (!FImageInfos || FPreparing)
        return;
    Canvas.drawImage(0, 0, FShown);
    // The frame is drawn over the copy and never into FShown, so dragging it costs no new effect
    // run.
    if (FShowImage == siOriginal && FOrgBitmap && !FImageInfos->OriginalBild()->Komplett()) {
        Canvas.setPen(QPen(QColor(255, 0, 0), 3));
        Canvas.setBrush(Qt::NoBrush);
        const TRect f = FrameInPreview();
        // While a new frame is being drawn its right edge may lie left of its left edge, so the
        // rectangle is normalised for painting only.
        Canvas.drawRect(QRect(QPoint(f.Left, f.Top), QPoint(f.Right, f.Bottom)).normalized());
    }
}

TRect TDlgBildQuelle::FrameInPreview() const
{
    // Guards the divisions below when no picture size is known.
    if (FBmpWidth <= 0 || FBmpHeight <= 0)
        return TRect();
    const double w = FPicRect.Right - FPicRect.Left, h = FPicRect.Bottom - FPicRect.Top;
    // The reverse of PicturePoint. With 1600 pixels drawn 400 wide from x 0, a left edge at 400
    // gives 400 / 1600 * 400 = 100.
    return TRect(int32_t(Round(FBmpRect.Left / double(FBmpWidth) * w)) + FPicRect.Left,
                 int32_t(Round(FBmpRect.Top / double(FBmpHeight) * h)) + FPicRect.Top,
                 int32_t(Round(FBmpRect.Right / double(FBmpWidth) * w)) + FPicRect.Left,
                 int32_t(Round(FBmpRect.Bottom / double(FBmpHeight) * h)) + FPicRect.Top);
}

bool TDlgBildQuelle::PicturePoint(int32_t X, int32_t Y, int32_t& BX, int32_t& BY) const
{
    if (FFaktorX <= 0 || FFaktorY <= 0)
        return false;
    // With a factor of 4 and the picture starting at y 37, a mouse at y 137 gives (137 - 37) * 4 =
    // 400. The result is not limited to the picture: points beside it give values below 0 or above
    // its size.
    BX = int32_t(Round((X - FPicRect.Left) * FFaktorX));
    BY = int32_t(Round((Y - FPicRect.Top) * FFaktorY));
    return true;
}

QRect TDlgBildQuelle::VisiblePreview() const
{
    const QSize view = SBBild->viewport()->size();
    const int32_t w = std::min(PBBild->width(), view.width());
    const int32_t h = std::min(PBBild->height(), view.height());
    // The scroll positions are the origin in the box's own coordinates. A box 900 wide in a
    // viewport of 600, scrolled by 200, is visible from x 200 to 799.
    return QRect(SBBild->horizontalScrollBar()->value(), SBBild->verticalScrollBar()->value(), w, h);
}

// ================================================================ preview mouse

void TDlgBildQuelle::PBBildMouseDown(Qt::MouseButton, Qt::MouseButtons Buttons, int32_t X, int32_t Y)
{
    if (FColorPicker || FShowImage != siOriginal || !FImageInfos)
        return;
    int32_t bx = 0, by = 0;
    if (!PicturePoint(X, Y, bx, by))
        return;
    // Outside a pick these hold picture pixels, during a pick they hold box pixels.
    // ColorPickerRequest resets them when the meaning changes.
    FMouseX = bx;
    FMouseY = by;
    if (!FImageInfos->OriginalBild()->Komplett() && (Buttons & Qt::RightButton)) {
        // The right button starts a new frame as a single point, which the following moves
        // stretch. A left press changes nothing here, since the hit area was already found while
        // hovering.
        FBmpRect = TRect(bx, by, bx, by);
        PBBild->update();
        PBBild->setCursor(Qt::ClosedHandCursor);
    }
}

void TDlgBildQuelle::PBBildMouseMove(Qt::MouseButtons Buttons, int32_t X, int32_t Y)
{
    if (!FImageInfos)
        return;
    if (FColorPicker) {
        if (X == FMouseX && Y == FMouseY)
            return;
        // Only the visible part that FShown covers can be picked from. This test also keeps
        // pixelColor below within the image.
        if (!VisiblePreview().contains(X, Y) || X < 0 || Y < 0 || X >= FShown.width() || Y >= FShown.height()) {
            PBBild->unsetCursor();
            if (FColorBox)
                FColorBox->SetInnerColor(clNone);
            // No point inside the box equals -1, so the next move back inside is handled even at
            // the old position.
            FMouseX = FMouseY = -1;
            return;
        }
        PBBild->setCursor(Qt::CrossCursor);
        const QColor shown = FShown.pixelColor(X, Y);
        if (FColorBox) {
            // TColor holds red in the lowest byte: red 255, green 128 and blue 0 give 255 + 128 *
            // 256 = 33023.
            FColorBox->SetInnerColor(TColor(shown.red() | (shown.green() << 8) | (shown.blue() << 16)));
            FColorBox->repaint();
        }
        FMouseX = X;
        FMouseY = Y;
        return;
    }
    if (FShowImage != siOriginal)
        return;
    int32_t bx = 0, by = 0;
    if (!PicturePoint(X, Y, bx, by))
        return;
    if (FImageInfos->OriginalBild()->Komplett()) {
        PBBild->unsetCursor();
        return;
    }
    if (Buttons & Qt::RightButton) {
        // Only the far corner follows the mouse. It may pass the start point or leave the picture
        // until PBBildMouseUp puts the edges in order.
        FBmpRect.Right = bx;
        FBmpRect.Bottom = by;
        PBBild->update();
    } else if ((Buttons & Qt::LeftButton) && FHitArea != haNoHit) {
        // Steps are measured from the previous move, as the reference point advances below.
        // FHitArea stays fixed during the drag because only the hover branch sets it.
        const int32_t dx = bx - FMouseX, dy = by - FMouseY;
        // The frame stays on the picture: 1 at the left and top, the picture's size at the right
        // and bottom.
        const int32_t w = FBmpWidth, h = FBmpHeight;
        TRect& r = FBmpRect;
        const auto top = [&] { r.Top = std::max(r.Top + dy, 1); };
        // A left edge at 50 moved by -80 would be -30 and stops at 1.
        const auto left = [&] { r.Left = std::max(r.Left + dx, 1); };
        const auto right = [&] { r.Right = std::min(r.Right + dx, w); };
        const auto bottom = [&] { r.Bottom = std::min(r.Bottom + dy, h); };
        switch (FHitArea) {
        case haTLeft: top(); left(); break;
        case haTop: top(); break;
        case haTRight: top(); right(); break;
        case haLeft: left(); break;
        case haCenter:
            // Each axis moves only if both edges stay within the limits, so the frame keeps its
            // size. A step that would cross a limit is dropped for that axis, while the other may
            // still move.
            if (r.Left + dx >= 1 && r.Right + dx <= w) {
                r.Left += dx;
                r.Right += dx;
            }
            if (r.Top + dy >= 1 && r.Bottom + dy <= h) {
                r.Top += dy;
                r.Bottom += dy;
            }
            break;
        case haRight: right(); break;
        case haBLeft: bottom(); left(); break;
        case haBottom: bottom(); break;
        case haBRight: bottom(); right(); break;
        default: break;
        }
        if (dx != 0 || dy != 0)
            PBBild->update();
        FMouseX = bx;
        FMouseY = by;
    } else {
        // The test runs in box pixels, so the grab zones stay equally wide on screen whatever the
        // scale of the picture.
        FHitArea = RectHitArea(FrameInPreview(), X, Y, 3, 5);
        switch (FHitArea) {
        case haTLeft:
        case haBRight: PBBild->setCursor(Qt::SizeFDiagCursor); break;
        case haTop:
        case haBottom: PBBild->setCursor(Qt::SizeVerCursor); break;
        case haTRight:
        case haBLeft: PBBild->setCursor(Qt::SizeBDiagCursor); break;
        case haLeft:
        case haRight: PBBild->setCursor(Qt::SizeHorCursor); break;
        case haCenter: PBBild->setCursor(Qt::SizeAllCursor); break;
        default:
            // The closed hand set by a right press is left in place here.
            if (PBBild->cursor().shape() != Qt::ClosedHandCursor)
                PBBild->unsetCursor();
            break;
        }
    }
}

void TDlgBildQuelle::PBBildMouseUp(Qt::MouseButton Button, int32_t, int32_t)
{
    if (!FImageInfos)
        return;
    if (FColorPicker) {
        // A pick is completed by the left button; releasing another one leaves it running.
        if (Button != Qt::LeftButton)
            return;
        PBBild->unsetCursor();
        // Releases the picker button, at which point the effect takes its colour, and marks the
        // preview stale. The repaint then shows the effect's result at once.
        SetPickEffekt(nullptr);
        PBBild->repaint();
        return;
    }
    if (FShowImage != siOriginal)
        return;
    // Ordered, and inside the picture however far the mouse went.
    TRect r = OrderedRect(FBmpRect);
    r.Left = std::clamp(r.Left, 0, FBmpWidth);
    r.Right = std::clamp(r.Right, 0, FBmpWidth);
    r.Top = std::clamp(r.Top, 0, FBmpHeight);
    r.Bottom = std::clamp(r.Bottom, 0, FBmpHeight);
    // In a picture of 1600 by 900, a frame dragged from (500, 300) to (-20, 100) becomes left 0,
    // top 100, right 500, bottom 300.
    FBmpRect = r;
    FImageInfos->OriginalBild()->SetAusschnitt(FBmpRect);
    // The cut-out affects the output and the effects but not the source view, so FShown stays
    // valid here and only the frame is painted anew. Switching the view computes the picture
    // again.
    FImageInfos->Invalidate();
    PBBild->setCursor(Qt::ArrowCursor);
    PBBild->update();
}

void TDlgBildQuelle::ColorPickerRequest(TImgSpeedBtn* Button, TKalColorBox* ColorBox, TBildFilterBasis* Effekt)
{
    // Only one button can hold the pick. The former one is released with FColorPicker already
    // cleared, so its release is not taken for the end of the new pick.
    if (FColorPicker && Button != FColorPicker) {
        QPointer<TImgSpeedBtn> other = FColorPicker;
        FColorPicker = nullptr;
        other->SetDown(false);
    }
    FColorPicker = Button;
    FColorBox = ColorBox;
    FMouseX = FMouseY = -1;
    // Called last because SetPickEffekt looks at FColorPicker: with a null Effekt it ends the pick
    // and releases the button just stored.
    SetPickEffekt(Effekt);
}

void TDlgBildQuelle::keyPressEvent(QKeyEvent* Event)
{
    // Escape ends a running pick and is otherwise swallowed, so it never reaches QDialog, where it
    // would mean reject().
    if (Event->key() == Qt::Key_Escape) {
        if (FColPickEffekt) {
            SetPickEffekt(nullptr);
            PBBild->repaint();
        }
        return; // the form has no cancel button
    }
    QDialog::keyPressEvent(Event);
}
