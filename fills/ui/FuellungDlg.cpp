/*
 * Runs the modal dialog that edits a fill description: background fill, pattern, fill of the
 * pattern's elements and overlaid structure. Begin makes working copies for the different kinds,
 * the pages edit these, and the preview paints from them, so changes to one kind survive a look at
 * another. Finish writes the chosen kinds back after OK and frees the copies in any case. The
 * dialog is built once and reused, so Begin has to set up the state of each run and have the
 * loaders refill the pages. FPatternType, FTileType, FFillBGType and FFillPFType say which copies
 * count.
 */
#include "fills/ui/FuellungDlg.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/graphics/MyGraphics.h"
#include "fills/Fuellungen.h"
#include "fills/PatternFills.h"
#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternKonfetti.h"
#include "fills/patterns/PatternQuadrate.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternShapes.h"
#include "fills/patterns/PatternStar.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/patterns/PatternTexture.h"
#include "fills/patterns/PatternThreads.h"
#include "fills/patterns/PatternTiles.h"
#include "fills/patterns/PatternVichy.h"
#include "fills/patterns/PatternXmasStar.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FraFuellung.h"
#include "fills/ui/PatternFillFrm.h"
#include "fills/ui/StrukturGrid.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/FileStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/Strukturen.h"
#include "platform/vcl/SwitchedOff.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/InfoLabel.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/dialogs/WindowRoom.h"
#include "ui/controls/panels/ColumnScrollArea.h"
#include "ui/controls/panels/KalPanel.h"
#include "workspace/dialogs/DlgFragen.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
// Leaves the drawing to the dialog, which holds the working state. The plain pointer is enough,
// because the box lies inside the dialog's widget tree and goes with it.
class TPreviewBox : public QWidget {
public:
    explicit TPreviewBox(TDlgFuellung* Dlg, QWidget* Parent) : QWidget(Parent), FDlg(Dlg)
    {
        setAccessibleName(QStringLiteral("Vorschau"));
        DimWhenSwitchedOff(this);
        setMinimumSize(ScaleToDpi(400), ScaleToDpi(160));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FDlg->PaintPreview(p, rect());
    }

private:
    TDlgFuellung* FDlg;
};

// The working pattern of kind Type: a copy of Source when it is of that kind, else the defaults.
std::unique_ptr<TPatternBasic> MakeWorkingPattern(TPatternType Type, const TPatternBasic* Source)
{
    switch (Type) {
        case ptFlower: return std::make_unique<TPatternFlower>(Source);
        case ptStar: return std::make_unique<TPatternStar>(Source);
        case ptCircles: return std::make_unique<TPatternCircles>(Source);
        case ptRays: return std::make_unique<TPatternRays>(Source);
        case ptThreads: return std::make_unique<TPatternThreads>(Source);
        case ptKonfetti: return std::make_unique<TPatternKonfetti>(Source);
        case ptQuadrate: return std::make_unique<TPatternQuadrate>(Source);
        case ptStripes: return std::make_unique<TPatternStripes>(Source);
        case ptVichy: return std::make_unique<TPatternVichy>(Source);
        case ptTartan: return std::make_unique<TPatternTartan>(Source);
        case ptShapes: return std::make_unique<TPatternShapes>(Source);
        case ptRauten: return std::make_unique<TPatternRauten>(Source);
        case ptXmasStar: return std::make_unique<TPatternXmasStar>(Source);
        case ptTexturen: return std::make_unique<TPatternTexture>(Source);
        // Tiles have no case here, since Begin keeps them by tile form in FTiles. Null means that
        // there is no working pattern, and the users of WorkingPattern test for it.
        default: return nullptr;
    }
}

// Source may be of another form than Type: a rhombus can be the source of a hexagon. Without a
// Source the default rectangle serves. The caller must take over the new tile; Begin hands it to
// SetTile at once.
TPatternTileBasic* MakeWorkingTile(TPatternTileType Type, const TPatternTileBasic* Source)
{
    static const TPatternTileRechteck defaults;
    const TPatternTileBasic* s = Source ? Source : &defaults;
    switch (Type) {
        case pttRechteck: return new TPatternTileRechteck(s);
        case pttRaute: return new TPatternTileRaute(s);
        case pttSechseck: return new TPatternTileSechseck(s);
        case pttAchteck: return new TPatternTileAchteck(s);
        case pttEllenbogen: return new TPatternTileEllenbogen(s);
        // Covers pttParkett and any value without a case, so the result is not null.
        default: return new TPatternTileParkett(s);
    }
}

