/*
 * Shows one bound TFillInfo as a check panel with a preview and opens the fill dialog on it. The
 * check box and the dialog both change the description in place and meet in DoChange, which
 * repaints the preview and calls the host. FUpdating holds back that call while the frame sets the
 * check box itself. The description is held by plain pointer, and the host decides how the binding
 * ends: by handing it over with GetFillInfo, by FreeFillInfo, or by binding another.
 */
#include "fills/ui/FraFuellung3.h"

#include "document/layout/LayoutBasis.h"
#include "fills/Fuellungen.h"
#include "fills/ui/FuellungDlg.h"
#include "platform/vcl/SwitchedOff.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QPainter>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
class TFillPreview : public QWidget {
public:
    TFillPreview(TFraFuellung3* Frame, QWidget* Parent) : QWidget(Parent), FFrame(Frame)
    {
        setAccessibleName(QStringLiteral("Vorschau der Füllung"));
        DimWhenSwitchedOff(this);
        setMinimumHeight(60);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Reads the description afresh at each paint and keeps no copy, so whoever changes or
        // rebinds it has to call update() on the preview.
        TFillInfo::FillPaintBox(FFrame->FillInfo(), p, rect());
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (isEnabled())
            FFrame->BtnFuellungClick();
    }

private:
    TFraFuellung3* FFrame;
};
} // namespace

std::function<bool(TFillInfo*, TLayoutBereich*)>& TFraFuellung3::FillDialog()
{
    static std::function<bool(TFillInfo*, TLayoutBereich*)> dialog = [](TFillInfo* FillInfo,
                                                                        TLayoutBereich* Bereich) {
        return TDlgFuellung::Execute(FillInfo, Bereich);
    };
    return dialog;
}

TFraFuellung3::TFraFuellung3(QWidget* AOwner) : TCustomControlBase(AOwner)
{
    setProperty("HelpContext", 88);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    CPFuellung = new TKalCheckPanel(this);
    CPFuellung->SetCaption(QStringLiteral("Füllung:"));
    l->addWidget(CPFuellung);
    auto* g = new QGridLayout(CPFuellung);
    g->setContentsMargins(4, 19, 4, 4);
    PBPreview = new TFillPreview(this, CPFuellung);
    g->addWidget(PBPreview, 0, 1);
    BtnFuellung = new TImgSpeedBtn(CPFuellung);
    BtnFuellung->SetDefaultImages(true);
    BtnFuellung->SetEnabledIndex(15);
    BtnFuellung->setFixedSize(30, 30);
    BtnFuellung->setToolTip(QStringLiteral("Füllung bearbeiten"));
    BtnFuellung->setAccessibleName(QStringLiteral("Füllung bearbeiten"));
    g->addWidget(BtnFuellung, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    g->setColumnStretch(1, 1);
    // Done before OnChecked is assigned: no description is bound yet, and CPFuellungChecked would
    // switch the panel off again.
    CPFuellung->SetChecked(true);
    CPFuellung->OnChecked = [this](TObject*) { CPFuellungChecked(); };
    BtnFuellung->OnClick = [this](TObject*) { BtnFuellungClick(); };
}

void TFraFuellung3::SetFillInfo(TFillInfo* FillInfo, bool BildErlaubt, TLayoutBereich* Bereich)
{
    {
        FUpdating = true;
        const auto done = qScopeGuard([this] { FUpdating = false; });
        // The description bound before is only forgotten here, not deleted; a host that owns it
        // has to hand it over or free it first.
        FFillInfo = FillInfo;
        FUseImage = BildErlaubt;
        FBereich = Bereich;
        // If this raises OnChecked, the handler writes back the DoFill value just read, and
        // DoChange stays silent because of FUpdating.
        CPFuellung->SetChecked(FillInfo && FillInfo->DoFill());
    }
    PBPreview->update();
}

void TFraFuellung3::GetFillInfo(TLayoutBereich* LayoutBereich)
{
    if (!FFillInfo)
        return;
    LayoutBereich->PutFuellung(FFillInfo);
    // Ownership has passed on, so the pointer is cleared; a later FreeFillInfo then deletes
    // nothing.
    FFillInfo = nullptr;
}

void TFraFuellung3::GetFillInfo(TLayoutBasisSeite* LayoutSeite)
{
    if (!FFillInfo)
        return;
    LayoutSeite->SetFuellung(FFillInfo);
    FFillInfo = nullptr;
}

void TFraFuellung3::FreeFillInfo()
{
    // Meant for a host that bound a copy. A description that still belongs to a field would be
    // deleted under that field.
    delete FFillInfo;
    FFillInfo = nullptr;
    PBPreview->update();
}

void TFraFuellung3::SetEnabled(bool Value)
{
    setEnabled(Value);
    CPFuellung->SetEnabled(Value);
}

void TFraFuellung3::CPFuellungChecked()
{
    if (!FFillInfo) {
        // Nothing to switch: the panel stays off and nothing is reported.
        if (CPFuellung->Checked() && !FUpdating) {
            // Stops the nested call caused by SetChecked(false) from coming back into this branch.
            FUpdating = true;
            const auto done = qScopeGuard([this] { FUpdating = false; });
            CPFuellung->SetChecked(false);
        }
        return;
    }
    FFillInfo->SetDoFill(CPFuellung->Checked());
    DoChange();
}

void TFraFuellung3::BtnFuellungClick()
{
    // Reached from the button and from a double click on the preview. A cancelled dialog returns
    // false and is not reported.
    if (FFillInfo && FillDialog()(FFillInfo, FBereich))
        DoChange();
}

void TFraFuellung3::DoChange()
{
    // The repaint happens even during an update; only the report to the host is held back.
    PBPreview->update();
    if (!FUpdating && OnChange)
        OnChange(this);
}
