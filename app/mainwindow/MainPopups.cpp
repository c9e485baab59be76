/*
 * Keeps the main window's context menus, status line and empty-sheet prompt in step with the
 * current selection. The constructor hooks into the form: it registers handlers for menu actions,
 * refreshes both popup menus just before they show, wraps the layout window's paint callback and
 * installs an application-wide event filter. Status tips pass through that filter into the status
 * hint, and a left click on a default layout goes through it to the new-file action. The menus
 * take their state from the globals for the current field, area and page plus the last mouse
 * position, so these must be current when a menu opens. The destructor undoes the hooks.
 */
#include "app/mainwindow/MainPopups.h"

#include "app/ZentralDM.h"
#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "document/fields/FieldKinds.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "foundation/settings/Zentral.h"
#include "platform/vcl/SwitchedOff.h"
#include "ui/controls/AccessibleNames.h"
#include "variables/Seriendruck.h"
#include "workspace/Hilfslinien.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/PaintingStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

#include <algorithm>

namespace {

// The status line: the hint over the default text, "~" switching bold print.
class TStatusPanel : public QWidget {
public:
    // The minimum height follows the font, so a larger font cannot cut the text off; a font 15
    // pixels high gives 19.
    explicit TStatusPanel(QWidget* Parent) : QWidget(Parent)
    {
        setObjectName(QStringLiteral("PnStatus"));
        DimWhenSwitchedOff(this);
        setMinimumHeight(fontMetrics().height() + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        PaintStatusPanel(this, p);
    }
};

} // namespace

TMainPopups::TMainPopups(TFrmMain* Form, TMainActions* Actions, TMainCommands* Commands, TLayoutMouse* Mouse)
    : QObject(Commands), FForm(Form), FActions(Actions), FCommands(Commands), FMouse(Mouse)
{
    FPnStatus = new TStatusPanel(Form->statusBar());
    // The caption is a callback, so a screen reader gets the text of the moment: the hint while
    // there is one, else the default text.
    SetAccessibleCaption(FPnStatus, QStringLiteral("Statuszeile"),
                         [] { return StatusHint.isEmpty() ? StatusText : StatusHint; });
    Form->statusBar()->insertWidget(0, FPnStatus, 1);
    StatusPanel = FPnStatus;

    Actions->HandleItem(QStringLiteral("MIEigenDefault"), [this] { FCommands->DoEigenschaften(-1); });
    Actions->HandleItem(QStringLiteral("PMNeueFLinineH"), [this] { NewGuideLine(0); });
    Actions->HandleItem(QStringLiteral("PMNeueFLinieV"), [this] { NewGuideLine(90); });
    Actions->HandleItem(QStringLiteral("PMNeueFLinie45"), [this] { NewGuideLine(45); });
    // The angle is passed as -45, the same direction as the 315 in the action's name.
    Actions->HandleItem(QStringLiteral("PMNeueFLinie315"), [this] { NewGuideLine(-45); });

    connect(Actions->PMFeld(), &QMenu::aboutToShow, this, [this] { PrepareFieldMenu(); });
    connect(Actions->PMBlatt(), &QMenu::aboutToShow, this, [this] { PrepareSheetMenu(); });
    // The pages of the field's dialog, each opening the dialog at its page.
    if (QMenu* seiten = Actions->PMFeld()->findChild<QMenu*>(QStringLiteral("MIEigenschaften")))
        connect(seiten, &QMenu::triggered, this, [this](QAction* Item) {
            // The default entry already has its own handler above, which passes -1 for no
            // particular page. Without this test one click on it would open the dialog twice. The
            // other entries carry their page number as action data.
            if (Item != FActions->Item(QStringLiteral("MIEigenDefault")))
                FCommands->DoEigenschaften(Item->data().toInt());
        });

    // No sheet chosen yet: the work area asks for a click, and the click starts a new layout.
    TLayoutWindow* lw = Form->LayoutWindow();
    FPaint = lw->OnPaint;
    lw->OnPaint = [this, malen = FPaint](TObject* Sender) {
        // While printing, neither the wrapped painting nor the prompt runs.
        if (AnsichtFlags.Printing)
            return;
        // The former callback paints first, so that the prompt lies on top of the sheet instead of
        // under it.
        if (malen)
            malen(Sender);
        if (FForm->Layout() && FForm->Layout()->IsDefault())
            PaintEmptySheet();
    };
    // One filter for the application's status texts and the work area's clicks.
    qApp->installEventFilter(this);
}

// The form and its layout window must still exist here. The paint callback captures this object,
// so it has to be put back before the object goes, and the global panel pointer is cleared only if
// it still points to this panel.
TMainPopups::~TMainPopups()
{
    qApp->removeEventFilter(this);
    FForm->LayoutWindow()->OnPaint = FPaint;
    if (StatusPanel == FPnStatus)
        StatusPanel = nullptr;
}

// Turns an action's raw tip into the status text. An empty tip gives an empty hint, which brings
// the default text back. The path test comes first, so a tip with a slash counts as a layout file
// even if it also contains "Max:".
QString TMainPopups::HintText(const QString& Tip)
{
    if (Tip.isEmpty())
        return QString();
    // The recent-file entries carry their paths.
    if (Tip.contains(u'/') || Tip.contains(u'\\'))
        return QStringLiteral("Layout laden: ") + Tip;
    // The tip only marks the record counter; the numbers are read afresh from the mail merge data,
    // with the total added while a filter is in use.
    if (Tip.contains(QLatin1String("Max:"))) {
        const TSeriendruckInfo& sd = SeriendruckInfo();
        return sd.UseFilter() ? QString::asprintf("Anzahl der gefilterten Datensätze: %d [Gesamt: %d]",
                                                  sd.FilteredCount(), sd.RecordCount())
                              : QString::asprintf("Anzahl der gesamt Datensätze: %d", sd.FilteredCount());
    }
    return QStringLiteral("Aktion: ") + Tip;
}

bool TMainPopups::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::StatusTip) {
        auto* w = qobject_cast<QWidget*>(Watched);
        // A popup menu is a window of its own, so its tips are let in by type. Tips from other
        // windows, such as dialogs, go on unhandled.
        if (!w || (w->window() != FForm && !qobject_cast<QMenu*>(w)))
            return false;
        const QString tip = static_cast<QStatusTipEvent*>(Event)->tip();
        SetStatusHint(HintText(tip));
        // The central data module has its word on hints over the window itself.
        if (TDMZentral* dm = DMZentral(); dm && Watched == FForm)
            dm->ApplicationEvents1Hint(tip, QApplication::widgetAt(QCursor::pos()));
        // Swallowing the event keeps Qt's main window from showing the same tip in the status bar
        // as a temporary message, which would hide the panel.
        return true;
    }
    if (Watched == FForm->LayoutWindow()->Preview() && Event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton && FForm->Layout() &&
        FForm->Layout()->IsDefault())
        // After the click has ended: the sheet dialog is modal.
        QTimer::singleShot(0, this, [this] { FActions->Execute(QStringLiteral("AcDateiNeu")); });
    // The mouse release is passed on as well, so the preview still gets to finish its own click
    // handling.
    return false;
}

