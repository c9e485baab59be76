#include "app/online/DlgTextureDownload.h"

#include "app/online/HTTPClientStuff.h"
#include "app/online/ServerFailure.h"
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
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int FlagRole = Qt::UserRole + 1; // 1: announced as new in this run
constexpr int SlotRole = Qt::UserRole + 2; // index into FInfoTexte

class TPackageDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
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
            r.setLeft(r.left() + QFontMetrics(bold).horizontalAdvance(neu));
        }
        Painter->setFont(opt.font);
        Painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        Painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
        Painter->restore();
    }
};

struct THideStatus {
    ~THideStatus() { FrmStatus()->Hide(true); }
};

} // namespace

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
    DlgDoDownload->Info = {QStringLiteral("Es %s Füllmusterpakete auf dem Server gefunden."), QString(),
                           QStringLiteral("Möchten Sie diese%s nun laden und installieren?"), QString(),
                           QStringLiteral("Hinweis: Sie können %s auch später unter "),
                           QStringLiteral("\"Verwaltung\" jederzeit laden und installieren. ")};
    MsgError = std::make_unique<TExtDialog>(this);
    MsgError->DialogType = mtError;
    MsgError->Title = QStringLiteral("Fehler beim Download!");
    MsgError->Info = {QStringLiteral("Der Download wurde vorzeitig mit folgender Meldung beendet:"), QString(),
                      QStringLiteral("%s")};

    QObject::connect(CLBTexturen, &QListWidget::currentItemChanged, this, [this] { CLBTexturenClick(); });
    QObject::connect(CLBTexturen, &QListWidget::itemChanged, this, [this] { CLBTexturenClickCheck(); });
}

TDlgTextureDownload::~TDlgTextureDownload() = default;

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
}

bool TDlgTextureDownload::IsNewItem(const QListWidgetItem* Item) { return Item && Item->data(FlagRole).toInt() != 0; }

void TDlgTextureDownload::ShowError(const std::exception& E)
{
    const auto* own = dynamic_cast<const Exception*>(&E);
    MsgError->ExecuteParams({own ? own->Message() : QString::fromUtf8(E.what())});
}

int32_t TDlgTextureDownload::SlotOf(const QListWidgetItem* Item) const
{
    return Item ? Item->data(SlotRole).toInt() : -1;
}

bool TDlgTextureDownload::Prepare(bool Check)
{
    // The announcement stays silent without a server; the user's request hears why there is no list.
    TServerFailure failure;
    const bool any = EnsureTexturePackageList(Check ? nullptr : &failure);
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
        const QVariantList args =
            count == 1 ? QVariantList{QStringLiteral("wurde ein neues"), QStringLiteral("s"), QStringLiteral("das Paket")}
                       : QVariantList{QStringLiteral("wurden %1 neue").arg(count), QString(), QStringLiteral("die Pakete")};
        if (DlgDoDownload->ExecuteParams(args) != 6)
            return false;
    }
    TStringList* list = TexturePackageList();
    FInfoTexte.clear();
    const QSignalBlocker block(CLBTexturen);
    CLBTexturen->clear();
    for (int i = 0; i < list->Count(); ++i) {
        FInfoTexte << QString();
        auto* item = new QListWidgetItem(list->Strings(i));
        const int flag = int(reinterpret_cast<intptr_t>(list->Objects(i)));
        item->setData(FlagRole, flag);
        item->setData(SlotRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(flag == 1 ? Qt::Checked : Qt::Unchecked);
        CLBTexturen->addItem(item);
    }
    SetListState(CLBTexturen->count() > 0 ? TPackageListState::Listed : TPackageListState::NoPackages);
    CLBTexturenClickCheck();
    return true;
}

bool TDlgTextureDownload::Execute(bool Check, QWidget* AOwner)
{
    TDlgTextureDownload dlg(AOwner);
    if (!dlg.Prepare(Check))
        return false;
    return dlg.exec() == 6;
}

void TDlgTextureDownload::CLBTexturenClick()
{
    QListWidgetItem* item = CLBTexturen->currentItem();
    const int32_t slot = SlotOf(item);
    if (slot < 0 || slot >= FInfoTexte.size())
        return;
    try {
        if (FInfoTexte[slot].isEmpty()) {
            QString text;
            if (HTTPClient()->DownloadTexturInfo(item->text(), text))
                FInfoTexte[slot] = text;
        }
        LbInfo->setText(FInfoTexte[slot]);
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void TDlgTextureDownload::CLBTexturenClickCheck()
{
    bool any = false;
    for (int i = 0; i < CLBTexturen->count(); ++i)
        any = any || CLBTexturen->item(i)->checkState() == Qt::Checked;
    BtnDownload->setEnabled(any);
}

void TDlgTextureDownload::BtnDownloadClick()
{
    try {
        QDir().mkpath(TextureFolder);
        TMemoryStream buffer;
        for (int i = 0; i < CLBTexturen->count(); ++i) {
            QListWidgetItem* item = CLBTexturen->item(i);
            if (item->checkState() != Qt::Checked)
                continue;
            const QString name = item->text();
            THideStatus hide;
            FrmStatus()->ShowStatus(QStringLiteral("Download des Paketes \"") + name + QLatin1Char('"'), 100);
            buffer.Clear();
            if (!HTTPClient()->DownloadTextur(name + QStringLiteral(".zip"), &buffer))
                continue;
            FrmStatus()->ShowStatus(QStringLiteral("Entpacken des Paketes \"") + name + QLatin1Char('"'));
            for (const QString& entry : ExtractPackageInBackground(buffer.ToBytes(), TextureFolder, name))
                if (QFileInfo(entry).suffix() != QLatin1String("txt") && GlobalTextures)
                    GlobalTextures->AddItem(TextureFolder + entry);
            const int32_t slot = SlotOf(item);
            if (FInfoTexte[slot].isEmpty()) {
                QString text;
                if (HTTPClient()->DownloadTexturInfo(name, text))
                    FInfoTexte[slot] = text;
            }
            SaveTextToFile(FInfoTexte[slot], PatternFolder + name + QStringLiteral(".txt"));
        }
    } catch (const std::exception& e) {
        FrmStatus()->Hide(true);
        ShowError(e);
        done(2);
        return;
    }
    done(6);
}
