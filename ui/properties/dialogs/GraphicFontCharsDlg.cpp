/*
 * Lets the user assign picture files to the characters of a graphic font by dragging, or by typing
 * a character while a file is selected. The upper list shows the files of the folder chosen in the
 * tree; the lower area has one frame per character slot. Frames hold assignments as pending
 * records, and the font is changed only by TakeNewInfos after the dialog is accepted. Previews
 * load in view first and then in short timer slices, which StopLoading ends. The current folder is
 * shared through GraphicFontPictureFolder, and MarkUsedFiles must follow any change to slots or
 * list.
 */
#include "ui/properties/dialogs/GraphicFontCharsDlg.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "foundation/settings/ProgOptionen.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RegularFile.h"
#include "platform/vcl/ScreenCursor.h"
#include "platform/vcl/SwitchedOff.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/dialogs/Status.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The frame sizes are built round the preview. A character frame is 134 high: the preview starts
// at 26 and ends at 126, leaving 8 below. A file frame needs more height for the name and the
// character under the preview.
constexpr int PreviewSize = 100;
constexpr int FileFrameW = 118, FileFrameH = 154;
constexpr int CharFrameW = 116, CharFrameH = 134;
const QString SlotMime = QStringLiteral("application/x-kalto-gfslot");

// Roles of a listed file.
enum : int {
    RoleFile = Qt::UserRole,       // full path
    RoleChar = Qt::UserRole + 1,   // the character of the slot using it, empty for none
    RolePreview = Qt::UserRole + 2 // the 100 × 100 preview once made
};

QColor Grey() { return QColor(128, 128, 128); }

// The picture fitted into a 100 × 100 square on white, aspect kept, centred.
QImage Fitted(const QImage& Image)
{
    QImage out(PreviewSize, PreviewSize, QImage::Format_ARGB32);
    out.fill(Qt::white);
    // No picture gives a plain white square rather than a null image; LoadImage uses that to mark
    // files that cannot be shown.
    if (Image.isNull())
        return out;
    // A 200 × 50 picture becomes 100 × 25 and is drawn at (0, 37).
    const QImage scaled = Image.scaled(PreviewSize, PreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&out);
    p.drawImage((PreviewSize - scaled.width()) / 2, (PreviewSize - scaled.height()) / 2, scaled);
    return out;
}

// A decoded picture fitted as above; nothing for one the decoder refused.
QImage PicturePreview(TGPImage* Image)
{
    if (!Image || Image->GetWidth() == 0 || Image->GetHeight() == 0)
        return QImage();
    // The copy comes back as a raw pointer that this function must delete, hence the unique_ptr.
    const std::unique_ptr<TGPBitmap> fitted(FittedBitmapCopy(Image, PreviewSize, PreviewSize));
    return fitted ? Fitted(fitted->QtImage()) : QImage();
}

QImage RecordPreview(const TGFCharInfo* Info) { return Info ? PicturePreview(Info->CharImage().get()) : QImage(); }

// A grey text centred in Rect.
void DrawPlaceholder(QPainter& P, const QRect& Rect, const QString& Text, const QFont& Font)
{
    P.setFont(Font);
    P.setPen(Grey());
    P.drawText(Rect, Qt::AlignCenter, Text);
}

// Paints a listed file as its frame: border by state, preview or "?", name, and the slot's character.
class TFileFrameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The same size as the list's grid cell, and the same for all items, as setUniformItemSizes
    // requires.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(FileFrameW, FileFrameH);
    }

    void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // The 2 pixels taken off each side leave a gap between neighbouring frames.
        const QRect r = Option.rect.adjusted(2, 2, -2, -2);
        const QString ch = Index.data(RoleChar).toString();
        const bool selected = Option.state.testFlag(QStyle::State_Selected);
        // Red for the selected file wins over green for one that a slot uses; the rest are grey.
        const QColor colour = selected ? QColor(Qt::red) : !ch.isEmpty() ? QColor(0, 128, 0) : Grey();
        // The view passes the same painter on to the next item, so pen and font have to be
        // restored at the end.
        P->save();
        P->fillRect(r, Qt::white);
        P->setPen(QPen(colour, 3));
        P->drawRect(r.adjusted(1, 1, -2, -2));
        const QRect preview(r.left() + (r.width() - PreviewSize) / 2, r.top() + 6, PreviewSize, PreviewSize);
        // An invalid value means not loaded yet and shows "?". A file that failed to decode has a
        // valid white preview instead.
        const QVariant image = Index.data(RolePreview);
        if (image.isValid())
            P->drawImage(preview, image.value<QImage>());
        else {
            QFont f(QStringLiteral("Arial"));
            f.setPointSize(10);
            DrawPlaceholder(*P, preview, QStringLiteral("?"), f);
        }
        const QRect name(r.left() + 4, preview.bottom() + 4, r.width() - 8, 18);
        P->setFont(Option.font);
        P->setPen(Qt::black);
        // Eliding in the middle keeps the start of a long name and its extension readable.
        P->drawText(name, Qt::AlignHCenter | Qt::AlignVCenter,
                    Option.fontMetrics.elidedText(Index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, name.width()));
        if (!ch.isEmpty()) {
            QFont f = Option.font;
            f.setBold(true);
            P->setFont(f);
            P->setPen(colour);
            P->drawText(QRect(r.left() + 4, name.bottom(), r.width() - 8, r.bottom() - name.bottom() - 2),
                        Qt::AlignCenter, ch);
        }
        P->restore();
    }
};

} // namespace

