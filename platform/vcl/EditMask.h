// The edit-mask engine shared by the masked edits: parsing a mask "mask;save;blank" into character
// slots, testing and converting typed characters, moving between input positions, formatting a value
// into the mask and taking it out again, and the editing operations on an edit text with its
// selection. It knows nothing of widgets, so every rule can be checked without a screen.
#pragma once

#include "platform/rtl/Object.h"

#include <QChar>
#include <QList>
#include <QString>
#include <cstdint>

// The two mask languages of the system.
enum class TMaskDialect : uint8_t {
    // The platform's masked edit: "!" ">" "<" "<>" "\" "L" "l" "A" "a" "C" "c" "0" "9" "#" ":" "/" "_".
    Platform,
    // The filtered mask edit: "#" "$" "&" "*" "0" "@" "A" "B" "G" "K" "X" "a" "b", "\" and the directive ":".
    Extended,
};

// The placeholder of empty positions when the mask names none ("˽"); the program sets it at start-up.
inline constexpr char16_t DefaultMaskBlank = 0x02FD;

enum class TMaskCase : uint8_t { None, Upper, Lower };

struct TMaskSlot {
    QChar Code; // the mask character of an input slot, or the character a literal shows
    bool Input = false;
    bool Required = false;
    TMaskCase Case = TMaskCase::None;
};

class TEditMask : public TObject {
public:
    TEditMask() = default;
    // DateSep and TimeSep are what the platform's "/" and ":" show.
    TEditMask(const QString& Mask, TMaskDialect Dialect, QChar DefaultBlank = QChar(DefaultMaskBlank),
              QChar DateSep = QLatin1Char('.'), QChar TimeSep = QLatin1Char(':'));

    const QString& Source() const { return FSource; }
    TMaskDialect Dialect() const { return FDialect; }
    bool IsEmpty() const { return FSource.isEmpty(); }
    int32_t Count() const { return int32_t(FSlots.size()); }
    int32_t InputCount() const { return FInputCount; }
    bool SaveLiterals() const { return FSave; }
    QChar Blank() const { return FBlank; }
    bool ReverseFill() const { return FReverse; }
    const TMaskSlot& Slot(int32_t Pos) const { return FSlots.at(Pos); }
    bool IsInput(int32_t Pos) const { return Pos >= 0 && Pos < Count() && FSlots.at(Pos).Input; }

    // Whether the input slot Pos takes C; Out is C converted as the slot converts (an emptying space
    // on an optional slot becomes the blank). Control characters and surrogates never fit a slot.
    bool Accepts(int32_t Pos, QChar C, QChar& Out) const;
    // A space is a real character on this slot (any-character slots), not an empty position.
    bool TakesSpace(int32_t Pos) const;
    // The completion character of the slot ("0", "A", "a" or a space).
    QChar FillChar(int32_t Pos) const;
    // The German description of what the slot takes; empty for a literal or an invalid position.
    QString Hint(int32_t Pos) const;

    // The first input slot at or after Pos, or Count() when none.
    int32_t NextInput(int32_t Pos) const;
    // The last input slot before Pos, or -1 when none.
    int32_t PrevInput(int32_t Pos) const;
    int32_t FirstInput() const { return NextInput(0); }
    int32_t LastInput() const { return PrevInput(Count()); }
    // The position after which the caret never goes: one past the last input slot.
    int32_t CaretLimit() const { return LastInput() + 1; }

    // The edit text with every input slot blank.
    QString BlankText() const;
    // A value written into the mask: with WithLiterals the value holds the literals and maps position
    // by position, else its characters fill the input slots in order (right-aligned under "!").
    QString FormatText(const QString& Value, bool WithLiterals) const;
    // The value of an edit text: literals removed, trailing (under "!" leading) blanks dropped, other
    // blanks as spaces; with the save flag the literals are kept and every empty slot is a space.
    QString ExtractText(const QString& EditText) const;
    // Any text brought into the shape of the mask (length, literals, only fitting characters).
    QString Conform(const QString& EditText) const;
    // The first required slot that is empty (blank, or a space where a space is no character), or -1.
    int32_t Validate(const QString& EditText) const;
    // Every input slot holds the blank.
    bool IsBlank(const QString& EditText) const;
    // Every blank slot filled with its completion character (SpaceFill: with a space).
    QString Complete(const QString& EditText, bool SpaceFill = false) const;

private:
    QChar SlotChar(const QString& EditText, int32_t Pos) const;

    QString FSource;
    TMaskDialect FDialect = TMaskDialect::Platform;
    QList<TMaskSlot> FSlots;
    int32_t FInputCount = 0;
    bool FSave = true;
    bool FReverse = false;
    QChar FBlank = QChar(DefaultMaskBlank);
};

// An edit text with its selection, as the masked edits work on it. A caret on an input slot selects
// that one character, so that typing overwrites it.
struct TMaskEditState {
    QString Text;
    int32_t SelStart = 0;
    int32_t SelLength = 0;
};

namespace MaskEditing {
// Puts the caret on an input slot (selected) or, past the last one, behind it; a selection of more
// than one character stays.
void CheckCursor(const TEditMask& Mask, TMaskEditState& S);
void SetCursor(const TEditMask& Mask, TMaskEditState& S, int32_t Pos);
// A typed character; false when it is refused (the caller beeps).
bool InputChar(const TEditMask& Mask, TMaskEditState& S, QChar C);
// Every input slot in the range becomes the blank.
void ClearRange(const TEditMask& Mask, TMaskEditState& S, int32_t Start, int32_t Length);
// Delete (Backspace false) and Backspace.
void DeleteKey(const TEditMask& Mask, TMaskEditState& S, bool Backspace);
void MoveLeft(const TEditMask& Mask, TMaskEditState& S);
void MoveRight(const TEditMask& Mask, TMaskEditState& S);
// Text typed into the slots from the selection start; a character a slot refuses leaves it blank, a
// character equal to the literal it meets steps over it. The caret goes after the pasted part.
void Paste(const TEditMask& Mask, TMaskEditState& S, const QString& Clip);
} // namespace MaskEditing
