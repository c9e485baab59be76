/*
 * Lists the fill-pattern packages of a server with check boxes, shows a description of the marked
 * one, and downloads, unpacks and registers the checked ones. Prepare fills the list and reserves
 * one text per package in FInfoTexte, which marking a package and downloading it both fill. A
 * description is fetched on a worker thread that hands its answer back to the dialog's thread as a
 * queued call, tagged with a generation number so that outdated answers can be told apart. That
 * worker refers to the dialog, so StopInfoFetch has to run before the dialog closes or goes away.
 * The modal result 6 stands for a completed download run.
 */
#include "app/online/DlgTextureDownload.h"

#include "app/online/HTTPClientStuff.h"
#include "app/online/ServerFailure.h"
#include "app/online/ServerWait.h"
#include "app/online/TexturePackages.h"
#include "foundation/settings/FileStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/GPTextures.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/dialogs/Status.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTemporaryFile>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

constexpr int FlagRole = Qt::UserRole + 1; // 1: announced as new in this run
// The list keeps itself sorted, so an item's row says nothing about its place in FInfoTexte; the
// slot number travels with the item instead.
constexpr int SlotRole = Qt::UserRole + 2; // index into FInfoTexte

// Draws the item's name by hand in the style's text area, so that a bold red "Neu: " can stand
// before it when the item's flag is not zero.
class TPackageDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The width comes from the base class, the height is fixed at 18 pixels for every row.
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        return {QStyledItemDelegate::sizeHint(Option, Index).width(), 18};
    }
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyleOptionViewItem opt(Option);
        initStyleOption(&opt, Index);
        const QString name = opt.text;
        opt.text.clear();
        QStyledItemDelegate::paint(Painter, opt, Index); // background, selection and check box
        // The style's text rectangle leaves out the check box. Without a widget there is no style
        // to ask, and the whole item rectangle is used.
        QRect r = opt.widget ? opt.widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget)
                             : opt.rect;
        r.adjust(2, 2, -2, -2);
        Painter->save();
        if (Index.data(FlagRole).toInt() != 0) {
            QFont bold = opt.font;
            bold.setBold(true);
            Painter->setFont(bold);
            Painter->setPen(QColor(255, 0, 0));
            const QString neu = QStringLiteral("Neu: ");
            Painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, neu);
            // The name starts where the prefix ends. The width is measured with the bold font
            // because the prefix was drawn with it; the normal font would usually give too small a
            // value and the two texts would overlap.
            r.setLeft(r.left() + QFontMetrics(bold).horizontalAdvance(neu));
        }
        Painter->setFont(opt.font);
        // A selected row has the highlight colour behind it, so its text takes the matching
        // palette colour.
        Painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        Painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        Painter->restore();
    }
};

// Hides the status window when its scope is left, also when unpacking throws.
struct THideStatus {
    ~THideStatus() { FrmStatus()->Hide(true); }
};

} // namespace