// Builds a T from a Source of whatever kind and returns it as the base type that the working
// arrays hold.
template <class T>
std::unique_ptr<TFillBasic> WorkingFill(const TFillBasic* Source)
{
    return std::make_unique<T>(Source);
}
} // namespace

// BuildForm has to come first, as it makes the page controls to which the other builders add their
// pages.
TDlgFuellung::TDlgFuellung(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Füllung bearbeiten:"));
    setObjectName(QStringLiteral("DlgFuellung"));
    setProperty("HelpContext", 1000);
    BuildForm();
    BuildRepeatPages();
    BuildRayPages();
    BuildStripePages();
    BuildClothPages();
    BuildTartanPage();
    BuildTexturePage();
    BuildDotPages();
    BuildTilePages();
    // The pattern pages in the order of their kinds.
    std::vector<TMyTabSheet*> pages;
    // Empty slots belong to kinds without a page. The builders make the pages in groups of their
    // own; going through the array by index gives the order of TPatternType.
    for (TMyTabSheet* page : FPatternPages)
        if (page)
            pages.push_back(page);
    for (TMyTabSheet* page : pages)
        PCMuster->removeTab(PCMuster->indexOf(page));
    for (TMyTabSheet* page : pages) {
        PCMuster->addTab(page, page->Caption());
        // The kind is stored beside the caption. CBMuster->OnClick reads it back, so the choice
        // does not depend on an entry's position in the list.
        CBMuster->AddData(page->Caption(), page->property("PatternType").toInt());
    }
    // Until here PCMusterChange and PCKachelnChange return at once. Otherwise the adding and
    // removing of tabs could make them take a kind from a half-built set of pages.
    FBuilt = true;
    // Its whole contents where the screen has room, as the catalogue of windows allows them at the most.
    ResizeWithinRoom(this, QSize(ScaleToDpi(958), ScaleToDpi(576))
                               .expandedTo(sizeHint())
                               .boundedTo(QSize(ScaleToDpi(1024), ScaleToDpi(768))));
}

// Defined here, where the pattern and fill classes held by the unique_ptr members are complete
// types.
TDlgFuellung::~TDlgFuellung() = default;

TDlgFuellung* TDlgFuellung::Instance()
{
    static TDlgFuellung* dlg = nullptr;
    if (!dlg)
        dlg = new TDlgFuellung(QApplication::activeWindow());
    return dlg;
}

// Blocks until the dialog is closed. True means that Finish has written the result into FillInfo,
// false that it wrote nothing. FillInfo must live until then.
bool TDlgFuellung::Execute(TFillInfo* FillInfo, TLayoutBereich* Bereich)
{
    TDlgFuellung* dlg = Instance();
    // The dialog moves to the window now active, so that it opens above that one and not above the
    // window of an earlier run. It must not become its own parent, hence the comparison with dlg.
    if (QWidget* active = QApplication::activeWindow(); active && active != dlg && dlg->parentWidget() != active) {
        const Qt::WindowFlags flags = dlg->windowFlags();
        // setParent without flags would make the dialog a child widget inside the active window;
        // passing its own flags keeps it a window.
        dlg->setParent(active, flags);
    }
    dlg->Begin(FillInfo, Bereich);
    // Centred over the window that opens it, yet whole on the screen.
    if (const QWidget* opener = dlg->parentWidget() ? dlg->parentWidget()->window() : nullptr) {
        // Used for the position alone. The size counts with at least the minimum hint, as Begin
        // has just changed the contents. A dialog 800 wide over an opener centred at x = 1000
        // starts near 600, and KeepOnScreen corrects what would stick out.
        QRect placed(QPoint(0, 0), dlg->size().expandedTo(dlg->minimumSizeHint()));
        placed.moveCenter(opener->geometry().center());
        dlg->move(placed.topLeft());
        KeepOnScreen(dlg);
    }
    return dlg->Finish(dlg->exec());
}

