#include "document/fields/FeldGrafik.h"

#include "TestLayout.h"
#include "document/fields/Felder.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/MetafileProcess.h"

#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A WMF of a green rectangle: the 18-byte header, brush, select, rectangle and end records.
QByteArray GreenWmf()
{
    QByteArray records;
    auto record = [&](uint16_t Function, std::initializer_list<uint16_t> Params) {
        QByteArray r(6 + 2 * qsizetype(Params.size()), '\0');
        qToLittleEndian<uint32_t>(uint32_t(3 + Params.size()), r.data());
        qToLittleEndian<uint16_t>(Function, r.data() + 4);
        int i = 6;
        for (uint16_t p : Params) {
            qToLittleEndian<uint16_t>(p, r.data() + i);
            i += 2;
        }
        records += r;
    };
    record(0x02FC, {0, 0xFF00, 0, 0}); // CREATEBRUSHINDIRECT: solid green
    record(0x012D, {0});               // SELECTOBJECT
    record(0x041B, {80, 80, 20, 20});  // RECTANGLE
    record(0x0000, {});                // EOF
    QByteArray b(18, '\0');
    char* p = b.data();
    qToLittleEndian<uint16_t>(1, p);
    qToLittleEndian<uint16_t>(9, p + 2);
    qToLittleEndian<uint16_t>(0x0300, p + 4);
    qToLittleEndian<uint32_t>(uint32_t((18 + records.size()) / 2), p + 6);
    qToLittleEndian<uint16_t>(1, p + 10);
    qToLittleEndian<uint32_t>(7, p + 12);
    return b + records;
}

int RedPixels(TFeldGrafik* Feld)
{
    QImage img(200, 200, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        TMyGraphics g(&img, false, true);
        g.TranslateTransform(100, 100);
        Feld->PaintOnBitmap(&g);
    }
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            red += qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 80 ? 1 : 0;
    return red;
}

} // namespace

TEST(FeldGrafikNotice, AMetafileItsConverterDiesOnShowsTheNoticeAndTheProgramGoesOn)
{
    TTestLayout layout;
    TFeldGrafik feld(layout.Bereich(), nullptr, 0, 0);
    feld.SetWidth(120);
    feld.SetHeight(80);
    feld.SetGrafik(GreenWmf());
    EXPECT_EQ(RedPixels(&feld), 0) << "the converted metafile, without the notice";

    GdipCodecs::SetMetafileConverter(
        {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -SEGV $$"), QStringLiteral("sh")}});
    EXPECT_GT(RedPixels(&feld), 100) << "the red notice box with its cross";
    GdipCodecs::SetMetafileConverter({});
    EXPECT_EQ(RedPixels(&feld), 0);
}
