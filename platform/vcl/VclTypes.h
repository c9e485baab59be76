// Types, constants and small services the controls share: modal results, virtual-key codes, control
// messages, mouse buttons, the message beep and the keyboard state of the last input event.
#pragma once

#include "platform/rtl/Object.h"

#include <QChar>
#include <QFlags>
#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>

class QWidget;

// ---------------------------------------------------------------- alignment and shift state

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

enum TShiftStateItem : uint16_t {
    ssShift = 0x0001,
    ssAlt = 0x0002,
    ssCtrl = 0x0004,
    ssLeft = 0x0008,
    ssRight = 0x0010,
    ssMiddle = 0x0020,
    ssDouble = 0x0040,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateItem)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

// The left-or-right subrange of TAlignment (taLeftJustify, taRightJustify) that edits align by.
using TLeftRight = TAlignment;

// ---------------------------------------------------------------- modal results

using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

// ---------------------------------------------------------------- keys

inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21; // Page Up
inline constexpr uint16_t VK_NEXT = 0x22;  // Page Down
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_F1 = 0x70; // VK_F1 + n - 1 for Fn, n = 1..24

// The virtual-key code of a Qt key (letters and digits as their upper-case ASCII codes); 0 when none.
uint16_t VirtualKeyFromQtKey(int QtKey);
// The Qt key of a virtual-key code; Qt::Key_unknown when none.
int QtKeyFromVirtualKey(uint16_t Key);
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);
Qt::KeyboardModifiers QtModifiersFromShiftState(TShiftState Shift);

// The keyboard and mouse-button state as of the last input event the application delivered (sent
// events included), as the platform's keyboard state of the calling thread is. Tests set it through
// the events they send, or directly.
TShiftState InputShiftState();
void SetInputShiftState(TShiftState Shift);

// ---------------------------------------------------------------- messages

// The control messages the controls exchange. A message goes through a control's WindowProc, which a
// neighbour may replace by a hook that passes it on to the saved procedure.
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_PASTE = 0x0302;
inline constexpr uint32_t CM_ENABLEDCHANGED = 0xB00B;
inline constexpr uint32_t CM_FONTCHANGED = 0xB011;
inline constexpr uint32_t CM_ENTER = 0xB012;
inline constexpr uint32_t CM_EXIT = 0xB013;
inline constexpr uint32_t CM_CHANGED = 0xB037;

struct TMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0; // WM_KEYDOWN / WM_KEYUP: the virtual key; WM_CHAR: the character's code point
    intptr_t LParam = 0;
    intptr_t Result = 0;
};
using TWndMethod = std::function<void(TMessage& Message)>;

// ---------------------------------------------------------------- events

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;

// ---------------------------------------------------------------- message beep

// Beep kinds: the values of the platform's message-box icon flags.
inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_ICONHAND = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr uint32_t MB_ICONASTERISK = 0x40;

// Plays the desktop's beep and records it, so tests can read how often and which kind sounded.
void MessageBeep(uint32_t Kind);
void Beep(); // MessageBeep(MB_OK)
struct TBeepLog {
    int32_t Count = 0;
    uint32_t LastKind = 0;
};
TBeepLog BeepLog();
void ResetBeepLog();
// Whether beeps reach the desktop; off under tests (QT_QPA_PLATFORM=offscreen).
void SetBeepAudible(bool Audible);

// ---------------------------------------------------------------- posting

// Runs Call after the current event has been handled (the platform's PostMessage), only while Target lives.
void PostToControl(QWidget* Target, std::function<void()> Call);

// ---------------------------------------------------------------- exceptions in event handlers

// Called inside a catch block: hands the current exception to the application's handler (by default a
// warning on the log). Event handlers of the controls never let an exception reach Qt.
void HandleControlException();
using TExceptionHandler = std::function<void(const QString& Message)>;
void SetControlExceptionHandler(TExceptionHandler Handler);

// ---------------------------------------------------------------- drawing style

// Whether controls draw with the desktop style's elements ("themed drawing") or with classic edges;
// their layouts differ by a pixel or two. Classic by default.
bool StyleServicesEnabled();
void SetStyleServicesEnabled(bool Enabled);
