/*
 * Runs the gallery from the first question to the loaded picture. OpenPictureGallery has to put an
 * index into GalleryIndex before the dialog can list anything, and the rows, picture items and
 * selection of the dialog all refer to objects which that index owns. Begin, the modal loop and
 * Finish then work in this order: Begin empties FStream, BtnOKClick fills it and closes the
 * dialog, Finish hands it out and empties it again. The preview window fetches its data through
 * the same TBildInfo, so a picture already previewed is loaded without a second download.
 */
#include "pictures/gallery/BilderGalerieDlg.h"

#include "foundation/settings/Basics.h"
#include "foundation/settings/ProgOptionen.h"
#include "pictures/ui/PictureView.h"
#include "platform/gdiplus/Image.h"
#include "platform/vcl/ScreenCursor.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/InfoLabel.h"
#include "ui/controls/dialogs/Status.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Owns the one gallery dialog of the program. DlgBilderGalerie fills it on demand and
// DoneBilderGalerie empties it, so a pointer taken from it is valid just until the next reset.
std::unique_ptr<TDlgBilderGalerie>& GlobalGallery()
{
    static std::unique_ptr<TDlgBilderGalerie> dialog;
    return dialog;
}

// Scales Size up or down until it touches Area in one direction, then centres it. A 100 x 100
// picture in a 400 x 200 area at the origin becomes 200 x 200 with its left edge at 100. A size
// without width or height gives an empty rectangle.
QRectF FitKeepAspect(const QRectF& Area, QSizeF Size)
{
    if (Size.isEmpty())
        return QRectF();
    Size.scale(Area.size(), Qt::KeepAspectRatio);
    return QRectF(Area.center() - QPointF(Size.width() / 2, Size.height() / 2), Size);
}

// Waits with the status window and the hourglass until the end of the scope.
struct TWaiting {
    explicit TWaiting(const QString& Text) { FrmStatus()->ShowStatus(Text); }
    ~TWaiting() { FrmStatus()->Hide(true); }
    // A copy would hide the status window a second time, while the first object is still waiting.
    TWaiting(const TWaiting&) = delete;
    TWaiting& operator=(const TWaiting&) = delete;
    // As a member it is constructed before the constructor body and destroyed after the destructor
    // body, so the cursor covers the whole time the status window is shown.
    const TScreenCursor Busy;
};

} // namespace

