// TGPBlockText: lines of glyph outlines in a rectangle (or in the strips of an envelope), broken at
// spaces, after hyphens and slashes, at line ends and at optional hyphenation marks, justified
// left, centred, right, full or hard.
#include "text/glyphs/GPEnvelopeText.h"

#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/rtl/Math.h"

#include <algorithm>
#include <limits>

namespace {

constexpr char16_t LF = 0x0A;
constexpr char16_t CR = 0x0D;
constexpr char16_t Space = u' ';
constexpr char16_t HyphenMark = 0x00A6;
// The lines of a long text whose letters are measured for the block's height, from its start; the
// others count with their line's box.
constexpr size_t MeasuredLines = 1000;
// Bound of the lines of a fill-mode layout, whatever the rectangle's height.
constexpr int32_t MaxFillLines = 100000;

bool Justified(TBTJustification J) { return J == btjustFull || J == btjustHard; }

TGPRectF BoundsOf(const TGPGraphicsPath& Path)
{
    TGPRectF B;
    if (Path.GetPointCount() > 0)
        Path.GetBounds(&B);
    return B;
}

int32_t TrailingSpaces(const QString& S)
{
    int32_t N = 0;
    for (qsizetype I = S.size() - 1; I >= 0 && S.at(I) == QChar(Space); --I)
        ++N;
    return N;
}

} // namespace

// One line as the scan and the break decision leave it.
struct TGPBlockText::TLine {
    QString Text;
    int32_t Pos = 0;        // text position after the line's characters
    int32_t Class = 1;      // class of the break ending the line
    int32_t K = 0;          // class the scan computed last
    char16_t LastTaken = 0; // last character taken by the scan or the extension
    bool CRAtStart = false; // the line is a bare line end
    bool Overflow = false;  // the scan stopped at a character that did not fit
    int32_t OverflowPos = 0;
};

TGPBlockText::TGPBlockText() = default;

void TGPBlockText::SetScaleMargins(float Min, float Max)
{
    FScaleMin = Min;
    FScaleMax = Max;
}

void TGPBlockText::GetScaleMargins(float& Min, float& Max) const
{
    Min = FScaleMin;
    Max = FScaleMax;
}

int32_t TGPBlockText::BreakClass(char16_t P, char16_t C) const
{
    if (C == LF)
        return 4;
    if (C == CR)
        return 5;
    if (P == u'-' || P == u'/')
        return 3;
    if (C == Space)
        return 7;
    if (C == HyphenMark)
        return 11;
    return 0;
}

int32_t TGPBlockText::BreakClassAt(const QString& Text, int32_t Index, int32_t) const
{
    if (Index < 1 || Index > Text.size())
        return 0;
    const char16_t P = Index > 1 ? Text.at(Index - 2).unicode() : u'\0';
    return BreakClass(P, Text.at(Index - 1).unicode());
}

int32_t TGPBlockText::BeginLayout(QString& Text, bool TextFill, const QString& LFExChars, float& Indent)
{
    // The repeated text stays separated by the exchange characters.
    if (TextFill && !LFExChars.isEmpty()) {
        Text.replace(QStringLiteral("\r\n"), LFExChars);
        Text += LFExChars;
    }
    FBreakScanFrom = std::numeric_limits<int32_t>::max();
    FBreakScanAt = -1;
    FSpaceW = CharAdvance(0, Space);
    FHyphenW = CharAdvance(0, u'-'); // the minus sign, whatever the hyphen character is
    const int32_t N = int32_t(Text.size());
    int32_t Start = 0;
    Indent = 0;
    while (Start < N && BreakClassAt(Text, Start + 1, N) == 7) {
        Indent += FSpaceW;
        ++Start;
    }
    return Start;
}

int32_t TGPBlockText::NextBreakFrom(const QString& Text, int32_t From)
{
    // Every line of a long word asks for the same break: the last answer holds from where its
    // search began up to the break it found.
    if (From >= FBreakScanFrom && From <= FBreakScanAt)
        return FBreakScanAt;
    const int32_t N = int32_t(Text.size());
    int32_t E = From;
    while (E < N && BreakClass(E > 0 ? Text.at(E - 1).unicode() : u'\0', Text.at(E).unicode()) == 0)
        ++E;
    FBreakScanFrom = From;
    FBreakScanAt = E;
    return E;
}

