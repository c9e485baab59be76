// Single-line edits for numbers: TNumEdit (Integer with range, thousands separators or leading zeros,
// blank state, "<" and ">" to scale the step) and TFloatEdit (Double with decimal places or free
// display), both over TNumInputEdit, which marks the digit a spin step changes while it has the focus.
#pragma once

#include "platform/vcl/StdCtrls.h"

#include <QFont>
#include <cstdint>
#include <functional>

using TPrecision = int32_t; // 0..7
inline constexpr TPrecision MaxPrecision = 7;

enum TSoundType : uint8_t { sndNone, sndWarning, sndError, sndInformation, sndConfirmation };
// The message beep of a sound kind; sndNone plays nothing.
void PlaySoundType(TSoundType Sound);

using TIncrementChanged = std::function<void(TObject* Sender, double NewValue)>;
using TIntRangeError = std::function<void(TObject* Sender, int32_t& NewValue, bool& Accept)>;
using TFloatRangeError = std::function<void(TObject* Sender, double& NewValue, bool& Accept)>;

// Pixel height of one text line of the font (ascent plus descent).
int32_t FontTextHeight(const QFont& Font);

// ---------------------------------------------------------------- logic without a widget

namespace NumEditLogic {
// The 1-based index from the left of the marked character (may be <= 0: left of the text).
int32_t MarkedCharIndex(int32_t TextLength, int32_t BtnDigit, bool TextHasThousandsSep);
// BtnDigit of an integer increment: characters of its decimal text, 0 for 0.
int32_t IntBtnDigit(int32_t Increment);
// BtnDigit of a float increment at a precision.
int32_t FloatBtnDigit(double Increment, TPrecision Precision);
// "#0" with Precision decimals, with "," in front for thousands.
// Optional of the Precision decimals show only where the value needs them ("#0.0#": 5,0 and 0,25).
QString FloatFormat(TPrecision Precision, bool Thousands, TPrecision Optional = 0);
// The smallest step ">" may reach: 10^-Precision, 1 for Precision 0.
double SmallestStep(TPrecision Precision);
// Reads a float edit's text: thousands separators dropped, "", "-" and bad text give 0.
double ReadFloatText(const QString& Text);

// A number as a person types or pastes it, in the edits' own form: an optional "-", digits and, with
// Decimals, one "," and the decimals ("-1234,5"); empty when Text is no such number. Blanks around
// it are ignored. With Decimals, "." and "," alike mark the decimals where one of them stands once
// ("1.5" and "1,5" are 1,5; "12.25" is 12,25): a box of lengths takes no thousands separator from a
// key. Groups of three digits are read as thousands only where the text leaves no doubt: both marks
// ("1.234,5", "1,234.5", the last one marks the decimals) or one mark repeated ("1.234.567"). Without
// Decimals only the thousands groups of the number format ("1.234") are read; "1.5" and "1,5" are no
// whole numbers.
QString TypedNumberText(const QString& Text, bool Decimals);
// Whether Text is on the way to a number an edit takes: a "-" first where Signed, digits and, with
// Decimals, at most one ",". Thousands separators of the number format are skipped.
bool IsPartialNumberText(const QString& Text, bool Decimals, bool Signed = true);

// What an edit for numbers allows, and where its caret and selection stand.
struct TNumberSpot {
    QString Text;
    int32_t SelStart = 0;
    int32_t SelLength = 0;
    bool Decimals = false;
    bool Signed = true;
    int32_t MaxLength = 0; // characters without thousands separators; 0: no limit
};
// Why a typed "." or "," cannot go in at the spot (empty: it goes in as the decimal comma).
QString DecimalMarkRefusal(const TNumberSpot& Spot);
// The text a paste of Clip puts in at the spot's selection; empty with Why set when it is refused (no
// number, no whole number where one is asked, too long, or not where it stands).
QString PastedNumber(const TNumberSpot& Spot, const QString& Clip, QString& Why);
} // namespace NumEditLogic

