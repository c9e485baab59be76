/*
 * Connects the main window's commands, keys, mouse wheel, file drops and status displays to the
 * editing of label fields. The constructor hangs callbacks into the layout mouse, the layout
 * window and the edit helper, and gives the actions their handlers; a handler typically calls the
 * edit helper or layer, then CheckItems for the enabled states and Repaint for the sheet. What is
 * being worked on lives in shared globals such as AktFeld, AktBereich and LayoutModified, which
 * the code sets itself after adding or deleting fields. Handlers have to be in place before states
 * are computed, because TMainActions enables no action without one. An application-wide event
 * filter feeds keys and wheel turns in; the zoom value is held by the zoom bar alone.
 */
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/PanelDock.h"
#include "app/mainwindow/PictureCommands.h"

#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainPopups.h"
#include "app/mainwindow/PrintCommands.h"
#include "app/mainwindow/TextPathMode.h"
#include "app/mainwindow/TextRectMode.h"
#include "app/mainwindow/ViewTabs.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/PercentText.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/ZoomTrackBar.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/dialogs/Status.h"
#include "ui/controls/dialogs/TGA_Infobox.h"
#include "ui/properties/dialogs/GitterDlg.h"
#include "ui/properties/dialogs/FuehrungslinienDlg.h"
#include "ui/properties/dialogs/KlonenDlg.h"
#include "ui/properties/tools/FeldInspektor.h"
#include "workspace/Hilfslinien.h"
#include "workspace/dialogs/BereichLayoutDlg.h"
#include "workspace/dialogs/TGA_LayoutBlattDlg.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/TGA_PaintingStuff.h"
#include "workspace/undo/UndoRedoStuff.h"
#include "variables/ui/AbfrageReihenfolgeDlg.h"
#include "variables/ui/PrinterInfo.h"
#include "variables/ui/VariablenVerwDlg.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <exception>

namespace {

// CheckItems enables these while there is a current field and the view is not Komplett. The names
// are looked up in the catalogue as text, so a name added here must be spelled exactly as it is
// there.
const char* const SelectionActions[] = {
    "AcEditCut",       "AcEditCopy",          "AcEditDelete",        "AcEditDuplicate",   "AcEditClone",
    "AcEditClipCopy",  "AcPosBereichLeft",    "AcPosBereichHCenter", "AcPosBereichRight", "AcPosBereichHAuto",
    "AcPosBereichTop", "AcPosBereichVCenter", "AcPosBereichBottom",  "AcPosBereichVAuto", "AcAnzeigeFeld",
    "AcAnordnenVorne", "AcAnordnenHinten",    "AcAnordnen1Vorne",    "AcAnordnen1Hinten",
};
// These need at least two selected fields, again outside the Komplett view. "ACGruppeBreite"
// really has a capital C; WireActions uses the same spelling, and the two must stay alike or the
// handler and the state go to different names.
const char* const MultiActions[] = {
    "AcGruppeHLeft",   "AcGruppeHCenter",   "AcGruppeHCentered", "AcGruppeHSame",   "AcGruppeHRight", "AcGruppeVTop",
    "AcGruppeVCenter", "AcGruppeVCentered", "AcGruppeVSame",     "AcGruppeVBottom", "ACGruppeBreite", "AcGruppeHoehe",
};

TTGAEditHelper* Helper() { return GlobalTGAEditHelper(); }

// A text path or rectangle is edited on the work area: the rest of the window waits.
bool TextEditingOn() { return WorkspaceFlags.TextPfadEditieren || WorkspaceFlags.TextRechteckEditieren; }

// The modifier is read when the command runs, not when it is wired, so the alignment commands see
// the Shift key as it is at the click or shortcut.
bool ShiftHeld() { return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); }

// Keys typed into a text input belong to it, not to the fields.
bool TextInputHasFocus()
{
    // A combo box counts only when it is editable. With the focus in a plain selection list,
    // Delete and the arrow combinations still go to the fields.
    QWidget* w = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
        qobject_cast<QAbstractSpinBox*>(w) || (qobject_cast<QComboBox*>(w) && static_cast<QComboBox*>(w)->isEditable());
}

// The command of that name that a kind handles, nil for none.
const TFieldCommand* KindCommand(const QString& Name)
{
    // The first match wins if two kinds register the same name. The result points into the kind's
    // own Commands, so it stays usable after the loop for as long as that kind is registered and
    // its list is unchanged.
    for (const TFieldKind* kind : FieldKinds())
        for (const TFieldCommand& c : kind->Commands)
            if (c.Name == Name)
                return &c;
    return nullptr;
}

// The kinds with a tool command, in the order of their type codes.
template <class TFn>
void ForEachTool(TFn Fn)
{
    for (const TFieldKind* kind : FieldKinds())
        if (!kind->ToolAction.isEmpty())
            Fn(*kind);
}

} // namespace

// Gives the place of the next field in a row: one field width plus a gap of 10 to the right, or
// the start of a new row when the field would cross the right margin. Sizes are in tenths of a
// millimetre. Example with a 500 × 500 field at (100, 100) in a region at 0/0, 1000 wide and 2000
// high, with margins of 50: x becomes 610, 610 + 500 is more than 950, so the result is (50, 610).
QPoint NextFieldPosition(QPoint Pos, float FieldWidth, float FieldHeight, const TLayoutBereich* Bereich)
{
    const int32_t w = static_cast<int32_t>(std::lround(FieldWidth));
    const int32_t h = static_cast<int32_t>(std::lround(FieldHeight));
    Pos.rx() += w + 10;
    // Without a region there is no margin to wrap at, so the row simply runs on to the right.
    if (!Bereich)
        return Pos;
    // Positions are on the sheet; the margins count from the region's own corner.
    const TGPRectF r = Bereich->PaintRect();
    if (Pos.x() - r.X + FieldWidth > Bereich->Breite() - Bereich->RandRechts()) {
        Pos.setX(static_cast<int32_t>(std::lround(r.X + Bereich->RandLinks())));
        Pos.ry() += h + 10;
        // A row that would cross the bottom margin starts again at the top margin, where it may
        // lie over fields placed earlier. In the example above y = 1630 does this, since 1630 +
        // 500 is more than 1950.
        if (Pos.y() - r.Y + FieldHeight > Bereich->Hoehe() - Bereich->RandUnten())
            Pos.setY(static_cast<int32_t>(std::lround(r.Y + Bereich->RandOben())));
    }
    return Pos;
}

namespace {

// A length as people read it: "3,00 mm".
QString MmText(double Mm)
{
    // -0,00 reads as a fault: a value that rounds to zero is zero.
    if (std::abs(Mm) < 0.005)
        Mm = 0;
    // QString::number writes a decimal point whatever the system's locale, so the comma is put in
    // by hand: 12.345 mm style values come out with two decimals and a comma on each system.
    return QString::number(Mm, 'f', 2).replace(u'.', u',') + QStringLiteral(" mm");
}

} // namespace

// The order of the steps matters. WireStatusWidgets comes first because the view tabs are given
// the zoom bar it creates. The tabs and the print commands must exist before UpdateDocumentActions
// uses them. The two Wire calls precede the state updates at the end, since an action that has no
// handler yet would refuse to be enabled.
TMainCommands::TMainCommands(TFrmMain* Form, TMainActions* Actions, TLayoutMouse* Mouse)
    : QObject(Form), FForm(Form), FActions(Actions), FMouse(Mouse)
{
    TLayoutMouseHooks& h = FMouse->Hooks;
    h.CheckItems = [this] { CheckItems(); };
    // Undo, redo, the panel and the layer list refresh the commands and "Aktuelles Objekt" through it, when
    // the loop next turns: the step that asks may still be changing the layers and the selection.
    EditHelperHooks.CheckItems = [this] { QTimer::singleShot(0, this, [this] { CheckItems(); }); };
    h.ShowFeldInfos = [this] { ShowFeldInfos(); };
    h.UpdateLabelMoveActions = [this] { UpdateLabelMoveActions(); };
    h.OpenFieldDialog = [this](int32_t Page) { OpenFieldDialog(Page); };
    h.DoEigenschaften = [this] { DoEigenschaften(-1); };
    // Goes through the action and not straight to the method, so a request to leave creation mode
    // has no effect while "AcFelderPfeil" is disabled.
    h.SelectionMode = [this] { FActions->Execute(QStringLiteral("AcFelderPfeil")); };
    // Only notes the choice as a property on the preview. The context menu handler in
    // WireStatusWidgets reads it when the menu is requested.
    h.ChoosePopup = [this](bool FieldMenu) {
        FForm->LayoutWindow()->Preview()->setProperty("tagoraPopup",
                                                      FieldMenu ? QStringLiteral("PMFeld") : QStringLiteral("PMBlatt"));
    };
    // X and Y arrive in millimetres. A position outside is still shown, but in grey; an empty
    // style sheet brings back the normal colour.
    h.ShowPosition = [this](double X, double Y, bool Inside) {
        const QString style = Inside ? QString() : QStringLiteral("color: #808080");
        FTxtPosX->setText(MmText(X));
        FTxtPosY->setText(MmText(Y));
        FTxtPosX->setStyleSheet(style);
        FTxtPosY->setStyleSheet(style);
    };
    h.ClearPosition = [this] {
        FTxtPosX->clear();
        FTxtPosY->clear();
    };
    h.TextEditing = TextEditingOn;

    TLayoutWindow* lw = FForm->LayoutWindow();
    lw->OnLayoutDblClick = [this](TObject*) { FMouse->DblClick(); };
    lw->OnLayoutMouseLeaving = [this](TObject*) { FMouse->MouseLeaving(); };
    lw->SetAcceptFiles(true);
    // Files are refused during the drag already, so the user sees it before letting go. DropFiles
    // tests the same condition again, together with the view and the region.
    lw->OnAcceptFiles = [](TObject*, const QStringList&, bool& Accept) {
        Accept = !TextEditingOn();
    };
    lw->OnDropFiles = [this](TObject*, const QStringList& Files, const TPoint& Pos) {
        DropFiles(Files, QPoint(Pos.X, Pos.Y));
    };
    lw->OnHorzScroll = [](TObject*, TScrollCode, int32_t&) { TPainter::AfterScrolling(GlobalPainter()); };
    lw->OnVertScroll = [](TObject*, TScrollCode, int32_t&) { TPainter::AfterScrolling(GlobalPainter()); };
    // Installed on the application, the filter sees the events of all its objects, dialogs
    // included. That is why eventFilter has to sort out foreign widgets itself.
    qApp->installEventFilter(this);
    // The edit helper changes the current field through this hook, so its requests take the same
    // path as SelectNextField and refresh the panel and the states too.
    Helper()->ChangeFeldHook = [this](TFeldBasis* Feld, bool Clear, bool Mark, bool Edit) {
        ChangeFeld(Feld, Clear, Mark, Edit);
    };

    WireStatusWidgets();
    FViewTabs = new TViewTabs(FForm, FMouse, FZoomBar, this);
    FViewTabs->ChangeAllowed = [] { return !TextEditingOn(); };
    FViewTabs->OnViewChanged = [this] {
        UpdateDocumentStates();
        CheckItems();
    };
    FTextPath = new TTextPathMode(FForm, FActions, FMouse, this);
    FTextRect = new TTextRectMode(FForm, FActions, FMouse, this);
    FPrint = new TPrintCommands(FForm, FActions, this);
    new TPictureCommands(FForm, FActions, FMouse, this);
    FPopups = new TMainPopups(FForm, FActions, this, FMouse);
    WireActions();
    WireViewActions();
    UpdateDocumentActions();
    CheckItems();
}

