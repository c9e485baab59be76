// The fill dialog's pages of the ray and thread patterns.
#include "fills/PatternFills.h"
#include "fills/patterns/PatternRays.h"
#include "fills/patterns/PatternThreads.h"
#include "fills/ui/FarbListe.h"
#include "fills/ui/FuellungDlg.h"
#include "fills/ui/FuellungDlgRows.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/LineStyleBox.h"
#include "fills/ui/PatternFillFrm.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

// Builds the dialog pages of the ray and thread patterns and registers a loader for each, which
// fills the controls from the working pattern. Most controls are rows made from a getter and a
// setter, with follow-ups where one setting decides whether or how another can be edited. The ray
// page has one input made by hand, because its unit and its target change with the drawing mode.
// The thread page works on a generated picture, so its rows and handlers have the picture renewed
// before the preview is painted. Enabled states are read from the pattern and not from the
// controls, so a setter must have run before they are refreshed.
void TDlgFuellung::BuildRayPages()
{
    // ---- rays: sizes relative to the shorter side of the filled area, in percent
    {
        auto rows = std::make_shared<TPageRows>(this);
        TMyTabSheet* page = AddPatternPage(ptRays, QStringLiteral("Strahlen"), 1014);
        auto* l = new QGridLayout(page);
        // Looks the pattern up at each use, so the callbacks hold no pointer that could become
        // outdated when the dialog works on another pattern. The cast is unchecked and relies on
        // ptRays belonging to this class.
        const auto ra = [this] { return static_cast<TPatternRays*>(WorkingPattern(ptRays)); };
        auto* center = new TKalGroupBox(page);
        center->SetCaption(QStringLiteral("Zentrum:"));
        auto* cg = new QGridLayout(center);
        // The limits are in percent and the factor 0.01 leads to the stored fraction, so the
        // largest entry of 50 % is stored as 0.5.
        rows->Row(cg, 0, QStringLiteral("Durchmesser*:"),
                  rows->Float(center, QStringLiteral("Durchmesser*:"), 0, 50, 0.01, [ra] { return ra()->InnerSize(); },
                              [ra](float v) { ra()->SetInnerSize(v); }),
                  QStringLiteral("%"));
        rows->Row(cg, 1, QStringLiteral("Füllung:"),
                  AddElementFillBox(center, QStringLiteral("Füllung des Zentrums"), [ra] { return ra()->InnerFill(); },
                                    false, false));
        rows->Row(cg, 2, QStringLiteral("Umrahmung:"),
                  rows->Line(center, QStringLiteral("Umrahmung des Zentrums"), [ra] { return ra()->InnerLine(); }));
        // The centre is stored as a fraction of the width and height, 0.5 in the middle.
        rows->Row(cg, 3, QStringLiteral("Horiz. Lage: "),
                  rows->Float(center, QStringLiteral("Horiz. Lage: "), -50, 50, 0.01,
                              [ra] { return ra()->CenterH() - 0.5f; }, [ra](float v) { ra()->SetCenterH(v + 0.5f); }),
                  QStringLiteral("%"));
        // The getter subtracts the middle and the setter adds it again: a stored 0.75 is shown as
        // 25 %, and an entry of -50 % becomes -0.5 + 0.5 = 0. Both sides have to use the same
        // offset, or the centre would move with each edit.
        rows->Row(cg, 4, QStringLiteral("Vert. Lage: "),
                  rows->Float(center, QStringLiteral("Vert. Lage: "), -50, 50, 0.01,
                              [ra] { return ra()->CenterV() - 0.5f; }, [ra](float v) { ra()->SetCenterV(v + 0.5f); }),
                  QStringLiteral("%"));
        cg->addWidget(new QLabel(QStringLiteral("relativ zur Breite bzw.\nHöhe der Füllfläche"), center), 5, 0, 1, 3);

        auto* strahlen = new TKalGroupBox(page);
        strahlen->SetCaption(QStringLiteral("Strahlen:"));
        auto* sg = new QGridLayout(strahlen);
        rows->Row(sg, 0, QStringLiteral("Anzahl:"),
                  rows->Int(strahlen, QStringLiteral("Anzahl:"), 10, 200, [ra] { return ra()->Rays(); },
                            [ra](int32_t v) { ra()->SetRays(v); }));
        rows->Row(sg, 1, QStringLiteral("Abstand*:"),
                  rows->Float(strahlen, QStringLiteral("Abstand*:"), 0, 50, 0.01, [ra] { return ra()->RayStart(); },
                              [ra](float v) { ra()->SetRayStart(v); }),
                  QStringLiteral("%"));
        // Kept in a variable because the automatic length disables it. Entries of 50 to 200 % are
        // stored as 0.5 to 2.
        TFloatInput* ende = rows->Float(strahlen, QStringLiteral("Länge*:"), 50, 200, 0.01,
                                        [ra] { return ra()->RayEnd(); }, [ra](float v) { ra()->SetRayEnd(v); });
        rows->Row(sg, 2, QStringLiteral("Länge*:"), ende, QStringLiteral("%"));
        TMyCheckBox* auto_ = rows->Check(strahlen, QStringLiteral("Automatisch"), [ra] { return ra()->RayAutoLen(); },
                                         [ra](bool v) { ra()->SetRayAutoLen(v); });
        sg->addWidget(auto_, 8, 0, 1, 2);
        // The width is absolute (millimetres) for rays drawn as lines, else relative (percent).
        auto* breiteLabel = new QLabel(strahlen);
        // This input is not made by the row helper, as it serves two stored values with different
        // units. It therefore needs its own handler, and rows->Load() does not fill it;
        // updateWidth does that. The limits 1 to 100 hold in both modes, as millimetres or as
        // percent.
        auto* breite = new TFloatInput(strahlen);
        breite->SetPrecision(1);
        breite->SetMin(1);
        breite->SetMax(100);
        breite->SetIncrement(1);
        // The accessible name stays fixed while the visible label switches between its two texts.
        SetAccessibleFieldName(breite, QStringLiteral("Breite der Strahlen"));
        auto* breiteEinheit = new QLabel(strahlen);
        sg->addWidget(breiteLabel, 3, 0);
        sg->addWidget(breite, 3, 1);
        sg->addWidget(breiteEinheit, 3, 2);
        // Makes label, unit and number follow the drawing mode. The two widths are stored apart,
        // so switching to lines and back brings up the earlier relative width again.
        const auto updateWidth = [this, ra, breite, breiteLabel, breiteEinheit] {
            const bool lines = ra()->RayAsLine();
            breiteLabel->setText(lines ? QStringLiteral("Breite:") : QStringLiteral("Rel. Breite:"));
            breiteEinheit->setText(lines ? QStringLiteral("mm") : QStringLiteral("%"));
            // The flag keeps SetValue from running the handler below, which would store the
            // rounded number. The old value is restored instead of false, because the flag may
            // already be set by a caller, whose protection would otherwise end too early.
            const bool was = FUpdating;
            FUpdating = true;
            // The absolute width is stored in tenths of a millimetre: 25 gives round(250) / 100 =
            // 2.5 mm. The relative one is a fraction: 0.25 gives round(2500) / 100 = 25 %. Both
            // are thus rounded to two decimals.
            breite->SetValue(lines ? std::round(double(ra()->RayAbsWidth()) * 10) / 100
                                   : std::round(double(ra()->RayRelWidth()) * 10000) / 100);
            FUpdating = was;
        };
        breite->OnChangeValue = [this, ra, breite](TObject*) {
            if (Updating())
                return;
            // The reverse of the conversion in updateWidth: 2.5 mm becomes 25000 / 1000 = 25, and
            // 25 % becomes 250 / 1000 = 0.25. A relative width is kept to a tenth of a percent, so
            // 12.34 % is stored as 123 / 1000 = 0.123. The rounding must stay in step with the
            // display, or a value would drift when shown and edited again.
            if (ra()->RayAsLine())
                ra()->SetRayAbsWidth(float(std::round(breite->Value() * 10 * 1000) / 1000));
            else
                ra()->SetRayRelWidth(float(std::round(breite->Value() * 10) / 1000));
            RepaintPreview();
        };
        rows->Row(sg, 4, QStringLiteral("Füllung:"),
                  AddElementFillBox(strahlen, QStringLiteral("Füllung der Strahlen"), [ra] { return ra()->RayFill(); },
                                    true, true));
        rows->Row(sg, 5, QStringLiteral("Umrahmung:"),
                  rows->Line(strahlen, QStringLiteral("Umrahmung der Strahlen"), [ra] { return ra()->RayLine(); }));
        sg->addWidget(rows->Check(strahlen, QStringLiteral("Spitzer Beginn"), [ra] { return ra()->RayPeaked(); },
                                  [ra](bool v) { ra()->SetRayPeaked(v); }),
                      6, 0, 1, 2);
        TMyCheckBox* linien = rows->Check(strahlen, QStringLiteral("Linien"), [ra] { return ra()->RayAsLine(); },
                                          [ra](bool v) { ra()->SetRayAsLine(v); });
        sg->addWidget(linien, 7, 0, 1, 2);
        const auto enableEnde = [ra, ende] { ende->setEnabled(!ra()->RayAutoLen()); };
        rows->After(auto_, enableEnde);
        // Switching the drawing mode changes what the width input means, so label, unit and number
        // are taken over from the other stored width.
        rows->After(linien, updateWidth);
        // The two updates read the pattern itself, so they fit the newly loaded pattern even where
        // no control has reported a change.
        AddLoader(ptRays, -1, [rows, enableEnde, updateWidth] {
            rows->Load();
            enableEnde();
            updateWidth();
        });
        l->addWidget(center, 0, 0);
        l->addWidget(strahlen, 0, 1, 2, 1);
        l->addWidget(new QLabel(QStringLiteral("* relativ zur kürzesten Seite der Füllfläche"), page), 1, 0,
                     Qt::AlignBottom);
        l->setRowStretch(2, 1);
    }

    // ---- threads: sizes in pixels of the pattern's picture; every change draws the picture anew
    {
        auto rows = std::make_shared<TPageRows>(this);
        TMyTabSheet* page = AddPatternPage(ptThreads, QStringLiteral("Fäden"), 1004);
        auto* l = new QGridLayout(page);
        const auto th = [this] { return static_cast<TPatternThreads*>(WorkingPattern(ptThreads)); };
        // The picture has to be renewed first, since the preview would otherwise be painted with
        // the old one. Used by the handlers that do not belong to a row.
        const auto texture = [this, th] {
            th()->CreateTexture();
            RepaintPreview();
        };
        // Set once for the row helper, so the rows of this page need no CreateTexture of their
        // own. The follow-ups given to After below deal only with enabled states.
        rows->AfterEach = [th] { th()->CreateTexture(); };
        auto* top = new QGridLayout;
        rows->Row(top, 0, QStringLiteral("Mustergröße:"),
                  rows->Int(page, QStringLiteral("Mustergröße:"), 64, 1024, [th] { return th()->PatternSize(); },
                            [th](int32_t v) { th()->SetPatternSize(v); }),
                  QStringLiteral("px"));
        rows->Row(top, 1, QStringLiteral("max. Fadenlänge:"),
                  rows->Int(page, QStringLiteral("max. Fadenlänge:"), 50, 1000, [th] { return th()->Laenge(); },
                            [th](int32_t v) { th()->SetLaenge(v); }),
                  QStringLiteral("px"));
        TIntInput* anzahl = rows->Int(page, QStringLiteral("Anzahl Fäden:"), 50, 10000, [th] { return th()->Anzahl(); },
                                      [th](int32_t v) { th()->SetAnzahl(v); });
        anzahl->SetIncrement(10);
        rows->Row(top, 2, QStringLiteral("Anzahl Fäden:"), anzahl);
        l->addLayout(top, 0, 0);

        auto* gerade = new TMyRadioButton(page);
        gerade->SetCaption(QStringLiteral("Gerade Fäden"));
        auto* pnGerade = new QWidget(page);
        auto* gg = new QGridLayout(pnGerade);
        // The stored angle is rounded to whole degrees for display, so 44.6 appears as 45. The
        // stored value changes only when the setter is called.
        rows->Row(gg, 0, QStringLiteral("Drehung:"),
                  rows->Int(pnGerade, QStringLiteral("Drehung:"), 0, 360,
                            [th] { return int32_t(std::lround(th()->Drehung())); },
                            [th](int32_t v) { th()->SetDrehung(v); }),
                  QStringLiteral("°"));
        TIntInput* abweichung = rows->Int(pnGerade, QStringLiteral("Abweichung:"), 0, 45,
                                          [th] { return th()->Abweichung(); }, [th](int32_t v) { th()->SetAbweichung(v); });
        rows->Row(gg, 1, QStringLiteral("Abweichung:"), abweichung, QStringLiteral("°"));
        TIntInput* dicke = rows->Int(pnGerade, QStringLiteral("Fadendicke:"), 1, 10, [th] { return th()->Dicke(); },
                                     [th](int32_t v) { th()->SetDicke(v); });
        rows->Row(gg, 2, QStringLiteral("Fadendicke:"), dicke, QStringLiteral("px"));
        gg->addWidget(rows->Check(pnGerade, QStringLiteral("Querfäden"), [th] { return th()->Quer(); },
                                  [th](bool v) { th()->SetQuer(v); }),
                      3, 0, 1, 2);
        TMyCheckBox* zufall = rows->Check(pnGerade, QStringLiteral("Spreizung"), [th] { return th()->Zufall(); },
                                          [th](bool v) { th()->SetZufall(v); });
        gg->addWidget(zufall, 4, 0, 1, 2);
        auto* gebogen = new TMyRadioButton(page);
        gebogen->SetCaption(QStringLiteral("Gebogene Fäden"));
        auto* pnGebogen = new QWidget(page);
        auto* bg = new QGridLayout(pnGebogen);
        rows->Row(bg, 0, QStringLiteral("Rundung:"),
                  rows->Int(pnGebogen, QStringLiteral("Rundung:"), 0, 360, [th] { return th()->Rundung(); },
                            [th](int32_t v) { th()->SetRundung(v); }),
                  QStringLiteral("°"));
        auto* kind = new QVBoxLayout;
        kind->addWidget(gerade);
        kind->addWidget(pnGerade);
        kind->addWidget(gebogen);
        kind->addWidget(pnGebogen);
        kind->addStretch(1);
        l->addLayout(kind, 1, 0);
        // Spreading needs threads of some thickness that deviate at all; its stored value stays.
        const auto enableZufall = [th, zufall] { zufall->setEnabled(th()->Dicke() >= 2 && th()->Abweichung() > 0); };
        // Both conditions need a follow-up, since either input can switch the box. Thickness 1
        // with a deviation of 10 leaves it disabled, as does thickness 2 with a deviation of 0;
        // thickness 2 with a deviation of 1 enables it.
        rows->After(dicke, enableZufall);
        rows->After(abweichung, enableZufall);
        // Exactly one of the two panels is enabled at a time. The settings of the other kind stay
        // in the pattern and are available again after switching back.
        const auto enablePanels = [th, pnGerade, pnGebogen] {
            pnGerade->setEnabled(!th()->Bezier());
            pnGebogen->setEnabled(th()->Bezier());
        };
        const auto bezier = [this, th, enablePanels, texture](bool Value) {
            if (Updating())
                return;
            // The kind must be stored first, because enablePanels reads it and the new picture is
            // drawn by it.
            th()->SetBezier(Value);
            enablePanels();
            texture();
        };
        gerade->OnClick = [bezier](TObject*) { bezier(false); };
        gebogen->OnClick = [bezier](TObject*) { bezier(true); };

        auto* farben = new TKalGroupBox(page);
        farben->SetCaption(QStringLiteral("Fadenfarbe(n):"));
        auto* fg = new QVBoxLayout(farben);
        // Thread colours are always opaque.
        auto* liste = new TFarbListe(
            farben, QStringLiteral("Fadenfarben"),
            {[th] { return th() ? th()->FarbenAnzahl() : 0; }, [th](int32_t i) { return th()->GetFarbe(i); },
             [th](int32_t i, ARGB c) { th()->SetFarbe(i, c | 0xFF000000u); },
             [th](ARGB c) { th()->AddFarbe(c | 0xFF000000u); }, {}, [th](int32_t i) { th()->DeleteFarbe(i); },
             [th](int32_t a, int32_t b) { th()->MoveFarbe(a, b); }, [] { return ARGB(0xFF000000u); }});
        // The access functions above call just the colour methods of the pattern, so the redraw is
        // attached here, where it follows each change the list reports.
        liste->OnChange = texture;
        fg->addWidget(liste);
        auto* neu = new TImgButton(farben);
        neu->SetCaption(QStringLiteral("Muster neu erzeugen"));
        // CreateTexture is not called here; this handler leaves the new picture to NewVariation
        // and only repaints afterwards.
        neu->OnClick = [this, th](TObject*) {
            th()->NewVariation();
            RepaintPreview();
        };
        fg->addWidget(neu, 0, Qt::AlignLeft);
        l->addWidget(farben, 0, 1, 2, 1);
        l->setRowStretch(2, 1);
        l->setColumnStretch(1, 1);
        // Loading copies values into the controls and asks for no new picture itself. Panels and
        // the spreading box are set explicitly, as their state depends on the pattern's values and
        // not on a click.
        AddLoader(ptThreads, -1, [rows, th, gerade, gebogen, enablePanels, enableZufall, liste] {
            rows->Load();
            (th()->Bezier() ? gebogen : gerade)->setChecked(true);
            enablePanels();
            enableZufall();
            liste->Load();
        });
    }
}
