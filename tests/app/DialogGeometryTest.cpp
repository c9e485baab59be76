// Every window of the dialog catalogue, built as the program opens it and shown at its initial size:
// no caption, tab or button text wider than its control, no tab caption cut (two-line captions with
// their descenders), no number box narrower than its widest value, no two visible sibling controls
// on top of each other, no visible control of 0 px, none reaching out of the box that holds it or
// narrower than its own contents, no caption with a placeholder left unfilled ("%d", "%1"), no
// preview of one flat colour, no window beyond its largest size. Every page of every tab control is
// looked at, not only the first, and so is every state the catalogue walks the window through (each
// code type, each page of a wizard). The screen is the platform's: CTest runs the catalogue at
// 1920 x 1080, 1024 x 768 and 960 x 540, and at 1920 x 1080 at 125 % and 150 %.
#include "app/DialogCatalogue.h"
#include "app/online/DlgTextureDownload.h"
#include "app/opendialog/DlgOpenFile.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "fields/graphic/segmentframe/SegmentRahmen.h"
#include "ui/properties/segmentframe/SegmentRahmenDlg.h"
#include "ui/properties/barcode/TGA_Feld2DBarcodeDlg.h"
#include "workspace/dialogs/TGA_LayoutBlattDlg.h"
#include "workspace/dialogs/EtikettenLayoutDlg.h"
#include "workspace/dialogs/EtikettenAssistentDlg.h"
#include "variables/ui/VariablenVerwDlg.h"
#include "variables/ui/VarSeitenAbfrage.h"
#include "fields/barcode/BarcodeTypes.h"
#include "pictures/gallery/BilderGalerieDlg.h"
#include "pictures/ui/PictureView.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/layoutwindow/Preview.h"
#include "workspace/painter/TGA_PaintingStuff.h"
#include "fields/graphic/frames/ShapeStuff.h"
#include "fills/ui/GPHatchStyleBox.h"
#include "ui/properties/dialogs/ShapeInfoDlg.h"
#include "ui/properties/dialogs/GraphicFontsVerwDlg.h"
#include "ui/controls/grid/BitmapGrid.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/InfoLabel.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/buttons/StdImages.h"
#include "ui/controls/buttons/ZoomTrackBar.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/dialogs/DialogRegistry.h"
#include "ui/controls/dialogs/WindowRoom.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "platform/gdiplus/FontFamilies.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyleFactory>
#include <QProxyStyle>
#include <QMessageBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QDialog>
#include <QPainter>
#include <QTimer>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QScrollArea>
#include <QHash>
#include <QSet>
#include <QSizeGrip>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <utility>
#include <climits>
#include <cmath>
#include <functional>

namespace {

// Where a control sits, for the failure message: its object name, else its class and caption,
// below the names of its parents.
QString Describe(const QWidget* W)
{
    const auto one = [](const QWidget* w) {
        if (!w->objectName().isEmpty())
            return w->objectName();
        QString caption;
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            caption = b->text();
        else if (auto* l = qobject_cast<const QLabel*>(w))
            caption = l->text();
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            caption = g->title();
        caption = caption.simplified().left(40);
        const QString cls = QString::fromLatin1(w->metaObject()->className());
        return caption.isEmpty() ? cls : cls + QStringLiteral(" \"") + caption + QLatin1Char('"');
    };
    QStringList path{one(W)};
    for (const QWidget* p = W->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty()) {
            path.prepend(p->objectName());
            break;
        }
    return path.join(QLatin1Char('/'));
}

QString Measured(const QWidget* W, int Needed, int Has, const QString& What)
{
    return QStringLiteral("%1: %2 needs %3 px, has %4 px").arg(Describe(W), What).arg(Needed).arg(Has);
}

// Qt's composite widgets arrange their inner parts themselves; their children are not controls of
// the dialog.
bool IsComposite(const QWidget* W)
{
    return qobject_cast<const QAbstractSpinBox*>(W) || qobject_cast<const QComboBox*>(W) ||
           qobject_cast<const QLineEdit*>(W) || qobject_cast<const QTabBar*>(W) ||
           qobject_cast<const QAbstractButton*>(W) || qobject_cast<const QCalendarWidget*>(W) ||
           (qobject_cast<const QAbstractScrollArea*>(W) && !qobject_cast<const QScrollArea*>(W));
}

// Plain text of a caption as it is drawn (accelerator marks gone).
QSize TextSize(const QFontMetrics& Fm, const QString& Text)
{
    return Fm.size(Qt::TextShowMnemonic, Text);
}

// Pixels a line edit has for its text: its contents less the text margins and the edit's own
// margin of 2 on each side.
int EditTextWidth(const QLineEdit* Edit)
{
    const QMargins m = Edit->textMargins();
    return Edit->contentsRect().width() - m.left() - m.right() - 4;
}

// The contents widget of a scroll area: it may be larger than the view that shows a part of it.
bool IsScrolled(const QWidget* W)
{
    const QWidget* parent = W->parentWidget();
    auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

// A text that still carries a placeholder for a number or a word.
bool HasPlaceholder(const QString& Text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(L?[1-9]|[sdi])(?![A-Za-z])"));
    return placeholder.match(Text).hasMatch();
}

// The unit a person reads beside Input: the text of the visible caption right of it on its row.
QString UnitBeside(QWidget* Input)
{
    const QRect at(Input->mapTo(Input->window(), QPoint(0, 0)), Input->size());
    QString unit;
    int nearest = 40;
    for (QLabel* label : Input->window()->findChildren<QLabel*>()) {
        if (!label->isVisible())
            continue;
        const QRect r(label->mapTo(Input->window(), QPoint(0, 0)), label->size());
        const int gap = r.left() - at.right();
        if (gap >= 0 && gap < nearest && r.top() <= at.center().y() && r.bottom() >= at.center().y()) {
            nearest = gap;
            unit = label->text();
        }
    }
    return unit;
}

// The class a widget was made as, as written in the source (namespaces of file-local classes left out).
QString ClassOf(const QWidget* W)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*W).name(), nullptr, nullptr, &status);
    QString cls = status == 0 && name ? QString::fromLatin1(name) : QString::fromLatin1(typeid(*W).name());
    std::free(name);
    return cls.mid(cls.lastIndexOf(QStringLiteral("::")) + 1).remove(QLatin1Char(':'));
}

// Whether every pixel of Picture is Colour.
bool OneColour(const QImage& Picture, QRgb Colour)
{
    for (int y = 0; y < Picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Picture.constScanLine(y));
        if (std::any_of(line, line + Picture.width(), [Colour](QRgb P) { return (P | 0xFF000000) != (Colour | 0xFF000000); }))
            return false;
    }
    return true;
}

// Where W stands in its window, for telling controls without names apart.
QString Where(const QWidget* W)
{
    const QPoint at = W->mapTo(W->window(), QPoint(0, 0));
    return QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
}

// A control that draws itself in part or whole: every button, drop-down list, list, table, tree and
// picker grid (their entries are drawn by the program or carry its colours and pictures), and every
// widget of the program's own classes that holds no other widget (colour boxes and cells, pattern and
// character grids, paint boxes, fill previews) or scrolls what it draws. Holders of controls (panels,
// frames, group boxes, pages) are not judged themselves: what they hold is judged one by one. Labels,
// edits and number boxes are Qt's own and grey with its style.
bool DrawsItself(const QWidget* W)
{
    if (W->isWindow() || qobject_cast<const QLabel*>(W) || qobject_cast<const QLineEdit*>(W) ||
        qobject_cast<const QAbstractSpinBox*>(W) || qobject_cast<const QTabBar*>(W) ||
        qobject_cast<const QStackedWidget*>(W->parentWidget()))
        return false;
    if (qobject_cast<const QAbstractButton*>(W) || qobject_cast<const QComboBox*>(W) ||
        qobject_cast<const QAbstractItemView*>(W) || dynamic_cast<const TCustomSpeedBtn*>(W) ||
        dynamic_cast<const TKalColorBox*>(W) || dynamic_cast<const TColorBlend*>(W) ||
        dynamic_cast<const TBitmapGrid*>(W))
        return true;
    const QString cls = ClassOf(W);
    if (cls.size() < 2 || cls[0] != u'T' || !cls[1].isUpper())
        return false;
    for (QObject* o : W->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow())
            return qobject_cast<const QAbstractScrollArea*>(W) && !qobject_cast<const QScrollArea*>(W);
    return true;
}

class TGeometryCheck {
public:
    QStringList Findings() const { return FFindings.values(); }
    // The state the window is in, named before each finding.
    void SetState(const QString& State) { FState = State; }

    // Only the tab captions: the walk under another style and font.
    void SetOnlyTabCaptions(bool Value) { FOnlyTabCaptions = Value; }

    void CheckTree(QWidget* W)
    {
        if (!W->isVisible())
            return;
        if (FOnlyTabCaptions) {
            CheckTabCaptions(W);
            for (QObject* o : W->children())
                if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow())
                    CheckTree(c);
            return;
        }
        if (!W->isWindow())
            CheckPlacement(W);
        CheckText(W);
        CheckTabCaptions(W);
        CheckPlaceholders(W);
        CheckNumberBox(W);
        CheckListEntries(W);
        CheckPreview(W);
        CheckPicker(W);
        CheckRows(W);
        CheckButtonPicture(W);
        CheckDisabledLook(W);
        if (IsComposite(W) && !qobject_cast<QAbstractButton*>(W))
            return;
        CheckOverlap(W);
        CheckButtonRow(W);
        CheckCaptionRows(W);
        for (QObject* o : W->children())
            if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow())
                CheckTree(c);
    }

