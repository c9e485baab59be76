// TSvgPicture: a converted metafile drawn through QtSvg, clip paths included.
#include "platform/gdiplus/SvgPicture.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTransform>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <QHash>

#include <algorithm>

namespace {

// The root that ParseTree fills has an empty Name as well, so walks start at its children; the
// root itself would be taken for text.
struct TNode {
    QString Name; // empty for text
    QXmlStreamAttributes Attributes;
    QString Text;
    std::vector<TNode> Children;
};

// Builds the tree with a stack of pointers to the open elements. The pointers stay valid although
// they point into vectors: a Children vector grows only while its owner is on top of the stack,
// when none of its elements is open.
bool ParseTree(const QByteArray& svg, TNode& root)
{
    QXmlStreamReader reader(svg);
    // Without namespace processing, prefixed names and xmlns declarations arrive as ordinary
    // attributes, so WriteNode can write them back as they were.
    reader.setNamespaceProcessing(false);
    std::vector<TNode*> open{&root};
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            TNode& parent = *open.back();
            parent.Children.push_back({reader.qualifiedName().toString(), reader.attributes(), {}, {}});
            open.push_back(&parent.Children.back());
            break;
        }
        case QXmlStreamReader::EndElement:
            // The root at the bottom stays on the stack, so open.back() is valid throughout.
            if (open.size() > 1)
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace())
                open.back()->Children.push_back({{}, {}, reader.text().toString(), {}});
            break;
        default: break;
        }
    }
    return !reader.hasError() && !root.Children.empty();
}

// CollectShapeClips and WriteNode both number shapes by this test. The numbers of one index the
// results of the other, so a name added here changes both together.
bool IsShape(const QString& name)
{
    static const QStringList shapes = {QStringLiteral("rect"),    QStringLiteral("path"), QStringLiteral("ellipse"),
                                       QStringLiteral("circle"),  QStringLiteral("line"), QStringLiteral("polyline"),
                                       QStringLiteral("polygon"), QStringLiteral("text"), QStringLiteral("image"),
                                       QStringLiteral("use")};
    return shapes.contains(name);
}

bool IsContainer(const QString& name)
{
    return name == QLatin1String("svg") || name == QLatin1String("g") || name == QLatin1String("a") ||
        name == QLatin1String("switch");
}

