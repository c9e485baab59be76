// "Grafiken zuordnen:": picture files of one folder are given to the 90 character slots of a picture font
// in one pass. The folder is chosen in a folder tree; its picture files are listed above, the slots below.
// A file is given to a slot by dragging it onto the slot or by selecting it and typing the slot's
// character; a slot's picture moves to another slot by dragging, and its delete button empties it.
// Nothing reaches the font before "Übernehmen" (TakeNewInfos).
//
// The file list shows a folder of thousands of pictures at once: its previews are made later, those in
// view first, then the rest in small steps from a 200 ms timer, so the dialog stays usable meanwhile.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QFileSystemModel;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class QTimer;
class QToolButton;
class QTreeView;
class TGFCharInfo;
class TGraphicFont;
class TImgButton;

// The picture files of a folder that a slot takes (.wmf, .emf, .png, .jpg, .jpeg, .gif, .bmp, compared
// as whole extensions in any case), sorted by name without regard to case.
QStringList GraphicFontPictureFiles(const QString& Folder);
// A 100 × 100 preview on white of a picture file, fitted with its aspect kept and centred; a null image
// when the file is no picture we can read.
QImage GraphicFontFilePreview(const QString& File);

// The current picture folder, with a trailing slash: the slots' border colours compare with it.
QString& GraphicFontPictureFolder();

// One character slot: its character, the picture it has or is given, and the delete button.
class TFraGraphicFontChar : public QFrame, public TObject {
public:
    TFraGraphicFontChar(QWidget* Parent, int32_t Index, QChar Ch);
    ~TFraGraphicFontChar() override;

    int32_t Index() const { return FIndex; }
    QChar Ch() const { return FChar; }

    // Shows the slot's record of the font (not owned); drops a pending picture and the source file.
    void SetCharInfo(const TGFCharInfo* CharInfo);
    // A pending picture from a file.
    void SetNewInfo(const QString& File);
    // A pending picture moved here from another slot, which is left empty.
    void TakeFrom(TFraGraphicFontChar* Source);
    // Hands the pending record over (nullptr when there is none).
    std::unique_ptr<TGFCharInfo> GetNewInfo();
    void FreeNewInfo();
    bool HasNewInfo() const { return FNewInfo != nullptr; }
    const TGFCharInfo* CharInfo() const { return FCharInfo; }
    bool HasPicture() const { return FNewInfo || FCharInfo; }
    // Empties the slot.
    void Clear();
    // The pending record's file name, else the slot record's, else empty.
    QString CurrentFilename() const;
    // Grey without a picture; green for a picture from an existing file of the current folder, else blue.
    void UpdateColor();
    QColor BorderColor() const { return FBorder; }

    QToolButton* BtnDelete;
    TNotifyEvent OnChanged;
    // A file or another slot was dropped here: Source is the file list or the other slot.
    std::function<void(TFraGraphicFontChar* Target, QObject* Source)> OnDropped;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void ShowPicture();
    bool Accepts(QObject* Source) const;

    int32_t FIndex;
    QChar FChar;
    const TGFCharInfo* FCharInfo = nullptr;
    std::unique_ptr<TGFCharInfo> FNewInfo;
    QImage FImage;
    QColor FBorder;
    QPoint FPressPos;
};

class TDlgGraphicsFontChars : public QDialog {
public:
    explicit TDlgGraphicsFontChars(QWidget* Parent = nullptr);
    ~TDlgGraphicsFontChars() override;

    // Assigns pictures to the slots of Font; true when the user took the assignments over. The folder
    // the dialog ends in is kept in the options for the next time.
    static bool Execute(TGraphicFont* Font);

    // Shows the font's slots (ShowFontChars).
    void ShowFont(TGraphicFont* Font);
    // Lists the picture files of Folder, marks those the slots use and starts making their previews.
    void FillFileList(const QString& Folder);
    // Shows Folder in the tree, which lists its files.
    void ChooseFolder(const QString& Folder);
    // Gives the selected file to a slot as typing its character does: no question, no source.
    bool AssignSelected(int32_t Slot);
    // Gives the selected file to a slot as dropping it does (asks before replacing a picture).
    void DropOnChar(TFraGraphicFontChar* Target, QObject* Source);
    // Writes the assignments into the font; slots emptied here become empty in the font.
    void TakeNewInfos();
    void DiscardNewInfos();
    bool Changed() const { return FChanged; }
    // The character a listed file is shown with (a null character for none).
    QChar FileChar(const QString& File) const;
    // Makes previews of the files in view; false when it was interrupted.
    bool LoadVisibleImages();
    // Makes the preview of one listed file; true when it made it now.
    bool LoadImage(int32_t Row);
    bool ImageLoaded(int32_t Row) const;
    // Stops making previews (scrolling, a new folder, closing).
    void StopLoading();
    TFraGraphicFontChar* CharFrame(int32_t Slot) const { return FCharFrames[size_t(Slot)]; }

    QTreeView* DirTreeView1;
    QFileSystemModel* FDirModel;
    QListWidget* SCGraphicFiles;
    QScrollArea* SCGraphicChars;
    TImgButton* BtnOK;
    TImgButton* BtnCancel;
    TImgButton* BtnHelp;
    QTimer* Timer1;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void reject() override;

private:
    bool HandleKey(QKeyEvent* Event);
    bool ConfirmDiscard();
    // Shows at each listed file the character of the slot that uses it.
    void MarkUsedFiles();
    void SetChanged();
    void StartTimer();
    void TimerStep();

    TGraphicFont* FGraphicFont = nullptr;
    std::vector<TFraGraphicFontChar*> FCharFrames;
    QHash<QString, int32_t> FRows; // file name → row of the file list
    std::vector<int32_t> FMarked;  // rows that show a character
    int32_t FLoadIndex = 0;
    bool FReload = false;
    bool FChanged = false;
    bool FFilling = false;
    QString FPendingFolder;
};
