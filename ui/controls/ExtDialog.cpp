/*
 * Builds and runs modal message windows, either as framed dialogs or as speech balloons attached
 * to a control, plus a small prompt-and-edit form. A dialog object holds the settings; each
 * showing builds a fresh window from them, places it, runs it modally and throws it away, and the
 * check box state is copied back into the settings first. BuildInto does the whole layout in
 * pixels and leaves the text, its rectangle and the bevel rectangle in the window, whose paint
 * code draws them later. The window therefore depends on its dialog object for as long as it is
 * shown. The text form is put together in a fixed order (prompt, edit, buttons), because each step
 * is placed from the one before.
 */
#include "ui/controls/ExtDialog.h"

#include "foundation/settings/UiHooks.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/MyButtonControls.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

// Program-wide sound switch. RunWindow asks it for dialogs with ModulSound set; the others go by
// their own Sound.
bool ExtDlgSound = true;

namespace {

// Gives the full screen area, which BuildInto halves for the wrap width. Without any screen a 1024
// x 768 area stands in, so callers need no null check.
QRect ScreenOf(const QWidget* Widget)
{
    QScreen* screen = Widget && Widget->screen() ? Widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Unlike ScreenOf this leaves out the space kept by task bars, since it decides whether a window
// still fits beside a point or control.
QRect WorkAreaOfMainForm()
{
    QWidget* main = MainForm();
    QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Draws Image fitted into Rect with its aspect ratio kept, centred.
void DrawFitted(QPainter& Canvas, const QImage& Image, const QRect& Rect)
{
    if (Image.isNull() || Rect.isEmpty())
        return;
    // A 100 x 50 image in a 32 x 32 rectangle becomes 32 x 16 and is drawn 8 pixels down.
    const QSize size = Image.size().scaled(Rect.size(), Qt::KeepAspectRatio);
    const QRect target(Rect.x() + (Rect.width() - size.width()) / 2, Rect.y() + (Rect.height() - size.height()) / 2,
                       size.width(), size.height());
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    Canvas.drawImage(target, Image);
}

// The pattern is shown with its lines ended by a line break; old texts break lines with CR.
QString JoinLines(const QStringList& Lines)
{
    QString text;
    for (const QString& line : Lines)
        text += line + u'\n';
    return text;
}

QString ShownText(QString Text)
{
    // CR LF has to be replaced before the single CR; the other way round each CR LF would turn
    // into two line breaks.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Only one break goes, the one JoinLines puts after the last line. Blank lines placed at the
    // end of the text on purpose stay and count in the measured height.
    if (Text.endsWith(u'\n'))
        Text.chop(1);
    return Text;
}

} // namespace

// ---------------------------------------------------------------- buttons

int32_t TBtnSystemSet::Count() const
{
    int32_t count = 0;
    // Each round clears the lowest set bit, so the loop runs once per button in the set: 1010
    // becomes 1000, then 0, which counts 2.
    for (uint8_t bits = FBits; bits; bits &= uint8_t(bits - 1))
        ++count;
    return count;
}

void TExtDlgButton::Assign(const TExtDlgButton& Source)
{
    Caption = Source.Caption;
    DefaultImages = Source.DefaultImages;
    EnabledIndex = Source.EnabledIndex;
    DisabledIndex = Source.DisabledIndex;
    Kind = Source.Kind;
}

TExtDlgButton* TExtDlgButtons::Add()
{
    // The items live on the heap, so a pointer handed out here stays good while the list grows. It
    // ends when the item is deleted or the list is assigned to.
    FItems.push_back(std::make_unique<TExtDlgButton>());
    return FItems.back().get();
}

void TExtDlgButtons::Delete(int32_t Index)
{
    // An index out of range is ignored.
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

void TExtDlgButtons::Assign(const TExtDlgButtons& Source)
{
    // The old items are destroyed first, so pointers to them end here, and Source has to be a
    // different list. The new items are copies owned by this list.
    FItems.clear();
    for (const auto& item : Source.FItems)
        Add()->Assign(*item);
}

// ---------------------------------------------------------------- window

TExtDlgWindow::TExtDlgWindow(TExtDialog* Parent, QWidget* Owner) : QDialog(Owner), FParent(Parent) {}

TImgButton* TExtDlgWindow::DefaultButton() const
{
    for (TImgButton* button : FButtons)
        if (button->Default())
            return button;
    return nullptr;
}

// Clicks the first usable cancel button and tells whether there was one. The test is isHidden, not
// isVisible, so a button counts unless it was itself hidden, even while its window is not on
// screen.
bool PressCancelButton(QWidget* Window)
{
    for (TImgButton* button : Window->findChildren<TImgButton*>())
        if (button->Cancel() && !button->isHidden() && button->isEnabled()) {
            button->click();
            return true;
        }
    return false;
}

// Shared Escape handling for both window kinds. True means the key is used up; false leaves it to
// the caller, which passes it to QDialog. Escape with a modifier is not handled here.
bool DialogEscape(QDialog* Dialog, const QKeyEvent* Event)
{
    if (Event->key() != Qt::Key_Escape || Event->modifiers() != Qt::NoModifier)
        return false;
    // A cancel button decides the result itself through its click. Without one the dialog still
    // closes, with mrCancel.
    if (!PressCancelButton(Dialog))
        Dialog->done(mrCancel);
    return true;
}

void TExtDlgWindow::keyPressEvent(QKeyEvent* Event)
{
    // QDialog would answer Escape with a plain reject, so the cancel button has to get its chance
    // first.
    if (!DialogEscape(this, Event))
        QDialog::keyPressEvent(Event);
}

void TExtDlgWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The balloon fills the whole window area, so it must be painted before the bevel and the
    // text.
    if (FBalloon)
        PaintBalloon(painter);
    const TExtDialog& d = *FParent;
    if (d.Bevel != TBevelSize::bsNone) {
        // The forms use the bottom line: one line above the buttons.
        const QRect r = property("BevelRect").toRect();
        const QColor dark = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        // The two colours are swapped between lowered and raised: a lowered line is dark with a
        // light line under it, a raised one the reverse.
        const QColor first = d.BevelStyle == bsLowered ? dark : light;
        const QColor second = d.BevelStyle == bsLowered ? light : dark;
        auto hline = [&](int y) {
            painter.setPen(first);
            painter.drawLine(r.left(), y, r.right(), y);
            painter.setPen(second);
            painter.drawLine(r.left(), y + 1, r.right(), y + 1);
        };
        switch (d.BevelShape) {
        // hline uses y and y + 1, so starting at bottom - 1 keeps both lines inside the rectangle.
        case bsBottomLine: hline(r.bottom() - 1); break;
        case bsTopLine: hline(r.top()); break;
        case bsSpacer: break;
        default:
            painter.setPen(first);
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence
            // the shrinking by one. Shapes without a case of their own get this single-colour
            // frame.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            break;
        }
    }
    QFont font = d.Font();
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    int flags = Qt::TextWordWrap | Qt::AlignTop | Qt::TextDontClip;
    flags |= d.Alignment == taCenter    ? Qt::AlignHCenter
        : d.Alignment == taRightJustify ? Qt::AlignRight
                                        : Qt::AlignLeft;
    // This has to match the flag BuildInto measures with; otherwise an & would be counted but not
    // shown, or the reverse, and lines could break elsewhere than planned.
    if (d.ShowAccelChar)
        flags |= Qt::TextShowMnemonic;
    painter.drawText(FInfoRect, flags, FText);
}

// Draws body, stem and title. Ten pixels of the window's height are kept for the stem: at the
// bottom when the balloon sits above its control, at the top when below. FPopAbove and FStemPos
// must be set before the first paint.
void TExtDlgWindow::PaintBalloon(QPainter& Canvas)
{
    const int w = width();
    const int h = height();
    const QRect body = FPopAbove ? QRect(0, 0, w, h - 10) : QRect(0, 10, w, h - 10);
    const int stemX = FStemPos.x();
    const int near = qRound(0.4 * body.width());
    // The stem leans according to where it meets the body. With a body 200 wide, near is 80: a
    // stem left of x = 80 gets its tip at the left, one right of 119 at the right, and those
    // between point straight.
    const int wall = stemX < body.left() + near ? 0 : stemX > body.right() - near ? 2 : 1; // left, centre, right
    QPainterPath outline;
    outline.addRoundedRect(QRectF(body).adjusted(0, 0, -1, -1), 4, 4);
    const int bandTop = FPopAbove ? h - 11 : 0;
    const int bandHeight = FPopAbove ? 11 : 10;
    // For a balloon above its control the box starts at h - 11, which is the lower edge of the
    // body's outline, so the triangle's base lies on that edge.
    const QRect box(stemX - 5, bandTop + (bandHeight - 10) / 2, 10, 10);
    QPolygon triangle;
    const int mid = box.left() + box.width() / 2;
    if (FPopAbove) {
        const QPoint tip = wall == 0 ? box.bottomLeft() : wall == 2 ? box.bottomRight() : QPoint(mid, box.bottom());
        triangle << box.topRight() << tip << box.topLeft();
    } else {
        const QPoint tip = wall == 0 ? box.topLeft() : wall == 2 ? box.topRight() : QPoint(mid, box.top());
        triangle << tip << box.bottomRight() << box.bottomLeft();
        if (wall == 2)
            triangle = QPolygon({box.topRight(), box.bottomRight(), box.bottomLeft()});
    }
    QPainterPath stem;
    stem.addPolygon(triangle);
    stem.closeSubpath();
    // Uniting the two shapes removes the line between them, so the border runs round body and stem
    // as one.
    outline = outline.united(stem);
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing);
    // The gradient is filled over the whole window but kept to the outline; the corners and the
    // space beside the stem stay transparent.
    Canvas.setClipPath(outline);
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(0xE3, 0xE4, 0xEF));
    Canvas.fillRect(rect(), gradient);
    // The pen lies half outside the path, so the clip must be off or the border would lose its
    // outer half.
    Canvas.setClipping(false);
    Canvas.setPen(QColor(0x76, 0x76, 0x76));
    Canvas.drawPath(outline);
    QFont bold = FParent->Font();
    bold.setBold(true);
    Canvas.setFont(bold);
    Canvas.setPen(QColor(0x57, 0x57, 0x57));
    Canvas.drawText(body.adjusted(8, 4, -8, -4), Qt::AlignLeft | Qt::AlignTop, FParent->Title);
    Canvas.restore();
}

