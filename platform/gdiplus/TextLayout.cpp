#include "platform/gdiplus/TextLayout.h"

#include "platform/gdiplus/StringFormat.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <memory>
#include <unordered_map>
#include <vector>

// ---------------------------------------------------------------- faces

namespace {

int16_t BeS16(const QByteArray& T, int Pos)
{
    if (Pos < 0 || Pos + 2 > T.size())
        return 0;
    return int16_t(uint16_t(uint8_t(T[Pos]) << 8 | uint8_t(T[Pos + 1])));
}

uint16_t BeU16(const QByteArray& T, int Pos) { return uint16_t(BeS16(T, Pos)); }

std::mutex FacesLock;
std::map<std::pair<QString, int>, std::unique_ptr<TFontFace>>& Faces()
{
    static std::map<std::pair<QString, int>, std::unique_ptr<TFontFace>> Map;
    return Map;
}

} // namespace

std::unique_ptr<TFontFace> LoadFontFace(const QString& Family, int32_t Style)
{
    QFont Font(Family);
    Font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    Font.setHintingPreference(QFont::PreferNoHinting);
    Font.setWeight((Style & FontStyleBold) ? QFont::Bold : QFont::Normal);
    Font.setItalic((Style & FontStyleItalic) != 0);
    Font.setPixelSize(100);
    QRawFont Raw = QRawFont::fromFont(Font);
    if (!Raw.isValid())
        return nullptr;
    auto Face = std::make_unique<TFontFace>();
    const QByteArray Head = Raw.fontTable("head");
    const QByteArray Hhea = Raw.fontTable("hhea");
    const QByteArray Os2 = Raw.fontTable("OS/2");
    const QByteArray Post = Raw.fontTable("post");
    uint16_t Upem = BeU16(Head, 18);
    if (Upem < 16 || Upem > 16384)
        Upem = uint16_t(std::lround(Raw.unitsPerEm() > 0 ? Raw.unitsPerEm() : 2048));
    Face->UnitsPerEm = Upem;
    Face->EmHeight = Upem;
    const int HheaAscent = BeS16(Hhea, 4), HheaDescent = BeS16(Hhea, 6), HheaGap = BeS16(Hhea, 8);
    int Ascent = HheaAscent, Descent = -HheaDescent;
    if (Os2.size() >= 78) {
        Ascent = BeU16(Os2, 74);
        Descent = BeU16(Os2, 76);
    }
    if (Ascent <= 0 && Descent <= 0) {
        Ascent = int(std::lround(Raw.ascent() * Upem / 100.0));
        Descent = int(std::lround(Raw.descent() * Upem / 100.0));
    }
    const int Spacing = std::max(Ascent + Descent, HheaAscent - HheaDescent + HheaGap);
    Face->CellAscent = uint16_t(std::clamp(Ascent, 0, 65535));
    Face->CellDescent = uint16_t(std::clamp(Descent, 0, 65535));
    Face->LineSpacing = uint16_t(std::clamp(Spacing, 0, 65535));
    if (Post.size() >= 12) {
        Face->UnderlinePosition = -BeS16(Post, 8);
        Face->UnderlineThickness = BeS16(Post, 10);
    }
    if (Face->UnderlineThickness <= 0) {
        Face->UnderlineThickness = Upem / 14.0;
        Face->UnderlinePosition = Upem / 10.0;
    }
    if (Os2.size() >= 30) {
        Face->StrikeoutThickness = BeS16(Os2, 26);
        Face->StrikeoutPosition = BeS16(Os2, 28);
    }
    if (Face->StrikeoutThickness <= 0) {
        Face->StrikeoutThickness = Face->UnderlineThickness;
        Face->StrikeoutPosition = Face->CellAscent / 3.0;
    }
    const QByteArray Cmap = Raw.fontTable("cmap");
    const int Subtables = BeU16(Cmap, 2);
    for (int I = 0; I < Subtables && I < 64; ++I)
        if (BeU16(Cmap, 4 + I * 8) == 3 && BeU16(Cmap, 6 + I * 8) == 0)
            Face->Symbol = true;
    Face->SimulateBold = (Style & FontStyleBold) && Raw.weight() < QFont::DemiBold;
    Face->SimulateItalic = (Style & FontStyleItalic) && Raw.style() == QFont::StyleNormal;
    Face->FThreads = std::make_unique<TThreadRawFont>(Font, Upem);
    return Face;
}

namespace {

const TFontFace* FallbackFace()
{
    static const TFontFace* Face = FindFontFace(QStringLiteral("DejaVu Sans"), 0);
    return Face;
}

} // namespace

const QRawFont& TFontFace::Raw() const { return FThreads->Raw(); }

QPainterPath TFontFace::GlyphPath(quint32 Glyph) const
{
    std::lock_guard<std::mutex> Guard(FLock);
    auto It = FPaths.find(Glyph);
    if (It != FPaths.end())
        return It->second;
    QPainterPath Path = Raw().pathForGlyph(Glyph);
    FPaths.emplace(Glyph, Path);
    return Path;
}