// Beeps and tells Why in a tip beside Edit: how an edit for numbers says that it refused a key or a paste.
void RefuseNumberInput(QWidget* Edit, const QString& Why);
// Edit's text, caret and selection with what the edit allows (MaxLength 0: no limit).
NumEditLogic::TNumberSpot NumberSpotOf(const QLineEdit* Edit, bool Decimals, bool Signed, int32_t MaxLength);
// Pastes the clipboard's number into Edit at its selection as PastedNumber gives it, or refuses the paste
// with a word (Why tells the reason, empty after a paste). Nothing happens without text on the clipboard
// or with Edit read-only. True when pasted.
bool PasteNumberInto(QLineEdit* Edit, const NumEditLogic::TNumberSpot& Spot, QString& Why);

// ---------------------------------------------------------------- TNumInputEdit

class TNumInputEdit : public TCustomEditBase {
public:
    explicit TNumInputEdit(QWidget* Parent = nullptr);

    int32_t BtnDigit() const { return FBtnDigit; }
    void SetBtnDigit(int32_t Value) { ApplyBtnDigit(Value); }
    void ApplyBtnDigit(int32_t Value);
    bool IsFocused() const { return FIsFocused; }
    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight V) { ApplyAlignment(V); }
    void ApplyAlignment(TLeftRight V);

    // The widest text the edit shows for a value of its range (its smallest or its largest value as
    // it writes them); what a box sized for the edit must hold.
    virtual QString WidestText() const { return text(); }

    // Component loading: change notifications are silent while it runs.
    bool Loading() const { return FLoading; }
    void SetLoading(bool Value) { FLoading = Value; }

    // Why the last key or paste was refused (empty when none was); shown beside the edit with a beep.
    const QString& LastRefusal() const { return FLastRefusal; }

protected:
    void CMEnter() override;
    void CMExit() override;
    void paintEvent(QPaintEvent* Event) override;
    // Paints the spin-digit mark under the text.
    virtual void PaintText(QPainter& Painter);
    bool focusNextPrevChild(bool Next) override;
    virtual bool WantsTabs() const { return false; }
    // Whether the edit holds decimals: "." and "," type its decimal comma.
    virtual bool TakesDecimals() const { return false; }
    // A typed decimal mark: the decimal comma where the edit takes decimals and has none outside the
    // selection; else refused with a word. Key is replaced or cleared.
    void TypeDecimalMark(QChar& Key);
    // Pastes the clipboard's number in the edit's own form at the selection; a text that is no number,
    // or that would not fit the edit, is refused with a word and changes nothing. True when pasted.
    bool PasteNumber();
    NumEditLogic::TNumberSpot Spot() const { return NumberSpotOf(this, TakesDecimals(), true, MaxLength()); }

    TLeftRight FAlignment = taLeftJustify;
    bool FIsFocused = false;
    int32_t FBtnDigit = 0;
    bool FLoading = false;
    QString FLastRefusal;
};

// ---------------------------------------------------------------- TNumEdit

class TNumEdit : public TNumInputEdit {
public:
    explicit TNumEdit(QWidget* Parent = nullptr);

    int32_t Value() const { return QueryValue(); }
    void SetValue(int32_t V) { ApplyValue(V); }
    int32_t QueryValue() const;
    void ApplyValue(int32_t V);
    void ValueToText(int32_t Value, bool ChangeToRange);
    void UpdateEditRect();
    // The text of a value as the edit writes it (thousands separators or leading zeros).
    QString FormatValue(int32_t Value) const;
    QString WidestText() const override;

