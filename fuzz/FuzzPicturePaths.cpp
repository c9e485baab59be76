// Pictures named by path: the file a merge record names, a texture, a structure, a fill picture, the
// picture dialog's original, the open dialog's preview, the logo of the options, a TIFF, the picture of
// a bitmap pattern and the metafile file of a graphic field. The input
// becomes a file whose name ends in the extension the first byte picks; each of these paths opens it
// as the program does, which is more than the shared decoder: reading the file, the size checks before
// it, and what each keeps of the picture.
#include "FuzzSetup.h"

#include "document/fields/FeldGrafik.h"
#include "drawing/gdiplus/ImageHelpers.h"
#include "drawing/graphics/TiffImage.h"
#include "fills/FillBasic.h"
#include "fills/patterns/PatternTexture.h"
#include "foundation/styles/GPTextures.h"
#include "foundation/styles/Strukturen.h"
#include "pictures/BilderPool.h"
#include "pictures/ImageInfos.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Image.h"
#include "variables/Seriendruck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>

namespace {

const char* const Extensions[] = {"png", "jpg", "bmp", "gif", "tif", "emf", "wmf", "svg"};

// A merge file of one record whose picture field names the picture file, relative to the folder.
TSeriendruckInfo& MergeData(const QString& Folder)
{
    static const bool loaded = [&] {
        QFile csv(Folder + QStringLiteral("/daten.csv"));
        if (!csv.open(QIODevice::WriteOnly) || csv.write("Bild\nbild\n") <= 0)
            return false;
        csv.close();
        TSeriendruckInfo& sd = SeriendruckInfo();
        sd.Trennen();
        sd.SetDefault();
        sd.CreateNewFields({QStringLiteral("Bild")});
        sd.SetFileType(sdft_Text);
        sd.SetFileKind(sdfk_Var);
        sd.SetSeparator(u';');
        sd.SetNamesFirst(true);
        sd.SetFileName(csv.fileName());
        return sd.LoadValues();
    }();
    if (!loaded)
        __builtin_trap();
    return SeriendruckInfo();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartFuzzApplication();
    static QTemporaryDir dir;
    if (Size == 0 || !dir.isValid())
        return 0;
    const QString folder = dir.path();
    const QString plain = folder + QStringLiteral("/bild");
    const QString named = plain + u'.' + QLatin1String(Extensions[Data[0] % std::size(Extensions)]);
    for (const QString& path : {plain, named}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(Data + 1), qint64(Size - 1)) != qint64(Size - 1))
            __builtin_trap();
    }

    // Every path decodes the picture whole again; a large picture's work grows with its pixels alone, a
    // second or more for all paths of a photo of millions of pixels under the sanitizers. Such a picture
    // takes one path a unit, chosen by the input, so that each path's own time is what a unit measures.
    const std::function<void()> paths[] = {
        [&] { (void)MergeData(folder).GetBitmap(QStringLiteral("Bild"), folder + u'/'); },
        [&] { Refusable([&] { (void)TMemBild::FromFile(named); }); },
        [&] {
            Refusable([&] {
                TImageInfos picture;
                picture.LoadFromFile(named);
                picture.Invalidate();
                (void)picture.GetOutBitmap();
            });
        },
        [&] { Refusable([&] { TFillImage fill(named); }); },
        [&] { Refusable([&] { TGPTexture texture(named); }); },
        [&] { Refusable([&] { TStruktur structure(named); }); },
        [&] {
            Refusable([&] {
                TTiffImage tiff;
                tiff.LoadFromFile(named);
            });
        },
        [&] {
            Refusable([&] {
                TPatternTexture pattern;
                pattern.Load(named);
                pattern.MakeCaches();
            });
        },
        [&] {
            Refusable([&] {
                TFeldGrafik field(nullptr, nullptr, 0, 0);
                QString error;
                (void)field.TryLoadFromFile(named, error);
            });
        },
        [&] { Refusable([&] { std::unique_ptr<TGPBitmap>(BitmapFromFile(named)); }); },
        [&] { std::unique_ptr<TGPBitmap>(TGPBitmap::FromFile(named)); },
    };
    // A photo's size is read from its header as the program reads it; other pictures are decoded for it.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data + 1), qsizetype(Size - 1));
    QSize pixels;
    if (GdipCodecs::SniffKind(bytes) == GdipCodecs::TImageKind::Jpeg) {
        pixels = GdipCodecs::JpegDecodedSize(bytes);
    } else {
        const std::unique_ptr<TGPImage> image(TGPImage::FromFile(named));
        pixels = image ? image->RasterSize() : QSize();
    }
    if (int64_t(pixels.width()) * pixels.height() > 1'000'000) {
        paths[(Data[0] / std::size(Extensions)) % std::size(paths)]();
        return 0;
    }
    for (const auto& path : paths)
        path();
    return 0;
}
