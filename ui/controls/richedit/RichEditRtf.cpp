#include "ui/controls/richedit/RichEditRtf.h"

#include "ui/controls/richedit/RichEditParts.h"

#include "drawing/text/RtfReader.h"
#include "platform/rtl/CodePage1252.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QScopeGuard>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

namespace RichEditRtf {

qreal TwipsToDoc(int twips) { return twips / 15.0; }
int DocToTwips(qreal value) { return int(std::lround(value * 15.0)); }

namespace {

// The family each entry of the font table is shown in: its own name for the first RtfMaxFontLookups
// names, as the drawing looks them up, Arial for further names.
QStringList FamiliesShown(const TRtfDocument& doc)
{
    QStringList shown;
    QSet<QString> names;
    for (const auto& font : doc.FontTable) {
        if (!names.contains(font.Name) && names.size() < RtfMaxFontLookups)
            names.insert(font.Name);
        shown << (names.contains(font.Name) ? font.Name : QStringLiteral("Arial"));
    }
    return shown;
}

QTextCharFormat CharFormatOf(const TRtfDocument& doc, const QStringList& shown, const TRtfRun& run, qreal SizeCap)
{
    QTextCharFormat f;
    if (!doc.FontTable.empty()) {
        const size_t k = run.FontIndex >= 0 && run.FontIndex < int32_t(doc.FontTable.size()) ? size_t(run.FontIndex) : 0;
        f.setFontFamilies({shown[qsizetype(k)]});
        f.setProperty(FaceNameProperty, doc.FontTable[k].Name);
        f.setProperty(CharsetProperty, doc.FontTable[k].Charset);
    }
    if (SizeCap > 0 && run.FontSize > SizeCap) {
        f.setFontPointSize(SizeCap);
        f.setProperty(OwnSizeProperty, qreal(run.FontSize));
    } else {
        f.setFontPointSize(run.FontSize);
    }
    const auto colorAt = [&](int32_t index) {
        return index >= 0 && index < int32_t(doc.Colors.size()) ? QColor::fromRgb(doc.Colors[size_t(index)])
                                                                 : QColor(Qt::black);
    };
    if (run.ColorIndex > 0)
        f.setForeground(colorAt(run.ColorIndex));
    if (run.HighlightIndex > 0)
        f.setBackground(run.HighlightIndex < int32_t(doc.Colors.size()) ? colorAt(run.HighlightIndex)
                                                                       : QColor(Qt::white));
    f.setFontWeight(run.Flags & RtfFlag::Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(run.Flags & RtfFlag::Italic);
    f.setFontStrikeOut(run.Flags & RtfFlag::StrikeOut);
    if (run.Flags & RtfFlag::Underline)
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    else if (run.Flags & RtfFlag::DottedUnderline)
        f.setUnderlineStyle(QTextCharFormat::DotLine);
    if (run.Flags & RtfFlag::Superscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (run.Flags & RtfFlag::Subscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (run.Flags & RtfFlag::Protected)
        f.setProperty(ProtectedProperty, true);
    return f;
}

QTextBlockFormat BlockFormatOf(const TRtfParagraph& para)
{
    QTextBlockFormat f;
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    f.setAlignment(aligns[para.Align & 3]);
    f.setTextIndent(TwipsToDoc(para.FirstIndent));
    f.setLeftMargin(TwipsToDoc(para.LeftIndent));
    f.setRightMargin(TwipsToDoc(para.RightIndent));
    QList<QTextOption::Tab> tabs;
    QList<int> leaders;
    for (const auto& stop : para.TabStops) {
        static const QTextOption::TabType types[] = {QTextOption::LeftTab, QTextOption::CenterTab,
                                                     QTextOption::RightTab, QTextOption::DelimiterTab};
        tabs << QTextOption::Tab(TwipsToDoc(stop.Position), types[stop.Alignment & 3],
                                 stop.Alignment == 3 ? QChar(',') : QChar());
        leaders << stop.Leader;
    }
    if (!tabs.isEmpty()) {
        f.setTabPositions(tabs);
        f.setProperty(TabLeadersProperty, QVariant::fromValue(leaders));
    }
    return f;
}

// A number marks a numbered paragraph, a bullet character any other; the space that ends the group's
// control word may lead the mark.
bool IsNumbered(const QString& bulletText)
{
    const QString mark = bulletText.trimmed();
    return !mark.isEmpty() && mark.front().isDigit();
}

bool SameFormat(const TRtfRun& a, const TRtfRun& b)
{
    return a.FontIndex == b.FontIndex && a.FontSize == b.FontSize && a.ColorIndex == b.ColorIndex &&
           a.HighlightIndex == b.HighlightIndex && a.Flags == b.Flags;
}

bool SameParagraphFormat(const TRtfParagraph& a, const TRtfParagraph& b)
{
    return a.Align == b.Align && a.FirstIndent == b.FirstIndent && a.LeftIndent == b.LeftIndent &&
           a.RightIndent == b.RightIndent && a.TabStops.empty() && b.TabStops.empty();
}

// Pixels of a size in points, in the document's units (96 per inch).
qreal PixelsOf(qreal Points) { return Points * 96.0 / 72.0; }

// The estimated height of one paragraph (see EstimatedHeight): Chars characters whose widths add up to
// Widths, the largest of them Largest pixels, laid out at Width.
qreal ParagraphHeight(qsizetype Chars, qreal Widths, qreal Largest, qreal Width)
{
    const qreal lines = std::min<qreal>(qreal(std::max<qsizetype>(Chars, 1)), 2 * Widths / std::max<qreal>(Width, 1) + 1);
    return lines * 1.5 * Largest;
}

// The room a paragraph's lines have at Width (pixels), its indents taken off.
qreal RoomOf(qreal Width, qreal Left, qreal Right, qreal First) { return Width - Left - Right - std::max<qreal>(First, 0); }

// The estimated height of the text read, its sizes shown at most at Cap points.
qreal EstimatedHeight(const TRtfDocument& Doc, qreal Width, qreal Cap)
{
    qreal height = 0;
    for (const auto& para : Doc.Paragraphs) {
        qsizetype chars = 0;
        qreal widths = 0, largest = 0;
        for (const auto& run : para->Runs) {
            const qreal px = PixelsOf(std::min<qreal>(run->FontSize, Cap));
            chars += run->Text.size();
            widths += px * qreal(run->Text.size());
            largest = std::max(largest, px);
        }
        height += ParagraphHeight(chars, widths, largest,
                                  RoomOf(Width, TwipsToDoc(para->LeftIndent), TwipsToDoc(para->RightIndent),
                                         TwipsToDoc(para->FirstIndent)));
    }
    return height;
}

// The largest size in points the text may be shown at so that its estimated height at Width stays within
// MaxLayoutHeight; 0 when its own sizes fit.
qreal ShownSizeCap(const TRtfDocument& Doc, qreal Width)
{
    if (Width <= 0)
        return 0;
    qreal largest = 0;
    for (const auto& para : Doc.Paragraphs)
        for (const auto& run : para->Runs)
            largest = std::max<qreal>(largest, run->FontSize);
    if (EstimatedHeight(Doc, Width, largest) <= MaxLayoutHeight)
        return 0;
    // Whole points: the largest that fits, 1 when none does.
    int32_t low = 1, high = int32_t(std::ceil(largest));
    while (low < high) {
        const int32_t mid = (low + high + 1) / 2;
        if (EstimatedHeight(Doc, Width, mid) <= MaxLayoutHeight)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace

qsizetype PartEnd(const QString& Text, qsizetype From, qsizetype Room, qsizetype Word)
{
    const qsizetype start = From + std::max<qsizetype>(Room, 0);
    const qsizetype last = std::min<qsizetype>(Text.size(), start + ParagraphPartChars);
    const auto cut = [&Text](qsizetype At) {
        if (At > 0 && At < Text.size() && Text.at(At).isLowSurrogate())
            ++At;
        return At < Text.size() ? At : -1;
    };
    for (qsizetype k = From; k < last; ++k) {
        const QChar c = Text.at(k);
        if (c == u' ' || c == QChar::LineSeparator) {
            if (k >= start)
                return cut(k + 1);
            Word = 0;
        } else if (++Word > WordPartChars) {
            return cut(k);
        }
    }
    return last < Text.size() ? cut(last) : -1;
}

qsizetype WordAtEnd(QStringView Text)
{
    for (qsizetype k = Text.size(); k > 0; --k)
        if (Text.at(k - 1) == u' ' || Text.at(k - 1) == QChar::LineSeparator)
            return Text.size() - k;
    return Text.size();
}

void InsertPlainText(QTextCursor& Cursor, const QString& Text, const QTextCharFormat& Format)
{
    QTextBlockFormat whole = Cursor.blockFormat();
    whole.clearProperty(ParagraphContinuesProperty);
    QTextBlockFormat part = whole;
    part.setProperty(ParagraphContinuesProperty, true);
    // Lines go in together as one text with paragraph separators, each block in the format of the one
    // before it, until a line goes on in a further part: the line after it starts a whole paragraph again.
    QString row;
    const auto insertRow = [&] {
        if (!row.isEmpty())
            Cursor.insertText(row, Format);
        row.clear();
    };
    bool inPart = false;
    const QStringList lines = Text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        line.removeIf([](QChar C) { return C.unicode() < 0x20 && C != u'\t'; });
        if (i > 0 && inPart) {
            insertRow();
            Cursor.insertBlock(whole, Format);
            inPart = false;
        } else if (i > 0) {
            row += QChar::ParagraphSeparator;
        }
        qsizetype at = 0;
        for (qsizetype cut; (cut = PartEnd(line, at, ParagraphPartChars, 0)) >= 0; at = cut) {
            row += QStringView(line).mid(at, cut - at);
            insertRow();
            Cursor.insertBlock(part, Format);
            inPart = true;
        }
        row += QStringView(line).mid(at);
    }
    insertRow();
}

bool ContinuesParagraph(const QTextBlock& Block)
{
    return Block.blockFormat().boolProperty(ParagraphContinuesProperty);
}

std::pair<QTextBlock, QTextBlock> ParagraphBlocks(const QTextCursor& Cursor)
{
    const QTextDocument* doc = Cursor.document();
    QTextBlock first = doc->findBlock(Cursor.selectionStart());
    while (ContinuesParagraph(first) && first.previous().isValid())
        first = first.previous();
    QTextBlock last = doc->findBlock(Cursor.selectionEnd());
    while (last.next().isValid() && ContinuesParagraph(last.next()))
        last = last.next();
    return {first, last};
}

QTextCursor WholeParagraphs(QTextCursor Cursor)
{
    const QTextDocument* doc = Cursor.document();
    const auto [first, last] = ParagraphBlocks(Cursor);
    if (first == doc->findBlock(Cursor.selectionStart()) && last == doc->findBlock(Cursor.selectionEnd()))
        return Cursor;
    Cursor.setPosition(first.position());
    Cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    return Cursor;
}

void OwnParagraphs(QTextCursor Cursor, int First)
{
    const QTextBlock last = Cursor.block();
    bool joined = false;
    for (QTextBlock b = Cursor.document()->findBlockByNumber(First + 1);
         b.isValid() && b.blockNumber() <= last.blockNumber(); b = b.next()) {
        if (!ContinuesParagraph(b))
            continue;
        if (!joined)
            Cursor.joinPreviousEditBlock();
        joined = true;
        QTextBlockFormat f = b.blockFormat();
        f.clearProperty(ParagraphContinuesProperty);
        QTextCursor(b).setBlockFormat(f);
    }
    if (joined)
        Cursor.endEditBlock();
}

QString FaceName(const QTextCharFormat& Format)
{
    const QString own = Format.stringProperty(FaceNameProperty);
    if (!own.isEmpty())
        return own;
    const QStringList families = Format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.front();
}

TItemKind ItemKind(const QTextBlock& Block)
{
    const QTextBlockFormat format = Block.blockFormat();
    if (format.boolProperty(ParagraphContinuesProperty))
        return ItemNone;
    if (const QTextList* list = Block.textList())
        return list->format().style() == QTextListFormat::ListDecimal ? ItemNumbered : ItemBulleted;
    const int kind = format.intProperty(ListItemProperty);
    return kind == ItemNumbered || kind == ItemBulleted ? TItemKind(kind) : ItemNone;
}

int TItemCounter::Next(const QTextBlock& Block)
{
    // What a block is, by its format: a further part of a paragraph, an item of a numbered list of Qt's, a
    // numbered item by ListItemProperty, or none of them.
    enum { Part, Listed, Numbered, Other };
    const int index = Block.blockFormatIndex();
    auto known = FKinds.constFind(index);
    if (known == FKinds.constEnd()) {
        const int kind = ContinuesParagraph(Block) ? Part
            : ItemKind(Block) != ItemNumbered      ? Other
            : Block.textList()                     ? Listed
                                                   : Numbered;
        known = FKinds.insert(index, kind);
    }
    switch (*known) {
    case Part: return FLast;
    case Listed: return FLast = Block.textList()->itemNumber(Block) + 1;
    case Numbered: return ++FLast;
    default: return FLast = 0;
    }
}

void TItemCounter::Restart(int Before)
{
    FLast = Before;
    FKinds.clear();
}

int TItemNumbers::NumberOf(const QTextBlock& Block)
{
    const int wanted = Block.blockNumber();
    if (wanted < 0 || ItemKind(Block) != ItemNumbered)
        return 0;
    if (wanted >= FNumbers.size())
        for (QTextBlock b = FDocument->findBlockByNumber(int(FNumbers.size())); b.isValid() && FNumbers.size() <= wanted;
             b = b.next())
            FNumbers.append(FCounter.Next(b));
    return wanted < FNumbers.size() ? FNumbers[wanted] : 0;
}

void TItemNumbers::Changed(int FirstBlock)
{
    if (FirstBlock < FNumbers.size())
        FNumbers.resize(std::max(FirstBlock, 0));
    FCounter.Restart(FNumbers.isEmpty() ? 0 : FNumbers.last());
}

qreal OwnSize(const QTextCharFormat& Format)
{
    const qreal own = Format.doubleProperty(OwnSizeProperty);
    return own > 0 ? own : Format.fontPointSize();
}

qreal EstimatedHeight(const QTextDocument* Document, qreal Width)
{
    qreal height = 0;
    const qreal standard = Document->defaultFont().pointSizeF() > 0 ? PixelsOf(Document->defaultFont().pointSizeF())
                                                                    : qreal(Document->defaultFont().pixelSize());
    for (QTextBlock block = Document->begin(); block.isValid(); block = block.next()) {
        qreal widths = 0, largest = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const qreal size = fragment.charFormat().fontPointSize();
            const qreal px = size > 0 ? PixelsOf(size) : standard;
            widths += px * fragment.length();
            largest = std::max(largest, px);
        }
        if (largest <= 0) {
            const qreal size = block.charFormat().fontPointSize();
            largest = size > 0 ? PixelsOf(size) : standard;
        }
        const QTextBlockFormat format = block.blockFormat();
        height += ParagraphHeight(block.length() - 1, widths, largest,
                                  RoomOf(Width, format.leftMargin(), format.rightMargin(), format.textIndent()));
    }
    return height;
}

int32_t FormatChangesIn(const QTextDocument* Document)
{
    int32_t changes = 0;
    for (QTextBlock block = Document->begin(); block.isValid(); block = block.next()) {
        int32_t fragments = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            ++fragments;
        changes += std::max(fragments - 1, 0);
    }
    return changes;
}

bool ReadRtf(const QByteArray& rtf, QTextDocument* document, const TReadOptions& Options, TReadNotes* Notes)
{
    document->clear();
    TReadNotes notes;
    const auto noted = qScopeGuard([&] {
        if (Notes)
            *Notes = notes;
    });
    // The text as its label was drawn from it, read once for both.
    const auto doc = SharedRtfDocument(rtf);
    if (!doc)
        return false;
    notes.Cut = doc->Cut;
    notes.DroppedChanges = doc->DroppedChanges;
    if (doc->DroppedChanges > 0)
        ++notes.SimplifiedParagraphs;
    // The paragraph mark that ends the text opens no paragraph of its own.
    const auto& paragraphs = doc->Paragraphs;
    size_t paragraphCount = paragraphs.size();
    if (paragraphCount > 1 && std::all_of(paragraphs.back()->Runs.begin(), paragraphs.back()->Runs.end(),
                                          [](const auto& run) { return run->Text.isEmpty(); }))
        --paragraphCount;
    const QStringList shown = FamiliesShown(*doc);
    notes.ShownSizeCap = ShownSizeCap(*doc, Options.LayoutWidth);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QTextList* list = nullptr; // the list the paragraphs before are items of, with its kind
    bool listNumbered = false;
    bool first = true;
    int32_t changes = 0;
    // Consecutive paragraphs and runs mostly share their formats: each is made once for a row of them.
    const TRtfParagraph* madeFor = nullptr; // the paragraph the block format was made for
    QTextBlockFormat blockFormat;
    std::optional<TRtfRun> charMadeFor;
    QTextCharFormat charFormat;
    const auto charFormatOf = [&](const TRtfRun& run) {
        if (!charMadeFor || !SameFormat(run, *charMadeFor)) {
            charFormat = CharFormatOf(*doc, shown, run, notes.ShownSizeCap);
            charMadeFor = run;
            charMadeFor->Text.clear();
        }
        return charFormat;
    };
    // A row of paragraphs in the format of the block before them, each of one run in the character format
    // that block was made with, goes in as one text with paragraph separators: Qt makes their blocks in
    // that format, and a third quicker than one by one.
    QString row; // each paragraph after its separator
    QTextBlockFormat lastFormat; // the block the cursor is in, as made, and its character format
    QTextCharFormat lastCharFormat;
    bool lastWhole = false; // in one block, not in parts
    const auto insertRow = [&] {
        if (!row.isEmpty())
            cursor.insertText(row, lastCharFormat);
        row.clear();
    };
    // The characters still to be read, a break between paragraphs counted as one; the text is cut past them
    // or past the paragraphs to be read.
    int64_t charsLeft = Options.Chars;
    bool cut = false;
    for (size_t p = 0; p < paragraphCount && !cut; ++p) {
        if (p >= size_t(std::max(Options.Paragraphs, 0)) || (p > 0 && --charsLeft < 0)) {
            cut = true;
            break;
        }
        const TRtfParagraph* para = paragraphs[p].get();
        const bool newFormat = !madeFor || !SameParagraphFormat(*para, *madeFor);
        if (newFormat)
            blockFormat = BlockFormatOf(*para);
        const QTextCharFormat startFormat = charFormatOf(*para->Runs.front());
        const auto done = [&] {
            if (newFormat)
                madeFor = para;
        };
        // A paragraph that goes on with the list before it names the list in its format as it is made,
        // which saves changing the format of the block made; past the items the list takes, the format
        // makes it an item of its own.
        const bool numbered = IsNumbered(para->BulletText);
        const bool goesOn = !para->BulletText.isEmpty() && list && listNumbered == numbered;
        const bool joins = goesOn && list->count() < ListWholeItems;
        QTextBlockFormat madeFormat = blockFormat;
        if (joins)
            madeFormat.setObjectIndex(list->objectIndex());
        else if (goesOn) {
            // Indented as the list's items are.
            madeFormat.setProperty(ListItemProperty, numbered ? ItemNumbered : ItemBulleted);
            madeFormat.setIndent(madeFormat.indent() + list->format().indent());
            madeFormat.setProperty(ListIndentProperty, list->format().indent());
        }
        qsizetype length = 0;
        qsizetype word = 0, longestWord = 0; // characters in a row without a space
        bool oneRun = true;
        for (const auto& run : para->Runs) {
            length += run->Text.size();
            if (length > charsLeft)
                break;
            oneRun = oneRun && (run->Text.isEmpty() || SameFormat(*run, *para->Runs.front()));
            for (const QChar c : run->Text)
                word = c == u' ' || c == u'\n' ? 0 : word + 1, longestWord = std::max(longestWord, word);
        }
        if (!first && !joins && (para->BulletText.isEmpty() || goesOn) && oneRun && length < ParagraphPartChars &&
            length <= charsLeft &&
            longestWord <= WordPartChars &&
            lastWhole && madeFormat == lastFormat && startFormat == lastCharFormat) {
            row += QChar::ParagraphSeparator;
            const qsizetype from = row.size();
            for (const auto& run : para->Runs)
                row += run->Text;
            std::replace(row.begin() + from, row.end(), QChar(u'\n'), QChar(QChar::LineSeparator));
            if (para->BulletText.isEmpty())
                list = nullptr;
            charsLeft -= length;
            done();
            continue;
        }
        insertRow();
        lastFormat = madeFormat;
        lastCharFormat = startFormat;
        lastWhole = true;
        if (first) {
            cursor.setBlockFormat(madeFormat);
            cursor.setBlockCharFormat(startFormat);
        } else {
            cursor.insertBlock(madeFormat, startFormat);
        }
        first = false;
        if (para->BulletText.isEmpty()) {
            list = nullptr;
        } else if (!goesOn) {
            QTextListFormat lf;
            lf.setStyle(numbered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
            list = cursor.createList(lf);
            listNumbered = numbered;
        }
        // Past the bounds the text goes on in the format it has reached.
        const TRtfRun* shownRun = nullptr;
        int32_t paraChanges = 0;
        qsizetype partChars = 0;
        qsizetype wordChars = 0; // at the end of the part, without a space
        QString text;
        const auto flush = [&] {
            if (text.isEmpty())
                return;
            text.replace(QChar('\n'), QChar::LineSeparator);
            const QTextCharFormat format = charFormatOf(*shownRun);
            qsizetype from = 0;
            for (qsizetype cut; (cut = PartEnd(text, from, ParagraphPartChars - partChars, wordChars)) >= 0;
                 from = cut) {
                if (cut > from)
                    cursor.insertText(text.mid(from, cut - from), format);
                QTextBlockFormat part = blockFormat;
                part.setProperty(ParagraphContinuesProperty, true);
                cursor.insertBlock(part, format);
                partChars = 0;
                wordChars = 0;
                lastWhole = false;
            }
            cursor.insertText(from ? text.mid(from) : text, format);
            partChars += text.size() - from;
            const qsizetype word = WordAtEnd(QStringView(text).mid(from));
            wordChars = word == text.size() - from ? wordChars + word : word;
            text.clear();
        };
        int32_t dropped = 0; // changes of format not shown
        const TRtfRun* before = nullptr;
        for (const auto& run : para->Runs) {
            if (run->Text.isEmpty())
                continue;
            if (shownRun && !SameFormat(*run, *shownRun)) {
                if (paraChanges < MaxFormatChangesPerParagraph && changes < Options.FormatChanges) {
                    flush();
                    ++paraChanges;
                    ++changes;
                    shownRun = run.get();
                }
            }
            if (before && !SameFormat(*run, *before) && shownRun != run.get())
                ++dropped;
            before = run.get();
            if (!shownRun)
                shownRun = run.get();
            if (run->Text.size() > charsLeft) {
                text += QStringView(run->Text).left(qsizetype(charsLeft));
                charsLeft = 0;
                cut = true;
                break;
            }
            charsLeft -= run->Text.size();
            text += run->Text;
        }
        flush();
        if (dropped > 0) {
            notes.DroppedChanges += dropped;
            ++notes.SimplifiedParagraphs;
        }
        done();
    }
    insertRow();
    cursor.endEditBlock();
    notes.Cut = notes.Cut || cut;
    return true;
}

namespace {

class TRtfWriter {
public:
    explicit TRtfWriter(const QTextDocument* document) : FDocument(document) {}

    QByteArray Write()
    {
        QByteArray body;
        // Room for the usual words of a paragraph and runs of a few letters each, so that the text grows in
        // few steps.
        body.reserve(qsizetype(FDocument->characterCount()) * 2 + FDocument->blockCount() * 64);
        const QTextBlock first = FDocument->begin();
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            const int number = FNumbers.Next(block);
            if (block == first) {
                WriteBlock(block, number, body);
            } else if (Continues(block)) {
                WriteRuns(block, block.begin(), body, false);
            } else {
                body += "\\par\n";
                WriteBlock(block, number, body);
            }
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl";
        for (qsizetype k = 0; k < FFonts.size(); ++k)
            out += "{\\f" + QByteArray::number(k) + "\\fnil\\fcharset" + QByteArray::number(FCharsets[k]) + ' ' +
                   Encode(FFonts[k]) + ";}";
        out += "}\n{\\colortbl ;";
        for (const QRgb rgb : FColors)
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
                   QByteArray::number(qBlue(rgb)) + ';';
        // The body, megabytes for a long text, is copied once.
        const QByteArray tail = "\\par\n}\n";
        out += "}\n\\viewkind4\\uc1";
        out.reserve(out.size() + body.size() + tail.size());
        out += body;
        out += tail;
        return out;
    }

private:
    // Whether Block goes on with the paragraph before it, looked up once per block format.
    bool Continues(const QTextBlock& block)
    {
        auto known = FContinues.constFind(block.blockFormatIndex());
        if (known == FContinues.constEnd())
            known = FContinues.insert(block.blockFormatIndex(), ContinuesParagraph(block));
        return *known;
    }

    int FontIndex(const QTextCharFormat& f)
    {
        QString name = FaceName(f);
        if (name.isEmpty())
            name = FDocument->defaultFont().family();
        const auto known = FFontIndex.constFind(name);
        if (known != FFontIndex.constEnd())
            return *known;
        FFonts << name;
        FCharsets << f.intProperty(CharsetProperty);
        FFontIndex.insert(name, int(FFonts.size() - 1));
        return int(FFonts.size() - 1);
    }

    // Position in the colour table; entry 0 is the automatic colour.
    int ColorIndex(const QColor& color)
    {
        const QRgb rgb = color.rgb() & 0xFFFFFF;
        const auto known = FColorIndex.constFind(rgb);
        if (known != FColorIndex.constEnd())
            return *known;
        FColors << rgb;
        FColorIndex.insert(rgb, int(FColors.size()));
        return int(FColors.size());
    }

    // The words of a paragraph format after \\pard: alignment, indents, tab stops.
    QByteArray ParagraphWords(const QTextBlockFormat& f)
    {
        QByteArray out;
        const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignRight)
            out += "\\qr";
        else if (align & Qt::AlignHCenter)
            out += "\\qc";
        else if (align & Qt::AlignJustify)
            out += "\\qj";
        const auto measure = [&](const char* word, qreal value) {
            if (const int twips = DocToTwips(value))
                out += QByteArray(word) + QByteArray::number(twips);
        };
        measure("\\fi", f.textIndent());
        measure("\\li", f.leftMargin());
        measure("\\ri", f.rightMargin());
        const QList<int> leaders = f.property(TabLeadersProperty).value<QList<int>>();
        const QList<QTextOption::Tab> tabs = f.tabPositions();
        for (qsizetype k = 0; k < tabs.size(); ++k) {
            static const char* const leaderWords[] = {"", "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq"};
            const int leader = k < leaders.size() ? leaders[k] : 0;
            if (leader > 0 && leader < 6)
                out += leaderWords[leader];
            switch (tabs[k].type) {
            case QTextOption::CenterTab: out += "\\tqc"; break;
            case QTextOption::RightTab: out += "\\tqr"; break;
            case QTextOption::DelimiterTab: out += "\\tqdec"; break;
            default: break;
            }
            out += "\\tx" + QByteArray::number(DocToTwips(tabs[k].position));
        }
        return out;
    }

    // A paragraph with Number, its place in its list if it is a numbered item.
    void WriteBlock(const QTextBlock& block, int Number, QByteArray& out)
    {
        // A paragraph in the format of the one before it goes on with that one's paragraph words (they hold
        // over \\par until \\pard); the readers take a paragraph for an item by its mark alone.
        const bool sameFormat = block.blockFormatIndex() == FLastParagraphFormat;
        FLastParagraphFormat = block.blockFormatIndex();
        if (!sameFormat) {
            out += "\\pard";
            // The drawing's reader clears the character styles at \\pard.
            if (const auto head = FHeads.constFind(FLastHead); head != FHeads.constEnd() && head->Styles != " ")
                FLastHead = -1;
        }
        auto kind = FKinds.constFind(block.blockFormatIndex());
        if (kind == FKinds.constEnd())
            kind = FKinds.insert(block.blockFormatIndex(), ItemKind(block));
        const QTextBlock::iterator runs = block.begin();
        if (*kind != ItemNone) {
            const bool numbered = *kind == ItemNumbered;
            // The mark in the font of the paragraph's first character, as the editor shows it; an empty
            // paragraph's own.
            const QTextFragment firstRun = runs.atEnd() ? QTextFragment() : runs.fragment();
            const int charFormat = firstRun.isValid() ? firstRun.charFormatIndex() : block.charFormatIndex();
            auto font = FBlockFonts.constFind(charFormat);
            if (font == FBlockFonts.constEnd())
                font = FBlockFonts.insert(charFormat, FontIndex(firstRun.isValid() ? firstRun.charFormat()
                                                                                   : block.charFormat()));
            out += "{\\pntext\\f";
            out += QByteArray::number(*font);
            out += ' ';
            if (numbered) {
                out += QByteArray::number(Number);
                out += '.';
            } else {
                out += "\\'b7";
            }
            out += "\\tab}";
            if (!sameFormat)
                out += numbered ? "{\\*\\pn\\pnlvlbody\\pndec}" : "{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}";
        }
        if (!sameFormat) {
            auto words = FParagraphWords.constFind(block.blockFormatIndex());
            if (words == FParagraphWords.constEnd())
                words = FParagraphWords.insert(block.blockFormatIndex(), ParagraphWords(block.blockFormat()));
            out += *words;
        }
        // A run that writes no control word of its own needs a delimiter after one written here.
        FDelimit = !out.isEmpty() && (std::isalnum(uchar(out.back())) != 0);
        WriteRuns(block, runs, out, true);
    }

    // The runs of Block from Runs on; an empty paragraph (Empty) keeps its font and size. Each run opens
    // with a control word, so no delimiter is needed before it.
    void WriteRuns(const QTextBlock& block, QTextBlock::iterator Runs, QByteArray& out, bool Empty)
    {
        bool any = false;
        for (auto it = Runs; !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid()) {
                WriteRun(fragment.charFormatIndex(), [&] { return fragment.charFormat(); }, fragment.text(), out);
                any = true;
            }
        }
        if (!any && Empty)
            WriteRun(block.charFormatIndex(), [&] { return block.charFormat(); }, QString(), out);
    }

    // What a run of one format writes around its colours; the table entries it names are made at its first use.
    struct TRunHead {
        QByteArray Words; // font and size
        int Color = 0;
        int Highlight = 0;
        QByteArray Styles; // with the delimiter before the text
    };

    TRunHead HeadOf(const QTextCharFormat& f)
    {
        TRunHead head;
        head.Words = "\\plain\\f" + QByteArray::number(FontIndex(f));
        const qreal size = OwnSize(f) > 0 ? OwnSize(f) : FDocument->defaultFont().pointSizeF();
        head.Words += "\\fs" + QByteArray::number(int(std::lround(size * 2)));
        head.Color = f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                         ? ColorIndex(f.foreground().color())
                         : 0;
        head.Highlight = f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush
                             ? ColorIndex(f.background().color())
                             : 0;
        if (f.fontWeight() >= QFont::Bold)
            head.Styles += "\\b";
        if (f.fontItalic())
            head.Styles += "\\i";
        if (f.fontStrikeOut())
            head.Styles += "\\strike";
        if (f.underlineStyle() == QTextCharFormat::DotLine)
            head.Styles += "\\uld";
        else if (f.fontUnderline())
            head.Styles += "\\ul";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            head.Styles += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            head.Styles += "\\sub";
        if (f.boolProperty(ProtectedProperty))
            head.Styles += "\\protect";
        head.Styles += ' ';
        return head;
    }

    // The head of the document's character format at Index (Format gives it), made once per format.
    template <class TFormat>
    const TRunHead& HeadAt(int Index, TFormat Format)
    {
        auto head = FHeads.constFind(Index);
        if (head == FHeads.constEnd())
            head = FHeads.insert(Index, HeadOf(Format()));
        return *head;
    }

    // A run of the document's character format at Index (Format gives it). Its head is left out where the
    // run before it left the same format in effect.
    template <class TFormat>
    void WriteRun(int Index, TFormat Format, const QString& text, QByteArray& out)
    {
        if (Index == FLastHead) {
            if (!text.isEmpty() && FDelimit)
                out += ' ';
        } else {
            const TRunHead& head = HeadAt(Index, Format);
            out += head.Words;
            // The reader keeps colours over \\plain, so a run back to the automatic colour says so.
            if (head.Color != FLastColor)
                out += "\\cf" + QByteArray::number(head.Color);
            if (head.Highlight != FLastHighlight)
                out += "\\highlight" + QByteArray::number(head.Highlight);
            FLastColor = head.Color;
            FLastHighlight = head.Highlight;
            out += head.Styles;
            FLastHead = Index;
        }
        FDelimit = false;
        Encode(text, out);
    }

    // Text in code page 1252 with RTF's escapes; other characters as \u with a '?' for old readers.
    static QByteArray Encode(const QString& text)
    {
        QByteArray out;
        Encode(text, out);
        return out;
    }

    static void Encode(const QString& text, QByteArray& out)
    {
        // Written in place into room for the longest escape of every character ("\\u-32768?", nine bytes)
        // and cut to what was written: hundreds of thousands of characters appended one by one took a
        // tenth of a long paste.
        constexpr qsizetype Longest = 9;
        const qsizetype from = out.size();
        out.resize(from + text.size() * Longest);
        char* const start = out.data();
        char* d = start + from;
        const auto put = [&d](std::string_view Word) { d = std::copy(Word.begin(), Word.end(), d); };
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                *d++ = '\\';
                *d++ = char(u);
            } else if (u == '\t') {
                put("\\tab ");
            } else if (u == QChar::LineSeparator || u == '\n') {
                put("\\line ");
            } else if (u >= 0x20 && u < 0x80) {
                *d++ = char(u);
            } else if (u < 0x20) {
                continue; // control characters have no place in the text
            } else if (const int byte = AnsiByteOf(u); byte >= 0) {
                static const char hex[] = "0123456789abcdef";
                put("\\'");
                *d++ = hex[byte >> 4];
                *d++ = hex[byte & 15];
            } else {
                put("\\u");
                d = std::to_chars(d, d + 6, int16_t(u)).ptr;
                *d++ = '?';
            }
        }
        out.truncate(d - start);
    }

    const QTextDocument* FDocument;
    QStringList FFonts;
    QHash<QString, int> FFontIndex;
    QList<int> FCharsets;
    QList<QRgb> FColors;
    QHash<QRgb, int> FColorIndex;
    QHash<int, TRunHead> FHeads;
    QHash<int, QByteArray> FParagraphWords;
    QHash<int, bool> FContinues;
    QHash<int, TItemKind> FKinds; // what a paragraph is in a list, by the block's format (which names it)
    QHash<int, int> FBlockFonts; // font of a paragraph's mark, by the block's character format
    TItemCounter FNumbers;
    int FLastColor = 0;
    int FLastHighlight = 0;
    int FLastHead = -1;            // the character format whose head is in effect
    int FLastParagraphFormat = -1; // the block format whose paragraph words are in effect
    bool FDelimit = false;         // the text written ends with a control word
};

} // namespace

QByteArray WriteRtf(const QTextDocument* document) { return TRtfWriter(document).Write(); }

} // namespace RichEditRtf
