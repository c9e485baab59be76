#include "ui/controls/richedit/MyRichEdit.h"

#include "drawing/text/RtfReader.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"
#include "platform/gdi/HeldFontFaces.h"
#include "platform/rtl/CodePage1252.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/richedit/RichEditRtf.h"
#include "ui/controls/richedit/RichEditParts.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/richedit/RichParaFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalBlocker>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>

#include <cmath>
#include <memory>
#include <optional>

TCustomRichEdit2::TCustomRichEdit2(QWidget* parent)
    : QTextEdit(parent), FSelAttributes(std::make_unique<TTextAttributes2>(this, atSelected)),
      FDefAttributes(std::make_unique<TTextAttributes2>(this, atDefaultText)),
      FParagraph(std::make_unique<TParaAttributes2>(this))
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    resize(185, 89);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        FScreenLogPixels = int32_t(std::lround(screen->logicalDotsPerInchY()));
    FLines = std::make_unique<TRichEditStrings>(this);
    // Paragraphs run left to right, as the label draws them. Left open, the direction of every paragraph
    // would be looked for in its text whenever the layout moves it: at every key, all paragraphs after it.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) { ContentSizeChanged(size); });
    FItemNumbers = std::make_unique<RichEditRtf::TItemNumbers>(document());
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        FItemNumbers->Changed(document()->findBlock(position).blockNumber());
    });
    connect(this, &QTextEdit::selectionChanged, this, [this] { SelectionChanged(); });
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!textCursor().hasSelection())
            SelectionChanged();
    });
}

TCustomRichEdit2::~TCustomRichEdit2()
{
    if (!FClipboardData || !QGuiApplication::instance())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->mimeData() != FClipboardData)
        return; // someone else's data by now
    bool save = true;
    if (OnSaveClipboard)
        OnSaveClipboard(this, 0, int32_t(FClipboardData->text().size()), save);
    if (!save)
        clipboard->clear();
}

void TCustomRichEdit2::ContentSizeChanged(const QSizeF& size)
{
    const auto height = int32_t(std::ceil(size.height()));
    if (height == FLastRequestHeight)
        return;
    FLastRequestHeight = height;
    if (OnResizeRequest)
        OnResizeRequest(this, TRect(0, 0, viewport()->width(), height));
}

void TCustomRichEdit2::ClipboardTaken()
{
    // The data itself, not its text: the text of a long copy is made only when someone asks for it.
    if (QGuiApplication::instance())
        FClipboardData = QGuiApplication::clipboard()->mimeData();
}

void TCustomRichEdit2::CopyToClipboard()
{
    if (!textCursor().hasSelection())
        return;
    copy();
    ClipboardTaken();
}

bool TCustomRichEdit2::PlainText() const { return FLines->PlainText; }
void TCustomRichEdit2::SetPlainText(bool value) { FLines->PlainText = value; }

TTextAttributes2* TCustomRichEdit2::SelAttributes()
{
    FSelAttributes->GetAttributes();
    return FSelAttributes.get();
}

TTextAttributes2* TCustomRichEdit2::DefAttributes()
{
    FDefAttributes->GetAttributes();
    return FDefAttributes.get();
}

TParaAttributes2* TCustomRichEdit2::Paragraph()
{
    FParagraph->GetAttributes();
    return FParagraph.get();
}

int32_t TCustomRichEdit2::SelStart() const { return textCursor().selectionStart(); }

void TCustomRichEdit2::SetSelStart(int32_t value)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(value, 0, int32_t(document()->characterCount() - 1)));
    setTextCursor(cursor);
}

int32_t TCustomRichEdit2::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TCustomRichEdit2::SetSelLength(int32_t value)
{
    QTextCursor cursor = textCursor();
    const int32_t start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + value, 0, int32_t(document()->characterCount() - 1)),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QString TCustomRichEdit2::SelText() const
{
    const QTextCursor cursor = textCursor();
    QString text = cursor.selectedText();
    // The blocks of a long paragraph's further parts start no paragraph: no line break before them.
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    for (QTextBlock b = document()->findBlock(cursor.selectionEnd()); b.isValid() && b != first; b = b.previous())
        if (b.blockFormat().boolProperty(RichEditRtf::ParagraphContinuesProperty))
            text.remove(b.position() - 1 - cursor.selectionStart(), 1);
    text.replace(QChar::ParagraphSeparator, QChar('\r'));
    return text;
}

namespace {
int32_t ChangesLeft(const QTextCursor& Cursor);
} // namespace

void TCustomRichEdit2::SetSelText(const QString& value)
{
    if (ProtectRefuses(SelStart(), SelStart() + SelLength()))
        return;
    QTextCursor cursor = textCursor();
    if (value.startsWith(QLatin1String("{\\rtf"))) {
        // Read as a paste reads the program's own text, for the width and what is left of the text's changes
        // of format, and noted as it notes what it left out: where the paragraphs it lands in then stand as a
        // load reads them, they go in without being written and read again (thirty thousand paragraphs read
        // twice took twice as long).
        QTextDocument fragment;
        fragment.setUndoRedoEnabled(false);
        RichEditRtf::TReadNotes notes;
        RichEditRtf::ReadRtf(value.toLatin1(), &fragment,
                             {.LayoutWidth = LayoutWidth(), .FormatChanges = ChangesLeft(cursor)}, &notes);
        KeepNotes(notes);
        InsertBounded(fragment, true);
        return;
    } else {
        const int first = cursor.document()->findBlock(cursor.selectionStart()).blockNumber();
        cursor.insertText(value);
        RichEditRtf::OwnParagraphs(cursor, first);
    }
    setTextCursor(cursor);
}