TGPBlockText::TLine TGPBlockText::ScanLine(const QString& Text, int32_t Start, float W, bool DoScale, bool TextFill,
                                           bool EmptyExChars, bool Strips)
{
    struct TBreak {
        bool Valid = false;
        int32_t Pos = 0, Class = 0;
        float Width = 0;
        QString Line;
    };
    const int32_t N = int32_t(Text.size());
    const bool Hard = FJustification == btjustHard;
    TLine L;
    TBreak Rec;
    std::vector<float> Advances; // of the characters in L.Text
    float Width = 0;
    float WidthAtWrap = -1;
    char16_t Prev = 0;
    int32_t Pos = Start;
    int32_t K = 0;
    bool AtEnd = false;
    for (;;) {
        if (Pos >= N) {
            if (!TextFill) {
                AtEnd = true;
                break;
            }
            Rec = {true, N, (Strips && EmptyExChars) ? 5 : 7, Width, L.Text};
            // A text that adds no width (only line feeds and marks) would wrap for ever.
            const bool NoProgress = Width == WidthAtWrap;
            WidthAtWrap = Width;
            Pos = 0;
            if (NoProgress)
                break;
            if (L.LastTaken != Space) {
                if (Hard && Width + FSpaceW > W) {
                    Rec = {true, 0, 1, Width, L.Text};
                    break;
                }
                if (EmptyExChars)
                    break; // each repetition starts a line of its own
            }
            continue;
        }
        const char16_t C = Text.at(Pos).unicode();
        K = BreakClass(Prev, C);
        if (K == 4) {
            ++Pos;
            continue;
        }
        if (K != 0) {
            Rec = {true, Pos, K, Width, L.Text};
            if (K == 5)
                break;
        }
        if (K != 11) {
            const float A = CharAdvance(Prev, C);
            if (Width + A > W) {
                L.Overflow = true;
                L.OverflowPos = Pos;
                K = BreakClass(0, Prev);
                if (Hard)
                    Rec = {true, Pos - 1, 1, Width, L.Text};
                break;
            }
            Width += A;
            Prev = C;
            L.Text += QChar(C);
            Advances.push_back(A);
            L.LastTaken = C;
        }
        ++Pos;
    }
    L.K = K;
    L.Pos = Pos;
    if (K == 5 && Pos == Start && !AtEnd) {
        L.CRAtStart = true;
        return L;
    }
    if (!AtEnd && Pos < N) {
        if (L.Overflow && K == 7 && !L.Text.isEmpty()) {
            L.Text.chop(1);
            Width -= Advances.back();
            Advances.pop_back();
            --Pos;
        }
        const int32_t R = Rec.Valid ? Rec.Pos : 0;
        TBreak Next;
        QString Ext = L.Text;
        char16_t ExtLast = L.LastTaken;
        // The word after the line counts where the line has no break of its own (it then takes the
        // word whole, up to its break) and where a justified line might squeeze it in. An extension
        // wider than the smallest scale allows is never taken: its scan ends there.
        const bool Squeeze = Rec.Valid && Justified(FJustification) && Rec.Class != 5;
        if (R < Pos && Rec.Class != 1 && (!Rec.Valid || Squeeze)) {
            const bool Bounded = Squeeze || (Hard && !DoScale);
            const float Limit = FScaleMin > 0 ? W / FScaleMin * 1.001f + 1 : std::numeric_limits<float>::infinity();
            const int32_t Break = NextBreakFrom(Text, Pos);
            float W2 = Width;
            char16_t P2 = Ext.isEmpty() ? u'\0' : Ext.back().unicode();
            bool TooWide = false;
            for (int32_t E = Pos; Break < N && E < Break && !TooWide; ++E) {
                const char16_t C = Text.at(E).unicode();
                W2 += CharAdvance(P2, C);
                Ext += QChar(C);
                P2 = C;
                ExtLast = C;
                TooWide = Bounded && W2 > Limit;
            }
            if (Break < N && !TooWide)
                Next = {true, Break, BreakClass(Break > 0 ? Text.at(Break - 1).unicode() : u'\0', Text.at(Break).unicode()),
                        W2, Ext};
        }
        bool TakeExt = false, TakeRec = false;
        if (!Rec.Valid) {
            TakeExt = Next.Valid;
        } else if (Justified(FJustification) && Rec.Class != 5 && Next.Valid && Next.Class != 5) {
            const float RW = Rec.Width + ((Rec.Class & 8) ? FHyphenW : 0);
            const float NW = Next.Width + ((Next.Class & 8) ? FHyphenW : 0);
            const float S1 = RW > 0 ? std::min(W / RW, FScaleMax) : 1;
            const float S2 = NW > 0 ? std::max(W / NW, FScaleMin) : 1;
            // Squeezing beyond the smallest scale would make a spread line overlap its letters:
            // then the line breaks before the word.
            if (S1 > 1 / S2 && (NW <= 0 || W / NW >= FScaleMin))
                TakeExt = true;
            else
                TakeRec = true;
        } else {
            TakeRec = true;
        }
        if (TakeExt && Hard && !DoScale) {
            const float NW = Next.Width + ((Next.Class & 8) ? FHyphenW : 0);
            TakeExt = NW <= 0 || W / NW >= FScaleMin;
        }
        if (TakeRec) {
            if (Hard) {
                L.Class = Rec.Class == 5 ? 5 : 3;
            } else {
                L.Text = Rec.Line;
                Pos = Rec.Pos;
                L.Class = Rec.Class;
                // A run of spaces breaks at its first space; the others indent the next line.
                while (L.Class == 7 && Pos > Start && L.Text.endsWith(QChar(Space)) &&
                       Text.at(Pos - 1) == QChar(Space)) {
                    L.Text.chop(1);
                    --Pos;
                }
            }
        } else if (TakeExt) {
            L.Text = Next.Line;
            Pos = Next.Pos;
            L.Class = Next.Class;
            L.LastTaken = ExtLast;
        } else {
            L.Class = 1;
        }
    }
    L.Pos = Pos;
    if (Pos >= N || AtEnd)
        L.Class = 5;
    return L;
}

