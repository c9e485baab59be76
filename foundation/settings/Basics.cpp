/*
 * Provides stateless helper routines for text, numbers, rectangles, the command line and a few
 * system queries, plus the constant colour table. Number formatting and parsing read
 * FormatSettings() on each call, so results follow its current separators. The rectangle routines
 * add edges in 64 bits and halve them through Div2, while scaled or rotated values go back to
 * integers through RoundToInt. The command-line functions come in pairs: the short form fetches
 * the list from ProgramParams and hands it to the form that does the work. Bad input mostly yields
 * an empty text, zero or a caller's default.
 */
#include "foundation/settings/Basics.h"

#include "platform/rtl/Lists.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <bitset>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>

// The low byte is red and the third byte blue, so 0x0000FF is "Rot" and 0xFF0000 is "Blau". The
// last two entries lie above 0xFFFFFF and are not plain colour triples.
const TColorEntry StandardColors[StandardColorCount] = {
    {0, ""},
    {0x000000, "Schwarz"},
    {0x000080, "Dunkelrot"},
    {0x008000, "Dunkelgrün"},
    {0x008080, "Ocker"},
    {0x800000, "Dunkelblau"},
    {0x800080, "Purpurrot"},
    {0x808000, "Blaugrün"},
    {0x808080, "Grau"},
    {0xC0C0C0, "Hellgrau"},
    {0x0000FF, "Rot"},
    {0x00FF00, "Grün"},
    {0x00FFFF, "Gelb"},
    {0xFF0000, "Blau"},
    {0xFF00FF, "Lila"},
    {0xFFFF00, "Aquamarin"},
    {0xFFFFFF, "Weiß"},
    {0x1FFFFFFF, "Vorgabe"},
    {0xFF000008, "Windows"},
};

namespace {

// Nearest integer, halves to even; values beyond the integer range are pinned to it.
int32_t RoundToInt(double X)
{
    // NaN has to go first: clamp would pass it through, and converting it to an integer is
    // undefined.
    if (std::isnan(X))
        return 0;
    // The inner clamp limits what Round receives, the outer one what the cast receives. 2.5 gives
    // 2 and 3.5 gives 4.
    return int32_t(std::clamp<double>(double(Round(std::clamp<double>(X, INT_MIN, INT_MAX))), INT_MIN, INT_MAX));
}

// The 64-bit parameter lets callers pass the sum of two 32-bit edges without overflow. -3 gives
// -1, where a right shift would give -2.
int32_t Div2(int64_t X) { return int32_t(X / 2); } // truncates toward zero like div

// Code of a hidden character: the value truncated; out-of-range values keep their low bits.
int64_t HiddenCode(float V)
{
    if (!std::isfinite(V))
        return 0;
    // double(INT64_MAX) rounds up to 2^63, which no longer fits in 64 bits; halving both limits
    // keeps the conversion defined.
    return Trunc(std::clamp<double>(V, double(INT64_MIN) / 2, double(INT64_MAX) / 2));
}

} // namespace

// ---------------------------------------------------------------- text

QChar CharAt(const QString& S, int32_t Index)
{
    // Position 0 and positions past the end give the null character, so callers may probe without
    // a length check.
    if (Index <= 0 || Index > S.size())
        return QChar(0);
    return S[Index - 1];
}

bool IsDigitChar(QChar C) { return C.unicode() >= '0' && C.unicode() <= '9'; }

// An empty string counts as digits only, because all_of is true for an empty range.
bool IsDigitsOnly(const QString& S) { return std::all_of(S.begin(), S.end(), IsDigitChar); }

QString IncludeTrailingChar(const QString& S, const QString& T)
{
    if (S.isEmpty())
        return T;
    // Only the last character is compared, so T has to be a single character for the test to
    // match.
    return QStringView(S).right(1) == T ? S : S + T;
}

QString ExcludeTrailingChar(const QString& S, const QString& T)
{
    if (S.isEmpty())
        return QString();
    // At most one character goes: "a//" without "/" becomes "a/".
    return QStringView(S).right(1) == T ? S.left(S.size() - 1) : S;
}