TParaFormat2 TCustomRichEdit2::GetParaFormat()
{
    const TParaAttributes2* para = Paragraph();
    const QTextBlockFormat& f = para->BlockFormat();
    TParaFormat2 result;
    result.dxStartIndent = RichEditRtf::DocToTwips(f.leftMargin() + f.textIndent());
    result.dxOffset = RichEditRtf::DocToTwips(-f.textIndent());
    result.dxRightIndent = RichEditRtf::DocToTwips(f.rightMargin());
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    const QList<int> leaders = f.property(RichEditRtf::TabLeadersProperty).value<QList<int>>();
    for (qsizetype k = 0; k < tabs.size() && k < MAX_TAB_STOPS; ++k) {
        const TTabJustify justify = tabs[k].type == QTextOption::CenterTab      ? tjCenter
                                    : tabs[k].type == QTextOption::RightTab     ? tjRight
                                    : tabs[k].type == QTextOption::DelimiterTab ? tjDecimal
                                                                                : tjLeft;
        const int leader = k < leaders.size() && leaders[k] > 0 && leaders[k] <= tfDoubleLine ? leaders[k] : 0;
        result.rgxTabs[result.cTabCount++] =
            TabValue(RichEditRtf::DocToTwips(tabs[k].position), justify, TTabFiller(leader));
    }
    const TSameParaAttributes same = para->SameParaAttributes();
    const auto has = [same](TSameParaAttribute a) { return (same & (1 << a)) != 0; };
    result.dwMask = (has(isFirstIndent) ? PFM_STARTINDENT : 0) | (has(isLeftIndent) ? PFM_OFFSET : 0) |
                    (has(isRightIndent) ? PFM_RIGHTINDENT : 0) | (has(isTabs) ? PFM_TABSTOPS : 0);
    return result;
}

void TCustomRichEdit2::SetParaFormat(const TParaFormat2& format)
{
    QTextCursor cursor = RichEditRtf::WholeParagraphs(textCursor());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    for (QTextBlock b = document()->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        int32_t start = RichEditRtf::DocToTwips(f.leftMargin() + f.textIndent());
        int32_t offset = RichEditRtf::DocToTwips(-f.textIndent());
        if (format.dwMask & PFM_STARTINDENT)
            start = format.dxStartIndent;
        if (format.dwMask & PFM_OFFSET)
            offset = format.dxOffset;
        if (format.dwMask & (PFM_STARTINDENT | PFM_OFFSET)) {
            f.setLeftMargin(RichEditRtf::TwipsToDoc(start + offset));
            f.setTextIndent(RichEditRtf::TwipsToDoc(-offset));
        }
        if (format.dwMask & PFM_RIGHTINDENT)
            f.setRightMargin(RichEditRtf::TwipsToDoc(format.dxRightIndent));
        if (format.dwMask & PFM_TABSTOPS) {
            static const QTextOption::TabType types[] = {QTextOption::LeftTab, QTextOption::CenterTab,
                                                         QTextOption::RightTab, QTextOption::DelimiterTab};
            QList<QTextOption::Tab> tabs;
            QList<int> leaders;
            for (int k = 0; k < std::clamp<int>(format.cTabCount, 0, MAX_TAB_STOPS); ++k) {
                const uint32_t v = uint32_t(format.rgxTabs[k]);
                const uint32_t justify = (v >> 24) & 0xF;
                QTextOption::Tab tab(RichEditRtf::TwipsToDoc(int32_t(v & 0xFFFFFF)),
                                     types[justify < uint32_t(tjLine) ? justify : 0u],
                                     justify == tjDecimal ? QChar(',') : QChar());
                tabs.append(tab);
                leaders.append(int((v >> 28) & 0xF));
            }
            f.setTabPositions(tabs);
            f.setProperty(RichEditRtf::TabLeadersProperty, QVariant::fromValue(leaders));
        }
        QTextCursor block(b);
        block.setBlockFormat(f);
        if (b == last)
            break;
    }
    cursor.endEditBlock();
}

int32_t TCustomRichEdit2::TwipsToUnits(int32_t value) const
{
    switch (Units) {
    case reuTwips: return value;
    case reuPixel: return value / 20;
    case reuMM: break;
    }
    return int32_t(std::nearbyint(double(value) / 1440 * FScreenLogPixels));
}

int32_t TCustomRichEdit2::UnitsToTwips(int32_t value) const
{
    switch (Units) {
    case reuTwips: return value;
    case reuPixel: return value * 20;
    case reuMM: break;
    }
    return int32_t(std::nearbyint(double(value) / FScreenLogPixels * 1440));
}

bool TCustomRichEdit2::IsProtectedAt(int32_t pos) const
{
    const QTextBlock block = document()->findBlock(pos);
    if (!block.isValid() || pos >= block.position() + block.length() - 1)
        return false; // the paragraph end carries no text of its own
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (pos >= fragment.position() && pos < fragment.position() + fragment.length())
            return fragment.charFormat().boolProperty(RichEditRtf::ProtectedProperty);
    }
    return false;
}

bool TCustomRichEdit2::ProtectRefuses(int32_t start, int32_t end)
{
    bool touches = false;
    if (start == end) {
        // Typing between two protected characters would land inside the protected text.
        touches = start > 0 && IsProtectedAt(start - 1) && IsProtectedAt(start);
    } else {
        // One walk over the fragments the range touches (a position looked up one by one costs a walk over
        // its paragraph's fragments each). Paragraph ends carry no text of their own and are no fragment.
        for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end && !touches;
             block = block.next())
            for (auto it = block.begin(); !it.atEnd() && !touches; ++it) {
                const QTextFragment fragment = it.fragment();
                const int32_t from = fragment.position();
                if (from >= end)
                    break;
                touches = from + fragment.length() > start &&
                          fragment.charFormat().boolProperty(RichEditRtf::ProtectedProperty);
            }
    }
    if (!touches)
        return false;
    bool allow = false;
    if (OnProtectChange)
        OnProtectChange(this, start, end, allow);
    return !allow;
}

QList<QPair<int32_t, QString>> TCustomRichEdit2::ProtectedSnapshot() const
{
    QList<QPair<int32_t, QString>> result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().boolProperty(RichEditRtf::ProtectedProperty))
                result.append({it.fragment().position(), it.fragment().text()});
    return result;
}

void TCustomRichEdit2::GuardedUndoRedo(bool undo)
{
    const auto before = ProtectedSnapshot();
    if (undo ? !document()->isUndoAvailable() : !document()->isRedoAvailable())
        return;
    undo ? QTextEdit::undo() : QTextEdit::redo();
    const auto after = ProtectedSnapshot();
    // Positions move with any edit before the protected text; only the text itself counts.
    const auto same = [&](qsizetype k) { return before[k].second == after[k].second; };
    qsizetype k = 0;
    while (k < before.size() && k < after.size() && same(k))
        ++k;
    if (k == before.size() && k == after.size())
        return;
    // The range reported is where the protected text differs first.
    const auto& changed = k < before.size() ? before[k] : after[k];
    bool allow = false;
    if (OnProtectChange)
        OnProtectChange(this, changed.first, changed.first + int32_t(changed.second.size()), allow);
    if (!allow)
        undo ? QTextEdit::redo() : QTextEdit::undo();
}

