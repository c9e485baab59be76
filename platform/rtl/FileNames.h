// Names of files as the system keeps them are bytes, the program's names are QStrings. Names here are
// UTF-8, but one made elsewhere (an old archive, a Windows share, another machine) may hold bytes that
// are no UTF-8: Qt turns such a byte into U+FFFD, after which no name of the program's reaches the file,
// and QDir leaves the entry out. Qt 6 offers no hook to change how QFile encodes names.
//
// This pair carries every byte that is no UTF-8 in the QString as a lone low surrogate, U+DC80 to U+DCFF
// for the bytes 0x80 to 0xFF (as Python's "surrogateescape" does). No text of UTF-8 decodes to a lone
// surrogate, so the name turns back into the very bytes it came from, and valid UTF-8 reads as always.
// Every path the program hands the system goes through EncodeFileName; such a name cannot go through
// QFile, QFileInfo or QDir, which know nothing of the carried bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The name of the bytes Bytes: UTF-8, each byte that is no part of a valid UTF-8 sequence (overlong forms
// and encoded surrogates included) as U+DC00 plus the byte.
QString DecodeFileName(QByteArrayView Bytes);
// The bytes of Name for the system: UTF-8, each U+DC80..U+DCFF as its byte again. A lone surrogate of any
// other kind cannot have come from DecodeFileName and becomes U+FFFD.
QByteArray EncodeFileName(const QString& Name);
// Name for the eye: each carried byte as code page 1252 reads it, the Latin-1 of Windows, which is what
// old archives wrote ("M\xFCller" shows as "Müller"); the five bytes that code page leaves undefined show
// as U+FFFD. A name without carried bytes is returned as it is.
QString DisplayFileName(const QString& Name);
// Whether Name carries a byte that is no UTF-8.
bool CarriesRawBytes(const QString& Name);

// Path with every symbolic link of its last part followed (the folders above may be links too; the
// system follows those). A link that points nowhere names the file it would point to. ErrorCode, where
// given, gets the system's error number when a link cannot be read or there are too many (ELOOP).
QString FollowLinks(QString Path, int* ErrorCode = nullptr);

// The last part of Path shortened, a whole character at a time, so that it takes at most 255 bytes with
// ExtraBytes more: the name of a file made beside another (a temporary file, a backup) that adds to its
// name. The name, when it fits. The folders are kept as they are.
QString FitLastPart(const QString& Path, int ExtraBytes);

// Whether Name is a regular file, links followed: no folder, FIFO, socket or device.
bool IsRegularFile(const QString& Name);

// Whether Name is one of Qt's resources (":/…"), which only QFile and QFileInfo can reach.
inline bool IsQtResource(const QString& Name) { return Name.startsWith(u':'); }