// ---------------------------------------------------------------- dialog

TExtDialog::TExtDialog(QWidget* Owner) : FOwner(Owner), FDlgButtons(std::make_unique<TExtDlgButtons>(this))
{
    // Arial 9 is what remains when the owner is not a window of its own, because the two calls
    // below then return without changing anything.
    FFont = QFont(QStringLiteral("Arial"));
    FFont.setPointSize(9);
    FBtnFont = FFont;
    ApplyParentFont(true);
    ApplyBtnParentFont(true);
}

TExtDialog::~TExtDialog()
{
    if (FDlgForm)
        FDlgForm->done(mrCancel);
}

namespace {
// A child widget as owner gives null here, so it neither lends its font nor becomes the window's
// parent.
QWidget* OwnerForm(QWidget* Owner) { return Owner && Owner->isWindow() ? Owner : nullptr; }
} // namespace

// Setting a font explicitly ends the use of the owner's font.
void TExtDialog::ApplyFont(const QFont& Value)
{
    FFont = Value;
    FParentFont = false;
}

void TExtDialog::ApplyBtnFont(const QFont& Value)
{
    FBtnFont = Value;
    FBtnParentFont = false;
}

void TExtDialog::ApplyParentFont(bool Value)
{
    // Turning this on copies the owner form's font at that moment; later changes of the form's
    // font are not followed. Turning it off keeps the current font. Without an owner form the call
    // has no effect and the flag stays as it was.
    QWidget* form = OwnerForm(FOwner);
    if (!form || Value == FParentFont)
        return;
    if (Value)
        FFont = form->font();
    FParentFont = Value;
}

