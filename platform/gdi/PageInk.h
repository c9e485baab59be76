// Where a print job's page has been painted so far, as boxes in its painter's device coordinates: a fill
// in the paper's own white over a part of the page nothing has been painted on shows nothing, and a job
// of thousands of labels need not hand it to the printer for every label. Only pages a print job begins
// are followed; on any other painter everything counts as painted.
//
// Whatever paints on a followed page notes it: with its box where it knows one, as painted anywhere
// where it does not (the drawing object's public painter, device contexts). A painter's boxes are kept
// per thread; a painter on another thread is not followed there.
#pragma once

class QPainter;
class QRectF;

// Painter's page is new: nothing painted on it yet.
void BeginPageInk(const QPainter* Painter);

// Painter's pages are no longer followed.
void EndPageInk(const QPainter* Painter);

// Something was painted within Box (device coordinates of Painter); a box that is not a finite rectangle
// counts as anywhere.
void NotePageInk(const QPainter* Painter, const QRectF& Box);

// Something was painted where it is not known.
void NotePageInkAnywhere(const QPainter* Painter);

// Whether anything painted on Painter's page may reach into Box (touching and the next device pixel
// count); true for a page that is not followed.
bool PageInkMeets(const QPainter* Painter, const QRectF& Box);
