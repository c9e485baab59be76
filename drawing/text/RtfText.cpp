#include "drawing/text/RtfText.h"

#include "drawing/gdiplus/GPFontInfo.h"
#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/TextLine.h"
#include "drawing/graphics/GraphicsStateGuard.h"
#include "drawing/graphics/MyGraphics.h"
#include "drawing/text/RtfReader.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using RtfText::TFont;

// ---------------------------------------------------------------- font state

TFont::TFont(TMyGraphics* Graphics, const TRtfDocument* Document) : FGraphics(Graphics), FDocument(Document) {}

TFont::~TFont() = default;

void TFont::ChangeFont(int32_t FontID, float FontSize, int32_t Style, TSuperSubType SuperSub)
{
    if (FontID == FFontID && FontSize == FFontSize && Style == FFontStyle && SuperSub == FSuperSub)
        return;
    FGPFont.reset();
    FGPFamily = FDocument->FamilyAt(FontID);
    if (!FGPFamily)
        FGPFamily = SharedArialFamily(); // a text without font table
    FFontID = FontID;
    FFontSize = FontSize;
    FFontStyle = AvailableFontStyle(FGPFamily, Style);
    FSuperSub = SuperSub;
    if (SuperSub != ssNone)
        FFontSize = FontSize * 0.6f;
    // A point is 20 twips, the drawing space's unit.
    FGPFont = std::make_unique<TGPFont>(FGPFamily, FFontSize * 20, FFontStyle, UnitWorld);
    FEMHeight = FGPFamily->GetEmHeight(FFontStyle);
    const float Em = FEMHeight > 0 ? float(FEMHeight) : 1.0f;
    FAscent = FFontSize * FGPFamily->GetCellAscent(FFontStyle) / Em * 20;
    FDescent = FFontSize * FGPFamily->GetCellDescent(FFontStyle) / Em * 20;
    FLineHeight = FGPFont->GetHeight(FGraphics);
    FUnderline = FLineHeight / 14;
    if (SuperSub != ssNone)
        FLineHeight = FLineHeight / 0.6f;
    FSpaceWidth = MeasureTextBoundsIn(FGraphics, QStringLiteral(" "), FGPFont.get(), TGPRectF(0, 0, 1440, 1440)).Width;
}

// ---------------------------------------------------------------- layout

namespace {

struct TRtfPiece {
    float X = 0;
    int32_t FontIndex = 0;
    float FontSize = 12;
    int32_t ColorIndex = 0;
    int32_t HighlightIndex = 0;
    uint8_t Flags = 0;
    QString Text;
    float Width = 0;
    bool AlignRight = false;
    uint8_t UnderlineKind = 0;
    float UnderlineWidth = 0;
    TSuperSubType SuperSub = ssNone;
};

struct TRtfLine {
    float End = 0;
    float Height = 0;
    float Baseline = 0;
    std::vector<TRtfPiece> Pieces;
    bool HasTab = false;
    bool HasHighlight = false;
};

constexpr float DefaultTabWidth = 720;
constexpr float MeasureWide = 1e7f; // a layout width that never cuts a text

int32_t StyleOf(uint8_t Flags)
{
    int32_t S = FontStyleRegular;
    if (Flags & RtfFlag::Bold)
        S |= FontStyleBold;
    if (Flags & RtfFlag::Italic)
        S |= FontStyleItalic;
    if (Flags & RtfFlag::StrikeOut)
        S |= FontStyleStrikeout;
    return S;
}

TSuperSubType ScriptOf(uint8_t Flags)
{
    if (Flags & RtfFlag::Superscript)
        return ssSuper;
    if (Flags & RtfFlag::Subscript)
        return ssSub;
    return ssNone;
}

int TrailingSpaces(const QString& T)
{
    int N = 0;
    for (qsizetype K = T.size() - 1; K >= 0 && T[K] == QLatin1Char(' '); --K)
        ++N;
    return N;
}

QString TrimRightSpaces(const QString& T) { return T.left(T.size() - TrailingSpaces(T)); }

QString TrimLeftSpaces(const QString& T)
{
    qsizetype K = 0;
    while (K < T.size() && T[K] == QLatin1Char(' '))
        ++K;
    return T.mid(K);
}

class TRtfRenderer {
public:
    TRtfRenderer(TMyGraphics* Graphics, const TRtfDocument* Document, float W, std::vector<TRtfPlacedPiece>* Record)
        : FG(Graphics), FDoc(Document), FFont(Graphics, Document), FW(W), FRecord(Record)
    {
        FFormat = std::make_unique<TGPStringFormat>(TGPStringFormat::GenericTypographic());
        FFormat->SetFormatFlags(StringFormatFlagsNoWrap);
        FFormat->SetTrimming(StringTrimmingCharacter);
    }

