// The fill dialog's tile pages: one page per tile kind, each editing its working tile. Every change
// draws the tile's texture anew and repaints the preview; each page's loader writes its working tile
// into the controls.
#include "fills/PatternFills.h"
#include "fills/tiles/PatternTile.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FuellungDlg.h"
#include "fills/ui/FuellungDlgRows.h"
#include "fills/ui/PatternFillFrm.h"
#include "foundation/settings/Basics.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {
// Glyph buttons of one group in row Row of Grid, one per value. A press by the user stores the
// button's value through Set and runs Changed; a press from code (the loader's) stores nothing. The
// returned loader presses the button of the value Get gives, or raises all when it has none.
std::function<void()> TileChoiceButtons(TDlgFuellung* Dlg, QWidget* Parent, QGridLayout* Grid, int32_t Row,
                                        const QString& Label, int32_t Group,
                                        const std::vector<std::pair<QString, int32_t>>& Choices,
                                        std::function<int32_t()> Get, std::function<void(int32_t)> Set,
                                        std::function<void()> Changed)
{
    Grid->addWidget(new QLabel(Label, Parent), Row, 0);
    auto* line = new QHBoxLayout;
    // Shared, so that the returned loader still has the list after this function ends. The buttons
    // themselves belong to Parent.
    auto buttons = std::make_shared<std::vector<std::pair<TImgSpeedBtn*, int32_t>>>();
    for (const auto& [caption, value] : Choices) {
        auto* b = new TImgSpeedBtn(Parent);
        b->SetCaption(caption);
        b->setAccessibleName(Label + QLatin1Char(' ') + caption);
        b->SetGroupIndex(Group);
        b->setFixedSize(b->fontMetrics().horizontalAdvance(caption) + ScaleToDpi(16), ScaleToDpi(24));
        b->OnBtnDown = [Dlg, value, Set, Changed](TCustomSpeedBtn*, bool Clicked) {
            if (!Clicked || Dlg->Updating())
                return;
            // The value is stored first, because Changed draws the texture from it.
            Set(value);
            Changed();
        };
        buttons->emplace_back(b, value);
        line->addWidget(b);
    }
    line->addStretch(1);
    Grid->addLayout(line, Row, 1, 1, 3);
    return [buttons, Get] {
        const int32_t value = Get();
        for (const auto& [b, v] : *buttons)
            if (v == value) {
                // SetDown raises the other buttons of the group, so nothing more is needed once
                // the value is found.
                b->SetDown(true);
                return;
            }
        for (const auto& [b, v] : *buttons)
            if (b->Down()) {
                // A group normally keeps one button down. All-up is allowed just long enough to
                // raise the pressed one, then forbidden again, so that a user's click cannot leave
                // the group without a choice.
                b->SetAllowAllUp(true);
                b->SetDown(false);
                b->SetAllowAllUp(false);
            }
    };
}
} // namespace

