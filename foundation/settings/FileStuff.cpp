/*
 * Splits file names, copies single files and whole folders, and reads and writes text files. Each
 * copy goes through a TFileWriter that is committed only once the source has been read to its end.
 * CopyFileUnique first looks for a name not yet taken in the target folder, while CopyFolderFiles
 * keeps the names and calls CopyFileReplacing file by file, counting failures instead of stopping.
 * Failures of a single copy reach the caller as exceptions.
 */
#include "foundation/settings/FileStuff.h"

#include "foundation/settings/UiHooks.h"
#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/RegularFile.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>

#include <sys/stat.h>

namespace {

// Windows masks: "*.*" matches every name, also names without a dot.
QString MaskToFilter(const QString& Mask) { return Mask == QLatin1String("*.*") ? QStringLiteral("*") : Mask; }

} // namespace

// Only the last dot counts: "archive.tar.gz" gives "archive.tar", a name without a dot comes back
// whole, and ".profile" gives an empty string.
QString ExtractFileBaseName(const QString& FileName)
{
    const QString Name = ExtractFileName(FileName);
    const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
    return Dot < 0 ? Name : Name.left(Dot);
}

QString ReplaceFileExt(const QString& FileName, const QString& NewExt)
{
    // The old extension is cut off by its length: "Bild.png" with ".jpg" keeps 8 - 4 = 4
    // characters and becomes "Bild.jpg". A name without an extension just gets NewExt appended.
    const QString Ext = ExtractFileExt(FileName);
    return FileName.left(FileName.size() - Ext.size()) + NewExt;
}

bool IsDirectory(const QString& Path) { return !Path.isEmpty() && QFileInfo(Path).isDir(); }

void CopyFileReplacing(const QString& Source, const QString& Target)
{
    QFile In(Source);
    // The source is checked and opened before the writer exists, so a missing source or a folder
    // raises without the target being touched.
    if (!QFileInfo(Source).isFile() || !In.open(QIODevice::ReadOnly))
        throw EFOpenError(RtlFmt(RtlMsg::SFOpenError, {Source}));
    TFileWriter Out(Target);
    char Buffer[64 * 1024];
    for (;;) {
        const qint64 N = In.read(Buffer, sizeof(Buffer));
        // A read error must not pass for the end of the file, or a shortened copy would be
        // committed.
        if (N < 0)
            throw EFOpenError(RtlFmt(RtlMsg::SFOpenError, {Source}));
        if (N == 0)
            break;
        Out.WriteBuffer(Buffer, N);
    }
    // An exception in the loop skips this step, so the target is replaced only by a complete copy.
    Out.Commit();
}

namespace {

// A free name for Name in Folder (Bild.png, Bild1.png, Bild2.png …); N tells how many were taken.
QString FreeNameIn(const QString& Folder, const QString& Name, int32_t& N)
{
    const QString Base = ExtractFileBaseName(Name);
    const QString Ext = ExtractFileExt(Name);
    QString Candidate = Name;
    N = 0;
    // A folder of that name blocks the name as well as a file does.
    while (QFileInfo::exists(Folder + Candidate) && N < INT_MAX) {
        ++N;
        Candidate = Base + QString::number(N) + Ext;
    }
    return Candidate;
}

} // namespace

bool CopyFileUnique(const QString& SourceFile, const QString& DestFolder, QString& UsedName)
{
    const QString Folder = IncludeTrailingPathDelimiter(DestFolder);
    int32_t N = 0;
    const QString Candidate = FreeNameIn(Folder, ExtractFileName(SourceFile), N);
    CopyFileReplacing(SourceFile, Folder + Candidate);
    UsedName = Candidate;
    return N > 0;
}

