/*
 * Reads and changes the character and paragraph formatting at a rich edit's caret or selection.
 * GetAttributes takes a snapshot of the editor's format into FFormat, and records which attributes
 * the whole selection shares; the getters answer from that snapshot, so it must be taken again
 * after the caret moves. A setter typically builds a format holding just the properties to change
 * and passes it to Apply, which merges it into both the snapshot and the document, leaving other
 * properties alone. SetNumbering is the exception: it edits block by block, because list
 * membership is not a property that can simply be merged.
 */
#include "ui/controls/richedit/RichEditAttributes.h"

#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichEditRtf.h"

#include <QFont>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cmath>

namespace {

// Red sits in the lowest byte and blue in the third: red 255, green 128, blue 0 gives 0x0080FF.
// Alpha is dropped here, and FromColorRef ignores the bits above the third byte.
uint32_t ToColorRef(const QColor& c) { return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16; }
QColor FromColorRef(uint32_t v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

// The fixed names are tried first, so these fonts count as symbol fonts even where they are not
// installed. Another font counts when Symbol is the one writing system the font database lists for
// it; an unknown font has an empty list and gives false.
bool IsSymbolFont(const QString& name)
{
    static const QStringList known = {"Symbol", "Wingdings", "Wingdings 2", "Wingdings 3", "Webdings", "Marlett"};
    if (known.contains(name, Qt::CaseInsensitive))
        return true;
    const auto systems = QFontDatabase::writingSystems(name);
    return systems.size() == 1 && systems.front() == QFontDatabase::Symbol;
}

// What every fragment in [start, end) agrees on: one bit per attribute.
TConsistentAttributes2 Agreement(const QTextDocument* doc, int start, int end)
{
    // Starts with every bit set and clears those that differ, so a range without text, such as one
    // of empty paragraphs, agrees on everything.
    TConsistentAttributes2 same = 0xFFFF;
    bool first = true;
    QTextCharFormat ref;
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Both ranges are half open: for a selection [5, 8), a fragment at 2 of length 3 ends
            // at 5 and is left out, as is one starting at 8.
            if (fr.position() + fr.length() <= start || fr.position() >= end)
                continue;
            const QTextCharFormat f = fr.charFormat();
            // The first fragment in the range is the reference. Comparing each later one with it
            // is enough, since fragments that all equal the reference also equal each other.
            if (first) {
                ref = f;
                first = false;
                continue;
            }
            const auto drop = [&](TConsistentAttribute2 a, bool equal) {
                if (!equal)
                    same &= TConsistentAttributes2(~(1u << a));
            };
            // Compares boldness and not the weight itself, so two different weights below Bold
            // still agree. Style draws the line at the same place.
            drop(isBold, (f.fontWeight() >= QFont::Bold) == (ref.fontWeight() >= QFont::Bold));
            drop(isItalic, f.fontItalic() == ref.fontItalic());
            drop(isUnderline, f.underlineStyle() == ref.underlineStyle());
            drop(isStrikeOut, f.fontStrikeOut() == ref.fontStrikeOut());
            drop(isProtected, f.boolProperty(RichEditRtf::ProtectedProperty) ==
                                  ref.boolProperty(RichEditRtf::ProtectedProperty));
            drop(isSubScript, (f.verticalAlignment() == QTextCharFormat::AlignSubScript) ==
                                  (ref.verticalAlignment() == QTextCharFormat::AlignSubScript));
            drop(isSuperScript, (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) ==
                                    (ref.verticalAlignment() == QTextCharFormat::AlignSuperScript));
            drop(isBackColor, f.background() == ref.background());
            drop(isColor, f.foreground() == ref.foreground());
            drop(isFace, RichEditRtf::FaceName(f) == RichEditRtf::FaceName(ref));
            drop(isSize, RichEditRtf::OwnSize(f) == RichEditRtf::OwnSize(ref));
        }
    // Cuts off the bits above isProtected, which no fragment was compared for.
    return same & ((1u << (isProtected + 1)) - 1);
}

} // namespace

