#include "drawing/text/RtfReader.h"

#include "platform/gdiplus/Font.h"
#include "platform/rtl/CodePages.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

enum class Kw {
    None,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    EmDash,
    EnDash,
    U,
    Rtf,
    AnsiCpg,
    Deff,
    DefLang,
    ViewKind,
    Uc,
    Lang,
    Tb,
    Ansi,
    FNil,
    FCharset,
    Red,
    Green,
    Blue,
    PnLvlBlt,
    PnLvlBody,
    FontTbl,
    ColorTbl,
    PnText,
    F,
    Fs,
    Cf,
    Highlight,
    B,
    I,
    Strike,
    Protect,
    Ul,
    Uld,
    UlNone,
    Super,
    Sub,
    NoSuperSub,
    Plain,
    Line,
    Tab,
    Par,
    Pard,
    Ql,
    Qr,
    Qc,
    Qj,
    Fi,
    Li,
    Ri,
    Tqc,
    Tqr,
    Tqdec,
    Cell,
    Row,
    Mac,
    Pc,
    Pca,
    TlDot,
    TlHyph,
    TlUl,
    TlTh,
    TlEq,
    Tx,
    // Destinations whose content is never text of the body (pictures, document info, style sheet, lists,
    // objects, headers, footers and footnotes).
    SkipGroup
};

const QHash<QByteArray, Kw>& RtfKeywords()
{
    static const QHash<QByteArray, Kw> Table = {
        {"bullet", Kw::Bullet},
        {"lquote", Kw::LQuote},
        {"rquote", Kw::RQuote},
        {"ldblquote", Kw::LDblQuote},
        {"rdblquote", Kw::RDblQuote},
        {"emdash", Kw::EmDash},
        {"endash", Kw::EnDash},
        {"u", Kw::U},
        {"rtf", Kw::Rtf},
        {"ansicpg", Kw::AnsiCpg},
        {"deff", Kw::Deff},
        {"deflang", Kw::DefLang},
        {"viewkind", Kw::ViewKind},
        {"uc", Kw::Uc},
        {"lang", Kw::Lang},
        {"tb", Kw::Tb},
        {"ansi", Kw::Ansi},
        {"fnil", Kw::FNil},
        {"fcharset", Kw::FCharset},
        {"red", Kw::Red},
        {"green", Kw::Green},
        {"blue", Kw::Blue},
        {"pnlvlblt", Kw::PnLvlBlt},
        {"pnlvlbody", Kw::PnLvlBody},
        {"fonttbl", Kw::FontTbl},
        {"colortbl", Kw::ColorTbl},
        {"pntext", Kw::PnText},
        {"f", Kw::F},
        {"fs", Kw::Fs},
        {"cf", Kw::Cf},
        {"highlight", Kw::Highlight},
        {"b", Kw::B},
        {"i", Kw::I},
        {"strike", Kw::Strike},
        {"protect", Kw::Protect},
        {"ul", Kw::Ul},
        {"uld", Kw::Uld},
        {"ulnone", Kw::UlNone},
        {"super", Kw::Super},
        {"sub", Kw::Sub},
        {"nosupersub", Kw::NoSuperSub},
        {"plain", Kw::Plain},
        {"line", Kw::Line},
        {"tab", Kw::Tab},
        {"par", Kw::Par},
        {"pard", Kw::Pard},
        {"ql", Kw::Ql},
        {"qr", Kw::Qr},
        {"qc", Kw::Qc},
        {"qj", Kw::Qj},
        {"fi", Kw::Fi},
        {"li", Kw::Li},
        {"ri", Kw::Ri},
        {"tqc", Kw::Tqc},
        {"tqr", Kw::Tqr},
        {"tqdec", Kw::Tqdec},
        {"tldot", Kw::TlDot},
        {"tlhyph", Kw::TlHyph},
        {"tlul", Kw::TlUl},
        {"tlth", Kw::TlTh},
        {"tleq", Kw::TlEq},
        {"tx", Kw::Tx},
        {"cell", Kw::Cell},
        {"nestcell", Kw::Cell},
        {"row", Kw::Row},
        {"nestrow", Kw::Row},
        {"mac", Kw::Mac},
        {"pc", Kw::Pc},
        {"pca", Kw::Pca},
        {"pict", Kw::SkipGroup},
        {"info", Kw::SkipGroup},
        {"stylesheet", Kw::SkipGroup},
        {"listtable", Kw::SkipGroup},
        {"listoverridetable", Kw::SkipGroup},
        {"object", Kw::SkipGroup},
        {"header", Kw::SkipGroup},
        {"headerl", Kw::SkipGroup},
        {"headerr", Kw::SkipGroup},
        {"headerf", Kw::SkipGroup},
        {"footer", Kw::SkipGroup},
        {"footerl", Kw::SkipGroup},
        {"footerr", Kw::SkipGroup},
        {"footerf", Kw::SkipGroup},
        {"footnote", Kw::SkipGroup},
    };
    return Table;
}

