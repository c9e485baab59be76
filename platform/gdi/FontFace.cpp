/*
 * Reads metrics, character map, kerning and outlines from the tables of a TrueType or OpenType
 * font into a TGdiFontFace, in font units. FindFontFace has Qt match a font, runs Load on it and
 * caches the face by family, weight and slant. Load fills the fields, with ParseCmap and ParseKern
 * as its helpers, and the lookups GlyphOf, AdvanceOf and Contours then only read them. CubicPath
 * takes its outline from Qt instead, through a raw font that TThreadRawFont makes for each calling
 * thread.
 */
#include "platform/gdi/FontFace.h"

#include "platform/rtl/ByteOrder.h"

#include <QFont>
#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <map>

namespace {

// Big-endian readers that answer 0 beyond the end.
uint16_t U16(const QByteArray& D, qsizetype Pos) { return ReadBe16(D, Pos); }
// Reads the same 16 bits as two's complement: 0xFF38 is -200.
int16_t S16(const QByteArray& D, qsizetype Pos) { return int16_t(U16(D, Pos)); }
uint32_t U32(const QByteArray& D, qsizetype Pos) { return (uint32_t(U16(D, Pos)) << 16) | U16(D, Pos + 2); }
uint8_t U8(const QByteArray& D, qsizetype Pos) { return (Pos < 0 || Pos >= D.size()) ? 0 : uint8_t(D.at(Pos)); }

// Composite glyphs name other glyphs and a damaged font can make them refer to each other in a
// circle; this bound ends the recursion in ReadGlyph.
constexpr int MaxCompositeDepth = 8;

} // namespace

bool TGdiFontFace::Load(const QRawFont& Font)
{
    const QByteArray Head = Font.fontTable("head");
    const QByteArray Hhea = Font.fontTable("hhea");
    // The full sizes of these two tables. They are the only ones Load insists on, and it returns
    // before setting any field; what the other tables lack is left at its default or replaced
    // below.
    if (Head.size() < 54 || Hhea.size() < 36)
        return false;
    UnitsPerEm = U16(Head, 18);
    // The range the font format allows. A value outside it, 0 included, would spoil everything
    // scaled by the em.
    if (UnitsPerEm < 16 || UnitsPerEm > 16384)
        UnitsPerEm = 2048;
    XMin = S16(Head, 36);
    YMin = S16(Head, 38);
    XMax = S16(Head, 40);
    YMax = S16(Head, 42);
    MacStyle = U16(Head, 44);
    IndexToLocFormat = S16(Head, 50);

    HheaAscender = S16(Hhea, 4);
    HheaDescender = S16(Hhea, 6);
    HheaLineGap = S16(Hhea, 8);
    AdvanceWidthMax = U16(Hhea, 10);
    NumHMetrics = U16(Hhea, 34);

    const QByteArray Maxp = Font.fontTable("maxp");
    // A count of 0 means unknown: ParseCmap and ReadGlyph then skip their range checks on glyph
    // numbers.
    NumGlyphs = U16(Maxp, 4);

    const QByteArray Os2 = Font.fontTable("OS/2");
    // The table grew with its versions, so its size decides which fields are read: 78 bytes reach
    // to WinDescent, 86 include the code page ranges and 90 the x-height and cap height.
    if (Os2.size() >= 78) {
        HasOS2 = true;
        XAvgCharWidth = S16(Os2, 2);
        WeightClass = U16(Os2, 4);
        FsType = U16(Os2, 8);
        SubXSize = S16(Os2, 10);
        SubYSize = S16(Os2, 12);
        SubXOffset = S16(Os2, 14);
        SubYOffset = S16(Os2, 16);
        SupXSize = S16(Os2, 18);
        SupYSize = S16(Os2, 20);
        SupXOffset = S16(Os2, 22);
        SupYOffset = S16(Os2, 24);
        StrikeoutSize = S16(Os2, 26);
        StrikeoutPosition = S16(Os2, 28);
        FamilyClass = S16(Os2, 30);
        for (int I = 0; I < 10; ++I)
            Panose[I] = U8(Os2, 32 + I);
        FsSelection = U16(Os2, 62);
        FirstCharIndex = U16(Os2, 64);
        LastCharIndex = U16(Os2, 66);
        TypoAscender = S16(Os2, 68);
        TypoDescender = S16(Os2, 70);
        TypoLineGap = S16(Os2, 72);
        WinAscent = U16(Os2, 74);
        WinDescent = U16(Os2, 76);
        if (Os2.size() >= 86)
            CodePageRange1 = U32(Os2, 78);
        if (Os2.size() >= 90) {
            XHeight = S16(Os2, 86);
            CapHeight = S16(Os2, 88);
        }
    }
    if (WinAscent + WinDescent <= 0) {
        // Without OS/2 the horizontal header gives the cell.
        WinAscent = std::max(0, HheaAscender);
        // The header's descender is negative below the baseline, while WinDescent counts downwards
        // as positive: -410 becomes 410.
        WinDescent = std::max(0, -HheaDescender);
        if (WinAscent + WinDescent <= 0) {
            // Last resort, four fifths above the baseline and one below: an em of 2048 gives 1638
            // and 409.
            WinAscent = UnitsPerEm * 4 / 5;
            WinDescent = UnitsPerEm / 5;
        }
    }
    if (XAvgCharWidth <= 0)
        XAvgCharWidth = UnitsPerEm / 2;
    if (WeightClass <= 0 || WeightClass > 1000)
        WeightClass = 400;

    const QByteArray Post = Font.fontTable("post");
    if (Post.size() >= 16) {
        // A signed 16.16 fixed-point number: 0xFFF40000 is -12.0 degrees.
        ItalicAngle = double(int32_t(U32(Post, 4))) / 65536.0;
        UnderlinePosition = S16(Post, 8);
        UnderlineThickness = S16(Post, 10);
        FixedPitch = U32(Post, 12) != 0;
    }

    Hmtx = Font.fontTable("hmtx");
    Loca = Font.fontTable("loca");
    Glyf = Font.fontTable("glyf");
    // Fonts whose outlines are not in TrueType form lack these tables; Contours then reports no
    // contours and CubicPath is the way to the shape.
    HasGlyf = !Glyf.isEmpty() && !Loca.isEmpty();
    // Needs NumGlyphs, which drops mappings to glyphs the font does not have and sizes
    // GlyphToChars.
    ParseCmap(Font.fontTable("cmap"));
    ParseKern(Font.fontTable("kern"));

    FamilyName = Font.familyName();
    StyleName = Font.styleName();
    FullName = StyleName.isEmpty() ? FamilyName : FamilyName + QLatin1Char(' ') + StyleName;
    Raw = Font;
    // With one pixel per font unit, the paths Qt returns are already in font units.
    Raw.setPixelSize(UnitsPerEm);
    Valid = true;
    return true;
}

