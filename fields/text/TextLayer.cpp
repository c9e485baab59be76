#include "fields/text/TextLayer.h"

#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/StringFormat.h"
#include "text/effects/TextInfo.h"

void PaintTextLayer(TMyGraphics* Graphics, const QString& Text, const TGPRectF& TextRect, const TFontInfo* FontInfo,
                    const TTextInfo* TextInfo, float FldAngle)
{
    std::unique_ptr<TGPFontFamily> family = FontInfo->CreateFamily();
    if (!family->IsAvailable())
        family = std::make_unique<TGPFontFamily>(QStringLiteral("Arial"));
    const TGPFont font(family.get(), FontInfo->SizeMM(), FontInfo->GPStyle(), UnitWorld);
    // Without the string padding: the block layout of the outlines has none, and the words must lie on
    // the letters they stand for.
    TGPStringFormat format(TGPStringFormat::GenericTypographic());
    TextInfo->ConfigureStringFormat(&format);
    const TGPSolidBrush invisible(0x00000000);
    const TGraphicsStateGuard guard(Graphics);
    if (FldAngle != 0)
        Graphics->RotateTransform(-FldAngle);
    Graphics->TGPGraphics::DrawString(Text, -1, &font, TextRect, &format, &invisible);
}
