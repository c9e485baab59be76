// Formatted text: paragraphs made of parts, each part a run of characters with one set of
// character attributes. Variable parts stand for a mail-merge field and function parts for a
// placeholder expression; both count as one character ("¤") and show their value at output.
//
// The model (MyFormText.cpp), its stream (MyFormTextStream.cpp), layout into sub-parts and lines
// (MyFormTextLayout.cpp), hit testing (MyFormTextHit.cpp), drawing (MyFormTextDraw.cpp) and the
// editing operations (MyFormTextEdit.cpp). Caret, selection range, undo and the editor control
// stand on top of these and are not part of this unit.
//
// Lengths are Single values in tenths of a millimetre, font sizes points, colours ARGB (0 in a
// font or underline colour: the default; 0 in a back colour: none). Layout results are valid from
// one FormatText to the next. User-interface thread only.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"
#include "platform/rtl/Object.h"
#include "text/effects/TextInfo.h"
#include "text/formatted/FormTextPartMemory.h"

#include <QSharedData>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class TGPFont;
class TGPFontInfo;
class TGPGraphicsPath;
class TGPRegion;
class TMyGraphics;
class TMyFormText;
class TMyFormTextFont;
class TMyFormParaAttributes;
class TMyFormTextAttributes;
class TMyFormTextParagraph;
class TMyFormTextPart;
class TMyFormTextSubPart;
class TReader;
class TWriter;

enum TMFTTerminator : int32_t {
    mfttNone,
    mfttVarBreak,
    mfttHyphen,
    mfttSoftHyphen,
    mfttSpace,
    mfttLinefeed,
    mfttHyphenBreak,
    mfttCharBreak,
    mfttReturn,
    mfttParaEnd
};

enum TMyFormTextUnderline : int32_t {
    mftuDifferent,
    mftuNone,
    mftuSingle,
    mftuDouble,
    mftuBoldLine,
    mftuDotted,
    mftuBoldDotted,
    mftuDashed,
    mftuBoldDashed
};

enum TMyFormTextLineDistance : int32_t {
    mftldDifferent,
    mftldEinzeilig,
    mftldAnderthalb,
    mftldZweizeilig,
    mftldProportional,
    mftldMindestens,
    mftldDurchschuss
};

enum TBoolState : int32_t { bsFalse, bsTrue, bsIndefinite };

// An enumeration as a record stored it: an ordinal outside 0..Last is kept, so that writing the
// record back loses nothing, but reads as Default, so no table is indexed with it.
template <class TEnum, TEnum Last, TEnum Default>
class TStoredOrdinal {
public:
    TStoredOrdinal(TEnum Value = Default) : FValue(int32_t(Value)) {}
    TEnum Get() const { return FValue >= 0 && FValue <= int32_t(Last) ? TEnum(FValue) : Default; }
    operator TEnum() const { return Get(); }
    int32_t Raw() const { return FValue; }
    void SetRaw(int32_t Value) { FValue = Value; }
    static TStoredOrdinal FromRaw(int32_t Value)
    {
        TStoredOrdinal ordinal;
        ordinal.SetRaw(Value);
        return ordinal;
    }

private:
    int32_t FValue;
};

using TStoredTerminator = TStoredOrdinal<TMFTTerminator, mfttParaEnd, mfttNone>;
using TStoredUnderline = TStoredOrdinal<TMyFormTextUnderline, mftuBoldDashed, mftuNone>;
using TStoredLineDistance = TStoredOrdinal<TMyFormTextLineDistance, mftldDurchschuss, mftldEinzeilig>;
using TStoredBoolState = TStoredOrdinal<TBoolState, bsIndefinite, bsIndefinite>;
using TStoredJustification = TStoredOrdinal<TBTJustification, btjustHard, btjustLeft>;

using TMFTVarRequest = std::function<void(TObject* Sender, const QString& VarName, QString& VarText)>;
using TMFTFuncRequest = std::function<void(TObject* Sender, const QString& FuncText, QString& FuncValue)>;
using TMFTFuncTextOK = std::function<void(TObject* Sender, const QString& FuncText, bool& IsFuncText)>;

inline constexpr char16_t MftVarChar = u'\u00A4';    // the one character of variable and function parts
inline constexpr char16_t MftSoftHyphen = u'\u00A6'; // the soft hyphen of formatted text
inline constexpr float MftDefaultSize = std::numeric_limits<float>::infinity();

