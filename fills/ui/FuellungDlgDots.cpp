// The fill dialog's pages of the confetti and square patterns: elements with colours of their own,
// placed or turned by a distribution. Both patterns keep a picture that their operations renew.
#include "drawing/gdiplus/Makers.h"
#include "fills/patterns/PatternKonfetti.h"
#include "fills/patterns/PatternQuadrate.h"
#include "fills/ui/FarbListe.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FuellungDlg.h"
#include "fills/ui/FuellungDlgRows.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/BlendInfo.h"
#include "foundation/styles/ColorNames.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Builds the two dialog pages for patterns made of separately coloured elements, after a few
// helpers that make preconfigured combo boxes, buttons, colour boxes and the access functions of a
// colour list. Controls do not hold the pattern: they fetch the working pattern through a small
// lambda at each call, write the new value into it, have it renew its placement or colours where
// needed, and then repaint the preview. The way back runs through the loader registered at the end
// of each page, which copies the pattern's values into the controls. Combo, colour box and mode
// handlers written out here return at once while Updating() holds, so that loading does not write
// back. What a page enables or disables is derived from the pattern, so the pattern must be
// changed before those states are refreshed.
TDataComboBox* RangeCombo(QWidget* Parent, const QString& Name)
{
    auto* cb = new TDataComboBox(Parent);
    cb->SetStyle(csDropDownList);
    cb->setAccessibleName(Name);
    FillRandomColorRanges(cb->Items());
    return cb;
}

// The click function is copied into the button's handler, so callers may pass a local lambda that
// is gone once the page is built. The sender argument is dropped, which lets plain parameterless
// lambdas such as verteilen or faerben serve as the handler.
TImgButton* Knopf(QWidget* Parent, const QString& Caption, std::function<void()> Click)
{
    auto* b = new TImgButton(Parent);
    b->SetCaption(Caption);
    b->OnClick = [Click](TObject*) { Click(); };
    return b;
}

// A click only goes to the shared AskBoxColor hook. Storing the chosen colour is left to the
// caller, who has to attach OnChanged to the returned box.
TKalColorBox* ColorBox(QWidget* Parent, const QString& Name)
{
    auto* c = new TKalColorBox(Parent);
    c->setAccessibleName(Name);
    c->OnBtnClick = AskBoxColor;
    return c;
}

// The colour list of a pattern that keeps its colours as a vector; new colours start from a random
// colour of the range chosen in Range.
template <class P>
TFarbListe::TAccess ListAccess(std::function<P*()> Pattern, TDataComboBox* Range)
{
    // The functions are positional: count, read, replace, append, insert, delete, move, and the
    // colour for a new entry. Only the count accepts a null pattern and then reports 0; the others
    // dereference it at once, so they may be called only while a pattern exists, and the index
    // must lie below the count.
    return {[Pattern] { return Pattern() ? int32_t(Pattern()->FarbenListe().size()) : 0; },
            [Pattern](int32_t i) { return Pattern()->FarbenListe()[size_t(i)]; },
            [Pattern](int32_t i, ARGB c) {
                // This copies the whole vector, changes one entry and hands the vector back, so
                // the change reaches the pattern through its setter and not behind its back. The
                // index is not checked here.
                std::vector<ARGB> f = Pattern()->FarbenListe();
                f[size_t(i)] = c;
                Pattern()->SetFarbenListe(f);
            },
            [Pattern](ARGB c) { Pattern()->FarbeAdd(c); }, [Pattern](ARGB c, int32_t i) { Pattern()->FarbeInsert(c, i); },
            [Pattern](int32_t i) { Pattern()->FarbeDelete(i); },
            [Pattern](int32_t a, int32_t b) { Pattern()->FarbeMove(a, b); },
            [Range] {
                // Without a selection there is no value to ask for, so range 0 is used. The alpha
                // of 255 makes a new colour opaque. The combo is read at the moment of adding,
                // even if its own panel is disabled at that time.
                const int32_t r = Range->ItemIndex() < 0 ? 0 : Range->SelectedValue();
                return RGBToARGB(255, RandomColor(TRandomColorRange(r), false));
            }};
}
} // namespace