// The snapshot is the format at the caret, also for a selection; FConsistent tells which of its
// values hold for all the selected text. Without a selection there is one format, so all bits are
// set. For the default text the current format is laid over the document's default font, and no
// agreement is claimed.
void TTextAttributes2::GetAttributes()
{
    const QTextCursor cursor = FRichEdit->textCursor();
    if (FType == atDefaultText) {
        FFormat = QTextCharFormat();
        FFormat.setFont(FRichEdit->document()->defaultFont());
        FFormat.merge(FRichEdit->currentCharFormat());
        FConsistent = 0;
        return;
    }
    FFormat = FRichEdit->currentCharFormat();
    FConsistent = cursor.hasSelection()
                      ? Agreement(FRichEdit->document(), cursor.selectionStart(), cursor.selectionEnd())
                      : TConsistentAttributes2((1u << (isProtected + 1)) - 1);
    // Text that names no font or size of its own is drawn in the document's default font, so the
    // getters must report that font's values instead of an empty name or a size of 0.
    if (RichEditRtf::FaceName(FFormat).isEmpty())
        FFormat.setFontFamilies({FRichEdit->document()->defaultFont().family()});
    if (FFormat.fontPointSize() <= 0) {
        // A standard font given in pixels has no point size of its own: it is converted at the
        // editor's screen resolution.
        const QFont standard = FRichEdit->document()->defaultFont();
        const int32_t dpi = FRichEdit->ScreenLogPixels() > 0 ? FRichEdit->ScreenLogPixels() : 96;
        // QFont gives a point size of -1 when it was set in pixels. A font of 16 pixels at 96 dpi
        // becomes 16 * 72 / 96 = 12 points.
        FFormat.setFontPointSize(standard.pointSizeF() > 0 ? standard.pointSizeF()
                                                           : standard.pixelSize() * 72.0 / dpi);
    }
}

// FFormat is merged first, so a getter called right after a setter sees the new value without
// another GetAttributes. The editor's own merge changes the selected text, or without a selection
// the format of what is typed next.
void TTextAttributes2::Apply(const QTextCharFormat& change)
{
    FFormat.merge(change);
    if (FType == atDefaultText) {
        // The default format is the whole text's and the one new text starts with.
        QTextCursor all(FRichEdit->document());
        all.select(QTextCursor::Document);
        all.mergeCharFormat(change);
        // The default font is rebuilt from its old value with the change on top, so that, for
        // example, setting bold keeps its family and size.
        QFont font = FRichEdit->document()->defaultFont();
        QTextCharFormat withFont;
        withFont.setFont(font);
        withFont.merge(change);
        FRichEdit->document()->setDefaultFont(withFont.font());
    }
    FRichEdit->mergeCurrentCharFormat(change);
}

QString TTextAttributes2::Name() const { return RichEditRtf::FaceName(FFormat); }

// Sets the charset along with the name, so a caller that wants a particular charset must call
// SetCharset afterwards, as Assign does.
void TTextAttributes2::SetName(const QString& value)
{
    QTextCharFormat change;
    change.setFontFamilies({value.left(31)});
    change.setProperty(RichEditRtf::FaceNameProperty, value.left(31));
    change.setProperty(RichEditRtf::CharsetProperty, IsSymbolFont(value) ? SYMBOL_CHARSET : DEFAULT_CHARSET);
    Apply(change);
}

// Whole points, rounded down by way of twentieths of a point: 10.5 becomes 210, and 210 / 20 gives
// 10.
int32_t TTextAttributes2::Size() const { return int32_t(RichEditRtf::OwnSize(FFormat) * 20) / 20; }

void TTextAttributes2::SetSize(int32_t value)
{
    // Within what the drawing draws; shown at most at the size the editor shows this text in.
    value = std::clamp(value, 1, RichEditRtf::MaxPointSize);
    const qreal cap = FRichEdit->ShownSizeCap();
    // With a cap of 40, a size of 100 is stored as point size 40 with 100 in OwnSizeProperty, so
    // the real size is not lost by showing it smaller. A size of 20 is stored as 20 with an own
    // size of 0.
    const qreal shown = cap > 0 ? std::min<qreal>(value, cap) : qreal(value);
    QTextCharFormat change;
    change.setFontPointSize(shown);
    // The 0 is written out because a merge cannot remove a property: left out, the own size of an
    // earlier, larger setting would stay on the text.
    change.setProperty(RichEditRtf::OwnSizeProperty, shown < value ? qreal(value) : qreal(0));
    Apply(change);
}

