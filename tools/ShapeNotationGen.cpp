// shape_notation_gen: turns the outline files of shapes/catalogue (*.shapes) into constant records of
// those shapes (shapes/catalogue/NotationTable.h), which one routine turns into outlines. The build runs
// it; its output lives in the build tree only: PARTS sources of about equal size, which compile apart,
// ShapeNotation0.cpp and on, and ShapeNotationIndex.cpp, which lists them.
//
//   shape_notation_gen OUTDIR PARTS FILE.shapes...
//
// A line holds one shape: "id Enumerator | outline | deform | top | right | bottom | left | area".
// The outline is a chain of tokens: M x,y starts it (or jumps), L x,y a line, S x,y a 3-point part on
// its chord, B cx,cy x,y a 3-point part, C ax,ay bx,by x,y a 4-point part. A coordinate is a decimal
// number, written into the builder as the float it denotes, or FValueN/2 or 1-FValueN/2 (N 1 to 4),
// evaluated in double from the outline's value and stored as float, or a decimal plus or minus a
// decimal constant (0.9+0.0552284): the constant is held as a float, the sum taken in double and
// stored as float. Q x,y and D x,y are 4-point parts drawn through their end points, each by its own
// rule (see DrawControls; an outline uses one of the two): on Q, x,y! makes that end a corner, and
// x,y~ on a Q or L end joins a curve and a line smoothly; Dh, Dv and Dc are D parts whose end turns
// horizontally, vertically or as a corner. An outline ends at its start, or with Z where the
// engine's closing line joins its last end to its start. The deform kind is none, horz, vert or both;
// a list is empty or comma-separated part indexes. The area is edges, whole, mids i j, corners x1,y1
// x2,y2, rect x y w h, or hand: the last one makes no builder, only the outline's appender, and a
// hand-written builder sets the text area. An optional ninth field gives the kinds as a run-length
// sequence with the part count ("15: 4C L 4C L 4C L"); the outline must match it.
// An outline "from ID map X,Y" takes the parts of the shape ID in the same order, every point carried
// over by the reflection X,Y, each of them x, y, 1-x or 1-y. A literal coordinate's reflection keeps
// its decimals; one with a constant keeps the constant (1-(0.5-k) is 0.5+k). A family member
// "= T N [reversed] [shift s]" is the same with a named transform T of shape N (r90, r180, r270, mx,
// my, md, ma): its part k is the image of part (k + s) mod n of N, or with reversed the image of part
// (s - k) mod n run backwards. Either may take its parts from another derived shape.
//
// Every mistake a file can hold is refused with its file and line: an outline that does not end at
// its start, an index of a part that does not exist, a list that the deform kind does not use, an
// identifier outside 1 to 438 or given twice, kinds that differ from the ninth field, a derived
// outline whose shape is in no file or whose shapes derive from each other in a circle, Q and D parts
// in one outline, a drawn part next to an alter value.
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
    std::string Base, Constant; // Base + Constant (Minus: Base - Constant) when Constant is set
    bool Minus = false;
};

struct Point {
    Coord X, Y;
};

struct PartEntry {
    char Kind;        // L S B C
    char Drawn = 0;   // Q or D: a 4-point part whose control points come from that drawing rule
    char EndMark = 0; // Q: ! a corner, ~ (also on L) joins a line smoothly; D: h, v or c
    Point Start;
    std::vector<Point> Controls;
    Point End;
};

// A derived outline: the parts of shape Base, each point carried over by MapX,MapY (each x, y, 1-x
// or 1-y), in the order Shift and Reversed give.
struct Derivation {
    int Base = 0; // 0: the outline is written out
    std::string MapX, MapY;
    bool Reversed = false;
    int Shift = 0;
};

