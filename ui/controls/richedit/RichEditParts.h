// How the rich edit control cuts a long paragraph into blocks (RichEditRtf::ParagraphPartChars and
// WordPartChars): shared by the reading of a text and the paste of plain text, which go into the editor
// in the same blocks.
#pragma once

#include <QString>
#include <QStringView>

class QTextCharFormat;
class QTextCursor;

namespace RichEditRtf {

// Where the part of a paragraph that has Room characters left ends in Text from From: after the first space
// past Room, else ParagraphPartChars further on, or where WordPartChars characters in a row hold no space
// (Word of them before From, in the same part: then the part may end at From itself); -1 when Text from From
// fits.
qsizetype PartEnd(const QString& Text, qsizetype From, qsizetype Room, qsizetype Word);

// The characters at the end of Text after its last space (all of them without one), for PartEnd's Word.
qsizetype WordAtEnd(QStringView Text);

// Inserts plain Text at Cursor as a text that is read goes in: each line a paragraph in the block format at
// the cursor, its characters in Format, a long paragraph going on in further blocks as PartEnd cuts it;
// control characters (but the tab) are left out, as the written text leaves them out.
void InsertPlainText(QTextCursor& Cursor, const QString& Text, const QTextCharFormat& Format);

} // namespace RichEditRtf