// Tries sizes from the largest downwards in steps of one point and takes the first that fits in
// width, height and line count. From 24 it tries 24 to 5; if none fits, it returns 4 points
// without a further check. Measuring against the device keeps the metrics equal to those used for
// drawing.
QFont FitHintFont(QFont Font, const QRect& Area, const QString& Text, qreal LargestPoints, const QPaintDevice* Device,
                  int MaxLines)
{
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    for (qreal points = LargestPoints; points > 4; points -= 1) {
        Font.setPointSizeF(points);
        const QFontMetrics metrics(Font, Device);
        const QRect needed = metrics.boundingRect(Area, flags, Text);
        // Rounds to the nearest whole line: with a line spacing of 20, a height of 58 gives (58 +
        // 10) / 20 = 3 lines.
        const int lines = (needed.height() + metrics.lineSpacing() / 2) / std::max(1, metrics.lineSpacing());
        if (needed.width() <= Area.width() && needed.height() <= Area.height() && lines <= MaxLines)
            return Font;
    }
    Font.setPointSizeF(4);
    return Font;
}

void TMainPopups::PaintEmptySheet()
{
    TLayoutWindow* lw = FForm->LayoutWindow();
    QPainter* canvas = lw->LayoutCanvas();
    if (!canvas)
        return;
    const TRect r = lw->Preview()->SheetRect();
    // The label the default layout shows on the sheet, in the work area's pixels.
    QRect label;
    if (TTGALayout* layout = FForm->Layout())
        for (const TLayoutBereich* b : {layout->LayoutEtikett1(), layout->LayoutEtikett2()})
            if (b) {
                const TGPRectF& p = b->PaintRect();
                // The aligned rectangle rounds outwards, so a pixel the label covers only in part
                // still counts as taken. Uniting the rectangles leaves one block for both label
                // kinds.
                label |= lw->Preview()->SheetTransform().mapRect(QRectF(p.X, p.Y, p.Width, p.Height)).toAlignedRect();
            }
    PaintSheetHint(*canvas, QRect(r.Left, r.Top, r.Width(), r.Height()), lw->Preview()->font(), lw->logicalDpiY(), label);
}

