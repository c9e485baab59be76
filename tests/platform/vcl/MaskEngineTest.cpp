// The mask engine without widgets: parsing, typing, deleting, pasting, text conversions, validation.
#include "platform/vcl/EditMask.h"

#include <gtest/gtest.h>

namespace {

const QChar Shelf(DefaultMaskBlank);

// Types Keys one by one from the first input position; returns how many were refused.
int TypeInto(const TEditMask& M, TMaskEditState& S, const QString& Keys)
{
    int Refused = 0;
    for (const QChar C : Keys)
        Refused += MaskEditing::InputChar(M, S, C) ? 0 : 1;
    return Refused;
}

TMaskEditState Fresh(const TEditMask& M)
{
    TMaskEditState S{M.BlankText(), 0, 0};
    MaskEditing::SetCursor(M, S, 0);
    return S;
}

} // namespace

TEST(MaskEngine, ParsesFieldsOfBothLanguages)
{
    struct Case {
        const char* Mask;
        TMaskDialect Dialect;
        QString Blank;
        int Inputs;
        bool Save;
        QChar BlankChar;
        bool Reverse;
    };
    const Case Cases[] = {
        {"AA-000;0;_", TMaskDialect::Extended, "__-___", 5, false, '_', false},
        {"!00:00; ;_", TMaskDialect::Platform, "__:__", 4, true, '_', true},
        {"!00/00/0000;0;_", TMaskDialect::Platform, "__.__.____", 8, false, '_', true},
        {"000", TMaskDialect::Extended, QString(3, Shelf), 3, true, Shelf, false},
        // ":" is a directive of the extended language and a time separator of the platform's.
        {"00:00", TMaskDialect::Extended, QString(4, Shelf), 4, true, Shelf, false},
        {"00:00", TMaskDialect::Platform, QString(2, Shelf) + ":" + QString(2, Shelf), 4, true, Shelf, false},
        // An escaped ";" is a literal, not a field separator; "_" shows a space.
        {"0\\;0_0;0;*", TMaskDialect::Platform, "*;* *", 3, false, '*', false},
        {"L>l<>c", TMaskDialect::Platform, QString(3, Shelf), 3, true, Shelf, false},
        {"", TMaskDialect::Platform, "", 0, true, Shelf, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Mask);
        const TEditMask M(QString::fromUtf8(C.Mask), C.Dialect);
        EXPECT_EQ(M.BlankText(), C.Blank);
        EXPECT_EQ(M.InputCount(), C.Inputs);
        EXPECT_EQ(M.SaveLiterals(), C.Save);
        EXPECT_EQ(M.Blank(), C.BlankChar);
        EXPECT_EQ(M.ReverseFill(), C.Reverse);
    }
}

TEST(MaskEngine, TypingConvertsAsTheLanguageSays)
{
    // The filtered edit's "A" upper-cases; the platform's "A" keeps the case.
    const TEditMask Ext(QStringLiteral("AA-000;0;_"), TMaskDialect::Extended);
    TMaskEditState S = Fresh(Ext);
    EXPECT_EQ(TypeInto(Ext, S, QStringLiteral("ab123")), 0);
    EXPECT_EQ(S.Text, QStringLiteral("AB-123"));
    EXPECT_EQ(Ext.ExtractText(S.Text), QStringLiteral("AB123"));
    EXPECT_EQ(S.SelStart, 6);
    EXPECT_EQ(S.SelLength, 0);

    const TEditMask Plat(QStringLiteral("AA-000;0;_"), TMaskDialect::Platform);
    S = Fresh(Plat);
    TypeInto(Plat, S, QStringLiteral("ab123"));
    EXPECT_EQ(S.Text, QStringLiteral("ab-123"));

    const TEditMask Case(QStringLiteral(">LL<LL<>L"), TMaskDialect::Platform);
    S = Fresh(Case);
    TypeInto(Case, S, QStringLiteral("abCDe"));
    EXPECT_EQ(S.Text, QStringLiteral("ABcde"));

    const TEditMask Hex(QStringLiteral("XXKG"), TMaskDialect::Extended);
    S = Fresh(Hex);
    TypeInto(Hex, S, QStringLiteral("F1Äß"));
    EXPECT_EQ(S.Text, QStringLiteral("f1äß"));
}