    // One pass over the paragraphs; returns the final line top. The paragraph mark that ends the text
    // opens no line of its own, but a text after the last mark (as files made elsewhere end) is laid out,
    // as the editor shows it. Lines wholly above Top are laid out but not drawn; the pass
    // ends once a line would start below Bottom by more than the tallest line so far, as no later
    // line can reach back up (the top it returns is then below Bottom, not the final one).
    float LayoutRtfDocument(bool Draw, float Top = -std::numeric_limits<float>::infinity(),
                            float Bottom = std::numeric_limits<float>::infinity())
    {
        FX = 0;
        FY = 0;
        FLineNo = 0;
        FTop = Top;
        FBottom = Bottom;
        FTallest = 0;
        FStopped = false;
        const auto& Ps = FDoc->Paragraphs;
        const bool LastHoldsText = std::any_of(Ps.back()->Runs.begin(), Ps.back()->Runs.end(),
                                               [](const auto& R) { return !R->Text.isEmpty(); });
        const size_t Count = Ps.size() - (LastHoldsText ? 0 : 1);
        for (size_t K = 0; K < Count && !FStopped; ++K)
            LayoutRtfParagraph(*Ps[K], Draw);
        return FY;
    }

    void SetRecordShift(float Dy) { FRecordShift = Dy; }

private:
    ARGB ColorAt(int32_t Index, ARGB Fallback) const
    {
        if (Index < 0 || Index >= int32_t(FDoc->Colors.size()))
            return Fallback;
        return FDoc->Colors[size_t(Index)];
    }

    // Width of Text in Rect and the number of its characters that fit; nothing fits a rectangle
    // without width.
    float Measure(const QString& Text, const TGPRectF& Rect, int32_t* Fitted = nullptr) const
    {
        if (Rect.Width <= 0) {
            if (Fitted)
                *Fitted = 0;
            return Measure(Text, TGPRectF(Rect.X, Rect.Y, MeasureWide, Rect.Height));
        }
        TGPRectF Box;
        int32_t N = 0;
        // A font that cannot be measured fits nothing.
        const bool Measured =
            FG->MeasureString(Text, int32_t(Text.size()), FFont.GPFont(), Rect, FFormat.get(), &Box, &N) == Ok;
        if (Fitted)
            *Fitted = Measured ? N : 0;
        return Measured ? Box.Width : 0;
    }

    // As Measure, for the characters of Text that fit Rect: only as much of the text is measured as
    // could fit (a window growing fourfold), so that a long run costs a line's worth per line. The
    // width is that of the whole text when all of it fits.
    float MeasureFit(const QString& Text, const TGPRectF& Rect, int32_t& Fitted) const
    {
        qsizetype Window = 64;
        while (Window < Text.size()) {
            if (Text[Window - 1].isHighSurrogate())
                ++Window;
            const float W = Measure(Text.left(Window), Rect, &Fitted);
            if (Fitted < Window)
                return W;
            Window *= 4;
        }
        return Measure(Text, Rect, &Fitted);
    }

    void ChangeFontFor(const TRtfPiece& P) { FFont.ChangeFont(P.FontIndex, P.FontSize, StyleOf(P.Flags), P.SuperSub); }

