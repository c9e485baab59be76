// The JPEG files behind pictures drawn into a PDF. Qt's PDF engine writes a picture without alpha as a JPEG
// of its own (quality 94), even when the picture is a JPEG file that nothing changed: a second loss, and
// often more bytes than the file. Drawing such a picture remembers what Qt will write for it beside the
// file's bytes; after the job the PDF printer's compaction puts the file's bytes in place of Qt's.
//
// Only a picture drawn whole, at the file's own size, with its pixels as decoded, and of one or three
// components (grey or colour, not CMYK) is remembered. Safe to call from any thread.
#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// The number of colour components of a baseline or progressive JPEG file and its size; nullopt when the
// file holds no frame header.
struct TJpegFrame {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Components = 0;
};
std::optional<TJpegFrame> ReadJpegFrame(const QByteArray& Jpeg);

// Remembers Jpeg as the source of Drawn, the image handed to a PDF painter (a no-op when Jpeg is not of
// Drawn's size or has four components). Each image is encoded once per job, however often it is drawn.
void RememberPdfJpegSource(const QImage& Drawn, const QByteArray& Jpeg);

// The file behind the JPEG bytes Qt wrote for a remembered picture, or nullopt.
std::optional<QByteArray> PdfJpegSourceOf(const QByteArray& QtJpeg);

// Forgets every remembered picture (at the start and the end of a PDF job).
void ForgetPdfJpegSources();