TEST(MaskEngine, RefusedCharactersChangeNothing)
{
    struct Case {
        const char* Mask;
        TMaskDialect Dialect;
        QString Key;
    };
    const Case Cases[] = {
        {"0", TMaskDialect::Extended, "x"},
        {"0", TMaskDialect::Platform, "\u0663"}, // the platform's "0" takes ASCII digits only
        {"$", TMaskDialect::Extended, "ä"},
        {"B", TMaskDialect::Extended, "1"},
        {"X", TMaskDialect::Extended, "g"},
        {"*", TMaskDialect::Extended, "\t"},
        {"C", TMaskDialect::Platform, "\x01"},
        {"C", TMaskDialect::Platform, "\xF0\x9F\x98\x80"}, // beyond the basic plane: no slot holds half a pair
        {"L", TMaskDialect::Platform, " "},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Mask);
        const TEditMask M(QString::fromUtf8(C.Mask), C.Dialect);
        TMaskEditState S = Fresh(M);
        const TMaskEditState Before = S;
        const QString Key = QString::fromUtf8(C.Key.toUtf8());
        EXPECT_FALSE(MaskEditing::InputChar(M, S, Key.at(0)));
        EXPECT_EQ(S.Text, Before.Text);
        EXPECT_EQ(S.SelStart, Before.SelStart);
    }
    // Unicode digits count for the extended "0".
    const TEditMask Ext(QStringLiteral("0"), TMaskDialect::Extended);
    TMaskEditState S = Fresh(Ext);
    EXPECT_TRUE(MaskEditing::InputChar(Ext, S, QChar(0x0663)));
}

TEST(MaskEngine, CaretStaysOnInputPositionsAndJumpsLiterals)
{
    const TEditMask M(QStringLiteral("!00/00/0000;0;_"), TMaskDialect::Platform, QChar(DefaultMaskBlank), '.');
    TMaskEditState S = Fresh(M);
    EXPECT_EQ(S.SelStart, 0);
    EXPECT_EQ(S.SelLength, 1);
    // Typing the separator after one digit moves on to the month.
    TypeInto(M, S, QStringLiteral("1."));
    EXPECT_EQ(S.SelStart, 3);
    MaskEditing::MoveLeft(M, S);
    EXPECT_EQ(S.SelStart, 1);
    MaskEditing::MoveRight(M, S);
    EXPECT_EQ(S.SelStart, 3);
    // Placed on a literal, the caret goes to the next input.
    MaskEditing::SetCursor(M, S, 5);
    EXPECT_EQ(S.SelStart, 6);
    // Past the last input nothing is selected and the caret stays behind it.
    MaskEditing::SetCursor(M, S, 99);
    EXPECT_EQ(S.SelStart, 10);
    EXPECT_EQ(S.SelLength, 0);
    EXPECT_FALSE(MaskEditing::InputChar(M, S, '5'));

    const TEditMask Trail(QStringLiteral("00-"), TMaskDialect::Extended);
    S = Fresh(Trail);
    TypeInto(Trail, S, QStringLiteral("12"));
    EXPECT_EQ(S.SelStart, 2);
    EXPECT_EQ(S.SelLength, 0);
}

TEST(MaskEngine, DeleteAndBackspaceClearPositions)
{
    const TEditMask M(QStringLiteral("00-00;0;_"), TMaskDialect::Extended);
    TMaskEditState S = Fresh(M);
    TypeInto(M, S, QStringLiteral("1234"));
    EXPECT_EQ(S.Text, QStringLiteral("12-34"));
    MaskEditing::DeleteKey(M, S, true); // from the end: clears the 4
    EXPECT_EQ(S.Text, QStringLiteral("12-3_"));
    EXPECT_EQ(S.SelStart, 4);
    MaskEditing::SetCursor(M, S, 3);
    MaskEditing::DeleteKey(M, S, true); // steps back over the literal
    EXPECT_EQ(S.Text, QStringLiteral("1_-3_"));
    EXPECT_EQ(S.SelStart, 1);
    MaskEditing::SetCursor(M, S, 0);
    MaskEditing::DeleteKey(M, S, true); // nothing before the first position
    EXPECT_EQ(S.Text, QStringLiteral("1_-3_"));
    MaskEditing::DeleteKey(M, S, false);
    EXPECT_EQ(S.Text, QStringLiteral("__-3_"));
    S.SelStart = 0;
    S.SelLength = 5;
    MaskEditing::DeleteKey(M, S, false);
    EXPECT_EQ(S.Text, QStringLiteral("__-__"));
    EXPECT_EQ(S.SelStart, 0);
}