    void LayoutRtfParagraph(TRtfParagraph& P, bool Draw)
    {
        const float L = float(P.LeftIndent);
        P.RightEdge = FW - float(P.RightIndent);
        FX = L + float(P.FirstIndent);
        if (!P.BulletText.isEmpty()) {
            FFont.ChangeFont(P.BulletFont, 8, FontStyleRegular, ssNone);
            const float B = Measure(P.BulletText, TGPRectF(0, 0, 1440, 1440));
            if (FX + B > L)
                FX = FX + B + FFont.SpaceWidth();
            else
                FX = L;
        }
        bool First = true;
        float U = 0;
        TRtfLine Line;
        const auto& Runs = P.Runs;
        for (size_t RI = 0; RI < Runs.size() && !FStopped; ++RI) {
            const TRtfRun& R = *Runs[RI];
            QString T = R.Text;
            if (R.HighlightIndex > 0)
                Line.HasHighlight = true;
            // Each round places text or ends a line, so a run needs at most two rounds a character.
            int64_t Guard = 2 * int64_t(T.size()) + 4;
            while (!T.isEmpty() && !FStopped) {
                TRtfPiece Piece;
                Piece.FontIndex = R.FontIndex;
                Piece.FontSize = R.FontSize;
                Piece.ColorIndex = R.ColorIndex;
                Piece.HighlightIndex = R.HighlightIndex;
                Piece.Flags = R.Flags;
                Piece.UnderlineKind = (R.Flags & RtfFlag::Underline) ? 1 : (R.Flags & RtfFlag::DottedUnderline) ? 2 : 0;
                Piece.SuperSub = ScriptOf(R.Flags);
                ChangeFontFor(Piece);
                U = Piece.UnderlineKind == 0 ? 0 : std::max(U, FFont.Underline());
                Piece.UnderlineWidth = U;
                if (T == QLatin1String("\t")) {
                    Piece.X = FX;
                    QString Next;
                    if (RI + 1 < Runs.size()) {
                        Next = Runs[RI + 1]->Text;
                        if (Next == QLatin1String("\t") || Next == QLatin1String("\n"))
                            Next.clear();
                    }
                    PlaceRtfTab(P, Piece, Next, First);
                    Line.End = Piece.X + Piece.Width;
                    Line.Pieces.push_back(std::move(Piece));
                    Line.HasTab = true;
                    T.clear();
                } else if (T == QLatin1String("\n")) {
                    // A break on an empty line still advances by a line, as the edit control shows it.
                    if (Line.Pieces.empty() && Line.Height == 0)
                        Line.Height = FFont.LineHeight();
                    FlushRtfLine(P, Line, First, false, Draw);
                    First = false;
                    T.clear();
                } else {
                    LayoutText(P, Line, Piece, T, First, Draw, L);
                    if (--Guard < 0)
                        break;
                }
            }
        }
        if (FStopped)
            return;
        if (Line.Height == 0) {
            // An empty paragraph takes the height of its own mark's formatting.
            const TRtfRun& R = *Runs.back();
            FFont.ChangeFont(R.FontIndex, R.FontSize, StyleOf(R.Flags), ScriptOf(R.Flags));
            Line.Height = FFont.LineHeight();
        }
        FlushRtfLine(P, Line, First, true, Draw);
    }

    void LayoutText(TRtfParagraph& P, TRtfLine& Line, TRtfPiece& Piece, QString& T, bool& First, bool Draw, float L)
    {
        Piece.X = FX;
        Line.Height = std::max(Line.Height, FFont.LineHeight());
        Line.Baseline = std::max(Line.Baseline, FY + FFont.Ascent());
        const TGPRectF Box(FX, FY, P.RightEdge - FX, FFont.LineHeight());
        int32_t N = 0;
        const float W = MeasureFit(T, Box, N);
        if (N >= T.size()) {
            Piece.Text = T;
            Piece.Width = W;
            Line.End = FX + W;
            Line.Pieces.push_back(std::move(Piece));
            FX = FX + W + FFont.SpaceWidth() * float(TrailingSpaces(T));
            T.clear();
            if (FX >= P.RightEdge) {
                FlushRtfLine(P, Line, First, false, Draw);
                First = false;
            }
            return;
        }
        const QString H = TrimRightSpaces(T.left(N));
        const int32_t K = H.isEmpty() ? 0 : LastBreakPos(H);
        if (K > 0) {
            Piece.Text = H.left(K);
            T = TrimLeftSpaces(T.mid(K));
        } else {
            int32_t NFull = 0;
            MeasureFit(T, TGPRectF(L, FY, P.RightEdge - L, FFont.LineHeight()), NFull);
            if (NFull < T.size() && CutLongWord(P, Line, Piece, T, First, Draw, L))
                return;
            if (NFull < T.size()) {
                // A word longer than a line is cut; a line narrower than one letter still takes one,
                // so that the text makes progress.
                int32_t Cut = N;
                if (Cut == 0 && !HasText(Line))
                    Cut = 1;
                Piece.Text = T.left(Cut);
                T = TrimLeftSpaces(T.mid(Cut));
            }
        }
        Piece.Width = Piece.Text.isEmpty()
            ? 0
            : Measure(Piece.Text, Box.Width > 0 ? Box : TGPRectF(FX, FY, MeasureWide, Box.Height));
        Line.End = Piece.X + Piece.Width;
        Line.Pieces.push_back(std::move(Piece));
        FlushRtfLine(P, Line, First, false, Draw);
        First = false;
    }