private:
    void Add(const QString& Finding) { FFindings.insert(FState.isEmpty() ? Finding : FState + QStringLiteral(": ") + Finding); }

    // Shown at all, whole inside the box that holds it, and as wide as its own contents.
    void CheckPlacement(QWidget* W)
    {
        // A tab row without tabs shows nothing; a control held at 0 px on purpose (a focus target) neither.
        const bool nothing = (qobject_cast<QTabBar*>(W) && static_cast<QTabBar*>(W)->count() == 0) ||
                             W->maximumWidth() == 0 || W->maximumHeight() == 0;
        if ((W->width() <= 0 || W->height() <= 0) && !nothing) {
            Add(QStringLiteral("%1: shown at %2 x %3 px").arg(Describe(W)).arg(W->width()).arg(W->height()));
            return;
        }
        const QWidget* parent = W->parentWidget();
        if (parent && !IsScrolled(W) && !IsOverlay(W)) {
            const QRect g = W->geometry();
            const QRect box = parent->rect();
            const int outside = std::max({box.left() - g.left(), box.top() - g.top(), g.right() - box.right(),
                                          g.bottom() - box.bottom()});
            if (outside >= 2)
                Add(QStringLiteral("%1: %2 x %3 px at %4,%5 reaches %6 px out of %7 (%8 x %9 px)")
                        .arg(Describe(W))
                        .arg(g.width())
                        .arg(g.height())
                        .arg(g.x())
                        .arg(g.y())
                        .arg(outside)
                        .arg(Describe(parent))
                        .arg(box.width())
                        .arg(box.height()));
        }
        // A form in a scroll area may scroll up and down, never sideways; only a whole window on a screen
        // narrower than it needs (ScrolledWindow) scrolls sideways too.
        if (auto* area = qobject_cast<QScrollArea*>(W);
            area && area->widget() && area->widgetResizable() && area->horizontalScrollBar()->maximum() > 0 &&
            area->objectName() != QStringLiteral("ScrolledWindow"))
            Add(Measured(W, area->widget()->minimumSizeHint().width(), area->viewport()->width(),
                         QStringLiteral("scrolled contents width")));
        // Contents laid out by a layout: no narrower than they need.
        QSize needed;
        if (W->layout() && !IsScrolled(W))
            needed = W->layout()->totalMinimumSize();
        if (needed.isValid() && needed.width() > W->width() + 1)
            Add(Measured(W, needed.width(), W->width(), QStringLiteral("contents width")));
        if (needed.isValid() && needed.height() > W->height() + 1)
            Add(Measured(W, needed.height(), W->height(), QStringLiteral("contents height")));
    }

    // Each caption whole within its tab, every line of it with its descenders.
    void CheckTabCaptions(QWidget* W)
    {
        auto* tabs = qobject_cast<QTabBar*>(W);
        if (!tabs)
            return;
        auto* kal = dynamic_cast<TKalTabBar*>(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || tabs->tabText(i).trimmed().isEmpty())
                continue;
            // The tab's style option as the bar makes it for painting (its own maker is protected).
            QStyleOptionTab opt;
            opt.initFrom(tabs);
            opt.rect = tabs->tabRect(i);
            opt.shape = tabs->shape();
            opt.documentMode = tabs->documentMode();
            opt.icon = tabs->tabIcon(i);
            opt.iconSize = tabs->iconSize();
            if (const QWidget* b = tabs->tabButton(i, QTabBar::LeftSide))
                opt.leftButtonSize = b->sizeHint();
            if (const QWidget* b = tabs->tabButton(i, QTabBar::RightSide))
                opt.rightButtonSize = b->sizeHint();
            opt.text = tabs->tabText(i);
            if (kal && kal->Images() && kal->GetImageIndex(i) >= 0 && kal->GetImageIndex(i) < kal->Images()->Count()) {
                opt.icon = QIcon(QPixmap::fromImage(kal->Images()->Image(kal->GetImageIndex(i))));
                opt.iconSize = QSize(kal->Images()->Width(), kal->Images()->Height());
            }
            // The program's own rows place and draw their captions themselves, each in its tab's font.
            // The style's place for the caption; across, the program's own rows place it themselves, and only
            // what lies inside the tab shows.
            const QRect text = tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, tabs);
            const int across = ((kal ? kal->TabTextRect(i) : text) & opt.rect).width();
            const QSize needed = TextSize(kal ? QFontMetrics(kal->TabFontOf(i)) : tabs->fontMetrics(), opt.text);
            const bool side = kal && kal->SideRow();
            const QString what = QStringLiteral("tab \"%1\"").arg(opt.text.simplified());
            if (!side && needed.width() > across)
                Add(Measured(W, needed.width(), across, what + QStringLiteral(" caption width")));
            // The style centres the lines in the tab: they keep 2 px from its top and bottom edge.
            const int room = std::min(text.height(), opt.rect.height() - 4);
            if (needed.height() > room)
                Add(Measured(W, needed.height() + 4, opt.rect.height(), what + QStringLiteral(" caption height")));
        }
    }

    void CheckPlaceholders(QWidget* W)
    {
        QStringList texts{W->toolTip()};
        if (W->isWindow())
            texts << W->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(W))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(W))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(W))
            texts << group->title();
        else if (auto* edit = qobject_cast<QLineEdit*>(W))
            texts << edit->placeholderText();
        else if (auto* tabs = qobject_cast<QTabBar*>(W)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        } else if (auto* combo = qobject_cast<QComboBox*>(W)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(W); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < std::min(model->rowCount(), 500); ++row)
                for (int column = 0; column < model->columnCount(); ++column)
                    texts << model->index(row, column).data().toString();
        }
        if (auto* img = dynamic_cast<TImgButton*>(W))
            texts << img->Caption();
        for (const QString& text : texts)
            if (HasPlaceholder(text))
                Add(QStringLiteral("%1: \"%2\" shows a placeholder").arg(Describe(W), text.simplified().left(80)));
    }

    // A picker grid shows its rows whole from the top (unless scrolled to its end) and its chosen item
    // in full.
    void CheckPicker(QWidget* W)
    {
        auto* grid = dynamic_cast<TBitmapGrid*>(W);
        if (!grid)
            return;
        const QScrollBar* bar = grid->verticalScrollBar();
        if (bar->value() % grid->DefaultRowHeight() != 0 && bar->value() != bar->maximum())
            Add(QStringLiteral("%1: the top row is cut (scrolled %2 px, rows of %3 px)")
                    .arg(Describe(W))
                    .arg(bar->value())
                    .arg(grid->DefaultRowHeight()));
        if (const int item = grid->ItemIndex(); item >= 0) {
            const QRect cell = grid->CellRect(item % grid->ColCount(), item / grid->ColCount()).ToQRect();
            if (!grid->viewport()->rect().contains(cell))
                Add(QStringLiteral("%1: the chosen item lies at %2,%3, outside the view of %4 x %5 px")
                        .arg(Describe(W))
                        .arg(cell.x())
                        .arg(cell.y())
                        .arg(grid->viewport()->width())
                        .arg(grid->viewport()->height()));
        }
    }

    // A control beside its caption stands level with it: the next cell of a grid row, the field of a
    // form row, or the control a caption names (its buddy) when that lies to the caption's right.
    void CheckCaptionRows(QWidget* W)
    {
        const auto level = [this](const QLabel* Caption, const QWidget* Control) {
            if (!Caption->isVisible() || !Caption->text().trimmed().endsWith(u':') || !Control ||
                !Control->isVisible() || qobject_cast<const QLabel*>(Control))
                return;
            const QWidget* window = Caption->window();
            const QRect c(Caption->mapTo(window, QPoint(0, 0)), Caption->size());
            const QRect k(Control->mapTo(window, QPoint(0, 0)), Control->size());
            const int offset = k.center().y() - c.center().y();
            if (std::abs(offset) > std::max(Caption->fontMetrics().height(), Control->height()) / 2)
                Add(QStringLiteral("%1 sits %2 px %3 its caption \"%4\"")
                        .arg(Describe(Control))
                        .arg(std::abs(offset))
                        .arg(offset < 0 ? QStringLiteral("above") : QStringLiteral("below"), Caption->text()));
        };
        if (auto* caption = qobject_cast<QLabel*>(W); caption && caption->buddy()) {
            // Beside: to the right of the caption, not under it, and within a few lines of it.
            const QWidget* buddy = caption->buddy();
            const QWidget* window = caption->window();
            const QRect c(caption->mapTo(window, QPoint(0, 0)), caption->size());
            const QRect k(buddy->mapTo(window, QPoint(0, 0)), buddy->size());
            if (buddy->window() == window && k.left() >= c.right() - 2 &&
                std::abs(k.center().y() - c.center().y()) < 4 * caption->fontMetrics().height())
                level(caption, buddy);
        }
        if (!W->layout())
            return;
        QList<QLayout*> layouts = W->layout()->findChildren<QLayout*>();
        layouts << W->layout();
        for (QLayout* layout : layouts) {
            if (auto* form = qobject_cast<QFormLayout*>(layout)) {
                for (int row = 0; row < form->rowCount(); ++row) {
                    QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
                    QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
                    if (auto* caption = label ? qobject_cast<QLabel*>(label->widget()) : nullptr; caption && field)
                        level(caption, field->widget());
                }
                continue;
            }
            auto* grid = qobject_cast<QGridLayout*>(layout);
            if (!grid)
                continue;
            for (int i = 0; i < grid->count(); ++i) {
                auto* caption = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                if (!caption || rows != 1)
                    continue;
                QLayoutItem* next = grid->itemAtPosition(row, column + columns);
                QWidget* control = next ? next->widget() : nullptr;
                if (!control)
                    continue;
                int controlRow = 0, controlColumn = 0, controlRows = 0, controlColumns = 0;
                grid->getItemPosition(grid->indexOf(control), &controlRow, &controlColumn, &controlRows, &controlColumns);
                if (controlRows == 1)
                    level(caption, control);
            }
        }
    }

    // A button that confirms or discards a dialog carries the program's one pair of pictures (in the
    // disabled look of its list when it is disabled).
    void CheckButtonPicture(QWidget* W)
    {
        QString caption;
        QImage picture, expected;
        const auto standard = [](const TCustomImageList* List) {
            return List == DefaultEnabledGlyphs() || List == DefaultDisabledGlyphs() ||
                   List == DMStdImages()->StdImages22 || List == DMStdImages()->StdImages32;
        };
        TImgButtonKind kind = bkCustom;
        if (auto* img = dynamic_cast<TImgButton*>(W)) {
            caption = img->Caption();
            kind = DialogButtonKind(caption);
            const TGlyphChoice glyph = img->Glyph();
            if (kind != bkCustom && glyph.Images && glyph.Index >= 0 && glyph.Index < glyph.Images->Count()) {
                picture = glyph.Images->Image(glyph.Index);
                expected = standard(glyph.Images) ? glyph.Images->Image(kind - 1) : KindGlyph(kind, picture.width());
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(W);
                   button && !qobject_cast<QCheckBox*>(W) && !qobject_cast<QRadioButton*>(W)) {
            caption = button->text();
            kind = DialogButtonKind(caption);
            if (kind != bkCustom && !button->icon().isNull()) {
                picture = button->icon().pixmap(button->iconSize()).toImage();
                expected = KindGlyph(kind, picture.width());
            }
        }
        if (kind == bkCustom)
            return;
        if (picture.isNull() ||
            picture.convertToFormat(QImage::Format_ARGB32) != expected.convertToFormat(QImage::Format_ARGB32))
            Add(QStringLiteral("%1: \"%2\" lacks the picture every %3 button carries")
                    .arg(Describe(W), caption,
                         kind == bkOK ? QStringLiteral("confirming") : QStringLiteral("discarding")));
    }

    // A control switched off looks switched off: switched off for a moment (or, when it is off by
    // itself, switched on for a moment), it keeps no pixel of strong colour and no dark ink as it showed
    // them while on (a colour box its colour, a picture button its picture, a caption its black), and
    // its picture changes at all. Every control that draws itself is judged (DrawsItself), each once
    // in each state of the window. A control that shows the very picture it showed when it was judged
    // in an earlier state is drawn from the same state of its own: that verdict holds again, and it
    // is not switched off and grabbed once more.
    void CheckDisabledLook(QWidget* W)
    {
        auto* own = dynamic_cast<TKalEnabling*>(W);
        if (!DrawsItself(W) || W->width() < 6 || W->height() < 6)
            return;
        const bool on = W->isEnabled() && (!own || own->Enabled());
        // Off by itself, inside a container that is on: it can be switched on for a moment.
        const bool offAlone = !own && !W->isEnabled() && W->testAttribute(Qt::WA_Disabled) &&
                              (!W->parentWidget() || W->parentWidget()->isEnabled());
        if (!on && !offAlone)
            return;
        if (FDisabledLookSeen.contains({W, FState}))
            return;
        FDisabledLookSeen.insert({W, FState});
        const auto look = [W] { return W->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const QImage shownNow = look();
        TJudgedLooks& judged = FJudgedLooks[W];
        if (judged.Widget != W) // a control made anew where one was destroyed
            judged = TJudgedLooks{W, {}};
        for (const TJudgedLook& before : judged.Looks)
            if (before.On == on && before.Shown == shownNow) {
                AddDimFinding(W, before.Verdict, before.Kept);
                return;
            }
        const auto setOn = [&](bool Value) { own ? own->SetEnabled(Value) : W->setEnabled(Value); };
        QPointer<QWidget> focus = QApplication::focusWidget();
        if (!on)
            setOn(true);
        const QImage shownOn = on ? shownNow : look();
        setOn(false);
        const QImage shownOff = look();
        if (on)
            setOn(true);
        if (focus && focus != QApplication::focusWidget())
            focus->setFocus();
        const auto [verdict, kept] = JudgeDimming(shownOn, shownOff);
        judged.Looks.push_back({on, shownNow, verdict, kept});
        AddDimFinding(W, verdict, kept);
    }

    enum class TDimVerdict { Dimmed, LooksAsWhenOn, KeepsInk };

    // How a control's picture switched off compares with its picture switched on, and how many of its
    // pixels keep their strong colour or ink.
    static std::pair<TDimVerdict, int> JudgeDimming(const QImage& ShownOn, const QImage& ShownOff)
    {
        const auto strong = [](QRgb P) {
            return qGray(P) < 60 || (QColor(P).hsvSaturation() > 90 && QColor(P).value() > 60);
        };
        if (ShownOn.size() != ShownOff.size())
            return {TDimVerdict::Dimmed, 0};
        // A control that shows nothing but a pale ground has nothing to dim.
        if (ShownOn == ShownOff && (!OneColour(ShownOn, ShownOn.pixel(0, 0)) || strong(ShownOn.pixel(0, 0))))
            return {TDimVerdict::LooksAsWhenOn, 0};
        int kept = 0;
        for (int y = 0; y < ShownOn.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(ShownOn.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(ShownOff.constScanLine(y));
            for (int x = 0; x < ShownOn.width(); ++x)
                if (a[x] == b[x] && strong(a[x]))
                    ++kept;
        }
        if (kept > std::max(12, ShownOn.width() * ShownOn.height() / 100))
            return {TDimVerdict::KeepsInk, kept};
        return {TDimVerdict::Dimmed, kept};
    }

    void AddDimFinding(QWidget* W, TDimVerdict Verdict, int Kept)
    {
        if (Verdict == TDimVerdict::LooksAsWhenOn)
            Add(QStringLiteral("%1 (%2 at %3): switched off, it looks as when on")
                    .arg(Describe(W), ClassOf(W), Where(W)));
        else if (Verdict == TDimVerdict::KeepsInk)
            Add(QStringLiteral("%1 (%2 at %3): switched off, %4 of its pixels keep their colour or ink")
                    .arg(Describe(W), ClassOf(W), Where(W))
                    .arg(Kept));
    }

    // A list or table that cannot scroll up or down shows its rows whole.
    void CheckRows(QWidget* W)
    {
        auto* view = qobject_cast<QAbstractItemView*>(W);
        if (!view || !view->model() || view->verticalScrollBar()->maximum() > 0)
            return;
        const QAbstractItemModel* model = view->model();
        const int height = view->viewport()->height();
        for (int row = 0; row < std::min(model->rowCount(), 50); ++row) {
            const QRect cell = view->visualRect(model->index(row, 0));
            if (cell.isValid() && cell.top() < height && cell.bottom() >= height + 1)
                Add(QStringLiteral("%1: row %2 is cut (%3 of %4 px shown)")
                        .arg(Describe(W))
                        .arg(row + 1)
                        .arg(height - cell.top())
                        .arg(cell.height()));
        }
    }

    // A preview that shows one flat colour shows nothing; what it shows stands in its middle. The
    // ground is the colour all four corners share; where they differ the picture runs out to the box's
    // edges (a section that fills its box), and its colours alone cannot tell a margin from a picture.
    void CheckPreview(QWidget* W)
    {
        if (!IsPreview(W))
            return;
        const QImage picture = W->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRgb ground = picture.pixel(0, 0);
        const int lastX = picture.width() - 1, lastY = picture.height() - 1;
        const bool framed = picture.pixel(lastX, 0) == ground && picture.pixel(0, lastY) == ground &&
                            picture.pixel(lastX, lastY) == ground;
        QRect drawn;
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if (line[x] != ground)
                    drawn |= QRect(x, y, 1, 1);
        }
        if (drawn.isEmpty()) {
            Add(QStringLiteral("%1: the preview is one flat colour").arg(Describe(W)));
            return;
        }
        if (!framed)
            return;
        const int left = drawn.left(), right = lastX - drawn.right();
        const int top = drawn.top(), bottom = lastY - drawn.bottom();
        if (std::abs(left - right) > std::max(4, picture.width() / 20) ||
            std::abs(top - bottom) > std::max(4, picture.height() / 20))
            Add(QStringLiteral("%1: the picture lies off the middle (margins left %2, right %3, top %4, bottom %5 px)")
                    .arg(Describe(W))
                    .arg(left)
                    .arg(right)
                    .arg(top)
                    .arg(bottom));
    }

    void CheckText(QWidget* W)
    {
        const QFontMetrics fm = W->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(W)) {
            if (label->text().isEmpty())
                return;
            // A caption that names the unit its input shows beside it says it twice.
            static const QRegularExpression inUnit(QStringLiteral("\\(in ([^)]+)\\)"));
            if (const auto m = inUnit.match(label->text()); m.hasMatch() && label->buddy() &&
                                                            UnitBeside(label->buddy()) == m.captured(1))
                Add(QStringLiteral("%1: \"%2\" names the unit %3 that stands beside its input")
                        .arg(Describe(W), label->text(), m.captured(1)));
            const QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            if (label->wordWrap()) {
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height())
                    Add(Measured(W, needed, label->height(), QStringLiteral("wrapped text height")));
                return;
            }
            QSize needed;
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setDocumentMargin(0);
                doc.setHtml(label->text());
                needed = QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
            } else {
                needed = TextSize(fm, label->text());
            }
            if (needed.width() > box.width())
                Add(Measured(W, needed.width(), box.width(), QStringLiteral("caption width")));
            if (needed.height() > box.height() + 2)
                Add(Measured(W, needed.height(), box.height(), QStringLiteral("caption height")));
            return;
        }
        if (auto* group = qobject_cast<QGroupBox*>(W)) {
            if (group->title().isEmpty())
                return;
            QStyleOptionGroupBox opt;
            opt.initFrom(group);
            opt.text = group->title();
            opt.lineWidth = 1;
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (group->isCheckable())
                opt.subControls |= QStyle::SC_GroupBoxCheckBox;
            opt.textAlignment = group->alignment();
            if (group->isFlat())
                opt.features |= QStyleOptionFrame::Flat;
            QRect caption = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
            if (group->isCheckable())
                caption |= group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, group);
            if (caption.left() < 0 || caption.right() >= group->width())
                Add(Measured(W, caption.width() + 2 * qMax(0, caption.left()), group->width(), QStringLiteral("group caption")));
            return;
        }
        if (auto* tabs = qobject_cast<QTabBar*>(W)) {
            // The tabs at their natural size side by side.
            const bool across = tabs->shape() == QTabBar::RoundedNorth || tabs->shape() == QTabBar::RoundedSouth ||
                                tabs->shape() == QTabBar::TriangularNorth || tabs->shape() == QTabBar::TriangularSouth;
            const int needed = across ? tabs->sizeHint().width() : tabs->sizeHint().height();
            const int has = across ? tabs->width() : tabs->height();
            if (needed > has)
                Add(Measured(W, needed, has, QStringLiteral("tabs")));
            return;
        }
        if (auto* img = dynamic_cast<TImgButton*>(W)) {
            if (img->Caption().isEmpty())
                return;
            QStyleOptionButton opt;
            opt.initFrom(img);
            const QRect contents = img->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, img);
            const QSize needed = img->CalcOptSize();
            if (needed.width() > contents.width())
                Add(Measured(W, needed.width(), contents.width(), QStringLiteral("button face width")));
            if (needed.height() > contents.height() + 4)
                Add(Measured(W, needed.height(), contents.height(), QStringLiteral("button face height")));
            return;
        }
        if (auto* speed = dynamic_cast<TImgSpeedBtn*>(W)) {
            if (speed->Caption().isEmpty())
                return;
            const int needed = speed->CalcOptSize().width();
            if (needed > speed->width())
                Add(Measured(W, needed, speed->width(), QStringLiteral("button face width")));
            return;
        }
        if (auto* zoom = dynamic_cast<TZoomTrackBar*>(W)) {
            // The labels are drawn under (or beside) the track: the bar's own measure says where.
            const QSize needed = zoom->sizeHint();
            if (needed.width() > zoom->width())
                Add(Measured(W, needed.width(), zoom->width(), QStringLiteral("slider with labels width")));
            if (needed.height() > zoom->height())
                Add(Measured(W, needed.height(), zoom->height(), QStringLiteral("slider with labels height")));
            return;
        }
        if (dynamic_cast<TMultilineCheckBox*>(W) || dynamic_cast<TMultilineRadioButton*>(W)) {
            const int needed = W->heightForWidth(W->width());
            if (needed > W->height())
                Add(Measured(W, needed, W->height(), QStringLiteral("wrapped caption height")));
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(W)) {
            if (button->text().isEmpty())
                return;
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            QStyle::SubElement element = QStyle::SE_PushButtonContents;
            if (qobject_cast<QCheckBox*>(button))
                element = QStyle::SE_CheckBoxContents;
            else if (qobject_cast<QRadioButton*>(button))
                element = QStyle::SE_RadioButtonContents;
            else if (qobject_cast<QToolButton*>(button)) {
                if (button->sizeHint().width() > button->width())
                    Add(Measured(W, button->sizeHint().width(), button->width(), QStringLiteral("tool button caption")));
                return;
            }
            QSize needed = TextSize(fm, button->text());
            if (!button->icon().isNull())
                needed.rwidth() += button->iconSize().width() + 4;
            const QRect contents = button->style()->subElementRect(element, &opt, button);
            if (needed.width() > contents.width())
                Add(Measured(W, needed.width(), contents.width(), QStringLiteral("caption width")));
        }
    }

    // A drop-down list shows each of its entries whole where it is chosen (lists that draw their
    // entries themselves, such as line styles, aside).
    void CheckListEntries(QWidget* W)
    {
        auto* combo = qobject_cast<QComboBox*>(W);
        if (!combo || combo->isEditable())
            return;
        if (auto* data = dynamic_cast<TDataComboBox*>(W); data && data->Style() >= csOwnerDrawFixed)
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i) {
            int needed = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
            if (!combo->itemIcon(i).isNull())
                needed += combo->iconSize().width() + 4;
            if (needed > field.width())
                Add(Measured(W, needed, field.width(), QStringLiteral("entry \"%1\"").arg(combo->itemText(i))));
        }
    }

    void CheckNumberBox(QWidget* W)
    {
        QString widest;
        int has = 0;
        const QWidget* textWidget = W;
        if (auto* input = dynamic_cast<TCustomInput*>(W)) {
            widest = input->WidestValueText();
            has = EditTextWidth(input->Edit());
            textWidget = input->Edit();
        } else if (dynamic_cast<TNumInputEdit*>(W) && !dynamic_cast<TCustomInput*>(W->parentWidget())) {
            auto* edit = dynamic_cast<TNumInputEdit*>(W);
            widest = edit->WidestText();
            has = EditTextWidth(edit);
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(W)) {
            widest = date->text();
            has = EditTextWidth(date->findChild<QLineEdit*>());
        } else if (auto* spin = qobject_cast<QSpinBox*>(W)) {
            const QString a = spin->prefix() + QString::number(spin->maximum()) + spin->suffix();
            const QString b = spin->prefix() + QString::number(spin->minimum()) + spin->suffix();
            widest = a.size() >= b.size() ? a : b;
            has = EditTextWidth(spin->findChild<QLineEdit*>());
        } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(W)) {
            const QString a = dspin->prefix() + dspin->textFromValue(dspin->maximum()) + dspin->suffix();
            const QString b = dspin->prefix() + dspin->textFromValue(dspin->minimum()) + dspin->suffix();
            widest = a.size() >= b.size() ? a : b;
            has = EditTextWidth(dspin->findChild<QLineEdit*>());
        } else {
            return;
        }
        const int needed = textWidget->fontMetrics().horizontalAdvance(widest);
        if (needed > has)
            Add(Measured(W, needed, has, QStringLiteral("number box for \"%1\"").arg(widest)));
    }

    void CheckOverlap(QWidget* W)
    {
        if (qobject_cast<QStackedWidget*>(W))
            return; // one page at a time
        QList<QWidget*> controls;
        for (QObject* o : W->children())
            if (auto* c = qobject_cast<QWidget*>(o);
                c && !c->isWindow() && c->isVisible() && !IsOverlay(c) && !qobject_cast<QSizeGrip*>(c) &&
                c->width() > 0 && c->height() > 0)
                controls << c;
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j) {
                const QRect common = controls[i]->geometry() & controls[j]->geometry();
                if (common.width() >= 2 && common.height() >= 2)
                    Add(QStringLiteral("%1 and %2 overlap by %3 x %4 px")
                            .arg(Describe(controls[i]), Describe(controls[j]))
                            .arg(common.width())
                            .arg(common.height()));
            }
    }

    // Push buttons side by side in one row stand at one height (the tallest picture of the row sets it).
    void CheckButtonRow(QWidget* W)
    {
        QList<QPushButton*> buttons;
        for (QObject* o : W->children())
            if (auto* b = qobject_cast<QPushButton*>(o); b && b->isVisible() && !b->isWindow() && !b->isFlat())
                buttons << b;
        for (int i = 0; i < buttons.size(); ++i)
            for (int j = i + 1; j < buttons.size(); ++j) {
                const QRect a = buttons[i]->geometry(), b = buttons[j]->geometry();
                const bool oneRow = std::abs(a.center().y() - b.center().y()) <= std::min(a.height(), b.height()) / 2 &&
                                    !a.intersects(b);
                if (oneRow && std::abs(a.height() - b.height()) > 1)
                    Add(QStringLiteral("%1 (%2 px high) and %3 (%4 px high) stand in one row at two heights")
                            .arg(Describe(buttons[i]))
                            .arg(a.height())
                            .arg(Describe(buttons[j]))
                            .arg(b.height()));
            }
    }

    QSet<QString> FFindings;
    QString FState;
    bool FOnlyTabCaptions = false;
    QSet<std::pair<QWidget*, QString>> FDisabledLookSeen;
    // The pictures each control was judged by, switched on or off by itself, with the verdicts.
    struct TJudgedLook {
        bool On;
        QImage Shown;
        TDimVerdict Verdict;
        int Kept;
    };
    struct TJudgedLooks {
        QPointer<QWidget> Widget;
        QList<TJudgedLook> Looks;
    };
    QHash<QWidget*, TJudgedLooks> FJudgedLooks;
};