// Builds the message whose name is Which; the caller owns it and decides when to run it. The names
// are compared as text, so a misspelt one compiles and yields an error dialog without title or
// text.
std::unique_ptr<TExtDialog> GalleryMessage(const char* Which)
{
    auto msg = std::make_unique<TExtDialog>();
    msg->DialogType = mtError;
    const QString host = GalleryServer().HostName;
    const QString which = QString::fromLatin1(Which);
    if (which == "MsgNoConnect") {
        msg->Title = QStringLiteral("Keine Verbindung!");
        msg->Info = {QStringLiteral("Es kann z.Z. keine Verbindung zum Server \"%1\" hergestellt werden!").arg(host),
                     QString(),
                     QStringLiteral("Dies kann daran liegen, dass z.Z. kein Zugang oder keine Verbindung zum"),
                     QStringLiteral("Internet besteht. Dies sollten Sie zunächst überprüfen."),
                     QString(),
                     QStringLiteral("Es ist auch möglich, dass das Internet als solches gestört ist oder der Server"),
                     QStringLiteral("vorübergehen offline ist. Versuchen Sie es ggf. später noch einmal.")};
    } else if (which == "DlgGalerieInternet") {
        msg->DialogType = mtConfirmation;
        msg->Title = QStringLiteral("Bild auswählen ...");
        msg->HelpContext = 5010;
        // The empty set leaves the dialog to the two buttons added below. OpenPictureGallery goes
        // on for the result 1 alone, so a change to these buttons has to keep that value for
        // "Weiter".
        msg->SetBtnSystem(TBtnSystemSet());
        msg->AddButton(QStringLiteral("&Weiter"), true, -1, -1);
        msg->AddButton(QStringLiteral("Abbrechen"), true, -1, -1);
        msg->CheckBoxCaption = QStringLiteral("Dieses Meldungsfenster in Zukunft nicht mehr anzeigen.");
        msg->Info = {
            QStringLiteral("Die Bilder von Kalto's Bilder-Galerie befinden sich auf unserem Server \"%1\".").arg(host),
            QStringLiteral("Damit diese geladen und von Ihnen ausgewählt werden können,  muss eine Verbindung"),
            QStringLiteral("zum Internet aufgebaut werden."),
            QString(),
            QStringLiteral("Wenn Sie dies nicht möchten, dann klicken Sie auf \"Abbrechen\". Dann können Sie allerdings "),
            QStringLiteral("keine Bilder aus Kalto's Bilder-Galerie verwenden."),
            QString(),
            QStringLiteral("Dieses Meldungsfenster erscheint nur jeweils nach einem Neustart dieses Programms und "),
            QStringLiteral("beim ersten Mal, wenn Sie ein Bild aus Kalto's Bilder-Galerie auswählen möchten.")};
    } else if (which == "MsgVZRReadError") {
        msg->Title = QStringLiteral("Fehler!");
        msg->Info = {QStringLiteral("Beim Lesen von Informationen zu Kalto's Bilder-Galerie"),
                     QStringLiteral("trat ein allgemeiner Lesefehler auf."),
                     QString(),
                     QStringLiteral("Sollte diese Fehlermeldung auch bei mehrmaligen Versuchen"),
                     QStringLiteral("immer wieder erscheinen, so melden Sie dieses"),
                     QStringLiteral("Problem bitte per E-Mail an \"info@kalto.de\".")};
    } else if (which == "MsgVZRWrongVers") {
        msg->Title = QStringLiteral("Fehler!");
        msg->Info = {QStringLiteral("Um Kalto's Bilder-Galerie nutzen zu können"),
                     QStringLiteral("benötigen Sie eine aktuellere Version dieses Programms!")};
    } else if (which == "MsgLoadError") {
        msg->Title = QStringLiteral("Fehler beim Download!");
        // ReportResult passes the numeric TDqzErrorCode for the %d, for instance 3 for
        // dqeDecomprError. Whoever runs this message has to use ExecuteParams with one integer.
        msg->Info = {QStringLiteral("Beim Download des Bildes kam es zu einem Fehler."),
                     QStringLiteral("Fehlercode: %d"),
                     QString(),
                     QStringLiteral("Es wurde kein Bild geladen."),
                     QString(),
                     QStringLiteral("Versuchen Sie es ggf. später noch einmal.")};
    } else if (which == "MsgWrongVers") {
        msg->Title = QStringLiteral("Falsche Dateiversion!");
        msg->Info = {QStringLiteral("Damit das ausgewählte Bild geladen werden kann,"),
                     QStringLiteral("benötigen Sie eine aktuellere Version dieses Programms.")};
    }
    return msg;
}

// Takes the short way when an index is already there, else asks, connects and reads the index
// first. The three parameters go to the dialog by reference and stay untouched on each path that
// returns before it runs.
bool OpenPictureGallery(QByteArray& Data, QString& Thema, QString& BildName)
{
    const auto& server = GalleryServer();
    // An unset CheckConnection and one that throws both count as no connection, so the callers
    // below need to handle just true and false.
    const auto connected = [&server] {
        try {
            return server.CheckConnection && server.CheckConnection();
        } catch (...) {
            return false;
        }
    };
    // With an index from an earlier opening neither the question nor the reading is repeated. The
    // connection is still tested, because previews and pictures are fetched later, while the
    // dialog is open.
    if (GalleryIndex()) {
        if (connected())
            return DlgBilderGalerie()->Execute(Data, Thema, BildName);
        GalleryMessage("MsgNoConnect")->Execute();
        return false;
    }
    // Without options there is no flag to consult, and the question is skipped.
    if (GlobalOptionen && GlobalOptionen->FGalerieConfirm) {
        auto ask = GalleryMessage("DlgGalerieInternet");
        if (ask->Execute() != 1)
            return false;
        // Reached after "Weiter" only: a box ticked before "Abbrechen" has no effect, and the
        // question comes again.
        if (ask->CheckBoxChecked)
            GlobalOptionen->FGalerieConfirm = false;
    }
    TVZRReadError result = vzrOK;
    {
        // The enclosing block ends the wait before a message or the gallery dialog opens;
        // otherwise the status window and the busy cursor would stay during their modal loops.
        TWaiting wait(QStringLiteral("Internetverbindung wird hergestellt ... "));
        if (!connected()) {
            // The message only after the waiting ended.
            result = vzrLoadError;
        } else {
            FrmStatus()->ChangeText(QStringLiteral("Bilder werden gesucht ... "));
            // The constructor does the reading, so LastResult is final as soon as the object
            // exists. The global pointer owns it from here on, even when reading failed;
            // FreeGalleryIndex below removes it in that case.
            GalleryIndex() = new TBilderInfos;
            result = GalleryIndex()->LastResult();
        }
    }
    if (result == vzrOK) {
        // A dialog made earlier, perhaps without an index, may show the notice row or an old list.
        // Dropping it makes the next line build a fresh one, whose Begin fills the themes.
        DoneBilderGalerie(); // the theme list follows the new index
        return DlgBilderGalerie()->Execute(Data, Thema, BildName);
    }
    // vzrLoadError stands both for the failed connection test above and for that result from the
    // index, so the two share one message. vzrReadError and vzrWrongID fall through to the general
    // read error.
    FreeGalleryIndex();
    // A failed download keeps no index: the next opening tries again.
    GalleryMessage(result == vzrLoadError     ? "MsgNoConnect"
                   : result == vzrWrongVers ? "MsgVZRWrongVers"
                                            : "MsgVZRReadError")
        ->Execute();
    return false;
}