// Picks out the numbers and skips whatever separates them. A sign or a second point starts a new
// number: "10-5" gives 10 and -5, "1.5.5" gives 1.5 and 0.5.
std::vector<double> Numbers(QStringView text)
{
    static const QRegularExpression number(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    std::vector<double> values;
    for (auto it = number.globalMatch(text); it.hasNext();)
        values.push_back(it.next().captured().toDouble());
    return values;
}

// An SVG transform list ("translate(1, 2) scale(3)") as a QTransform applied to row vectors.
QTransform ParseTransform(const QString& text)
{
    static const QRegularExpression item(QStringLiteral("(matrix|translate|scale|rotate)\\s*\\(([^)]*)\\)"));
    // For "translate(10, 0) scale(2)" the point (1, 0) is first doubled to (2, 0) and then moved
    // to (12, 0), as SVG nests the items of a list.
    QTransform result;
    for (auto it = item.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const std::vector<double> v = Numbers(m.captured(2));
        // Stays the identity when the item has too few numbers, so such an item changes nothing.
        QTransform t;
        const QString kind = m.captured(1);
        if (kind == QLatin1String("matrix") && v.size() == 6)
            t = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
        else if (kind == QLatin1String("translate") && !v.empty())
            t.translate(v[0], v.size() > 1 ? v[1] : 0);
        else if (kind == QLatin1String("scale") && !v.empty())
            t.scale(v[0], v.size() > 1 ? v[1] : v[0]);
        else if (kind == QLatin1String("rotate") && !v.empty())
            t.rotate(v[0]);
        // Later items act first on the element's points.
        result = t * result;
    }
    return result;
}

// Path data with the commands the converter writes (M, L, H, V, C, Q, Z in both cases); an arc becomes a line
// to its end point.
QPainterPath ParsePathData(const QString& data)
{
    static const QRegularExpression token(
        QStringLiteral("([MmLlHhVvCcSsQqTtAaZz])|([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)"));
    QPainterPath path;
    QChar command;
    std::vector<double> args;
    QPointF current, start;
    // Runs after each number and draws once the command has enough of them. The command stays in
    // force afterwards, so "L 1 2 3 4" draws two lines.
    auto flush = [&]() {
        const bool relative = command.isLower();
        const QChar c = command.toUpper();
        // A copy taken before current moves: the control points and the end point of a relative
        // curve are all offset from the point where the curve starts.
        const QPointF base = relative ? current : QPointF();
        auto point = [&](size_t i) { return QPointF(args[i], args[i + 1]) + base; };
        size_t need = c == 'M' || c == 'L' || c == 'T' ? 2
            : c == 'H' || c == 'V'                     ? 1
            : c == 'C'                                 ? 6
            : c == 'S' || c == 'Q'                     ? 4
            : c == 'A'                                 ? 7
                                                       : 0;
        if (need == 0 || args.size() < need)
            return;
        if (c == 'M') {
            // start is kept for Z, which takes the current point back to it; a relative command
            // after Z counts from there.
            current = start = point(0);
            path.moveTo(current);
            command = relative ? QLatin1Char('l') : QLatin1Char('L'); // further pairs are lines
        } else if (c == 'L' || c == 'T') {
            current = point(0);
            path.lineTo(current);
        } else if (c == 'H') {
            // The other coordinate is left alone: after "M 10 20", "h 5" draws to (15, 20).
            current.setX(args[0] + (relative ? current.x() : 0));
            path.lineTo(current);
        } else if (c == 'V') {
            current.setY(args[0] + (relative ? current.y() : 0));
            path.lineTo(current);
        } else if (c == 'C') {
            const QPointF c1 = point(0), c2 = point(2);
            current = point(4);
            path.cubicTo(c1, c2, current);
        } else if (c == 'S' || c == 'Q') {
            const QPointF c1 = point(0);
            current = point(2);
            path.quadTo(c1, current);
        } else if (c == 'A') {
            // The radii, the angle and the two flags come first; the end point is at indexes 5 and
            // 6.
            current = point(5);
            path.lineTo(current);
        }
        args.erase(args.begin(), args.begin() + long(need));
    };
    for (auto it = token.globalMatch(data); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) > 0) {
            command = m.captured(1).at(0);
            // Numbers left over from an incomplete group are dropped here, so they can't shift the
            // arguments of the next command.
            args.clear();
            if (command.toUpper() == QLatin1Char('Z')) {
                path.closeSubpath();
                current = start;
            }
            continue;
        }
        args.push_back(m.captured(2).toDouble());
        if (!command.isNull())
            flush();
    }
    return path;
}

// A missing attribute reads as 0, which is also SVG's default for positions such as x and cx.
double Attribute(const TNode& node, const char* name) { return node.Attributes.value(QLatin1String(name)).toDouble(); }

// The outline of a clip path's children in the clip path's own units.
QPainterPath ClipOutline(const TNode& clipPath)
{
    QPainterPath outline;
    // Overlapping children must add up to their union; the default odd-even rule would turn the
    // overlap of two rectangles into a hole.
    outline.setFillRule(Qt::WindingFill);
    for (const TNode& child : clipPath.Children) {
        QPainterPath piece;
        if (child.Name == QLatin1String("path")) {
            piece = ParsePathData(child.Attributes.value(QLatin1String("d")).toString());
        } else if (child.Name == QLatin1String("rect")) {
            piece.addRect(Attribute(child, "x"), Attribute(child, "y"), Attribute(child, "width"),
                          Attribute(child, "height"));
        } else if (child.Name == QLatin1String("ellipse")) {
            piece.addEllipse(QPointF(Attribute(child, "cx"), Attribute(child, "cy")), Attribute(child, "rx"),
                             Attribute(child, "ry"));
        } else if (child.Name == QLatin1String("polygon")) {
            const std::vector<double> v = Numbers(child.Attributes.value(QLatin1String("points")));
            QPolygonF polygon;
            // Stops before an unpaired last number.
            for (size_t i = 0; i + 1 < v.size(); i += 2)
                polygon << QPointF(v[i], v[i + 1]);
            piece.addPolygon(polygon);
            piece.closeSubpath();
        }
        const QString transform = child.Attributes.value(QLatin1String("transform")).toString();
        outline.addPath(transform.isEmpty() ? piece : ParseTransform(transform).map(piece));
    }
    return outline;
}