// One underline of Kind from X1 to X2 whose top edge is at Y; Width is the font's underline width.
void DrawUnderline(TMyGraphics* Graphics, TMyFormTextUnderline Kind, float Width, float Y, float X1, float X2,
                   uint32_t Color);

// Caret pixels of the editor, which shows text at 1.5 times its size at the screen's resolution.
int32_t TenthMMToCaretPixels(float X);
float CaretPixelsToTenthMM(float P);

// What the caret needs to know of and learns from the caret geometry: its size in editor pixels
// and whether typing inserts. The caret of the editor passes its own values through this.
struct TMyFormCaretGeometry {
    int32_t CaretWidth = -1;
    int32_t CaretHeight = 0;
    bool InsertMode = true;
    TMyFormTextPart* Part = nullptr; // the part the caret stands in
};

// One laid-out piece of a part, between break characters: its glyph outlines, character
// positions and widths, and what ends it.
class TMyFormTextSubPart : public TObject {
public:
    TMyFormTextSubPart(TMyFormTextPart* Parent, float SpaceWidth);
    ~TMyFormTextSubPart() override;

    TMyFormTextPart* Parent() const { return FParent; }
    // The glyph outlines; nullptr for a piece that was only measured (most pieces of a long text).
    TGPGraphicsPath* Path() const { return FPath.get(); }
    // The glyph outlines, made empty at the first glyph given to the piece.
    TGPGraphicsPath* OwnPath();
    int32_t CharCount() const { return int32_t(FCharWidths.size()); }
    float Width() const { return FWidth; }
    void SetWidth(float Value) { FWidth = Value; }
    float SpaceWidth() const { return FSpaceWidth; }
    float Kerning() const { return FKerning; }
    void SetKerning(float Value) { FKerning = Value; }
    const TGPPointF& OutPos() const { return FOutPos; }
    void SetOutPos(const TGPPointF& Value) { FOutPos = Value; }
    const TGPRectF& TextRect() const { return FTextRect; }
    void SetTextRect(const TGPRectF& Value) { FTextRect = Value; }
    TMFTTerminator Terminator() const { return FTerminator; }
    // Changes the terminator only while it does not end a line yet.
    void SetTerminator(TMFTTerminator Value);
    const QString& PartText() const { return FText; }
    void SetPartText(const QString& Value) { FText = Value; }
    const std::vector<float>& CharPositions() const { return FCharPos; }
    const std::vector<float>& CharWidths() const { return FCharWidths; }

    void AddCharPos(float RelPosX) { FCharPos.push_back(RelPosX); }
    void AddCharWidth(float CharWidth) { FCharWidths.push_back(CharWidth); }
    // Room for a word of Count characters before it is set, one allocation per list.
    void ReserveChars(size_t Count)
    {
        FCharPos.reserve(Count);
        FCharWidths.reserve(Count);
        FText.reserve(qsizetype(Count));
    }
    // Adds a "-" at the end (a soft hyphen where the line breaks); the terminator becomes
    // mfttHyphenBreak.
    void AppendHyphen();
    bool IsLineEnd() const { return FTerminator > mfttSpace; }
    float SubPartWidth() const;
    TGPRectF SubPartRect() const;
    int32_t GetTextLength() const;
    int32_t GetPartIdx() const;
    int32_t GetSubPartIdx() const;
    // The line advance of the line that holds this piece, else its rectangle's height.
    float FullLineHeight() const;

    // Hit testing and caret geometry in text coordinates.
    TGPPointF GetCharPos(int32_t Index) const;
    float GetCharWidth(int32_t Index) const;
    TGPPointF StartPos(int32_t Index) const;
    TGPPointF EndPos(int32_t Index) const;
    int32_t GetCharIdx(float PosX, int32_t& CaretWidth) const;

    void DrawText(TMyGraphics* Graphics, bool EditMode, bool Outline) const;
    // What is drawn besides the glyphs: the editor's mark of the terminator, and on a printer the
    // characters as invisible text over the outlines.
    void DrawMark(TMyGraphics* Graphics, bool EditMode) const;

private:
    friend class TMyFormTextPart;
    friend struct TPieceBuilder;
    TMyFormTextPart* FParent;
    std::unique_ptr<TGPGraphicsPath> FPath;
    float FWidth = 0;
    float FSpaceWidth;
    float FKerning = 0;
    TGPPointF FOutPos;
    std::vector<float> FCharPos;
    std::vector<float> FCharWidths;
    TGPRectF FTextRect;
    TMFTTerminator FTerminator = mfttNone;
    QString FText;
};

