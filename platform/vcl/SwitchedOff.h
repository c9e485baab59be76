// How a control that paints itself shows while it is switched off. Qt's styles grey what they draw
// (frames, arrows, texts in the palette's disabled group); what a control paints itself (colours,
// patterns, pictures, its own black ink) would keep every colour. DimWhenSwitchedOff makes such a
// control show greyed and faded towards the window colour while it is off, as Qt dims the picture of
// a disabled icon, whatever its painting code draws.
#pragma once

#include <QImage>
#include <QPalette>
#include <QRect>

#include <functional>

class QPainter;
class QWidget;

// Draws W switched off (Off) or as it is, whatever its enabled state: for a control that keeps its
// own enabled flag and its window on.
void ShowSwitchedOff(QWidget* W, bool Off);

// Image as Qt shows the picture of a disabled icon in Palette's colours: grey, its darks lifted
// towards the window colour, so that no colour and no dark ink stays. Alpha is kept.
QImage SwitchedOffPicture(const QImage& Image, const QPalette& Palette);

// Paint draws an entry into Rect of Canvas (in Canvas's coordinates, with its pen, brush and font).
// When Off, it draws on a picture of Rect that is then laid on Canvas as SwitchedOffPicture: for
// lists and drop-down lists whose entries are painted by their owner.
void PaintSwitchedOff(QPainter& Canvas, const QRect& Rect, bool Off, const QPalette& Palette,
                      const std::function<void(QPainter&)>& Paint);

// While W is disabled (by itself or through a container), it and what it holds are drawn through an
// effect that lays its picture as SwitchedOffImage over the window colour of W's palette. Nothing
// changes while it is enabled. Call once, from the control's constructor.
void DimWhenSwitchedOff(QWidget* W);
