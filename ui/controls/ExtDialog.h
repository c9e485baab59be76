// The configured message dialog of the whole program: a TExtDialog holds title, text lines, symbol,
// buttons and an optional "do not show again" check box; each showing builds a fresh window
// (TExtDlgWindow), runs it modally and returns the modal result of the pressed button. The same
// dialog can show its text as a speech balloon pointing at a control. Beside it: the one-line
// prompt dialog (TDlgForm, InputTextDlg) and the symbol lists of the dialogs.
//
// The dialog stores nothing: a caller that offers the check box reads CheckBoxChecked after the
// showing and keeps the answer in its own options. A showing can be split for tests and for callers
// that drive the window themselves: BuildWindow, then the window's own loop, then EndShowing.
#pragma once

#include "foundation/settings/Basics.h"
#include "platform/rtl/Object.h"
#include "platform/vcl/VclTypes.h"
#include "ui/controls/buttons/ButtonKinds.h"
#include "ui/controls/buttons/MyImgList.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class QLineEdit;
class QKeyEvent;
class QLabel;
class QTimer;
class TExtDialog;
class TImgButton;
class TMyCheckBox;

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll };
enum TExtDlgSymbSize : uint8_t { ssAuto, ss32x32, ss48x48, ss64x64 };
enum TBtnSize : uint8_t { bsNeededSize, bsDefaultSize, bsSameSize };
// Scoped: bsNone is taken by the panels' border style.
enum class TBevelSize : uint8_t { bsNone, bsTextOnly, bsAll };
enum TBevelShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle : uint8_t { bsLowered, bsRaised };

// The standard buttons of a dialog, a set of TMsgDlgBtn.
class TBtnSystemSet {
public:
    TBtnSystemSet() = default;
    TBtnSystemSet(std::initializer_list<TMsgDlgBtn> Buttons)
    {
        for (const TMsgDlgBtn b : Buttons)
            FBits |= uint8_t(1u << b);
    }
    bool Contains(TMsgDlgBtn Button) const { return (FBits >> Button) & 1u; }
    bool Empty() const { return FBits == 0; }
    int32_t Count() const;
    bool operator==(const TBtnSystemSet&) const = default;

private:
    uint8_t FBits = 0;
};

// One button of the dialog's own, after the standard ones.
class TExtDlgButton : public TObject {
public:
    QString Caption;
    bool DefaultImages = true;
    int32_t EnabledIndex = -1;
    int32_t DisabledIndex = -1;
    TImgButtonKind Kind = bkCustom;

    void Assign(const TExtDlgButton& Source);
    QString DisplayName() const { return Caption.isEmpty() ? QStringLiteral("TExtDlgButton") : Caption; }
};

class TExtDlgButtons : public TObject {
public:
    explicit TExtDlgButtons(TExtDialog* Parent) : FParent(Parent) {}

    TExtDlgButton* Add();
    int32_t Count() const { return int32_t(FItems.size()); }
    TExtDlgButton* Items(int32_t Index) const { return FItems.at(size_t(Index)).get(); }
    void Delete(int32_t Index);
    void Clear() { FItems.clear(); }
    void Assign(const TExtDlgButtons& Source);
    TExtDialog* Parent() const { return FParent; }

private:
    TExtDialog* FParent;
    std::vector<std::unique_ptr<TExtDlgButton>> FItems;
};

// The window of one showing. Escape presses the cancel button (or ends with mrCancel when there is
// none); closing it any other way ends it with mrCancel.
class TExtDlgWindow : public QDialog, public TObject {
public:
    TExtDlgWindow(TExtDialog* Parent, QWidget* Owner);

    TExtDialog* DialogParent() const { return FParent; }
    // What the window shows, as a user reads it.
    QString InfoText() const { return FText; }
    QRect InfoRect() const { return FInfoRect; }
    QList<TImgButton*> Buttons() const { return FButtons; }
    TImgButton* DefaultButton() const;
    TMyCheckBox* CheckBox() const { return FCheckBox; }
    QWidget* SymbolBox() const { return FSymbolBox; }
    bool IsBalloon() const { return FBalloon; }
    bool PopAbove() const { return FPopAbove; }
    QPoint StemPos() const { return FStemPos; }

    void reject() override { done(mrCancel); }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    friend class TExtDialog;
    void PaintBalloon(QPainter& Canvas);
    TExtDialog* FParent;
    QString FText;
    QRect FInfoRect;
    int32_t FTitleBand = 0;
    QList<TImgButton*> FButtons;
    TMyCheckBox* FCheckBox = nullptr;
    QWidget* FSymbolBox = nullptr;
    bool FBalloon = false;
    bool FPopAbove = false;
    QPoint FStemPos;
};