void TGPBlockText::BuildLinePath(const TLine& Line, float W, const TGPPointF& Pen, bool DoScale,
                                 TGPGraphicsPath* LinePath, TGlyphInk* Ink)
{
    const bool Hyphen = (Line.Class & 8) != 0;
    const int32_t N = int32_t(Line.Text.size());
    // Each glyph goes through Step: placed into the path, or only measured.
    auto Walk = [&](float Gap, auto Step) {
        TGPPointF P = Pen;
        for (int32_t I = 0; I < N; ++I) {
            const char16_t Next = I + 1 < N ? Line.Text.at(I + 1).unicode() : u'\0';
            Step(Line.Text.at(I).unicode(), Next, P);
            if (I + 1 < N || Hyphen)
                P.X += Gap;
        }
        if (Hyphen)
            Step(FHyphen, u'\0', P);
    };
    auto Place = [&](char16_t C, char16_t Next, TGPPointF& P) { PlaceGlyph(C, Next, P, LinePath); };
    auto Measure = [&](TGlyphInk& Into) {
        Walk(0, [&](char16_t C, char16_t Next, TGPPointF& P) { MeasureGlyph(C, Next, P, Into); });
    };
    // The height of the ink does not depend on a spread.
    if (Ink) {
        Measure(*Ink);
        return;
    }
    const int32_t Glyphs = N + (Hyphen ? 1 : 0);
    if (!DoScale && Justified(FJustification) && (Line.Class & 2) && Glyphs > 0) {
        // The spread needs the ink's width first: measured, so that the glyphs are placed once.
        TGlyphInk Measured;
        Measure(Measured);
        const float Ink = Measured.Empty() ? 0.0f : float(Measured.Right - Measured.Left);
        Walk((W - Ink) / float(Glyphs), Place);
    } else {
        Walk(0, Place);
    }
}

void TGPBlockText::PlaceLinePath(TGPGraphicsPath* LinePath, const TLine& Line, float X0, float W, float Indent,
                                 bool DoScale)
{
    const TGPRectF B = BoundsOf(*LinePath);
    float Scale = 1;
    if (DoScale && Justified(FJustification) && (Line.Class & 2) && B.Width > 0)
        Scale = W / B.Width;
    float From, To;
    switch (FJustification) {
    case btjustCenter:
        From = B.X + B.Width / 2;
        To = W / 2;
        break;
    case btjustRight: {
        const float Trailing = Line.Class == 5 ? FSpaceW * float(TrailingSpaces(Line.Text)) : 0;
        From = B.X + B.Width + Trailing;
        To = W;
        break;
    }
    default:
        From = B.X;
        To = Indent;
        break;
    }
    const TGPMatrix M(Scale, 0, 0, 1, X0 + To - From * Scale, 0);
    LinePath->Transform(&M);
}