// Builds the six tile pages in one loop. Small helper lambdas add one row each, the switch calls
// them with the properties of its tile kind, and grout colour and rotation close every page. The
// helpers capture the loop's locals by reference and are used during the same pass; whatever a
// control keeps for later holds its captures by value.
void TDlgFuellung::BuildTilePages()
{
    TMyTabSheet* page = AddPatternPage(ptTiles, QStringLiteral("Kacheln"), 1010);
    auto* l = new QVBoxLayout(page);
    // Qt hides a widget when its parent changes, hence the show that follows.
    PCKacheln->setParent(page);
    PCKacheln->show();
    l->addWidget(PCKacheln);
    // Position k must match the tile type of value k, since the loop takes the type from the same
    // number as caption and page.
    const std::array<std::pair<QString, int32_t>, 6> kinds = {
        std::pair{QStringLiteral("Rechtecke"), 1010}, std::pair{QStringLiteral("Rauten"), 1009},
        std::pair{QStringLiteral("Sechsecke"), 1011}, std::pair{QStringLiteral("Achtecke"), 1006},
        std::pair{QStringLiteral("Ellenbogenverband"), 1007}, std::pair{QStringLiteral("Parkettverband"), 1008}};
    for (int32_t k = 0; k < 6; ++k) {
        const auto type = TPatternTileType(k);
        TMyTabSheet* tp = AddTilePage(type, kinds[size_t(k)].first, kinds[size_t(k)].second);
        auto rows = std::make_shared<TPageRows>(this);
        // Fetches the working tile at each use instead of keeping a pointer. The casts to a tile
        // class in the switch rely on type and case naming the same kind.
        const auto tile = [this, type] { return static_cast<TPatternTileCommon*>(WorkingTile(type)); };
        // Every change draws the tile's texture anew.
        rows->AfterEach = [tile] { tile()->CreateTexture(); };
        // For controls that are not part of rows, such as the choice buttons and the grout colour:
        // AfterEach does not run for them.
        const auto changed = [this, tile] {
            tile()->CreateTexture();
            RepaintPreview();
        };
        auto* g = new QGridLayout(tp);
        // The next free grid row. Each helper takes it and counts on, so the order of the calls is
        // the order on the page.
        int32_t r = 0;
        // Loaders of what rows->Load does not reach: choice buttons, the enabling of the turn
        // boxes and the grout colour.
        std::vector<std::function<void()>> loads;
        // Adds a length in millimetres, stored in tenths: a minimum of 5 stands for 50 in the
        // model, and an entry of 12.5 is stored as 125. Joint widths pass 0 as minimum, so tiles
        // may touch; stone and tile sizes start at 5.
        const auto size = [&](const QString& Label, double Min, std::function<float()> Get,
                              std::function<void(float)> Set) {
            rows->Row(g, r++, Label, rows->Float(tp, Label, Min, 100, 10, std::move(Get), std::move(Set)),
                      QStringLiteral("mm"));
        };
        const auto fugenBreite = [&] {
            size(QStringLiteral("Fugenbreite:"), 0, [tile] { return tile()->FugenBreite(); },
                 [tile](float v) { tile()->SetFugenBreite(v); });
        };
        const auto choice = [&](const QString& Label, int32_t Group,
                                const std::vector<std::pair<QString, int32_t>>& Choices, std::function<int32_t()> Get,
                                std::function<void(int32_t)> Set) {
            loads.push_back(TileChoiceButtons(this, tp, g, r++, Label, Group, Choices, std::move(Get), std::move(Set),
                                              changed));
        };
        // An element fill of the tile: its popup offers "Reihenweise" (the fill's colours row by row;
        // Caption may say otherwise), and every change draws the texture anew, then runs After.
        const auto fill = [&](const QString& Label, const QString& Name, std::function<TPatternFill*()> Fill,
                              bool RandomColors, std::function<QString()> Caption = {},
                              std::function<void()> After = {}, const QString& Stone = {}) {
            // The box takes two callbacks: the first sets up the popup's check box for this fill,
            // the second takes its state over after a change. Both hold Fill by value, as the
            // helper's parameters are gone by the time they run.
            TExpandBox* box = AddElementFillBox(
                tp, Name, Fill, true, RandomColors, {},
                [Fill, Caption] {
                    // FrmPatternFill is reached through one function by all the fill boxes here,
                    // so caption, state, enabling and visibility are set each time and nothing is
                    // left over from another fill.
                    TMyCheckBox* c = FrmPatternFill()->CheckBox1();
                    c->SetCaption(Caption ? Caption() : QStringLiteral("Reihenweise"));
                    c->setChecked(Fill()->LineByLine());
                    c->setEnabled(true);
                    c->show();
                },
                [Fill, tile, After] {
                    // The check box is stored before the texture is drawn, which depends on it.
                    // After comes last and sees the finished fill.
                    Fill()->SetLineByLine(FrmPatternFill()->CheckBox1()->Checked());
                    tile()->CreateTexture();
                    if (After)
                        After();
                });
            // Without a stone name the plain label goes into the first column and the box spans
            // the three after it.
            if (Stone.isEmpty()) {
                rows->Row(g, r++, Label, box, {}, 3);
                return;
            }
            // A button that is never pressed names the stone beside the caption.
            auto* caption = new QHBoxLayout;
            caption->addWidget(new QLabel(Label, tp));
            auto* picture = new TImgSpeedBtn(tp);
            picture->SetCaption(Stone);
            picture->setAccessibleName(QStringLiteral("Stein ") + Stone);
            picture->setEnabled(false);
            picture->setFixedSize(ScaleToDpi(28), ScaleToDpi(22));
            caption->addWidget(picture);
            caption->addStretch(1);
            // Caption and box share a row, so r is counted up at the second of the two calls and
            // not here.
            g->addLayout(caption, r, 0);
            g->addWidget(box, r++, 1, 1, 3);
        };
        // "um 90° drehen" for a stone fill that can be turned (textures and hatches).
        const auto tilt = [&](const QString& Name, std::function<TPatternFill*()> Fill) {
            // Bound through rows, so a turn redraws the texture by AfterEach like any other
            // change.
            TMyCheckBox* cb = rows->Check(tp, QStringLiteral("um 90° drehen"), [Fill] { return Fill()->Tilt(); },
                                          [Fill](bool v) { Fill()->SetTilt(v); });
            cb->setAccessibleName(Name);
            g->addWidget(cb, r++, 1, 1, 3);
            // Whether the box can be used depends on the fill chosen. The check therefore runs on
            // every load through loads, and is also returned so that the fill's own box can run it
            // after a change.
            const auto enable = [cb, Fill] { cb->setEnabled(Fill()->CanTilt()); };
            loads.push_back(enable);
            return std::function<void()>(enable);
        };

        switch (type) {
            case pttRechteck: {
                const auto re = [tile] { return static_cast<TPatternTileRechteck*>(tile()); };
                size(QStringLiteral("Kachelbreite:"), 5, [re] { return re()->SizeX(); },
                     [re](float v) { re()->SetSizeX(v); });
                size(QStringLiteral("Kachelhöhe:"), 5, [re] { return re()->SizeY(); },
                     [re](float v) { re()->SetSizeY(v); });
                // This tile has its joint width in SizeF, so the shared fugenBreite helper is not
                // used here.
                size(QStringLiteral("Fugenbreite:"), 0, [re] { return re()->SizeF(); },
                     [re](float v) { re()->SetSizeF(v); });
                // The enumerators travel as int32_t, because the button helper knows nothing of
                // the enum; the setter casts them back.
                choice(QStringLiteral("Versatz:"), 1,
                       {{QStringLiteral("0"), ptrvKein},
                        {QStringLiteral("1/4"), ptrvViertel},
                        {QStringLiteral("1/2"), ptrvHalbe},
                        {QStringLiteral("3/4"), ptrvDreiViertel}},
                       [re] { return int32_t(re()->Versatz()); },
                       [re](int32_t v) { re()->SetVersatz(TPatternTileRechteckVersatz(v)); });
                fill(QStringLiteral("Kachelfüllung:"), QStringLiteral("Kachelfüllung:"),
                     [re] { return re()->KachelFuellung(); }, true);
                g->addWidget(rows->Check(tp, QStringLiteral("Fortlaufend über mehrere Reihen"),
                                         [re] { return re()->Fortlaufend(); },
                                         [re](bool v) { re()->SetFortlaufend(v); }),
                             r++, 1, 1, 3);
                break;
            }
            case pttRaute: {
                const auto ra = [tile] { return static_cast<TPatternTileRaute*>(tile()); };
                size(QStringLiteral("Rautenbreite:"), 5, [ra] { return ra()->RautenBreite(); },
                     [ra](float v) { ra()->SetRautenBreite(v); });
                size(QStringLiteral("Rautenhöhe:"), 5, [ra] { return ra()->RautenHoehe(); },
                     [ra](float v) { ra()->SetRautenHoehe(v); });
                // The one fill that passes false for RandomColors; those of the other tile kinds
                // pass true.
                fill(QStringLiteral("Rautenfüllung:"), QStringLiteral("Rautenfüllung:"),
                     [ra] { return ra()->RautenFuellung(); }, false);
                fugenBreite();
                break;
            }
            case pttSechseck: {
                const auto se = [tile] { return static_cast<TPatternTileSechseck*>(tile()); };
                size(QStringLiteral("Sechseckgröße:"), 5, [se] { return se()->Groesse(); },
                     [se](float v) { se()->SetGroesse(v); });
                fugenBreite();
                // A bool is offered as two buttons: the getter turns false and true into 0 and 1,
                // and the setter takes anything but 0 as true.
                choice(QStringLiteral("Grundform:"), 1,
                       {{QStringLiteral("auf der Seite"), 0}, {QStringLiteral("auf der Spitze"), 1}},
                       [se] { return int32_t(se()->AufSpitze()); }, [se](int32_t v) { se()->SetAufSpitze(v != 0); });
                fill(QStringLiteral("Sechseckfüllung:"), QStringLiteral("Sechseckfüllung:"),
                     [se] { return se()->Fuellung(); }, true);
                break;
            }
            case pttAchteck: {
                const auto ac = [tile] { return static_cast<TPatternTileAchteck*>(tile()); };
                size(QStringLiteral("Achteckgröße:"), 5, [ac] { return ac()->Groesse(); },
                     [ac](float v) { ac()->SetGroesse(v); });
                fugenBreite();
                choice(QStringLiteral("Anordnung:"), 1, {{QStringLiteral("Raute"), 0}, {QStringLiteral("Quadrat"), 1}},
                       [ac] { return int32_t(ac()->Gedreht()); }, [ac](int32_t v) { ac()->SetGedreht(v != 0); });
                // This tile has two fills, one for the octagons and one for the squares, each with
                // its own box and row setting.
                fill(QStringLiteral("Achteckfüllung:"), QStringLiteral("Achteckfüllung:"),
                     [ac] { return ac()->FuellungA(); }, true);
                fill(QStringLiteral("Quadratfüllung:"), QStringLiteral("Quadratfüllung:"),
                     [ac] { return ac()->FuellungQ(); }, true);
                break;
            }
            case pttEllenbogen: {
                const auto el = [tile] { return static_cast<TPatternTileEllenbogen*>(tile()); };
                size(QStringLiteral("Steinlänge:"), 5, [el] { return el()->Laenge(); },
                     [el](float v) { el()->SetLaenge(v); });
                fugenBreite();
                choice(QStringLiteral("Anordnung:"), 1,
                       {{QStringLiteral("normal"), 0}, {QStringLiteral("gespiegelt"), 1}},
                       [el] { return int32_t(el()->Gespiegelt()); }, [el](int32_t v) { el()->SetGespiegelt(v != 0); });
                // The H stone gets no turn box; turning is offered for the V stone below.
                fill(QStringLiteral("Füllung Stein H:"), QStringLiteral("Füllung Stein H:"),
                     [el] { return el()->FuellungH(); }, true);
                // The row of the tilt box follows the fill box that decides whether it may be used.
                auto enableV = std::make_shared<std::function<void()>>();
                // The fill row has to come first, yet its callback needs the function that tilt
                // returns. The shared holder bridges this: it is empty while the row is built and
                // filled by the next statement, before a user can change the fill. Calling it
                // while empty would throw std::bad_function_call.
                fill(QStringLiteral("Füllung Stein V:"), QStringLiteral("Füllung Stein V:"),
                     [el] { return el()->FuellungV(); }, true, {}, [enableV] { (*enableV)(); });
                *enableV = tilt(QStringLiteral("Stein V um 90° drehen"), [el] { return el()->FuellungV(); });
                break;
            }
            case pttParkett: {
                const auto pa = [tile] { return static_cast<TPatternTileParkett*>(tile()); };
                size(QStringLiteral("Steinlänge:"), 5, [pa] { return pa()->Laenge(); },
                     [pa](float v) { pa()->SetLaenge(v); });
                choice(QStringLiteral("Anordnung:"), 1, {{QStringLiteral("HHVV"), tpaHHVV}, {QStringLiteral("VVHH"), tpaVVHH}},
                       [pa] { return int32_t(pa()->Anordnung()); },
                       [pa](int32_t v) { pa()->SetAnordnung(TTileParkettAnordnung(v)); });
                fugenBreite();
                // Group 2, because group 1 belongs to the arrangement buttons on the same page; in
                // a common group, pressing one row would raise the button of the other.
                choice(QStringLiteral("Versatz:"), 2,
                       {{QStringLiteral("ohne"), tpvOhne},
                        {QStringLiteral("rechts"), tpvRechts},
                        {QStringLiteral("links"), tpvLinks},
                        {QStringLiteral("unten"), tpvUnten},
                        {QStringLiteral("oben"), tpvOben}},
                       [pa] { return int32_t(pa()->Versatz()); },
                       [pa](int32_t v) { pa()->SetVersatz(TTileParkettVersatz(v)); });
                // Stones laid in columns take their colours column by column.
                const auto byLine = [pa] {
                    // Asked each time the popup is prepared, so the caption fits the arrangement
                    // chosen by then.
                    return pa()->Horizontal() ? QStringLiteral("Reihenweise") : QStringLiteral("Spaltenweise");
                };
                // The four stones differ in name and getter alone, so pointers to the getters let
                // one loop build their rows.
                const std::array<std::pair<QString, TPatternFill* (TPatternTileParkett::*)() const>, 4> stones = {
                    std::pair{QStringLiteral("H1"), &TPatternTileParkett::FuellungH1},
                    std::pair{QStringLiteral("V1"), &TPatternTileParkett::FuellungV1},
                    std::pair{QStringLiteral("H2"), &TPatternTileParkett::FuellungH2},
                    std::pair{QStringLiteral("V2"), &TPatternTileParkett::FuellungV2}};
                for (const auto& [name, of] : stones) {
                    // The init capture copies the getter into a variable of its own, as C++17 does
                    // not let a lambda capture a structured binding by name.
                    const std::function<TPatternFill*()> stone = [pa, of = of] { return (pa()->*of)(); };
                    const QString label = QStringLiteral("Füllung Stein ") + name;
                    // The first letter of the name decides: H1 and H2 get a fill row, V1 and V2 a
                    // turn box below it as well.
                    if (name.startsWith(QLatin1Char('H'))) {
                        fill(QStringLiteral("Füllung Stein"), label, stone, true, byLine, {}, name);
                        continue;
                    }
                    // A new holder for each stone, so that a change of V1's fill enables or
                    // disables V1's box and not V2's.
                    auto enable = std::make_shared<std::function<void()>>();
                    fill(QStringLiteral("Füllung Stein"), label, stone, true, byLine, [enable] { (*enable)(); }, name);
                    *enable = tilt(QStringLiteral("Stein ") + name + QStringLiteral(" um 90° drehen"), stone);
                }
                break;
            }
        }

        // Grout colour and the turn of the whole floor, on every page.
        auto* fugenFarbe = new TKalColorBox(tp);
        fugenFarbe->setAccessibleName(QStringLiteral("Fugenfarbe:"));
        fugenFarbe->setFixedSize(ScaleToDpi(80), ScaleToDpi(26));
        fugenFarbe->OnBtnClick = AskBoxColor;
        // Not bound through rows, so it checks Updating itself; otherwise the loader's SetGPColor
        // could store the colour again and redraw the texture.
        fugenFarbe->OnChanged = [this, tile, fugenFarbe, changed](TObject*) {
            if (Updating())
                return;
            tile()->SetFugenFarbe(fugenFarbe->GetGPColor());
            changed();
        };
        rows->Row(g, r++, QStringLiteral("Fugenfarbe:"), fugenFarbe);
        loads.push_back([tile, fugenFarbe] { fugenFarbe->SetGPColor(tile()->FugenFarbe()); });
        // The scale of 1 means that degrees are shown as they are stored.
        TFloatInput* drehung = rows->Float(tp, QStringLiteral("Drehung:"), -180, 180, 1,
                                          [tile] { return tile()->Drehung(); },
                                          [tile](float v) { tile()->SetDrehung(v); });
        rows->Row(g, r++, QStringLiteral("Drehung:"), drehung, QStringLiteral("°"));
        auto* presets = new QHBoxLayout;
        for (const int32_t angle : {-90, -45, 0, 45, 90}) {
            const QString caption = QStringLiteral("%1°").arg(angle);
            auto* b = new TImgSpeedBtn(tp);
            b->SetCaption(caption);
            b->setAccessibleName(QStringLiteral("Drehung: ") + caption);
            b->setFixedSize(b->fontMetrics().horizontalAdvance(caption) + ScaleToDpi(14), ScaleToDpi(24));
            // The preset goes through the input as if typed.
            b->OnClick = [drehung, angle](TObject*) {
                drehung->SetValue(angle);
                drehung->DoChangeValue();
            };
            presets->addWidget(b);
        }
        presets->addStretch(1);
        g->addLayout(presets, r++, 1, 1, 3);
        // After the last r++ the row r is the first empty one; it takes the spare height and keeps
        // the rows together at the top.
        g->setRowStretch(r, 1);
        g->setColumnStretch(3, 1);
        // loads is copied here, so each push_back has to come before this call. For the parquet
        // page it holds five entries: two button rows, two turn boxes and the grout colour. The
        // copy of rows keeps the bindings alive.
        AddLoader(ptTiles, k, [rows, loads] {
            rows->Load();
            for (const auto& load : loads)
                load();
        });
    }
    // Comes after the loop because the tab bar's size hint covers just the tabs it already has.
    // The width lets all six stand side by side, with 4 pixels to spare.
    PCKacheln->setMinimumWidth(PCKacheln->tabBar()->sizeHint().width() + 4);
}
