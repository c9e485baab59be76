/*
 * Shows one layer as a foldable frame: a header with switches for visibility and printing, the
 * list of its fields, and a strip for dragging the height. A dialog further down asks what becomes
 * of the fields when a layer is deleted. SetLayer comes first, as the menu handlers use FLayer
 * without a check. The list is only a copy of the layer in reverse order, so the methods that move
 * fields refill it afterwards. Links to the rest of the program run through LayerFrameHooks,
 * AktLayers and GlobalUndoRedo, which are tested before use because they may be unset.
 */
#include "workspace/dialogs/LayerFrame.h"

#include "document/fields/FeldBasis.h"
#include "document/layout/Layers.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/panels/KalPanel.h"
#include "workspace/dialogs/DlgFragen.h"
#include "workspace/undo/UndoRedoStuff.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

TLayerFrameHooks LayerFrameHooks;

namespace {

constexpr int32_t KopfHoehe = 32;
constexpr int32_t MinHoehe = 80;

// The pictures of the switches and of the fold button.
int32_t SchalterBild(bool Sichtbar, bool Wert)
{
    // The first index picks the switch, the second its state, so SchalterBild(true, false) yields
    // the hidden picture and SchalterBild(false, false) the not-printable one.
    static const char* const namen[2][2] = {{"tagora-layer-not-printable", "tagora-layer-printable"},
                                            {"tagora-layer-hidden", "tagora-layer-visible"}};
    return ThemeImageIndex(QString::fromLatin1(namen[Sichtbar][Wert]), 22);
}
void FaltBild(TImgButton* Btn, bool Closed)
{
    // Arrow and hint show what a click will do, not the present state: a folded frame gets the
    // downward arrow and "Aufklappen".
    const int32_t bild =
        ThemeImageIndex(Closed ? QStringLiteral("pan-down-symbolic") : QStringLiteral("pan-up-symbolic"), 16);
    Btn->SetImages(false, ThemeImages(16), nullptr, bild, bild);
    Btn->SetHint(Closed ? QStringLiteral("Aufklappen") : QStringLiteral("Zuklappen"));
    Btn->update();
}

void Record(const QString& Text, int32_t SeitenID, TLayer* Layer)
{
    // Without an undo list the change still goes ahead, just without a step.
    if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoLayerChanged(Text, SeitenID, Layer, true);
}

} // namespace