// One laid-out line: the sub-parts it holds (owned by their parts), its rectangle and height.
class TMyFormTextLine : public TObject {
public:
    void AddSubPart(TMyFormTextSubPart* SubPart);
    void Clear();
    bool HasSubPart(const TMyFormTextSubPart* SubPart) const;
    const std::vector<TMyFormTextSubPart*>& SubParts() const { return FSubParts; }
    const TGPRectF& LineRect() const { return FLineRect; }
    float LineHeight() const { return FLineHeight; }
    void SetLineHeight(float Value);
    float Leading() const { return FLeading; }
    void SetLeading(float Value) { FLeading = Value; }
    bool GetClickedPos(float PosX, float PosY, int32_t& PartIdx, int32_t& SubPartIdx, int32_t& CharIdx,
                       int32_t& CaretWidth) const;

private:
    std::vector<TMyFormTextSubPart*> FSubParts;
    TGPRectF FLineRect;
    float FLineHeight = 0;
    float FLeading = 0;
};

class TMyFormTextLines : public TObject {
public:
    static void* operator new(size_t Size) { return FormTextPartMemory::Allocate(Size); }
    static void operator delete(void* Memory, size_t Size) { FormTextPartMemory::Free(Memory, Size); }
    void AddLine(std::unique_ptr<TMyFormTextLine> Line) { FLines.push_back(std::move(Line)); }
    void Clear() { FLines.clear(); }
    int32_t Count() const { return int32_t(FLines.size()); }
    TMyFormTextLine* GetLine(int32_t Index) const { return FLines[size_t(Index)].get(); }
    TMyFormTextLine* FindLine(const TMyFormTextSubPart* SubPart) const;
    int32_t GetLineOfSubPart(const TMyFormTextSubPart* SubPart) const;
    bool GetClickedPos(float PosX, float PosY, int32_t& PartIdx, int32_t& SubPartIdx, int32_t& CharIdx,
                       int32_t& CaretWidth) const;

private:
    std::vector<std::unique_ptr<TMyFormTextLine>> FLines;
};

// The state one paragraph's first layout pass passes from part to part.
struct TMftLayoutState {
    // Off, the pieces are only measured: no glyph outlines and no characters, so that they serve the
    // lines and nothing else (they are dropped before anything is drawn or hit). With Shown, only the
    // pieces whose entry (in the paragraph's order of pieces) is set get outlines, and no pieces are
    // cut after those Shown names.
    bool Outlines = true;
    const std::vector<bool>* Shown = nullptr;
    size_t Piece = 0;
    bool ShowsPiece() const { return Outlines && (!Shown || Piece >= Shown->size() || (*Shown)[Piece]); }
    float LinePosX = 0;
    TMyFormTextPart* PrevPart = nullptr;
    TMyFormTextSubPart* PrevSubPart = nullptr;
    // While measuring: called whenever the pieces have reached CheckAt (which then doubles), true when
    // the lines so far pass the bottom of what is measured; the rest of the paragraph is then not laid
    // out, within a part as between parts (Cut is set). A merge value of megabytes is one part.
    std::function<bool()> Past;
    size_t CheckAt = 1024;
    bool Cut = false;
    // Whether the paragraph's layout ends before the next character: past the pieces Shown names (a
    // measure that stopped short), or past the bottom while measuring.
    bool EndsHere()
    {
        if (Shown && Piece > 0 && Piece >= Shown->size())
            return true;
        if (!Past || Piece < CheckAt)
            return false;
        CheckAt = Piece * 2;
        Cut = Past();
        return Cut;
    }
};

// The character attributes of a part as stored. A text's parts mostly carry equal attributes, so
// parts share one immutable set and a change makes the part its own copy.
struct TMyFormTextStyle : QSharedData {
    QString FontName;
    float FontSize = MftDefaultSize;
    TStoredBoolState Bold = bsIndefinite;
    TStoredBoolState Italic = bsIndefinite;
    uint32_t FontColor = 0;
    TStoredUnderline Underline = mftuNone;
    uint32_t UnderColor = 0;
    uint32_t BackColor = 0;
    bool Uppercase = false;
    bool SmallCaps = false;
    bool UnderWord = false;
    // The same values as stored (ordinals as read, sizes that are not numbers equal).
    bool operator==(const TMyFormTextStyle& Other) const;
};