// The callbacks cleared here capture this object and are held by the application, the globals or
// the layout window, so they would be called on a deleted object if left in place. The layout
// window must still exist at this point, as it is used without a test. A hook added in the
// constructor needs its counterpart here if its holder can outlive this object.
TMainCommands::~TMainCommands()
{
    qApp->removeEventFilter(this);
    // Undoes the Install calls of WireActions; both hooks are optional for a kind.
    for (const TFieldKind* kind : FieldKinds())
        if (kind->Uninstall)
            kind->Uninstall();
    EditHelperHooks.CheckItems = nullptr;
    if (TTGAEditHelper* helper = Helper())
        helper->ChangeFeldHook = nullptr;
    TLayoutWindow* lw = FForm->LayoutWindow();
    lw->OnLayoutDblClick = nullptr;
    lw->OnLayoutMouseLeaving = nullptr;
    lw->OnAcceptFiles = nullptr;
    lw->OnDropFiles = nullptr;
    lw->OnHorzScroll = nullptr;
    lw->OnVertScroll = nullptr;
    lw->Preview()->setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TMainCommands::WireStatusWidgets()
{
    QStatusBar* bar = FForm->statusBar();
    FTxtPosX = new QLabel(bar);
    FTxtPosX->setObjectName(QStringLiteral("TxtPosX"));
    SetAccessibleCaption(FTxtPosX, QStringLiteral("Mausposition waagerecht in mm"));
    FTxtPosY = new QLabel(bar);
    FTxtPosY->setObjectName(QStringLiteral("TxtPosY"));
    SetAccessibleCaption(FTxtPosY, QStringLiteral("Mausposition senkrecht in mm"));
    for (QLabel* l : {FTxtPosX, FTxtPosY}) {
        l->setMinimumWidth(60);
        bar->addPermanentWidget(l);
    }

    QToolBar* zoom = FForm->addToolBar(QStringLiteral("Zoom: "));
    zoom->setObjectName(QStringLiteral("GBZoom"));
    FZoomBar = new TZoomTrackBar(zoom);
    FZoomBar->setObjectName(QStringLiteral("ZTBZoom"));
    // SetZoom clamps to the same limits of 100 and 400, so a new range has to be changed in both
    // places.
    FZoomBar->SetMin(100);
    FZoomBar->SetMax(400);
    FZoomBar->SetPageSize(50);
    FZoomBar->SetFrequency(50);
    // One label for each mark: from 100 to 400 in steps of 50 there are 300 / 50 + 1 = 7 marks.
    // The empty strings keep 150, 250 and 350 unlabelled and the others at their places.
    FZoomBar->SetLabels({QStringLiteral("100"), QString(), QStringLiteral("200"), QString(), QStringLiteral("300"),
                         QString(), QStringLiteral("400")});
    FZoomBar->SetPosition(100);
    FZoomBar->setMinimumWidth(160);
    FTxtZoom = new QLabel(PercentText(100), zoom);
    FTxtZoom->setObjectName(QStringLiteral("TxtZoom"));
    zoom->addWidget(FZoomBar);
    zoom->addWidget(FTxtZoom);
    zoom->addAction(FActions->Item(QStringLiteral("AcAnzeigeZoomOpt")));

    // The segment frame tool: a button without caption after the position commands; the kind that
    // registers the tool handles it by the button's name.
    if (QToolBar* position = FActions->ToolBar(QStringLiteral("GBPosition"))) {
        auto* segmente = new TImgSpeedBtn(position);
        // The object name doubles as the command name that RunKindCommand looks up. Renaming the
        // button would leave it without any effect.
        segmente->setObjectName(QStringLiteral("BtnTest"));
        segmente->SetDefaultImages(true);
        segmente->SetEnabledIndex(19);
        segmente->SetFlat(true);
        segmente->setFixedSize(26, 26);
        segmente->setToolTip(QStringLiteral("Segment-Rahmen bearbeiten ..."));
        segmente->setAccessibleName(QStringLiteral("Segment-Rahmen bearbeiten"));
        segmente->OnClick = [this, segmente](TObject*) { RunKindCommand(segmente->objectName()); };
        position->addWidget(segmente);
    }
    // While the slider is dragged only the percent text follows; the sheet is zoomed once, at
    // scEndScroll. The handler is set after the bar got its first position, so setting up the bar
    // does not run it.
    FZoomBar->OnScroll = [this](TObject*, TScrollCode Code, int32_t& Pos) {
        FTxtZoom->setText(PercentText(Pos));
        if (Code != scEndScroll)
            return;
        TLayoutWindow* lw = FForm->LayoutWindow();
        TPainter::AfterZooming(GlobalPainter());
        // Whether the field is in view must be found out before SetZoom changes the visible part.
        // The test is for overlap, so a field that shows only in part counts, while one that
        // merely touches the edge does not: with X = 100, width 200 and a visible left edge of
        // 300, 300 > 300 is false.
        bool sichtbar = false;
        if (Pos > 100 && AktFeld) {
            const TRect v = lw->VisibleSheetRect();
            const TGPRectF r = AktFeld->WinRect();
            sichtbar = r.X < v.Right && r.X + r.Width > v.Left && r.Y < v.Bottom && r.Y + r.Height > v.Top;
        }
        // A field that was in view is brought back to the middle after zooming. One that was out
        // of view is left alone, so that the user's own scroll position is not taken away.
        lw->SetZoom(Pos);
        if (sichtbar)
            ScrollToCurrentField();
        if (TFuehrungslinien* linien = AktFLinien())
            linien->UpdateZoom(Pos);
    };

    // The information panel: one field's kind, region, position and size, or the list of a selection.
    auto* dock = new QDockWidget(QStringLiteral("Aktuelles Objekt"), FForm);
    dock->setObjectName(QStringLiteral("DockAuswahl"));
    FInfo = new QStackedWidget(dock);
    FInfo->setObjectName(QStringLiteral("NBAuswahl"));
    auto* einzeln = new QGroupBox(QStringLiteral("Aktuelles Objekt: "), FInfo);
    einzeln->setObjectName(QStringLiteral("GroupBox1"));
    auto* form = new QFormLayout(einzeln);
    // Each name yields two map entries: "Art" for the value label and "LbArt" for its caption.
    // ShowFeldInfos fills the first and greys out the second by these keys, so a row added here
    // has to be added to its lists too.
    for (const auto& [name, caption] : {std::pair{"Art", "Art: "}, std::pair{"Bereich", "auf: "},
                                        std::pair{"Position", "Position: "}, std::pair{"Groesse", "Größe: "}}) {
        auto* lb = new QLabel(QString::fromUtf8(caption), einzeln);
        lb->setObjectName(QStringLiteral("LbFeld") + QString::fromLatin1(name));
        auto* txt = new QLabel(einzeln);
        txt->setObjectName(QStringLiteral("TxtFeld") + QString::fromLatin1(name));
        form->addRow(lb, txt);
        FInfoLabels[QString::fromLatin1(name)] = txt;
        FInfoLabels[QStringLiteral("Lb") + QString::fromLatin1(name)] = lb;
    }
    auto* mehrere = new QGroupBox(FInfo);
    mehrere->setObjectName(QStringLiteral("GBAktAuswahl"));
    auto* box = new QVBoxLayout(mehrere);
    FAuswahl = new QListWidget(mehrere);
    FAuswahl->setObjectName(QStringLiteral("LBAktAuswahl"));
    box->addWidget(FAuswahl);
    // The order fixes the page numbers ShowFeldInfos uses: 0 for the single field, 1 for the list
    // of a selection.
    FInfo->addWidget(einzeln);
    FInfo->addWidget(mehrere);
    dock->setWidget(FInfo);
    FForm->addDockWidget(Qt::LeftDockWidgetArea, dock);

    // The right click shows the pop-up the press chose.
    QWidget* preview = FForm->LayoutWindow()->Preview();
    preview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(preview, &QWidget::customContextMenuRequested, this, [this, preview](const QPoint& At) {
        // Anything but "PMFeld", a property not yet set included, leads to the sheet's menu. No
        // menu appears while a text path or rectangle is being edited.
        QMenu* menu = preview->property("tagoraPopup").toString() == QLatin1String("PMFeld") ? FActions->PMFeld()
                                                                                             : FActions->PMBlatt();
        if (menu && !TextEditingOn())
            menu->popup(preview->mapToGlobal(At));
    });
}

void TMainCommands::Repaint() { FForm->LayoutWindow()->LayoutUpdate(); }

void TMainCommands::RunKindCommand(const QString& Name)
{
    // A name no kind has registered is ignored without a message, and nothing is repainted.
    if (const TFieldCommand* c = KindCommand(Name)) {
        c->Run();
        Repaint();
    }
}

bool TMainCommands::MayEditFields() const
{
    // The default layout counts as no document. In the Komplett view fields cannot be edited
    // either, even with a real layout open.
    return FForm->Layout() && !FForm->Layout()->IsDefault() && !FMouse->Komplett;
}

// Gives the file, edit, field, arrange, position, grid, guide line and help commands their
// handlers. The small local lambdas only shorten the wiring and are gone when the function ends,
// so a handler must hold copies of what it needs, such as a name, a method pointer or a flag, and
// never a reference to a local variable.
void TMainCommands::WireActions()
{
    TMainActions& a = *FActions;
    auto handle = [&a](const char* Name, std::function<void()> Fn) {
        a.Handle(QString::fromLatin1(Name), std::move(Fn));
    };

    handle("AcDateiNeu", [this] { FForm->AcDateiNeuExecute(); });
    handle("AcDateiOeffnen", [this] { FForm->AcDateiOeffnenExecute(); });
    handle("AcDateiSpeichern", [this] { FForm->AcDateiSpeichernExecute(); });
    handle("AcDateiSpeichernUnter", [this] { FForm->AcDateiSpeichernUnterExecute(); });
    handle("AcDateiBeenden", [this] { FForm->close(); });

    handle("AcEditCut", [this] {
        Helper()->EditCut();
        // The cut fields are no longer under the mouse, so a move or size cursor shown for them
        // would be left standing.
        FMouse->SetWorkCursor(crDefault);
        CheckItems();
        Repaint();
    });
    handle("AcEditCopy", [this] {
        Helper()->EditCopy();
        // Copying changes nothing on the sheet, so there is no repaint; but CopyCount may have
        // become greater than zero, and with it "AcEditPaste" becomes available.
        CheckItems();
    });
    handle("AcEditPaste", [this] {
        Helper()->EditPaste(nullptr);
        CheckItems();
        Repaint();
    });
    handle("AcEditDuplicate", [this] {
        Helper()->EditDuplicate();
        CheckItems();
        Repaint();
    });
    handle("AcEditDelete", [this] {
        Helper()->EditDelete();
        FMouse->SetWorkCursor(crDefault);
        CheckItems();
        Repaint();
    });
    handle("AcEditClone", [this] {
        TDlgKlonen dlg(FForm);
        if (!dlg.Execute())
            return;
        int32_t kopiert = 0;
        // Read before cloning, so that the wording of the message below fits the selection the
        // user started with.
        const bool einzeln = Helper()->SelCount() == 1;
        // The result is true when fewer copies were made than asked for; kopiert then holds the
        // number for the message. For one selected field and kopiert = 1 it begins "Es wurde nur 1
        // Kopie erstellt,".
        const bool weniger = Helper()->EditClone(dlg.Kopien, float(dlg.Abstand), dlg.Horizontal, kopiert);
        CheckItems();
        Repaint();
        if (!weniger)
            return;
        TExtDialog msg(FForm);
        msg.Title = QStringLiteral("Hinweis zum Klonen:");
        msg.DialogType = mtInformation;
        msg.Info = einzeln
            ? QStringList{kopiert == 1 ? QStringLiteral("Es wurde nur %d Kopie erstellt,")
                                       : QStringLiteral("Es wurden nur %d Kopien erstellt,"),
                          QStringLiteral("da alle weiteren Kopien außerhalb"), QStringLiteral("des Etikettes liegen würden.")}
            : QStringList{QStringLiteral("Es wurden von mind. einem Feld der"),
                          kopiert == 1 ? QStringLiteral("Gruppe nur %d Kopie erstellt,")
                                       : QStringLiteral("Gruppe nur %d Kopien erstellt,"),
                          QStringLiteral("da alle weiteren Kopien dieses Feldes"),
                          QStringLiteral("außerhalb des Etikettes liegen würden.")};
        msg.SetBtnSystem({mbOK});
        msg.ExecuteParams({kopiert});
    });
    handle("AcEditClipCopy", [] { Helper()->ClipboardCopy(TGAFieldClipboardFormat()); });
    handle("AcEditClipPaste", [this] {
        bool eingefuegt = false;
        // Only damaged clipboard content is turned into a warning here; other exceptions pass on
        // to the caller. After the warning the states and the sheet are left as they are, and a
        // plain false result ends without any message.
        try {
            eingefuegt = FForm->Felder()->ClipboardPaste(AktBereich);
        } catch (const EZwischenablageBeschaedigt& e) {
            TExtDialog msg(FForm);
            msg.Title = QStringLiteral("Nicht eingefügt");
            msg.DialogType = mtWarning;
            msg.Info = {e.Message()};
            msg.SetBtnSystem({mbOK});
            msg.Execute();
            return;
        }
        if (eingefuegt) {
            CheckItems();
            Repaint();
        }
    });

    handle("AcLayoutBlatt", [this] {
        bool anderesBlatt = false;
        if (!TDlgLayoutBlatt::Execute(FForm->Layout(), false, anderesBlatt))
            return;
        // After a change of sheet the old region may no longer fit, so a label region is selected
        // first. The tabs, printers and states are then rebuilt, and the text data of the fields
        // is reset before the repaint that shows it all.
        FForm->SelectLabelRegion();
        UpdateDocumentActions();
        CheckItems();
        if (TFelder* felder = FForm->Felder())
            felder->ResetTextChars();
        Repaint();
    });
    handle("AcLayoutBereich", [this] {
        if (!AktBereich)
            return;
        const auto texte = [](TDlgBereichLayout* Dialog, TLayoutBereich* Bereich) {
            Dialog->setWindowTitle(QStringLiteral("Layout: ") + Bereich->Name());
        };
        if (TDlgBereichLayout::Execute(AktBereich, texte, false, AktBereich)) {
            if (TFelder* felder = FForm->Felder())
                felder->ResetTextChars();
            Repaint();
            // This also refills the information panel, because UpdateLabelMoveActions ends with
            // ShowFeldInfos.
            UpdateLabelMoveActions();
        }
    });

    ForEachTool([&](const TFieldKind& Kind) {
        // A kind whose field class is not registered gets no handler. Its tool button therefore
        // stays disabled, although UpdateDocumentStates asks to enable the tools of all kinds.
        if (!FindFeldKlasse(Kind.Type))
            return;
        // The handler keeps a reference to the kind, so kinds must stay registered at the same
        // address while the actions live. MayArm is optional: without it the tool can be armed at
        // any time.
        a.Handle(Kind.ToolAction, [this, &Kind] {
            if (!Kind.MayArm || Kind.MayArm())
                ArmFieldCreation(Kind.Type);
        });
    });
    for (const TFieldKind* kind : FieldKinds()) {
        for (const TFieldCommand& c : kind->Commands) {
            // The kind's function is copied into the handler, and each run is followed by a
            // repaint, so a kind need not repaint itself. The same handler is given to Handle and
            // HandleItem, as nothing here tells whether the name is that of an action or of a
            // plain menu item.
            auto run = [this, fn = c.Run] {
                fn();
                Repaint();
            };
            a.Handle(c.Name, run);
            a.HandleItem(c.Name, run);
        }
        for (const TFieldConversion& c : kind->Conversions)
            a.Handle(c.Name, [this, c] { ConvertField(c); });
        // Called when the kind's own commands and conversions are wired. The destructor calls
        // Uninstall in return.
        if (kind->Install)
            kind->Install();
    }
    handle("AcFelderPfeil", [this] { SelectionMode(); });
    handle("AcEditTextPath", [this] { FTextPath->Execute(); });
    handle("AcEditTextRect", [this] { FTextRect->Execute(); });
    handle("AcFelderEigenschaft", [this] {
        if (!AktFeld)
            return;
        // An armed creation tool is put away first; otherwise the next click after the dialog
        // would still create a field.
        SelectionMode();
        DoEigenschaften(-1);
    });

    // The front of the sheet is the end of the layer's order, hence "Vorne" goes with MoveToLast
    // and "Hinten" with MoveToFirst. The current field alone is moved, not the whole selection.
    auto arrange = [&](const char* Name, void (TLayer::*Op)(TFeldBasis*)) {
        handle(Name, [this, Op] {
            if (TLayer* layer = AktLayer(); layer && AktFeld) {
                (layer->*Op)(AktFeld);
                Repaint();
            }
        });
    };
    arrange("AcAnordnenVorne", &TLayer::MoveToLast);
    arrange("AcAnordnenHinten", &TLayer::MoveToFirst);
    arrange("AcAnordnen1Vorne", &TLayer::MoveToNext);
    arrange("AcAnordnen1Hinten", &TLayer::MoveToPrev);

    auto place = [&](const char* Name, void (TEditHelper::*Op)(bool)) {
        handle(Name, [this, Op] {
            (Helper()->*Op)(ShiftHeld());
            Repaint();
            ShowFeldInfos();
        });
    };
    place("AcPosBereichLeft", &TEditHelper::PosBereichLeft);
    place("AcPosBereichHCenter", &TEditHelper::PosBereichHCenter);
    place("AcPosBereichRight", &TEditHelper::PosBereichRight);
    place("AcPosBereichTop", &TEditHelper::PosBereichTop);
    place("AcPosBereichVCenter", &TEditHelper::PosBereichVCenter);
    place("AcPosBereichBottom", &TEditHelper::PosBereichBottom);
    auto plain = [&](const char* Name, void (TEditHelper::*Op)(), bool Infos) {
        handle(Name, [this, Op, Infos] {
            (Helper()->*Op)();
            Repaint();
            if (Infos)
                ShowFeldInfos();
        });
    };
    plain("AcPosBereichHAuto", &TEditHelper::PosBereichHAuto, true);
    plain("AcPosBereichVAuto", &TEditHelper::PosBereichVAuto, true);
    plain("AcGruppeHLeft", &TEditHelper::GruppeHLeft, false);
    plain("AcGruppeHCenter", &TEditHelper::GruppeHCenter, false);
    plain("AcGruppeHCentered", &TEditHelper::GruppeHCentered, true);
    plain("AcGruppeHSame", &TEditHelper::GruppeHSame, true);
    plain("AcGruppeHRight", &TEditHelper::GruppeHRight, false);
    plain("AcGruppeVTop", &TEditHelper::GruppeVTop, false);
    plain("AcGruppeVCenter", &TEditHelper::GruppeVCenter, false);
    plain("AcGruppeVCentered", &TEditHelper::GruppeVCentered, true);
    plain("AcGruppeVSame", &TEditHelper::GruppeVSame, true);
    plain("AcGruppeVBottom", &TEditHelper::GruppeVBottom, false);
    plain("ACGruppeBreite", &TEditHelper::GruppeBreite, true);
    plain("AcGruppeHoehe", &TEditHelper::GruppeHoehe, true);

    auto toLabel = [&](const char* Name, bool Second) {
        // LayoutEtikett2 can be nil in a layout with one label, so the target is tested. After the
        // move the two commands swap roles, which UpdateLabelMoveActions brings up to date.
        handle(Name, [this, Second] {
            auto* layout = FForm->Layout();
            TLayoutBereich* ziel = Second ? layout->LayoutEtikett2() : layout->LayoutEtikett1();
            if (!AktFeld || !ziel)
                return;
            AktFeld->PutBereich(ziel);
            AktFeld->EndChanging();
            Repaint();
            UpdateLabelMoveActions();
        });
    };
    toLabel("AcPosEtikett1", false);
    toLabel("AcPosEtikett2", true);

    // One command for both directions. A single selected group is dissolved, two or more selected
    // fields become a new group; a group selected together with other fields is not dissolved but
    // goes into the new one.
    handle("AcGruppeGruppiert", [this] {
        TTGAEditHelper* helper = Helper();
        TLayer* layer = AktLayer();
        if (!layer)
            return;
        auto* gruppe = dynamic_cast<TFeldGruppe*>(AktFeld);
        if (gruppe && helper->SelCount() == 1) {
            // The undo step has to be recorded while the group still exists and holds its fields.
            // The selection is then cleared and AktFeld is moved to the field MoveObjects returns,
            // so neither refers to the group when it is deleted. After Felder()->Delete the
            // pointer must not be used.
            AddUndo(usGeloescht, QStringLiteral("Gruppierung aufgehoben"), {gruppe});
            helper->ClearSelBuffer();
            AktFeld = gruppe->MoveObjects();
            layer->DelFeld(gruppe);
            FForm->Felder()->Delete(gruppe);
        } else if (helper->SelCount() >= 2) {
            // CreateGruppe takes no arguments and works from the current selection, so the
            // selection may be cleared only after it.
            TFeldGruppe* neu = helper->CreateGruppe();
            helper->ClearSelBuffer();
            helper->AddSelBuffer(neu, true);
            AktFeld = neu;
            AddUndo(usNeu, QStringLiteral("gruppiert"), {neu});
        }
        CheckItems();
        UpdateLabelMoveActions();
        Repaint();
        LayoutModified = true;
    });

    // The two fine steps exclude each other, and switching the active one off returns to the
    // coarse step. MoveSizeStep is thus 1.0 or 0.1 with one of them checked and 10.0 with none.
    handle("AcWZZehntel", [this] {
        TAction* z = FActions->Find(QStringLiteral("AcWZZehntel"));
        z->SetChecked(!z->Checked());
        if (z->Checked())
            FActions->Check(QStringLiteral("AcWZHundertstel"), false);
        MoveSizeStep = z->Checked() ? 1.0f : 10.0f;
    });
    handle("AcWZHundertstel", [this] {
        TAction* h = FActions->Find(QStringLiteral("AcWZHundertstel"));
        h->SetChecked(!h->Checked());
        if (h->Checked())
            FActions->Check(QStringLiteral("AcWZZehntel"), false);
        MoveSizeStep = h->Checked() ? 0.1f : 10.0f;
    });
    // The check marks start from the value MoveSizeStep already has: 1.0 checks the first,
    // anything between 0 and 1 the second, and 10 leaves both unchecked.
    FActions->Check(QStringLiteral("AcWZZehntel"), MoveSizeStep == 1.0f);
    FActions->Check(QStringLiteral("AcWZHundertstel"), MoveSizeStep > 0 && MoveSizeStep < 1.0f);

    // The grid object holds the state, not the action: the handler flips the flag and lets
    // UpdateGridActions derive the check marks from it. The marks stay right when another grid
    // becomes current, provided UpdateGridActions is called then.
    handle("AcGitterAnzeigen", [this] {
        if (TGitter* g = AktGitter()) {
            g->Sichtbar = !g->Sichtbar;
            UpdateGridActions();
            Repaint();
        }
    });
    handle("AcGitterEinfangen", [this] {
        if (TGitter* g = AktGitter()) {
            g->Einfangen = !g->Einfangen;
            UpdateGridActions();
            Repaint();
        }
    });
    handle("AcGitterEinrasten", [this] {
        if (TGitter* g = AktGitter()) {
            g->Einrasten = !g->Einrasten;
            UpdateGridActions();
            Repaint();
        }
    });
    handle("AcGitterBearbeiten", [this] {
        if (AktSeite && TDlgGitterlinien::Execute(AktGitter(), AktSeite->SeitenID(), FForm)) {
            Repaint();
            UpdateGridActions();
            LayoutModified = true;
        }
    });
    handle("AcFLinienBearbeiten", [this] {
        TFuehrungslinien* linien = AktFLinien();
        if (!AktSeite || !linien)
            return;
        TDlgFuehrungslinien dlg(FForm);
        dlg.OnRepaint = [this] { Repaint(); };
        // Without a region the callback returns false and leaves X and Y untouched, so the dialog
        // must not use them in that case.
        dlg.RegionCentre = [](float& X, float& Y) {
            if (!AktBereich)
                return false;
            X = AktBereich->Breite() / 2;
            Y = AktBereich->Hoehe() / 2;
            return true;
        };
        // Start has to come before exec, and Finish is given the dialog's result so that it can
        // tell confirming from cancelling. Only when Finish returns true are the sheet and the
        // commands refreshed here.
        dlg.Start(linien);
        if (dlg.Finish(dlg.exec(), AktSeite->SeitenID())) {
            Repaint();
            UpdateGuideLineActions();
        }
    });
    handle("AcFLinienAnzeigen", [this] {
        if (TFuehrungslinien* l = AktFLinien()) {
            l->Sichtbar = !l->Sichtbar;
            UpdateGuideLineActions();
            Repaint();
        }
    });
    handle("AcFLinienEinfangen", [this] {
        if (TFuehrungslinien* l = AktFLinien()) {
            l->Einfangen = !l->Einfangen;
            UpdateGuideLineActions();
            Repaint();
        }
    });

    FActions->HandleItem(QStringLiteral("MIHilfeInfo"), [] { TFrmInfobox::Execute(); });
    FActions->HandleItem(QStringLiteral("MIHilfeInhalt"), [] { ShowProgramHelp(92); });
    FActions->HandleItem(QStringLiteral("MIDirekteHilfe"), [] { ShowProgramHelp(130); });
    // Variables and printer information.
    FActions->HandleItem(QStringLiteral("MIHilfeDruckerInfo"), [] { TDlgPrinterInfo::Execute(); });
    FActions->Handle(QStringLiteral("AcVerwVariablen"), [this] {
        if (TDlgVariablenVerw::Execute())
            Repaint();
    });
    FActions->Handle(QStringLiteral("AcVerwAbfrReihenfolge"), [] { TDlgAbfrageReihenfolge::Execute(); });
}

void TMainCommands::WireViewActions()
{
    TMainActions& a = *FActions;
    // Unlike the grid commands, a view switch keeps its state in the action's check mark. The mark
    // is flipped first and Apply receives the new state.
    auto toggle = [&a](const char* Name, std::function<void(bool)> Apply) {
        const QString name = QString::fromLatin1(Name);
        a.Handle(name, [&a, name, Apply] {
            TAction* ac = a.Find(name);
            ac->SetChecked(!ac->Checked());
            Apply(ac->Checked());
        });
    };
    // Both marks are set outright, so clicking the view that is already active does not switch it
    // off. Name and Other are kept as bare pointers until the click, so only string literals may
    // be passed.
    auto radio = [this, &a](const char* Name, const char* Other, bool Entwurf) {
        a.Handle(QString::fromLatin1(Name), [this, Name, Other, Entwurf] {
            FActions->Check(QString::fromLatin1(Name), true);
            FActions->Check(QString::fromLatin1(Other), false);
            MainViewSwitches.Entwurf = Entwurf;
            Repaint();
        });
    };
    radio("AcAnzeigeVorschau", "AcAnzeigeEntwurf", false);
    radio("AcAnzeigeEntwurf", "AcAnzeigeVorschau", true);
    // The flags the painting uses are taken from the actions' first check marks, so menu and sheet
    // agree before anything has been clicked.
    WorkspaceFlags.UnbedruckbarerBereich = a.Find(QStringLiteral("AcAnzeigeMarkB"))->Checked();
    WorkspaceFlags.InnereMarkierungen = a.Find(QStringLiteral("AcAnzeigeMarkI"))->Checked();
    toggle("AcAnzeigeMarkB", [this](bool On) {
        WorkspaceFlags.UnbedruckbarerBereich = On;
        MainViewSwitches.MarkDruBereich = On;
        Repaint();
    });
    toggle("AcAnzeigeMarkI", [this](bool On) {
        WorkspaceFlags.InnereMarkierungen = On;
        MainViewSwitches.MarkInnere = On;
        Repaint();
    });
    toggle("AcAnzeigeLineal", [this](bool On) {
        FForm->LayoutWindow()->SetShowRuler(On);
        MainViewSwitches.Lineal = On;
    });
    // Cut marks and cut lines exclude each other.
    toggle("AcAnzeigeSchnittM", [this](bool On) {
        // At most one of the two may be on, so the other's mark and its flag are cleared together.
        // Clearing just one of them would let the menu and the painted sheet disagree.
        FActions->Check(QStringLiteral("AcAnzeigeSchnittL"), false);
        WorkspaceFlags.Schnittmarken = On;
        WorkspaceFlags.Schnittlinien = false;
        Repaint();
    });
    toggle("AcAnzeigeSchnittL", [this](bool On) {
        FActions->Check(QStringLiteral("AcAnzeigeSchnittM"), false);
        WorkspaceFlags.Schnittlinien = On;
        WorkspaceFlags.Schnittmarken = false;
        Repaint();
    });
    toggle("AcAnzeigeSerVariabel", [this](bool On) {
        WorkspaceFlags.SeriendruckVorschau = On;
        Repaint();
    });
    a.Handle(QStringLiteral("AcAnzeigeAktualisieren"), [this] { Repaint(); });
    a.Handle(QStringLiteral("AcAnzeigeFeld"), [this] {
        if (!AktFeld)
            return;
        // A field in another region cannot be scrolled to in the region shown now, so its tab is
        // opened first.
        if (AktFeld->Bereich() && AktFeld->Bereich() != AktBereich)
            FViewTabs->ShowRegionTab(AktFeld->Bereich());
        ScrollToCurrentField();
    });
    a.Handle(QStringLiteral("AcAnzeigeZoomOpt"), [this] {
        TLayoutWindow* lw = FForm->LayoutWindow();
        // The sizes are divided by 10 to get millimetres, so 1050 stands for 105 mm. In the
        // Komplett view, or without a region, the whole sheet is fitted instead. SetZoom limits
        // the result to 100 to 400 percent.
        if (AktBereich && !FMouse->Komplett)
            SetZoom(lw->OptimalZoom(AktBereich->Breite() / 10.0, AktBereich->Hoehe() / 10.0));
        else if (FForm->Layout() && FForm->Layout()->EtikettenBlatt())
            SetZoom(lw->OptimalZoom(FForm->Layout()->EtikettenBlatt()->BlattBreite() / 10.0,
                                    FForm->Layout()->EtikettenBlatt()->BlattHoehe() / 10.0));
    });
    for (const char* item : {"MIZoom100", "MIZoom150", "MIZoom200", "MIZoom300", "MIZoom400"}) {
        // The percentage is stored in the menu entry's data and read at the click. An entry
        // without data would give 0, which SetZoom raises to 100.
        QAction* entry = a.Item(QString::fromLatin1(item));
        a.HandleItem(QString::fromLatin1(item), [this, entry] { SetZoom(entry->data().toInt()); });
    }
}

void TMainCommands::ScrollToCurrentField()
{
    // Centres the field by moving each scroll bar by the distance between the middle of the field
    // and the middle of the window. Example: position 200, page 400, field from 500 to 700 in
    // window pixels gives 200 + (500 + 700 - 400) / 2 = 600.
    if (!AktFeld)
        return;
    TLayoutWindow* lw = FForm->LayoutWindow();
    const TGPRectF& w = AktFeld->WinRect();
    const TRect r = lw->Preview()->SheetRectToWinRect(
        TRect(int32_t(w.X), int32_t(w.Y), int32_t(w.X + w.Width), int32_t(w.Y + w.Height)));
    // Window pixels count from the offsets shown now.
    TScrollBar95* h = lw->HorzScrollBar();
    TScrollBar95* v = lw->VertScrollBar();
    h->SetPosition(h->Position() + (r.Left + r.Right - h->PageSize()) / 2);
    v->SetPosition(v->Position() + (r.Top + r.Bottom - v->PageSize()) / 2);
    // The offsets are read back from the scroll bars and not taken from the calculation, so
    // preview and bars agree even where a bar limits the value it was given.
    lw->Preview()->SetOffsetH(h->Position());
    lw->Preview()->SetOffsetV(v->Position());
    Repaint();
}

// Zoom changes go through the bar because WheelZoom and the resize handling read the current zoom
// from it. Setting the layout window's zoom directly would leave the bar and its text at the old
// value.
void TMainCommands::SetZoom(int32_t Percent) { FZoomBar->SetPosition(std::clamp(Percent, 100, 400)); }

void TMainCommands::WheelZoom(bool Up, TShiftState Shift)
{
    TLayoutWindow* lw = FForm->LayoutWindow();
    // With Ctrl or Shift the turn is handed to the layout window's own wheel handling. Without
    // them it zooms by one page of 50: from 150 up to 200, and at 400 the clamp in SetZoom keeps
    // it there.
    if (Shift.testFlag(ssCtrl) || Shift.testFlag(ssShift)) {
        if (Up)
            lw->MouseWheelUp(Shift, TPoint{});
        else
            lw->MouseWheelDown(Shift, TPoint{});
        return;
    }
    SetZoom(FZoomBar->Position() + (Up ? 1 : -1) * FZoomBar->PageSize());
}

// ---------------------------------------------------------------- action states

void TMainCommands::CheckItems()
{
    // Computes the states afresh from the selection, the current field, the copied fields and the
    // view, so it can be called at any time and as often as wanted. Code that changes one of these
    // has to call it, or commands stay enabled for a field that is gone.
    TTGAEditHelper* helper = Helper();
    const bool komplett = FMouse->Komplett;
    const bool sel = AktFeld && !komplett;
    const bool multi = helper && helper->SelCount() >= 2 && !komplett;
    const bool grp = dynamic_cast<TFeldGruppe*>(AktFeld) != nullptr;
    TMainActions& a = *FActions;
    for (const char* n : SelectionActions)
        a.Enable(QString::fromLatin1(n), sel);
    for (const char* n : MultiActions)
        a.Enable(QString::fromLatin1(n), multi);
    a.Enable(QStringLiteral("AcEditPaste"), helper && helper->CopyCount() > 0);
    // The test of sel must stand first: it includes the check of AktFeld for nil that the call at
    // the end relies on. The same holds for the next two commands.
    a.Enable(QStringLiteral("AcEditTextPath"), sel && !multi && !grp && AktFeld->CanEditTextPath());
    a.Enable(QStringLiteral("AcEditTextRect"), sel && !multi && !grp && AktFeld->CanEditTextRect());
    a.Enable(QStringLiteral("AcFelderEigenschaft"), sel && !grp && AktFeld->CanEdit());
    const TFieldKind* kind = FieldKindOf(AktFeld);
    // Of all conversions, those of the current field's own kind alone are offered, and only for a
    // single field.
    for (const TFieldKind* k : FieldKinds())
        for (const TFieldConversion& c : k->Conversions)
            a.Enable(c.Name, sel && !multi && k == kind);
    // With one group selected the command is enabled and checked, and a click dissolves the group.
    // With several fields it is enabled but unchecked, even if the current one is a group, because
    // the click then makes a new group.
    a.Enable(QStringLiteral("AcGruppeGruppiert"), multi || (sel && grp));
    a.Check(QStringLiteral("AcGruppeGruppiert"), sel && grp && !multi);
    UpdateLabelMoveActions();
    if (FeldInspektor)
        FeldInspektor->Sync();
}

void TMainCommands::UpdateLabelMoveActions()
{
    TMainActions& a = *FActions;
    // A field can move only to a label it is not on: type 0 rules out the first, type 1 the
    // second. A field on the first label of a one-label layout therefore has both commands
    // disabled; with two labels just "AcPosEtikett2" is enabled.
    if (!AktFeld || FMouse->Komplett || !AktFeld->Bereich()) {
        a.Enable(QStringLiteral("AcPosEtikett1"), false);
        a.Enable(QStringLiteral("AcPosEtikett2"), false);
    } else {
        const TBereichTyp typ = AktFeld->Bereich()->BereichTyp();
        auto* layout = FForm->Layout();
        a.Enable(QStringLiteral("AcPosEtikett1"), typ != 0);
        a.Enable(QStringLiteral("AcPosEtikett2"), typ != 1 && layout && layout->AnzahlEtiketten() > 1);
    }
    // Reached on both paths, so callers that moved or changed a field need no call of their own to
    // refresh the information panel.
    ShowFeldInfos();
}

void TMainCommands::UpdateGuideLineActions()
{
    TMainActions& a = *FActions;
    TFuehrungslinien* l = AktFLinien();
    // The check marks are left as they were in this case; only the enabled states are taken away.
    if (FMouse->Komplett || !l) {
        for (const char* n : {"AcFLinienAnzeigen", "AcFLinienEinfangen", "AcFLinienBearbeiten"})
            a.Enable(QString::fromLatin1(n), false);
        return;
    }
    a.Check(QStringLiteral("AcFLinienAnzeigen"), l->Sichtbar);
    // Showing needs lines to show, and snapping needs them visible as well. Editing stays enabled
    // without lines, since the dialog is where the first one can be made.
    a.Enable(QStringLiteral("AcFLinienAnzeigen"), l->HatLinien());
    a.Check(QStringLiteral("AcFLinienEinfangen"), l->Einfangen);
    a.Enable(QStringLiteral("AcFLinienEinfangen"), l->Sichtbar && l->HatLinien());
    a.Enable(QStringLiteral("AcFLinienBearbeiten"), true);
}

void TMainCommands::UpdateGridActions()
{
    TMainActions& a = *FActions;
    // AktGitter may be nil, which turns everything off. Snapping can be switched only while the
    // grid is visible, but its check mark keeps showing the stored setting when the grid is
    // hidden.
    TGitter* g = AktGitter();
    const bool sichtbar = g && g->Sichtbar;
    a.Enable(QStringLiteral("AcGitterAnzeigen"), g != nullptr);
    a.Check(QStringLiteral("AcGitterAnzeigen"), sichtbar);
    a.Check(QStringLiteral("AcGitterEinfangen"), g && g->Einfangen);
    a.Check(QStringLiteral("AcGitterEinrasten"), g && g->Einrasten);
    a.Enable(QStringLiteral("AcGitterEinfangen"), sichtbar);
    a.Enable(QStringLiteral("AcGitterEinrasten"), sichtbar);
    a.Enable(QStringLiteral("AcGitterBearbeiten"), g != nullptr && !FMouse->Komplett);
}

void TMainCommands::UpdateDocumentActions()
{
    // For changes of the document itself, such as another layout or sheet. A mere change of view
    // calls UpdateDocumentStates, which leaves the tabs and the printer menu alone.
    FViewTabs->FillTabs();
    UpdateDocumentStates();
    // A new or opened layout or another sheet may come with another printer.
    if (FPrint)
        FPrint->MakeDruckerPopup();
}

void TMainCommands::UpdateDocumentStates()
{
    TMainActions& a = *FActions;
    // d is true when there is no real document, that is no layout or only the default one. Saving
    // depends on that alone, printing needs a printer too, and the field tools need a view other
    // than Komplett.
    const bool d = !FForm->Layout() || FForm->Layout()->IsDefault();
    a.Enable(QStringLiteral("AcDateiSpeichern"), !d);
    a.Enable(QStringLiteral("AcDateiSpeichernUnter"), !d);
    a.Enable(QStringLiteral("AcDateiDrucken"), !d && FForm->PrinterFound());
    a.Enable(QStringLiteral("AcLayoutBereich"), !d && !FMouse->Komplett);
    ForEachTool([&](const TFieldKind& Kind) { a.Enable(Kind.ToolAction, !d && !FMouse->Komplett); });
    a.Enable(QStringLiteral("AcFelderPfeil"), !d && !FMouse->Komplett);
    UpdateGridActions();
    UpdateGuideLineActions();
}

QString TMainCommands::InfoText(const char* Name) const
{
    // Accepts the keys of WireStatusWidgets, "Art" as well as "LbArt". An unknown name gives an
    // empty text and, unlike an access with [], adds no entry to the map.
    const auto it = FInfoLabels.find(QString::fromLatin1(Name));
    return it == FInfoLabels.end() ? QString() : it->second->text();
}

// After ClearPosition both labels are empty and the result is just "/".
QString TMainCommands::PositionText() const { return FTxtPosX->text() + u'/' + FTxtPosY->text(); }

void TMainCommands::ShowFeldInfos()
{
    TTGAEditHelper* helper = Helper();
    const int32_t count = helper ? helper->SelCount() : 0;
    if (count >= 2) {
        // The cast relies on page 1 being the group box added second in WireStatusWidgets.
        static_cast<QGroupBox*>(FInfo->widget(1))
            ->setTitle(QString::number(count) + QStringLiteral(" Felder ausgewählt:"));
        FAuswahl->clear();
        FAuswahl->addItems(helper->GetSelected());
        FInfo->setCurrentIndex(1);
        return;
    }
    // Both conditions are needed: a current field that is not in the selection is treated like
    // none, which empties the values and greys out the captions.
    const bool einzeln = AktFeld && count == 1;
    if (einzeln) {
        FInfoLabels["Art"]->setText(AktFeld->FeldName());
        FInfoLabels["Bereich"]->setText(AktFeld->Bereich() ? AktFeld->Bereich()->Name() : QString());
        // The numbers the property panel shows: the position in the field's region, the size on the label.
        const TGPRectF& w = AktFeld->WinRect();
        // Positions and sizes are kept in tenths of a millimetre, so a PosX of 125 is shown as
        // "12,50 mm".
        FInfoLabels["Position"]->setText(MmText(AktFeld->PosX() / 10.0) + QStringLiteral(" / ") +
                                         MmText(AktFeld->PosY() / 10.0));
        FInfoLabels["Groesse"]->setText(MmText(w.Width / 10.0) + QStringLiteral(" \u00D7 ") + MmText(w.Height / 10.0));
    } else {
        for (const char* n : {"Art", "Bereich", "Position", "Groesse"})
            FInfoLabels[QString::fromLatin1(n)]->clear();
    }
    for (const char* n : {"LbArt", "LbBereich", "LbPosition", "LbGroesse"})
        FInfoLabels[QString::fromLatin1(n)]->setEnabled(einzeln);
    FInfo->setCurrentIndex(0);
}

// ---------------------------------------------------------------- current field and dialogs

void TMainCommands::ChangeFeld(TFeldBasis* NewFeld, bool ClearSelBuffer, bool DoMark, bool DoEdit)
{
    Q_UNUSED(DoMark); // marks are painted from the selection
    if (!NewFeld)
        return;
    TTGAEditHelper* helper = Helper();
    // Choosing the current field again leaves the selection untouched and at most opens its
    // dialog.
    if (ClearSelBuffer && NewFeld == AktFeld) {
        if (DoEdit)
            DoEigenschaften(-1);
        return;
    }
    // Without ClearSelBuffer the call works as a switch: a field already selected is taken out,
    // another one is added. In the first case DoEdit is ignored, as the field has just been
    // deselected.
    if (!ClearSelBuffer && helper->IsInSelBuffer(NewFeld)) {
        helper->DelSelBuffer(NewFeld);
        NewFeld->Deselect();
        ShowFeldInfos();
        CheckItems();
        Repaint();
        return;
    }
    // Selection and AktFeld are set before the refreshes, because ShowFeldInfos and CheckItems
    // read both.
    helper->AddSelBuffer(NewFeld, ClearSelBuffer);
    AktFeld = NewFeld;
    ShowFeldInfos();
    CheckItems();
    Repaint();
    if (DoEdit)
        DoEigenschaften(-1);
}

void TMainCommands::DoEigenschaften(int32_t PageIndex)
{
    if (!AktFeld)
        return;
    OpenFieldDialog(PageIndex);
    // Tested a second time because the dialog may end with a new field being deleted, and AktFeld
    // need not be the field it was before.
    if (AktFeld) {
        FActions->Enable(QStringLiteral("AcEditTextPath"), AktFeld->CanEditTextPath());
        SetStatusText(AktFeld->StatusText());
    }
}

void TMainCommands::OpenFieldDialog(int32_t PageIndex)
{
    if (!AktFeld)
        return;
    // A type without a registered dialog is passed over silently; the field, even a new one, stays
    // on the sheet.
    const TFieldDialog* dialog = FindFieldDialog(AktFeld->FeldType());
    if (!dialog)
        return; // the type's dialog is not there yet
    FMouse->SetWorkCursor(crDefault);
    // The property panel is out of the way while the dialog is open. The returned flag makes sure
    // that only a panel that was open is opened again.
    const bool panelOpen = CollapsePropertyPanel();
    // A dialog left without confirming removes a field that was just being created, while an
    // existing field stays. The states are recomputed in that case because the selection has
    // changed.
    if ((*dialog)(AktFeld, FForm->LayoutWindow()->Preview(), PageIndex)) {
        UpdateLabelMoveActions();
    } else if (AktFeld->IstNeu()) {
        Helper()->DeleteNewField();
        CheckItems();
    }
    if (panelOpen)
        ExpandPropertyPanel();
    Repaint();
}

void TMainCommands::ConvertField(const TFieldConversion& Conversion)
{
    // Replaces the current field by one of another kind. If Convert returns nil nothing has been
    // touched yet, so the old field simply stays.
    TFeldBasis* alt = AktFeld;
    TLayer* layer = alt ? alt->Layer() : nullptr;
    if (!layer)
        return;
    // The new field keeps the old one's ID and its place in the paint order.
    TFeldBasis* neu = Conversion.Convert(alt);
    if (!neu)
        return;
    // The new field is put in next to the old one, which must therefore still be in the layer to
    // mark the place. Next the selection and AktFeld let go of the old field, and only then is it
    // taken from the layer and deleted. After that alt must not be used.
    layer->AddFeld(neu, alt);
    TTGAEditHelper* helper = Helper();
    helper->ClearSelBuffer();
    AktFeld = nullptr;
    layer->DelFeld(alt);
    FForm->Felder()->Delete(alt);
    FForm->Felder()->Add(neu);
    helper->AddSelBuffer(neu, true);
    AktFeld = neu;
    FMouse->SetPreviewUpdate(true);
    ShowFeldInfos();
    FForm->LayoutWindow()->Preview()->Invalidate();
    LayoutModified = true;
    CheckItems();
}

void TMainCommands::ArmFieldCreation(TFeldType Type)
{
    FMouse->SetWorkCursor(CreationCursorOf(Type));
    // NeuesFeld is what marks creation mode; it stays set until SelectionMode puts it back to
    // ftKeins. The check marks follow it, so that exactly the tools of this type are checked and
    // the arrow is not.
    FMouse->NeuesFeld = Type;
    FActions->Check(QStringLiteral("AcFelderPfeil"), false);
    ForEachTool([&](const TFieldKind& Kind) { FActions->Check(Kind.ToolAction, Kind.Type == Type); });
    const QString text = QStringLiteral("Neues Objekt ~") + QString::fromUtf8(FeldTypInfo(Type).Name) +
        QStringLiteral("~: Klicken positioniert und Ziehen legt die Größe fest.");
    if (TGitter* g = AktGitter())
        g->ZeigeStatus(text);
    else
        SetStatusText(text);
}

void TMainCommands::SelectionMode()
{
    // Reverses what ArmFieldCreation set: the cursor, the tool marks, the pending type and the
    // status text.
    FMouse->SetWorkCursor(crDefault);
    FActions->Check(QStringLiteral("AcFelderPfeil"), true);
    ForEachTool([&](const TFieldKind& Kind) { FActions->Check(Kind.ToolAction, false); });
    FMouse->NeuesFeld = ftKeins;
    if (TTGAEditHelper* helper = Helper())
        helper->UpdateStatus();
}

void TMainCommands::SelectNextField(bool Previous)
{
    TLayer* layer = AktLayer();
    if (!layer || layer->Felder().empty())
        return;
    // Without a current field the walk starts at the first field, or at the last one when going
    // back. Should Next or Prev give nil, ChangeFeld ignores it and the selection stays.
    TFeldBasis* feld = AktFeld ? (Previous ? layer->Prev(AktFeld) : layer->Next(AktFeld))
                               : (Previous ? layer->Felder().back() : layer->Felder().front());
    ChangeFeld(feld, true, true, false);
}

// ---------------------------------------------------------------- keys and wheel

bool TMainCommands::eventFilter(QObject* Watched, QEvent* Event)
{
    // Runs ahead of the event's receiver. Returning false lets the event go on as usual, true uses
    // it up.
    const QEvent::Type type = Event->type();
    if (type == QEvent::Resize && Watched == FForm->LayoutWindow()) {
        // The zoom is applied again for the new size: first 100, then the old value.
        TPainter::AfterZooming(GlobalPainter());
        // The value must be saved before the bar is set to 100, because the bar is the only place
        // that holds it.
        const int32_t zoom = FZoomBar->Position();
        FZoomBar->SetPosition(100);
        FZoomBar->SetPosition(zoom);
        return false;
    }
    if (type == QEvent::Wheel) {
        TLayoutWindow* lw = FForm->LayoutWindow();
        if (Watched != lw && Watched != lw->Preview())
            return false;
        auto* w = static_cast<QWheelEvent*>(Event);
        const TShiftState shift = ShiftStateFromQt(w->modifiers(), w->buttons());
        WheelZoom(w->angleDelta().y() > 0, shift);
        return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(Watched);
    // Keys count only in the main window, not in dialogs, and only at the window itself or the
    // widget with the focus. Qt hands an unused key on from child to parent, and without this test
    // each parent on the way would trigger the command again.
    if (!widget || widget->window() != FForm || (!widget->isWindow() && widget != QApplication::focusWidget()))
        return false;
    auto* k = static_cast<QKeyEvent*>(Event);
    const TShiftState shift = ShiftStateFromQt(k->modifiers(), Qt::NoButton);
    // Repeated presses go through, so a held arrow key keeps moving the field. The releases that
    // come with the repeats are dropped, so that KeyUp sees only the real end.
    return type == QEvent::KeyPress ? KeyDown(k->key(), shift) : (k->isAutoRepeat() ? false : KeyUp(k->key(), shift));
}

bool TMainCommands::KeyDown(int Key, TShiftState Shift)
{
    if (TextEditingOn())
        return false; // the fields stay as they are while a text path or rectangle is edited
    TTGAEditHelper* helper = Helper();
    // The flag lets only the first press of a held key set the cursor and the status text, not its
    // repeats. False is returned so that the key still reaches the widget.
    if (Key == Qt::Key_Control && !FCtrlDown) {
        if (FMouse->Cursor() == crSizeAll)
            FMouse->SetWorkCursor(crHandPoint);
        if (!SizeUndoRecorded && helper->SelCount() > 0)
            SetStatusText(QStringLiteral("~Strg~: ") + helper->SelectedObjekte() +
                          QStringLiteral(" mit Pfeiltasten verschieben."));
        FCtrlDown = true;
        return false;
    }
    if (Key == Qt::Key_Shift && !FShiftDown) {
        if (!PosUndoRecorded && !SizeUndoRecorded && helper->SelCount() > 0)
            SetStatusText(QStringLiteral("~Umschalt~: ") + helper->SelectedObjekte() +
                          QStringLiteral(" mit Pfeiltasten Größe verändern. ~Klick~ auf Objekt erweitert Auswahl bzw. "
                                         "entfernt Objekt daraus."));
        FShiftDown = true;
        return false;
    }
    // Only directions are worked out here, with y growing downwards: Shift+Right calls
    // ChangeSize(1, 0) and Ctrl+Up calls ChangePos(0, -1).
    int dx = 0, dy = 0;
    switch (Key) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: return false;
    }
    if (helper->SelCount() == 0 || FMouse->Komplett || TextInputHasFocus())
        return false;
    // Shift is asked first, so with both keys held the size changes and not the position. An arrow
    // key alone is not used here and goes on to the focused widget.
    if (Shift.testFlag(ssShift)) {
        helper->ChangeSize(dx, dy);
        FKeySizeChange = true;
    } else if (Shift.testFlag(ssCtrl)) {
        helper->ChangePos(dx, dy);
        FKeyPosChange = true;
    } else {
        return false;
    }
    ShowFeldInfos();
    CheckItems();
    FMouse->SetPreviewUpdate(true);
    Repaint();
    return true;
}

bool TMainCommands::KeyUp(int Key, TShiftState Shift)
{
    // The arrow presses made while Shift is held belong together; letting go clears
    // SizeUndoRecorded, so that the next change can record an undo step of its own. Ctrl does the
    // same for positions. This stands before the test for text editing, because otherwise a key
    // released during it would stay marked as held.
    if (Key == Qt::Key_Shift) {
        if (FKeySizeChange)
            SizeUndoRecorded = false;
        FKeySizeChange = false;
        FShiftDown = false;
    }
    if (Key == Qt::Key_Control) {
        if (FKeyPosChange)
            PosUndoRecorded = false;
        FKeyPosChange = false;
        FCtrlDown = false;
    }
    if (TextEditingOn())
        return false;
    // The painter expects Windows virtual key codes, where 17 is Ctrl and 16 is Shift. Other keys
    // give 0 and are not passed on.
    uint16_t vk = Key == Qt::Key_Control ? 17 : Key == Qt::Key_Shift ? 16 : 0;
    if (vk && GlobalPainter())
        GlobalPainter()->KeyUp(vk, Shift);
    if (Key == Qt::Key_Shift && GlobalTGAEditHelper())
        GlobalTGAEditHelper()->UpdateStatus();
    if (FMouse->Cursor() == crHandPoint && !Shift.testFlag(ssCtrl)) {
        if (FMouse->NeuesFeld == ftKeins)
            FMouse->UpdateHitCursor(false);
        else
            FMouse->SetWorkCursor(crDefault);
        return false;
    }
    // The four arrow keys have consecutive codes in Qt, so the range covers just them. Their
    // release is used up like the press that KeyDown handled.
    if (Key >= Qt::Key_Left && Key <= Qt::Key_Down && (Shift & (ssShift | ssCtrl)))
        return true;
    if (TextInputHasFocus())
        return false;
    if (Key == Qt::Key_Delete) {
        TFuehrungslinien* l = AktFLinien();
        // A selected guide line takes precedence: Delete removes it and leaves the fields alone.
        // Its undo step is recorded first, while the line and its ID can still be read.
        if (l && l->AktLinie()) {
            if (GlobalUndoRedo && AktSeite)
                GlobalUndoRedo->AddUndoGuidelineDeleted(AktSeite->SeitenID(), l->AktLinie()->ID(), l->AktLinie(), true);
            l->DeleteAktLinie();
            SetStatusText(QStringLiteral("Keine Objekte ausgewählt. Klicken oder Ziehen um Objekte auszuwählen."));
            Repaint();
        } else {
            // Running the action keeps its conditions: with no field selected it is disabled and
            // nothing happens. The key is used up all the same.
            FActions->Execute(QStringLiteral("AcEditDelete"));
        }
        return true;
    }
    // Qt reports Tab with Shift as Key_Backtab, but both forms are accepted. Either one walks
    // backwards.
    if ((Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && Shift.testFlag(ssCtrl)) {
        SelectNextField(Key == Qt::Key_Backtab || Shift.testFlag(ssShift));
        return true;
    }
    if (FMouse->PreviewUpdate() && Key != Qt::Key_Control && Key != Qt::Key_Shift) {
        if (TTGAEditHelper* helper = Helper())
            helper->ChangeEnd();
        Repaint();
        FMouse->SetPreviewUpdate(false);
    }
    return false;
}

// ---------------------------------------------------------------- dropped pictures

void TMainCommands::DropFiles(const QStringList& Files, const QPoint& DropPos)
{
    // A drop on a field replaces that field's picture or filling with the first suitable file; a
    // drop on a free spot makes new fields. Pictures go before metafiles there: metafiles become
    // fields only if no picture was dropped with them.
    if (TextEditingOn() || FMouse->Komplett || !AktBereich)
        return;
    TStringList liste, bilder, grafiken;
    liste.AddStrings(Files);
    if (!SplitPictureFiles(&liste, &bilder, &grafiken))
        return;
    // Every dropped file is checked before anything is made: only regular files of a picture's size,
    // and no more of them than a drop makes at once.
    if (!AcceptPictureCount(FForm, std::max(bilder.Count(), grafiken.Count())))
        return;
    QStringList ausgelassen = KeepReadablePictureFiles(&bilder);
    ausgelassen += KeepReadablePictureFiles(&grafiken);
    if (bilder.Count() == 0 && grafiken.Count() == 0) {
        ShowLeftOutFiles(FForm, ausgelassen);
        return;
    }
    // Names the left-out files on each way out from here on, also when the user declines a
    // question. The list is captured by reference, so files that fail later are included. Being
    // declared before the guard that hides the status window, it runs after it, and no dialog is
    // opened while an exception is passing through.
    const auto melden = qScopeGuard([&] {
        if (std::uncaught_exceptions() == 0)
            ShowLeftOutFiles(FForm, ausgelassen);
    });
    TLayer* layer = AktLayer();
    TFeldBasis* ziel = nullptr;
    // The current field is preferred if the point hits it, even where another field lies there
    // too. Only otherwise is the layer searched.
    if (AktFeld && AktFeld->Bereich() && AktFeld->Bereich()->InBereich(AktBereich) &&
        AktFeld->IsHit(float(DropPos.x()), float(DropPos.y()), AktBereich))
        ziel = AktFeld;
    else if (layer)
        ziel = layer->IsHit(float(DropPos.x()), float(DropPos.y()), AktBereich, AktFeld);

    // A null file name marks a question without "%s", which is then shown without parameters.
    auto frage = [this](const QString& Titel, const QStringList& Zeilen, const QString& Datei) {
        TExtDialog dlg(FForm);
        dlg.Title = Titel;
        dlg.Info = Zeilen;
        dlg.DialogType = mtConfirmation;
        dlg.SetBtnSystem({mbYes, mbNo});
        dlg.SetBtnDefault(2);
        return (Datei.isNull() ? dlg.Execute() : dlg.ExecuteParams({Datei})) == mrYes;
    };
    // Common end of a successful drop: the field becomes the only selected and current one, and
    // the layout counts as changed.
    auto fertig = [this](TFeldBasis* Feld) {
        Helper()->AddSelBuffer(Feld, true);
        AktFeld = Feld;
        FForm->LayoutWindow()->Preview()->Invalidate();
        LayoutModified = true;
        CheckItems();
        Repaint();
    };
    if (ziel) {
        // A field that shows a picture file takes the dropped picture of its sort in place of its own.
        const TFieldKind* kind = FieldKindOf(ziel);
        // Nil when the kind cannot load picture files. Otherwise Metafiles tells which of the two
        // sorts it takes: a metafile dropped on a field for ordinary pictures is ignored.
        const TFieldPicture* bildArt = kind && kind->Picture.Load ? &kind->Picture : nullptr;
        if (bildArt && bildArt->Metafiles && grafiken.Count() > 0) {
            TFeldBasis* grafik = ziel;
            const QString datei = grafiken.Strings(0);
            if (bildArt->HasPicture(grafik) &&
                !frage(QStringLiteral("Grafik ersetzen?"),
                       {QStringLiteral("Soll die aktuelle Grafik des ausgewählten Grafikfeldes"),
                        QStringLiteral("durch die Grafik \"%s\""), QStringLiteral("ersetzt werden?")},
                       datei))
                return;
            // The undo step comes before the loading, so that it keeps the old picture. The same
            // order holds for the two cases below.
            AddUndo(usGeaendert, QStringLiteral("Grafik ersetzt"), {grafik});
            bildArt->Load(grafik, datei);
            fertig(grafik);
        } else if (bilder.Count() > 0) {
            const QString datei = bilder.Strings(0);
            if (bildArt && !bildArt->Metafiles) {
                TFeldBasis* bild = ziel;
                if (bildArt->HasPicture(bild) &&
                    !frage(QStringLiteral("Bild ersetzen?"),
                           {QStringLiteral("Soll das aktuelle Bild des ausgewählten Bildfeldes"),
                            QStringLiteral("durch das Bild \"%s\""), QStringLiteral("ersetzt werden?")},
                           datei))
                    return;
                AddUndo(usGeaendert, QStringLiteral("Bild ersetzt"), {bild});
                bildArt->Load(bild, datei);
                fertig(bild);
                return;
            }
            // Any other field that can be filled takes an ordinary picture as its filling; a field
            // that cannot be filled ignores the drop.
            if (ziel->CanBeFilled()) {
                if (ziel->HasFilling() &&
                    !frage(QStringLiteral("Füllung ersetzten?"),
                           {QStringLiteral("Soll die aktuelle Füllung des ausgewählten Feldes"),
                            QStringLiteral("durch das Bild ersetzt werden?")},
                           QString()))
                    return;
                AddUndo(usGeaendert, QStringLiteral("Füllung durch Bild ersetzt"), {ziel});
                ziel->NewFilling(datei);
                fertig(ziel);
            }
        }
        return;
    }

    // New fields of 50 × 50 mm, in rows from the drop point.
    std::vector<std::pair<QString, bool>> neue; // file, is a metafile
    if (bilder.Count() > 0) {
        if (!PictureFieldKind(false))
            return; // picture fields are not there yet
        if (bilder.Count() > 1) {
            TExtDialog dlg(FForm);
            dlg.Title = QStringLiteral("Bilder einfügen ...");
            dlg.Info = {QStringLiteral("Sollen %d Bild-Objekte erzeugt werden?")};
            dlg.DialogType = mtConfirmation;
            dlg.AddButton(QStringLiteral("Bild-Objekte erzeugen"), true, -1, -1);
            dlg.AddButton(QStringLiteral("Abbrechen"), true, -1, -1);
            dlg.SetBtnSystem({});
            if (dlg.ExecuteParams({bilder.Count()}) != 1) // %d takes the number itself
                return;
        }
        for (int32_t i = 0; i < bilder.Count(); ++i)
            neue.emplace_back(bilder.Strings(i), false);
    } else {
        // Metafiles in the order they were dropped.
        for (int32_t i = grafiken.Count() - 1; i >= 0; --i)
            neue.emplace_back(grafiken.Strings(i), true);
    }
    // Several pictures, and metafiles even alone, are made under the status window.
    TFrmStatus* status = nullptr;
    if (bilder.Count() > 1 || bilder.Count() == 0) {
        status = FrmStatus();
        const int32_t n = int32_t(neue.size());
        status->ShowStatus(bilder.Count() > 0
                               ? CountNoun(n, QStringLiteral("Bildfeld"), QStringLiteral("Bildfelder")) +
                                     QStringLiteral(" erzeugen ...")
                               : CountNoun(n, QStringLiteral("Grafikfeld"), QStringLiteral("Grafikfelder")) +
                                     QStringLiteral(" einfügen ..."),
                           n);
    }
    // Covers an exception leaving the loop, which would otherwise leave the status window open. On
    // the normal way it is hidden before the last field is selected.
    const auto hide = qScopeGuard([status] {
        if (status)
            status->Hide();
    });
    QPoint pos = DropPos;
    TFeldBasis* letztes = nullptr;
    for (const auto& [datei, meta] : neue) {
        const TFieldKind* art = PictureFieldKind(meta);
        TFeldBasis* feld = nullptr;
        // A file that cannot be read or decoded is left out and named afterwards; the others are made.
        try {
            feld = art ? art->Picture.FromFile(datei, AktBereich, FForm->LayoutWindow()->Preview(), float(pos.x()),
                                               float(pos.y()))
                       : nullptr;
        } catch (const Exception& e) {
            ausgelassen << e.Message();
        }
        // Counted before the test for a missing field, so files that fail move the progress on too
        // and it still reaches the announced number.
        if (status)
            status->OneStep();
        if (!feld)
            continue;
        // 500 tenths of a millimetre are the 50 mm. The field is marked as no longer new, because
        // OpenFieldDialog would otherwise delete it when its dialog is cancelled later.
        feld->SetWidth(500);
        feld->SetHeight(500);
        feld->SetIstNeu(false);
        AktFeld = feld;
        // Without a current layer the field goes straight into the layout's field list.
        if (layer)
            layer->AddFeld(feld);
        else
            FForm->Felder()->Add(feld);
        AddUndo(usNeu, QStringLiteral("hinzugefügt"), {feld});
        // The place moves on only after a field was made, so a file left out causes no gap. With
        // fields 500 wide the next one starts 510 further right, or in the next row.
        pos = NextFieldPosition(pos, feld->Width(), feld->Height(), AktBereich);
        letztes = feld;
    }
    if (status)
        status->Hide();
    // If no file could be used, the selection and the modified mark stay as they were; the guard
    // above still names the files.
    if (!letztes)
        return;
    FMouse->SetHitArea(haBRight);
    FMouse->SetPreviewUpdate(true);
    fertig(letztes);
}
