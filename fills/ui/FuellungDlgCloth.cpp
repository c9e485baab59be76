// The fill dialog's pages of the stripe, Vichy and Christmas star patterns.
#include "fills/PatternFills.h"
#include "fills/patterns/PatternStripes.h"
#include "fills/patterns/PatternVichy.h"
#include "fills/patterns/PatternXmasStar.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FuellungDlg.h"
#include "fills/ui/FuellungDlgRows.h"
#include "fills/ui/PatternFillFrm.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/LineStyleBox.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/controls/AccessibleNames.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <cmath>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// "Alle Streifen mit ..." panels: a check panel holding one length input.
TKalCheckPanel* SamePanel(TPageRows& Rows, QWidget* Parent, const QString& Label, double Min,
                          std::function<bool()> GetOn, std::function<void(bool)> SetOn, std::function<float()> Get,
                          std::function<void(float)> Set)
{
    // The getters and setters are moved on into the rows and called long after this function
    // returns, so callers must pass closures that capture by value and look up the working pattern
    // on each call.
    TKalCheckPanel* cp = Rows.CheckPanel(Parent, QStringLiteral("Alle Streifen mit ..."), std::move(GetOn),
                                         std::move(SetOn));
    auto* g = new QGridLayout(cp);
    g->setContentsMargins(8, 22, 8, 6);
    // Sizes are stored in tenths of a millimetre and shown in millimetres, hence the factor 10: an
    // input of 2.5 stands for a stored 25, and the upper limit of 100 mm for 1000. The stripe rows
    // further down use the same conversion, so both must change together.
    Rows.Row(g, 0, Label, Rows.Float(cp, Label, Min, 100, 10, std::move(Get), std::move(Set)), QStringLiteral("mm"));
    return cp;
}

// Empties a grid of stripe rows, the widgets of its inner layouts included.
void ClearRows(QGridLayout* Grid)
{
    // takeAt(0) detaches the first item and passes its ownership to this loop; it returns null
    // once the grid is empty. Deleting a layout item does not delete the widget it shows, so
    // widgets are deleted separately. An item that is itself a layout, such as a button row, has
    // no widget of its own, so its contents are taken out first. This goes one level deep: widgets
    // in a layout nested inside an inner layout would stay behind as children of the list.
    while (QLayoutItem* item = Grid->takeAt(0)) {
        if (QLayout* inner = item->layout())
            while (QLayoutItem* sub = inner->takeAt(0)) {
                delete sub->widget();
                delete sub;
            }
        // Null for inner layouts and stretches, where the delete does nothing.
        delete item->widget();
        delete item;
    }
}
} // namespace

