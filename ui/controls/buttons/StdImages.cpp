/*
 * Supplies pictures for button kinds and gives dialog buttons their look. KindGlyph asks the icon
 * theme first and draws a glyph itself when the theme has none; button icons and the shared image
 * lists are made from it. An event filter on the application watches push buttons being polished
 * and shown, sets their icon from the caption or the standard button, and evens the heights of
 * their row. The image lists are built once, on first use, and keep the theme pictures found at
 * that moment.
 */
#include "ui/controls/buttons/StdImages.h"

#include "ui/controls/buttons/ImageButtons.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGridLayout>
#include <QStyle>
#include <QStyleOptionButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QEvent>
#include <QIcon>
#include <QPushButton>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <initializer_list>
#include <memory>

namespace {
using TNames = QStringList;

// Freedesktop icon names per kind, best first.
TNames ThemeNames(TImgButtonKind Kind)
{
    switch (Kind) {
    // Confirming and discarding show one pair of pictures of our own in every dialog: themes
    // have either, neither or two of different looks.
    case bkOK:
    case bkYes:
    case bkChkMarkGreen:
    case bkChkMarkYellow:
    case bkBlueChkMark: return {"tagora-dialog-ok"};
    case bkCancel:
    case bkNo:
    case bkAbort: return {"tagora-dialog-cancel"};
    case bkHelp:
    case bkHelpNew:
    case bkHelpContext: return {"help-contents", "help-browser", "help-about"};
    case bkClose: return {"window-close"};
    case bkRetry:
    case bkRefresh:
    case bkRefresh2:
    case bkRefresh3:
    case bkYellowRefresh: return {"view-refresh"};
    case bkIgnore: return {"action-unavailable", "dialog-cancel"};
    case bkAll:
    case bkSelectAll: return {"edit-select-all"};
    case bkBack:
    case bkGoBack:
    case bkArrowLeft: return {"go-previous"};
    case bkExit: return {"application-exit", "system-log-out"};
    case bkDelete:
    case bkImageDel:
    case bkPictureDel: return {"list-remove", "edit-delete"};
    case bkErase:
    case bkEditDelete: return {"edit-delete", "edit-clear"};
    case bkNew:
    case bkFileNew: return {"document-new"};
    case bkEdit:
    case bkImageEdit:
    case bkPictureEdit: return {"document-edit", "document-properties"};
    case bkInfo: return {"dialog-information"};
    case bkQuestion: return {"dialog-question", "help-faq"};
    case bkArrowUp: return {"go-up"};
    case bkArrowDown: return {"go-down"};
    case bkArrowRight:
    case bkContinueGreen:
    case bkContinueBlue:
    case bkContinueLightBlue: return {"go-next"};
    case bkPrinter:
    case bkPrntChoise: return {"printer", "document-print"};
    case bkPrntProp: return {"document-properties", "printer"};
    case bkStartPrint: return {"document-print"};
    case bkOptions:
    case bkOptions2:
    case bkOptions3:
    case bkTools:
    case bkTools2: return {"preferences-system", "emblem-system", "applications-system"};
    case bkFont: return {"preferences-desktop-font", "format-text-bold"};
    case bkArrowTop:
    case bkDblArrowUp: return {"go-top"};
    case bkArrowBottom:
    case bkDblArrowDown: return {"go-bottom"};
    case bkFileOpen:
    case bkPictureLoad: return {"document-open"};
    case bkFileSave: return {"document-save"};
    case bkFileAs: return {"document-save-as"};
    case bkUndo: return {"edit-undo"};
    case bkRedo: return {"edit-redo"};
    case bkCut: return {"edit-cut"};
    case bkCopy: return {"edit-copy"};
    case bkPaste: return {"edit-paste"};
    case bkArrowStart:
    case bkDblArrowLeft: return {"go-first"};
    case bkArrowEnd:
    case bkDblArrowRight: return {"go-last"};
    case bkAlphaSort: return {"view-sort-ascending"};
    case bkFolderNew: return {"folder-new"};
    case bkFolderFind: return {"folder-open", "folder"};
    case bkImage:
    case bkPicture: return {"image-x-generic"};
    case bkImageAdd:
    case bkPictureAdd: return {"list-add"};
    case bkScanner: return {"scanner"};
    case bkZoomIn: return {"zoom-in"};
    case bkZoomOut: return {"zoom-out"};
    case bkYellowStar: return {"starred", "emblem-favorite"};
    case bkReplace: return {"edit-find-replace"};
    case bkDownload1:
    case bkDownload2: return {"folder-download", "document-save"};
    case bkThumbUp: return {"face-smile"};
    case bkThumbDown: return {"face-sad"};
    case bkAction: return {"system-run", "media-playback-start"};
    default: return {}; // bkColor: our own palette glyph
    }
}


// Tries each name plain and then with -symbolic before going on to the next: for bkHelp,
// help-contents, help-contents-symbolic, help-browser and so on. A null image tells KindGlyph to
// draw one itself.
QImage ThemeGlyph(TImgButtonKind Kind, int32_t Size)
{
    EnsureIconTheme();
    for (const QString& name : ThemeNames(Kind))
        for (const QString& variant : {name, name + QLatin1String("-symbolic")})
            if (QIcon::hasThemeIcon(variant)) {
                // QIcon may hand back a pixmap smaller than asked, or one with more pixels on a
                // high-density screen; scaling brings it to exactly Size by Size, with no regard
                // for its proportions.
                const QImage image = QIcon::fromTheme(variant).pixmap(Size, Size).toImage();
                if (!image.isNull())
                    return image.convertToFormat(QImage::Format_ARGB32).scaled(Size, Size);
            }
    return {};
}

// Colours only the drawn glyphs; a theme picture keeps its own. Kinds not named here get blue,
// bkBlueChkMark among them.
QColor KindColor(TImgButtonKind Kind)
{
    switch (Kind) {
    case bkOK:
    case bkYes:
    case bkChkMarkGreen:
    case bkContinueGreen: return QColor(40, 150, 40);
    case bkCancel:
    case bkNo:
    case bkAbort:
    case bkDelete:
    case bkErase:
    case bkEditDelete: return QColor(200, 40, 40);
    case bkChkMarkYellow:
    case bkYellowStar:
    case bkYellowRefresh: return QColor(220, 170, 0);
    default: return QColor(40, 90, 190);
    }
}
} // namespace