void TCustomRichEdit2::Undo() { GuardedUndoRedo(true); }
void TCustomRichEdit2::Redo() { GuardedUndoRedo(false); }

void TCustomRichEdit2::CutToClipboard()
{
    if (!isReadOnly() && !ProtectRefuses(SelStart(), SelStart() + SelLength())) {
        cut();
        ClipboardTaken();
    }
}

void TCustomRichEdit2::PasteFromClipboard()
{
    if (!isReadOnly() && !ProtectRefuses(SelStart(), SelStart() + SelLength()))
        paste();
}

void TCustomRichEdit2::ClearSelection()
{
    if (!isReadOnly() && SelLength() > 0 && !ProtectRefuses(SelStart(), SelStart() + SelLength()))
        textCursor().removeSelectedText();
}

void TCustomRichEdit2::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly())
        return QTextEdit::keyPressEvent(event);
    if (event == QKeySequence::Undo)
        return Undo();
    if (event == QKeySequence::Redo)
        return Redo();
    if (event == QKeySequence::Cut)
        return CutToClipboard();
    if (event == QKeySequence::Copy)
        return CopyToClipboard();
    if (event == QKeySequence::Paste)
        return PasteFromClipboard();
    const QTextCursor cursor = textCursor();
    if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_Minus) {
        // Ctrl+"-" places a soft hyphen where a long word may break.
        if (!ProtectRefuses(cursor.selectionStart(), cursor.selectionEnd()))
            textCursor().insertText(QString(QChar(0x00AD)));
        return;
    }
    int32_t start = cursor.selectionStart();
    int32_t end = cursor.selectionEnd();
    bool edits = true;
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool del = event->key() == Qt::Key_Delete;
    if (event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfWord) {
        QTextCursor word = cursor;
        word.movePosition(event == QKeySequence::DeleteStartOfWord ? QTextCursor::PreviousWord
                                                                  : QTextCursor::EndOfWord,
                          QTextCursor::KeepAnchor);
        start = std::min(start, word.position());
        end = std::max(end, word.position());
    } else if (start == end && backspace) {
        start = std::max(0, start - 1);
    } else if (start == end && del) {
        end = std::min(int32_t(document()->characterCount() - 1), end + 1);
    } else if (!backspace && !del) {
        const QString text = event->text();
        edits = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                event->key() == Qt::Key_Tab || (!text.isEmpty() && text.at(0).isPrint());
    }
    if (edits && start <= end && ProtectRefuses(start, end))
        return;
    if (edits && start == end && start > 0 && IsProtectedAt(start - 1)) {
        // Text typed right after protected text is not protected itself.
        QTextCharFormat format = currentCharFormat();
        format.clearProperty(RichEditRtf::ProtectedProperty);
        setCurrentCharFormat(format);
    }
    if (backspace && !(event->modifiers() & ~Qt::ShiftModifier) && !cursor.hasSelection() && cursor.atBlockStart() &&
        !cursor.currentList() && cursor.blockFormat().hasProperty(RichEditRtf::ListItemProperty)) {
        // As for an item of a list of Qt's: the first backspace takes the paragraph out of its list.
        QTextBlockFormat format = cursor.blockFormat();
        format.clearProperty(RichEditRtf::ListItemProperty);
        format.clearProperty(RichEditRtf::ListIndentProperty);
        textCursor().setBlockFormat(format);
        return;
    }
    const int first = document()->findBlock(start).blockNumber();
    QTextEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        RichEditRtf::OwnParagraphs(textCursor(), first);
}

void TCustomRichEdit2::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    PaintListItems(event->rect());
}