void TDlgFuellung::BuildStripePages()
{
    // Shared because the loader registered at the end of this method captures it; that keeps the
    // bindings of the fixed inputs alive after the method has returned.
    auto rows = std::make_shared<TPageRows>(this);
    TMyTabSheet* page = AddPatternPage(ptStripes, QStringLiteral("Streifen"), 1015);
    auto* l = new QGridLayout(page);
    // The controls are built once, but the working patterns are replaced with every run. All
    // closures therefore ask for the current pattern through this accessor; a pointer captured
    // here would go stale when Finish frees the working copies. The result is null outside a run.
    const auto sp = [this] { return FPatternStripes(); };
    auto* top = new QGridLayout;
    rows->Row(top, 0, QStringLiteral("Drehung:"),
              rows->Float(page, QStringLiteral("Drehung:"), -180, 180, 1, [sp] { return sp()->Angle(); },
                          [sp](float v) { sp()->SetAngle(v); }),
              QStringLiteral("°"));
    l->addLayout(top, 0, 0);
    l->addWidget(SamePanel(*rows, page, QStringLiteral("gleicher Breite:"), 1, [sp] { return sp()->SameSizes(); },
                           [sp](bool v) { sp()->SetSameSizes(v); }, [sp] { return sp()->StripeSize(); },
                           [sp](float v) { sp()->SetStripeSize(v); }),
                 1, 0);
    l->addWidget(SamePanel(*rows, page, QStringLiteral("gleichem Abstand:"), 0, [sp] { return sp()->SameGaps(); },
                           [sp](bool v) { sp()->SetSameGaps(v); }, [sp] { return sp()->StripeGap(); },
                           [sp](float v) { sp()->SetStripeGap(v); }),
                 2, 0);
    // One row per stripe: its element fill, width and gap, and the buttons that move and delete it.
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    // Made without a parent: setWidget hands the list to the scroll area, which then owns it.
    auto* list = new QWidget;
    scroll->setWidget(list);
    auto* lg = new QGridLayout(list);
    lg->setHorizontalSpacing(4);
    // The stripe list spans all four lines of the left column: the rotation, the two check panels
    // and the add button.
    l->addWidget(scroll, 0, 1, 4, 1);
    auto* add = new TImgButton(page);
    add->SetCaption(QStringLiteral("Weiteren Streifen hinzufügen"));
    l->addWidget(add, 3, 0, Qt::AlignTop);
    l->setColumnStretch(1, 1);
    auto rebuild = std::make_shared<std::function<void()>>();
    // The rows' buttons keep the rebuilding alive; it holds itself only weakly, so it goes with the dialog.
    *rebuild = [this, sp, list, lg, weakRebuild = std::weak_ptr<std::function<void()>>(rebuild)] {
        const std::shared_ptr<std::function<void()>> rebuild = weakRebuild.lock();
        // The old rows are removed before the pattern is looked up, so without a working pattern
        // the list ends up empty.
        if (!rebuild)
            return;
        ClearRows(lg);
        TPatternStripes* stripes = sp();
        if (!stripes)
            return;
        // Captions over the columns; stripe i is on line i + 1.
        lg->addWidget(new QLabel(QStringLiteral("Füllung:"), list), 0, 1);
        lg->addWidget(new QLabel(QStringLiteral("Breite:"), list), 0, 2);
        lg->addWidget(new QLabel(QStringLiteral("Abstand:"), list), 0, 3);
        const auto stripeRow = [this, sp, list, lg, rebuild](int32_t i) {
            // Two lines a stripe, as on the Vichy page: its fill and sizes, and under the fill the buttons that
            // move or delete it, so that the row fits the page with the units beside its numbers.
            const int32_t row = 2 * i + 1;
            auto* knoepfe = new QHBoxLayout;
            knoepfe->setSpacing(ScaleToDpi(2));
            lg->addLayout(knoepfe, row + 1, 1);
            auto* caption = new QLabel(QStringLiteral("%1.").arg(i + 1), list);
            lg->addWidget(caption, row, 0);
            // The fill is found by index at the time of use, not through a kept stripe pointer. An
            // index is only right while the order stands, so whatever moves, adds or deletes
            // stripes has to rebuild the rows.
            lg->addWidget(AddElementFillBox(list, QStringLiteral("Füllung des %1. Streifens").arg(i + 1),
                                            [sp, i] { return sp()->GetStripe(i)->Fill(); }, true, true),
                          row, 1);
            // Builds one length input. The stored value is in tenths of a millimetre: 35 is shown
            // as 3.5, and typing 4.2 stores 42, rounded to whole tenths.
            const auto number = [this, list](const QString& name, double min, float value,
                                             std::function<void(float)> set) {
                auto* fi = new TFloatInput(list);
                fi->SetPrecision(1);
                fi->SetMin(min);
                fi->SetMax(100);
                fi->SetValue(double(value) / 10);
                fi->setAccessibleName(name);
                // Assigned after SetValue, so that filling in the start value neither writes back
                // to the stripe nor repaints the preview.
                fi->OnChangeValue = [this, fi, set](TObject*) {
                    set(float(std::round(fi->Value() * 10)));
                    RepaintPreview();
                };
                return fi;
            };
            // Used only for the start values during this build; the setters fetch the stripe again
            // by index.
            TPatternStripe* stripe = sp()->GetStripe(i);
            lg->addLayout(InputWithUnit(number(QStringLiteral("Breite des %1. Streifens").arg(i + 1), 1, stripe->Size(),
                                               [sp, i](float v) { sp()->GetStripe(i)->SetSize(v); }),
                                        QStringLiteral("mm")),
                          row, 2);
            // A gap may be 0, which lets stripes touch, while a width starts at 1 mm.
            lg->addLayout(InputWithUnit(number(QStringLiteral("Abstand nach dem %1. Streifen").arg(i + 1), 0,
                                               stripe->Gap(), [sp, i](float v) { sp()->GetStripe(i)->SetGap(v); }),
                                        QStringLiteral("mm")),
                          row, 3);
            // Read while the row is built, so the choice of buttons fits the count at that moment;
            // it is decided anew with each rebuild.
            const int32_t count = sp()->Count();
            const auto knopf = [this, list, rebuild](const QString& caption, const QString& name, const QString& hint,
                                                      std::function<void()> act) {
                auto* b = new TImgSpeedBtn(list);
                b->SetCaption(caption);
                b->setAccessibleName(name);
                b->setToolTip(hint);
                b->setFixedSize(ScaleToDpi(24), ScaleToDpi(24));
                b->OnClick = [this, act, rebuild](TObject*) {
                    act();
                    (*rebuild)();
                    RepaintPreview();
                };
                return b;
            };
            // The first stripe has no up button, the last no down button.
            if (i > 0)
                knoepfe->addWidget(knopf(QStringLiteral("▲"), QStringLiteral("Streifen %1 nach oben").arg(i + 1),
                                         StripeHintUp(), [sp, i] { sp()->Exchange(i, i - 1); }));
            if (i < count - 1)
                knoepfe->addWidget(knopf(QStringLiteral("▼"), QStringLiteral("Streifen %1 nach unten").arg(i + 1),
                                         StripeHintDown(), [sp, i] { sp()->Exchange(i, i + 1); }));
            TImgSpeedBtn* del = knopf(QStringLiteral("✕"), QStringLiteral("Streifen %1 löschen").arg(i + 1),
                                      StripeHintDelete(), [sp, i] { sp()->DeleteStripe(i); });
            // The last remaining stripe cannot be deleted. The add button depends on this, since
            // it takes stripe Count() - 1 as the model for the new one.
            del->setEnabled(count > 1);
            knoepfe->addWidget(del);
            knoepfe->addStretch();
        };
        for (int32_t i = 0; i < stripes->Count(); ++i)
            stripeRow(i);
        lg->setRowStretch(2 * stripes->Count() + 1, 1);
    };
    // The new stripe is constructed from the last one and passed to the pattern; nothing here
    // keeps the pointer. The rows are rebuilt before the preview is repainted, as the former last
    // stripe now needs a down button and an enabled delete button.
    add->OnClick = [this, sp, rebuild](TObject*) {
        TPatternStripes* stripes = sp();
        stripes->AddStripe(new TPatternStripe(stripes->GetStripe(stripes->Count() - 1)));
        (*rebuild)();
        RepaintPreview();
    };
    // The tile number -1 marks a pattern page. The fixed inputs are loaded first, then the rows
    // are built for the new run's pattern, whose number of stripes may differ from that of the run
    // before.
    AddLoader(ptStripes, -1, [rows, rebuild] {
        rows->Load();
        (*rebuild)();
    });
}

