// The fill dialog's tartan page: rotation, weave, transparency and one page per band, each holding
// the band's frame; the last tab adds a band.
#include "drawing/gdiplus/Makers.h"
#include "fills/patterns/PatternTartan.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FraTartan.h"
#include "fills/ui/FuellungDlg.h"
#include "fills/ui/FuellungDlgRows.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

#include <array>

// Builds the tartan page and keeps its tabs in step with the bands of the working pattern. Frames
// and Sheets run parallel: entry i of both shows band i, and the tab that adds a band stays behind
// them. Loading goes through TartanRebuild, which makes the band tabs anew; adding, deleting and
// exchanging alter the pattern first, then the tabs where their number changes, and end with
// TartanRebind and TartanChanged. Switching is held while code inserts, deletes or selects tabs,
// so that OnChange does not take those moves for the user's.
struct TDlgFuellung::TTartanPage {
    TMyPageControl* Bands = nullptr;
    TMyTabSheet* AddSheet = nullptr;
    TMyTabSheet* LastSheet = nullptr;
    std::vector<TMyTabSheet*> Sheets;
    std::vector<TFraFuellungTartanBand*> Frames;
    bool Switching = false;
};

void TDlgFuellung::BuildTartanPage()
{
    auto rows = std::make_shared<TPageRows>(this);
    TMyTabSheet* page = AddPatternPage(ptTartan, QStringLiteral("Tartan-Muster"), 1016);
    auto* l = new QVBoxLayout(page);
    const auto ta = [this] { return FPatternTartan(); };
    rows->AfterEach = [ta] { ta()->CreateTexture(); };
    auto* top = new QGridLayout;
    TFloatInput* drehung = rows->Float(page, QStringLiteral("Drehung:"), 0, 89, 1, [ta] { return ta()->Angle(); },
                                       [ta](float v) { ta()->SetAngle(v); });
    drehung->SetPrecision(0);
    rows->Row(top, 0, QStringLiteral("Drehung:"), drehung, QStringLiteral("°"));
    for (const auto& [caption, angle, column] : {std::tuple{QStringLiteral("0°"), 0, 3}, std::tuple{QStringLiteral("45°"), 45, 4}}) {
        auto* b = new TImgSpeedBtn(page);
        b->SetCaption(caption);
        b->setFixedSize(b->fontMetrics().horizontalAdvance(caption) + ScaleToDpi(16), ScaleToDpi(24));
        b->OnClick = [drehung, angle](TObject*) {
            // SetValue puts the number into the input and DoChangeValue then sends it down the
            // path of a typed one, so 45 reaches SetAngle and the texture is made anew.
            drehung->SetValue(angle);
            drehung->DoChangeValue();
        };
        top->addWidget(b, 0, column);
    }
    // The weave: a solid ground or one of five hatchings.
    const std::function<void()> loadWeave = AddWeaveButtons(
        this, page, top, 1, [ta] { return ta()->HatchStyle(); },
        [ta](::HatchStyle Style) {
            // The weave buttons are not controls of rows, so AfterEach does not run for them and
            // the texture has to be made here, after the style is stored.
            ta()->SetHatchStyle(Style);
            ta()->CreateTexture();
        });
    top->addWidget(rows->Check(page, QStringLiteral("Ohne Transparenz"), [ta] { return ta()->Opaque(); },
                               [ta](bool v) { ta()->SetOpaque(v); }),
                   2, 0, 1, 5);
    top->setColumnStretch(5, 1);
    l->addLayout(top);

    FTartan = std::make_shared<TTartanPage>();
    TTartanPage* tp = FTartan.get();
    tp->Bands = new TMyPageControl(page);
    tp->Bands->setAccessibleName(QStringLiteral("Bänder"));
    tp->AddSheet = new TMyTabSheet(tp->Bands);
    tp->AddSheet->SetCaption(QStringLiteral("Band hinzufügen"));
    l->addWidget(tp->Bands, 1);
    // A click on the last tab asks for the new band's colour; the tab itself never stays shown,
    // so that reaching it otherwise leads back to the band shown before.
    tp->Bands->OnChange = [tp](TObject*) {
        if (tp->Switching)
            return;
        TMyTabSheet* active = tp->Bands->ActivePage();
        if (active != tp->AddSheet) {
            tp->LastSheet = active;
            return;
        }
        // Before the first load there is no band tab to lead back to. Switching keeps the
        // SetActivePage below from entering this handler's logic again.
        if (tp->LastSheet) {
            tp->Switching = true;
            tp->Bands->SetActivePage(tp->LastSheet);
            tp->Switching = false;
        }
    };
    QObject::connect(tp->Bands->tabBar(), &QTabBar::tabBarClicked, page, [this, tp, ta](int Index) {
        if (ta() && Index == tp->Bands->indexOf(tp->AddSheet))
            TartanAddBand();
    });
    // The loader's copy of rows keeps the row object alive after this function returns.
    AddLoader(ptTartan, -1, [this, rows, loadWeave] {
        rows->Load();
        loadWeave();
        TartanRebuild();
    });
}

void TDlgFuellung::TartanRebuild()
{
    TTartanPage* tp = FTartan.get();
    tp->Switching = true;
    // The frames go before the sheets: each is a child of its sheet, so deleting a sheet first
    // would free its frame and leave a dangling pointer in Frames.
    for (TFraFuellungTartanBand* f : tp->Frames)
        delete f;
    for (TMyTabSheet* s : tp->Sheets)
        delete s;
    tp->Frames.clear();
    tp->Sheets.clear();
    for (int32_t i = 0; i < FPatternTartan()->Count(); ++i)
        TartanAddSheet(i);
    if (!tp->Sheets.empty())
        tp->Bands->SetActivePage(tp->Sheets.front());
    // Has to be set again, since the former LastSheet may be one of the sheets just deleted.
    tp->LastSheet = tp->Bands->ActivePage();
    tp->Switching = false;
}