    // A word longer than a whole line at the start of T is cut into lines by the advances of its
    // characters, each character measured once, rather than by measuring the rest of the word again
    // for every line. Places every line the word fills and leaves the part that fits a line in T for
    // the usual way; false (nothing placed) when T does not start with such a word.
    bool CutLongWord(TRtfParagraph& P, TRtfLine& Line, const TRtfPiece& Piece, QString& T, bool& First, bool Draw,
                     float L)
    {
        qsizetype WordEnd = 0;
        while (WordEnd < T.size() && !IsBreakChar(T[WordEnd]))
            ++WordEnd;
        if (WordEnd < 2)
            return false;
        // Right edges of the characters; a high surrogate ends nowhere (NaN), so no cut falls inside a pair.
        std::vector<float> Edge(size_t(WordEnd) + 1, 0.0f);
        QHash<char32_t, float> Advances;
        for (qsizetype I = 0; I < WordEnd;) {
            const bool Pair = T[I].isHighSurrogate() && I + 1 < WordEnd && T[I + 1].isLowSurrogate();
            const char32_t Code = Pair ? QChar::surrogateToUcs4(T[I], T[I + 1]) : T[I].unicode();
            auto It = Advances.constFind(Code);
            if (It == Advances.constEnd())
                It = Advances.insert(Code, Measure(T.mid(I, Pair ? 2 : 1), TGPRectF(0, 0, MeasureWide, 1440)));
            if (Pair)
                Edge[size_t(I) + 1] = std::numeric_limits<float>::quiet_NaN();
            I += Pair ? 2 : 1;
            Edge[size_t(I)] = Edge[size_t(I - (Pair ? 2 : 1))] + *It;
        }
        if (Edge[size_t(WordEnd)] <= P.RightEdge - L)
            return false; // fits a line: wrapped the usual way
        constexpr float Slack = 1e-3f;
        qsizetype Pos = 0;
        while (Pos < WordEnd && !FStopped && Edge[size_t(WordEnd)] - Edge[size_t(Pos)] > P.RightEdge - FX + Slack) {
            const float Limit = Edge[size_t(Pos)] + (P.RightEdge - FX) + Slack;
            qsizetype N = 0;
            for (qsizetype J = Pos + 1; J <= WordEnd; ++J) {
                if (std::isnan(Edge[size_t(J)]))
                    continue;
                if (Edge[size_t(J)] > Limit)
                    break;
                N = J - Pos;
            }
            // A line narrower than one letter still takes one, so that the text makes progress.
            if (N == 0 && !HasText(Line))
                N = std::isnan(Edge[size_t(Pos) + 1]) ? 2 : 1;
            TRtfPiece Cut = Piece;
            Cut.X = FX;
            Cut.Text = T.mid(Pos, N);
            Cut.Width = Edge[size_t(Pos + N)] - Edge[size_t(Pos)];
            Line.Height = std::max(Line.Height, FFont.LineHeight());
            Line.Baseline = std::max(Line.Baseline, FY + FFont.Ascent());
            Line.End = Cut.X + Cut.Width;
            Line.Pieces.push_back(std::move(Cut));
            FlushRtfLine(P, Line, First, false, Draw);
            First = false;
            Pos += N;
        }
        if (Pos == 0)
            return false;
        T = TrimLeftSpaces(T.mid(Pos));
        return true;
    }

    static bool HasText(const TRtfLine& Line)
    {
        return std::any_of(Line.Pieces.begin(), Line.Pieces.end(),
                           [](const TRtfPiece& P) { return !P.Text.isEmpty(); });
    }

    struct TStop {
        float Position;
        uint8_t Alignment;
        uint8_t Leader;
    };

