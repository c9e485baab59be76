// The fill dialog's pages of the kinds that repeat one element on a grid: flowers, polygons and
// stars, circles and rhombs. Every control writes into the working object of its page at once and
// repaints the preview; each page's loader writes the working object into the controls.
#include "fills/PatternFills.h"
#include "fills/patterns/PatternCircles.h"
#include "fills/patterns/PatternFlower.h"
#include "fills/patterns/PatternRauten.h"
#include "fills/patterns/PatternShapes.h"
#include "fills/patterns/PatternStar.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FuellungDlg.h"
#include "fills/ui/FuellungDlgRows.h"
#include "fills/ui/PatternFillFrm.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/LineStyleBox.h"
#include "shapes/PolygonBitmaps.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/grid/BitmapGrid.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Extra check boxes of the popup for fills that blend from the centre (shapes, rhombs, Christmas stars).
struct TBlendChecks {
    // The five callbacks tie the two boxes to one pattern kind. They are filled by position in a
    // braced list further down, so their order here has to match those lists: getter and setter
    // for the centre blend, getter and setter for the reversal, then the fill.
    std::function<bool()> Center;
    std::function<void(bool)> SetCenter;
    std::function<bool()> Reverse;
    std::function<void(bool)> SetReverse;
    std::function<TPatternFill*()> Fill;

    // Loads both flags into the popup's check boxes. Captions are set on each opening because
    // other pages put their own text on the same boxes. Enable() has to come after the first
    // setChecked, since it reads that box to decide about the second one.
    void Opened() const
    {
        TFrmPatternFill* f = FrmPatternFill();
        f->CheckBox1()->SetCaption(QStringLiteral("von innen heraus"));
        f->CheckBox1()->setChecked(Center());
        f->CheckBox2()->SetCaption(QStringLiteral("Reihenfolge drehen"));
        f->CheckBox2()->setChecked(Reverse());
        Enable();
        f->CheckBox1()->show();
        f->CheckBox2()->show();
    }
    // Takes both boxes over into the working object and then renews the greying, because the
    // second box depends on the first. The reversal is written whether or not its box is enabled,
    // so a tick in a greyed box is stored as well.
    void Changed() const
    {
        TFrmPatternFill* f = FrmPatternFill();
        SetCenter(f->CheckBox1()->Checked());
        SetReverse(f->CheckBox2()->Checked());
        Enable();
    }
    // Both options need a multi-colour fill. The reversal also needs the centre blend ticked and
    // random colours off. With a multi-colour fill, a ticked first box and random colours on, for
    // example, the first box stays usable and the second is grey.
    void Enable() const
    {
        TFrmPatternFill* f = FrmPatternFill();
        const bool multi = Fill()->FillType() == pftMultiColor;
        f->CheckBox1()->setEnabled(multi);
        f->CheckBox2()->setEnabled(multi && f->CheckBox1()->Checked() && !Fill()->RandomColors());
    }
};
} // namespace