std::vector<std::string> DialogNames()
{
    RegisterProgramDialogs();
    std::vector<std::string> names;
    for (const TDialogEntry& entry : RegisteredDialogs())
        names.push_back(entry.Name.toStdString());
    return names;
}

// A window of the catalogue built and shown as the program opens it, with the dialog pictures it installs
// at start-up, before any window; on a screen lower than 600 px (960 x 540) with its placing of windows
// too, which shows the contents of a window too large for the screen in a scroll area.
TBuiltDialog OpenCatalogued(const TDialogEntry& Entry)
{
    InstallDialogButtonPictures();
    if (QGuiApplication::primaryScreen()->availableGeometry().height() < 600)
        InstallWindowPlacement();
    TBuiltDialog built = Entry.Create();
    if (built.Window) {
        built.Window->show();
        QApplication::processEvents();
    }
    return built;
}

// What a window manager adds around a window (a title bar with the frame's top and bottom edge, the
// frame at either side) and the height of a desktop panel: what a screen of Screen pixels leaves a window.
QSize RoomOnScreen(QSize Screen)
{
    constexpr int titleBar = 30, frame = 4, panel = 38;
    return {Screen.width() - 2 * frame, Screen.height() - titleBar - panel};
}

// The size a person can make a window no smaller than: its own minimum, and what its layout needs.
QSize SmallestSize(const QWidget* Window)
{
    QSize smallest = Window->minimumSize();
    const QSize needed = Window->layout() ? Window->layout()->totalMinimumSize() : Window->minimumSizeHint();
    return smallest.expandedTo(needed);
}

// The parts of Window that ask for the most height at their smallest, tallest first, for a failure message.
QString TallestParts(const QWidget* Window)
{
    QList<std::pair<int, QString>> parts;
    for (const QWidget* w : Window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(Window) || w->isWindow())
            continue;
        const int smallest = std::max(w->minimumHeight(), w->minimumSizeHint().height());
        parts.append({smallest, Describe(w)});
    }
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList named;
    for (qsizetype i = 0; i < std::min<qsizetype>(parts.size(), 8); ++i)
        named << QStringLiteral("%1 %2 px").arg(parts[i].second).arg(parts[i].first);
    return named.join(QStringLiteral(", "));
}

// Which page each page stack of a window shows (a tab control's among them), which stacks show, and
// where they stand: a page made on its first show may have grown the window.
struct TPagesShown {
    QSize Window;
    QList<std::tuple<QStackedWidget*, int, QRect>> Stacks;
    bool operator==(const TPagesShown&) const = default;
};