// Points to pixels at the editor's resolution, rounded: 10 points at 96 dpi are 13.33, so 13.
// SetHeight goes the other way, and 13 pixels are 9.75 points, so 10.
int32_t TTextAttributes2::Height() const
{
    return int32_t(std::lround(double(Size()) * FRichEdit->ScreenLogPixels() / 72));
}

void TTextAttributes2::SetHeight(int32_t value)
{
    SetSize(int32_t(std::lround(double(value) * 72 / FRichEdit->ScreenLogPixels())));
}

// An absent property and an empty brush both mean the automatic colour. The second is what
// ApplyColor leaves behind when the automatic colour is set.
uint32_t TTextAttributes2::ColorOf(int property, uint32_t autoValue) const
{
    if (!FFormat.hasProperty(property) || FFormat.brushProperty(property).style() == Qt::NoBrush)
        return autoValue;
    return ToColorRef(FFormat.brushProperty(property).color());
}

void TTextAttributes2::ApplyColor(int property, uint32_t value, uint32_t autoValue)
{
    QTextCharFormat change;
    // Going back to automatic writes an empty brush instead of omitting the property, since
    // merging a format without it would leave the old colour in place.
    change.setProperty(property, value == autoValue ? QBrush(Qt::NoBrush) : QBrush(FromColorRef(value)));
    Apply(change);
}

uint32_t TTextAttributes2::Color() const { return ColorOf(QTextFormat::ForegroundBrush, clWindowTextAuto); }
void TTextAttributes2::SetColor(uint32_t value) { ApplyColor(QTextFormat::ForegroundBrush, value, clWindowTextAuto); }
uint32_t TTextAttributes2::BkColor() const { return ColorOf(QTextFormat::BackgroundBrush, clAutoBackColor); }
void TTextAttributes2::SetBkColor(uint32_t value) { ApplyColor(QTextFormat::BackgroundBrush, value, clAutoBackColor); }

int32_t TTextAttributes2::Charset() const { return FFormat.intProperty(RichEditRtf::CharsetProperty); }

void TTextAttributes2::SetCharset(int32_t value)
{
    QTextCharFormat change;
    change.setProperty(RichEditRtf::CharsetProperty, value);
    Apply(change);
}

// Fixed if either the format says so or the font database knows the face as fixed; without a face
// there is nothing to look up.
TFontPitch TTextAttributes2::Pitch() const
{
    const QString face = Name();
    if (face.isEmpty())
        return fpDefault;
    return FFormat.fontFixedPitch() || QFontDatabase::isFixedPitch(face) ? fpFixed : fpVariable;
}

bool TTextAttributes2::Protected() const { return FFormat.boolProperty(RichEditRtf::ProtectedProperty); }

void TTextAttributes2::SetProtected(bool value)
{
    QTextCharFormat change;
    // False is stored as a value too, so that the merge overwrites a protection already on the
    // text.
    change.setProperty(RichEditRtf::ProtectedProperty, value);
    Apply(change);
}

