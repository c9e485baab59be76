// The dialog that lists the fill-pattern packages on the server, shows each one's information text,
// downloads the checked ones, unpacks them into the texture folder and adds their pictures to the
// texture library. Announcement mode asks first, once per package ever; list mode shows all.
//
// No wait for the server holds the user interface: the list and the packages come on a worker thread
// with a window whose "Abbrechen" ends the request, an information text while the dialog stays in use.
// A package goes to a temporary file as it arrives, within the package cap, and its pictures are added
// on the texture library's loader thread.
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
class QStackedWidget;
class QThread;
class TExtDialog;
class TImgButton;

// Why the package list is empty, or that it is not.
enum class TPackageListState { Loading, NoConnection, NoPackages, Listed };

class TDlgTextureDownload : public QDialog, public TObject {
public:
    explicit TDlgTextureDownload(QWidget* AOwner = nullptr);
    ~TDlgTextureDownload() override;

    // True when the dialog was closed with "Download starten".
    static bool Execute(bool Check, QWidget* AOwner = nullptr);

    // The steps of Execute before the modal showing; false when there is nothing to show. In list mode
    // the list is fetched on a worker thread with a window whose "Abbrechen" ends it.
    bool Prepare(bool Check);
    // Shows the selected package's information text; one not fetched yet is fetched on a worker
    // thread while the dialog stays in use, and shown when it comes.
    void CLBTexturenClick();
    // True while an information text is being fetched.
    bool InfoLoading() const { return FInfoFetch != nullptr; }
    void CLBTexturenClickCheck();
    void BtnDownloadClick();
    // Shows the list, or in its place the reason it is empty; Reason, when given, is the failure that
    // kept the list from the server.
    void SetListState(TPackageListState State, const QString& Reason = QString());
    TPackageListState ListState() const { return FListState; }
    // "Neu: " items are drawn by the list's delegate from this flag.
    static bool IsNewItem(const QListWidgetItem* Item);

    QLabel* Label1;
    QStackedWidget* StkListe; // the list, or LbListeLeer while it is empty
    QListWidget* CLBTexturen;
    QLabel* LbListeLeer;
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

protected:
    void done(int Result) override;

private:
    void TakeInfo(int32_t Generation, int32_t Slot, const QString& Text, const QString& Failure);
    void StopInfoFetch();
    std::unique_ptr<QThread> FInfoFetch;
    int32_t FInfoSlot = -1;       // the slot the running fetch is for
    int32_t FInfoGeneration = 0;  // counts the fetches: the answer of one that was ended is dropped
    TPackageListState FListState = TPackageListState::Loading;
    void ShowError(const std::exception& E);
    int32_t SlotOf(const QListWidgetItem* Item) const;
};