void TDlgFuellung::BuildForm()
{
    // Everything but the button row scrolls: on a small screen the window stays on it whole.
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(6, 6, 6, 6);
    auto* inhalt = new QWidget;
    auto* innen = new QVBoxLayout(inhalt);
    innen->setContentsMargins(0, 0, 0, 0);
    auto* oben = new QHBoxLayout;
    innen->addLayout(oben, 0);
    auto* links = new QVBoxLayout;
    oben->addLayout(links, 0);
    PCFuellung = new TMyPageControl(this);
    TSBGFuellung = new TMyTabSheet(PCFuellung);
    TSBGFuellung->SetCaption(QStringLiteral("Hintergrundfüllung"));
    TSBGFuellung->setProperty("HelpContext", 1001);
    TSMusterFuellung = new TMyTabSheet(PCFuellung);
    TSMusterFuellung->SetCaption(QStringLiteral("Musterfüllung"));
    TSMusterFuellung->setProperty("HelpContext", 1019);
    FraBGFuellung = new TFraFuellung(TSBGFuellung);
    (new QVBoxLayout(TSBGFuellung))->addWidget(FraBGFuellung);
    FraPFFuellung = new TFraFuellung(TSMusterFuellung);
    (new QVBoxLayout(TSMusterFuellung))->addWidget(FraPFFuellung);
    links->addWidget(PCFuellung);
    // The frame received the working fills in Begin, so the chosen kind is what has to be taken
    // over here. The handler of FraPFFuellung does the same for the element fill.
    FraBGFuellung->OnChange = [this](TObject*) {
        FFillBGType = FraBGFuellung->FillType();
        RepaintPreview();
    };
    FraPFFuellung->OnChange = [this](TObject*) {
        FFillPFType = FraPFFuellung->FillType();
        RepaintPreview();
    };

    CPStruktur = new TKalCheckPanel(this);
    CPStruktur->SetCaption(QStringLiteral("Mit Struktur überlagern:"));
    CPStruktur->setProperty("HelpContext", 1018);
    auto* sl = new QHBoxLayout(CPStruktur);
    sl->setContentsMargins(8, 22, 8, 8);
    SGStruktur = new TStrukturGrid(CPStruktur);
    TxtKeineStrukturen = new TInfoLabel(CPStruktur);
    TxtKeineStrukturen->SetCaption(QStringLiteral("Es wurden keine Strukturen gefunden bzw. geladen!"));
    BtnStrukturAdd = new TImgSpeedBtn(CPStruktur);
    BtnStrukturAdd->SetDefaultImages(true);
    BtnStrukturAdd->SetEnabledIndex(14);
    BtnStrukturAdd->setToolTip(QStringLiteral("Eine neue Strukturdatei hinzufügen."));
    BtnStrukturAdd->setAccessibleName(QStringLiteral("Eine neue Strukturdatei hinzufügen."));
    BtnStrukturAdd->setFixedSize(ScaleToDpi(28), ScaleToDpi(28));
    sl->addWidget(SGStruktur, 1);
    sl->addWidget(TxtKeineStrukturen, 1);
    sl->addWidget(BtnStrukturAdd, 0, Qt::AlignTop);
    links->addWidget(CPStruktur);
    CPStruktur->OnChecked = [this](TObject*) {
        FDrawStructure = CPStruktur->Checked();
        RepaintPreview();
    };
    // The choice is noted even while the overlay is switched off; FDrawStructure decides
    // separately whether it is painted.
    SGStruktur->OnSelectCell = [this](int32_t col) {
        FStructure = SGStruktur->Objects(col);
        RepaintPreview();
    };
    BtnStrukturAdd->OnClick = [this](TObject*) { BtnStrukturAddClick(); };

    // Sixteen kinds do not fit into one row of tabs: a list above the pages chooses the kind.
    auto* rechts = new QVBoxLayout;
    oben->addLayout(rechts, 1);
    auto* wahl = new QHBoxLayout;
    rechts->addLayout(wahl);
    auto* musterLabel = new QLabel(QStringLiteral("Muster:"), this);
    CBMuster = new TDataComboBox(this);
    CBMuster->SetStyle(csDropDownList);
    wahl->addWidget(musterLabel);
    wahl->addWidget(CBMuster, 1);
    SetCaptionBuddy(musterLabel, CBMuster);
    PCMuster = new TMyPageControl(this);
    PCMuster->tabBar()->hide();
    rechts->addWidget(PCMuster, 1);
    CBMuster->OnClick = [this](TObject*) {
        // An index below 0 means that nothing is selected. PCMusterChange sets this list itself
        // after storing FPatternType, so the comparison keeps that from counting as a new choice.
        if (CBMuster->ItemIndex() >= 0 && TPatternType(CBMuster->SelectedValue()) != FPatternType)
            ShowPatternPage(TPatternType(CBMuster->SelectedValue()));
    };
    PCMuster->OnChange = [this](TObject*) { PCMusterChange(); };
    AddPatternPage(ptNone, QStringLiteral("Ohne Muster"), 1000);
    PCKacheln = new TMyPageControl(this);
    PCKacheln->setUsesScrollButtons(true);
    PCKacheln->hide();
    PCKacheln->OnChange = [this](TObject*) { PCKachelnChange(); };

    Preview = new TPreviewBox(this, inhalt);
    // Of the two parts of this column the preview alone has a stretch, so it takes the added
    // height when the window grows.
    innen->addWidget(Preview, 1);
    haupt->addWidget(new TColumnScrollArea(inhalt, this), 1);
    auto* knoepfe = new QHBoxLayout;
    haupt->addLayout(knoepfe);
    const TDlgKnoepfe k = DlgSchlussKnoepfe(this, knoepfe, mrOk);
    BtnOK = k.Uebernehmen;
    BtnCancel = k.Verwerfen;
    BtnHelp = k.Hilfe;

    DlgDeleteTartanBand = std::make_unique<TExtDialog>(this);
    DlgDeleteTartanBand->Title = QStringLiteral("Löschen?");
    DlgDeleteTartanBand->Info = {QStringLiteral("Wollen Sie das angezeigte Band"), QStringLiteral("wirklich löschen?")};
    DlgDeleteTartanBand->DialogType = mtConfirmation;
    DlgDeleteTartanBand->ApplyBtnSystem(TBtnSystemSet{mbYes, mbNo});
}