QImage DrawnKindGlyph(TImgButtonKind Kind, int32_t Size)
{
    QImage image(Size, Size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without the fill they would show around the glyph.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = Size;
    // ThemeNames has no name for bkColor, so KindGlyph ends up here for it. At Size 16, h is 7:
    // the squares meet at 8 and the frame runs from 1 to 15.
    if (Kind == bkColor) {
        // A small palette of four colours.
        const double h = s / 2 - 1;
        p.fillRect(QRectF(1, 1, h, h), QColor(220, 40, 40));
        p.fillRect(QRectF(1 + h, 1, h, h), QColor(40, 160, 40));
        p.fillRect(QRectF(1, 1 + h, h, h), QColor(40, 80, 220));
        p.fillRect(QRectF(1 + h, 1 + h, h, h), QColor(240, 200, 20));
        p.setPen(Qt::black);
        p.drawRect(QRectF(1, 1, 2 * h, 2 * h));
        return image;
    }
    const QColor color = KindColor(Kind);
    // The path points right and is turned about the centre of the image; y grows downwards, so 90
    // points down and 270 up. The painter stays moved and turned afterwards, so this may run only
    // once per image.
    auto arrow = [&](double angle) {
        p.translate(s / 2, s / 2);
        p.rotate(angle);
        QPainterPath path;
        path.moveTo(s * 0.38, 0);
        path.lineTo(-s * 0.05, -s * 0.36);
        path.lineTo(-s * 0.05, -s * 0.14);
        path.lineTo(-s * 0.38, -s * 0.14);
        path.lineTo(-s * 0.38, s * 0.14);
        path.lineTo(-s * 0.05, s * 0.14);
        path.lineTo(-s * 0.05, s * 0.36);
        path.closeSubpath();
        p.fillPath(path, color);
    };
    switch (Kind) {
    case bkArrowRight:
    case bkArrowEnd:
    case bkDblArrowRight:
    case bkContinueGreen:
    case bkContinueBlue:
    case bkContinueLightBlue: arrow(0); break;
    case bkArrowDown:
    case bkArrowBottom:
    case bkDblArrowDown: arrow(90); break;
    case bkArrowLeft:
    case bkArrowStart:
    case bkDblArrowLeft:
    case bkBack:
    case bkGoBack: arrow(180); break;
    case bkArrowUp:
    case bkArrowTop:
    case bkDblArrowUp: arrow(270); break;
    case bkOK:
    case bkYes:
    case bkChkMarkGreen:
    case bkChkMarkYellow:
    case bkBlueChkMark: {
        QPen pen(color, s / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.drawPolyline(
            QPolygonF({QPointF(s * 0.2, s * 0.55), QPointF(s * 0.42, s * 0.78), QPointF(s * 0.82, s * 0.25)}));
        break;
    }
    case bkCancel:
    case bkNo:
    case bkAbort:
    case bkClose:
    case bkDelete:
    case bkErase:
    case bkEditDelete: {
        p.setPen(QPen(color, s / 7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
        p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
        break;
    }
    default: {
        // A plain round badge in the kind's colour: the installed theme has a picture for every
        // other kind, so this shows only on a machine without it.
        p.setPen(QPen(color.darker(130), 1));
        p.setBrush(color);
        p.drawEllipse(QRectF(1.5, 1.5, s - 3, s - 3));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(s / 2, s / 2), s / 7, s / 7);
        break;
    }
    }
    return image;
}

// For a positive Size both branches give a Size by Size image, so callers add it to icons and
// image lists without checking for null.
QImage KindGlyph(TImgButtonKind Kind, int32_t Size)
{
    const QImage themed = ThemeGlyph(Kind, Size);
    return themed.isNull() ? DrawnKindGlyph(Kind, Size) : themed;
}

// The pictures are turned into pixels here, so the icon keeps the theme and colours of this moment
// and must be made anew after a change. QIcon scales down for a size in between, 20 from 22 for
// instance, but does not enlarge beyond 32.
QIcon KindIcon(TImgButtonKind Kind)
{
    QIcon icon;
    for (const int32_t size : {16, 18, 22, 32})
        icon.addPixmap(QPixmap::fromImage(KindGlyph(Kind, size)));
    return icon;
}

void SetDialogButtonPicture(QAbstractButton* Button)
{
    if (const TImgButtonKind kind = DialogButtonKind(Button->text()); kind != bkCustom)
        Button->setIcon(KindIcon(kind));
}

namespace {
// The push buttons laid out in one row with Button: its horizontal box, or its row of a grid. Empty
// when no layout places it.
QList<QWidget*> RowOf(QWidget* Button)
{
    QList<QWidget*> row;
    QWidget* parent = Button->parentWidget();
    if (!parent || !parent->layout())
        return row;
    // findChildren reaches layouts nested at any depth but not the parent's own, which is added
    // after them. indexOf looks only at a layout's direct items, so the match is the layout that
    // places the button itself.
    QList<QLayout*> layouts = parent->layout()->findChildren<QLayout*>();
    layouts << parent->layout();
    for (QLayout* layout : layouts) {
        const int at = layout->indexOf(Button);
        if (at < 0)
            continue;
        // In a vertical box the buttons stand one above another, so Button is a row of its own.
        if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
            if (box->direction() != QBoxLayout::LeftToRight && box->direction() != QBoxLayout::RightToLeft)
                return {Button};
            // Takes whatever widgets share the box, not just buttons; EvenButtonRow drops the
            // others with IsRowButton.
            for (int i = 0; i < box->count(); ++i)
                if (QWidget* w = box->itemAt(i)->widget())
                    row << w;
        } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int line = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(at, &line, &column, &rows, &columns);
            // A widget that spans several columns comes back from itemAtPosition for each of them;
            // row.contains keeps it to one entry.
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QLayoutItem* item = grid->itemAtPosition(line, c); item && item->widget() && !row.contains(item->widget()))
                    row << item->widget();
        } else {
            row << Button;
        }
        return row;
    }
    return row;
}

// Whether a caption is one of a dialog's own buttons: confirming, discarding, help, closing, a wizard's steps.
bool IsDialogCaption(const QString& Caption)
{
    if (DialogButtonKind(Caption) != bkCustom)
        return true;
    // The mnemonic marks go first, so &Weiter matches Weiter; the comparison is then with the
    // whole caption, not a part of it.
    QString plain = Caption;
    plain.remove(QLatin1Char('&'));
    static const QStringList own{QStringLiteral("Hilfe"),  QStringLiteral("Schließen"),     QStringLiteral("Weiter"),
                                 QStringLiteral("Zurück"), QStringLiteral("Fertigstellen"), QStringLiteral("Ja"),
                                 QStringLiteral("Nein")};
    return own.contains(plain.trimmed());
}

bool IsRowButton(const QWidget* W)
{
    // isHidden is true only for a button hidden itself, so the buttons of a dialog that is not on
    // screen yet still count.
    auto* button = qobject_cast<const QPushButton*>(W);
    return button && !button->isFlat() && !button->isHidden();
}

// Gives every plain push button that confirms or discards a dialog its picture when it is first shown,
// and every row of push buttons its one height.
class TDialogButtonPictures : public QObject {
public:
    using QObject::QObject;

protected:
    // Sits on the application and so sees the events of its many objects: the cheap type test
    // comes first. Polish precedes the first show, so the icon is in place by then. Returning
    // false lets the event go on to its receiver.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Polish || Event->type() == QEvent::Show)
            if (auto* button = qobject_cast<QPushButton*>(Watched); button && !dynamic_cast<TImgButton*>(button)) {
                // The answers of a question (a button box's, whose pictures a desktop theme's style may
                // give) carry ours, and an answer we have none for carries none: one set in every question.
                const bool answer = qobject_cast<QDialogButtonBox*>(button->parentWidget()) ||
                                    qobject_cast<QMessageBox*>(button->window());
                // A box's standard button by its role (its caption may be in the desktop's language).
                TImgButtonKind kind = DialogButtonKind(button->text());
                // The caption decides first, and the standard button only where that gave
                // bkCustom. A button added to the box by hand reports NoButton and stays bkCustom.
                if (auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget()); box && kind == bkCustom)
                    switch (box->standardButton(button)) {
                    case QDialogButtonBox::Ok: kind = bkOK; break;
                    case QDialogButtonBox::Yes:
                    case QDialogButtonBox::YesToAll: kind = bkYes; break;
                    case QDialogButtonBox::No:
                    case QDialogButtonBox::NoToAll: kind = bkNo; break;
                    case QDialogButtonBox::Cancel:
                    case QDialogButtonBox::Abort: kind = bkCancel; break;
                    default: break;
                    }
                // A plain button keeps an icon it already has, while an answer gets its icon
                // replaced. An icon is taken away only in a message box, from an answer without a
                // kind.
                if (kind != bkCustom && (button->icon().isNull() || answer))
                    button->setIcon(KindIcon(kind));
                else if (answer && kind == bkCustom && qobject_cast<QMessageBox*>(button->window()) &&
                         !button->icon().isNull())
                    button->setIcon(QIcon());
            }
        // Runs after the icon is set, since an icon can change the size hint. Each button of the
        // row comes by here as it is shown; heights are only raised, so repeated runs settle on
        // one value.
        if (Event->type() == QEvent::Show)
            if (auto* button = qobject_cast<QPushButton*>(Watched); button && IsRowButton(button))
                EvenButtonRow(button);
        return false;
    }
};
} // namespace