void TExtDialog::ApplyBtnParentFont(bool Value)
{
    QWidget* form = OwnerForm(FOwner);
    if (!form || Value == FBtnParentFont)
        return;
    if (Value)
        FBtnFont = form->font();
    FBtnParentFont = Value;
}

void TExtDialog::ApplyBtnSystem(TBtnSystemSet Value)
{
    // A dialog needs at least one button, so an empty set becomes OK unless own buttons exist.
    // During loading the set is left alone, as the own buttons may still follow.
    if (Value.Empty() && FDlgButtons->Count() == 0 && !FLoading)
        Value = TBtnSystemSet{mbOK};
    FBtnSystem = Value;
    // The default is a position among the buttons, so a smaller set can leave it beyond the end.
    // With default 3 and one button left it becomes 1; it does not drop below 1.
    if (FBtnDefault > ButtonCount() && !FLoading)
        FBtnDefault = std::max(ButtonCount(), 1);
}

void TExtDialog::ApplyBtnDefault(int32_t Value)
{
    // Positions count from 1. Values of zero or less mean the first button, and values too high
    // mean the last, except during loading, when the count is not final.
    if (Value <= 0)
        Value = 1;
    else if (Value > ButtonCount() && !FLoading)
        Value = std::max(ButtonCount(), 1);
    FBtnDefault = Value;
}

TExtDlgButton* TExtDialog::AddButton(const QString& ACaption, bool ADefaultImages, int32_t AEnabledIndex,
                                     int32_t ADisabledIndex)
{
    // The item belongs to FDlgButtons; the caller may change it through the returned pointer but
    // must not delete it.
    TExtDlgButton* item = FDlgButtons->Add();
    item->Caption = ACaption;
    item->DefaultImages = ADefaultImages;
    item->EnabledIndex = AEnabledIndex;
    item->DisabledIndex = ADisabledIndex;
    item->Kind = bkCustom;
    return item;
}

QString TExtDialog::TypeCaption(TMsgDlgType Type)
{
    // Titles for dialogs that set none of their own; BuildInto uses them for the window title.
    switch (Type) {
    case mtWarning: return QStringLiteral("Warnung!");
    case mtError: return QStringLiteral("Fehler!");
    case mtInformation: return QStringLiteral("Hinweis:");
    case mtConfirmation: return QStringLiteral("Bestätigung:");
    default: return QStringLiteral("Information:");
    }
}

QString TExtDialog::FormatInfo(const QVariantList& Args) const { return Format(JoinLines(Info), Args); }

// Info is taken as it stands, without formatting, so a percent sign is plain text here. An X of -1
// keeps the placement chosen by Position.
int32_t TExtDialog::Execute() { return ShowDialogAt(JoinLines(Info), -1, -1, 0); }

int32_t TExtDialog::ExecuteParams(const QVariantList& Args) { return ExecuteParams(-1, -1, Args, 0); }

int32_t TExtDialog::ExecuteParams(int32_t X, int32_t Y, const QVariantList& Args, int32_t OffsetY)
{
    const QString text = FormatInfo(Args); // a mismatch raises before any window exists
    return ShowDialogAt(text, X, Y, OffsetY);
}

int32_t TExtDialog::ShowBalloon(QWidget* Control, int32_t Offset)
{
    // The returned value is the window's modal result, as with Execute; the call blocks until the
    // balloon is closed.
    return RunWindow(BuildBalloon(JoinLines(Info), Control, Offset));
}

int32_t TExtDialog::ShowBalloon(QWidget* Control, int32_t Offset, const QVariantList& Args)
{
    const QString text = FormatInfo(Args);
    return RunWindow(BuildBalloon(text, Control, Offset));
}

void TExtDialog::BringToFront()
{
    if (FDlgForm) {
        FDlgForm->raise();
        FDlgForm->activateWindow();
    }
}

// Shows the window beside a point in screen coordinates. A negative X means no point was given: Y
// and OffsetY are then ignored and the place from BuildWindow stays.
int32_t TExtDialog::ShowDialogAt(const QString& Text, int32_t X, int32_t Y, int32_t OffsetY)
{
    std::unique_ptr<TExtDlgWindow> window = BuildWindow(Text);
    if (X >= 0) {
        const QRect work = WorkAreaOfMainForm();
        window->winId(); // the frame is known once the window exists
        const int w = window->frameGeometry().width();
        const int h = window->frameGeometry().height();
        // The window goes right of the point if it fits, else left of it. With the work area
        // ending at 1920, X = 1800 and a width of 300, left becomes 1800 - 300 - 4 = 1496.
        const int left = X + w > work.right() + 1 ? X - w - 4 : X + 4;
        // Below the point if it fits, else above. OffsetY counts only in the second case and lifts
        // the window clear of what stands at the point: Y = 900, height 200, OffsetY 20 and a work
        // area ending at 1040 give 676.
        const int top = Y + h + 4 > work.bottom() + 1 ? Y - OffsetY - h - 4 : Y + 4;
        window->move(left, top);
    }
    return RunWindow(std::move(window));
}