void TDlgFuellung::BuildRepeatPages()
{
    // The controls' change handlers hold a plain pointer to this object, so it has to outlive this
    // method. The loader registered at the end of the method keeps a shared copy for that purpose.
    auto rows = std::make_shared<TPageRows>(this);

    // ---- flowers
    {
        TMyTabSheet* page = AddPatternPage(ptFlower, QStringLiteral("Blumen"), 1003);
        auto* l = new QGridLayout(page);
        // The working object is asked for anew at each use instead of being kept as a pointer, so
        // the handlers and loaders below act on whatever object the page has at that moment. The
        // other pages have a lambda of the same kind.
        const auto fl = [this] { return FPatternFlower(); };
        auto* center = new TKalGroupBox(page);
        center->SetCaption(QStringLiteral("Innerer Kreis:"));
        auto* cg = new QGridLayout(center);
        auto* pental = new TKalGroupBox(page);
        pental->SetCaption(QStringLiteral("Blütenblatt:"));
        auto* pg = new QGridLayout(pental);
        // Assigned further down, when the petal rows are made. The lambda that sets the lower
        // bound copies this pointer, so it must be written after that assignment, otherwise it
        // would keep the null.
        TFloatInput* abstand = nullptr;
        // The field shows a diameter in millimetres while the pattern stores a radius in tenths of
        // a millimetre, hence the factor 5. An entry of 20 mm is stored as 100, which is a radius
        // of 10 mm, and loading divides 100 by 5 to show 20 again.
        TFloatInput* radius = rows->Float(center, QStringLiteral("Durchmesser:"), 0, 200, 5,
                                          [fl] { return fl()->Radius(); }, [fl](float v) { fl()->SetRadius(v); });
        rows->Row(cg, 0, QStringLiteral("Durchmesser:"), radius, QStringLiteral("mm"));
        rows->Row(cg, 1, QStringLiteral("Füllung:"),
                  AddElementFillBox(center, QStringLiteral("Füllung des inneren Kreises"),
                                    [fl] { return fl()->CenterFill(); }, true, true));
        rows->Row(cg, 2, QStringLiteral("Umrahmung:"),
                  rows->Line(center, QStringLiteral("Umrahmung des inneren Kreises"), [fl] { return fl()->CenterLine(); }));
        rows->Row(pg, 0, QStringLiteral("Füllung:"),
                  AddElementFillBox(
                      pental, QStringLiteral("Füllung der Blütenblätter"), [fl] { return fl()->PentalFill(); }, true,
                      true, {},
                      [fl] {
                          // The popup's first check box is borrowed for the per-petal colours. It
                          // is enabled explicitly because the pages with blend options grey the
                          // same box when their fill is not multi-colour.
                          TMyCheckBox* c = FrmPatternFill()->CheckBox1();
                          c->SetCaption(QStringLiteral("Jedes Blatt anders"));
                          c->setChecked(fl()->DiffColors());
                          c->setEnabled(true);
                          c->show();
                      },
                      [fl] { fl()->SetDiffColors(FrmPatternFill()->CheckBox1()->Checked()); }));
        rows->Row(pg, 1, QStringLiteral("Umrahmung:"),
                  rows->Line(pental, QStringLiteral("Umrahmung der Blütenblätter"), [fl] { return fl()->PentalLine(); }));
        // The bound of -20 is only the starting value; abstandMin replaces it with one that
        // follows the diameter of the inner circle. The factor 10 turns millimetres into the
        // stored tenths, so 2.5 mm becomes 25.
        abstand = rows->Float(pental, QStringLiteral("Abstand:"), -20, 100, 10, [fl] { return fl()->Abstand(); },
                              [fl](float v) { fl()->SetAbstand(v); });
        rows->Row(pg, 2, QStringLiteral("Abstand:"), abstand, QStringLiteral("mm"));
        rows->Row(pg, 3, QStringLiteral("Blattlänge:"),
                  rows->Float(pental, QStringLiteral("Blattlänge:"), 0, 200, 10, [fl] { return fl()->BlattLaenge(); },
                              [fl](float v) { fl()->SetBlattLaenge(v); }),
                  QStringLiteral("mm"));
        rows->Row(pg, 4, QStringLiteral("Blattbreite:"),
                  rows->Float(pental, QStringLiteral("Blattbreite:"), 0, 200, 10, [fl] { return fl()->BlattBreite(); },
                              [fl](float v) { fl()->SetBlattBreite(v); }),
                  QStringLiteral("mm"));
        rows->Row(pg, 5, QStringLiteral("Startwinkel:"),
                  rows->Float(pental, QStringLiteral("Startwinkel:"), 0, 359, 1, [fl] { return fl()->Angle(); },
                              [fl](float v) { fl()->SetAngle(v); }),
                  QStringLiteral("°"));
        rows->Row(pg, 6, QStringLiteral("Anzahl Blätter:"),
                  rows->Int(pental, QStringLiteral("Anzahl Blätter:"), 3, 40, [fl] { return fl()->Blaetter(); },
                            [fl](int32_t v) { fl()->SetBlaetter(v); }));
        // Petals may start at the centre, not beyond it.
        const auto abstandMin = [fl, abstand] { abstand->SetMin(-double(fl()->Radius()) / 10); };
        // The bound is needed in two situations. This hook renews it when the user edits the
        // diameter, after the new radius has been stored. Edit handlers return early while the
        // dialog is updating, so a loader has to set it for values that come from the working
        // object.
        rows->After(radius, abstandMin);
        AddLoader(ptFlower, -1, abstandMin);
        l->addWidget(center, 0, 0);
        l->addWidget(RepeatGroup(this, *rows, page, ptFlower, QStringLiteral("Abstand:")), 1, 0);
        // The petal box spans both rows beside the two boxes on the left. The empty third row
        // takes the spare height, which keeps the boxes together at the top.
        l->addWidget(pental, 0, 1, 2, 1);
        l->setRowStretch(2, 1);
    }

    // ---- polygons and stars
    {
        TMyTabSheet* page = AddPatternPage(ptStar, QStringLiteral("Polygone/Sterne"), 1013);
        auto* l = new QGridLayout(page);
        const auto st = [this] { return FPatternStar(); };
        auto* form = new TKalGroupBox(page);
        form->SetCaption(QStringLiteral("Form:"));
        auto* fg = new QGridLayout(form);
        rows->Row(fg, 0, QStringLiteral("Ecken:"),
                  rows->Int(form, QStringLiteral("Ecken:"), 3, 40, [st] { return st()->Corners(); },
                            [st](int32_t v) { st()->SetCorners(v); }));
        // The size is the full width across the form, stored as a radius in tenths of a
        // millimetre. An entry of 100 mm is stored as 500, and the upper limit of 500 mm as 2500.
        rows->Row(fg, 1, QStringLiteral("Größe:"),
                  rows->Float(form, QStringLiteral("Größe:"), 0, 500, 5, [st] { return st()->Radius(); },
                              [st](float v) { st()->SetRadius(v); }),
                  QStringLiteral("mm"));
        rows->Row(fg, 2, QStringLiteral("Drehung:"),
                  rows->Float(form, QStringLiteral("Drehung:"), 0, 360, 1, [st] { return st()->Angle(); },
                              [st](float v) { st()->SetAngle(v); }),
                  QStringLiteral("°"));
        // The dent is a signed percentage and is stored as shown, with factor 1. Both directions
        // are accepted, from -100 to 100.
        rows->Row(fg, 3, QStringLiteral("Eindellung:"),
                  rows->Float(form, QStringLiteral("Eindellung:"), -100, 100, 1, [st] { return st()->Concav(); },
                              [st](float v) { st()->SetConcav(v); }),
                  QStringLiteral("%"));
        auto* colors = new TKalGroupBox(page);
        colors->SetCaption(QStringLiteral("Farben:"));
        auto* cg = new QGridLayout(colors);
        // Decides which extras of the popup apply to the star fill. Blending from the centre needs
        // a multi-colour fill that runs inside the form; the inner colour needs the same and also
        // no blend from the centre. With both boxes ticked, the second box is usable while the
        // colour panel is grey. The flags are read from the working object, not from the boxes, so
        // callers must have written them before.
        const auto enable = [st] {
            TFrmPatternFill* f = FrmPatternFill();
            const bool multi = st()->Fill()->FillType() == pftMultiColor;
            f->CheckBox2()->setEnabled(multi && st()->InColors());
            f->FraPatternFill1->PnExtColor->SetEnabled(multi && st()->InColors() && !st()->BlendCenter());
        };
        rows->Row(cg, 0, QStringLiteral("Füllung:"),
                  AddElementFillBox(
                      colors, QStringLiteral("Füllung der Sterne"), [st] { return st()->Fill(); }, true, true,
                      QStringLiteral("Innere Farbe:"),
                      [st, enable] {
                          // Fills the popup from the working object: two flags and the inner
                          // colour. The greying comes last and needs nothing from the boxes, as it
                          // reads the same working object.
                          TFrmPatternFill* f = FrmPatternFill();
                          f->CheckBox1()->SetCaption(QStringLiteral("innerhalb der Form"));
                          f->CheckBox1()->setChecked(st()->InColors());
                          f->CheckBox2()->SetCaption(QStringLiteral("von innen heraus"));
                          f->CheckBox2()->setChecked(st()->BlendCenter());
                          f->FraPatternFill1->CBExtColor->SetGPColor(st()->InnerColor());
                          f->CheckBox1()->show();
                          f->CheckBox2()->show();
                          enable();
                      },
                      [st, enable] {
                          // All three values are stored before the greying is renewed, because
                          // enable() looks at the working object. Called earlier, it would judge
                          // by the flags from before the click.
                          TFrmPatternFill* f = FrmPatternFill();
                          st()->SetInColors(f->CheckBox1()->Checked());
                          st()->SetBlendCenter(f->CheckBox2()->Checked());
                          st()->SetInnerColor(f->FraPatternFill1->CBExtColor->GetGPColor());
                          enable();
                      }));
        rows->Row(cg, 1, QStringLiteral("Umrahmung:"),
                  rows->Line(colors, QStringLiteral("Umrahmung der Sterne"), [st] { return st()->Line(); }));
        l->addWidget(form, 0, 0);
        l->addWidget(colors, 0, 1);
        l->addWidget(RepeatGroup(this, *rows, page, ptStar, QStringLiteral("Abstand:")), 1, 0);
        l->setRowStretch(2, 1);
    }

    // ---- circles
    {
        TMyTabSheet* page = AddPatternPage(ptCircles, QStringLiteral("Kreise"), 1012);
        auto* l = new QGridLayout(page);
        const auto ci = [this] { return FPatternCircles(); };
        auto* inner = new TKalGroupBox(page);
        inner->SetCaption(QStringLiteral("Innerer Kreis:"));
        auto* ig = new QGridLayout(inner);
        auto* outer = new TKalGroupBox(page);
        outer->SetCaption(QStringLiteral("Äußere Kreise:"));
        auto* og = new QGridLayout(outer);
        // A diameter in the field and a radius in the pattern, as with the flower: 40 mm is stored
        // as 200. The pointer is kept because the lower bound of the outer circles' distance
        // depends on this field.
        TFloatInput* radius = rows->Float(inner, QStringLiteral("Durchmesser des inneren Kreises"), 0, 200, 5,
                                          [ci] { return ci()->InnerRadius(); },
                                          [ci](float v) { ci()->SetInnerRadius(v); });
        rows->Row(ig, 0, QStringLiteral("Durchmesser:"), radius, QStringLiteral("mm"));
        rows->Row(ig, 1, QStringLiteral("Füllung:"),
                  AddElementFillBox(inner, QStringLiteral("Füllung des inneren Kreises"),
                                    [ci] { return ci()->InnerFill(); }, true, true));
        rows->Row(ig, 2, QStringLiteral("Umrahmung:"),
                  rows->Line(inner, QStringLiteral("Umrahmung des inneren Kreises"), [ci] { return ci()->InnerLine(); }));
        rows->Row(og, 0, QStringLiteral("Füllung:"),
                  AddElementFillBox(
                      outer, QStringLiteral("Füllung der äußeren Kreise"), [ci] { return ci()->OuterFill(); }, true,
                      true, {},
                      [ci] {
                          // The same popup box that the flower page uses for its petals, here
                          // deciding whether the outer circles differ in colour. It is enabled
                          // again for the same reason as there.
                          TMyCheckBox* c = FrmPatternFill()->CheckBox1();
                          c->SetCaption(QStringLiteral("Jeder Kreis anders"));
                          c->setChecked(ci()->DiffColors());
                          c->setEnabled(true);
                          c->show();
                      },
                      [ci] { ci()->SetDiffColors(FrmPatternFill()->CheckBox1()->Checked()); }));
        rows->Row(og, 1, QStringLiteral("Umrahmung:"),
                  rows->Line(outer, QStringLiteral("Umrahmung der äußeren Kreise"), [ci] { return ci()->OuterLine(); }));
        // The fixed lower limit holds only until distanceMin has run for the first time. Distances
        // use factor 10 while the diameters on this page use 5, so 10 mm of distance and 20 mm of
        // diameter are both stored as 100.
        TFloatInput* distance = rows->Float(outer, QStringLiteral("Abstand der äußeren Kreise"), -20, 100, 10,
                                            [ci] { return ci()->OuterDistance(); },
                                            [ci](float v) { ci()->SetOuterDistance(v); });
        rows->Row(og, 2, QStringLiteral("Abstand:"), distance, QStringLiteral("mm"));
        rows->Row(og, 3, QStringLiteral("Durchmesser:"),
                  rows->Float(outer, QStringLiteral("Durchmesser der äußeren Kreise"), 0, 200, 5,
                              [ci] { return ci()->OuterRadius(); }, [ci](float v) { ci()->SetOuterRadius(v); }),
                  QStringLiteral("mm"));
        rows->Row(og, 4, QStringLiteral("Startwinkel:"),
                  rows->Float(outer, QStringLiteral("Startwinkel:"), 0, 359, 1, [ci] { return ci()->OuterAngle(); },
                              [ci](float v) { ci()->SetOuterAngle(v); }),
                  QStringLiteral("°"));
        rows->Row(og, 5, QStringLiteral("Anzahl Kreise:"),
                  rows->Int(outer, QStringLiteral("Anzahl Kreise:"), 3, 40, [ci] { return ci()->OuterCircles(); },
                            [ci](int32_t v) { ci()->SetOuterCircles(v); }));
        // The distance may be negative by at most the radius of the inner circle. A stored radius
        // of 250, which is a diameter of 50 mm, allows values down to -25 mm. As on the flower
        // page, it runs after an edit of the diameter and again on loading.
        const auto distanceMin = [ci, distance] { distance->SetMin(-double(ci()->InnerRadius()) / 10); };
        rows->After(radius, distanceMin);
        AddLoader(ptCircles, -1, distanceMin);
        l->addWidget(inner, 0, 0);
        l->addWidget(RepeatGroup(this, *rows, page, ptCircles, QStringLiteral("Abstand:")), 1, 0);
        l->addWidget(outer, 0, 1, 2, 1);
        l->setRowStretch(2, 1);
    }

    // ---- catalogue shapes
    {
        TMyTabSheet* page = AddPatternPage(ptShapes, QStringLiteral("Shapes"), 211);
        auto* l = new QGridLayout(page);
        // The cast holds because the working pattern is requested with ptShapes, the type this
        // page was added for. The two have to be changed together.
        const auto sh = [this] { return static_cast<TPatternShapes*>(WorkingPattern(ptShapes)); };
        auto* grid = new TBitmapGrid(page);
        grid->setAccessibleName(QStringLiteral("Form"));
        const int32_t cell = ScaleToDpi(40);
        grid->SetDefaultColWidth(cell);
        grid->SetDefaultRowHeight(cell);
        grid->SetColCount(7);
        // The width is made up of the seven columns, the vertical scroll bar and the frame on both
        // sides. Without the last two parts the columns would not fit and the grid would have to
        // scroll sideways.
        grid->setFixedWidth(7 * cell + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth());
        std::vector<intptr_t> forms;
        // The predefined shapes in picker order (the user's own outline has no place here).
        for (const uint16_t id : TGPPolygonBitmaps::PickerOrder())
            if (id >= 1 && id <= 438)
                forms.push_back(id);
        grid->Fill(forms);
        // The ids put into the grid are all 1 or higher, so a Data value of 0 or less stands for
        // no shape, and its cell is left unpainted.
        grid->OnDrawCell = [](TBitmapGrid*, int32_t, int32_t, intptr_t Data, TRect& Rect, bool, QPainter* Canvas) {
            if (Data > 0)
                ShapeBitmaps()->DrawClipForm(Canvas, Rect, int32_t(Data));
        };
        // The loader sets the grid's value too. The check for Updating() keeps a selection that
        // comes from loading from being written back and from repainting the preview.
        grid->OnSelectCell = [this, sh](TBitmapGrid*, int32_t, int32_t, intptr_t Data) {
            if (Updating())
                return;
            sh()->SetShapeForm(int32_t(Data));
            RepaintPreview();
        };
        l->addWidget(grid, 0, 0, 3, 1);
        auto* groesse = new QGridLayout;
        // Width and height are kept in tenths of a millimetre, so 25 mm is stored as 250. Both
        // inputs are held in variables because the square button links them.
        TFloatInput* breite = rows->Float(page, QStringLiteral("Breite:"), 2, 200, 10, [sh] { return sh()->Width(); },
                                          [sh](float v) { sh()->SetWidth(v); });
        TFloatInput* hoehe = rows->Float(page, QStringLiteral("Höhe:"), 2, 200, 10, [sh] { return sh()->Height(); },
                                         [sh](float v) { sh()->SetHeight(v); });
        rows->Row(groesse, 0, QStringLiteral("Breite:"), breite, QStringLiteral("mm"));
        rows->Row(groesse, 1, QStringLiteral("Höhe:"), hoehe, QStringLiteral("mm"));
        auto* quadrat = new TImgSpeedBtn(page);
        quadrat->SetCaption(QStringLiteral("="));
        quadrat->setAccessibleName(QStringLiteral("Gleiche Breite und Höhe"));
        // A group with a single button that may also be up turns it into a switch: one click
        // presses it, the next releases it.
        quadrat->SetGroupIndex(1);
        quadrat->SetAllowAllUp(true);
        quadrat->setFixedSize(ScaleToDpi(24), ScaleToDpi(48));
        groesse->addWidget(quadrat, 0, 3, 2, 1);
        rows->Row(groesse, 2, QStringLiteral("Drehung:"),
                  rows->Float(page, QStringLiteral("Drehung:"), -180, 180, 1, [sh] { return sh()->Angle(); },
                              [sh](float v) { sh()->SetAngle(v); }),
                  QStringLiteral("°"));
        // With the square button down, either size takes the other along.
        const auto follow = [this, sh, quadrat](TFloatInput* from, TFloatInput* to, bool toHeight) {
            if (!quadrat->Down())
                return;
            // Setting the other field would normally run its change handler, whose hook would call
            // follow() back in the opposite direction. Raising FUpdating silences that handler.
            // The former value is restored instead of plain false, so that a caller which had
            // already raised the flag keeps it.
            const bool was = FUpdating;
            FUpdating = true;
            to->SetValue(from->Value());
            FUpdating = was;
            // The silenced handler did not store the value, so it is stored here with the same
            // factor and rounding that the field itself uses. With 33.3 mm in the field, 333 goes
            // into the pattern.
            const float v = float(std::round(from->Value() * 10 * 1000) / 1000);
            if (toHeight)
                sh()->SetHeight(v);
            else
                sh()->SetWidth(v);
        };
        // The hooks run after the edited size has been stored and before the preview is repainted,
        // so one repaint shows both sizes already equal.
        rows->After(breite, [follow, breite, hoehe] { follow(breite, hoehe, true); });
        rows->After(hoehe, [follow, breite, hoehe] { follow(hoehe, breite, false); });
        // Pressing the button takes the width as the measure: 50 by 30 mm becomes 50 by 50. On
        // release follow() returns at once, so both sizes stay as they are and only the flag
        // changes.
        quadrat->OnClick = [this, sh, follow, breite, hoehe, quadrat](TObject*) {
            if (Updating())
                return;
            sh()->SetSquare(quadrat->Down());
            follow(breite, hoehe, true);
            RepaintPreview();
        };
        l->addLayout(groesse, 0, 1);
        auto* colors = new TKalGroupBox(page);
        colors->SetCaption(QStringLiteral("Farben:"));
        auto* cg = new QGridLayout(colors);
        // Held by a shared pointer because both popup callbacks need it long after this method has
        // returned. The entries are matched to the fields by position, and swapping two of the
        // same signature would still compile.
        const auto checks = std::make_shared<TBlendChecks>(TBlendChecks{
            [sh] { return sh()->BlendCenter(); }, [sh](bool v) { sh()->SetBlendCenter(v); },
            [sh] { return sh()->BlendReverse(); }, [sh](bool v) { sh()->SetBlendReverse(v); },
            [sh] { return sh()->Fill(); }});
        rows->Row(cg, 0, QStringLiteral("Füllung:"),
                  AddElementFillBox(
                      colors, QStringLiteral("Füllung der Shapes"), [sh] { return sh()->Fill(); }, true, true, {},
                      [checks] { checks->Opened(); }, [checks] { checks->Changed(); }));
        rows->Row(cg, 1, QStringLiteral("Umrahmung:"),
                  rows->Line(colors, QStringLiteral("Umrahmung der Shapes"), [sh] { return sh()->Line(); }));
        l->addWidget(colors, 1, 1);
        l->addWidget(RepeatGroup(this, *rows, page, ptShapes, QStringLiteral("Abst.:")), 2, 1);
        l->setRowStretch(3, 1);
        // Covers the two controls that were not made through rows and so have no loader there. The
        // width, height and angle fields are loaded by rows->Load().
        AddLoader(ptShapes, -1, [sh, grid, quadrat] {
            grid->SetValue(sh()->ShapeForm());
            quadrat->SetDown(sh()->Square());
        });
    }

    // ---- rhombs
    {
        TMyTabSheet* page = AddPatternPage(ptRauten, QStringLiteral("Rauten"), 214);
        auto* l = new QGridLayout(page);
        const auto ra = [this] { return FPatternRauten(); };
        auto* gb = new TKalGroupBox(page);
        gb->SetCaption(QStringLiteral("Rauten:"));
        auto* g = new QGridLayout(gb);
        // Here the size uses factor 10 and is stored directly in tenths of a millimetre: 25 mm
        // becomes 250. The star page has a field with the same label that halves its value, so the
        // two factors must not be made alike.
        rows->Row(g, 0, QStringLiteral("Größe:"),
                  rows->Float(gb, QStringLiteral("Größe:"), 0, 500, 10, [ra] { return ra()->Groesse(); },
                              [ra](float v) { ra()->SetGroesse(v); }),
                  QStringLiteral("mm"));
        // The panel carries the flag for the star form as its own check mark and is at the same
        // time the parent of the rows that belong to it. These are greyed while the mark is off.
        TKalCheckPanel* stars = rows->CheckPanel(gb, QStringLiteral("In Sternform:"), [ra] { return ra()->Stars(); },
                                                 [ra](bool v) { ra()->SetStars(v); });
        auto* sg = new QGridLayout(stars);
        // The larger top margin keeps the first row clear of the panel's caption.
        sg->setContentsMargins(8, 22, 8, 8);
        rows->Row(sg, 0, QStringLiteral("Anzahl pro Stern:"),
                  rows->Int(stars, QStringLiteral("Anzahl pro Stern:"), 5, 15, [ra] { return ra()->Anzahl(); },
                            [ra](int32_t v) { ra()->SetAnzahl(v); }));
        rows->Row(sg, 1, QStringLiteral("Drehung der Sterne:"),
                  rows->Float(stars, QStringLiteral("Drehung der Sterne:"), 0, 360, 1, [ra] { return ra()->Angle(); },
                              [ra](float v) { ra()->SetAngle(v); }),
                  QStringLiteral("°"));
        // The distribution group has the check panel as its parent here, not the page, so offsets
        // and gaps are greyed together with the star settings.
        sg->addWidget(RepeatGroup(this, *rows, stars, ptRauten, QStringLiteral("Abst.:")), 2, 0, 1, 3);
        g->addWidget(stars, 1, 0, 1, 3);
        auto* colors = new TKalGroupBox(page);
        colors->SetCaption(QStringLiteral("Farben:"));
        auto* cg = new QGridLayout(colors);
        // Same arrangement as on the shapes page, with the rhomb pattern behind the callbacks. The
        // order of the entries has to follow the fields of TBlendChecks.
        const auto checks = std::make_shared<TBlendChecks>(TBlendChecks{
            [ra] { return ra()->BlendCenter(); }, [ra](bool v) { ra()->SetBlendCenter(v); },
            [ra] { return ra()->BlendReverse(); }, [ra](bool v) { ra()->SetBlendReverse(v); },
            [ra] { return ra()->Fill(); }});
        rows->Row(cg, 0, QStringLiteral("Füllung:"),
                  AddElementFillBox(
                      colors, QStringLiteral("Füllung der Rauten"), [ra] { return ra()->Fill(); }, true, true, {},
                      [checks] { checks->Opened(); }, [checks] { checks->Changed(); }));
        rows->Row(cg, 1, QStringLiteral("Umrahmung:"),
                  rows->Line(colors, QStringLiteral("Umrahmung der Rauten"), [ra] { return ra()->Line(); }));
        l->addWidget(gb, 0, 0);
        l->addWidget(colors, 0, 1);
        l->setRowStretch(1, 1);
    }
    // One loader writes the values of all rows on all the pages above. Its copy of the shared
    // pointer also keeps the object alive for the change handlers, so it has to stay even if the
    // rows were loaded in some other way.
    AddLoader(ptNone, -1, [rows] { rows->Load(); });
}
