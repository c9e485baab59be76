// File and folder routines shared by the whole program: name parts, copies without overwriting,
// folder copies with progress, UTF-16 text files and text files in the ANSI code page.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

// The file name without its folder and without everything from its last dot on.
QString ExtractFileBaseName(const QString& FileName);
// FileName with its extension (from the last dot of the name part) replaced by NewExt, which carries its own dot.
QString ReplaceFileExt(const QString& FileName, const QString& NewExt);
bool IsDirectory(const QString& Path);
// Copies Source over Target through TFileWriter, so a failed copy never leaves a cut file or destroys the
// one it was meant to replace. Raises EFOpenError for the source and EFileWriteError for the target.
void CopyFileReplacing(const QString& Source, const QString& Target);
// Copies SourceFile into DestFolder under a free name (Bild.png, Bild1.png, Bild2.png …). UsedName gets the
// name of the copy without folder; the result tells whether a number had to be added.
// Raises EFOpenError when the source cannot be read and EFileWriteError when the copy cannot be written.
bool CopyFileUnique(const QString& SourceFile, const QString& DestFolder, QString& UsedName);
// The same for a file the user chose: read first through the one reader, so that only a regular file of at
// most MaxBytes is copied; anything else raises EFOpenError naming it and why, and nothing is written.
bool CopyFileUnique(const QString& SourceFile, const QString& DestFolder, QString& UsedName, int64_t MaxBytes);
// Copies every file of SourceFolder matching Mask (hidden ones included) into DestFolder, overwriting
// (KeepExisting: only where DestFolder has nothing of that name, not even a link), and advances the shared
// progress line once per file. A file that cannot be copied is skipped; the result is the number of files
// that could not be copied.
int32_t CopyFolderFiles(const QString& SourceFolder, const QString& DestFolder, const QString& Mask,
                        bool KeepExisting = false);
// The UTF-16LE text after the file's first two bytes. Raises EFOpenError when the file cannot be opened.
QString ReadWideTextFile(const QString& FileName);
// Writes Text with CR LF line ends and a final line break in code page 1252, replacing the file
// through TFileWriter. Raises EFileWriteError when the file cannot be written.
void SaveTextToFile(const QString& Text, const QString& FileName);
// Drives are not addressed by letters here, so the bus type is never known: 0.
int32_t DriveBusType(QChar Drive);
bool IsUsbDrive(QChar Drive);