// Takes over the window, runs it modally and destroys it on return. FDlgForm points to it only in
// between, which is what BringToFront relies on.
int32_t TExtDialog::RunWindow(std::unique_ptr<TExtDlgWindow> Window)
{
    FDlgForm = Window.get();
    // A guard, so that the pointer is also cleared when an exception leaves the modal loop.
    const auto cleanUp = qScopeGuard([this] { FDlgForm = nullptr; });
    if (AutoClose > 0) {
        // AutoClose is in seconds, and zero or less means no limit. The timer is a child of the
        // window, so a window closed earlier takes the timer with it. It starts now but fires from
        // the event loop inside exec.
        auto* timer = new QTimer(Window.get());
        timer->setSingleShot(true);
        timer->setInterval(AutoClose * 1000);
        TExtDlgWindow* w = Window.get();
        QObject::connect(timer, &QTimer::timeout, w, [w] { w->done(mrCancel); });
        timer->start();
    }
    // ModulSound picks which switch counts: the program-wide one when set, the dialog's own when
    // not.
    if ((ModulSound && ExtDlgSound) || (!ModulSound && Sound)) {
        switch (DialogType) {
        case mtWarning: MessageBeep(MB_ICONEXCLAMATION); break;
        case mtError: MessageBeep(MB_ICONHAND); break;
        case mtInformation: MessageBeep(MB_ICONASTERISK); break;
        case mtConfirmation: MessageBeep(MB_ICONQUESTION); break;
        default: MessageBeep(0xFFFFFFFF); break;
        }
    }
    const int32_t result = Window->exec();
    // Must come before the window is destroyed, since the state is read from its check box.
    EndShowing(*Window);
    return result;
}

// The state is taken over whatever button closed the window, so cancelling keeps a changed check
// mark too. Without a check box CheckBoxChecked is left alone.
void TExtDialog::EndShowing(const TExtDlgWindow& Window)
{
    if (Window.FCheckBox)
        CheckBoxChecked = Window.FCheckBox->Checked();
}

TExtDlgSymbSize TExtDialog::RealSymbolSize() const
{
    if (SymbolSize != ssAuto)
        return SymbolSize;
    // An explicit size wins; ssAuto goes by screen resolution: 96 gives 32 pixels, 120 and 144
    // give 48, 192 gives 64.
    return ScreenPPI >= 150 ? ss64x64 : ScreenPPI >= 120 ? ss48x48 : ss32x32;
}

namespace {
TMyImageList* SymbolList(TExtDlgSymbSize Size)
{
    TDMExtDlgSymbols* symbols = DMExtDlgSymbols();
    return Size == ss64x64 ? symbols->ExtDlgSymbols64
        : Size == ss48x48  ? symbols->ExtDlgSymbols48
                           : symbols->ExtDlgSymbols32;
}
} // namespace

// The order of the cases is the rule of precedence: own image, own index, the type's standard
// symbol, then Icon. BuildInto picks the box size in the same order, so change both together. Icon
// appears only with mtCustom.
void TExtDialog::PaintSymbol(QPainter& Canvas, const QRect& Rect) const
{
    if (NewStyle && !Symbol.isNull()) {
        DrawFitted(Canvas, Symbol, Rect);
    } else if (NewStyle && SymbolIndex >= 0) {
        SymbolList(RealSymbolSize())->Draw(Canvas, 0, 0, SymbolIndex, true);
    } else if (DialogType != mtCustom) {
        SymbolList(RealSymbolSize())->Draw(Canvas, 0, 0, StandardSymbolIndex(DialogType), true);
    } else if (!Icon.isNull()) {
        DrawFitted(Canvas, Icon, Rect);
    }
}

std::unique_ptr<TExtDlgWindow> TExtDialog::BuildWindow(const QString& Text)
{
    auto window = std::make_unique<TExtDlgWindow>(this, OwnerForm(FOwner) ? FOwner : nullptr);
    // The content fixes the window's size, and centring needs that size, so this comes before any
    // placement.
    BuildInto(window.get(), Text);
    // Placement after Position; the parent-centred kind follows the owner form of the dialog.
    if (Position == poParentCenter) {
        // Here a child widget as owner does count, through the window it lies in; the main form
        // steps in when there is no owner.
        QWidget* owner = FOwner ? FOwner->window() : MainForm();
        if (!owner)
            owner = MainForm();
        if (owner)
            window->move(owner->x() + (owner->width() - window->width()) / 2,
                         owner->y() + (owner->height() - window->height()) / 2);
        else
            PositionForm(window.get(), poScreenCenter);
    } else {
        PositionForm(window.get(), Position);
    }
    return window;
}

// Pure geometry in screen coordinates: chooses the side of the control and returns the window's
// place and the stem's point relative to the window. The window is centred on the control,
// whatever the stem's offset.
TBalloonPlace PlaceMessageBalloon(const QRect& ControlRect, QSize Size, int32_t Offset, const QRect& WorkArea)
{
    TBalloonPlace place;
    // A positive offset counts from the control's left edge, a negative one from its right edge,
    // and zero takes the middle. For a control at 100 with width 80, the offsets 10, -10 and 0
    // give 110, 170 and 140.
    int stemX = Offset > 0 ? ControlRect.left() + Offset
        : Offset < 0       ? ControlRect.left() + ControlRect.width() + Offset
                           : ControlRect.left() + ControlRect.width() / 2;
    int stemY = ControlRect.top() + ControlRect.height() + 4;
    int top;
    // The balloon flips above when it would pass the lower edge. Control top 980, height 20,
    // balloon height 100, work area ending at 1040: stemY is 1004 and 1108 is too low, so stemY
    // becomes 976, four pixels above the control, and top 876.
    if (stemY + Size.height() + 4 > WorkArea.top() + WorkArea.height()) {
        place.PopAbove = true;
        stemY = stemY - ControlRect.height() - 8;
        top = stemY - Size.height();
    } else {
        top = stemY;
    }
    const int x = ControlRect.left() + ControlRect.width() / 2 - Size.width() / 2;
    const int left = x + Size.width() > WorkArea.left() + WorkArea.width() ? x - Size.width() - 4 : x;
    place.Window = QRect(QPoint(left, top), Size);
    place.Stem = QPoint(stemX - left, stemY - top);
    return place;
}