double TFontFace::Advance(quint32 Glyph) const
{
    std::lock_guard<std::mutex> Guard(FLock);
    auto It = FAdvances.find(Glyph);
    if (It != FAdvances.end())
        return It->second;
    const QList<QPointF> Adv = Raw().advancesForGlyphIndexes(QList<quint32>{Glyph}, QRawFont::UseDesignMetrics);
    const double A = Adv.isEmpty() ? 0.0 : Adv[0].x();
    FAdvances.emplace(Glyph, A);
    return A;
}

quint32 TFontFace::GlyphOf(char32_t Code) const
{
    std::lock_guard<std::mutex> Guard(FLock);
    auto It = FGlyphs.find(Code);
    if (It != FGlyphs.end())
        return It->second;
    const QList<quint32> Glyphs = Raw().glyphIndexesForString(QString::fromUcs4(&Code, 1));
    const quint32 Glyph = Glyphs.isEmpty() ? 0 : Glyphs[0];
    FGlyphs.emplace(Code, Glyph);
    return Glyph;
}

const TFontFace* FindFontFace(const QString& Family, int32_t Style)
{
    const int Key = Style & (FontStyleBold | FontStyleItalic);
    // Faces are kept for good: the face found last on this thread is the one for the same name again
    // (the cells of a table asking for their font one after another).
    struct TLast {
        QString Family;
        int Key = -1;
        const TFontFace* Face = nullptr;
    };
    thread_local TLast Last;
    if (Last.Key == Key && Last.Family == Family)
        return Last.Face;
    std::lock_guard<std::mutex> Guard(FacesLock);
    auto& Map = Faces();
    auto It = Map.find({Family.toLower(), Key});
    if (It == Map.end())
        It = Map.emplace(std::make_pair(Family.toLower(), Key), LoadFontFace(Family, Key)).first;
    Last = {Family, Key, It->second.get()};
    return Last.Face;
}

namespace {

std::atomic<uint64_t> FontGeneration{0};

bool FontFaceExistsUncached(const QString& Family, bool WantBold, bool WantItalic)
{
    const QStringList Styles = QFontDatabase::styles(Family);
    for (const QString& S : Styles) {
        const bool Bold = QFontDatabase::weight(Family, S) >= QFont::DemiBold;
        const bool Italic = QFontDatabase::italic(Family, S);
        if (Bold == WantBold && Italic == WantItalic)
            return true;
    }
    return false;
}

} // namespace

uint64_t FontDatabaseGeneration() { return FontGeneration.load(std::memory_order_acquire); }

void FontDatabaseChanged() { FontGeneration.fetch_add(1, std::memory_order_acq_rel); }

bool FontFaceExists(const QString& Family, int32_t Style)
{
    // Every font made asks this for four styles, and the font database answers slowly: the answers
    // are kept until a font is added.
    const bool wantBold = (Style & FontStyleBold) != 0, wantItalic = (Style & FontStyleItalic) != 0;
    static std::mutex lock;
    static std::map<std::pair<QString, int>, bool> known;
    static uint64_t knownGeneration = 0;
    const std::pair<QString, int> key{Family, (wantBold ? 1 : 0) | (wantItalic ? 2 : 0)};
    const uint64_t generation = FontDatabaseGeneration();
    {
        std::lock_guard<std::mutex> guard(lock);
        if (knownGeneration != generation) {
            known.clear();
            knownGeneration = generation;
        }
        if (const auto it = known.find(key); it != known.end())
            return it->second;
    }
    const bool exists = FontFaceExistsUncached(Family, wantBold, wantItalic);
    std::lock_guard<std::mutex> guard(lock);
    if (knownGeneration == generation)
        known.emplace(key, exists);
    return exists;
}

// ---------------------------------------------------------------- layout

namespace {

struct TChar {
    QChar Ch;
    int Source = 0; // index in the caller's text
    const TFontFace* Face = nullptr;
    quint32 Glyph = 0;
    double Advance = 0; // layout units; tabs get theirs on the line
    bool Space = false;
    bool Tab = false;
    bool Break = false;        // hard line break (its own char, not drawn)
    bool Hotkey = false;       // underlined hotkey
    bool LowSurrogate = false; // second half of a pair: no glyph of its own
};

struct TLine {
    QList<TChar> Chars;
    bool Trimmed = false;
};

double LineWidth(const QList<TChar>& Chars, bool TrailingSpaces)
{
    int End = int(Chars.size());
    if (!TrailingSpaces)
        while (End > 0 && (Chars[End - 1].Space || Chars[End - 1].Break))
            --End;
    double W = 0;
    for (int I = 0; I < End; ++I)
        W += Chars[I].Advance;
    return W;
}

struct TEngine {
    const TTextLayoutInput& In;
    double Scale = 1; // layout units per design unit
    double Padding = 0;
    double LineHeight = 0;
    double Ascent = 0;
    double Avail = 0; // width for the text; 0 = unlimited
    bool Vertical = false;
    QSizeF Box; // the layout box, turned for vertical text

    explicit TEngine(const TTextLayoutInput& Input) : In(Input) {}