bool CopyFileUnique(const QString& SourceFile, const QString& DestFolder, QString& UsedName, int64_t MaxBytes)
{
    // Reading comes before the search for a name: a source that is refused leaves the target
    // folder as it was.
    const QByteArray Bytes = LoadRegularFile(SourceFile, MaxBytes);
    const QString Folder = IncludeTrailingPathDelimiter(DestFolder);
    int32_t N = 0;
    const QString Candidate = FreeNameIn(Folder, ExtractFileName(SourceFile), N);
    TFileWriter Out(Folder + Candidate);
    Out.WriteBuffer(Bytes.constData(), Bytes.size());
    Out.Commit();
    UsedName = Candidate;
    return N > 0;
}

int32_t CopyFolderFiles(const QString& SourceFolder, const QString& DestFolder, const QString& Mask,
                        bool KeepExisting)
{
    // An empty name filter excludes nothing in QDir, so without this test an empty mask would copy
    // the whole folder.
    if (Mask.isEmpty())
        return 0;
    const QString Source = IncludeTrailingPathDelimiter(SourceFolder);
    const QString Dest = IncludeTrailingPathDelimiter(DestFolder);
    // Without QDir::System, sockets, pipes and device files are left out.
    const QDir Dir(Source, MaskToFilter(Mask), QDir::Name | QDir::IgnoreCase,
                   QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    int32_t Failed = 0;
    for (const QString& Name : Dir.entryList()) {
        ProgressOneStep();
        // A name taken in the target is the user's file (or link): never replaced then.
        struct stat there {};
        // lstat looks at the entry itself, so a link whose target is gone still counts as taken.
        if (KeepExisting && ::lstat(EncodeFileName(Dest + Name).constData(), &there) == 0)
            continue;
        try {
            CopyFileReplacing(Source + Name, Dest + Name);
        } catch (const Exception&) {
            ++Failed;
        }
    }
    return Failed;
}

QString ReadWideTextFile(const QString& FileName)
{
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    const int64_t Size = Stream.Size();
    // Two bytes or fewer hold no text after the skipped start.
    if (Size <= 2)
        return QString();
    Stream.Seek(2, soBeginning);
    const QByteArray Bytes = Stream.ReadBytes(Size - 2);
    // An odd last byte is dropped: a file of 7 bytes leaves 5, which make 2 characters.
    const qsizetype Count = Bytes.size() / 2;
    QString Text(Count, Qt::Uninitialized);
    const auto* B = reinterpret_cast<const uint8_t*>(Bytes.constData());
    // The low byte comes first whatever the machine's byte order: 0x41 0x00 gives "A".
    for (qsizetype I = 0; I < Count; ++I)
        Text[I] = QChar(char16_t(B[2 * I] | (B[2 * I + 1] << 8)));
    return Text;
}

void SaveTextToFile(const QString& Text, const QString& FileName)
{
    // Lines end at CR, LF or CR LF; every line, the last one too, is written with CR LF.
    QString Normalised;
    Normalised.reserve(Text.size() + Text.size() / 16 + 2);
    qsizetype I = 0;
    const qsizetype N = Text.size();
    while (I < N) {
        qsizetype Start = I;
        while (I < N && Text[I] != QLatin1Char('\r') && Text[I] != QLatin1Char('\n'))
            ++I;
        Normalised += QStringView(Text).mid(Start, I - Start);
        Normalised += QLatin1String("\r\n");
        // CR and then LF are skipped in one pass, so CR LF counts as one break. "a", CR LF, LF,
        // "b" becomes the three lines "a", "" and "b"; a text that already ends with a break gets
        // no second one, and an empty text writes no line.
        if (I < N && Text[I] == QLatin1Char('\r'))
            ++I;
        if (I < N && Text[I] == QLatin1Char('\n'))
            ++I;
    }
    const QByteArray Bytes = StringToAnsi(Normalised);
    WriteWholeFile(FileName, Bytes);
}

int32_t DriveBusType(QChar) { return 0; }

bool IsUsbDrive(QChar Drive) { return DriveBusType(Drive) == 7; }