struct Shape {
    int Id = 0;
    Derivation From;
    std::string Kinds;
    std::string Enum;
    std::vector<PartEntry> Parts;
    std::string Deform;
    std::vector<int> Lists[4];
    std::string Area;
    std::string Where;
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
    const size_t op = S.find_first_of("+-", 1);
    if (op != std::string::npos && IsNumber(S.substr(0, op)) && IsNumber(S.substr(op + 1))) {
        c.Base = S.substr(0, op);
        c.Constant = S.substr(op + 1);
        c.Minus = S[op] == '-';
        return c;
    }
    Fail(Where, "not a coordinate: " + S);
}

double Evaluate(const Coord& C)
{
    if (!C.Constant.empty()) {
        const double k = double(float(std::strtod(C.Constant.c_str(), nullptr)));
        const double b = std::strtod(C.Base.c_str(), nullptr);
        return double(float(C.Minus ? b - k : b + k));
    }
    return double(float(std::strtod(C.Text.c_str(), nullptr)));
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
        return Evaluate(a) == Evaluate(b);
    };
    return same(A.X, B.X) && same(A.Y, B.Y);
}

struct Vec {
    double X, Y;
};

Vec Value(const std::string& Where, const Point& P)
{
    if (P.X.Value || P.Y.Value)
        Fail(Where, "a drawn part takes no alter value at its ends or neighbours: " + P.X.Text + "," + P.Y.Text);
    return Vec{Evaluate(P.X), Evaluate(P.Y)};
}

Vec Unit(Vec V)
{
    const double n = std::hypot(V.X, V.Y);
    return n > 0 ? Vec{V.X / n, V.Y / n} : Vec{0, 0};
}

// A drawn control point keeps three decimals, like the written ones.
Coord Literal(double V)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", V);
    std::string t = buf;
    while (t.back() == '0')
        t.pop_back();
    if (t.back() == '.')
        t.pop_back();
    if (t == "-0")
        t = "0";
    Coord c;
    c.Text = t;
    return c;
}

// The tangent of the Q rule at the joint after part I, pointing forwards; Chord where the joint is a
// corner. Where two 4-point parts meet in a smooth joint, the tangent runs parallel to the line from
// the previous part's start to the next part's end (or continues a written part's control point); at
// a line, at a chain break or at an end written with ! the joint is a corner; an end written with ~
// joins a line smoothly, the curve's tangent continuing the line. A smooth joint on a side of the
// unit square takes that side as its tangent, so the curve does not cross it.
Vec QTangent(const std::string& Where, const std::vector<PartEntry>& Parts, size_t I, Vec Chord)
{
    const PartEntry& a = Parts[I];
    const PartEntry& b = Parts[(I + 1) % Parts.size()];
    if (!SamePoint(a.End, b.Start) || (a.Drawn && a.EndMark == '!'))
        return Chord;
    if (a.EndMark == '~' && (a.Kind == 'L' || b.Kind == 'L')) {
        const PartEntry& line = a.Kind == 'L' ? a : b;
        const Vec s = Value(Where, line.Start), e = Value(Where, line.End);
        const Vec t = Unit(Vec{e.X - s.X, e.Y - s.Y});
        return t.X != 0 || t.Y != 0 ? t : Chord;
    }
    if (a.Kind != 'C' || b.Kind != 'C' || (!a.Drawn && !b.Drawn))
        return Chord;
    const Vec p = Value(Where, a.End);
    Vec t;
    if (!a.Drawn) {
        const Vec c = Value(Where, a.Controls[1]);
        t = Unit(Vec{p.X - c.X, p.Y - c.Y});
    } else if (!b.Drawn) {
        const Vec c = Value(Where, b.Controls[0]);
        t = Unit(Vec{c.X - p.X, c.Y - p.Y});
    } else {
        const Vec s = Value(Where, a.Start), e = Value(Where, b.End);
        t = Unit(Vec{e.X - s.X, e.Y - s.Y});
    }
    if (p.X <= 0 || p.X >= 1)
        t = Vec{0, t.Y < 0 ? -1.0 : 1.0};
    else if (p.Y <= 0 || p.Y >= 1)
        t = Vec{t.X < 0 ? -1.0 : 1.0, 0};
    return t.X != 0 || t.Y != 0 ? t : Chord;
}