constexpr int32_t NoNumber = -1;
constexpr int64_t NumberLimit = 1000000000; // larger parameters are clamped, never overflow

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }

int HexDigit(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

class TRtfReader {
public:
    // A zero byte ends the text (it reads as the end), except inside the data of `\bin`.
    explicit TRtfReader(const QByteArray& Rtf) : FText(Rtf), FLen(Rtf.size()) {}

    std::unique_ptr<TRtfDocument> Read()
    {
        const qsizetype Start = FText.indexOf('{');
        const qsizetype Zero = FText.indexOf('\0');
        if (Start < 0 || (Zero >= 0 && Zero < Start))
            return nullptr;
        FDoc = std::make_unique<TRtfDocument>();
        FPara = FDoc->Paragraphs.back().get();
        FRun = FPara->Runs.back().get();
        FPos = Start + 1; // steps over the `{`
        ParseRtfGroup();
        FlushRtfText();
        return std::move(FDoc);
    }

private:
    bool AtEnd() const { return FCur == 0 && !FEscaped; }

    // Next character: TAB, LF and CR are skipped; `\'hh` gives the byte hh, marked as escaped. An escape
    // without a hex digit stands for no character (not for a zero byte in the text).
    void NextRtfChar()
    {
        for (;;) {
            while (FPos < FLen && (FText[FPos] == '\t' || FText[FPos] == '\n' || FText[FPos] == '\r'))
                ++FPos;
            FEscaped = false;
            if (FPos >= FLen) {
                FCur = 0;
                return;
            }
            char C = FText[FPos++];
            if (C == '\\' && FPos < FLen && FText[FPos] == '\'') {
                ++FPos;
                int Value = 0, Digits = 0;
                for (; Digits < 2 && FPos < FLen; ++Digits) {
                    const int D = HexDigit(FText[FPos]);
                    if (D < 0)
                        break; // an invalid digit is left for the text
                    Value = Value * 16 + D;
                    ++FPos;
                }
                if (Digits == 0)
                    continue;
                FCur = char(uint8_t(Value));
                FEscaped = true;
                return;
            }
            FCur = C;
            return;
        }
    }

    bool IsPlain(char C) const { return FCur == C && !FEscaped; }

    // Current character is the backslash; afterwards the delimiter is current. The word is the letters
    // right after the backslash, capitals included (`\mmathPr`); a line break or any other character ends it.
    QByteArray ReadControlWord()
    {
        QByteArray Word;
        for (; FPos < FLen && IsLetter(FText[FPos]); ++FPos)
            if (Word.size() < 64)
                Word.append(FText[FPos]);
        NextRtfChar();
        return Word;
    }

    // A backslash right before CR or LF: a paragraph break, as some editors write every line break.
    bool AtEscapedLineBreak() const
    {
        return IsPlain('\\') && FPos < FLen && (FText[FPos] == '\r' || FText[FPos] == '\n');
    }

    // `\binN` with the current backslash: steps over the word and exactly N bytes of data, whatever they hold.
    bool SkipBinary()
    {
        if (!IsPlain('\\') || FLen - FPos < 4 || std::memcmp(FText.constData() + FPos, "bin", 3) != 0 ||
            !IsDigit(FText[FPos + 3]))
            return false;
        qsizetype P = FPos + 3;
        int64_t Count = 0;
        for (; P < FLen && IsDigit(FText[P]); ++P)
            Count = std::min<int64_t>(Count * 10 + (FText[P] - '0'), NumberLimit);
        if (P < FLen && FText[P] == ' ')
            ++P;
        FPos = P + qsizetype(std::min<int64_t>(Count, FLen - P));
        NextRtfChar();
        return true;
    }

    int32_t ReadRtfNumber()
    {
        if (IsPlain('\\') || AtEnd())
            return NoNumber;
        if (IsPlain(' ')) {
            NextRtfChar();
            FDelimiterDone = true;
            return NoNumber;
        }
        bool Negative = false;
        if (IsPlain('-')) {
            Negative = true;
            NextRtfChar();
        }
        int64_t Value = 0;
        while (!FEscaped && IsDigit(FCur)) {
            Value = std::min<int64_t>(Value * 10 + (FCur - '0'), NumberLimit);
            // The parameter ends at any character that is no digit, a tab or line break too.
            const bool More = FPos < FLen && IsDigit(FText[FPos]);
            NextRtfChar();
            if (!More)
                break;
        }
        return int32_t(Negative ? -Value : Value);
    }

    // The parameter of an unknown word is consumed as RTF defines it, never read as text.
    void SkipParameter()
    {
        if (IsPlain('-') || (!FEscaped && FCur >= '0' && FCur <= '9'))
            ReadRtfNumber();
    }

    // Bytes of the text collect until a character of another kind follows or the run ends, so that the
    // two bytes of an East Asian character decode together.
    void AppendChar(char C) { FBytes.append(C); }

    void Append(const QString& Text)
    {
        DecodeBytes();
        FPending += Text;
    }

    void Append(char16_t C) { Append(QString(QChar(C))); }

    // The code page of the run's font (its `\fcharset`), else the document's `\ansicpg`.
    int CodePage() const
    {
        const auto& Table = FDoc->FontTable;
        const int32_t Index = FRun->FontIndex;
        const int32_t Charset = Index >= 0 && Index < int32_t(Table.size()) ? Table[size_t(Index)].Charset : 0;
        return CodePageOfCharset(Charset, FCodePage);
    }

    void DecodeBytes()
    {
        if (FBytes.isEmpty())
            return;
        FPending += DecodeCodePage(FBytes, CodePage());
        FBytes.clear();
    }

    void FlushRtfText()
    {
        DecodeBytes();
        if (FPending.isEmpty())
            return;
        if (!Room())
            return;
        if (FChars + FPending.size() > RtfMaxChars) {
            FPending.truncate(RtfMaxChars - FChars);
            Stop();
            if (FPending.isEmpty())
                return;
        }
        FChars += FPending.size();
        if (BoundFormat()) {
            // A change left out: the text goes on in the run before, unless that run ends its word.
            TRtfRun* Before = FPara->Runs.size() > 1 ? FPara->Runs[FPara->Runs.size() - 2].get() : nullptr;
            if (Before && !Before->Text.endsWith(u' ')) {
                Before->Text += FPending;
                FPending.clear();
                return;
            }
        }
        FRun->Text = FPending;
        FPending.clear();
        NewRun();
    }

    // Whether the text may go on: else it is cut where it stands.
    bool Room()
    {
        if (FChars < RtfMaxChars && !FParagraphsFull)
            return true;
        Stop();
        return false;
    }

    void Stop()
    {
        FDoc->Cut = true;
        FStopped = true;
    }

    // A run in another format than the run before it is a change; past RtfMaxFormatChanges it takes the
    // format before it. True past them, where the run is in the format before it.
    bool BoundFormat()
    {
        const size_t Count = FPara->Runs.size();
        const TRtfRun* Before = Count > 1 ? FPara->Runs[Count - 2].get() : FLastRun;
        if (!Before)
            return false;
        if (Before->FontIndex == FRun->FontIndex && Before->FontSize == FRun->FontSize &&
            Before->ColorIndex == FRun->ColorIndex && Before->HighlightIndex == FRun->HighlightIndex &&
            Before->Flags == FRun->Flags)
            return FChanges >= RtfMaxFormatChanges;
        if (FChanges < RtfMaxFormatChanges) {
            ++FChanges;
            return false;
        }
        ++FDoc->DroppedChanges;
        FRun->FontIndex = Before->FontIndex;
        FRun->FontSize = Before->FontSize;
        FRun->ColorIndex = Before->ColorIndex;
        FRun->HighlightIndex = Before->HighlightIndex;
        FRun->Flags = Before->Flags;
        return true;
    }

    void NewRun()
    {
        FPara->Runs.push_back(FRun->CloneFormat());
        FRun = FPara->Runs.back().get();
    }

    // Steps over the bytes ahead that only a brace, a backslash or the end can follow in meaning: text,
    // digits, letters of words and line breaks, which a skipped group holds almost all of.
    void SkipPlainBytes()
    {
        const char* const Text = FText.constData();
        qsizetype P = FPos;
        while (P < FLen && !IsGroupByte(Text[P]))
            ++P;
        FPos = P;
    }

    static bool IsGroupByte(char C) { return C == '{' || C == '}' || C == '\\' || C == '\0'; }

    // Skips a group whose `{` was consumed, up to and including its `}`.
    void SkipGroupRest()
    {
        int Depth = 1;
        while (!AtEnd()) {
            if (SkipBinary())
                continue;
            if (IsPlain('\\')) {
                // An escaped brace or backslash does not count; a line break after the backslash is no escape.
                if (!AtEscapedLineBreak())
                    NextRtfChar();
            } else if (IsPlain('{')) {
                ++Depth;
            } else if (IsPlain('}')) {
                if (--Depth == 0) {
                    NextRtfChar();
                    return;
                }
            }
            SkipPlainBytes();
            NextRtfChar();
        }
    }

    // Groups nest without recursion so that deep nesting cannot exhaust the stack.
    void ParseRtfGroup()
    {
        int64_t Depth = 1;
        NextRtfChar();
        while (!AtEnd() && !FStopped) {
            if (FEscaped) {
                AppendText();
                continue;
            }
            if (FCur == '{') {
                ++Depth;
                NextRtfChar();
            } else if (FCur == '}') {
                NextRtfChar();
                if (--Depth == 0)
                    return;
            } else if (FCur == '\\') {
                if (SkipBinary())
                    continue;
                if (AtEscapedLineBreak()) {
                    NextRtfChar();
                    FlushRtfText();
                    NewParagraph();
                    continue;
                }
                const QByteArray Word = ReadControlWord();
                if (Word.isEmpty()) {
                    if (ControlSymbol(Depth))
                        return;
                    continue;
                }
                FDelimiterDone = false;
                HandleWord(Word, Depth);
                if (Depth == 0)
                    return;
                // A space right after a word or its number delimits it; any later space is text.
                if (!FDelimiterDone && IsPlain(' '))
                    NextRtfChar();
            } else {
                AppendText();
            }
        }
    }

    void AppendText()
    {
        const bool Space = !FEscaped && FCur == ' ';
        AppendChar(FCur);
        if (Space)
            FlushRtfText();
        NextRtfChar();
    }

    // A backslash followed by a non-letter; the character after the backslash is current.
    // True when the group that the parse started on has ended.
    bool ControlSymbol(int64_t& Depth)
    {
        if (FEscaped || AtEnd())
            return false;
        switch (FCur) {
        case '*':
            // A destination that is never text.
            FlushRtfText();
            SkipGroupRest();
            return --Depth == 0;
        case '{':
        case '}':
        case '\\': AppendChar(FCur); break;
        case '~': Append(char16_t(0x00A0)); break;
        case '_': Append(char16_t('-')); break;
        default: // optional hyphen and other symbols: nothing to draw
            break;
        }
        NextRtfChar();
        return false;
    }

    // The table position of the first entry declared with Number; a number no entry declares is
    // taken as a position, except once the table is full (it may name a dropped entry): the first entry.
    int32_t FontPosition(int32_t Number) const
    {
        const auto It = FFontPositions.constFind(Number);
        if (It != FFontPositions.constEnd())
            return *It;
        return FFontsDropped ? 0 : Number;
    }

    void SetFlag(uint8_t Flag, bool On)
    {
        if (On)
            FRun->Flags |= Flag;
        else
            FRun->Flags &= uint8_t(~Flag);
    }

    void HandleWord(const QByteArray& Word, int64_t& Depth)
    {
        const Kw Code = RtfKeywords().value(Word, Kw::None);
        switch (Code) {
        case Kw::Bullet: Append(0x2022); return;
        case Kw::LQuote: Append(0x2018); return;
        case Kw::RQuote: Append(0x2019); return;
        case Kw::LDblQuote: Append(0x201C); return;
        case Kw::RDblQuote: Append(0x201D); return;
        case Kw::EmDash: Append(0x2014); return;
        case Kw::EnDash: Append(0x2013); return;
        case Kw::U: {
            const int32_t N = ReadRtfNumber();
            if (!FDelimiterDone && IsPlain(' '))
                NextRtfChar();
            FDelimiterDone = true;
            Append(char16_t(uint32_t(N) & 0xFFFF));
            // The fallback characters that follow stand for the same letter.
            for (int32_t K = 0; K < FUnicodeSkip && !AtEnd(); ++K) {
                if (!FEscaped && (FCur == '\\' || FCur == '{' || FCur == '}'))
                    break;
                NextRtfChar();
            }
            return;
        }
        case Kw::None: SkipParameter(); return;
        default: break;
        }
        FlushRtfText();
        switch (Code) {
        case Kw::Uc: {
            const int32_t N = ReadRtfNumber();
            FUnicodeSkip = std::clamp(N, 0, 8);
            break;
        }
        case Kw::AnsiCpg: {
            const int32_t N = ReadRtfNumber();
            if (N > 0)
                FCodePage = N;
            break;
        }
        case Kw::Mac: FCodePage = 10000; break;
        case Kw::Pc: FCodePage = 437; break;
        case Kw::Pca: FCodePage = 850; break;
        case Kw::Rtf:
        case Kw::Deff:
        case Kw::DefLang:
        case Kw::ViewKind:
        case Kw::Lang:
        case Kw::Tb: ReadRtfNumber(); break;
        case Kw::FontTbl:
            ReadFontTable();
            --Depth;
            FDelimiterDone = true;
            break;
        case Kw::ColorTbl:
            ReadColorTable();
            --Depth;
            FDelimiterDone = true;
            break;
        case Kw::PnText:
            ReadBulletText();
            --Depth;
            FDelimiterDone = true;
            break;
        case Kw::SkipGroup:
            SkipGroupRest();
            --Depth;
            FDelimiterDone = true;
            break;
        case Kw::F: FRun->FontIndex = FontPosition(ReadRtfNumber()); break;
        case Kw::Fs: {
            const int32_t N = ReadRtfNumber();
            if (N > 0)
                FRun->FontSize = std::min(N, 3276) / 2.0f;
            break;
        }
        case Kw::Cf: FRun->ColorIndex = ReadRtfNumber(); break;
        case Kw::Highlight: FRun->HighlightIndex = ReadRtfNumber(); break;
        case Kw::B: SetFlag(RtfFlag::Bold, ReadRtfNumber() != 0); break;
        case Kw::I: SetFlag(RtfFlag::Italic, ReadRtfNumber() != 0); break;
        case Kw::Strike: SetFlag(RtfFlag::StrikeOut, ReadRtfNumber() != 0); break;
        case Kw::Protect: SetFlag(RtfFlag::Protected, ReadRtfNumber() != 0); break;
        case Kw::Ul:
            SetFlag(RtfFlag::DottedUnderline, false);
            SetFlag(RtfFlag::Underline, ReadRtfNumber() != 0);
            break;
        case Kw::Uld:
            SetFlag(RtfFlag::Underline, false);
            SetFlag(RtfFlag::DottedUnderline, true);
            break;
        case Kw::UlNone: SetFlag(RtfFlag::Underline | RtfFlag::DottedUnderline, false); break;
        case Kw::Super:
            SetFlag(RtfFlag::Subscript, false);
            SetFlag(RtfFlag::Superscript, true);
            break;
        case Kw::Sub:
            SetFlag(RtfFlag::Superscript, false);
            SetFlag(RtfFlag::Subscript, true);
            break;
        case Kw::NoSuperSub: SetFlag(RtfFlag::Superscript | RtfFlag::Subscript, false); break;
        case Kw::Plain: FRun->Flags = 0; break;
        case Kw::Line:
            FRun->Text = QStringLiteral("\n");
            NewRun();
            break;
        // A table cell ends with a tab, a table row ends its paragraph.
        case Kw::Tab:
        case Kw::Cell:
            FRun->Text = QStringLiteral("\t");
            NewRun();
            break;
        case Kw::Par:
        case Kw::Row: NewParagraph(); break;
        case Kw::Pard:
            FRun->Flags = 0;
            FPara->Align = 0;
            FPara->FirstIndent = FPara->LeftIndent = FPara->RightIndent = 0;
            FPara->TabStops.clear();
            break;
        case Kw::Ql: FPara->Align = 0; break;
        case Kw::Qr: FPara->Align = 1; break;
        case Kw::Qc: FPara->Align = 2; break;
        case Kw::Qj: FPara->Align = 3; break;
        case Kw::Fi: FPara->FirstIndent = ReadRtfNumber(); break;
        case Kw::Li: FPara->LeftIndent = ReadRtfNumber(); break;
        case Kw::Ri: FPara->RightIndent = ReadRtfNumber(); break;
        case Kw::Tqc: FTabAlign = 1; break;
        case Kw::Tqr: FTabAlign = 2; break;
        case Kw::Tqdec: FTabAlign = 3; break;
        case Kw::TlDot: FTabLeader = 1; break;
        case Kw::TlHyph: FTabLeader = 2; break;
        case Kw::TlUl: FTabLeader = 3; break;
        case Kw::TlTh: FTabLeader = 4; break;
        case Kw::TlEq: FTabLeader = 5; break;
        case Kw::Tx:
            (void)FPara->TabStops.Add({ReadRtfNumber(), FTabAlign, FTabLeader});
            FTabAlign = FTabLeader = 0;
            break;
        default: // ansi, fnil, fcharset, red, green, blue, pnlvlblt, pnlvlbody
            break;
        }
    }

    void NewParagraph()
    {
        // A paragraph past the last one kept is made only if text follows it: a text's closing mark opens no
        // paragraph of its own.
        if (FStopped)
            return;
        if (FParagraphsFull) {
            Stop();
            return;
        }
        if (int32_t(FDoc->Paragraphs.size()) >= RtfMaxParagraphs) {
            FParagraphsFull = true;
            return;
        }
        // The last run of the paragraph that ends, for BoundFormat's comparison (kept by the document).
        const size_t Count = FPara->Runs.size();
        FLastRun = Count > 1 ? FPara->Runs[Count - 2].get() : FLastRun;
        auto P = std::make_unique<TRtfParagraph>();
        P->Runs.clear();
        P->Runs.push_back(FRun->CloneFormat());
        P->Align = FPara->Align;
        P->FirstIndent = FPara->FirstIndent;
        P->LeftIndent = FPara->LeftIndent;
        P->RightIndent = FPara->RightIndent;
        P->TabStops = FPara->TabStops;
        FDoc->Paragraphs.push_back(std::move(P));
        FPara = FDoc->Paragraphs.back().get();
        FRun = FPara->Runs.back().get();
    }

    // Entries in braces `{\f0\fnil Arial;}` or, as RTF also allows, one entry without braces.
    void ReadFontTable()
    {
        while (!AtEnd()) {
            if (FFontsDropped) {
                // The table is full: the rest of it is stepped over without reading its entries.
                SkipGroupRest();
                return;
            }
            if (IsPlain('{')) {
                NextRtfChar();
                ReadFontEntry(true);
            } else if (IsPlain('}')) {
                NextRtfChar();
                return;
            } else if (IsPlain(' ')) {
                NextRtfChar();
            } else {
                ReadFontEntry(false);
            }
        }
    }

    void ReadFontEntry(bool Braced)
    {
        QByteArray Name;
        int32_t Number = -1;
        int32_t Charset = 0;
        bool HasName = false;
        while (!AtEnd()) {
            if (IsPlain('\\')) {
                const QByteArray Word = ReadControlWord();
                if (Word == "f")
                    Number = ReadRtfNumber();
                else if (Word == "fcharset")
                    Charset = ReadRtfNumber();
                else if (Word.isEmpty() && IsPlain('*')) {
                    NextRtfChar();
                } else
                    SkipParameter();
            } else if (IsPlain('{')) {
                NextRtfChar();
                SkipGroupRest(); // alternative names, panose data
            } else if (IsPlain('}')) {
                if (Braced)
                    NextRtfChar();
                break;
            } else if (IsPlain(' ')) {
                NextRtfChar();
            } else if (!HasName) {
                // The name runs from the first plain character (after the words, a space or an
                // embedded group such as the panose data) up to the `;`.
                while (!AtEnd() && !IsPlain(';') && !IsPlain('}')) {
                    if (IsPlain('{')) {
                        NextRtfChar();
                        SkipGroupRest();
                        continue;
                    }
                    if (IsPlain('\\')) {
                        ReadControlWord();
                        SkipParameter();
                        continue;
                    }
                    Name += FCur;
                    NextRtfChar();
                }
                HasName = true;
                if (IsPlain(';'))
                    NextRtfChar();
                if (!Braced)
                    break;
            } else {
                NextRtfChar();
            }
        }
        auto& Table = FDoc->FontTable;
        if (int32_t(Table.size()) >= RtfMaxFonts) {
            FFontsDropped = true;
            return;
        }
        TRtfFontEntry Entry;
        Entry.Name = DecodeCodePage(Name, CodePageOfCharset(Charset, FCodePage)).trimmed();
        Entry.Number = Number;
        Entry.Charset = Charset;
        Entry.Family = FamilyNamed(Entry.Name);
        FFontPositions.insert(Number, int32_t(Table.size())); // the first entry of a number wins
        Table.push_back(std::move(Entry));
    }

    // The installed family of Name, else Arial. Each name is looked up in the font database once;
    // after RtfMaxFontLookups names, further names take Arial without a look-up.
    std::shared_ptr<const TGPFontFamily> FamilyNamed(const QString& Name)
    {
        const auto It = FFamilies.constFind(Name);
        if (It != FFamilies.constEnd())
            return *It;
        if (!FArial)
            FArial = std::make_shared<const TGPFontFamily>(QStringLiteral("Arial"));
        if (FFamilies.size() >= RtfMaxFontLookups)
            return FArial;
        auto Family = std::make_shared<const TGPFontFamily>(Name);
        if (!Family->IsAvailable())
            Family = FArial;
        FFamilies.insert(Name, Family);
        return Family;
    }

    void ReadColorTable()
    {
        int32_t Rgb[3] = {0, 0, 0};
        while (!AtEnd()) {
            if (IsPlain(';')) {
                FDoc->Colors.push_back(0xFF000000u | (uint32_t(Rgb[0]) << 16) | (uint32_t(Rgb[1]) << 8) |
                                       uint32_t(Rgb[2]));
                Rgb[0] = Rgb[1] = Rgb[2] = 0;
                NextRtfChar();
            } else if (IsPlain('}')) {
                NextRtfChar();
                return;
            } else if (IsPlain('\\')) {
                const QByteArray Word = ReadControlWord();
                const int K = Word == "red" ? 0 : Word == "green" ? 1 : Word == "blue" ? 2 : -1;
                if (K >= 0)
                    Rgb[K] = std::clamp(ReadRtfNumber(), 0, 255);
                else
                    SkipParameter();
            } else {
                NextRtfChar();
            }
        }
    }

    void ReadBulletText()
    {
        while (!AtEnd()) {
            if (IsPlain('}')) {
                NextRtfChar();
                return;
            }
            if (IsPlain('\\')) {
                const QByteArray Word = ReadControlWord();
                if (Word == "f")
                    FPara->BulletFont = FontPosition(ReadRtfNumber());
                else if (Word.isEmpty()) {
                    if (IsPlain('{') || IsPlain('}') || IsPlain('\\')) {
                        FPara->BulletText += QLatin1Char(FCur);
                        NextRtfChar();
                    }
                    continue;
                } else
                    SkipParameter();
                if (IsPlain(' '))
                    NextRtfChar();
            } else if (IsPlain('{')) {
                NextRtfChar();
                SkipGroupRest();
            } else {
                FPara->BulletText += QChar(char16_t(uint8_t(FCur)));
                NextRtfChar();
            }
        }
    }

    const QByteArray& FText;
    qsizetype FLen = 0;
    qsizetype FPos = 0;
    char FCur = 0;
    bool FEscaped = false;
    QString FPending;
    QByteArray FBytes;
    int FCodePage = 1252;
    std::unique_ptr<TRtfDocument> FDoc;
    TRtfParagraph* FPara = nullptr;
    TRtfRun* FRun = nullptr;
    uint8_t FTabAlign = 0;
    uint8_t FTabLeader = 0;
    int32_t FUnicodeSkip = 1;
    bool FDelimiterDone = false;
    // What the text has brought so far, against its bounds.
    qsizetype FChars = 0;
    int32_t FChanges = 0;
    bool FParagraphsFull = false;
    bool FStopped = false;
    const TRtfRun* FLastRun = nullptr; // the last run with text of the paragraphs before
    QHash<int32_t, int32_t> FFontPositions; // declared number -> table position
    bool FFontsDropped = false;
    QHash<QString, std::shared_ptr<const TGPFontFamily>> FFamilies;
    std::shared_ptr<const TGPFontFamily> FArial;
};

} // namespace

