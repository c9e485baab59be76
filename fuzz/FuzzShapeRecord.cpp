// The shape record of shape fields: the shape with its alter values, outlines and parts. Whatever
// reads must also write, map, contour and warp without harm.
#include "FuzzSetup.h"

#include "shapes/ExtPolygons.h"

#include "platform/gdiplus/GraphicsPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartFuzzApplication();
    TFuzzRecord record(Data, Size);
    Refusable([&] {
        TGPExtPolygons shape(&record.Reader, record.SubVersion);
        (void)Written([&](TWriter* w) { shape.Write(w); });
        const TGPRectF box{0, 0, 40, 20};
        TGPGraphicsPath path, inner, warped;
        shape.GetPath(&path, box);
        shape.GetInnerPath(&path, &inner, box, 2);
        TGPGraphicsPath text;
        text.AddLine(5, 5, 30, 12);
        text.AddBezier(30, 12, 32, 18, 10, 18, 5, 5);
        text.CloseFigure();
        (void)shape.DeformPath(box, &text, &warped);
        const TGPExtPolygons copy(shape);
        (void)copy.Count();
    });
    return 0;
}