// Asks the style how tall a push button is for one line of text, taken as at least 22 pixels: a
// 17-pixel font counts as 22, a 30-pixel one as 30. The width is 0 because only the height is
// read.
int32_t DialogButtonHeight(const QWidget* Button)
{
    QStyleOptionButton opt;
    opt.initFrom(Button);
    const QSize contents(0, std::max(22, Button->fontMetrics().height()));
    return Button->style()->sizeFromContents(QStyle::CT_PushButton, &opt, contents, Button).height();
}

// One caption known to IsDialogCaption is enough to bring in the other push buttons of the row.
// Only minimum heights change, and a button with a higher minimum keeps it.
void EvenButtonRow(QPushButton* Button)
{
    QList<QWidget*> buttons;
    bool dialogRow = false;
    for (QWidget* w : RowOf(Button))
        if (IsRowButton(w)) {
            buttons << w;
            dialogRow = dialogRow || IsDialogCaption(static_cast<QPushButton*>(w)->text());
        }
    // Only a row of a dialog's own buttons: small buttons beside inputs keep the height of their inputs.
    if (!dialogRow)
        return;
    // Starts from the style's height and takes the tallest size hint: with 30 from
    // DialogButtonHeight and hints of 28 and 34, both buttons get a minimum of 34.
    int32_t height = DialogButtonHeight(Button);
    for (QWidget* b : buttons)
        height = std::max(height, b->sizeHint().height());
    for (QWidget* b : buttons)
        if (b->minimumHeight() < height)
            b->setMinimumHeight(height);
}

