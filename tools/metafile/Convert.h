// The metafile libraries' side of the conversion to SVG. It runs only inside the converter program,
// never in Tagora itself: the libraries are not safe on hostile input.
#pragma once

#include <QByteArray>

struct TMetafileSvg {
    QByteArray Svg;
    // The picture's frame in device pixels and the resolution it was made for.
    double Width = 0, Height = 0, DpiX = 96, DpiY = 96;
};

// Both expect bytes that passed EmfWellFormed / WmfWellFormed.
bool ConvertEmf(const QByteArray& Data, TMetafileSvg& Out);
bool ConvertWmf(const QByteArray& Data, TMetafileSvg& Out);