TMyTabSheet* TDlgFuellung::AddPatternPage(TPatternType Type, const QString& Caption, int32_t HelpContext)
{
    auto* page = new TMyTabSheet(PCMuster);
    page->SetCaption(Caption);
    page->setProperty("HelpContext", HelpContext);
    // PCMusterChange gets the kind back from this property, while FPatternPages leads from the
    // kind to the page. Both must name the same kind.
    page->setProperty("PatternType", int(Type));
    FPatternPages[Type] = page;
    return page;
}

TMyTabSheet* TDlgFuellung::AddTilePage(TPatternTileType Type, const QString& Caption, int32_t HelpContext)
{
    auto* page = new TMyTabSheet(PCKacheln);
    page->SetCaption(Caption);
    page->setProperty("HelpContext", HelpContext);
    // The way back from the page to its tile form, read by PCKachelnChange.
    page->setProperty("TileType", int(Type));
    FTilePages[Type] = page;
    return page;
}

// Load has to refill a page's controls from the working pattern. Begin runs the loaders in the
// order they were added, whatever their Type and Tile, so pages not on show are brought up to date
// too.
void TDlgFuellung::AddLoader(TPatternType Type, int32_t Tile, std::function<void()> Load)
{
    FLoaders.push_back({Type, Tile, std::move(Load)});
}

TMyTabSheet* TDlgFuellung::PatternPage(TPatternType Type) const { return FPatternPages[Type]; }
TMyTabSheet* TDlgFuellung::TilePage(TPatternTileType Type) const { return FTilePages[Type]; }

// For ptTiles there is one working pattern per tile form, and FTileType picks it: with pttRaute
// the result is FTiles[pttRaute]. Null for ptNone, for a kind without a page, and when no run is
// under way.
TPatternBasic* TDlgFuellung::WorkingPattern(TPatternType Type) const
{
    if (Type == ptTiles)
        return FTiles[FTileType].get();
    return FPatterns[Type].get();
}

