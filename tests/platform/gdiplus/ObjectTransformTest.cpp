// The transforms graphics, pens and brushes keep: orders, refused changes, singular results.
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>

namespace {

// Runs one sequence of transform changes against a graphics object, a pen and a brush through a
// table of callbacks, so the three share the same expectations. Each row binds its object's own
// methods, and the loop scales, translates, tries refused changes and finally a singular scale.
// The steps build on each other, since each object keeps its transform from one step to the next.
struct TTarget {
    const char* Name;
    bool KeepsInvertible;
    std::function<Status(float, float)> Scale;
    std::function<Status(float, float, MatrixOrder)> Translate;
    std::function<Status(float)> Rotate;
    std::function<QTransform()> Current;
};

// Turns the out-parameter getters into a returned value. The status is dropped, so a failed read
// shows only as a wrong matrix.
QTransform Of(const std::function<Status(TGPMatrix*)>& Get)
{
    TGPMatrix M;
    Get(&M);
    return M.ToQTransform();
}

} // namespace

TEST(ObjectTransform, GraphicsAndPensRefuseSingularChangesBrushesKeepThem)
{
    QImage Canvas(4, 4, QImage::Format_ARGB32);
    TGPGraphics G(static_cast<QPaintDevice*>(&Canvas));
    TGPPen Pen(0xFF000000u);
    TGPLinearGradientBrush Brush(TGPPointF{0, 0}, TGPPointF{1, 0}, 0xFF000000u, 0xFFFFFFFFu);
    // The callbacks capture the objects by reference, so these must outlive the table.
    const TTarget Targets[] = {
        {"graphics", true, [&](float X, float Y) { return G.ScaleTransform(X, Y); },
         [&](float X, float Y, MatrixOrder O) { return G.TranslateTransform(X, Y, O); },
         [&](float A) { return G.RotateTransform(A); },
         [&] { return Of([&](TGPMatrix* M) { return G.GetTransform(M); }); }},
        {"pen", true, [&](float X, float Y) { return Pen.ScaleTransform(X, Y); },
         [&](float X, float Y, MatrixOrder O) { return Pen.TranslateTransform(X, Y, O); },
         [&](float A) { return Pen.RotateTransform(A); },
         [&] { return Of([&](TGPMatrix* M) { return Pen.GetTransform(M); }); }},
        {"brush", false, [&](float X, float Y) { return Brush.ScaleTransform(X, Y); },
         [&](float X, float Y, MatrixOrder O) { return Brush.TranslateTransform(X, Y, O); },
         [&](float A) { return Brush.RotateTransform(A); },
         [&] { return Of([&](TGPMatrix* M) { return Brush.GetTransform(M); }); }},
    };
    for (const TTarget& T : Targets) {
        SCOPED_TRACE(T.Name);
        // Prepend applies the new step first, append last.
        ASSERT_EQ(T.Scale(2, 2), Ok);
        ASSERT_EQ(T.Translate(1, 0, MatrixOrderPrepend), Ok);
        ASSERT_EQ(T.Translate(0, 1, MatrixOrderAppend), Ok);
        // The origin moves to (1, 0), doubles to (2, 0), then shifts to (2, 1); swapping the two
        // orders would give (1, 2).
        EXPECT_EQ(T.Current().map(QPointF(0, 0)), QPointF(2, 1));

        // Changes the platform refuses leave the transform as it was.
        const QTransform Before = T.Current();
        EXPECT_EQ(T.Translate(1, 1, MatrixOrder(7)), InvalidParameter);
        EXPECT_EQ(T.Rotate(std::nanf("")), InvalidParameter);
        EXPECT_EQ(T.Current(), Before);

        // Goes last because a zero X scale makes the determinant 0 and the brush keeps that
        // matrix.
        EXPECT_EQ(T.Scale(0, 1), T.KeepsInvertible ? InvalidParameter : Ok);
        EXPECT_EQ(T.Current().isInvertible(), T.KeepsInvertible);
    }
}
