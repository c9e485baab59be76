/*
 * Builds the dockable panel that names the current field, shows its type image and offers a
 * scrolling stack for the property groups. One host widget is shared: DockTo makes it or moves it,
 * and the panel model in FieldProps holds a pointer to it. SetFeld and Clear switch the caption
 * bar between a field and an empty state. Collapse and Expand hide and show the widget and set the
 * dock panel's width, which layout and scroll bar events then keep wide enough for the groups.
 */
#include "ui/properties/panel/EigenschaftenFra.h"

#include "document/fields/FeldBasis.h"
#include "foundation/settings/Basics.h"
#include "platform/vcl/ImgList.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/panel/EigenschaftFra.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "ui/properties/panel/MenuImages22.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The QPointer turns null when Qt destroys the host together with its parent, so the next DockTo
// makes a new one instead of using a dangling pointer.
QPointer<TFraEigenschaften>& HostRef()
{
    static QPointer<TFraEigenschaften> host;
    return host;
}

// Both widths are unscaled; every use passes them through ScaleToDpi.
constexpr int32_t DockWidth = 412;
constexpr int32_t CollapsedWidth = 20;

} // namespace

// The widget starts hidden and empty; Expand brings it up.
TFraEigenschaften::TFraEigenschaften(QWidget* Owner) : QWidget(Owner)
{
    setObjectName(QStringLiteral("FraEigenschaften"));
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    PnCaption = new TKalPanel(this);
    PnCaption->setFixedHeight(ScaleToDpi(28));
    PnCaption->SetBevelOuter(bvNone);
    auto* bar = new QGridLayout(PnCaption);
    bar->setContentsMargins(4, 2, 2, 2);
    bar->setVerticalSpacing(0);
    Label1 = new QLabel(QStringLiteral("Eigenschaften:"), PnCaption);
    bar->addWidget(Label1, 0, 0);
    PBFeldTyp = new TPaintBox(PnCaption);
    PBFeldTyp->setAccessibleName(QStringLiteral("Bild der Objektart"));
    PBFeldTyp->setFixedSize(22, 22);
    PBFeldTyp->OnPaint = [this](QPainter& c, const QRect& r) { PaintFeldTyp(c, r); };
    bar->addWidget(PBFeldTyp, 0, 1);
    TxtFeldtyp = new QLabel(PnCaption);
    TxtFeldtyp->setObjectName(QStringLiteral("TxtFeldtyp"));
    bar->addWidget(TxtFeldtyp, 0, 2);
    // The type text takes the spare width, which keeps the collapse button at the right edge.
    bar->setColumnStretch(2, 1);
    BtnClose = new TImgSpeedBtn(PnCaption);
    BtnClose->SetCaption(QString(GlyphCollapse));
    BtnClose->setToolTip(QStringLiteral("Einklappen"));
    BtnClose->setAccessibleName(QStringLiteral("Einklappen"));
    BtnClose->setFixedSize(20, 20);
    BtnClose->SetFlat(true);
    BtnClose->OnClick = [this](TObject*) { Collapse(); };
    bar->addWidget(BtnClose, 0, 3);
    haupt->addWidget(PnCaption);

    SBEigenschaften = new QScrollArea(this);
    SBEigenschaften->setFrameShape(QFrame::NoFrame);
    SBEigenschaften->setWidgetResizable(true);
    SBEigenschaften->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SBEigenschaften->setAccessibleName(QStringLiteral("Eigenschaften"));
    FStack = new QWidget;
    FStack->setObjectName(QStringLiteral("SBEigenschaftenStack"));
    FStackLayout = new QVBoxLayout(FStack);
    FStackLayout->setContentsMargins(0, 0, 0, 0);
    FStackLayout->setSpacing(0);
    // The stretch takes the height left over, so content placed above it stays at the top.
    FStackLayout->addStretch(1);
    SBEigenschaften->setWidget(FStack);
    SBEigenschaften->verticalScrollBar()->installEventFilter(this);
    FStack->installEventFilter(this);
    haupt->addWidget(SBEigenschaften, 1);
    // Clear writes to the caption label and the paint box, so it must come after both are made.
    Clear(true, false);
    hide();
}

TFraEigenschaften::~TFraEigenschaften()
{
    // The group frames go with their registry entries, not with the scroll box.
    FieldProps().ShowPropsClear(true, false);
    // Another host may have been set meanwhile; only this widget's own registration is withdrawn.
    if (FieldProps().Host() == this)
        FieldProps().SetHost(nullptr);
}

TFraEigenschaften* TFraEigenschaften::DockTo(QWidget* Panel)
{
    QPointer<TFraEigenschaften>& host = HostRef();
    if (!host) {
        host = new TFraEigenschaften(Panel);
        FieldProps().SetHost(host);
    }
    host->FDockPanel = Panel;
    // Qt hides a widget that moves to a different parent, so after a change of panel it stays
    // hidden until it is shown again.
    host->setParent(Panel);
    if (Panel->layout())
        Panel->layout()->addWidget(host);
    return host;
}

