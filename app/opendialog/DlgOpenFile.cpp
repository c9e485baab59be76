/*
 * Lets the user pick a layout, picture or graphic file from a grid of preview tiles beside a
 * folder tree and view buttons. An Execute call first sets up the state for one kind of file and
 * starts a view, then runs the dialog modally; result 6 means that a file was chosen and its name
 * stands in FFilename. The views fill the shared VisibleFiles() list, over which BuildFrames and
 * PlaceFrames lay just enough tiles for the rows in sight. Folders are read on a detached thread
 * that hands its entries over under a lock, and the preview worker behind CreateBitmap() is told
 * which entries are in sight. One dialog object serves successive calls, so BeginCall must reset
 * what the last call left.
 */
#include "app/opendialog/DlgOpenFile.h"

#include "app/layoutfile/LayoutDatei.h"
#include "app/opendialog/DirTreeView.h"
#include "app/opendialog/KalScrollBox.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/dialogs/DialogRegistry.h"
#include "ui/controls/buttons/ImageButtons.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace {

const QColor TileGrey(226, 226, 226);

// An empty path stays empty, since a slash added to it would name the root folder. "/a/b" becomes
// "/a/b/" and "/a/b/" stays as it is, so ShowDirectory can compare folders as plain text.
QString WithSlash(const QString& P)
{
    return P.isEmpty() || P.endsWith(QLatin1Char('/')) ? P : P + QLatin1Char('/');
}

// The dialog has no parent widget, so this pointer is its only owner. DoneDlgOpenFile has to
// release it while the QApplication still exists, because widgets must not outlive that.
std::unique_ptr<TDlgOpenFile> TheDialog;

} // namespace

// One listing of a folder beside the user-interface thread; the thread fills it, the dialog takes it.
struct TDlgOpenFile::TFolderListing {
    // Guards Finished and Entries, the two fields the thread writes. The other fields belong to
    // the user-interface thread, which fills them before the thread starts.
    std::mutex Lock;
    std::condition_variable Done;
    // Set once, under the lock and after Entries is in place. Whoever has seen it true may read
    // Entries without the lock, because the thread writes nothing more.
    bool Finished = false;
    TFolderEntries Entries;
    QString Folder;
    QString EmptyText;
    // Runs on the user-interface thread once the tiles of this listing stand. A listing that is
    // dropped never runs it.
    std::function<void()> Then;
};

// ---------------------------------------------------------------- TFraOpenFile

TFraOpenFile::TFraOpenFile(QWidget* AOwner) : QWidget(AOwner)
{
    setFixedSize(160, 180);
    setMouseTracking(true);
    PaintBox1 = new QWidget(this);
    PaintBox1->setGeometry(5, 5, 150, 150);
    // The picture and the name let the mouse through, so hovering, clicks and the context menu
    // reach the tile itself.
    PaintBox1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A plain QWidget paints nothing of its own here; eventFilter draws the preview when the paint
    // event arrives.
    PaintBox1->installEventFilter(this);
    LbDateiname = new QLabel(this);
    LbDateiname->setGeometry(5, 160, 150, 16);
    LbDateiname->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    LbDateiname->setAttribute(Qt::WA_TransparentForMouseEvents);
    BtnRemove = new QToolButton(this);
    BtnRemove->setGeometry(160 - 18 - 2, 2, 18, 18);
    BtnRemove->setText(QStringLiteral("×"));
    BtnRemove->setAutoRaise(true);
    BtnRemove->setToolTip(QStringLiteral("Datei aus Auswahl entfernen.\r\n(Löscht nicht die Datei!)"));
    BtnRemove->hide();
    connect(BtnRemove, &QToolButton::clicked, this, [this] { if (OnClickRemove) OnClickRemove(this); });
    BtnFavorit = new QLabel(QStringLiteral("★"), this);
    BtnFavorit->setGeometry(3, 2, 18, 18);
    BtnFavorit->setEnabled(false);
    BtnFavorit->hide();
}

TFraOpenFile::~TFraOpenFile()
{
    // The entry may have gone to another tile already. When the list scrolls down one row of five,
    // tile 0 takes over the entry of tile 5 before tile 5 moves on, and tile 5 must not cut that
    // new link.
    if (FFileInfo && FFileInfo->Frame() == this)
        FFileInfo->SetFrame(nullptr);
}

// Links tile and entry in both directions and refreshes the caption. A null entry empties the
// tile, which is how PlaceFramesOnce unhooks one before its deferred deletion. The preview is not
// repainted from here; the caller asks for that with update().
void TFraOpenFile::SetFileInfo(TImageFileInfo* Info, QColor TextColor, bool CanDelete)
{
    // A tile shows another file as the list scrolls: the last one no longer repaints it.
    if (FFileInfo && FFileInfo != Info && FFileInfo->Frame() == this)
        FFileInfo->SetFrame(nullptr);
    FFileInfo = Info;
    FTextColor = TextColor;
    FCanDelete = CanDelete;
    if (Info)
        Info->SetFrame(this);
    // A name that is no UTF-8 (from an old archive or a Windows share) shows as code page 1252 reads it.
    const QString name = Info ? DisplayFileName(Info->Filename()) : QString();
    // 150 is the label's fixed width. A longer name ends in an ellipsis, and the tooltip keeps it
    // in full.
    LbDateiname->setText(LbDateiname->fontMetrics().elidedText(name, Qt::ElideRight, 150));
    LbDateiname->setToolTip(name);
    QPalette pal = LbDateiname->palette();
    pal.setColor(QPalette::WindowText, FTextColor);
    LbDateiname->setPalette(pal);
}

// Tells whether some part of the tile lies in the scrolled viewport, unlike Qt's isVisible(),
// which also counts tiles scrolled out of sight. A tile outside a scroll box counts as visible.
bool TFraOpenFile::IsVisible() const
{
    // The area's visible part is the scroll box's viewport: map the tile into it.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* box = dynamic_cast<TKalScrollBox*>(w)) {
            // With the list scrolled by 500, a tile at y = 8 maps to -492 and ends at -313, so it
            // does not meet a viewport that begins at 0.
            const QRect inViewport(mapTo(box->viewport(), QPoint(0, 0)), size());
            return inViewport.intersects(box->viewport()->rect());
        }
    return true;
}