    TChar MakeChar(QChar C, int Source, bool LowSurrogate, char32_t Code)
    {
        TChar T;
        T.Ch = C;
        T.Source = Source;
        T.LowSurrogate = LowSurrogate;
        if (LowSurrogate)
            return T;
        if (C == u'\n' || C == u'\r') {
            T.Break = true;
            return T;
        }
        T.Tab = C == u'\t';
        T.Space = C == u' ' || C == QChar(0x3000) || T.Tab;
        if (T.Tab)
            return T;
        // Other control characters take no room unless the caller asks to show them.
        if (Code < 0x20 && !(In.Flags & StringFormatFlagsDisplayFormatControl))
            return T;
        const TFontFace* Face = In.Face;
        quint32 Glyph = Face->GlyphOf(Code);
        if (Glyph == 0 && !(In.Flags & StringFormatFlagsNoFontFallback)) {
            if (const TFontFace* Fallback = FallbackFace()) {
                const quint32 G2 = Fallback->GlyphOf(Code);
                if (G2 != 0) {
                    Face = Fallback;
                    Glyph = G2;
                }
            }
        }
        T.Face = Face;
        T.Glyph = Glyph;
        T.Advance = Face->Advance(Glyph) * Scale;
        return T;
    }

    QList<TChar> Prepare()
    {
        QList<TChar> Out;
        const QString& S = In.Text;
        Out.reserve(S.size());
        for (int I = 0; I < S.size(); ++I) {
            QChar C = S[I];
            bool Hot = false;
            if (In.Hotkey != HotkeyPrefixNone && C == u'&') {
                if (I + 1 < S.size()) {
                    ++I;
                    C = S[I];
                    Hot = In.Hotkey == HotkeyPrefixShow && C != u'&';
                } else {
                    continue;
                }
            }
            char32_t Code = C.unicode();
            if (C.isHighSurrogate() && I + 1 < S.size() && S[I + 1].isLowSurrogate()) {
                Code = QChar::surrogateToUcs4(C, S[I + 1]);
                TChar T = MakeChar(C, I, false, Code);
                T.Hotkey = Hot;
                Out.append(T);
                ++I;
                Out.append(MakeChar(S[I], I, true, 0));
                continue;
            }
            TChar T = MakeChar(C, I, false, Code);
            T.Hotkey = Hot;
            Out.append(T);
        }
        return Out;
    }

    double TabStop(double X) const
    {
        // X is measured from the start of the line's text.
        if (!In.Tabs.isEmpty()) {
            double Stop = In.TabFirst;
            double Last = 0;
            for (float Step : In.Tabs) {
                Stop += Step;
                Last = Step;
                if (Stop > X + 1e-6)
                    return Stop;
            }
            if (Last > 0) {
                const double K = std::floor((X - Stop) / Last) + 1;
                return Stop + K * Last;
            }
            return X;
        }
        const double Step = 4 * In.Face->Advance(In.Face->GlyphOf(U' ')) * Scale;
        return Step > 0 ? (std::floor(X / Step) + 1) * Step : X;
    }

    // Gives the tabs of a line their advances.
    void ResolveTabs(QList<TChar>& Chars) const
    {
        double X = 0;
        for (TChar& C : Chars) {
            if (C.Tab)
                C.Advance = TabStop(X) - X;
            X += C.Advance;
        }
    }

    // Breaks one paragraph into lines that fit Avail.
    void Wrap(const QList<TChar>& Para, QList<TLine>& Lines) const
    {
        const bool NoWrap = (In.Flags & StringFormatFlagsNoWrap) || Avail <= 0;
        int Start = 0;
        const int N = int(Para.size());
        if (N == 0) {
            Lines.append(TLine());
            return;
        }
        while (Start < N) {
            double X = 0;
            int I = Start;
            int LastBreak = -1; // index after which a break may come
            for (; I < N; ++I) {
                const TChar& C = Para[I];
                double Adv = C.Advance;
                if (C.Tab)
                    Adv = TabStop(X) - X;
                if (!NoWrap && !C.Space && !C.LowSurrogate && X + Adv > Avail + 1e-6 && I > Start)
                    break;
                X += Adv;
                if (C.Space && (I + 1 >= N || !Para[I + 1].Space))
                    LastBreak = I;
                else if (C.Ch == u'-' && I + 1 < N && !Para[I + 1].Space)
                    LastBreak = I;
            }
            int End = I; // exclusive
            if (I < N && LastBreak >= Start)
                End = LastBreak + 1;
            if (End < N && End > Start && Para[End].LowSurrogate)
                --End;
            // Spaces after a soft break belong to the line they follow.
            while (End < N && Para[End].Space && !Para[End].Tab)
                ++End;
            TLine L;
            L.Chars = Para.mid(Start, End - Start);
            Lines.append(L);
            Start = End;
        }
    }