TPatternTileBasic* TDlgFuellung::WorkingTile(TPatternTileType Type) const
{
    // The slots are empty before the first Begin and after FreeWorking.
    return FTiles[Type] ? FTiles[Type]->Tile() : nullptr;
}

// For ftNone both functions return null, since Begin leaves that slot empty.
TFillBasic* TDlgFuellung::WorkingBG(TFillType Type) const { return FFillBG[Type].get(); }
TFillBasic* TDlgFuellung::WorkingPF(TFillType Type) const { return FFillPF[Type].get(); }

// Reads FillInfo and keeps the pointer for Finish. FillInfo and its fills and pattern must not be
// null, as they are used without a test.
void TDlgFuellung::Begin(TFillInfo* FillInfo, TLayoutBereich* Bereich)
{
    FFillInfo = FillInfo;
    // Has to come before SelectStructure, which looks for the structure in the columns of this
    // grid.
    FillStructureGrid();

    const auto workingFills = [](std::array<std::unique_ptr<TFillBasic>, 5>& Fills, const TFillBasic* Source) {
        // No fill needs no object. The other four kinds are each built from the same Source, so a
        // change from image to hatching finds an object ready to edit.
        Fills[ftNone].reset();
        Fills[ftImage] = WorkingFill<TFillImage>(Source);
        Fills[ftBlending] = WorkingFill<TFillBlending>(Source);
        Fills[ftTexture] = WorkingFill<TFillTexture>(Source);
        Fills[ftHatched] = WorkingFill<TFillHatch>(Source);
    };
    const auto bind = [](TFraFuellung* Frame, std::array<std::unique_ptr<TFillBasic>, 5>& Fills, TFillType Type) {
        // The casts hold because workingFills has just put exactly these classes into these slots,
        // so it must run first. Binding on each run also replaces the pointers of the last one,
        // whose fills FreeWorking has deleted.
        Frame->SetFillInfos(Type, static_cast<TFillImage*>(Fills[ftImage].get()),
                            static_cast<TFillBlending*>(Fills[ftBlending].get()),
                            static_cast<TFillTexture*>(Fills[ftTexture].get()),
                            static_cast<TFillHatch*>(Fills[ftHatched].get()), true);
    };
    workingFills(FFillBG, FillInfo->FillBG());
    bind(FraBGFuellung, FFillBG, FillInfo->FillBG()->FillType());
    // Read back from the frame, so that the noted kind is the one it has settled on.
    FFillBGType = FraBGFuellung->FillType();
    workingFills(FFillPF, FillInfo->FillPF());
    bind(FraPFFuellung, FFillPF, FillInfo->FillPF()->FillType());
    FFillPFType = FraPFFuellung->FillType();
    FraBGFuellung->SetBereich(Bereich);

    const TPatternBasic* pattern = FillInfo->Pattern();
    FPatternType = pattern->PatternType();
    // Relies on the kinds from ptFlower to ptTexturen being numbered without gaps. A kind without
    // a page is left empty, as nothing could edit its copy.
    for (int32_t t = ptFlower; t <= ptTexturen; ++t) {
        FPatterns[t].reset();
        if (t != ptTiles && FPatternPages[t])
            FPatterns[t] = MakeWorkingPattern(TPatternType(t), pattern);
    }
    // The kind is tested before the cast. With any other pattern tile stays null, and the tile
    // forms start from the defaults with the rectangle in front.
    const TPatternTileBasic* tile = FPatternType == ptTiles ? static_cast<const TPatternTiles*>(pattern)->Tile() : nullptr;
    FTileType = tile ? tile->TileType() : pttRechteck;
    for (int32_t t = pttRechteck; t <= pttParkett; ++t)
    {
        FTiles[t] = std::make_unique<TPatternTiles>();
        // Each form gets a tile of its own made from the same source, so editing one form leaves
        // the others as they were.
        FTiles[t]->SetTile(MakeWorkingTile(TPatternTileType(t), tile));
    }

    FDrawStructure = FillInfo->DrawStructure();
    CPStruktur->SetChecked(FDrawStructure);
    SelectStructure(FillInfo->Structure());

    {
        // FUpdating is set here while the pages are chosen and the loaders fill their controls.
        // The block ends it before the two calls below, and the guard clears it even when a loader
        // throws.
        FUpdating = true;
        const auto done = qScopeGuard([this] { FUpdating = false; });
        if (FPatternPages[FPatternType])
            PCMuster->SetActivePage(FPatternPages[FPatternType]);
        if (FTilePages[FTileType])
            PCKacheln->SetActivePage(FTilePages[FTileType]);
        for (const TPageLoader& l : FLoaders)
            l.Load();
    }
    // Called outright, since SetActivePage may find the right page already open and report no
    // change. PCMusterChange goes first because PCKachelnChange asks for the FPatternType it sets.
    PCMusterChange();
    PCKachelnChange();
}