TREFontStyles TTextAttributes2::Style() const
{
    TREFontStyles s = 0;
    if (FFormat.fontWeight() >= QFont::Bold)
        s |= 1 << rfsBold;
    if (FFormat.fontItalic())
        s |= 1 << rfsItalic;
    if (FFormat.fontStrikeOut())
        s |= 1 << rfsStrikeOut;
    // A character has one underline style, so dotted and underline are never both reported; other
    // styles, such as a wavy line, are reported as neither.
    if (FFormat.underlineStyle() == QTextCharFormat::DotLine)
        s |= 1 << rfsDotted;
    else if (FFormat.underlineStyle() == QTextCharFormat::SingleUnderline)
        s |= 1 << rfsUnderline;
    if (FFormat.verticalAlignment() == QTextCharFormat::AlignSubScript)
        s |= 1 << rfsSubScript;
    if (FFormat.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        s |= 1 << rfsSuperScript;
    return s;
}

// Replaces the whole style: each property is written whether its bit is set or not, so a style
// missing from the value is switched off. Of superscript and subscript, superscript wins when both
// are given.
void TTextAttributes2::SetStyle(TREFontStyles value)
{
    const auto has = [value](TREFontStyle s) { return (value & (1 << s)) != 0; };
    QTextCharFormat change;
    change.setFontWeight(has(rfsBold) ? QFont::Bold : QFont::Normal);
    change.setFontItalic(has(rfsItalic));
    change.setFontStrikeOut(has(rfsStrikeOut));
    // Single underline wins over dotted.
    change.setUnderlineStyle(has(rfsUnderline) ? QTextCharFormat::SingleUnderline
                             : has(rfsDotted)  ? QTextCharFormat::DotLine
                                               : QTextCharFormat::NoUnderline);
    change.setVerticalAlignment(has(rfsSuperScript) ? QTextCharFormat::AlignSuperScript
                                : has(rfsSubScript) ? QTextCharFormat::AlignSubScript
                                                    : QTextCharFormat::AlignNormal);
    Apply(change);
}

TConsistentAttributes2 TTextAttributes2::ConsistentAttributes() const
{
    return FType == atDefaultText ? 0 : FConsistent;
}

// Copies through the setters, so each value reaches the document by Apply. The charset has to
// follow the name, because SetName puts its own charset in.
void TTextAttributes2::Assign(const TTextAttributes2& source)
{
    SetColor(source.Color());
    SetName(source.Name());
    SetCharset(source.Charset());
    SetStyle(source.Style());
    SetPitch(source.Pitch());
    SetSize(source.Size());
}

void TTextAttributes2::Assign(const QFont& source, uint32_t color)
{
    SetColor(color);
    SetName(source.family());
    SetPitch(source.fixedPitch() ? fpFixed : fpVariable);
    SetSize(int32_t(std::lround(source.pointSizeF())));
    TREFontStyles s = 0;
    if (source.bold())
        s |= 1 << rfsBold;
    if (source.italic())
        s |= 1 << rfsItalic;
    if (source.strikeOut())
        s |= 1 << rfsStrikeOut;
    if (source.underline())
        s |= 1 << rfsUnderline;
    SetStyle(s);
}

// The colour is optional, as a QFont has none: pass null to leave it out. The size is kept at 1 or
// more, which QFont requires. A dotted underline is not carried over, since just rfsUnderline is
// looked at.
void TTextAttributes2::AssignTo(QFont& dest, uint32_t* color) const
{
    if (color)
        *color = Color();
    dest.setFamily(Name());
    dest.setPointSize(std::max(1, Size()));
    dest.setFixedPitch(Pitch() == fpFixed);
    const TREFontStyles s = Style();
    dest.setBold((s & (1 << rfsBold)) != 0);
    dest.setItalic((s & (1 << rfsItalic)) != 0);
    dest.setStrikeOut((s & (1 << rfsStrikeOut)) != 0);
    dest.setUnderline((s & (1 << rfsUnderline)) != 0);
}

// The values are those of the caret's paragraph, and FSame keeps a bit for each attribute that
// every paragraph of the selection has in common with it. The paragraph holding the selection's
// end is included, even if the selection stops right at its start.
void TParaAttributes2::GetAttributes()
{
    const QTextCursor cursor = FRichEdit->textCursor();
    FFormat = cursor.blockFormat();
    const RichEditRtf::TItemKind kind = RichEditRtf::ItemKind(cursor.block());
    FNumbering = kind == RichEditRtf::ItemNumbered ? nusNumbers : kind == RichEditRtf::ItemBulleted ? nusBullet : nusNone;
    FSame = (1 << (isTabs + 1)) - 1;
    if (!cursor.hasSelection())
        return;
    const QTextDocument* doc = FRichEdit->document();
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const auto drop = [&](TSameParaAttribute a, bool equal) {
            if (!equal)
                FSame &= TSameParaAttributes(~(1u << a));
        };
        drop(isAlignment, f.alignment() == FFormat.alignment());
        // Compared as the user sees them, not as Qt stores them: the first indent is where the
        // first line starts, leftMargin + textIndent, and the left indent is the offset of the
        // further lines from it, held as a negative textIndent.
        drop(isFirstIndent, f.leftMargin() + f.textIndent() == FFormat.leftMargin() + FFormat.textIndent());
        drop(isLeftIndent, f.textIndent() == FFormat.textIndent());
        drop(isRightIndent, f.rightMargin() == FFormat.rightMargin());
        drop(isTabs, f.tabPositions() == FFormat.tabPositions());
        // Asks whether each paragraph is a list item, not of which kind, so bulleted and numbered
        // paragraphs agree.
        drop(isNumbering, (RichEditRtf::ItemKind(b) != RichEditRtf::ItemNone) == (kind != RichEditRtf::ItemNone));
        if (b == last)
            break;
    }
}

