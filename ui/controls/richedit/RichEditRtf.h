// RTF in and out of a QTextDocument for the rich edit control: the text that rich-text fields store.
// Reading goes through the drawing's RTF reader so that the control and the drawing agree on every file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

#include <QHash>
#include <QList>
#include <QTextBlock>

#include <limits>
#include <utility>

class QTextCursor;
class QTextDocument;

namespace RichEditRtf {

// Properties of our own in the character and block formats (Qt has no place for them).
constexpr int ProtectedProperty = QTextFormat::UserProperty + 1; // bool, on characters
constexpr int CharsetProperty = QTextFormat::UserProperty + 2;   // int, the font's RTF character set
constexpr int TabLeadersProperty = QTextFormat::UserProperty + 3; // QList<int>, one per tab stop
// QString, on characters: the face's name as the text names it. Qt hashes a format's list of families by
// its type alone, so formats that differ only in face would share one bucket of the document's formats
// (every format looked up through all of them); the name as a string of its own tells them apart. It is
// also the name written back where the editor shows another face (below).
constexpr int FaceNameProperty = QTextFormat::UserProperty + 4;
// int, on blocks: the paragraph is an item of a list past the items a list of Qt's holds (ListWholeItems),
// numbered on from the paragraph before it: ItemNumbered or ItemBulleted. The editor draws its mark.
constexpr int ListItemProperty = QTextFormat::UserProperty + 5;
// int, on such items: the part of the block's indent that is their list's (taken off when the paragraph
// goes to another list, kept as its own when it leaves the list, as Qt does with its lists).
constexpr int ListIndentProperty = QTextFormat::UserProperty + 7;
// bool, on blocks: the block goes on with the paragraph of the block before it (a long paragraph read in
// parts, each laid out on its own). It carries the format of the paragraph's first block; the written text
// joins the parts into one paragraph.
constexpr int ParagraphContinuesProperty = QTextFormat::UserProperty + 6;
// qreal, on characters: the size in points the text gives, where the editor shows the characters smaller
// (ShownSizeCap); written back as the size. 0 or none: the shown size is the text's.
constexpr int OwnSizeProperty = QTextFormat::UserProperty + 8;

// The largest size in points the drawing draws (RTF's `fs` 3276): what a size box offers.
constexpr int32_t MaxPointSize = 1638;
// The height in pixels the editor's layout of a text may reach by an estimate that errs high. Qt lays a
// document out in 26.6 fixed point, up to 8,388,607 pixels; a text past that is never done laying out.
constexpr qreal MaxLayoutHeight = 4000000;

// What the editor takes in of a text, so that laying out a paragraph, a key and the writing back stay
// quick: all text is kept, formats and lists are simplified past these counts.
// Changes of format within one paragraph; past them the rest of the paragraph keeps the last format kept.
constexpr int32_t MaxFormatChangesPerParagraph = 1000;
// Changes of format in the whole text; past them each paragraph keeps the format it starts with.
constexpr int32_t MaxFormatChanges = 20000;
// Items of one list of Qt's (a list re-counts all of its items whenever one joins it, and the layout looks
// each list up again for every paragraph it moves): a longer list goes on in paragraphs that are items by
// ListItemProperty. The written text numbers them on as one list.
constexpr int32_t ListWholeItems = 500;
// Characters of one block: a longer paragraph goes on in further blocks, each split after the first space
// past this count (without a space within as many characters more, right there), so that a key lays out
// one part and not the whole paragraph.
constexpr int32_t ParagraphPartChars = 10000;
// Characters in a row without a space: a longer stretch (one long word, or text of many changes of format
// with no space between them) ends its block right there. Qt finds a line's end in such a stretch by going
// over all of the stretch that is left for every line, so a block of one long word lays out in a time that
// grows with the square of its length.
constexpr int32_t WordPartChars = 1000;
// Faces are shown as named for as many names as the drawing looks up (RtfMaxFontLookups); the text's
// further faces show in Arial, as the drawing draws them, and are written back under their own names:
// the face a character format names is its FaceNameProperty, else its first family; empty for neither.
QString FaceName(const QTextCharFormat& Format);

// What a paragraph is in a list: its list's kind, or its ListItemProperty; a further part of a paragraph is
// no item.
enum TItemKind { ItemNone = 0, ItemNumbered = 1, ItemBulleted = 2 };
TItemKind ItemKind(const QTextBlock& Block);

// The numbers of a document's numbered items, as written and shown, counted block by block in order: an
// item of a list of Qt's has its place in its list; an item by ListItemProperty the number of the
// paragraph before it plus one (1 after a paragraph that is no numbered item); any other block 0, a further
// part of a paragraph its paragraph's.
class TItemCounter {
public:
    // The number of Block, the block after the one counted before (the first block for the first).
    int Next(const QTextBlock& Block);
    // The next block counts on from Before.
    void Restart(int Before);

private:
    QHash<int, int> FKinds; // what a block is, by its format
    int FLast = 0;
};

// The numbers of a document's numbered items (TItemCounter) for blocks asked in any order: kept for the
// blocks counted, from the first block on, so that asking block by block costs one step each; Changed drops
// what a change from a block on makes stale.
class TItemNumbers {
public:
    explicit TItemNumbers(const QTextDocument* Document) : FDocument(Document) {}
    // The number of Block; 0 for a block that is no numbered item.
    int NumberOf(const QTextBlock& Block);
    void Changed(int FirstBlock);

private:
    const QTextDocument* FDocument;
    TItemCounter FCounter;
    QList<int> FNumbers; // by block number
};

// Whether Block goes on with the paragraph of the block before it (ParagraphContinuesProperty).
bool ContinuesParagraph(const QTextBlock& Block);
// The first and the last block of the paragraphs the cursor's selection touches, all their parts.
std::pair<QTextBlock, QTextBlock> ParagraphBlocks(const QTextCursor& Cursor);
// The cursor's selection widened to the whole paragraphs it touches, all their parts.
QTextCursor WholeParagraphs(QTextCursor Cursor);
// The blocks after the block numbered First up to the cursor's block begin paragraphs of their own: the
// paragraph breaks of an edit that inserted them are kept as such. Joins the cursor's last edit.
void OwnParagraphs(QTextCursor Cursor, int First);

// Twips to the document's units (pixels at 96 per inch) and back.
qreal TwipsToDoc(int twips);
int DocToTwips(qreal value);

// A character's size as the text gives it: its OwnSizeProperty, else the size it is shown in.
qreal OwnSize(const QTextCharFormat& Format);

// How a text is read into the editor.
struct TReadOptions {
    // The width the editor lays the text out at, in pixels; 0 when unknown (then no size is capped).
    qreal LayoutWidth = 0;
    // Changes of format the text may bring in all (MaxFormatChanges, or what a paste leaves of them).
    int32_t FormatChanges = MaxFormatChanges;
    // The beginning of the text that is read: at most this many paragraphs and characters (a break between
    // paragraphs counts as one). A text that goes on past them is noted as cut.
    int32_t Paragraphs = std::numeric_limits<int32_t>::max();
    int32_t Chars = std::numeric_limits<int32_t>::max();
};

// What reading left out of what the text shows, so that the user can be told before it is written back.
struct TReadNotes {
    int32_t DroppedChanges = 0;    // changes of format shown in the format before them
    int32_t SimplifiedParagraphs = 0;
    qreal ShownSizeCap = 0;        // characters above this size (points) are shown at it; 0: none
    // The text goes on past what a text holds (RtfMaxChars, RtfMaxParagraphs) or past what was to be read
    // of it (TReadOptions): the editor shows its beginning, and a change would lose the rest.
    bool Cut = false;
};

// Replaces the document's content by Rtf. False (the document left empty) when the text holds no RTF group;
// never raises for a fault of the text. Sizes that would make the text taller than MaxLayoutHeight at
// Options.LayoutWidth are shown smaller and kept as OwnSizeProperty.
bool ReadRtf(const QByteArray& rtf, QTextDocument* document, const TReadOptions& Options = {},
             TReadNotes* Notes = nullptr);

// An estimate that errs high of the height of Document laid out at Width pixels (every character taken as
// wide as its size, lines half full, a line 1.5 times its largest size).
qreal EstimatedHeight(const QTextDocument* Document, qreal Width);
// The number of changes of format in Document: fragments past the first of each block.
int32_t FormatChangesIn(const QTextDocument* Document);

// The whole document as RTF in code page 1252, characters outside it as \u escapes.
QByteArray WriteRtf(const QTextDocument* document);

} // namespace RichEditRtf
