// RTF in and out of a QTextDocument for the rich edit control: the text that rich-text fields store.
// Reading goes through the drawing's RTF reader so that the control and the drawing agree on every file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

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
// bool, on lists: the list goes on with the numbers of the list before it (a long list read in parts).
constexpr int ListContinuesProperty = QTextFormat::UserProperty + 5;
// bool, on blocks: the block goes on with the paragraph of the block before it (a long paragraph read in
// parts, each laid out on its own). It carries the format of the paragraph's first block; the written text
// joins the parts into one paragraph.
constexpr int ParagraphContinuesProperty = QTextFormat::UserProperty + 6;

// What the editor takes in of a text, so that laying out a paragraph, a key and the writing back stay
// quick: all text is kept, formats and lists are simplified past these counts.
// Changes of format within one paragraph; past them the rest of the paragraph keeps the last format kept.
constexpr int32_t MaxFormatChangesPerParagraph = 1000;
// Changes of format in the whole text; past them each paragraph keeps the format it starts with.
constexpr int32_t MaxFormatChanges = 20000;
// Items of one list: a longer list goes on as lists of ListPartItems items each (a list re-counts all of
// its items whenever one joins it). The written text numbers the parts on as one list.
constexpr int32_t ListWholeItems = 500;
constexpr int32_t ListPartItems = 10;
// Characters of one block: a longer paragraph goes on in further blocks, each split after the first space
// past this count (without a space within as many characters more, right there), so that a key lays out
// one part and not the whole paragraph.
constexpr int32_t ParagraphPartChars = 10000;
// Faces are shown as named for as many names as the drawing looks up (RtfMaxFontLookups); the text's
// further faces show in Arial, as the drawing draws them, and are written back under their own names:
// the face a character format names is its FaceNameProperty, else its first family; empty for neither.
QString FaceName(const QTextCharFormat& Format);

// The cursor's selection widened to the whole paragraphs it touches, all their parts.
QTextCursor WholeParagraphs(QTextCursor Cursor);
// The blocks after the block numbered First up to the cursor's block begin paragraphs of their own: the
// paragraph breaks of an edit that inserted them are kept as such. Joins the cursor's last edit.
void OwnParagraphs(QTextCursor Cursor, int First);

// Twips to the document's units (pixels at 96 per inch) and back.
qreal TwipsToDoc(int twips);
int DocToTwips(qreal value);

// Replaces the document's content by Rtf. False (the document left empty) when the text holds no RTF group;
// never raises for a fault of the text.
bool ReadRtf(const QByteArray& rtf, QTextDocument* document);

// The whole document as RTF in code page 1252, characters outside it as \u escapes.
QByteArray WriteRtf(const QTextDocument* document);

} // namespace RichEditRtf
