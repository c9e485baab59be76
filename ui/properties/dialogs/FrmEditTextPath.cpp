/*
 * Edits a curved text's TTextInfo in place while the window is open. ShowForm takes a copy of the
 * object and fills the controls; from then on a change of the type or the rotation goes through
 * Changed straight into the original and repaints the preview. Accepting drops the copy,
 * discarding assigns it back first, and both then hide the window, which reports through OnHide.
 * The point buttons only hold a mode, set by mouse or by Shift and Ctrl, and announce it through
 * OnPointMode.
 */
#include "ui/properties/dialogs/FrmEditTextPath.h"

#include "platform/rtl/Lists.h"
#include "text/effects/TextInfo.h"
#include "text/effects/TextPfadCaptions.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "workspace/layoutwindow/Preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The path types a user can edit point by point, in the order of the list.
constexpr TTextPfadTyp EditableTypes[] = {tptKurve, tptBezier3, tptBezier4, tptBezier5, tptBezier7};

// The list caption of a path type, "%d" filled with the free curve's number of points.
QString TypeCaption(TTextPfadTyp Typ, int32_t CurvePoints)
{
    // The position in the name list need not equal the enum value, so the type is looked up
    // through the entry's object, and the position found goes to TextPfadTypCaption. A type
    // without an entry gets an empty caption.
    const TStringList* names = TextPfadTypNamen();
    for (int32_t i = 0; i < names->Count(); ++i)
        if (TextPfadTypOf(names->Objects(i)) == Typ)
            return TextPfadTypCaption(i, CurvePoints);
    return QString();
}

} // namespace