// What a layout made of a part: its pieces, its fonts, the area they cover and the value shown.
// A part has one only while laid out, so that a long text keeps a layout only where it shows.
struct TMyFormTextPartLayout {
    TMyFormTextPartLayout();
    ~TMyFormTextPartLayout();
    std::vector<std::unique_ptr<TMyFormTextSubPart>> SubParts;
    TMyFormTextFont* Font = nullptr;
    TMyFormTextFont* SmallFont = nullptr;
    std::unique_ptr<TGPRegion> Region;
    QString Value; // a variable's or function's value
};

class TMyFormTextPart : public TObject {
public:
    TMyFormTextPart(TMyFormTextParagraph* Parent, TMFTTerminator Terminator);
    // Source's terminator and character attributes, empty text.
    TMyFormTextPart(TMyFormTextParagraph* Parent, const TMyFormTextPart* Source);
    // Splits Source at a layout position: this part takes the text from there on and Source's
    // terminator; Source keeps the head (a space before the cut becomes its terminator).
    TMyFormTextPart(TMyFormTextParagraph* Parent, TMyFormTextPart* Source, int32_t SubPartIdx, int32_t CharIdx);
    // Source's attributes holding Ch (a space: no text and terminator mfttSpace).
    TMyFormTextPart(TMyFormTextParagraph* Parent, const TMyFormTextPart* Source, QChar Ch);
    ~TMyFormTextPart() override;
    TMyFormTextPart(const TMyFormTextPart&) = delete;
    TMyFormTextPart& operator=(const TMyFormTextPart&) = delete;
    // Parts of every kind come from the memory kept for them.
    static void* operator new(size_t Size) { return FormTextPartMemory::Allocate(Size); }
    static void operator delete(void* Memory, size_t Size) { FormTextPartMemory::Free(Memory, Size); }

    // A copy of this part with text, terminator and attributes, owned by Parent.
    virtual std::unique_ptr<TMyFormTextPart> Clone(TMyFormTextParagraph* Parent) const;
    virtual QString AsString() const;
    virtual bool HasSameAttributes(const TMyFormTextPart* TextPart) const;
    virtual void PrepareText(const TGPRectF& OutRect, int32_t PartIdx, TMftLayoutState& State, bool EditMode,
                             bool ShowVarValue);
    virtual void Write(TWriter* Writer) const;
    virtual void Write(TWriter* Writer, const QString& Text, TMFTTerminator Terminator) const;
    // 0 text part, 1 variable part, 2 function part: the kind of the stream.
    virtual int32_t Kind() const { return 0; }
    bool IsVarOrFunc() const { return Kind() != 0; }

    TMyFormTextParagraph* Parent() const { return FParent; }
    void SetParent(TMyFormTextParagraph* Value) { FParent = Value; }
    TMyFormText* FormText() const;
    const QString& Text() const { return FText; }
    TMFTTerminator Terminator() const { return FTerminator; }
    void SetTerminator(TMFTTerminator Value) { FTerminator = Value; }
    void SetText(const QString& Text, TMFTTerminator Terminator);
    void SetText(const QString& Text) { FText = Text; }

    // Stored attributes; the setters store the default in place of a value equal to it.
    const QString& FontName() const { return Style().FontName; }
    void SetFontName(const QString& Value);
    float FontSize() const { return Style().FontSize; }
    void SetFontSize(float Value);
    TBoolState Bold() const { return Style().Bold; }
    void SetBold(TBoolState Value);
    TBoolState Italic() const { return Style().Italic; }
    void SetItalic(TBoolState Value);
    uint32_t FontColor() const { return Style().FontColor; }
    void SetFontColor(uint32_t Value);
    bool Uppercase() const { return Style().Uppercase; }
    void SetUppercase(bool Value);
    bool SmallCaps() const { return Style().SmallCaps; }
    void SetSmallCaps(bool Value);
    TStoredUnderline Underline() const { return Style().Underline; }
    void SetUnderline(TStoredUnderline Value);
    bool UnderWord() const { return Style().UnderWord; }
    void SetUnderWord(bool Value);
    uint32_t UnderColor() const { return Style().UnderColor; }
    void SetUnderColor(uint32_t Value);
    uint32_t BackColor() const { return Style().BackColor; }
    void SetBackColor(uint32_t Value);
    // All attributes at once, shared with whoever holds them.
    const TMyFormTextStyle& Style() const { return *FStyle; }
    bool SharesStyle(const TMyFormTextPart* Other) const { return FStyle == Other->FStyle; }
    void SetDefault();
    void ChangeFont(const TGPFontInfo* FontInfo);
    // Takes every value of Attribute that is not marked as mixed.
    void SetAttribute(const TMyFormTextAttributes* Attribute);
    // The stored font name as given, even when it is the default font's.
    void SetStoredFontName(const QString& Value);

