// TSvgPicture: a converted metafile drawn through QtSvg, with the clip paths QtSvg would ignore.
// Metafiles clip often (a clip rectangle around a chart, a text box); the converter writes those clips as
// SVG clip paths, which this Qt does not draw. The picture is therefore cut into runs of elements that
// share a clip, each drawn by its own renderer inside its clip path.
#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QRectF>

#include <memory>
#include <vector>

class QPainter;
class QSvgRenderer;

class TSvgPicture {
public:
    // Null when the SVG is not valid.
    static std::shared_ptr<const TSvgPicture> FromSvg(const QByteArray& Svg);

    // Draws the whole picture into Bounds with the painter's transform.
    void Render(QPainter& Painter, const QRectF& Bounds) const;

private:
    struct TLayer {
        std::shared_ptr<QSvgRenderer> Renderer;
        bool Clipped = false;
        QPainterPath Clip; // in the SVG's user units
    };
    std::vector<TLayer> FLayers;
    QRectF FViewBox;
};
