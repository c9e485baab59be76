/*
 * Fills the right dock with a narrow expand strip and the property panel's host, then links the
 * panel to the rest of the program by hooks. Selection changes arrive through EditHelperHooks,
 * mouse releases through a wrapped handler of the layout window, and the panel's own messages go
 * back to the form. The collapsed state is read from the options file when docking and written
 * back when undocking. UndockPropertyPanel must run while the host and the form still exist.
 */
#include "app/mainwindow/PanelDock.h"

#include "app/mainwindow/FrmMain.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/MyMemIniFile.h"
#include "foundation/settings/ProgOptionen.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/panel/EigenschaftFra.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "ui/properties/panel/EigenschaftenFra.h"
#include "workspace/edit/EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"

#include <QDockWidget>
#include <QFontMetrics>
#include <QPainter>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString PanelSection = QStringLiteral("FrmMain");
const QString PanelCollapsed = QStringLiteral("EigenschaftenEingeklappt");

// The collapsed panel's caption, turned to run down the narrow strip.
class TVerticalCaption : public QWidget {
public:
    // The text runs downwards, so the minimum width comes from the font's height and the minimum
    // height from the text's length.
    explicit TVerticalCaption(QWidget* Parent) : QWidget(Parent)
    {
        setObjectName(QStringLiteral("LbEigenschaften"));
        setAccessibleName(Text);
        FFont = QFont(QStringLiteral("Tahoma"));
        FFont.setPixelSize(ScaleToDpi(12));
        const QFontMetrics fm(FFont);
        setMinimumSize(fm.height() + 2, fm.horizontalAdvance(Text) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(FFont);
        painter.setPen(Qt::black);
        const QFontMetrics fm(FFont);
        // Turned by 90 degrees, the letters' descent points left and their ascent right, so the
        // baseline lies one descent right of the centred band's left edge. With a width of 20, a
        // font height of 14 and a descent of 3 it is at 3 + 3 = 6, and the letters cover 3 to 17.
        painter.translate((width() - fm.height()) / 2 + fm.descent(), 0);
        painter.rotate(90);
        painter.drawText(0, 0, Text);
    }

private:
    const QString Text = QStringLiteral("Objekt-Eigenschaften");
    QFont FFont;
};

} // namespace

void DockPropertyPanel(TFrmMain* Form, QDockWidget* Dock)
{
    auto* pn = new TKalPanel(Dock);
    pn->setObjectName(QStringLiteral("PnEigenschaften"));
    pn->SetBevelOuter(bvNone);
    auto* zeile = new QHBoxLayout(pn);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(0);
    auto* strip = new QWidget(pn);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 2, 0, 0);
    auto* btn = new TImgSpeedBtn(strip);
    btn->setObjectName(QStringLiteral("BtnAusklappen"));
    btn->SetCaption(QString(GlyphExpand));
    btn->setToolTip(QStringLiteral("Ausklappen"));
    btn->setAccessibleName(QStringLiteral("Ausklappen"));
    btn->setFixedSize(18, 22);
    btn->SetFlat(true);
    stripLayout->addWidget(btn);
    // The caption begins below a free strip of 24 pixels from the panel's top.
    stripLayout->addSpacing(std::max(0, ScaleToDpi(24) - 2 - btn->height()));
    stripLayout->addWidget(new TVerticalCaption(strip), 0, Qt::AlignHCenter);
    stripLayout->addStretch(1);
    zeile->addWidget(strip);
    Dock->setWidget(pn);
    // No title bar: the panel carries its own caption. The empty stand-in is held at 0 px, as an empty
    // widget's size hint would otherwise lay it out at -1 px.
    auto* noTitle = new QWidget(Dock);
    noTitle->setFixedHeight(0);
    Dock->setTitleBarWidget(noTitle);
    Dock->setFeatures(QDockWidget::NoDockWidgetFeatures);

    TFraEigenschaften* host = TFraEigenschaften::DockTo(pn);
    // Set before the first Collapse or Expand at the end of this function, so that the strip can
    // follow that change too. It shows only while the panel is collapsed.
    host->OnCollapsedChanged = [strip](bool collapsed) { strip->setVisible(collapsed); };
    btn->OnClick = [host](TObject*) { host->Expand(); };

    TFieldProps& props = FieldProps();
    props.CreateGroups(Form);
    props.PostMainMessage = [Form](uint32_t msg) { Form->PostOwnMessage(msg); };
    props.OnSerTextChanged = [Form](TObject*) { Form->UpdateMailMergeActions(); };
    EditHelperHooks.ShowProps = [](TFeldBasis* feld) { FieldProps().ShowProps(feld); };
    EditHelperHooks.ShowPropsClear = [](bool editable, bool grouped) { FieldProps().ShowPropsClear(editable, grouped); };
    // A field moved, sized or turned with the mouse shows its new place in the panel.
    TLayoutWindow* lw = Form->LayoutWindow();
    auto alt = lw->OnLayoutMouseUp;
    // The handler found here is kept and runs first, so the panel reads position and size after
    // that handler has dealt with the release.
    lw->OnLayoutMouseUp = [alt](TObject* sender, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
        if (alt)
            alt(sender, b, s, x, y);
        FieldProps().UpdateLageGroesse();
    };
    // The panel opens as the user left it.
    TMyMemIniFile* ini = GlobalOptionen ? GlobalOptionen->OptFile() : nullptr;
    // Without options or an options file, and also when the entry is missing, the panel opens
    // expanded.
    if (ini && ini->ReadBoolean(PanelSection, PanelCollapsed, false))
        host->Collapse();
    else
        host->Expand();
}

void UndockPropertyPanel()
{
    // The state is saved while the host can still be asked. The hooks are cleared before
    // FreeFrames, so that no selection change or message passes through them once the frames are
    // gone.
    if (TFraEigenschaften* host = TFraEigenschaften::Instance())
        if (TMyMemIniFile* ini = GlobalOptionen ? GlobalOptionen->OptFile() : nullptr)
            ini->WriteBoolean(PanelSection, PanelCollapsed, host->Collapsed());
    EditHelperHooks.ShowProps = nullptr;
    EditHelperHooks.ShowPropsClear = nullptr;
    TFieldProps& props = FieldProps();
    props.PostMainMessage = nullptr;
    props.OnSerTextChanged = nullptr;
    props.FreeFrames();
}

// A missing host counts like a panel already collapsed: nothing happens and the result is false.
// True means that this call did the collapsing.
bool CollapsePropertyPanel()
{
    TFraEigenschaften* host = TFraEigenschaften::Instance();
    if (!host || host->Collapsed())
        return false;
    host->Collapse();
    return true;
}

// Opens the panel whatever its state was before. To keep a panel closed that the user had
// collapsed, call this only after CollapsePropertyPanel returned true.
void ExpandPropertyPanel()
{
    if (TFraEigenschaften* host = TFraEigenschaften::Instance())
        host->Expand();
}