void TFraOpenFile::SetHighlight(bool Value)
{
    // Repeated calls with the same state stop here, so the owner's OnShowInfos hears only real
    // changes.
    if (Value == FHighlighted)
        return;
    FHighlighted = Value;
    // The rounded mask is made at the first highlight and then kept. It stays right because the
    // constructor fixes the tile's size.
    if (Value && !FRounded) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10); // corner ellipses of 20 × 20
        setMask(QRegion(path.toFillPolygon().toPolygon()));
        FRounded = true;
    }
    QPalette pal = LbDateiname->palette();
    pal.setColor(QPalette::WindowText, Value ? QColor(Qt::black) : FTextColor);
    LbDateiname->setPalette(pal);
    BtnFavorit->setVisible(Value && FFileInfo && FFileInfo->IstFavorit());
    BtnRemove->setVisible(Value && FCanDelete);
    // In the dialog this shows or hides the file panel, which can change the height of the list
    // and so lead back into PlaceFrames.
    if (OnShowInfos)
        OnShowInfos(Value ? FFileInfo : nullptr);
    update();
}

void TFraOpenFile::enterEvent(QEnterEvent*) { SetHighlight(true); }

void TFraOpenFile::leaveEvent(QEvent*)
{
    // PopupFor disables the tiles while the menu is open. The highlight therefore stays on the
    // tile the menu belongs to until Timer1 takes it away.
    if (isEnabled())
        SetHighlight(false);
}

// A click counts when the button is released. Qt sends the release to the widget that got the
// press, so the test against rect() lets the user slide off the tile to cancel.
void TFraOpenFile::mouseReleaseEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton && FHighlighted && rect().contains(Event->position().toPoint()) &&
        OnClickFrame)
        OnClickFrame(FFileInfo);
}

void TFraOpenFile::contextMenuEvent(QContextMenuEvent* Event)
{
    if (OnPopup)
        OnPopup(this, Event->globalPos());
}

void TFraOpenFile::paintEvent(QPaintEvent*)
{
    // Without the highlight nothing is filled, and the colour BuildFrames gave the tile area shows
    // through.
    if (FHighlighted) {
        QPainter p(this);
        p.fillRect(rect(), TileGrey);
    }
}

bool TFraOpenFile::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == PaintBox1 && Event->type() == QEvent::Paint && FFileInfo) {
        QPainter p(PaintBox1);
        // While the worker writes this entry's preview, the stock picture waits for the hand-over.
        CreateBitmap()->WithEntry(FFileInfo, [&] { FFileInfo->DrawImage(&p, PaintBox1->rect()); });
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

// ---------------------------------------------------------------- TDlgOpenFileZoom

TDlgOpenFileZoom::TDlgOpenFileZoom(QWidget* AOwner) : QDialog(AOwner, Qt::Popup | Qt::FramelessWindowHint)
{
    PaintBox1 = new QWidget(this);
    PaintBox1->installEventFilter(this);
    BtnSelect = new QToolButton(this);
    BtnSelect->setText(QStringLiteral("✓"));
    BtnSelect->setAutoRaise(true);
    // 6 is the result that Execute takes as a choice; the cross and Escape end with 2.
    connect(BtnSelect, &QToolButton::clicked, this, [this] { done(6); });
    BtnClose = new QToolButton(this);
    BtnClose->setText(QStringLiteral("×"));
    BtnClose->setAutoRaise(true);
    connect(BtnClose, &QToolButton::clicked, this, [this] { done(2); });
    // The picture may take three quarters of the screen less 8 pixels for the frame: 1920 × 1080
    // gives 1432 × 802.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        FMaxWidth = s->size().width() * 3 / 4 - 8;
        FMaxheight = s->size().height() * 3 / 4 - 8;
    }
}

TDlgOpenFileZoom::~TDlgOpenFileZoom() = default;

// Returns the window size for a picture, including 8 pixels each way for the frame. A picture is
// scaled to fit MaxSize but enlarged no more than 1.5 times at first. With a limit of 1432 × 802,
// a picture of 4000 × 3000 is scaled by 0.267 to 1069 × 802, and the window becomes 1077 × 810.
QSize TDlgOpenFileZoom::ZoomWindowSize(QSize PictureSize, QSize MaxSize)
{
    const double w = PictureSize.width(), h = PictureSize.height();
    // Without this test a picture with no width or height would be divided by below. The empty
    // size tells the caller that there is nothing to show.
    if (w <= 0 || h <= 0)
        return {};
    const double fit = std::min(MaxSize.width() / w, MaxSize.height() / h);
    const int32_t fw = int32_t(std::lround(w * fit)), fh = int32_t(std::lround(h * fit));
    // The picture could grow beyond 1.5 times, so it is a small one. 100 × 100 first gives a
    // window of 158 × 158; its height is under 300, so both sides grow by 300/158 to 300 × 300.
    if (fw / w > 1.5) {
        int32_t W = int32_t(std::lround(w * 1.5)) + 8, H = int32_t(std::lround(h * 1.5)) + 8;
        if (H < 300) {
            const float f = 300.0f / float(H);
            W = int32_t(std::lround(W * f));
            H = int32_t(std::lround(H * f));
        } else if (W < 400) {
            // Reached only when the height is already 300 or more. A picture of 200 × 250 gives
            // 308 × 383, and the factor 400/308 makes that 400 × 497.
            const float f = 400.0f / float(W);
            W = int32_t(std::lround(W * f));
            H = int32_t(std::lround(H * f));
        }
        return {W, H};
    }
    return {fw + 8, fh + 8};
}

// Loads the picture and sets up the window without opening it. False means there is nothing to
// show, and Execute then returns without a modal loop.
bool TDlgOpenFileZoom::Prepare(const QString& Filename, bool Layout)
{
    // Dropped first, so that a failed read cannot leave the previous file's picture in the window.
    FImage.reset();
    FFilename = Filename;
    // Both read through the one reader: a name swapped for a FIFO or a device since its tile was made
    // shows nothing, at once.
    try {
        if (Layout)
            FImage = ReadLayoutPreviewImage(Filename);
        else
            FImage.reset(TGPBitmap::FromFile(Filename));
    } catch (const Exception&) {
        FImage.reset();
    }
    if (!FImage || FImage->GetWidth() == 0 || FImage->GetHeight() == 0)
        return false;
    const QSize size = ZoomWindowSize(QSize(int(FImage->GetWidth()), int(FImage->GetHeight())),
                                      QSize(FMaxWidth, FMaxheight));
    // The children are placed from the new width and height, so the resize has to come before
    // them.
    resize(size);
    PaintBox1->setGeometry(rect());
    // Both buttons were created after PaintBox1 and so lie above the picture. In a window 500 wide
    // the cross starts at 474 and the tick at 452, with 2 pixels between them.
    BtnClose->setGeometry(width() - 26, 6, 20, 20);
    BtnSelect->setGeometry(width() - 48, 6, 20, 20);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    return true;
}

