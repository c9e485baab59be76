/*
 * Reads the page sizes, printable areas and custom size range out of a printer description and
 * decides where a page fits on them. ReadQueueMedia fetches the description text and passes it to
 * ParseQueueMedia, whose TQueueMedia is the input of PlacePage. The description counts in points
 * with the origin at the bottom left; the parser converts to millimetres and to strips measured
 * inwards from each edge, so nothing after it deals with points. PlacePage compares with a
 * tolerance, prefers listed sizes to the custom range, and reports what is cut off when neither
 * takes the page.
 */
#include "platform/printing/QueueMedia.h"

#include "platform/printing/PrintService.h"

#include <QFile>

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MmPerPoint = 25.4 / 72.0;

// "*Keyword Option/Text: value" split into the option (without its text) and the value without quotes.
struct TPpdLine {
    QByteArray Keyword;
    QByteArray Option;
    QByteArray Value;
};

// A line such as *ImageableArea A4/A4 (210 x 297): "18 36 577 806" gives the keyword with its
// asterisk, the option A4 and the four numbers without quotes. A line without asterisk or colon
// gives an empty keyword, which the parser skips.
TPpdLine SplitLine(const QByteArray& Line)
{
    TPpdLine l;
    const qsizetype colon = Line.indexOf(':');
    if (!Line.startsWith('*') || colon < 0)
        return l;
    const QByteArray head = Line.left(colon).trimmed();
    const qsizetype space = head.indexOf(' ');
    l.Keyword = space < 0 ? head : head.left(space);
    if (space >= 0) {
        l.Option = head.mid(space + 1).trimmed();
        if (const qsizetype slash = l.Option.indexOf('/'); slash >= 0)
            l.Option = l.Option.left(slash);
    }
    l.Value = Line.mid(colon + 1).trimmed();
    if (l.Value.startsWith('"'))
        l.Value = l.Value.mid(1);
    if (l.Value.endsWith('"'))
        l.Value.chop(1);
    return l;
}

// Words that are not finite numbers are dropped, not counted as zero, so the callers must check
// how many remain.
std::vector<double> Numbers(const QByteArray& Value)
{
    std::vector<double> numbers;
    for (const QByteArray& word : Value.simplified().split(' ')) {
        bool ok = false;
        const double v = word.toDouble(&ok);
        if (ok && std::isfinite(v))
            numbers.push_back(v);
    }
    return numbers;
}

// "left bottom right top" in points, as *HWMargins gives them.
TMediaStrips StripsOf(double Left, double Bottom, double Right, double Top)
{
    // Reorders into the members' order of left, top, right, bottom. A negative strip, from an area
    // reaching beyond the paper, becomes 0.
    return {std::max(0.0, Left * MmPerPoint), std::max(0.0, Top * MmPerPoint), std::max(0.0, Right * MmPerPoint),
            std::max(0.0, Bottom * MmPerPoint)};
}

// The strips of media turned a quarter under a page: the page's left edge leaves the printer first, its top
// lies on the media's right edge (as the print service's filters turn a page that is wider than its media).
TMediaStrips Turn(const TMediaStrips& Upright) { return {Upright.Top, Upright.Right, Upright.Bottom, Upright.Left}; }

bool Same(double A, double B) { return std::abs(A - B) < MediaSizeTolerance; }

// The tolerance widens both ends, so a page 100.4 mm wide still passes a maximum of 100.
bool InRange(double Value, double Min, double Max)
{
    return Value >= Min - MediaSizeTolerance && Value <= Max + MediaSizeTolerance;
}

} // namespace

