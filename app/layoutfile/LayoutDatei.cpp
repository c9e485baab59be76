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
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/RegularFile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "variables/Seriendruck.h"
#include "variables/Variablen.h"
#include "workspace/printing/PreviewImage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// Writes Bytes through the program's file writer over Ziel; Zwischen runs once the new content is written
// and before it replaces Ziel. On failure Ziel is untouched, nothing is left beside it, and the cause is
// raised as ELayoutNichtGespeichert for Angezeigt (OldFileKept: there was a file).
void SchreibeUndErsetze(const QString& Ziel, const QByteArray& Bytes, bool OldFileKept, const QString& Angezeigt,
                        const std::function<void(const QString& Temp)>& Zwischen)
{
    try {
        TFileWriter datei(Ziel);
        datei.WriteBuffer(Bytes.constData(), Bytes.size());
        if (Zwischen)
            Zwischen(datei.TempFileName());
        datei.Commit();
    } catch (const EFileWriteError& e) {
        // The file itself was found writable before: a refusal is the folder's.
        throw ELayoutNichtGespeichert(Angezeigt, FileErrorCause(e.ErrorCode(), TWriteRefusal::Folder), OldFileKept);
    }
}

// The second names of a backup being made ("Name-<process>-<n>.~tgbak") that a killed save left: those of
// a process that runs no more go (they are links to an old version, or a copy of it).
void EntferneVerwaisteSicherungen(const QString& TargetPfad)
{
    const QFileInfo ziel(TargetPfad);
    const QString praefix = ziel.fileName() + u'-';
    const QDir ordner = ziel.absoluteDir();
    for (const QString& name : ordner.entryList({praefix + QStringLiteral("*.~tgbak")}, QDir::Files | QDir::Hidden)) {
        const QStringList teile = name.mid(praefix.size()).chopped(7).split(u'-');
        bool zahl = false, nummer = false;
        const qlonglong prozess = teile.value(0).toLongLong(&zahl);
        (void)teile.value(1).toLongLong(&nummer);
        if (teile.size() != 2 || !zahl || !nummer || prozess <= 0 || prozess == ::getpid())
            continue;
        if (::kill(pid_t(prozess), 0) != 0 && errno == ESRCH)
            ::unlink(EncodeFileName(ordner.filePath(name)).constData());
    }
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
    QString datei = Name;
    if (!Name.contains(u'/')) {
        QString ordner = LayoutOrdner;
        if (!ordner.isEmpty() && !ordner.endsWith(u'/'))
            ordner += u'/';
        datei = ordner + Name;
    }
    const auto da = [](const QString& Datei) {
        struct stat st {};
        return ::lstat(EncodeFileName(Datei).constData(), &st) == 0;
    };
    const QString layout = datei + QStringLiteral(".tgl");
    if (!Name.isEmpty() && !datei.endsWith(QStringLiteral(".tgl")) && !da(datei) && da(layout))
        return layout;
    return datei;
}

TLayoutStand LayoutStandOf(const QString& Datei)
{
    struct stat st {};
    TLayoutStand stand;
    if (::stat(EncodeFileName(Datei).constData(), &st) != 0)
        return stand;
    stand.Da = true;
    stand.Geraet = uint64_t(st.st_dev);
    stand.Knoten = uint64_t(st.st_ino);
    stand.Groesse = int64_t(st.st_size);
    stand.ZeitNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return stand;
}

ELayoutGeaendert::ELayoutGeaendert(const QString& Datei)
    : Exception(QStringLiteral("Die Datei %1 wurde geändert, seit sie geöffnet oder gespeichert wurde.").arg(Datei)),
      Datei(Datei)
{}

