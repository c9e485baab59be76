// TEditHelper: the positioning commands and the keyboard steps.
#include "workspace/edit/EditStuff.h"

#include "document/layout/TGA_LayoutBlatt.h"
#include "foundation/settings/Zentral.h"
#include "workspace/Hilfslinien.h"
#include "workspace/painter/TGA_PaintingStuff.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- alignment to the current field

void TEditHelper::AlignToAkt(const QString& Text, float (TFeldBasis::*Get)() const, void (TFeldBasis::*Put)(float))
{
    // Both checks matter: the value comes from the global AktFeld, the fields to change from
    // FSelBuffer. The code relies on AktFeld being entry 0 of that buffer.
    if (!AktFeld || FSelBuffer.empty())
        return;
    // Recorded before the first write, since a usGeaendert step stands for fields that are about
    // to change and has to see their old values.
    AddUndo(usGeaendert, Text, FSelBuffer);
    const float value = (AktFeld->*Get)();
    // Entry 0 is the reference and stays as it is. With left edges 100, 140 and 90 the value is
    // 100, and the second and third field are put to 100. With one selected field nothing is
    // written, yet the undo step and LayoutModified are still set.
    for (size_t i = 1; i < FSelBuffer.size(); ++i)
        (FSelBuffer[i]->*Put)(value);
    LayoutModified = true;
}

// The eight commands from here to GruppeHoehe differ in their undo text and in the getter and
// setter handed over. Getter and setter must name the same edge, centre or extent, because the
// value read from one field goes unchanged into the others.
void TEditHelper::GruppeHLeft()
{
    AlignToAkt(QStringLiteral("Linksbündig ausrichten"), &TFeldBasis::AlignLeft, &TFeldBasis::PutAlignLeft);
}
void TEditHelper::GruppeHCenter()
{
    AlignToAkt(QStringLiteral("Horiz. zentrieren"), &TFeldBasis::AlignCenterH, &TFeldBasis::PutAlignCenterH);
}
void TEditHelper::GruppeHRight()
{
    AlignToAkt(QStringLiteral("Rechtsbündig ausrichten"), &TFeldBasis::AlignRight, &TFeldBasis::PutAlignRight);
}
void TEditHelper::GruppeVTop()
{
    AlignToAkt(QStringLiteral("Nach oben ausrichten"), &TFeldBasis::AlignTop, &TFeldBasis::PutAlignTop);
}
void TEditHelper::GruppeVCenter()
{
    AlignToAkt(QStringLiteral("Vert. zentrieren"), &TFeldBasis::AlignCenterV, &TFeldBasis::PutAlignCenterV);
}
void TEditHelper::GruppeVBottom()
{
    AlignToAkt(QStringLiteral("Nach unten ausrichten"), &TFeldBasis::AlignBottom, &TFeldBasis::PutAlignBottom);
}
void TEditHelper::GruppeBreite()
{
    AlignToAkt(QStringLiteral("Gleiche Breite"), &TFeldBasis::AlignWidth, &TFeldBasis::PutAlignWidth);
}
void TEditHelper::GruppeHoehe()
{
    AlignToAkt(QStringLiteral("Gleiche Höhe"), &TFeldBasis::AlignHeight, &TFeldBasis::PutAlignHeight);
}

// ---------------------------------------------------------------- the selection as a block

