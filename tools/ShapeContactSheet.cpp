// shape_contact_sheet: draws every predefined shape of a range into one PNG, for looking at by eye:
// each shape filled in its cell, its outline, its text area as a red frame, its text edges in blue
// and its identifier below.
//
//   shape_contact_sheet OUT.png [FIRST [LAST]]      (default 1 to 158)
#include "shapes/ExtPolygons.h"

#include "platform/gdiplus/GraphicsPath.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Sizes in pixels. The shape's box is 140 - 2 * 18 = 104 wide and high and starts 9 below the
// cell's top, which leaves 27 below it for the number. Twelve columns make the image 1680 wide.
constexpr int Cell = 140;
constexpr int Margin = 18;
constexpr int Columns = 12;

// Walks points and type bytes in step. The low bits of a type give the kind of point, and the
// close flag is tested separately because it can accompany a line or a curve point.
QPainterPath ToPainterPath(const TGPGraphicsPath& Path)
{
    QPainterPath out;
    const std::vector<TGPPointF>& p = Path.Points();
    const std::vector<uint8_t>& t = Path.Types();
    for (size_t i = 0; i < std::min(p.size(), t.size()); ++i) {
        const int kind = t[i] & PathPointTypePathTypeMask;
        if (kind == PathPointTypeStart) {
            out.moveTo(p[i].X, p[i].Y);
        } else if (kind == PathPointTypeBezier && i + 2 < p.size()) {
            // A curve takes three entries, two control points and the end; its start is the
            // current point. With too few points left, the entry becomes a line instead of reading
            // past the end.
            out.cubicTo(p[i].X, p[i].Y, p[i + 1].X, p[i + 1].Y, p[i + 2].X, p[i + 2].Y);
            i += 2;
        } else {
            out.lineTo(p[i].X, p[i].Y);
        }
        // After a curve, i already stands on its end point, so the flag is read from there.
        if (t[i] & PathPointTypeCloseSubpath)
            out.closeSubpath();
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: shape_contact_sheet OUT.png [FIRST [LAST]]\n");
        return 2;
    }
    // Has to come before the application object, which picks its platform plugin when constructed.
    // A value set by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int first = argc > 2 ? std::atoi(argv[2]) : 1;
    const int last = argc > 3 ? std::atoi(argv[3]) : 158;
    // A LAST below FIRST gives no shapes; the image still gets one row below, so the painter has
    // something to open.
    const int count = std::max(0, last - first + 1);
    // Rounds up: 158 shapes give (158 + 11) / 12 = 14 rows.
    const int rows = (count + Columns - 1) / Columns;
    QImage sheet(Columns * Cell, std::max(1, rows) * Cell, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int n = 0; n < count; ++n) {
        const int id = first + n;
        const TGPRectF box{float((n % Columns) * Cell + Margin), float((n / Columns) * Cell + Margin / 2),
                           float(Cell - 2 * Margin), float(Cell - 2 * Margin)};
        const TGPExtPolygons shape(id);
        TGPGraphicsPath path;
        shape.GetPath(&path, box);
        painter.setPen(QPen(QColor(220, 220, 220), 1, Qt::DotLine));
        painter.drawRect(QRectF(box.X, box.Y, box.Width, box.Height));
        painter.setPen(QPen(Qt::black, 1.2));
        painter.setBrush(QColor(200, 215, 235));
        painter.drawPath(ToPainterPath(path));
        if (shape.Count() > 0) {
            const TGPExtPolygon* o = shape.Polygon(0);
            // Stays in force for the red frame too, which would otherwise cover the shape with the
            // fill colour.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(40, 90, 220), 2.5));
            for (const auto* edge : {&o->TLParts(), &o->RLParts(), &o->BLParts(), &o->LLParts()}) {
                TGPGraphicsPath edgePath;
                for (const int32_t i : *edge) {
                    if (i < 0 || i >= o->PartCount())
                        continue;
                    TGPGraphicsPath one;
                    o->Part(i)->AddPath(&one, box);
                    // Joins each part to the one before, so an edge is drawn as one continuous
                    // line in list order.
                    edgePath.AddPath(&one, true);
                }
                if (o->DeformKind() != edkNone)
                    painter.drawPath(ToPainterPath(edgePath));
            }
            const TGPRectF area = o->GetInnerRect(box);
            painter.setPen(QPen(Qt::red, 1, Qt::DashLine));
            painter.drawRect(QRectF(area.X, area.Y, area.Width, area.Height));
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(box.X - Margin, box.Y + box.Height + 2, Cell, Margin), Qt::AlignHCenter,
                         QString::number(id));
    }
    // Painting must be finished before the image is saved.
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