std::unique_ptr<TExtDlgWindow> TExtDialog::BuildBalloon(const QString& Text, QWidget* Control, int32_t Offset)
{
    auto window = std::make_unique<TExtDlgWindow>(this, OwnerForm(FOwner) ? FOwner : nullptr);
    // Must be set before BuildInto, which chooses window flags, title band and total height by it.
    window->FBalloon = true;
    BuildInto(window.get(), Text);
    // Without a control there is nothing to point at, so the window is returned unplaced and with
    // the stem settings it was created with.
    if (!Control)
        return window;
    const QRect controlRect(Control->mapToGlobal(QPoint(0, 0)), Control->size());
    const TBalloonPlace place = PlaceMessageBalloon(controlRect, window->size(), Offset, WorkAreaOfMainForm());
    window->FPopAbove = place.PopAbove;
    window->FStemPos = place.Stem;
    if (place.PopAbove) {
        // The stem band moves to the bottom: everything inside moves up by it.
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->move(child->x(), child->y() - 11);
        // Text and bevel are painted, not child widgets, so the loop above does not reach them and
        // they are moved here.
        window->FInfoRect.translate(0, -11);
        window->setProperty("BevelRect", window->property("BevelRect").toRect().translated(0, -11));
    }
    window->move(place.Window.topLeft());
    return window;
}