TPagesShown PagesShown(QWidget* Window)
{
    TPagesShown shown{Window->size(), {}};
    for (QStackedWidget* stack : Window->findChildren<QStackedWidget*>())
        shown.Stacks.append({stack, stack->isVisible() ? stack->currentIndex() : -2, stack->geometry()});
    return shown;
}

// Checks the window as it stands, then every page of every tab control, one after the other, with the
// pages holding it shown; Keep is handed each look. A window that shows the very pages it showed at an
// earlier look of this walk (a tab control back at the page it started on) is not looked at again.
void LookAtEveryPage(QWidget* Shown, TGeometryCheck& Check, const std::function<void(QWidget*)>& Keep)
{
    QApplication::processEvents();
    QList<TPagesShown> seen;
    const auto look = [&] {
        TPagesShown pages = PagesShown(Shown);
        if (seen.contains(pages))
            return;
        seen << std::move(pages);
        Check.CheckTree(Shown);
        Keep(Shown);
    };
    look();
    for (QTabWidget* tabs : Shown->findChildren<QTabWidget*>()) {
        for (QWidget* w = tabs; w && w != Shown; w = w->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
                if (auto* outer = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    outer->setCurrentWidget(w);
        QApplication::processEvents();
        if (!tabs->isVisible())
            continue;
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            look();
        }
        tabs->setCurrentIndex(current);
    }
}

class DialogGeometry : public ::testing::TestWithParam<std::string> {};

TEST_P(DialogGeometry, NothingClippedOverlappingOrOversized)
{
    const TDialogEntry* entry = FindDialog(QString::fromStdString(GetParam()));
    ASSERT_NE(entry, nullptr);
    TBuiltDialog built = OpenCatalogued(*entry);
    QWidget* window = built.Window.get();
    ASSERT_NE(window, nullptr);

    // No larger than its entry allows, nor than the screen leaves it beside the window manager's title
    // bar and frame and a desktop panel (the offscreen screen has neither); and at its smallest no
    // larger than a 1024 x 768 screen leaves it so, nor than a smaller screen leaves it (960 x 540, 1920 x
    // 1080 at twice the size), where a window too large shows its contents in a scroll area.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize largest = entry->MaxSize.boundedTo(RoomOnScreen(screen));
    const QSize smallRoom = RoomOnScreen(screen.boundedTo(QSize(1024, 768)));
    // The main window opens maximized on a first start and keeps the size a person gave it after: the
    // window manager fits it; it too is no larger at its smallest.
    const bool managed = qobject_cast<QMainWindow*>(window) != nullptr;
    const auto fits = [&](const QString& State) {
        const QSize size = window->size();
        if (!managed) {
            EXPECT_LE(size.width(), largest.width()) << GetParam() << State.toStdString() << " is " << size.width() << " px wide";
            EXPECT_LE(size.height(), largest.height()) << GetParam() << State.toStdString() << " is " << size.height() << " px high";
        }
        const QSize smallest = SmallestSize(window);
        EXPECT_LE(smallest.width(), smallRoom.width())
            << GetParam() << State.toStdString() << " is at least " << smallest.width() << " px wide";
        EXPECT_LE(smallest.height(), smallRoom.height())
            << GetParam() << State.toStdString() << " is at least " << smallest.height() << " px high ("
            << TallestParts(window).toStdString() << ")";
    };
    fits(QString());

    // With TAGORA_DIALOG_SHOTS naming a folder, every page shown is kept there as a picture to look at.
    const QString shots = qEnvironmentVariable("TAGORA_DIALOG_SHOTS");
    int shot = 0;
    const auto keep = [&](QWidget* shown) {
        if (!shots.isEmpty())
            shown->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, QString::fromStdString(GetParam())).arg(shot++));
    };
    TGeometryCheck check;
    const auto lookAtEveryPage = [&](QWidget* shown) { LookAtEveryPage(shown, check, keep); };
    lookAtEveryPage(window);
    if (entry->Walk)
        entry->Walk(window, [&](const QString& State, QWidget* Shown) {
            check.SetState(State);
            lookAtEveryPage(Shown ? Shown : window);
            fits(QStringLiteral(" (") + State + QLatin1Char(')'));
        });
    const QStringList findings = check.Findings();
    EXPECT_TRUE(findings.isEmpty()) << GetParam() << ":\n  " << findings.join(QStringLiteral("\n  ")).toStdString();
    window->hide();
}

// A desktop sets its own style and font (a desktop theme, the user's choice): every tab caption of
// every window stays whole under the other built-in style with the platform's font, and under Fusion
// with a wider and larger font than the platform's, on every page and in every state of the walk.
// Seen failing: the text window's narrowed tabs cut their captions at both ends under a desktop theme.
TEST_P(DialogGeometry, TabCaptionsWholeUnderAnotherStyleAndFont)
{
    const TDialogEntry* entry = FindDialog(QString::fromStdString(GetParam()));
    ASSERT_NE(entry, nullptr);
    const QString platformStyle = QApplication::style()->name();
    const QFont platformFont = QApplication::font();
    struct TLook {
        QString Style;
        QFont Font;
    };
    QFont wide(QStringLiteral("DejaVu Serif"));
    wide.setPointSizeF(platformFont.pointSizeF() > 0 ? platformFont.pointSizeF() + 2 : 11);
    const TLook looks[] = {{QStringLiteral("Windows"), platformFont}, {QStringLiteral("Fusion"), wide}};
    // The platform's look again after the test, whatever ends it.
    struct TRestore {
        QString Style;
        QFont Font;
        ~TRestore()
        {
            QApplication::setStyle(Style);
            QApplication::setFont(Font);
        }
    } restore{platformStyle, platformFont};
    for (const TLook& look : looks) {
        const QString name = look.Style + QStringLiteral(", ") + look.Font.family() + QLatin1Char(' ') +
                             QString::number(look.Font.pointSizeF());
        SCOPED_TRACE(name.toStdString());
        QApplication::setStyle(look.Style);
        QApplication::setFont(look.Font);
        {
            TBuiltDialog built = OpenCatalogued(*entry);
            QWidget* window = built.Window.get();
            ASSERT_NE(window, nullptr);
            // A window without a tab row, in any state, has nothing to look at here.
            if (window->findChildren<QTabBar*>().isEmpty() && !entry->Walk)
                return;
            TGeometryCheck check;
            check.SetOnlyTabCaptions(true);
            const auto keep = [](QWidget*) {};
            LookAtEveryPage(window, check, keep);
            if (entry->Walk)
                entry->Walk(window, [&](const QString& State, QWidget* Shown) {
                    check.SetState(State);
                    LookAtEveryPage(Shown ? Shown : window, check, keep);
                });
            const QStringList findings = check.Findings();
            EXPECT_TRUE(findings.isEmpty()) << GetParam() << " (" << name.toStdString() << "):\n  "
                                            << findings.join(QStringLiteral("\n  ")).toStdString();
            window->hide();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DialogGeometry, ::testing::ValuesIn(DialogNames()),
                         [](const ::testing::TestParamInfo<std::string>& Info) { return Info.param; });

// What a check panel holds, but its own box and what hangs off another window.
QList<QWidget*> PanelContents(TKalCheckPanel* Panel)
{
    QList<QWidget*> inside;
    for (QWidget* w : Panel->findChildren<QWidget*>())
        if (w != Panel->CheckBox() && w->window() == Panel->window())
            inside << w;
    return inside;
}

QString UsableOnes(const QList<QWidget*>& Controls, bool Usable)
{
    QStringList names;
    for (QWidget* w : Controls) {
        // A panel of the family keeps its own window on and shows its state as it paints.
        const auto* panel = dynamic_cast<const TKalEnabling*>(w);
        if ((w->isEnabled() && (!panel || panel->Enabled())) == Usable)
            names << Describe(w);
    }
    return names.join(QStringLiteral(", "));
}

// Shows the pages that hold W, from the outermost tab control in.
void ShowPageOf(QWidget* W)
{
    QList<QWidget*> chain;
    for (QWidget* w = W; w && !w->isWindow(); w = w->parentWidget())
        chain.prepend(w);
    for (QWidget* w : chain)
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
    QApplication::processEvents();
}

// Shows every page of every tab control of Window once, from the outermost in, and the first page again:
// frames a page makes when it is first shown exist afterwards.
void OpenEveryPage(QWidget* Window)
{
    QApplication::processEvents();
    // Pages made on a first show may hold tab controls of their own: a second round opens the pages of
    // those that came in the first.
    // (Held as guarded pointers: one made where an opened one was destroyed is new.)
    QList<QPointer<QTabWidget>> opened;
    for (int round = 0; round < 2; ++round)
        for (QTabWidget* tabs : Window->findChildren<QTabWidget*>()) {
            if (std::any_of(opened.cbegin(), opened.cend(), [tabs](const QPointer<QTabWidget>& o) { return o == tabs; }))
                continue;
            opened << tabs;
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                ShowPageOf(tabs->widget(i));
            }
            tabs->setCurrentIndex(current);
            QApplication::processEvents();
        }
}

// Every check panel of a window, unchecked by a click, holds nothing usable; checked again, what was
// usable is again. A panel filled unchecked holds nothing usable either, also controls made after
// it was filled. Where a panel's box itself is off (a panel switched off from outside), nothing inside
// is usable. Every page is opened first, so that panels on pages made at their first show are found; a
// panel that cannot be exercised (it holds nothing, or a click does not check it) is a fault, and the
// panels exercised are counted against those the window has. A click may build a panel's contents anew,
// so they are looked up after each.
void CheckThePanels(QWidget* Window, const QString& State, QStringList& Faults)
{
    OpenEveryPage(Window);
    QList<QPointer<TKalCheckPanel>> panels;
    for (QWidget* w : Window->findChildren<QWidget*>()) // the panel has no meta object of its own
        if (auto* panel = dynamic_cast<TKalCheckPanel*>(w))
            panels << panel;
    int exercised = 0;
    for (const QPointer<TKalCheckPanel>& panel : panels) {
        if (!panel)
            continue;
        ShowPageOf(panel);
        const QString name = QStringLiteral("%1 \"%2\"%3").arg(Describe(panel), panel->Caption(), State);
        const auto fault = [&](const QString& What) { Faults << name + QStringLiteral(": ") + What; };
        const auto usableNow = [&] { return panel ? UsableOnes(PanelContents(panel), true) : QString(); };
        // A box may ask first (a fill to take): the question is turned down, or with Accept taken.
        const auto click = [&](bool Accept = false) {
            QTimer answer;
            QObject::connect(&answer, &QTimer::timeout, [Accept] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    dialog->done(Accept ? QDialog::Accepted : QDialog::Rejected);
                else if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            });
            answer.start(20);
            if (panel)
                panel->CheckBox()->click();
            QApplication::processEvents();
        };
        if (PanelContents(panel).isEmpty()) {
            fault(QStringLiteral("holds nothing to switch"));
            continue;
        }
        if (!panel->Checked() && !usableNow().isEmpty())
            fault(QStringLiteral("unchecked as filled, yet usable: ") + usableNow());
        if (!panel->CheckBox()->isEnabled()) {
            if (!usableNow().isEmpty())
                fault(QStringLiteral("switched off, yet usable: ") + usableNow());
            ++exercised;
            continue;
        }
        // A box that asks before it checks is checked when its question is answered yes.
        const auto check = [&] {
            click();
            if (panel && !panel->Checked())
                click(true);
        };
        const bool wasChecked = panel->Checked();
        if (!wasChecked)
            check();
        if (!panel || !panel->Checked()) {
            fault(QStringLiteral("a click on its box does not check it"));
            continue;
        }
        const QString usable = usableNow();
        if (usable.isEmpty())
            fault(QStringLiteral("checked, yet nothing inside is usable"));
        click();
        if (!usableNow().isEmpty())
            fault(QStringLiteral("unchecked, yet usable: ") + usableNow());
        check();
        if (usableNow() != usable)
            fault(QStringLiteral("checked again, usable are %1 instead of %2").arg(usableNow(), usable));
        if (!wasChecked)
            click();
        ++exercised;
    }
    if (exercised != panels.size())
        Faults << QStringLiteral("%1 of %2 check panels exercised%3").arg(exercised).arg(panels.size()).arg(State);
}

TEST_P(DialogGeometry, CheckPanelsSwitchWhatTheyHold)
{
    QStringList faults;
    const TDialogEntry* entry = FindDialog(QString::fromStdString(GetParam()));
    ASSERT_NE(entry, nullptr);
    TBuiltDialog built = OpenCatalogued(*entry);
    QWidget* window = built.Window.get();
    ASSERT_NE(window, nullptr);
    CheckThePanels(window, QString(), faults);
    if (entry->Walk)
        entry->Walk(window, [&](const QString& State, QWidget* Shown) {
            CheckThePanels(Shown ? Shown : window, QStringLiteral(" (") + State + QLatin1Char(')'), faults);
        });
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << GetParam() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    window->hide();
}