    // Cuts the chars to Avail by the trimming mode; Rest is the hidden text after them.
    void Trim(TLine& Line, const QList<TChar>& Rest) const
    {
        const StringTrimming Mode = In.Trimming;
        if (Mode == StringTrimmingNone || Avail <= 0)
            return;
        // The line's chars followed by the hidden ones, without copying them: only as many as fit
        // are taken (all of them only to keep the end of a path).
        const int Shown = int(Line.Chars.size());
        auto At = [&](int I) -> const TChar& { return I < Shown ? Line.Chars[I] : Rest[I - Shown]; };
        int Total = Shown + int(Rest.size());
        while (Total > 0 && At(Total - 1).Break)
            --Total;
        const bool Ellipsis = Mode == StringTrimmingEllipsisCharacter || Mode == StringTrimmingEllipsisWord ||
            Mode == StringTrimmingEllipsisPath;
        const bool Overflow = !Rest.isEmpty() || LineWidth(Line.Chars, false) > Avail + 1e-6;
        if (!Overflow)
            return;
        if (!Ellipsis && Rest.isEmpty() == false && Mode == StringTrimmingWord) {
            Line.Trimmed = true;
            return; // the wrapped line already ends at a word
        }
        TChar Dots = const_cast<TEngine*>(this)->MakeChar(
            QChar(0x2026), Line.Chars.isEmpty() ? 0 : Line.Chars.last().Source, false, 0x2026);
        const double Room = Avail - (Ellipsis ? Dots.Advance : 0);
        if (Mode == StringTrimmingEllipsisPath) {
            // Keep the start and the end, drop the middle.
            QList<TChar> All = Line.Chars;
            All.append(Rest);
            All.resize(Total);
            QList<TChar> Head, Tail;
            double W = 0;
            int L = 0, R = int(All.size()) - 1;
            bool TakeTail = true;
            while (L <= R) {
                const TChar& C = TakeTail ? All[R] : All[L];
                if (W + C.Advance > Room)
                    break;
                W += C.Advance;
                if (TakeTail)
                    Tail.prepend(All[R--]);
                else
                    Head.append(All[L++]);
                TakeTail = !TakeTail;
            }
            if (L > R) {
                Line.Chars = All;
                return;
            }
            Head.append(Dots);
            Head.append(Tail);
            Line.Chars = Head;
            Line.Trimmed = true;
            return;
        }
        int Count = 0;
        double W = 0;
        while (Count < Total && W + At(Count).Advance <= Room + 1e-6) {
            W += At(Count).Advance;
            ++Count;
        }
        if (Count < Total && Count > 0 && At(Count).LowSurrogate)
            --Count;
        if (Mode == StringTrimmingWord || Mode == StringTrimmingEllipsisWord) {
            int Cut = Count;
            if (Count < Total && !At(Count).Space) {
                while (Cut > 0 && !At(Cut - 1).Space)
                    --Cut;
                if (Cut > 0)
                    Count = Cut;
            }
        }
        QList<TChar> Kept;
        Kept.reserve(Count);
        for (int I = 0; I < Count; ++I)
            Kept.append(At(I));
        while (Ellipsis && !Kept.isEmpty() && Kept.last().Space)
            Kept.removeLast();
        if (Ellipsis)
            Kept.append(Dots);
        Line.Chars = Kept;
        Line.Trimmed = true;
    }
};

} // namespace