bool TDlgOpenFileZoom::Execute(const QString& Filename, bool Layout)
{
    if (!Prepare(Filename, Layout))
        return false;
    // Only the tick gives 6. However else the popup closes, the file counts as not chosen.
    return exec() == 6;
}

bool TDlgOpenFileZoom::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == PaintBox1 && Event->type() == QEvent::Paint) {
        QPainter p(PaintBox1);
        // A pen of width 4 is centred on its line, so a rectangle set in by 2 covers exactly the
        // outer 4 pixels. The picture is set in by 4 on each side, the 8 pixels that
        // ZoomWindowSize adds: a window of 1077 × 810 leaves it 1069 × 802.
        const QRect frame = PaintBox1->rect().adjusted(2, 2, -2, -2);
        p.setPen(QPen(QColor(0x5F, 0x9E, 0xA0), 4));
        p.drawRect(frame);
        if (FImage)
            p.drawImage(frame.adjusted(2, 2, -2, -2), FImage->ToQImage());
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TDlgOpenFileZoom::keyPressEvent(QKeyEvent* Event)
{
    // QDialog would end with 0 on Escape; here it gives the same 2 as the cross.
    if (Event->key() == Qt::Key_Escape)
        done(2);
    else
        QDialog::keyPressEvent(Event);
}

// ---------------------------------------------------------------- TDlgOpenFile

TDlgOpenFile::TDlgOpenFile(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Layoutdatei öffnen:"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto* splitter = new QSplitter(this);
    auto* main = new QHBoxLayout(this);
    main->addWidget(splitter);

    auto* left = new QWidget(splitter);
    left->setMinimumWidth(200);
    auto* leftLayout = new QVBoxLayout(left);
    // Builds one view button in a panel of its own and stores both through the references to the
    // members. The Prepare methods show or hide a view by its panel, which takes the button along.
    auto makeButton = [&](QWidget*& Panel, QToolButton*& Button, const QString& Caption, TDOFCurrentView View) {
        Panel = new QWidget(left);
        auto* l = new QHBoxLayout(Panel);
        l->setContentsMargins(0, 0, 0, 0);
        Button = new QToolButton(Panel);
        Button->setText(Caption);
        Button->setCheckable(true);
        Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        Button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        l->addWidget(Button);
        leftLayout->addWidget(Panel);
        // The click handler outlives this call, so it captures a copy of the pointer and not the
        // reference parameter.
        QToolButton* b = Button;
        connect(Button, &QToolButton::clicked, this, [this, b, View] { ViewButtonClicked(b, View); });
    };
    makeButton(PnHistory, BtnHistory, QStringLiteral("Zuletzt verwendete Layouts"), cvHistory);
    makeButton(PnFavoriten, BtnFavoriten, QStringLiteral("Favoriten"), cvFavoriten);
    makeButton(PnVorlagen, BtnVorlagen, QStringLiteral("Vorlagen"), cvVorlagen);
    makeButton(PnDefault, BtnDefault, QStringLiteral("Standardverzeichnis"), cvStandard);
    DirTreeView1 = new TDirTreeView(left);
    leftLayout->addWidget(DirTreeView1, 1);
    // itemClicked comes from the user's mouse. A folder set in the tree by code does not pass
    // through here, so those callers start the listing themselves.
    connect(DirTreeView1, &QTreeWidget::itemClicked, this, [this] {
        SetButtonsUp();
        if (!DirTreeView1->Directory().isEmpty())
            ShowDirectory(DirTreeView1->Directory());
    });
    // A field without width that can still hold the keyboard focus; ViewButtonClicked moves the
    // focus here, away from the button.
    FocusTarget = new QLineEdit(left);
    FocusTarget->setFixedWidth(0);
    leftLayout->addWidget(FocusTarget);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    SBDateien = new TKalScrollBox(right);
    SBDateien->SetCanPan(false);
    SBDateien->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTileArea = new QWidget;
    // Needed for the background: BuildFrames sets only the palette's window colour, and Qt paints
    // that only for a widget that fills itself.
    FTileArea->setAutoFillBackground(true);
    SBDateien->setWidget(FTileArea);
    // However the area scrolls (bar, wheel, panning), the tiles now in sight get their previews first.
    connect(SBDateien->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Placing comes first because it tells the preview worker which entries are now in sight.
        PlaceFrames();
        CreateBitmap()->Scrolled();
    });
    rightLayout->addWidget(SBDateien, 1);
    // The tiles follow the list's own width, which the splitter settles after the dialog's; one column of
    // tiles always fits beside the folders.
    SBDateien->viewport()->installEventFilter(this);
    SBDateien->setMinimumWidth(8 + FFraWidth + SBDateien->verticalScrollBar()->sizeHint().width() +
                               2 * SBDateien->frameWidth());
    TxtNoFiles = new QLabel(SBDateien->viewport());
    TxtNoFiles->setAlignment(Qt::AlignCenter);
    TxtNoFiles->setWordWrap(true);
    TxtNoFiles->hide();
    MarkOverlay(TxtNoFiles); // the note lies over the empty list
    PnFileInfos = new QWidget(right);
    auto* infoLayout = new QVBoxLayout(PnFileInfos);
    TxtFullname = new QLabel(PnFileInfos);
    infoLayout->addWidget(TxtFullname);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Letzte Änderung:"), PnFileInfos));
    TxtFileDate = new QLabel(PnFileInfos);
    row->addWidget(TxtFileDate);
    row->addWidget(new QLabel(QStringLiteral("Dateigröße:"), PnFileInfos));
    TxtFileSize = new QLabel(PnFileInfos);
    row->addWidget(TxtFileSize);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Weitere Funktionen per Rechtsklick"), PnFileInfos));
    infoLayout->addLayout(row);
    rightLayout->addWidget(PnFileInfos);
    PnFileInfos->setVisible(false);
    PnPfad = new QWidget(right);
    auto* pfad = new QHBoxLayout(PnPfad);
    pfad->setContentsMargins(0, 0, 0, 0);
    auto* lbPfad = new QLabel(QStringLiteral("Datei oder Ordner:"), PnPfad);
    EdPfad = new QLineEdit(PnPfad);
    EdPfad->setObjectName(QStringLiteral("EdPfad"));
    lbPfad->setBuddy(EdPfad);
    BtnOeffnen = new TImgButton(PnPfad);
    BtnOeffnen->SetCaption(QStringLiteral("Öffnen"));
    BtnOeffnen->OnClick = [this](TObject*) { OpenTypedPath(); };
    // Return in the name field opens what it names, never the other button.
    BtnOeffnen->setDefault(true);
    // Nothing named, nothing to open.
    BtnOeffnen->setEnabled(false);
    connect(EdPfad, &QLineEdit::textChanged, this,
            [this](const QString& Text) { BtnOeffnen->setEnabled(!Text.trimmed().isEmpty()); });
    // "Neues Layout ..." at start, "Abbrechen" otherwise: beside "Öffnen", at the right.
    BtnButton1 = new TImgButton(PnPfad);
    BtnButton1->SetCaption(QStringLiteral("Neues Layout ..."));
    BtnButton1->SetModalResult(7);
    BtnButton1->setAutoDefault(false);
    pfad->addWidget(lbPfad);
    pfad->addWidget(EdPfad, 1);
    pfad->addWidget(BtnOeffnen);
    pfad->addWidget(BtnButton1);
    rightLayout->addWidget(PnPfad);
    splitter->setStretchFactor(1, 1);

    // The actions work on FPopupFra, the tile that PopupFor or the tile's remove button set last.
    PMDatei = new QMenu(this);
    MIZoom = PMDatei->addAction(QStringLiteral("Bild größer anzeigen ..."), this, [this] { MIZoomClick(); });
    MIEntfernen = PMDatei->addAction(QStringLiteral("Aus Liste entfernen"), this, [this] { MIEntfernenClick(); });
    MIFavoritenAdd = PMDatei->addAction(QStringLiteral("Zu Favoriten hinzufügen"), this, [this] { MIFavoritenAddClick(); });
    MIFavoritenDel =
        PMDatei->addAction(QStringLiteral("Aus Favoritenliste entfernen"), this, [this] { MIFavoritenDelClick(); });
    MIDateiLoeschen =
        PMDatei->addAction(QStringLiteral("Datei in Papierkorb werfen"), this, [this] { MIDateiLoeschenClick(); });
    // Runs 250 ms after the menu closes, then enables the tiles again and takes the highlight off
    // the one the menu was for. Until then the disabled tiles take no clicks, so a click that only
    // closes the menu chooses no file.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, [this] {
        for (TFraOpenFile* f : FFrames)
            f->setEnabled(true);
        if (FPopupFra)
            FPopupFra->SetHighlight(false);
    });
    connect(PMDatei, &QMenu::aboutToHide, this, [this] { Timer1->start(); });

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        resize(g.width() * 3 / 4, g.height() * 3 / 4);
        move(g.center() - rect().center());
    }
    CreateBitmap()->OnCreated = [](TImageFileInfo*) {};
    SetQueueOutOfSight(true); // the tiles say which files are seen
    // The listing thread must not touch widgets, so the user-interface thread asks every 50 ms
    // whether it has finished.
    FListingTimer = new QTimer(this);
    FListingTimer->setInterval(50);
    connect(FListingTimer, &QTimer::timeout, this, [this] {
        bool finished = false;
        if (FListing) {
            // Held only to read the flag. It must be released before TakeListing, which may give
            // up the last reference to the listing and destroy this very mutex.
            std::lock_guard lock(FListing->Lock);
            finished = FListing->Finished;
        }
        if (finished)
            TakeListing();
    });
}