TFraLayer::TFraLayer(QWidget* Parent) : QWidget(Parent)
{
    resize(451, 160);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    PnLayer = new TKalPanel(this);
    PnLayer->setFixedHeight(KopfHoehe);
    auto* kopf = new QHBoxLayout(PnLayer);
    kopf->setContentsMargins(2, 0, 2, 0);
    BtnSichtbar = new TImgSpeedBtn(PnLayer);
    // Each switch has a group of its own, so pressing one does not release the other, and
    // AllowAllUp lets a lone button in its group come up again.
    BtnSichtbar->SetGroupIndex(1);
    BtnSichtbar->SetAllowAllUp(true);
    BtnSichtbar->SetFlat(true);
    BtnSichtbar->SetEnabledImages(ThemeImages(22));
    BtnSichtbar->SetEnabledIndex(SchalterBild(true, true));
    BtnDruckbar = new TImgSpeedBtn(PnLayer);
    BtnDruckbar->SetGroupIndex(2);
    BtnDruckbar->SetAllowAllUp(true);
    BtnDruckbar->SetFlat(true);
    BtnDruckbar->SetEnabledImages(ThemeImages(22));
    BtnDruckbar->SetEnabledIndex(SchalterBild(false, true));
    TxtName = new QLabel(PnLayer);
    BtnOpenClose = DlgKnopf(PnLayer, QString());
    FaltBild(BtnOpenClose, false);
    BtnOpenClose->setFixedWidth(18);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnSichtbar, BtnDruckbar})
        w->setFixedSize(30, 30);
    kopf->addWidget(BtnSichtbar);
    kopf->addWidget(BtnDruckbar);
    kopf->addWidget(TxtName, 1);
    kopf->addWidget(BtnOpenClose);
    v->addWidget(PnLayer);
    LBFelder = new TMyListBox(this);
    LBFelder->SetMultiSelect(true);
    v->addWidget(LBFelder, 1);
    PnSizing = new TKalPanel(this);
    PnSizing->setFixedHeight(6);
    PnSizing->setCursor(Qt::SplitVCursor);
    v->addWidget(PnSizing);

    // The toggles record a step only when the user clicked them.
    const auto schalter = [this](TImgSpeedBtn* btn, bool sichtbar, bool wert) {
        // A raised button means true and a pressed one false, matching SetDown(!Sichtbar) in
        // SetSichtbar. The expression selects the event member to fill, so the loop below gives
        // both buttons an up and a down handler.
        btn->*(wert ? &TCustomSpeedBtn::OnBtnUp : &TCustomSpeedBtn::OnBtnDown) =
            [this, btn, sichtbar, wert](TCustomSpeedBtn*, bool clicked) {
                if (!clicked || !FLayer)
                    return;
                // The step is recorded while the layer still holds the old value; after the Put
                // call that value would be gone.
                Record(sichtbar ? QStringLiteral("Sichtbarkeit geändert") : QStringLiteral("Druckbarkeit geändert"),
                       SeitenID(), FLayer);
                if (sichtbar)
                    FLayer->PutSichtbar(wert);
                else
                    FLayer->PutDruckbar(wert);
                btn->SetEnabledIndex(SchalterBild(sichtbar, wert));
            };
    };
    for (bool wert : {false, true}) {
        schalter(BtnSichtbar, true, wert);
        schalter(BtnDruckbar, false, wert);
    }
    BtnOpenClose->OnClick = [this](TObject*) { SetClosed(!FClosed); };
    const auto aktivieren = [this](TObject*) {
        if (AktLayers && FLayer)
            AktLayers->ActivateLayer(FLayer);
    };
    PnLayer->OnClick = aktivieren;
    // The layer is activated first, because only an active frame may pass its selection on, and
    // FActive is tested after that.
    LBFelder->OnClick = [this, aktivieren](TObject* s) {
        aktivieren(s);
        if (FActive && LayerFrameHooks.UpdateSelBuffer)
            LayerFrameHooks.UpdateSelBuffer(SelectedFelder());
    };
    LBFelder->OnDblClick = [this](TObject*) { MIObjBearbeitenClick(); };
}

TFraLayer::~TFraLayer() = default;

int32_t TFraLayer::SeitenID() const { return AktLayers ? AktLayers->SeitenID() : 0; }

void TFraLayer::SetLayer(TLayer* Layer)
{
    // Layer must not be null. The frame keeps a plain pointer and does not own the layer.
    FLayer = Layer;
    SetSichtbar(Layer->Sichtbar());
    SetDruckbar(Layer->Druckbar());
    TxtName->setText(Layer->Name());
    FillListBox();
    resize(width(), Layer->FrameHeight());
    // FClosed is set to the opposite on purpose: SetClosed returns at once when nothing changes,
    // and then the list's visibility, the arrow and the height would not be brought in line with
    // the new layer.
    FClosed = !Layer->FrameClosed();
    SetClosed(Layer->FrameClosed());
}

void TFraLayer::SetSichtbar(bool Sichtbar)
{
    BtnSichtbar->SetDown(!Sichtbar);
    BtnSichtbar->SetEnabledIndex(SchalterBild(true, Sichtbar));
}

void TFraLayer::SetDruckbar(bool Druckbar)
{
    BtnDruckbar->SetDown(!Druckbar);
    BtnDruckbar->SetEnabledIndex(SchalterBild(false, Druckbar));
}

void TFraLayer::SetClosed(bool Closed)
{
    if (Closed == FClosed)
        return;
    // Painting is held back until list, strip and height all fit together, so no half-folded state
    // appears.
    setUpdatesEnabled(false);
    FClosed = Closed;
    if (FLayer)
        FLayer->SetFrameClosed(Closed);
    LBFelder->setVisible(!Closed);
    PnSizing->setVisible(!Closed);
    FaltBild(BtnOpenClose, Closed);
    // Folded, only the header's 32 remain. Unfolded, the height last stored in the layer comes
    // back, or 160 when there is no layer.
    const int32_t hoehe = Closed ? KopfHoehe : (FLayer ? FLayer->FrameHeight() : 160);
    setFixedHeight(hoehe);
    setUpdatesEnabled(true);
}

