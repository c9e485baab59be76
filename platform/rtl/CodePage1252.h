// The ANSI code page of stored texts: Windows-1252.
#pragma once

#include <QByteArray>
#include <QString>

// Bytes 0x80..0x9F map to the 1252 table; the five undefined bytes map to the same code points (as the platform does).
QString AnsiToString(const QByteArray& Bytes);
QString AnsiToString(const char* Bytes, qsizetype Count);
// Characters outside the code page become '?'.
QByteArray StringToAnsi(const QString& Text);
// The byte of the code page for the character c, -1 when it has none.
int AnsiByteOf(char16_t c);
// True when every character of Text has a byte in the code page.
bool IsAnsiRepresentable(const QString& Text);
