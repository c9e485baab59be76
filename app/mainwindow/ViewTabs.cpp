/*
 * Switches the layout window between editing one label region and showing the whole sheet.
 * FillTabs rebuilds the tab row from the layout's preview list, TabChanged reacts to a switch of
 * tabs, and both lead to SelectRegion followed by ApplyViewValues. That order matters:
 * SelectRegion sets the Komplett flag of the mouse object, and ApplyViewValues picks the stored
 * size and zoom by it. FShown and FShownSlot remember what is on screen, so that the values of a
 * view being left go back to the right slot. The constructor also connects the sheet painter to
 * the merge data and the AutoText counters.
 */
#include "app/mainwindow/ViewTabs.h"

#include "app/mainwindow/FrmMain.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "platform/rtl/Math.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/buttons/ZoomTrackBar.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/PaintingStuff.h"
#include "workspace/painter/TGA_PaintingStuff.h"

#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Null has two sources here, an index outside the list and an entry without a region; SelectRegion
// takes either as the whole sheet.
TLayoutBereich* RegionOfTab(const TBereichListe& Liste, int32_t Index)
{
    if (Index < 0 || Index >= int32_t(Liste.Objects.size()))
        return nullptr;
    return static_cast<TLayoutBereich*>(Liste.Objects[size_t(Index)]);
}

} // namespace

