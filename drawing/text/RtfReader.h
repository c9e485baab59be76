// Reader for the RTF that the rich-text edit control writes: a document model of font table,
// colour table and paragraphs of formatted runs, drawn by DrawRtfText without any rich-edit control.
// Groups carry no formatting: a control word stays in force until another one changes it.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class TGPFontFamily;

namespace RtfFlag {
constexpr uint8_t Bold = 1;
constexpr uint8_t Italic = 2;
constexpr uint8_t Underline = 4;
constexpr uint8_t DottedUnderline = 8;
constexpr uint8_t StrikeOut = 16;
constexpr uint8_t Superscript = 32;
constexpr uint8_t Subscript = 64;
constexpr uint8_t Protected = 128; // read for the edit control; drawing ignores it
} // namespace RtfFlag

// Measures are twips (1/1440 inch) unless said otherwise.
struct TRtfTabStop {
    int32_t Position = 0;
    uint8_t Alignment = 0; // 0 left, 1 centred, 2 right, 3 decimal
    uint8_t Leader = 0;    // 0 none, 1 dots, 2 hyphens, 3 underline, 4 thick line, 5 equals signs
};

// As many tab stops as the paragraph format of the rich-text edit control holds; later `tx` words of a
// paragraph are read and dropped.
constexpr int32_t RtfMaxTabStops = 32;
// Entries of the font table that are kept; later entries are read and dropped, and a run that names
// one draws in the first entry's font.
constexpr int32_t RtfMaxFonts = 4096;
// Distinct family names looked up in the font database per text; an entry with a further name
// draws in Arial.
constexpr int32_t RtfMaxFontLookups = 256;

// What a text can hold that a label shows: characters (paragraph marks not counted) and paragraphs.
// Reading ends where a text goes on past them (TRtfDocument::Cut); no label shows more. Twice what a paste
// may make of a text in the editor, so that a text typed on past that still reads whole.
constexpr int32_t RtfMaxChars = 2000000;
constexpr int32_t RtfMaxParagraphs = 200000;
// Changes of character format a text brings; past them the text goes on in the format it has reached
// (TRtfDocument::DroppedChanges), so that a text of a change at every character stays within memory.
constexpr int32_t RtfMaxFormatChanges = 100000;

// The tab stops of a paragraph, in the order read. Paragraphs with the same stops share one list:
// copying takes a reference, a change makes the copy's own list.
class TRtfTabStops {
public:
    using const_iterator = std::vector<TRtfTabStop>::const_iterator;
    const_iterator begin() const { return List().begin(); }
    const_iterator end() const { return List().end(); }
    size_t size() const { return List().size(); }
    bool empty() const { return List().empty(); }
    const TRtfTabStop& operator[](size_t Index) const { return List()[Index]; }
    // Appends a stop; false, and nothing changes, when the list holds RtfMaxTabStops stops already.
    bool Add(const TRtfTabStop& Stop);
    void clear() { FList.reset(); }

private:
    const std::vector<TRtfTabStop>& List() const;
    std::shared_ptr<const std::vector<TRtfTabStop>> FList;
};

// One piece of text with one formatting: a word with at most one trailing space, a fragment before
// a change of formatting, a single TAB or a single LF.
class TRtfRun : public TObject {
public:
    int32_t FontIndex = 0;      // position in the font table; outside it: the first entry
    float FontSize = 12;        // points
    int32_t ColorIndex = 0;     // outside the colour table: black
    int32_t HighlightIndex = 0; // <= 0: no highlight; outside the table: white
    uint8_t Flags = 0;          // RtfFlag bits
    QString Text;

    // A new empty run with the same formatting.
    std::unique_ptr<TRtfRun> CloneFormat() const;
};

class TRtfParagraph : public TObject {
public:
    TRtfParagraph();
    ~TRtfParagraph() override;

    uint8_t Align = 0; // 0 left, 1 right, 2 centred, 3 justified
    int32_t FirstIndent = 0;
    int32_t LeftIndent = 0;
    int32_t RightIndent = 0;
    float RightEdge = 0; // set by the layout
    TRtfTabStops TabStops;
    int32_t BulletFont = 0;
    QString BulletText;
    std::vector<std::unique_ptr<TRtfRun>> Runs; // a new paragraph holds one run
};

struct TRtfFontEntry {
    QString Name;
    int32_t Number = -1; // the number declared after `f` in the table
    int32_t Charset = 0; // `fcharset`: the code page of the font's text
    std::shared_ptr<const TGPFontFamily> Family; // shared by the entries of one name; never null
};

class TRtfDocument : public TObject {
public:
    TRtfDocument();
    ~TRtfDocument() override;

    std::vector<TRtfFontEntry> FontTable;
    std::vector<ARGB> Colors;                               // opaque
    std::vector<std::unique_ptr<TRtfParagraph>> Paragraphs; // a new document holds one paragraph
    // The text went on past RtfMaxChars or RtfMaxParagraphs: the rest of it was not read.
    bool Cut = false;
    // Changes of character format past RtfMaxFormatChanges, read in the format before them.
    int32_t DroppedChanges = 0;

    // The family at a table position, the first entry outside the table; null without any entry.
    const TGPFontFamily* FamilyAt(int32_t Index) const;
};

// Reads the first group of Rtf (every byte before its first `{` is skipped; what follows the end of
// that group is not read). Null when the text holds no `{`. Never raises for a fault of the text.
std::unique_ptr<TRtfDocument> ReadRtfDocument(const QByteArray& Rtf);
// ReadRtfDocument, kept for the text read last (the same bytes, shared): a label drawn and then its dialog
// opened on the same text read it once, and so do the paints of a label that follow.
std::shared_ptr<const TRtfDocument> SharedRtfDocument(const QByteArray& Rtf);
