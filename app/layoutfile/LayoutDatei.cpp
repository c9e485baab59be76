#include "app/layoutfile/LayoutDatei.h"

#include "ui/controls/panels/ColorDlg.h"

#include "document/DocumentParts.h"
#include "document/fields/Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/GPTextures.h"
#include "foundation/styles/Strukturen.h"
#include "pictures/ImageCache.h"
#include "platform/gdiplus/Image.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "variables/Seriendruck.h"
#include "variables/Variablen.h"
#include "workspace/printing/PreviewImage.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <new>
#include <unistd.h>
#include <vector>

namespace {

bool IstLayoutMagic(const QString& Magic) { return Magic == SLayoutMagic || Magic == SLayoutMagicAlt; }

// The stored thumbnail; null for a file without one (foreign, old, damaged). Raises when the file cannot
// be opened.
QImage ReadThumbnail(const QString& FileName)
{
    TFileStream stream(FileName, fmOpenRead);
    TPreviewImage bild;
    try {
        bild.LoadFromStream(&stream);
    } catch (const EInvalidGraphic&) {
    } catch (const std::bad_alloc&) {
        return {};
    }
    return bild;
}

// Puts From in To's place in one step.
void Ersetze(const QString& From, const QString& To)
{
    if (std::rename(QFile::encodeName(From).constData(), QFile::encodeName(To).constData()) != 0)
        throw EWriteError(QStringLiteral("Datei %1 kann nicht ersetzt werden").arg(To));
}

void Meldung(const std::function<void(const QString&, const QStringList&)>& OnMeldung, const QString& Titel,
             const QStringList& Zeilen)
{
    if (OnMeldung)
        OnMeldung(Titel, Zeilen);
}

void MeldeLesefehler(const std::function<void(const QString&, const QStringList&)>& OnMeldung)
{
    Meldung(OnMeldung, QStringLiteral("Fehler in Layout-Datei!"),
            {QStringLiteral("Beim Lesen der Layoutdatei trat ein Fehler auf."), QString(),
             QStringLiteral("Vermutlich ist die Datei beschädigt.")});
}

} // namespace

QString LayoutDateiName(const QString& Name, const QString& LayoutOrdner)
{
    if (!Name.contains(u'/') && !Name.contains(u'\\')) {
        QString ordner = LayoutOrdner;
        if (!ordner.isEmpty() && !ordner.endsWith(u'/'))
            ordner += u'/';
        return ordner + Name + QStringLiteral(".tgl");
    }
    QString pfad = Name;
    pfad.replace(u'\\', u'/');
    const qsizetype slash = pfad.lastIndexOf(u'/');
    const qsizetype punkt = pfad.lastIndexOf(u'.');
    if (punkt > slash)
        pfad.truncate(punkt);
    return pfad + QStringLiteral(".tgl");
}

TLayoutLesung ReadLayoutFile(const QString& FileName, TTGALayout* Layout, TFelder* Felder, int32_t& Version,
                             int32_t& SubVersion)
{
    Version = SubVersion = 0;
    std::unique_ptr<TFileStream> stream;
    try {
        stream = std::make_unique<TFileStream>(FileName, fmOpenRead);
    } catch (const Exception&) {
        return llNichtGeoeffnet;
    }
    TLayoutLesung ergebnis = llAusnahme;
    try {
        {
            TReader reader(stream.get(), 1024);
            if (!IstLayoutMagic(reader.ReadString()))
                return llKeineLayoutDatei;
            Version = reader.ReadInteger();
            SubVersion = Version >= 17 ? reader.ReadInteger() : Version;
            if (Version > CurrentFileVersion || SubVersion > CurrentSubVersion)
                return llNeuereVersion;
            reader.SetVersion(Version, SubVersion);
            if (Version >= 13) {
                TTGALayout::SkipLayoutThumbnail(&reader);
                if (SubVersion >= 29)
                    ReadColorSet(&reader);
                if (SubVersion >= 28)
                    FieldProps().Read(&reader, Version, SubVersion);
                GlobalTextures->Read(&reader);
                if (SubVersion >= 25)
                    GlobalStrukturen->Read(&reader);
                if (SubVersion >= 21)
                    ImageCache().Read(&reader, SubVersion);
            }
            if (!Layout->_Read(&reader))
                return llLeseFehler;
            // The parts the field kinds keep for the whole document; a file older than a part has none,
            // and the previous document's must not carry over.
            ReadDocumentParts(&reader, Version);
            Felder->_Read(&reader);
            if (SubVersion >= 28)
                Layout->ReadLayer(&reader);
        }
        // The reader is gone and the stream stands right behind the last value.
        Felder->_ReadExtended(stream.get(), SubVersion);
        ergebnis = llGelesen;
    } catch (const std::exception&) {
        ergebnis = llAusnahme;
    }
    return ergebnis;
}