void TCustomRichEdit2::PaintListItems(const QRect& Area)
{
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF shown = QRectF(Area).translated(scrolled);
    const QTextCursor selection = textCursor();
    QPainter painter(viewport());
    painter.translate(-scrolled);
    for (QTextBlock b = cursorForPosition(Area.topLeft()).block(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        // Blocks not laid out yet lie below what is shown.
        if (!layout || layout->lineCount() == 0 || layout->position().y() > shown.bottom())
            break;
        if (!b.blockFormat().hasProperty(RichEditRtf::ListItemProperty))
            continue;
        const RichEditRtf::TItemKind kind = RichEditRtf::ItemKind(b);
        if (kind == RichEditRtf::ItemNone || b.textList())
            continue;
        // The mark stands a space before the first line's text, centred on the line's font height.
        const QTextCharFormat charFormat = QTextCursor(b).charFormat();
        const QFont font(charFormat.font(), viewport());
        const QFontMetrics metrics(font);
        QPointF at = layout->position().toPoint();
        at += layout->lineAt(0).naturalTextRect().topLeft().toPoint();
        QString number;
        QSizeF size;
        if (kind == RichEditRtf::ItemNumbered) {
            number = QString::number(FItemNumbers->NumberOf(b)) + u'.';
            size = QSizeF(metrics.horizontalAdvance(number), metrics.height());
        } else {
            size = QSizeF(metrics.lineSpacing() / 3, metrics.lineSpacing() / 3);
        }
        QRectF mark(at, size);
        mark.translate(-metrics.horizontalAdvance(u' ') - size.width(), metrics.height() / 2 - size.height() / 2);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = selection.selectionStart() < b.position() && selection.selectionEnd() > b.position();
        if (selected) {
            painter.setPen(QPen(palette().brush(QPalette::HighlightedText), 0));
            painter.fillRect(mark, palette().brush(QPalette::Highlight));
        } else {
            const QBrush ink = charFormat.foreground();
            painter.setPen(QPen(ink.style() == Qt::NoBrush ? palette().brush(QPalette::Text) : ink, 0));
        }
        if (kind == RichEditRtf::ItemNumbered) {
            QTextLayout text(number, font);
            QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
            option.setTextDirection(Qt::LeftToRight);
            text.setTextOption(option);
            text.beginLayout();
            QTextLine line = text.createLine();
            if (line.isValid())
                line.setLeadingIncluded(true);
            text.endLayout();
            text.draw(&painter, QPointF(mark.left(), at.y()));
        } else {
            painter.setBrush(palette().brush(QPalette::Text));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(mark);
        }
        painter.restore();
    }
}

namespace {

// The program's own text on the clipboard, RTF as the control writes it: a paste reads it as a text is
// loaded, and what Qt's HTML would lose (the items of a long list that are items by a property of ours)
// comes back from it.
const QString OwnTextFormat = QStringLiteral("application/x-tagora-richtext");

// The format of Block as it stands in a document of its own: a further part as its paragraph's start, an
// item of a list of Qt's as an item by ListItemProperty, indented as its list.
QTextBlockFormat StandAloneFormat(const QTextBlock& Block)
{
    QTextBlockFormat format = Block.blockFormat();
    format.clearProperty(RichEditRtf::ParagraphContinuesProperty);
    if (const QTextList* list = Block.textList()) {
        format.setObjectIndex(-1);
        format.setIndent(format.indent() + list->format().indent());
        format.setProperty(RichEditRtf::ListIndentProperty, list->format().indent());
    }
    if (const RichEditRtf::TItemKind kind = RichEditRtf::ItemKind(Block))
        format.setProperty(RichEditRtf::ListItemProperty, kind);
    return format;
}

// Positions in a document counted without the breaks between the parts of a paragraph, and back.
int TextOffset(const QTextDocument* Document, int Position)
{
    int parts = 0;
    for (QTextBlock b = Document->begin().next(); b.isValid() && b.position() <= Position; b = b.next())
        parts += RichEditRtf::ContinuesParagraph(b) ? 1 : 0;
    return Position - parts;
}

int PositionOfOffset(const QTextDocument* Document, int Offset)
{
    int parts = 0;
    for (QTextBlock b = Document->begin(); b.isValid(); b = b.next()) {
        if (b != Document->begin() && RichEditRtf::ContinuesParagraph(b))
            ++parts;
        if (Offset + parts <= b.position() + b.length() - 1)
            return std::max(Offset + parts, b.position());
    }
    return Document->characterCount() - 1;
}

// The changes of format in the blocks from First to Last.
int32_t ChangesBetween(QTextBlock First, const QTextBlock& Last)
{
    int32_t changes = 0;
    for (; First.isValid(); First = First.next()) {
        int32_t fragments = 0;
        for (auto it = First.begin(); !it.atEnd(); ++it)
            ++fragments;
        changes += std::max(fragments - 1, 0);
        if (First == Last)
            break;
    }
    return changes;
}

// Whether Text already stands within what reading it anew would make of it, so that it goes in as it is:
// its first paragraph no item of a list (a reading joins it to the items after it), no block that a reading
// cuts into parts (RichEditRtf::PartEnd), no paragraph past its changes of format nor the text past Changes,
// each face shown under its own name and no more faces than the drawing looks up, no size shown smaller than
// its own, and the text within the layout's height at Width.
bool AsLoaded(const QTextDocument* Text, int32_t Changes, qreal Width)
{
    if (RichEditRtf::ItemKind(Text->begin()) != RichEditRtf::ItemNone)
        return false;
    QSet<int> formats;
    QSet<QString> faces;
    int32_t changes = 0, paragraphChanges = 0;
    for (QTextBlock b = Text->begin(); b.isValid(); b = b.next()) {
        // A reading cuts no block that one would not cut as it stands.
        if (RichEditRtf::PartEnd(b.text(), 0, RichEditRtf::ParagraphPartChars, 0) >= 0)
            return false;
        if (!RichEditRtf::ContinuesParagraph(b))
            paragraphChanges = 0;
        int32_t fragments = 0;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            ++fragments;
            if (!formats.contains(fragment.charFormatIndex())) {
                formats.insert(fragment.charFormatIndex());
                const QTextCharFormat f = fragment.charFormat();
                const QString face = RichEditRtf::FaceName(f);
                const QStringList shown = f.fontFamilies().toStringList();
                if (f.doubleProperty(RichEditRtf::OwnSizeProperty) > 0 || (!shown.isEmpty() && shown.front() != face))
                    return false;
                faces.insert(face);
            }
        }
        changes += std::max(fragments - 1, 0);
        paragraphChanges += std::max(fragments - 1, 0);
        if (changes > Changes || paragraphChanges > RichEditRtf::MaxFormatChangesPerParagraph)
            return false;
    }
    return faces.size() <= RtfMaxFontLookups && RichEditRtf::EstimatedHeight(Text, Width) <= RichEditRtf::MaxLayoutHeight;
}

// What is left of a text's changes of format (RichEditRtf::MaxFormatChanges) for the paragraphs the cursor's
// selection touches.
int32_t ChangesLeft(const QTextCursor& Cursor)
{
    const auto [first, last] = RichEditRtf::ParagraphBlocks(Cursor);
    const int32_t outside = RichEditRtf::FormatChangesIn(Cursor.document()) - ChangesBetween(first, last);
    return std::max(RichEditRtf::MaxFormatChanges - outside, 0);
}

// The paragraphs of a document, its parts not counted.
int32_t ParagraphsIn(const QTextDocument* Document)
{
    int32_t paragraphs = 0;
    for (QTextBlock b = Document->begin(); b.isValid(); b = b.next())
        paragraphs += RichEditRtf::ContinuesParagraph(b) ? 0 : 1;
    return paragraphs;
}

// How deep the elements of Html nest, counted until past Limit. Elements without content and those
// whose end tag may be left out (paragraphs, items, cells) are not counted.
int32_t HtmlDepth(const QByteArray& Html, int32_t Limit)
{
    static const QList<QByteArray> uncounted = {"br", "img", "hr", "meta", "link", "input", "col", "area", "base",
                                                "wbr", "param", "source", "track", "embed", "p", "li", "dt", "dd",
                                                "tr", "td", "th", "option", "html", "head", "body", "tbody",
                                                "thead", "tfoot", "colgroup"};
    int32_t depth = 0, deepest = 0;
    const qsizetype size = Html.size();
    for (qsizetype k = 0; k < size && deepest <= Limit; ++k) {
        if (Html[k] != '<')
            continue;
        const qsizetype close = Html.indexOf('>', k + 1);
        if (close < 0)
            break;
        const bool ending = k + 1 < size && Html[k + 1] == '/';
        qsizetype from = k + (ending ? 2 : 1), to = from;
        while (to < close && (std::isalnum(uchar(Html[to])) != 0 || Html[to] == '-' || Html[to] == ':'))
            ++to;
        const QByteArray name = Html.mid(from, to - from).toLower();
        if (!name.isEmpty() && !uncounted.contains(name) && Html[close - 1] != '/') {
            depth = ending ? std::max(depth - 1, 0) : depth + 1;
            deepest = std::max(deepest, depth);
        }
        k = close;
    }
    return deepest;
}

// The selection on the clipboard: the control's own text (RTF as it writes it), HTML and plain text for
// other programs, each made when it is asked for, so that a copy costs no more than taking the selection.
class TSelectionMimeData : public QMimeData {
public:
    TSelectionMimeData(const QTextDocumentFragment& Selection, const std::optional<QTextBlockFormat>& First)
        : FSelection(Selection), FFirst(First)
    {
    }
    // The whole text, written at once: its RTF costs less than a copy of the document, and the other formats
    // are read back from it.
    explicit TSelectionMimeData(const QByteArray& Rtf) : FRtf(Rtf) {}

    QStringList formats() const override
    {
        return {OwnTextFormat, QStringLiteral("text/html"), QStringLiteral("text/plain")};
    }
    bool hasFormat(const QString& Format) const override { return formats().contains(Format); }

protected:
    QVariant retrieveData(const QString& Format, QMetaType Type) const override
    {
        if (Format == OwnTextFormat)
            return FRtf.isNull() ? RichEditRtf::WriteRtf(&Selected()) : FRtf;
        if (Format == QLatin1String("text/plain")) {
            // The parts of a long paragraph joined again, so that it has no break there.
            QString text;
            for (QTextBlock b = Selected().begin(); b.isValid(); b = b.next()) {
                if (b != Selected().begin() && !RichEditRtf::ContinuesParagraph(b))
                    text += u'\n';
                text += b.text();
            }
            return text;
        }
        if (Format == QLatin1String("text/html")) {
            QTextDocument joined;
            joined.setUndoRedoEnabled(false);
            QTextCursor(&joined).insertFragment(QTextDocumentFragment(&Selected()));
            if (FFirst)
                QTextCursor(&joined).setBlockFormat(*FFirst);
            for (QTextBlock b = joined.lastBlock(); b.isValid() && b != joined.firstBlock();) {
                const QTextBlock before = b.previous();
                if (RichEditRtf::ContinuesParagraph(b)) {
                    QTextCursor join(&joined);
                    join.setPosition(b.position() - 1);
                    join.deleteChar();
                }
                b = before;
            }
            return joined.toHtml();
        }
        return QMimeData::retrieveData(Format, Type);
    }

private:
    const QTextDocument& Selected() const
    {
        if (!FSelected) {
            FSelected = std::make_unique<QTextDocument>();
            FSelected->setUndoRedoEnabled(false);
            if (!FRtf.isNull()) {
                RichEditRtf::ReadRtf(FRtf, FSelected.get());
                return *FSelected;
            }
            QTextCursor(FSelected.get()).insertFragment(FSelection);
            if (FFirst)
                QTextCursor(FSelected.get()).setBlockFormat(*FFirst);
        }
        return *FSelected;
    }

    QTextDocumentFragment FSelection;
    std::optional<QTextBlockFormat> FFirst;
    QByteArray FRtf;
    mutable std::unique_ptr<QTextDocument> FSelected;
};

} // namespace