std::shared_ptr<std::function<void()>> TDlgFuellung::VichyStripeRows(QWidget* List, const QString& Noun,
                                                                      std::function<TVichySequence&()> Sequence)
{
    // The grid is filled by the returned function, not here. That function holds only a weak
    // reference to itself, so the caller has to keep the returned pointer; once the last strong
    // reference is gone, no further rebuild can take place.
    auto* grid = new QGridLayout(List);
    auto rebuild = std::make_shared<std::function<void()>>();
    // The rows' buttons keep the rebuilding alive; it holds itself only weakly, so it goes with the dialog.
    *rebuild = [this, List, grid, Noun, Sequence, weakRebuild = std::weak_ptr<std::function<void()>>(rebuild)] {
        const std::shared_ptr<std::function<void()>> rebuild = weakRebuild.lock();
        if (!rebuild)
            return;
        // Clearing comes before the check for a working pattern, so that rows of an earlier run do
        // not remain when there is none.
        ClearRows(grid);
        if (!FPatternVichy())
            return;
        // The pattern's texture is created again before the repaint, so that the preview is asked
        // for only once the changed stripes are in it.
        const auto changed = [this] {
            FPatternVichy()->CreateTexture();
            RepaintPreview();
        };
        // A move or a deletion is carried out once the click is over: its button goes with the rows.
        const auto later = [this, List, rebuild, changed](std::function<void()> Do) {
            // List is the context object: if it is destroyed before the event loop gets to the
            // call, Qt drops the call. The queued function owns copies of everything it uses, so
            // it does not depend on the button that started it, which the rebuild deletes.
            QMetaObject::invokeMethod(
                List,
                [this, Do, rebuild, changed] {
                    // The run may have ended between the click and this call, in which case there
                    // is no sequence left to change.
                    if (!FPatternVichy())
                        return;
                    // The order matters: the sequence changes first, the rows are then built from
                    // its new state, and the texture and preview follow.
                    Do();
                    (*rebuild)();
                    changed();
                },
                Qt::QueuedConnection);
        };
        const auto head = [List, grid](const QString& Text, int32_t Column) {
            grid->addWidget(new QLabel(Text, List), 0, Column);
        };
        head(QStringLiteral("Farbe:"), 0);
        head(QStringLiteral("Breite:"), 1);
        head(QStringLiteral("Abstand:"), 2);
        // Holds for this build only. The button handlers call Sequence() again when they run, as
        // the working pattern may be another one by then.
        auto& stripes = Sequence().Stripes;
        const int32_t count = int32_t(stripes.size());
        for (int32_t i = 0; i < count; ++i) {
            // The colour and number handlers below keep this raw pointer. It survives a growing or
            // reordered vector, because the vector holds unique_ptrs and moves those, not the
            // stripes. It ends with the stripe itself, so the rows must be rebuilt after a
            // deletion and when a new working pattern is loaded.
            TPatternWebStripe* stripe = stripes[size_t(i)].get();
            // Two lines a stripe: its colour and sizes, and under the colour the buttons that move or
            // delete it, so that both sequences fit side by side in the page.
            const int32_t row = 2 * i + 1;
            // Forms the accessible names, as the visible captions stand only once above the
            // columns: for the second row of the horizontal list it gives "Horizontaler Streifen
            // 2".
            const QString nth = QStringLiteral("%1 %2").arg(Noun).arg(i + 1);
            auto* farbe = new TKalColorBox(List);
            farbe->setAccessibleName(QStringLiteral("Farbe: ") + nth);
            farbe->OnBtnClick = AskBoxColor;
            farbe->setFixedSize(ScaleToDpi(80), ScaleToDpi(26));
            farbe->SetGPColor(stripe->Color());
            // Set after SetGPColor, so that showing the stored colour does not count as an edit.
            farbe->OnChanged = [stripe, farbe, changed](TObject*) {
                stripe->SetColor(farbe->GetGPColor());
                changed();
            };
            grid->addWidget(farbe, row, 0);
            // As on the stripe page, the input shows millimetres and stores tenths. The stored
            // value is rounded to a whole tenth first: 12.4 becomes 12 and is shown as 1.2. The
            // handler is again assigned after SetValue, so building a row does not create the
            // texture anew.
            const auto number = [List, changed](const QString& Name, double Min, float Value, std::function<void(float)> Set) {
                auto* fi = new TFloatInput(List);
                fi->SetPrecision(1);
                fi->SetMin(Min);
                fi->SetMax(100);
                fi->SetValue(std::round(double(Value)) / 10);
                SetAccessibleFieldName(fi, Name);
                fi->OnChangeValue = [fi, Set, changed](TObject*) {
                    Set(float(std::round(fi->Value() * 10)));
                    changed();
                };
                return fi;
            };
            grid->addWidget(number(QStringLiteral("Breite: ") + nth, 1, stripe->Size(),
                                   [stripe](float v) { stripe->SetSize(v); }),
                            row, 1);
            grid->addWidget(number(QStringLiteral("Abstand: ") + nth, 0, stripe->Gap(),
                                   [stripe](float v) { stripe->SetGap(v); }),
                            row, 2);
            const auto knopf = [List](const QString& Caption, const QString& Name, const QString& Hint) {
                auto* b = new TImgSpeedBtn(List);
                b->SetCaption(Caption);
                b->setAccessibleName(Name);
                b->setToolTip(Hint);
                b->setFixedSize(ScaleToDpi(24), ScaleToDpi(24));
                return b;
            };
            TImgSpeedBtn* up = knopf(QStringLiteral("▲"), nth + QStringLiteral(" nach oben"), StripeHintUp());
            // Here the buttons at the ends are disabled instead of left out, so the three buttons
            // keep their places in every row. The first row has nothing above to swap with.
            up->setEnabled(i > 0);
            up->OnClick = [later, Sequence, i](TObject*) {
                // Only the owning pointers change places; the stripes stay where they are in
                // memory.
                later([Sequence, i] { std::swap(Sequence().Stripes[size_t(i)], Sequence().Stripes[size_t(i - 1)]); });
            };
            TImgSpeedBtn* down = knopf(QStringLiteral("▼"), nth + QStringLiteral(" nach unten"), StripeHintDown());
            down->setEnabled(i < count - 1);
            down->OnClick = [later, Sequence, i](TObject*) {
                later([Sequence, i] { std::swap(Sequence().Stripes[size_t(i)], Sequence().Stripes[size_t(i + 1)]); });
            };
            // Every sequence keeps one stripe at least.
            TImgSpeedBtn* del = knopf(QStringLiteral("✕"), nth + QStringLiteral(" löschen"), StripeHintDelete());
            del->setEnabled(count > 1);
            del->OnClick = [later, Sequence, i](TObject*) {
                later([Sequence, i] {
                    auto& all = Sequence().Stripes;
                    // Checked again when the deletion is carried out, since the list may have
                    // changed after the click. With two stripes and two queued deletions of index
                    // 1, the first leaves one stripe and the second does nothing.
                    if (all.size() > 1 && size_t(i) < all.size())
                        all.erase(all.begin() + i);
                });
            };
            auto* knoepfe = new QHBoxLayout;
            knoepfe->setSpacing(ScaleToDpi(2));
            knoepfe->addWidget(up);
            knoepfe->addWidget(down);
            knoepfe->addWidget(del);
            knoepfe->addStretch();
            grid->addLayout(knoepfe, row + 1, 0);
        }
        // Both sequences stand side by side, too narrow for a unit beside each number: one line names it.
        grid->addWidget(new QLabel(QStringLiteral("Breite und Abstand in mm"), List), 2 * count + 1, 0, 1, 3);
        grid->setRowStretch(2 * count + 2, 1);
    };
    return rebuild;
}