// Builds the widgets first, then the message dialogs, and connects the list's signals last, so no
// handler runs through a signal while the dialog is being put together.
TDlgTextureDownload::TDlgTextureDownload(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Download und Installation von weiteren Füllmustern:"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Aus dem Internet können Sie folgende Pakete mit Füllmustern laden:"), this);
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    auto* middle = new QHBoxLayout;
    StkListe = new QStackedWidget(this);
    CLBTexturen = new QListWidget(StkListe);
    CLBTexturen->setSortingEnabled(true);
    CLBTexturen->setItemDelegate(new TPackageDelegate(CLBTexturen));
    CLBTexturen->setAccessibleName(QStringLiteral("Füllmuster-Pakete"));
    StkListe->addWidget(CLBTexturen);
    LbListeLeer = new QLabel(StkListe);
    LbListeLeer->setWordWrap(true);
    LbListeLeer->setAlignment(Qt::AlignCenter);
    LbListeLeer->setFrameShape(QFrame::StyledPanel);
    LbListeLeer->setMargin(8);
    LbListeLeer->setAutoFillBackground(true);
    LbListeLeer->setBackgroundRole(QPalette::Base);
    StkListe->addWidget(LbListeLeer);
    StkListe->setMinimumSize(220, 180); // room for the reason of an empty list
    middle->addWidget(StkListe, 1);
    KalGroupBox1 = new QGroupBox(QStringLiteral("Infos zum markierten Paket:"), this);
    auto* infoLayout = new QVBoxLayout(KalGroupBox1);
    LbInfo = new QLabel(KalGroupBox1);
    LbInfo->setWordWrap(true);
    LbInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    infoLayout->addWidget(LbInfo);
    middle->addWidget(KalGroupBox1, 1);
    layout->addLayout(middle, 1);
    Label2 = new QLabel(
        QStringLiteral("Die mit einem Häkchen markierten Pakete werden aus dem Internet geladen und dann "
                       "automatisch in das Unterverzeichnis \"Texturen\" des Füllmuster-Verzeichnisses gespeichert. "
                       "Je nach Größe und Menge der Pakete und der Downloadrate Ihres Internetanschlusses kann dies "
                       "einige Minuten dauern."),
        this);
    Label2->setWordWrap(true);
    layout->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnDownload = new TImgButton(this);
    BtnDownload->SetCaption(QStringLiteral("Download starten"));
    // Closes with Yes (6) itself once the downloads are through, and with Cancel after a failure.
    BtnDownload->SetModalResult(0);
    BtnDownload->OnClick = [this](TObject*) { BtnDownloadClick(); };
    BtnAbbrechen = new TImgButton(this);
    BtnAbbrechen->SetCaption(QStringLiteral("Abbrechen"));
    BtnAbbrechen->SetModalResult(3);
    BtnAbbrechen->SetCancel(true);
    // One height for both, whichever of them shows a picture.
    const int buttonHeight = std::max(BtnDownload->sizeHint().height(), BtnAbbrechen->sizeHint().height());
    BtnDownload->setFixedHeight(buttonHeight);
    BtnAbbrechen->setFixedHeight(buttonHeight);
    buttons->addWidget(BtnDownload);
    buttons->addWidget(BtnAbbrechen);
    layout->addLayout(buttons);
    // This runs both click handlers, which write to LbInfo and BtnDownload, so it has to follow
    // the creation of all these widgets.
    SetListState(TPackageListState::Loading);

    MsgNoDownloads = std::make_unique<TExtDialog>(this);
    MsgNoDownloads->DialogType = mtInformation;
    MsgNoDownloads->Title = QStringLiteral("Keine neuen Füllmuster!");
    MsgNoDownloads->Info = {QStringLiteral("Auf dem Internet-Server liegen keine neuen"),
                            QStringLiteral("Füllmuster-Pakete vor, die auf diesem Rechner"),
                            QStringLiteral("noch nicht installiert wurden.")};
    DlgDoDownload = std::make_unique<TExtDialog>(this);
    DlgDoDownload->DialogType = mtConfirmation;
    DlgDoDownload->Title = QStringLiteral("Neue Füllmuster gefunden!");
    DlgDoDownload->SetBtnSystem({mbYes, mbNo});
    // The three %s are filled in order by Prepare. For one package they give "Es wurde ein neues
    // Füllmusterpaket auf dem Server gefunden.", "Möchten Sie dieses nun laden" and "Sie können
    // das Paket auch später".
    DlgDoDownload->Info = {QStringLiteral("Es %s auf dem Server gefunden."), QString(),
                           QStringLiteral("Möchten Sie diese%s nun laden und installieren?"), QString(),
                           QStringLiteral("Hinweis: Sie können %s auch später unter "),
                           QStringLiteral("\"Verwaltung\" jederzeit laden und installieren. ")};
    MsgError = std::make_unique<TExtDialog>(this);
    MsgError->DialogType = mtError;
    MsgError->Title = QStringLiteral("Fehler beim Download!");
    MsgError->Info = {QStringLiteral("Der Download wurde vorzeitig mit folgender Meldung beendet:"), QString(),
                      QStringLiteral("%s")};

    QObject::connect(CLBTexturen, &QListWidget::currentItemChanged, this, [this] { CLBTexturenClick(); });
    // itemChanged reports a changed check mark, but also other changes of an item's data; the
    // handler counts the marks anew, so extra calls do no harm.
    QObject::connect(CLBTexturen, &QListWidget::itemChanged, this, [this] { CLBTexturenClickCheck(); });
}

