#include "app/mainwindow/FrmMain.h"

#include "app/AppException.h"
#include "app/ProgramStart.h"
#include "app/layoutfile/GeaendertFrage.h"
#include "app/mainwindow/MailMergeBar.h"
#include "pictures/ImageInfos.h"
#include "variables/DQListeDlg.h"
#include "variables/DQStrukturDlg.h"
#include "ui/properties/dialogs/TGA_FeldTextDlg.h"
#include "app/mainwindow/UndoBefehle.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/PrintCommands.h"
#include "app/mainwindow/ObjectOverview.h"
#include "app/mainwindow/PanelDock.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "app/mainwindow/ShellServices.h"

#include "document/fields/TGA_Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/ExtDialog.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/TGA_PaintingStuff.h"
#include "variables/Seriendruck.h"
#include "variables/DQStrukturDlg.h"
#include "variables/ui/AutoTextDlg.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"
#include "workspace/undo/UndoRedoStuff.h"
#include "ui/properties/tools/FeldInspektor.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <vector>

namespace {

QString LayoutFilter()
{
    return QStringLiteral("Etiketten-Layouts (*%1)")
        .arg(LayoutFileExt.isEmpty() ? QStringLiteral(".tgl") : LayoutFileExt);
}

} // namespace

TFrmMain::TFrmMain(QWidget* Parent)
    : QMainWindow(Parent), FLayoutWindow(new TLayoutWindow(this)),
      FLayout(std::make_unique<TTGALayout>(FLayoutWindow->Preview())),
      FFelder(std::make_unique<TTGAFelder>(FLayoutWindow->Preview())), FDatei(FLayout.get(), FFelder.get())
{
    setObjectName(QStringLiteral("FrmMain"));
    GlobalFelderHook = [this] { return FFelder.get(); };
    FelderGehenHook = [this](TFelder* Felder) {
        if (Felder == FFelder.get())
            ForgetLayoutFields();
    };

    setCentralWidget(FLayoutWindow);
    // Layout units are tenths of a millimetre on the printer too; without a printer that waits.
    try {
        if (SharedPrinter()->Printers()->Count() > 0) {
            SharedPrinter()->SetScaling(cscMM10);
            SharedPrinter()->SetOrientation(poPortrait);
        }
    } catch (const std::exception&) {}
    // The system's printers arrive after the start: the menu lists them, and the printer that became current
    // takes the layout's orientation.
    SharedPrinter()->OnPrintersRead = [this](TPrinter* Printer) {
        try {
            Printer->SetOrientation(TPrinterOrientation(FLayout->GetOrientation()));
        } catch (const std::exception& e) {
            ApplicationException(e);
        }
        if (FCommands)
            FCommands->PrintCommands()->MakeDruckerPopup();
        FLayoutWindow->LayoutUpdate();
    };
    CreateWorkspace();
    // Until their subsystems exist the two panels stand empty under their titles.
    FEigenschaften = new QDockWidget(QStringLiteral("Eigenschaften"), this);
    FEigenschaften->setObjectName(QStringLiteral("DockEigenschaften"));
    addDockWidget(Qt::RightDockWidgetArea, FEigenschaften);
    // The object overview moves in with the first idle step.
    FObjekte = new QDockWidget(QStringLiteral("Ebenen"), this);
    FObjekte->setObjectName(QStringLiteral("DockObjekte"));
    FObjekte->setWidget(new QWidget(FObjekte));
    FObjekte->widget()->setMinimumWidth(235);
    // Left of the work area, so that the property panel keeps the right side's whole height.
    addDockWidget(Qt::LeftDockWidgetArea, FObjekte);

    CreateMenus();
    ArrangeToolBars();
    DockPropertyPanel(this, FEigenschaften);

    FDatei.LayoutOrdner = LayoutPath;
    WireShellCommands(this);
    FDatei.OnSaveDialog = [this](const QString& Vorschlag) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Layout speichern unter"), SaveDialogStart(Vorschlag),
                                            LayoutFilter());
    };
    FDatei.OnGeaendert = [this](const QString& Datei) { return FrageGeaendert(this, Datei); };
    FDatei.OnAnderswoOffen = [this](const QString& Datei) { ZeigeAnderswoOffen(this, Datei); };
    FDatei.OnMeldung = [this](const QString& Titel, const QStringList& Zeilen) {
        TExtDialog dlg(this);
        dlg.Title = Titel;
        dlg.Info = Zeilen;
        dlg.DialogType = mtError;
        dlg.SetBtnSystem({mbOK});
        dlg.Execute();
    };

    FDatei.OnAddToHistory = [this](const QString& FileName) { AddToHistory(FileName); };
    FDatei.OnRemoveFromHistory = [this](const QString& FileName) {
        if (GlobalOptionen)
            GlobalOptionen->HistoryDelete(FileName);
        RefreshHistoryMenu();
    };
    FDatei.OnGeladen = [this](bool Gelesen) {
        SelectLabelRegion();
        if (Gelesen)
            ReconnectDataSource();
        else
            SeriendruckInfo().Trennen();
        FFelder->ResetSDFelder();
        UpdateMailMergeActions();
        FMailMergeBar->UpdateSwitches();
        UpdateDocumentActions();
        FLayoutWindow->LayoutUpdate();
    };
    UndoHooks.ShowPageLayers = [this](TLayoutSeite* Seite) { SendOwnMessage(0x87D4, Seite); };
    UndoHooks.ShowPage = [this](TLayoutSeite* Seite) { SendOwnMessage(0x87D5, Seite); };
    // The window's place and size as the options kept them.
    FOptionsRead = GlobalOptionen && GlobalOptionen->OptFile() && QFileInfo::exists(OptionsFileName);
    if (FOptionsRead)
        GlobalOptionen->ReadFormState(this);

    if (!GlobalUndoRedo)
        CreateGlobalUndoRedo();
    GlobalUndoRedo->SetUndoAction(&FAcUndo);
    GlobalUndoRedo->SetRedoAction(&FAcRedo);
    GlobalUndoRedo->UpdateActions();

    SelectLabelRegion();
    if (!FOptionsRead)
        resize(1024, 768);
    ShowWindowCaption();
    UpdateMailMergeActions();
    UpdateDocumentActions();
    RefreshHistoryMenu();
}

