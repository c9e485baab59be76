// RTF in and out of a QTextDocument for the rich edit control: the text that rich-text fields store.
// Reading goes through the drawing's RTF reader so that the control and the drawing agree on every file.
#pragma once

#include <QByteArray>
#include <QTextFormat>

class QTextDocument;

namespace RichEditRtf {

// Properties of our own in the character and block formats (Qt has no place for them).
constexpr int ProtectedProperty = QTextFormat::UserProperty + 1; // bool, on characters
constexpr int CharsetProperty = QTextFormat::UserProperty + 2;   // int, the font's RTF character set
constexpr int TabLeadersProperty = QTextFormat::UserProperty + 3; // QList<int>, one per tab stop

// Twips to the document's units (pixels at 96 per inch) and back.
qreal TwipsToDoc(int twips);
int DocToTwips(qreal value);

// Replaces the document's content by Rtf. False (the document left empty) when the text holds no RTF group;
// never raises for a fault of the text.
bool ReadRtf(const QByteArray& rtf, QTextDocument* document);

// The whole document as RTF in code page 1252, characters outside it as \u escapes.
QByteArray WriteRtf(const QTextDocument* document);

} // namespace RichEditRtf
