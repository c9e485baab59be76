#include "app/mainwindow/FrmMain.h"

#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"

#include "document/fields/TGA_Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Math.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/ExtDialog.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/TGA_PaintingStuff.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>

namespace {

QString LayoutFilter()
{
    return QStringLiteral("Etiketten-Layouts (*%1)").arg(LayoutFileExt.isEmpty() ? QStringLiteral(".tgl") : LayoutFileExt);
}

} // namespace

TFrmMain::TFrmMain(QWidget* Parent)
    : QMainWindow(Parent), FLayoutWindow(new TLayoutWindow(this)),
      FLayout(std::make_unique<TTGALayout>(FLayoutWindow->Preview())),
      FFelder(std::make_unique<TTGAFelder>(FLayoutWindow->Preview())), FDatei(FLayout.get(), FFelder.get())
{
    setObjectName(QStringLiteral("FrmMain"));
    GlobalFelderHook = [this] { return FFelder.get(); };

    setCentralWidget(FLayoutWindow);
    // Layout units are tenths of a millimetre on the printer too; without a printer that waits.
    try {
        if (SharedPrinter()->Printers()->Count() > 0) {
            SharedPrinter()->SetScaling(cscMM10);
            SharedPrinter()->SetOrientation(poPortrait);
        }
    } catch (const std::exception&) {
    }
    CreateWorkspace();
    // Until their subsystems exist the two panels stand empty under their titles.
    FEigenschaften = new QDockWidget(QStringLiteral("Eigenschaften"), this);
    FEigenschaften->setObjectName(QStringLiteral("DockEigenschaften"));
    FEigenschaften->setWidget(new QWidget(FEigenschaften));
    addDockWidget(Qt::LeftDockWidgetArea, FEigenschaften);
    FObjekte = new QDockWidget(QStringLiteral("Objekt-Übersicht"), this);
    FObjekte->setObjectName(QStringLiteral("DockObjekte"));
    FObjekte->setWidget(new QWidget(FObjekte));
    addDockWidget(Qt::RightDockWidgetArea, FObjekte);

    CreateMenus();

    FDatei.LayoutOrdner = LayoutPath;
    FDatei.OnOpenDialog = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Layout öffnen"), FDatei.LayoutOrdner, LayoutFilter());
    };
    FDatei.OnSaveDialog = [this](const QString& Vorschlag) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Layout speichern unter"), Vorschlag, LayoutFilter());
    };
    FDatei.OnMeldung = [this](const QString& Titel, const QStringList& Zeilen) {
        TExtDialog dlg(this);
        dlg.Title = Titel;
        dlg.Info = Zeilen;
        dlg.DialogType = mtError;
        dlg.SetBtnSystem({mbOK});
        dlg.Execute();
    };

    if (!GlobalUndoRedo)
        CreateGlobalUndoRedo();
    GlobalUndoRedo->SetUndoAction(&FAcUndo);
    GlobalUndoRedo->SetRedoAction(&FAcRedo);
    GlobalUndoRedo->UpdateActions();

    SelectLabelRegion();
    resize(1024, 768);
    ShowWindowCaption();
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
}

void TFrmMain::SelectLabelRegion()
{
    FLayout->SetEtikett(true);
    TLayoutBereich* bereich = FLayout->LayoutEtikett1();
    auto* seite = dynamic_cast<TLayoutSeite*>(FLayout->Etikett1());
    if (!bereich || !seite)
        return; // no sheet known yet
    AktSeite = seite;
    AktBereich = bereich;
    SetAktLayers(seite->Layers());
    FLayoutWindow->SetUserSize(static_cast<int32_t>(Round(bereich->Hoehe())), static_cast<int32_t>(Round(bereich->Breite())), 30, 30);
    FLayoutWindow->update();
}

TFrmMain::~TFrmMain()
{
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
}

void TFrmMain::CreateMenus()
{
    FActions = std::make_unique<TMainActions>(this);
    QAction* undo = new QAction(QStringLiteral("&Rückgängig"), this);
    undo->setShortcut(QKeySequence::Undo);
    connect(undo, &QAction::triggered, this, [] {
        TSelBuffer sel;
        if (GlobalUndoRedo)
            GlobalUndoRedo->UndoStep(sel);
    });
    QAction* redo = new QAction(QStringLiteral("&Wiederherstellen"), this);
    redo->setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+Z")));
    connect(redo, &QAction::triggered, this, [] {
        TSelBuffer sel;
        if (GlobalUndoRedo)
            GlobalUndoRedo->RedoStep(sel);
    });
    for (auto [action, target] : {std::pair{&FAcUndo, undo}, std::pair{&FAcRedo, redo}}) {
        auto link = std::make_unique<TQActionLink>(target);
        link->SetAction(action);
        FLinks.push_back(std::move(link));
    }
    FActions->Adopt(QStringLiteral("AcEditUndo"), undo);
    FActions->Adopt(QStringLiteral("AcEditRedo"), redo);
    FActions->BuildMenus();
    FCommands = new TMainCommands(this, FActions.get(), FMouse.get());
}

QAction* TFrmMain::FindAction(const QString& Caption) const
{
    for (QAction* a : findChildren<QAction*>())
        if (a->text() == Caption)
            return a;
    return nullptr;
}

bool TFrmMain::OpenStartFile(const QString& Name)
{
    const bool ok = !Name.isEmpty() && FDatei.LoadLayout(Name);
    ShowWindowCaption();
    return ok;
}

void TFrmMain::ShowWindowCaption()
{
    const QString prog = QString::fromUtf8("Kalto\u0060s Tagora Pro ") +
                         (ProgVersionText.isEmpty() ? QStringLiteral("5.09") : ProgVersionText);
    setWindowTitle(FDatei.AktLayoutName.isEmpty() ? prog : prog + QStringLiteral(" - ") + FDatei.AktLayoutName);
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
    const QString name = FDatei.AktLayoutName.isEmpty() ? QStringLiteral("<ohne Namen>") : FDatei.AktLayoutName;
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

void TFrmMain::ClearDocument()
{
    FFelder->ClearList();
}

void TFrmMain::AcDateiNeuExecute()
{
    if (!CheckSave())
        return;
    if (GlobalUndoRedo)
        GlobalUndoRedo->Clear();
    ClearDocument();
    FDatei.AktLayoutName.clear();
    FDatei.AktLayoutPfad.clear();
    LayoutModified = false;
    ShowWindowCaption();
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
    if (CheckSave()) {
        ZoomThread().Clear();
        ClearDocument();
        Event->accept();
    }
    else
        Event->ignore();
}
