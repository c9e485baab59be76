// Compaction of the PDF files the "PDF-Datei" printer writes through Qt's PDF engine. Qt writes every glyph
// as its own text positioning and showing, every state change as a closed and reopened graphics state,
// every clip rectangle as a five-point path, each page's resources, annotations and stream lengths as
// objects of their own and its fonts with two-byte codes; the files then carry several times the bytes they
// need. After the job the file is read object by object, each page's content stream is rewritten, the pages
// share one resource dictionary where theirs are equal, a font of up to 256 glyphs gets a twin of one-byte
// codes (same glyphs, own encoding and Unicode map), and every object without a stream goes into
// compressed object streams with a compressed cross-reference stream at the end (PDF 1.5). A picture Qt
// wrote as a JPEG of its own goes in as the JPEG file it came from where that file was remembered
// (platform/gdiplus/PdfJpegSources.h). Only the file's bytes change, never what a page shows: a glyph lands
// within a thousandth of its font size of its place, and text stays searchable.
//
// It knows only the form of file Qt writes: a file of another form (a compact file among them), or any
// content it does not understand, is left unchanged (the file is a valid PDF either way).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

class TFileWriter;

// The advance widths of one font's glyphs in thousandths of its size (the font's /W entries); a glyph
// without an entry has the default width. Where the embedded font file was read, also the box of each
// glyph's outline in thousandths (x0 y0 x1 y1; x0 > x1 for a glyph without ink).
struct TPdfGlyphWidths {
    std::vector<double> Widths; // by glyph code; NaN where the font gives none
    double Default = 1000;
    std::vector<float> Boxes; // four by glyph code; empty when not known
    // The resource name of the same font with one-byte codes (code = glyph number below 256); empty when
    // there is none.
    QByteArray OneByteName;
    double Width(uint32_t Code) const;
    // The outline box of glyph Code; false when it is not known.
    bool Box(uint32_t Code, float (&Out)[4]) const;
};

// The fonts of a file by their resource names (/F7 …).
using TPdfFontWidths = QHash<QByteArray, TPdfGlyphWidths>;

// What the content rewriter may rely on besides the content: the fonts, the colour space names that stand
// for DeviceRGB and the graphics state names whose settings keep white paint white (no blend mode, no
// transfer function).
struct TPdfContentFacts {
    TPdfFontWidths Fonts;
    QSet<QByteArray> RgbSpaces;
    QSet<QByteArray> PlainStates;
};

// Rewrites one decoded content stream: runs of single glyphs of one font on one baseline become one text
// showing with a positioned array (adjustments only where the glyphs do not sit at their advance),
// graphics states that paint nothing are left out, rectangles drawn as paths become rectangle operators.
// Returns the content unchanged when it holds something it does not understand (inline pictures, text
// operators Qt does not write).
// Also: a white fill on a part of the page nothing has been painted on yet paints nothing visible and is left
// out; a rectangular clip that contains everything painted while it lasts is left out.
QByteArray CompactPdfContent(const QByteArray& Content, const TPdfContentFacts& Facts);
QByteArray CompactPdfContent(const QByteArray& Content, const TPdfFontWidths& Fonts);

// How the pass holds the cross-reference entries: the old table is read, and the new one's fields kept,
// in blocks of Entries entries, of which Resident stay in memory and the others wait in a temporary file.
// A test passes small blocks to show a long file with a file of a few hundred objects.
struct TPdfCompactionBlocks {
    int32_t Entries = 4096;
    int Resident = 4;
};

// Rewrites the PDF file FileName in place (through TFileWriter). Memory stays bounded by the largest
// object, whatever the number of pages. Returns false and leaves the file as it was when it is not of
// the expected form; raises EFileWriteError, the file again as it was, when it cannot be written.
bool CompactPdfFile(const QString& FileName, const TPdfCompactionBlocks& Blocks = {});
// The same pass from Source into Out, which the caller commits on true (on false Out holds no usable file).
bool CompactPdfFile(const QString& Source, TFileWriter& Out, const TPdfCompactionBlocks& Blocks = {});