void TFraLayer::PutActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    PnLayer->setStyleSheet(Value ? QStringLiteral("background: palette(highlight)") : QString());
    TxtName->setEnabled(Value);
    if (Value) {
        // The hook runs before SelFelder is read, so a selection it puts back into the layer also
        // reaches the list.
        if (LayerFrameHooks.RestoreSelection && FLayer)
            LayerFrameHooks.RestoreSelection(FLayer);
        LBFelder->clearSelection();
        if (FLayer)
            for (TFeldBasis* feld : FLayer->SelFelder()) {
                // The list runs against the layer's order: of 5 fields, index 4 is row 0 and index
                // 0 is row 4. An index of -1 would give row 5, which the range check rejects.
                const int32_t row = static_cast<int32_t>(FLayer->Count()) - 1 - FLayer->IndexOfFeld(feld);
                if (row >= 0 && row < LBFelder->Count())
                    LBFelder->SetSelected(row, true);
                feld->PutSelected(true);
            }
        if (LayerFrameHooks.PostMainMessage)
            LayerFrameHooks.PostMainMessage(0x87D3);
    } else {
        // Saving comes before the buffer and the list are cleared; the other way round the hook
        // could find nothing left to save.
        if (LayerFrameHooks.SaveSelection && FLayer)
            LayerFrameHooks.SaveSelection(FLayer);
        if (LayerFrameHooks.ClearSelBuffer)
            LayerFrameHooks.ClearSelBuffer();
        LBFelder->clearSelection();
    }
}

void TFraLayer::FillListBox()
{
    // Clearing also drops the marked rows, so callers that need the selection must read it before
    // a refill.
    LBFelder->clear();
    if (!FLayer)
        return;
    // The highest index comes first, so the top row is the end of the layer. Each row carries a
    // bare field pointer that it does not own; after fields leave the layer the list has to be
    // refilled before SelectedFelder is used again.
    for (int32_t i = FLayer->Count() - 1; i >= 0; --i)
        LBFelder->AddData(FLayer->GetFeld(i)->GetFeldName(), reinterpret_cast<intptr_t>(FLayer->GetFeld(i)));
}

void TFraLayer::UpdateFeldName(const TFeldBasis* Feld)
{
    // Only the text of the matching row is changed. Unlike a refill, this keeps the selection and
    // scroll position.
    for (int32_t i = 0; i < LBFelder->Count(); ++i)
        if (reinterpret_cast<const TFeldBasis*>(LBFelder->Data(i)) == Feld) {
            const QString name = Feld->GetFeldName();
            if (LBFelder->item(i)->text() != name)
                LBFelder->item(i)->setText(name);
            return;
        }
}

std::vector<TFeldBasis*> TFraLayer::SelectedFelder() const
{
    // The fields come in row order, that is from the highest layer index to the lowest, whatever
    // order they were clicked in.
    std::vector<TFeldBasis*> felder;
    for (int32_t i = 0; i < LBFelder->Count(); ++i)
        if (LBFelder->Selected(i))
            felder.push_back(reinterpret_cast<TFeldBasis*>(LBFelder->Data(i)));
    return felder;
}

void TFraLayer::PnSizingMouseDown(int32_t Y)
{
    FSizing = true;
    FDeltaY = Y;
    PnSizing->setStyleSheet(QStringLiteral("background: red"));
}

void TFraLayer::PnSizingMouseMove(bool LeftHeld, int32_t Y)
{
    if (!FSizing || !LeftHeld)
        return;
    // Y counts from the strip, and FDeltaY is where it was grabbed. Pressed at 2 and moved to 12,
    // a frame of 160 grows to 170; the strip moves along with the lower edge, so the offset stays
    // valid for the next move.
    const int32_t hoehe = Y + height() - FDeltaY;
    // Heights below MinHoehe are ignored, not clamped, so the frame stays at the last height it
    // accepted.
    if (hoehe == height() || hoehe < MinHoehe)
        return;
    setFixedHeight(hoehe);
    // The layer remembers the height, and SetClosed reads it again when the frame is unfolded.
    if (FLayer)
        FLayer->SetFrameHeight(hoehe);
}

