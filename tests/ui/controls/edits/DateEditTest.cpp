// Formats built from regional settings, display texts, partial dates, and the date and date-time
// edits driven by focus and typing.
#include "ui/controls/edits/DateEdit.h"
#include "ui/controls/edits/DateTimeEdit.h"
#include "EditTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Starts from the current settings and replaces four fields; the others, such as month names, keep
// their values.
TFormatSettings Settings(const char* ShortDate, const char* LongTime, QChar DateSep, QChar TimeSep)
{
    TFormatSettings S = FormatSettings();
    S.ShortDateFormat = QString::fromLatin1(ShortDate);
    S.LongTimeFormat = QString::fromLatin1(LongTime);
    S.DateSeparator = DateSep;
    S.TimeSeparator = TimeSep;
    return S;
}

// Expected whenever an edit refuses its input and no OnError handler takes over.
const QString Invalid =
    QStringLiteral("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig");

} // namespace

// Blanks and zeros follow the date format place by place, with separators kept. In the masks, /
// and : stand for the separators of the settings, so the mask has / where the format shows a
// point. Date and time are joined by one blank: 10 + 1 + 8 = 19 characters.
TEST(DateEditFormats, GermanSettings)
{
    const TDateEditFormats F = BuildDateEditFormats(FormatSettings());
    EXPECT_EQ(F.DateFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(F.DateBlanks, QStringLiteral("  .  .    "));
    EXPECT_EQ(F.DateZeros, QStringLiteral("00.00.0000"));
    EXPECT_EQ(F.DateMask, QStringLiteral("!00/00/0000;0;_"));
    EXPECT_EQ(F.TimeFormat, QStringLiteral("hh:nn:ss"));
    EXPECT_EQ(F.TimeBlanks, QStringLiteral("  :  :  "));
    EXPECT_EQ(F.TimeZeros, QStringLiteral("00:00:00"));
    EXPECT_EQ(F.TimeMask, QStringLiteral("!00:00:00; ;_"));
    EXPECT_EQ(F.TimeMaskNoSec, QStringLiteral("!00:00; ;_"));
    EXPECT_EQ(F.DateTimeFormat, QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    EXPECT_EQ(F.DateTimeBlanks, QStringLiteral("  .  .       :  :  "));
    EXPECT_EQ(F.DateTimeZeros, QStringLiteral("00.00.0000 00:00:00"));
    EXPECT_EQ(F.DateTimeMask, QStringLiteral("!00/00/0000 00:00:00;0;_"));
}

// Groups are widened to full length, so M/d/yyyy becomes mm/dd/yyyy and h becomes hh. YearPos
// counts from 0: the year of mm/dd/yyyy starts at 6, that of yyyy-mm-dd at 0. Seconds are part of
// the time format even where the setting hh:nn has none.
TEST(DateEditFormats, OtherRegionalSettings)
{
    struct Case {
        const char* ShortDate;
        const char* LongTime;
        QChar DateSep, TimeSep;
        const char* DateFormat;
        const char* DateMask;
        const char* TimeFormat;
        int YearPos, YearLen;
    };
    const Case Cases[] = {
        {"M/d/yyyy", "h:nn:ss", '/', ':', "mm/dd/yyyy", "!00/00/0000;0;_", "hh:nn:ss", 6, 4},
        {"dd/MM/yy", "hh:nn:ss", '/', ':', "dd/mm/yy", "!00/00/00;0;_", "hh:nn:ss", 6, 2},
        {"yyyy-MM-dd", "hh.nn.ss", '-', '.', "yyyy-mm-dd", "!0000/00/00;0;_", "hh.nn.ss", 0, 4},
        // Text after the last group (an am/pm designator) is no separator.
        {"M/d/yyyy", "h:nn:ss am/pm", '/', ':', "mm/dd/yyyy", "!00/00/0000;0;_", "hh:nn:ss", 6, 4},
        // A format without three date groups falls back to day, month, four-digit year.
        {"MMMM yyyy", "hh:nn", '.', ':', "dd.mm.yyyy", "!00/00/0000;0;_", "hh:nn:ss", 6, 4},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.ShortDate);
        const TDateEditFormats F = BuildDateEditFormats(Settings(C.ShortDate, C.LongTime, C.DateSep, C.TimeSep));
        EXPECT_EQ(F.DateFormat, QString::fromLatin1(C.DateFormat));
        EXPECT_EQ(F.DateMask, QString::fromLatin1(C.DateMask));
        EXPECT_EQ(F.TimeFormat, QString::fromLatin1(C.TimeFormat));
        EXPECT_EQ(F.YearPos, C.YearPos);
        EXPECT_EQ(F.YearLen, C.YearLen);
    }
}

TEST(DateEditDisplay, ZeroAndNoTimeTexts)
{
    // The whole part of a TDateTime counts days and the fraction is the time of day, so the two
    // can be added. A value of 0 means no date, and the dz and dtz modes decide how that is shown.
    const TDateTime D = EncodeDate(2005, 10, 20);
    EXPECT_EQ(DateToDisplayText(D, dzClear), QStringLiteral("20.10.2005"));
    EXPECT_EQ(DateToDisplayText(0, dzClear), QString());
    EXPECT_EQ(DateToDisplayText(0, dzBlanks), QStringLiteral("  .  .    "));
    EXPECT_EQ(DateToDisplayText(0, dzZeros), QStringLiteral("00.00.0000"));
    EXPECT_EQ(DateTimeToDisplayText(D + EncodeTime(10, 20, 30, 0), dtzClear), QStringLiteral("20.10.2005 10:20:30"));
    EXPECT_EQ(DateTimeToDisplayText(0, dtzZeros), QStringLiteral("00.00.0000 00:00:00"));
    // -1 means no time, whereas 0 is midnight. ntNoZeros shows both as empty text; ntClear shows
    // midnight as 00:00. The second argument adds the seconds.
    EXPECT_EQ(TimeToDisplayText(-1, false, ntBlanks), QStringLiteral("  :  "));
    EXPECT_EQ(TimeToDisplayText(-1, true, ntBlanks), QStringLiteral("  :  :  "));
    EXPECT_EQ(TimeToDisplayText(-1, false, ntNoZeros), QString());
    EXPECT_EQ(TimeToDisplayText(0, false, ntNoZeros), QString());
    EXPECT_EQ(TimeToDisplayText(0, false, ntClear), QStringLiteral("00:00"));
    EXPECT_EQ(TimeToDisplayText(EncodeTime(10, 20, 30, 0), true, ntClear), QStringLiteral("10:20:30"));
}

// A text is as precise as the valid parts allow. The 29th of February is shown in full for 2004, a
// leap year, but shrinks to "Feb 2005" a year later.
TEST(MyDate, TextsOfPartialDates)
{
    struct Case {
        TMyDate D;
        bool Short;
        const char* Text;
    };
    const Case Cases[] = {
        {{0, 0, 0}, true, ""},
        {{0, 0, 2005}, true, "2005"},
        {{0, 10, 2005}, true, "Okt 2005"},
        {{0, 10, 2005}, false, "Oktober 2005"},
        {{0, 3, 2005}, true, "Mär 2005"},
        {{20, 10, 2005}, true, "20.10.2005"},
        {{31, 11, 2005}, true, "Nov 2005"}, // November has 30 days
        {{29, 2, 2004}, true, "29.02.2004"},
        {{29, 2, 2005}, true, "Feb 2005"},
        // A day without a month (or with a month out of range) shows the year alone.
        {{5, 0, 2005}, true, "2005"},
        {{5, 13, 2005}, true, "2005"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(MyDateToText(C.D, C.Short), QString::fromUtf8(C.Text));
    }
    // Missing parts count as 1, so a year alone becomes its first of January. A month out of range
    // gives 0, no date at all.
    EXPECT_EQ(MyDateToDate(TMyDate{0, 0, 2005}), EncodeDate(2005, 1, 1));
    EXPECT_EQ(MyDateToDate(TMyDate{0, 10, 2005}), EncodeDate(2005, 10, 1));
    EXPECT_EQ(MyDateToDate(TMyDate{0, 13, 2005}), 0.0);
    EXPECT_EQ(DateToMyDate(0).Int(), 0);
    EXPECT_EQ(DateToMyDate(EncodeDate(2005, 10, 20)), (TMyDate{20, 10, 2005}));
    // The day takes the low byte, the month the next one and the year the bits from 16 up: 20 +
    // 2560 + 131399680 = 131402260. Shifts bind tighter than |, so no brackets are needed.
    EXPECT_EQ((TMyDate{20, 10, 2005}).Int(), 20 | 10 << 8 | 2005 << 16);
}

TEST(MyDate, EditFormRoundTrip)
{
    const TDateEditFormats Long = BuildDateEditFormats(FormatSettings());
    const TDateEditFormats Short = BuildDateEditFormats(Settings("dd/MM/yy", "hh:nn:ss", '/', ':'));
    // An unknown day stays visible as 00, so that a partial date can be edited and read back. An
    // entirely empty date takes the blanks of the format instead.
    EXPECT_EQ(MyDateToEditText(TMyDate{0, 10, 2005}, dzZeros, Long), QStringLiteral("00.10.2005"));
    EXPECT_EQ(MyDateToEditText(TMyDate{}, dzBlanks, Long), Long.DateBlanks);
    // A four-digit year fits a two-digit group by its last two digits.
    EXPECT_EQ(MyDateToEditText(TMyDate{20, 10, 2005}, dzZeros, Short), QStringLiteral("20/10/05"));

    struct Case {
        const char* Text;
        bool TwoDigitYears;
        bool Ok;
        TMyDate D;
    };
    // Reading is stricter than display: the 31st of February is refused here, while MyDateToText
    // falls back to the month. Zeros for the day, or for day and month together, are accepted as
    // unknown parts. Two-digit years are completed relative to the 2026 passed below: 05 gives
    // 2005 and 90 gives 1990. Letters count as no entry, so they give an empty date and no error.
    const Case Cases[] = {
        {"20.10.2005", false, true, {20, 10, 2005}},
        {"00.10.2005", false, true, {0, 10, 2005}},
        {"00.00.2005", false, true, {0, 0, 2005}},
        {"31.02.2005", false, false, {}},
        {"01.13.2005", false, false, {}},
        {"05.00.2005", false, false, {}}, // a day without a month
        {"20/10/05", true, true, {20, 10, 2005}},
        {"20/10/90", true, true, {20, 10, 1990}},
        {"29/02/04", true, true, {29, 2, 2004}},
        {"ab/cd/ef", true, true, {0, 0, 0}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        TMyDate D;
        EXPECT_EQ(EditTextToMyDate(QString::fromLatin1(C.Text), D, C.TwoDigitYears ? Short : Long, 2026), C.Ok);
        // The date is compared after a success alone; its content after a refusal is left open.
        if (C.Ok) {
            EXPECT_EQ(D, C.D);
        }
    }
}

// The mask is in place while the edit has the focus and goes when it is left. Passing through
// without typing must neither report the zeros as an invalid date nor change the value.
TEST(DateEdit, ZerosShowAndStayWithoutTyping)
{
    TEditForm<TCustomDateEdit> F;
    EXPECT_EQ(F.Edit->size(), QSize(65, 24));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("00.00.0000"));
    F.Enter();
    EXPECT_TRUE(F.Edit->IsMasked());
    EXPECT_EQ(F.Edit->EditMask(), QStringLiteral("!00/00/0000;0;_"));
    F.Leave();
    EXPECT_FALSE(F.Edit->IsMasked());
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("00.00.0000"));
    EXPECT_EQ(F.Edit->Value(), 0.0);
    EXPECT_TRUE(F.Errors.isEmpty());
}

TEST(DateEdit, TypedDateIsStoredAndShown)
{
    TEditForm<TCustomDateEdit> F;
    F.Enter();
    // The x fits no digit place and is dropped, and the separators come from the mask, so eight
    // digits are enough for the whole date.
    TypeText(F.Edit, QStringLiteral("2010x2005"));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("20.10.2005"));
    F.Leave();
    EXPECT_EQ(F.Edit->Value(), EncodeDate(2005, 10, 20));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("20.10.2005"));
    EXPECT_EQ(F.Edit->MyDate(), (TMyDate{20, 10, 2005}));
    // Reading the value while the mask is in place does not lose the date.
    F.Enter();
    EXPECT_EQ(F.Edit->Value(), EncodeDate(2005, 10, 20));
    F.Leave();
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("20.10.2005"));
}

