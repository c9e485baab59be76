// The frame that edits what a plain text field shows: a fixed text in a memo, or a mail-merge text
// in a rich edit whose references to data fields («Name» between » and «) are underlined and
// protected, so that they are inserted and removed whole. Beside the editors: a small font tool
// panel, the AutoText placeholder buttons, the merge-field inserter and a record navigator that
// steps through the merge records so that the preview shows the current record's text.
//
// The frame writes every edit into the bound field at once and keeps no copy: undo, apply and
// reset belong to its host (the text field dialog, later the property panel). Typing is reported
// once per pause, 500 ms after the last change.
#pragma once

#include "platform/vcl/Controls.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"

#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QMenu;
class QTextEdit;
class QVBoxLayout;
class TFeldText;
class TFontInfo;
class TFraSchrift;
class TFraTextInfos;
class TImgButton;
class TImgSpeedBtn;
class TKalPanel;
class TMyPageControl;
class TMyRichEdit;
class TMyTabSheet;
class TNumEdit;
class TPromptMemo;
class TSerDruckLeiste;
class TTimer;


using THelpContextEvent = std::function<void(TObject* Sender, int32_t HelpContext)>;

class TFraObjText : public TCustomControlBase {
public:
    explicit TFraObjText(QWidget* Owner = nullptr);
    ~TFraObjText() override;

    // Binds the field and the host's font and text direction frames (either may be nil) and fills
    // every control; reports nothing.
    void SetInfos(TFeldText* Feld, TFraSchrift* FraSchrift, TFraTextInfos* FraTextInfos);
    // Refreshes what depends on the mail-merge data source; nothing while no field is bound.
    void UpdateSeriendruck();
    TFeldText* Feld() const { return FFeld; }
    int32_t HelpContext() const { return FHelpContext; }
    // The editor of the active page: the memo, the merge editor, or nil while the merge page has no
    // data source.
    QWidget* AktEditor() const;

    // Whether the caret of the memo (FT) or of the merge editor (SD) stands in an AutoText
    // placeholder, its 1-based start and its length.
    bool FTAutoText() const { return FFTAutoText; }
    int32_t FTSelStart() const { return FFTSelStart; }
    int32_t FTSelLength() const { return FFTSelLength; }
    bool SDAutoText() const { return FSDAutoText; }
    int32_t SDSelStart() const { return FSDSelStart; }
    int32_t SDSelLength() const { return FSDSelLength; }

    TMyPageControl* PCTextQuelle;
    TMyTabSheet* TSFixText;
    TMyTabSheet* TSSerText;
    TPromptMemo* MmFixText;
    TMyRichEdit* RESDText;
    // The font tool panel; it moves to the page that is active.
    TSchriftWerkzeuge* PnSchrift;
    TImgButton* BtnFTAutoText;
    TKalPanel* PnSerDruck1;
    TImgButton* BtnSerInsert;
    QMenu* PMFields;
    TSerDruckLeiste* TBSerDruck2;
    // The record navigator's controls.
    TImgSpeedBtn *TBSDEditMode, *TBSDFirst, *TBSDPrev, *TBSDNext, *TBSDLast, *TBSDEdit;
    TNumEdit* NESDRecNo;
    TImgButton* BtnSDAutoText;
    QLabel* LbKeineDatenquelle;
    TTimer* Timer1;

    TNotifyEvent OnTextChanged;
    // At every keystroke, before the typing is reported after its pause: the dialog's buttons take it at once.
    TNotifyEvent OnTyping;
    TNotifyEvent OnSDChanged;
    THelpContextEvent OnHelpContext;

    // Aligns both editors as the field's text is aligned.
    void UpdateAlignment();
    // Reports typing that waits for its pause now (a host about to close must not miss it).
    void FlushTyping();
    // The frame's handling of a key in the merge editor; true when the key was swallowed.
    bool SDKeyDown(int Key, Qt::KeyboardModifiers Modifiers);
    // Inserts the reference of data field FieldIdx at the merge editor's caret.
    void SDFieldClick(int32_t FieldIdx);

private:
    bool FixSeite() const;
    void PageChanged();
    void DoTextChanged();
    void DoSDChanged();
    void MemoChanged();
    void SDTextChanged();
    void TimerFired();
    void UpdateMemoFont();
    void InsertText(const QString& Text);
    QString SampleText() const;
    void FTSelChanged();
    void SDSelChanged();
    void AutoTextClick(bool Fix);
    void RecordMoved(bool SDChanged);
    void ProtectChange(int32_t StartPos, int32_t EndPos, bool& AllowChange);
    void PlaceSchrift(TMyTabSheet* Seite);

    TFeldText* FFeld = nullptr;
    TFraSchrift* FFraSchrift = nullptr;
    TFraTextInfos* FFraTextInfos = nullptr;
    bool FUpdating = false;
    bool FFTAutoText = false;
    int32_t FFTSelStart = 0;
    int32_t FFTSelLength = 0;
    bool FSDAutoText = false;
    int32_t FSDSelStart = 0;
    int32_t FSDSelLength = 0;
    int32_t FHelpContext = 50;
    QVBoxLayout* FFixLayout;
    QVBoxLayout* FSerLayout;
};

// The editors hold line breaks as LF; texts of fields hold CR LF.
QString EditorToFeldText(QString Text);
QString FeldToEditorText(QString Text);
