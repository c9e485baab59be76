// The program's own pictures (the SVG files of resources/icons/tagora/scalable, embedded), found by their own
// name and never through the desktop's icon lookup, and drawn in the colours of the scheme in use: drawn for a
// light window, they keep what stands out there on any window, light or dark. The picture's dark symbolic ink
// takes the palette's text colour, as a symbolic icon does; every other colour keeps its hue and its contrast
// to the window, turned to the other side of the window's lightness on a dark scheme, and pushed away from a
// window of another tone until it stands out as it did on the light one. Each picture is drawn when it is
// painted, at the device pixel ratio of its place, from the palette of that moment: a palette changed at run
// time recolours it at the next paint.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The least contrast of a picture's ink against the window it is drawn on.
inline constexpr double MinPictureContrast = 3.0;

// Relative luminance (0 black .. 1 white) and the contrast ratio of two colours (1 .. 21), as the web's
// accessibility guidelines define them.
double RelativeLuminance(const QColor& C);
double ContrastRatio(const QColor& A, const QColor& B);

// The colour C of a picture drawn for a light window becomes on a window of colour Window, whose text is Text.
QColor SchemeColour(const QColor& C, const QColor& Window, const QColor& Text);

// Whether Name is one of the program's own picture names ("tagora-…").
bool IsOwnPictureName(const QString& Name);
// The program's own picture Name, drawn in the application palette's colours; a null icon for a name the
// program has no picture of.
QIcon OwnPicture(const QString& Name);
// The icon theme's symbolic picture Name ("…-symbolic", a scalable SVG of the session's theme or the installed
// one) drawn as the own pictures are, its ink in the palette's text colour; a null icon where the themes have
// no such file.
QIcon SymbolicPicture(const QString& Name);
// The SVG text Svg with its colours as SchemeColour makes them for Window and Text.
QByteArray SchemeSvg(const QByteArray& Svg, const QColor& Window, const QColor& Text);
