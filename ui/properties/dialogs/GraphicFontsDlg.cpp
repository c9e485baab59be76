/*
 * Edits a picture font through a grid of slot frames, each holding its own copy of one character's
 * bytes and percentages, so work in a frame does not touch the font. ShowFont fills the frames and
 * must run before anything that uses the font pointer. Inside a frame, Decode turns the bytes into
 * an image, UpdateImgRect places it and converts percentages to pixel lines, the mouse handlers
 * move those lines, and GetCharInfo converts moved lines back. Chosen and dropped files go through
 * the dialog's SetMultiChars, because several files spread over the following slots. Uebernehmen
 * writes the frames into the font and saves it.
 */
#include "ui/properties/dialogs/GraphicFontsDlg.h"

#include "drawing/gdiplus/ImageHelpers.h"
#include "platform/gdiplus/Image.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RegularFile.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/SwitchedOff.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/dialogs/GraphicFontCharsDlg.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kFrameSize = 142;
constexpr int32_t kFramesPerRow = 6;

// One folder for all slots and all openings of the dialog, kept until the program ends. The
// reference lets ChooseFiles assign to it directly.
QString& LastPictureFolder()
{
    static QString folder;
    return folder;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundEven(double V) { return int32_t(std::nearbyint(V)); }

// Keeps the local files with a picture extension and silently leaves out the rest, so a mixed drop
// still loads its pictures. Both drag handlers use it and therefore agree on what counts as a
// usable drop.
QStringList DroppedPictureFiles(const QMimeData* Mime)
{
    QStringList files;
    if (!Mime || !Mime->hasUrls())
        return files;
    for (const QUrl& url : Mime->urls())
        if (url.isLocalFile() && IsGraphicFontPictureFile(url.toLocalFile()))
            files << url.toLocalFile();
    return files;
}

bool AskYesNo(QWidget* Parent, const QString& Title, const QStringList& Lines)
{
    TExtDialog dlg(Parent);
    dlg.Title = Title;
    dlg.DialogType = mtConfirmation;
    dlg.Info = Lines;
    dlg.SetBtnSystem({mbYes, mbNo});
    // Closing the question in any way other than with Yes counts as No.
    return dlg.Execute() == mrYes;
}

} // namespace

bool IsGraphicFontPictureFile(const QString& FileName)
{
    // Only the part after the last dot is compared: "a.b.PNG" passes as "png", "a.png.bak" does
    // not. The filter in ChooseFiles lists the same extensions as text, so a new format has to be
    // added in both places.
    static const QStringList extensions = {QStringLiteral("wmf"), QStringLiteral("emf"), QStringLiteral("png"),
                                           QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
                                           QStringLiteral("tif"), QStringLiteral("gif")};
    return extensions.contains(QFileInfo(FileName).suffix().toLower());
}

// An empty result means cancelled. ChooseFileName also copes with a hook that holds no function
// and treats it in the same way.
std::function<QString(QWidget* Parent, const QString& Folder)> TDlgGraphicFonts::ChooseFileHook =
    [](QWidget* Parent, const QString& Folder) {
        return QFileDialog::getSaveFileName(Parent, QStringLiteral("Grafikschrift speichern"), Folder,
                                            QStringLiteral("Grafik-Schriften (*.tgr)"), nullptr,
                                            QFileDialog::DontUseNativeDialog);
    };

// ------------------------------------------------------------------------------------------ paint box

TGFCharBox::TGFCharBox(QWidget* Parent) : QWidget(Parent)
{
    // Without tracking, Qt reports moves only while a button is held, and the hover branch of
    // MouseMove, which picks the handle and the cursor, would not run.
    setMouseTracking(true);
    // The width is the frame's 142 pixels less its side margins of 4 each. UpdateImgRect reads
    // this size, so it has to be fixed before the frame places a picture.
    setFixedSize(134, 105);
    DimWhenSwitchedOff(this);
}

void TGFCharBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (OnPaint)
        OnPaint(p);
}

void TGFCharBox::mousePressEvent(QMouseEvent* Event)
{
    if (OnMouseDown)
        OnMouseDown(Event);
}

void TGFCharBox::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove)
        OnMouseMove(Event);
}

