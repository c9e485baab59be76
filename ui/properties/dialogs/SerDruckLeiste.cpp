/*
 * Builds a one-row bar that steers the merge state shared through SeriendruckInfo(); the bar holds
 * no record position itself. The step buttons and the number box all end in GotoRecord, which
 * stores the position, refreshes the bar and then calls OnMoved. Positions count from 0 in the
 * merge state and from 1 in the box. The preview toggle and the data editor bypass GotoRecord and
 * report through their own callbacks.
 */
#include "ui/properties/dialogs/SerDruckLeiste.h"

#include "document/fields/TGA_Felder.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"
#include "variables/Seriendruck.h"

#include <QHBoxLayout>

#include <algorithm>

namespace {

TImgSpeedBtn* SpeedKnopf(QWidget* Parent, QHBoxLayout* Zeile, const QString& Caption, const QString& Hint)
{
    auto* b = new TImgSpeedBtn(Parent);
    b->SetCaption(Caption);
    b->SetHint(Hint);
    b->setAccessibleName(Hint);
    b->SetFlat(true);
    b->setFixedSize(24, 24);
    Zeile->addWidget(b);
    return b;
}

} // namespace

TSerDruckLeiste::TSerDruckLeiste(QWidget* Owner) : TKalPanel(Owner)
{
    SetBevelOuter(bvNone);
    auto* leiste = new QHBoxLayout(this);
    leiste->setContentsMargins(0, 0, 0, 0);
    leiste->setSpacing(1);
    TBSDEditMode = SpeedKnopf(this, leiste, QStringLiteral("«»"), QStringLiteral("Seriendruck-Vorschau"));
    // A group of its own with all-up allowed lets this single button latch: one click presses it,
    // the next releases it.
    TBSDEditMode->SetGroupIndex(1);
    TBSDEditMode->SetAllowAllUp(true);
    TBSDFirst = SpeedKnopf(this, leiste, QStringLiteral("|◀"), QStringLiteral("Erster Datensatz"));
    TBSDPrev = SpeedKnopf(this, leiste, QStringLiteral("◀"), QStringLiteral("Vorheriger Datensatz"));
    NESDRecNo = new TNumEdit(this);
    NESDRecNo->setAlignment(Qt::AlignRight);
    NESDRecNo->SetBlankAllowed(false);
    NESDRecNo->setFixedWidth(50);
    NESDRecNo->setAccessibleName(QStringLiteral("Datensatz"));
    leiste->addWidget(NESDRecNo);
    TBSDNext = SpeedKnopf(this, leiste, QStringLiteral("▶"), QStringLiteral("Nächster Datensatz"));
    TBSDLast = SpeedKnopf(this, leiste, QStringLiteral("▶|"), QStringLiteral("Letzter Datensatz"));
    TBSDEdit = SpeedKnopf(this, leiste, QStringLiteral("✎"), QStringLiteral("Datensätze bearbeiten"));

    TBSDFirst->OnClick = [this](TObject*) { GotoRecord(0, true); };
    // At the first record this asks for -1; GotoRecord clamps it, so the step handlers need no
    // range check.
    TBSDPrev->OnClick = [this](TObject*) { GotoRecord(SeriendruckInfo().FilteredNo() - 1, true); };
    TBSDNext->OnClick = [this](TObject*) { GotoRecord(SeriendruckInfo().FilteredNo() + 1, true); };
    TBSDLast->OnClick = [this](TObject*) { GotoRecord(SeriendruckInfo().FilteredCount() - 1, true); };
    TBSDEditMode->OnClick = [this](TObject*) {
        if (Bound && !Bound())
            return;
        // Button down means preview, the opposite of edit mode; ShowState applies the same
        // inversion.
        SeriendruckInfo().SetEditMode(!TBSDEditMode->Down());
        if (OnEditMode)
            OnEditMode(this);
    };
    TBSDEdit->OnClick = [this](TObject*) {
        if (!ObjTextDialogs.DatenBearbeiten)
            return;
        ObjTextDialogs.DatenBearbeiten();
        ShowState();
        UpdateSDButtons();
        // The hook may be unset or return another type, hence both tests. The merge values are
        // dropped before the callback, so its handler runs after the reset.
        if (GlobalFelderHook)
            if (auto* felder = dynamic_cast<TTGAFelder*>(GlobalFelderHook()))
                felder->ResetSDFelder();
        if (OnDatenBearbeitet)
            OnDatenBearbeitet(this);
    };
    NESDRecNo->OnExit = [this](TObject*) {
        // With 5 filtered records, a typed 9 becomes index 8, is clamped to 4 and shows as 5. A
        // typed 0 goes to the first record.
        if (!FUpdating)
            GotoRecord(int32_t(std::max<int64_t>(int64_t(NESDRecNo->Value()) - 1, 0)), false);
    };
    NESDRecNo->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
        // Enter moves no record itself: passing the focus to Editor makes the box lose it, and
        // OnExit does the move.
        if (Key == VK_RETURN) {
            Key = 0;
            if (Editor)
                Editor->setFocus(Qt::OtherFocusReason);
        }
    };
}

void TSerDruckLeiste::ShowState()
{
    const TSeriendruckInfo& sd = SeriendruckInfo();
    // The earlier value is restored instead of false, so a call made during another update does
    // not lift the guard too early.
    const bool updating = FUpdating;
    FUpdating = true;
    NESDRecNo->SetValue(sd.FilteredNo() + 1);
    TBSDEditMode->SetDown(!sd.EditMode());
    FUpdating = updating;
    TBSDEdit->SetEnabled(sd.FileType() == sdft_Data && ObjTextDialogs.DatenBearbeiten);
}

void TSerDruckLeiste::UpdateSDButtons()
{
    if (!Enabled())
        return;
    const TSeriendruckInfo& sd = SeriendruckInfo();
    TBSDFirst->SetEnabled(!sd.IsFirstFiltered());
    TBSDPrev->SetEnabled(!sd.IsFirstFiltered());
    TBSDNext->SetEnabled(!sd.IsLastFiltered());
    TBSDLast->SetEnabled(!sd.IsLastFiltered());
}

void TSerDruckLeiste::GotoRecord(int32_t FilteredNo, bool SDChanged)
{
    if (Bound && !Bound())
        return;
    TSeriendruckInfo& sd = SeriendruckInfo();
    // With no filtered records the upper bound would be -1, below the lower one, which std::clamp
    // does not permit; the inner max makes it 0.
    sd.SetFilteredNo(std::clamp(FilteredNo, 0, std::max(0, sd.FilteredCount() - 1)));
    ShowState();
    UpdateSDButtons();
    if (OnMoved)
        OnMoved(SDChanged);
}