// Looks at the folder itself, not below it. The suffix is compared in lower case, so "A.PNG" is
// found too. The absolute paths returned become the keys by which MarkUsedFiles matches slots to
// rows.
QStringList GraphicFontPictureFiles(const QString& Folder)
{
    static const QStringList extensions = {QStringLiteral("wmf"), QStringLiteral("emf"), QStringLiteral("png"),
                                           QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                                           QStringLiteral("bmp")};
    QStringList files;
    const QFileInfoList entries =
        QDir(Folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo& info : entries)
        if (extensions.contains(info.suffix().toLower()))
            files << info.absoluteFilePath();
    return files;
}

// A null image stands for a file that could not be read or decoded; LoadImage replaces it with a
// white square.
QImage GraphicFontFilePreview(const QString& File)
{
    // The program's own decoder with its limits: a file shows what a slot would take from it, read as a
    // slot reads it (the one reader, up to a character's limit), so a FIFO or a device shows nothing at once.
    const TRegularFile file = ReadRegularFile(File, MaxGraphicFontFileBytes);
    if (!file.Ok())
        return QImage();
    TGPImage image(file.Bytes);
    return image.GetLastStatus() == Ok ? PicturePreview(&image) : QImage();
}

// Empty until FillFileList first sets it, then a clean path ending in a slash. It outlives the
// dialog, and Execute reads it afterwards to remember the folder.
QString& GraphicFontPictureFolder()
{
    static QString folder;
    return folder;
}

// ---------------------------------------------------------------- TFraGraphicFontChar

TFraGraphicFontChar::TFraGraphicFontChar(QWidget* Parent, int32_t Index, QChar Ch)
    : QFrame(Parent), FIndex(Index), FChar(Ch), FBorder(Grey())
{
    setObjectName(QStringLiteral("FraGraphicFontChar%1").arg(Index));
    setFixedSize(CharFrameW, CharFrameH);
    setAcceptDrops(true);
    setAccessibleName(QStringLiteral("Zeichen ") + Ch);
    DimWhenSwitchedOff(this);
    BtnDelete = new QToolButton(this);
    BtnDelete->setText(QStringLiteral("×"));
    BtnDelete->setToolTip(QStringLiteral("Entfernt\ndie Grafik"));
    BtnDelete->setAccessibleName(QStringLiteral("Entfernt die Grafik"));
    BtnDelete->setAutoRaise(true);
    BtnDelete->setFixedSize(20, 20);
    BtnDelete->move(CharFrameW - 24, 4);
    BtnDelete->hide();
    // Clear itself reports nothing, because TakeFrom also uses it on the source slot; only the
    // button counts as an edit by the user and calls OnChanged.
    connect(BtnDelete, &QToolButton::clicked, this, [this] {
        Clear();
        if (OnChanged)
            OnChanged(this);
    });
    UpdateColor();
}

TFraGraphicFontChar::~TFraGraphicFontChar() = default;

// Shows a record that belongs to the font. The frame only borrows the pointer, so the record must
// live as long as it is shown here. Any pending record is dropped, and OnChanged is not called.
void TFraGraphicFontChar::SetCharInfo(const TGFCharInfo* CharInfo)
{
    FNewInfo.reset();
    FCharInfo = CharInfo;
    FImage = RecordPreview(CharInfo);
    ShowPicture();
}

// The pending record takes precedence over the font's one, which stays remembered so that
// FreeNewInfo can return to it.
void TFraGraphicFontChar::SetNewInfo(const QString& File)
{
    auto info = std::make_unique<TGFCharInfo>();
    info->SetFilename(File);
    FNewInfo = std::move(info);
    FImage = RecordPreview(FNewInfo.get());
    ShowPicture();
}

