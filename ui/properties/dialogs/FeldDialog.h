// What every modal field dialog shares: the pages with their tab pop-up, the button row, the live
// field with its working copy, and the protocol around them. Frames write into the live field at
// once, so the layout window shows every change; the working copy is what "Zurücksetzen",
// "Verwerfen" and the close box return to. Applying ("Zuweisen") and taking the changes over each
// record one undo step ("neu" for a field just drawn, else "geändert" with the working copy as the
// state before), so that every applied state can be undone.
//
// A dialog runs in three steps, so that its logic can be driven without a modal loop:
// Vorbereiten (bind and show the field), the modal run, Abschluss (undo record or restore).
#pragma once

#include "platform/rtl/Object.h"
#include "ui/properties/dialogs/DlgButtons.h"

#include <QDialog>
#include <QString>
#include <QVBoxLayout>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QMenu;
class TFeldBasis;
class TFraLageGroesse;
class TFraSchrift;
class TFraSchriftEffekte;
class TFraText;
class TFraTextInfos;
class TMyPageControl;
class TMyTabSheet;
class TPreview;

// One entry of a dialog's page list: what the field's context menu offers for a page.
struct TDlgPageEntry {
    QString Caption;
    int32_t ImageIndex = -1;
};

// What a dialog class keeps for the whole run: the page shown last, the window's place (0: not yet
// placed by the user) and its page list.
struct TFeldDialogState {
    int32_t PageIndex = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    bool HasPageList = false;
    std::vector<TDlgPageEntry> PageList;
};

// Puts Content on Page in a scroll area without a frame: a page whose frames need more height than
// the dialog gives scrolls rather than squeezing them.
void ScrollingPage(QWidget* Page, QWidget* Content);

// A page holding one frame; Stretch gives the frame the page's height, else it keeps its own.
template <class TFrame>
TFrame* PageFrame(QWidget* Page, bool Stretch)
{
    auto* l = new QVBoxLayout(Page);
    auto* f = new TFrame(Page);
    l->addWidget(f, Stretch ? 1 : 0);
    if (!Stretch)
        l->addStretch(1);
    return f;
}

class TFeldDialog : public QDialog, public TObject {
public:
    explicit TFeldDialog(QWidget* Parent = nullptr);
    ~TFeldDialog() override;

    TMyPageControl* PageControl1;
    TFraDlgButtons* FraDlgButtons;
    QMenu* PMTabSheets;
    TPreview* FPreview = nullptr;
    TFeldBasis* FOrgFeld = nullptr;
    std::unique_ptr<TFeldBasis> FOldFeld;

    // Binds the field, takes the working copy, shows the field in the frames and selects the page
    // (PageIndex, or the one shown last when negative; a hidden page gives way to the first shown one).
    void Vorbereiten(TFeldBasis* Feld, TPreview* Preview, int32_t PageIndex);
    // After the modal run: records undo and marks the document changed for result 6, restores the
    // field from the working copy for any other. True for 6.
    bool Abschluss(int32_t ModalResult);
    // Vorbereiten, the modal run, Abschluss.
    bool Run(TFeldBasis* Feld, TPreview* Preview, int32_t PageIndex);

    // The common reactions to the hosted frames: a change repaints the preview (with the automatic
    // preview on) and enables the buttons; typing only enables the buttons.
    void Changed();
    void ChangedInput();
    void BtnClick(TFraDlgBtnType BtnType);
    // The help context shown: that of the active page unless a frame reported another.
    int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t Value) { FHelpContext = Value; }

    // Fills PMTabSheets with the pages whose tab is visible.
    void FillTabPopup();
    // The page list of the dialog: every page, hidden ones included.
    std::vector<TDlgPageEntry> PageEntries() const;
    // Gives Menu one entry per page after its first one; an entry's data is its page index.
    static void FillPageMenu(QMenu* Menu, const std::vector<TDlgPageEntry>& PageList);
    // The same from this dialog's page list, made on first use.
    void FillOwnPageMenu(QMenu* Menu);

    void done(int Result) override;
    void reject() override;

protected:
    // A page with its caption, image and help context (0: none), appended to PageControl1.
    TMyTabSheet* AddPage(const QString& Caption, int32_t ImageIndex, int32_t HelpContext);
    // The dialog kind's own parts of the protocol.
    virtual TFeldDialogState& State() = 0;
    virtual std::unique_ptr<TFeldBasis> CreateOldFeld() = 0;
    // Shows FOrgFeld in every frame (at the start and after "Zurücksetzen").
    virtual void ShowFeld() = 0;
    // Drops cached renderings after the field was restored.
    virtual void FeldRestored() {}
    // Where the dialog goes when the user has not placed it yet.
    virtual void PlaceFirst() {}
    // The control that gets the focus when the dialog opens; nil leaves it to the window.
    virtual QWidget* FirstControl() const { return nullptr; }
    // Hands on changes the frames still hold back (typing reported after a pause).
    virtual void FlushInput() {}
    // Whether the field may be taken over as it stands; a dialog that refuses says why.
    virtual bool TakeOverAllowed() { return true; }
    // Whether closing checks the focused input first.
    virtual bool CheckExitOnClose() const { return true; }
    void RepaintPreview();
    // The position frame's reports written into the field, each a change; TextLayout drops the
    // field's laid-out text after a new size or text distance.
    void WirePosition(TFraLageGroesse* Fra, bool TextLayout);
    // The frames of a field with a text inside its outline (the field a TFeldTextBasis): the font
    // (with the choice of the region's font), the text layout and the font effects each lay the text
    // out anew and are changes; their typing only enables the buttons.
    // Tab captions on two lines (each given with its line break), so that every tab fits one row; the
    // pop-up menu keeps listing the pages' own captions. The pages are never narrower than the tabs.
    void TwoLineTabs(std::initializer_list<std::pair<TMyTabSheet*, const char*>> Tabs);
    // The page control at least as wide as its row of visible tabs, after a tab came, went or was renamed.
    void FitTabRow();
    void WireTextFrames(TFraSchrift* Schrift, TFraTextInfos* Infos, TFraSchriftEffekte* Effekte);
    // Hands on the text typed into Text that still waits for its pause.
    static void FlushText(TFraText* Text);
    void closeEvent(QCloseEvent* Event) override;

private:
    void PageChanged();
    // The undo step of an applied or taken-over state, the overview node and the modified flag.
    void RecordApplied();
    int32_t FHelpContext = 0;
};
