// SVG as the metafile converter answers it: parsed into its clipped layers and drawn onto a small
// picture. The converter runs third-party code on hostile metafiles, so its answer is untrusted too.
#include "FuzzSetup.h"

#include "platform/gdiplus/SvgPicture.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartFuzzApplication();
    const auto picture = TSvgPicture::FromSvg(FuzzBytes(Data, Size));
    if (!picture)
        return 0;
    QImage image(48, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture->Render(painter, QRectF(0, 0, 48, 32));
    return 0;
}
