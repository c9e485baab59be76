// shape_notation_gen: turns the outline files of shapes/catalogue (*.shapes) into the C++ builders of
// those shapes. The build runs it; its output lives in the build tree only.
//
//   shape_notation_gen OUT.cpp FILE.shapes...
//
// A line holds one shape: "id Enumerator | outline | deform | top | right | bottom | left | area".
// The outline is a chain of tokens: M x,y starts it (or jumps), L x,y a line, S x,y a 3-point part on
// its chord, B cx,cy x,y a 3-point part, C ax,ay bx,by x,y a 4-point part. A coordinate is a decimal
// number, written into the builder as the float it denotes, or FValueN/2 or 1-FValueN/2 (N 1 to 4),
// evaluated in double from the outline's value and stored as float. The deform kind is none, horz,
// vert or both; a list is empty or comma-separated part indexes. The area is edges, whole, mids i j,
// corners x1,y1 x2,y2, rect x y w h, or hand: the last one makes no builder, only the outline's
// appender, and a hand-written builder sets the text area.
//
// Every mistake a file can hold is refused with its file and line: an outline that does not end at
// its start, an index of a part that does not exist, a list that the deform kind does not use, an
// identifier outside 1 to 438 or given twice.
//
// Drawn outlines: D x,y is a 4-point part whose control points the generator places by one rule. The
// tangent at each end runs from the neighbouring point before to the one after (D alone), or along the
// horizontal (Dh) or vertical (Dv) through the end point the letter stands before; Dc marks a corner,
// where the tangent runs along the part's own chord. Ends shared with L, S, B or C parts count as
// corners. Each control point lies a third of the chord from its end, kept inside the unit square and
// rounded to three decimals.
//
// Family members: an outline "= T N [reversed] [shift s]" is the transform T (r90, r180, r270, mx, my,
// md, ma) of shape N: its part k is the image of part (k + s) mod n of N, or with reversed the image of
// part (s - k) mod n run backwards. Each coordinate is 1 - c or c of a literal of N, written exactly.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Coord {
    std::string Text; // a decimal literal, or the formula
    int Value = 0;    // 0 literal, else N of FValueN
    bool FromOne = false;
};

struct Point {
    Coord X, Y;
};

struct PartEntry {
    char Kind; // L S B C, or D for a drawn part until its control points are placed
    Point Start;
    std::vector<Point> Controls;
    Point End;
    char EndMark = 0; // for D: 0 smooth, h, v or c at the end point
};

struct TransformRef {
    std::string T;
    int Base = 0;
    bool Reversed = false;
    int Shift = 0;
};

struct Shape {
    int Id = 0;
    std::string Enum;
    std::vector<PartEntry> Parts;
    std::string Deform;
    std::vector<int> Lists[4];
    std::string Area;
    std::string Where;
    bool IsTransform = false;
    TransformRef Ref;
};

[[noreturn]] void Fail(const std::string& Where, const std::string& What)
{
    std::cerr << Where << ": " << What << "\n";
    std::exit(1);
}

std::string Trim(const std::string& S)
{
    const size_t a = S.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    const size_t b = S.find_last_not_of(" \t\r");
    return S.substr(a, b - a + 1);
}