// Has to finish before CollectShapeClips starts, because a shape may refer to a clip path that
// stands later in the document. When an id occurs twice, the later outline replaces the earlier
// one.
void CollectClipPaths(const TNode& node, QHash<QString, QPainterPath>& clips)
{
    if (node.Name == QLatin1String("clipPath")) {
        clips.insert(node.Attributes.value(QLatin1String("id")).toString(), ClipOutline(node));
        return;
    }
    for (const TNode& child : node.Children)
        CollectClipPaths(child, clips);
}

// Returns the id of the clip path a node names, or an empty string. The attribute goes first, then
// the style: "fill:none;clip-path:url(#c1)" gives "c1".
QString ClipReference(const TNode& node)
{
    static const QRegularExpression reference(QStringLiteral("url\\(\\s*#([^)\\s]+)\\s*\\)"));
    QString value = node.Attributes.value(QLatin1String("clip-path")).toString();
    if (value.isEmpty()) {
        // The converter may put the clip into the style attribute instead.
        static const QRegularExpression inStyle(QStringLiteral("clip-path\\s*:\\s*([^;]+)"));
        const QRegularExpressionMatch m = inStyle.match(node.Attributes.value(QLatin1String("style")));
        if (m.hasMatch())
            value = m.captured(1);
    }
    const QRegularExpressionMatch m = reference.match(value);
    return m.hasMatch() ? m.captured(1) : QString();
}

struct TShapeClip {
    QString Key; // equal keys: the same clip
    bool Clipped = false;
    QPainterPath Clip; // in the SVG's user units
};

// Every shape's clip, in document order: the clip paths of the shape and its groups, intersected.
void CollectShapeClips(const TNode& node, const QTransform& parent, const QHash<QString, QPainterPath>& clips,
                       const TShapeClip& inherited, std::vector<TShapeClip>& out)
{
    if (node.Name.isEmpty() || node.Name == QLatin1String("defs") || node.Name == QLatin1String("clipPath"))
        return;
    const QString transform = node.Attributes.value(QLatin1String("transform")).toString();
    // Points are row vectors, so the element's own transform acts first and those of its groups
    // after it.
    const QTransform own = transform.isEmpty() ? parent : ParseTransform(transform) * parent;
    // Works on a copy, so a clip found here reaches the node's descendants but not its siblings.
    TShapeClip clip = inherited;
    const QString id = ClipReference(node);
    if (!id.isEmpty() && clips.contains(id)) {
        // A clip path's units are those of the element that uses it.
        const QPainterPath mapped = own.map(clips.value(id));
        // The first clip is taken as it is: intersecting it with the empty default path would
        // leave nothing visible.
        clip.Clip = clip.Clipped ? clip.Clip.intersected(mapped) : mapped;
        clip.Clipped = true;
        // The id alone wouldn't do: one clip path used under translate(10, 0) and translate(20, 0)
        // covers two different areas. The first use gives "c1@1,1,10,0;", and nested clips append
        // their own part.
        clip.Key += id + QLatin1Char('@') + QString::number(own.m11()) + QLatin1Char(',') + QString::number(own.m22()) +
            QLatin1Char(',') + QString::number(own.dx()) + QLatin1Char(',') + QString::number(own.dy()) +
            QLatin1Char(';');
    }
    if (IsShape(node.Name)) {
        // Unclipped shapes are entered too, with the key they inherited, because the position in
        // this list is the shape's number in WriteNode.
        out.push_back(clip);
        return;
    }
    if (IsContainer(node.Name))
        for (const TNode& child : node.Children)
            CollectShapeClips(child, own, clips, clip, out);
}

// Writes the tree with only the shapes First..Last (in document order); everything else stays.
void WriteNode(QXmlStreamWriter& writer, const TNode& node, int& shape, int first, int last, bool inDefinitions)
{
    if (node.Name.isEmpty()) {
        writer.writeCharacters(node.Text);
        return;
    }
    // Shapes below a definition are neither numbered nor left out, since a shape in any run may
    // refer to them.
    const bool definitions =
        inDefinitions || node.Name == QLatin1String("defs") || node.Name == QLatin1String("clipPath");
    if (!definitions && IsShape(node.Name)) {
        // Counted before the range test, so shapes left out still use up their number. With first
        // 2 and last 3, shapes 0 and 1 advance the counter and are dropped.
        const int index = shape++;
        if (index < first || index > last)
            return;
    }
    // A group is written even when its shapes are left out; for those that remain it carries the
    // transform and the inherited style.
    writer.writeStartElement(node.Name);
    writer.writeAttributes(node.Attributes);
    for (const TNode& child : node.Children) {
        if (!definitions && !IsShape(child.Name) && !IsContainer(child.Name) && !child.Name.isEmpty() &&
            child.Name != QLatin1String("defs") && child.Name != QLatin1String("clipPath")) {
            WriteNode(writer, child, shape, first, last, true); // style, gradients and the like: in every layer
            continue;
        }
        WriteNode(writer, child, shape, first, last, definitions);
    }
    writer.writeEndElement();
}

} // namespace