void TGdiFontFace::ParseCmap(const QByteArray& Cmap)
{
    const int Count = U16(Cmap, 2);
    // Preference: full Unicode (3,10), BMP Unicode (3,1), symbol (3,0), then Unicode platform, Mac Roman.
    int Best = -1;
    uint32_t BestOffset = 0;
    // Encoding records of 8 bytes follow a 4-byte header; a record that would run past the table
    // ends the search.
    for (int I = 0; I < Count && 4 + 8 * I + 8 <= Cmap.size(); ++I) {
        const int Platform = U16(Cmap, 4 + 8 * I);
        const int Encoding = U16(Cmap, 6 + 8 * I);
        const uint32_t Offset = U32(Cmap, 8 + 8 * I);
        int Rank = -1;
        if (Platform == 3 && Encoding == 10)
            Rank = 5;
        else if (Platform == 3 && Encoding == 1)
            Rank = 4;
        else if (Platform == 3 && Encoding == 0)
            Rank = 3;
        else if (Platform == 0)
            Rank = 2;
        else if (Platform == 1 && Encoding == 0)
            Rank = 1;
        // The first of two equally ranked subtables wins. One in a format not read here is passed
        // over, so a lower rank can still be chosen.
        if (Rank > Best && Offset < uint32_t(Cmap.size())) {
            const int Format = U16(Cmap, Offset);
            if (Format == 0 || Format == 4 || Format == 12) {
                Best = Rank;
                BestOffset = Offset;
                // Set anew with each better candidate, so a symbol subtable found first does not
                // leave the flag on when a Unicode one replaces it.
                Symbol = Rank == 3;
            }
        }
    }
    if (Best < 0)
        return;
    const qsizetype Base = BestOffset;
    const int Format = U16(Cmap, Base);
    auto Add = [this](uint32_t Ch, uint32_t Glyph) {
        // Glyph 0 is the missing glyph and needs no entry, as GlyphOf answers 0 for unknown
        // characters. With emplace the first mapping of a character stays.
        if (Glyph != 0 && Glyph < 65536 && (NumGlyphs == 0 || int(Glyph) < NumGlyphs))
            CharToGlyph.emplace(Ch, uint16_t(Glyph));
    };
    if (Format == 0) {
        for (int C = 0; C < 256; ++C)
            Add(uint32_t(C), U8(Cmap, Base + 6 + C));
    } else if (Format == 4) {
        // The table stores twice the segment count. Four parallel arrays follow, with a padding
        // word after the first: for 3 segments Ends is at Base + 14, Starts at + 22, Deltas at +
        // 28 and RangeOffsets at + 34.
        const int SegCount = U16(Cmap, Base + 6) / 2;
        const qsizetype Ends = Base + 14;
        const qsizetype Starts = Ends + 2 * SegCount + 2;
        const qsizetype Deltas = Starts + 2 * SegCount;
        const qsizetype RangeOffsets = Deltas + 2 * SegCount;
        if (RangeOffsets + 2 * SegCount > Cmap.size())
            return;
        for (int S = 0; S < SegCount; ++S) {
            const uint32_t End = U16(Cmap, Ends + 2 * S);
            const uint32_t Start = U16(Cmap, Starts + 2 * S);
            const uint16_t Delta = U16(Cmap, Deltas + 2 * S);
            const uint16_t RangeOffset = U16(Cmap, RangeOffsets + 2 * S);
            if (Start > End)
                continue;
            // 0xFFFF closes the segment list and is not a character.
            for (uint32_t C = Start; C <= End && C != 0xFFFF; ++C) {
                uint32_t G;
                if (RangeOffset == 0) {
                    // The sum wraps at 65536, which lets Delta act as a negative number: character
                    // 65 with delta 65507 gives glyph 36.
                    G = uint16_t(C + Delta);
                } else {
                    // The offset counts from the place of this segment's own entry in the
                    // RangeOffsets array, not from the start of the table.
                    const qsizetype At = RangeOffsets + 2 * S + RangeOffset + 2 * (C - Start);
                    if (At + 2 > Cmap.size())
                        break;
                    G = U16(Cmap, At);
                    // 0 still means a missing glyph here; adding the delta would turn it into a
                    // real one.
                    if (G != 0)
                        G = uint16_t(G + Delta);
                }
                Add(C, G);
            }
        }
    } else if (Format == 12) {
        const uint32_t Groups = U32(Cmap, Base + 12);
        const qsizetype Available = (Cmap.size() - (Base + 16)) / 12;
        // The group count is cut to the number of 12-byte groups the table has room for after its
        // 16-byte header.
        const uint32_t N = uint32_t(std::min<qsizetype>(Groups, std::max<qsizetype>(0, Available)));
        size_t Budget = 1u << 21; // characters taken at most: no font maps more
        for (uint32_t I = 0; I < N && Budget > 0; ++I) {
            const qsizetype At = Base + 16 + 12 * qsizetype(I);
            const uint32_t Start = U32(Cmap, At);
            // Capped at the last Unicode code point, which also keeps ++C below from wrapping
            // round when the table gives 0xFFFFFFFF.
            const uint32_t End = std::min<uint32_t>(U32(Cmap, At + 4), 0x10FFFF);
            const uint32_t Glyph = U32(Cmap, At + 8);
            for (uint32_t C = Start; C <= End && Budget > 0; ++C, --Budget)
                Add(C, Glyph + (C - Start));
        }
    }
    // The reverse table, from a glyph to its 16-bit characters. Characters above 0xFFFF do not fit
    // and are left out, though GlyphOf still finds them.
    GlyphToChars.assign(size_t(std::max(NumGlyphs, 1)), {});
    for (const auto& [Ch, Glyph] : CharToGlyph) {
        if (Ch > 0xFFFF || Glyph >= GlyphToChars.size())
            continue;
        // Symbol fonts are addressed by their single-byte codes.
        const char16_t Code = (Symbol && Ch >= 0xF000 && Ch <= 0xF0FF) ? char16_t(Ch - 0xF000) : char16_t(Ch);
        GlyphToChars[Glyph].push_back(Code);
    }
    // Sorted after the symbol codes were moved down: 0xF041 was stored as 0x41 and may now belong
    // before its neighbours.
    for (auto& Chars : GlyphToChars)
        std::sort(Chars.begin(), Chars.end());
}