    TStop NextRtfTabStop(const TRtfParagraph& P, bool First) const
    {
        const float L = float(P.LeftIndent);
        if (!First || P.FirstIndent >= 0 || FX >= L) {
            for (const auto& S : P.TabStops)
                if (float(S.Position) > FX)
                    return {float(S.Position), S.Alignment, S.Leader};
        } else {
            // Before the left indent of a hanging first line, the indent acts as a stop after every
            // stop that lies before it.
            for (const auto& S : P.TabStops)
                if (float(S.Position) > FX && float(S.Position) < L)
                    return {float(S.Position), S.Alignment, S.Leader};
            return {L, 0, 0};
        }
        const double Grid = std::floor(double(Round(FX)) / DefaultTabWidth) + 1;
        return {float(Grid * DefaultTabWidth), 0, 0};
    }

    int32_t IntegerPartLength(const QString& T) const
    {
        const QChar Thousands = FormatSettings().ThousandSeparator;
        int32_t D = 0;
        while (D < T.size() && (T[D] == QLatin1Char('+') || T[D] == QLatin1Char('-') || T[D] == Thousands))
            ++D;
        while (D < T.size() && (T[D].isDigit() || T[D] == Thousands))
            ++D;
        return D;
    }

    void PlaceRtfTab(const TRtfParagraph& P, TRtfPiece& Piece, const QString& Next, bool First)
    {
        const TStop Stop = NextRtfTabStop(P, First);
        float Pos = Stop.Position;
        if (!Next.isEmpty() && Stop.Alignment != 0) {
            const TGPRectF Box(FX, FY, P.RightEdge - FX, FFont.LineHeight());
            const float W =
                float(Round(Measure(Next, Box.Width > 0 ? Box : TGPRectF(FX, FY, MeasureWide, Box.Height))));
            if (Stop.Alignment == 1)
                Pos -= float(int64_t(W) / 2);
            else if (Stop.Alignment == 2)
                Pos -= W;
            else {
                const int32_t D = IntegerPartLength(Next);
                if (D < 1)
                    Pos -= W;
                else
                    Pos -= float(Round(Measure(Next.left(D), TGPRectF(0, 0, 14400, 1440))));
            }
        }
        Piece.Width = std::max(0.0f, Pos - Piece.X);
        if (FX < Pos && Piece.Width > 0) {
            if (Stop.Leader != 0) {
                static const char Leaders[] = {'.', '-', '_', '~', '='};
                const QChar C = QLatin1Char(Leaders[std::min<int>(Stop.Leader, 5) - 1]);
                // As many leader characters as fit into the gap, right-aligned to the stop.
                const float CW = Measure(QString(10, C), TGPRectF(0, 0, 14400, 1440)) / 10;
                const int Count = CW > 0 ? std::clamp(int(Piece.Width / CW), 0, 255) : 0;
                Piece.Text = QString(Count, C);
                Piece.AlignRight = true;
            }
            FX = Pos;
        }
    }

    void Record(const QString& Text, float X, float W, bool Bullet)
    {
        FRecord->push_back({Text, X, FY + FRecordShift, W, FLineNo, Bullet});
    }