// Lays out the window in one pass from top to bottom: symbol, text, check box, buttons, then the
// final size. Child widgets are owned by the window. textLeft to textBottom first describe the
// text at the origin and are shifted as the surroundings become known.
void TExtDialog::BuildInto(TExtDlgWindow* Window, const QString& Text)
{
    TExtDlgWindow& w = *Window;
    const bool balloon = w.FBalloon;
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (balloon) {
        flags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
        // Needed for the space outside the balloon's outline to show what lies behind it.
        w.setAttribute(Qt::WA_TranslucentBackground);
    }
    w.setWindowFlags(flags);
    w.setWindowTitle(Title.isEmpty() ? TypeCaption(DialogType) : Title);
    w.setFont(FFont);
    // The same string is measured below and painted later, so the line breaks must be settled
    // here.
    w.FText = ShownText(Text);
    // The text is painted, not a label: a screen reader reads it as the window's description.
    w.setAccessibleDescription(w.FText);
    // The band holds the 10 pixels of stem, 4 of margin and the title line. With a font height of
    // 14 it is 29, and the title takes y = 14 to 27.
    if (balloon)
        w.FTitleBand = QFontMetrics(FFont).height() + 15;
    if (HelpContext != 0)
        w.setProperty("HelpContext", HelpContext);

    // Symbol
    QSize symbolSize;
    // Symbol and SymbolIndex count only in the new style; otherwise the type's symbol or Icon
    // decides.
    const bool newStyleSymbol = NewStyle && (SymbolIndex >= 0 || !Symbol.isNull());
    if (newStyleSymbol || !Icon.isNull() || DialogType != mtCustom) {
        if (NewStyle && !Symbol.isNull())
            symbolSize = Symbol.size();
        else if ((NewStyle && SymbolIndex >= 0) || DialogType != mtCustom) {
            const int side = RealSymbolSize() == ss64x64 ? 64 : RealSymbolSize() == ss48x48 ? 48 : 32;
            symbolSize = QSize(side, side);
        } else {
            symbolSize = Icon.size();
        }
        auto* box = new TPaintBox(&w);
        // The paint callback reads the dialog's current settings through this, so the dialog
        // object must outlive the window.
        box->OnPaint = [this](QPainter& p, const QRect& r) { PaintSymbol(p, r); };
        w.FSymbolBox = box;
        w.FSymbolBox->setObjectName(QStringLiteral("PaintBox"));
        w.FSymbolBox->setGeometry(10, 0, symbolSize.width(), symbolSize.height());
    }
    const bool hasSymbol = w.FSymbolBox != nullptr;

    // Text size: word breaks at half the screen's width.
    const QFontMetrics fm(FFont);
    int textFlags = Qt::TextWordWrap;
    if (ShowAccelChar)
        textFlags |= Qt::TextShowMnemonic;
    // An empty text is given no size at all instead of the height of one line.
    const QRect measured = w.FText.isEmpty()
        ? QRect(0, 0, 0, 0)
        : fm.boundingRect(QRect(0, 0, ScreenOf(&w).width() / 2, 0), textFlags, w.FText);
    int textLeft = 0;
    int textTop = 0;
    int textRight = measured.width();
    int textBottom = measured.height() + w.FTitleBand;

    // Check box under the text.
    int boxHeight = 0;
    int boxWidth = 0;
    if (!CheckBoxCaption.isEmpty()) {
        w.FCheckBox = new TMyCheckBox(&w);
        w.FCheckBox->setFont(FFont);
        w.FCheckBox->setChecked(CheckBoxChecked);
        w.FCheckBox->SetCaption(CheckBoxCaption);
        // The & only marks the shortcut key and takes no room, so it is left out of the measured
        // width.
        boxWidth = fm.horizontalAdvance(QString(CheckBoxCaption).remove(u'&')) + 19;
        boxHeight = w.FCheckBox->sizeHint().height();
        w.FCheckBox->resize(boxWidth, boxHeight);
        textRight = std::max(textRight, boxWidth);
        textBottom += boxHeight + 8;
    }

    const int symbolHeight = symbolSize.height();
    const int contentHeight =
        hasSymbol ? std::max(symbolHeight + 16, textBottom - textTop + 10) : textBottom - textTop + 10;

    // Vertical placement: the lower of symbol and text is centred on the higher.
    int buttonBase;
    // A low text beside a high symbol: with symbol height 32, text height 16 and no title band,
    // the symbol stands at 8, the text runs from 16 to 32 and buttonBase is 48.
    if (hasSymbol && textBottom - textTop < symbolHeight) {
        const int symbolTop = w.FTitleBand + 8;
        w.FSymbolBox->move(10, symbolTop);
        const int height = textBottom - textTop;
        textTop = symbolTop + symbolHeight / 2 - height / 2;
        textBottom = textTop + height;
        buttonBase = symbolTop + symbolHeight + 8;
    } else {
        // A text at least as high as the symbol: for a height of 60 textTop is 10, textBottom
        // stays 60, a 32-pixel symbol stands at 19 and buttonBase is 72.
        textTop = w.FTitleBand + 10;
        if (hasSymbol)
            w.FSymbolBox->move(10, textTop + (textBottom - textTop) / 2 - symbolHeight / 2);
        buttonBase = textBottom + 12;
    }
    // With a 32-pixel symbol the text starts at 52, otherwise at 10.
    const int shift = hasSymbol ? 10 + symbolSize.width() + 10 : 10;
    textLeft += shift;
    textRight += shift;
    // The box goes right under the text (the text rectangle's top moved down while its bottom stayed).
    if (w.FCheckBox)
        w.FCheckBox->move((textLeft + textRight - boxWidth) / 2,
                          std::max(textBottom - boxHeight - 4, textTop + measured.height() + 4));

    // Buttons: standard ones first, then the own ones; one OK when there is none.
    w.setFont(FBtnFont);
    struct TNewButton {
        TImgButtonKind Kind;
        const TExtDlgButton* Item;
        // Counts the own buttons from 1 and is 0 for standard ones; it becomes the modal result of
        // an own button that has none.
        int32_t Position;
    };
    std::vector<TNewButton> wanted;
    // The table fixes the order on screen, from left to right, whatever order the set was written
    // in.
    static constexpr std::pair<TMsgDlgBtn, TImgButtonKind> StandardKinds[] = {
        {mbYes, bkYes},     {mbNo, bkNo},       {mbOK, bkOK},         {mbCancel, bkCancel},
        {mbAbort, bkAbort}, {mbRetry, bkRetry}, {mbIgnore, bkIgnore}, {mbAll, bkAll}};
    for (const auto& [btn, kind] : StandardKinds)
        if (FBtnSystem.Contains(btn))
            wanted.push_back({kind, nullptr, 0});
    for (int32_t i = 0; i < FDlgButtons->Count(); ++i)
        wanted.push_back({FDlgButtons->Items(i)->Kind, FDlgButtons->Items(i), i + 1});
    // ApplyBtnSystem lets an empty set pass while loading or while own buttons exist, so the
    // window makes sure of one button here.
    if (wanted.empty())
        wanted.push_back({bkOK, nullptr, 0});
    const bool noAndCancel = FBtnSystem.Contains(mbNo) && FBtnSystem.Contains(mbCancel);

    int rowHeight = 30;
    int widest = 0;
    int runningLeft = 15;
    const QFontMetrics bfm(FBtnFont);
    int index = 0;
    for (const TNewButton& nb : wanted) {
        // FBtnDefault counts in this order, standard buttons first: with Yes, No and one own
        // button, 3 is the own one.
        ++index;
        auto* button = new TImgButton(&w);
        button->setFont(FBtnFont);
        button->SetDefaultSize(NewStyle ? dsImages22 : dsImages18);
        if (nb.Kind != bkCustom) {
            button->SetKind(nb.Kind);
        } else {
            button->SetKind(bkCustom);
            button->SetDefault(false);
            button->SetCancel(false);
        }
        // Caption and images of an own item count only for bkCustom; with another kind the button
        // looks and answers like the standard one.
        if (nb.Item && nb.Kind == bkCustom) {
            button->SetCaption(nb.Item->Caption);
            button->SetImages(nb.Item->DefaultImages, EnabledImages, DisabledImages, nb.Item->EnabledIndex,
                              nb.Item->DisabledIndex);
            if (button->ModalResult() == 0)
                button->SetModalResult(nb.Position);
        }
        // With both No and Cancel present Escape must mean Cancel. No is created earlier, so
        // PressCancelButton could find it first if it kept the cancel role.
        if (nb.Kind == bkNo && noAndCancel)
            button->SetCancel(false);
        const bool isDefault = index == FBtnDefault;
        if (button->Default() != isDefault) {
            // Keep the kind's glyph when the default role moves to another button.
            if (nb.Kind != bkCustom)
                button->SetImages(true, nullptr, nullptr, nb.Kind - 1, nb.Kind - 1);
            button->SetDefault(isDefault);
        }
        if (isDefault)
            button->setFocus(Qt::OtherFocusReason);
        w.FButtons.append(button);
    }
    // Added after the numbered loop, so the help button takes no position and FBtnDefault cannot
    // select it.
    if (HelpContext != 0) {
        auto* help = new TImgButton(&w);
        help->setFont(FBtnFont);
        help->SetDefaultSize(NewStyle ? dsImages22 : dsImages18);
        help->SetKind(bkHelp);
        help->SetModalResult(0);
        w.FButtons.append(help);
    }
    // First pass: puts buttons side by side, 6 pixels apart, while widest and rowHeight grow.
    // Earlier buttons may therefore be smaller than later ones, which the passes below even out.
    const auto place = [&](TImgButton* button) {
        const int glyphW = button->GetImageWidth();
        const int height = std::max(button->GetImageHeight(), rowHeight);
        int width = glyphW != 0 ? glyphW + 8 : 4;
        if (BtnSize == bsDefaultSize) {
            width = std::max(75, BtnMinWidth);
        } else {
            // An 18-pixel glyph, spacing 4 and a caption of 40 pixels give 18 + 8 + 4 + 40 + 16 =
            // 86.
            width += button->Spacing() + bfm.horizontalAdvance(QString(button->Caption()).remove(u'&')) + 16;
            if (BtnSize == bsSameSize && width < widest)
                width = std::max(widest, BtnMinWidth);
        }
        widest = std::max(widest, width);
        rowHeight = std::max(rowHeight, height);
        button->setGeometry(runningLeft, buttonBase + 6, width, height);
        runningLeft += width + 6;
    };
    for (TImgButton* button : w.FButtons)
        place(button);
    // The common width is known only after the first pass. Widths of 70, 90 and 80 all become 90
    // (with BtnMinWidth no larger), at x = 15, 111 and 207.
    if (BtnSize == bsSameSize) {
        runningLeft = 15;
        const int width = std::max(widest, BtnMinWidth);
        for (TImgButton* button : w.FButtons) {
            button->setGeometry(runningLeft, buttonBase + 6, width, rowHeight);
            runningLeft += width + 6;
        }
    }
    for (TImgButton* button : w.FButtons)
        button->resize(button->width(), rowHeight);

    // Replaces the gap after the last button by the right margin: in that example 303 - 6 + 15 =
    // 312.
    const int buttonsRight = runningLeft - 6 + 15;
    // The text area is widened to the button row, so that centred or right-aligned text refers to
    // the full width.
    textRight = std::max(textRight, buttonsRight - 10);
    const int clientWidth = std::max(textRight + 10, buttonsRight);
    // With content 48 high this gives 89: the buttons start at 54, take 30 and leave 5 below them.
    const int clientHeight = std::max(55, contentHeight + 41);
    // A row narrower than the text is centred: buttonsRight 312 in a client width of 412 moves
    // each button by 50.
    if (buttonsRight < textRight)
        for (TImgButton* button : w.FButtons)
            button->move(button->x() + (clientWidth - buttonsRight) / 2, button->y());
    // QRect's corner points are inclusive, hence the - 1 on right and bottom.
    w.FInfoRect = QRect(QPoint(textLeft, textTop), QPoint(textRight - 1, textBottom - 1));
    if (Bevel != TBevelSize::bsNone) {
        QRect bevel;
        // Only bsAll with a symbol frames the whole upper part; otherwise the bevel encloses just
        // the text. Both rectangles end at buttonBase - 1, above the buttons.
        if (Bevel == TBevelSize::bsAll && hasSymbol)
            bevel = QRect(5, 5, clientWidth - 10, buttonBase - 5);
        else
            bevel = QRect(QPoint(textLeft - 5, textTop - 5), QPoint(textRight + 4, buttonBase - 1));
        w.setProperty("BevelRect", bevel);
    }
    // A balloon needs the stem band besides the body.
    w.setFixedSize(clientWidth, clientHeight + (balloon ? 11 : 0));
    w.setFont(FFont);
}