// Number inputs show their unit beside them: the distribution of the repeat patterns (each of the
// six pattern pages that have one) and the size of a symbol border's character.
TEST(DialogPictures, NumberInputsShowTheirUnit)
{
    RegisterProgramDialogs();
    InstallDialogButtonPictures();
    struct Case {
        const char* dialog;
        QStringList inputs;
        const char* unit;
        int atLeast;      // states in which the inputs are seen
        bool inHeading;   // the unit stands in the heading of the inputs' column, as "(%)"
    } cases[] = {
        // A row holds the horizontal and the vertical value, and the unit closes it.
        {"DlgFuellung", {"Offset vertikal", "Abstand vertikal"}, "mm", 6, false},
        {"DlgRahmenZeichen", {"Größe"}, "pt", 1, false},
        // The size of the shared "Schrift" page.
        {"DlgFeldText", {"Schriftgröße"}, "pt", 1, false},
        {"DlgFuellung", {"Lage des 1. Streifens"}, "%", 1, true},
    };
    // The caption heading Input's column: the nearest visible one above it that spans its middle.
    const auto heading = [](QWidget* Input) {
        const QRect at(Input->mapTo(Input->window(), QPoint(0, 0)), Input->size());
        QString text;
        int nearest = INT_MAX;
        for (QLabel* label : Input->window()->findChildren<QLabel*>()) {
            const QRect r(label->mapTo(Input->window(), QPoint(0, 0)), label->size());
            if (label->isVisible() && r.bottom() < at.top() && at.top() - r.bottom() < nearest &&
                r.left() <= at.center().x() && r.right() >= at.center().x()) {
                nearest = at.top() - r.bottom();
                text = label->text();
            }
        }
        return text;
    };
    for (const Case& c : cases) {
        const TDialogEntry* entry = FindDialog(QString::fromLatin1(c.dialog));
        ASSERT_NE(entry, nullptr) << c.dialog;
        TBuiltDialog built = entry->Create();
        QWidget* window = built.Window.get();
        window->show();
        QApplication::processEvents();
        int seen = 0;
        const auto look = [&](const QString& State) {
            bool any = false;
            for (TFloatInput* input : window->findChildren<TFloatInput*>()) {
                if (!c.inputs.contains(input->accessibleName()))
                    continue;
                ShowPageOf(input);
                if (!input->isVisible())
                    continue;
                any = true;
                if (c.inHeading)
                    EXPECT_TRUE(heading(input).contains(QStringLiteral("(%1)").arg(QString::fromUtf8(c.unit))))
                        << c.dialog << " " << State.toStdString() << ": " << heading(input).toStdString();
                else
                    EXPECT_EQ(UnitBeside(input), QString::fromUtf8(c.unit))
                        << c.dialog << " " << State.toStdString() << ": " << input->accessibleName().toStdString();
            }
            seen += any ? 1 : 0;
        };
        look(QString());
        if (entry->Walk)
            entry->Walk(window, [&](const QString& State, QWidget*) { look(State); });
        EXPECT_GE(seen, c.atLeast) << c.dialog;
        window->hide();
    }
}

// On every "Lage + Größe" page the inputs of a group are one width and stand one below the other, so
// their spin buttons and units line up; the distance of the text to the edge too.
TEST(DialogPictures, PositionAndSizeInputsLineUp)
{
    RegisterProgramDialogs();
    InstallDialogButtonPictures();
    int pages = 0;
    for (const TDialogEntry& entry : RegisteredDialogs()) {
        if (!entry.Name.startsWith(QStringLiteral("DlgFeld")))
            continue;
        TBuiltDialog built = entry.Create();
        QWidget* window = built.Window.get();
        window->show();
        QApplication::processEvents();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            auto* frame = dynamic_cast<TFraLageGroesse*>(w);
            if (!frame)
                continue;
            ShowPageOf(frame);
            if (!frame->isVisible())
                continue;
            ++pages;
            const std::string name = entry.Name.toStdString();
            const auto left = [frame](QWidget* input) { return input->mapTo(frame, QPoint(0, 0)).x(); };
            EXPECT_EQ(frame->FIPosX->width(), frame->FIPosY->width()) << name;
            EXPECT_EQ(left(frame->FIPosX), left(frame->FIPosY)) << name;
            EXPECT_EQ(frame->FIWidth->width(), frame->FIHeight->width()) << name;
            EXPECT_EQ(left(frame->FIWidth), left(frame->FIHeight)) << name;
            if (frame->FIAbstand->isVisible()) {
                EXPECT_EQ(frame->FIAbstand->width(), frame->FIWidth->width()) << name;
                EXPECT_EQ(left(frame->FIAbstand), left(frame->FIWidth)) << name << ": the distance to the edge";
            }
        }
        window->hide();
    }
    EXPECT_GE(pages, 5);
}

// The sheet layout's general font offers the program's font list, one entry a family without foundry
// tags, and shows a layout's font that is not installed with the family drawn in its place.
TEST(DialogPictures, SheetLayoutFontBoxIsTheProgramsList)
{
    RegisterProgramDialogs();
    InstallDialogButtonPictures();
    const TDialogEntry* entry = FindDialog(QStringLiteral("DlgLayoutBlatt"));
    ASSERT_NE(entry, nullptr);
    TBuiltDialog built = entry->Create();
    QWidget* window = built.Window.get();
    window->show();
    QComboBox* box = nullptr;
    for (QComboBox* c : window->findChildren<QComboBox*>())
        if (c->accessibleName() == QStringLiteral("Schriftart"))
            box = c;
    ASSERT_NE(box, nullptr);
    ShowPageOf(box);
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    EXPECT_FALSE(entries.isEmpty());
    EXPECT_EQ(QSet<QString>(entries.begin(), entries.end()).size(), entries.size()) << "a family more than once";
    for (const QString& family : entries)
        EXPECT_FALSE(family.contains(u'[')) << family.toStdString();
    for (const char* bitmap : {"Fixedsys", "MS Sans Serif", "System"})
        EXPECT_FALSE(entries.contains(QString::fromLatin1(bitmap))) << bitmap;
    // The new layout names Arial, which is drawn in its metric twin: the box says so.
    const QString shown = box->currentIndex() >= 0 ? box->currentText() : box->placeholderText();
    if (entries.contains(QStringLiteral("Arial")))
        EXPECT_EQ(shown, QStringLiteral("Arial"));
    else
        EXPECT_EQ(shown, QStringLiteral("Arial → ") + DrawnFamilyName(QStringLiteral("Arial")));
    // And shows it: ink in the box's text field.
    const QImage picture = box->grab().toImage();
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    int ink = 0;
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x)
            ink += qGray(picture.pixel(x, y)) < 96 ? 1 : 0;
    EXPECT_GT(ink, 20) << "the font box shows nothing";
    window->hide();
}

// The check itself: a dialog with a clipped caption, a narrow number box and two controls on top of
// each other is caught, with the control and both widths named.
TEST(DialogGeometryCheck, NamesTheClippedControlsAndTheirWidths)
{
    // As the program does at start-up: the confirming button below carries its picture.
    InstallDialogButtonPictures();
    QWidget dialog;
    dialog.resize(600, 200);
    auto* caption = new QLabel(QStringLiteral("Ein sehr langer Beschriftungstext"), &dialog);
    caption->setObjectName(QStringLiteral("LbLang"));
    caption->setGeometry(10, 10, 40, 20);
    auto* input = new TIntInput(&dialog);
    input->setObjectName(QStringLiteral("IIBreite"));
    input->SetMin(-100000);
    input->SetMax(100000);
    input->setGeometry(10, 50, 40, 22);
    auto* ok = new QPushButton(QStringLiteral("Übernehmen und Fenster schließen"), &dialog);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setGeometry(200, 50, 60, 28);
    auto* group = new QGroupBox(QStringLiteral("Objekte \"einfangen\" ab diesem Abstand:"), &dialog);
    group->setObjectName(QStringLiteral("GBFang"));
    group->setGeometry(10, 100, 80, 60);
    auto* cancel = new QPushButton(QStringLiteral("X"), &dialog);
    cancel->setObjectName(QStringLiteral("BtnX"));
    cancel->setGeometry(220, 60, 60, 28);
    dialog.show();
    QApplication::processEvents();

    TGeometryCheck check;
    check.CheckTree(&dialog);
    const QString all = check.Findings().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("LbLang: caption width needs"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("IIBreite: number box for \"-100000\" needs"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("BtnOk: caption width needs"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("BtnOk and BtnX overlap"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("GBFang: group caption needs"))) << all.toStdString();
    // The same controls at their natural size pass.
    for (QWidget* w : {static_cast<QWidget*>(caption), static_cast<QWidget*>(input), static_cast<QWidget*>(ok)})
        w->resize(w->sizeHint());
    group->resize(group->minimumSizeHint());
    cancel->setGeometry(200 + ok->width() + 10, 50, 60, ok->height()); // one row, one height
    QApplication::processEvents();
    TGeometryCheck again;
    again.CheckTree(&dialog);
    EXPECT_TRUE(again.Findings().isEmpty()) << again.Findings().join(QLatin1Char('\n')).toStdString();
}

// A button that paints itself the same whatever its state.
struct TAlwaysRedButton : QPushButton {
    using QPushButton::QPushButton;
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(220, 30, 30)); }
};

// A control drawn switched off as it is drawn switched on is seen; the program's colour box, gradient
// chooser and pencil button, switched off, look so.
TEST(DialogGeometryCheck, SeesAControlThatLooksTheSameSwitchedOff)
{
    QWidget dialog;
    dialog.resize(420, 120);
    auto* red = new TAlwaysRedButton(QStringLiteral("Farbe"), &dialog);
    red->setObjectName(QStringLiteral("BtnRot"));
    red->setGeometry(10, 10, 80, 30);
    auto* box = new TKalColorBox(&dialog);
    box->setObjectName(QStringLiteral("CBRot"));
    box->SetInnerColor(0x1E1EDC);
    box->setGeometry(100, 10, 90, 30);
    auto* half = new TKalColorBox(&dialog);
    half->setObjectName(QStringLiteral("CBHalb"));
    half->SetInnerColor(0x00A000);
    half->SetInnerAlpha(128);
    half->setGeometry(200, 10, 90, 30);
    auto* blend = new TColorBlend(&dialog);
    blend->setObjectName(QStringLiteral("CBVerlauf"));
    blend->SetColor1(0x0000FF);
    blend->SetColor2(0xFF0000);
    blend->SetBlendFill(bfVert);
    blend->setGeometry(10, 50, 300, 30);
    auto* pencil = new TImgSpeedBtn(&dialog);
    pencil->setObjectName(QStringLiteral("BtnStift"));
    pencil->SetDefaultImages(true);
    pencil->SetEnabledIndex(15);
    pencil->setGeometry(320, 10, 30, 30);
    dialog.show();
    QApplication::processEvents();

    TGeometryCheck check;
    check.CheckTree(&dialog);
    const QString all = check.Findings().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("BtnRot (TAlwaysRedButton at 10,10): switched off"))) << all.toStdString();
    for (const char* name : {"CBRot", "CBHalb", "CBVerlauf", "BtnStift"})
        EXPECT_FALSE(all.contains(QString::fromLatin1(name))) << all.toStdString();
}

// A swatch of the program's own that greys its red when switched off but forgets any other colour.
struct TForgetfulSwatch : QWidget {
    using QWidget::QWidget;
    QColor Colour{220, 30, 30};
    void paintEvent(QPaintEvent*) override
    {
        const bool dims = !isEnabled() && Colour == QColor(220, 30, 30);
        QPainter(this).fillRect(rect(), dims ? QColor(190, 190, 190) : Colour);
    }
};

// A control is judged again in a later state when it shows another picture there, and a control that
// shows the picture it was judged by keeps its verdict in the later state. Seen failing with the verdict
// kept per control whatever it shows: the swatch's blue, not greyed when off, went unseen.
TEST(DialogGeometryCheck, JudgesTheDisabledLookAgainWhereAControlLooksOther)
{
    QWidget dialog;
    dialog.resize(220, 60);
    auto* swatch = new TForgetfulSwatch(&dialog);
    swatch->setObjectName(QStringLiteral("FlFarbe"));
    swatch->setGeometry(10, 10, 80, 30);
    auto* red = new TAlwaysRedButton(QStringLiteral("Farbe"), &dialog);
    red->setObjectName(QStringLiteral("BtnRot"));
    red->setGeometry(100, 10, 80, 30);
    dialog.show();
    QApplication::processEvents();

    TGeometryCheck check;
    check.SetState(QStringLiteral("Rot"));
    check.CheckTree(&dialog);
    swatch->Colour = QColor(30, 30, 220);
    swatch->update();
    QApplication::processEvents();
    check.SetState(QStringLiteral("Blau"));
    check.CheckTree(&dialog);
    const QString all = check.Findings().join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QStringLiteral("Rot: FlFarbe"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Blau: FlFarbe (TForgetfulSwatch at 10,10): switched off")))
        << all.toStdString();
    for (const char* state : {"Rot", "Blau"})
        EXPECT_TRUE(all.contains(
            QStringLiteral("%1: BtnRot (TAlwaysRedButton at 100,10): switched off").arg(QLatin1String(state))))
            << all.toStdString();
}

// A widget of the program's own that paints itself the same whatever its state.
struct TAlwaysRedSwatch : QWidget {
    using QWidget::QWidget;
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(220, 30, 30)); }
};