void TDlgFuellung::BuildClothPages()
{
    // ---- Vichy
    {
        auto rows = std::make_shared<TPageRows>(this);
        TMyTabSheet* page = AddPatternPage(ptVichy, QStringLiteral("Vichy-Muster"), 1017);
        auto* l = new QGridLayout(page);
        const auto vi = [this] { return FPatternVichy(); };
        // Edits made through these rows need a new texture. The controls handled outside the rows,
        // namely the pattern kind, the weave and the stripe lists, call CreateTexture themselves.
        rows->AfterEach = [vi] { vi()->CreateTexture(); };
        auto* top = new QGridLayout;
        rows->Row(top, 0, QStringLiteral("Drehung:"),
                  rows->Float(page, QStringLiteral("Drehung:"), -180, 180, 1, [vi] { return vi()->Angle(); },
                              [vi](float v) { vi()->SetAngle(v); }),
                  QStringLiteral("°"));
        auto* muster = new TDataComboBox(page);
        muster->SetStyle(csDropDownList);
        // Each entry carries its enum value as data, and the handler and the loader go by that
        // value, so the entries can be reordered or renamed freely.
        muster->AddData(QStringLiteral("Nur horizontale Streifen"), pvmHorzStreifen);
        muster->AddData(QStringLiteral("Nur vertikale Streifen"), pvmVertStreifen);
        muster->AddData(QStringLiteral("Karos nur mit horizontalen Streifen"), pvmKarosNurHorz);
        muster->AddData(QStringLiteral("Karos nur mit vertikalen Streifen"), pvmKarosNurVert);
        muster->AddData(QStringLiteral("Karos mit horiz. und vert. Streifen"), pvmKaros);
        muster->OnClick = [this, vi, muster](TObject*) {
            // While Updating() is set the handler leaves the pattern alone, so that selecting an
            // entry for display does not write it back. A negative index means that nothing is
            // selected.
            if (Updating() || muster->ItemIndex() < 0)
                return;
            vi()->SetVichyMuster(TPatternVichyMuster(muster->SelectedValue()));
            vi()->CreateTexture();
            RepaintPreview();
        };
        rows->Row(top, 1, QStringLiteral("Musterart:"), muster);
        // The weave buttons are not part of rows, so the function returned for loading them has to
        // be called by the page's loader itself.
        const std::function<void()> loadWeave = AddWeaveButtons(
            this, page, top, 2, [vi] { return vi()->HatchStyle(); },
            [vi](::HatchStyle Style) {
                vi()->SetHatchStyle(Style);
                vi()->CreateTexture();
            });
        top->addWidget(rows->Check(page, QStringLiteral("Ohne Transparenz"), [vi] { return vi()->Opaque(); },
                                   [vi](bool v) { vi()->SetOpaque(v); }),
                       3, 0, 1, 3);
        l->addLayout(top, 0, 0, 1, 2);
        // Collects the rebuild function of each direction, so that the loader can refill both
        // lists.
        std::vector<std::shared_ptr<std::function<void()>>> stripeLists;
        // Builds the group of one direction; seq chooses between the pattern's H and V sequence.
        // Capturing by reference works because the lambda is only called within this block.
        // Closures that outlive it, the getters, setters and click handlers, capture by value.
        const auto direction = [&](int32_t column, const QString& title, TVichySequence& (TPatternVichy::*seq)()) {
            auto* gb = new TKalGroupBox(page);
            gb->SetCaption(title);
            auto* g = new QVBoxLayout(gb);
            // Goes through the current working pattern on every call, so the controls keep working
            // when a new run brings a new pattern.
            const auto s = [vi, seq]() -> TVichySequence& { return (vi()->*seq)(); };
            g->addWidget(SamePanel(*rows, gb, QStringLiteral("gleicher Breite:"), 1, [s] { return s().SameSizes; },
                                   [s](bool v) { s().SameSizes = v; }, [s] { return s().StripeSize; },
                                   [s](float v) { s().StripeSize = v; }));
            g->addWidget(SamePanel(*rows, gb, QStringLiteral("gleichem Abstand:"), 0, [s] { return s().SameGaps; },
                                   [s](bool v) { s().SameGaps = v; }, [s] { return s().StripeGap; },
                                   [s](float v) { s().StripeGap = v; }));
            g->addWidget(rows->Check(gb, QStringLiteral("Mit Abstand beginnen"), [s] { return s().StartGap; },
                                     [s](bool v) { s().StartGap = v; }));
            auto* add = new TImgButton(gb);
            add->SetCaption(QStringLiteral("Weiteren Streifen hinzufügen"));
            add->setAccessibleName(title + QStringLiteral(": Weiteren Streifen hinzufügen"));
            g->addWidget(add);
            auto* scroll = new QScrollArea(gb);
            scroll->setWidgetResizable(true);
            auto* list = new QWidget;
            scroll->setWidget(list);
            g->addWidget(scroll, 1);
            const QString noun = column == 0 ? QStringLiteral("Horizontaler Streifen") : QStringLiteral("Vertikaler Streifen");
            auto rebuild = VichyStripeRows(list, noun, s);
            // This button stands outside the rebuilt rows and survives the rebuild, so the work is
            // done directly and not queued as for the row buttons.
            add->OnClick = [this, s, rebuild](TObject*) {
                auto& stripes = s().Stripes;
                // There is no last stripe to copy in an empty sequence, so the first one gets a
                // fixed start colour; later ones are made from the last stripe.
                if (stripes.empty())
                    stripes.push_back(std::make_unique<TPatternWebStripe>(ARGB(0x80000000u)));
                else
                    stripes.push_back(std::make_unique<TPatternWebStripe>(stripes.back().get()));
                (*rebuild)();
                FPatternVichy()->CreateTexture();
                RepaintPreview();
            };
            stripeLists.push_back(rebuild);
            l->addWidget(gb, 1, column);
        };
        direction(0, QStringLiteral("Horizontale Streifen"), &TPatternVichy::H);
        direction(1, QStringLiteral("Vertikale Streifen"), &TPatternVichy::V);
        l->setRowStretch(1, 1);
        // The closure copies stripeLists and with it the strong references that the rebuild
        // functions need to stay alive. Both lists are rebuilt on each load, because their rows
        // point to stripes of the previous working pattern.
        AddLoader(ptVichy, -1, [rows, vi, muster, loadWeave, stripeLists] {
            rows->Load();
            muster->SelectByData(vi()->VichyMuster());
            loadWeave();
            for (const auto& rebuild : stripeLists)
                (*rebuild)();
        });
    }

    // ---- Christmas stars
    // The star kinds' pages above the arrangement's, each laid out across, a maximum and its minimum on
    // one row, so that the page is no wider than the other pattern pages.
    {
        auto rows = std::make_shared<TPageRows>(this);
        TMyTabSheet* page = AddPatternPage(ptXmasStar, QStringLiteral("Weihnachtssterne"), 216);
        auto* l = new QVBoxLayout(page);
        const auto xs = [this] { return FPatternXmasStar(); };
        auto* typen = new TMyPageControl(page);
        typen->setAccessibleName(QStringLiteral("Sternart"));
        // The minimum inputs ("=max / min:") count only for scattered stars.
        auto mins = std::make_shared<std::vector<QWidget*>>();
        // The position in this list is used as the star type's enum value, for TypeInfo here and
        // for the tab index further down. Titles, tabs and enum must keep the same order.
        const std::array<QString, 3> titles = {QStringLiteral("Weihnachtsstern"), QStringLiteral("Abgerundeter Stern"),
                                               QStringLiteral("Konkaver Stern")};
        for (int32_t t = 0; t < 3; ++t) {
            auto* tp = new TMyTabSheet(typen);
            tp->SetCaption(titles[size_t(t)]);
            auto* g = new QGridLayout(tp);
            const auto ti = [xs, t] { return xs()->TypeInfo(TPatternWeihSternTyp(t)); };
            // The next free line of the page. pairRow advances it through its reference capture,
            // so the order of the calls below decides the layout.
            int32_t r = 0;
            // Label, maximum, "=max / min:", minimum and unit on row r.
            const auto pairRow = [&](const QString& label, QWidget* maximum, QWidget* minimum, const QString& unit) {
                rows->Row(g, r, label, maximum);
                auto* minCaption = new QLabel(QStringLiteral("=max / min:"), tp);
                g->addWidget(minCaption, r, 2);
                g->addWidget(minimum, r, 3);
                if (!unit.isEmpty())
                    g->addWidget(new QLabel(unit, tp), r, 4);
                // The minimum inputs of all three star pages go into one list, four from each
                // page, so a change of arrangement switches all twelve together.
                mins->push_back(minimum);
                ++r;
            };
            // Serves any pair of float fields through member pointers. The stored value is the
            // shown one times scale: sizes use 10, so 12 mm is stored as 120, while angles and
            // sharpness use 1. The inner closures copy ti, hi and lo, as they are called long
            // after this lambda is gone.
            const auto pair = [&](const QString& label, double min, double max, double scale, float TPatternXmasStarTypeInfo::*hi,
                                  float TPatternXmasStarTypeInfo::*lo, const QString& unit) {
                pairRow(label,
                        rows->Float(tp, label, min, max, scale, [ti, hi] { return ti()->*hi; },
                                    [ti, hi](float v) { ti()->*hi = v; }),
                        rows->Float(tp, label + QStringLiteral(" (min.)"), min, max, scale, [ti, lo] { return ti()->*lo; },
                                    [ti, lo](float v) { ti()->*lo = v; }),
                        unit);
            };
            // The point counts are integers, so they use Int inputs and go to pairRow directly
            // instead of through pair.
            pairRow(QStringLiteral("Spitzen:"),
                    rows->Int(tp, QStringLiteral("Spitzen:"), 3, 40, [ti] { return ti()->SpitzenMax; },
                              [ti](int32_t v) { ti()->SpitzenMax = v; }),
                    rows->Int(tp, QStringLiteral("Spitzen (min.)"), 3, 40, [ti] { return ti()->SpitzenMin; },
                              [ti](int32_t v) { ti()->SpitzenMin = v; }),
                    {});
            pair(QStringLiteral("Größe:"), 0, 500, 10, &TPatternXmasStarTypeInfo::SizeMax,
                 &TPatternXmasStarTypeInfo::SizeMin, QStringLiteral("mm"));
            pair(QStringLiteral("Drehung:"), -180, 180, 1, &TPatternXmasStarTypeInfo::AngleMax,
                 &TPatternXmasStarTypeInfo::AngleMin, QStringLiteral("°"));
            pair(QStringLiteral("Schärfe:"), 0, 99, 1, &TPatternXmasStarTypeInfo::SharpMax,
                 &TPatternXmasStarTypeInfo::SharpMin, QStringLiteral("%"));
            QWidget* fill = AddElementFillBox(
                tp, QStringLiteral("Füllung: ") + titles[size_t(t)], [ti] { return ti()->Fill(); }, true, true, {},
                [ti] {
                    // The form comes from FrmPatternFill() and does not belong to this page, so
                    // captions, states and visibility of its extra boxes are set at every opening.
                    TFrmPatternFill* f = FrmPatternFill();
                    f->CheckBox1()->SetCaption(QStringLiteral("von innen heraus"));
                    f->CheckBox1()->setChecked(ti()->BlendCenter);
                    f->CheckBox2()->SetCaption(QStringLiteral("Reihenfolge drehen"));
                    f->CheckBox2()->setChecked(ti()->BlendReverse);
                    const bool multi = ti()->Fill()->FillType() == pftMultiColor;
                    f->CheckBox1()->setEnabled(multi);
                    // The second box needs a multicolour fill, blending from the centre and
                    // colours that are not random. With a multicolour fill and BlendCenter off,
                    // the first box is enabled and this one is not.
                    f->CheckBox2()->setEnabled(multi && ti()->BlendCenter && !ti()->Fill()->RandomColors());
                    f->CheckBox1()->show();
                    f->CheckBox2()->show();
                },
                [ti] {
                    TFrmPatternFill* f = FrmPatternFill();
                    // Both flags are stored before the enabled states are worked out, as the
                    // second box depends on the BlendCenter just read. A disabled box is read as
                    // well, so its tick is kept for when it applies again.
                    ti()->BlendCenter = f->CheckBox1()->Checked();
                    ti()->BlendReverse = f->CheckBox2()->Checked();
                    const bool multi = ti()->Fill()->FillType() == pftMultiColor;
                    f->CheckBox1()->setEnabled(multi);
                    f->CheckBox2()->setEnabled(multi && ti()->BlendCenter && !ti()->Fill()->RandomColors());
                });
            // The fill and outline boxes take the room of both inputs.
            rows->Row(g, r++, QStringLiteral("Füllung:"), fill, {}, 3);
            rows->Row(g, r++, QStringLiteral("Umrahmung:"),
                      rows->Line(tp, QStringLiteral("Umrahmung: ") + titles[size_t(t)], [ti] { return ti()->Line(); }), {},
                      3);
            // Only the rounded star has this field. The page shows percent and stores a fraction:
            // 50 becomes 0.5.
            if (t == pwtAbgerundet)
                rows->Row(g, r++, QStringLiteral("Abrundung:"),
                          rows->Float(tp, QStringLiteral("Abrundung:"), 0, 99, 0.01, [ti] { return ti()->Abrundung; },
                                      [ti](float v) { ti()->Abrundung = v; }),
                          QStringLiteral("%"));
            // r is now the first line below the inputs: 6 for two of the kinds, 7 for the rounded
            // star with its extra line.
            g->setRowStretch(r, 1);
            g->setColumnStretch(5, 1);
        }
        l->addWidget(typen);
        // The arrangement: a fixed grid of one kind, or stars scattered at random.
        auto* anordnung = new TMyPageControl(page);
        anordnung->setAccessibleName(QStringLiteral("Verteilung der Sterne"));
        auto* fest = new TMyTabSheet(anordnung);
        fest->SetCaption(QStringLiteral("Feste Verteilung"));
        auto* fg = new QHBoxLayout(fest);
        // The group gets rows as well, so its inputs share the loading and the AfterEach hook of
        // this page.
        fg->addWidget(RepeatGroup(this, *rows, fest, ptXmasStar, QStringLiteral("Abstand:")));
        fg->addStretch(1);
        auto* verteilung = new TMyTabSheet(anordnung);
        verteilung->SetCaption(QStringLiteral("Zufällige Verteilung"));
        auto* vg = new QGridLayout(verteilung);
        TDataComboBox* verteilMuster = GradientCombo(verteilung, QStringLiteral("Verteilung:"));
        // The combo box is not bound through rows, so its handler has to check Updating() and
        // distribute the stars itself.
        verteilMuster->OnClick = [this, xs, verteilMuster](TObject*) {
            if (Updating() || verteilMuster->ItemIndex() < 0)
                return;
            xs()->SetVerteilMuster(TBlendFillType(verteilMuster->SelectedValue()));
            xs()->Verteilen();
            RepaintPreview();
        };
        // Number, distribution and the two switches on the left, the star kinds to mix on the right.
        rows->Row(vg, 0, QStringLiteral("Anzahl Sterne:"),
                  rows->Int(verteilung, QStringLiteral("Anzahl Sterne:"), 10, 200, [xs] { return xs()->AnzahlSterne(); },
                            [xs](int32_t v) { xs()->SetAnzahlSterne(v); }));
        rows->Row(vg, 1, QStringLiteral("Verteilung:"), verteilMuster);
        vg->addWidget(rows->Check(verteilung, QStringLiteral("Invertieren"), [xs] { return xs()->VerteilInverse(); },
                                  [xs](bool v) { xs()->SetVerteilInverse(v); }),
                      2, 0, 1, 2);
        vg->addWidget(rows->Check(verteilung, QStringLiteral("Vollständige Sterne"),
                                  [xs] { return xs()->Vollstaendig(); }, [xs](bool v) { xs()->SetVollstaendig(v); }),
                      3, 0, 1, 2);
        vg->addWidget(new QLabel(QStringLiteral("Sternarten:"), verteilung), 0, 3);
        vg->setColumnMinimumWidth(2, ScaleToDpi(16));
        // Shared and filled step by step: the first box's handler is created while the other two
        // entries are still unset, and sees them through the shared array once the loop is done.
        auto kinds = std::make_shared<std::array<TMyCheckBox*, 3>>();
        const std::array<QString, 3> captions = {QStringLiteral("weihnachtliche"), QStringLiteral("abgerundete"),
                                                 QStringLiteral("konkave")};
        for (int32_t k = 0; k < 3; ++k) {
            auto* cb = new TMyCheckBox(verteilung);
            cb->SetCaption(captions[size_t(k)]);
            (*kinds)[size_t(k)] = cb;
            vg->addWidget(cb, 1 + k, 3);
            cb->OnClick = [this, xs, kinds](TObject*) {
                if (Updating())
                    return;
                // Runs before the boxes are read, so that a box it ticks again also reaches the
                // pattern.
                KeepOneBoxChecked({(*kinds)[0], (*kinds)[1], (*kinds)[2]});
                // The arguments are in another order than the boxes: rounded, concave, then
                // Christmas star, which is box 0.
                xs()->SetSternArten((*kinds)[1]->Checked(), (*kinds)[2]->Checked(), (*kinds)[0]->Checked());
                xs()->Verteilen();
                RepaintPreview();
            };
        }
        vg->setRowStretch(4, 1);
        vg->setColumnStretch(4, 1);
        l->addWidget(anordnung);
        l->addStretch(1);
        // Works from the active tab and not from DoRepeat(), so it can be used before the pattern
        // has been updated and also without one.
        const auto showMins = [mins, anordnung, verteilung] {
            for (QWidget* w : *mins)
                w->setEnabled(anordnung->ActivePage() == verteilung);
        };
        anordnung->OnChange = [this, xs, anordnung, verteilung, showMins](TObject*) {
            // Comes before the checks, so the inputs follow the tab even while the page is
            // loading; the pattern itself is changed only by a user's switch during a run.
            showMins();
            if (Updating() || !xs())
                return;
            // The flag is set before Verteilen(), so that the stars are distributed for the
            // arrangement just chosen.
            xs()->SetDoRepeat(anordnung->ActivePage() != verteilung);
            xs()->Verteilen();
            RepaintPreview();
        };
        typen->OnChange = [this, xs, typen](TObject*) {
            if (Updating() || !xs() || typen->currentIndex() < 0)
                return;
            // The tab index is the star type, so looking at a kind's page also makes it the
            // pattern's current type.
            xs()->SetSternTyp(TPatternWeihSternTyp(typen->currentIndex()));
            RepaintPreview();
        };
        // Every edit bound through rows, whether of a star kind, the repeat group or the number of
        // stars, distributes the stars again.
        rows->AfterEach = [xs] { xs()->Verteilen(); };
        AddLoader(ptXmasStar, -1, [rows, xs, kinds, typen, anordnung, fest, verteilung, verteilMuster, showMins] {
            rows->Load();
            typen->setCurrentIndex(int(xs()->SternTyp()));
            anordnung->SetActivePage(xs()->DoRepeat() ? fest : verteilung);
            // Called directly as well, so that the inputs are right even if the wanted tab was
            // already active and no change was reported.
            showMins();
            verteilMuster->SelectByData(xs()->VerteilMuster());
            // All boxes are cleared first, because SternArten() names only the chosen kinds and
            // ticks of the previous run would otherwise remain. Each kind's enum value is the
            // index of its box.
            for (TMyCheckBox* cb : *kinds)
                cb->setChecked(false);
            for (TPatternWeihSternTyp t : xs()->SternArten())
                (*kinds)[size_t(t)]->setChecked(true);
            KeepOneBoxChecked({(*kinds)[0], (*kinds)[1], (*kinds)[2]});
        });
    }
}