namespace {

TTextLayoutResult LayoutTextUncached(const TTextLayoutInput& In)
{
    TTextLayoutResult R;
    if (!In.Face || !(In.Em > 0))
        return R;
    TEngine E(In);
    E.Scale = In.Em / In.Face->UnitsPerEm;
    E.Padding = In.Typographic ? 0.0 : In.Em / 6.0;
    E.LineHeight = In.Face->LineSpacing * E.Scale;
    E.Ascent = In.Face->CellAscent * E.Scale;
    E.Vertical = (In.Flags & StringFormatFlagsDirectionVertical) != 0;
    const double BoxW = std::max(0.0, E.Vertical ? In.Layout.height() : In.Layout.width());
    const double BoxH = std::max(0.0, E.Vertical ? In.Layout.width() : In.Layout.height());
    E.Avail = BoxW > 0 ? std::max(BoxW - 2 * E.Padding, 1e-3) : 0.0;

    QList<TChar> Chars = E.Prepare();
    // Paragraphs end at line breaks; CR LF counts once.
    QList<QList<TChar>> Paras;
    QList<TChar> Current;
    for (int I = 0; I < Chars.size(); ++I) {
        if (Chars[I].Break) {
            Current.append(Chars[I]);
            if (Chars[I].Ch == u'\r' && I + 1 < Chars.size() && Chars[I + 1].Ch == u'\n')
                Current.append(Chars[++I]);
            Paras.append(Current);
            Current.clear();
        } else {
            Current.append(Chars[I]);
        }
    }
    if (!Current.isEmpty() || Paras.isEmpty())
        Paras.append(Current);
    QList<TLine> Lines;
    for (const QList<TChar>& P : Paras)
        E.Wrap(P, Lines);
    if (!Chars.isEmpty() && Chars.last().Break && Lines.size() > 1 && Lines.last().Chars.isEmpty())
        Lines.removeLast();

    // Lines that fit the height: whole ones, plus a cut-off one unless LineLimit.
    int Visible = int(Lines.size());
    if (BoxH > 0 && E.LineHeight > 0) {
        // Clamped before the integer conversion: a box of FLT_MAX height means "no limit", and so does an
        // infinite box, even for lines of infinite height (whose ratio is no number).
        const double Ratio = BoxH / E.LineHeight;
        const double Fit = std::isnan(Ratio) ? 1e9 : std::min(Ratio, 1e9);
        int Whole = int(std::floor(Fit + 1e-6));
        if (In.Flags & StringFormatFlagsLineLimit)
            Visible = std::min(Visible, Whole);
        else
            Visible = std::min(Visible, std::max(1, int(std::ceil(Fit - 1e-6))));
    }
    if (Visible < Lines.size() && Visible > 0) {
        QList<TChar> Rest;
        for (int I = Visible; I < Lines.size(); ++I)
            Rest.append(Lines[I].Chars);
        Lines = Lines.mid(0, Visible);
        E.Trim(Lines.last(), Rest);
    } else if (Visible == 0) {
        Lines.clear();
    }
    // Lines too wide for the box (no wrapping) are trimmed too.
    for (TLine& L : Lines)
        if (!L.Trimmed && E.Avail > 0 && LineWidth(L.Chars, false) > E.Avail + 1e-6)
            E.Trim(L, {});
    for (TLine& L : Lines)
        E.ResolveTabs(L.Chars);

    const bool Rtl = (In.Flags & StringFormatFlagsDirectionRightToLeft) != 0;
    StringAlignment Align = In.Align;
    if (Rtl && Align != StringAlignmentCenter)
        Align = Align == StringAlignmentNear ? StringAlignmentFar : StringAlignmentNear;
    const bool Trailing = (In.Flags & StringFormatFlagsMeasureTrailingSpaces) != 0;
    const double Total = Lines.size() * E.LineHeight;
    double Top = 0;
    if (BoxH > 0)
        Top = In.LineAlign == StringAlignmentCenter ? (BoxH - Total) / 2
            : In.LineAlign == StringAlignmentFar    ? BoxH - Total
                                                    : 0;
    else
        Top = In.LineAlign == StringAlignmentCenter ? -Total / 2 : In.LineAlign == StringAlignmentFar ? -Total : 0;

    // Lay out in a box at (0, 0); ToWorld puts it in place (turned for vertical text).
    QList<QList<double>> CharX; // left edge of every char, per line
    QList<int> LineFirstSource;
    double MinX = 0, MaxX = 0;
    bool Any = false;
    const double Em = In.Em;
    for (int LI = 0; LI < Lines.size(); ++LI) {
        const TLine& L = Lines[LI];
        const double W = LineWidth(L.Chars, Trailing);
        double X0;
        if (BoxW > 0)
            X0 = Align == StringAlignmentCenter ? (BoxW - W) / 2
                : Align == StringAlignmentFar   ? BoxW - E.Padding - W
                                                : E.Padding;
        else
            X0 = Align == StringAlignmentCenter ? -W / 2 : Align == StringAlignmentFar ? -E.Padding - W : E.Padding;
        const double LineTop = Top + LI * E.LineHeight;
        const double Baseline = LineTop + E.Ascent;
        double X = X0;
        QList<double> Xs;
        for (const TChar& C : L.Chars) {
            Xs.append(X);
            if (!C.LowSurrogate && C.Face && !C.Space && !C.Break) {
                TLaidGlyph G;
                G.Face = C.Face;
                G.Glyph = C.Glyph;
                G.Origin = QPointF(X, Baseline);
                G.Scale = Em / C.Face->UnitsPerEm;
                R.Glyphs.append(G);
                R.GlyphCharacters.append(C.Source);
                if (C.Hotkey) {
                    const double T = std::max(In.Face->UnderlineThickness * E.Scale, 1e-3);
                    R.Lines.append(QRectF(X, Baseline + In.Face->UnderlinePosition * E.Scale - T / 2, C.Advance, T));
                }
            }
            X += C.Advance;
            R.CodepointsFitted = std::max(R.CodepointsFitted, C.Source + 1);
        }
        Xs.append(X);
        CharX.append(Xs);
        if (W > 0 && (In.Style & (FontStyleUnderline | FontStyleStrikeout))) {
            if (In.Style & FontStyleUnderline) {
                const double T = std::max(In.Face->UnderlineThickness * E.Scale, 1e-3);
                R.Lines.append(QRectF(X0, Baseline + In.Face->UnderlinePosition * E.Scale - T / 2, W, T));
            }
            if (In.Style & FontStyleStrikeout) {
                const double T = std::max(In.Face->StrikeoutThickness * E.Scale, 1e-3);
                R.Lines.append(QRectF(X0, Baseline - In.Face->StrikeoutPosition * E.Scale - T / 2, W, T));
            }
        }
        const double L0 = X0 - E.Padding, R0 = X0 + W + E.Padding;
        MinX = Any ? std::min(MinX, L0) : L0;
        MaxX = Any ? std::max(MaxX, R0) : R0;
        Any = true;
    }
    // Characters of the text that no visible line shows do not count as fitted; a fitted
    // line counts its break too.
    R.LinesFilled = int(Lines.size());
    R.CodepointsFitted = std::min<int32_t>(R.CodepointsFitted, int32_t(In.Text.size()));
    if (Any)
        R.BoundingBox = QRectF(MinX, Top, MaxX - MinX, Total);
    else
        R.BoundingBox = QRectF(BoxW > 0 && Align == StringAlignmentCenter ? BoxW / 2 : 0, Top, 0, 0);

    // Measurable ranges: per line the span of its chars inside the range.
    for (const TCharacterRange& Range : In.Ranges) {
        QPainterPath Area;
        const int First = Range.First, Last = Range.First + Range.Length;
        for (int LI = 0; LI < Lines.size(); ++LI) {
            const TLine& L = Lines[LI];
            double A = 0, B = 0;
            bool Hit = false;
            for (int CI = 0; CI < L.Chars.size(); ++CI) {
                const int S = L.Chars[CI].Source;
                if (S < First || S >= Last || L.Chars[CI].Break)
                    continue;
                const double X1 = CharX[LI][CI], X2 = CharX[LI][CI + 1];
                A = Hit ? std::min(A, X1) : X1;
                B = Hit ? std::max(B, X2) : X2;
                Hit = true;
            }
            if (Hit) {
                QPainterPath P;
                P.addRect(QRectF(A, Top + LI * E.LineHeight, B - A, E.LineHeight));
                Area = Area.isEmpty() ? P : Area.united(P);
            }
        }
        R.RangeAreas.append(Area);
    }

    // Place the box.
    QTransform T;
    if (E.Vertical) {
        // Turned a quarter clockwise: lines run downwards, the first line on the right.
        const double W = In.Layout.width() > 0 ? In.Layout.width() : 0;
        T.translate(In.Layout.x() + W, In.Layout.y());
        T.rotate(90);
    } else {
        T.translate(In.Layout.x(), In.Layout.y());
    }
    R.ToWorld = T;
    R.BoundingBox = T.mapRect(R.BoundingBox);
    for (QPainterPath& P : R.RangeAreas)
        P = T.map(P);
    const bool Bounded = In.Layout.width() > 0 && In.Layout.height() > 0;
    R.Clip = Bounded && !(In.Flags & StringFormatFlagsNoClip);
    R.ClipRect = In.Layout;
    return R;
}

// A lock held for the few hundred nanoseconds of a lookup: the threads painting bands of one table
// meet at it thousands of times, and waiting in the kernel would cost far more than trying again.
class TShortLock {
public:
    void lock()
    {
        for (int tries = 0; FTaken.exchange(true, std::memory_order_acquire);)
            while (FTaken.load(std::memory_order_relaxed)) {
                if (++tries < 128)
                    CpuPause();
                else
                    std::this_thread::yield();
            }
    }
    void unlock() { FTaken.store(false, std::memory_order_release); }

private:
    static void CpuPause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    std::atomic<bool> FTaken{false};
};

// Layouts already made. A text is mostly measured before it is drawn, and a sheet draws the same
// texts on every label in the same field coordinates: the result depends on the input alone (the
// faces never change), so it is kept, those used longest ago dropped first. Shared by all threads.
// A table paints tens of thousands of cell texts, each a lookup here: the entries lie in one array
// in the order they were made (the order they are met again), each knowing the one met after it
// last time, which is tried first; the others are found through an open table of their hashes. A hit
// only stamps its entry; the bound drops the oldest stamps in one go.
class TLayoutCache {
public:
    std::shared_ptr<const TTextLayoutResult> Find(const TTextLayoutInput& In, size_t Hash)
    {
        std::lock_guard<TShortLock> guard(FLock);
        uint32_t at = FLast == NoEntry ? NoEntry : FEntries[FLast].Next;
        if (at == NoEntry || FEntries[at].Hash != Hash || !Same(FEntries[at].Input, In)) {
            at = Lookup(In, Hash);
            if (at == NoEntry)
                return nullptr;
            Follow(at);
        }
        FLast = at;
        TEntry& e = FEntries[at];
        Use(e);
        return e.Result;
    }
    void Add(const TTextLayoutInput& In, size_t Hash, std::shared_ptr<const TTextLayoutResult> Result)
    {
        const size_t bytes = BytesOf(In, *Result);
        if (bytes > MaxBytes / 8)
            return;
        std::lock_guard<TShortLock> guard(FLock);
        if (Lookup(In, Hash) != NoEntry)
            return;
        const uint32_t at = uint32_t(FEntries.size());
        FEntries.push_back(TEntry{In, Hash, std::move(Result), bytes, ++FClock});
        Follow(at);
        FLast = at;
        ++FCount;
        FBytes += bytes;
        if (FBytes > MaxBytes)
            DropOldest();
        else if (FEntries.size() * 2 > FSlots.size())
            Rehash();
        else
            Place(Hash, at);
    }
    void Clear()
    {
        std::lock_guard<TShortLock> guard(FLock);
        FEntries.clear();
        FSlots.clear();
        FLast = NoEntry;
        FCount = 0;
        FBytes = 0;
    }
    size_t Count()
    {
        std::lock_guard<TShortLock> guard(FLock);
        return FCount;
    }