// ---------------------------------------------------------------- symbols

int32_t StandardSymbolIndex(TMsgDlgType Type)
{
    // These places must agree with the ones the TDMExtDlgSymbols constructor fills specially.
    // PaintSymbol does not ask for mtCustom, so it does not draw with -1.
    switch (Type) {
    case mtWarning: return 25;
    case mtError: return 8;
    case mtInformation: return 19;
    case mtConfirmation: return 45;
    default: return -1;
    }
}

TDMExtDlgSymbols::TDMExtDlgSymbols()
{
    // The desktop style's message symbols; the four standard places get their own, the others
    // take them in turn so that every index the forms use shows a symbol.
    static constexpr QStyle::StandardPixmap Cycle[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                                       QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion};
    QStyle* style = QApplication::style();
    for (int32_t i = 0; i < ExtDlgSymbolCount; ++i) {
        QStyle::StandardPixmap kind = Cycle[i % 4];
        if (i == 25)
            kind = QStyle::SP_MessageBoxWarning;
        else if (i == 8)
            kind = QStyle::SP_MessageBoxCritical;
        else if (i == 19)
            kind = QStyle::SP_MessageBoxInformation;
        else if (i == 45)
            kind = QStyle::SP_MessageBoxQuestion;
        const QIcon icon = style ? style->standardIcon(kind) : QIcon();
        // The three lists are filled in step, so one index means the same symbol in each size.
        for (TMyImageList* list : {&FList32, &FList48, &FList64}) {
            QImage image = icon.pixmap(list->Width(), list->Height()).toImage();
            // A transparent image takes the place of a missing one; skipping it would shift the
            // index of every later symbol.
            if (image.isNull()) {
                image = QImage(list->Width(), list->Height(), QImage::Format_ARGB32);
                image.fill(Qt::transparent);
            }
            list->Add(image);
        }
    }
}

TDMExtDlgSymbols* DMExtDlgSymbols()
{
    // Built at the first call, not at program start, because the style and its pixmaps need a
    // running QApplication.
    static const std::unique_ptr<TDMExtDlgSymbols> symbols = std::make_unique<TDMExtDlgSymbols>();
    return symbols.get();
}

// ---------------------------------------------------------------- prompt and edit

TDlgForm::TDlgForm(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(216, height());
    // Prompt and title are measured with this font, so it is set before InitDialog.
    if (QWidget* active = QApplication::activeWindow())
        setFont(active->font());
}

void TDlgForm::keyPressEvent(QKeyEvent* Event)
{
    if (!DialogEscape(this, Event))
        QDialog::keyPressEvent(Event);
}