void TEditHelper::Centered(const QString& Text, bool Horizontal)
{
    // The region of the current field is the frame to centre in, so a current field without a
    // region ends the command before an undo step is made.
    if (!AktFeld || FSelBuffer.empty() || !AktFeld->Bereich())
        return;
    AddUndo(usGeaendert, Text, FSelBuffer);
    float lo = Horizontal ? AktFeld->AlignLeft() : AktFeld->AlignTop();
    float hi = Horizontal ? AktFeld->AlignRight() : AktFeld->AlignBottom();
    // Widens lo and hi to the outer edges of the whole selection; the current field has already
    // supplied the starting values.
    for (size_t i = 1; i < FSelBuffer.size(); ++i) {
        lo = std::min(lo, Horizontal ? FSelBuffer[i]->AlignLeft() : FSelBuffer[i]->AlignTop());
        hi = std::max(hi, Horizontal ? FSelBuffer[i]->AlignRight() : FSelBuffer[i]->AlignBottom());
    }
    const TGPRectF r = AktFeld->Bereich()->InnerRect();
    // Distance from the middle of the block to the middle of the region. A region from 0 with
    // width 2000 and a block from 100 to 500 give 1000 - 300 = 700. The sums run in double and are
    // rounded to float once, at the end.
    const auto delta = Horizontal ? float(double(r.X) + double(r.Width) / 2 - (double(lo) + double(hi)) / 2)
                                  : float(double(r.Y) + double(r.Height) / 2 - (double(lo) + double(hi)) / 2);
    // Entry 0 is included here, unlike in AlignToAkt: the same delta goes to the whole selection,
    // so the distances between the fields stay as they were.
    for (TFeldBasis* feld : FSelBuffer) {
        if (Horizontal)
            feld->PutAlignLeft(feld->AlignLeft() + delta);
        else
            feld->PutAlignTop(feld->AlignTop() + delta);
    }
    LayoutModified = true;
}

void TEditHelper::GruppeHCentered() { Centered(QStringLiteral("Horiz. im Bereich zentrieren"), true); }
void TEditHelper::GruppeVCentered() { Centered(QStringLiteral("Vert. im Bereich zentrieren"), false); }

void TEditHelper::SameGap(const QString& Text, bool Horizontal)
{
    // Two fields are the minimum, because the gap is divided by the number of fields less one.
    if (!AktFeld || FSelBuffer.size() < 2)
        return;
    AddUndo(usGeaendert, Text, FSelBuffer);
    // The sort key is the absolute position rounded to a whole number, so fields that lie less
    // than a unit apart can count as equal and are then ordered by the insertion rule below.
    const auto key = [Horizontal](const TFeldBasis* f) {
        return static_cast<int64_t>(std::nearbyint(Horizontal ? f->AbsPosX() : f->AbsPosY()));
    };
    // AktFeld first, then the others; equal keys go in front of the first equal entry found.
    std::vector<TFeldBasis*> felder{AktFeld};
    for (size_t i = 1; i < FSelBuffer.size(); ++i)
        felder.push_back(FSelBuffer[i]);
    std::vector<TFeldBasis*> sorted;
    // Insertion sort through lower_bound. Keys 5 (A), 5 (B) and 3 (C), taken in this order, give
    // A, then B A, then C B A. Replacing it with a stable sort would turn the order of equal
    // fields round.
    for (TFeldBasis* feld : felder) {
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), feld,
                                         [&](const TFeldBasis* a, const TFeldBasis* b) { return key(a) < key(b); });
        sorted.insert(at, feld);
    }
    float lo = Horizontal ? AktFeld->AlignLeft() : AktFeld->AlignTop();
    float hi = Horizontal ? AktFeld->AlignRight() : AktFeld->AlignBottom();
    float total = 0;
    // Collects the outer edges of the selection and the sum of the field extents; what the sum
    // leaves of the span is the space to share out.
    for (const TFeldBasis* feld : felder) {
        lo = std::min(lo, Horizontal ? feld->AlignLeft() : feld->AlignTop());
        hi = std::max(hi, Horizontal ? feld->AlignRight() : feld->AlignBottom());
        total += Horizontal ? feld->AlignWidth() : feld->AlignHeight();
    }
    // Extents 100, 50 and 100 in a span from 0 to 400 leave 150 for two gaps, so 75 each, and the
    // fields start at 0, 175 and 300. If the extents add up to more than the span, the gap is
    // negative and the fields overlap by equal amounts.
    const float gap = (hi - lo - total) / float(FSelBuffer.size() - 1);
    float x = lo;
    // Walks in position order, not in selection order, so neighbours stay neighbours. The first
    // field starts at the old outer edge lo, and each following one starts a gap after the end of
    // the one before.
    for (TFeldBasis* feld : sorted) {
        if (Horizontal) {
            feld->PutAlignLeft(x);
            x += feld->AlignWidth() + gap;
        } else {
            feld->PutAlignTop(x);
            x += feld->AlignHeight() + gap;
        }
    }
    LayoutModified = true;
}