void TGdiFontFace::ParseKern(const QByteArray& Kern)
{
    if (Kern.size() < 4)
        return;
    // 64 subtables of 65,535 pairs of the same glyphs add up beyond 32 bits
    std::map<std::pair<uint16_t, uint16_t>, int64_t> Sum;
    // The two layouts differ in header size, in the width of the length field and in the meaning
    // of the coverage bits: a set 0x8000 marks vertical kerning in one, a set 1 marks horizontal
    // kerning in the other.
    const bool Apple = U16(Kern, 0) == 1; // version 1.0 as a 32-bit fixed number
    const uint32_t Tables = Apple ? U32(Kern, 4) : U16(Kern, 2);
    qsizetype Pos = Apple ? 8 : 4;
    for (uint32_t T = 0; T < Tables && T < 64 && Pos + 6 <= Kern.size(); ++T) {
        uint32_t Length;
        int Format;
        bool Horizontal, Usable, Override = false;
        qsizetype Data;
        if (Apple) {
            Length = U32(Kern, Pos);
            const uint16_t Coverage = U16(Kern, Pos + 4);
            Format = Coverage & 0xFF;
            Horizontal = (Coverage & 0x8000) == 0;
            Usable = (Coverage & 0x6000) == 0; // neither cross-stream nor variation
            Data = Pos + 8;
        } else {
            Length = U16(Kern, Pos + 2);
            const uint16_t Coverage = U16(Kern, Pos + 4);
            Format = Coverage >> 8;
            Horizontal = (Coverage & 1) != 0;
            Usable = (Coverage & 0x06) == 0; // not minimum values, not cross-stream
            Override = (Coverage & 0x08) != 0;
            Data = Pos + 6;
        }
        qsizetype Next = Pos + Length;
        if (Format == 0 && Horizontal && Usable) {
            const uint32_t Pairs = U16(Kern, Data);
            // Pairs take 6 bytes each after an 8-byte search header; a count larger than the table
            // can hold is cut to what is there.
            const qsizetype Available = std::max<qsizetype>(0, (Kern.size() - (Data + 8)) / 6);
            const uint32_t N = uint32_t(std::min<qsizetype>(Pairs, Available));
            for (uint32_t I = 0; I < N; ++I) {
                const qsizetype At = Data + 8 + 6 * qsizetype(I);
                const auto Key = std::make_pair(U16(Kern, At), U16(Kern, At + 2));
                const int Value = S16(Kern, At + 4);
                // An overriding subtable replaces what earlier ones gave for the pair, the others
                // add to it: 30 and then -50 make -20, or just -50 with the override bit.
                if (Override)
                    Sum[Key] = Value;
                else
                    Sum[Key] += Value;
            }
            // The 16-bit length overflows for large subtables; the pair count is what counts.
            Next = std::max<qsizetype>(Next, Data + 8 + 6 * qsizetype(N));
        }
        // A zero length that brings no progress would read the same subtable again until the limit
        // of 64.
        if (Length == 0 && Next <= Pos)
            break;
        Pos = Next;
    }
    KernPairs.reserve(Sum.size());
    // The map's order leaves KernPairs sorted by left glyph, then right glyph, with one entry per
    // pair.
    for (const auto& [Key, Value] : Sum)
        KernPairs.push_back({Key.first, Key.second, int16_t(std::clamp<int64_t>(Value, -32768, 32767))});
}