std::function<void(QWidget*, const QString&)>& TCustomRichEdit2::PasteRefusedHook()
{
    static std::function<void(QWidget*, const QString&)> hook = [](QWidget* Parent, const QString& Text) {
        TExtDialog msg(Parent);
        msg.Title = QStringLiteral("Einfügen");
        msg.DialogType = mtError;
        msg.Info = Text.split(u'\n');
        msg.Execute();
    };
    return hook;
}

qreal TCustomRichEdit2::LayoutWidth() const
{
    const qreal width = FClientPixels > 0 ? FClientPixels + 2 : viewport()->width();
    return std::max<qreal>(width - 2 * document()->documentMargin(), 1);
}

bool TCustomRichEdit2::LayoutFits() const
{
    return RichEditRtf::EstimatedHeight(document(), LayoutWidth()) <= RichEditRtf::MaxLayoutHeight;
}

bool TCustomRichEdit2::ReadText(const QByteArray& Rtf)
{
    // A text past what the editor changes is read as far as it goes (and shown, not changed).
    return RichEditRtf::ReadRtf(Rtf, document(),
                                {.LayoutWidth = LayoutWidth(), .Paragraphs = MaxParagraphs, .Chars = MaxTextChars},
                                &FNotes);
}

QString TCustomRichEdit2::PasteRefusalText(TPasteRefusal Refusal)
{
    const QString rest = QStringLiteral("Es wurde nichts eingefügt. Kopieren Sie einen kleineren Teil.");
    switch (Refusal) {
    case prTooLong:
        return QStringLiteral("Der Text in der Zwischenablage ist zu lang für dieses Feld: Ein Text fasst höchstens %1 "
                              "Zeichen.\n")
                   .arg(FormatThousands(MaxTextChars)) +
               rest;
    case prTooMany:
        return QStringLiteral("Der Text in der Zwischenablage hat zu viele Absätze für dieses Feld: Ein Text fasst "
                              "höchstens %1 Absätze.\n")
                   .arg(FormatThousands(MaxParagraphs)) +
               rest;
    case prTooDeep: break;
    }
    return QStringLiteral("Der Text in der Zwischenablage ist zu tief verschachtelt: Sein HTML hat mehr als %1 "
                          "Ebenen.\nEs wurde nichts eingefügt. Kopieren Sie ihn als unformatierten Text.")
        .arg(MaxHtmlDepth);
}