TDlgOpenFile::~TDlgOpenFile()
{
    // Takes back the setting made in the constructor, since without the dialog no tiles report
    // what is in sight.
    SetQueueOutOfSight(false);
    // Deleted while the tile area still exists. Each tile leaves its parent and unhooks from its
    // entry, so Qt's own deletion of children finds none of them left.
    for (TFraOpenFile* f : FFrames)
        delete f;
    FFrames.clear();
}

// Works out the columns and the gap that spreads them over the width, with 8 pixels kept for the
// margin and 168 for a column. Width 1000 leaves 992: five columns take 840, and the remaining 152
// make four gaps of 38. A single column gets no gap, and a width of 8 or less gives no columns.
void TDlgOpenFile::TileLayout(int32_t Width, int32_t& HorzAnz, int32_t& HorzGap)
{
    const int32_t usable = Width - 8;
    HorzAnz = usable > 0 ? usable / 168 : 0;
    const int32_t rest = usable > 0 ? usable % 168 : 0;
    HorzGap = HorzAnz > 1 && rest > 0 ? rest / (HorzAnz - 1) : 0;
}

void TDlgOpenFile::PlaceFrames()
{
    // A tile that loses its highlight hides the file panel, which may resize the list: placed once more
    // afterwards, never inside a placing.
    if (FPlacing) {
        // Many requests during one pass fold into a single further pass.
        FPlaceAgain = true;
        return;
    }
    FPlacing = true;
    // Clears the flag on every way out, an exception included; left set, it would turn all later
    // calls into mere requests.
    const auto done = qScopeGuard([this] { FPlacing = false; });
    do {
        FPlaceAgain = false;
        PlaceFramesOnce();
    } while (FPlaceAgain);
}