void TFraLayer::PnSizingMouseUp()
{
    FSizing = false;
    PnSizing->setStyleSheet(QString());
    LBFelder->update();
}

// Turns a gap between rows into a layer index: with 5 rows, row 0 gives 5, above the topmost
// field, and row 5 gives 0, below the lowest.
int32_t TFraLayer::DropIndex(int32_t DropRow) const { return LBFelder->Count() - DropRow; }

void TFraLayer::DropFelder(TFraLayer* Source, int32_t DropRow)
{
    if (!FLayer || !Source || !Source->FLayer)
        return;
    // The row is clamped first, so a drop beyond the last row counts as the bottom. The count is
    // that of the target's list, not the source's.
    const int32_t index = DropIndex(std::clamp(DropRow, 0, LBFelder->Count()));
    if (Source == this) {
        FLayer->MoveFelder(SelectedFelder(), index);
    } else {
        // The step is taken while both layers still hold their old fields.
        if (GlobalUndoRedo)
            GlobalUndoRedo->AddUndoLayerFldMoved(SeitenID(), Source->FLayer, FLayer, true);
        FLayer->MoveFelder(Source->FLayer, Source->SelectedFelder(), index);
        // The source's rows still point to the moved fields, so its list is rebuilt too.
        Source->FillListBox();
    }
    FillListBox();
}

TFraLayer::TPopupState TFraLayer::PMFelderPopup() const
{
    TPopupState s{};
    const std::vector<TFeldBasis*> sel = SelectedFelder();
    const int32_t idx = LBFelder->ItemIndex();
    s.Bearbeiten = sel.size() == 1 && sel.front()->CanEdit();
    // This branch also covers an empty selection; then Bearbeiten is false and the moves depend on
    // the current row alone. Of 5 rows, row 0 can only go down and row 4 only up, and -1 allows
    // neither.
    if (sel.size() < 2) {
        s.LoeschenCaption = QStringLiteral("Objekt löschen");
        s.MoveTop = s.MoveUp = idx > 0;
        s.MoveDown = s.MoveBottom = idx >= 0 && idx < LBFelder->Count() - 1;
    } else {
        s.LoeschenCaption = QStringLiteral("Objekte löschen");
        // With several fields marked, all four moves are offered wherever the fields lie.
        s.MoveTop = s.MoveUp = s.MoveDown = s.MoveBottom = true;
    }
    // Moving to another layer needs at least two; otherwise Ziele stays empty and Verschieben
    // false.
    if (AktLayers && AktLayers->Count() >= 2) {
        s.Ziele = AktLayers->SortedByName(FLayer);
        s.Verschieben = true;
    }
    return s;
}

void TFraLayer::Changed()
{
    FillListBox();
    if (InvalidatePreviewHook && FLayer)
        InvalidatePreviewHook(FLayer->Preview());
}

void TFraLayer::MIMoveTopClick()
{
    // -1 asks for the top end, while 0 in MIMoveBottomClick is the bottom, as in DropIndex. The
    // selection must be read before Changed clears the list.
    FLayer->MoveFelder(SelectedFelder(), -1);
    Changed();
}

void TFraLayer::MIMoveBottomClick()
{
    FLayer->MoveFelder(SelectedFelder(), 0);
    Changed();
}

void TFraLayer::MIMoveUpClick()
{
    // No fields are passed here, nor in MIMoveDownClick: the layer decides what moves, not the
    // rows marked in this list.
    FLayer->MoveUp();
    Changed();
}

void TFraLayer::MIMoveDownClick()
{
    FLayer->MoveDown();
    Changed();
}

void TFraLayer::MIVerschiebenClick(TLayer* Ziel)
{
    if (!Ziel || Ziel == FLayer)
        return;
    // Recorded before the move, while the fields are still in this layer.
    if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoLayerFldMoved(SeitenID(), FLayer, Ziel, true);
    Ziel->MoveFelder(FLayer, SelectedFelder(), -1);
    Changed();
}

void TFraLayer::MIDuplizierenClick(TLayer* Ziel)
{
    if (!Ziel)
        return;
    // Unlike moving, copying accepts the layer itself as target. The step follows the copy here,
    // since the new fields do not exist before it.
    Ziel->CopySelFields(FLayer);
    Changed();
    if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoLayerFldCopied(SeitenID(), FLayer, Ziel, true);
}