QString StripChars(const QString& S, const QString& Chars)
{
    // Characters above 255 cannot be removed; they add nothing to the set rather than the character
    // that shares their low byte.
    std::bitset<256> Set;
    for (QChar C : Chars)
        if (C.unicode() <= 255)
            Set.set(C.unicode());
    QString Result;
    Result.reserve(S.size());
    // The range test must come before Set.test, which throws for positions of 256 and above.
    for (QChar C : S)
        if (C.unicode() > 255 || !Set.test(C.unicode()))
            Result += C;
    return Result;
}

QString TextBetweenChars(const QString& S, QChar StartCh, QChar EndCh)
{
    const qsizetype Start = S.indexOf(StartCh);
    if (Start < 0)
        return QString();
    // Searching behind Start lets the same character open and close, as with quotation marks.
    // Without an end character the rest of the string is returned.
    const qsizetype End = S.indexOf(EndCh, Start + 1);
    return End < 0 ? S.mid(Start + 1) : S.mid(Start + 1, End - Start - 1);
}

QString ExtractField(const QString& S, int32_t Index, QChar Sep)
{
    qsizetype P = S.indexOf(Sep); // 0-based here; the field runs from Start up to P
    // Without a separator the whole string is field 0 and no other field exists.
    if (P < 0)
        return Index == 0 ? Trim(S) : QString();
    if (Index < 0)
        return QString();
    qsizetype Start = 0;
    // Each round moves Start and P one field on; P equal to the size marks the last field. For
    // "a;b;c" and Index 1, P goes from 1 to 3 and Start to 2, giving "b". Index 3 finds P at 5 in
    // its third round and returns empty.
    for (int32_t K = 0; K < Index; ++K) {
        if (P >= S.size())
            return QString(); // fewer fields than asked for
        Start = P + 1;
        P = S.indexOf(Sep, Start);
        if (P < 0)
            P = S.size();
    }
    return Trim(S.mid(Start, P - Start));
}

QString IfThenStr(bool B, const QString& S1, const QString& S2) { return B ? S1 : S2; }

void SortStrings(TStrings* Strings)
{
    if (!Strings || Strings->Count() < 2)
        return;
    // Equal strings are all kept: a sorted list that ignored duplicates would drop lines.
    TStringList Sorted;
    // Both settings must precede the additions, so that each AddObject inserts at its sorted place
    // and keeps duplicates.
    Sorted.SetDuplicates(dupAccept);
    Sorted.SetSorted(true);
    for (int I = 0; I < Strings->Count(); ++I)
        Sorted.AddObject(Strings->Strings(I), Strings->Objects(I));
    Strings->BeginUpdate();
    // Clearing has to wait until here, when Sorted holds every string with its object pointer.
    Strings->Clear();
    for (int I = 0; I < Sorted.Count(); ++I)
        Strings->AddObject(Sorted.Strings(I), Sorted.Objects(I));
    Strings->EndUpdate();
}

QString BuildHiddenString(std::span<const float> Codes)
{
    QString Result;
    Result.reserve(qsizetype(Codes.size()));
    // Only the low 16 bits of each truncated code are kept, so 65.9 gives the character with code
    // 65.
    for (float V : Codes)
        Result += QChar(char16_t(uint16_t(HiddenCode(V))));
    return Result;
}

QString BuildHiddenString(std::initializer_list<float> Codes)
{
    return BuildHiddenString(std::span<const float>(Codes.begin(), Codes.size()));
}

QByteArray BuildHiddenAnsiString(std::span<const float> Codes)
{
    QByteArray Result;
    Result.reserve(qsizetype(Codes.size()));
    // Only the low 8 bits are kept here: 321 is 256 + 65 and gives byte 65.
    for (float V : Codes)
        Result += char(uint8_t(HiddenCode(V)));
    return Result;
}

QByteArray BuildHiddenAnsiString(std::initializer_list<float> Codes)
{
    return BuildHiddenAnsiString(std::span<const float>(Codes.begin(), Codes.size()));
}

// ---------------------------------------------------------------- numbers

int32_t IntMax(int32_t A, int32_t B) { return A > B ? A : B; }
int32_t IntMin(int32_t A, int32_t B) { return A < B ? A : B; }
int32_t IfThenInt(bool B, int32_t A1, int32_t A2) { return B ? A1 : A2; }

