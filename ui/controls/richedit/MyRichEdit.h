// The program's rich-text edit control: a text edit whose content is exchanged as RTF (FormatedText),
// with protected ranges that typing, pasting, cutting, deleting, dropping and undo cannot change unless
// OnProtectChange allows it, and the selection's character and paragraph attributes.
#pragma once

#include "platform/rtl/Lists.h"
#include "ui/controls/richedit/RichEditAttributes.h"
#include "ui/controls/richedit/RichEditRtf.h"

#include <QByteArray>
#include <QMimeData>
#include <QPointer>
#include <QTextEdit>

class QMenu;
class QAction;
class TRichParaFormat;
class TRichEditStrings;

#include <functional>
#include <memory>

enum TRichEditUnits : uint8_t { reuTwips, reuPixel, reuMM };

class TCustomRichEdit2;
using TRichEditProtectChange =
    std::function<void(TCustomRichEdit2* Sender, int32_t StartPos, int32_t EndPos, bool& AllowChange)>;
using TRichEditNotify = std::function<void(TCustomRichEdit2* Sender)>;
using TRichEditResizeEvent = std::function<void(TCustomRichEdit2* Sender, const TRect& Rect)>;
using TRichEditSaveClipboardEvent =
    std::function<void(TCustomRichEdit2* Sender, int32_t NumObjects, int32_t NumChars, bool& SaveClipboard)>;

class TCustomRichEdit2 : public QTextEdit {
public:
    explicit TCustomRichEdit2(QWidget* parent = nullptr);
    ~TCustomRichEdit2() override;

    TTextAttributes2* SelAttributes();
    TTextAttributes2* QuerySelAttributes() { return SelAttributes(); }
    TTextAttributes2* DefAttributes();
    TParaAttributes2* Paragraph();

    TRichEditUnits Units = reuMM;
    int32_t ScreenLogPixels() const { return FScreenLogPixels; }
    void SetScreenLogPixels(int32_t value) { FScreenLogPixels = value; }

    int32_t SelStart() const;
    void SetSelStart(int32_t value);
    int32_t SelLength() const;
    void SetSelLength(int32_t value);
    QString SelText() const;
    // Replaces the selection; a text that starts with "{\rtf" goes in as RTF with its formatting, as a paste of
    // the program's own text goes in (what its reading leaves out noted in ReadNotes).
    void SetSelText(const QString& value);

    // The selection's paragraph format in twips (mask: what all its paragraphs share), and setting the
    // members the mask names on every paragraph of the selection, as one undo step.
    TParaFormat2 GetParaFormat();
    void SetParaFormat(const TParaFormat2& format);

    int32_t TwipsToUnits(int32_t value) const;
    int32_t UnitsToTwips(int32_t value) const;

    // The edits a user makes, each checked against protected text first.
    void Undo();
    void Redo();
    void CutToClipboard();
    void PasteFromClipboard();
    void ClearSelection();

    // True when changing [start, end) (an insertion where start == end) touches protected text and
    // OnProtectChange does not allow it.
    bool ProtectRefuses(int32_t start, int32_t end);

    // What the editor changes: a text of at most MaxTextChars characters in MaxParagraphs paragraphs, which
    // it lays out, copies and pastes whole within a second. A longer text is read as far as that and shown,
    // not changed (ReadNotes().Cut).
    // What a paste may bring: the text afterwards holds at most MaxTextChars characters and MaxParagraphs
    // paragraphs (unless it held more before and does not grow), the program's own text on the clipboard
    // and HTML at most MaxPasteBytes, HTML nested at most MaxHtmlDepth elements deep (deeper HTML goes in
    // as its plain text). A paste past them is refused with a message.
    static constexpr int32_t MaxTextChars = 1000000;
    static constexpr int32_t MaxParagraphs = 30000;
    static constexpr int32_t MaxPasteBytes = 8 * 1024 * 1024;
    static constexpr int32_t MaxHtmlDepth = 100;
    // Shows why a paste was refused (the program's message dialog).
    static std::function<void(QWidget* Parent, const QString& Text)>& PasteRefusedHook();
    // Why a paste is refused: too many characters, paragraphs, or HTML nested too deep.
    enum TPasteRefusal { prTooLong, prTooMany, prTooDeep };
    static QString PasteRefusalText(TPasteRefusal Refusal);

    // What the editor left out of the text it shows (RichEditRtf::TReadNotes): of the text loaded last and
    // of what was pasted into it since.
    const RichEditRtf::TReadNotes& ReadNotes() const { return FNotes; }
    // The size the editor shows this text's characters at most, 0 for none (RichEditRtf::ReadRtf).
    qreal ShownSizeCap() const { return FNotes.ShownSizeCap; }
    // The width the text is laid out at in pixels: of the client width set, else of the viewport.
    qreal LayoutWidth() const;
    // Whether the text, laid out at LayoutWidth, stays within RichEditRtf::MaxLayoutHeight by estimate.
    bool LayoutFits() const;

    // The lines of the text; PlainText makes its streams plain text instead of RTF.
    TRichEditStrings* Lines() const { return FLines.get(); }
    bool PlainText() const;
    void SetPlainText(bool value);
    void CopyToClipboard();