void TFrmMain::CreateWorkspace()
{
    FLayoutWindow->SetPrinterPage(false);
    FLayoutWindow->SetPrintScale(10);
    FPainter = std::make_unique<TTGAPainter>(FLayoutWindow);
    SetGlobalPainter(FPainter.get());
    FLayoutWindow->OnPaint = [this](TObject*) { FPainter->Paint(false); };
    TTGAEditHelper* helper = GlobalTGAEditHelper();
    helper->LWPreview = FLayoutWindow;
    FMouse = std::make_unique<TLayoutMouse>(FLayoutWindow, helper, FPainter.get());
    FLayoutWindow->OnLayoutMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
        FMouse->MouseDown(b, s, x, y);
    };
    FLayoutWindow->OnLayoutMouseMove = [this](TObject*, TShiftState s, int32_t x, int32_t y) {
        FMouse->MouseMove(s, x, y);
    };
    FLayoutWindow->OnLayoutMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
        FMouse->MouseUp(b, s, x, y);
    };
    QToolBar* seriendruck = addToolBar(QStringLiteral("Seriendruck"));
    seriendruck->setObjectName(QStringLiteral("TBSeriendruck"));
    FMailMergeBar = new TMailMergeBar(seriendruck);
    seriendruck->addWidget(FMailMergeBar);
    FMailMergeBar->OnRepaint = [this] { FLayoutWindow->LayoutUpdate(); };
    FMailMergeBar->OnResetSDFelder = [this] { FFelder->ResetSDFelder(); };
    // The panel's frames that list the source's columns or offer merge fields follow the bar.
    FMailMergeBar->OnUpdateQuelle = [] { FieldProps().UpdateQuelle(); };
    FMailMergeBar->OnUpdatePanel = [] { FieldProps().UpdateSeriendruck(); };
    FMailMergeBar->OnUpdateImages = [] { SerDruckImages().UpdateImages(); };
    FMailMergeBar->OnDrucken = [this] { PrintMailMergeRecords(); };
    // The data-source dialogs reach the open layout and the bar through these.
    DQLayoutFileName = [this] {
        return FDatei.AktLayoutName.isEmpty() ? QString() : FDatei.AktLayoutDatei;
    };
    DQUpdateSeriendruck = [this] { FMailMergeBar->UpdateMailMergeActions(); };
    DQLayoutUpdate = [this] { FLayoutWindow->LayoutUpdate(); };
    SDIndexHook = [this](const QString& FileName, const std::function<void(const TSDIndexProgress&)>& Index) {
        IndexDataSource(this, FileName, Index);
    };
    TDlgFeldText::UpdateSeriendruckHook = [this] { FMailMergeBar->UpdateMailMergeActions(); };
    // The placeholder dialog and the record editor the text frames call.
    ObjTextDialogs.AutoText = [](QString& Text) { return TDlgAutoText::Execute(Text); };
    ObjTextDialogs.DatenBearbeiten = [] { TDlgDQBearbeiten::Execute(); };
}

