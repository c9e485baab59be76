/*
 * Looks for a newer program version, tells the user about it and downloads its installer.
 * RunUpdateSearch searches on request and opens TDlgProgUpdate itself; RunStartupUpdateCheck
 * searches in the background and hands a newer version to a callback. The background threads only
 * fetch: their results are queued to the user-interface thread, where the widgets and
 * GlobalOptionen are used. Both kinds of background fetch are interrupted and waited for before
 * their thread object is released. The two smaller dialogs edit the update settings in
 * GlobalOptionen, one on first use and one on demand.
 */
#include "app/online/DlgProgUpdate.h"

#include "app/online/ProgUpdate.h"
#include "app/online/ServerWait.h"
#include "app/opendialog/DirTreeView.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <atomic>
#include <cmath>

namespace {

QString WithoutTrailingDelim(QString Path)
{
    // Stops at one character, so the root "/" stays as it is, while "/home/x//" becomes "/home/x".
    while (Path.size() > 1 && (Path.endsWith(QLatin1Char('/')) || Path.endsWith(QLatin1Char('\\'))))
        Path.chop(1);
    return Path;
}

QString WithTrailingDelim(const QString& Path)
{
    // An empty path stays empty; adding the slash would turn "no folder" into the root directory.
    return Path.isEmpty() || Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

// Result is the code the dialog's exec() is compared with: 6 accepts, 7 declines. Buttons made
// with 0 do their work through OnClick or their kind.
TImgButton* MakeButton(QWidget* Owner, const QString& Caption, int32_t Result)
{
    auto* b = new TImgButton(Owner);
    b->SetCaption(Caption);
    b->SetModalResult(Result);
    return b;
}

const QString SPrompt = QStringLiteral("Download-Verzeichnis für Updates ändern:");

// What the notes pane says while it has no notes: that they are being fetched, or that none came.
QString NotesNote(const QString& Text)
{
    // The text is escaped because it goes to setHtml, which would otherwise read characters such
    // as < as markup.
    return QStringLiteral("<p style=\"color: #606060;\"><i>") + Text.toHtmlEscaped() + QStringLiteral("</i></p>");
}

} // namespace

// ---------------------------------------------------------------- TUpdIntervallGroup

TUpdIntervallGroup::TUpdIntervallGroup(QWidget* AOwner)
    : QGroupBox(QStringLiteral("Wann soll nach einem Programm-Update gesucht werden?"), AOwner)
{
    // The order is part of the stored setting: the dialogs save index + 1 as TUpdIntervall, so the
    // first text is value 1 and the last is value 4. Moving or inserting a text changes what saved
    // options mean.
    static const char* const texts[4] = {"Bei jedem Programmstart",
                                         "Nur beim ersten Programmstart des Tages (empfohlen)",
                                         "Nur beim ersten Programmstart der aktuellen Kalenderwoche",
                                         "Keine Suche nach Programm-Updates"};
    auto* layout = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        Items[i] = new QRadioButton(QString::fromUtf8(texts[i]), this);
        group->addButton(Items[i], i);
        layout->addWidget(Items[i]);
    }
}

int32_t TUpdIntervallGroup::ItemIndex() const
{
    for (int i = 0; i < 4; ++i)
        if (Items[i]->isChecked())
            return i;
    // With nothing checked the callers' index + 1 gives 0.
    return -1;
}

void TUpdIntervallGroup::SetItemIndex(int32_t Index)
{
    auto* group = Items[0]->group();
    // An exclusive group refuses to uncheck its checked button. With exclusivity off for the
    // moment, an index outside 0 to 3, such as -1, really leaves the group without a choice.
    group->setExclusive(false);
    for (int i = 0; i < 4; ++i)
        Items[i]->setChecked(i == Index);
    group->setExclusive(true);
}

// ---------------------------------------------------------------- TDlgProgUpdate