    // Resolved against the text's default font and colour.
    QString AktFontName() const;
    float AktFontSize() const;
    bool AktBold() const;
    bool AktItalic() const;
    uint32_t AktFontColor() const;
    uint32_t AktUnderlineColor() const;
    void UpdateFont();
    // The font of the last layout; nullptr when the part is not laid out.
    TMyFormTextFont* Font() const { return FLayout ? FLayout->Font : nullptr; }

    QString GetText() const;
    int32_t CharCount() const { return int32_t(FText.size()); }
    int32_t GetTextLength() const;
    int32_t GetPartIdx() const;
    int32_t SubPartsCount() const { return FLayout ? int32_t(FLayout->SubParts.size()) : 0; }
    TMyFormTextSubPart* GetSubPart(int32_t Index) const { return FLayout->SubParts[size_t(Index)].get(); }
    char16_t GetLastChar() const;
    bool IsLineEnd() const;
    // The union of the sub-part rectangles of the last layout.
    const TGPRegion* Region() const;

    // Layout.
    void PrepareText();
    char16_t GetKerningChar(const TMyFormTextPart* NextPart) const;
    bool HasGlyph(char16_t Ch) const;
    bool GetLineParts(int32_t& Idx, std::vector<TMyFormTextSubPart*>& SubParts, float& LineWidth, float& LineHeight,
                      float& LineLeading, float& ULinePos, float& ULineWidth) const;
    void UpdateRegion();
    // Forgets the pieces, fonts and value of the last layout.
    void DropLayout() { FLayout.reset(); }

    // Hit testing.
    TGPPointF GetCaretPos(int32_t SubPart, int32_t CharIndex, TMyFormCaretGeometry& Caret) const;

    // Drawing.
    void DrawGlyphs(TMyGraphics* Graphics, bool Outline) const;
    void DrawWordUnderline(TMyGraphics* Graphics, const TGPPointF& OutPos, float Width) const;

    // Editing; text indexes are 1-based into Text().
    int32_t CurrentIndex(int32_t SubPartIdx, int32_t CharIdx) const;
    void InsertChar(int32_t Index, QChar Ch);
    void DeleteChar(int32_t Index);
    void DeleteChars(int32_t IdxS, int32_t IdxE);
    // Joins TextPart's text and terminator onto this part; the caller frees TextPart.
    void Append(TMyFormTextPart* TextPart);
    int32_t GetMaxSubPart(int32_t& CharIdx) const;

    // Reads items 3 to 6 of a part record (text, terminator, attributes, name).
    virtual void ReadItems(TReader* Reader);

protected:
    // Item 6 of the record: the name of a variable, the text of a function.
    virtual void WriteName(TWriter*) const {}
    void WriteAttributes(TWriter* Writer) const;
    void ReadAttributes(TReader* Reader);
    void CopyAttributes(const TMyFormTextPart* Source);
    void ClearSubParts();
    // The layout, made when there is none.
    TMyFormTextPartLayout& OwnLayout();
    // The pieces of the last layout (none when not laid out).
    const std::vector<std::unique_ptr<TMyFormTextSubPart>>& Pieces() const;
    // Makes the attributes this part's own before a change.
    TMyFormTextStyle& OwnStyle() { return *FStyle; }
    // Builds the sub-parts of Text (the part's text, a variable's value or a function's value).
    void BuildSubParts(const QString& Text, const TGPRectF& OutRect, int32_t PartIdx, TMftLayoutState& State,
                       bool EditMode);
    // The edit display of a variable or function part: one piece holding Text in one character.
    void BuildEditDisplay(const QString& Text, bool Guillemets, const TGPRectF& OutRect, TMftLayoutState& State);