std::vector<std::string> Split(const std::string& S, char Sep)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : S) {
        if (c == Sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

bool IsNumber(const std::string& S)
{
    if (S.empty())
        return false;
    char* end = nullptr;
    std::strtod(S.c_str(), &end);
    return end && *end == 0;
}

Coord ParseCoord(const std::string& Where, const std::string& S)
{
    Coord c;
    c.Text = S;
    if (IsNumber(S))
        return c;
    std::string rest = S;
    if (rest.rfind("1-", 0) == 0) {
        c.FromOne = true;
        rest = rest.substr(2);
    }
    if (rest.size() == 9 && rest.rfind("FValue", 0) == 0 && rest[6] >= '1' && rest[6] <= '4' &&
        rest.substr(7) == "/2") {
        c.Value = rest[6] - '0';
        return c;
    }
    Fail(Where, "not a coordinate: " + S);
}

Point ParsePoint(const std::string& Where, const std::string& S)
{
    const std::vector<std::string> xy = Split(S, ',');
    if (xy.size() != 2)
        Fail(Where, "not a point: " + S);
    return Point{ParseCoord(Where, xy[0]), ParseCoord(Where, xy[1])};
}

bool SamePoint(const Point& A, const Point& B)
{
    const auto same = [](const Coord& a, const Coord& b) {
        if (a.Value || b.Value)
            return a.Text == b.Text;
        return float(std::strtod(a.Text.c_str(), nullptr)) == float(std::strtod(b.Text.c_str(), nullptr));
    };
    return same(A.X, B.X) && same(A.Y, B.Y);
}

double Num(const std::string& Where, const Coord& C)
{
    if (C.Value)
        Fail(Where, "a drawn or transformed outline takes literal coordinates only: " + C.Text);
    return std::strtod(C.Text.c_str(), nullptr);
}

std::string Decimal(double V)
{
    if (std::abs(V) < 5e-13)
        V = 0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.12g", V);
    return buf;
}

Coord Literal(double V) { return Coord{Decimal(V), 0, false}; }

// The control points of the drawn parts (D), from the neighbouring end points and the marks.
void PlaceDrawnControls(const std::string& Where, std::vector<PartEntry>& Parts)
{
    const size_t n = Parts.size();
    // The mark at the end of part i, which is the start of part i + 1; other kinds make a corner.
    const auto markAt = [&](size_t i) -> char { return Parts[i].Kind == 'D' ? Parts[i].EndMark : 'c'; };
    struct V {
        double X, Y;
    };
    const auto pt = [&](const Point& P) { return V{Num(Where, P.X), Num(Where, P.Y)}; };
    // The unit tangent at the end point of part i (the join of parts i and i + 1), pointing along the
    // outline; Chord is the part's own chord direction for a corner.
    const auto tangent = [&](size_t i, V Chord) -> V {
        const char mark = markAt(i);
        const V before = pt(Parts[i].Start), after = pt(Parts[(i + 1) % n].End);
        V d{after.X - before.X, after.Y - before.Y};
        if (mark == 'c')
            d = Chord;
        else if (mark == 'h')
            d = V{d.X >= 0 ? 1.0 : -1.0, 0};
        else if (mark == 'v')
            d = V{0, d.Y >= 0 ? 1.0 : -1.0};
        const double len = std::hypot(d.X, d.Y);
        return len > 0 ? V{d.X / len, d.Y / len} : V{0, 0};
    };
    const auto inside = [](double C) { return std::min(1.0, std::max(0.0, C)); };
    for (size_t k = 0; k < n; ++k) {
        PartEntry& p = Parts[k];
        if (p.Kind != 'D')
            continue;
        const V a = pt(p.Start), b = pt(p.End);
        const V chord{b.X - a.X, b.Y - a.Y};
        const double third = std::hypot(chord.X, chord.Y) / 3;
        const V ta = tangent((k + n - 1) % n, chord), tb = tangent(k, chord);
        // Drawn points keep three decimals, like the written ones.
        const auto at = [&](double C) { return Literal(std::round(inside(C) * 1000) / 1000); };
        p.Controls = {Point{at(a.X + ta.X * third), at(a.Y + ta.Y * third)},
                      Point{at(b.X - tb.X * third), at(b.Y - tb.Y * third)}};
    }
    // Only now, so that every tangent above saw the drawn parts as drawn.
    for (PartEntry& p : Parts)
        if (p.Kind == 'D')
            p.Kind = 'C';
}

// The image of a literal point under a transform of the unit square, each coordinate c or 1 - c.
Point TransformPoint(const std::string& Where, const std::string& T, const Point& P)
{
    const Coord& x = P.X;
    const Coord& y = P.Y;
    const auto flip = [&](const Coord& C) { return Literal(1 - Num(Where, C)); };
    const auto same = [&](const Coord& C) { return Literal(Num(Where, C)); };
    if (T == "r90")
        return Point{flip(y), same(x)};
    if (T == "r180")
        return Point{flip(x), flip(y)};
    if (T == "r270")
        return Point{same(y), flip(x)};
    if (T == "mx")
        return Point{flip(x), same(y)};
    if (T == "my")
        return Point{same(x), flip(y)};
    if (T == "md")
        return Point{same(y), same(x)};
    if (T == "ma")
        return Point{flip(y), flip(x)};
    Fail(Where, "unknown transform " + T);
}

TransformRef ParseTransform(const std::string& Where, const std::string& S)
{
    std::istringstream in(S);
    std::string eq;
    TransformRef r;
    in >> eq >> r.T >> r.Base;
    if (eq != "=" || !in)
        Fail(Where, "a member reads = T N [reversed] [shift s]");
    for (std::string w; in >> w;) {
        if (w == "reversed")
            r.Reversed = true;
        else if (w == "shift" && (in >> r.Shift))
            continue;
        else
            Fail(Where, "a member reads = T N [reversed] [shift s]");
    }
    return r;
}

// The parts of a member from those of its base, which is resolved first.
void ResolveMember(std::vector<Shape>& Shapes, size_t Index, std::set<int>& Busy)
{
    Shape& s = Shapes[Index];
    if (!s.IsTransform)
        return;
    if (!Busy.insert(s.Id).second)
        Fail(s.Where, "the members name each other in a circle");
    size_t base = Shapes.size();
    for (size_t i = 0; i < Shapes.size(); ++i)
        if (Shapes[i].Id == s.Ref.Base)
            base = i;
    if (base == Shapes.size())
        Fail(s.Where, "the base shape " + std::to_string(s.Ref.Base) + " is in no outline file");
    ResolveMember(Shapes, base, Busy);
    const std::vector<PartEntry>& from = Shapes[base].Parts;
    const int n = int(from.size());
    std::vector<PartEntry> parts;
    for (int k = 0; k < n; ++k) {
        const int at = s.Ref.Reversed ? ((s.Ref.Shift - k) % n + n) % n : ((k + s.Ref.Shift) % n + n) % n;
        const PartEntry& b = from[size_t(at)];
        PartEntry p;
        p.Kind = b.Kind;
        p.Start = TransformPoint(s.Where, s.Ref.T, s.Ref.Reversed ? b.End : b.Start);
        p.End = TransformPoint(s.Where, s.Ref.T, s.Ref.Reversed ? b.Start : b.End);
        for (const Point& c : b.Controls)
            p.Controls.push_back(TransformPoint(s.Where, s.Ref.T, c));
        if (s.Ref.Reversed)
            std::reverse(p.Controls.begin(), p.Controls.end());
        parts.push_back(p);
    }
    s.Parts = parts;
    s.IsTransform = false;
    // The lists are checked against the part count now that it is known.
    for (int e = 0; e < 4; ++e)
        for (int k : s.Lists[e])
            if (k < 0 || k >= n)
                Fail(s.Where, "an edge list names part " + std::to_string(k) + ", which does not exist");
}

std::vector<PartEntry> ParseOutline(const std::string& Where, const std::string& S)
{
    std::istringstream in(S);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;)
        tokens.push_back(t);
    std::vector<PartEntry> parts;
    Point first, cur;
    bool started = false;
    size_t i = 0;
    const auto next = [&]() -> Point {
        if (i >= tokens.size())
            Fail(Where, "the outline ends inside a part");
        return ParsePoint(Where, tokens[i++]);
    };
    while (i < tokens.size()) {
        const std::string op = tokens[i++];
        if (op == "M") {
            cur = next();
            if (!started)
                first = cur;
            started = true;
            continue;
        }
        if (!started)
            Fail(Where, "the outline does not start with M");
        PartEntry p;
        p.Start = cur;
        if (op == "L" || op == "S") {
            p.Kind = op[0];
        } else if (op == "B") {
            p.Kind = 'B';
            p.Controls.push_back(next());
        } else if (op == "C") {
            p.Kind = 'C';
            p.Controls.push_back(next());
            p.Controls.push_back(next());
        } else if (op == "D" || op == "Dh" || op == "Dv" || op == "Dc") {
            p.Kind = 'D';
            p.EndMark = op.size() > 1 ? op[1] : 0;
        } else {
            Fail(Where, "unknown token " + op);
        }
        p.End = next();
        cur = p.End;
        parts.push_back(p);
    }
    if (parts.empty())
        Fail(Where, "the outline has no part");
    if (!SamePoint(parts.back().End, first))
        Fail(Where, "the outline does not end at its start");
    PlaceDrawnControls(Where, parts);
    return parts;
}

std::vector<int> ParseList(const std::string& Where, const std::string& S)
{
    std::vector<int> out;
    const std::string t = Trim(S);
    if (t.empty())
        return out;
    for (const std::string& n : Split(t, ',')) {
        if (!IsNumber(Trim(n)))
            Fail(Where, "not a part index: " + n);
        out.push_back(std::atoi(Trim(n).c_str()));
    }
    return out;
}

std::string Float(const Coord& C)
{
    if (C.Value) {
        const std::string v = "double(O->Value" + std::to_string(C.Value) + "()) / 2";
        return C.FromOne ? "float(1 - " + v + ")" : "float(" + v + ")";
    }
    std::string t = C.Text;
    if (t.find('.') == std::string::npos)
        t += ".0";
    return t + "f";
}

std::string Pt(const Point& P) { return "TGPPointF{" + Float(P.X) + ", " + Float(P.Y) + "}"; }

std::string FloatLiteral(const std::string& Where, const std::string& S)
{
    if (!IsNumber(S))
        Fail(Where, "not a number: " + S);
    return Float(Coord{S, 0, false});
}

void Emit(std::ostream& Out, const Shape& S)
{
    const bool hand = S.Area == "hand";
    Out << "// " << S.Where << "\n";
    Out << "void " << (hand ? "Append" : "Build") << S.Enum << "(TGPExtPolygon* O)\n{\n";
    for (const PartEntry& p : S.Parts) {
        switch (p.Kind) {
        case 'L': Out << "    O->AddLine(" << Pt(p.Start) << ", " << Pt(p.End) << ");\n"; break;
        case 'S':
            Out << "    O->AddPart(std::make_unique<TGPPolyBezier3Part>(" << Pt(p.Start) << ", " << Pt(p.End)
                << ", O));\n";
            break;
        case 'B':
            Out << "    O->AddPart(std::make_unique<TGPPolyBezier3Part>(" << Pt(p.Start) << ", " << Pt(p.Controls[0])
                << ", " << Pt(p.End) << ", O));\n";
            break;
        default:
            Out << "    O->AddPart(std::make_unique<TGPPolyBezier4Part>(" << Pt(p.Start) << ", " << Pt(p.Controls[0])
                << ", " << Pt(p.Controls[1]) << ", " << Pt(p.End) << ", O));\n";
            break;
        }
    }
    static const std::map<std::string, std::string> kinds = {
        {"none", "edkNone"}, {"horz", "edkHorz"}, {"vert", "edkVert"}, {"both", "edkBoth"}};
    if (S.Deform != "none")
        Out << "    O->SetDeformKind(" << kinds.at(S.Deform) << ");\n";
    static const char* setters[4] = {"SetTLParts", "SetRLParts", "SetBLParts", "SetLLParts"};
    for (int e = 0; e < 4; ++e) {
        if (S.Lists[e].empty())
            continue;
        Out << "    O->" << setters[e] << "(TIntegerDynArray{";
        for (size_t k = 0; k < S.Lists[e].size(); ++k)
            Out << (k ? ", " : "") << S.Lists[e][k];
        Out << "});\n";
    }
    std::istringstream area(S.Area);
    std::string how;
    area >> how;
    if (how == "edges") {
        Out << "    O->CalcInnerRectFromEdges();\n";
    } else if (how == "mids") {
        int a = -1, b = -1;
        area >> a >> b;
        if (a < 0 || b < 0 || a >= int(S.Parts.size()) || b >= int(S.Parts.size()))
            Fail(S.Where, "mids names a part that does not exist");
        Out << "    O->SetInnerRectByPartMids(" << a << ", " << b << ");\n";
    } else if (how == "corners") {
        std::string p1, p2;
        area >> p1 >> p2;
        Out << "    O->SetInnerRectByCorners(" << Pt(ParsePoint(S.Where, p1)) << ", " << Pt(ParsePoint(S.Where, p2))
            << ");\n";
    } else if (how == "rect") {
        std::string x, y, w, h;
        area >> x >> y >> w >> h;
        Out << "    O->SetInnerRect(TGPRectF{" << FloatLiteral(S.Where, x) << ", " << FloatLiteral(S.Where, y) << ", "
            << FloatLiteral(S.Where, w) << ", " << FloatLiteral(S.Where, h) << "});\n";
    } else if (how != "whole" && how != "hand") {
        Fail(S.Where, "unknown text area " + S.Area);
    }
    Out << "}\n\n";
}

Shape ParseLine(const std::string& Where, const std::string& Line)
{
    const std::vector<std::string> f = Split(Line, '|');
    if (f.size() != 8)
        Fail(Where, "a shape line has eight fields separated by |");
    Shape s;
    s.Where = Where;
    std::istringstream head(f[0]);
    if (!(head >> s.Id >> s.Enum) || s.Id < 1 || s.Id > 438)
        Fail(Where, "the line does not start with an identifier from 1 to 438 and a name");
    if (Trim(f[1]).rfind("=", 0) == 0) {
        s.IsTransform = true;
        s.Ref = ParseTransform(Where, Trim(f[1]));
    } else {
        s.Parts = ParseOutline(Where, f[1]);
    }
    s.Deform = Trim(f[2]);
    if (s.Deform != "none" && s.Deform != "horz" && s.Deform != "vert" && s.Deform != "both")
        Fail(Where, "unknown deform kind " + s.Deform);
    for (int e = 0; e < 4; ++e) {
        s.Lists[e] = ParseList(Where, f[3 + e]);
        for (int k : s.Lists[e])
            if (!s.IsTransform && (k < 0 || k >= int(s.Parts.size())))
                Fail(Where, "an edge list names part " + std::to_string(k) + ", which does not exist");
    }
    // The lists a deform kind uses: top and bottom with horz, right and left with vert, all with both.
    const bool usesH = s.Deform == "horz" || s.Deform == "both";
    const bool usesV = s.Deform == "vert" || s.Deform == "both";
    const bool used[4] = {usesH, usesV, usesH, usesV};
    for (int e = 0; e < 4; ++e)
        if (used[e] != !s.Lists[e].empty())
            Fail(Where, "the edge lists do not match the deform kind");
    s.Area = Trim(f[7]);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: shape_notation_gen OUT.cpp FILE.shapes...\n";
        return 2;
    }
    std::vector<Shape> shapes;
    std::set<int> ids;
    for (int a = 2; a < argc; ++a) {
        std::ifstream in(argv[a]);
        if (!in)
            Fail(argv[a], "cannot be read");
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string t = Trim(line);
            if (t.empty() || t[0] == '#')
                continue;
            std::string name = argv[a];
            const size_t slash = name.find_last_of('/');
            if (slash != std::string::npos)
                name = name.substr(slash + 1);
            Shape s = ParseLine(name + ":" + std::to_string(n), t);
            if (!ids.insert(s.Id).second)
                Fail(s.Where, "identifier " + std::to_string(s.Id) + " is given twice");
            shapes.push_back(s);
        }
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        std::set<int> busy;
        ResolveMember(shapes, i, busy);
    }
    std::ostringstream out;
    out << "// Written by shape_notation_gen from the outline files of shapes/catalogue. Do not edit.\n"
           "#include \"shapes/catalogue/Catalogue.h\"\n\n"
           "#include \"shapes/ExtPolygon.h\"\n#include \"shapes/ShapeBuilders.h\"\n\n#include <memory>\n\n"
           "namespace {\n\n";
    for (const Shape& s : shapes)
        Emit(out, s);
    out << "const bool GNotationBuildersRegistered = RegisterOutlineBuilders({\n";
    for (const Shape& s : shapes)
        if (s.Area != "hand")
            out << "    {TGPExtShapeForm(" << s.Id << "), Build" << s.Enum << "},\n";
    out << "});\n\n} // namespace\n\n";
    out << "bool NotationBuildersRegistered() { return GNotationBuildersRegistered; }\n\n";
    out << "bool AppendNotationOutline(TGPExtPolygon* O, int32_t Form)\n{\n    switch (Form) {\n";
    for (const Shape& s : shapes)
        out << "    case " << s.Id << ": " << (s.Area == "hand" ? "Append" : "Build") << s.Enum
            << "(O); return true;\n";
    out << "    default: return false;\n    }\n}\n";
    std::ofstream o(argv[1]);
    o << out.str();
    if (!o)
        Fail(argv[1], "cannot be written");
    return 0;
}