std::unique_ptr<TRtfRun> TRtfRun::CloneFormat() const
{
    auto R = std::make_unique<TRtfRun>();
    R->FontIndex = FontIndex;
    R->FontSize = FontSize;
    R->ColorIndex = ColorIndex;
    R->HighlightIndex = HighlightIndex;
    R->Flags = Flags;
    return R;
}

const std::vector<TRtfTabStop>& TRtfTabStops::List() const
{
    static const std::vector<TRtfTabStop> None;
    return FList ? *FList : None;
}

bool TRtfTabStops::Add(const TRtfTabStop& Stop)
{
    if (int32_t(size()) >= RtfMaxTabStops)
        return false;
    auto Own = std::make_shared<std::vector<TRtfTabStop>>(List());
    Own->push_back(Stop);
    FList = std::move(Own);
    return true;
}

TRtfParagraph::TRtfParagraph() { Runs.push_back(std::make_unique<TRtfRun>()); }
TRtfParagraph::~TRtfParagraph() = default;

TRtfDocument::TRtfDocument() { Paragraphs.push_back(std::make_unique<TRtfParagraph>()); }
TRtfDocument::~TRtfDocument() = default;

const TGPFontFamily* TRtfDocument::FamilyAt(int32_t Index) const
{
    if (FontTable.empty())
        return nullptr;
    if (Index < 0 || Index >= int32_t(FontTable.size()))
        Index = 0;
    return FontTable[size_t(Index)].Family.get();
}

std::unique_ptr<TRtfDocument> ReadRtfDocument(const QByteArray& Rtf) { return TRtfReader(Rtf).Read(); }

std::shared_ptr<const TRtfDocument> SharedRtfDocument(const QByteArray& Rtf)
{
    // Bytes of their own are named by their address while they are held here; bytes lent from elsewhere
    // (which have no capacity of their own) may change under it, and are read each time.
    if (Rtf.capacity() == 0)
        return ReadRtfDocument(Rtf);
    // Kept past the end of the program: its fonts are not let go after the font system.
    struct TLast {
        std::mutex Lock;
        QByteArray Rtf;
        std::shared_ptr<const TRtfDocument> Document;
    };
    static auto* const Last = new TLast;
    {
        const std::lock_guard guard(Last->Lock);
        if (Last->Document && Last->Rtf.constData() == Rtf.constData() && Last->Rtf.size() == Rtf.size())
            return Last->Document;
    }
    std::shared_ptr<const TRtfDocument> Document = ReadRtfDocument(Rtf);
    const std::lock_guard guard(Last->Lock);
    Last->Rtf = Rtf;
    Last->Document = Document;
    return Document;
}