class TExtDialog : public TObject {
public:
    explicit TExtDialog(QWidget* Owner = nullptr);
    ~TExtDialog() override;
    TExtDialog(const TExtDialog&) = delete;
    TExtDialog& operator=(const TExtDialog&) = delete;

    QString Title;    // empty: the caption of DialogType
    QStringList Info; // the message lines; their joined text is shown (or is the format pattern)
    TMsgDlgType DialogType = mtCustom;
    bool NewStyle = false;
    int32_t SymbolIndex = -1;
    TExtDlgSymbSize SymbolSize = ssAuto;
    QImage Symbol; // a picture of its own (with NewStyle)
    QImage Icon;   // shown for mtCustom when no other symbol applies
    TAlignment Alignment = taLeftJustify;
    bool ShowAccelChar = true;
    TBtnSize BtnSize = bsSameSize;
    int32_t BtnMinWidth = 0;
    TCustomImageList* EnabledImages = nullptr;
    TCustomImageList* DisabledImages = nullptr;
    QString CheckBoxCaption;
    bool CheckBoxChecked = false; // the box's start state; after a showing, the state the user left
    TBevelSize Bevel = TBevelSize::bsNone;
    TBevelShape BevelShape = bsBox;
    TBevelStyle BevelStyle = bsLowered;
    TDlgPos Position = poScreenCenter;
    bool Sound = true;
    bool ModulSound = true;
    int32_t HelpContext = 0;
    int32_t AutoClose = 0; // seconds, 0 = off

    const QFont& Font() const { return FFont; }
    void ApplyFont(const QFont& Value);
    void SetFont(const QFont& Value) { ApplyFont(Value); }
    const QFont& BtnFont() const { return FBtnFont; }
    void ApplyBtnFont(const QFont& Value);
    void SetBtnFont(const QFont& Value) { ApplyBtnFont(Value); }
    bool ParentFont() const { return FParentFont; }
    void ApplyParentFont(bool Value);
    void SetParentFont(bool Value) { ApplyParentFont(Value); }
    bool BtnParentFont() const { return FBtnParentFont; }
    void ApplyBtnParentFont(bool Value);
    void SetBtnParentFont(bool Value) { ApplyBtnParentFont(Value); }

    TBtnSystemSet BtnSystem() const { return FBtnSystem; }
    // An empty set while there are no own buttons becomes [mbOK] (not while loading).
    void ApplyBtnSystem(TBtnSystemSet Value);
    void SetBtnSystem(TBtnSystemSet Value) { ApplyBtnSystem(Value); }
    int32_t BtnDefault() const { return FBtnDefault; }
    // 1-based; <= 0 becomes 1, above the button count the count (not while loading).
    void ApplyBtnDefault(int32_t Value);
    void SetBtnDefault(int32_t Value) { ApplyBtnDefault(Value); }
    TExtDlgButtons* DlgButtons() const { return FDlgButtons.get(); }
    int32_t ButtonCount() const { return FDlgButtons->Count() + FBtnSystem.Count(); }
    // True while a form holding this dialog is being read: the setters then keep what they are given.
    void SetLoading(bool Value) { FLoading = Value; }

    TExtDlgButton* AddButton(const QString& ACaption, bool ADefaultImages, int32_t AEnabledIndex,
                             int32_t ADisabledIndex);

    // The text as it stands, shown modally; the modal result.
    int32_t Execute();
    // The text as a format pattern filled from Args; raises EConvertError before anything is shown
    // when the placeholders do not fit.
    int32_t ExecuteParams(const QVariantList& Args);
    // As ExecuteParams, next to the screen point (X, Y).
    int32_t ExecuteParams(int32_t X, int32_t Y, const QVariantList& Args, int32_t OffsetY);
    // The text in a balloon pointing at Control; Offset 0 the middle, > 0 from the left edge, < 0 from
    // the right edge.
    int32_t ShowBalloon(QWidget* Control, int32_t Offset);
    int32_t ShowBalloon(QWidget* Control, int32_t Offset, const QVariantList& Args);

    QString FormatInfo(const QVariantList& Args) const;
    bool QueryIsVisible() const { return FDlgForm != nullptr; }
    bool IsVisible() const { return QueryIsVisible(); }
    void BringToFront();

    // One showing in parts: the window for Text (placed after Position, or as a balloon at Control),
    // and after its loop has ended the read-back of the check box. Execute does all three.
    std::unique_ptr<TExtDlgWindow> BuildWindow(const QString& Text);
    std::unique_ptr<TExtDlgWindow> BuildBalloon(const QString& Text, QWidget* Control, int32_t Offset);
    void EndShowing(const TExtDlgWindow& Window);