TLayoutLesung ReadLayoutFile(const QString& FileName, TTGALayout* Layout, TFelder* Felder, int32_t& Version,
                             int32_t& SubVersion, QString* Grund)
{
    Version = SubVersion = 0;
    std::unique_ptr<TFileStream> stream;
    try {
        stream = std::make_unique<TFileStream>(FileName, fmOpenRead);
    } catch (const Exception& e) {
        if (Grund)
            *Grund = e.Message();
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

ELayoutNichtGespeichert::ELayoutNichtGespeichert(const QString& Datei, const QString& Grund, bool AlteDatei)
    : EWriteError(QStringLiteral("Die Datei %1 kann nicht gespeichert werden: %2").arg(Datei, Grund)), Datei(Datei),
      Grund(Grund), AlteDatei(AlteDatei)
{}

QStringList ELayoutNichtGespeichert::Zeilen() const
{
    return {QStringLiteral("Das Layout konnte nicht gespeichert werden:"), ShortenMiddle(Datei),
            QStringLiteral("Grund: ") + Grund, QString(),
            AlteDatei ? QStringLiteral("Die bisherige Datei ist unverändert.")
                      : QStringLiteral("Es wurde keine Datei angelegt."),
            QStringLiteral("Ihre Änderungen sind noch da: Speichern Sie das Layout mit "
                           "\"Datei → Speichern unter ...\" an einem anderen Ort.")};
}

void ReplaceLayoutFile(const QString& TargetPfad, const QByteArray& Bytes, bool Backup)
{
    WriteLayoutFile(TargetPfad + QStringLiteral(".tgl"), Bytes, Backup);
}

void WriteLayoutFile(const QString& Datei, const QByteArray& Bytes, bool Backup, const TLayoutStand* Erwartet,
                     TLayoutStand* Neu)
{
    const QString& angezeigt = Datei;
    // The backup of Name.tgl is Name.tgbak; a name too long for that is cut short.
    const QString basis = Datei.endsWith(QStringLiteral(".tgl")) ? Datei.chopped(4) : Datei;
    // A link is kept a link: the file it points to gets the new text.
    const QString ziel = FollowLinks(angezeigt);
    struct stat alt {};
    const QByteArray zielName = EncodeFileName(ziel);
    const bool da = ::stat(zielName.constData(), &alt) == 0;
    if (da) {
        if (!S_ISREG(alt.st_mode))
            throw ELayoutNichtGespeichert(angezeigt, QStringLiteral("Unter diesem Namen steht keine gewöhnliche Datei."),
                                          true);
        // Read-only is respected by everyone, also by an administrator who could write it.
        const bool beschreibbar = (alt.st_mode & 0222) != 0 && ::access(zielName.constData(), W_OK) == 0;
        if (!beschreibbar)
            throw ELayoutNichtGespeichert(angezeigt,
                                          errno == EROFS ? FileErrorCause(EROFS)
                                                         : QStringLiteral("Die Datei ist schreibgeschützt."),
                                          true);
        // Replaced by a new file, another user's layout would become the user's own.
        if (alt.st_uid != ::geteuid() && ::geteuid() != 0)
            throw ELayoutNichtGespeichert(angezeigt, QStringLiteral("Die Datei gehört einem anderen Benutzer."), true);
    }
    // The old file stays in place until the new one replaces it in one step; the backup is a second
    // name for the old file, so no moment leaves the layout without a whole file.
    const QString zweiterName = FitLastPart(basis, 40);
    const auto sicherung = [&](const QString& Temp) {
        // Right before the old file is replaced: it is still the one the document was read from or saved
        // to last. One that is gone is not missed.
        if (Erwartet) {
            const TLayoutStand jetzt = LayoutStandOf(ziel);
            if (jetzt.Da && jetzt != *Erwartet)
                throw ELayoutGeaendert(angezeigt);
        }
        if (Neu)
            *Neu = LayoutStandOf(Temp);
        if (!Backup || !da)
            return;
        static std::atomic<int> zaehler{0};
        const QString backup = FitLastPart(basis, 6) + QStringLiteral(".tgbak");
        const QString neuesBackup =
            zweiterName + QStringLiteral("-%1-%2.~tgbak").arg(::getpid()).arg(zaehler.fetch_add(1));
        const QByteArray neu = EncodeFileName(neuesBackup);
        // A file system without hard links gets a copy, written as every file is.
        const auto kopie = [&] {
            try {
                WriteWholeFile(neuesBackup, LoadRegularFile(ziel, std::numeric_limits<int64_t>::max()));
                return true;
            } catch (const EFileWriteError& e) {
                errno = e.ErrorCode();
            } catch (const Exception&) {
                errno = EIO;
            }
            return false;
        };
        if ((::link(zielName.constData(), neu.constData()) != 0 && !kopie()) ||
            std::rename(neu.constData(), EncodeFileName(backup).constData()) != 0) {
            const int fehler = errno;
            ::unlink(neu.constData());
            throw ELayoutNichtGespeichert(
                angezeigt, QStringLiteral("Die Sicherungskopie %1 kann nicht angelegt werden. %2")
                               .arg(ShortenMiddle(backup), FileErrorCause(fehler, TWriteRefusal::Folder)),
                true);
        }
        // Where the backup was that very file already (another program saved it a moment before), the
        // rename leaves both names: the second goes.
        ::unlink(neu.constData());
    };
    // What saves of this layout that were killed left behind goes first, so that it cannot fill the disk
    // this save needs.
    (void)RemoveStaleTempFiles(ziel);
    EntferneVerwaisteSicherungen(zweiterName);
    SchreibeUndErsetze(ziel, Bytes, da, angezeigt, sicherung);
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
    } catch (const std::exception&) {
        // Out of memory, or a name that is no regular file (a FIFO, a link to a device, a file gone):
        // the tile keeps its stock picture.
        FileInfo->SetImage(nullptr, bfisNoImage);
    }
}

// ---------------------------------------------------------------- open and save of the document

QStringList AnderswoOffenZeilen(const QString& Datei)
{
    return {QStringLiteral("Dieses Layout ist auch in einem anderen Fenster oder Programm geöffnet:"),
            ShortenMiddle(DisplayFileName(Datei)), QString(),
            QStringLiteral("Was dort gespeichert wird, ersetzen Sie beim Speichern nicht ungefragt: Das"),
            QStringLiteral("Programm fragt dann, ob Sie überschreiben oder unter einem anderen Namen speichern.")};
}

TLayoutDatei::TLayoutDatei(TTGALayout* Layout, TFelder* Felder)
    : GeladeneVersion(CurrentFileVersion), GeladeneSubVersion(CurrentSubVersion), FLayout(Layout), FFelder(Felder)
{}

TLayoutDatei::~TLayoutDatei() { GibMarkeFrei(); }

bool TLayoutDatei::Markiere(const QString& Datei)
{
    GibMarkeFrei();
    // In the user's runtime folder, named after the file's whole path: reading a layout writes nothing
    // beside it.
    QString ordner = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir())
        ordner = QDir::tempPath() + QStringLiteral("/tagora-%1").arg(::geteuid());
    ordner += QStringLiteral("/tagora-offen");
    const QByteArray ordnerName = EncodeFileName(ordner);
    (void)::mkdir(EncodeFileName(QFileInfo(ordner).path()).constData(), 0700);
    (void)::mkdir(ordnerName.constData(), 0700);
    struct stat eigen {};
    if (::lstat(ordnerName.constData(), &eigen) != 0 || !S_ISDIR(eigen.st_mode) || eigen.st_uid != ::geteuid())
        return false;
    const QByteArray pfad = EncodeFileName(QDir::cleanPath(QDir::current().absoluteFilePath(FollowLinks(Datei))));
    const QString marke = ordner + u'/' +
        QString::fromLatin1(QCryptographicHash::hash(pfad, QCryptographicHash::Sha1).toHex()) +
        QStringLiteral(".offen");
    const QByteArray markeName = EncodeFileName(marke);
    // A releasing holder may remove the mark the instant it is taken: then once more.
    for (int versuch = 0; versuch < 3; ++versuch) {
        const int fd = ::open(markeName.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0)
            return false; // no room for the mark: the layout opens without it
        const bool anderswo = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        struct stat offen {}, benannt {};
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0 && ::fstat(fd, &offen) == 0 && S_ISREG(offen.st_mode) &&
            ::lstat(markeName.constData(), &benannt) == 0 && offen.st_dev == benannt.st_dev &&
            offen.st_ino == benannt.st_ino) {
            FMarke = marke;
            FMarkeHandle = fd;
            return anderswo;
        }
        ::close(fd);
    }
    return false;
}