// Takes effect only once the application object exists; called earlier it does nothing and can be
// called again. Further calls add no second filter. The application owns the filter as its child.
void InstallDialogButtonPictures()
{
    static TDialogButtonPictures* pictures = nullptr;
    if (!pictures && QCoreApplication::instance()) {
        pictures = new TDialogButtonPictures(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(pictures);
    }
}

TDMStdImages::TDMStdImages()
{
    EnsureIconTheme();
    for (const char* name : {"pan-down", "pan-end"}) {
        QImage small =
            QIcon::fromTheme(QString::fromLatin1(name) + QLatin1String("-symbolic")).pixmap(16, 16).toImage();
        FImages16.Add(small.isNull() ? DrawnKindGlyph(bkArrowDown, 16) : small);
    }
    // Both lists are filled in the order of the kinds, so a kind has the same index in each; a new
    // kind in the middle of the enumeration moves those after it.
    for (int32_t k = bkOK; k < ImgButtonKindCount; ++k) {
        FImages22.Add(KindGlyph(TImgButtonKind(k), 22));
        FImages32.Add(KindGlyph(TImgButtonKind(k), 32));
    }
}

TDMStdImages* DMStdImages()
{
    // Made on the first call, which needs the application object because the theme pictures pass
    // through QPixmap. The static pointer owns the object; callers must not delete it.
    static std::unique_ptr<TDMStdImages> images = std::make_unique<TDMStdImages>();
    return images.get();
}

namespace {
// A glyph and its disabled look are added together, so one index fits both lists.
struct TDefaultGlyphs {
    TCustomImageList Enabled{18, 18};
    TCustomImageList Disabled{18, 18};
    TDefaultGlyphs()
    {
        // The bound is inclusive, unlike the one in TDMStdImages: the kind numbered
        // DefaultGlyphCount gets a glyph too.
        for (int32_t k = bkOK; k <= DefaultGlyphCount; ++k) {
            const QImage glyph = KindGlyph(TImgButtonKind(k), 18);
            Enabled.Add(glyph);
            // The disabled look, as an image list draws a picture switched off.
            QImage grey(glyph.size(), QImage::Format_ARGB32);
            grey.fill(Qt::transparent);
            {
                // The inner block ends the painter before grey is handed on. Source mode writes
                // the drawn pixels with their alpha instead of blending them, and Count() - 1 is
                // the glyph just added.
                QPainter canvas(&grey);
                canvas.setCompositionMode(QPainter::CompositionMode_Source);
                Enabled.Draw(canvas, 0, 0, Enabled.Count() - 1, false);
            }
            Disabled.Add(grey);
        }
    }
};

TDefaultGlyphs& DefaultGlyphs()
{
    static TDefaultGlyphs glyphs;
    return glyphs;
}
} // namespace

// Points into the static object that DefaultGlyphs builds on first use, so the caller must not
// delete the list.
TCustomImageList* DefaultEnabledGlyphs() { return &DefaultGlyphs().Enabled; }
TCustomImageList* DefaultDisabledGlyphs() { return &DefaultGlyphs().Disabled; }