void PaintLayoutThumbnail(TTGALayout* Layout, TMyGraphics* Graphics)
{
    TLayoutBereich* bereich = Layout->LayoutEtikett1();
    if (!bereich)
        return;
    bereich->MoveToOffset();
    if (const TEtikettenBlatt* blatt = Layout->EtikettenBlatt())
        blatt->PaintFrameEtikett1(Graphics, TGPRectF{0, 0, bereich->Breite(), bereich->Hoehe()});
    bereich->PaintHintergrund(Graphics);
    if (auto* seite = dynamic_cast<TLayoutSeite*>(bereich->Seite()); seite && seite->Layers())
        seite->Layers()->Paint(Graphics, bereich);
    bereich->MoveBack();
}

QByteArray WriteLayoutBytes(TTGALayout* Layout, TFelder* Felder,
                            const std::function<void(TMyGraphics*)>& PaintThumbnail)
{
    TMemoryStream ms;
    {
        TWriter writer(&ms, 1024);
        writer.WriteString(QString::fromLatin1(SLayoutMagic));
        writer.WriteInteger(CurrentFileVersion);
        writer.WriteInteger(CurrentSubVersion);
        Layout->WriteLayoutThumbnail(&writer, PaintThumbnail);
        WriteColorSet(&writer);
        FieldProps().Write(&writer);
        GlobalTextures->Write(&writer);
        GlobalStrukturen->Write(&writer);
        ImageCache().Write(&writer);
        Layout->_Write(&writer);
        WriteDocumentParts(&writer);
        Felder->_Write(&writer);
        Layout->WriteLayer(&writer);
        writer.FlushBuffer();
    }
    // Raw data behind the value stream, where the reader takes it: the data of object fields.
    Felder->_WriteExtended(&ms);
    return ms.ToBytes();
}

void ReplaceLayoutFile(const QString& TargetPfad, const QByteArray& Bytes, bool Backup)
{
    const QString target = TargetPfad + QStringLiteral(".tgl");
    const QString temp = TargetPfad + QStringLiteral(".~tgl");
    QFile datei(temp);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(temp));
    const bool geschrieben = datei.write(Bytes) == Bytes.size() && datei.flush() && ::fsync(datei.handle()) == 0;
    datei.close();
    if (!geschrieben || datei.error() != QFileDevice::NoError)
        throw EWriteError(QStringLiteral("Stream-Schreibfehler"));
    // The old file stays in place until the new one replaces it in one step; the backup is a second
    // name for the old file, so no moment leaves the layout without a whole file.
    if (Backup && QFileInfo::exists(target)) {
        const QString backup = TargetPfad + QStringLiteral(".tgbak");
        const QString neuesBackup = TargetPfad + QStringLiteral(".~tgbak");
        QFile::remove(neuesBackup);
        if (::link(QFile::encodeName(target).constData(), QFile::encodeName(neuesBackup).constData()) != 0 &&
            !QFile::copy(target, neuesBackup))
            throw EWriteError(QStringLiteral("Sicherungskopie %1 kann nicht angelegt werden").arg(backup));
        Ersetze(neuesBackup, backup);
    }
    Ersetze(temp, target);
}