// ------------------------------------------------------------------------------------------ slot frame

TFraGraphicsFonts::TFraGraphicsFonts(QWidget* Parent, TDlgGraphicFonts* Dialog, int32_t Index)
    : QWidget(Parent), FDialog(Dialog), FIndex(Index)
{
    setObjectName(QStringLiteral("FraGraphicsFonts%1").arg(Index));
    setFixedSize(kFrameSize, kFrameSize);
    setAcceptDrops(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Zeichen:"), this));
    LbZeichen = new QLabel(GFSlotChar(Index), this);
    QFont bold = LbZeichen->font();
    bold.setBold(true);
    LbZeichen->setFont(bold);
    top->addWidget(LbZeichen);
    top->addStretch(1);
    BtnDatei = new TImgButton(this);
    BtnDatei->setFixedSize(24, 20);
    BtnDatei->SetCaption(QStringLiteral("…"));
    BtnDatei->setToolTip(QStringLiteral("Grafik laden ..."));
    BtnDatei->setAccessibleName(QStringLiteral("Grafik laden für %1").arg(GFSlotChar(Index)));
    BtnLoeschen = new TImgButton(this);
    BtnLoeschen->setFixedSize(24, 20);
    BtnLoeschen->SetCaption(QStringLiteral("×"));
    BtnLoeschen->setToolTip(QStringLiteral("Grafik entfernen"));
    BtnLoeschen->setEnabled(false);
    top->addWidget(BtnDatei);
    top->addWidget(BtnLoeschen);
    v->addLayout(top);
    PBZeichen = new TGFCharBox(this);
    PBZeichen->setAccessibleName(QStringLiteral("Zeichen %1").arg(GFSlotChar(Index)));
    v->addWidget(PBZeichen);
    // The box has no logic of its own; painting and mouse events come back to the frame, which
    // owns the picture and the lines. Event positions are therefore in box pixels, the same
    // coordinates as FImgRect.
    PBZeichen->OnPaint = [this](QPainter& p) { Paint(p); };
    PBZeichen->OnMouseDown = [this](QMouseEvent* e) { MouseDown(e); };
    PBZeichen->OnMouseMove = [this](QMouseEvent* e) { MouseMove(e); };
    BtnDatei->OnClick = [this](TObject*) { ChooseFiles(); };
    // The question is asked here and not in RemovePicture, which removes at once when called from
    // code.
    BtnLoeschen->OnClick = [this](TObject*) {
        if (AskYesNo(this, QStringLiteral("Entfernen?"),
                     {QStringLiteral("Soll die Grafik für das Zeichen %1").arg(GFSlotChar(FIndex)),
                      QStringLiteral("wirklich entfernt werden?")}))
            RemovePicture();
    };
    // Needs PBZeichen. Gives the still empty slot a valid rectangle, in which Paint centres the
    // slot's character.
    UpdateImgRect();
}

TFraGraphicsFonts::~TFraGraphicsFonts() = default;

// Rebuilds FImage and FProblem from FBytes and the stored percentages. Both are cleared first, so
// an empty slot or refused bytes cannot go on showing the previous picture. The callers run
// UpdateImgRect afterwards, because the place of the picture depends on the new image's size.
void TFraGraphicsFonts::Decode()
{
    FImage = QImage();
    FProblem.clear();
    if (FBytes.isEmpty())
        return;
    TGFCharInfo probe(FBytes);
    probe.SetBaseLine(FBaseLine);
    probe.SetLOffset(FLOffset);
    probe.SetROffset(FROffset);
    FProblem = probe.Problem();
    // The program's own decoder with its limits, as for drawing: bytes it refuses show no picture.
    if (const auto image = probe.CharImage()) {
        if (image->IsMetafile()) {
            // Drawn at the slot's size (twice over for fine screens), whatever frame the file declares: a
            // metafile at its largest raster would cost a hundred times the pixels the slot shows.
            const double w = image->GetWidth(), h = image->GetHeight();
            // The longer side is limited to 2 * 142 = 284 pixels, and the 1.0 prevents enlarging.
            // A metafile of 2840 x 1420 gets scale 0.1 and becomes 284 x 142. For a very flat one
            // of 2840 x 2 the height would round to 0, so each side is held at 1 or more.
            const double scale = std::min(1.0, 2.0 * kFrameSize / std::max(w, h));
            const std::unique_ptr<TGPBitmap> fitted(
                FittedBitmapCopy(image.get(), std::max(1, int(std::lround(w * scale))), std::max(1, int(std::lround(h * scale)))));
            if (fitted->IsValid())
                FImage = fitted->QtImage();
        } else if (const auto* bitmap = dynamic_cast<const TGPBitmap*>(image.get())) {
            // The character's pixels as the font draws them, shared, not converted again.
            FImage = bitmap->QtImage();
        } else {
            FImage = image->ToQImage();
        }
    }
    // The probe is a local object, so it is taken out of the shared pool while it still exists.
    GFCharPool().Remove(&probe);
}

// Copies what it needs out of the record and keeps no pointer to it, so the record may go away
// afterwards; Zuordnen relies on this with its temporary font. The moved flags are cleared because
// the lines now come from the stored percentages.
void TFraGraphicsFonts::SetCharInfo(const TGFCharInfo* CharInfo)
{
    FBaseMoved = FLeftMoved = FRightMoved = false;
    if (!CharInfo) {
        FFilename.clear();
        FBaseLine = FLOffset = FROffset = 0;
        FBytes.clear();
        FChanged = false;
    } else {
        // The record's own flag is taken over, not reset, so an edited slot can stay marked as
        // changed on its way through Zuordnen.
        FChanged = CharInfo->Changed();
        FFilename = CharInfo->Filename();
        FBaseLine = CharInfo->BaseLine();
        FLOffset = CharInfo->LOffset();
        FROffset = CharInfo->ROffset();
        FBytes = CharInfo->Stream();
    }
    Decode();
    BtnLoeschen->setEnabled(!FBytes.isEmpty());
    UpdateImgRect();
    PBZeichen->update();
}

// The test is on the bytes, not on the image: a picture that could not be decoded still gets its
// record, and its data is not lost.
std::unique_ptr<TGFCharInfo> TFraGraphicsFonts::GetCharInfo() const
{
    if (FBytes.isEmpty())
        return nullptr;
    auto CharInfo = std::make_unique<TGFCharInfo>(FBytes);
    CharInfo->SetFilename(FFilename);
    const double h = FImgRect.height(), w = FImgRect.width();
    // QRect::right() and bottom() name the last pixel inside, one less than left + width and top +
    // height. The outer edges are computed by hand here and in the other methods so that 0 percent
    // lies exactly on the edge.
    const int32_t bottom = FImgRect.top() + FImgRect.height(), right = FImgRect.left() + FImgRect.width();
    // Only a moved line is converted back, because pixels are coarser than percentages. With a
    // picture 57 pixels high, a stored 25 percent is drawn 14 pixels above the bottom, and 14 *
    // 100 / 57 would return 24.56. Opening and saving would then shift lines nobody touched.
    CharInfo->SetBaseLine(FBaseMoved && h > 0 ? float((bottom - FBLine) * 100.0 / h) : FBaseLine);
    CharInfo->SetLOffset(FLeftMoved && w > 0 ? float((FLLine - FImgRect.left()) * 100.0 / w) : FLOffset);
    CharInfo->SetROffset(FRightMoved && w > 0 ? float((right - FRLine) * 100.0 / w) : FROffset);
    CharInfo->SetChanged(FChanged);
    return CharInfo;
}

void TFraGraphicsFonts::LoadImage(const QString& FileName)
{
    // Through the one reader, as far as a character of a picture font may reach: a FIFO or a device
    // dropped here raises at once with the reason.
    FBytes = LoadRegularFile(FileName, MaxGraphicFontFileBytes);
    FFilename = FileName;
    FBaseLine = FLOffset = FROffset = 0;
    FBaseMoved = FLeftMoved = FRightMoved = false;
    Decode();
    UpdateImgRect();
    PBZeichen->update();
    FChanged = true;
    BtnLoeschen->setEnabled(true);
}

// Leaves the slot without bytes, for which GetCharInfo returns nullptr. The changed flag is set
// because an emptied slot is an edit that has to be saved as well.
void TFraGraphicsFonts::RemovePicture()
{
    FBytes.clear();
    FImage = QImage();
    FProblem.clear();
    FBaseLine = FLOffset = FROffset = 0;
    FBaseMoved = FLeftMoved = FRightMoved = false;
    UpdateImgRect();
    BtnLoeschen->setEnabled(false);
    FChanged = true;
    PBZeichen->update();
}

void TFraGraphicsFonts::UpdateImgRect()
{
    // The free border of 10 pixels left, right and below is where the handles are drawn and
    // grabbed. In the box of 134 x 105 this leaves 114 x 95 pixels for the picture.
    FOutRect = QRect(10, 0, PBZeichen->width() - 20, PBZeichen->height() - 10);
    if (!FImage.isNull() && FImage.width() > 0 && FImage.height() > 0) {
        // The smaller ratio makes the whole picture fit without distortion, and small pictures are
        // enlarged. An image of 200 x 100 gives min(0.57, 0.95) = 0.57, so 114 x 57 pixels,
        // centred at left 10 and top 19.
        const double scale = std::min(double(FOutRect.width()) / FImage.width(), double(FOutRect.height()) / FImage.height());
        const int32_t w = RoundEven(FImage.width() * scale), h = RoundEven(FImage.height() * scale);
        FImgRect = QRect(FOutRect.left() + (FOutRect.width() - w) / 2, FOutRect.top() + (FOutRect.height() - h) / 2, w, h);
    } else {
        FImgRect = FOutRect;
    }
    const int32_t bottom = FImgRect.top() + FImgRect.height(), right = FImgRect.left() + FImgRect.width();
    // Each line is measured inwards from its own edge: the baseline up from the bottom, the cuts
    // from the left and right. With top 19 and height 57 the bottom is 76, and a baseline of 25
    // percent lies at 76 - 14 = 62. Recomputing overwrites dragged positions, so callers clear the
    // moved flags first.
    FBLine = bottom - RoundEven(FImgRect.height() * double(FBaseLine) / 100);
    FLLine = FImgRect.left() + RoundEven(FImgRect.width() * double(FLOffset) / 100);
    FRLine = right - RoundEven(FImgRect.width() * double(FROffset) / 100);
}

void TFraGraphicsFonts::Paint(QPainter& P)
{
    P.fillRect(PBZeichen->rect(), palette().color(QPalette::Button));
    if (FImage.isNull()) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(80);
        P.setFont(f);
        P.setPen(Qt::gray);
        P.drawText(FOutRect, Qt::AlignCenter, GFSlotChar(FIndex));
        // Bytes without an image mean the decoder refused them. The reason is written over the
        // grey character, which tells this slot from an empty one.
        if (!FBytes.isEmpty()) {
            QFont small = P.font();
            small.setPixelSize(10);
            P.setFont(small);
            P.setPen(Qt::red);
            P.drawText(FOutRect, Qt::AlignCenter | Qt::TextWordWrap, FProblem);
        }
        return;
    }
    P.fillRect(FImgRect, Qt::white);
    P.drawImage(FImgRect, FImage);
    const int32_t l = FImgRect.left(), r = FImgRect.left() + FImgRect.width(), t = FImgRect.top(),
                  b = FImgRect.top() + FImgRect.height();
    P.save();
    // Exclusive-or with white inverts the pixels underneath, so the lines stay visible on dark and
    // light pictures alike. The restore below returns to normal drawing; the black handles would
    // otherwise be combined with the background too.
    P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    P.setPen(Qt::white);
    P.drawLine(l, FBLine, r - 1, FBLine);
    P.drawLine(FLLine, t, FLLine, b - 1);
    P.drawLine(FRLine, t, FRLine, b - 1);
    P.restore();
    P.setPen(Qt::NoPen);
    P.setBrush(Qt::black);
    P.drawPolygon(QPolygon({QPoint(l - 1, FBLine), QPoint(l - 10, FBLine - 5), QPoint(l - 10, FBLine + 5)}));
    P.drawPolygon(QPolygon({QPoint(r + 1, FBLine), QPoint(r + 10, FBLine - 5), QPoint(r + 10, FBLine + 5)}));
    // Both cut lines have their triangle below the picture, with the tip touching its lower edge.
    for (int32_t x : {FLLine, FRLine})
        P.drawPolygon(QPolygon({QPoint(x, b + 1), QPoint(x - 5, b + 10), QPoint(x + 5, b + 10)}));
    // A problem can be reported although an image exists; it is then written across the picture.
    if (!FProblem.isEmpty()) {
        P.setPen(Qt::red);
        QFont small = P.font();
        small.setPixelSize(10);
        P.setFont(small);
        P.drawText(FImgRect, Qt::AlignCenter | Qt::TextWordWrap, FProblem);
    }
}