void TFrmMain::SelectLabelRegion()
{
    // Sizes the regions to the sheet; a region the layout already has keeps its fill, margins and font.
    FLayout->SetEtikett(false);
    TLayoutBereich* bereich = FLayout->LayoutEtikett1();
    auto* seite = dynamic_cast<TLayoutSeite*>(FLayout->Etikett1());
    if (!bereich || !seite)
        return; // no sheet known yet
    AktSeite = seite;
    AktBereich = bereich;
    SetAktLayers(seite->Layers());
    // The window's size and borders are whole millimetres, the region's size tenths; the whole label is its
    // printable area.
    FLayoutWindow->SetUserSize(static_cast<int32_t>(std::ceil(bereich->Hoehe() / 10)),
                               static_cast<int32_t>(std::ceil(bereich->Breite() / 10)), 0, 0);
    FLayoutWindow->LayoutUpdate();
}

TFrmMain::~TFrmMain()
{
    SharedPrinter()->OnPrintersRead = nullptr;
    FelderGehenHook = nullptr;
    FMailMergeBar->OnUpdateQuelle = nullptr;
    FMailMergeBar->OnUpdatePanel = nullptr;
    UndockPropertyPanel();
    if (FWasVisible && GlobalOptionen)
        GlobalOptionen->WriteFormState(this);
    // The folder of the layout last opened or saved is the next start's layout folder.
    if (!FDatei.LayoutOrdner.isEmpty())
        LayoutPath = FDatei.LayoutOrdner.endsWith(QLatin1Char('/')) ? FDatei.LayoutOrdner
                                                                    : FDatei.LayoutOrdner + QLatin1Char('/');
    DQLayoutFileName = nullptr;
    DQUpdateSeriendruck = nullptr;
    DQLayoutUpdate = nullptr;
    SDIndexHook = nullptr;
    TDlgFeldText::UpdateSeriendruckHook = nullptr;
    ObjTextDialogs.AutoText = nullptr;
    ObjTextDialogs.DatenBearbeiten = nullptr;
    DestroyObjectOverview(FInspektor);
    delete FCommands;
    FCommands = nullptr;
    FLayoutWindow->OnPaint = nullptr;
    FLayoutWindow->OnLayoutMouseDown = nullptr;
    FLayoutWindow->OnLayoutMouseMove = nullptr;
    FLayoutWindow->OnLayoutMouseUp = nullptr;
    FreeGlobalEditHelper();
    SetGlobalPainter(nullptr);
    FMouse.reset();
    FPainter.reset();
    AktBereich = nullptr;
    AktSeite = nullptr;
    AktFeld = nullptr;
    SetAktLayers(nullptr);
    ZoomThread().Clear();
    FFelder->ClearList();
    if (GlobalUndoRedo) {
        GlobalUndoRedo->SetUndoAction(nullptr);
        GlobalUndoRedo->SetRedoAction(nullptr);
    }
    FLinks.clear();
    GlobalFelderHook = nullptr;
    UndoHooks.ShowPageLayers = nullptr;
    UndoHooks.ShowPage = nullptr;
}