bool ValueInRange(int32_t Value, int32_t Min, int32_t Max, bool AllowZero)
{
    // With AllowZero, 0 passes even when it lies outside Min to Max.
    return (AllowZero && Value == 0) || (Min <= Value && Value <= Max);
}

void IncSingle(float& V, float D) { V = V + D; }
void DecSingle(float& V, float D) { V = V - D; }

QString IntToStrZero(int32_t Value, int32_t Digits)
{
    // Widened first, because the negated smallest 32-bit value does not fit in 32 bits.
    const int64_t V = Value;
    QString Text = QString::number(V < 0 ? -V : V);
    // Digits does not count the sign: -7 with 3 digits gives "-007". Longer numbers are never cut.
    if (Text.size() < Digits)
        Text.prepend(QString(Digits - Text.size(), QLatin1Char('0')));
    return V < 0 ? QLatin1Char('-') + Text : Text;
}

QString FormatThousands(int32_t N)
{
    const int64_t V = N;
    const QString Digits = QString::number(V < 0 ? -V : V);
    const QChar Sep = FormatSettings().ThousandSeparator;
    QString Result;
    for (qsizetype I = 0; I < Digits.size(); ++I) {
        // A separator goes in wherever a multiple of three digits remains. 1234567 gets one before
        // index 1 (six left) and index 4 (three left); I > 0 prevents a leading one for 123456.
        if (I > 0 && (Digits.size() - I) % 3 == 0 && !Sep.isNull())
            Result += Sep;
        Result += Digits[I];
    }
    return N < 0 ? QLatin1Char('-') + Result : Result;
}

QString FormatFileSize(int32_t Size)
{
    // Sizes below 10240 stay in bytes, those below 1048576 appear in KB, and the rest in MB.
    if (Size < 10240)
        return Format(QStringLiteral("%.0n Bytes"), {double(Size)});
    if (Size / 1024 < 1024)
        return Format(QStringLiteral("%.1n KB"), {double(Size) / 1024});
    // The integer division drops the incomplete KB first: 1572864 gives 1536, shown as one and a
    // half MB.
    return Format(QStringLiteral("%.1n MB"), {double(Size / 1024) / 1024});
}

QString LeadingNumberText(const QString& S, int32_t Start)
{
    const QChar Sep = FormatSettings().ThousandSeparator;
    QString Result;
    // Start is 1-based, and values below 1 begin at the first character.
    for (qsizetype I = std::max(Start, 1) - 1; I < S.size(); ++I) {
        const QChar C = S[I];
        // A minus sign is taken at any position. Thousand separators are skipped and any other
        // character ends the scan, so with "." as separator "1.234 kg" gives "1234".
        if (C == QLatin1Char('-') || IsDigitChar(C))
            Result += C;
        else if (C != Sep || Sep.isNull())
            break;
    }
    return Result;
}

int32_t TextToIntDef(const QString& S, int32_t Default)
{
    const QString Text = LeadingNumberText(S, 1);
    int32_t Value = 0;
    // The default covers text without a leading number, a misplaced minus sign and a value too
    // large for 32 bits.
    return !Text.isEmpty() && TryStrToInt(Text, Value) ? Value : Default;
}

double TextToFloatDef(const QString& S, double Default) { return StrToFloatDef(S, Default, FormatSettings()); }

int32_t StreamWordSum(TMemoryStream* Stream)
{
    if (!Stream || !Stream->Memory())
        return 0;
    const auto* P = reinterpret_cast<const uint8_t*>(Stream->Memory());
    // Whole words only: 7 bytes give one word.
    const int64_t Words = Stream->Size() / 4;
    uint32_t Sum = 0;
    // Assembling single bytes makes the sum independent of the machine's byte order and of
    // alignment; the unsigned sum wraps without undefined behaviour.
    for (int64_t I = 0; I < Words; ++I, P += 4)
        Sum += uint32_t(P[0]) | (uint32_t(P[1]) << 8) | (uint32_t(P[2]) << 16) | (uint32_t(P[3]) << 24);
    return int32_t(Sum);
}

// ---------------------------------------------------------------- geometry

TRect OrderedRect(const TRect& R)
{
    return TRect(std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
                 std::max(R.Top, R.Bottom));
}