bool TCustomRichEdit2::PastedText(const QMimeData* Source, QTextDocument* Pasted, QString& Refusal, bool& Read)
{
    const QString tooLong = PasteRefusalText(prTooLong);
    const QString tooMany = PasteRefusalText(prTooMany);
    const QTextCursor cursor = textCursor();
    // What the text holds afterwards must fit, unless it grows no further than it was.
    // Characters are counted without the breaks between the parts of a paragraph.
    const QTextDocument* doc = document();
    const int64_t chars = TextOffset(doc, doc->characterCount() - 1), paragraphs = ParagraphsIn(doc);
    const auto fits = [&](int64_t Added, int64_t Taken, int64_t Now, int64_t Max) {
        return Now - Taken + Added <= std::max<int64_t>(Max, Now);
    };
    const int64_t selected = TextOffset(doc, cursor.selectionEnd()) - TextOffset(doc, cursor.selectionStart());
    int64_t selectedParagraphs = 0;
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()).next();
         b.isValid() && b.position() <= cursor.selectionEnd(); b = b.next())
        selectedParagraphs += RichEditRtf::ContinuesParagraph(b) ? 0 : 1;
    const auto checked = [&]() {
        if (!fits(ParagraphsIn(Pasted) - 1, selectedParagraphs, paragraphs - 1, MaxParagraphs - 1))
            Refusal = tooMany;
        else if (!fits(TextOffset(Pasted, Pasted->characterCount() - 1), selected, chars, MaxTextChars))
            Refusal = tooLong;
        return Refusal.isEmpty();
    };

    if (acceptRichText() && Source->hasFormat(OwnTextFormat)) {
        const QByteArray rtf = Source->data(OwnTextFormat);
        if (rtf.size() > MaxPasteBytes) {
            Refusal = tooLong;
            return false;
        }
        RichEditRtf::TReadNotes notes;
        // Read no further than what may come: past it the paste is refused.
        const auto room = [](int64_t Taken, int64_t Now, int64_t Max) {
            return int32_t(std::min<int64_t>(std::max(Max, Now) - Now + Taken, INT32_MAX));
        };
        const int32_t paragraphRoom = room(selectedParagraphs, paragraphs - 1, MaxParagraphs - 1) + 1;
        if (RichEditRtf::ReadRtf(rtf, Pasted,
                                 {.LayoutWidth = LayoutWidth(),
                                  .FormatChanges = ChangesLeft(cursor),
                                  .Paragraphs = paragraphRoom,
                                  .Chars = room(selected, chars, MaxTextChars)},
                                 &notes)) {
            Read = true;
            if (notes.Cut) {
                Refusal = ParagraphsIn(Pasted) >= paragraphRoom ? tooMany : tooLong;
                return false;
            }
            if (!checked())
                return false;
            // What the clipboard's text had beyond the bounds is left out as when it is loaded.
            KeepNotes(notes);
            return true;
        }
    }
    if (acceptRichText() && Source->hasHtml()) {
        const QByteArray html = Source->data(QStringLiteral("text/html"));
        if (html.size() > MaxPasteBytes) {
            Refusal = tooLong;
            return false;
        }
        if (HtmlDepth(html, MaxHtmlDepth) <= MaxHtmlDepth) {
            QTextCursor(Pasted).insertFragment(QTextDocumentFragment::fromHtml(Source->html(), doc));
            return checked();
        }
        if (!Source->hasText()) {
            Refusal = PasteRefusalText(prTooDeep);
            return false;
        }
    }
    if (!Source->hasText())
        return false;
    // Lines are counted in the bytes; a character takes one to three bytes of UTF-8 (four for two of UTF-16),
    // so that a longer text is not decoded.
    const QByteArray bytes = Source->data(QStringLiteral("text/plain"));
    if (!fits(bytes.count('\n'), selectedParagraphs, paragraphs - 1, MaxParagraphs - 1)) {
        Refusal = tooMany;
        return false;
    }
    if (bytes.size() > 3 * int64_t(MaxTextChars) + 3 * int64_t(chars)) {
        Refusal = tooLong;
        return false;
    }
    QString text = Source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (!fits(text.count(u'\n') + text.count(QChar::ParagraphSeparator), selectedParagraphs, paragraphs - 1,
              MaxParagraphs - 1)) {
        Refusal = tooMany;
        return false;
    }
    if (!fits(text.size(), selected, chars, MaxTextChars)) {
        Refusal = tooLong;
        return false;
    }
    // In the paragraph and character format at the caret, as typed, in the blocks a reading makes; a text
    // that would lay out past the layout's height goes in as read again, its sizes shown smaller.
    QTextCursor into(Pasted);
    into.setBlockFormat(StandAloneFormat(cursor.block()));
    into.setBlockCharFormat(cursor.charFormat());
    RichEditRtf::InsertPlainText(into, text, cursor.charFormat());
    Read = RichEditRtf::EstimatedHeight(Pasted, LayoutWidth()) <= RichEditRtf::MaxLayoutHeight;
    return true;
}

