// The dialogs of the program update: the offer of a new version with its release notes and the
// download of the setup program (TDlgProgUpdate), the one-time question how often to search
// (TDlgProgUpdateStart) and the update settings (TDlgProgUpdateEinst); and the update check that
// the start-up and the menu run.
//
// The setup program is a Windows installer and cannot run here: the dialog downloads it, says so and
// names its folder, and the program goes on running.
#pragma once

#include "platform/net/HttpClient.h"
#include "platform/rtl/Object.h"

#include <QDialog>
#include <QGroupBox>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QRadioButton;
class QTextBrowser;
class QThread;
class TExtDialog;
class TImgButton;

// The radio items of both dialogs: index i stands for the interval of ordinal i + 1; -1 for none.
class TUpdIntervallGroup : public QGroupBox {
public:
    explicit TUpdIntervallGroup(QWidget* AOwner);
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t Index);
    QRadioButton* Items[4];
};

class TDlgProgUpdate : public QDialog, public TObject {
public:
    explicit TDlgProgUpdate(QWidget* AOwner = nullptr);
    ~TDlgProgUpdate() override;

    // True when the setup program was started and the program is to end: never here.
    static bool Execute(const QString& NewVersion, QWidget* AOwner = nullptr);

    // The set-up of Execute; false when the version text is refused.
    bool Prepare(const QString& NewVersion);
    // Starts fetching the notes page on a worker thread (the document-complete step): every note is
    // shown as it comes, all of them within ShortFetchMs; closing the dialog ends the fetch at once.
    void LoadNotesPage();
    // True while the notes are being fetched.
    bool NotesLoading() const;
    // Downloads the setup program on a worker thread with a window whose "Abbrechen" ends it.
    void BtnUpdateClick();
    void BtnDownloadPathClick();

    QLabel* FLbText;
    QTextBrowser* WebBrowser;
    QLabel* LbDownload;
    QLabel* TxtDownloadPath;
    TImgButton* BtnDownloadPath;
    QCheckBox* CBAutoSetup;
    TImgButton* BtnUpdate;
    TImgButton* BtnHilfe;
    TImgButton* BtnAbbrechen;
    std::unique_ptr<TExtDialog> MsgDownloadOK;
    std::unique_ptr<TExtDialog> MsgDownloadError;
    std::unique_ptr<TExtDialog> MsgNoSetupHere;

    QString FNewVersion;
    int32_t FNewMajor = -1;
    int32_t FNewMinor = -1;
    int64_t FCountMax = 0;

protected:
    void done(int Result) override;

private:
    void TakeNote(const QString& Note);
    void NotesDone();
    void StopNotes();
    std::unique_ptr<QThread> FNotesFetch;
    QString FNotes;
};

class TDlgProgUpdateStart : public QDialog, public TObject {
public:
    explicit TDlgProgUpdateStart(QWidget* AOwner = nullptr);
    ~TDlgProgUpdateStart() override;
    static void Execute(QWidget* AOwner = nullptr);
    // Stores the chosen item as the interval and writes the update settings.
    void Store();
    TUpdIntervallGroup* RGIntervall;
    TImgButton* BtnOK;
};

class TDlgProgUpdateEinst : public QDialog, public TObject {
public:
    explicit TDlgProgUpdateEinst(QWidget* AOwner = nullptr);
    ~TDlgProgUpdateEinst() override;
    static void Execute(QWidget* AOwner = nullptr);
    void Load();
    void Store();
    void BtnDownloadPathClick();
    // "Noch nie", "Heute", "Gestern" or the date.
    static QString LastSearchText(double LastSearch);
    QLabel* TxtLastSearch;
    TUpdIntervallGroup* RGIntervall;
    QLabel* TxtDownloadPath;
    TImgButton* BtnDownloadPath;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnVerwerfen;
    TImgButton* BtnHilfe;
};

// The start-up check (the first idle step): reads the update settings and asks for the interval once.
// When a search is due, the version file is fetched on a worker thread and the start goes on; its
// answer is taken on the user-interface thread when it comes, and OnNewer receives a newer version,
// as long as Owner lives. A server that answers late or never holds nothing up.
void RunStartupUpdateCheck(QWidget* Owner, std::function<void(const QString& Version)> OnNewer);
// Ends a start-up check still running (its request gives up at once) and drops its answer.
void DoneStartupUpdateCheck();
// The menu's search on request, without the due test, on a worker thread with a window whose
// "Abbrechen" ends it; false when there was no newer version (the menu reports that itself). Failure
// receives why the server could not be asked, if it could not; Cancelled is set when the person ended
// the search (nothing is to be reported then).
bool RunUpdateSearch(QWidget* Owner, bool* Found = nullptr, std::optional<EHttpError>* Failure = nullptr,
                     bool* Cancelled = nullptr);
