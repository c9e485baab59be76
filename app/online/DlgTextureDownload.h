// The dialog that lists the fill-pattern packages on the server, shows each one's information text,
// downloads the checked ones, unpacks them into the texture folder and adds their pictures to the
// texture library. Announcement mode asks first, once per package ever; list mode shows all.
#pragma once

#include "platform/rtl/Object.h"

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class TExtDialog;
class TImgButton;

class TDlgTextureDownload : public QDialog, public TObject {
public:
    explicit TDlgTextureDownload(QWidget* AOwner = nullptr);
    ~TDlgTextureDownload() override;

    // True when the dialog was closed with "Download starten".
    static bool Execute(bool Check, QWidget* AOwner = nullptr);

    // The steps of Execute before the modal showing; false when there is nothing to show.
    bool Prepare(bool Check);
    void CLBTexturenClick();
    void CLBTexturenClickCheck();
    void BtnDownloadClick();
    // "Neu: " items are drawn by the list's delegate from this flag.
    static bool IsNewItem(const QListWidgetItem* Item);

    QLabel* Label1;
    QListWidget* CLBTexturen;
    QGroupBox* KalGroupBox1;
    QLabel* LbInfo;
    QLabel* Label2;
    TImgButton* BtnDownload;
    TImgButton* BtnAbbrechen;
    std::unique_ptr<TExtDialog> MsgNoDownloads;
    std::unique_ptr<TExtDialog> DlgDoDownload;
    std::unique_ptr<TExtDialog> MsgError;

    // One slot per list item, filled when the item is selected or downloaded.
    QStringList FInfoTexte;

private:
    void ShowError(const std::exception& E);
    int32_t SlotOf(const QListWidgetItem* Item) const;
};