void TEditHelper::GruppeHSame() { SameGap(QStringLiteral("Gleicher horiz. Abstand"), true); }
void TEditHelper::GruppeVSame() { SameGap(QStringLiteral("Gleicher vert. Abstand"), false); }

// ---------------------------------------------------------------- placement in the region

void TEditHelper::PosBereich(const QString& Einzeln, const QString& Mehrere,
                             const std::function<void(TFeldBasis*)>& Apply, bool OnlyAktBereich)
{
    if (!AktFeld)
        return;
    // A current field with an empty selection buffer also takes this branch, which works on
    // AktFeld and not on the buffer.
    if (FSelBuffer.size() <= 1) {
        AddUndo(usGeaendert, Einzeln, {AktFeld});
        Apply(AktFeld);
    } else {
        // The affected fields are gathered first, so that the undo step holds exactly the fields
        // that Apply then changes. With OnlyAktBereich, fields lying in another region than the
        // current field stay out of both.
        std::vector<TFeldBasis*> betroffen;
        for (TFeldBasis* feld : FSelBuffer)
            if (!OnlyAktBereich || feld->Bereich() == AktFeld->Bereich())
                betroffen.push_back(feld);
        AddUndo(usGeaendert, Mehrere, betroffen);
        for (TFeldBasis* feld : betroffen)
            Apply(feld);
    }
    LayoutModified = true;
}

namespace {
// Undo texts shared by the six placement commands below, the first for one field and the second
// for several.
const QString PosText = QStringLiteral("- Position verändert");
const QString PosTexte = QStringLiteral("- Positionen verändert");
} // namespace

// This and the next five commands leave the placement to the field itself and hand Shift through
// to it. They pass true for OnlyAktBereich, so selected fields of other regions are not touched.
void TEditHelper::PosBereichLeft(bool Shift)
{
    PosBereich(
        PosText, PosTexte, [Shift](TFeldBasis* f) { f->MoveLeft(Shift); }, true);
}
void TEditHelper::PosBereichHCenter(bool Shift)
{
    PosBereich(
        PosText, PosTexte, [Shift](TFeldBasis* f) { f->MoveHCenter(Shift); }, true);
}
void TEditHelper::PosBereichRight(bool Shift)
{
    PosBereich(
        PosText, PosTexte, [Shift](TFeldBasis* f) { f->MoveRight(Shift); }, true);
}
void TEditHelper::PosBereichTop(bool Shift)
{
    PosBereich(
        PosText, PosTexte, [Shift](TFeldBasis* f) { f->MoveTop(Shift); }, true);
}
void TEditHelper::PosBereichVCenter(bool Shift)
{
    PosBereich(
        PosText, PosTexte, [Shift](TFeldBasis* f) { f->MoveVCenter(Shift); }, true);
}
void TEditHelper::PosBereichBottom(bool Shift)
{
    PosBereich(
        PosText, PosTexte, [Shift](TFeldBasis* f) { f->MoveBottom(Shift); }, true);
}
void TEditHelper::PosBereichHAuto()
{
    PosBereich(
        QStringLiteral("- Größe verändert"), QStringLiteral("- Größen verändert"),
        [](TFeldBasis* f) { f->SizeHAuto(); }, true);
}
void TEditHelper::PosBereichVAuto()
{
    PosBereich(
        QStringLiteral("- Größe verändert"), QStringLiteral("- Größen verändert"),
        [](TFeldBasis* f) { f->SizeVAuto(); }, true);
}

void TEditHelper::ChangeSelWidth(float W)
{
    // For several fields the current region is switched to that of the current field before the
    // sizes change; a single field leaves AktBereich alone. The false below lets the width reach
    // selected fields in other regions as well.
    if (FSelBuffer.size() > 1 && AktFeld)
        AktBereich = AktFeld->Bereich();
    PosBereich(
        QStringLiteral("- Breite verändert"), QStringLiteral("- Breiten verändert"),
        [W](TFeldBasis* f) { f->SizePageWidth(W); }, false);
}

