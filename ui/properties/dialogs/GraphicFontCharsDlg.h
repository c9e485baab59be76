// "Grafiken zuordnen:": picture files of one folder are given to the character slots of a picture font
// in one pass. A file is chosen in the upper list and given to a slot by typing the slot's character,
// by double-clicking the slot, or by dragging it onto the slot in the lower list.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class TGraphicFont;
class TImgButton;

// The picture files of a folder that a slot takes, sorted by name (whole extensions compared).
QStringList GraphicFontPictureFiles(const QString& Folder);

// The slot list: accepts files dragged from the file list.
class TGFSlotList : public QListWidget {
public:
    explicit TGFSlotList(QWidget* Parent);
    std::function<void(int32_t Slot)> OnDropOnSlot;

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
};

class TDlgGraphicsFontChars : public QDialog {
public:
    explicit TDlgGraphicsFontChars(QWidget* Parent = nullptr);

    // Assigns pictures to the slots of Font; true when the user took the assignments over.
    static bool Execute(TGraphicFont* Font);

    void ShowFont(TGraphicFont* Font);
    // Lists the picture files of Folder.
    void FillFileList(const QString& Folder);
    // Gives the selected file to a slot (a slot that has a picture asks first when Ask is set).
    bool AssignSelected(int32_t Slot, bool Ask = true);
    // Writes the assignments into the font.
    void TakeNewInfos();
    bool Changed() const { return FChanged; }

    QLineEdit* EdOrdner;
    QListWidget* LVFiles;
    TGFSlotList* LVChars;
    TImgButton* BtnOK;
    TImgButton* BtnCancel;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void reject() override;

private:
    void ShowSlot(int32_t Slot);

    TGraphicFont* FGraphicFont = nullptr;
    QStringList FNewFiles; // per slot: the file given to it in this pass, else empty
    bool FChanged = false;
};