// Finds the space for the prompt. For a sheet of 400 by 600 at the origin with a label over rows 0
// to 199, the band below is 400 high and the one above 0. Margins of 20 and 30 then leave 360 by
// 340. Bands of equal height go to the lower one, and without a label the whole sheet is free.
QRect SheetHintArea(const QRect& Sheet, const QRect& Label)
{
    const int mx = Sheet.width() / 20, my = Sheet.height() / 20;
    QRect free = Sheet;
    const QRect taken = Label.intersected(Sheet);
    if (!taken.isEmpty()) {
        // The larger of the bands below and above the label, across the sheet's width.
        const QRect below(Sheet.left(), taken.bottom() + 1, Sheet.width(), Sheet.bottom() - taken.bottom());
        const QRect above(Sheet.left(), Sheet.top(), Sheet.width(), taken.top() - Sheet.top());
        free = below.height() >= above.height() ? below : above;
    }
    // The vertical margin is capped at an eighth of the band, so a low band keeps room for text:
    // at 80 high it is 10 instead of 30.
    return free.adjusted(mx, std::min(my, free.height() / 8), -mx, -std::min(my, free.height() / 8));
}

// Sheet and label are in device pixels, hence the reset transform. Save and restore bracket all
// changes, so the caller's painter state comes back unchanged.
void PaintSheetHint(QPainter& Canvas, const QRect& Sheet, QFont Font, int ScreenDpi, const QRect& Label)
{
    Canvas.save();
    Canvas.resetTransform();
    // The whole sheet: the layout's painting leaves its clip on the label it drew last.
    Canvas.setClipRect(Sheet, Qt::ReplaceClip);
    // A font of its own: what the layout's painting left in the painter (stretch, spacing) stays out.
    Font.setBold(true);
    Font.setItalic(true);
    Canvas.setPen(QColor(0x80, 0x80, 0x80));
    // Inside the sheet with a margin, wrapped and made smaller until it fits.
    const QRect area = SheetHintArea(Sheet, Label);
    const QString hint = SheetHintText();
    // The starting size grows with the screen resolution: 24 points at 96 dpi, 36 at 144.
    Canvas.setFont(FitHintFont(Font, area, hint, 24.0 * ScreenDpi / 96.0, Canvas.device()));
    Canvas.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, hint);
    Canvas.restore();
}

QString SheetHintText() { return QStringLiteral("Klicken Sie auf diese Fläche, um ein Etikettenblatt auszuwählen."); }