void TLayoutDatei::GibMarkeFrei()
{
    if (FMarkeHandle < 0)
        return;
    // The last holder takes the mark away.
    if (::flock(FMarkeHandle, LOCK_EX | LOCK_NB) == 0)
        ::unlink(EncodeFileName(FMarke).constData());
    ::close(FMarkeHandle);
    FMarkeHandle = -1;
    FMarke.clear();
}

void TLayoutDatei::SetName(const QString& FileName)
{
    AktLayoutDatei = FileName;
    const qsizetype slash = FileName.lastIndexOf(u'/');
    const QString ordner = slash < 0 ? QStringLiteral(".") : FileName.left(std::max<qsizetype>(slash, 1));
    const QString name = FileName.mid(slash + 1);
    AktLayoutName = name.endsWith(QStringLiteral(".tgl")) ? name.chopped(4) : name;
    AktLayoutPfad = (ordner == u'/' ? QString() : ordner) + u'/' + AktLayoutName;
}

void TLayoutDatei::ClearDocument()
{
    GibMarkeFrei();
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
    QString nichtGeoeffnet;
    // Taken before the read: a file replaced while it is read makes the next save ask rather than not.
    const TLayoutStand stand = LayoutStandOf(fileName);
    const TLayoutLesung lesung = ReadLayoutFile(fileName, FLayout, FFelder, version, subVersion, &nichtGeoeffnet);
    const bool gelesen = lesung == llGelesen;
    switch (lesung) {
    // A FIFO, a device or a file without read rights under a layout's name (a recent file, a name chosen
    // in the open dialog): said at once, and nothing waits for it. A file that is not there is left to the
    // callers, which say so in their own words.
    case llNichtGeoeffnet:
        if (QFileInfo::exists(fileName))
            Meldung(OnMeldung, QStringLiteral("Layout nicht geöffnet"),
                    {QStringLiteral("Die Layoutdatei kann nicht geöffnet werden:"), ShortenMiddle(fileName), QString(),
                     nichtGeoeffnet});
        break;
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
        FStandDatei = fileName;
        FStand = stand;
        if (Markiere(fileName) && OnAnderswoOffen)
            OnAnderswoOffen(fileName);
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
        AktLayoutDatei.clear();
        FStandDatei.clear();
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
    QString target = AktLayoutDatei.isEmpty() ? AktLayoutPfad + QStringLiteral(".tgl") : AktLayoutDatei;
    const bool alt = GeladeneVersion < 22;
    if (!SaveAs && !AktLayoutName.isEmpty() && alt && OnAlteVersion) {
        const int antwort = OnAlteVersion(target);
        if (antwort == 3)
            return false;
        if (antwort == 2)
            SaveAs = true;
    }
    // A save that fails leaves the document as it was, under its old name.
    const QString altName = AktLayoutName, altPfad = AktLayoutPfad, altDatei = AktLayoutDatei,
                  altOrdner = LayoutOrdner;
    const auto zurueck = [&] {
        AktLayoutName = altName;
        AktLayoutPfad = altPfad;
        AktLayoutDatei = altDatei;
        LayoutOrdner = altOrdner;
    };
    // A file chosen in the save dialog was confirmed there; the open one must still be what was read.
    bool pruefen = true;
    if (SaveAs || AktLayoutName.isEmpty()) {
        pruefen = false;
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
        // A name without any extension is a layout's; one with another keeps it, as the dialog confirmed it.
        if (!gewaehlt.mid(gewaehlt.lastIndexOf(u'/') + 1).contains(u'.'))
            gewaehlt += QStringLiteral(".tgl");
        SetName(gewaehlt);
        LayoutOrdner = QFileInfo(gewaehlt).path();
        target = gewaehlt;
    }
    GlobalStrukturen->ResetUsed();
    FLayout->UpdateUsedResources();
    FFelder->UpdateUsedResources();
    TTGALayout* layout = FLayout;
    const QByteArray bytes =
        WriteLayoutBytes(FLayout, FFelder, [layout](TMyGraphics* Graphics) { PaintLayoutThumbnail(layout, Graphics); });
    for (;;) {
        try {
            TLayoutStand neu;
            WriteLayoutFile(target, bytes, GlobalOptionen && GlobalOptionen->FBackupFile,
                            pruefen && target == FStandDatei ? &FStand : nullptr, &neu);
            if (target != FStandDatei)
                (void)Markiere(target);
            FStandDatei = target;
            FStand = neu;
            break;
        } catch (const ELayoutGeaendert&) {
            // Another window or program saved the file since: its work is not replaced unasked.
            const int antwort = OnGeaendert ? OnGeaendert(target) : 3;
            if (antwort == 1) {
                pruefen = false;
                continue;
            }
            zurueck();
            return antwort == 2 && SaveLayout(true);
        } catch (const ELayoutNichtGespeichert& e) {
            zurueck();
            Meldung(OnMeldung, SLayoutNichtGespeichert, e.Zeilen());
            return false;
        }
    }
    // Only a file that is in place whole counts as saved.
    LayoutModified = false;
    GeladeneVersion = CurrentFileVersion;
    GeladeneSubVersion = CurrentSubVersion;
    if (OnAddToHistory)
        OnAddToHistory(target);
    return true;
}