// Checks the whole SVG first, then collects clip paths, then the clip of each shape, and last cuts
// the shapes into runs. With no clip in effect, the renderer used for the check becomes the single
// layer.
std::shared_ptr<const TSvgPicture> TSvgPicture::FromSvg(const QByteArray& Svg)
{
    auto whole = std::make_shared<QSvgRenderer>(Svg);
    if (!whole->isValid())
        return nullptr;
    auto picture = std::make_shared<TSvgPicture>();
    picture->FViewBox = whole->viewBoxF();
    TNode root;
    QHash<QString, QPainterPath> clips;
    std::vector<TShapeClip> shapes;
    // The search for "clip-path" spares pictures without clips the parsing. If parsing fails,
    // shapes stays empty and the picture is drawn undivided.
    if (Svg.contains("clip-path") && ParseTree(Svg, root)) {
        CollectClipPaths(root, clips);
        for (const TNode& child : root.Children)
            CollectShapeClips(child, QTransform(), clips, TShapeClip(), shapes);
    }
    const bool anyClip = std::any_of(shapes.begin(), shapes.end(), [](const TShapeClip& s) { return s.Clipped; });
    if (!anyClip) {
        picture->FLayers.push_back({whole, false, {}});
        return picture;
    }
    // Runs of shapes with the same clip, each an SVG of its own.
    for (size_t first = 0; first < shapes.size();) {
        // Only neighbours are joined, which keeps the painting order: keys A, A, B, A give the
        // runs 0 to 1, 2 and 3, not two runs.
        size_t last = first;
        while (last + 1 < shapes.size() && shapes[last + 1].Key == shapes[first].Key)
            ++last;
        QByteArray part;
        QXmlStreamWriter writer(&part);
        writer.writeStartDocument();
        // Starts at 0 for each part and is passed by reference through the whole tree, so that it
        // matches the indexes in shapes.
        int shape = 0;
        for (const TNode& child : root.Children)
            WriteNode(writer, child, shape, int(first), int(last), false);
        writer.writeEndDocument();
        auto renderer = std::make_shared<QSvgRenderer>(part);
        // One part that can't be drawn gives up the whole picture rather than returning it with
        // shapes missing.
        if (!renderer->isValid())
            return nullptr;
        // Each part keeps the whole picture's frame, so that the runs line up.
        renderer->setViewBox(picture->FViewBox);
        // The first shape's clip stands for the run, as equal keys mean the same clip.
        picture->FLayers.push_back({renderer, shapes[first].Clipped, shapes[first].Clip});
        first = last + 1;
    }
    return picture;
}

// Draws the layers in document order, each over the full Bounds, with its clip mapped by the same
// scaling the renderer applies to the shapes.
void TSvgPicture::Render(QPainter& Painter, const QRectF& Bounds) const
{
    // The SVG's user units onto Bounds, as QSvgRenderer maps its view box.
    QTransform toBounds;
    // Keeps the divisions below from dividing by zero; for an empty view box the clips stay in
    // their own units.
    if (FViewBox.width() > 0 && FViewBox.height() > 0) {
        // Later calls act first on a point. With a view box of 200 by 100 at the origin and Bounds
        // of 100 by 50 at (10, 10), the corner (200, 100) is halved to (100, 50) and then moved to
        // (110, 60).
        toBounds.translate(Bounds.x(), Bounds.y());
        toBounds.scale(Bounds.width() / FViewBox.width(), Bounds.height() / FViewBox.height());
        toBounds.translate(-FViewBox.x(), -FViewBox.y());
    }
    for (const TLayer& layer : FLayers) {
        // Saved and restored around each layer, since the clip is intersected with the painter's
        // own: otherwise each run would also be cut by the clips of the runs before it.
        Painter.save();
        if (layer.Clipped)
            Painter.setClipPath(toBounds.map(layer.Clip), Qt::IntersectClip);
        layer.Renderer->render(&Painter, Bounds);
        Painter.restore();
    }
}