// The dialog outlives its closing, so a later opening finds the theme and selection last shown
// unless Begin preselects others. The pointer stays owned by GlobalGallery; don't delete it.
TDlgBilderGalerie* DlgBilderGalerie()
{
    auto& dialog = GlobalGallery();
    if (!dialog)
        dialog = std::make_unique<TDlgBilderGalerie>();
    return dialog.get();
}

void DoneBilderGalerie() { GlobalGallery().reset(); }

// ================================================================ TDlgBilderGalerie

TDlgBilderGalerie::TDlgBilderGalerie(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Kalto's Bilder-Galerie:"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(840, 400);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Themen"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Bilder zum ausgewählten Thema:"), this), 0, 1);
    LBThemen = new QListWidget(this);
    LBThemen->setFixedWidth(253);
    LBThemen->setAccessibleName(QStringLiteral("Themen"));
    grid->addWidget(LBThemen, 1, 0);
    PVBilder = new TPictureView(this);
    PVBilder->setAccessibleName(QStringLiteral("Bilder zum ausgewählten Thema"));
    PVBilder->SetPictureSize(270);
    PVBilder->SetBorderStyle(pbSingle);
    PVBilder->ApplyMonitorDpi(ScreenPPI);
    grid->addWidget(PVBilder, 1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Aktuell ausgewählt:"), this));
    TxtAktuell = new TInfoLabel(this);
    TxtAktuell->setAccessibleName(QStringLiteral("Aktuell ausgewählt"));
    bottom->addWidget(TxtAktuell, 1);
    BtnVorschau = new TImgSpeedBtn(this);
    BtnVorschau->SetCaption(QStringLiteral("Vorschau"));
    BtnVorschau->SetHint(QStringLiteral("Vorschau"));
    BtnVorschau->setAccessibleName(QStringLiteral("Vorschau"));
    BtnVorschau->setEnabled(false);
    // Takes the larger value in each direction: a caption 50 pixels wide asks for at least 66 x
    // 24, and CalcOptSize wins where it is bigger.
    BtnVorschau->setMinimumSize(BtnVorschau->CalcOptSize().expandedTo(QSize(BtnVorschau->fontMetrics().horizontalAdvance(
                                                                                 BtnVorschau->Caption()) + 16, 24)));
    bottom->addWidget(BtnVorschau);
    BtnOK = new TImgButton(this);
    BtnOK->setText(QStringLiteral("Laden"));
    BtnOK->SetKind(bkOK);
    BtnOK->SetModalResult(0); // its handler closes the dialog once the picture is loaded
    BtnOK->setEnabled(false);
    BtnCancel = new TImgButton(this);
    BtnCancel->setText(QStringLiteral("Abbrechen"));
    BtnCancel->SetKind(bkCancel);
    bottom->addWidget(BtnOK);
    bottom->addWidget(BtnCancel);
    grid->addLayout(bottom, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    LBThemen->setWordWrap(true);
    ShowEmptyLists();

    MsgLoadError = GalleryMessage("MsgLoadError");
    MsgWrongVers = GalleryMessage("MsgWrongVers");

    // Connected after ShowEmptyLists, so inserting the notice row can't reach LBThemenClick during
    // construction.
    QObject::connect(LBThemen, &QListWidget::currentRowChanged, this, [this] { LBThemenClick(); });
    BtnOK->OnClick = [this](TObject*) { BtnOKClick(); };
    BtnVorschau->OnClick = [this](TObject*) { BtnVorschauClick(); };
    // Items travel as void* and are cast back to TBildInfo*, so the view has to be filled with
    // exactly that pointer type. An empty selection is ignored here; LBThemenClick clears the
    // caption and disables the buttons itself.
    PVBilder->OnSelectItem = [this](TObject*, int32_t, void* Item) {
        if (!Item)
            return;
        TxtAktuell->SetCaption(static_cast<TBildInfo*>(Item)->GetInfos());
        BtnVorschau->setEnabled(true);
        BtnOK->setEnabled(true);
    };
    // BtnOKClick works on the selection and not on the item clicked, hence the check for both.
    PVBilder->OnItemDblClick = [this](TObject*, int32_t, void* Item) {
        if (Item && SelectedBild())
            BtnOKClick();
    };
    // Draws one cell: background, preview, caption. CurrentJpgImage downloads on first use, so the
    // first painting of a cell can wait for the server; after a failure the cell keeps just
    // background and caption.
    PVBilder->OnPaintItem = [](TObject*, QPainter& Canvas, const TRect& Out, void* Item, bool Selected) {
        auto* bild = static_cast<TBildInfo*>(Item);
        const QRect out(Out.Left, Out.Top, Out.Right - Out.Left, Out.Bottom - Out.Top);
        Canvas.fillRect(out, Selected ? QColor(0xFF, 0xE4, 0xE1) : QColor(0xF8, 0xF8, 0xFF));
        const QRect r = out.adjusted(3, 3, -3, -3);
        // QRect::bottom is the last pixel row inside, hence 19 for a strip 20 high. In a 270 x 270
        // cell at the origin r covers rows 3 to 266, the text takes 247 to 266 and the picture 3
        // to 246, without gap or overlap.
        const QRect text(r.left(), r.bottom() - 19, r.width(), 20);
        const QRect picture(r.left(), r.top(), r.width(), r.height() - 20);
        const QImage& preview = bild->CurrentJpgImage();
        if (!preview.isNull())
            Canvas.drawImage(FitKeepAspect(picture, preview.size()), preview);
        QFont arial(QStringLiteral("Arial"));
        // A size in pixels keeps the caption within the fixed strip of 20 pixels, whatever the
        // screen's resolution.
        arial.setPixelSize(12);
        Canvas.setFont(arial);
        Canvas.setPen(Selected ? QColor(255, 0, 0) : QColor(128, 128, 128));
        Canvas.drawText(text, Qt::AlignCenter, bild->GetInfos());
    };
    resize(856, 487);
}

// Defined here because the header merely declares TExtDialog, and the unique_ptr members need the
// complete type to delete it.
TDlgBilderGalerie::~TDlgBilderGalerie() = default;

void TDlgBilderGalerie::ShowEmptyLists()
{
    if (GalleryIndex()) {
        PVBilder->SetEmptyText(QStringLiteral("Wählen Sie links ein Thema aus."));
        return;
    }
    // Without the gallery's index from the server both lists stay empty: they say why.
    PVBilder->SetEmptyText(QStringLiteral("Keine Bilder: Die Galerie wurde noch nicht vom Server geladen."));
    // The constructor and each Begin come through here; the count keeps the notice from being
    // added twice.
    if (LBThemen->count() == 0) {
        auto* item = new QListWidgetItem(QStringLiteral("Keine Themen: Es besteht noch keine Verbindung zum Server der "
                                                        "Bilder-Galerie."),
                                         LBThemen);
        // Enabled but not selectable, so the notice is drawn normally yet can't be picked like a
        // theme.
        item->setFlags(Qt::ItemIsEnabled);
    }
}

TBildInfo* TDlgBilderGalerie::SelectedBild() const { return static_cast<TBildInfo*>(PVBilder->SelectedItem()); }

void TDlgBilderGalerie::Begin(const QString& Thema, const QString& BildName)
{
    TBilderInfos* index = GalleryIndex();
    ShowEmptyLists();
    // The list is filled once per dialog object. A new index therefore needs a new dialog, which
    // is why OpenPictureGallery calls DoneBilderGalerie after reading one.
    if (!FFilled && index) {
        // Clearing and refilling move the current row, and each move would otherwise run
        // LBThemenClick on a half-built list.
        LBThemen->blockSignals(true);
        LBThemen->clear();
        LBThemen->addItems(index->FillStrings());
        LBThemen->setCurrentRow(-1);
        LBThemen->blockSignals(false);
        FOldIndex = -1;
        TxtAktuell->SetCaption(QString());
        FFilled = true;
    }
    FStream.clear();
    if (!index || Thema.isEmpty())
        return;
    TBilderThema* thema = index->FindThema(Thema);
    if (!thema)
        return;
    // Row numbers in the list equal theme positions in the index; FillStrings has to keep that
    // order, as LBThemenClick and Finish rely on it too.
    for (int32_t i = 0; i < index->Count(); ++i)
        if (index->Thema(i) == thema)
            LBThemen->setCurrentRow(i);
    // Usually the row change above has already loaded the theme through the signal, and this call
    // then returns at once because FOldIndex equals the row. The theme's pictures must be in the
    // view before one is selected below.
    LBThemenClick();
    if (TBildInfo* bild = thema->FindBild(BildName))
        PVBilder->SetSelectedItem(bild);
}

// Hands over the picture only for mrOk with a selection and a shown theme; otherwise it returns
// false and leaves the caller's three values as they were.
bool TDlgBilderGalerie::Finish(int32_t ModalResult, QByteArray& Data, QString& Thema, QString& BildName)
{
    // Empties the buffer on every way out, after Data has received its copy, so the kept dialog
    // doesn't hold a whole picture between openings.
    const auto done = qScopeGuard([this] { FStream.clear(); });
    if (ModalResult != mrOk || !SelectedBild() || !GalleryIndex() || FOldIndex < 0)
        return false;
    Data = FStream;
    Thema = GalleryIndex()->Thema(FOldIndex)->Name();
    BildName = SelectedBild()->Name();
    return true;
}

// exec returns after BtnOKClick called done(mrOk) or the user cancelled, and its result decides in
// Finish whether the names passed in are replaced.
bool TDlgBilderGalerie::Execute(QByteArray& Data, QString& Thema, QString& BildName)
{
    Begin(Thema, BildName);
    return Finish(exec(), Data, Thema, BildName);
}

void TDlgBilderGalerie::LBThemenClick()
{
    const int32_t row = LBThemen->currentRow();
    // Rejects no row, the notice row while there is no index, and the theme already shown. The
    // last case keeps the selected picture when the same theme is set again.
    if (row < 0 || row == FOldIndex || !GalleryIndex() || row >= GalleryIndex()->Count())
        return;
    // Dropped before the view is refilled, so the selection can't refer to a picture of the
    // previous theme.
    PVBilder->SetSelectedItem(nullptr);
    GalleryIndex()->Thema(row)->FillView(PVBilder);
    FOldIndex = row;
    TxtAktuell->SetCaption(QString());
    BtnVorschau->setEnabled(false);
    BtnVorschau->setMinimumSize(BtnVorschau->CalcOptSize().expandedTo(QSize(BtnVorschau->fontMetrics().horizontalAdvance(
                                                                                 BtnVorschau->Caption()) + 16, 24)));
    BtnOK->setEnabled(false);
}

// Silent for dqeOK, so BtnVorschauClick can pass on any result unchecked.
void TDlgBilderGalerie::ReportResult(TDqzErrorCode Result)
{
    if (Result == dqeWrongVers)
        MsgWrongVers->Execute();
    else if (Result != dqeOK)
        MsgLoadError->ExecuteParams({int(Result)});
}

void TDlgBilderGalerie::BtnOKClick()
{
    TBildInfo* bild = SelectedBild();
    if (!bild)
        return;
    FStream.clear();
    TDqzErrorCode result = dqeOK;
    // Non-null once a preview has fetched the picture through GetDqzStream; copying it saves the
    // download.
    if (const QByteArray* kept = bild->DqzStream())
        FStream = *kept;
    else {
        FrmStatus()->ShowStatus(QStringLiteral("Download des Bildes ..."), 100);
        // The block ends before the result is examined, so the status window is gone when an error
        // message opens, and also when LoadBitmap throws.
        const auto hide = qScopeGuard([] { FrmStatus()->Hide(true); });
        result = bild->LoadBitmap(FStream);
    }
    // The dialog stays open after a failure, and the user can choose another picture or try again.
    if (result != dqeOK) {
        FStream.clear();
        ReportResult(result);
        return;
    }
    // Ends exec with mrOk; FStream has to stay filled until Finish has read it.
    done(mrOk);
}

void TDlgBilderGalerie::BtnVorschauClick()
{
    TBildInfo* bild = SelectedBild();
    if (!bild)
        return;
    // Lives for this one modal run. Its error, if any, is reported after Execute has returned,
    // with the gallery dialog still open.
    TDlgBilderGalerieVorschau preview(this);
    ReportResult(preview.Execute(bild));
}

// ================================================================ TDlgBilderGalerieVorschau

TDlgBilderGalerieVorschau::TDlgBilderGalerieVorschau(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Kalto's Bilder-Galerie - Bildvorschau:"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The picture is painted above the row with the button that closes the window.
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(4, 4, 4, 4);
    // The stretch reserves the space above the button without a widget in it, which leaves that
    // part to paintEvent.
    spalte->addStretch(1);
    auto* zeile = new QHBoxLayout;
    zeile->addStretch(1);
    FSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    FSchliessen->setDefault(true);
    connect(FSchliessen, &QPushButton::clicked, this, &QDialog::accept);
    zeile->addWidget(FSchliessen);
    spalte->addLayout(zeile);
    setMinimumSize(240, 160);
}

// Small pictures are enlarged as well. On a 1920 x 1040 screen the bound is 1536 x 832, and a 4000
// x 3000 picture gets 1109 x 832, just like one of 400 x 300. An empty size yields the bound
// itself.
QSize TDlgBilderGalerieVorschau::FitSize(QSize Size, QSize Screen)
{
    const QSize bound(Screen.width() * 80 / 100, Screen.height() * 80 / 100);
    if (Size.isEmpty())
        return bound;
    return Size.scaled(bound, Qt::KeepAspectRatio);
}

// Fetches the data, decodes it and runs the window modally. A download or decoding error of the
// container is returned without opening the window; how the user closes it doesn't affect the
// result.
TDqzErrorCode TDlgBilderGalerieVorschau::Execute(TBildInfo* BildInfo)
{
    const QByteArray* data = nullptr;
    TDqzErrorCode result = dqeOK;
    {
        FrmStatus()->ShowStatus(QStringLiteral("Download des Bildes ..."), 100);
        const auto hide = qScopeGuard([] { FrmStatus()->Hide(true); });
        result = BildInfo->GetDqzStream(data);
    }
    if (result != dqeOK || !data)
        return result;
    // Through the program's own decoder, which refuses what would take more than a picture may.
    FImage = TGPBitmap(*data).QtImage();
    // Releases the decoded image as soon as the window has closed.
    const auto drop = qScopeGuard([this] { FImage = QImage(); });
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    // Adds what paintEvent takes off again: 4 on either side, and 4 above plus 12 and the button's
    // height below. With a 24 pixel button, 1109 x 832 gives a window of 1117 x 872, whose picture
    // area is 1109 x 832 again.
    resize(FitSize(FImage.size(), area) + QSize(8, 16 + FSchliessen->sizeHint().height()));
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    exec();
    return dqeOK;
}

void TDlgBilderGalerieVorschau::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    // These margins belong together with the resize in Execute; changing one without the other
    // leaves white bars around the picture.
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -(FSchliessen->height() + 12));
    // White shows through transparent parts of the picture and beside it when the window's shape
    // differs from the picture's.
    canvas.fillRect(area, Qt::white);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each repaint scales from the full image, so the picture follows a resized window without
    // losing detail step by step.
    if (!FImage.isNull()) {
        canvas.drawImage(FitKeepAspect(area, FImage.size()), FImage);
        return;
    }
    canvas.setPen(QColor(0x80, 0x80, 0x80));
    canvas.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Kein Bild geladen"));
}
