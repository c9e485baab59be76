// The picture-font editor's and the assignment dialog's loaders: the input as a picture file whose
// extension the first byte picks, loaded into a character slot of the editor as choosing the file does,
// and previewed in the assignment dialog's file list as scrolling to it does; the editor's slot then
// written back into a character record.
#include "FuzzSetup.h"

#include "platform/gdiplus/Image.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/properties/dialogs/GraphicFontCharsDlg.h"
#include "ui/properties/dialogs/GraphicFontsDlg.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <iterator>
#include <memory>

namespace {

const char* const Extensions[] = {"png", "jpg", "bmp", "gif", "tif", "emf", "wmf"};

// Both dialogs live as long as the process: making them is most of a first run's time.
struct TDialogs {
    QTemporaryDir Dir;
    TDlgGraphicFonts* Editor = new TDlgGraphicFonts();
    TGraphicFont Font;
    TDlgGraphicsFontChars* Chars = [this] {
        auto* dialog = new TDlgGraphicsFontChars();
        dialog->ShowFont(&Font);
        return dialog;
    }();
};

TDialogs& Dialogs()
{
    static TDialogs* dialogs = new TDialogs(); // never freed: the fuzzer ends the process
    return *dialogs;
}

void LoadPicture(size_t Extension, const QByteArray& Bytes)
{
    TDialogs& dialogs = Dialogs();
    const QString folder = dialogs.Dir.path() + QStringLiteral("/bilder");
    QDir().mkpath(folder);
    // One file in the folder at a time: the assignment dialog lists the folder.
    for (const QString& old : QDir(folder).entryList(QDir::Files))
        QFile::remove(folder + u'/' + old);
    const QString file = folder + QStringLiteral("/zeichen.") + QLatin1String(Extensions[Extension % std::size(Extensions)]);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size())
            __builtin_trap();
    }

    TFraGraphicsFonts* slot = dialogs.Editor->Frame(0);
    Refusable([&] { slot->LoadImage(file); });
    (void)slot->GetCharInfo();
    slot->RemovePicture();

    dialogs.Chars->FillFileList(folder);
    if (dialogs.Chars->SCGraphicFiles->count() > 0)
        (void)dialogs.Chars->LoadImage(0);
    dialogs.Chars->StopLoading();
}

// The dialogs, the status window of the file list and the decoders of each raster format are made on
// their first use; one small picture of every format the program writes makes them all before the first
// input.
const TFuzzWarmUp warmUp([] {
    TGPBitmap sample(7, 5, PixelFormat32bppARGB);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            sample.SetPixel(x, y, ARGB(0xFF000000u | uint32_t(x * 30 << 16) | uint32_t(y * 50)));
    const char* const mimes[] = {"image/png", "image/jpeg", "image/bmp", "image/gif", "image/tiff"};
    for (size_t kind = 0; kind < std::size(mimes); ++kind)
        for (const TImageCodecInfo& encoder : ImageEncoderList())
            if (encoder.MimeType.compare(QLatin1String(mimes[kind]), Qt::CaseInsensitive) == 0) {
                TMemoryStream stream;
                if (sample.Save(&stream, encoder.Clsid) == Ok)
                    LoadPicture(kind, stream.ToBytes());
            }
});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    StartFuzzApplication();
    LoadPicture(Data[0], FuzzBytes(Data + 1, Size - 1));
    return 0;
}