uint16_t TGdiFontFace::GlyphOf(uint32_t Ch) const
{
    // Symbol fonts usually keep their characters at 0xF000 to 0xF0FF: 0x41 is looked up as 0xF041
    // first, then as 0x41 itself.
    if (Symbol && Ch <= 0xFF) {
        const auto It = CharToGlyph.find(0xF000 | Ch);
        if (It != CharToGlyph.end())
            return It->second;
    }
    const auto It = CharToGlyph.find(Ch);
    return It != CharToGlyph.end() ? It->second : 0;
}

int TGdiFontFace::AdvanceOf(uint16_t Glyph) const
{
    if (NumHMetrics <= 0)
        return UnitsPerEm / 2;
    // Glyphs past the last full record share its advance, as in fixed-pitch fonts: with 3 records,
    // glyph 10 uses record 2 at byte 8. A record is the advance and the left side bearing, 2 bytes
    // each.
    const int Index = std::min<int>(Glyph, NumHMetrics - 1);
    return U16(Hmtx, 4 * qsizetype(Index));
}

namespace {

// Appends the contours of one glyph to Out, calling itself for the parts of a composite. On false
// Out may hold some contours already, and Contours clears them.
bool ReadGlyph(const TGdiFontFace& F, uint16_t Glyph, int Depth, std::vector<TGlyphContour>& Out)
{
    if (Depth > MaxCompositeDepth)
        return false;
    if (F.NumGlyphs > 0 && Glyph >= F.NumGlyphs)
        return false;
    qsizetype Start, End;
    // The short format stores half the offset: 150 stands for byte 300. A glyph ends where the
    // next one starts, hence the entry after it.
    if (F.IndexToLocFormat == 0) {
        Start = qsizetype(U16(F.Loca, 2 * qsizetype(Glyph))) * 2;
        End = qsizetype(U16(F.Loca, 2 * qsizetype(Glyph) + 2)) * 2;
    } else {
        Start = U32(F.Loca, 4 * qsizetype(Glyph));
        End = U32(F.Loca, 4 * qsizetype(Glyph) + 4);
    }
    if (End <= Start)
        return true; // no outline (a space)
    // 10 bytes are the glyph header: the contour count and the bounding box.
    if (End > F.Glyf.size() || End - Start < 10)
        return false;
    const QByteArray& G = F.Glyf;
    const int Contours = S16(G, Start);
    if (Contours >= 0) {
        qsizetype Pos = Start + 10;
        std::vector<int> EndPts(static_cast<size_t>(Contours));
        for (int I = 0; I < Contours; ++I)
            EndPts[size_t(I)] = U16(G, Pos + 2 * I);
        Pos += 2 * qsizetype(Contours);
        // Contours list the index of their last point, so the final entry plus one is the number
        // of points.
        const int Points = Contours > 0 ? EndPts.back() + 1 : 0;
        if (Points > (End - Start) * 2) // each point needs at least half a byte of data
            return false;
        const int InstrLen = U16(G, Pos);
        // Hinting instructions are stepped over.
        Pos += 2 + InstrLen;
        std::vector<uint8_t> Flags(static_cast<size_t>(Points));
        for (int I = 0; I < Points;) {
            if (Pos >= End)
                return false;
            const uint8_t Fl = U8(G, Pos++);
            Flags[size_t(I++)] = Fl;
            if (Fl & 0x08) {
                int Repeat = U8(G, Pos++);
                while (Repeat-- > 0 && I < Points)
                    Flags[size_t(I++)] = Fl;
            }
        }
        std::vector<int> Xs(static_cast<size_t>(Points)), Ys(static_cast<size_t>(Points));
        int V = 0;
        for (int I = 0; I < Points; ++I) {
            const uint8_t Fl = Flags[size_t(I)];
            // Coordinates are differences from the previous point. With 0x02 one byte gives the
            // size and 0x10 the sign; without 0x02, 0x10 means unchanged and takes no data. Flags
            // 0x12, 0x02, 0x10 with bytes 50 and 20 give x = 50, 30, 30.
            if (Fl & 0x02) {
                const int D = U8(G, Pos++);
                V += (Fl & 0x10) ? D : -D;
            } else if (!(Fl & 0x10)) {
                V += S16(G, Pos);
                Pos += 2;
            }
            Xs[size_t(I)] = V;
        }
        // The y values follow after all the x values and start from 0 again, with bits 0x04 and
        // 0x20 in the same roles.
        V = 0;
        for (int I = 0; I < Points; ++I) {
            const uint8_t Fl = Flags[size_t(I)];
            if (Fl & 0x04) {
                const int D = U8(G, Pos++);
                V += (Fl & 0x20) ? D : -D;
            } else if (!(Fl & 0x20)) {
                V += S16(G, Pos);
                Pos += 2;
            }
            Ys[size_t(I)] = V;
        }
        // Checked once for both loops: running past End means that bytes of the next glyph were
        // taken for coordinates.
        if (Pos > End)
            return false;
        int First = 0;
        for (int C = 0; C < Contours; ++C) {
            const int Last = EndPts[size_t(C)];
            // End points have to rise from contour to contour and stay within the points read, or
            // the copy below would leave the vectors.
            if (Last < First || Last >= Points)
                return false;
            TGlyphContour Contour;
            for (int I = First; I <= Last; ++I)
                Contour.push_back({double(Xs[size_t(I)]), double(Ys[size_t(I)]), (Flags[size_t(I)] & 1) != 0});
            // A single point encloses nothing and is dropped.
            if (Contour.size() >= 2)
                Out.push_back(std::move(Contour));
            First = Last + 1;
        }
        return true;
    }
    // A composite glyph: parts placed by offsets and optional scales.
    qsizetype Pos = Start + 10;
    for (int Part = 0; Part < 256; ++Part) {
        if (Pos + 4 > End)
            return false;
        const uint16_t Fl = U16(G, Pos);
        const uint16_t Component = U16(G, Pos + 2);
        Pos += 4;
        double Dx = 0, Dy = 0;
        // Bit 0x0001 selects 16-bit arguments over 8-bit ones, and 0x0002 says they are offsets.
        // Otherwise they are point numbers, which are skipped, and the part gets no offset.
        if (Fl & 0x0001) {
            if (Fl & 0x0002) {
                Dx = S16(G, Pos);
                Dy = S16(G, Pos + 2);
            }
            Pos += 4;
        } else {
            if (Fl & 0x0002) {
                Dx = int8_t(U8(G, Pos));
                Dy = int8_t(U8(G, Pos + 1));
            }
            Pos += 2;
        }
        double A = 1, B = 0, C = 0, D = 1;
        // Signed fixed point with 14 fraction bits: 0x4000 is 1.0 and 0x2000 is 0.5.
        auto F2Dot14 = [&](qsizetype At) { return S16(G, At) / 16384.0; };
        if (Fl & 0x0008) {
            A = D = F2Dot14(Pos);
            Pos += 2;
        } else if (Fl & 0x0040) {
            A = F2Dot14(Pos);
            D = F2Dot14(Pos + 2);
            Pos += 4;
        } else if (Fl & 0x0080) {
            A = F2Dot14(Pos);
            B = F2Dot14(Pos + 2);
            C = F2Dot14(Pos + 4);
            D = F2Dot14(Pos + 6);
            Pos += 8;
        }
        // Collected apart from Out, so that the transform below touches this part and not the ones
        // placed before it.
        std::vector<TGlyphContour> Parts;
        if (!ReadGlyph(F, Component, Depth + 1, Parts))
            return false;
        for (TGlyphContour& Contour : Parts) {
            for (TGlyphPoint& P : Contour) {
                // Copies, as P.X is overwritten before P.Y is worked out. The offset is added
                // after scaling: x = 200 at scale 0.5 with Dx 100 gives 200.
                const double X = P.X, Y = P.Y;
                P.X = A * X + C * Y + Dx;
                P.Y = B * X + D * Y + Dy;
            }
            Out.push_back(std::move(Contour));
        }
        // Bit 0x0020 announces another part.
        if (!(Fl & 0x0020))
            break;
    }
    return true;
}

} // namespace