// Every control that paints itself is judged, also one that is off by itself (switched on for a
// moment): a swatch that ignores its state is seen either way; the paint box, the owner-drawn list,
// the hatch list that shows its colours and the picker grid of the program, switched off, look so.
TEST(DialogGeometryCheck, SeesASelfDrawnControlThatLooksTheSameSwitchedOff)
{
    QWidget dialog;
    dialog.resize(420, 200);
    const auto paintRed = [](QPainter& Canvas, const QRect& Rect) { Canvas.fillRect(Rect, QColor(220, 30, 30)); };
    auto* on = new TAlwaysRedSwatch(&dialog);
    on->setObjectName(QStringLiteral("PnAn"));
    on->setGeometry(10, 10, 40, 30);
    auto* off = new TAlwaysRedSwatch(&dialog);
    off->setObjectName(QStringLiteral("PnAus"));
    off->setGeometry(60, 10, 40, 30);
    off->setEnabled(false);
    auto* paintBox = new TPaintBox(&dialog);
    paintBox->setObjectName(QStringLiteral("PBRot"));
    paintBox->OnPaint = paintRed;
    paintBox->setGeometry(110, 10, 40, 30);
    auto* list = new TDataComboBox(&dialog);
    list->setObjectName(QStringLiteral("CBMuster"));
    list->AddData(QStringLiteral("Rot"), 1);
    list->SetItemIndex(0);
    list->OnDrawItem = [&](TObject*, int32_t, const TRect& R, TOwnerDrawState, QPainter* Canvas) {
        paintRed(*Canvas, R.ToQRect());
    };
    list->setGeometry(160, 10, 120, 30);
    auto* hatch = new TGPHatchStyleBox(&dialog);
    hatch->setObjectName(QStringLiteral("CBSchraffur"));
    hatch->SetShowEnabled(false);
    hatch->SetForeground(0xFFDC1E1E);
    hatch->SetBackground(0xFF000000);
    hatch->SetValue(HatchStyleCross);
    hatch->setGeometry(290, 10, 120, 30);
    auto* grid = new TBitmapGrid(&dialog);
    grid->setObjectName(QStringLiteral("BGMuster"));
    for (int i = 0; i < 8; ++i)
        grid->Add(i);
    grid->OnDrawCell = [&](TBitmapGrid*, int32_t, int32_t, intptr_t, TRect& R, bool, QPainter* Canvas) {
        paintRed(*Canvas, R.ToQRect());
    };
    grid->setGeometry(10, 50, 300, 120);
    dialog.show();
    QApplication::processEvents();

    TGeometryCheck check;
    check.CheckTree(&dialog);
    const QString all = check.Findings().join(QLatin1Char('\n'));
    for (const char* name : {"PnAn (TAlwaysRedSwatch at 10,10)", "PnAus (TAlwaysRedSwatch at 60,10)"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(name))) << all.toStdString();
    EXPECT_FALSE(off->isEnabled()) << "a control off by itself is left off";
    for (const char* name : {"PBRot", "CBMuster", "CBSchraffur", "BGMuster"})
        EXPECT_FALSE(all.contains(QString::fromLatin1(name))) << all.toStdString();
}

// A window whose layout needs more than 700 px is too tall for a 1024 x 768 screen with a title bar
// and a panel, however small it was made.
TEST(DialogGeometryCheck, MeasuresAWindowAtItsSmallest)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* tall = new QWidget(&window);
    tall->setMinimumHeight(690);
    column->addWidget(tall);
    window.resize(300, 100);
    EXPECT_EQ(RoomOnScreen(QSize(1024, 768)), QSize(1016, 700));
    EXPECT_GT(SmallestSize(&window).height(), 700);
    tall->setMinimumHeight(600);
    EXPECT_LE(SmallestSize(&window).height(), 700);
}

// A tab row whose tabs are one line high, whatever their captions.
struct TOneLineTabs : QTabBar {
    using QTabBar::QTabBar;
    QSize tabSizeHint(int Index) const override
    {
        return {QTabBar::tabSizeHint(Index).width(), fontMetrics().height() + 6};
    }
};

// The faults a look at a dialog sees at once: a control squeezed to nothing, one cut by its box, a
// box narrower than its contents, a two-line tab caption cut, a "%d" left in a caption and a preview
// that shows nothing.
TEST(DialogGeometryCheck, SeesSqueezedCutAndEmptyControls)
{
    QWidget dialog;
    dialog.resize(500, 300);
    auto* nothing = new QLabel(QStringLiteral(" "), &dialog);
    nothing->setObjectName(QStringLiteral("LbNichts"));
    nothing->setGeometry(10, 10, 0, 20);
    auto* box = new QGroupBox(&dialog);
    box->setObjectName(QStringLiteral("GBUmrahmung"));
    box->setGeometry(10, 40, 120, 60);
    auto* picker = new QComboBox(box);
    picker->setObjectName(QStringLiteral("CBLinie"));
    picker->setGeometry(10, 20, 147, 25);
    auto* row = new QWidget(&dialog);
    row->setObjectName(QStringLiteral("PnZeile"));
    row->setGeometry(150, 40, 60, 30);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setSizeConstraint(QLayout::SetNoConstraint);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QStringLiteral("▲"), row);
        b->setMinimumWidth(40);
        rowLayout->addWidget(b);
    }
    row->setGeometry(150, 40, 60, 30);
    // A two-line caption in a tab of one line's height.
    auto* tabs = new TOneLineTabs(&dialog);
    tabs->setObjectName(QStringLiteral("TCSeiten"));
    tabs->addTab(QStringLiteral("Text-\nformatierung"));
    tabs->setGeometry(10, 120, 300, 60);
    auto* count = new QLabel(QStringLiteral("Eine Kurve mit %d Verlaufspunkten"), &dialog);
    count->setObjectName(QStringLiteral("LbPunkte"));
    count->setGeometry(10, 230, 400, 20);
    auto* preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("PBVorschau"));
    preview->setAutoFillBackground(true);
    preview->setGeometry(320, 120, 60, 60);
    MarkPreview(preview);
    dialog.show();
    QApplication::processEvents();

    TGeometryCheck check;
    check.CheckTree(&dialog);
    const QString all = check.Findings().join(QLatin1Char('\n'));
    for (const char* finding : {"LbNichts: shown at 0 x 20 px", "GBUmrahmung/CBLinie: 147 x 25 px at 10,20 reaches",
                                "PnZeile: contents width needs", "tab \"Text- formatierung\" caption height needs",
                                "LbPunkte: \"Eine Kurve mit %d Verlaufspunkten\" shows a placeholder",
                                "PBVorschau: the preview is one flat colour"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(finding))) << finding << " not in:\n" << all.toStdString();
    // "50 %", "100%" and a per cent sign before a word are no placeholders.
    for (const char* text : {"50 %", "Zoom: 100%", "%-Wert", "10 %s"})
        EXPECT_EQ(HasPlaceholder(QString::fromUtf8(text)), std::string(text) == "10 %s") << text;
}

// A picture off the middle of its preview is seen; one that fills its box, with a broad band of one
// colour along an edge, is not mistaken for a picture with a margin.
TEST(DialogGeometryCheck, JudgesWhereAPreviewsPictureStands)
{
    QWidget dialog;
    dialog.resize(200, 100);
    const auto preview = [&](const char* Name, int X, std::function<void(QPainter&, const QRect&)> Paint) {
        auto* box = new TPaintBox(&dialog);
        box->setObjectName(QString::fromLatin1(Name));
        box->setGeometry(X, 10, 60, 60);
        box->OnPaint = std::move(Paint);
        MarkPreview(box);
    };
    preview("PBSeitlich", 10, [](QPainter& C, const QRect& R) {
        C.fillRect(R, Qt::white);
        C.fillRect(QRect(40, 10, 20, 40), Qt::red);
    });
    preview("PBGefuellt", 100, [](QPainter& C, const QRect& R) {
        C.fillRect(R, QColor(120, 40, 20));
        C.fillRect(QRect(45, 0, 15, 60), QColor(30, 90, 160));
    });
    dialog.show();
    QApplication::processEvents();

    TGeometryCheck check;
    check.CheckTree(&dialog);
    const QString all = check.Findings().join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("PBSeitlich: the picture lies off the middle"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("PBGefuellt"))) << all.toStdString();
}

// A control 40 px above the caption beside it is seen in a grid row (a tall neighbour, the control held
// at the top) and as the buddy its caption names; level with its caption it passes.
TEST(DialogGeometryCheck, SeesAControlOffItsCaptionsLevel)
{
    QWidget dialog;
    auto* box = new QVBoxLayout(&dialog);
    auto* gridPage = new QWidget(&dialog);
    auto* grid = new QGridLayout(gridPage);
    auto* lineCaption = new QLabel(QStringLiteral("Umrahmung:"), gridPage);
    auto* line = new QComboBox(gridPage);
    line->setObjectName(QStringLiteral("CBLinie"));
    auto* tall = new QWidget(gridPage);
    tall->setFixedSize(60, 104);
    grid->addWidget(lineCaption, 0, 0);
    grid->addWidget(line, 0, 1, Qt::AlignTop);
    grid->addWidget(tall, 0, 2);
    box->addWidget(gridPage);
    auto* freePage = new QWidget(&dialog);
    freePage->setFixedHeight(120);
    auto* angleCaption = new QLabel(QStringLiteral("Drehung:"), freePage);
    angleCaption->setGeometry(10, 60, 80, 20);
    auto* angle = new QSpinBox(freePage);
    angle->setObjectName(QStringLiteral("SEDrehung"));
    angle->setGeometry(100, 20, 80, 24);
    angleCaption->setBuddy(angle);
    box->addWidget(freePage);
    dialog.show();
    QApplication::processEvents();

    TGeometryCheck check;
    check.CheckTree(&dialog);
    const QString all = check.Findings().join(QLatin1Char('\n'));
    for (const char* finding : {"CBLinie sits", "above its caption \"Umrahmung:\"", "SEDrehung sits 38 px above its caption \"Drehung:\""})
        EXPECT_TRUE(all.contains(QString::fromUtf8(finding))) << finding << " not in:\n" << all.toStdString();

    // Level with their captions, the same controls pass.
    grid->setAlignment(line, Qt::Alignment());
    angle->move(100, 58);
    QApplication::processEvents();
    TGeometryCheck again;
    again.CheckTree(&dialog);
    EXPECT_TRUE(again.Findings().isEmpty()) << again.Findings().join(QLatin1Char('\n')).toStdString();
}

// The shape dialog's preview draws a shape of 10 x 10 mm as a square shape, whatever the
// proportions of the preview's box.
TEST(DialogPictures, ShapePreviewKeepsTheShapesProportions)
{
    RegisterProgramDialogs();
    TBuiltDialog built = FindDialog(QStringLiteral("DlgShapeInfo"))->Create();
    auto* dlg = static_cast<TDlgShapeInfo*>(built.Window.get());
    TShapeInfo shape;
    shape.SetWidth(100);
    shape.SetHeight(100);
    dlg->Begin(&shape, false);
    dlg->show();
    QApplication::processEvents();
    const QImage picture = dlg->PBVorschau->grab().toImage();
    const QRgb ground = picture.pixel(0, 0);
    QRect drawn;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != ground)
                drawn |= QRect(x, y, 1, 1);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_NEAR(double(drawn.width()) / drawn.height(), 1.0, 0.1)
        << drawn.width() << " x " << drawn.height() << " px in a preview of " << picture.width() << " x "
        << picture.height();
}

// How many pixels of Rect in Picture are dark (text ink, a black stripe).
int DarkPixels(const QImage& Picture, const QRect& Rect, int Level = 96)
{
    int dark = 0;
    const QRect r = Rect & Picture.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(Picture.pixel(x, y)) < Level)
                ++dark;
    return dark;
}

// The picture gallery before its index came from the server: both lists say in words why they are
// empty, and the picture pane is painted up to its edge, with no dark stripe beside its scroll bar.
TEST(DialogPictures, GalleryListsSayWhyTheyAreEmpty)
{
    RegisterProgramDialogs();
    TBuiltDialog built = FindDialog(QStringLiteral("DlgBilderGalerie"))->Create();
    auto* dlg = static_cast<TDlgBilderGalerie*>(built.Window.get());
    dlg->show();
    QApplication::processEvents();
    // The pane as the window shows it.
    const QRect at(dlg->PVBilder->mapTo(dlg, QPoint(0, 0)), dlg->PVBilder->size());
    const QImage pane = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(at);
    const QRect bar = dlg->PVBilder->ScrollBar()->geometry();
    // Beside and below the scroll bar, inside the pane's border line: the pane's own colour.
    const QRgb ground = dlg->PVBilder->Color().rgb();
    int other = 0;
    for (int y = 1; y < pane.height() - 1; ++y)
        for (int x = 1; x < pane.width() - 1; ++x)
            if ((x > bar.right() || y > bar.bottom()) && pane.pixel(x, y) != ground)
                ++other;
    EXPECT_EQ(other, 0) << "a stripe beside the scroll bar in another colour than the pane's";
    EXPECT_GT(DarkPixels(pane, QRect(0, 0, bar.left(), pane.height())), 60) << "the picture pane says nothing";
    const QImage themes = dlg->LBThemen->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(DarkPixels(themes, themes.rect()), 60) << "the theme list says nothing";
}