void TCustomRichEdit2::InsertBounded(QTextDocument& Pasted, bool Read)
{
    QTextDocument* doc = document();
    const QTextCursor selection = textCursor();
    const auto [first, last] = RichEditRtf::ParagraphBlocks(selection);
    const int start = first.position(), end = last.position() + last.length() - 1;
    if (Read && selection.selectionStart() == start && selection.selectionEnd() == end) {
        // Whole paragraphs replaced by a text read as a load reads it: it goes in as read.
        Replace(start, end, Pasted, TextOffset(&Pasted, Pasted.characterCount() - 1));
        return;
    }

    // The paragraphs the paste lands in, with the paste in place of the selection: the text before it in the
    // first paragraph and after it in the last put around the pasted text where it stands (copied into a
    // document of its own, thirty thousand pasted paragraphs took a fifth of the paste more). Pasted text goes
    // into the paragraph at the caret in that paragraph's format. A first paragraph that is a list item stays
    // one: it comes as a paragraph of its own after text before the caret, else it takes the caret's
    // paragraph.
    QTextDocument& merged = Pasted;
    merged.setUndoRedoEnabled(false);
    merged.setDefaultFont(doc->defaultFont());
    const bool before = selection.selectionStart() > start;
    const bool item = RichEditRtf::ItemKind(Pasted.begin()) != RichEditRtf::ItemNone;
    QTextCursor head(&merged);
    if (item && before)
        head.insertBlock();
    const QTextBlockFormat firstFormat = StandAloneFormat(item && !before ? Pasted.begin() : first);
    head.setPosition(0);
    head.setBlockFormat(firstFormat);
    head.setBlockCharFormat(first.charFormat());
    QTextCursor from(doc);
    if (before) {
        from.setPosition(start);
        from.setPosition(selection.selectionStart(), QTextCursor::KeepAnchor);
        head.insertFragment(from.selection());
    }
    const int caret = merged.characterCount() - 1;
    if (selection.selectionEnd() < end) {
        QTextCursor tail(&merged);
        tail.movePosition(QTextCursor::End);
        from.setPosition(selection.selectionEnd());
        from.setPosition(end, QTextCursor::KeepAnchor);
        tail.insertFragment(from.selection());
    }

    // Read anew as a text is loaded, within what is left of the text's changes of format; a paste read so
    // already whose joins change nothing a reading would goes in as it is (reading thirty thousand
    // paragraphs again took as long as the paste).
    const int32_t changesLeft = ChangesLeft(selection);
    if (Read && AsLoaded(&merged, changesLeft, LayoutWidth())) {
        Replace(start, end, merged, TextOffset(&merged, caret));
        return;
    }
    QTextDocument bounded;
    bounded.setUndoRedoEnabled(false);
    RichEditRtf::TReadNotes notes;
    RichEditRtf::ReadRtf(RichEditRtf::WriteRtf(&merged), &bounded,
                         {.LayoutWidth = LayoutWidth(), .FormatChanges = changesLeft}, &notes);
    KeepNotes(notes);
    Replace(start, end, bounded, TextOffset(&merged, caret));
}

void TCustomRichEdit2::KeepNotes(const RichEditRtf::TReadNotes& Notes)
{
    FNotes.DroppedChanges += Notes.DroppedChanges;
    FNotes.SimplifiedParagraphs += Notes.SimplifiedParagraphs;
}

namespace {
// The font of Text's first character, else its default font.
QFont FirstFont(const QTextDocument& Text)
{
    for (QTextBlock block = Text.begin(); block.isValid(); block = block.next())
        if (const auto it = block.begin(); !it.atEnd())
            return it.fragment().charFormat().font();
    return Text.defaultFont();
}
} // namespace

void TCustomRichEdit2::Replace(int Start, int End, const QTextDocument& Text, int Caret)
{
    // The text is laid out here; where it asks for fonts no installed one has, the font files stay open
    // until it is.
    const THeldFontFaces faces(FirstFont(Text), THeldFontFaces::Worthwhile(Text.toPlainText()));
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(Start);
    cursor.setPosition(End, QTextCursor::KeepAnchor);
    cursor.insertFragment(QTextDocumentFragment(&Text));
    cursor.endEditBlock();
    cursor.setPosition(Start + PositionOfOffset(&Text, Caret));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TCustomRichEdit2::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || ProtectRefuses(SelStart(), SelStart() + SelLength()))
        return;
    QTextDocument pasted;
    pasted.setUndoRedoEnabled(false);
    QString refusal;
    bool read = false;
    if (PastedText(source, &pasted, refusal, read))
        InsertBounded(pasted, read);
    else if (!refusal.isEmpty() && PasteRefusedHook())
        PasteRefusedHook()(this, refusal);
}

QMimeData* TCustomRichEdit2::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    if (cursor.selectionStart() == 0 && cursor.selectionEnd() == document()->characterCount() - 1)
        return new TSelectionMimeData(RichEditRtf::WriteRtf(document()));
    const QTextBlock firstBlock = document()->findBlock(cursor.selectionStart());
    // The first paragraph's text goes into the empty block, not its format: that of the whole paragraph,
    // an item of its list as an item of its own.
    std::optional<QTextBlockFormat> first;
    if (cursor.selectionStart() == firstBlock.position())
        first = StandAloneFormat(firstBlock);
    return new TSelectionMimeData(cursor.selection(), first);
}

void TCustomRichEdit2::SelectionChanged()
{
    if (OnSelectionChange)
        OnSelectionChange(this);
}

TMyRichEdit::TMyRichEdit(QWidget* parent) : TCustomRichEdit2(parent), FDefaultPopup(new QMenu(this))
{
    FDefaultPopup->setObjectName(QStringLiteral("RichEditDefaultPopup"));
    FMIUndo = FDefaultPopup->addAction(QStringLiteral("&Rückgängig"), this, [this] { Undo(); });
    FDefaultPopup->addSeparator();
    FMICut = FDefaultPopup->addAction(QStringLiteral("&Ausschneiden"), this, [this] { CutToClipboard(); });
    FMICopy = FDefaultPopup->addAction(QStringLiteral("&Kopieren"), this, [this] { CopyToClipboard(); });
    FMIPaste = FDefaultPopup->addAction(QStringLiteral("&Einfügen"), this, [this] { PasteFromClipboard(); });
    FMIDelete = FDefaultPopup->addAction(QStringLiteral("&Löschen"), this, [this] { ClearSelection(); });
    FDefaultPopup->addSeparator();
    FMISelAll = FDefaultPopup->addAction(QStringLiteral("Alles &markieren"), this, [this] { selectAll(); });
}

TMyRichEdit::~TMyRichEdit()
{
    if (FRichParaFormat)
        FRichParaFormat->SetAssociate(nullptr);
}

void TMyRichEdit::SelectionChanged()
{
    TCustomRichEdit2::SelectionChanged();
    if (FRichParaFormat)
        FRichParaFormat->update();
}

void TMyRichEdit::UpdateDefaultPopup()
{
    const bool selected = textCursor().hasSelection();
    FMIUndo->setEnabled(document()->isUndoAvailable());
    FMICut->setEnabled(selected);
    FMICopy->setEnabled(selected);
    FMIDelete->setEnabled(selected);
    FMIPaste->setEnabled(QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText());
    FMISelAll->setEnabled(!document()->isEmpty());
}

void TMyRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (PopupMenu) {
        PopupMenu->popup(event->globalPos());
        return;
    }
    UpdateDefaultPopup();
    FDefaultPopup->popup(event->globalPos());
}

QByteArray TMyRichEdit::FormatedText() const { return RichEditRtf::WriteRtf(document()); }

