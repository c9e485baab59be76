// What the tool bars of the two formatting text editors (the variable text and the rich text) share:
// tool buttons with a theme picture that can also show an undecided state (a selection whose parts
// differ), and the font size box that takes digits only and applies its size on Enter, on leaving
// and when an item is chosen from its list. The size box takes a paste (keys and its edit menu) as a
// number in its own form; with the decimal comma "." types it as well.
#pragma once

#include "ui/controls/buttons/ImageButtons.h"

#include <QComboBox>
#include <QString>

#include <functional>

class QBoxLayout;

class TFormatKnopf : public TImgSpeedBtn {
public:
    explicit TFormatKnopf(QWidget* Owner = nullptr) : TImgSpeedBtn(Owner) {}
    // Undecided: up, drawn with a hatched face.
    bool Undecided() const { return FUndecided; }
    void SetUndecided(bool Value);
    // Down or up, no longer undecided.
    void ShowDown(bool Value);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    bool FUndecided = false;
};

// A flat 24-pixel tool button with the theme picture Bild, hint and accessible name Hint, added to
// Zeile. Check buttons get GroupIndex (their own group unless several share one) and may all be up.
TFormatKnopf* FormatKnopf(QWidget* Parent, QBoxLayout* Zeile, const char* Bild, const QString& Hint,
                          int32_t GroupIndex = 0);

class TSchriftgradBox : public QComboBox {
public:
    // The sizes offered: 6 to 48 points. MaxLength limits what can be typed; Komma lets the decimal
    // comma through beside the digits.
    TSchriftgradBox(QWidget* Parent, int32_t MaxLength, bool Komma);

    // A size to apply: the typed text (on Enter and on leaving the box) or the chosen item's text
    // (ItemChosen). Enter and leaving hand the focus to Editor afterwards.
    std::function<void(const QString& Text, bool ItemChosen)> OnApply;
    QWidget* Editor = nullptr;
    // Shows a text without applying it.
    void ShowText(const QString& Text);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    void Apply(bool ItemChosen);
    // Puts the clipboard's size in at the caret; a text that is no size is refused with a word.
    void PasteSize();
    // The box's handling of a key; true when it was taken (Enter) or refused.
    bool KeyTaken(QKeyEvent* Key);
    bool FKomma;
    bool FShowing = false;
    // Enter applied the size just now: the leaving that follows applies nothing more.
    bool FApplied = false;
};