    // A text of a million parts holds a million of these: the attributes are shared and the layout
    // is held apart, only while the part is laid out. The terminator fills the gap before the
    // pointers of a variable part.
    TMyFormTextParagraph* FParent;
    QString FText;
    QSharedDataPointer<TMyFormTextStyle> FStyle;
    mutable std::unique_ptr<TMyFormTextPartLayout> FLayout;
    TStoredTerminator FTerminator;

    friend class TMyFormTextParagraph;
    friend class TMyFormText;
};

class TMyFormTextVariable : public TMyFormTextPart {
public:
    TMyFormTextVariable(TMyFormTextParagraph* Parent, const TMyFormTextPart* Source, const QString& VarName);
    std::unique_ptr<TMyFormTextPart> Clone(TMyFormTextParagraph* Parent) const override;
    QString AsString() const override;
    bool HasSameAttributes(const TMyFormTextPart*) const override { return false; }
    void PrepareText(const TGPRectF& OutRect, int32_t PartIdx, TMftLayoutState& State, bool EditMode,
                     bool ShowVarValue) override;
    void ReadItems(TReader* Reader) override;
    int32_t Kind() const override { return 1; }

    const QString& VarName() const { return FVarName; }

protected:
    void WriteName(TWriter* Writer) const override;

public:
    void SetVarName(const QString& Value) { FVarName = Value; }
    // The value of the last layout.
    const QString& VarText() const;

private:
    friend class TMyFormTextParagraph;
    QString FVarName;
};

class TMyFormTextFunction : public TMyFormTextPart {
public:
    TMyFormTextFunction(TMyFormTextParagraph* Parent, const TMyFormTextPart* Source, const QString& FuncText);
    std::unique_ptr<TMyFormTextPart> Clone(TMyFormTextParagraph* Parent) const override;
    QString AsString() const override { return FFuncText; }
    bool HasSameAttributes(const TMyFormTextPart*) const override { return false; }
    void PrepareText(const TGPRectF& OutRect, int32_t PartIdx, TMftLayoutState& State, bool EditMode,
                     bool ShowVarValue) override;
    void ReadItems(TReader* Reader) override;
    int32_t Kind() const override { return 2; }

    const QString& FuncText() const { return FFuncText; }

protected:
    void WriteName(TWriter* Writer) const override;

public:
    void SetFuncText(const QString& Value) { FFuncText = Value; }
    // The value of the last layout.
    const QString& FuncValue() const;

private:
    QString FFuncText;
};

class TMyFormTextParagraph : public TObject {
public:
    // Defaults; with CreatePart one empty text part ending the paragraph.
    TMyFormTextParagraph(TMyFormText* Parent, bool CreatePart);
    // Same parent and attributes as Source, no parts.
    explicit TMyFormTextParagraph(const TMyFormTextParagraph* Source);
    // Splits Source at a position: this paragraph takes the tail of part PartIdx and the parts
    // after it; the caller inserts it after Source.
    TMyFormTextParagraph(TMyFormTextParagraph* Source, int32_t PartIdx, int32_t SubPartIdx, int32_t CharIdx);
    ~TMyFormTextParagraph() override;
    TMyFormTextParagraph(const TMyFormTextParagraph&) = delete;
    TMyFormTextParagraph& operator=(const TMyFormTextParagraph&) = delete;
    static void* operator new(size_t Size) { return FormTextPartMemory::Allocate(Size); }
    static void operator delete(void* Memory, size_t Size) { FormTextPartMemory::Free(Memory, Size); }

    static std::unique_ptr<TMyFormTextParagraph> Clone(TMyFormText* Parent, const TMyFormTextParagraph* Source);
    void CopyAttributes(const TMyFormTextParagraph* Source);
    // Takes every value of Attribute that is not marked as mixed.
    void SetAttribute(const TMyFormParaAttributes* Attribute);

    TMyFormText* Parent() const { return FParent; }
    QString AsString() const;
    int32_t CharCount() const;
    int32_t PartsCount() const { return int32_t(FParts.size()); }
    TMyFormTextPart* GetPart(int32_t Index) const { return FParts[size_t(Index)].get(); }
    int32_t IndexOfPart(const TMyFormTextPart* Part) const;
    void AddPart(std::unique_ptr<TMyFormTextPart> Part);
    void InsertPart(int32_t Index, std::unique_ptr<TMyFormTextPart> Part);
    std::unique_ptr<TMyFormTextPart> ExtractPart(int32_t Index);
    int32_t GetParaIdx() const;
    const TMyFormTextLines* Lines() const { return FLines.get(); }