TFrmEditTextPath::TFrmEditTextPath(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmEditTextPath"));
    setWindowTitle(QStringLiteral("Verlauf des geschwungenen Textes bearbeiten:"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("Mit der Maus können die Anker- und Kontrollpunkte verschoben werden."), this));
    box->addWidget(new QLabel(QStringLiteral("Der Verlauf des Textes wird bestimmt durch:"), this));
    FCBTextPfadTyp = new QComboBox(this);
    FCBTextPfadTyp->setObjectName(QStringLiteral("CBTextPfadTyp"));
    // Each entry carries its type as data, which ShowForm searches and Changed reads back.
    // tptKurve comes first in EditableTypes, and UpdatePointCount relies on it being entry 0.
    for (TTextPfadTyp t : EditableTypes)
        FCBTextPfadTyp->addItem(TypeCaption(t, DefaultCurvePointCount()), int(t));
    box->addWidget(FCBTextPfadTyp);
    FCBRotateChars = new QCheckBox(QStringLiteral("Zeichen werden entsprechend dem Pfadverlauf gedreht"), this);
    FCBRotateChars->setObjectName(QStringLiteral("CBRotateChars"));
    box->addWidget(FCBRotateChars);

    FPnAnkerpunkte = new QWidget(this);
    FPnAnkerpunkte->setObjectName(QStringLiteral("PnAnkerpunkte"));
    auto* punkte = new QHBoxLayout(FPnAnkerpunkte);
    punkte->setContentsMargins(0, 0, 0, 0);
    FBtnPointAdd = new QToolButton(FPnAnkerpunkte);
    FBtnPointAdd->setObjectName(QStringLiteral("BtnPointAdd"));
    FBtnPointAdd->setText(QStringLiteral("+"));
    FBtnPointAdd->setToolTip(QStringLiteral("Fügt einen neuen Kontrollpunkt ein.\n(<Umschalttaste> + Mausklick)"));
    FBtnPointDel = new QToolButton(FPnAnkerpunkte);
    FBtnPointDel->setObjectName(QStringLiteral("BtnPointDel"));
    FBtnPointDel->setText(QStringLiteral("\u2212"));
    FBtnPointDel->setToolTip(QStringLiteral("Löscht den angeklickten Kontrollpunkt\n(<Strg-/Ctrl-Taste> + Mausklick)"));
    for (QToolButton* b : {FBtnPointAdd, FBtnPointDel}) {
        b->setCheckable(true);
        punkte->addWidget(b);
    }
    punkte->addStretch();
    box->addWidget(FPnAnkerpunkte);

    auto* knoepfe = new QHBoxLayout;
    FBtnOk = new QPushButton(QStringLiteral("Übernehmen und\nFenster schließen"), this);
    FBtnOk->setObjectName(QStringLiteral("BtnOK"));
    FBtnCancel = new QPushButton(QStringLiteral("Verwerfen und\nFenster schließen"), this);
    FBtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto* hilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    // As high as its two-line neighbours, whenever and however the row is laid out.
    hilfe->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    knoepfe->addWidget(FBtnOk);
    knoepfe->addWidget(FBtnCancel);
    knoepfe->addWidget(hilfe);
    box->addLayout(knoepfe);

    // The two point buttons exclude each other.
    connect(FBtnPointAdd, &QToolButton::toggled, this, [this](bool Down) {
        // Releasing the other button fires its own handler with Down false, which ends the
        // exchange there. Going from add to delete therefore calls OnPointMode twice, both times
        // with the final state. Unlike in an exclusive group, both buttons can be up.
        if (Down)
            FBtnPointDel->setChecked(false);
        if (OnPointMode)
            OnPointMode();
    });
    connect(FBtnPointDel, &QToolButton::toggled, this, [this](bool Down) {
        if (Down)
            FBtnPointAdd->setChecked(false);
        if (OnPointMode)
            OnPointMode();
    });
    // Connected only after the list is filled, because adding the first entry already changes the
    // current index.
    connect(FCBTextPfadTyp, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    connect(FCBRotateChars, &QCheckBox::toggled, this, [this] { Changed(); });
    connect(FBtnOk, &QPushButton::clicked, this, [this] {
        if (OnAccept)
            OnAccept();
        FOldTextInfo.reset();
        hide();
    });
    connect(FBtnCancel, &QPushButton::clicked, this, [this] {
        // The saved state is copied into the same object, so pointers to it stay valid. This has
        // to happen before hide(), since hideEvent drops the copy.
        if (FOrgTextInfo && FOldTextInfo)
            FOrgTextInfo->Assign(FOldTextInfo.get());
        FOldTextInfo.reset();
        hide();
    });
    connect(hilfe, &QPushButton::clicked, this, [] { ShowProgramHelp(121); });
}

TFrmEditTextPath::~TFrmEditTextPath() = default;

// TextInfo must not be null and must outlive the editing, as only its pointer is kept; Preview may
// be null. The copy is taken before any control can write into the object.
void TFrmEditTextPath::ShowForm(TTextInfo* TextInfo, TPreview* Preview)
{
    FPreview = Preview;
    FOrgTextInfo = TextInfo;
    FOldTextInfo = std::make_unique<TTextInfo>(TextInfo);
    // Filling the controls fires their signals. Without this flag, setting the index would run
    // Changed, which would write the check box's old state into TextInfo before that state is read
    // below.
    FUpdating = true;
    FBtnPointAdd->setChecked(false);
    FBtnPointDel->setChecked(false);
    // A type outside EditableTypes gives -1, which leaves the list without a selection; Changed
    // then finds no valid data and keeps the object's type.
    const int index = FCBTextPfadTyp->findData(int(TextInfo->TextPfadTyp()));
    FCBTextPfadTyp->setCurrentIndex(index);
    FCBRotateChars->setChecked(TextInfo->RotateChars());
    FPnAnkerpunkte->setEnabled(TextInfo->TextPfadTyp() == tptKurve);
    UpdatePointCount();
    FUpdating = false;
    // A tool window is placed in screen coordinates, so the point 412 pixels right of the owner's
    // top left corner is converted first.
    if (QWidget* owner = parentWidget())
        move(owner->mapToGlobal(QPoint(412, 0)));
    show();
}

void TFrmEditTextPath::UpdatePointCount()
{
    if (!FOrgTextInfo)
        return;
    FCBTextPfadTyp->setItemText(0, TypeCaption(tptKurve, int32_t(FOrgTextInfo->CurvePts().size())));
}

void TFrmEditTextPath::Changed()
{
    if (FUpdating || !FOrgTextInfo)
        return;
    const QVariant typ = FCBTextPfadTyp->currentData();
    if (typ.isValid())
        FOrgTextInfo->SetTextPfadTyp(TTextPfadTyp(typ.toInt()));
    // Only the free curve has points to add or delete. Disabling the panel also switches off the
    // Shift and Ctrl keys in keyPressEvent.
    FPnAnkerpunkte->setEnabled(FOrgTextInfo->TextPfadTyp() == tptKurve);
    FOrgTextInfo->SetRotateChars(FCBRotateChars->isChecked());
    Repaint();
}

void TFrmEditTextPath::Repaint()
{
    if (FPreview)
        FPreview->Invalidate();
}

void TFrmEditTextPath::hideEvent(QHideEvent* Event)
{
    // Runs for the two closing buttons as well, where the copy is already gone and the reset does
    // nothing. Hiding by itself restores nothing; only the discard button does.
    QWidget::hideEvent(Event);
    FOldTextInfo.reset();
    if (OnHide)
        OnHide();
}

// The window gets the keys first: Shift holds "add point", Ctrl "delete point".
void TFrmEditTextPath::keyPressEvent(QKeyEvent* Event)
{
    // A held key repeats its press, but only the first one may switch the mode.
    if (Event->isAutoRepeat() || !FPnAnkerpunkte->isEnabled()) {
        QWidget::keyPressEvent(Event);
        return;
    }
    // Shift wins over Ctrl: pressing Ctrl while Shift is held leaves "add" on, whereas Shift
    // pressed after Ctrl switches from "delete" to "add".
    if (Event->key() == Qt::Key_Shift)
        FBtnPointAdd->setChecked(true);
    else if (Event->key() == Qt::Key_Control && !Event->modifiers().testFlag(Qt::ShiftModifier))
        FBtnPointDel->setChecked(true);
    else
        QWidget::keyPressEvent(Event);
}

void TFrmEditTextPath::keyReleaseEvent(QKeyEvent* Event)
{
    // The panel's state is not asked here, so a button held by a key still comes up if the panel
    // was disabled in the meantime. Releasing a key whose button is already up changes nothing and
    // fires no signal.
    if (Event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(Event);
        return;
    }
    if (Event->key() == Qt::Key_Shift)
        FBtnPointAdd->setChecked(false);
    else if (Event->key() == Qt::Key_Control)
        FBtnPointDel->setChecked(false);
    else
        QWidget::keyReleaseEvent(Event);
}
