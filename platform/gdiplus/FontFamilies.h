// What the installed fonts offer for a family name a layout or a list names: whether a character can
// be drawn, the family drawn in place of one not installed, and names without fontconfig's foundry.
#pragma once

#include <QChar>
#include <QString>

// Whether text in a family can show a character: the family (or its metric twin) is installed and its
// regular face has a glyph for Ch, or neither. Never answered from another family's glyphs.
enum class TGlyphPresence { Present, NoFamily, NoGlyph };
TGlyphPresence FamilyGlyphPresence(const QString& Family, QChar Ch);

// A family name as a person reads it: without the foundry fontconfig adds where two foundries offer
// one family ("C059 [urw]" gives "C059").
QString FamilyWithoutFoundry(const QString& Family);
// The installed family whose faces text of family Name is drawn with: Name itself, its metric twin
// ("Arial" gives "Liberation Sans", as fontconfig matches it), or the generic sans-serif family that
// stands in for a name not installed. Without foundry.
QString DrawnFamilyName(const QString& Name);