    static size_t HashOf(const TTextLayoutInput& In)
    {
        size_t h = qHash(In.Text);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(std::hash<const void*>()(In.Face));
        mix(qHash(In.Em));
        mix(qHash(In.Layout.x()) ^ qHash(In.Layout.y()) * 3 ^ qHash(In.Layout.width()) * 5 ^
            qHash(In.Layout.height()) * 7);
        mix(size_t(uint32_t(In.Flags)) | size_t(In.Style) << 32);
        mix(size_t(In.Align) | size_t(In.LineAlign) << 8 | size_t(In.Trimming) << 16 | size_t(In.Hotkey) << 24 |
            size_t(In.Typographic) << 32);
        return h;
    }

    size_t Bytes()
    {
        std::lock_guard<TShortLock> guard(FLock);
        return FBytes;
    }

    // What an entry holds: its input and layout with their lists, and the cache's own bookkeeping.
    static size_t BytesOf(const TTextLayoutInput& In, const TTextLayoutResult& R)
    {
        size_t areas = 0;
        for (const QPainterPath& P : R.RangeAreas)
            areas += sizeof(QPainterPath) + 64 + size_t(P.elementCount()) * sizeof(QPainterPath::Element);
        return sizeof(TEntry) + 2 * sizeof(TSlot) + sizeof(TTextLayoutResult) + 128 +
            size_t(In.Text.size()) * sizeof(QChar) + size_t(In.Tabs.size()) * sizeof(float) +
            size_t(In.Ranges.size()) * sizeof(TCharacterRange) + size_t(R.Glyphs.size()) * sizeof(TLaidGlyph) +
            size_t(R.Lines.size()) * sizeof(QRectF) + size_t(R.GlyphCharacters.size()) * sizeof(int) + areas;
    }

private:
    // Bounded by what the entries hold, not by their number: a table of thousands of cells keeps
    // the layouts of all its short texts from one painting to the next.
    static constexpr size_t MaxBytes = size_t(48) << 20;
    static constexpr uint32_t NoEntry = ~uint32_t(0);