// A QThread must not be destroyed while it runs, and the worker's function refers to this object,
// so the fetch is ended before the members go.
TDlgTextureDownload::~TDlgTextureDownload() { StopInfoFetch(); }

// Puts either the list or the label with the reason on top of the stack. FListState is set first
// because the two handlers called at the end read it.
void TDlgTextureDownload::SetListState(TPackageListState State, const QString& Reason)
{
    FListState = State;
    switch (State) {
    case TPackageListState::Loading:
        LbListeLeer->setText(QStringLiteral("Die Liste der Pakete wird vom Server geladen ..."));
        break;
    case TPackageListState::NoConnection:
        LbListeLeer->setText(QStringLiteral("Keine Pakete: Keine Verbindung zum Server der Füllmuster.") +
                             (Reason.isEmpty() ? QString() : QStringLiteral("\n") + Reason) +
                             QStringLiteral("\nBitte die Internetverbindung prüfen und es später noch einmal versuchen."));
        break;
    case TPackageListState::NoPackages:
        LbListeLeer->setText(QStringLiteral("Keine Pakete: Auf dem Server liegen zurzeit keine Füllmuster-Pakete vor."));
        break;
    case TPackageListState::Listed:
        break;
    }
    StkListe->setCurrentWidget(State == TPackageListState::Listed ? static_cast<QWidget*>(CLBTexturen) : LbListeLeer);
    // With no package marked, the text in the information box depends on the list state and has to
    // be renewed; with one marked, its description stays.
    if (SlotOf(CLBTexturen->currentItem()) < 0)
        CLBTexturenClick();
    // Without a listed package there is nothing to download.
    CLBTexturenClickCheck();
}

bool TDlgTextureDownload::IsNewItem(const QListWidgetItem* Item) { return Item && Item->data(FlagRole).toInt() != 0; }

// The program's own Exception carries its message as a QString; other exceptions offer just
// what(), which is read as UTF-8.
void TDlgTextureDownload::ShowError(const std::exception& E)
{
    const auto* own = dynamic_cast<const Exception*>(&E);
    MsgError->ExecuteParams({own ? own->Message() : QString::fromUtf8(E.what())});
}

int32_t TDlgTextureDownload::SlotOf(const QListWidgetItem* Item) const
{
    return Item ? Item->data(SlotRole).toInt() : -1;
}