TViewTabs::TViewTabs(TFrmMain* Form, TLayoutMouse* Mouse, TZoomTrackBar* ZoomBar, QObject* Owner)
    : QObject(Owner), FForm(Form), FMouse(Mouse), FZoomBar(ZoomBar)
{
    // The tab row sits above the layout window, which stays the form's working area.
    QWidget* fenster = Form->takeCentralWidget();
    auto* box = new QWidget(Form);
    box->setObjectName(QStringLiteral("PnClient"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FTabs = new TKalTabControl(box);
    FTabs->setObjectName(QStringLiteral("TCPreview"));
    FTabs->TabBar()->ImageIndex = [this](int32_t Index) { return TabImage(Index); };
    layout->addWidget(FTabs);
    if (fenster)
        layout->addWidget(fenster, 1);
    Form->setCentralWidget(box);
    FTabs->setFixedHeight(30);
    FTabs->OnChange = [this](TObject*) { TabChanged(); };
    WireSheetPainter();
}

TViewTabs::~TViewTabs()
{
    // These callbacks capture this, while the tab control is owned by its parent widget, so they
    // are unset before the object goes.
    FTabs->OnChange = nullptr;
    FTabs->TabBar()->ImageIndex = nullptr;
    PainterHooks = {};
    GlobalLayout = nullptr;
}

void TViewTabs::WireSheetPainter()
{
    // The sheet view paints the form's layout with every label as a print started now would print it:
    // the merge record of each label (the fields re-read it), the AutoText counters and the copies.
    GlobalLayout = FForm->Layout();
    TFrmMain* form = FForm;
    PainterHooks.CountFiltered = [] { return SeriendruckInfo().FilteredCount(); };
    PainterHooks.CurrentFilteredNo = [] { return SeriendruckInfo().FilteredNo(); };
    PainterHooks.StoreFilteredNo = [form](int32_t No) {
        TSeriendruckInfo& sd = SeriendruckInfo();
        // The fields are reset only on a real change of record, which spares them a re-read when
        // the same number is stored again.
        if (No == sd.FilteredNo())
            return;
        sd.SetFilteredNo(No);
        if (form->Felder())
            form->Felder()->ResetSDFelder();
    };
    PainterHooks.ResetCounters = [] {
        std::copy(std::begin(AutoTextStartWert), std::end(AutoTextStartWert), AutoTextAktStand);
    };
    PainterHooks.AdvanceCounters = [] { AdvanceAutoTextCounters(); };
    PainterHooks.SetPrintValues = [](TTGALayout* Layout) {
        // The time is refreshed even without a layout. The copy count has a floor of 1, so a
        // layout with 0 copies counts as one per label.
        AutoTextZeit = AutoTextNow();
        if (!Layout)
            return;
        KopienProEtikett = std::max(1, Layout->AnzKopien());
        AutoTextDruckDatum = Layout->GetAktDruckDatum();
    };
}

bool TViewTabs::Komplett() const { return FMouse->Komplett; }

int32_t TViewTabs::TabImage(int32_t Index) const
{
    // Only with three tabs do the first two get images of their own, 150 and 151; with any other
    // number index 0 gets 104 and the rest 106.
    if (FTabs->TabBar()->count() != 3)
        return Index == 0 ? 104 : 106;
    return Index == 0 ? 150 : Index == 1 ? 151 : 106;
}

QString TViewTabs::SheetSignature() const
{
    // Object addresses stand for identity and the sizes for edits in place, so replacing the
    // sheet, resizing it or a region, or turning it gives a new text. No layout, no sheet and the
    // default layout share the empty text.
    const TTGALayout* layout = FForm->Layout();
    const TEtikettenBlatt* blatt = layout ? layout->EtikettenBlatt() : nullptr;
    if (!layout || !blatt || layout->IsDefault())
        return QString();
    QString s = QString::asprintf("%p %d %d %d", static_cast<const void*>(blatt), blatt->BlattBreite(),
                                  blatt->BlattHoehe(), int(layout->BlattDrehen()));
    for (TLayoutBereich* b : {layout->LayoutEtikett1(), layout->LayoutEtikett2()})
        if (b)
            s += QString::asprintf(" %p %g %g", static_cast<const void*>(b), double(b->Breite()), double(b->Hoehe()));
    return s;
}

void TViewTabs::SetupViews()
{
    const TTGALayout* layout = FForm->Layout();
    const TEtikettenBlatt* blatt = layout ? layout->EtikettenBlatt() : nullptr;
    FValues[0] = TViewValues{};
    FValues[1] = TViewValues{210, 297, 100};
    if (!layout || !blatt || layout->IsDefault())
        return;
    // Sizes in millimetres; the label view is never smaller than 210 × 140 nor than either label kind.
    if (TLayoutBereich* b1 = layout->LayoutEtikett1()) {
        // Region sizes come in tenths of a millimetre: a region of 2500 × 1000 gives 250 × 100,
        // and the floor of 140 makes that 250 × 140.
        FValues[0].Width = std::max(210.0f, b1->Breite() / 10.0f);
        FValues[0].Height = std::max(140.0f, b1->Hoehe() / 10.0f);
        if (TLayoutBereich* b2 = blatt->HatZweiEtiArten() ? layout->LayoutEtikett2() : nullptr) {
            FValues[0].Width = std::max(FValues[0].Width, b2->Breite() / 10.0f);
            FValues[0].Height = std::max(FValues[0].Height, b2->Hoehe() / 10.0f);
        }
    }
    const float w = blatt->BlattBreite() / 10.0f, h = blatt->BlattHoehe() / 10.0f;
    // A turned sheet swaps its sides: 2100 × 2970 tenths are shown 297 wide and 210 high.
    FValues[1].Width = layout->BlattDrehen() ? h : w;
    FValues[1].Height = layout->BlattDrehen() ? w : h;
}

void TViewTabs::FillTabs()
{
    const QString signature = SheetSignature();
    const bool neu = signature != FSignature;
    FSignature = signature;
    TBereichListe liste;
    if (FForm->Layout())
        FForm->Layout()->GetPreviewTabs(liste);
    // SetTabs and SetTabIndex can fire OnChange; the flag keeps TabChanged from taking the refill
    // for a switch by the user.
    FFilling = true;
    FTabs->SetTabs(liste.Names);
    // The view shown stays unless the sheet changed under it.
    TLayoutBereich* ziel = neu ? (liste.Objects.empty() ? nullptr : RegionOfTab(liste, 0)) : AktBereich;
    // A null target finds the whole-sheet entry, so the sheet view survives a refill. A region
    // that is no longer in the list falls back to the first tab.
    int32_t index = -1;
    for (size_t i = 0; i < liste.Objects.size(); ++i)
        if (liste.Objects[i] == ziel)
            index = int32_t(i);
    if (index < 0 && !liste.Objects.empty()) {
        index = 0;
        ziel = RegionOfTab(liste, 0);
    }
    FTabs->SetTabIndex(index);
    FFilling = false;
    if (neu) {
        SetupViews();
    } else if (FShown >= 0) {
        // The zoom of the view shown lives in the window; its size is the view's own (other code may
        // have set the window's size meanwhile).
        FValues[FShownSlot].Zoom = FForm->LayoutWindow()->Zoom();
    }
    if (index < 0) {
        // The default layout: no sheet, no tabs, the label view's size.
        FShown = -1;
        FShownSlot = 0;
        FMouse->Komplett = false;
        ApplyViewValues();
        return;
    }
    // Has to come before Komplett() is read below, since it sets that flag.
    SelectRegion(ziel);
    FShown = index;
    FShownSlot = Komplett() ? 1 : 0;
    ApplyViewValues();
}

void TViewTabs::TabChanged()
{
    if (FFilling)
        return;
    const int32_t index = FTabs->TabIndex();
    if (index == FShown)
        return;
    if (ChangeAllowed && !ChangeAllowed()) {
        // The control already shows the refused tab, so the old index is put back, with FFilling
        // set to keep this from running the change again.
        FFilling = true;
        FTabs->SetTabIndex(FShown);
        FFilling = false;
        return;
    }
    // The control was given only the names, so the index is turned into a region through a freshly
    // fetched list.
    TBereichListe liste;
    FForm->Layout()->GetPreviewTabs(liste);
    // Stored before the view changes, so that each view keeps its own zoom.
    StoreViewValues();
    SelectRegion(RegionOfTab(liste, index));
    FShown = index;
    FShownSlot = Komplett() ? 1 : 0;
    ApplyViewValues();
    if (OnViewChanged)
        OnViewChanged();
}

void TViewTabs::ShowRegionTab(TLayoutBereich* Region)
{
    TBereichListe liste;
    FForm->Layout()->GetPreviewTabs(liste);
    // The tab already shown is skipped, which leaves its size and zoom untouched. A switch started
    // here can still be refused by ChangeAllowed.
    for (size_t i = 0; i < liste.Objects.size(); ++i)
        if (liste.Objects[i] == Region && int32_t(i) != FShown) {
            FTabs->SetTabIndex(int32_t(i)); // runs the change through TabChanged
            return;
        }
}

void TViewTabs::SelectRegion(TLayoutBereich* Region)
{
    AktBereich = Region;
    // For the whole sheet, AktSeite and the active layers stay those of the region edited last.
    FMouse->Komplett = Region == nullptr;
    if (Region)
        if (auto* seite = dynamic_cast<TLayoutSeite*>(Region->Seite())) {
            AktSeite = seite;
            SetAktLayers(seite->Layers());
        }
    // Tool buttons of one view only.
    const bool label = Region != nullptr;
    // The button widget in each toolbar is shown or hidden, not the action, whose own state does
    // not change. Actions not named here are left alone.
    for (QToolBar* bar : FForm->findChildren<QToolBar*>())
        for (QAction* a : bar->actions()) {
            const QString n = a->objectName();
            bool show = true;
            if (n == QLatin1String("AcAnzeigeMarkI") || n == QLatin1String("AcGitterAnzeigen") ||
                n == QLatin1String("AcFLinienAnzeigen"))
                show = label;
            else if (n == QLatin1String("AcAnzeigeSchnittM") || n == QLatin1String("AcAnzeigeSchnittL") ||
                     n == QLatin1String("AcAnzeigeSerVariabel"))
                show = !label;
            else
                continue;
            if (QWidget* w = bar->widgetForAction(a))
                w->setVisible(show);
        }
    FForm->LayoutWindow()->LayoutUpdate();
}

void TViewTabs::StoreViewValues()
{
    TLayoutWindow* lw = FForm->LayoutWindow();
    // Uses the slot recorded at the last switch and not Komplett(), so it means the view on screen
    // even if the flag has moved on.
    TViewValues& v = FValues[FShownSlot];
    v.Width = float(lw->UserWidth());
    v.Height = float(lw->UserHeight());
    v.Zoom = lw->Zoom();
}

void TViewTabs::ApplyViewValues()
{
    TLayoutWindow* lw = FForm->LayoutWindow();
    const TViewValues& v = FValues[Komplett() ? 1 : 0];
    // Height goes first in this call. Both sides are rounded to whole millimetres, so 215.4
    // becomes 215.
    lw->SetUserSize(int32_t(Round(v.Height)), int32_t(Round(v.Width)), 0, 0);
    lw->SetZoom(v.Zoom);
    FZoomBar->SetPosition(v.Zoom);
    TPainter::AfterZooming(GlobalPainter());
    lw->LayoutUpdate();
}