// Computes the range of entries in sight, brings the number of tiles to that range, links tile k
// with entry first + k and reports the split to the preview worker. Callers go through
// PlaceFrames, because the steps here can trigger another placing.
void TDlgOpenFile::PlaceFramesOnce()
{
    const QWidget* viewport = SBDateien->viewport();
    const int32_t width = viewport->width();
    TileLayout(width, FHorzAnz, FHorzGap);
    // A list too narrow for one column still counts as one per row, which keeps the divisions
    // below valid.
    const int32_t perRow = std::max(FHorzAnz, 1);
    TVisibleFiles* files = VisibleFiles();
    const int32_t count = files->Count();
    // Rounded up: 11 files at 5 per row give 15 / 5 = 3 rows.
    const int32_t rows = (count + perRow - 1) / perRow;
    // Never lower than the viewport, so the background also covers a short or empty list. The new
    // height can move the scroll bar, whose signal then asks for another pass.
    FTileArea->resize(width, std::max(8 + rows * FFraHeight, viewport->height()));
    TxtNoFiles->setGeometry(viewport->rect());
    // Only the rows in sight have tiles: a folder of ten thousand layouts made ten thousand tiles of five
    // widgets each. The tiles are handed from file to file as the list scrolls.
    const int32_t top = std::max(0, SBDateien->verticalScrollBar()->value());
    const int32_t lastRowIndex = std::max(rows - 1, 0);
    // At the top, top - 8 is negative, and the clamp keeps the row at 0. The upper bound catches a
    // scroll position that lies beyond a list that has become shorter.
    const int32_t firstRow = std::clamp((top - 8) / FFraHeight, 0, lastRowIndex);
    const int32_t lastRow = std::clamp((top + viewport->height() - 8) / FFraHeight, 0, lastRowIndex);
    // Limited to the count, since the last row may be partly filled: 11 files at 5 per row end at
    // 11, not 15. For an empty list both ends are 0 and no tile is needed.
    const int32_t first = std::min(firstRow * perRow, count);
    const int32_t last = std::min((lastRow + 1) * perRow, count);
    const size_t needed = size_t(last - first);
    while (FFrames.size() > needed) {
        // Not deleted at once: the tile may be the one whose click or menu brought us here.
        TFraOpenFile* spare = FFrames.back();
        FFrames.pop_back();
        // Unhooked from its entry now, because the tile lives on until the event loop deletes it
        // and the entry may be gone by then.
        spare->SetFileInfo(nullptr, FTextColor, false);
        spare->hide();
        spare->deleteLater();
    }
    while (FFrames.size() < needed)
        FFrames.push_back(NewFrame());
    for (size_t k = 0; k < needed; ++k) {
        const int32_t index = first + int32_t(k);
        TFraOpenFile* frame = FFrames[k];
        TImageFileInfo* info = files->GetItem(index);
        // A tile that already shows the right file keeps its highlight and is only moved.
        // Otherwise the highlight goes first, so that the panel and the buttons of the old file do
        // not stay with the new one.
        if (frame->FileInfo() != info) {
            frame->SetHighlight(false);
            frame->SetFileInfo(info, FTextColor, FRemoveOffered);
            frame->update();
        }
        // Entry 7 at five per row goes to column 2 of row 1.
        frame->move(8 + (index % perRow) * (FFraWidth + FHorzGap), 8 + (index / perRow) * FFraHeight);
        // A child created after its parent is on screen stays hidden until it is shown explicitly.
        frame->show();
    }
    // The worker gets the entries in two groups: those outside first to last as hidden, then those
    // inside, in list order, as seen.
    std::unordered_set<const TImageFileInfo*> hidden;
    hidden.reserve(size_t(count) - needed);
    for (int32_t i = 0; i < count; ++i)
        if (i < first || i >= last)
            hidden.insert(files->GetItem(i));
    CreateBitmap()->SetHidden(std::move(hidden));
    QVector<TImageFileInfo*> inSight;
    inSight.reserve(qsizetype(needed));
    for (int32_t i = first; i < last; ++i)
        inSight.append(files->GetItem(i));
    CreateBitmap()->Seen(inSight);
}

// Escape and the window's close button come through here. They give 2 in place of QDialog's 0.
void TDlgOpenFile::reject() { done(2); }

bool TDlgOpenFile::eventFilter(QObject* Watched, QEvent* Event)
{
    // While BuildFrames is at work it does the placing itself, so size changes it causes are not
    // answered from here.
    if (Event->type() == QEvent::Resize && Watched == SBDateien->viewport() && !FSBUpdating)
        PlaceFrames();
    return QDialog::eventFilter(Watched, Event);
}

void TDlgOpenFile::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    if (!FSBUpdating)
        PlaceFrames();
}

// Fills the panel for the highlighted tile; null hides it, and the list gains its height.
void TDlgOpenFile::ShowInfos(TImageFileInfo* Info)
{
    PnFileInfos->setVisible(Info != nullptr);
    if (!Info)
        return;
    const QString full = QDir::toNativeSeparators(DisplayFileName(Info->FullFileName()));
    // At least 200 pixels are assumed, since a panel that has just been shown may not have been
    // laid out yet.
    TxtFullname->setText(TxtFullname->fontMetrics().elidedText(full, Qt::ElideMiddle, std::max(200, TxtFullname->width())));
    TxtFileDate->setText(DateTimeToStr(Info->FileDate()));
    // Capped before the cast to 32 bits: a file of 3 GiB is passed on as 2147483647, where the
    // bare cast would give a negative number.
    TxtFileSize->setText(FormatFileSize(int32_t(std::min<int64_t>(Info->FileSize(), INT32_MAX))));
}

TFraOpenFile* TDlgOpenFile::NewFrame()
{
    auto* frame = new TFraOpenFile(FTileArea);
    frame->setObjectName(QStringLiteral("Fra%1").arg(FFrames.size()));
    frame->OnClickFrame = [this](TImageFileInfo* Info) { ChooseFile(Info); };
    frame->OnShowInfos = [this](TImageFileInfo* Info) { ShowInfos(Info); };
    // The tile's own button takes the same path as the menu item, which expects its tile in
    // FPopupFra.
    frame->OnClickRemove = [this](TFraOpenFile* Frame) {
        FPopupFra = Frame;
        MIEntfernenClick();
    };
    frame->OnPopup = [this](TFraOpenFile* Frame, QPoint At) {
        // The menu's items are shown or hidden for this tile before the menu opens.
        PopupFor(Frame);
        PMDatei->popup(At);
    };
    return frame;
}

// Starts the display afresh after VisibleFiles() has been filled. The flags, colours and
// FRemoveOffered must be set beforehand, since the new tiles take them over. EmptyText appears
// only when the list has no entries.
void TDlgOpenFile::BuildFrames(const QString& EmptyText)
{
    FSBUpdating = true;
    // Tiles of the last list show the new one's files from the top; none keeps the old file.
    for (TFraOpenFile* f : FFrames)
        delete f;
    FFrames.clear();
    const bool empty = VisibleFiles()->Count() == 0;
    TxtNoFiles->setText(empty ? EmptyText : QString());
    TxtNoFiles->setVisible(empty);
    QPalette pal = FTileArea->palette();
    pal.setColor(QPalette::Window, empty ? QColor(Qt::white) : FBkgrColor);
    FTileArea->setPalette(pal);
    // Scrolled to the top before placing, so a position from the last list does not decide which
    // rows get tiles.
    SBDateien->verticalScrollBar()->setValue(0);
    PlaceFrames();
    FSBUpdating = false;
    MIEntfernen->setVisible(FRemoveOffered);
}