TFraEigenschaften* TFraEigenschaften::Instance() { return HostRef(); }

void TFraEigenschaften::Collapse()
{
    FChanging = true;
    // The guard resets the flag on every way out, so it is still set while OnCollapsedChanged
    // runs.
    const auto ende = qScopeGuard([this] { FChanging = false; });
    hide();
    if (FDockPanel)
        FDockPanel->setFixedWidth(ScaleToDpi(CollapsedWidth));
    if (OnCollapsedChanged)
        OnCollapsedChanged(true);
}

void TFraEigenschaften::Expand()
{
    FChanging = true;
    const auto ende = qScopeGuard([this] { FChanging = false; });
    if (OnCollapsedChanged)
        OnCollapsedChanged(false);
    // Showing comes before the update and the fitting: SetFeld frees the show bitmap only when the
    // widget is not hidden, and FitDockWidth returns at once while it is.
    show();
    FieldProps().UpdateProps();
    FitDockWidth();
    if (FFeld)
        FFeld->FreeShowBitmap();
}

void TFraEigenschaften::FitDockWidth()
{
    // While collapsed, a late layout event must not overwrite the narrow width Collapse has set.
    if (!FDockPanel || isHidden())
        return;
    // A frame wider than the panel's standard width widens it: nothing of a group is cut off. The panel keeps
    // the widest width it had, so that the work area does not change its scale with every selection.
    const int32_t standard = ScaleToDpi(DockWidth);
    // A changed scale makes the remembered width meaningless, so it is measured afresh.
    if (standard != FWidestStandard) {
        FWidestStandard = standard;
        FWidest = 0;
    }
    // With a standard of 412, a stack needing 430 gives 434; a later stack needing 300 still
    // leaves 434.
    FWidest = std::max({FWidest, standard, int32_t(FStack->minimumSizeHint().width()) + 4});
    int32_t breite = FWidest;
    // The scroll bar's width is added to the local value only, so the panel narrows again once the
    // bar goes.
    if (SBEigenschaften->verticalScrollBar()->isVisible())
        breite += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FDockPanel->setFixedWidth(breite);
}

bool TFraEigenschaften::eventFilter(QObject* Watched, QEvent* Event)
{
    // The scroll bar coming or going changes the room the groups have; a group opened or a frame shown
    // may need more room than the panel has.
    if ((Watched == SBEigenschaften->verticalScrollBar() &&
         (Event->type() == QEvent::Show || Event->type() == QEvent::Hide)) ||
        (Watched == FStack && Event->type() == QEvent::LayoutRequest))
        FitDockWidth();
    return QWidget::eventFilter(Watched, Event);
}

QString TFraEigenschaften::CaptionText() const
{
    // Without a field the label's present text is returned, so SetFeld with null leaves the
    // caption as it was.
    if (!FFeld)
        return TxtFeldtyp->text();
    return QString::fromUtf8(FeldTypInfo(FFeld->FeldType()).Name) + QStringLiteral(" (") + FFeld->GetFeldName() +
           QStringLiteral(")");
}

void TFraEigenschaften::SetFeld(TFeldBasis* Feld)
{
    // The field must be stored first, since CaptionText reads it.
    FFeld = Feld;
    FGrouped = false;
    TxtFeldtyp->setText(CaptionText());
    PBFeldTyp->update();
    if (!isHidden() && Feld)
        Feld->FreeShowBitmap();
}

void TFraEigenschaften::UpdateName()
{
    if (FFeld)
        TxtFeldtyp->setText(CaptionText());
}

void TFraEigenschaften::Clear(bool Editable, bool Grouped)
{
    FFeld = nullptr;
    FGrouped = Grouped;
    // Grouped takes precedence: Editable matters only when it is false.
    TxtFeldtyp->setText(Grouped    ? QStringLiteral("(Mehrere Objekte ausgewählt)")
                        : Editable ? QStringLiteral("(Kein Objekt ausgewählt)")
                                   : QStringLiteral("(Objekt nicht bearbeitbar)"));
    PBFeldTyp->update();
}

void TFraEigenschaften::PaintFeldTyp(QPainter& Canvas, const QRect& Rect)
{
    Canvas.fillRect(Rect, palette().window());
    // QRect's right and bottom are inclusive, TRect's are used as exclusive: a box 22 wide from 0
    // has right() 21 and becomes 22.
    const TRect ziel = FitRectAspect(TRect{0, 0, 22, 22}, TRect{Rect.left(), Rect.top(), Rect.right() + 1, Rect.bottom() + 1});
    // A field shows its own type image, a multiple selection image 82; otherwise -1 leaves just
    // the background.
    const int32_t bild = FFeld ? FFeld->TypImg22Idx() : FGrouped ? 82 : -1;
    if (bild >= 0)
        MenuImages22()->Draw(Canvas, ziel.Left, ziel.Top, bild, true);
}