    static bool Same(const TTextLayoutInput& A, const TTextLayoutInput& B)
    {
        return A.Face == B.Face && A.Em == B.Em && A.Style == B.Style && A.Layout == B.Layout && A.Flags == B.Flags &&
            A.Align == B.Align && A.LineAlign == B.LineAlign && A.Trimming == B.Trimming && A.Hotkey == B.Hotkey &&
            A.Typographic == B.Typographic && A.TabFirst == B.TabFirst && A.Tabs == B.Tabs && A.Ranges == B.Ranges &&
            A.Text == B.Text;
    }
    struct TEntry {
        TTextLayoutInput Input;
        size_t Hash = 0;
        std::shared_ptr<const TTextLayoutResult> Result; // nullptr: dropped
        size_t Bytes = 0;
        uint64_t Used = 0; // the clock at the last use
        uint32_t Next = NoEntry; // the entry found after this one last time
    };
    struct TSlot {
        uint32_t Tag = 0; // the low half of the entry's hash
        uint32_t Entry = NoEntry;
    };

    // The first slot of Hash: its bits spread over the table (the table's size is a power of two).
    size_t Home(size_t Hash) const { return size_t((Hash * 0x9e3779b97f4a7c15ull) >> FShift); }
    uint32_t Lookup(const TTextLayoutInput& In, size_t Hash) const
    {
        if (FSlots.empty())
            return NoEntry;
        const size_t mask = FSlots.size() - 1;
        for (size_t i = Home(Hash);; i = (i + 1) & mask) {
            const TSlot& s = FSlots[i];
            if (s.Entry == NoEntry)
                return NoEntry;
            if (s.Tag == uint32_t(Hash) && FEntries[s.Entry].Hash == Hash && Same(FEntries[s.Entry].Input, In))
                return s.Entry;
        }
    }
    void Place(size_t Hash, uint32_t Entry)
    {
        const size_t mask = FSlots.size() - 1;
        size_t i = Home(Hash);
        while (FSlots[i].Entry != NoEntry)
            i = (i + 1) & mask;
        FSlots[i] = TSlot{uint32_t(Hash), Entry};
    }
    // Stamps E as used last.
    void Use(TEntry& E) { E.Used = ++FClock; }
    // Entry comes after the one found last.
    void Follow(uint32_t Entry)
    {
        if (FLast != NoEntry)
            FEntries[FLast].Next = Entry;
    }
    // A table at most half full for the entries there are, each placed anew.
    void Rehash()
    {
        size_t size = 64;
        while (size < FCount * 4)
            size *= 2;
        FShift = 64 - std::countr_zero(size);
        FSlots.assign(size, TSlot{});
        // The entries dropped leave no gaps: those made next come after the others. The others then
        // stand elsewhere, and which came after which is learnt anew.
        if (FEntries.size() != FCount) {
            std::vector<TEntry> kept;
            kept.reserve(FCount);
            for (TEntry& e : FEntries)
                if (e.Result) {
                    kept.push_back(std::move(e));
                    kept.back().Next = NoEntry;
                }
            FEntries = std::move(kept);
            FLast = NoEntry;
        }
        for (uint32_t i = 0; i < FEntries.size(); ++i)
            Place(FEntries[i].Hash, i);
    }
    // Over the bound: the entries used longest ago go until a quarter of the bound is free again, so
    // that the next ones added do not drop entries one at a time.
    void DropOldest()
    {
        std::vector<std::pair<uint64_t, uint32_t>> ages;
        ages.reserve(FCount);
        for (uint32_t i = 0; i < FEntries.size(); ++i)
            if (FEntries[i].Result)
                ages.emplace_back(FEntries[i].Used, i);
        std::sort(ages.begin(), ages.end());
        for (const auto& [used, i] : ages) {
            if (FBytes <= MaxBytes / 4 * 3)
                break;
            FBytes -= FEntries[i].Bytes;
            FEntries[i] = TEntry{};
            --FCount;
        }
        Rehash();
    }

