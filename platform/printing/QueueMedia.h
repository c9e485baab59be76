// The media a queue of the print service prints on, as its printer description (PPD) tells it: the sizes
// it lists with their printable areas, the range of further sizes it takes with the edges it cannot print
// on them, and where a page of a given size goes on it: on a listed size or a size of its range, as it
// stands or turned a quarter, or on none. A label printer feeds its labels narrow edge first, so a label
// wider than its head fits only turned.
//
// It knows nothing of labels' contents and sets no printer: the print run asks it and sets the page.
// Units: millimetres throughout. Internal to the printing layer and the print run.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The strips along the edges of a page or label that the printer cannot print, in millimetres.
struct TMediaStrips {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    bool Empty() const { return Left <= 0 && Top <= 0 && Right <= 0 && Bottom <= 0; }
};

// One size the queue lists, upright as the printer feeds it (Top is the edge that leaves the printer first).
struct TQueueMediaSize {
    QByteArray Name;
    double Width = 0;
    double Length = 0;
    TMediaStrips Strips;
};

struct TQueueMedia {
    // A description was read: without one nothing is known and nothing is checked.
    bool Known = false;
    std::vector<TQueueMediaSize> Sizes;
    // Sizes of the range below are taken too (custom page sizes).
    bool CustomSizes = false;
    double MinWidth = 0;
    double MaxWidth = 0;
    double MinLength = 0;
    double MaxLength = 0;
    // What the printer cannot print on a size of the range, upright.
    TMediaStrips CustomStrips;
};

// Reads a printer description's page sizes, printable areas and custom size range; unknown values stay 0.
TQueueMedia ParseQueueMedia(const QByteArray& Ppd);
// The description the print service holds for Queue ("queue" or "queue/instance"); not Known when the
// service gives none (a queue without a description, a service that does not answer).
TQueueMedia ReadQueueMedia(const QString& Queue);

enum TMediaFit : uint8_t {
    mfListed, // a size the queue lists
    mfCustom, // a size of the queue's range
    mfNone    // no size of the queue takes the page whole
};

// Where a page of Width × Height goes on the queue's media.
struct TPageOnMedia {
    TMediaFit Fit = mfNone;
    // The page goes turned a quarter: its left edge leaves the printer first.
    bool Turned = false;
    // The media as the queue takes it, upright; for mfNone the page's own size.
    double MediaWidth = 0;
    double MediaLength = 0;
    // The strips the printer cannot print, on the page as it was given (Left is the page's left edge).
    TMediaStrips Strips;
    // For mfNone: how much of the page's width and height finds no room on the widest media the queue takes.
    double LostWidth = 0;
    double LostHeight = 0;
};

// Two sizes are the same within this, as the print service's filters match a page to a listed size.
inline constexpr double MediaSizeTolerance = 0.5;

// A listed size as the page stands, then one turned, then the range as it stands, then turned.
TPageOnMedia PlacePage(const TQueueMedia& Media, double Width, double Height);