// Finds the handle under a point in box pixels, or fgfsNone; without an image there are no handles
// to grab. QRect built from two points includes both corners, so a baseline handle is 10 pixels
// wide and 9 high.
TFGFSlider TFraGraphicsFonts::SliderAt(const QPoint& P) const
{
    if (FImage.isNull())
        return fgfsNone;
    const int32_t l = FImgRect.left(), r = FImgRect.left() + FImgRect.width(), b = FImgRect.top() + FImgRect.height();
    // The order of the tests settles overlaps. With baseline and left cut both at 0 percent, the
    // point (l - 2, b + 2) lies in both handles and the baseline wins. Where the two cut lines
    // meet in the middle, the left one wins.
    if (QRect(QPoint(l - 10, FBLine - 4), QPoint(l - 1, FBLine + 4)).contains(P))
        return fgfsBaseL;
    if (QRect(QPoint(r + 1, FBLine - 4), QPoint(r + 10, FBLine + 4)).contains(P))
        return fgfsBaseR;
    if (QRect(QPoint(FLLine - 4, b + 1), QPoint(FLLine + 4, b + 10)).contains(P))
        return fgfsLeft;
    if (QRect(QPoint(FRLine - 4, b + 1), QPoint(FRLine + 4, b + 10)).contains(P))
        return fgfsRight;
    return fgfsNone;
}