    TShortLock FLock;
    std::vector<TEntry> FEntries; // in the order made; a null Result is one dropped, until the next rehash
    std::vector<TSlot> FSlots; // open table: the places of the entries by hash
    int FShift = 64;
    uint32_t FLast = NoEntry; // the entry found or made last
    size_t FCount = 0;
    size_t FBytes = 0;
    uint64_t FClock = 0;
};

TLayoutCache& LayoutCache()
{
    static TLayoutCache cache;
    return cache;
}

} // namespace

TKeptLayout LayoutTextKept(const TTextLayoutInput& In)
{
    static const auto none = std::make_shared<const TTextLayoutResult>();
    if (!In.Face || !(In.Em > 0))
        return {none, {}};
    // A text is laid out in a box at (0, 0) and only then put in place: it is kept without its place,
    // so that the same text in a box of the same size (the cells of a table, a field on every label)
    // is laid out once wherever it stands.
    const QPointF at = In.Layout.topLeft();
    const TTextLayoutInput* key = &In;
    TTextLayoutInput moved;
    if (!at.isNull()) {
        moved = In;
        moved.Layout.moveTopLeft(QPointF(0, 0));
        key = &moved;
    }
    TLayoutCache& cache = LayoutCache();
    const size_t hash = TLayoutCache::HashOf(*key);
    std::shared_ptr<const TTextLayoutResult> kept = cache.Find(*key, hash);
    if (!kept) {
        kept = std::make_shared<const TTextLayoutResult>(LayoutTextUncached(*key));
        cache.Add(*key, hash, kept);
    }
    return {std::move(kept), at};
}

TTextLayoutResult TKeptLayout::Placed() const
{
    TTextLayoutResult placed = *Layout;
    if (!Offset.isNull()) {
        placed.ToWorld = ToWorld();
        placed.BoundingBox.translate(Offset);
        placed.ClipRect.translate(Offset);
        for (QPainterPath& area : placed.RangeAreas)
            area.translate(Offset);
    }
    return placed;
}

QTransform TKeptLayout::ToWorld() const
{
    return Offset.isNull() ? Layout->ToWorld : Layout->ToWorld * QTransform::fromTranslate(Offset.x(), Offset.y());
}

TTextLayoutResult LayoutText(const TTextLayoutInput& In) { return LayoutTextKept(In).Placed(); }

size_t TextLayoutCacheCount() { return LayoutCache().Count(); }

size_t TextLayoutCacheBytes() { return LayoutCache().Bytes(); }

void ClearTextLayoutCache() { LayoutCache().Clear(); }

QPainterPath TTextLayoutResult::Area(bool SimulateStyles) const
{
    QPainterPath Path;
    Path.setFillRule(Qt::WindingFill);
    for (const TLaidGlyph& G : Glyphs) {
        QTransform M;
        M.translate(G.Origin.x(), G.Origin.y());
        M.scale(G.Scale, G.Scale);
        if (SimulateStyles && G.Face->SimulateItalic)
            M.shear(-0.2, 0);
        Path.addPath(M.map(G.Face->GlyphPath(G.Glyph)));
    }
    for (const QRectF& L : Lines)
        Path.addRect(L);
    return ToWorld.map(Path);
}

QList<QPainterPath> TTextLayoutResult::CharacterAreas() const
{
    QList<QPainterPath> Areas;
    int LastChar = -1;
    for (int I = 0; I < Glyphs.size(); ++I) {
        const TLaidGlyph& G = Glyphs[I];
        QTransform M;
        M.translate(G.Origin.x(), G.Origin.y());
        M.scale(G.Scale, G.Scale);
        if (G.Face->SimulateItalic)
            M.shear(-0.2, 0);
        const QPainterPath P = ToWorld.map(M.map(G.Face->GlyphPath(G.Glyph)));
        const int Char = I < GlyphCharacters.size() ? GlyphCharacters[I] : I;
        if (Char != LastChar || Areas.isEmpty())
            Areas.append(P);
        else
            Areas.last().addPath(P);
        LastChar = Char;
    }
    for (const QRectF& L : Lines) {
        QPainterPath P;
        P.addRect(L);
        Areas.append(ToWorld.map(P));
    }
    return Areas;
}

bool TextOfLength(const QString& Text, int32_t Length, QString& Out)
{
    if (Length < -1)
        return false;
    Out = Length == -1 ? Text : Text.left(Length);
    const qsizetype Nul = Out.indexOf(QChar(0));
    if (Nul >= 0)
        Out.truncate(Nul);
    return true;
}

void ApplyStringFormat(TTextLayoutInput& In, const TGPStringFormat* Format)
{
    if (!Format)
        Format = TGPStringFormat::GenericDefault();
    In.Flags = Format->GetFormatFlags();
    In.Align = Format->GetAlignment();
    In.LineAlign = Format->GetLineAlignment();
    In.Trimming = Format->GetTrimming();
    In.Hotkey = Format->GetHotkeyPrefix();
    In.Typographic = Format->IsTypographic();
    In.TabFirst = Format->TabFirst();
    In.Tabs = Format->Tabs();
}