TEST(MaskEngine, PasteFollowsTheMask)
{
    const TEditMask M(QStringLiteral("!00/00/0000;0;_"), TMaskDialect::Platform, QChar(DefaultMaskBlank), '.');
    for (const QString& Clip :
         {QStringLiteral("20.10.2005"), QStringLiteral("20102005"), QStringLiteral("20.10.2005\r\n")}) {
        SCOPED_TRACE(Clip.toStdString());
        TMaskEditState S = Fresh(M);
        MaskEditing::Paste(M, S, Clip);
        EXPECT_EQ(S.Text, QStringLiteral("20.10.2005"));
        EXPECT_EQ(S.SelStart, 10);
    }
    // Refused characters leave blanks; the rest of a long text is not looked at.
    TMaskEditState S = Fresh(M);
    MaskEditing::Paste(M, S, QStringLiteral("1x") + QString(100000, QChar(0x4E2D)));
    EXPECT_EQ(S.Text, QStringLiteral("1_.__.____"));
    // A pair beyond the basic plane fills one position with a blank, not two.
    const TEditMask Any(QStringLiteral("CCC"), TMaskDialect::Platform);
    S = Fresh(Any);
    MaskEditing::Paste(Any, S,
                       QString::fromUtf8("a\xF0\x9F\x98\x80"
                                         "b"));
    EXPECT_EQ(S.Text, QString(QStringLiteral("a")) + Shelf + QStringLiteral("b"));
}

TEST(MaskEngine, TextAndEditTextConvert)
{
    const TEditMask Time(QStringLiteral("!00:00; ;_"), TMaskDialect::Platform);
    EXPECT_EQ(Time.ExtractText(QStringLiteral("1_:3_")), QStringLiteral("1 :3 "));
    EXPECT_EQ(Time.FormatText(QStringLiteral("1 :3 "), true), QStringLiteral("1_:3_"));
    const TEditMask Code(QStringLiteral("AA-000;0;_"), TMaskDialect::Extended);
    EXPECT_EQ(Code.ExtractText(QStringLiteral("A_-1__")), QStringLiteral("A 1"));
    EXPECT_EQ(Code.FormatText(QStringLiteral("xy12"), false), QStringLiteral("XY-12_"));
    // Characters that do not fit stay blank; surplus is dropped.
    EXPECT_EQ(Code.FormatText(QStringLiteral("1?2345678"), false), QStringLiteral("1_-234"));
    // "!" fills from the right and drops leading blanks.
    const TEditMask Rev(QStringLiteral("!999;0;_"), TMaskDialect::Platform);
    EXPECT_EQ(Rev.FormatText(QStringLiteral("5"), false), QStringLiteral("__5"));
    EXPECT_EQ(Rev.ExtractText(QStringLiteral("__5")), QStringLiteral("5"));
    // Any text is brought into shape.
    EXPECT_EQ(Code.Conform(QStringLiteral("ab?")), QStringLiteral("AB-___"));
    EXPECT_EQ(Code.Conform(QString()), QStringLiteral("__-___"));
}

TEST(MaskEngine, ValidationFindsTheFirstEmptyRequiredPosition)
{
    const TEditMask Ext(QStringLiteral("AA-*00;0;_"), TMaskDialect::Extended);
    EXPECT_EQ(Ext.Validate(QStringLiteral("AB- 12")), -1); // a space is a character for "*"
    EXPECT_EQ(Ext.Validate(QStringLiteral("AB-x_2")), 4);
    EXPECT_EQ(Ext.Validate(QStringLiteral("A -x12")), 1);
    EXPECT_EQ(Ext.Validate(QStringLiteral("AB")), 3); // short text: the rest is empty
    const TEditMask Plat(QStringLiteral("09#;0;_"), TMaskDialect::Platform);
    EXPECT_EQ(Plat.Validate(QStringLiteral("1__")), -1); // optional positions may stay empty
    EXPECT_EQ(Plat.Validate(QStringLiteral("_12")), 0);
    EXPECT_TRUE(Ext.IsBlank(Ext.BlankText()));
    EXPECT_FALSE(Ext.IsBlank(QStringLiteral("A_-___")));
}

TEST(MaskEngine, CompletionFillsEveryBlank)
{
    const TEditMask M(QStringLiteral("000"), TMaskDialect::Extended);
    EXPECT_EQ(M.Complete(QStringLiteral("7") + QString(2, Shelf)), QStringLiteral("700"));
    const TEditMask Mixed(QStringLiteral("&K*X"), TMaskDialect::Extended);
    EXPECT_EQ(Mixed.Complete(Mixed.BlankText()), QStringLiteral("Aa 0"));
}