int32_t TGPBlockText::SkipAfterLine(const QString& Text, const TLine& Line, float& Indent)
{
    const int32_t N = int32_t(Text.size());
    int32_t Pos = Line.Pos;
    Indent = 0;
    if (Pos < N && (Line.LastTaken == Space || Line.K == 7 || Line.K == 5 || Text.at(Pos) == QChar(Space)))
        ++Pos;
    while (Pos < N) {
        const char16_t C = Text.at(Pos).unicode();
        if (C == CR || !(BreakClass(0, C) & 4))
            break;
        if (C == Space)
            Indent += FSpaceW;
        ++Pos;
    }
    return Pos;
}

bool TGPBlockText::TakeOverflowChar(const QString& Text, TLine& L) const
{
    if (!L.Text.isEmpty())
        return true;
    if (!L.Overflow)
        return false;
    // A character wider than the line alone stands on a line of its own instead of being dropped.
    L.Text = Text.at(L.OverflowPos);
    L.Pos = L.OverflowPos + 1;
    L.Class = L.Pos >= int32_t(Text.size()) ? 5 : 1;
    L.LastTaken = L.Text.at(0).unicode();
    L.K = 0;
    return true;
}

void TGPBlockText::AddLine(const TLine& L, float W, float Y, float Indent, bool DoScale, TGPGraphicsPath* PathOutput,
                           bool& Descender)
{
    TGPGraphicsPath LinePath(FillModeWinding);
    BuildLinePath(L, W, TGPPointF(0, Y), DoScale, &LinePath);
    const TGPRectF Ink = BoundsOf(LinePath);
    Descender = Ink.Y + Ink.Height > Y * 1.02f;
    PlaceLinePath(&LinePath, L, 0, W, Indent, DoScale);
    PathOutput->AddPath(&LinePath, false);
}

int32_t TGPBlockText::LayoutLines(QString Text, float W, float H, float Y0, float P, bool DoScale, bool TextFill,
                                  const QString& LFExChars, TGPGraphicsPath* PathOutput, bool& Descender,
                                  std::vector<TLineAt>* Deferred, float StopBelow)
{
    Descender = false;
    float Indent = 0;
    int32_t Start = BeginLayout(Text, TextFill, LFExChars, Indent);
    const int32_t N = int32_t(Text.size());
    if (N == 0)
        return 0;
    float Y = Y0;
    int32_t Lines = 0;
    // The lines of a long text far from both of its ends count for the block's height only with their
    // line's box: their letters are measured only when they come within the shown band.
    const TEXTMETRICW Tm = TextMetrics();
    const auto boxInk = [&Tm](float Y) {
        return TGlyphInk{0, 0, double(Y - float(Tm.tmAscent)), double(Y + float(Tm.tmDescent))};
    };
    while (Start < N) {
        if ((TextFill && ++Lines > MaxFillLines) || Y > StopBelow)
            break;
        TLine L = ScanLine(Text, Start, W, DoScale, TextFill, LFExChars.isEmpty(), false);
        if (L.CRAtStart) {
            Start += 2;
            Y += P;
            if (TextFill && Y > H)
                break;
            if (TextFill && Start >= N)
                Start = 0;
            continue;
        }
        if (!TakeOverflowChar(Text, L)) {
            Y += P;
            ++Start;
            continue;
        }
        if (Deferred) {
            // Only measured: whether it shows is known when the whole block is.
            TGlyphInk Ink;
            if (Deferred->size() < MeasuredLines)
                BuildLinePath(L, W, TGPPointF(0, Y), DoScale, nullptr, &Ink);
            else
                Ink = boxInk(Y);
            Descender = !Ink.Empty() && float(Ink.Bottom) > Y * 1.02f;
            Deferred->push_back({Start, Y, Indent, Ink});
        } else {
            AddLine(L, W, Y, Indent, DoScale, PathOutput, Descender);
        }
        const int32_t Next = SkipAfterLine(Text, L, Indent);
        // Every line takes at least one character, so the layout ends.
        Start = (!TextFill && Next <= Start) ? Start + 1 : Next;
        Y += P;
        if (TextFill) {
            if (Y > H)
                break;
            if (Start >= N)
                Start = 0;
        }
    }
    // The last line ends the block: its letters are measured.
    if (Deferred && Deferred->size() > MeasuredLines) {
        TLineAt& Last = Deferred->back();
        TLine L = ScanLine(Text, Last.Start, W, DoScale, TextFill, LFExChars.isEmpty(), false);
        TakeOverflowChar(Text, L);
        Last.Ink = {};
        BuildLinePath(L, W, TGPPointF(0, Last.Y), DoScale, nullptr, &Last.Ink);
        Descender = !Last.Ink.Empty() && float(Last.Ink.Bottom) > Last.Y * 1.02f;
    }
    return Start;
}