void TMyRichEdit::SetFormatedText(const QByteArray& value)
{
    // Text that is no RTF is taken as plain text, as the control reads a stream it cannot parse. Loading
    // records no steps to undo (they are cleared afterwards anyway).
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    // Read with no page to lay it out on, which is given back after: the text is then laid out as a new
    // text is, what is shown first and the rest a part at a time, not all of it before the reading returns.
    const QSizeF page = document()->pageSize();
    document()->setPageSize(QSizeF(0, 0));
    if (!ReadText(value))
        setPlainText(QString::fromLocal8Bit(value));
    document()->setUndoRedoEnabled(undo);
    // The caret starts at the beginning of the text (the loading moved it to the end), so that showing it
    // needs the first lines laid out only; moved before there is a page, the end it leaves is not laid out
    // either.
    setTextCursor(QTextCursor(document()));
    document()->setPageSize(page);
    document()->clearUndoRedoStacks();
    document()->setModified(false);
}

int32_t TMyRichEdit::ChangeClientWidth(int32_t newWidth)
{
    int32_t pixels = newWidth;
    if (Units == reuTwips)
        pixels = newWidth / 20;
    else if (Units == reuMM)
        pixels = int32_t(std::ceil(double(newWidth * ScreenLogPixels()) / 25.4));
    FClientPixels = pixels;
    FitClientWidth();
    if (FRichParaFormat)
        FRichParaFormat->SetTextWidth(pixels + 2);
    return pixels;
}

void TMyRichEdit::FitClientWidth()
{
    if (FClientPixels <= 0)
        return;
    // Beside the client: the frame, and the vertical scroll bar where it always shows (a hidden control
    // has not placed it yet, so it is not measured from the viewport).
    const int32_t bar =
        verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? verticalScrollBar()->sizeHint().width() : 0;
    resize(FClientPixels + 2 + 2 * frameWidth() + bar, height());
    // The text keeps this width whatever the viewport does: laid out at the viewport's width, a long text
    // was laid out anew whole when the scroll bar came, and wrapped narrower than on the label.
    if (lineWrapColumnOrWidth() != FClientPixels + 2)
        setLineWrapColumnOrWidth(FClientPixels + 2);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
}

bool TMyRichEdit::FitLayout()
{
    if (LayoutFits())
        return false;
    // What was left out before stays left out: the text read anew is the simplified one.
    const RichEditRtf::TReadNotes before = FNotes;
    SetFormatedText(FormatedText());
    FNotes.Cut = FNotes.Cut || before.Cut;
    FNotes.DroppedChanges += before.DroppedChanges;
    FNotes.SimplifiedParagraphs += before.SimplifiedParagraphs;
    return true;
}

// ---------------------------------------------------------------- the lines

int TRichEditStrings::Count() const
{
    const QTextDocument* doc = FRichEdit->document();
    const int blocks = doc->blockCount();
    return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QString TRichEditStrings::Get(int index) const
{
    const QTextBlock block = FRichEdit->document()->findBlockByNumber(index);
    if (!block.isValid())
        return {};
    QString text = block.text();
    if (text.endsWith(QChar('\r')))
        text.chop(1);
    return text;
}

void TRichEditStrings::Put(int index, const QString& s)
{
    const QTextBlock block = FRichEdit->document()->findBlockByNumber(index);
    if (index < 0 || !block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(s);
}

void TRichEditStrings::Insert(int index, const QString& s)
{
    QTextDocument* doc = FRichEdit->document();
    const QTextBlock block = doc->findBlockByNumber(index);
    QTextCursor cursor(doc);
    int32_t expected = 0;
    if (index >= 0 && block.isValid()) {
        cursor.setPosition(block.position());
        cursor.insertText(s + QChar('\n'));
        expected = block.position() + int32_t(s.size()) + 1;
    } else if (index == doc->blockCount() && doc->lastBlock().length() > 1) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QChar('\n') + s);
        expected = doc->characterCount() - 1;
    } else {
        throw EOutOfResources("Fehler beim Einfügen einer Zeile in RichEdit");
    }
    if (cursor.position() != expected)
        throw EOutOfResources("Fehler beim Einfügen einer Zeile in RichEdit");
}

void TRichEditStrings::Delete(int index)
{
    QTextDocument* doc = FRichEdit->document();
    const QTextBlock block = doc->findBlockByNumber(index);
    if (index < 0 || !block.isValid())
        return;
    QTextCursor cursor(doc);
    if (block.next().isValid()) {
        cursor.setPosition(block.position());
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else {
        // The last line takes the break before it along.
        cursor.setPosition(std::max(0, block.position() - 1));
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

void TRichEditStrings::Clear()
{
    FRichEdit->clear();
    FRichEdit->document()->setModified(false);
}

void TRichEditStrings::SetText(const QString& value)
{
    // No change notification while the whole text is replaced.
    const QSignalBlocker blocker(FRichEdit);
    QString text = value;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QChar('\r'), QChar('\n'));
    FRichEdit->setPlainText(text);
}

void TRichEditStrings::SetUpdateState(bool updating)
{
    FRichEdit->setUpdatesEnabled(!updating);
    if (!updating) {
        FRichEdit->viewport()->update();
        emit FRichEdit->textChanged();
    }
}

void TRichEditStrings::LoadFromStream(TStream* stream)
{
    const QByteArray bytes = stream->ReadBytes(stream->Size() - stream->Position());
    if (PlainText || !RichEditRtf::ReadRtf(bytes, FRichEdit->document()))
        FRichEdit->setPlainText(DecodeText(bytes));
}

void TRichEditStrings::SaveToStream(TStream* stream) const
{
    if (!PlainText) {
        stream->WriteBytes(RichEditRtf::WriteRtf(FRichEdit->document()));
        return;
    }
    QString text = FRichEdit->toPlainText();
    text.replace(QChar('\n'), QLatin1String("\r\n"));
    stream->WriteBytes(StringToAnsi(text));
}

void TRichEditStrings::LoadFromFile(const QString& fileName)
{
    TFileStream stream(fileName, fmOpenRead);
    LoadFromStream(&stream);
}

void TRichEditStrings::SaveToFile(const QString& fileName) const
{
    TFileWriter file(fileName);
    SaveToStream(&file);
    file.Commit();
}