// setChecked does not emit clicked, so no view is started from here.
void TDlgOpenFile::SetButtonsUp()
{
    for (QToolButton* b : {BtnHistory, BtnFavoriten, BtnVorlagen, BtnDefault})
        b->setChecked(false);
}

void TDlgOpenFile::ViewButtonClicked(QToolButton* Button, TDOFCurrentView View)
{
    SetButtonsUp();
    // Needed even though the button is checkable: a click on a button that is already down has
    // just toggled it off.
    Button->setChecked(true);
    FocusTarget->setFocus();
    // For textures the standard button leads to cvTexturen, which reads the same folder but offers
    // no removal from the list.
    ShowView(View == cvStandard && FFileTypes == bfftTexture ? cvTexturen : View);
}

// Starts the listing, waits up to ListingWaitMs for it and then either shows it at once or leaves
// it to FListingTimer, with a note in the empty list meanwhile. Then runs after the tiles are
// built, so it may happen before this method returns or much later.
void TDlgOpenFile::ShowFolder(const QString& Folder, const QString& EmptyText, std::function<void()> Then)
{
    DropListing();
    auto listing = std::make_shared<TFolderListing>();
    listing->Folder = Folder;
    listing->EmptyText = EmptyText;
    listing->Then = std::move(Then);
    // The thread reads its own copies only; a folder on a share that does not answer keeps only it waiting,
    // and a newer listing or the end of the program leaves it behind.
    std::thread([listing, kind = FFileTypes, folder = Folder, exts = ShownExtensions(FFileTypes),
                 layoutExt = ShownLayoutExtension()] {
        // The slow reading happens outside the lock, so the timer's look at Finished never waits
        // for the disk.
        TFolderEntries entries = ListFolderFiles(kind, folder, exts, layoutExt);
        {
            std::lock_guard lock(listing->Lock);
            listing->Entries = std::move(entries);
            listing->Finished = true;
        }
        listing->Done.notify_all();
    }).detach();
    bool finished;
    {
        // A folder of the local disk answers at once: its tiles come without a moment of "being read".
        std::unique_lock lock(listing->Lock);
        // The predicate covers spurious wake-ups and a thread that finished before the wait began.
        // After a timeout the result is the state of Finished at that moment.
        finished = listing->Done.wait_for(lock, std::chrono::milliseconds(ListingWaitMs),
                                          [&] { return listing->Finished; });
    }
    // Stored before the test, because TakeListing takes the listing from this member.
    FListing = listing;
    if (finished) {
        TakeListing();
        return;
    }
    VisibleFiles()->AddListing(FFileTypes, Folder, {});
    BuildFrames(QStringLiteral("Der Ordner\r\n\"%1\"\r\nwird gelesen ...").arg(QDir::toNativeSeparators(Folder)));
    FListingTimer->start();
}

void TDlgOpenFile::TakeListing()
{
    FListingTimer->stop();
    // Moved out first, so FListing is already empty when Then runs. Then may start another listing
    // through ShowFolder, as the one in PrepareKind does, without its being lost here.
    const std::shared_ptr<TFolderListing> listing = std::move(FListing);
    if (!listing)
        return;
    VisibleFiles()->AddListing(FFileTypes, listing->Folder, listing->Entries);
    BuildFrames(listing->EmptyText);
    if (listing->Then)
        listing->Then();
}

// Gives up only the dialog's share. The thread holds its own, finishes into it, and the result
// disappears with the last reference.
void TDlgOpenFile::DropListing()
{
    FListingTimer->stop();
    FListing.reset();
}

bool TDlgOpenFile::Listing() const { return FListing != nullptr; }

// Switches to a view that a button stands for; plain folders go through ShowDirectory. Asking for
// the view already on display does nothing, which is why BeginCall resets FCurrent.
void TDlgOpenFile::ShowView(TDOFCurrentView View)
{
    if (View == FCurrent && View != cvDirectory)
        return;
    // History and favourites do not pass through ShowFolder. Without this a folder listing still
    // under way would arrive later and replace them.
    DropListing();
    const QString noFilesIn = QStringLiteral("In dem Ordner\r\n\"%1\"\r\nwurden keine entsprechenden Dateien gefunden!");
    switch (View) {
    case cvStandard:
        // Set before the list is shown, because a quick listing builds its tiles inside
        // ShowFolder.
        FRemoveOffered = true;
        FCurrent = View;
        ShowFolder(FDefaultPath,
                   QStringLiteral("Im Standardverzeichnis\r\n\"%1\"\r\nwurden keine entsprechenden Dateien gefunden!")
                       .arg(QDir::toNativeSeparators(FDefaultPath)));
        break;
    case cvTexturen:
        FRemoveOffered = false;
        FCurrent = View;
        ShowFolder(FDefaultPath, noFilesIn.arg(QDir::toNativeSeparators(FDefaultPath)));
        break;
    case cvHistory:
        FRemoveOffered = true;
        VisibleFiles()->AddHistrory(FAlle);
        FCurrent = View;
        BuildFrames(QString());
        break;
    case cvFavoriten:
        FRemoveOffered = true;
        VisibleFiles()->AddFavoriten(FFileTypes);
        FCurrent = View;
        BuildFrames(QStringLiteral("Keine Favoriten angegeben!"));
        break;
    case cvVorlagen:
        FRemoveOffered = false;
        FCurrent = View;
        if (!FVorlagenPath.isEmpty()) {
            DirTreeView1->SetDirectory(WithSlash(FVorlagenPath));
            if (QTreeWidgetItem* item = DirTreeView1->currentItem())
                item->setExpanded(true);
            DirTreeView1->setFocus();
        }
        ShowFolder(FVorlagenPath, QStringLiteral("Keine Vorlagen gefunden!"));
        break;
    case cvDirectory:
    case cvUnbekannt: break;
    }
}

// Shows a folder chosen in the tree, typed or set by a Prepare method. When that folder is already
// on display only the path field is refreshed; it is not read again, and Then does not run.
void TDlgOpenFile::ShowDirectory(const QString& Folder, std::function<void()> Then)
{
    const QString folder = WithSlash(Folder);
    if (EdPfad)
        EdPfad->setText(QDir::toNativeSeparators(folder));
    if (FCurrent == cvDirectory && FSelected == folder)
        return;
    FRemoveOffered = false;
    FSelected = folder;
    FCurrent = cvDirectory;
    ShowFolder(folder,
               QStringLiteral("In dem Ordner\r\n\"%1\"\r\nwurden keine entsprechenden Dateien gefunden!")
                   .arg(QDir::toNativeSeparators(folder)),
               std::move(Then));
}

