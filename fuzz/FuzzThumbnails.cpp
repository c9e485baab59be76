// The open dialog's tiles: the input as a file of the kind the first byte picks (a layout, whose stored
// thumbnail is shown, or a picture), its preview made as the dialog's worker makes it and drawn into
// a tile. Metafiles are previewed through the converter program, as the dialog previews them.
#include "FuzzSetup.h"

#include "app/layoutfile/LayoutDatei.h"
#include "app/opendialog/OpenFileLists.h"
#include "foundation/settings/ProgOptionen.h"
#include <iterator>
#include "platform/gdiplus/Image.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    static QTemporaryDir dir;
    static const bool ready = [] {
        LayoutPreviewHandler = ReadLayoutThumbnail;
        return true;
    }();
    (void)ready;
    const QByteArray bytes = FuzzBytes(Data + 1, Size - 1);
    static const char* const names[] = {"f.tgl", "f.png", "f.jpg", "f.bmp", "f.tif", "f.gif", "f.emf", "f.wmf"};
    const QString name = QLatin1String(names[Data[0] % std::size(names)]);
    const QString path = dir.filePath(name);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    Refusable([&] {
        TLoadedFiles files;
        TImageFileInfo* info = files.LoadFile(dir.path() + QLatin1Char('/'), QFileInfo(path));
        if (!info)
            return;
        info->CreateImage();
        QImage tile(160, 160, QImage::Format_ARGB32);
        tile.fill(0);
        QPainter painter(&tile);
        info->DrawImage(&painter, QRect(5, 5, 150, 150));
    });
    if (name.endsWith(QLatin1String(".tgl")))
        Refusable([&] { (void)ReadLayoutPreviewImage(path); });
    return 0;
}