    TStoredJustification Justification = btjustLeft;
    float MarginTop = 0;
    float MarginBottom = 0;
    float IndentFirst = 0;
    float IndentLeft = 0;
    float IndentRight = 0;
    TStoredLineDistance LineDistance = mftldEinzeilig;
    float Proportional = 1;
    float MinLineHeight = 0;
    float Leading = 0;
    uint32_t BackColor = 0;
    const TGPRectF& ParaRect() const { return FParaRect; }
    float ParaHeight() const { return FParaHeight; }

    // Layout.
    TGPRectF IndentedRect(const TGPRectF& OutRect) const;
    // Without Outlines the pieces are only measured: the paragraph's lines and height come out the
    // same, but nothing can be drawn or hit.
    void PrepareText(const TGPRectF& OutRect, bool EditMode, bool ShowVarValues, bool Outlines = true,
                     const std::vector<bool>* Shown = nullptr);
    // Measures the paragraph from Pos down as PrepareText without outlines and FormatText do, but stops
    // cutting pieces once a line begins below Bottom: what follows cannot show. True when it stopped
    // short; then the lines hold only the pieces cut so far and Pos is left as it was.
    bool MeasureTo(const TGPRectF& OutRect, bool ShowVarValues, TGPPointF& Pos, float Bottom);
    // After a layout: for each piece in order, whether its line meets the band from Top to Bottom.
    std::vector<bool> PiecesWithin(float Top, float Bottom) const;
    // Forgets the pieces and lines of the last layout; the paragraph keeps its rectangle and height.
    void DropLayout();
    void FindPrevSpace(int32_t PartIdx, TMyFormTextSubPart* PrevSubPart, float& LinePosX);
    float CurrentLineHeight(float LineHeight, float LineLeading) const;
    void FormatText(const TGPRectF& OutRect, TGPPointF& Pos);

    // Hit testing.
    void GetClickedPos(float PosX, float PosY, int32_t& PartIdx, int32_t& SubPartIdx, int32_t& CharIdx,
                       int32_t& CaretWidth) const;
    bool IsClicked(float PosY) const;
    TGPPointF GetCaretPos(int32_t PartIdx, int32_t SubPartIdx, int32_t CharIndex, TMyFormCaretGeometry& Caret) const;
    TGPPointF StartPos(int32_t PartIdx, int32_t SubPartIdx, int32_t CharIdx) const;
    float NextCharWidth(int32_t PartIdx, int32_t Index) const;

    void DrawText(TMyGraphics* Graphics, bool EditMode) const;

    // Editing.
    void Append(TMyFormTextParagraph* Paragraph);
    void DeleteRange(int32_t& FromPartIdx, int32_t FromTextIdx, int32_t ToPartIdx, int32_t ToTextIdx);
    void DeleteTextPart(int32_t Index);
    void InsertAfterPart(int32_t& PartIdx, int32_t& SubPartIdx, int32_t& CharIdx);
    void InsertBeforePart(int32_t& PartIdx, int32_t& SubPartIdx, int32_t& CharIdx);
    // Splits the part that holds character CharIdx (counted as positions count) so that a part starts
    // there; the index of that part, PartsCount() at the paragraph's end. Needs no layout.
    int32_t SplitAtChar(int32_t CharIdx);
    void ReduceTextParts();

    void Write(TWriter* Writer) const;
    void WriteAttributes(TWriter* Writer) const;
    // Reads a paragraph record after its leading Boolean; Version is the text record's.
    void Read(TReader* Reader, int32_t Version);
    // One part record after its leading Boolean, made for this paragraph but not added to it.
    std::unique_ptr<TMyFormTextPart> ReadPart(TReader* Reader, int32_t Version);

private:
    TMyFormText* FParent;
    std::vector<std::unique_ptr<TMyFormTextPart>> FParts;
    std::unique_ptr<TMyFormTextLines> FLines;
    TGPRectF FParaRect;
    float FParaHeight = 0;
};

class TMyFormText : public TObject {
public:
    // No paragraphs and no default font.
    TMyFormText();
    explicit TMyFormText(const TGPFontInfo* FontInfo);
    TMyFormText(const QString& FontName, float FontSize, bool Bold, bool Italic);
    explicit TMyFormText(const TGPFont* Font);
    ~TMyFormText() override;
    TMyFormText(const TMyFormText&) = delete;
    TMyFormText& operator=(const TMyFormText&) = delete;