void TMainPopups::PrepareFieldMenu()
{
    TMainActions& a = *FActions;
    // May be null, when no kind belongs to the current field; the kind's own entries then stay
    // hidden.
    const TFieldKind* kind = FieldKindOf(AktFeld);
    // Each kind's own entries show for its fields only.
    const TFieldPopupItem item = [&a](const QString& Name) {
        QAction* entry = a.Item(Name);
        return entry ? entry : a.PMFeld()->findChild<QAction*>(Name);
    };
    // Everything is hidden first, since the menu still has the state of its last opening. The
    // kind's callback below then decides about its own entries, so this order must stay.
    for (const TFieldKind* k : FieldKinds())
        for (const QString& n : k->PopupItems)
            if (QAction* entry = item(n))
                entry->setVisible(false);
    if (kind && kind->PreparePopup)
        kind->PreparePopup(item, AktFeld);
    TTGALayout* layout = FForm->Layout();
    const bool seriendruck = layout && layout->DruckArt() == daSeriendruck;
    // Conversions are offered only for the current field's kind and only while the layout prints
    // as mail merge.
    for (const TFieldKind* k : FieldKinds())
        for (const TFieldConversion& c : k->Conversions)
            if (QAction* entry = a.Item(c.PopupItem))
                entry->setVisible(k == kind && seriendruck);
    // Moving a field to label 1 or 2 makes sense only when the layout has more than one label
    // kind.
    const bool zweiArten = layout && layout->AnzahlEtiketten() > 1;
    a.Item(QStringLiteral("PUPosEtikett1"))->setVisible(zweiArten);
    a.Item(QStringLiteral("PUPosEtikett2"))->setVisible(zweiArten);
    // The picture dialog's entry shows for the kinds whose picture it edits.
    a.Item(QStringLiteral("MIBildEigenschaften"))->setVisible(kind && kind->Picture.Source);
    if (kind && kind->FillPageMenu)
        if (QMenu* seiten = a.PMFeld()->findChild<QMenu*>(QStringLiteral("MIEigenschaften")))
            kind->FillPageMenu(seiten, AktFeld);
}

void TMainPopups::PrepareSheetMenu()
{
    TMainActions& a = *FActions;
    a.Item(QStringLiteral("PMLayoutBereich"))->setVisible(AktBereich != nullptr && !FMouse->Komplett);
    bool inside = false;
    if (AktBereich && !FMouse->Komplett) {
        // The last mouse position is tested against the area's painted rectangle, edges included:
        // with X 10 and width 50, both 10 and 60 are inside.
        const TGPRectF r = AktBereich->PaintRect();
        const float x = float(FMouse->LastMouseX()), y = float(FMouse->LastMouseY());
        inside = x >= r.X && x <= r.X + r.Width && y >= r.Y && y <= r.Y + r.Height;
    }
    a.Item(QStringLiteral("PMEditPasteBild"))->setVisible(inside);
    TFuehrungslinien* linien = AktFLinien();
    // New guide lines are offered only while guide lines are visible, so a new one can be seen at
    // once.
    const bool neueLinien = inside && linien && linien->Sichtbar;
    for (const char* n : {"PMNeueFLinineH", "PMNeueFLinieV", "PMNeueFLinie45", "PMNeueFLinie315"})
        a.Item(QString::fromLatin1(n))->setVisible(neueLinien);
}

// Creates the line at the last mouse position. It does nothing without a guide line set or a
// current page, whose ID the undo entry needs.
void TMainPopups::NewGuideLine(float Winkel)
{
    TFuehrungslinien* linien = AktFLinien();
    if (!linien || !AktSeite)
        return;
    // Read before the new line is created, so that the undo entry holds the line that was current
    // until then; -1 means there was none.
    const int32_t alteID = linien->AktLinie() ? linien->AktLinie()->ID() : -1;
    TFuehrungslinie* linie =
        linien->CreateNewLine(float(FMouse->LastMouseX()), float(FMouse->LastMouseY()), Winkel);
    if (GlobalUndoRedo)
        GlobalUndoRedo->AddUndoGuidelineNew(AktSeite->SeitenID(), alteID, linie, true);
    LayoutModified = true;
    FCommands->UpdateGuideLineActions();
    FForm->LayoutWindow()->LayoutUpdate();
}