bool TDlgFuellung::Finish(int32_t ModalResult)
{
    // Frees the working objects on each way out, cancelling included. They stay owned by the
    // arrays during the calls below and are gone once this method returns.
    const auto freeWorking = qScopeGuard([this] { FreeWorking(); });
    // The popup edits an element fill inside a working pattern, so it is closed before that
    // pattern is freed.
    if (FrmPatternFill()->isVisible())
        FrmPatternFill()->hide();
    if (ModalResult != mrOk || !FFillInfo)
        return false;
    // The slot of ftNone is empty, so the shared NoFill stands in for it instead of a null
    // pointer.
    if (FFillBGType == ftNone)
        FFillInfo->ChangeBGTo(TFillBasic::NoFill);
    else
        FFillInfo->ChangeBGTo(FFillBG[FFillBGType].get());
    if (FFillPFType == ftNone)
        FFillInfo->ChangePFTo(TFillBasic::NoFill);
    else
        FFillInfo->ChangePFTo(FFillPF[FFillPFType].get());
    // For tiles WorkingPattern gives the form last shown; the copies of the other forms are
    // dropped with the rest.
    if (FPatternType == ptNone)
        FFillInfo->SetPattern(TPatternBasic::NoPattern);
    else if (TPatternBasic* p = WorkingPattern(FPatternType))
        FFillInfo->SetPattern(p);
    // A kind this dialog has no page for keeps the description's own pattern.
    FFillInfo->SetDrawStructure(FDrawStructure);
    // Written even when FDrawStructure is false, so the description keeps the chosen structure
    // along with the switch.
    FFillInfo->SetStructure(FStructure);
    return true;
}

void TDlgFuellung::FreeWorking()
{
    for (auto& f : FFillBG)
        f.reset();
    for (auto& f : FFillPF)
        f.reset();
    for (auto& p : FPatterns)
        p.reset();
    for (auto& t : FTiles)
        t.reset();
    // Marks the run as over: from now on PaintPreview stops after the chequered ground instead of
    // using the freed copies.
    FFillInfo = nullptr;
}

// For a kind without a page the open page stays, and PCMusterChange sets FPatternType and the list
// back to it.
void TDlgFuellung::ShowPatternPage(TPatternType Type)
{
    if (FPatternPages[Type])
        PCMuster->SetActivePage(FPatternPages[Type]);
    PCMusterChange();
}

void TDlgFuellung::ShowTilePage(TPatternTileType Type)
{
    if (FTilePages[Type])
        PCKacheln->SetActivePage(FTilePages[Type]);
    // Called even if the page was already open, so that FTileType and the preview agree with it.
    PCKachelnChange();
}

void TDlgFuellung::PCMusterChange()
{
    if (!FBuilt)
        return;
    const TMyTabSheet* page = PCMuster->ActivePage();
    // The open page decides the kind, however it came to be opened: through the list,
    // ShowPatternPage or Begin.
    FPatternType = page ? TPatternType(page->property("PatternType").toInt()) : ptNone;
    CBMuster->SelectByData(FPatternType);
    // The elements take the element fill exactly where printing gives it to them.
    const TPatternBasic* p = FPatternType == ptNone ? nullptr : WorkingPattern(FPatternType);
    const bool elementFill = p && p->CanPatternFill();
    TSMusterFuellung->SetTabVisible(elementFill);
    // The element fill page must not stay in front once its tab is hidden, so the background fill
    // takes its place.
    if (!elementFill && PCFuellung->ActivePage() == TSMusterFuellung)
        PCFuellung->SetActivePage(TSBGFuellung);
    // With tiles the help belongs to the page of the tile form, one level further down; 1000
    // serves when there is no page.
    const TMyTabSheet* help = FPatternType == ptTiles ? PCKacheln->ActivePage() : page;
    setProperty("HelpContext", help ? help->property("HelpContext") : QVariant(1000));
    RepaintPreview();
}