void TFrmMain::CreateMenus()
{
    FActions = std::make_unique<TMainActions>(this);
    QAction* undo = new QAction(QStringLiteral("&Rückgängig"), this);
    undo->setShortcut(QKeySequence::Undo);
    connect(undo, &QAction::triggered, this, [this] { AcEditUndoExecute(UndoBefehlHooks()); });
    QAction* redo = new QAction(QStringLiteral("&Wiederherstellen"), this);
    redo->setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+Z")));
    connect(redo, &QAction::triggered, this, [this] { AcEditRedoExecute(UndoBefehlHooks()); });
    undo->setObjectName(QStringLiteral("AcEditUndo"));
    redo->setObjectName(QStringLiteral("AcEditRedo"));
    for (auto [action, target] : {std::pair{&FAcUndo, undo}, std::pair{&FAcRedo, redo}}) {
        auto link = std::make_unique<TQActionLink>(target);
        link->SetAction(action);
        FLinks.push_back(std::move(link));
    }
    FActions->Adopt(QStringLiteral("AcEditUndo"), undo);
    FActions->Adopt(QStringLiteral("AcEditRedo"), redo);
    FActions->BuildMenus();
    // The two commands name the step they take back or bring again.
    if (QMenu* bearbeiten = FActions->Menu(QStringLiteral("&Bearbeiten")))
        connect(bearbeiten, &QMenu::aboutToShow, this, [undo, redo] {
            undo->setStatusTip(AcEditUndoHint());
            undo->setToolTip(AcEditUndoHint());
            redo->setStatusTip(AcEditRedoHint());
            redo->setToolTip(AcEditRedoHint());
        });
    FCommands = new TMainCommands(this, FActions.get(), FMouse.get());
    FMailMergeBar->FillMenu(FActions->Menu(QStringLiteral("&Seriendruck")));
    // The recent layouts, offered by the open button's drop-down.
    FHistoryMenu = new QMenu(QStringLiteral("Zuletzt geöffnet"), this);
    FHistoryMenu->setObjectName(QStringLiteral("PMHistory"));
}

void TFrmMain::ArrangeToolBars()
{
    // Three rows, so that on a screen 1280 pixels wide no bar folds commands away: the mail-merge bar,
    // whose file name makes it wide, shares its high row with the position commands only.
    const std::vector<std::vector<const char*>> rows = {
        {"TBSeriendruck", "GBPosition"}, {"TBLayout", "GBZoom"}, {"GBFelder", "GBAusrichten"}};
    std::vector<std::vector<QToolBar*>> bars;
    for (const auto& row : rows) {
        bars.emplace_back();
        for (const char* name : row)
            if (auto* bar = findChild<QToolBar*>(QLatin1String(name), Qt::FindDirectChildrenOnly)) {
                removeToolBar(bar);
                bars.back().push_back(bar);
            }
    }
    for (size_t row = 0; row < bars.size(); ++row) {
        if (row > 0)
            addToolBarBreak();
        for (QToolBar* bar : bars[row]) {
            addToolBar(bar);
            bar->show();
        }
    }
}

QToolButton* TFrmMain::OpenButton() const
{
    QAction* oeffnen = FActions->Item(QStringLiteral("AcDateiOeffnen"));
    if (!oeffnen)
        return nullptr;
    for (QToolBar* bar : findChildren<QToolBar*>())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(oeffnen)))
            return button;
    return nullptr;
}

TUndoBefehlHooks TFrmMain::UndoBefehlHooks()
{
    TUndoBefehlHooks hooks;
    hooks.Repaint = [this] { FLayoutWindow->LayoutUpdate(); };
    hooks.UpdateProps = [] { FieldProps().UpdateProps(); };
    hooks.FillInspektorTree = [this] {
        if (FInspektor)
            FInspektor->Sync();
    };
    hooks.CheckItems = [] {
        if (EditHelperHooks.CheckItems)
            EditHelperHooks.CheckItems();
    };
    return hooks;
}

QAction* TFrmMain::FindAction(const QString& Caption) const
{
    // The window's own commands first: editors in the docked panels have pop-up entries of the
    // same captions ("&Rückgängig" of a text box).
    QAction* weitere = nullptr;
    for (QAction* a : findChildren<QAction*>())
        if (a->text() == Caption) {
            if (a->parent() == this)
                return a;
            if (!weitere)
                weitere = a;
        }
    return weitere;
}

