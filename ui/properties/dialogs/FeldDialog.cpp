/*
 * Carries the protocol shared by the field dialogs: the field itself is edited while FOldFeld
 * keeps a copy of its last applied state. Vorbereiten takes that copy and sets up page and
 * position; applying records an undo step and renews the copy, while reset and discard copy it
 * back. Abschluss finishes according to the modal result. Buttons, Escape and the close box all
 * pass through done, which may refuse to close. Handlers wired to the page frames end in Changed
 * or ChangedInput, which enable the buttons, and State() carries position, page and page list from
 * one run to the next.
 */
#include "ui/properties/dialogs/FeldDialog.h"

#include "document/fields/FeldBasis.h"
#include "fields/text/FeldTextBasis.h"
#include "fields/text/ui/FraTextInfos.h"
#include "foundation/settings/Zentral.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/edits/NumInput.h"
#include "platform/vcl/Timer.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/FraSchriftEffekte.h"
#include "ui/properties/frames/FraText.h"
#include "workspace/layoutwindow/Preview.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr char PageImageProperty[] = "PageImageIndex";
constexpr char HelpContextProperty[] = "HelpContext";

} // namespace

void ScrollingPage(QWidget* Page, QWidget* Content)
{
    auto* l = new QVBoxLayout(Page);
    l->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(Page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of Content and, being resizable, stretches it to the page.
    scroll->setWidget(Content);
    l->addWidget(scroll);
}

TFeldDialog::TFeldDialog(QWidget* Parent) : QDialog(Parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* zeile = new QHBoxLayout(this);
    PageControl1 = new TMyPageControl(this);
    zeile->addWidget(PageControl1, 1);
    FraDlgButtons = new TFraDlgButtons(this);
    zeile->addWidget(FraDlgButtons);
    FraDlgButtons->OnBtnClick = [this](TObject*, TFraDlgBtnType type) { BtnClick(type); };
    PMTabSheets = new QMenu(this);
    PageControl1->OnChange = [this](TObject*) { PageChanged(); };
    QTabBar* reiter = PageControl1->tabBar();
    reiter->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(reiter, &QWidget::customContextMenuRequested, this, [this, reiter](const QPoint& pos) {
        // Filled anew for each right click, since it lists just the tabs visible at that moment.
        FillTabPopup();
        PMTabSheets->popup(reiter->mapToGlobal(pos));
    });
}

TFeldDialog::~TFeldDialog() = default;

TMyTabSheet* TFeldDialog::AddPage(const QString& Caption, int32_t ImageIndex, int32_t HelpContext)
{
    auto* seite = new TMyTabSheet(PageControl1);
    seite->SetCaption(Caption);
    // Picture and help context travel with the sheet as dynamic properties; PageEntries and
    // PageChanged read them back.
    seite->setProperty(PageImageProperty, ImageIndex);
    seite->setProperty(HelpContextProperty, HelpContext);
    return seite;
}

void TFeldDialog::Vorbereiten(TFeldBasis* Feld, TPreview* Preview, int32_t PageIndex)
{
    TFeldDialogState& state = State();
    if (state.Left > 0)
        move(state.Left, state.Top);
    else
        PlaceFirst();
    if (!state.HasPageList) {
        state.PageList = PageEntries();
        state.HasPageList = true;
    }
    FPreview = Preview;
    FOrgFeld = Feld;
    // The copy has to exist before the user can change anything, because reset and discard restore
    // from it.
    FOldFeld = CreateOldFeld();
    FOldFeld->CopyValues(Feld);
    ShowFeld();
    // Follows ShowFeld so that it overrules change handlers which filling the controls may set
    // off. A new field counts as unapplied from the start.
    FraDlgButtons->SetEnabled(Feld->IstNeu());
    int32_t index = PageIndex < 0 ? state.PageIndex : PageIndex;
    // A missing or hidden page is replaced by the first visible one: with tabs 0 and 1 hidden,
    // index ends at 2. If none is visible, the loop stops at the last.
    if (index < 0 || index >= PageControl1->PageCount() || !PageControl1->isTabVisible(index)) {
        index = 0;
        while (index + 1 < PageControl1->PageCount() && !PageControl1->isTabVisible(index))
            ++index;
    }
    PageControl1->setCurrentIndex(index);
    // Called explicitly because selecting the page that is already current sends no change signal,
    // and the help context would stay unset.
    PageChanged();
    if (QWidget* erstes = FirstControl())
        erstes->setFocus(Qt::OtherFocusReason);
    Feld->FreeShowBitmap();
    setResult(0);
}

void TFeldDialog::RecordApplied()
{
    // A field drawn in this dialog is recorded as new, any other against the state it had before.
    if (FOrgFeld->IstNeu()) {
        if (GlobalUndoRedo)
            GlobalUndoRedo->AddUndoNew(QStringLiteral("neu"), FOrgFeld, true);
        // Cleared even without an undo list; the next apply is then recorded as a change, not as a
        // second new field.
        FOrgFeld->SetIstNeu(false);
    } else if (GlobalUndoRedo) {
        GlobalUndoRedo->AddUndoChanged(QStringLiteral("geändert"), FOldFeld.get(), true);
    }
    FOrgFeld->UpdateInspektorNode();
    LayoutModified = true;
}

bool TFeldDialog::Abschluss(int32_t ModalResult)
{
    TFeldDialogState& state = State();
    state.PageIndex = PageControl1->currentIndex();
    const bool ok = ModalResult == mrYes;
    if (ok) {
        RecordApplied();
    } else {
        // Goes back to the last applied state, which is not necessarily the one the dialog opened
        // with.
        FOrgFeld->CopyValues(FOldFeld.get());
        FeldRestored();
    }
    state.Left = x();
    state.Top = y();
    // Released only now, as both branches above still read it.
    FOldFeld.reset();
    return ok;
}

bool TFeldDialog::Run(TFeldBasis* Feld, TPreview* Preview, int32_t PageIndex)
{
    Vorbereiten(Feld, Preview, PageIndex);
    return Abschluss(exec());
}

void TFeldDialog::RepaintPreview()
{
    if (FPreview)
        FPreview->Invalidate();
}

void TFeldDialog::Changed()
{
    if (DlgAutoUpdate)
        RepaintPreview();
    FraDlgButtons->SetEnabled(true);
}

// For a value still being typed: enables the buttons but leaves the preview alone, unlike Changed.
void TFeldDialog::ChangedInput() { FraDlgButtons->SetEnabled(true); }

void TFeldDialog::BtnClick(TFraDlgBtnType BtnType)
{
    switch (BtnType) {
    case fdbPreview:
        RepaintPreview();
        FraDlgButtons->SetEnabled(true);
        break;
    case fdbOpenChange: {
        QWidget* aktiv = ActiveControlOf(this);
        // Input is committed first, then delayed text, then the dialog is asked. A refusal at
        // either test returns before anything is recorded.
        if (!CheckInputExit(aktiv))
            return;
        FlushInput();
        if (!TakeOverAllowed())
            return;
        // What is applied can be undone; taking over later records only what changed after this.
        RecordApplied();
        // Must follow RecordApplied, which needs the previous state for the undo step.
        FOldFeld->CopyValues(FOrgFeld);
        FraDlgButtons->SetEnabled(false);
        ReenterInput(aktiv);
        break;
    }
    case fdbReset: {
        QWidget* aktiv = ActiveControlOf(this);
        // The unfinished entry is dropped first, so that it cannot be committed over the restored
        // values.
        CancelInputEdit(aktiv);
        FOrgFeld->CopyValues(FOldFeld.get());
        FeldRestored();
        ShowFeld();
        RepaintPreview();
        // Comes after ShowFeld, whose filling of the controls may have enabled the buttons again.
        FraDlgButtons->SetEnabled(false);
        ReenterInput(aktiv);
        break;
    }
    case fdbCloseChange:
    // Nothing to do: their modal results lead to done.
    case fdbCancel: break;
    case fdbHelp: ShowProgramHelp(FHelpContext); break;
    }
}

// Each early return leaves the dialog running. mrNo skips both the input check and the question,
// mrCancel asks about unapplied changes, and mrYes needs TakeOverAllowed. A confirmed mrCancel is
// not mrYes, so Abschluss restores the field.
void TFeldDialog::done(int Result)
{
    FlushInput();
    if (Result != mrNo && CheckExitOnClose() && !CheckInputExit(ActiveControlOf(this)))
        return;
    if (Result == mrCancel && !FraDlgButtons->CanClose())
        return;
    if (Result == mrYes && !TakeOverAllowed())
        return;
    QDialog::done(Result);
}

// Escape and the close box both close as the close box does.
void TFeldDialog::reject() { done(mrCancel); }

void TFeldDialog::closeEvent(QCloseEvent* Event)
{
    // Ignored so that done alone decides whether the window closes.
    Event->ignore();
    done(mrCancel);
}

void TFeldDialog::PageChanged()
{
    if (QWidget* seite = PageControl1->currentWidget())
        FHelpContext = seite->property(HelpContextProperty).toInt();
}

void TFeldDialog::FillTabPopup()
{
    PMTabSheets->clear();
    for (int32_t i = 0; i < PageControl1->PageCount(); ++i) {
        if (!PageControl1->isTabVisible(i))
            continue;
        QAction* eintrag = PMTabSheets->addAction(PageControl1->Pages(i)->Caption());
        // The data is the page's index, which differs from the position in the menu once a tab is
        // hidden.
        eintrag->setData(i);
        connect(eintrag, &QAction::triggered, this, [this, i] {
            PageControl1->setCurrentIndex(i);
            PageChanged();
        });
    }
}

std::vector<TDlgPageEntry> TFeldDialog::PageEntries() const
{
    std::vector<TDlgPageEntry> liste;
    // Hidden pages are listed too, so positions in the list equal page indices.
    for (int32_t i = 0; i < PageControl1->PageCount(); ++i)
        liste.push_back({PageControl1->Pages(i)->Caption(), PageControl1->Pages(i)->property(PageImageProperty).toInt()});
    return liste;
}

void TFeldDialog::FillPageMenu(QMenu* Menu, const std::vector<TDlgPageEntry>& PageList)
{
    const QList<QAction*> alte = Menu->actions();
    // Starts at 1: the menu's first entry stays. Actions belonging to another parent are taken out
    // but not deleted.
    for (qsizetype i = 1; i < alte.size(); ++i) {
        Menu->removeAction(alte[i]);
        if (alte[i]->parent() == Menu)
            delete alte[i];
    }
    // Index 8 gets the key 9, index 9 gets A and index 10 gets B.
    for (size_t i = 0; i < PageList.size(); ++i) {
        // Accelerators renumbered: 1 to 9, then the letters.
        const QString taste = i < 9 ? QString::number(i + 1) : QString(QChar(u'A' + int(i - 9)));
        QAction* eintrag = Menu->addAction(QStringLiteral("&%1 %2").arg(taste, PageList[i].Caption));
        eintrag->setData(int32_t(i));
    }
}

void TFeldDialog::FillOwnPageMenu(QMenu* Menu)
{
    TFeldDialogState& state = State();
    // Lets the menu be filled before the dialog has ever run; Vorbereiten then finds the list
    // ready.
    if (!state.HasPageList) {
        state.PageList = PageEntries();
        state.HasPageList = true;
    }
    FillPageMenu(Menu, state.PageList);
}

void TFeldDialog::WirePosition(TFraLageGroesse* Fra, bool TextLayout)
{
    Fra->OnAbstandChanged = [this, TextLayout](TObject*, float value) {
        FOrgFeld->SetAbstand(value);
        // Distance and size affect how the text is laid out, so its characters are reset; position
        // and angle leave them alone.
        if (TextLayout)
            FOrgFeld->ResetTextChars();
        Changed();
    };
    Fra->OnBereichChanged = [this](TObject*) { Changed(); };
    Fra->OnDrehungChanged = [this](TObject*, float value) {
        FOrgFeld->PutFldAngle(value);
        Changed();
    };
    Fra->OnGroesseChanged = [this, Fra, TextLayout](TObject*) {
        Fra->GetGroesse(FOrgFeld);
        if (TextLayout)
            FOrgFeld->ResetTextChars();
        Changed();
    };
    Fra->OnLageChanged = [this, Fra](TObject*) {
        Fra->GetLage(FOrgFeld);
        Changed();
    };
    Fra->OnChangeInput = [this](TObject*) { ChangedInput(); };
}

void TFeldDialog::WireTextFrames(TFraSchrift* Schrift, TFraTextInfos* Infos, TFraSchriftEffekte* Effekte)
{
    Schrift->OnChange = [this, Schrift](TObject*) {
        // The cast is unchecked: this wiring is only for dialogs whose field is a TFeldTextBasis.
        static_cast<TFeldTextBasis*>(FOrgFeld)->SetUseParentFont(Schrift->AktUseParentFont());
        FOrgFeld->ResetTextChars();
        Changed();
    };
    for (TNotifyEvent* e : {&Infos->OnChange, &Effekte->OnChange})
        *e = [this](TObject*) {
            FOrgFeld->ResetTextChars();
            Changed();
        };
    for (TNotifyEvent* e : {&Schrift->OnChangeInput, &Infos->OnChangeInput, &Effekte->OnChangeInput})
        *e = [this](TObject*) { ChangedInput(); };
    // The effects size their samples by the visible characters of the text, at least four.
    Effekte->OnGetCharCount = [this](TObject*) {
        int32_t n = 0;
        // Codes up to 32, such as spaces and line breaks, do not count: "Hallo Welt" gives 9,
        // while "Ab 1" gives 3 and is raised to 4.
        for (QChar c : static_cast<TFeldTextBasis*>(FOrgFeld)->Text())
            if (c.unicode() > 32)
                ++n;
        return std::max(n, 4);
    };
}

void TFeldDialog::FlushText(TFraText* Text)
{
    // A running timer means a text change not yet reported. It is stopped first so that the same
    // change is not reported again later.
    if (Text->Timer1->Enabled()) {
        Text->Timer1->SetEnabled(false);
        Text->NotifyChange();
    }
}

void TFeldDialog::TwoLineTabs(std::initializer_list<std::pair<TMyTabSheet*, const char*>> Tabs)
{
    for (auto [seite, zeilen] : Tabs)
        PageControl1->setTabText(PageControl1->indexOf(seite), PageControl1->TabText(QString::fromUtf8(zeilen)));
    // Measured after the captions are set, as they determine the width of the tab row.
    FitTabRow();
}

void TFeldDialog::FitTabRow()
{
    // Also no narrower than the widest page needs.
    PageControl1->setMinimumWidth(0);
    // A tab row 420 wide and pages needing 400 give 428.
    PageControl1->setMinimumWidth(
        std::max(PageControl1->tabBar()->sizeHint().width() + 8, PageControl1->minimumSizeHint().width()));
}