void TFraLayer::MIObjBearbeitenClick()
{
    const std::vector<TFeldBasis*> sel = SelectedFelder();
    // A double click on the list ends up here as well; with none or several fields marked nothing
    // happens.
    if (sel.size() == 1 && LayerFrameHooks.EditFeld)
        LayerFrameHooks.EditFeld(sel.front());
}

void TFraLayer::MIObjLoeschenClick()
{
    // Nothing is deleted or refilled at this point. The request only goes out as a message, and
    // without the hook it is dropped.
    if (LayerFrameHooks.PostMainMessage)
        LayerFrameHooks.PostMainMessage(0x87D2);
}

// ---------------------------------------------------------------- delete-layer dialog

TDlgLayerLoeschen::TDlgLayerLoeschen(TLayer* DelLayer, QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Ebene löschen ..."));
    resize(425, 190);
    auto* l = new QGridLayout(this);
    // The whole sentence differs between singular and plural, not just the noun that CountNoun
    // supplies; a count of 0 takes the plural.
    const bool eins = DelLayer->Count() == 1;
    FLText = new QLabel((eins ? QStringLiteral("Auf der Ebene, die Sie löschen wollen, befindet sich noch %1.\r\n"
                                               "Was soll mit diesem Objekt beim Löschen passieren?")
                              : QStringLiteral("Auf der Ebene, die Sie löschen wollen, befinden sich noch %1.\r\n"
                                               "Was soll mit diesen Objekten beim Löschen passieren?"))
                            .arg(CountNoun(DelLayer->Count(), QStringLiteral("Objekt"), QStringLiteral("Objekte"))),
                        this);
    RBObjekteVerschieben = new TMyRadioButton(this);
    RBObjekteVerschieben->SetCaption(QStringLiteral("Alle Objekte dieser Ebene zu folgender Ebene verschieben:"));
    RBObjekteVerschieben->SetChecked(true);
    CBLayer = new TDataComboBox(this);
    if (AktLayers)
        for (TLayer* layer : AktLayers->SortedByName(DelLayer))
            CBLayer->AddData(layer->Name(), reinterpret_cast<intptr_t>(layer));
    CBLayer->SetItemIndex(CBLayer->count() > 0 ? 0 : -1);
    RBObjekteLoeschen = new TMyRadioButton(this);
    RBObjekteLoeschen->SetCaption(QStringLiteral("Alle Objekte dieser Ebene ebenfalls löschen."));
    BtnOK = DlgKnopf(this, QStringLiteral("OK"));
    BtnOK->SetDefault(true);
    BtnOK->SetModalResult(mrOk);
    BtnCancel = DlgKnopf(this, QStringLiteral("Abbrechen"));
    BtnCancel->SetCancel(true);
    BtnCancel->SetModalResult(mrCancel);
    l->addWidget(FLText, 0, 0, 1, 2);
    l->addWidget(RBObjekteVerschieben, 1, 0, 1, 2);
    l->addWidget(CBLayer, 2, 0, 1, 2);
    l->addWidget(RBObjekteLoeschen, 3, 0, 1, 2);
    l->addWidget(BtnOK, 4, 0);
    l->addWidget(BtnCancel, 4, 1);
}

bool TDlgLayerLoeschen::Execute(TLayer* DelLayer, TLayer*& ToLayer)
{
    // The dialog lives on the stack, so the choice is read from its controls before it goes out of
    // scope.
    TDlgLayerLoeschen dlg(DelLayer, QApplication::activeWindow());
    return dlg.Ergebnis(dlg.exec(), ToLayer);
}

bool TDlgLayerLoeschen::Ergebnis(int32_t ModalResult, TLayer*& ToLayer) const
{
    // Without OK, ToLayer is left as the caller set it.
    if (ModalResult != mrOk)
        return false;
    // A null ToLayer together with true stands for deleting the fields along with the layer. It
    // also results when moving is chosen but the box holds no layer.
    ToLayer = RBObjekteVerschieben->Checked() && CBLayer->ItemIndex() >= 0
        ? reinterpret_cast<TLayer*>(CBLayer->Data(CBLayer->ItemIndex()))
        : nullptr;
    return true;
}