void TDlgFuellung::BuildDotPages()
{
    // ---- confetti
    {
        // The row helper is shared because the loader registered below keeps a copy of the
        // pointer. It therefore lives on after this function returns, which a plain local would
        // not.
        auto rows = std::make_shared<TPageRows>(this);
        TMyTabSheet* page = AddPatternPage(ptKonfetti, QStringLiteral("Konfetti"), 207);
        auto* l = new QGridLayout(page);
        // The pattern is looked up at each use instead of being kept as a pointer, so the
        // callbacks work on whatever WorkingPattern returns at that moment. The static_cast is
        // unchecked: the type constant and the class have to belong together.
        const auto ko = [this] { return static_cast<TPatternKonfetti*>(WorkingPattern(ptKonfetti)); };
        // The pattern has to be redistributed before the repaint, otherwise the preview would
        // still show the old placement. The button and the distribution combo share this lambda.
        const auto verteilen = [this, ko] {
            ko()->Verteilen();
            RepaintPreview();
        };
        // Colour changes come through here and leave Verteilen out, so picking another colour does
        // not ask for a new placement of the pieces.
        const auto faerben = [this, ko] {
            ko()->Faerben();
            RepaintPreview();
        };
        auto* top = new QGridLayout;
        TIntInput* menge = rows->Int(page, QStringLiteral("Menge:"), 10, 1000000, [ko] { return ko()->BlaettchenMenge(); },
                                     [ko](int32_t v) { ko()->SetBlaettchenMenge(v); });
        menge->SetIncrement(100);
        // The setter of the row only passes on the number; this follow-up then redistributes, so
        // that the pieces are placed anew for the new amount.
        rows->After(menge, [ko] { ko()->Verteilen(); });
        rows->Row(top, 0, QStringLiteral("Menge:"), menge);
        TDataComboBox* verteilung = GradientCombo(page, QStringLiteral("Verteilung:"));
        // The entry's stored value is cast to the enum, not its position in the list, so the order
        // of entries may differ from the enum. The loader uses SelectByValue for the same reason.
        // An index below 0 means nothing is selected and there is no value to read.
        verteilung->OnClick = [this, ko, verteilung, verteilen](TObject*) {
            if (Updating() || verteilung->ItemIndex() < 0)
                return;
            ko()->SetVerteilMuster(TBlendFillType(verteilung->SelectedValue()));
            verteilen();
        };
        rows->Row(top, 1, QStringLiteral("Verteilung:"), verteilung);
        TMyCheckBox* inv = rows->Check(page, QStringLiteral("Invertieren"), [ko] { return ko()->VerteilInverse(); },
                                       [ko](bool v) { ko()->SetVerteilInverse(v); });
        // Inverting changes where the distribution puts the pieces, so it needs the same renewal
        // as a new amount.
        rows->After(inv, [ko] { ko()->Verteilen(); });
        top->addWidget(inv, 2, 1);
        top->addWidget(Knopf(page, QStringLiteral("Neu verteilen"), verteilen), 3, 1, Qt::AlignLeft);
        top->addWidget(rows->Check(page, QStringLiteral("Vollständige Konfetti"), [ko] { return ko()->Vollstaendig(); },
                                   [ko](bool v) { ko()->SetVollstaendig(v); }),
                       4, 0, 1, 3);
        l->addLayout(top, 0, 0);

        auto* groessen = new TKalGroupBox(page);
        groessen->SetCaption(QStringLiteral("Größen:"));
        auto* gg = new QGridLayout(groessen);
        // The limits are in the shown unit, millimetres, and the factor 10 leads to the stored
        // one: an entry of 0.5 mm is stored as 5, and 10 mm as 100.
        TFloatInput* minG = rows->Float(groessen, QStringLiteral("Mind.:"), 0.5, 10, 10, [ko] { return ko()->MinGroesse(); },
                                        [ko](float v) { ko()->SetMinGroesse(v); });
        TFloatInput* maxG = rows->Float(groessen, QStringLiteral("Max.:"), 0.5, 10, 10, [ko] { return ko()->MaxGroesse(); },
                                        [ko](float v) { ko()->SetMaxGroesse(v); });
        minG->SetPrecision(2);
        maxG->SetPrecision(2);
        rows->Row(gg, 0, QStringLiteral("Mind.:"), minG, QStringLiteral("mm"));
        rows->Row(gg, 1, QStringLiteral("Max.:"), maxG, QStringLiteral("mm"));
        TImgButton* btnGroessen = Knopf(groessen, QStringLiteral("Größen ändern"), [this, ko] {
            ko()->NeueGroessen();
            RepaintPreview();
        });
        gg->addWidget(btnGroessen, 2, 0, 1, 3);
        // Each size bounds the other; new sizes need a range to draw from.
        const auto sizes = [ko, minG, maxG, btnGroessen] {
            // The limits come from the inputs, thus in millimetres, while the button compares the
            // pattern's stored sizes. With 2 and 5 mm, the maximum cannot go below 2 and the
            // minimum cannot go above 5. With 3 and 3 there is only one possible size, so drawing
            // new ones would change nothing and the button is off. The inputs must already hold
            // their values when this runs.
            maxG->SetMin(minG->Value());
            minG->SetMax(maxG->Value());
            btnGroessen->setEnabled(ko()->MinGroesse() != ko()->MaxGroesse());
        };
        // New sizes are drawn from the changed range first, then the limits of both inputs and the
        // button follow. The same pair of steps hangs on the maximum, as either end can narrow or
        // widen the range.
        rows->After(minG, [ko, sizes] {
            ko()->NeueGroessen();
            sizes();
        });
        rows->After(maxG, [ko, sizes] {
            ko()->NeueGroessen();
            sizes();
        });
        l->addWidget(groessen, 1, 0);

        auto* farben = new TKalGroupBox(page);
        farben->SetCaption(QStringLiteral("Farben:"));
        auto* fg = new QGridLayout(farben);
        // The position in these arrays doubles as the value of TPatternKonfettiFarben: the click
        // handler casts the index to the enum, and the loader uses the enum as an index. Captions,
        // panels and enum must therefore keep the same order, and a fourth mode needs all of them
        // enlarged.
        std::array<TMyRadioButton*, 3> radios{};
        const std::array<QString, 3> captions = {QStringLiteral("Einfarbig:"), QStringLiteral("Mehrfarbig:"),
                                                 QStringLiteral("Zufällig:")};
        std::array<QWidget*, 3> panels{};
        for (size_t i = 0; i < 3; ++i) {
            radios[i] = new TMyRadioButton(farben);
            radios[i]->SetCaption(captions[i]);
            panels[i] = new QWidget(farben);
            // Each choice takes two grid rows, the radio button and its panel below it: index 0
            // uses rows 0 and 1, index 2 uses rows 4 and 5. That leaves row 6 for the button added
            // further down.
            fg->addWidget(radios[i], int(i) * 2, 0);
            fg->addWidget(panels[i], int(i) * 2 + 1, 0);
        }
        auto* pe = new QHBoxLayout(panels[0]);
        TKalColorBox* fest = ColorBox(panels[0], QStringLiteral("Farbe der Konfetti"));
        pe->addWidget(fest);
        pe->addStretch(1);
        // The guard keeps a colour that is merely being shown from being stored again and from
        // recolouring the pieces. On a real change the colour has to be in the pattern before
        // faerben applies it.
        fest->OnChanged = [this, ko, fest, faerben](TObject*) {
            if (Updating())
                return;
            ko()->SetFarbeFest(fest->GetGPColor());
            faerben();
        };
        auto* pz = new QGridLayout(panels[2]);
        // The combo of the third panel is made before the list of the second one, because the list
        // takes its new colours from the range selected here.
        TDataComboBox* bereich = RangeCombo(panels[2], QStringLiteral("Zufällige Farben der Konfetti"));
        bereich->OnClick = [this, ko, bereich, faerben](TObject*) {
            if (Updating() || bereich->ItemIndex() < 0)
                return;
            ko()->SetFarbenZufall(TRandomColorRange(bereich->SelectedValue()));
            faerben();
        };
        pz->addWidget(bereich, 0, 0);
        TMyCheckBox* grau = rows->Check(panels[2], QStringLiteral("Graustufen"), [ko] { return ko()->FarbenGrau(); },
                                        [ko](bool v) { ko()->SetFarbenGrau(v); });
        grau->setToolTip(QStringLiteral("Es sind auch Graustufen erlaubt."));
        rows->After(grau, [ko] { ko()->Faerben(); });
        pz->addWidget(grau, 0, 1);
        auto* pm = new QVBoxLayout(panels[1]);
        auto* liste = new TFarbListe(panels[1], QStringLiteral("Farben der Konfetti"),
                                     ListAccess<TPatternKonfetti>(ko, bereich));
        // By the time the list reports a change, its access functions have already altered the
        // pattern's colours. What remains is to give the pieces colours from the new list and
        // repaint.
        liste->OnChange = faerben;
        pm->addWidget(liste);
        TImgButton* btnFarben = Knopf(farben, QStringLiteral("Farben ändern"), faerben);
        fg->addWidget(btnFarben, 6, 0, Qt::AlignLeft);
        // This reads the mode from the pattern, so SetFarben has to come first. The list is
        // switched through its own SetListEnabled instead of through its panel. With a single
        // colour there is nothing to draw again, hence the disabled button.
        const auto colourPanels = [ko, panels, liste, btnFarben] {
            const TPatternKonfettiFarben f = ko()->Farben();
            panels[0]->setEnabled(f == pkfEinfarbig);
            liste->SetListEnabled(f == pkfAuswahl);
            panels[2]->setEnabled(f == pkfZufaellig);
            btnFarben->setEnabled(f != pkfEinfarbig);
        };
        for (size_t i = 0; i < 3; ++i)
            radios[i]->OnClick = [this, ko, i, colourPanels, faerben](TObject*) {
                if (Updating())
                    return;
                // The order matters: colourPanels reads the mode just stored, and faerben colours
                // the pieces by it. The index i is captured by value, so each button keeps its own
                // number after the loop has ended.
                ko()->SetFarben(TPatternKonfettiFarben(i));
                colourPanels();
                faerben();
            };
        l->addWidget(farben, 0, 1, 3, 1);
        l->setRowStretch(2, 1);
        l->setColumnStretch(1, 1);
        // The control pointers are captured by value because the local variables end with this
        // function. The rows are loaded first, since sizes() takes its limits from the values in
        // the two size inputs; the other way round, the limits would stem from the pattern shown
        // before.
        AddLoader(ptKonfetti, -1, [rows, ko, verteilung, sizes, radios, colourPanels, fest, bereich, liste] {
            rows->Load();
            verteilung->SelectByValue(ko()->VerteilMuster());
            sizes();
            radios[size_t(ko()->Farben())]->setChecked(true);
            colourPanels();
            fest->SetGPColor(ko()->FarbeFest());
            bereich->SelectByValue(ko()->FarbenZufall());
            liste->Load();
        });
    }

    // ---- squares
    {
        auto rows = std::make_shared<TPageRows>(this);
        TMyTabSheet* page = AddPatternPage(ptQuadrate, QStringLiteral("Quadrate"), 209);
        auto* l = new QGridLayout(page);
        const auto qu = [this] { return static_cast<TPatternQuadrate*>(WorkingPattern(ptQuadrate)); };
        // Assigns the squares' colours anew and then repaints. It serves the colour list and the
        // two buttons that ask for another colouring; plain settings such as columns or spacing
        // just pass through their setters.
        const auto faerben = [this, qu] {
            qu()->Faerben();
            RepaintPreview();
        };
        auto* top = new QGridLayout;
        rows->Row(top, 0, QStringLiteral("Spalten:"),
                  rows->Int(page, QStringLiteral("Spalten:"), 2, 500, [qu] { return qu()->Spalten(); },
                            [qu](int32_t v) { qu()->SetSpalten(v); }));
        rows->Row(top, 1, QStringLiteral("Reihen:"),
                  rows->Int(page, QStringLiteral("Reihen:"), 2, 500, [qu] { return qu()->Reihen(); },
                            [qu](int32_t v) { qu()->SetReihen(v); }));
        rows->Row(top, 2, QStringLiteral("Größe:"),
                  rows->Float(page, QStringLiteral("Größe:"), 1, 50, 10, [qu] { return qu()->Groesse(); },
                              [qu](float v) { qu()->SetGroesse(v); }),
                  QStringLiteral("mm"));
        rows->Row(top, 3, QStringLiteral("Zwischenraum:"),
                  rows->Float(page, QStringLiteral("Zwischenraum:"), 0, 50, 10, [qu] { return qu()->Zwischenraum(); },
                              [qu](float v) { qu()->SetZwischenraum(v); }),
                  QStringLiteral("mm"));
        // An alignment with its distance from the edge, which means nothing while centred.
        using TAlignUpdate = std::function<void()>;
        // Builds one alignment block and returns the function that loads it. A block fills two
        // rows of the grid, row for the combo and row + 1 for the distance, which is why the two
        // calls below use 4 and 6. The texts must be given in the order of TRectAlign, because the
        // combo's index is cast straight to it.
        const auto align = [this, page, top, rows](int32_t row, const QString& label, const QStringList& items,
                                                   std::function<TRectAlign()> get, std::function<void(TRectAlign)> set,
                                                   std::function<float()> getAbstand,
                                                   std::function<void(float)> setAbstand) -> TAlignUpdate {
            auto* cb = new TDataComboBox(page);
            cb->SetStyle(csDropDownList);
            for (int32_t i = 0; i < items.size(); ++i)
                cb->AddData(items[i], i);
            rows->Row(top, row, label, cb);
            auto* lb = new QLabel(QStringLiteral("Abstand vom Rand:"), page);
            // The trim keeps the accessible name free of a double space: "Vert. Ausrichtung: "
            // ends in a space, and the appended text begins with one.
            TFloatInput* fi = rows->Float(page, label.trimmed() + QStringLiteral(" Abstand vom Rand"), 0, 50, 10,
                                          std::move(getAbstand), std::move(setAbstand));
            top->addWidget(lb, row + 1, 0);
            top->addWidget(fi, row + 1, 1);
            top->addWidget(new QLabel(QStringLiteral("mm"), page), row + 1, 2);
            // Compares the combo's index with raCenter, so it must run after the index has been
            // set. Centring only disables the distance; the stored value is left alone and counts
            // again once an edge is chosen.
            const auto update = [cb, lb, fi] {
                const bool on = cb->ItemIndex() != raCenter;
                lb->setEnabled(on);
                fi->setEnabled(on);
            };
            cb->OnClick = [this, cb, set, update](TObject*) {
                if (Updating() || cb->ItemIndex() < 0)
                    return;
                set(TRectAlign(cb->ItemIndex()));
                update();
                RepaintPreview();
            };
            // This goes to the loader, which has the combo follow the pattern before the distance
            // field is enabled or disabled to match.
            return [cb, get, update] {
                cb->SetItemIndex(get());
                update();
            };
        };
        const TAlignUpdate hAlign =
            align(4, QStringLiteral("Horiz. Ausrichtung:"),
                  {QStringLiteral("am linken Rand"), QStringLiteral("zentriert"), QStringLiteral("am rechten Rand")},
                  [qu] { return qu()->HAlign(); }, [qu](TRectAlign v) { qu()->SetHAlign(v); },
                  [qu] { return qu()->HAbstand(); }, [qu](float v) { qu()->SetHAbstand(v); });
        const TAlignUpdate vAlign =
            align(6, QStringLiteral("Vert. Ausrichtung: "),
                  {QStringLiteral("am oberen Rand"), QStringLiteral("zentriert"), QStringLiteral("am unteren Rand")},
                  [qu] { return qu()->VAlign(); }, [qu](TRectAlign v) { qu()->SetVAlign(v); },
                  [qu] { return qu()->VAbstand(); }, [qu](float v) { qu()->SetVAbstand(v); });
        l->addLayout(top, 0, 0);

        auto* drehung = new TKalGroupBox(page);
        drehung->SetCaption(QStringLiteral("Drehung:"));
        auto* dg = new QGridLayout(drehung);
        // The pattern keeps the angle as a float, the input shows whole degrees: 12.6 appears as
        // 13 and -7.5 as -8, as lround rounds halves away from zero. Negative limits are allowed,
        // so the sign is kept too.
        rows->Row(dg, 0, QStringLiteral("Max.:"),
                  rows->Int(drehung, QStringLiteral("Max.:"), -360, 360,
                            [qu] { return int32_t(std::lround(qu()->Drehung())); },
                            [qu](int32_t v) { qu()->SetDrehung(float(v)); }),
                  QStringLiteral("°"));
        TDataComboBox* drehmuster = GradientCombo(drehung, QStringLiteral("Drehmuster:"));
        drehmuster->OnClick = [this, qu, drehmuster](TObject*) {
            if (Updating() || drehmuster->ItemIndex() < 0)
                return;
            qu()->SetDrehVerlauf(TBlendFillType(drehmuster->SelectedValue()));
            RepaintPreview();
        };
        rows->Row(dg, 1, QStringLiteral("Drehmuster:"), drehmuster);
        dg->addWidget(rows->Check(drehung, QStringLiteral("Invertieren"), [qu] { return qu()->DrehInverse(); },
                                  [qu](bool v) { qu()->SetDrehInverse(v); }),
                      2, 1);
        TMyCheckBox* zufall = rows->Check(drehung, QStringLiteral("Zufällig"), [qu] { return qu()->DrehZufall(); },
                                          [qu](bool v) { qu()->SetDrehZufall(v); });
        dg->addWidget(zufall, 3, 1);
        TImgButton* drehen = Knopf(drehung, QStringLiteral("drehen"), [this, qu] {
            qu()->Drehen();
            RepaintPreview();
        });
        dg->addWidget(drehen, 3, 2);
        // A new random turn makes sense only while random turning is on. The state is read from
        // the pattern, so the same lambda serves the check box's follow-up and the loader.
        const auto enableDrehen = [qu, drehen] { drehen->setEnabled(qu()->DrehZufall()); };
        rows->After(zufall, enableDrehen);
        l->addWidget(drehung, 0, 1, Qt::AlignTop);

        // The colour pages; the active one decides how the squares are coloured.
        auto* pc = new TMyPageControl(page);
        pc->setAccessibleName(QStringLiteral("Farben der Quadrate"));
        const auto sheet = [pc](const QString& caption) {
            auto* s = new TMyTabSheet(pc);
            s->SetCaption(caption);
            return s;
        };
        TMyTabSheet* tsEin = sheet(QStringLiteral("Einfarbig"));
        TMyTabSheet* tsMehr = sheet(QStringLiteral("Mehrfarbig"));
        TMyTabSheet* tsZufall = sheet(QStringLiteral("Zufällige Farben"));
        TMyTabSheet* tsVerlauf = sheet(QStringLiteral("Farbverlauf"));
        auto* ge = new QHBoxLayout(tsEin);
        TKalColorBox* farbe = ColorBox(tsEin, QStringLiteral("Farbe der Quadrate"));
        ge->addWidget(farbe, 0, Qt::AlignTop);
        ge->addStretch(1);
        // Farbe1 has two users: it is the single colour here and also the first colour of the
        // gradient page. Whichever control changed last has overwritten it, which is why farbenArt
        // stores it again when one of these pages becomes active.
        farbe->OnChanged = [this, qu, farbe](TObject*) {
            if (Updating())
                return;
            qu()->SetFarbe1(farbe->GetGPColor());
            RepaintPreview();
        };
        auto* gz = new QGridLayout(tsZufall);
        // This must exist before the list of the multicolour page is built, since the list picks
        // the colours of new entries from this range.
        TDataComboBox* bereich = RangeCombo(tsZufall, QStringLiteral("Zufällige Farben der Quadrate"));
        bereich->OnClick = [this, qu, bereich](TObject*) {
            if (Updating() || bereich->ItemIndex() < 0)
                return;
            qu()->SetFarbenZufall(TRandomColorRange(bereich->SelectedValue()));
            RepaintPreview();
        };
        gz->addWidget(bereich, 0, 0);
        TMyCheckBox* grau = rows->Check(tsZufall, QStringLiteral("Graustufen erlauben"), [qu] { return qu()->FarbenGrau(); },
                                        [qu](bool v) { qu()->SetFarbenGrau(v); });
        grau->setToolTip(QStringLiteral("Es sind auch Graustufen erlaubt."));
        gz->addWidget(grau, 1, 0);
        gz->addWidget(Knopf(tsZufall, QStringLiteral("Farben ändern"), faerben), 2, 0, Qt::AlignLeft);
        gz->setRowStretch(3, 1);
        auto* gm = new QVBoxLayout(tsMehr);
        auto* liste = new TFarbListe(tsMehr, QStringLiteral("Farben der Quadrate"),
                                     ListAccess<TPatternQuadrate>(qu, bereich));
        liste->OnChange = faerben;
        gm->addWidget(liste);
        gm->addWidget(Knopf(tsMehr, QStringLiteral("ändern"), faerben), 0, Qt::AlignLeft);
        gm->addStretch(1);
        auto* gv = new QVBoxLayout(tsVerlauf);
        auto* verlauf = new TColorBlend(tsVerlauf);
        verlauf->setAccessibleName(QStringLiteral("Farbverlauf der Quadrate"));
        verlauf->OnColorBox1Click = AskBoxColor;
        verlauf->OnColorBox2Click = AskBoxColor;
        verlauf->SetBtnWidths(85);
        verlauf->setMinimumSize(ScaleToDpi(310), ScaleToDpi(34));
        gv->addWidget(verlauf);
        auto* jeQuadrat = new TMyCheckBox(tsVerlauf);
        jeQuadrat->SetCaption(QStringLiteral("je Quadrat"));
        gv->addWidget(jeQuadrat);
        gv->addStretch(1);
        // The control holds colour and opacity apart, while the pattern wants them in one ARGB
        // value for each end. Both ends and the course are written on each change, whichever of
        // them was altered.
        verlauf->OnChange = [this, qu, verlauf](TObject*) {
            if (Updating())
                return;
            qu()->SetFarbe1(RGBToARGB(verlauf->Alpha1(), verlauf->Color1()));
            qu()->SetFarbe2(RGBToARGB(verlauf->Alpha2(), verlauf->Color2()));
            qu()->SetFarbVerlauf(verlauf->BlendFill());
            RepaintPreview();
        };
        // Turns the active page into the colouring mode. Sheets are compared by pointer, so their
        // order may change freely, but another sheet would fall into the last branch and count as
        // a gradient. The guard matters when the loader switches pages: jeQuadrat may then still
        // show the previous pattern's state, and the wrong gradient mode would be stored.
        const auto farbenArt = [this, qu, pc, tsEin, tsMehr, tsZufall, farbe, verlauf, jeQuadrat] {
            if (Updating())
                return;
            TMyTabSheet* active = pc->ActivePage();
            if (active == tsEin) {
                qu()->SetFarbe1(farbe->GetGPColor());
                qu()->SetFarben(pqfEinfarbig);
            } else if (active == tsMehr)
                qu()->SetFarben(pqfAuswahl);
            else if (active == tsZufall)
                qu()->SetFarben(pqfZufaellig);
            else {
                // Only the first colour is restored here, because the single colour page may have
                // overwritten it. Farbe2 and the course are written on this page by the gradient
                // control alone, so they still match it.
                qu()->SetFarbe1(RGBToARGB(verlauf->Alpha1(), verlauf->Color1()));
                qu()->SetFarben(jeQuadrat->Checked() ? pqfVerlaufQ : pqfVerlaufF);
            }
            RepaintPreview();
        };
        pc->OnChange = [farbenArt](TObject*) { farbenArt(); };
        jeQuadrat->OnClick = [farbenArt](TObject*) { farbenArt(); };
        // The width is taken from the tab bar's size hint, with a small margin scaled to the
        // screen, so that the captions have room. It has to follow the creation of the sheets, as
        // a bar without tabs would give too small a hint.
        pc->setMinimumWidth(pc->tabBar()->sizeHint().width() + ScaleToDpi(8));
        l->addWidget(pc, 1, 0, 1, 2);
        l->setRowStretch(1, 1);
        l->setColumnStretch(1, 1);
        AddLoader(ptQuadrate, -1,
                  [rows, qu, hAlign, vAlign, drehmuster, enableDrehen, pc, tsEin, tsMehr, tsZufall, tsVerlauf, farbe,
                   bereich, liste, verlauf, jeQuadrat] {
                      rows->Load();
                      hAlign();
                      vAlign();
                      drehmuster->SelectByValue(qu()->DrehVerlauf());
                      enableDrehen();
                      // Read once, so that the active page and the check box are set from the same
                      // mode. Both gradient modes, pqfVerlaufF and pqfVerlaufQ, open the gradient
                      // page, and only the check box tells them apart.
                      const TPatternQuadrateFarben f = qu()->Farben();
                      pc->SetActivePage(f == pqfEinfarbig   ? tsEin
                                        : f == pqfAuswahl   ? tsMehr
                                        : f == pqfZufaellig ? tsZufall
                                                            : tsVerlauf);
                      jeQuadrat->setChecked(f == pqfVerlaufQ);
                      farbe->SetGPColor(qu()->Farbe1());
                      bereich->SelectByValue(qu()->FarbenZufall());
                      liste->Load();
                      uint8_t a = 0;
                      TColor c = 0;
                      // The two variables are reused for both ends, so colour and opacity of the
                      // first end must be passed on before the second split overwrites them.
                      // Farbe1 fills the single colour box as well as this end.
                      SplitARGB(qu()->Farbe1(), a, c);
                      verlauf->SetColor1(c);
                      verlauf->SetAlpha1(a);
                      SplitARGB(qu()->Farbe2(), a, c);
                      verlauf->SetColor2(c);
                      verlauf->SetAlpha2(a);
                      verlauf->SetBlendFill(qu()->FarbVerlauf());
                  });
    }
}