// Index is band number and tab position at once, so the band must already be in the pattern. With
// three bands the add tab sits at 3; inserting the fourth band there pushes it to 4. The caller
// holds Switching, because inserting a tab can change the active page.
void TDlgFuellung::TartanAddSheet(int32_t Index)
{
    TTartanPage* tp = FTartan.get();
    auto* sheet = new TMyTabSheet(nullptr);
    sheet->SetCaption(QStringLiteral("Band %1").arg(Index + 1));
    tp->Bands->insertTab(Index, sheet, sheet->Caption());
    auto* frame = new TFraFuellungTartanBand(sheet);
    auto* sl = new QVBoxLayout(sheet);
    sl->addWidget(frame);
    tp->Sheets.insert(tp->Sheets.begin() + Index, sheet);
    tp->Frames.insert(tp->Frames.begin() + Index, frame);
    frame->OnChange = [this] { TartanChanged(); };
    frame->OnDeleteClick = [this](int32_t i) { TartanBandDeleteClick(i); };
    // The bands change places in the pattern while tabs and frames stay where they are;
    // TartanRebind then hands each frame the band now at its position.
    const auto move = [this](int32_t a, int32_t b) {
        FPatternTartan()->Exchange(a, b);
        TartanRebind();
        TartanChanged();
    };
    frame->OnLeftClick = [move](int32_t i) { move(i, i - 1); };
    frame->OnRightClick = [move](int32_t i) { move(i, i + 1); };
    frame->SetBand(FPatternTartan()->GetBand(Index), Index, FPatternTartan()->Count());
}

// Gives every frame its band, position and the band count again, and renumbers the tabs. Frames
// must already be as long as the pattern has bands, since i indexes both.
void TDlgFuellung::TartanRebind()
{
    TTartanPage* tp = FTartan.get();
    const int32_t n = FPatternTartan()->Count();
    for (int32_t i = 0; i < int32_t(tp->Frames.size()); ++i) {
        tp->Frames[size_t(i)]->SetBand(FPatternTartan()->GetBand(i), i, n);
        tp->Sheets[size_t(i)]->SetCaption(QStringLiteral("Band %1").arg(i + 1));
    }
}

void TDlgFuellung::TartanChanged()
{
    // The texture comes first, so that the repaint finds the new one.
    FPatternTartan()->CreateTexture();
    RepaintPreview();
}

void TDlgFuellung::TartanAddBand()
{
    TTartanPage* tp = FTartan.get();
    TPatternTartan* ta = FPatternTartan();
    // The last band serves as model for the new one; without any band the colour starts as opaque
    // black.
    const TPatternTartanBand* last = ta->Count() > 0 ? ta->GetBand(ta->Count() - 1) : nullptr;
    const ARGB start = last ? last->Color() : 0xFF000000u;
    TColor c = ARGBToColor(start);
    // The top byte of an ARGB value is its alpha: 0x80FF0000 gives 128. It travels beside the
    // colour and is joined to it again by RGBToARGB.
    uint8_t a = uint8_t(start >> 24);
    tp->Switching = true;
    if (!FillAskColor()(c, a)) {
        // Nothing added: back to the band the user came from.
        if (tp->LastSheet)
            tp->Bands->SetActivePage(tp->LastSheet);
        tp->Switching = false;
        return;
    }
    ta->AddBand(last ? new TPatternTartanBand(last, RGBToARGB(a, c)) : new TPatternTartanBand(RGBToARGB(a, c)));
    const int32_t index = ta->Count() - 1;
    TartanAddSheet(index);
    tp->Bands->SetActivePage(tp->Sheets[size_t(index)]);
    tp->LastSheet = tp->Sheets[size_t(index)];
    tp->Switching = false;
    // The older frames still hold the former count, so they are bound again as well.
    TartanRebind();
    TartanChanged();
}

void TDlgFuellung::TartanBandDeleteClick(int32_t Index)
{
    if (DlgDeleteTartanBand->Execute() != mrYes)
        return;
    // Later, so that the frame whose button asked is not freed inside its own click.
    QMetaObject::invokeMethod(this, [this, Index] { TartanDeleteBand(Index); }, Qt::QueuedConnection);
}

void TDlgFuellung::TartanDeleteBand(int32_t Index)
{
    TTartanPage* tp = FTartan.get();
    TPatternTartan* ta = FPatternTartan();
    // The call arrives through the event queue, so the index is checked against the pattern as it
    // is now. The last remaining band is kept, which also leaves Sheets.back() valid below.
    if (!ta || Index < 0 || Index >= ta->Count() || ta->Count() <= 1)
        return;
    ta->DeleteBand(Index);
    tp->Switching = true;
    // Whichever band was deleted, the last frame and sheet go, and TartanRebind moves the rest up.
    // Deleting band 0 of three leaves frames 0 and 1, which then show the former bands 1 and 2.
    delete tp->Frames.back();
    delete tp->Sheets.back();
    tp->Frames.pop_back();
    tp->Sheets.pop_back();
    // Removing the shown sheet can leave the add tab or nothing active; the new last band is shown
    // then.
    if (tp->Bands->ActivePage() == tp->AddSheet || !tp->Bands->ActivePage())
        tp->Bands->SetActivePage(tp->Sheets.back());
    tp->LastSheet = tp->Bands->ActivePage();
    tp->Switching = false;
    TartanRebind();
    TartanChanged();
}