    TRichEditProtectChange OnProtectChange;
    TRichEditNotify OnSelectionChange;
    // The text asks for another size: the rectangle its content needs (the width is the client width).
    TRichEditResizeEvent OnResizeRequest;
    // The control goes while the clipboard still holds what it cut or copied; SaveClipboard False clears it.
    TRichEditSaveClipboardEvent OnSaveClipboard;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    // Selection change: the event, then whatever follows it in the derived control.
    virtual void SelectionChanged();

    // Replaces the document's content by Rtf, read for the layout width (RichEditRtf::ReadRtf).
    bool ReadText(const QByteArray& Rtf);

    RichEditRtf::TReadNotes FNotes;
    // The client width ChangeClientWidth set, in pixels; 0 before.
    int32_t FClientPixels = 0;

private:
    // The text a paste brings, in Pasted; false with the reason in Refusal (empty: nothing to paste). Read
    // tells that Pasted was read as a load reads a text, for the paragraphs the selection touches.
    bool PastedText(const QMimeData* Source, QTextDocument* Pasted, QString& Refusal, bool& Read);
    // Puts Pasted in place of the selection: the paragraphs it lands in are read anew with it, as a text is
    // loaded, so that they are held in parts and their formats bounded (whole paragraphs replaced by a text
    // Read go in as they are); the caret goes after it.
    void InsertBounded(QTextDocument& Pasted, bool Read);
    // What a reading of a text that goes in left out, added to the notes of the text (ReadNotes).
    void KeepNotes(const RichEditRtf::TReadNotes& Notes);
    // The text from Start to End replaced by Text, as one step to undo, the caret at Caret of Text counted
    // without the breaks between the parts of a paragraph.
    void Replace(int Start, int End, const QTextDocument& Text, int Caret);
    bool IsProtectedAt(int32_t pos) const;
    // The protected text with its positions: an undo or redo that changes it is taken back.
    QList<QPair<int32_t, QString>> ProtectedSnapshot() const;
    void GuardedUndoRedo(bool undo);
    void ContentSizeChanged(const QSizeF& size);
    // Remembers what this control put on the clipboard, so that its going can ask about it.
    void ClipboardTaken();
    // The marks of the list items Qt does not draw (those by RichEditRtf::ListItemProperty) in Area of
    // the viewport, as Qt draws the marks of its lists.
    void PaintListItems(const QRect& Area);

    std::unique_ptr<TTextAttributes2> FSelAttributes;
    std::unique_ptr<TTextAttributes2> FDefAttributes;
    std::unique_ptr<TParaAttributes2> FParagraph;
    int32_t FScreenLogPixels = 96;
    std::unique_ptr<TRichEditStrings> FLines;
    QPointer<const QMimeData> FClipboardData; // what a copy or cut of the control put on the clipboard
    int32_t FLastRequestHeight = -1;
    std::unique_ptr<RichEditRtf::TItemNumbers> FItemNumbers;
};

class TMyRichEdit : public TCustomRichEdit2 {
public:
    explicit TMyRichEdit(QWidget* parent = nullptr);
    ~TMyRichEdit() override;

    // The whole content as RTF; writing it empties the undo buffer.
    QByteArray FormatedText() const;
    void SetFormatedText(const QByteArray& value);
    // The names other parts of the program use for the same.
    void LoadRtfFromString(const QByteArray& value) { SetFormatedText(value); }
    QByteArray SaveRtfToString() const { return FormatedText(); }

    // Sizes the control so that its client width is newWidth in Units; returns the width in pixels.
    int32_t ChangeClientWidth(int32_t newWidth);
    // Sizes the control again for the client width set, after its frame or scroll bar policy changed; the
    // text is laid out at that width whatever the viewport's. Nothing before ChangeClientWidth.
    void FitClientWidth();
    // Reads the text anew when it no longer fits the layout at the width set (LayoutFits): its sizes are
    // then shown smaller and kept as they are. Empties the undo buffer then; true when it read.
    bool FitLayout();

    // The tab ruler kept in step with the selection; the ruler sets it through its Associate.
    TRichParaFormat* RichParaFormat() const { return FRichParaFormat; }
    void SetRichParaFormat(TRichParaFormat* value) { FRichParaFormat = value; }

    // The menu shown when no other is set; its items are enabled for the state when it opens.
    QMenu* DefaultPopup() const { return FDefaultPopup; }
    QMenu* PopupMenu = nullptr;
    void UpdateDefaultPopup();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void SelectionChanged() override;

private:
    TRichParaFormat* FRichParaFormat = nullptr;
    QMenu* FDefaultPopup;
    QAction* FMIUndo;
    QAction* FMICut;
    QAction* FMICopy;
    QAction* FMIPaste;
    QAction* FMIDelete;
    QAction* FMISelAll;
};

// The lines of a rich edit's text. Count leaves out an empty last line; streams carry RTF unless the
// control's PlainText is set (an RTF stream that cannot be read is taken as plain text).
class TRichEditStrings : public TStrings {
public:
    explicit TRichEditStrings(TCustomRichEdit2* richEdit) : FRichEdit(richEdit) {}

    int Count() const override;
    QString Get(int index) const override;
    void Put(int index, const QString& s) override;
    void Insert(int index, const QString& s) override;
    void Delete(int index) override;
    void Clear() override;
    void SetText(const QString& value) override;

    bool PlainText = false;
    void LoadFromStream(TStream* stream);
    void SaveToStream(TStream* stream) const;
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;

protected:
    void SetUpdateState(bool updating) override;

private:
    TCustomRichEdit2* FRichEdit;
};
