/*
 * Draws a label sheet and the red dimension of one value in sheet units. For each label kind
 * drawn, ForEachLabel works out the top-left corners in numbering order and hands them to
 * ZeichneEtikett, which outlines and captions one label. ZeichneBemassung is a separate pass that
 * picks the stretch to measure and leaves the arrows to Mass or Abstand. Nothing is stored between
 * calls, but the pen, font and brush set here stay on the caller's painter.
 */
#include "workspace/dialogs/EtikettenLayoutZeichnen.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

double R(double v) { return std::nearbyint(v); }

void ZeichneEtikett(QPainter& p, TEtikettenTyp typ, const TEtikettenInfo& info, double x, double y, double w, double h,
                    const QString& text)
{
    // Both edges are rounded and the size is their difference, so labels without a gap share one
    // line. With x = 10.4 and w = 10.4 the label runs from 10 to 21, and its neighbour at 20.8
    // also starts at 21; rounding the width on its own would end the first at 20.
    const QRectF r(R(x), R(y), R(x + w) - R(x), R(y + h) - R(y));
    switch (typ) {
    case etAbgerundet1:
    case etAbgerundet2: p.drawRoundedRect(r, 15, 15); break;
    case etKreis:
    case etOval: p.drawEllipse(r); break;
    case etCD: {
        p.drawEllipse(r);
        const double d = info.InnenKreis();
        p.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        break;
    }
    case etOrdner:
        p.drawRect(r);
        // GriffLoch is the distance from the label's bottom edge to the lower edge of the hole,
        // which is 300 across. With the bottom at 1900 and a value of 100 the hole spans 1500 to
        // 1800.
        p.drawEllipse(QRectF(r.center().x() - 150, r.bottom() - info.GriffLoch() - 300, 300, 300));
        break;
    default: p.drawRect(r); break;
    }
    // The clip keeps a long caption inside its label. It has to be undone afterwards, because the
    // next label's outline is drawn before that label sets its own clip.
    p.save();
    p.setClipRect(r);
    // Round shapes have no usable corner, so their caption is centred. A CD would then have it in
    // the inner circle, so it starts an eighth of the height down, at 150 for a height of 1200.
    if (typ == etKreis || typ == etOval)
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
    else if (typ == etCD)
        p.drawText(r.adjusted(0, h / 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    else
        p.drawText(r.adjusted(15, 15, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p.restore();
}

// The labels of one kind in numbering order, with their top-left corners.
template <class F>
void ForEachLabel(TEtikettenTyp typ, const TEtikettenInfo& e, bool versetzt, F&& visit)
{
    // Shapes given by a diameter take their height from the width; Hoehe is not used for them.
    const double w = e.Breite(), h = IstDurchmesserForm(typ) ? e.Breite() : e.Hoehe();
    const double sx = w + e.HorzAbst(), sy = h + e.VertAbst();
    const int32_t spalten = e.Spalten(), reihen = e.Reihen();
    const TEtiVersatz versatz = versetzt && IstVersetzbar(typ) ? e.Versatz() : etvKein;
    for (int32_t r = 1; r <= reihen; ++r) {
        // Odd and even rows form two separate grids, each advancing by a full sy. With RandOben
        // 100, VersRandO 300 and sy 400 the rows lie at 100, 300, 500 and 700.
        if (versatz == etvReihen) {
            const bool ungerade = r % 2 == 1;
            const double x0 = ungerade ? e.RandLinks() : e.VersRandL();
            const double y = ungerade ? e.RandOben() + sy * ((r - 1) / 2) : e.VersRandO() + sy * ((r - 2) / 2);
            // VersWeniger shortens only the even, shifted rows by one label.
            const int32_t n = !ungerade && e.VersWeniger() ? spalten - 1 : spalten;
            for (int32_t c = 1; c <= n; ++c)
                visit(x0 + (c - 1) * sx, y);
            continue;
        }
        for (int32_t c = 1; c <= spalten; ++c) {
            // Here the columns alternate between two grids, so sx is the step from column 1 to 3
            // or from 2 to 4. The walk still goes row by row, which keeps the numbering
            // horizontal.
            if (versatz == etvSpalte && c % 2 == 0) {
                // The shifted columns lose their last label. Skipped places are not visited and so
                // use up no number: 3 rows of 4 columns give 10 labels.
                if (e.VersWeniger() && r == reihen)
                    continue;
                visit(e.VersRandL() + sx * ((c - 2) / 2), e.VersRandO() + sy * (r - 1));
            } else if (versatz == etvSpalte) {
                visit(e.RandLinks() + sx * ((c - 1) / 2), e.RandOben() + sy * (r - 1));
            } else {
                visit(e.RandLinks() + (c - 1) * sx, e.RandOben() + (r - 1) * sy);
            }
        }
    }
}

void Pfeil(QPainter& p, QPointF spitze, QPointF richtung)
{
    // richtung must have length 1, since the head's length of 40 and half width of 20 are
    // multiples of it.
    const QPointF quer(-richtung.y(), richtung.x());
    const QPointF basis = spitze - richtung * 40;
    QPainterPath path;
    path.moveTo(spitze);
    path.lineTo(basis + quer * 20);
    path.lineTo(basis - quer * 20);
    path.closeSubpath();
    p.fillPath(path, Qt::red);
}

// A length between two points on one axis, arrowheads outwards.
void Mass(QPainter& p, QPointF a, QPointF b)
{
    // Equal points have no direction, and the division below would be by zero.
    if (a == b)
        return;
    p.drawLine(a, b);
    const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    Pfeil(p, a, -d);
    Pfeil(p, b, d);
}

void HMass(QPainter& p, double x1, double x2, double y) { Mass(p, {x1, y}, {x2, y}); }
void VMass(QPainter& p, double y1, double y2, double x) { Mass(p, {x, y1}, {x, y2}); }

// A gap: extension lines at both ends, the arrows outside when the gap is narrow.
void Abstand(QPainter& p, QPointF a, QPointF b)
{
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (len <= 0)
        return;
    const QPointF d = (b - a) / len, quer(-d.y(), d.x());
    p.drawLine(a - quer * 50, a + quer * 50);
    p.drawLine(b - quer * 50, b + quer * 50);
    // Two heads of 40 need 80, so from 120 on a visible line remains between them. Below that the
    // arrows sit outside on tails of 100 and point inwards at the gap.
    if (len >= 120) {
        Mass(p, a, b);
        return;
    }
    p.drawLine(a - d * 100, a);
    p.drawLine(b, b + d * 100);
    Pfeil(p, a, d);
    Pfeil(p, b, -d);
}

} // namespace

void ZeichneEtikettenLayout(QPainter& Painter, const TEtikettenBlatt& Blatt, const TLayoutZeichnung& Art)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(Art.Vorschau ? 90 : 40);
    Painter.setFont(font);
    Painter.setBrush(Qt::NoBrush);
    const TEtikettenTyp typ = Blatt.EtikettenTyp();
    const QString text = Art.Vorschau ? QStringLiteral("E") : QStringLiteral("Etikett");
    const auto zeichne = [&](const TEtikettenInfo& e, const QColor& farbe, const QString& praefix, bool versetzt) {
        // Width 0 gives a cosmetic pen, one pixel wide at any scale.
        Painter.setPen(QPen(farbe, 0));
        const double w = e.Breite(), h = IstDurchmesserForm(typ) ? e.Breite() : e.Hoehe();
        int32_t nr = 0;
        ForEachLabel(typ, e, versetzt, [&](double x, double y) {
            ZeichneEtikett(Painter, typ, e, x, y, w, h, text + praefix + QStringLiteral(" [#%1]").arg(++nr));
        });
        return h;
    };
    const TEtikettenInfo& e1 = *Blatt.Etikett1();
    const double h1 = zeichne(e1, Qt::blue, QString(), true);
    if (Art.Endlos && Art.Vorschau) {
        // The continuation row shows where the next part of the endless paper begins.
        Painter.setPen(QPen(QColor(192, 192, 192), 0));
        // This is the row after the last one: with a top margin of 100, 3 rows, height 500 and gap
        // 20 it starts at 1660. Its numbers begin at 1 again.
        const double y = e1.RandOben() + e1.Reihen() * (h1 + e1.VertAbst());
        for (int32_t c = 1; c <= e1.Spalten(); ++c)
            ZeichneEtikett(Painter, typ, e1, e1.RandLinks() + (c - 1) * (e1.Breite() + e1.HorzAbst()), y, e1.Breite(),
                           h1, text + QStringLiteral(" [#%1]").arg(c));
    }
    if (Art.MitArt2 && Blatt.Etikett2())
        zeichne(*Blatt.Etikett2(), QColor(0, 128, 0), QStringLiteral("2"), false);
}

void ZeichneBemassung(QPainter& Painter, const TEtikettenBlatt& Blatt, TBemassung Bemassung, bool Gedreht)
{
    if (Bemassung == bmKeine)
        return;
    Painter.setPen(QPen(Qt::red, 1));
    // The range test relies on all values of the second kind standing together in TBemassung, from
    // bmHoehe2 to bmReiAbst2.
    const bool zweite = Bemassung >= bmHoehe2 && Bemassung <= bmReiAbst2;
    if (zweite && !Blatt.Etikett2())
        return;
    const TEtikettenInfo& e = zweite ? *Blatt.Etikett2() : *Blatt.Etikett1();
    const bool rund = IstDurchmesserForm(Blatt.EtikettenTyp());
    const double l = R(e.RandLinks()), t = R(e.RandOben()), w = R(e.Breite()), hh = R(e.Hoehe());
    const double h = rund ? w : hh;
    const double mm = rund ? e.Breite() : e.Hoehe();
    const double breite = Blatt.BlattBreite(), hoehe = Blatt.BlattHoehe();
    switch (Bemassung) {
    // On a turned sheet the page height runs horizontally, so the two page dimensions swap axes.
    case bmSHoehe: Gedreht ? HMass(Painter, 0, hoehe, 50) : VMass(Painter, 0, hoehe, 50); break;
    case bmSBreite: Gedreht ? VMass(Painter, 0, breite, 50) : HMass(Painter, 0, breite, 50); break;
    case bmHoehe1:
    case bmHoehe2: VMass(Painter, t, t + hh, l + w / 2); break;
    case bmBreite1:
    case bmBreite2: HMass(Painter, l, l + w, t + hh / 2); break;
    case bmRandL1: HMass(Painter, 0, l, t + h / 2); break;
    case bmRandL2: HMass(Painter, 0, l, t + hh / 2); break;
    case bmRandO1:
    case bmRandO2: VMass(Painter, 0, t, l + w / 2); break;
    case bmSpAbst1:
    case bmSpAbst2: {
        // The start snaps to a multiple of 10, for example 1234 to 1230, while the length drawn
        // remains the exact gap.
        const double x1 = R((e.RandLinks() + e.Breite()) / 10) * 10;
        Abstand(Painter, {x1, t + h / 2}, {x1 + e.HorzAbst(), t + h / 2});
        break;
    }
    case bmReiAbst1:
    case bmReiAbst2: {
        const double y1 = R((e.RandOben() + mm) / 10) * 10;
        Abstand(Painter, {l + w / 2, y1}, {l + w / 2, y1 + e.VertAbst()});
        break;
    }
    case bmDurchmA: HMass(Painter, l, l + w, t + w / 2); break;
    case bmDurchmI: {
        // The inner circle is centred: width 1200 and inner diameter 150 put its left edge 525
        // from the label's.
        const double x = l + (e.Breite() - e.InnenKreis()) / 2;
        HMass(Painter, x, x + e.InnenKreis(), t + w / 2);
        break;
    }
    case bmVRandL: HMass(Painter, 0, e.VersRandL(), e.VersRandO() + h / 2); break;
    case bmVRandO: VMass(Painter, 0, e.VersRandO(), e.VersRandL() + w / 2); break;
    case bmLochL: {
        const double unten = R((e.RandOben() + e.Hoehe()) / 10) * 10;
        Abstand(Painter, {l + w / 2, unten - e.GriffLoch()}, {l + w / 2, unten});
        break;
    }
    default: break;
    }
}