// The tangent of the D rule at the joint after part I: from the end point before the joint to the one
// after it (a D end without mark), or along the horizontal (h) or vertical (v) in that direction; a
// joint marked c, one where a part of another kind ends or a chain break is a corner, whose tangent
// runs along Chord.
Vec DTangent(const std::string& Where, const std::vector<PartEntry>& Parts, size_t I, Vec Chord)
{
    const PartEntry& a = Parts[I];
    const PartEntry& b = Parts[(I + 1) % Parts.size()];
    if (!a.Drawn || a.EndMark == 'c' || !SamePoint(a.End, b.Start))
        return Chord;
    const Vec before = Value(Where, a.Start), after = Value(Where, b.End);
    Vec d{after.X - before.X, after.Y - before.Y};
    if (a.EndMark == 'h')
        d = Vec{d.X >= 0 ? 1.0 : -1.0, 0};
    else if (a.EndMark == 'v')
        d = Vec{0, d.Y >= 0 ? 1.0 : -1.0};
    return Unit(d);
}

// The control points of the drawn parts: each lies on the tangent at its own end, a third of the
// chord away; a D part's control points are kept inside the unit square.
void DrawControls(const std::string& Where, std::vector<PartEntry>& Parts)
{
    const size_t n = Parts.size();
    char rule = 0;
    for (const PartEntry& p : Parts) {
        if (p.Drawn && rule && p.Drawn != rule)
            Fail(Where, "an outline draws its parts by one rule, Q or D");
        if (p.Drawn)
            rule = p.Drawn;
    }
    const auto tangent = rule == 'D' ? DTangent : QTangent;
    for (size_t i = 0; i < n; ++i) {
        PartEntry& p = Parts[i];
        if (!p.Drawn)
            continue;
        const Vec a = Value(Where, p.Start), b = Value(Where, p.End);
        const double third = std::hypot(b.X - a.X, b.Y - a.Y) / 3;
        const Vec chord = Unit(Vec{b.X - a.X, b.Y - a.Y});
        const Vec t0 = tangent(Where, Parts, (i + n - 1) % n, chord);
        const Vec t1 = tangent(Where, Parts, i, chord);
        const auto at = [&](double C) { return Literal(rule == 'D' ? std::clamp(C, 0.0, 1.0) : C); };
        p.Controls = {Point{at(a.X + t0.X * third), at(a.Y + t0.Y * third)},
                      Point{at(b.X - t1.X * third), at(b.Y - t1.Y * third)}};
    }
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
    bool open = false;
    if (!tokens.empty() && tokens.back() == "Z") {
        open = true;
        tokens.pop_back();
    }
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
        if ((op == "L" || op == "Q") && i < tokens.size() && !tokens[i].empty() && tokens[i].back() == '~') {
            p.EndMark = '~';
            tokens[i].pop_back();
        }
        if (op == "L" || op == "S") {
            p.Kind = op[0];
        } else if (op == "B") {
            p.Kind = 'B';
            p.Controls.push_back(next());
        } else if (op == "C") {
            p.Kind = 'C';
            p.Controls.push_back(next());
            p.Controls.push_back(next());
        } else if (op == "Q") {
            p.Kind = 'C';
            p.Drawn = 'Q';
            if (i < tokens.size() && !tokens[i].empty() && tokens[i].back() == '!') {
                p.EndMark = '!';
                tokens[i].pop_back();
            }
        } else if (op == "D" || op == "Dh" || op == "Dv" || op == "Dc") {
            p.Kind = 'C';
            p.Drawn = 'D';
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
    if (!open && !SamePoint(parts.back().End, first))
        Fail(Where, "the outline does not end at its start");
    DrawControls(Where, parts);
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

// A coordinate as its record: {literal, 0}, or {0, N} for FValueN/2 and {0, -N} for 1-FValueN/2.
std::string Record(const Coord& C)
{
    if (C.Value)
        return "{0, " + std::string(C.FromOne ? "-" : "") + std::to_string(C.Value) + "}";
    if (!C.Constant.empty()) {
        std::string k = C.Constant;
        if (k.find('.') == std::string::npos)
            k += ".0";
        return "{float(" + C.Base + std::string(C.Minus ? " - " : " + ") + "double(" + k + "f)), 0}";
    }
    std::string t = C.Text;
    if (t.find('.') == std::string::npos)
        t += ".0";
    return "{" + t + "f, 0}";
}

std::string Literal(const std::string& Where, const std::string& S)
{
    if (!IsNumber(S))
        Fail(Where, "not a number: " + S);
    Coord c;
    c.Text = S;
    return Record(c);
}

// One shape as its point table and record; the record goes to Records, the table to Out.
void Emit(std::ostream& Out, std::ostream& Records, const Shape& S)
{
    Out << "// " << S.Where << "\n";
    Out << "constexpr TNotationCoord GPoints" << S.Id << "[] = {";
    std::string kinds;
    int n = 0;
    const auto point = [&](const Point& P) {
        Out << (n++ % 4 ? " " : "\n    ") << Record(P.X) << ", " << Record(P.Y) << ",";
    };
    for (const PartEntry& p : S.Parts) {
        kinds += p.Kind;
        point(p.Start);
        for (const Point& c : p.Controls)
            point(c);
        point(p.End);
    }
    Out << "\n};\n";
    bool lists = false;
    for (int e = 0; e < 4; ++e)
        lists = lists || !S.Lists[e].empty();
    if (lists) {
        Out << "constexpr int16_t GLists" << S.Id << "[] = {";
        bool first = true;
        for (int e = 0; e < 4; ++e)
            for (int k : S.Lists[e]) {
                Out << (first ? "" : ", ") << k;
                first = false;
            }
        Out << "};\n";
    }
    Out << "\n";
    static const std::map<std::string, std::string> deform = {
        {"none", "edkNone"}, {"horz", "edkHorz"}, {"vert", "edkVert"}, {"both", "edkBoth"}};
    std::istringstream area(S.Area);
    std::string how;
    area >> how;
    std::string kind = "enaNone", args = "{}";
    if (how == "edges") {
        kind = "enaEdges";
    } else if (how == "mids") {
        int a = -1, b = -1;
        area >> a >> b;
        if (a < 0 || b < 0 || a >= int(S.Parts.size()) || b >= int(S.Parts.size()))
            Fail(S.Where, "mids names a part that does not exist");
        kind = "enaMids";
        args = "{{" + std::to_string(a) + ".0f, 0}, {" + std::to_string(b) + ".0f, 0}}";
    } else if (how == "corners") {
        std::string p1, p2;
        area >> p1 >> p2;
        const Point a = ParsePoint(S.Where, p1), b = ParsePoint(S.Where, p2);
        kind = "enaCorners";
        args = "{" + Record(a.X) + ", " + Record(a.Y) + ", " + Record(b.X) + ", " + Record(b.Y) + "}";
    } else if (how == "rect") {
        std::string x, y, w, h;
        area >> x >> y >> w >> h;
        kind = "enaRect";
        args = "{" + Literal(S.Where, x) + ", " + Literal(S.Where, y) + ", " + Literal(S.Where, w) + ", " +
               Literal(S.Where, h) + "}";
    } else if (how != "whole" && how != "hand") {
        Fail(S.Where, "unknown text area " + S.Area);
    }
    Records << "    {" << S.Id << ", " << (S.Area == "hand" ? "false" : "true") << ", " << deform.at(S.Deform) << ", "
            << kind << ", \"" << kinds << "\", GPoints" << S.Id << ", " << (lists ? "GLists" + std::to_string(S.Id) : "nullptr")
            << ", {" << S.Lists[0].size() << ", " << S.Lists[1].size() << ", " << S.Lists[2].size() << ", "
            << S.Lists[3].size() << "}, " << args << "},\n";
}

void CheckKinds(const std::string& Where, const std::vector<PartEntry>& Parts, const std::string& Sequence);

void CheckLists(const Shape& S)
{
    for (int e = 0; e < 4; ++e)
        for (int k : S.Lists[e])
            if (k < 0 || k >= int(S.Parts.size()))
                Fail(S.Where, "an edge list names part " + std::to_string(k) + ", which does not exist");
}

// 1 - C at the decimals written: 1-0.362 is 0.638, not the float difference.
Coord Reflected(const std::string& Where, const Coord& C)
{
    if (C.Value)
        Fail(Where, "a reflected outline cannot carry an alter value");
    Coord r = C;
    const auto decimals = [](const std::string& t) {
        const size_t dot = t.find('.');
        return dot == std::string::npos ? 0 : int(t.size() - dot - 1);
    };
    const auto oneMinus = [&](const std::string& t) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", decimals(t), 1 - std::strtod(t.c_str(), nullptr));
        std::string out = buf;
        if (out.find('.') != std::string::npos) {
            while (out.back() == '0')
                out.pop_back();
            if (out.back() == '.')
                out.pop_back();
        }
        return out == "-0" ? std::string("0") : out;
    };
    if (!C.Constant.empty()) {
        r.Base = oneMinus(C.Base);
        r.Minus = !C.Minus;
        r.Text = r.Base + (r.Minus ? "-" : "+") + r.Constant;
    } else {
        r.Text = oneMinus(C.Text);
    }
    return r;
}

// The parts of a derived shape from those of its base, which is resolved first.
void Derive(std::vector<Shape>& Shapes, size_t Index, std::set<int>& Busy)
{
    Shape& s = Shapes[Index];
    const Derivation d = s.From;
    if (!d.Base)
        return;
    if (!Busy.insert(s.Id).second)
        Fail(s.Where, "the derived outlines name each other in a circle");
    const auto base = std::find_if(Shapes.begin(), Shapes.end(), [&](const Shape& o) { return o.Id == d.Base; });
    if (base == Shapes.end())
        Fail(s.Where, "shape " + std::to_string(d.Base) + " is in no outline file");
    Derive(Shapes, size_t(base - Shapes.begin()), Busy);
    const auto map = [&](const Point& P) {
        const auto coord = [&](const std::string& E) {
            const Coord& c = E.back() == 'x' ? P.X : P.Y;
            return E.size() == 1 ? c : Reflected(s.Where, c);
        };
        return Point{coord(d.MapX), coord(d.MapY)};
    };
    const std::vector<PartEntry>& from = base->Parts;
    const int n = int(from.size());
    std::vector<PartEntry> parts;
    for (int k = 0; k < n; ++k) {
        const int at = d.Reversed ? ((d.Shift - k) % n + n) % n : ((k + d.Shift) % n + n) % n;
        const PartEntry& b = from[size_t(at)];
        PartEntry p = b;
        p.Start = map(d.Reversed ? b.End : b.Start);
        p.End = map(d.Reversed ? b.Start : b.End);
        p.Controls.clear();
        for (const Point& c : b.Controls)
            p.Controls.push_back(map(c));
        if (d.Reversed)
            std::reverse(p.Controls.begin(), p.Controls.end());
        parts.push_back(p);
    }
    s.Parts = parts;
    s.From = Derivation{};
    CheckLists(s);
    if (!s.Kinds.empty())
        CheckKinds(s.Where, s.Parts, s.Kinds);
}

// A family member "= T N [reversed] [shift s]": the transform T as the reflection it makes.
Derivation ParseMember(const std::string& Where, const std::string& S)
{
    static const std::map<std::string, std::pair<const char*, const char*>> transforms = {
        {"r90", {"1-y", "x"}}, {"r180", {"1-x", "1-y"}}, {"r270", {"y", "1-x"}}, {"mx", {"1-x", "y"}},
        {"my", {"x", "1-y"}},  {"md", {"y", "x"}},       {"ma", {"1-y", "1-x"}}};
    std::istringstream in(S);
    std::string eq, t;
    Derivation d;
    in >> eq >> t >> d.Base;
    if (eq != "=" || !in || d.Base < 1)
        Fail(Where, "a member reads = T N [reversed] [shift s]");
    const auto known = transforms.find(t);
    if (known == transforms.end())
        Fail(Where, "unknown transform " + t);
    d.MapX = known->second.first;
    d.MapY = known->second.second;
    for (std::string w; in >> w;) {
        if (w == "reversed")
            d.Reversed = true;
        else if (w == "shift" && (in >> d.Shift))
            continue;
        else
            Fail(Where, "a member reads = T N [reversed] [shift s]");
    }
    return d;
}

// The kinds as the outline holds them against a run-length sequence "count: 2C L 3C": a number
// before a letter repeats it; L is a line, C a 4-point part.
void CheckKinds(const std::string& Where, const std::vector<PartEntry>& Parts, const std::string& Sequence)
{
    const size_t colon = Sequence.find(':');
    if (colon == std::string::npos || !IsNumber(Trim(Sequence.substr(0, colon))))
        Fail(Where, "the kinds field is not \"count: sequence\"");
    const size_t count = size_t(std::atoi(Trim(Sequence.substr(0, colon)).c_str()));
    std::string kinds;
    std::istringstream in(Sequence.substr(colon + 1));
    for (std::string run; in >> run;) {
        const char kind = run.back();
        if (kind != 'L' && kind != 'C')
            Fail(Where, "unknown kind in " + run);
        const std::string n = run.substr(0, run.size() - 1);
        if (!n.empty() && !IsNumber(n))
            Fail(Where, "not a run length: " + run);
        kinds.append(n.empty() ? 1 : size_t(std::atoi(n.c_str())), kind);
    }
    if (kinds.size() != count)
        Fail(Where, "the kinds field counts " + std::to_string(kinds.size()) + " parts, not " + std::to_string(count));
    std::string actual;
    for (const PartEntry& p : Parts)
        actual += p.Kind;
    if (actual != kinds)
        Fail(Where, "the outline's kinds " + actual + " differ from " + kinds);
}

Shape ParseLine(const std::string& Where, const std::string& Line)
{
    const std::vector<std::string> f = Split(Line, '|');
    if (f.size() != 8 && f.size() != 9)
        Fail(Where, "a shape line has eight fields separated by |, or nine with the kinds");
    Shape s;
    s.Where = Where;
    std::istringstream head(f[0]);
    if (!(head >> s.Id >> s.Enum) || s.Id < 1 || s.Id > 438)
        Fail(Where, "the line does not start with an identifier from 1 to 438 and a name");
    std::istringstream outline(f[1]);
    std::string word;
    if (outline >> word && word == "from") {
        std::string map, xy;
        if (!(outline >> s.From.Base >> map >> xy) || map != "map" || s.From.Base < 1)
            Fail(Where, "a reflected outline reads \"from ID map X,Y\"");
        const std::vector<std::string> m = Split(xy, ',');
        const auto valid = [](const std::string& e) { return e == "x" || e == "y" || e == "1-x" || e == "1-y"; };
        if (m.size() != 2 || !valid(m[0]) || !valid(m[1]) || (m[0].back() == m[1].back()))
            Fail(Where, "not a reflection: " + xy);
        s.From.MapX = m[0];
        s.From.MapY = m[1];
    } else if (word == "=") {
        s.From = ParseMember(Where, Trim(f[1]));
    } else {
        s.Parts = ParseOutline(Where, f[1]);
    }
    s.Deform = Trim(f[2]);
    if (s.Deform != "none" && s.Deform != "horz" && s.Deform != "vert" && s.Deform != "both")
        Fail(Where, "unknown deform kind " + s.Deform);
    for (int e = 0; e < 4; ++e)
        s.Lists[e] = ParseList(Where, f[3 + e]);
    if (!s.From.Base)
        CheckLists(s);
    // The lists a deform kind uses: top and bottom with horz, right and left with vert, all with both.
    const bool usesH = s.Deform == "horz" || s.Deform == "both";
    const bool usesV = s.Deform == "vert" || s.Deform == "both";
    const bool used[4] = {usesH, usesV, usesH, usesV};
    for (int e = 0; e < 4; ++e)
        if (used[e] != !s.Lists[e].empty())
            Fail(Where, "the edge lists do not match the deform kind");
    s.Area = Trim(f[7]);
    if (f.size() == 9)
        s.Kinds = f[8];
    if (!s.Kinds.empty() && !s.From.Base)
        CheckKinds(Where, s.Parts, s.Kinds);
    return s;
}

// Writes a file only when its text changed, so that an unchanged part is not compiled again.
void Write(const std::string& Path, const std::string& Text)
{
    {
        std::ifstream in(Path, std::ios::binary);
        std::ostringstream old;
        old << in.rdbuf();
        if (in && old.str() == Text)
            return;
    }
    std::ofstream o(Path, std::ios::binary);
    o << Text;
    if (!o)
        Fail(Path, "cannot be written");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::atoi(argv[2]) < 1) {
        std::cerr << "usage: shape_notation_gen OUTDIR PARTS FILE.shapes...\n";
        return 2;
    }
    const std::string outDir = argv[1];
    const int parts = std::atoi(argv[2]);
    std::vector<Shape> shapes;
    std::set<int> ids;
    for (int a = 3; a < argc; ++a) {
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
        Derive(shapes, i, busy);
    }
    // The shapes of whole files go to the parts in turn, each part taking files until it holds its
    // share of the points, so that the parts compile in about the same time.
    size_t points = 0;
    for (const Shape& s : shapes)
        points += s.Parts.size();
    const size_t partCount = static_cast<size_t>(parts);
    std::vector<std::ostringstream> tables(partCount), records(partCount);
    std::vector<int> counts(partCount);
    size_t done = 0, part = 0;
    std::string file;
    for (const Shape& s : shapes) {
        const std::string from = s.Where.substr(0, s.Where.find(':'));
        if (from != file && done * size_t(parts) >= (part + 1) * points && part + 1 < size_t(parts))
            ++part;
        file = from;
        Emit(tables[part], records[part], s);
        ++counts[part];
        done += s.Parts.size();
    }
    const std::string head = "// Written by shape_notation_gen from the outline files of shapes/catalogue. Do not edit.\n"
                             "#include \"shapes/catalogue/NotationTable.h\"\n\n#include \"shapes/ShapeTypes.h\"\n\n";
    for (int k = 0; k < parts; ++k) {
        std::ostringstream out;
        out << head << "namespace {\n\n" << tables[size_t(k)].str() << "constexpr TNotationShape GShapes[] = {\n"
            << records[size_t(k)].str() << "};\n\n} // namespace\n\n"
            << "extern constinit const TNotationShapeList GNotationPart" << k << ";\n"
            << "constinit const TNotationShapeList GNotationPart" << k << "{GShapes, " << counts[size_t(k)] << "};\n";
        Write(outDir + "/ShapeNotation" + std::to_string(k) + ".cpp", out.str());
    }
    std::ostringstream index;
    index << head;
    for (int k = 0; k < parts; ++k)
        index << "extern constinit const TNotationShapeList GNotationPart" << k << ";\n";
    index << "\nconstinit const TNotationShapeList* const GNotationLists[] = {";
    for (int k = 0; k < parts; ++k)
        index << (k ? ", " : "") << "&GNotationPart" << k;
    index << "};\nconst int32_t GNotationListCount = " << parts << ";\n";
    Write(outDir + "/ShapeNotationIndex.cpp", index.str());
    return 0;
}