QString TFrmMain::SaveDialogStart(const QString& Vorschlag) const
{
    if (!Vorschlag.isEmpty() && QFileInfo(QFileInfo(Vorschlag).absolutePath()).isDir())
        return Vorschlag;
    for (const QString& ordner : {FDatei.LayoutOrdner, LayoutPath})
        if (!ordner.isEmpty() && QFileInfo(ordner).isDir())
            return ordner;
    return DefaultLayoutFolder();
}

bool TFrmMain::OpenStartFile(const QString& Name)
{
    if (Name.isEmpty())
        return false;
    // A name that stands for no file is said, not passed over: the window would open empty without a word.
    // The name is shortened in the middle: thousands of characters would make a window wider than any screen.
    const QString datei = LayoutDateiName(Name, FDatei.LayoutOrdner);
    if (!IsRegularFile(datei)) {
        if (FDatei.OnMeldung)
            FDatei.OnMeldung(QStringLiteral("Layout nicht gefunden"),
                             {QStringLiteral("Die beim Programmstart angegebene Layoutdatei"), ShortenMiddle(datei),
                              QStringLiteral("gibt es nicht."), QString(),
                              QStringLiteral("Bitte prüfen Sie den Namen hinter \"-file=\" oder öffnen Sie das "
                                             "Layout mit \"Datei → Öffnen ...\".")});
        return false;
    }
    const bool ok = FDatei.LoadLayout(Name);
    ShowWindowCaption();
    return ok;
}

QString TFrmMain::ProgramNameText() { return QStringLiteral("Kalto's Tagora Pro"); }

void TFrmMain::ShowWindowCaption()
{
    const QString prog = ProgramNameText() + QLatin1Char(' ') +
        (ProgVersionText.isEmpty() ? QStringLiteral("5.09") : ProgVersionText);
    setWindowTitle(
        FDatei.AktLayoutName.isEmpty() ? prog : prog + QStringLiteral(" - ") + DisplayFileName(FDatei.AktLayoutName));
}

bool TFrmMain::CheckSave()
{
    if (!LayoutModified)
        return true;
    TExtDialog dlg(this);
    dlg.Title = QStringLiteral("Änderungen speichern?");
    dlg.Info = {QStringLiteral("Möchten Sie die Änderungen in \"%s\" speichern?")};
    dlg.DialogType = mtConfirmation;
    dlg.SetBtnSystem({mbYes, mbNo, mbCancel});
    const QString name =
        FDatei.AktLayoutName.isEmpty() ? QStringLiteral("<ohne Namen>") : DisplayFileName(FDatei.AktLayoutName);
    const int32_t antwort = dlg.ExecuteParams({name});
    if (antwort == mrYes) {
        if (!FDatei.SaveLayout(false))
            return false;
    } else if (antwort != mrNo) {
        return false;
    }
    LayoutModified = false;
    return true;
}

void TFrmMain::ClearDocument() { FFelder->ClearList(); }

void TFrmMain::ForgetLayoutFields()
{
    // Every route by which a layout goes (new, opened over it, closing) frees its fields through the list's
    // clearing, and this runs first: what holds one of them lets go while they still exist. The zoom
    // worker's round would install its pictures into the next layout's fields of the same IDs, and so would
    // the undo steps their changes.
    // The commands and "Aktuelles Objekt" follow when the loop next turns, the new layout in place.
    ZoomThread().Clear();
    GlobalTGAEditHelper()->ForgetLayout();
    if (GlobalUndoRedo)
        GlobalUndoRedo->Clear();
}

void TFrmMain::AcDateiOeffnenExecute()
{
    if (CheckSave())
        FDatei.LoadLayout(QString());
    ShowWindowCaption();
}

void TFrmMain::AcDateiSpeichernExecute()
{
    FDatei.SaveLayout(false);
    ShowWindowCaption();
}

void TFrmMain::AcDateiSpeichernUnterExecute()
{
    FDatei.SaveLayout(true);
    ShowWindowCaption();
}

void TFrmMain::closeEvent(QCloseEvent* Event)
{
    // While a text path or rectangle is edited the window does not close; nor when the save prompt's save
    // failed in any way: the window stays with the document unsaved.
    Event->ignore();
    try {
        if (FTextEditLocked || !CheckSave())
            return;
    } catch (const std::exception& e) {
        ApplicationException(e);
        return;
    }
    ZoomThread().Clear();
    ClearDocument();
    FLayout->Clear();
    Event->accept();
}