void TDlgOpenFile::BeginCall()
{
    FFilename.clear();
    // With no current view, the first ShowView or ShowDirectory of this call really loads, even if
    // the last call ended in the same view with another kind of file.
    FCurrent = cvUnbekannt;
    FSelected.clear();
    // Clearing the text also disables the open button through textChanged.
    EdPfad->clear(); // a name typed in an earlier call is not this call's
    PnFileInfos->setVisible(false);
    // A handler that is already installed is kept.
    if (!LayoutPreviewHandler)
        LayoutPreviewHandler = ReadLayoutThumbnail;
}

void TDlgOpenFile::PrepareLayouts(bool Alle, bool Start, const QString& VorlagenPath, TMemoryStream* Stream)
{
    BeginCall();
    FFileTypes = bfftLayout;
    FAlle = Alle;
    FStart = Start;
    FVorlagenPath = VorlagenPath;
    FVorlStream = Stream;
    FDefaultPath = WithSlash(LayoutPath);
    FTextColor = Qt::white;
    FBkgrColor = QColor(128, 128, 128);
    // A folder or a stream of templates brings in the template button. Outside the start case it
    // also makes the template view the opening one.
    const bool templates = !VorlagenPath.isEmpty() || Stream;
    PnHistory->setVisible(true);
    PnFavoriten->setVisible(true);
    PnVorlagen->setVisible(templates);
    BtnButton1->SetCaption(Start ? QStringLiteral("Neues Layout ...") : QStringLiteral("Abbrechen"));
    if (Start)
        BtnHistory->setChecked(true);
    if (Start || !templates) {
        setWindowTitle(QStringLiteral("Layoutdatei öffnen:"));
        PnDefault->setVisible(true);
        // The button keeps its state between layout calls: it is down at program start, and also
        // when the last layout call ended in the history view.
        if (BtnHistory->isChecked()) {
            SetButtonsUp();
            BtnHistory->setChecked(true);
            ShowView(cvHistory);
        } else {
            SetButtonsUp();
            DirTreeView1->SetDirectory(WithSlash(OldLayoutPath));
            // Without a last used folder the standard folder is shown.
            ShowDirectory(OldLayoutPath.isEmpty() ? FDefaultPath : OldLayoutPath);
        }
    } else {
        setWindowTitle(QStringLiteral("Vorlage auswählen:"));
        PnDefault->setVisible(false);
        SetButtonsUp();
        ShowView(cvVorlagen);
    }
}

QString TDlgOpenFile::StartFolder(TBFIFileType FileTypes, const QString& ShowPath, const QString& DefaultPath)
{
    // The folder asked for; when it is not there (a first run, a removed folder), the standard folder, the
    // user's pictures and then the home folder: never a view of no folder at all.
    QStringList candidates{ShowPath, DefaultPath};
    if (FileTypes == bfftImage || FileTypes == bfftGraphic || FileTypes == bfftTexture)
        candidates << QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    candidates << QDir::homePath();
    for (const QString& c : candidates)
        if (!c.isEmpty() && QFileInfo(c).isDir())
            return c;
    // Reached only when not even the home folder exists.
    return QDir::rootPath();
}

void TDlgOpenFile::PrepareKind(TBFIFileType FileTypes, const QString& ShowPath, const QString& DefaultPath,
                               const QString& Title)
{
    BeginCall();
    FFileTypes = FileTypes;
    FDefaultPath = WithSlash(DefaultPath);
    FTextColor = QColor(128, 128, 128);
    FBkgrColor = QColor(255, 250, 240);
    PnHistory->setVisible(false);
    PnVorlagen->setVisible(false);
    PnFavoriten->setVisible(true);
    // Without a default path there is no standard folder to go to, so its button is hidden.
    PnDefault->setVisible(!DefaultPath.isEmpty());
    BtnButton1->SetCaption(QStringLiteral("Abbrechen"));
    QString caption = Title;
    if (caption.isEmpty())
        caption = FileTypes == bfftImage     ? QStringLiteral("Bilddatei auswählen:")
                  : FileTypes == bfftGraphic ? QStringLiteral("Grafikdatei auswählen:")
                                             : QStringLiteral("Datei auswählen:");
    setWindowTitle(caption);
    SetButtonsUp();
    const QString folder = StartFolder(FileTypes, ShowPath, DefaultPath);
    DirTreeView1->SetDirectory(WithSlash(folder));
    // A folder without such files shows the standard folder instead, once its listing is there.
    ShowDirectory(folder, [this, FileTypes, standard = !DefaultPath.isEmpty()] {
        // The second view is started without a Then of its own, so an empty standard folder ends
        // the search and cannot loop.
        if (VisibleFiles()->Count() == 0 && standard) {
            BtnDefault->setChecked(true);
            ShowView(FileTypes == bfftTexture ? cvTexturen : cvStandard);
        }
    });
}

// Blocks until the dialog ends. A pending listing and the worker's queue are then dropped on every
// outcome; the chosen name survives because FFilename holds it apart from the entries.
int32_t TDlgOpenFile::RunModal()
{
    const int32_t result = exec();
    DropListing();
    CreateBitmap()->Clear();
    return result;
}

int32_t TDlgOpenFile::Execute(bool Alle, bool Start, const QString& VorlagenPath, TMemoryStream* Stream)
{
    PrepareLayouts(Alle, Start, VorlagenPath, Stream);
    return RunModal();
}

bool TDlgOpenFile::Execute(TBFIFileType FileTypes, QString& ShowPath, const QString& DefaultPath, const QString& Title)
{
    PrepareKind(FileTypes, ShowPath, DefaultPath, Title);
    const bool chosen = RunModal() == 6;
    // The caller's folder changes only when a file was chosen in a folder view. A file taken from
    // the favourites leaves it as it was.
    if (chosen && FCurrent == cvDirectory)
        ShowPath = FSelected;
    return chosen;
}

bool TDlgOpenFile::Execute(bool GetBitmap, QString& ShowPath, const QString& Title)
{
    return Execute(GetBitmap ? bfftImage : bfftGraphic, ShowPath, QString(), Title);
}

bool TDlgOpenFile::Execute(bool GetBitmap)
{
    // A reference, so the folder of a successful choice is written back and the next call of the
    // same kind opens there.
    QString& path = GetBitmap ? OldPicturePath : OldGraphicsPath;
    return Execute(GetBitmap, path, QString());
}