TDlgProgUpdate::TDlgProgUpdate(QWidget* AOwner) : QDialog(AOwner)
{
    auto* layout = new QVBoxLayout(this);
    FLbText = new QLabel(this);
    QFont big = FLbText->font();
    big.setBold(true);
    FLbText->setFont(big);
    layout->addWidget(FLbText);
    WebBrowser = new QTextBrowser(this);
    // Without this a click on a link in the notes would make the pane load the target in place of
    // the notes.
    WebBrowser->setOpenLinks(false);
    WebBrowser->setMinimumSize(520, 260);
    layout->addWidget(WebBrowser, 1);
    LbDownload = new QLabel(QStringLiteral("Download des Installationsprogramms nach:"), this);
    layout->addWidget(LbDownload);
    auto* pathRow = new QHBoxLayout;
    TxtDownloadPath = new QLabel(this);
    TxtDownloadPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pathRow->addWidget(TxtDownloadPath, 1);
    BtnDownloadPath = MakeButton(this, QStringLiteral("Anderes Verzeichnis ..."), 0);
    BtnDownloadPath->OnClick = [this](TObject*) { BtnDownloadPathClick(); };
    pathRow->addWidget(BtnDownloadPath);
    layout->addLayout(pathRow);
    CBAutoSetup = new QCheckBox(QStringLiteral("Nach dem Download das Installationsprogramm automatisch aufrufen."), this);
    CBAutoSetup->setChecked(true);
    layout->addWidget(CBAutoSetup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnUpdate = MakeButton(this, QStringLiteral("Update laden ..."), 0);
    BtnUpdate->SetDefault(true);
    BtnUpdate->OnClick = [this](TObject*) { BtnUpdateClick(); };
    BtnHilfe = MakeButton(this, QStringLiteral("Hilfe"), 0);
    BtnHilfe->SetKind(bkHelp);
    setProperty("HelpContext", 245);
    // BtnUpdateClick closes the dialog with the same 7 after a download, so Execute returns false
    // in both cases.
    BtnAbbrechen = MakeButton(this, QStringLiteral("Abbrechen"), 7);
    BtnAbbrechen->SetCancel(true);
    buttons->addWidget(BtnUpdate);
    buttons->addWidget(BtnHilfe);
    buttons->addWidget(BtnAbbrechen);
    layout->addLayout(buttons);

    MsgDownloadOK = std::make_unique<TExtDialog>(this);
    MsgDownloadOK->DialogType = mtInformation;
    MsgDownloadOK->Title = QStringLiteral("Download beendet ...");
    // The %s places are filled in order by BtnUpdateClick: file name, folder, file name. Changing
    // their number or order here means changing that call too.
    MsgDownloadOK->Info = {QStringLiteral("Der Download der Datei \"%s\""), QStringLiteral("in das Verzeichnis \"%s\""),
                           QStringLiteral("wurde ohne Fehler beendet."), QString(),
                           QStringLiteral("Sie können die Installation der neuen Version"),
                           QStringLiteral("durch Aufruf der Datei \"%s\""),
                           QStringLiteral("jederzeit - nach dem Beenden dieses Programms -"),
                           QStringLiteral("manuell durchführen.")};
    MsgDownloadError = std::make_unique<TExtDialog>(this);
    MsgDownloadError->DialogType = mtError;
    MsgDownloadError->Title = QStringLiteral("Fehler beim Download!");
    MsgDownloadError->Info = {QStringLiteral("Der Download wurde vorzeitig mit folgender Meldung beendet:"), QString(),
                              QStringLiteral("%s")};
    // In place of starting the setup: a Windows installer cannot run on this system.
    MsgNoSetupHere = std::make_unique<TExtDialog>(this);
    MsgNoSetupHere->DialogType = mtInformation;
    MsgNoSetupHere->Title = QStringLiteral("Download beendet ...");
    // Takes two values, the file name and then the folder. This message is shown instead of
    // MsgDownloadOK when CBAutoSetup is checked.
    MsgNoSetupHere->Info = {QStringLiteral("Die Datei \"%s\" wurde in das Verzeichnis"), QStringLiteral("\"%s\" geladen."),
                            QString(),
                            QStringLiteral("Das Installationsprogramm ist ein Windows-Programm und kann auf"),
                            QStringLiteral("diesem Rechner nicht automatisch gestartet werden."),
                            QStringLiteral("Sie finden es im oben genannten Verzeichnis.")};
}

// The worker's function holds a pointer to this dialog, and destroying a QThread that still runs
// ends the program, so the fetch has to be over first.
TDlgProgUpdate::~TDlgProgUpdate() { StopNotes(); }

bool TDlgProgUpdate::Prepare(const QString& NewVersion)
{
    WebBrowser->clear();
    // Split at the point, so that 10.x and minors of any length are read right.
    // Only a plain version is shown at all: a long or odd text from the server never reaches a label.
    if (!IsPlainVersion(NewVersion)) {
        // -1 marks that there is no version to work with. Execute then shows no dialog, so
        // LoadNotesPage is not reached with these values.
        FNewMajor = FNewMinor = -1;
        return false;
    }
    ParseVersionText(NewVersion, FNewMajor, FNewMinor);
    setWindowTitle(ProgTitle.isEmpty() ? QStringLiteral("Tagora ") + ProgVersionText
                                       : ProgTitle + QLatin1Char(' ') + ProgVersionText);
    FLbText->setText(QStringLiteral("Es ist eine neue Version (%1) dieses Programms verfügbar!").arg(NewVersion));
    // Until the notes have come from the server the pane says that it waits for them.
    WebBrowser->setHtml(NotesNote(
        QStringLiteral("Die Beschreibung der Neuerungen bis zur Version %1 wird vom Server geladen ...").arg(NewVersion)));
    TxtDownloadPath->setText(WithoutTrailingDelim(GlobalOptionen ? GlobalOptionen->FUpdDownloadPath : QString()));
    // Kept as text for the setup file name in BtnUpdateClick and for the message in NotesDone.
    FNewVersion = NewVersion;
    return true;
}

void TDlgProgUpdate::LoadNotesPage()
{
    // An earlier fetch is ended before its collected text is dropped, so at most one worker exists
    // for the dialog.
    StopNotes();
    FNotes.clear();
    // The addresses come from the options, which belong to this thread; the worker only fetches.
    const QStringList urls = NotesPageUrls(FNewMajor, FNewMinor, ProgVersionMajor, ProgVersionMinor);
    // Taken once before the thread starts, so one time limit covers all the addresses together and
    // not each of them.
    const QDeadlineTimer deadline = ShortFetchDeadline();
    FNotesFetch.reset(QThread::create([this, urls, deadline] {
        FetchUpdateNotes(urls, deadline, [this](const QString& Note) {
            // Widgets may be touched only on their own thread, so the note is copied into a call
            // queued to the dialog. Qt drops such calls when the dialog is destroyed.
            QMetaObject::invokeMethod(this, [this, Note] { TakeNote(Note); }, Qt::QueuedConnection);
            return true;
        });
    }));
    // Queued: the dialog takes the end after the notes the worker posted before it.
    QObject::connect(FNotesFetch.get(), &QThread::finished, this, [this] { NotesDone(); }, Qt::QueuedConnection);
    FNotesFetch->start();
}

// The thread object doubles as the loading flag: it is set by LoadNotesPage and reset by NotesDone
// or StopNotes.
bool TDlgProgUpdate::NotesLoading() const { return FNotesFetch != nullptr; }

void TDlgProgUpdate::TakeNote(const QString& Note)
{
    // Notes arrive piece by piece, and the whole page is rebuilt from all of them each time. The
    // first one replaces the waiting text set by Prepare.
    FNotes += Note;
    // The page shows what came so far; the pane keeps its scroll position.
    const int at = WebBrowser->verticalScrollBar()->value();
    WebBrowser->setHtml(NotesPageHtml(FNotes));
    WebBrowser->verticalScrollBar()->setValue(at);
}

void TDlgProgUpdate::NotesDone()
{
    if (FNotesFetch) {
        // The finished signal is emitted shortly before the thread has really ended, so it is
        // waited for before the object is deleted. The pointer is already null if StopNotes was
        // quicker.
        FNotesFetch->wait();
        FNotesFetch.reset();
    }
    // A page without a note (no connection, no notes on the server) says so instead of staying white.
    if (FNotes.isEmpty())
        WebBrowser->setHtml(NotesNote(QStringLiteral("Die Beschreibung der Neuerungen der Version %1 konnte nicht vom "
                                                     "Server geladen werden.")
                                          .arg(FNewVersion)));
}

// Blocks until the worker has ended, so no further note is posted after it returns. Calling it
// again without a running fetch does nothing, which lets both done and the destructor use it.
void TDlgProgUpdate::StopNotes()
{
    if (!FNotesFetch)
        return;
    // The request of the worker gives up at once.
    FNotesFetch->requestInterruption();
    FNotesFetch->wait();
    FNotesFetch.reset();
}

void TDlgProgUpdate::done(int Result)
{
    // Accepting, rejecting and closing the window all pass through done, so this one place ends
    // the fetch for every way out of the dialog.
    StopNotes();
    QDialog::done(Result);
}

bool TDlgProgUpdate::Execute(const QString& NewVersion, QWidget* AOwner)
{
    TDlgProgUpdate dlg(AOwner);
    if (!dlg.Prepare(NewVersion))
        return false;
    // Queued, so that loading starts only once exec() runs its event loop; the notes need that
    // loop to reach the pane.
    QMetaObject::invokeMethod(&dlg, [&dlg] { dlg.LoadNotesPage(); }, Qt::QueuedConnection);
    return dlg.exec() == 6;
}

void TDlgProgUpdate::BtnUpdateClick()
{
    QString fileName;
    try {
        fileName = SetupFileName(FNewVersion);
        const QString folder = GlobalOptionen ? GlobalOptionen->FUpdDownloadPath : QString();
        const QString url = UpdateServerPath() + fileName;
        // filePath adds a separator only where the folder does not end in one, so the stored
        // trailing slash is not doubled.
        const QString path = QDir(folder).filePath(fileName);
        const bool through = RunServerTask(
            this, QStringLiteral("Download der Datei \"") + fileName + QLatin1Char('"'),
            [&](TServerWaitProgress& Progress) {
                // One callback reports the total size and the other the bytes so far, so the total
                // is kept here between them. Until it is known, progress is reported against 0.
                std::atomic<int64_t> max{0};
                FetchSetupFile(
                    url, path, [&](int64_t Max) { max = Max; },
                    [&](int64_t Count) { Progress.Progress(Count, max); });
            });
        if (!through)
            return; // ended by the person: the dialog stays, no file is left
    } catch (const EHttpError& e) {
        // The dialog stays open after a failure, so the download can be tried again or another
        // folder chosen.
        MsgDownloadError->ExecuteParams({e.Message()});
        return;
    }
    const QString folder = WithoutTrailingDelim(GlobalOptionen ? GlobalOptionen->FUpdDownloadPath : QString());
    if (CBAutoSetup->isChecked())
        MsgNoSetupHere->ExecuteParams({fileName, QDir::toNativeSeparators(folder)});
    else
        MsgDownloadOK->ExecuteParams({fileName, QDir::toNativeSeparators(folder), fileName});
    done(7);
}

void TDlgProgUpdate::BtnDownloadPathClick()
{
    if (!GlobalOptionen)
        return;
    QString path;
    if (!TDlgSelectDirectory::Execute(SPrompt, GlobalOptionen->FUpdDownloadPath, true, path, this))
        return;
    // The options are changed and written at once, whatever button closes the dialog later. They
    // hold the path with its trailing slash, while the label shows it without.
    GlobalOptionen->FUpdDownloadPath = WithTrailingDelim(path);
    TxtDownloadPath->setText(WithoutTrailingDelim(path));
    GlobalOptionen->WriteOptUpdate();
}

// ---------------------------------------------------------------- TDlgProgUpdateStart

TDlgProgUpdateStart::TDlgProgUpdateStart(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Automatisches Programm-Update:"));
    auto* layout = new QVBoxLayout(this);
    for (const char* text :
         {"Dieses Programm kann automatisch im Internet nach neueren Programm-Versionen (Programm-Updates) suchen.",
          "Wird eine neuere Version gefunden, können Sie entscheiden, ob das notwendige "
          "Installationsprogramm automatisch aus dem Internet auf Ihren Rechner geladen und ausgeführt wird.",
          "Es ist zu empfehlen, regelmäßig nach Programm-Updates zu suchen, da entdeckte Fehler im Programm so schnell "
          "wie möglich korrigiert werden. Es kann auch sein, dass in aktuelleren Versionen des Programms neue "
          "Funktionen oder Möglichkeiten eingebaut wurden."}) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    RGIntervall = new TUpdIntervallGroup(this);
    // Index 1 is the choice marked as recommended. As Execute stores in any case, closing the
    // window without an answer saves value 2.
    RGIntervall->SetItemIndex(1);
    layout->addWidget(RGIntervall);
    BtnOK = MakeButton(this, QStringLiteral("OK"), 1);
    BtnOK->SetKind(bkOK);
    BtnOK->SetDefault(true);
    layout->addWidget(BtnOK, 0, Qt::AlignRight);
}

TDlgProgUpdateStart::~TDlgProgUpdateStart() = default;

void TDlgProgUpdateStart::Store()
{
    if (!GlobalOptionen)
        return;
    // The group counts from 0 and the setting from 1, so the second choice, index 1, is stored as
    // 2.
    GlobalOptionen->FUpdIntervall = static_cast<TUpdIntervall>(RGIntervall->ItemIndex() + 1);
    GlobalOptionen->WriteOptUpdate();
}

void TDlgProgUpdateStart::Execute(QWidget* AOwner)
{
    TDlgProgUpdateStart dlg(AOwner);
    dlg.exec();
    dlg.Store(); // whichever way it was closed
}

// ---------------------------------------------------------------- TDlgProgUpdateEinst

TDlgProgUpdateEinst::TDlgProgUpdateEinst(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Einstellungen des automatischen Programm-Updates: "));
    setProperty("HelpContext", 246);
    auto* layout = new QVBoxLayout(this);
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(new QLabel(QStringLiteral("Letzte Suche nach einem Programm-Update:"), this));
    TxtLastSearch = new QLabel(this);
    lastRow->addWidget(TxtLastSearch, 1);
    layout->addLayout(lastRow);
    RGIntervall = new TUpdIntervallGroup(this);
    layout->addWidget(RGIntervall);
    layout->addWidget(new QLabel(QStringLiteral("Download des Installationsprogramms nach:"), this));
    auto* pathRow = new QHBoxLayout;
    TxtDownloadPath = new QLabel(this);
    pathRow->addWidget(TxtDownloadPath, 1);
    BtnDownloadPath = MakeButton(this, QStringLiteral("Anderes Verzeichnis ..."), 0);
    BtnDownloadPath->OnClick = [this](TObject*) { BtnDownloadPathClick(); };
    pathRow->addWidget(BtnDownloadPath);
    layout->addLayout(pathRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Only this code makes Execute call Store; 7 and closing the window leave the options as they
    // were.
    BtnUebernehmen = MakeButton(this, QStringLiteral("Übernehmen"), 6);
    BtnUebernehmen->SetDefault(true);
    BtnVerwerfen = MakeButton(this, QStringLiteral("Verwerfen"), 7);
    BtnVerwerfen->SetCancel(true);
    BtnHilfe = MakeButton(this, QStringLiteral("Hilfe"), 0);
    BtnHilfe->SetKind(bkHelp);
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    buttons->addWidget(BtnHilfe);
    layout->addLayout(buttons);
}

TDlgProgUpdateEinst::~TDlgProgUpdateEinst() = default;

QString TDlgProgUpdateEinst::LastSearchText(double LastSearch)
{
    // A stored 0 means that no search has taken place yet.
    if (LastSearch == 0)
        return QStringLiteral("Noch nie");
    // The whole part of the value counts days and the fraction is the time, so calendar days are
    // compared and not hours. A search at 45000.9 seen at 45001.2 is "Gestern", though only about
    // seven hours have passed. A date after today is shown as a date.
    const double day = std::floor(LastSearch), today = std::floor(Date());
    if (day == today)
        return QStringLiteral("Heute");
    if (day == today - 1)
        return QStringLiteral("Gestern");
    return DateToStr(LastSearch);
}

void TDlgProgUpdateEinst::Load()
{
    if (!GlobalOptionen)
        return;
    TxtLastSearch->setText(LastSearchText(GlobalOptionen->FUpdLastSearch));
    // The reverse of Store: value 2 selects index 1, and value 0 gives -1, which leaves no button
    // checked.
    RGIntervall->SetItemIndex(int32_t(GlobalOptionen->FUpdIntervall) - 1);
    TxtDownloadPath->setText(WithoutTrailingDelim(GlobalOptionen->FUpdDownloadPath));
}

void TDlgProgUpdateEinst::Store()
{
    if (!GlobalOptionen)
        return;
    GlobalOptionen->FUpdIntervall = static_cast<TUpdIntervall>(RGIntervall->ItemIndex() + 1);
    // The label is the only place that holds a newly chosen folder until now, so the path is read
    // back from it and gets its trailing slash again.
    GlobalOptionen->FUpdDownloadPath = WithTrailingDelim(TxtDownloadPath->text());
    GlobalOptionen->WriteOptUpdate();
}

void TDlgProgUpdateEinst::BtnDownloadPathClick()
{
    // Changes only the label; unlike the same button in TDlgProgUpdate, nothing is saved before
    // Store runs.
    QString path;
    if (TDlgSelectDirectory::Execute(SPrompt, TxtDownloadPath->text(), true, path, this))
        TxtDownloadPath->setText(WithoutTrailingDelim(path));
}

void TDlgProgUpdateEinst::Execute(QWidget* AOwner)
{
    TDlgProgUpdateEinst dlg(AOwner);
    dlg.Load();
    if (dlg.exec() == 6)
        dlg.Store();
}

// ---------------------------------------------------------------- the check

bool RunUpdateSearch(QWidget* Owner, bool* Found, std::optional<EHttpError>* Failure, bool* Cancelled)
{
    // The result pointers are optional. These two are preset, so they hold a defined value on each
    // way out, including a cancelled search.
    if (Found)
        *Found = false;
    if (Cancelled)
        *Cancelled = false;
    const QString url = VersionFileUrl();
    QByteArray answer;
    std::optional<EHttpError> fetchFailure;
    const bool through =
        RunServerTask(Owner, QStringLiteral("Suche nach einem Programm-Update ..."), [&](TServerWaitProgress&) {
            // The error is caught inside the task and carried out in fetchFailure, so that
            // TakeVersionResult below can judge answer and failure together.
            try {
                answer = FetchVersionFile(url);
            } catch (const EHttpError& e) {
                fetchFailure.emplace(e);
            }
        });
    if (!through) {
        if (Cancelled)
            *Cancelled = true;
        return false;
    }
    QString version;
    const bool newer = TakeVersionResult(answer, fetchFailure, ProgVersionMajor, ProgVersionMinor, version, Failure);
    if (Found)
        *Found = newer;
    // A search that finds nothing newer returns false without opening the dialog; Found tells that
    // apart from a dialog that was declined.
    return newer && TDlgProgUpdate::Execute(version, Owner);
}

namespace {

// The start-up's version fetch: the request runs on this thread, its answer is posted to the
// user-interface thread.
class TVersionFetch : public QThread {
public:
    // The generation is fixed when the thread is made and travels with the answer, so a late
    // answer can be matched to its check.
    TVersionFetch(QString Url, int32_t Generation) : FUrl(std::move(Url)), FGeneration(Generation) {}

protected:
    void run() override;

private:
    QString FUrl;
    int32_t FGeneration;
};

std::unique_ptr<TVersionFetch> VersionFetch;
// Counts the start-up checks: the answer of one that was ended is dropped.
int32_t VersionGeneration = 0;
// Becomes null by itself when the window is destroyed, so an answer arriving after that is
// dropped.
QPointer<QWidget> VersionOwner;
std::function<void(const QString&)> VersionOnNewer;

void TakeStartupVersion(const QByteArray& Answer, const std::optional<EHttpError>& Failure, int32_t Generation)
{
    // If a check carries generation 1 and is ended, the counter moves to 2, and its answer, though
    // already queued, stops here.
    if (Generation != VersionGeneration || !VersionOwner)
        return;
    // At start a server without an answer stays silent, as does a refused answer.
    if (Failure)
        return;
    QString version;
    if (TakeVersionAnswer(Answer, ProgVersionMajor, ProgVersionMinor, version) && VersionOnNewer)
        VersionOnNewer(version);
}

void TVersionFetch::run()
{
    QByteArray answer;
    std::optional<EHttpError> failure;
    try {
        answer = FetchVersionFile(FUrl);
    } catch (const EHttpError& e) {
        // No exception may leave run(), as that would end the whole program. The specific type
        // comes first to keep its own message; other standard exceptions get a general one.
        failure.emplace(e);
    } catch (const std::exception&) {
        failure.emplace(QStringLiteral("Der Server hat keine gültige Antwort gesendet."));
    }
    // The answer is queued to the application object and not to the owner window, whose pointer is
    // looked at only on the user-interface thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [answer, failure, generation = FGeneration] { TakeStartupVersion(answer, failure, generation); },
            Qt::QueuedConnection);
}

} // namespace

void RunStartupUpdateCheck(QWidget* Owner, std::function<void(const QString& Version)> OnNewer)
{
    if (!GlobalOptionen)
        return;
    // The settings are read before the interval is tested, and an unknown one is asked for first,
    // so UpdateSearchDue already works with the fresh choice.
    GlobalOptionen->ReadOptUpdate();
    if (GlobalOptionen->FUpdIntervall == uiUnbekannt)
        TDlgProgUpdateStart::Execute(Owner);
    if (!UpdateSearchDue())
        return;
    // Ends an earlier check and raises the generation. It has to run before the lines below,
    // because it clears the owner and the callback and the new thread takes the raised number.
    DoneStartupUpdateCheck();
    VersionOwner = Owner;
    VersionOnNewer = std::move(OnNewer);
    // The address is read here: the options belong to this thread.
    VersionFetch = std::make_unique<TVersionFetch>(VersionFileUrl(), VersionGeneration);
    VersionFetch->start();
    // The static makes sure the routine is registered once, however often a check starts. Qt runs
    // it while the application object is being destroyed, so the thread does not outlive it.
    static const bool once = (qAddPostRoutine(DoneStartupUpdateCheck), true);
    (void)once;
}

void DoneStartupUpdateCheck()
{
    // Raised first, because waiting for the thread does not remove an answer it has already
    // queued; the old number makes TakeStartupVersion ignore it.
    ++VersionGeneration;
    if (VersionFetch) {
        VersionFetch->requestInterruption();
        VersionFetch->wait();
        VersionFetch.reset();
    }
    VersionOwner.clear();
    VersionOnNewer = nullptr;
}