TQueueMedia ParseQueueMedia(const QByteArray& Ppd)
{
    TQueueMedia media;
    struct TFound {
        double Width = -1, Length = -1;
        std::vector<double> Area;
    };
    std::vector<std::pair<QByteArray, TFound>> found;
    // Finds or creates the entry of a size, since its dimension and its area stand on separate
    // lines in either order. The reference is good until the next new entry, because the vector
    // may then move its elements.
    const auto entry = [&found](const QByteArray& Name) -> TFound& {
        for (auto& [name, f] : found)
            if (name == Name)
                return f;
        found.emplace_back(Name, TFound());
        return found.back().second;
    };
    double maxMediaWidth = 0, maxMediaHeight = 0;
    for (const QByteArray& raw : Ppd.split('\n')) {
        const TPpdLine l = SplitLine(raw.trimmed());
        if (l.Keyword.isEmpty())
            continue;
        const std::vector<double> n = Numbers(l.Value);
        if (l.Keyword == "*PaperDimension" && !l.Option.isEmpty() && n.size() >= 2) {
            TFound& f = entry(l.Option);
            f.Width = n[0] * MmPerPoint;
            f.Length = n[1] * MmPerPoint;
        } else if (l.Keyword == "*ImageableArea" && !l.Option.isEmpty() && n.size() >= 4) {
            entry(l.Option).Area = n;
        } else if (l.Keyword == "*CustomPageSize" && l.Option == "True") {
            media.CustomSizes = true;
        } else if (l.Keyword == "*ParamCustomPageSize" && (l.Option == "Width" || l.Option == "Height")) {
            // "order type min max", the type a unit: points, the only one the drivers at hand use.
            const QList<QByteArray> words = l.Value.simplified().split(' ');
            // A range in another unit is skipped and leaves its limits at 0.
            if (words.size() < 4 || words[1] != "points")
                continue;
            const double min = words[2].toDouble() * MmPerPoint, max = words[3].toDouble() * MmPerPoint;
            (l.Option == "Width" ? media.MinWidth : media.MinLength) = min;
            (l.Option == "Width" ? media.MaxWidth : media.MaxLength) = max;
        } else if (l.Keyword == "*HWMargins" && n.size() >= 4) {
            media.CustomStrips = StripsOf(n[0], n[1], n[2], n[3]);
        } else if (l.Keyword == "*MaxMediaWidth" && !n.empty()) {
            maxMediaWidth = n[0] * MmPerPoint;
        } else if (l.Keyword == "*MaxMediaHeight" && !n.empty()) {
            maxMediaHeight = n[0] * MmPerPoint;
        }
    }
    for (const auto& [name, f] : found) {
        // An area without a usable dimension describes no size.
        if (f.Width <= 0 || f.Length <= 0)
            continue;
        // The area names its right and top edges as positions, so they are subtracted from the
        // paper. For 595 by 842 points and the area 18 36 577 806, 18 points (6.35 mm) remain
        // right and 36 (12.7 mm) at the top.
        TQueueMediaSize size{name, f.Width, f.Length, {}};
        if (f.Area.size() >= 4)
            size.Strips =
                StripsOf(f.Area[0], f.Area[1], f.Width / MmPerPoint - f.Area[2], f.Length / MmPerPoint - f.Area[3]);
        media.Sizes.push_back(size);
    }
    // The printer's own maximum narrows the range, or supplies the upper limit where the range
    // gave none.
    if (maxMediaWidth > 0 && (media.MaxWidth <= 0 || media.MaxWidth > maxMediaWidth))
        media.MaxWidth = maxMediaWidth;
    if (maxMediaHeight > 0 && (media.MaxLength <= 0 || media.MaxLength > maxMediaHeight))
        media.MaxLength = maxMediaHeight;
    // A custom range without both upper limits could not be checked against, so it is treated as
    // absent.
    media.CustomSizes = media.CustomSizes && media.MaxWidth > 0 && media.MaxLength > 0;
    media.Known = !media.Sizes.empty() || media.CustomSizes;
    return media;
}

TQueueMedia ReadQueueMedia(const QString& Queue)
{
    // The part before the slash is the queue's name; without one there is nothing to ask for.
    if (Queue.section(QLatin1Char('/'), 0, 0).isEmpty())
        return {};
    // Where the user interface waits, on a worker with the window answering; a service that says nothing
    // leaves the sizes unknown, and the job's own check of the queue says why.
    QByteArray text;
    AwaitPrintService(PrintServiceAskingFor(Queue), [&] { text = ReadQueueDescription(Queue); });
    // An empty text yields no sizes and no range, hence a result that is not Known.
    return ParseQueueMedia(text);
}

TPageOnMedia PlacePage(const TQueueMedia& Media, double Width, double Height)
{
    TPageOnMedia place;
    place.MediaWidth = Width;
    place.MediaLength = Height;
    // Upright comes first, so a page that fits both ways is not turned. A page of 100 by 50 finds
    // a listed 50 by 100 on the second pass, with its strips turned to match the page.
    for (const bool turned : {false, true}) {
        const double w = turned ? Height : Width, l = turned ? Width : Height;
        for (const TQueueMediaSize& size : Media.Sizes)
            if (Same(size.Width, w) && Same(size.Length, l))
                return {mfListed, turned, size.Width, size.Length, turned ? Turn(size.Strips) : size.Strips, 0, 0};
    }
    if (Media.CustomSizes)
        for (const bool turned : {false, true}) {
            // The media is cut to the page here, so its measurements are the page's own, exchanged
            // when turned.
            const double w = turned ? Height : Width, l = turned ? Width : Height;
            if (InRange(w, Media.MinWidth, Media.MaxWidth) && InRange(l, Media.MinLength, Media.MaxLength))
                return {mfCustom, turned, w, l, turned ? Turn(Media.CustomStrips) : Media.CustomStrips, 0, 0};
        }
    // Nothing takes the page whole: what the widest media leaves off, the page as it stands.
    const auto lost = [&](double MaxWidth, double MaxLength) {
        place.LostWidth = std::max(0.0, Width - MaxWidth);
        place.LostHeight = std::max(0.0, Height - MaxLength);
    };
    // With a custom range the loss is measured against its maximum alone. A page below the minimum
    // therefore ends as mfNone with no loss at all.
    if (Media.CustomSizes) {
        lost(Media.MaxWidth, Media.MaxLength);
    } else if (!Media.Sizes.empty()) {
        // Picks the listed size that covers most of the page, the first one on a tie. For a page
        // of 120 by 80, media of 100 by 150 covers 8000 and beats 80 by 200 with 6400, so 20 mm of
        // width are lost.
        double best = -1;
        for (const TQueueMediaSize& size : Media.Sizes) {
            const double cover = std::min(Width, size.Width) * std::min(Height, size.Length);
            if (cover > best) {
                best = cover;
                lost(size.Width, size.Length);
            }
        }
    }
    return place;
}