void TDlgFuellung::PCKachelnChange()
{
    if (!FBuilt)
        return;
    const TMyTabSheet* page = PCKacheln->ActivePage();
    FTileType = page ? TPatternTileType(page->property("TileType").toInt()) : pttRechteck;
    // Begin calls this for other patterns too, and the tile page must not then replace the help
    // context that PCMusterChange has set.
    if (FPatternType == ptTiles && page)
        setProperty("HelpContext", page->property("HelpContext"));
    RepaintPreview();
}

void TDlgFuellung::RepaintPreview() { Preview->update(); }

void TDlgFuellung::PaintPreview(QPainter& Canvas, const QRect& Rect)
{
    // Keeps a paint request raised during the drawing from starting a second pass inside the
    // first.
    if (FPainting)
        return;
    FPainting = true;
    const auto done = qScopeGuard([this] { FPainting = false; });
    constexpr float Scale = 0.4f;
    TMyGraphics graphics(&Canvas, false, true);
    graphics.SetFaktor(Scale);
    graphics.SetPageScale(Scale);
    // The area is in drawing units, so the widget's pixels are divided by the scale: 400 pixels
    // become 1000 units, which the factor 0.4 brings back to 400. Without the division the drawing
    // would cover only part of the box.
    const TGPRectF area{float(Rect.x()) / Scale, float(Rect.y()) / Scale, float(Rect.width()) / Scale,
                        float(Rect.height()) / Scale};
    // Painted from back to front: chequered ground, background fill, pattern, structure. The
    // ground shows wherever the layers above it are transparent.
    graphics.FillRectangle(SharedCheckerBrush(), area);
    if (!FFillInfo)
        return;
    if (FFillBGType != ftNone && FFillBG[FFillBGType])
        FFillBG[FFillBGType]->Fill(&graphics, area, false);
    if (FPatternType != ptNone) {
        if (TPatternBasic* p = WorkingPattern(FPatternType)) {
            // The element fill is handed over only if the pattern can use it, by the same test
            // that shows or hides its tab. Otherwise Paint gets null.
            TFillBasic* element = p->CanPatternFill() && FFillPFType != ftNone ? FFillPF[FFillPFType].get() : nullptr;
            p->Paint(&graphics, area, element);
        }
    }
    if (FDrawStructure && FStructure)
        FStructure->Fill(&graphics, area, false);
}

// The list of structures may be missing or empty; then the grid gives way to the label that says
// so.
void TDlgFuellung::FillStructureGrid()
{
    std::vector<TStruktur*> items;
    if (GlobalStrukturen)
        for (int32_t i = 0; i < GlobalStrukturen->Count(); ++i)
            items.push_back(GlobalStrukturen->ByName(i));
    SGStruktur->SetStructures(items);
    SGStruktur->setVisible(!items.empty());
    TxtKeineStrukturen->setVisible(items.empty());
}

// Sets FStructure itself and does not wait for the grid's OnSelectCell, which may stay silent when
// the column is already selected. Null, NoStruktur or a structure not in the grid leads to the
// first column, and an empty grid to NoStruktur.
void TDlgFuellung::SelectStructure(TStruktur* S)
{
    if (S && S != NoStruktur)
        for (int32_t c = 0; c < SGStruktur->ColCount(); ++c)
            if (SGStruktur->Objects(c) == S) {
                SGStruktur->SetCol(c);
                FStructure = S;
                RepaintPreview();
                return;
            }
    FStructure = SGStruktur->ColCount() > 0 ? SGStruktur->Objects(0) : NoStruktur;
    if (SGStruktur->ColCount() > 0)
        SGStruktur->SetCol(0);
    RepaintPreview();
}