int32_t TGPBlockText::LayoutStrips(QString Text, const TBTStrips& Strips, bool DoScale, bool TextFill,
                                   const QString& LFExChars, TGPGraphicsPath* PathOutput)
{
    float Indent = 0;
    int32_t Start = BeginLayout(Text, TextFill, LFExChars, Indent);
    const int32_t N = int32_t(Text.size());
    if (N == 0)
        return 0;
    for (const TBTStrip& S : Strips) {
        if (Start >= N)
            break;
        TLine L = ScanLine(Text, Start, S.m_len, DoScale, TextFill, LFExChars.isEmpty(), true);
        if (L.CRAtStart) {
            Start += 2;
            if (Start >= N && TextFill)
                Start = 0;
            continue;
        }
        if (L.Text.isEmpty())
            continue; // too narrow: the same text tries the next strip
        TGPGraphicsPath LinePath(FillModeWinding);
        BuildLinePath(L, S.m_len, TGPPointF(S.m_x, S.m_y), DoScale, &LinePath);
        PlaceLinePath(&LinePath, L, S.m_x, S.m_len, Indent, DoScale);
        PathOutput->AddPath(&LinePath, false);
        const int32_t Next = SkipAfterLine(Text, L, Indent);
        Start = (!TextFill && Next <= Start) ? Start + 1 : Next;
        if (Start >= N) {
            if (!TextFill)
                break;
            Start = 0;
        }
    }
    return Start;
}

float TGPBlockText::BlockOffset(const TGPRectF& Block, const TGPRectF& OutRect, StringAlignment VertAlignment,
                                bool AddDescent, float D, float E)
{
    float H = Block.Height;
    if (AddDescent)
        H += D - E;
    switch (VertAlignment) {
    case StringAlignmentCenter: return OutRect.Y - Block.Y / 2 + (OutRect.Height - H) / 2;
    case StringAlignmentFar: return OutRect.Y - Block.Y + (OutRect.Height - H - E);
    default: return OutRect.Y;
    }
}

qsizetype TGPBlockText::ShownPartLength(float Width, float Pitch) const
{
    // The band's lines and as many again above and below it, each of as many characters as fit the
    // width when none is narrower than a twentieth of the line's pitch; no fewer than 16 K.
    const double Lines = 3.0 * (double(FShowBottom - FShowTop) / double(Pitch) + 2);
    const double PerLine = double(std::max(Width, 0.0f)) / (double(Pitch) / 20) + 1;
    return qsizetype(std::clamp(Lines * PerLine, 16384.0, 16.0 * 1024 * 1024));
}

void TGPBlockText::ShowOnly(float Top, float Bottom)
{
    FShowBand = true;
    FShowTop = Top;
    FShowBottom = Bottom;
}