void TEditHelper::ChangeSelHeight(float H)
{
    // Same switch of the current region as in ChangeSelWidth, again for more than one selected
    // field.
    if (FSelBuffer.size() > 1 && AktFeld)
        AktBereich = AktFeld->Bereich();
    PosBereich(
        QStringLiteral("- Höhe verändert"), QStringLiteral("- Höhen verändert"),
        [H](TFeldBasis* f) { f->SizePageHeight(H); }, false);
}

// The page width goes through ChangeSelWidth, so it shares that method's undo texts and reaches
// all selected fields. Without a layout nothing happens.
void TEditHelper::BreiteWieSeite()
{
    if (GlobalLayout)
        ChangeSelWidth(GlobalLayout->Breite());
}

void TEditHelper::HoeheWieSeite()
{
    if (GlobalLayout)
        ChangeSelHeight(GlobalLayout->Hoehe());
}

// ---------------------------------------------------------------- keyboard steps

namespace {

// The grid's and guide lines' catching is off during a keyboard step and back afterwards.
template <class F>
void OhneEinfangen(F&& Step)
{
    TGitter* gitter = AktGitter();
    TFuehrungslinien* linien = AktFLinien();
    // The settings found on entry are kept, so a grid or guide lines that were not catching before
    // do not start to catch afterwards.
    const bool gitterFang = gitter && gitter->Einfangen, linienFang = linien && linien->Einfangen;
    // The guard is set up before the flags are cleared and runs on leaving the function, also when
    // Step throws, so a failed step cannot leave the user's catching switched off.
    const auto back = qScopeGuard([&] {
        if (gitter)
            gitter->Einfangen = gitterFang;
        if (linien)
            linien->Einfangen = linienFang;
    });
    if (gitter)
        gitter->Einfangen = false;
    if (linien)
        linien->Einfangen = false;
    Step();
}

} // namespace

void TEditHelper::ChangePos(int32_t DirX, int32_t DirY)
{
    if (!AktFeld)
        return;
    if (TTGAPainter* painter = GlobalPainter())
        painter->StartMoving(false);
    AktFeld->StartMoving();
    float dx, dy;
    TGitter* gitter = AktGitter();
    // With a visible, snapping grid a key press goes to the next raster line as seen from the
    // current field; otherwise it goes a fixed MoveSizeStep. A direction of 0 gives a distance of
    // 0 on that axis in both cases.
    if (gitter && gitter->Sichtbar && gitter->Einrasten) {
        dx = DirX < 0  ? gitter->GetNextLeftRaster(AktFeld, true)
            : DirX > 0 ? gitter->GetNextRightRaster(AktFeld, true)
                       : 0;
        dy = DirY < 0  ? gitter->GetNextTopRaster(AktFeld, true)
            : DirY > 0 ? gitter->GetNextBottomRaster(AktFeld, true)
                       : 0;
    } else {
        dx = float(DirX) * MoveSizeStep;
        dy = float(DirY) * MoveSizeStep;
    }
    // Five arguments select the virtual overload that does the moving, with Undo set to true. The
    // distance is worked out beforehand, so the whole selection moves by what the current field
    // needs.
    OhneEinfangen([&] { ChangePos(dx, dy, false, true, false); });
}

void TEditHelper::ChangeSize(int32_t DirX, int32_t DirY)
{
    if (!AktFeld)
        return;
    if (TTGAPainter* painter = GlobalPainter())
        painter->StartSizing(false);
    AktFeld->StartMoving();
    float dx, dy;
    TGitter* gitter = AktGitter();
    // The same choice of distance as in ChangePos, but the raster functions get false as their
    // last argument here, where the move passes true.
    if (gitter && gitter->Sichtbar && gitter->Einrasten) {
        dx = DirX < 0  ? gitter->GetNextLeftRaster(AktFeld, false)
            : DirX > 0 ? gitter->GetNextRightRaster(AktFeld, false)
                       : 0;
        dy = DirY < 0  ? gitter->GetNextTopRaster(AktFeld, false)
            : DirY > 0 ? gitter->GetNextBottomRaster(AktFeld, false)
                       : 0;
    } else {
        dx = float(DirX) * MoveSizeStep;
        dy = float(DirY) * MoveSizeStep;
    }
    // Three arguments select the virtual overload that takes no sides, again with Undo set to
    // true.
    OhneEinfangen([&] { ChangeSize(dx, dy, true); });
}