// Fetches the package list and fills the dialog from it. With Check set, it gives up quietly when
// there is nothing to announce and otherwise asks first; without Check, an empty result is
// explained to the user. On false the dialog is not to be shown.
bool TDlgTextureDownload::Prepare(bool Check)
{
    // The announcement stays silent without a server; the user's request hears why there is no list.
    TServerFailure failure;
    bool cancelled = false;
    const bool any = EnsureTexturePackageList(Check ? nullptr : &failure, parentWidget(), &cancelled);
    if (cancelled)
        return false;
    // No list can mean that the server could not be asked, in which case failure is set, or that
    // it has nothing to offer.
    if (!any) {
        if (!Check) {
            if (failure)
                ShowServerFailure(this, *failure);
            else
                MsgNoDownloads->Execute();
        }
        return false;
    }
    if (Check) {
        const int32_t count = MarkNewTexturePackages();
        if (count == 0)
            return false;
        // For three packages the parts are "wurden 3 neue Füllmusterpakete", an empty text, so
        // that "diese" stays plural, and "die Pakete".
        const QVariantList args =
            count == 1 ? QVariantList{QStringLiteral("wurde ein neues Füllmusterpaket"), QStringLiteral("s"),
                                      QStringLiteral("das Paket")}
                       : QVariantList{QStringLiteral("wurden %1 neue Füllmusterpakete").arg(count), QString(),
                                      QStringLiteral("die Pakete")};
        // 6 is the answer Yes; every other way of closing the question ends the announcement.
        if (DlgDoDownload->ExecuteParams(args) != 6)
            return false;
    }
    TStringList* list = TexturePackageList();
    FInfoTexte.clear();
    // Filling the list would otherwise call the handlers while the slots are still incomplete. The
    // block lasts until the return; SetListState calls the handlers directly, so they still run
    // once the list is complete.
    const QSignalBlocker block(CLBTexturen);
    CLBTexturen->clear();
    for (int i = 0; i < list->Count(); ++i) {
        FInfoTexte << QString();
        auto* item = new QListWidgetItem(list->Strings(i));
        // The list keeps a plain number in the place of an object pointer; it is converted back
        // and never followed as a pointer.
        const int flag = int(reinterpret_cast<intptr_t>(list->Objects(i)));
        item->setData(FlagRole, flag);
        item->setData(SlotRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Packages flagged 1 start out checked, so an announced download can be started without
        // further clicks. In list mode the same rule applies to whatever flags the list holds.
        item->setCheckState(flag == 1 ? Qt::Checked : Qt::Unchecked);
        CLBTexturen->addItem(item);
    }
    SetListState(CLBTexturen->count() > 0 ? TPackageListState::Listed : TPackageListState::NoPackages);
    CLBTexturenClickCheck();
    return true;
}

// Runs the dialog on the stack and blocks until it closes. True needs the result 6, which
// BtnDownloadClick sets after its loop; cancelling and a failed download both give false.
bool TDlgTextureDownload::Execute(bool Check, QWidget* AOwner)
{
    TDlgTextureDownload dlg(AOwner);
    if (!dlg.Prepare(Check))
        return false;
    return dlg.exec() == 6;
}

// Works through four cases: nothing marked, text already known, text already on its way, and text
// still to be fetched. The last one starts a worker and returns at once, and TakeInfo finishes the
// job.
void TDlgTextureDownload::CLBTexturenClick()
{
    QListWidgetItem* item = CLBTexturen->currentItem();
    const int32_t slot = SlotOf(item);
    if (slot < 0 || slot >= FInfoTexte.size()) {
        // Nothing marked: the box says where its text comes from.
        StopInfoFetch();
        LbInfo->setText(FListState == TPackageListState::Listed
                            ? QStringLiteral("Kein Paket markiert: Markieren Sie links ein Paket, um hier seine "
                                             "Beschreibung zu sehen.")
                            : QStringLiteral("Kein Paket markiert: Die Liste der Pakete ist leer."));
        return;
    }
    // An empty slot means "not known yet", so a package whose description came back empty is asked
    // for again when it is next marked.
    if (!FInfoTexte[slot].isEmpty()) {
        LbInfo->setText(FInfoTexte[slot]);
        return;
    }
    // Without this test a repeated call for the same package would throw away its running fetch
    // and begin again.
    if (FInfoFetch && FInfoSlot == slot)
        return;
    // Only the selected package's text is wanted: a fetch for another one gives up.
    StopInfoFetch();
    LbInfo->setText(QStringLiteral("Die Informationen zum Paket werden vom Server geladen ..."));
    // A client of its own for the worker, made here where the options are read.
    auto client = std::make_shared<THTTPClient>(false);
    const QString name = item->text();
    // The worker carries this number along. StopInfoFetch raises the counter, so from then on the
    // number of an ended fetch no longer matches.
    const int32_t generation = ++FInfoGeneration;
    FInfoSlot = slot;
    FInfoFetch.reset(QThread::create([this, client, name, slot, generation] {
        QString text, failure;
        // An exception leaving the thread's function would end the program, so each failure is
        // turned into text and delivered like an answer.
        try {
            if (!client->DownloadTexturInfo(name, text))
                text.clear();
        } catch (const Exception& e) {
            failure = e.Message();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        // An interrupted worker queues nothing. Otherwise the call is queued to the dialog's
        // thread, because widgets may be touched only there; with the dialog as its context, Qt
        // drops the call if the dialog is gone.
        if (!QThread::currentThread()->isInterruptionRequested())
            QMetaObject::invokeMethod(
                this, [=, this] { TakeInfo(generation, slot, text, failure); }, Qt::QueuedConnection);
    }));
    FInfoFetch->start();
}

void TDlgTextureDownload::TakeInfo(int32_t Generation, int32_t Slot, const QString& Text, const QString& Failure)
{
    // An answer may already have been queued when its fetch was stopped. Its number is then too
    // low, and taking it would end the newer fetch below.
    if (Generation != FInfoGeneration)
        return;
    // The worker has delivered its answer and is about to return; this joins it and frees the
    // thread object, so InfoLoading turns false.
    StopInfoFetch();
    if (Slot < 0 || Slot >= FInfoTexte.size())
        return;
    if (!Text.isEmpty())
        FInfoTexte[Slot] = Text;
    // Marking a package whose text is already known does not stop the running fetch. Its answer is
    // then stored for later, while the pane keeps the text of the package now marked.
    if (SlotOf(CLBTexturen->currentItem()) != Slot)
        return;
    // A failed fetch is named in the pane: the next click on the package asks again.
    LbInfo->setText(Failure.isEmpty() ? FInfoTexte[Slot]
                                      : QStringLiteral("Die Informationen zum Paket konnten nicht vom Server geladen "
                                                       "werden:\n") + Failure);
}

// Ends the running fetch and waits for its thread, blocking the caller until the worker returns.
// Does nothing when no fetch is running, so it can be called at any time from the dialog's thread.
void TDlgTextureDownload::StopInfoFetch()
{
    if (!FInfoFetch)
        return;
    // The counter goes up before the wait, so an answer that the worker still manages to queue is
    // refused by TakeInfo.
    ++FInfoGeneration;
    FInfoFetch->requestInterruption();
    FInfoFetch->wait();
    FInfoFetch.reset();
    FInfoSlot = -1;
}

// Accepting and rejecting a QDialog both end here, so a running fetch is stopped whichever way the
// dialog is closed.
void TDlgTextureDownload::done(int Result)
{
    StopInfoFetch();
    QDialog::done(Result);
}

// One checked package is enough to enable the download. In any list state but Listed the loop does
// not run and the button stays disabled.
void TDlgTextureDownload::CLBTexturenClickCheck()
{
    bool any = false;
    for (int i = 0; FListState == TPackageListState::Listed && i < CLBTexturen->count(); ++i)
        any = any || CLBTexturen->item(i)->checkState() == Qt::Checked;
    BtnDownload->setEnabled(any);
}

// Handles the checked packages one after another: download into a temporary file, unpack, note the
// pictures, save the description. Cancelling leaves the dialog open, a failure closes it with 2,
// and a full run closes it with 6.
void TDlgTextureDownload::BtnDownloadClick()
{
    StopInfoFetch();
    // The pictures of the packages unpacked so far go to the library however the loop ends.
    QStringList pictures;
    // Holds a reference to pictures, which therefore has to be declared before it. It stands
    // outside the try block, so an exception in a later package does not lose the pictures already
    // collected.
    struct TAddPictures {
        QStringList& Files;
        ~TAddPictures()
        {
            if (GlobalTextures && !Files.isEmpty())
                GlobalTextures->AddFiles(Files);
        }
    } addPictures{pictures};
    try {
        // The folder has to exist before the temporary file can be created in it.
        QDir().mkpath(TextureFolder);
        for (int i = 0; i < CLBTexturen->count(); ++i) {
            QListWidgetItem* item = CLBTexturen->item(i);
            if (item->checkState() != Qt::Checked)
                continue;
            const QString name = item->text();
            const int32_t slot = SlotOf(item);
            // The package goes to a file beside its pictures as it arrives, never whole into memory.
            QTemporaryFile file(TextureFolder + QStringLiteral("~Paket-XXXXXX.part"));
            if (!file.open())
                throw EPackageError(QStringLiteral("Im Ordner \"%1\" kann keine Datei angelegt werden: %2")
                                        .arg(QDir::toNativeSeparators(TextureFolder), file.errorString()));
            THTTPClient client(false); // for the worker, made here where the options are read
            bool got = false;
            // The worker fills this copy; the shared slot is written back on the dialog's thread
            // after the task has gone through.
            QString info = FInfoTexte[slot];
            const bool through = RunServerTask(
                this, QStringLiteral("Download des Paketes \"") + name + QLatin1Char('"'),
                [&](TServerWaitProgress& Progress) {
                    std::atomic<int64_t> max{0};
                    // Replaces the callbacks set by the client's constructor, so progress goes to
                    // the waiting window. The size is announced before the data; until then max is
                    // 0.
                    client.IdHTTP()->OnWorkBegin = [&](int64_t Max) { max = Max; };
                    client.IdHTTP()->OnWork = [&](int64_t Count) { Progress.Progress(Count, max); };
                    got = client.DownloadTextur(name + QStringLiteral(".zip"), &file);
                    // Writes out what the file object still buffers. The file is mapped below, and
                    // a full disk should show up here as an error, not as a truncated package.
                    if (got && !file.flush())
                        throw EHttpError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                             .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
                    // The description that follows is a separate small request, and its byte count
                    // would make the package's progress jump back.
                    client.IdHTTP()->OnWork = nullptr;
                    if (got && info.isEmpty())
                        client.DownloadTexturInfo(name, info);
                });
            if (!through)
                return; // ended by the person: what was installed so far stays, the dialog stays open
            // The request went through but brought ten bytes or fewer, too little for a package;
            // the loop goes on with the next one.
            if (!got)
                continue;
            FInfoTexte[slot] = info;
            const qint64 size = file.size();
            // Mapping lets the unpacker read the package straight from the file without a copy in
            // memory.
            uchar* bytes = file.map(0, size);
            if (!bytes)
                throw EPackageError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                                        .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
            QStringList entries;
            {
                THideStatus hide;
                FrmStatus()->ShowStatus(QStringLiteral("Entpacken des Paketes \"") + name + QLatin1Char('"'));
                // fromRawData does not copy the bytes, so the mapping has to stay until unpacking
                // has returned; hence unmap comes after this block.
                entries = ExtractPackageInBackground(
                    QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size)), TextureFolder, name);
            }
            file.unmap(bytes);
            // Entry names are relative to the texture folder. Text files stay on disk but are not
            // passed to the texture library.
            for (const QString& entry : entries)
                if (QFileInfo(entry).suffix() != QLatin1String("txt"))
                    pictures << TextureFolder + entry;
            SaveTextToFile(FInfoTexte[slot], PatternFolder + name + QStringLiteral(".txt"));
        }
    } catch (const std::exception& e) {
        // The status window has to go before the error message opens. The pictures of earlier
        // packages are still added when the function returns.
        FrmStatus()->Hide(true);
        ShowError(e);
        done(2);
        return;
    }
    done(6);
}
