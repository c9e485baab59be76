// SysUtils paths: file-name parts and the file operations of the runtime.
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the system says of the file under FileName (links followed); false where there is none.
bool StatOf(const QString& FileName, struct stat& Info)
{
    // A failure of stat for any reason, such as a directory that may not be searched, also counts
    // as no file.
    return !FileName.isEmpty() && ::stat(EncodeFileName(FileName).constData(), &Info) == 0;
}

// Strips all trailing separators but leaves at least one character, so "a//" becomes "a" and "/"
// stays the root.
QString DeleteTrailingSep(QString S)
{
    while (S.size() > 1 && (S.endsWith(QLatin1Char('/')) || S.endsWith(QLatin1Char('\\'))))
        S.chop(1);
    return S;
}

bool IsPathSep(QChar C) { return C == QLatin1Char('/') || C == QLatin1Char('\\'); }

// The -1 for "none" is relied on: callers add 1 and get an empty path part and the whole text as
// file name.
qsizetype LastSeparator(const QString& S)
{
    for (qsizetype i = S.size() - 1; i >= 0; --i)
        if (IsPathSep(S[i]))
            return i;
    return -1;
}

// The search ends at a separator, so the dot in "a.b/c" is no extension. A leading dot counts:
// ".profile" is all extension.
qsizetype ExtensionDot(const QString& S)
{
    for (qsizetype i = S.size() - 1; i >= 0; --i) {
        if (S[i] == QLatin1Char('.'))
            return i;
        if (IsPathSep(S[i]))
            return -1;
    }
    return -1;
}

} // namespace

QString ExtractFilePath(const QString& FileName) { return FileName.left(LastSeparator(FileName) + 1); }

QString ExtractFileDir(const QString& FileName)
{
    qsizetype i = LastSeparator(FileName);
    // Drops the separator itself unless it is the root or follows another one: "/a/b" gives "/a",
    // but "/a" gives "/".
    if (i > 0 && !IsPathSep(FileName[i - 1]))
        --i;
    return FileName.left(i + 1);
}

QString ExtractFileName(const QString& FileName) { return FileName.mid(LastSeparator(FileName) + 1); }

QString ExtractFileExt(const QString& FileName)
{
    const qsizetype dot = ExtensionDot(FileName);
    return dot < 0 ? QString() : FileName.mid(dot);
}

QString ChangeFileExt(const QString& FileName, const QString& Ext)
{
    const qsizetype dot = ExtensionDot(FileName);
    // Ext is appended as it stands and must bring its own dot; an empty Ext removes the extension.
    return (dot < 0 ? FileName : FileName.left(dot)) + Ext;
}

QString IncludeTrailingPathDelimiter(const QString& Path)
{
    if (!Path.isEmpty() && IsPathSep(Path.back()))
        return Path;
    return Path + QLatin1Char('/');
}

QString ExcludeTrailingPathDelimiter(const QString& Path)
{
    // Takes off one separator only, and even the root: "/" becomes empty.
    if (!Path.isEmpty() && IsPathSep(Path.back()))
        return Path.left(Path.size() - 1);
    return Path;
}

bool FileExists(const QString& FileName)
{
    // Qt resources live inside the program, where stat cannot see them.
    if (IsQtResource(FileName))
        return QFileInfo(FileName).isFile();
    struct stat info {};
    return StatOf(FileName, info) && !S_ISDIR(info.st_mode);
}

bool DirectoryExists(const QString& Dir)
{
    if (IsQtResource(Dir))
        return QFileInfo(Dir).isDir();
    struct stat info {};
    return StatOf(Dir, info) && S_ISDIR(info.st_mode);
}

bool ForceDirectories(const QString& Dir)
{
    if (Dir.isEmpty())
        return false;
    const QString d = DeleteTrailingSep(Dir);
    // The path is looked at again afterwards, so true means that a directory is really there.
    return QDir().mkpath(d) && QFileInfo(d).isDir();
}

bool DeleteFile(const QString& FileName)
{
    // unlink removes the name itself: for a symbolic link the link goes and its target stays.
    return !FileName.isEmpty() && ::unlink(EncodeFileName(FileName).constData()) == 0;
}

bool RenameFile(const QString& OldName, const QString& NewName)
{
    // QFile::rename does not overwrite: an existing NewName makes it fail.
    return !OldName.isEmpty() && !NewName.isEmpty() && QFile::rename(OldName, NewName);
}

int64_t FileSizeOf(const QString& FileName)
{
    if (IsQtResource(FileName))
        return QFileInfo(FileName).isFile() ? QFileInfo(FileName).size() : -1;
    struct stat info {};
    // -1 stands for both a missing file and a directory, so 0 means an empty file.
    return StatOf(FileName, info) && !S_ISDIR(info.st_mode) ? int64_t(info.st_size) : -1;
}

QString PathDelim() { return QStringLiteral("/"); }