void TDlgFuellung::BtnStrukturAddClick()
{
    const QString file = FillAskPictureFile()(StructureFolder, QStringLiteral("Datei mit Strukturmuster hinzufügen:"));
    // An empty name, as after a cancelled file choice, changes nothing.
    if (!file.isEmpty())
        AddStructureFile(file);
}

void TDlgFuellung::AddStructureFile(const QString& FileName)
{
    TStruktur* added = AddChosenStructure(FileName, StructureFolder);
    // The grid is refilled first, because SelectStructure finds the new structure only among its
    // columns. If added is null, the first column is selected.
    FillStructureGrid();
    SelectStructure(added);
}

void TDlgFuellung::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape) {
        // Ends exec with mrCancel, so Finish writes nothing back.
        done(mrCancel);
        return;
    }
    QDialog::keyPressEvent(Event);
}

// The unchecked casts here and below hold because Begin fills each slot through MakeWorkingPattern
// with the class that belongs to its index. Outside a run the result is null.
TPatternFlower* TDlgFuellung::FPatternFlower() const { return static_cast<TPatternFlower*>(FPatterns[ptFlower].get()); }
TPatternStar* TDlgFuellung::FPatternStar() const { return static_cast<TPatternStar*>(FPatterns[ptStar].get()); }
TPatternCircles* TDlgFuellung::FPatternCircles() const
{
    return static_cast<TPatternCircles*>(FPatterns[ptCircles].get());
}
TPatternRays* TDlgFuellung::FPatternRays() const { return static_cast<TPatternRays*>(FPatterns[ptRays].get()); }
TPatternStripes* TDlgFuellung::FPatternStripes() const
{
    return static_cast<TPatternStripes*>(FPatterns[ptStripes].get());
}
TPatternVichy* TDlgFuellung::FPatternVichy() const { return static_cast<TPatternVichy*>(FPatterns[ptVichy].get()); }
TPatternTartan* TDlgFuellung::FPatternTartan() const { return static_cast<TPatternTartan*>(FPatterns[ptTartan].get()); }
TPatternRauten* TDlgFuellung::FPatternRauten() const { return static_cast<TPatternRauten*>(FPatterns[ptRauten].get()); }
TPatternXmasStar* TDlgFuellung::FPatternXmasStar() const
{
    return static_cast<TPatternXmasStar*>(FPatterns[ptXmasStar].get());
}

// Fill is a function and not a pointer, because the box lasts as long as the dialog while the
// working patterns are made anew in each run. It is asked again at each drawing and opening, and
// may return null.
TExpandBox* TDlgFuellung::AddElementFillBox(QWidget* Parent, const QString& Name, std::function<TPatternFill*()> Fill,
                                            bool MultiColor, bool RandomColors, const QString& ExtColorText,
                                            std::function<void()> Opened, std::function<void()> Changed)
{
    auto* box = new TExpandBox(Parent);
    box->setAccessibleName(Name);
    box->setMinimumWidth(ScaleToDpi(110));
    box->OnDraw = [Fill](TObject*, QPainter& Canvas, const QRect& Rect) {
        if (TPatternFill* f = Fill())
            f->DrawInfoBox(Canvas, Rect);
    };
    box->OnOpen = [this, box, Fill, MultiColor, RandomColors, ExtColorText, Opened, Changed](TObject*) {
        TFrmPatternFill* popup = FrmPatternFill();
        TPatternFill* f = Fill();
        // The boxes share one popup, so a request is ignored while it is open for another fill,
        // and also when there is no fill to edit.
        if (popup->isVisible() || !f)
            return;
        popup->ShowAt(
            box, f,
            [this, box, Changed](TObject*) {
                // The page's own Changed runs first, so that what it adjusts is already in place
                // when the box and the preview are redrawn.
                if (Changed)
                    Changed();
                box->update();
                RepaintPreview();
            },
            MultiColor, RandomColors, ExtColorText);
        if (Opened) {
            // Opened runs after ShowAt, when the popup already has its fill, and the popup is
            // marked as changing meanwhile. The guard takes the mark off even if Opened throws.
            popup->SetChanging(true);
            const auto done = qScopeGuard([popup] { popup->SetChanging(false); });
            Opened();
        }
    };
    return box;
}