bool TGdiFontFace::Contours(uint16_t Glyph, std::vector<TGlyphContour>& Out) const
{
    Out.clear();
    // Success with an empty result, just as for a space; HasGlyf tells the two apart.
    if (!HasGlyf)
        return true;
    if (!ReadGlyph(*this, Glyph, 0, Out)) {
        Out.clear();
        return false;
    }
    return true;
}

TThreadRawFont::TThreadRawFont(const QFont& Source, qreal PixelSize) : FSource(Source), FPixelSize(PixelSize)
{
    static std::atomic<size_t> Next{0};
    // Gives each object a slot number of its own for the life of the process. Only uniqueness
    // matters, so relaxed ordering is enough.
    FIndex = Next.fetch_add(1, std::memory_order_relaxed);
}

const QRawFont& TThreadRawFont::Raw() const
{
    // One list per thread, shared by all TThreadRawFont objects and indexed by FIndex. The fonts
    // sit behind pointers, so a reference returned earlier stays good when the list grows, until
    // its thread ends.
    thread_local std::vector<std::unique_ptr<QRawFont>> Own;
    if (FIndex >= Own.size())
        Own.resize(FIndex + 1);
    std::unique_ptr<QRawFont>& Font = Own[FIndex];
    if (!Font) {
        // Each thread's raw font comes from a font of that thread's own with the source's description, one
        // at a time: making a raw font writes the engine it finds into the font, and threads that made theirs
        // from one shared font at once were given a wrong engine now and then, and drew wrong glyphs with it.
        static std::mutex MakeLock;
        const std::lock_guard<std::mutex> Guard(MakeLock);
        QFont Source(FSource.families(), -1, FSource.weight(), FSource.italic());
        if (FSource.pixelSize() > 0)
            Source.setPixelSize(FSource.pixelSize());
        Source.setStyleStrategy(FSource.styleStrategy());
        Source.setHintingPreference(FSource.hintingPreference());
        QRawFont Made = QRawFont::fromFont(Source);
        // An invalid font is stored as well, so it is not tried again on this thread; CubicPath
        // tests isValid before using it.
        if (Made.isValid())
            Made.setPixelSize(FPixelSize);
        Font = std::make_unique<QRawFont>(std::move(Made));
    }
    return *Font;
}

