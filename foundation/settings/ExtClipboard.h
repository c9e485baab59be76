// The program's clipboard: private formats holding whole memory streams, picture and metafile files
// copied in the file manager, and a private HTML-text format. Private formats are numbered as the
// platform numbers registered formats (from 0xC000 on) and travel as MIME types "application/x-kalto-…".
#pragma once

#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QMimeData;
class TMemoryStream;
class TStrings;

// Standard clipboard formats.
inline constexpr uint16_t CF_TEXT = 1;
inline constexpr uint16_t CF_BITMAP = 2;
inline constexpr uint16_t CF_METAFILEPICT = 3;
inline constexpr uint16_t CF_UNICODETEXT = 13;
inline constexpr uint16_t CF_ENHMETAFILE = 14;
inline constexpr uint16_t CF_HDROP = 15;

// The number of the private format of that name, the same for the same name (letter case ignored).
uint16_t RegisterClipboardFormat(const QString& Name);
// The MIME type under which a format travels; empty for an unknown number.
QString ClipboardFormatMimeType(uint16_t Format);

// The platform's clipboard over the desktop clipboard. Changes made between Open and Close are
// published at the last Close.
class TClipboard : public TObject {
public:
    TClipboard();
    ~TClipboard() override;
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    void Open();
    void Close();
    void Clear();
    bool HasFormat(uint16_t Format) const;
    // The bytes stored under Format; empty when there are none.
    QByteArray GetBuffer(uint16_t Format) const;
    // Replaces the content with Data under Format.
    void SetBuffer(uint16_t Format, const QByteArray& Data);
    QString AsText() const;
    void SetAsText(const QString& Text);

protected:
    // Adds Data under Format to what the clipboard holds.
    void PutFormat(uint16_t Format, const QByteArray& Data);
    const QMimeData* Current() const;

private:
    QMimeData* Pending();
    void Publish();
    int32_t FOpenCount = 0;
    std::unique_ptr<QMimeData> FPending;
};

class TExtClipboard : public TClipboard {
public:
    TExtClipboard();
    ~TExtClipboard() override;

    void SetMemoryStream(uint16_t Format, TMemoryStream* MemStream);
    bool GetMemoryStream(uint16_t Format, TMemoryStream* MemStream);
    void AddBuffer(uint16_t Format, const void* Buffer, int32_t Size);
    void ReadDroppedFiles(TStrings* List);
    bool GetGraphicFiles(TStrings* Files);
    bool GetMetaFiles(TStrings* Files);
    bool HasGraphic();
    bool HasGraphic(int32_t& FileCount);
    // A metafile (picture or enhanced) on the clipboard, or a file list with a metafile among its files.
    bool HasMetafile();
    bool HasMetafile(int32_t& FileCount);
    bool IsGraphicFile(const QString& FileName) const;
    bool IsMetaFile(const QString& FileName) const;
    void SetHtmlText(const QString& Value);
    void AddHtmlText(const QString& Value);
    QString GetHtmlText();

private:
    int32_t CountDroppedFiles(bool Meta);
    QString FGraphicExts;
    QString FMetaExts;
};

// The program-wide instance, made on first use.
TExtClipboard* ExtClipboard();
// "KLT: HTML-Text"
uint16_t HtmlClipboardFormat();
// Frees the program-wide instance (at shut-down).
void FreeExtClipboard();