// Without a handler the message is reported and the rejected text stays under the mask, ready to
// be corrected. With OnError set, the handler receives that text and the message is not reported;
// DoReset brings back the last stored date. Either way this attempt to leave fails and the focus
// stays.
TEST(DateEdit, InvalidDateKeepsFocusOrGoesToTheHandler)
{
    TEditForm<TCustomDateEdit> F;
    F.Enter();
    TypeText(F.Edit, QStringLiteral("31022005"));
    F.Leave();
    EXPECT_EQ(F.Errors, QStringList{Invalid});
    EXPECT_TRUE(F.Edit->hasFocus());
    EXPECT_TRUE(F.Edit->IsMasked());
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("31.02.2005"));

    TEditForm<TCustomDateEdit> G;
    // The stored date gives the reset something to return to.
    G.Edit->SetValue(EncodeDate(2024, 5, 1));
    QString Seen;
    G.Edit->OnError = [&](TCustomDateEdit*, const QString& Input, bool& DoReset) {
        Seen = Input;
        DoReset = true;
    };
    G.Enter();
    TypeText(G.Edit, QStringLiteral("31022005"));
    G.Leave();
    EXPECT_EQ(Seen, QStringLiteral("31.02.2005"));
    EXPECT_TRUE(G.Errors.isEmpty());
    EXPECT_TRUE(G.Edit->hasFocus());
    EXPECT_EQ(G.Edit->EditText(), QStringLiteral("01.05.2024"));
    // The restored text is valid: now the edit can be left.
    G.Leave();
    EXPECT_TRUE(G.Next->hasFocus());
    EXPECT_EQ(G.Edit->Value(), EncodeDate(2024, 5, 1));
}