TRect CenterRect(const TRect& A, const TRect& B)
{
    const int32_t W = A.Width();
    const int32_t H = A.Height();
    // Only the size of A matters, not its position. Width 10 within 0 to 25 gives (25 - 10) / 2 =
    // 7, so the odd pixel falls on the right. A larger A sticks out on both sides.
    const int32_t L = Div2(int64_t(B.Left) + B.Right - W);
    const int32_t T = Div2(int64_t(B.Top) + B.Bottom - H);
    return TRect(L, T, L + W, T + H);
}

bool RectInsideRect(const TRect& A, const TRect& B)
{
    // Touching edges count as inside. Both rectangles must be ordered, see OrderedRect.
    return A.Left >= B.Left && A.Top >= B.Top && A.Right <= B.Right && A.Bottom <= B.Bottom;
}

TRect FitRectAspect(const TRect& Source, const TRect& Target)
{
    // A zero height would divide by zero, so the ratio then counts as 1.
    const double A = Source.Height() != 0 ? double(Source.Width()) / Source.Height() : 1.0;
    const double T = Target.Height() != 0 ? double(Target.Width()) / Target.Height() : 1.0;
    int32_t W, H;
    // The relatively wider source is limited by the target's width, otherwise by its height. 200 x
    // 100 in a 100 x 100 target has A = 2 and T = 1, giving 100 x 50 placed 25 below the top.
    // Smaller sources are enlarged likewise.
    if (A > T) {
        W = Target.Width();
        H = A != 0 ? RoundToInt(W / A) : 0;
    } else {
        H = Target.Height();
        W = RoundToInt(H * A);
    }
    const int32_t L = Div2(int64_t(Target.Left) + Target.Right - W);
    const int32_t Tp = Div2(int64_t(Target.Top) + Target.Bottom - H);
    return TRect(L, Tp, L + W, Tp + H);
}

TRect AlignRectIn(const TRect& A, const TRect& B, TAlignment HAlign, TTextLayout VAlign)
{
    const int32_t W = A.Width();
    const int32_t H = A.Height();
    // Left and top are the starting values; alignments not tested below keep them.
    int32_t L = B.Left;
    if (HAlign == taRightJustify)
        L = B.Right - W;
    else if (HAlign == taCenter)
        L = Div2(int64_t(B.Left) + B.Right - W);
    int32_t T = B.Top;
    if (VAlign == tlCenter)
        T = Div2(int64_t(B.Top) + B.Bottom - H);
    else if (VAlign == tlBottom)
        T = B.Bottom - H;
    return TRect(L, T, L + W, T + H);
}

TRect SquareInRect(const TRect& R, TAlignment HAlign, TTextLayout VAlign)
{
    const int32_t W = R.Width();
    const int32_t H = R.Height();
    TRect Square;
    if (H < W) {
        const int32_t L = Div2(int64_t(R.Left) + R.Right - H);
        Square = TRect(L, R.Top, L + H, R.Top + H);
    } else {
        const int32_t T = Div2(int64_t(R.Top) + R.Bottom - W);
        Square = TRect(R.Left, T, R.Left + W, T + W);
    }
    // AlignRectIn uses only the square's size, so HAlign and VAlign decide the final position. A
    // 30 x 10 rectangle with taRightJustify puts the square's left edge at 20.
    return AlignRectIn(Square, R, HAlign, VAlign);
}

THitArea RectHitArea(const TRect& R, int32_t X, int32_t Y, int32_t Tolerance, int32_t Border)
{
    // The tolerance widens the rectangle on all sides, in 64 bits so that extreme edges cannot
    // overflow. Right and bottom are exclusive.
    const int64_t L = int64_t(R.Left) - Tolerance;
    const int64_t T = int64_t(R.Top) - Tolerance;
    const int64_t Rt = int64_t(R.Right) + Tolerance;
    const int64_t B = int64_t(R.Bottom) + Tolerance;
    if (X < L || X >= Rt || Y < T || Y >= B)
        return haNoHit;
    // Border counts inward from the widened edge. With edges 0 and 100, Tolerance 2 and Border 4,
    // the left column reaches up to 2 and the right one starts at 98. In a narrow rectangle left
    // and top win, as they are tested first.
    const int Column = X <= L + Border ? 0 : (X >= Rt - Border ? 2 : 1);
    const int Row = Y <= T + Border ? 0 : (Y >= B - Border ? 2 : 1);
    static const THitArea Areas[3][3] = {
        {haTLeft, haLeft, haBLeft},    // left column: top, middle, bottom row
        {haTop, haCenter, haBottom},   // middle column
        {haTRight, haRight, haBRight}, // right column
    };
    return Areas[Column][Row];
}

