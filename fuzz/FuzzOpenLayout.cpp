// Opening a layout file as the main window does: the load wrapper with its messages and its fall-back to
// the empty document, the mail-merge data source the layout names reconnected, the layers of the first
// label painted, and the program-wide state the window keeps reset before the next input.
#include "FuzzDocument.h"
#include "FuzzSetup.h"

#include "app/layoutfile/LayoutDatei.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "drawing/graphics/MyGraphics.h"
#include "pictures/ImageCache.h"
#include "platform/gdiplus/Image.h"
#include "variables/Seriendruck.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The data file every layout's data source is redirected to: the program's own data format, written by
// the program. A name from the input could stand for a device without end, which is no reader's fault.
QString DataFile()
{
    static const QString file = [] {
        const QString folder = TFuzzDocument::Path(QStringLiteral("daten"));
        QDir().mkpath(folder);
        TSeriendruckInfo& sd = SeriendruckInfo();
        sd.Trennen();
        sd.SetDefault();
        sd.CreateNewFields({QStringLiteral("Name"), QStringLiteral("Ort")});
        sd.SetFileType(sdft_Data);
        sd.SetFileName(folder + QStringLiteral("/daten.txt"));
        sd.Append();
        sd.SetFieldValue(0, 0, QStringLiteral("Müller"));
        sd.SetFieldValue(0, 1, QStringLiteral("Köln"));
        (void)sd.SaveValues();
        const QString name = sd.FileName();
        sd.Trennen();
        return name;
    }();
    return file;
}

void OpenLayout(const QString& file);

// The document module, the data file and what the first layout's reading and painting make once (the
// program's fonts, shared pens and brushes, each field kind's own tables and pictures) come before the
// first input: a layout the program writes with a field of every kind, opened as an input is.
const TFuzzWarmUp warmUp([] {
    StartDocumentModule();
    (void)DataFile();
    const QString file = TFuzzDocument::Path(QStringLiteral("warm.tgl"));
    {
        TFuzzDocument doc;
        for (TFeldBasis* f : FieldsOfEveryKind(doc))
            static_cast<TLayoutSeite*>(doc.Layout->Etikett1())->Layers()->AktLayer()->AddFeld(f);
        TLayoutDatei datei(doc.Layout.get(), &doc.Felder);
        datei.OnSaveDialog = [&file](const QString&) { return file; };
        Refusable([&] { (void)datei.SaveLayout(true); });
    }
    if (QFileInfo::exists(file))
        OpenLayout(file);
});

void OpenLayout(const QString& file)
{
    const QString dataFile = DataFile();
    TFuzzDocument doc;
    TLayoutDatei datei(doc.Layout.get(), &doc.Felder);
    datei.OnMeldung = [](const QString&, const QStringList&) {};
    datei.OnGeladen = [&](bool Gelesen) {
        TSeriendruckInfo& sd = SeriendruckInfo();
        if (Gelesen && sd.FileType() != sdft_None) {
            sd.SetFileName(dataFile);
            (void)sd.LoadValues();
        } else {
            sd.Trennen();
        }
        doc.Felder.ResetSDFelder();
    };
    bool gelesen = false;
    Refusable([&] { gelesen = datei.LoadLayout(file); });
    if (gelesen) {
        Refusable([&] {
            TGPBitmap bitmap(120, 120, PixelFormat32bppARGB);
            TMyGraphics g(&bitmap);
            g.SetPageUnit(UnitMillimeter);
            g.SetPageScale(0.1f);
            PaintLayoutThumbnail(doc.Layout.get(), &g);
        });
    }
    // What the main window keeps between two documents.
    SeriendruckInfo().Trennen();
    ImageCache().Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartDocumentModule();
    OpenLayout(TFuzzDocument::WriteFile(QStringLiteral("f.tgl"), FuzzBytes(Data, Size)));
    return 0;
}
