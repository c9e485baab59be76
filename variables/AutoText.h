// AutoText placeholders in label texts ("{#B3}", "{&TT.MM.JJJJ}", "{!hh:mm}", "{/WW}", "{?5}", "{$Name}") and the
// program-wide state of the four counters A to D that the print dialog sets and the painter and print run advance.
// Malformed placeholders never raise: they are copied character by character, as is a placeholder of more than 256
// characters. Only the errors of a variable that brings its value up to date (ECalcError) pass out of ExpandAutoText.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

using TDateTime = double;

// Counter index 0 to 3 stands for counter A to D.
extern int32_t AutoTextAktStand[4];
extern int32_t AutoTextStartWert[4];
extern int32_t AutoTextEndWert[4];      // AutoTextKeinEnde: the counter has no end
extern int32_t AutoTextSchrittweite[4]; // 0 keeps the counter still
extern bool AutoTextWertSpeichern[4];
extern TDateTime AutoTextZeit;       // shown by time placeholders
extern TDateTime AutoTextDruckDatum; // used by print-date and print-week placeholders
extern int32_t AutoTextKopien;       // identical labels printed before the counters advance

constexpr int32_t AutoTextKeinEnde = 2147483647;

// The clock that today's date and week placeholders read, once for each text expanded. Tests set a fixed one; an
// empty function restores the system clock.
using TAutoTextClock = std::function<TDateTime()>;
void SetAutoTextClock(TAutoTextClock Clock);
TDateTime AutoTextNow();
// Reseeds the generator of random-number placeholders, so that a run can be repeated.
void SetAutoTextRandomSeed(uint32_t Seed);

QString ExpandAutoText(const QString& Text);
void AdvanceAutoTextCounters();
// The same step for one counter, shared with the layout's restart of a counter that lies past its end.
int32_t AutoTextAdvanced(int32_t Value, int32_t Start, int32_t End, int32_t Step);

// The placeholder around the caret or selection of a QLineEdit or QPlainTextEdit. Start is the 1-based position of
// its "{", Length its length with both braces.
bool FindAutoTextInEdit(QWidget* Edit, int32_t& Start, int32_t& Length);
// The same on a text with a 0-based selection start and a selection length.
bool FindAutoTextInText(const QString& Text, int32_t SelStart, int32_t SelLength, int32_t& Start, int32_t& Length);

// Formats Date with the letters of a date placeholder ("TT.MM.JJJJ"); empty letters give the short date, letters
// that form no valid placeholder an empty text.
QString FormatAutoTextDate(TDateTime Date, const QString& Letters);

// The expanders ExpandAutoText calls: I is the 1-based position of the placeholder's "{". On recognition the value
// is appended to Result, I is set to the closing "}" and the result is true; otherwise nothing changes.
bool ExpandCounterPlaceholder(const QString& Text, int32_t& I, QString& Result);
bool ExpandDatePlaceholder(const QString& Text, int32_t& I, QString& Result, TDateTime Date);
bool ExpandTimePlaceholder(const QString& Text, int32_t& I, QString& Result);
bool ExpandWeekPlaceholder(const QString& Text, int32_t& I, QString& Result, TDateTime Date);
bool ExpandRandomPlaceholder(const QString& Text, int32_t& I, QString& Result);
bool ExpandVariablePlaceholder(const QString& Text, int32_t& I, QString& Result);

// Date arithmetic of the placeholders: months keep the day where the month has it, else take its last day.
TDateTime AutoTextIncMonth(TDateTime Date, int64_t Months);
// ISO 8601 week of a date and the year the week belongs to.
void AutoTextIsoWeek(TDateTime Date, int32_t& Week, int32_t& Year);