    void FlushRtfLine(const TRtfParagraph& P, TRtfLine& Line, bool First, bool Last, bool Draw)
    {
        const float L = float(P.LeftIndent);
        // A line whose bottom lies more than its own height above the visible top cannot show.
        Draw = Draw && FY + 2 * Line.Height >= FTop;
        if (!Line.Pieces.empty()) {
            if (First && Draw && !P.BulletText.isEmpty()) {
                FFont.ChangeFont(P.BulletFont, 8, FontStyleRegular, ssNone);
                const TGPPointF Org(L + float(P.FirstIndent), Line.Baseline - FFont.Ascent());
                if (FRecord)
                    Record(P.BulletText, Org.X, 0, true);
                else {
                    FTextBrush.SetColor(aclBlack);
                    FG->DrawString(P.BulletText, int32_t(P.BulletText.size()), FFont.GPFont(), Org, FFormat.get(),
                                   &FTextBrush);
                }
            }
            // The line ends at the right end of its last piece with text or width (an empty piece
            // that only marks a wrap does not count), so alignment and justification use the true
            // measure, also on indented lines.
            float End = Line.End;
            bool Any = false;
            for (const auto& Pc : Line.Pieces)
                if (!Pc.Text.isEmpty() || Pc.Width > 0) {
                    End = Any ? std::max(End, Pc.X + Pc.Width) : Pc.X + Pc.Width;
                    Any = true;
                }
            const float Room = P.RightEdge - End;
            const int TextPieces = int(std::count_if(Line.Pieces.begin(), Line.Pieces.end(),
                                                     [](const TRtfPiece& Pc) { return !Pc.Text.isEmpty(); }));
            if (!Last && P.Align == 3 && !Line.HasTab && Room > 0 && TextPieces >= 2) {
                const float Gap = Room / float(TextPieces - 1);
                float Shift = 0;
                for (auto& Pc : Line.Pieces) {
                    Pc.X += Shift;
                    if (!Pc.Text.isEmpty())
                        Shift += Gap;
                }
            }
            float O = 0;
            if (P.Align == 1)
                O = Room;
            else if (P.Align == 2)
                O = Room / 2;
            if (Draw)
                DrawLine(Line, O);
        }
        FY = FY + float(Round(Line.Height));
        FTallest = std::max(FTallest, Line.Height);
        if (FY > FBottom + FTallest)
            FStopped = true;
        FX = L;
        Line.Pieces.clear();
        Line.End = Line.Height = Line.Baseline = 0;
        ++FLineNo;
    }

    void FillBand(int32_t H, float X1, float X2, const TRtfLine& Line)
    {
        if (FRecord)
            return;
        FHighlightBrush.SetColor(ColorAt(H, 0xFFFFFFFFu));
        FG->FillRectangle(&FHighlightBrush, TGPRectF(X1, FY, X2 - X1, Line.Height));
    }

    struct TSegmentEnd {
        float Width = 0;
        float Descent = 0;
        float Underline = 0;
        float Baseline = 0;
    };

    void DrawUnderline(uint8_t Kind, ARGB Color, bool Sub, float X1, float X2, const TSegmentEnd& Seg)
    {
        if (FRecord)
            return;
        const float Thick = Sub ? Seg.Underline : Seg.Width;
        const float Y = Sub ? Seg.Baseline + Seg.Descent + 1.5f * Seg.Underline : Seg.Baseline + 1.5f * Seg.Width;
        TGPPen Pen(Color, Thick);
        if (Kind == 2)
            Pen.SetDashStyle(DashStyleDot);
        FG->DrawLine(&Pen, X1, Y, X2, Y);
    }

    void DrawLine(const TRtfLine& Line, float O)
    {
        const auto& Ps = Line.Pieces;
        if (Line.HasHighlight) {
            int32_t H = 0;
            float S = Ps.front().X;
            float E = S;
            for (const auto& Pc : Ps) {
                if (Pc.HighlightIndex != H) {
                    if (H > 0)
                        FillBand(H, O + S, O + Pc.X, Line);
                    H = Pc.HighlightIndex;
                    S = Pc.X;
                }
                E = Pc.X + Pc.Width;
            }
            if (H > 0)
                FillBand(H, O + S, O + E, Line);
        }
        uint8_t K = 0;
        ARGB C = aclBlack;
        bool Q = false;
        float S = 0;
        float E = 0;
        TSegmentEnd Seg;
        for (const auto& Pc : Ps) {
            const ARGB Color = ColorAt(Pc.ColorIndex, aclBlack);
            ChangeFontFor(Pc);
            float Top = Line.Baseline - FFont.Ascent();
            if (Pc.SuperSub == ssSuper)
                Top = FY;
            else if (Pc.SuperSub == ssSub)
                Top = Line.Baseline - FFont.Ascent() + FFont.Descent();
            if (FRecord) {
                Record(Pc.Text, O + Pc.X, Pc.Width, false);
            } else if (!Pc.Text.isEmpty()) {
                FTextBrush.SetColor(Color);
                if (!Pc.AlignRight) {
                    FG->DrawString(Pc.Text, int32_t(Pc.Text.size()), FFont.GPFont(), TGPPointF(O + Pc.X, Top),
                                   FFormat.get(), &FTextBrush);
                } else {
                    FFormat->SetAlignment(StringAlignmentFar);
                    FG->DrawString(Pc.Text, int32_t(Pc.Text.size()), FFont.GPFont(),
                                   TGPRectF(O + Pc.X, Top, Pc.Width, 1440), FFormat.get(), &FTextBrush);
                    FFormat->SetAlignment(StringAlignmentNear);
                }
            }
            const bool Sub = Pc.SuperSub == ssSub;
            if (K != Pc.UnderlineKind || C != Color || Q != Sub) {
                if (K != 0)
                    DrawUnderline(K, C, Q, O + S, O + E, Seg);
                K = Pc.UnderlineKind;
                C = Color;
                Q = Sub;
                S = Pc.X;
            }
            E = Pc.X + Pc.Width;
            Seg = {Pc.UnderlineWidth, FFont.Descent(), FFont.Underline(), Line.Baseline};
        }
        if (K != 0)
            DrawUnderline(K, C, Q, O + S, O + E, Seg);
    }