void TFraGraphicsFonts::MouseDown(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return;
    const QPoint p = Event->position().toPoint();
    // Looked up again on the press, so a click beside the handles clears the choice and a
    // following drag moves nothing.
    FSlider = SliderAt(p);
    if (FSlider == fgfsBaseL || FSlider == fgfsBaseR)
        FDelta = p.y() - FBLine;
    else if (FSlider == fgfsLeft)
        FDelta = p.x() - FLLine;
    else if (FSlider == fgfsRight)
        FDelta = p.x() - FRLine;
}

void TFraGraphicsFonts::MouseMove(QMouseEvent* Event)
{
    const QPoint p = Event->position().toPoint();
    // Plain hovering: remembers the handle under the mouse and shows in which direction it can be
    // dragged. It also ends a drag, as there is no handler for releasing the button.
    if (Event->buttons() == Qt::NoButton && Event->modifiers() == Qt::NoModifier) {
        FSlider = SliderAt(p);
        PBZeichen->setCursor(FSlider == fgfsBaseL || FSlider == fgfsBaseR ? Qt::SplitVCursor
                             : FSlider == fgfsNone                        ? Qt::ArrowCursor
                                                                          : Qt::SplitHCursor);
        return;
    }
    // Exactly the left button has to be down; with a second button held the line stays where it
    // is.
    if (Event->buttons() != Qt::LeftButton || FSlider == fgfsNone)
        return;
    const int32_t l = FImgRect.left(), r = FImgRect.left() + FImgRect.width(), t = FImgRect.top(),
                  b = FImgRect.top() + FImgRect.height();
    // The limits keep each line in its own half: the baseline in the lower one, the cuts left and
    // right of the centre. The cut lines can meet but not cross, and percentages read back stay
    // between 0 and about 50.
    if (FSlider == fgfsBaseL || FSlider == fgfsBaseR) {
        FBLine = std::clamp(p.y() + FDelta, (t + b) / 2, b);
        FBaseMoved = true;
    } else if (FSlider == fgfsLeft) {
        FLLine = std::clamp(p.x() + FDelta, l, (l + r) / 2);
        FLeftMoved = true;
    } else {
        FRLine = std::clamp(p.x() + FDelta, (l + r) / 2, r);
        FRightMoved = true;
    }
    FChanged = true;
    PBZeichen->update();
}