// The pattern package window: its empty list says why it is empty, its explanations flow with the
// window's width, and its two buttons stand at one height.
TEST(DialogPictures, PackageListSaysWhyItIsEmpty)
{
    RegisterProgramDialogs();
    InstallDialogButtonPictures();
    TBuiltDialog built = FindDialog(QStringLiteral("DlgTextureDownload"))->Create();
    auto* dlg = static_cast<TDlgTextureDownload*>(built.Window.get());
    dlg->show();
    QApplication::processEvents();
    // The list's place in the window (a page of its own when something stands in for it).
    const QWidget* list = dlg->CLBTexturen->parentWidget() != dlg ? dlg->CLBTexturen->parentWidget() : dlg->CLBTexturen;
    const QRect at(list->mapTo(dlg, QPoint(0, 0)), list->size());
    const QImage area = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(at.adjusted(2, 2, -2, -2));
    EXPECT_GT(DarkPixels(area, area.rect()), 60) << "the empty package list says nothing";
    for (const QLabel* label : {dlg->Label1, dlg->Label2}) {
        EXPECT_FALSE(label->text().contains(u'\n')) << label->text().toStdString();
        EXPECT_TRUE(label->wordWrap()) << label->text().toStdString();
    }
    EXPECT_EQ(dlg->BtnDownload->height(), dlg->BtnAbbrechen->height());
    EXPECT_EQ(dlg->BtnDownload->geometry().top(), dlg->BtnAbbrechen->geometry().top());
}

// ---------------------------------------------------------------- places with nothing in them

// Whether W looks switched off: its picture is the one it shows when switched off.
bool LooksSwitchedOff(QWidget* W)
{
    const auto look = [W] { return W->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    auto* own = dynamic_cast<TKalEnabling*>(W);
    const bool was = own ? own->Enabled() : W->isEnabled();
    const QImage now = look();
    own ? own->SetEnabled(false) : W->setEnabled(false);
    const QImage off = look();
    own ? own->SetEnabled(was) : W->setEnabled(was);
    return now == off;
}

// A catalogued window shown as the program opens it.
TBuiltDialog ShownFromCatalogue(const QString& Name)
{
    RegisterProgramDialogs();
    const TDialogEntry* entry = FindDialog(Name);
    if (!entry)
        return {};
    TBuiltDialog built = OpenCatalogued(*entry);
    QApplication::processEvents();
    return built;
}

// "Download starten" acts only on marked packages: off while the list is loading, failed or empty, and
// while no listed package is marked. Seen failing: it was on in every one of these.
TEST(EmptyPlaces, DownloadStartsOnlyWithAMarkedPackage)
{
    TBuiltDialog built = ShownFromCatalogue(QStringLiteral("DlgTextureDownload"));
    auto* dlg = static_cast<TDlgTextureDownload*>(built.Window.get());
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(LooksSwitchedOff(dlg->BtnDownload)) << "while the list is loading";
    dlg->SetListState(TPackageListState::NoConnection, QStringLiteral("Zeitüberschreitung"));
    QApplication::processEvents();
    EXPECT_TRUE(LooksSwitchedOff(dlg->BtnDownload)) << "without a connection";
    for (const QString& name : {QStringLiteral("Holz"), QStringLiteral("Stein")}) {
        auto* item = new QListWidgetItem(name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        dlg->CLBTexturen->addItem(item);
    }
    dlg->SetListState(TPackageListState::Listed);
    QApplication::processEvents();
    EXPECT_TRUE(LooksSwitchedOff(dlg->BtnDownload)) << "with two packages, none marked";
    dlg->CLBTexturen->item(1)->setCheckState(Qt::Checked);
    QApplication::processEvents();
    EXPECT_FALSE(LooksSwitchedOff(dlg->BtnDownload)) << "with a package marked";
    dlg->CLBTexturen->item(1)->setCheckState(Qt::Unchecked);
    QApplication::processEvents();
    EXPECT_TRUE(LooksSwitchedOff(dlg->BtnDownload)) << "with the mark taken off again";
}

// "Bearbeiten" of the picture fonts' window edits the chosen font: with none chosen it is off. Seen
// failing: on over the empty list.
TEST(EmptyPlaces, EditingAPictureFontWantsAChosenOne)
{
    TBuiltDialog built = ShownFromCatalogue(QStringLiteral("DlgGraphicsFontVerw"));
    ASSERT_NE(built.Window, nullptr);
    TImgButton* edit = nullptr;
    for (auto* b : built.Window->findChildren<TImgButton*>())
        if (b->Caption() == QStringLiteral("&Bearbeiten"))
            edit = b;
    ASSERT_NE(edit, nullptr);
    auto* list = built.Window->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->selectedItems().isEmpty());
    EXPECT_TRUE(LooksSwitchedOff(edit));
}

// The query dialog shows the label being printed: the paper in the label's proportions with its edge,
// on the ground around it. Seen failing: the paper filled the whole box, one white square.
TEST(EmptyPlaces, QueryPreviewShowsTheLabelOnItsGround)
{
    TBuiltDialog built = ShownFromCatalogue(QStringLiteral("DlgAbfrage"));
    ASSERT_NE(built.Window, nullptr);
    auto* window = built.Window->findChild<TLayoutWindow*>(QStringLiteral("LWVorschau"));
    ASSERT_NE(window, nullptr);
    const QImage picture = window->Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect paper, edge;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            if (c == qRgb(255, 255, 255))
                paper |= QRect(x, y, 1, 1);
            else if (qGray(c) < 160)
                edge |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(paper.isEmpty()) << "no paper in the preview";
    const QSize box = picture.size();
    EXPECT_TRUE(paper.width() < box.width() - 20 || paper.height() < box.height() - 20)
        << "the paper fills the whole box: " << paper.width() << " x " << paper.height() << " in " << box.width()
        << " x " << box.height();
    EXPECT_TRUE(edge.contains(paper)) << "no edge round the label";
    // The catalogue's label holds no object: the paper says so rather than standing blank.
    EXPECT_GT(DarkPixels(picture, paper.adjusted(3, 3, -3, -3), 160), 40) << "an empty label says nothing";
    const TEtikettenInfo* info = GlobalLayout->EtikettenBlatt()->Etikett1();
    EXPECT_NEAR(double(edge.width()) / edge.height(), double(info->Breite()) / info->Hoehe(), 0.05)
        << "the label's proportions";
}

// The segment frame's window takes what was done with "Übernehmen" and drops it with "Verwerfen"; both
// stand in the window. Seen failing: neither was there, only the close box, which drops it.
TEST(EmptyPlaces, SegmentFrameWindowTakesOrDropsTheWork)
{
    TBuiltDialog built = ShownFromCatalogue(QStringLiteral("DlgSegmentRahmen"));
    auto* dlg = dynamic_cast<TDlgSegmentRahmen*>(built.Window.get());
    ASSERT_NE(dlg, nullptr);
    for (const char* caption : {"&Übernehmen", "&Verwerfen"}) {
        SCOPED_TRACE(caption);
        dlg->show();
        QApplication::processEvents();
        TImgButton* button = nullptr;
        for (auto* b : dlg->findChildren<TImgButton*>())
            if (b->Caption() == QString::fromUtf8(caption) && b->isVisible())
                button = b;
        ASSERT_NE(button, nullptr) << "no such button in the window";
        EXPECT_TRUE(dlg->rect().contains(QRect(button->mapTo(dlg, QPoint(0, 0)), button->size())));
        EXPECT_GT(DarkPixels(button->grab().toImage(), button->rect()), 20) << "its caption does not show";
        EXPECT_FALSE(LooksSwitchedOff(button));
        TSegmentRahmen rahmen;
        dlg->Begin(&rahmen);
        dlg->WorkingCopy()->SetSegmentCols(5);
        QTimer::singleShot(0, button, [button] { button->click(); });
        const bool taken = dlg->Finish(dlg->exec());
        EXPECT_EQ(taken, button == dlg->BtnUebernehmen);
        EXPECT_EQ(rahmen.SegmentCols(), taken ? 5 : 3);
    }
}

// Pixels of Picture that stand out from its commonest colour: the ink of what it says.
int InkPixels(QWidget* W)
{
    const QImage picture = W->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> count;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++count[picture.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it.value() > count.value(ground))
            ground = it.key();
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (std::abs(qGray(picture.pixel(x, y)) - qGray(ground)) > 40)
                ++ink;
    return ink;
}

// Places that show nothing say why in words: the picture fonts' list and pane without a font, the
// segment frame's transparent area switched off, the package information with no package marked. Seen
// failing: an empty white list beside a grey pane, an empty white field that looked like an input, an
// empty box under "Infos zum markierten Paket:".
TEST(EmptyPlaces, PlacesWithoutContentsSayWhy)
{
    {
        TBuiltDialog built = ShownFromCatalogue(QStringLiteral("DlgGraphicsFontVerw"));
        auto* dlg = dynamic_cast<TDlgGraphicsFontVerw*>(built.Window.get());
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->LBSchriften->selectedItems().isEmpty());
        EXPECT_GT(InkPixels(dlg->LBSchriften->viewport()), 60) << "the picture fonts' list says nothing";
        EXPECT_GT(InkPixels(dlg->PBSchrift), 60) << "the pane of the chosen font says nothing";
    }
    {
        TBuiltDialog built = ShownFromCatalogue(QStringLiteral("DlgSegmentRahmen"));
        auto* dlg = dynamic_cast<TDlgSegmentRahmen*>(built.Window.get());
        ASSERT_NE(dlg, nullptr);
        TSegmentRahmen rahmen;
        rahmen.SetHasTrans(true);
        dlg->Begin(&rahmen);
        QApplication::processEvents();
        ASSERT_FALSE(dlg->CBTransRect->Checked());
        EXPECT_GT(InkPixels(dlg->TxtTransRect), 30) << "the switched-off transparent area says nothing";
    }
    {
        TBuiltDialog built = ShownFromCatalogue(QStringLiteral("DlgTextureDownload"));
        auto* dlg = static_cast<TDlgTextureDownload*>(built.Window.get());
        ASSERT_NE(dlg, nullptr);
        EXPECT_GT(InkPixels(dlg->LbInfo), 60) << "while the list is loading";
        for (const QString& name : {QStringLiteral("Holz"), QStringLiteral("Stein")})
            dlg->CLBTexturen->addItem(name);
        dlg->SetListState(TPackageListState::Listed);
        QApplication::processEvents();
        ASSERT_EQ(dlg->CLBTexturen->currentItem(), nullptr);
        EXPECT_GT(InkPixels(dlg->LbInfo), 60) << "with packages listed, none marked";
    }
}