// Typed zeros and deleted digits both mean no date. What the edit shows afterwards depends on its
// zero mode: 00.00.0000 by default, nothing with dzClear.
TEST(DateEdit, ZerosOrBlanksClearTheDate)
{
    TEditForm<TCustomDateEdit> F;
    F.Edit->SetValue(EncodeDate(2024, 5, 1));
    F.Enter();
    TypeText(F.Edit, QStringLiteral("00000000"));
    F.Leave();
    EXPECT_TRUE(F.Errors.isEmpty());
    EXPECT_EQ(F.Edit->Value(), 0.0);
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("00.00.0000"));

    TEditForm<TCustomDateEdit> G;
    G.Edit->SetDateZero(dzClear);
    // The new mode shows at once, without a change of focus.
    EXPECT_EQ(G.Edit->EditText(), QString());
    G.Edit->SetValue(EncodeDate(2024, 5, 1));
    G.Enter();
    G.Edit->SelectAll();
    SendKey(G.Edit, Qt::Key_Delete);
    G.Leave();
    EXPECT_TRUE(G.Errors.isEmpty());
    EXPECT_EQ(G.Edit->EditText(), QString());
    EXPECT_EQ(G.Edit->Value(), 0.0);
}

TEST(DateTimeEdit, TypedAndClearedValues)
{
    TEditForm<TCustomDateTimeEdit> F;
    EXPECT_EQ(F.Edit->size(), QSize(130, 21));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("00.00.0000 00:00:00"));
    F.Enter();
    // Fourteen digits fill date and time; the blank between them is supplied by the mask, like the
    // separators.
    TypeText(F.Edit, QStringLiteral("20102005103000"));
    F.Leave();
    EXPECT_TRUE(F.Errors.isEmpty());
    // The time is a fraction of a day that may not be exact in binary, so the comparison allows
    // for rounding.
    EXPECT_DOUBLE_EQ(F.Edit->Value(), EncodeDate(2005, 10, 20) + EncodeTime(10, 30, 0, 0));
    EXPECT_EQ(F.Edit->EditText(), QStringLiteral("20.10.2005 10:30:00"));
    F.Enter();
    TypeText(F.Edit, QStringLiteral("00000000000000"));
    F.Leave();
    EXPECT_TRUE(F.Errors.isEmpty());
    EXPECT_EQ(F.Edit->Value(), 0.0);
    F.Enter();
    // The date is valid, but the time stops after an hour of 25, so the whole entry is refused.
    TypeText(F.Edit, QStringLiteral("2010200525"));
    F.Leave();
    EXPECT_EQ(F.Errors, QStringList{Invalid});
}

TEST(DateEdit, SurvivesAnyTypedOrPastedInput)
{
    TEditForm<TCustomDateEdit> F;
    F.Enter();
    // A paste of 100000 Cyrillic letters, then a character outside the basic plane, which QString
    // holds as two units, and two digits at the very end.
    QGuiApplication::clipboard()->setText(QString(100000, QChar(0x0416)) + QString::fromUtf8("\xF0\x9F\x98\x80") +
                                          "99");
    SendKey(F.Edit, Qt::Key_V, Qt::ControlModifier);
    TypeText(F.Edit, QString::fromUtf8("x\xF0\x9F\x98\x80ä\t\r9"));
    // The text keeps the ten places of dd.mm.yyyy however much is pasted. Paste and typing
    // together offer just three digits, too few for a date.
    EXPECT_EQ(F.Edit->EditText().size(), 10);
    F.Leave();
    EXPECT_EQ(F.Errors.size(), 1); // incomplete: reported, no crash
    EXPECT_TRUE(F.Edit->hasFocus());
}