    // The caption of a type ("Warnung!" ...).
    static QString TypeCaption(TMsgDlgType Type);

private:
    friend class TExtDlgWindow;
    int32_t ShowDialogAt(const QString& Text, int32_t X, int32_t Y, int32_t OffsetY);
    int32_t RunWindow(std::unique_ptr<TExtDlgWindow> Window);
    void BuildInto(TExtDlgWindow* Window, const QString& Text);
    void PaintSymbol(QPainter& Canvas, const QRect& Rect) const;
    TExtDlgSymbSize RealSymbolSize() const;

    QWidget* FOwner;
    QFont FFont;
    QFont FBtnFont;
    bool FParentFont = false;
    bool FBtnParentFont = false;
    TBtnSystemSet FBtnSystem{mbOK};
    int32_t FBtnDefault = 1;
    std::unique_ptr<TExtDlgButtons> FDlgButtons;
    bool FLoading = false;
    QPointer<TExtDlgWindow> FDlgForm;
};

// The unit-wide beep switch the dialogs with ModulSound follow.
extern bool ExtDlgSound;

// Where a balloon of Size sits for a control whose rectangle on the screen is ControlRect, inside
// WorkArea: the window rectangle, the stem point relative to the window and whether it pops above.
struct TBalloonPlace {
    QRect Window;
    QPoint Stem;
    bool PopAbove = false;
};
TBalloonPlace PlaceMessageBalloon(const QRect& ControlRect, QSize Size, int32_t Offset, const QRect& WorkArea);

// ---------------------------------------------------------------- symbols

// The three symbol lists of the dialogs (50 pictures each, the same order at 32, 48 and 64 pixels).
// The standard symbols: 25 warning, 8 error, 19 information, 45 question.
class TDMExtDlgSymbols : public TObject {
public:
    TDMExtDlgSymbols();
    TMyImageList* ExtDlgSymbols32 = &FList32;
    TMyImageList* ExtDlgSymbols48 = &FList48;
    TMyImageList* ExtDlgSymbols64 = &FList64;

private:
    TMyImageList FList32{32, 32};
    TMyImageList FList48{48, 48};
    TMyImageList FList64{64, 64};
};
TDMExtDlgSymbols* DMExtDlgSymbols();
inline constexpr int32_t ExtDlgSymbolCount = 50;
int32_t StandardSymbolIndex(TMsgDlgType Type); // -1 for mtCustom

// ---------------------------------------------------------------- prompt and edit

class TDlgForm : public QDialog, public TObject {
public:
    explicit TDlgForm(QWidget* AOwner = nullptr);

    void InitDialog(const QString& ACaption, const QString& APrompt, int32_t DlgMinWidth, int32_t ButtonWidth);
    // The edit under the prompt with Value, all selected.
    void CreateEdit(const QString& Value, int32_t MaxLength);
    void CreateButtons(int32_t ButtonTop, int32_t ButtonWidth, bool YesNoButtons);

    QLabel* Prompt() const { return FPrompt; }
    QLineEdit* Edit() const { return FEdit; }
    TImgButton* BtnOK() const { return FBtnOK; }
    TImgButton* BtnCancel() const { return FBtnCancel; }

    void reject() override { done(mrCancel); }

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    QLabel* FPrompt = nullptr;
    QLineEdit* FEdit = nullptr;
    TImgButton* FBtnOK = nullptr;
    TImgButton* FBtnCancel = nullptr;
};

bool InputTextDlg(const QString& ACaption, const QString& APrompt, QString& Value, int32_t DlgMinWidth = 0,
                  int32_t MaxLength = 0);
bool InputTextDlgEx(const QString& ACaption, const QString& APrompt, QString& Value, bool YesNoButtons,
                    int32_t DlgMinWidth = 0, int32_t MaxLength = 0);
// The dialog InputTextDlgEx runs, ready to show; the caller owns it. Value goes to the edit.
std::unique_ptr<TDlgForm> CreateInputTextDlg(const QString& ACaption, const QString& APrompt, const QString& Value,
                                             bool YesNoButtons, int32_t DlgMinWidth, int32_t MaxLength);

// Makes Dialog the message of files that were not written: Messages one each, as EFileWriteError words
// them (the file, the cause, that the old file is unchanged, one line each), an empty line between two.
void SetNotSavedMessage(TExtDialog* Dialog, const QStringList& Messages);
// Shows that message over Parent with an OK button.
void ShowNotSaved(QWidget* Parent, const QStringList& Messages);

// Presses the cancel button of a dialog's window (the visible, enabled TImgButton with Cancel);
// false when it has none. Escape in the program's dialogs comes here.
bool PressCancelButton(QWidget* Window);
// The Escape key of a dialog: presses its cancel button, or ends it with mrCancel; false for any
// other key.
bool DialogEscape(QDialog* Dialog, const QKeyEvent* Event);