// The open dialog opens a file it is told the name of: "Öffnen" beside "Abbrechen", on once a name is
// typed. Seen failing: the layout form showed "Abbrechen" alone.
TEST(EmptyPlaces, OpenDialogHasAButtonThatOpens)
{
    TBuiltDialog built = ShownFromCatalogue(QStringLiteral("DlgOpenFile"));
    auto* dlg = dynamic_cast<TDlgOpenFile*>(built.Window.get());
    ASSERT_NE(dlg, nullptr);
    const auto shown = [dlg](const QString& Caption) -> TImgButton* {
        for (auto* b : dlg->findChildren<TImgButton*>())
            if (b->Caption() == Caption && b->isVisible())
                return b;
        return nullptr;
    };
    TImgButton* open = shown(QStringLiteral("Öffnen"));
    TImgButton* cancel = shown(QStringLiteral("Abbrechen"));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_LT(open->mapTo(dlg, QPoint(0, 0)).x(), cancel->mapTo(dlg, QPoint(0, 0)).x()) << "the confirming button first";
    EXPECT_TRUE(LooksSwitchedOff(open)) << "no name typed, nothing to open";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Adressen.tgl"));
    QFile(file).open(QIODevice::WriteOnly);
    auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("EdPfad"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(name->isVisible());
    name->setText(file);
    QApplication::processEvents();
    EXPECT_FALSE(LooksSwitchedOff(open)) << "a name typed";
    QTimer::singleShot(0, open, [open] { open->click(); });
    EXPECT_EQ(dlg->exec(), 6);
    EXPECT_EQ(dlg->Filename(), file);
}

// Push buttons of one row at two heights are named; a row of a dialog's own buttons laid out by a layout
// stands at one height once shown, whatever pictures its buttons carry. Seen failing: 112 rows of the
// catalogue at 1024 x 768 (22 to 38 px in one row: "Hilfe" without a picture beside "Übernehmen" with one).
TEST(DialogGeometryCheck, SeesButtonsOfOneRowAtTwoHeights)
{
    InstallDialogButtonPictures();
    QWidget placed;
    placed.resize(300, 100);
    auto* small = new QPushButton(QStringLiteral("Hilfe"), &placed);
    small->setObjectName(QStringLiteral("BtnKlein"));
    small->setGeometry(10, 20, 80, 24);
    auto* tall = new QPushButton(QStringLiteral("Weiter"), &placed);
    tall->setObjectName(QStringLiteral("BtnGross"));
    tall->setGeometry(100, 15, 80, 34);
    placed.show();
    QApplication::processEvents();
    TGeometryCheck check;
    check.CheckTree(&placed);
    EXPECT_TRUE(check.Findings().join(QLatin1Char('\n')).contains(QStringLiteral("BtnKlein (24 px high) and BtnGross (34 px high)")))
        << check.Findings().join(QLatin1Char('\n')).toStdString();

    QDialog dialog;
    auto* row = new QHBoxLayout(&dialog);
    auto* help = new QPushButton(QStringLiteral("&Hilfe"), &dialog);
    row->addWidget(help);
    row->addStretch(1);
    auto* image = new TImgButton(&dialog);
    image->SetCaption(QStringLiteral("&Übernehmen"));
    row->addWidget(image);
    auto* plain = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
    row->addWidget(plain);
    dialog.show();
    QApplication::processEvents();
    ASSERT_NE(help->sizeHint().height(), image->sizeHint().height()) << "the row shows nothing";
    TGeometryCheck laidOut;
    laidOut.CheckTree(&dialog);
    EXPECT_TRUE(laidOut.Findings().isEmpty()) << laidOut.Findings().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(help->height(), image->height());
    EXPECT_EQ(plain->height(), image->height());
    EXPECT_GE(help->height(), DialogButtonHeight(help));
}

// A desktop theme's style that gives the buttons of button boxes pictures of its own.
class TPicturedAnswersStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override
    {
        return Hint == SH_DialogButtonBox_ButtonsHaveIcons ? 1 : QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
};

// The answers of every question carry one set of pictures, whatever pictures the desktop's style gives
// button boxes: yes and OK the confirming one, no and cancel the discarding one, others none; a picture
// shows (the button looks other without it). Seen failing: "Zu Favoriten hinzufügen?" showed the
// theme's green arrow and red dot on "Ja" and "Nein", and "Änderungen speichern?" no picture on "Nein".
TEST(DialogPictures, QuestionsCarryOneSetOfPictures)
{
    InstallDialogButtonPictures();
    const QString platformStyle = QApplication::style()->name();
    struct TRestore {
        QString Style;
        ~TRestore() { QApplication::setStyle(Style); }
    } restore{platformStyle};
    QApplication::setStyle(new TPicturedAnswersStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    const auto expectOurs = [](QAbstractButton* Button, TImgButtonKind Kind) {
        SCOPED_TRACE(Button->text().toStdString());
        ASSERT_FALSE(Button->icon().isNull()) << "no picture";
        const QImage shown = Button->icon().pixmap(Button->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, KindGlyph(Kind, shown.width()).convertToFormat(QImage::Format_ARGB32)) << "not our picture";
        const QImage with = Button->grab().toImage();
        const QIcon icon = Button->icon();
        Button->setIcon(QIcon());
        EXPECT_NE(Button->grab().toImage(), with) << "the picture does not show";
        Button->setIcon(icon);
    };
    {
        QInputDialog name;
        name.setLabelText(QStringLiteral("Das ausgewählte Etikettenlayout zu den Favoriten hinzufügen:"));
        name.setOkButtonText(QStringLiteral("Ja"));
        name.setCancelButtonText(QStringLiteral("Nein"));
        name.show();
        QApplication::processEvents();
        const auto buttons = name.findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 2);
        for (QPushButton* b : buttons)
            expectOurs(b, b->text() == QStringLiteral("Ja") ? bkYes : bkNo);
    }
    {
        QMessageBox question(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Speichern?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Retry);
        question.show();
        QApplication::processEvents();
        expectOurs(question.button(QMessageBox::Yes), bkYes);
        expectOurs(question.button(QMessageBox::No), bkNo);
        expectOurs(question.button(QMessageBox::Cancel), bkCancel);
        EXPECT_TRUE(question.button(QMessageBox::Retry)->icon().isNull()) << "an answer of another set of pictures";
    }
    {
        // The program's own message window: "Ja", "Nein" and "Abbrechen".
        TBuiltDialog built = ShownFromCatalogue(QStringLiteral("ExtDialog"));
        auto* window = dynamic_cast<TExtDlgWindow*>(built.Window.get());
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->Buttons().size(), 3);
        for (TImgButton* b : window->Buttons()) {
            SCOPED_TRACE(b->Caption().toStdString());
            const TGlyphChoice glyph = b->Glyph();
            ASSERT_TRUE(glyph.Images && glyph.Index >= 0 && glyph.Index < glyph.Images->Count()) << "no picture";
            const TImgButtonKind kind = DialogButtonKind(b->Caption());
            ASSERT_NE(kind, bkCustom);
            EXPECT_EQ(glyph.Images->Image(glyph.Index).convertToFormat(QImage::Format_ARGB32),
                      KindGlyph(kind, glyph.Images->Width()).convertToFormat(QImage::Format_ARGB32));
        }
    }
}

// ---------------------------------------------------------------- inputs of one column

// The inputs stand in one column of Page: one left edge and one width.
void ExpectOneColumn(QWidget* Page, const QList<QWidget*>& Inputs, const std::string& Where)
{
    ASSERT_GE(Inputs.size(), 2) << Where;
    const auto left = [Page](QWidget* w) { return w->mapTo(Page, QPoint(0, 0)).x(); };
    for (QWidget* w : Inputs) {
        EXPECT_TRUE(w->isVisible()) << Where;
        EXPECT_EQ(left(w), left(Inputs.front())) << Where << ": " << Describe(w).toStdString();
        EXPECT_EQ(w->width(), Inputs.front()->width()) << Where << ": " << Describe(w).toStdString();
    }
}

// A counter's four numbers stand in one column, "Schrittweite" as wide as the others. Seen failing: its
// box was 15 px narrower, its arrows left of the column's.
TEST(DialogPictures, CounterInputsStandInOneColumn)
{
    RegisterProgramDialogs();
    InstallDialogButtonPictures();
    TBuiltDialog built = FindDialog(QStringLiteral("DlgLayoutBlatt"))->Create();
    auto* dlg = dynamic_cast<TDlgLayoutBlatt*>(built.Window.get());
    ASSERT_NE(dlg, nullptr);
    dlg->show();
    for (const auto& z : dlg->Zaehler) {
        ShowPageOf(z.Seite);
        ExpectOneColumn(z.Seite, {z.Start, z.Schritt, z.Ende, z.AktStand}, "counter page");
    }
}

// The strip under the number of an input, where a value bar shows, as the window draws it.
QImage BarStrip(QWidget* Input)
{
    const QImage look = Input->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return look.copy(3, look.height() - 6, look.width() / 2, 3);
}

// A counter's four numbers look alike below their text: one without a value bar beside one with a full
// or half bar reads as a box that lacks something. Seen failing: "Startwert" (1 of 0 to 100,000) showed
// an empty strip where "Schrittweite" and "Akt. Stand" showed half bars.
TEST(DialogPictures, CounterInputsLookAlike)
{
    RegisterProgramDialogs();
    InstallDialogButtonPictures();
    TBuiltDialog built = FindDialog(QStringLiteral("DlgLayoutBlatt"))->Create();
    auto* dlg = dynamic_cast<TDlgLayoutBlatt*>(built.Window.get());
    ASSERT_NE(dlg, nullptr);
    dlg->show();
    const auto& z = dlg->Zaehler[0];
    ShowPageOf(z.Seite);
    QApplication::processEvents();
    const QImage start = BarStrip(z.Start);
    for (TIntInput* other : {z.Schritt, z.Ende, z.AktStand})
        EXPECT_EQ(BarStrip(other), start) << Describe(other).toStdString() << " looks other than \"Startwert\"";
}

// The sheet assistant keeps its width from step to step; while "Weiter" is off it says what to choose;
// the label's additional facts show no caption without a value, and the sheet's format reads with its
// unit. Seen failing: the window grew at the second step, "Versatz:", "Ø Innenkreis:" and "Lage
// Griffloch:" stood empty for a rectangular label, and the format read "DIN A4: (210 × 297)".
TEST(DialogPictures, SheetAssistantKeepsItsWidthAndSaysWhatIsMissing)
{
    TBuiltDialog built = ShownFromCatalogue(QStringLiteral("DlgEtiAssistent"));
    auto* dlg = dynamic_cast<TDlgEtiAssistent*>(built.Window.get());
    ASSERT_NE(dlg, nullptr);
    const int width = dlg->width();
    const TDialogEntry* entry = FindDialog(QStringLiteral("DlgEtiAssistent"));
    ASSERT_TRUE(entry->Walk);
    int missing = 0;
    entry->Walk(dlg, [&](const QString& State, QWidget*) {
        QApplication::processEvents();
        SCOPED_TRACE(State.toStdString());
        EXPECT_EQ(dlg->width(), width);
        if (!dlg->BtnWeiter->Enabled()) {
            ++missing;
            EXPECT_TRUE(dlg->LbHinweis->isVisible());
            EXPECT_GT(DarkPixels(dlg->LbHinweis->grab().toImage(), dlg->LbHinweis->rect()), 40)
                << "\"Weiter\" is off and nothing says why";
        }
        if (dlg->GBInfo->isVisible())
            for (QLabel* caption : dlg->GBInfo->findChildren<QLabel*>())
                if (auto* value = qobject_cast<QLabel*>(caption->buddy()); value && caption->isVisible()) {
                    EXPECT_TRUE(value->isVisible()) << caption->text().toStdString();
                    EXPECT_GT(DarkPixels(value->grab().toImage(), value->rect()), 10)
                        << caption->text().toStdString() << " shows no value: \"" << value->text().toStdString()
                        << "\" in " << value->width() << " x " << value->height() << " px; "
                        << dlg->LBEtikettenMasse->ItemIndex() << " of " << dlg->LBEtikettenMasse->Count() << " on "
                        << dlg->PCSchritte->currentIndex() << (dlg->BtnWeiter->Enabled() ? " on" : " off");
                }
        if (dlg->TxtFormat->isVisible()) {
            EXPECT_TRUE(dlg->TxtFormat->text().contains(QStringLiteral("mm"))) << dlg->TxtFormat->text().toStdString();
        }
    });
    EXPECT_GT(missing, 0) << "the walk never met a step with \"Weiter\" off";
}

// The GS1 page holds its code's size (and correction) lists above its own text option: one column of
// lists. Seen failing: the lists of the code's panel stood apart from "Klartext-Ausgabe (HRI):".
TEST(DialogPictures, Gs1OptionListsStandInOneColumn)
{
    RegisterProgramDialogs();
    InstallDialogButtonPictures();
    TBuiltDialog built = FindDialog(QStringLiteral("DlgFeld2DBarcode"))->Create();
    auto* dlg = dynamic_cast<TDlgFeld2DBarcode*>(built.Window.get());
    ASSERT_NE(dlg, nullptr);
    dlg->show();
    TFraBarcode2DOptionen* frame = dlg->FraBarcode2DOptionen;
    for (const int type : {int(btGS1DataMatrix), int(btGS1QRCode)}) {
        const int at = dlg->FraObj2DBarcode->CBBarcodeType->findData(type);
        ASSERT_GE(at, 0);
        dlg->FraObj2DBarcode->CBBarcodeType->setCurrentIndex(at);
        emit dlg->FraObj2DBarcode->CBBarcodeType->activated(at);
        ShowPageOf(frame);
        QApplication::processEvents();
        QWidget* page = frame->PageControl1->currentWidget();
        QList<QWidget*> lists;
        for (QComboBox* box : page->findChildren<QComboBox*>())
            if (box->isVisible())
                lists << box;
        ExpectOneColumn(page, lists, dlg->FraObj2DBarcode->CBBarcodeType->itemText(at).toStdString());
    }
}

// ---------------------------------------------------------------- numbers as they read

// The digits after the comma of the first number in Text (-1 without a number).
int DecimalsIn(const QString& Text)
{
    static const QRegularExpression number(QStringLiteral("\\d+(,(\\d+))?"));
    const QRegularExpressionMatch m = number.match(Text);
    return m.hasMatch() ? int(m.captured(2).size()) : -1;
}

// The text an input of a catalogued window shows.
QString ShownText(QWidget* Input) { return Input->findChild<QLineEdit*>()->text(); }

// A label's length reads with one decimal in every window, as it is kept and entered: in the sheet window,
// the sheet's name and the sheet layout window's input. Seen failing: "105,00 mm" beside the input's "105,0".
TEST(DialogPictures, ALabelsLengthReadsWithOneDecimalEverywhere)
{
    RegisterProgramDialogs();
    InstallDialogButtonPictures();
    // One window at a time: each brings the program's context of its own.
    QStringList widths;
    {
        TBuiltDialog sheet = ShownFromCatalogue(QStringLiteral("DlgLayoutBlatt"));
        widths << static_cast<TDlgLayoutBlatt*>(sheet.Window.get())->TxtBreite->text()
               << BlattText(GlobalLayout->EtikettenBlatt());
    }
    {
        TBuiltDialog layout = ShownFromCatalogue(QStringLiteral("DlgEtikettenLayout"));
        widths << ShownText(static_cast<TDlgEtikettenLayout*>(layout.Window.get())->FIBreite1);
    }
    for (const QString& width : widths)
        EXPECT_EQ(DecimalsIn(width.mid(width.indexOf(QLatin1Char(',')) - 3)), 1) << width.toStdString();
}

// A number prompt's values up to 100 billion read in groups of three. Seen failing: "100000000000,000".
TEST(DialogPictures, LargeNumbersReadInGroupsOfThree)
{
    TBuiltDialog built = ShownFromCatalogue(QStringLiteral("DlgVariablenVerw"));
    auto* dlg = dynamic_cast<TDlgVariablenVerw*>(built.Window.get());
    ASSERT_NE(dlg, nullptr);
    const QList<QListWidgetItem*> items = dlg->LBVariablen->findItems(QStringLiteral("Gewicht"), Qt::MatchStartsWith);
    ASSERT_FALSE(items.isEmpty());
    dlg->LBVariablen->setCurrentItem(items.front());
    QApplication::processEvents();
    ASSERT_TRUE(dlg->TSAbfrWert->FIAbfrWertMaxWert->isVisible());
    EXPECT_EQ(ShownText(dlg->TSAbfrWert->FIAbfrWertMaxWert), QStringLiteral("100.000.000.000,000"));
}

} // namespace
