// Code pages of texts from other programs (RTF, old files): bytes to text by Windows code page number.
#pragma once

#include <QByteArray>
#include <QString>

// Bytes in the code page (1250, 1251, 932, 65001, ...); unknown pages are read as Windows-1252.
QString DecodeCodePage(const QByteArray& bytes, int codePage);
// Our own tables of the single-byte Windows pages 1250, 1251, 1253, 1254 and 1257, for a Qt that lacks
// them; false for any other page.
[[nodiscard]] bool DecodeWithOwnTable(const QByteArray& bytes, int codePage, QString& text);
// The code page of an RTF or font character set number (204 Cyrillic, 238 Central European, ...);
// defaultCodePage for the ANSI, default and symbol sets and unknown numbers.
int CodePageOfCharset(int charset, int defaultCodePage);