    bool AcceptReturn() const { return FAcceptReturn; }
    void SetAcceptReturn(bool V) { FAcceptReturn = V; }
    bool BlankAllowed() const { return FBlankAllowed; }
    void SetBlankAllowed(bool V) { ApplyBlankAllowed(V); }
    void ApplyBlankAllowed(bool V);
    bool BlankIsMaxInt() const { return FBlankIsMaxInt; }
    void SetBlankIsMaxInt(bool V) { FBlankIsMaxInt = V; }
    bool Thousands() const { return FThousands; }
    void SetThousands(bool V) { ApplyThousands(V); }
    void ApplyThousands(bool V);
    bool LeadingZeros() const { return FLeadingZeros; }
    void SetLeadingZeros(bool V) { ApplyLeadingZeros(V); }
    void ApplyLeadingZeros(bool V);
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool V) { FWantTabs = V; }
    int32_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(int32_t V) { ApplyMaxValue(V); }
    void ApplyMaxValue(int32_t V);
    int32_t MinValue() const { return FMinValue; }
    void SetMinValue(int32_t V) { ApplyMinValue(V); }
    void ApplyMinValue(int32_t V);
    bool CheckRange() const { return FCheckRange; }
    void SetCheckRange(bool V) { ApplyCheckRange(V); }
    void ApplyCheckRange(bool V);
    int32_t Increment() const { return FIncrement; }
    void SetIncrement(int32_t V) { ApplyIncrement(V); }
    void ApplyIncrement(int32_t V);
    TSoundType SoundOnError() const { return FSoundOnError; }
    void SetSoundOnError(TSoundType V) { FSoundOnError = V; }

    TIncrementChanged OnIncrementChanged;
    TIntRangeError OnRangeError;

    // The change notification: silent while loading.
    void Change() override;
    void NotifyChanged() { Change(); }

protected:
    void CMExit() override;
    void DoExit() override;
    void KeyPress(QChar& Key) override;
    void WMPaste() override;
    bool WantsTabs() const override { return FWantTabs; }
    void resizeEvent(QResizeEvent* Event) override;

private:
    bool FAcceptReturn = false;
    bool FBlankAllowed = false;
    bool FBlankIsMaxInt = false;
    bool FThousands = false;
    bool FLeadingZeros = false;
    bool FWantTabs = false;
    int32_t FMaxValue = 100;
    int32_t FMinValue = 0;
    bool FCheckRange = false;
    int32_t FIncrement = 0;
    TSoundType FSoundOnError = sndNone;
};

// ---------------------------------------------------------------- TFloatEdit

class TFloatEdit : public TNumInputEdit {
public:
    explicit TFloatEdit(QWidget* Parent = nullptr);

    double Value() const { return QueryValue(); }
    void SetValue(double V) { ApplyValue(V); }
    double QueryValue() const;
    void ApplyValue(double V);
    QString ValToString(double Value) const;
    QString WidestText() const override;

    bool BlankAllowed() const { return FBlankAllowed; }
    void SetBlankAllowed(bool V) { ApplyBlankAllowed(V); }
    void ApplyBlankAllowed(bool V);
    bool Thousands() const { return FThousands; }
    void SetThousands(bool V) { ApplyThousands(V); }
    void ApplyThousands(bool V);
    QString Format() const { return FFormat; }
    TPrecision Precision() const { return FPrecision; }
    void SetPrecision(TPrecision V) { ApplyPrecision(V); }
    void ApplyPrecision(TPrecision V);
    // The last decimals of the precision that are shown only where the value needs them.
    void SetOptionalDecimals(TPrecision V);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double V) { ApplyMaxValue(V); }
    void ApplyMaxValue(double V);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double V) { ApplyMinValue(V); }
    void ApplyMinValue(double V);
    bool CheckRange() const { return FCheckRange; }
    void SetCheckRange(bool V) { ApplyCheckRange(V); }
    void ApplyCheckRange(bool V);
    double Increment() const { return FIncrement; }
    void SetIncrement(double V) { ApplyIncrement(V); }
    void ApplyIncrement(double V);
    TSoundType SoundOnError() const { return FSoundOnError; }
    void SetSoundOnError(TSoundType V) { FSoundOnError = V; }
    bool Floating() const { return FFloating; }
    void SetFloating(bool V) { FFloating = V; }

    TIncrementChanged OnIncrementChanged;
    TFloatRangeError OnRangeError;

protected:
    void CMExit() override;
    void DoExit() override;
    void KeyPress(QChar& Key) override;
    void WMPaste() override;
    bool TakesDecimals() const override { return FFloating || FPrecision > 0; }

private:
    void BuildFormat();
    void UpdateBtnDigit();

    bool FBlankAllowed = false;
    bool FThousands = false;
    QString FFormat = QStringLiteral("#0.00");
    TPrecision FPrecision = 2;
    TPrecision FOptionalDecimals = 0;
    double FMaxValue = 100.0;
    double FMinValue = 0.0;
    bool FCheckRange = false;
    double FIncrement = 0.0;
    TSoundType FSoundOnError = sndNone;
    bool FFloating = false;
};