QPainterPath TGdiFontFace::CubicPath(uint16_t Glyph) const
{
    // The calling thread's own font: the face's engine is shared with the font cache of the thread that
    // loaded it, which may be drawing with it now.
    if (Threads) {
        const QRawFont& own = Threads->Raw();
        return own.isValid() ? QTransform(1, 0, 0, -1, 0, 0).map(own.pathForGlyph(Glyph)) : QPainterPath();
    }
    // Reached for a face that was loaded without FindFontFace setting Threads. All callers then
    // share Raw and take turns.
    std::lock_guard<std::mutex> Lock(RawLock);
    if (!Raw.isValid())
        return {};
    // QRawFont gives y downwards at its pixel size (= units per em).
    return QTransform(1, 0, 0, -1, 0, 0).map(Raw.pathForGlyph(Glyph));
}

std::shared_ptr<const TGdiFontFace> FindFontFace(const QString& Family, int Weight, bool Italic)
{
    static std::mutex Lock;
    static std::map<QString, std::shared_ptr<const TGdiFontFace>> Cache;
    // Zero or less asks for normal weight; the rest is held to the 1 to 1000 that QFont accepts.
    Weight = std::clamp(Weight <= 0 ? 400 : Weight, 1, 1000);
    // Lower case lets spellings of one family share an entry: "Sans" at 700 in italic becomes
    // "sans|700|i".
    const QString Key = Family.toLower() + QLatin1Char('|') + QString::number(Weight) +
        (Italic ? QStringLiteral("|i") : QStringLiteral("|n"));
    // Held while the face loads, so two threads asking for the same font do not both build it.
    std::lock_guard<std::mutex> Guard(Lock);
    const auto It = Cache.find(Key);
    if (It != Cache.end())
        return It->second;
    auto Face = std::make_shared<TGdiFontFace>();
    QFont Font(Family.isEmpty() ? QStringLiteral("Liberation Sans") : Family);
    Font.setWeight(QFont::Weight(Weight));
    Font.setItalic(Italic);
    Font.setPixelSize(100);
    Font.setStyleStrategy(QFont::PreferOutline);
    const QRawFont Raw = QRawFont::fromFont(Font);
    if (Raw.isValid() && Face->Load(Raw)) {
        // Any one of the three sources is enough to call the face italic, which avoids slanting an
        // already slanted design.
        const bool FaceItalic = (Face->FsSelection & 1) || (Face->MacStyle & 2) || Raw.style() != QFont::StyleNormal;
        Face->SyntheticItalic = Italic && !FaceItalic;
        // Bold is imitated only when it was asked for and the match is lighter: a request for 700
        // that finds 400 sets it, a request for 500 does not.
        Face->SyntheticBold = Weight >= 600 && Face->WeightClass < 600;
        // Built from the same QFont that was matched, at a pixel size of one em, so CubicPath
        // gives font units on each thread.
        Face->Threads = std::make_shared<const TThreadRawFont>(Font, Face->UnitsPerEm);
    } else {
        // No font at all: a made-up face keeps metrics sensible.
        Face = std::make_shared<TGdiFontFace>();
        Face->FamilyName = Family;
        // Ascent and descent add up to 2048. The header values repeat them, with the descender
        // negative as in a real font.
        Face->WinAscent = 1638;
        Face->WinDescent = 410;
        Face->HheaAscender = 1638;
        Face->HheaDescender = -410;
        Face->XAvgCharWidth = 1024;
        Face->AdvanceWidthMax = 2048;
    }
    // The made-up face is cached too and entries are never removed, so a failed lookup is not
    // repeated while the process runs.
    Cache.emplace(Key, Face);
    return Face;
}