int32_t TGPBlockText::GetBlockText(TGPGraphicsPath* PathOutput, const QString& Text, const TGPRectF& OutRect,
                                   TBTJustification Justification, StringAlignment VertAlignment, bool AddDescent,
                                   bool DoScale, bool TextFill, const QString& LFExChars, TGPRectF& TextBounds,
                                   float& LineHeight)
{
    FJustification = Justification;
    const TEXTMETRICW Tm = TextMetrics();
    const float A = float(Tm.tmAscent), D = float(Tm.tmDescent), E = float(Tm.tmExternalLeading);
    // Layouts of older files carry no line height (0): they were laid out single-spaced. A pitch
    // of 0 would put every line on the first baseline and never fill the rectangle.
    const float Factor = LineHeight > 0 ? LineHeight : 1.0f;
    const float P = std::max<float>(1, float(Round(double(A + D + E) * Factor)));
    const bool Cull = FShowBand && !TextFill;
    // A text far longer than the shown band can hold (a merge value of megabytes in a field of a few
    // lines) is laid out only around the lines that show: its middle when centred, its end when set at
    // the bottom. The lines at the part's edges lie outside the band, so where the part was cut from
    // the text does not show. A block set at the top stops below the band by itself.
    if (Cull && VertAlignment != StringAlignmentNear) {
        const qsizetype Keep = ShownPartLength(OutRect.Width, P);
        if (Text.size() > 4 * Keep) {
            qsizetype From = VertAlignment == StringAlignmentCenter ? (Text.size() - Keep) / 2 : Text.size() - Keep;
            // The part begins after a break, not inside a word.
            for (qsizetype k = From; k < From + Keep / 4; ++k)
                if (Text[k] == Space || Text[k] == LF || Text[k] == CR) {
                    From = k + 1;
                    break;
                }
            LineHeight = Factor;
            return GetBlockText(PathOutput, Text.mid(From, Keep), OutRect, Justification, VertAlignment, AddDescent,
                                DoScale, TextFill, LFExChars, TextBounds, LineHeight);
        }
    }
    LineHeight = P;
    // Lines go straight into an empty output: a copy of a long text's outline costs as much as
    // laying it out.
    TGPGraphicsPath Local(FillModeWinding);
    const bool Direct = PathOutput->GetPointCount() == 0;
    TGPGraphicsPath& Out = Direct ? *PathOutput : Local;
    bool Descender = false;
    if (!Cull)
        Out.ReserveGlyphs(size_t(Text.size()));
    // A long text in a field shows a few of its lines: the others are measured for the block's
    // height, and laid out only when their ink comes within the shown band.
    std::vector<TLineAt> Deferred;
    // A block set at the top shows no line below the band, whatever follows: a one-line field of a long
    // merge value lays out its first lines, not the whole value. The band's margin covers the ink above
    // a baseline.
    const float StopBelow = Cull && VertAlignment == StringAlignmentNear ? FShowBottom - OutRect.Y + 2 * P
                                                                         : std::numeric_limits<float>::infinity();
    const int32_t End = LayoutLines(Text, OutRect.Width, OutRect.Height, A, P, DoScale, TextFill, LFExChars, &Out,
                                    Descender, Cull ? &Deferred : nullptr, StopBelow);
    bool Culled = false;
    TGPRectF Block;
    if (Cull) {
        TGlyphInk All;
        for (const TLineAt& Line : Deferred)
            if (!Line.Ink.Empty())
                All = All.Empty() ? Line.Ink
                                  : TGlyphInk{std::min(All.Left, Line.Ink.Left), std::max(All.Right, Line.Ink.Right),
                                              std::min(All.Top, Line.Ink.Top), std::max(All.Bottom, Line.Ink.Bottom)};
        if (!All.Empty())
            Block = TGPRectF(0, float(All.Top), 0, float(All.Bottom - All.Top));
        const float DY = BlockOffset(Block, OutRect, VertAlignment, AddDescent && !Descender, D, E);
        QString Laid = Text;
        float Indent = 0;
        BeginLayout(Laid, TextFill, LFExChars, Indent);
        bool Unused = false;
        for (const TLineAt& Line : Deferred) {
            if (!Line.Ink.Empty() && (Line.Ink.Bottom + DY < FShowTop || Line.Ink.Top + DY > FShowBottom)) {
                Culled = true;
                continue;
            }
            TLine L = ScanLine(Laid, Line.Start, OutRect.Width, DoScale, TextFill, LFExChars.isEmpty(), false);
            TakeOverflowChar(Laid, L);
            AddLine(L, OutRect.Width, Line.Y, Line.Indent, DoScale, &Out, Unused);
        }
    }
    TextBounds = BoundsOf(Out);
    // Without lines left out the block is what was laid out.
    if (!Culled)
        Block = TextBounds;
    const float DY = BlockOffset(Block, OutRect, VertAlignment, AddDescent && !Descender, D, E);
    if (OutRect.X != 0 || DY != 0) {
        const TGPMatrix M(1, 0, 0, 1, OutRect.X, DY);
        Out.Transform(&M);
    }
    TextBounds.X += OutRect.X;
    TextBounds.Y += DY;
    if (!Direct)
        PathOutput->AddPath(&Local, false);
    return End;
}

int32_t TGPBlockText::GetBlockText(TGPGraphicsPath* PathOutput, const QString& Text, const TGPRectF& OutRect,
                                   TBTJustification Justification, StringAlignment VertAlignment, float LineHeight)
{
    TGPRectF Bounds;
    return GetBlockText(PathOutput, Text, OutRect, Justification, VertAlignment, false, false, false, QString(), Bounds,
                        LineHeight);
}