// First step of building the form: fixes the width and creates the prompt, from which CreateEdit
// and CreateButtons take their places.
void TDlgForm::InitDialog(const QString& ACaption, const QString& APrompt, int32_t DlgMinWidth, int32_t ButtonWidth)
{
    setWindowTitle(ACaption);
    const QFontMetrics fm(font());
    // For buttons 110 wide the last term is 250, enough for two buttons side by side with their
    // gap and margins.
    const int minWidth = std::max({DlgMinWidth, fm.horizontalAdvance(ACaption) + 70, 2 * ButtonWidth + 30});
    // A prompt with line breaks is measured in a very wide rectangle, which gives the width of its
    // longest line.
    const int promptWidth = APrompt.contains(u'\r') || APrompt.contains(u'\n')
        ? fm.boundingRect(QRect(0, 0, 10000, 0), 0, QString(APrompt).replace(u'\r', u'\n')).width()
        : fm.horizontalAdvance(APrompt);
    const int clientWidth = std::max(minWidth, promptWidth + 20);
    resize(clientWidth, height());
    FPrompt =
        new QLabel(QString(APrompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'), this);
    FPrompt->setWordWrap(true);
    FPrompt->setMaximumWidth(clientWidth - 16);
    // The width is fixed before adjustSize, so that only the height follows from the wrapped text;
    // the edit is placed below by that height.
    FPrompt->setFixedWidth(clientWidth - 16);
    FPrompt->move(8, 8);
    FPrompt->adjustSize();
}

void TDlgForm::CreateEdit(const QString& Value, int32_t MaxLength)
{
    FEdit = new QLineEdit(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    FEdit->setFont(font);
    // Zero or less keeps QLineEdit's own limit. With a limit, a longer Value is cut when it is
    // set.
    if (MaxLength > 0)
        FEdit->setMaxLength(MaxLength);
    FEdit->setText(Value);
    FEdit->selectAll();
    FEdit->setGeometry(FPrompt->x(), FPrompt->y() + FPrompt->height() + 8, width() - 16, FEdit->sizeHint().height());
    FEdit->setFocus(Qt::OtherFocusReason);
}

void TDlgForm::CreateButtons(int32_t ButtonTop, int32_t ButtonWidth, bool YesNoButtons)
{
    // Centres the pair with a gap of 8: a width of 250 and buttons of 110 give left = 11, the
    // second button at 129 and 11 pixels left over on the right.
    const int left = (width() - 2 * ButtonWidth - 8) / 2;
    FBtnOK = new TImgButton(this);
    FBtnOK->SetKind(YesNoButtons ? bkYes : bkOK);
    // A Yes button also has to answer mrOk, because InputTextDlgEx accepts only that as consent.
    FBtnOK->SetModalResult(mrOk);
    FBtnOK->setGeometry(left, ButtonTop, ButtonWidth, 30);
    FBtnCancel = new TImgButton(this);
    FBtnCancel->SetKind(YesNoButtons ? bkNo : bkCancel);
    FBtnCancel->setGeometry(left + ButtonWidth + 8, ButtonTop, ButtonWidth, 30);
    setFixedSize(width(), ButtonTop + 30 + 8);
}

// Builds the form without running it, so the caller can still reach its parts. The calls keep the
// order InitDialog, CreateEdit, CreateButtons, because each is placed by the previous one.
std::unique_ptr<TDlgForm> CreateInputTextDlg(const QString& ACaption, const QString& APrompt, const QString& Value,
                                             bool YesNoButtons, int32_t DlgMinWidth, int32_t MaxLength)
{
    auto form = std::make_unique<TDlgForm>(QApplication::activeWindow());
    form->InitDialog(ACaption, APrompt, DlgMinWidth, 110);
    form->CreateEdit(Value, MaxLength);
    QLineEdit* edit = form->Edit();
    form->CreateButtons(edit->y() + edit->height() + 8, 110, YesNoButtons);
    TImgButton* ok = form->BtnOK();
    // OK is disabled while the text is empty or only spaces. The trimming serves this test alone;
    // the text handed back keeps its spaces.
    const auto check = [edit, ok] { ok->setEnabled(!edit->text().trimmed().isEmpty()); };
    QObject::connect(edit, &QLineEdit::textChanged, ok, check);
    // textChanged reports later edits only, so the starting text is checked once by hand.
    check();
    PositionForm(form.get(), poActiveCenter);
    return form;
}

// Value is overwritten only on consent; after cancelling it still holds what the caller passed in.
bool InputTextDlgEx(const QString& ACaption, const QString& APrompt, QString& Value, bool YesNoButtons,
                    int32_t DlgMinWidth, int32_t MaxLength)
{
    std::unique_ptr<TDlgForm> form = CreateInputTextDlg(ACaption, APrompt, Value, YesNoButtons, DlgMinWidth, MaxLength);
    if (form->exec() != mrOk)
        return false;
    Value = form->Edit()->text();
    return true;
}

bool InputTextDlg(const QString& ACaption, const QString& APrompt, QString& Value, int32_t DlgMinWidth,
                  int32_t MaxLength)
{
    return InputTextDlgEx(ACaption, APrompt, Value, false, DlgMinWidth, MaxLength);
}

// Fills the dialog without showing it, replacing its title, type, standard buttons and text; other
// settings stay. An empty list gives the singular title and no text.
void SetNotSavedMessage(TExtDialog* Dialog, const QStringList& Messages)
{
    Dialog->Title = Messages.size() > 1 ? QStringLiteral("Dateien nicht gespeichert!")
                                        : QStringLiteral("Datei nicht gespeichert!");
    Dialog->DialogType = mtError;
    Dialog->SetBtnSystem({mbOK});
    Dialog->Info.clear();
    for (const QString& message : Messages) {
        // A blank line separates the messages: "a\nb" and "c" become the lines a, b, an empty one
        // and c.
        if (!Dialog->Info.isEmpty())
            Dialog->Info << QString();
        Dialog->Info << message.split(u'\n');
    }
}

void ShowNotSaved(QWidget* Parent, const QStringList& Messages)
{
    // A local dialog is enough, since Execute returns only after the window is closed.
    TExtDialog dialog(Parent);
    SetNotSavedMessage(&dialog, Messages);
    dialog.Execute();
}

namespace {

// The program globals below show their messages through this hook, set as the library loads.
const bool DialogHookSet =
    (SetDialogParamsHook([](TExtDialog* Dialog, const QVariantList& Args) { return Dialog->ExecuteParams(Args); }),
     true);

} // namespace
