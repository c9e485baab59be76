// The tabs above the layout window: one per label region to edit and one for the whole sheet. The
// label view and the sheet view each keep their own user size and zoom; switching tabs stores the
// values of the view being left and applies those of the view coming.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class TFrmMain;
class TKalTabControl;
class TLayoutBereich;
class TLayoutMouse;
class TZoomTrackBar;

class TViewTabs : public QObject {
public:
    // Puts the tab row above the form's layout window.
    TViewTabs(TFrmMain* Form, TLayoutMouse* Mouse, TZoomTrackBar* ZoomBar, QObject* Owner);
    ~TViewTabs() override;

    TKalTabControl* TabControl() const { return FTabs; }
    // Refills the tabs from the layout and shows the region current before; a different sheet starts
    // at the first label with both views at zoom 100.
    void FillTabs();
    // Makes Region the edited region; nil shows the whole sheet.
    void SelectRegion(TLayoutBereich* Region);
    // Selects the tab of Region and its view; nothing when no tab shows it.
    void ShowRegionTab(TLayoutBereich* Region);
    void StoreViewValues();
    void ApplyViewValues();
    bool Komplett() const;
    // The image of a tab in the shared menu image list.
    int32_t TabImage(int32_t Index) const;

    // False refuses a tab change (a text path or rectangle is being edited).
    std::function<bool()> ChangeAllowed;
    // After a tab change: document actions and action states.
    std::function<void()> OnViewChanged;

private:
    struct TViewValues {
        float Width = 210;
        float Height = 140;
        int32_t Zoom = 100;
    };
    void TabChanged();
    // The program painter's view of the document: the layout, the merge record and the counters.
    void WireSheetPainter();
    // The sizes of both views for the current sheet, in millimetres; zoom back to 100.
    void SetupViews();
    QString SheetSignature() const;

    TFrmMain* FForm;
    TLayoutMouse* FMouse;
    TZoomTrackBar* FZoomBar;
    TKalTabControl* FTabs;
    TViewValues FValues[2]; // 0: a label region, 1: the whole sheet
    QString FSignature;
    int32_t FShown = -1;
    int32_t FShownSlot = 0; // the view values of the tab shown
    bool FFilling = false;
};