// The change goes to whole paragraphs, including all parts of a long one held in several blocks.
// It works on a cursor of its own, so the user's selection stays as it was.
void TParaAttributes2::Apply(const QTextBlockFormat& change)
{
    QTextCursor cursor = RichEditRtf::WholeParagraphs(FRichEdit->textCursor());
    cursor.mergeBlockFormat(change);
    FFormat.merge(change);
}

TParaAlignment TParaAttributes2::Alignment() const
{
    const Qt::Alignment a = FFormat.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        return paaRight;
    if (a & Qt::AlignHCenter)
        return paaCenter;
    if (a & Qt::AlignJustify)
        return paaJustify;
    return paaLeft;
}

void TParaAttributes2::SetAlignment(TParaAlignment value)
{
    // Indexed by the value itself, so the order must match TParaAlignment; the mask keeps the
    // index within the four entries.
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    QTextBlockFormat change;
    change.setAlignment(aligns[value & 3]);
    Apply(change);
}

TNumbStyle TParaAttributes2::Numbering() const { return FNumbering; }

// Makes the selected paragraphs list items or takes them out of their lists. An item needs room
// for its mark, so a hanging indent below 360 twips (a quarter inch) is raised to that, while a
// larger one is kept; nusNone removes the hanging indent.
void TParaAttributes2::SetNumbering(TNumbStyle value)
{
    if (value == nusNone)
        SetLeftIndent(0);
    else if (LeftIndent() < FRichEdit->TwipsToUnits(360))
        SetLeftIndent(FRichEdit->TwipsToUnits(360));
    // Numbers go to whole paragraphs: the first block of each, not the further parts of a long one. The
    // first ListWholeItems paragraphs become a list of Qt's, the further ones items by ListItemProperty.
    QTextCursor cursor = FRichEdit->textCursor();
    const QTextCursor whole = RichEditRtf::WholeParagraphs(cursor);
    QTextDocument* doc = FRichEdit->document();
    QTextCursor edit(doc);
    // An edit block covers the document, not just this cursor, so the changes made below through
    // other cursors also fall into this one undo step.
    edit.beginEditBlock();
    QTextListFormat lf;
    lf.setStyle(value == nusNumbers ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    lf.setNumberSuffix(QStringLiteral("."));
    lf.setIndent(0); // the indent is the paragraph's own
    QTextList* list = nullptr;
    int32_t items = 0;
    const QTextBlock last = doc->findBlock(whole.selectionEnd());
    for (QTextBlock b = doc->findBlock(whole.selectionStart()); b.isValid(); b = b.next()) {
        const bool item = value != nusNone && !b.blockFormat().boolProperty(RichEditRtf::ParagraphContinuesProperty);
        // Taken out of a list, a paragraph keeps the list's indent as its own; going to another list, it
        // takes that list's instead.
        if (QTextList* old = b.textList(); old && !item)
            old->remove(b);
        QTextBlockFormat f = b.blockFormat();
        // An item outside Qt's lists carries the list's indent within its own, with the amount in
        // ListIndentProperty. Joining a new list takes that amount off again; a paragraph with
        // indent 3, of which 1 is the list's, goes back to 2. Without the property the amount is
        // 0. A paragraph that stops being an item keeps the full indent.
        if (item)
            f.setIndent(f.indent() - f.intProperty(RichEditRtf::ListIndentProperty));
        f.clearProperty(RichEditRtf::ListItemProperty);
        f.clearProperty(RichEditRtf::ListIndentProperty);
        if (item && items >= RichEditRtf::ListWholeItems) {
            // The object index ties a block to its Qt list. It is cleared so that the paragraph is
            // not an item both there and by ListItemProperty.
            f.setObjectIndex(-1);
            f.setProperty(RichEditRtf::ListItemProperty,
                          value == nusNumbers ? RichEditRtf::ItemNumbered : RichEditRtf::ItemBulleted);
        }
        // Skips blocks whose format stays the same, which spares the document a needless change.
        if (f != b.blockFormat())
            QTextCursor(b).setBlockFormat(f);
        // The first item creates the list and the later ones join it, so they are numbered in one
        // sequence.
        if (item && items < RichEditRtf::ListWholeItems) {
            if (list)
                list->add(b);
            else
                list = QTextCursor(b).createList(lf);
        }
        // Further parts of a long paragraph are not counted, so the limit is in paragraphs and not
        // in blocks.
        items += item ? 1 : 0;
        if (b == last)
            break;
    }
    edit.endEditBlock();
    FNumbering = value;
    FRichEdit->setTextCursor(cursor);
}

// The first line starts at leftMargin + textIndent; the following lines at leftMargin.
int32_t TParaAttributes2::FirstIndent() const
{
    return FRichEdit->TwipsToUnits(RichEditRtf::DocToTwips(FFormat.leftMargin() + FFormat.textIndent()));
}

// Moves the whole paragraph: textIndent stays, so the further lines shift along with the first.
// With a textIndent of -20, a start of 50 needs a leftMargin of 70.
void TParaAttributes2::SetFirstIndent(int32_t value)
{
    const qreal start = RichEditRtf::TwipsToDoc(FRichEdit->UnitsToTwips(value));
    QTextBlockFormat change;
    change.setLeftMargin(start - FFormat.textIndent());
    Apply(change);
}

// The distance of the further lines from the first line, not from the page edge: positive for a
// hanging indent, negative when the first line is set in.
int32_t TParaAttributes2::LeftIndent() const
{
    return FRichEdit->TwipsToUnits(RichEditRtf::DocToTwips(-FFormat.textIndent()));
}

// Both properties change together so that the first line stays put. With a start of 24 and an
// offset of 24, leftMargin becomes 48 and textIndent -24, and 48 - 24 is still 24.
void TParaAttributes2::SetLeftIndent(int32_t value)
{
    const qreal start = FFormat.leftMargin() + FFormat.textIndent();
    const qreal offset = RichEditRtf::TwipsToDoc(FRichEdit->UnitsToTwips(value));
    QTextBlockFormat change;
    change.setLeftMargin(start + offset);
    change.setTextIndent(-offset);
    Apply(change);
}

int32_t TParaAttributes2::RightIndent() const
{
    return FRichEdit->TwipsToUnits(RichEditRtf::DocToTwips(FFormat.rightMargin()));
}

void TParaAttributes2::SetRightIndent(int32_t value)
{
    QTextBlockFormat change;
    change.setRightMargin(RichEditRtf::TwipsToDoc(FRichEdit->UnitsToTwips(value)));
    Apply(change);
}

int32_t TParaAttributes2::TabCount() const { return int32_t(FFormat.tabPositions().size()); }

// An index out of range returns a default TRETabInfo, and a tab of a type not listed in the switch
// keeps the default Justify.
TRETabInfo TParaAttributes2::GetTab(int32_t index) const
{
    const QList<QTextOption::Tab> tabs = FFormat.tabPositions();
    TRETabInfo info;
    if (index < 0 || index >= tabs.size())
        return info;
    info.Pos = FRichEdit->TwipsToUnits(RichEditRtf::DocToTwips(tabs[index].position));
    switch (tabs[index].type) {
    case QTextOption::CenterTab: info.Justify = tjCenter; break;
    case QTextOption::RightTab: info.Justify = tjRight; break;
    case QTextOption::DelimiterTab: info.Justify = tjDecimal; break;
    default: break;
    }
    // Qt's tabs have no fill character, so the fillers are in a list of their own, matched to the
    // tabs by index. That list may be shorter than the tabs; a missing entry, or one outside 1 to
    // tfDoubleLine, leaves the default filler.
    const QList<int> leaders = FFormat.property(RichEditRtf::TabLeadersProperty).value<QList<int>>();
    if (index < leaders.size() && leaders[index] > 0 && leaders[index] <= tfDoubleLine)
        info.Filler = TTabFiller(leaders[index]);
    return info;
}