    // Default font and colour and clones of Source's paragraphs; events stay.
    void Assign(const TMyFormText* Source);
    QString AsString() const;
    QString FirstLineText() const;
    bool IsEmpty() const;
    int32_t ParaCount() const { return int32_t(FParagraphs.size()); }
    TMyFormTextParagraph* GetPara(int32_t Index) const { return FParagraphs[size_t(Index)].get(); }
    int32_t IndexOfPara(const TMyFormTextParagraph* Paragraph) const;
    void AddPara(std::unique_ptr<TMyFormTextParagraph> Paragraph);
    void InsertPara(int32_t Index, std::unique_ptr<TMyFormTextParagraph> Paragraph);
    void DeletePara(int32_t Index);
    void Clear() { FParagraphs.clear(); }

    TMyFormTextFont* DefaultFont() const { return FDefaultFont; }
    void SetDefaultFont(TMyFormTextFont* Value);
    uint32_t DefaultColor() const { return FDefaultColor; }
    // The text's own colour: the shared font is never changed, whichever thread lays it out.
    void SetDefaultColor(uint32_t Value) { FDefaultColor = Value; }
    void ChangeDefaultFont(const TGPFontInfo* FontInfo);
    const TGPRectF& OutRect() const { return FOutRect; }
    TMyFormText* OrgFormText() const { return FOrgFormText; }
    void SetOrgFormText(TMyFormText* OrgFormText);
    void UpdateOrgFormText();

    // Replaces the content by a plain text: #13 separates paragraphs, «name» (or »name«) is a
    // variable, {text} a function when OnFuncTextOK accepts it.
    void SetText(const QString& Text, TBTJustification Justification);

    QString VarRequest(const QString& VarName);
    QString FuncRequest(const QString& FuncText);
    bool FuncTextOK(const QString& FuncText);
    TMFTVarRequest OnVarRequest;
    TMFTFuncRequest OnFuncRequest;
    TMFTFuncTextOK OnFuncTextOK;

    // Layout: OutRect's height becomes the text's full height, margins included.
    void FormatText(TGPRectF& OutRect, bool EditMode, bool ShowVarValues);
    void FormatText(float OutWidth, float OutHeight);
    void FormatText();
    float TextHeight() const;

    // Lays the text out in OutRect and draws it for output; an empty text draws its placeholder.
    void DrawText(TMyGraphics* Graphics, TGPRectF& OutRect, StringAlignment VertAlignment, bool ShowVarValues);
    // Draws the text as laid out last, for editing, with its marks; then OnDrawRange. With Visible,
    // only the paragraphs that reach into it.
    void DrawEditText(TMyGraphics* Graphics, const TGPRectF* Visible = nullptr);
    void DrawParagraphs(TMyGraphics* Graphics, bool EditMode, const TGPRectF* Visible = nullptr) const;
    // Set by the selection range to draw itself over the edited text.
    std::function<void(TMyGraphics* Graphics)> OnDrawRange;

    void Write(TWriter* Writer) const;
    // Replaces the content by a text record; False for a version above 2 (no paragraphs) and on a
    // read error (the paragraphs read completely before it stay).
    [[nodiscard]] bool Read(TReader* Reader);
    // The version of the record this text read last (the current version before any read).
    int32_t ReadVersion() const { return FReadVersion; }
    // The same for a record inside a larger one, where nothing after a failure can be read: a
    // version above 2 raises EReadError "Stream-Lesefehler", a damaged record the reader's error.
    void ReadRecord(TReader* Reader);

    // Deletes from text index FromTextIdx (1-based) of part FromPartIdx of paragraph FromParaIdx up
    // to, not including, ToTextIdx of part ToPartIdx of paragraph ToParaIdx.
    void DeleteRange(int32_t FromParaIdx, int32_t FromPartIdx, int32_t FromTextIdx, int32_t ToParaIdx,
                     int32_t ToPartIdx, int32_t ToTextIdx);

private:
    std::vector<std::unique_ptr<TMyFormTextParagraph>> FParagraphs;
    TMyFormTextFont* FDefaultFont = nullptr;
    uint32_t FDefaultColor = 0;
    TGPRectF FOutRect;
    TMyFormText* FOrgFormText = nullptr;
    int32_t FReadVersion = 2;
};