    TMyGraphics* FG;
    const TRtfDocument* FDoc;
    TFont FFont;
    float FW;
    std::vector<TRtfPlacedPiece>* FRecord;
    std::unique_ptr<TGPStringFormat> FFormat;
    TGPSolidBrush FTextBrush;
    TGPSolidBrush FHighlightBrush;
    float FX = 0;
    float FY = 0;
    int32_t FLineNo = 0;
    float FRecordShift = 0;
    float FTop = 0;      // lines wholly above it are not drawn
    float FBottom = 0;   // the pass ends below it
    float FTallest = 0;  // the tallest line of the pass so far
    bool FStopped = false;
};

// Twips in a world unit: the rectangle is given in the layout's tenths of a millimetre.
constexpr float TwipsPerUnit = 1440.0f / 254.0f;

void RenderRtf(TMyGraphics* Graphics, const QByteArray& Rtf, const TGPRectF& Rect, float Angle, int32_t VAlign,
               std::vector<TRtfPlacedPiece>* Record)
{
    if (!Graphics)
        return;
    const TGraphicsStateGuard guard(Graphics);
    // The text is laid out in twips from the rectangle's corner; whatever the world transform does
    // besides (zoom, a thumbnail's scale, a half turn of the output) applies to it as to the rectangle.
    const float W = Rect.Width * TwipsPerUnit;
    const float H = Rect.Height * TwipsPerUnit;
    Graphics->TranslateTransform(Rect.X, Rect.Y);
    Graphics->ScaleTransform(1 / TwipsPerUnit, 1 / TwipsPerUnit);
    if (Angle != 0) {
        TGPMatrix T;
        Graphics->GetTransform(&T);
        T.RotateAt(Angle, TGPPointF(W / 2, H / 2), MatrixOrderPrepend);
        Graphics->SetTransform(&T);
    }
    const std::shared_ptr<const TRtfDocument> Doc = SharedRtfDocument(Rtf);
    if (!Doc)
        return;
    TRtfRenderer Renderer(Graphics, Doc.get(), W, Record);
    if (VAlign != 0) {
        // A text taller than the rectangle is not moved, so its height need not be known beyond H.
        const float Total = Renderer.LayoutRtfDocument(false, -std::numeric_limits<float>::infinity(), H);
        if (H > Total) {
            const float Dy = VAlign == 1 ? (H - Total) / 2 : H - Total;
            Graphics->TranslateTransform(0, Dy, MatrixOrderPrepend);
            Renderer.SetRecordShift(Dy);
        }
    }
    // Only the lines that can reach the device's pixels inside the clip are drawn.
    if (const std::optional<QRectF> Visible = Graphics->VisibleWorldRect())
        Renderer.LayoutRtfDocument(true, float(Visible->top()), float(Visible->bottom()));
    else
        Renderer.LayoutRtfDocument(true);
}

} // namespace

void DrawRtfText(TMyGraphics* Graphics, const QByteArray& Rtf, const TGPRectF& Rect, float Angle, int32_t VAlign)
{
    RenderRtf(Graphics, Rtf, Rect, Angle, VAlign, nullptr);
}

std::vector<TRtfPlacedPiece> LayoutRtfText(TMyGraphics* Graphics, const QByteArray& Rtf, const TGPRectF& Rect,
                                           int32_t VAlign)
{
    std::vector<TRtfPlacedPiece> Pieces;
    RenderRtf(Graphics, Rtf, Rect, 0, VAlign, &Pieces);
    return Pieces;
}
