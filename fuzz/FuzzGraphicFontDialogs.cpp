// The picture-font editor's and the assignment dialog's loaders: the input as a picture file whose
// extension the first byte picks, loaded into a character slot of the editor as choosing the file does,
// and previewed in the assignment dialog's file list as scrolling to it does; the editor's slot then
// written back into a character record.
#include "FuzzSetup.h"

#include "text/graphicfonts/GraphicFonts.h"
#include "ui/properties/dialogs/GraphicFontCharsDlg.h"
#include "ui/properties/dialogs/GraphicFontsDlg.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <iterator>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size == 0)
        return 0;
    StartFuzzApplication();
    static QTemporaryDir dir;
    static const char* const extensions[] = {"png", "jpg", "bmp", "gif", "tif", "emf", "wmf"};
    const QString folder = dir.path() + QStringLiteral("/bilder");
    QDir().mkpath(folder);
    // One file in the folder at a time: the assignment dialog lists the folder.
    for (const QString& old : QDir(folder).entryList(QDir::Files))
        QFile::remove(folder + u'/' + old);
    const QString file = folder + QStringLiteral("/zeichen.") + QLatin1String(extensions[Data[0] % std::size(extensions)]);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(Data + 1), qint64(Size - 1)) != qint64(Size - 1))
            __builtin_trap();
    }

    static TDlgGraphicFonts* editor = new TDlgGraphicFonts();
    TFraGraphicsFonts* slot = editor->Frame(0);
    Refusable([&] { slot->LoadImage(file); });
    std::unique_ptr<TGFCharInfo> info;
    slot->GetCharInfo(info);
    slot->RemovePicture();

    // Both dialogs live as long as the process: making them is most of a run's time.
    static TGraphicFont font;
    static TDlgGraphicsFontChars* chars = [] {
        auto* dialog = new TDlgGraphicsFontChars();
        dialog->ShowFont(&font);
        return dialog;
    }();
    chars->FillFileList(folder);
    if (chars->SCGraphicFiles->count() > 0)
        (void)chars->LoadImage(0);
    chars->StopLoading();
    return 0;
}