void TFraGraphicFontChar::TakeFrom(TFraGraphicFontChar* Source)
{
    // Without the check for itself, a slot would take its own picture and then clear it.
    if (!Source || Source == this || !Source->HasPicture())
        return;
    // A pending record simply moves. One that belongs to the font is copied, since the font still
    // owns it and the user may yet cancel. This has to happen before the source is cleared.
    FNewInfo = Source->FNewInfo ? std::move(Source->FNewInfo) : std::make_unique<TGFCharInfo>(Source->FCharInfo);
    Source->Clear();
    FImage = RecordPreview(FNewInfo.get());
    ShowPicture();
}

// Hands over ownership and leaves no pending record behind. The preview is not refreshed, so the
// caller should follow with SetCharInfo, as TakeNewInfos does.
std::unique_ptr<TGFCharInfo> TFraGraphicFontChar::GetNewInfo() { return std::move(FNewInfo); }

void TFraGraphicFontChar::FreeNewInfo()
{
    FNewInfo.reset();
    FImage = RecordPreview(FCharInfo);
    ShowPicture();
}

// Empties the frame only, not the font. TakeNewInfos recognises a slot with neither record as
// emptied and then removes the font's picture.
void TFraGraphicFontChar::Clear()
{
    FNewInfo.reset();
    FCharInfo = nullptr;
    FImage = QImage();
    ShowPicture();
}

QString TFraGraphicFontChar::CurrentFilename() const
{
    if (FNewInfo)
        return FNewInfo->Filename();
    return FCharInfo ? FCharInfo->Filename() : QString();
}

// Grey is an empty slot, green one whose file exists in or below the current folder, blue one from
// elsewhere. The folder ends in a slash, so "/a/bild/" does not match "/a/bilder/x.png". Needs
// calling again whenever the folder changes.
void TFraGraphicFontChar::UpdateColor()
{
    const QString file = CurrentFilename();
    const QString& folder = GraphicFontPictureFolder();
    if (!HasPicture())
        FBorder = Grey();
    else if (!folder.isEmpty() && file.startsWith(folder) && QFileInfo::exists(file))
        FBorder = QColor(0, 128, 0);
    else
        FBorder = QColor(Qt::blue);
    update();
}

// The common last step of each change to the records: it brings the delete button, the spoken
// description and the border into line with them.
void TFraGraphicFontChar::ShowPicture()
{
    BtnDelete->setVisible(HasPicture());
    const QString file = CurrentFilename();
    setAccessibleDescription(!HasPicture() ? QStringLiteral("leer")
                                           : file.isEmpty() ? QStringLiteral("Grafik") : QFileInfo(file).fileName());
    UpdateColor();
}

void TFraGraphicFontChar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(FBorder, 3));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    QFont small = font();
    small.setBold(true);
    p.setFont(small);
    p.setPen(Qt::black);
    p.drawText(QRect(6, 4, 40, 20), Qt::AlignLeft | Qt::AlignVCenter, QString(FChar));
    const QRect preview((width() - PreviewSize) / 2, 26, PreviewSize, PreviewSize);
    if (!FImage.isNull())
        p.drawImage(preview, FImage);
    else {
        QFont big(QStringLiteral("Arial"));
        big.setPixelSize(60);
        DrawPlaceholder(p, preview, QString(FChar), big);
    }
}

void TFraGraphicFontChar::mousePressEvent(QMouseEvent* Event)
{
    // Kept as the start point from which mouseMoveEvent measures whether a drag has begun.
    FPressPos = Event->position().toPoint();
    QFrame::mousePressEvent(Event);
}