void TDlgOpenFile::ChooseFile(TImageFileInfo* Info)
{
    if (!Info)
        return;
    FFilename = Info->FullFileName();
    done(6);
}

// Opens what stands in the path field: a folder is shown in the dialog, a file ends it as chosen,
// and for anything else a message appears and the dialog stays open.
void TDlgOpenFile::OpenTypedPath()
{
    const QString typed = QDir::fromNativeSeparators(EdPfad->text().trimmed());
    if (typed.isEmpty())
        return;
    // A relative name counts from the folder last selected, or from the home folder if there is
    // none. With "/a/" selected, "b.png" becomes "/a/b.png", while an absolute path is taken as
    // typed.
    const QFileInfo info(QDir(FSelected.isEmpty() ? QDir::homePath() : FSelected).filePath(typed));
    if (info.isDir()) {
        SetButtonsUp();
        DirTreeView1->SetDirectory(WithSlash(info.absoluteFilePath()));
        ShowDirectory(info.absoluteFilePath());
        return;
    }
    if (info.isFile()) {
        // Recorded as if the file's folder had been opened, so that Execute hands this folder back
        // to its caller.
        FSelected = WithSlash(info.absolutePath());
        FCurrent = cvDirectory;
        FFilename = info.absoluteFilePath();
        done(6);
        return;
    }
    TExtDialog msg(this);
    msg.Title = QStringLiteral("Nicht gefunden");
    msg.DialogType = mtError;
    msg.Info = {QStringLiteral("Die Datei oder den Ordner \"%1\" gibt es nicht.").arg(QDir::toNativeSeparators(typed)),
                QStringLiteral("Bitte prüfen Sie den Namen oder wählen Sie links einen Ordner.")};
    msg.SetBtnSystem({mbOK});
    msg.Execute();
}

// Prepares the menu for one tile, which must have an entry. The tiles are disabled until Timer1
// enables them again.
void TDlgOpenFile::PopupFor(TFraOpenFile* Frame)
{
    FPopupFra = Frame;
    for (TFraOpenFile* f : FFrames)
        f->setEnabled(false);
    TImageFileInfo* info = Frame->FileInfo();
    // The state is read through WithEntry because the worker may be writing it. Zooming is offered
    // only if the callback ran and found a finished preview.
    bool made = false;
    CreateBitmap()->WithEntry(info, [&] { made = info->ImageState() == bfisCreated; });
    MIZoom->setVisible(made);
    MIFavoritenAdd->setVisible(!info->IstFavorit());
    MIFavoritenDel->setVisible(info->IstFavorit());
    MIEntfernen->setVisible(FRemoveOffered);
}

// Takes the entry out of the visible list and the worker's queue. The file itself, the history and
// the favourites are the caller's affair.
void TDlgOpenFile::RemoveFrame(TFraOpenFile* Frame)
{
    if (!Frame)
        return;
    VisibleFiles()->RemoveFileInfo(Frame->FileInfo());
    CreateBitmap()->Remove(Frame->FileInfo());
    // The tiles after it move up a place: the last tile in sight goes, the others show their next file.
    PlaceFrames();
}

void TDlgOpenFile::MIEntfernenClick()
{
    TFraOpenFile* frame = FPopupFra;
    if (!frame)
        return;
    TImageFileInfo* info = frame->FileInfo();
    // The history forgets a file by name, the favourites by hash value. In the other views only
    // the displayed list changes.
    if (FCurrent == cvHistory && GlobalOptionen)
        GlobalOptionen->HistoryDelete(info->FullFileName());
    else if (FCurrent == cvFavoriten)
        if (THashFileInfos* fav = FavoritesOf(FFileTypes))
            fav->DeleteFile(info->HashValue());
    // Last, because placing may give the tile another file and info would no longer belong to it.
    RemoveFrame(frame);
}

void TDlgOpenFile::MIFavoritenAddClick()
{
    if (!FPopupFra)
        return;
    TImageFileInfo* info = FPopupFra->FileInfo();
    info->SetIstFavorit(true);
    if (THashFileInfos* fav = FavoritesOf(FFileTypes))
        fav->AddFile(info->FullFileName());
}

void TDlgOpenFile::MIFavoritenDelClick()
{
    if (!FPopupFra)
        return;
    TImageFileInfo* info = FPopupFra->FileInfo();
    info->SetIstFavorit(false);
    if (THashFileInfos* fav = FavoritesOf(FFileTypes))
        fav->DeleteFile(info->HashValue());
    RemoveFrame(FPopupFra);
}

void TDlgOpenFile::MIDateiLoeschenClick()
{
    if (!FPopupFra)
        return;
    TImageFileInfo* info = FPopupFra->FileInfo();
    // The worker lets go of the entry before its file is moved away.
    CreateBitmap()->Remove(info);
    RecycleFile(info->FullFileName()); // a failure is not reported; the file leaves the lists anyway
    // History and favourites are both cleared of the file, whichever view is on display.
    if (GlobalOptionen)
        GlobalOptionen->HistoryDelete(info->FullFileName());
    if (THashFileInfos* fav = FavoritesOf(FFileTypes))
        fav->DeleteFile(info->HashValue());
    RemoveFrame(FPopupFra);
}

void TDlgOpenFile::MIZoomClick()
{
    if (!FPopupFra)
        return;
    // Made at the first use and then kept. It is also a child of the dialog, but the member is
    // destroyed before Qt deletes the children, so it is not deleted twice.
    if (!FZoom)
        FZoom = std::make_unique<TDlgOpenFileZoom>(this);
    TImageFileInfo* info = FPopupFra->FileInfo();
    // The tick in the zoom window chooses the file just as a click on its tile does.
    if (FZoom->Execute(info->FullFileName(), FFileTypes == bfftLayout))
        ChooseFile(info);
}

// Creates the dialog at the first call and returns the same object until DoneDlgOpenFile; callers
// do not own it. Like all widgets it belongs to the user-interface thread.
TDlgOpenFile* DlgOpenFile()
{
    if (!TheDialog)
        TheDialog = std::make_unique<TDlgOpenFile>();
    return TheDialog.get();
}

// Does nothing if the dialog was never made. Pointers from DlgOpenFile are invalid afterwards, and
// a later call would build a new dialog.
void DoneDlgOpenFile() { TheDialog.reset(); }