std::unique_ptr<TGPBitmap> ReadLayoutPreviewImage(const QString& FileName)
{
    const QImage bild = ReadThumbnail(FileName);
    try {
        return bild.isNull() ? nullptr : std::make_unique<TGPBitmap>(bild);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Runs on the open dialog's worker too: what runs out of memory there shows the stock picture.
void ReadLayoutThumbnail(TImageFileInfo* FileInfo)
{
    try {
        const QImage bild = ReadThumbnail(FileInfo->FullFileName());
        if (bild.isNull()) {
            FileInfo->SetImage(nullptr, bfisNoImage);
            return;
        }
        QImage kachel(150, 150, QImage::Format_ARGB32);
        kachel.fill(0x00FFFFFF);
        const QImage passend = bild.scaled(150, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&kachel);
        painter.drawImage((150 - passend.width()) / 2, (150 - passend.height()) / 2, passend);
        painter.end();
        FileInfo->SetImage(new TGPBitmap(kachel), bfisCreated);
    } catch (const std::bad_alloc&) {
        FileInfo->SetImage(nullptr, bfisNoImage);
    }
}

// ---------------------------------------------------------------- open and save of the document

TLayoutDatei::TLayoutDatei(TTGALayout* Layout, TFelder* Felder)
    : GeladeneVersion(CurrentFileVersion), GeladeneSubVersion(CurrentSubVersion), FLayout(Layout), FFelder(Felder)
{}

void TLayoutDatei::SetName(const QString& FileName)
{
    const QFileInfo info(FileName);
    AktLayoutName = info.completeBaseName();
    AktLayoutPfad = info.path() + u'/' + AktLayoutName;
}

void TLayoutDatei::ClearDocument()
{
    if (OnClearDocument)
        OnClearDocument();
    FFelder->ClearList();
    FLayout->Clear();
    ImageCache().Clear();
}

bool TLayoutDatei::LoadLayout(const QString& Name)
{
    QString fileName;
    if (Name.isEmpty()) {
        fileName = OnOpenDialog ? OnOpenDialog() : QString();
        if (fileName.isEmpty())
            return false;
    } else {
        fileName = LayoutDateiName(Name, LayoutOrdner);
    }
    Loading = true;
    ClearDocument();
    SetName(fileName);
    int32_t version = 0, subVersion = 0;
    const TLayoutLesung lesung = ReadLayoutFile(fileName, FLayout, FFelder, version, subVersion);
    const bool gelesen = lesung == llGelesen;
    switch (lesung) {
    case llKeineLayoutDatei:
    case llNeuereVersion: {
        const QString grund = lesung == llKeineLayoutDatei
            ? QStringLiteral("Die angegebene Datei ist keine Layoutdatei des Tagoras!")
            : QStringLiteral("Die Datei wurde von einer höheren Programmversion erzeugt!");
        Meldung(OnMeldung, QStringLiteral("Falsche Layout-Version"),
                {QStringLiteral("Die angegebene Datei kann nicht verarbeitet werden!"), QString(), grund});
        break;
    }
    // A layout root its reader refuses (a label of a size no label has, a cut-off record) is a damaged file,
    // whatever its version: the message says so rather than blaming the version.
    case llLeseFehler:
    case llAusnahme: MeldeLesefehler(OnMeldung); break;
    default: break;
    }
    // Parts that would have broken the document were left out; the rest is open.
    if (gelesen && FFelder->Beschaedigt())
        MeldeLesefehler(OnMeldung);
    if (gelesen) {
        GeladeneVersion = version;
        GeladeneSubVersion = subVersion;
        FLayout->SetAktZaehler();
        LayoutOrdner = QFileInfo(fileName).path();
        if (OnAddToHistory)
            OnAddToHistory(fileName);
    } else {
        // A document that was not read is the empty default one, without a name and of the current version.
        FLayout->SetDefault();
        FLayout->SetEtikett(true);
        FLayout->Clear();
        FFelder->ClearList();
        GeladeneVersion = CurrentFileVersion;
        GeladeneSubVersion = CurrentSubVersion;
        AktLayoutName.clear();
        AktLayoutPfad.clear();
        if (lesung != llNichtGeoeffnet && OnRemoveFromHistory)
            OnRemoveFromHistory(fileName);
    }
    // The layout's printer, where it is installed, and its orientation.
    TPrinter* printer = SharedPrinter();
    if (printer->PrinterFound(FLayout->Drucker()))
        printer->SetPrinterName(FLayout->Drucker());
    printer->SetOrientation(TPrinterOrientation(FLayout->GetOrientation()));
    LayoutModified = false;
    Loading = false;
    if (OnGeladen)
        OnGeladen(gelesen);
    return gelesen;
}

bool TLayoutDatei::SaveLayout(bool SaveAs)
{
    QString target = AktLayoutPfad + QStringLiteral(".tgl");
    const bool alt = GeladeneVersion < 22;
    if (!SaveAs && !AktLayoutName.isEmpty() && alt && OnAlteVersion) {
        const int antwort = OnAlteVersion(target);
        if (antwort == 3)
            return false;
        if (antwort == 2)
            SaveAs = true;
    }
    if (SaveAs || AktLayoutName.isEmpty()) {
        QString gewaehlt;
        for (;;) {
            if (!OnSaveDialog)
                return false;
            const QString ordner =
                LayoutOrdner.isEmpty() || LayoutOrdner.endsWith(u'/') ? LayoutOrdner : LayoutOrdner + u'/';
            gewaehlt =
                OnSaveDialog(AktLayoutName.isEmpty() ? QString() : ordner + AktLayoutName + QStringLiteral(".tgl"));
            if (gewaehlt.isEmpty())
                return false;
            if (!alt || gewaehlt != target || !OnAlteVersion)
                break;
            const int antwort = OnAlteVersion(target);
            if (antwort == 1)
                break;
            if (antwort == 3)
                return false;
        }
        SetName(gewaehlt);
        LayoutOrdner = QFileInfo(gewaehlt).path();
        target = AktLayoutPfad + QStringLiteral(".tgl");
    }
    GlobalStrukturen->ResetUsed();
    FLayout->UpdateUsedResources();
    FFelder->UpdateUsedResources();
    TTGALayout* layout = FLayout;
    const QByteArray bytes =
        WriteLayoutBytes(FLayout, FFelder, [layout](TMyGraphics* Graphics) { PaintLayoutThumbnail(layout, Graphics); });
    ReplaceLayoutFile(AktLayoutPfad, bytes, GlobalOptionen && GlobalOptionen->FBackupFile);
    // Only a file that is in place whole counts as saved.
    LayoutModified = false;
    GeladeneVersion = CurrentFileVersion;
    GeladeneSubVersion = CurrentSubVersion;
    if (OnAddToHistory)
        OnAddToHistory(target);
    return true;
}