void TFraGraphicFontChar::mouseMoveEvent(QMouseEvent* Event)
{
    // A drag needs the left button, a preview to show and a move beyond the system's drag
    // distance, so a slightly shaky click starts none.
    if (!(Event->buttons() & Qt::LeftButton) || FImage.isNull() ||
        (Event->position().toPoint() - FPressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(SlotMime, QByteArray::number(FIndex));
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap::fromImage(FImage.scaled(48, 48, Qt::KeepAspectRatio)));
    // The result is not needed: the receiving slot moves the picture itself when the drop is
    // handled.
    drag->exec(Qt::MoveAction);
}

// Judges by the widget the drag came from: another slot or the file list, recognised by its object
// name. A drag from another application has a null source and is refused, as is a slot dropped on
// itself.
bool TFraGraphicFontChar::Accepts(QObject* Source) const
{
    if (auto* slot = dynamic_cast<TFraGraphicFontChar*>(Source))
        return slot != this;
    return Source && Source->objectName() == QLatin1String("SCGraphicFiles");
}

void TFraGraphicFontChar::dragEnterEvent(QDragEnterEvent* Event)
{
    if (Accepts(Event->source()))
        Event->acceptProposedAction();
}

void TFraGraphicFontChar::dragMoveEvent(QDragMoveEvent* Event)
{
    if (Accepts(Event->source()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TFraGraphicFontChar::dropEvent(QDropEvent* Event)
{
    if (!Accepts(Event->source()))
        return;
    Event->acceptProposedAction();
    // The drop's questions must not run inside the drag's own loop.
    QPointer<QObject> source = Event->source();
    // Runs only if this frame still exists by then, since it is the timer's context; the QPointer
    // covers a source destroyed in the meantime.
    QTimer::singleShot(0, this, [this, source] {
        if (source && OnDropped)
            OnDropped(this, source);
    });
}

// ---------------------------------------------------------------- TDlgGraphicsFontChars

TDlgGraphicsFontChars::TDlgGraphicsFontChars(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgGraphicsFontChars"));
    setWindowTitle(QStringLiteral("Grafiken zuordnen:"));
    setProperty("HelpContext", 99);
    auto* v = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    auto* baum = new QVBoxLayout;
    auto* lb = new QLabel(QStringLiteral("Suchen in :"), this);
    FDirModel = new QFileSystemModel(this);
    FDirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FDirModel->setRootPath(QDir::rootPath());
    DirTreeView1 = new QTreeView(this);
    DirTreeView1->setObjectName(QStringLiteral("DirTreeView1"));
    DirTreeView1->setModel(FDirModel);
    // Leaves just the name column; size, type and date would only take up room in the narrow tree.
    for (int c = 1; c < FDirModel->columnCount(); ++c)
        DirTreeView1->hideColumn(c);
    DirTreeView1->setHeaderHidden(true);
    DirTreeView1->setAccessibleName(QStringLiteral("Suchen in"));
    DirTreeView1->setFixedWidth(240);
    lb->setBuddy(DirTreeView1);
    baum->addWidget(lb);
    baum->addWidget(DirTreeView1, 1);
    oben->addLayout(baum);
    SCGraphicFiles = new QListWidget(this);
    SCGraphicFiles->setObjectName(QStringLiteral("SCGraphicFiles"));
    SCGraphicFiles->setAccessibleName(QStringLiteral("Grafikdateien"));
    SCGraphicFiles->setViewMode(QListView::IconMode);
    SCGraphicFiles->setItemDelegate(new TFileFrameDelegate(SCGraphicFiles));
    SCGraphicFiles->setGridSize(QSize(FileFrameW, FileFrameH));
    SCGraphicFiles->setUniformItemSizes(true);
    SCGraphicFiles->setMovement(QListView::Static);
    SCGraphicFiles->setResizeMode(QListView::Adjust);
    SCGraphicFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    SCGraphicFiles->setDragEnabled(true);
    // Files can be dragged out but not dropped in or reordered, so the row numbers kept in FRows
    // stay valid.
    SCGraphicFiles->setDragDropMode(QAbstractItemView::DragOnly);
    SCGraphicFiles->setDefaultDropAction(Qt::CopyAction);
    SCGraphicFiles->verticalScrollBar()->setSingleStep(80);
    // The list has the focus while a file is selected, so typed characters must be caught here
    // before it uses them.
    SCGraphicFiles->installEventFilter(this);
    oben->addWidget(SCGraphicFiles, 1);
    v->addLayout(oben, 1);
    v->addWidget(new QLabel(QStringLiteral("Ziehen Sie die gewünschte Grafik aus dem oberen Feld auf den entsprechenden "
                                           "Bereich im unteren Feld:"),
                            this));
    SCGraphicChars = new QScrollArea(this);
    SCGraphicChars->setObjectName(QStringLiteral("SCGraphicChars"));
    SCGraphicChars->setAccessibleName(QStringLiteral("Zeichen"));
    SCGraphicChars->verticalScrollBar()->setSingleStep(80);
    SCGraphicChars->installEventFilter(this);
    auto* zeichen = new QWidget(SCGraphicChars);
    zeichen->setAutoFillBackground(true);
    zeichen->setBackgroundRole(QPalette::Base);
    auto* gitter = new QGridLayout(zeichen);
    gitter->setSpacing(4);
    gitter->setContentsMargins(4, 4, 4, 4);
    for (int32_t i = 0; i < GFSlotCount; ++i) {
        auto* frame = new TFraGraphicFontChar(zeichen, i, GFSlotChar(i));
        frame->OnChanged = [this](TObject*) {
            SetChanged();
            MarkUsedFiles();
        };
        frame->OnDropped = [this](TFraGraphicFontChar* Target, QObject* Source) { DropOnChar(Target, Source); };
        // Eight slots to a row: slot 10 lands in row 1, column 2, counted from 0.
        gitter->addWidget(frame, i / 8, i % 8);
        // Appended in slot order; the rest of the class relies on the position in FCharFrames
        // being the slot number.
        FCharFrames.push_back(frame);
    }
    SCGraphicChars->setWidget(zeichen);
    // Room for all eight columns, 8 × 120 + 8 = 968 pixels, plus the scroll bar, so that no
    // sideways scrolling is needed.
    SCGraphicChars->setMinimumWidth(8 * (CharFrameW + 4) + 8 + SCGraphicChars->verticalScrollBar()->sizeHint().width() + 4);
    v->addWidget(SCGraphicChars, 1);
    auto* buttons = new QHBoxLayout;
    BtnHelp = new TImgButton(this);
    BtnHelp->SetCaption(QStringLiteral("Hilfe"));
    BtnOK = new TImgButton(this);
    BtnOK->SetCaption(QStringLiteral("Übernehmen"));
    BtnCancel = new TImgButton(this);
    BtnCancel->SetCaption(QStringLiteral("Verwerfen"));
    buttons->addWidget(BtnHelp);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    v->addLayout(buttons);

    Timer1 = new QTimer(this);
    // Fires once per start; TimerStep starts it again as long as rows are left.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { TimerStep(); });
    // Scrolling makes the previews now in view first.
    connect(SCGraphicFiles->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Clearing and filling the list moves the scroll bar too, and FillFileList loads the
        // previews itself at the end.
        if (FFilling)
            return;
        StopLoading();
        // Put off until control returns to the event loop, so the scrolling itself is not held up
        // by decoding.
        QTimer::singleShot(0, this, [this] {
            if (LoadVisibleImages())
                StartTimer();
        });
    });
    // The folders load in the background: the chosen one is brought into view as its way there arrives.
    connect(FDirModel, &QFileSystemModel::directoryLoaded, this, [this](const QString&) {
        if (DirTreeView1->currentIndex().isValid())
            DirTreeView1->scrollTo(DirTreeView1->currentIndex(), QAbstractItemView::PositionAtTop);
    });
    connect(DirTreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current, const QModelIndex& Previous) {
                // The view's own choice of a first item when it gets the focus is no folder the user chose.
                if (!Previous.isValid())
                    return;
                const QString folder = FDirModel->filePath(Current);
                // The stored folder ends in a slash and filePath gives none, so one is added
                // before comparing; choosing the folder already listed does not fill the list
                // again.
                if (folder.isEmpty() || QDir::cleanPath(folder) + u'/' == GraphicFontPictureFolder())
                    return;
                StopLoading();
                QTimer::singleShot(0, this, [this, folder] { FillFileList(folder); });
            });
    BtnOK->OnClick = [this](TObject*) {
        StopLoading();
        accept();
    };
    BtnCancel->OnClick = [this](TObject*) { reject(); };
    BtnHelp->OnClick = [](TObject*) { ShowProgramHelp(99); };
    resize(945, 653);
}

// Stops the timer while the list and the other child widgets still exist.
TDlgGraphicsFontChars::~TDlgGraphicsFontChars() { StopLoading(); }

// Edits Font only if the user accepts. The starting folder is the remembered one if it still
// exists, otherwise the home folder.
bool TDlgGraphicsFontChars::Execute(TGraphicFont* Font)
{
    TDlgGraphicsFontChars dlg(QApplication::activeWindow());
    dlg.ShowFont(Font);
    const QString stored = GlobalOptionen ? GlobalOptionen->FGSPath : QString();
    dlg.ChooseFolder(!stored.isEmpty() && QDir(stored).exists() ? stored : QDir::homePath());
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Shows the busy cursor until the function returns, covering the transfer into the font.
    const TScreenCursor busy;
    dlg.hide();
    if (ok)
        dlg.TakeNewInfos();
    else
        dlg.DiscardNewInfos();
    // The folder is remembered even when the changes were discarded. cleanPath removes the closing
    // slash, so both sides are compared in the same form.
    const QString folder = QDir::cleanPath(GraphicFontPictureFolder());
    if (GlobalOptionen && !GraphicFontPictureFolder().isEmpty() && folder != QDir::cleanPath(GlobalOptionen->FGSPath))
        GlobalOptionen->FGSPath = folder;
    return ok;
}

// Starts a fresh session: it drops pending records, locks the accept button and clears the changed
// flag. A null font shows all slots empty.
void TDlgGraphicsFontChars::ShowFont(TGraphicFont* Font)
{
    FGraphicFont = Font;
    for (int32_t i = 0; i < GFSlotCount; ++i)
        FCharFrames[size_t(i)]->SetCharInfo(Font ? Font->CharInfo(i) : nullptr);
    BtnOK->setEnabled(false);
    FChanged = false;
    MarkUsedFiles();
}

void TDlgGraphicsFontChars::ChooseFolder(const QString& Folder)
{
    const QModelIndex index = FDirModel->index(Folder);
    if (index.isValid()) {
        // Otherwise selecting the folder could fill the list through the currentChanged handler as
        // well as through the call below. The list is filled even when the tree does not know the
        // folder.
        const QSignalBlocker quiet(DirTreeView1->selectionModel());
        DirTreeView1->setCurrentIndex(index);
        for (QModelIndex p = index; p.isValid(); p = p.parent())
            DirTreeView1->expand(p); // the way down to it, and its subfolders
        DirTreeView1->scrollTo(index, QAbstractItemView::PositionAtTop);
    }
    FillFileList(Folder);
}

void TDlgGraphicsFontChars::FillFileList(const QString& Folder)
{
    // A folder chosen while the list is being filled comes next.
    if (FFilling) {
        // Only the latest request is kept, so of several folders chosen during one run just the
        // last is listed.
        FPendingFolder = Folder;
        return;
    }
    StopLoading();
    QString folder = QDir::cleanPath(Folder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // Must be set before the frames recolour, because UpdateColor compares with it.
    GraphicFontPictureFolder() = folder;
    for (TFraGraphicFontChar* frame : FCharFrames)
        frame->UpdateColor();
    FFilling = true;
    SCGraphicFiles->clear();
    // Both hold row numbers of the list just cleared; left in place, they would point at wrong or
    // missing items.
    FRows.clear();
    FMarked.clear();
    const QStringList files = GraphicFontPictureFiles(Folder);
    if (!files.isEmpty()) {
        TFrmStatus* status = FrmStatus();
        status->ShowStatus(QStringLiteral("Durchsuchen von \"%1\" ...").arg(QDir::cleanPath(Folder)),
                           int32_t(files.size()));
        FRows.reserve(files.size());
        for (int32_t i = 0; i < int32_t(files.size()); ++i) {
            const QString name = QFileInfo(files[i]).fileName();
            auto* item = new QListWidgetItem(name);
            item->setData(RoleFile, files[i]);
            item->setData(Qt::AccessibleTextRole, name);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            SCGraphicFiles->addItem(item);
            FRows.insert(files[i], i);
            status->OneStep();
        }
        status->Hide();
    }
    SCGraphicFiles->scrollToTop();
    FFilling = false;
    if (!FPendingFolder.isEmpty()) {
        // The exchange empties the pending folder before the nested call, which would otherwise
        // find it again and repeat without end. The list just built is replaced, so marking and
        // loading it is skipped.
        FillFileList(std::exchange(FPendingFolder, QString()));
        return;
    }
    MarkUsedFiles();
    if (files.isEmpty())
        return;
    // The previews in view are made at once; the timer then takes care of the rest.
    if (LoadVisibleImages())
        StartTimer();
}

// Takes the marks off the rows marked last time and sets them anew from the slots, without
// touching the other rows. Paths must match exactly. If two slots use the same file, the later
// slot's character is shown.
void TDlgGraphicsFontChars::MarkUsedFiles()
{
    for (int32_t row : FMarked)
        if (QListWidgetItem* item = SCGraphicFiles->item(row)) {
            item->setData(RoleChar, QVariant());
            item->setData(Qt::AccessibleTextRole, item->text());
        }
    FMarked.clear();
    for (TFraGraphicFontChar* frame : FCharFrames) {
        const auto row = FRows.constFind(frame->CurrentFilename());
        if (row == FRows.constEnd())
            continue;
        QListWidgetItem* item = SCGraphicFiles->item(*row);
        item->setData(RoleChar, QString(frame->Ch()));
        // Read out as the frame shows it: the file and the character it stands for.
        item->setData(Qt::AccessibleTextRole, QStringLiteral("%1 (Zeichen %2)").arg(item->text(), frame->Ch()));
        FMarked.push_back(*row);
    }
}

// A null character means that the file is either not listed or not used by a slot.
QChar TDlgGraphicsFontChars::FileChar(const QString& File) const
{
    const auto row = FRows.constFind(File);
    if (row == FRows.constEnd())
        return QChar();
    const QString ch = SCGraphicFiles->item(*row)->data(RoleChar).toString();
    return ch.isEmpty() ? QChar() : ch[0];
}

bool TDlgGraphicsFontChars::ImageLoaded(int32_t Row) const
{
    const QListWidgetItem* item = SCGraphicFiles->item(Row);
    return item && item->data(RolePreview).isValid();
}

// True only if a preview was made now. Rows already done return at once, so running over the whole
// list again costs little.
bool TDlgGraphicsFontChars::LoadImage(int32_t Row)
{
    QListWidgetItem* item = SCGraphicFiles->item(Row);
    if (!item || item->data(RolePreview).isValid())
        return false;
    QImage preview = GraphicFontFilePreview(item->data(RoleFile).toString());
    if (preview.isNull())
        preview = Fitted(QImage()); // no picture: shown white, and not decoded again
    item->setData(RolePreview, preview);
    return true;
}

bool TDlgGraphicsFontChars::LoadVisibleImages()
{
    FReload = false;
    // Forces the pending layout now; the item rectangles asked for below would otherwise not be up
    // to date for freshly added rows.
    SCGraphicFiles->doItemsLayout();
    const QRect view = SCGraphicFiles->viewport()->rect();
    // Probes slightly inside the corner to hit the first item in view; if nothing is there, the
    // search starts at row 0.
    const QModelIndex first = SCGraphicFiles->indexAt(QPoint(view.left() + 4, view.top() + 4));
    for (int32_t row = first.isValid() ? first.row() : 0; row < SCGraphicFiles->count() && !FReload; ++row) {
        const QRect r = SCGraphicFiles->visualItemRect(SCGraphicFiles->item(row));
        // Rows run from top to bottom, so the first one below the view ends the search.
        if (r.top() > view.bottom())
            break;
        if (r.intersects(view))
            LoadImage(row);
    }
    // False when StopLoading cut the run short; the callers then leave the timer alone.
    return !FReload;
}

// Begins again at row 0, even after scrolling, since LoadImage skips what is done. The 200 ms
// leave the list time to respond first.
void TDlgGraphicsFontChars::StartTimer()
{
    FLoadIndex = 0;
    Timer1->start(200);
}

void TDlgGraphicsFontChars::TimerStep()
{
    // One slice of work per turn of the event loop, so that scrolling, a new folder or closing come
    // through between the slices.
    QElapsedTimer slice;
    slice.start();
    // The time is checked between pictures, so a slice lasts about 30 ms plus whatever its last
    // picture needs.
    while (FLoadIndex < SCGraphicFiles->count() && slice.elapsed() < 30) {
        LoadImage(FLoadIndex);
        ++FLoadIndex;
    }
    if (FLoadIndex < SCGraphicFiles->count())
        Timer1->start(0);
}

// Ends both ways of loading: the flag breaks off LoadVisibleImages, and the index set to the end
// leaves TimerStep nothing to do.
void TDlgGraphicsFontChars::StopLoading()
{
    FReload = true;
    FLoadIndex = SCGraphicFiles ? SCGraphicFiles->count() : 0;
    if (Timer1)
        Timer1->stop();
}

// Unlocks the accept button and makes reject ask before closing. Only ShowFont takes this back.
void TDlgGraphicsFontChars::SetChanged()
{
    FChanged = true;
    BtnOK->setEnabled(true);
}

// Replaces an existing picture without asking, unlike a drop. False means that nothing was
// assigned, and HandleKey then lets the key pass on.
bool TDlgGraphicsFontChars::AssignSelected(int32_t Slot)
{
    QListWidgetItem* file = SCGraphicFiles->currentItem();
    if (!file || Slot < 0 || Slot >= GFSlotCount)
        return false;
    TFraGraphicFontChar* frame = FCharFrames[size_t(Slot)];
    frame->SetNewInfo(file->data(RoleFile).toString());
    SCGraphicChars->ensureWidgetVisible(frame);
    MarkUsedFiles();
    SetChanged();
    return true;
}

void TDlgGraphicsFontChars::DropOnChar(TFraGraphicFontChar* Target, QObject* Source)
{
    if (!Target)
        return;
    auto* fromSlot = dynamic_cast<TFraGraphicFontChar*>(Source);
    // A drag from the list carries no path that is read here; the file is the list's current item.
    QListWidgetItem* file = fromSlot ? nullptr : SCGraphicFiles->currentItem();
    // Leaves before the question is asked when there is nothing to move or the slot was dropped on
    // itself.
    if ((!fromSlot && !file) || fromSlot == Target || (fromSlot && !fromSlot->HasPicture()))
        return;
    if (Target->HasPicture()) {
        TExtDialog dlg(this);
        dlg.Title = QStringLiteral("Warnung!");
        dlg.DialogType = mtWarning;
        dlg.Info = {QStringLiteral("Für das Zeichen \"%s\" gibt es bereits eine Grafik!"), QString(),
                    QStringLiteral("Soll die vorhandene Grafik ersetzt werden?")};
        dlg.SetBtnSystem({mbYes, mbNo});
        if (dlg.ExecuteParams({QString(Target->Ch())}) != mrYes)
            return;
    }
    // From a slot the picture moves and the source ends up empty; from the list the file stays
    // available for further slots.
    if (fromSlot)
        Target->TakeFrom(fromSlot);
    else
        Target->SetNewInfo(file->data(RoleFile).toString());
    MarkUsedFiles();
    SetChanged();
}

// Carries the frames over into the font, which must not be null. A pending record replaces the
// font's one, a slot emptied in the dialog removes it, and an unchanged slot is left alone.
void TDlgGraphicsFontChars::TakeNewInfos()
{
    for (int32_t i = 0; i < GFSlotCount; ++i) {
        TFraGraphicFontChar* frame = FCharFrames[size_t(i)];
        if (std::unique_ptr<TGFCharInfo> info = frame->GetNewInfo()) {
            info->SetChanged(true);
            // The font becomes the owner of the record here.
            FGraphicFont->SetCharInfo(i, std::move(info));
        } else if (!frame->CharInfo() && FGraphicFont->CharInfo(i)) {
            FGraphicFont->SetCharInfo(i, nullptr); // emptied here
        }
        // Points the frame at the font's present record, since the one it borrowed may just have
        // been replaced or removed.
        frame->SetCharInfo(FGraphicFont->CharInfo(i));
    }
    // Reported once after all slots, not per slot.
    GraphicFontChanged(FGraphicFont);
}

// Pending records are thrown away and the frames show the font's own again; the font was never
// touched.
void TDlgGraphicsFontChars::DiscardNewInfos()
{
    for (int32_t i = 0; i < GFSlotCount; ++i)
        FCharFrames[size_t(i)]->SetCharInfo(FGraphicFont ? FGraphicFont->CharInfo(i) : nullptr);
}

bool TDlgGraphicsFontChars::HandleKey(QKeyEvent* Event)
{
    const QString text = Event->text();
    // Needs one typed character and a current file. Ctrl and Alt combinations stay free for
    // shortcuts, while Shift is allowed so that capitals can be assigned.
    if (text.size() != 1 || !SCGraphicFiles->currentItem() || Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int32_t slot = GFCharSlot(text[0]);
    // A character without a slot gives a negative number; the key then counts as not handled and
    // takes its normal course.
    return slot >= 0 && AssignSelected(slot);
}

bool TDlgGraphicsFontChars::eventFilter(QObject* Watched, QEvent* Event)
{
    // The typed character goes to its slot before the list would search its names for it.
    if (Event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(Event)))
        return true;
    return QDialog::eventFilter(Watched, Event);
}

// Catches characters typed while neither the list nor the slot area has the focus. Other keys go
// on to QDialog, where Esc leads to reject.
void TDlgGraphicsFontChars::keyPressEvent(QKeyEvent* Event)
{
    if (HandleKey(Event))
        return;
    QDialog::keyPressEvent(Event);
}

// True means closing may go ahead; without changes nobody is asked.
bool TDlgGraphicsFontChars::ConfirmDiscard()
{
    if (!FChanged)
        return true;
    TExtDialog dlg(this);
    dlg.Title = QStringLiteral("Verwerfen?");
    dlg.DialogType = mtConfirmation;
    dlg.Info = {QStringLiteral("Wollen Sie alle Änderungen wirklich verwerfen?")};
    dlg.SetBtnSystem({mbYes, mbNo});
    return dlg.Execute() == mrYes;
}

// The cancel button, Esc and the window's close button all end here, so none of them gets round
// the question. If the user declines, the dialog stays open and loading goes on.
void TDlgGraphicsFontChars::reject()
{
    if (!ConfirmDiscard())
        return;
    StopLoading();
    QDialog::reject();
}