double LineAngle(const TGPPointF& P1, const TGPPointF& P2)
{
    const float Dx = P2.X - P1.X;
    const float Dy = P2.Y - P1.Y;
    // The angle is in radians. Vertical lines are settled here, and two equal points give -pi/2,
    // where atan2 would give 0.
    if (Dx == 0)
        return Dy > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    return std::atan2(double(Dy), double(Dx));
}

void RotateIntPointSinCos(int32_t& X, int32_t& Y, int32_t CX, int32_t CY, double SinA, double CosA)
{
    // Both offsets are taken before X is overwritten, since X and Y are input and output at once.
    // With SinA 1 and CosA 0, (10, 0) around the origin becomes (0, 10).
    const double Dx = double(X) - CX;
    const double Dy = double(Y) - CY;
    X = RoundToInt(CX + double(Round(Dx * CosA - Dy * SinA)));
    Y = RoundToInt(CY + double(Round(Dx * SinA + Dy * CosA)));
}

void RotateIntPoint(int32_t& X, int32_t& Y, int32_t CX, int32_t CY, double Angle)
{
    RotateIntPointSinCos(X, Y, CX, CY, std::sin(Angle), std::cos(Angle));
}

TGPPointF FloatPoint(float X, float Y) { return TGPPointF{X, Y}; }

// ---------------------------------------------------------------- command line and system

namespace {

QStringList ProgramParams()
{
    QStringList Args = QCoreApplication::arguments();
    // The first argument is the program itself; removeFirst must not be called on an empty list.
    if (!Args.isEmpty())
        Args.removeFirst();
    return Args;
}

} // namespace

bool CommandLineHasParam(const QString& Prefix, const QStringList& Params)
{
    const QString P = Prefix.toLower();
    // Case is ignored and only the beginning has to match, so an empty prefix matches any
    // parameter.
    return std::any_of(Params.begin(), Params.end(), [&](const QString& A) { return A.toLower().startsWith(P); });
}

bool CommandLineHasParam(const QString& Prefix) { return CommandLineHasParam(Prefix, ProgramParams()); }

QString CommandLineParamValue(const QString& Prefix, const QStringList& Params)
{
    const QString P = Prefix.toLower();
    // The first match wins. The value is cut from the original text, so it keeps its case, and it
    // is limited to 256 characters: "/file=" finds "Ab.txt" in "/FILE=Ab.txt".
    for (const QString& A : Params)
        if (A.toLower().startsWith(P))
            return A.mid(Prefix.size(), 256);
    return QString();
}

QString CommandLineParamValue(const QString& Prefix) { return CommandLineParamValue(Prefix, ProgramParams()); }

void CopyListItems(TList* Source, TList* Dest)
{
    if (!Source || !Dest || Source == Dest)
        return;
    // The count is set first so that every index passed to Put exists; it also drops surplus
    // entries of Dest. Only pointers are copied, so both lists then refer to the same items.
    Dest->SetCount(Source->Count());
    for (int I = 0; I < Source->Count(); ++I)
        Dest->Put(I, Source->Get(I));
}

int32_t AvailPhysMemoryMB()
{
    QFile Info(QStringLiteral("/proc/meminfo"));
    if (!Info.open(QIODevice::ReadOnly))
        return 0;
    // The file reports size 0, so it is read line by line until a read gives nothing.
    for (int Line = 0; Line < 256; ++Line) {
        const QByteArray Text = Info.readLine(256);
        if (Text.isEmpty())
            break;
        if (Text.startsWith("MemAvailable:")) {
            // 13 is the length of the label. "8000000 kB" leaves 8000000, and the shift by 10
            // turns that into 7812 MB. A result of 0 means the amount is unknown.
            const QList<QByteArray> Parts = Text.mid(13).simplified().split(' ');
            bool Ok = false;
            const qint64 KiB = Parts.value(0).toLongLong(&Ok);
            return Ok ? int32_t(std::min<qint64>(KiB >> 10, INT_MAX)) : 0;
        }
    }
    return 0;
}