// Goes through the real handlers with made-up events, so limits and flags act as with a mouse. The
// hover comes first because it sets FSlider; if the expected handle is not under From, nothing is
// moved.
void TFraGraphicsFonts::DragLine(TFGFSlider Slider, const QPoint& From, const QPoint& To)
{
    QMouseEvent hover(QEvent::MouseMove, From, PBZeichen->mapToGlobal(From), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    MouseMove(&hover);
    if (FSlider != Slider)
        return;
    QMouseEvent down(QEvent::MouseButtonPress, From, PBZeichen->mapToGlobal(From), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    MouseDown(&down);
    QMouseEvent move(QEvent::MouseMove, To, PBZeichen->mapToGlobal(To), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    MouseMove(&move);
}

void TFraGraphicsFonts::ChooseFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Grafik laden ..."), LastPictureFolder(),
        QStringLiteral("Alle (*.tif *.png *.jpg *.jpeg *.bmp *.gif *.emf *.wmf);;Tag Image File Format (*.tif);;"
                       "Portable Network Graphics (*.png);;JPEG-Grafikdatei (*.jpg *.jpeg);;Bitmaps (*.bmp);;"
                       "Erweiterte Metadateien (*.emf);;Metadateien (*.wmf)"),
        nullptr, QFileDialog::DontUseNativeDialog);
    if (files.isEmpty())
        return;
    LastPictureFolder() = QFileInfo(files.first()).absolutePath();
    // Goes to the dialog even for a single file, because further files belong in the frames after
    // this one and errors are reported there.
    FDialog->SetMultiChars(files, FIndex);
}

void TFraGraphicsFonts::dragEnterEvent(QDragEnterEvent* Event)
{
    if (!DroppedPictureFiles(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
}

void TFraGraphicsFonts::dropEvent(QDropEvent* Event)
{
    const QStringList files = DroppedPictureFiles(Event->mimeData());
    if (files.isEmpty())
        return;
    Event->acceptProposedAction();
    FDialog->SetMultiChars(files, FIndex);
}

// ------------------------------------------------------------------------------------------ dialog

TDlgGraphicFonts::TDlgGraphicFonts(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgGraphicFonts"));
    auto* v = new QVBoxLayout(this);
    SCZeichen = new QScrollArea(this);
    auto* inner = new QWidget(SCZeichen);
    auto* grid = new QGridLayout(inner);
    grid->setSpacing(8);
    // FFrames has 90 entries, so GFSlotCount must not exceed that.
    for (int32_t i = 0; i < GFSlotCount; ++i) {
        FFrames[size_t(i)] = new TFraGraphicsFonts(inner, this, i);
        // Fills row by row: slot 13 goes to row 13 / 6 = 2, column 13 % 6 = 1.
        grid->addWidget(FFrames[size_t(i)], i / kFramesPerRow, i % kFramesPerRow);
    }
    SCZeichen->setWidget(inner);
    SCZeichen->setMinimumWidth(inner->sizeHint().width() + 24);
    v->addWidget(SCZeichen, 1);

    auto* werte = new QGridLayout;
    auto* lbSpace = new QLabel(QStringLiteral("Breite des Leerzeichens in %*:"), this);
    FISpaceSize = new TFloatInput(this);
    FISpaceSize->SetMin(20);
    FISpaceSize->SetMax(150);
    FISpaceSize->SetIncrement(1);
    FISpaceSize->SetPrecision(1);
    lbSpace->setBuddy(FISpaceSize);
    auto* lbChar = new QLabel(QStringLiteral("Größe des Abstandes zwischen zwei Zeichen in %*:"), this);
    FICharSpace = new TFloatInput(this);
    FICharSpace->SetMin(0);
    FICharSpace->SetMax(100);
    FICharSpace->SetIncrement(1);
    FICharSpace->SetPrecision(1);
    lbChar->setBuddy(FICharSpace);
    werte->addWidget(lbSpace, 0, 0);
    werte->addWidget(FISpaceSize, 0, 1);
    werte->addWidget(lbChar, 1, 0);
    werte->addWidget(FICharSpace, 1, 1);
    werte->addWidget(new QLabel(QStringLiteral("* der durchschnittlichen Breite aller definierten Zeichen"), this), 2, 0,
                     1, 2);
    werte->setColumnStretch(2, 1);
    v->addLayout(werte);

    auto* buttons = new QHBoxLayout;
    BtnZuordnen = new TImgButton(this);
    BtnZuordnen->SetCaption(QStringLiteral("Grafiken zuordnen ..."));
    BtnUebernehmen = new TImgButton(this);
    BtnUebernehmen->SetCaption(QStringLiteral("&Übernehmen"));
    BtnVerwerfen = new TImgButton(this);
    BtnVerwerfen->SetCaption(QStringLiteral("&Verwerfen"));
    buttons->addWidget(BtnZuordnen);
    buttons->addStretch(1);
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    v->addLayout(buttons);

    FISpaceSize->OnChangeValue = [this](TObject*) { FChanged = true; };
    FICharSpace->OnChangeValue = [this](TObject*) { FChanged = true; };
    BtnUebernehmen->OnClick = [this](TObject*) { Uebernehmen(); };
    BtnVerwerfen->OnClick = [this](TObject*) { reject(); };
    BtnZuordnen->OnClick = [this](TObject*) { Zuordnen(); };
    resize(1000, 680);
}

TDlgGraphicFonts::~TDlgGraphicFonts() = default;

// Runs modally on a font that stays the caller's. The dialog keeps only the pointer, so the font
// must exist until this returns.
bool TDlgGraphicFonts::Execute(TGraphicFont* Font)
{
    TDlgGraphicFonts dlg(QApplication::activeWindow());
    dlg.ShowFont(Font);
    return dlg.exec() == QDialog::Accepted;
}

// Font must not be null. An empty file name marks a new font, which changes the title here and
// makes Uebernehmen ask for a name later.
void TDlgGraphicFonts::ShowFont(TGraphicFont* Font)
{
    FGraphicFont = Font;
    setWindowTitle(Font->Filename().isEmpty() ? QStringLiteral("Neue Grafikschrift festlegen ...")
                                              : QStringLiteral("Grafikschrift \"%1\" verwalten ...").arg(Font->Filename()));
    setProperty("HelpContext", Font->Filename().isEmpty() ? 89 : 83);
    FISpaceSize->SetValue(Font->SpaceSize());
    FICharSpace->SetValue(Font->CharSpace());
    for (int32_t i = 0; i < GFSlotCount; ++i)
        FFrames[size_t(i)]->SetCharInfo(Font->CharInfo(i));
    // Cleared after the fields are filled, so a change reported by the SetValue calls above does
    // not count as the user's edit.
    FChanged = false;
    FSaved = false;
}

// Takes the list by value, since it is sorted here. The order is that of the user's locale, not
// the order of selection, so file names decide which character gets which picture.
void TDlgGraphicFonts::SetMultiChars(QStringList Files, int32_t StartIdx)
{
    std::sort(Files.begin(), Files.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    QStringList failed;
    // Stops at the end of the files or of the slots. With 90 slots, four files dropped on slot 88
    // fill 88 and 89, and two are left out.
    for (qsizetype j = 0; j < Files.size() && StartIdx + j < GFSlotCount; ++j) {
        try {
            FFrames[size_t(StartIdx + j)]->LoadImage(Files[j]);
        } catch (const Exception& e) {
            failed << e.Message();
        }
    }
    if (!failed.isEmpty()) {
        TExtDialog msg(this);
        msg.Title = QStringLiteral("Grafik nicht geladen");
        msg.DialogType = mtWarning;
        msg.Info = failed;
        msg.SetBtnSystem({mbOK});
        msg.Execute();
    }
}

void TDlgGraphicFonts::ApplyToFont()
{
    // New records in every slot: the old ones stay as they are for what was laid out with them.
    FGraphicFont->SetSpaceSize(float(FISpaceSize->Value()));
    FGraphicFont->SetCharSpace(float(FICharSpace->Value()));
    for (int32_t i = 0; i < GFSlotCount; ++i)
        FGraphicFont->SetCharInfo(i, FFrames[size_t(i)]->GetCharInfo());
    // Called once after the loop, when spacing and all slots are in place, not while the font is
    // half filled.
    GraphicFontChanged(FGraphicFont);
}

// Repeats until a file in the picture-font folder is chosen or the choice is cancelled. The folder
// is created first so that the file dialog can open in it.
bool TDlgGraphicFonts::ChooseFileName()
{
    const QString folder = GraphicFontFolder();
    QDir().mkpath(folder);
    while (true) {
        const QString file = ChooseFileHook ? ChooseFileHook(this, folder) : QString();
        if (file.isEmpty())
            return false;
        QString chosen = QFileInfo(file).absolutePath();
        if (!chosen.endsWith(u'/'))
            chosen += u'/';
        // cleanPath removes the trailing slash and parts such as "..", so only the spelled-out
        // folder counts. Links are not resolved: another path leading to the same folder is turned
        // down.
        if (QDir::cleanPath(chosen) == QDir::cleanPath(folder)) {
            // Stores the name without folder and without the last extension: "Zier.Schrift.tgr"
            // becomes "Zier.Schrift".
            FGraphicFont->SetFilename(QFileInfo(file).completeBaseName());
            return true;
        }
        TExtDialog msg(this);
        msg.Title = QStringLiteral("Falscher Ordner!");
        msg.DialogType = mtInformation;
        msg.Info = {QStringLiteral("Die Grafikschriften können nur in dem "), QStringLiteral("Ordner \"%1\" verwaltet werden.").arg(folder),
                    QString(), QStringLiteral("Bitte wählen Sie daher keinen anderen"),
                    QStringLiteral("Ordner zum Speichern der Grafikschrift aus.")};
        msg.SetBtnSystem({mbOK});
        msg.Execute();
    }
}

bool TDlgGraphicFonts::Uebernehmen()
{
    if (FGraphicFont->Filename().isEmpty() && !ChooseFileName())
        return false;
    // Has to come before saving, because SaveToFile is called on the font and the edits are only
    // in the frames until now.
    ApplyToFont();
    try {
        FGraphicFont->SaveToFile();
    } catch (const Exception& e) {
        TExtDialog msg(this);
        msg.Title = QStringLiteral("Grafikschrift nicht gespeichert");
        msg.DialogType = mtError;
        msg.Info = {e.Message(), QString(), QStringLiteral("Bitte prüfen Sie, ob der Ordner beschreibbar ist.")};
        msg.SetBtnSystem({mbOK});
        msg.Execute();
        return false;
    }
    FSaved = true;
    accept();
    return true;
}

// The dialog's flag covers the two number fields and a completed assignment; the slots answer for
// themselves.
bool TDlgGraphicFonts::IsModified() const
{
    return FChanged || std::any_of(FFrames.begin(), FFrames.end(), [](const auto* f) { return f->Changed(); });
}

// Qt also calls this for Escape and for closing the window, so the question covers every way of
// leaving without saving. After a No the base class is not called and the dialog stays open.
void TDlgGraphicFonts::reject()
{
    if (!FSaved && IsModified() &&
        !AskYesNo(this, QStringLiteral("Verwerfen?"), {QStringLiteral("Sollen alle Änderungen wirklich verworfen werden?")}))
        return;
    QDialog::reject();
}

void TDlgGraphicFonts::Zuordnen()
{
    // Works on a temporary font built from the frames' present state, including lines just
    // dragged. Cancelling leaves frames and font untouched.
    TGraphicFont temp;
    for (int32_t i = 0; i < GFSlotCount; ++i)
        temp.SetCharInfo(i, FFrames[size_t(i)]->GetCharInfo());
    if (!TDlgGraphicsFontChars::Execute(&temp))
        return;
    for (int32_t i = 0; i < GFSlotCount; ++i)
        FFrames[size_t(i)]->SetCharInfo(temp.CharInfo(i));
    // Set after every confirmed pass, even if no slot came out different, so leaving the dialog
    // will ask.
    FChanged = true;
}