TShiftState CurrentShiftState()
{
    TShiftState State;
    // Keyboard and mouse state exist only with a GUI application; otherwise the set stays empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return State;
    const Qt::KeyboardModifiers Keys = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons Buttons = QGuiApplication::mouseButtons();
    if (Keys & Qt::ShiftModifier)
        State |= ssShift;
    if (Keys & Qt::AltModifier)
        State |= ssAlt;
    if (Keys & Qt::ControlModifier)
        State |= ssCtrl;
    if (Buttons & Qt::LeftButton)
        State |= ssLeft;
    if (Buttons & Qt::RightButton)
        State |= ssRight;
    if (Buttons & Qt::MiddleButton)
        State |= ssMiddle;
    return State;
}

int32_t GetFileVersionNumbers(const QString& FileName, int32_t& Major, int32_t& Minor, int32_t& Release, int32_t& Build)
{
    constexpr int32_t ErrorFileNotFound = 2;
    constexpr int32_t ErrorResourceTypeNotFound = 1813;
    // Zeroed up front, so every error return leaves all four numbers at 0.
    Major = Minor = Release = Build = 0;

    // The running program carries its version in the application object, not in a resource.
    if (!FileName.isEmpty() && QCoreApplication::instance() &&
        QFileInfo(FileName).canonicalFilePath() ==
            QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath()) {
        const QStringList Parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
        if (Parts.isEmpty() || Parts[0].isEmpty())
            return ErrorResourceTypeNotFound;
        // value() returns an empty text for missing parts, which toInt turns into 0: "2.5" gives
        // 2, 5, 0, 0.
        Major = Parts.value(0).toInt();
        Minor = Parts.value(1).toInt();
        Release = Parts.value(2).toInt();
        Build = Parts.value(3).toInt();
        return 0;
    }

    // Other files (downloaded setup programs): the fixed version block of a version resource starts
    // with the signature 0xFEEF04BD and the structure version 1.0, followed by the two file-version words.
    QFile File(FileName);
    if (FileName.isEmpty() || !File.open(QIODevice::ReadOnly))
        return ErrorFileNotFound;
    static const char Signature[8] = {'\xBD', '\x04', '\xEF', '\xFE', '\x00', '\x00', '\x01', '\x00'};
    constexpr qint64 Chunk = 1 << 20;
    constexpr qint64 Overlap = 16; // the signature and both version words must fit in the carried tail
    QByteArray Window;
    while (!File.atEnd()) {
        const QByteArray Block = File.read(Chunk);
        if (Block.isEmpty())
            break;
        Window += Block;
        const qsizetype At = Window.indexOf(QByteArrayView(Signature, 8));
        // A match needs 8 signature bytes and 8 version bytes. If the block ends too early, the
        // match begins within the last 15 bytes, stays in the carried tail and is complete after
        // the next read.
        if (At >= 0 && At + 16 <= Window.size()) {
            auto Word = [&](qsizetype Off) {
                const auto* B = reinterpret_cast<const uint8_t*>(Window.constData() + Off);
                return uint32_t(B[0]) | (uint32_t(B[1]) << 8) | (uint32_t(B[2]) << 16) | (uint32_t(B[3]) << 24);
            };
            const uint32_t Ms = Word(At + 8);
            const uint32_t Ls = Word(At + 12);
            // Each word holds two numbers, the upper half first: 0x00020005 gives Major 2 and
            // Minor 5.
            Major = int32_t(Ms >> 16);
            Minor = int32_t(Ms & 0xFFFF);
            Release = int32_t(Ls >> 16);
            Build = int32_t(Ls & 0xFFFF);
            return 0;
        }
        // Keeping only the tail limits the window to one chunk plus 16 bytes, whatever the file's
        // size.
        if (Window.size() > Overlap)
            Window = Window.right(Overlap);
    }
    return ErrorResourceTypeNotFound;
}

bool RecycleFile(const QString& FileName)
{
    if (FileName.isEmpty() || !QFileInfo::exists(FileName))
        return false;
    // A failed move is reported as false; there is no fallback to permanent deletion.
    return QFile::moveToTrash(FileName);
}
