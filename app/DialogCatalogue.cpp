/*
 * Registers named factories that build the program's windows and message boxes with sample
 * content, together with scripted walks that lead some of them through further states.
 * RegisterProgramDialogs is the way in: it hands over factories, and a window comes into being
 * when its factory is called. A factory returns a TBuiltDialog holding the window and, where the
 * window leans on other objects, a Context that keeps those objects alive. The context structs
 * build on each other by inheritance: constructors set up global state such as the undo manager,
 * the variable list or the mail-merge source, and destructors take it back in reverse order. The
 * walks are attached by name after the windows they belong to, and report each state they reach
 * through the Look callback.
 */
#include "app/DialogCatalogue.h"

#include "app/ProgramParts.h"
#include "app/Willkommen.h"
#include "app/layoutfile/GeaendertFrage.h"
#include "app/layoutfile/LayoutDatei.h"
#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/PictureCommands.h"
#include "app/online/DlgProgUpdate.h"
#include "app/online/DlgTextureDownload.h"
#include "app/online/ServerWait.h"
#include "app/opendialog/DirTreeView.h"
#include "app/opendialog/DlgOpenFile.h"
#include "app/print/DruckLauf.h"
#include "document/fields/FieldKinds.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "pictures/ImageInfos.h"
#include "pictures/gallery/BilderGalerieDlg.h"
#include "pictures/ui/BildQuelleDlg.h"
#include "fills/Fuellungen.h"
#include "fills/patterns/PatternStar.h"
#include "fills/ui/FuellungDlg.h"
#include "foundation/settings/FontStuff.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/settings/Zentral.h"
#include "platform/printing/PrintService.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/FileWriter.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/PrinterList.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/dialogs/DialogRegistry.h"
#include "ui/controls/dialogs/ExtendedForms.h"
#include "ui/controls/dialogs/Status.h"
#include "ui/controls/dialogs/TGA_Infobox.h"
#include "ui/controls/edits/DatumMonatDlg.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/dialogs/Frame_ObjMengentext.h"
#include "ui/properties/dialogs/FrmEditTextPath.h"
#include "ui/properties/dialogs/FrmEditTextRect.h"
#include "ui/properties/dialogs/FuehrungslinienDlg.h"
#include "ui/properties/dialogs/GitterDlg.h"
#include "ui/properties/dialogs/KlonenDlg.h"
#include "ui/properties/dialogs/RichEditFontDlg.h"
#include "ui/properties/dialogs/SchriftenDlg.h"
#include "ui/properties/dialogs/ShapeInfoDlg.h"
#include "ui/properties/dialogs/SonderzeichenDlg.h"
#include "variables/DQListeDlg.h"
#include "variables/DQOptionenDlg.h"
#include "variables/DQStrukturDlg.h"
#include "variables/DruckStartDlg.h"
#include "variables/DruckenDlg.h"
#include "variables/Seriendruck.h"
#include "variables/ProgFunktionen.h"
#include "variables/TextImportDlg.h"
#include "variables/VarZaehler.h"
#include "variables/Variablen.h"
#include "variables/ui/AbfrageDlg.h"
#include "variables/ui/AbfrageReihenfolgeDlg.h"
#include "variables/ui/AutoTextDlg.h"
#include "variables/ui/PrinterInfo.h"
#include "variables/ui/VariablenVerwDlg.h"
#include "variables/ui/ProgFuncParamsDlg.h"
#include "variables/ui/TextFuncParamsDlg.h"
#include "workspace/Hilfslinien.h"
#include "workspace/dialogs/BereichLayoutDlg.h"
#include "workspace/dialogs/EtikettenAssistentDlg.h"
#include "workspace/dialogs/EtikettenLayoutDlg.h"
#include "workspace/dialogs/LayerFrame.h"
#include "workspace/dialogs/TGA_LayoutBlattDlg.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <cerrno>

namespace {

// What start-up prepares before the main window: the field kinds, a sheet pool of its own in a
// temporary folder and the undo manager.
struct TStartContext {
    // As a member of the base it is removed after the destructor's body has run and after the
    // members of derived contexts are gone, so the folder still exists while the main window and
    // the sheet module shut down.
    QTemporaryDir Dir;

    // Sets up in the order that the destructor undoes. A derived context's members are created
    // after this has finished, so the main window finds the parts, the sheet module and the undo
    // manager in place.
    TStartContext()
    {
        RegisterProgramParts();
        const QString p = Dir.path();
        // The sheet module takes four folders; giving it the same temporary one four times keeps
        // the user's own folders out of it.
        InitEtikettenModul({p, p, p, p});
        CreateGlobalUndoRedo();
    }
    // Runs after the main window of a TProgramContext has been destroyed, because that is a member
    // of the derived struct. The undo manager and the sheet module therefore outlast whatever the
    // main window still does with them while closing.
    ~TStartContext()
    {
        // The flag is global. Clearing it keeps a change that a dialog made to the sample layout
        // from being carried into the next context as unsaved work.
        LayoutModified = false;
        FreeGlobalUndoRedo();
        DoneEtikettenModul();
    }
    // A copy would free the global undo manager and the sheet module a second time when it is
    // destroyed.
    TStartContext(const TStartContext&) = delete;
    TStartContext& operator=(const TStartContext&) = delete;
};

// The program as it stands after start-up: the main window with its default layout (not shown).
struct TProgramContext : TStartContext {
    // Created once the base constructor is through and destroyed before the base destructor
    // starts. Moving it into TStartContext would need care with that order, and FrmMain's own
    // factory uses TStartContext precisely because there the main window is the window being
    // built.
    std::unique_ptr<TFrmMain> Main = std::make_unique<TFrmMain>();
};

// A mail-merge source of a few addresses, as after an import; gone again with the context.
struct TSourceContext : TProgramContext {
    // Fills the one shared mail-merge object step by step: detach, defaults, file type, fields,
    // data, and last the current record. The base has already created the main window, so the
    // source changes while that window exists.
    TSourceContext()
    {
        TSeriendruckInfo& sd = SeriendruckInfo();
        // SeriendruckInfo() hands out the same object on each call, so a source that was linked
        // earlier has to be detached before the sample fields are created.
        sd.Trennen();
        sd.SetDefault();
        sd.SetFileType(sdft_Data);
        sd.CreateNewFields({QStringLiteral("Name"), QStringLiteral("Straße"), QStringLiteral("Ort")});
        // Columns are separated by tabs and stand in the order of the fields created above: name,
        // street, town. The first line repeats the field names and three addresses follow, with
        // umlauts, ß and a Turkish name among them.
        sd.ImportDataBuffer({QStringLiteral("Name\tStraße\tOrt"), QStringLiteral("Müller\tHauptstraße 1\tKöln"),
                             QStringLiteral("Schmidt\tBahnhofweg 22\tBerlin"),
                             QStringLiteral("Öztürk\tAm Markt 3\tMünchen")});
        sd.GetFilteredRecords();
        // Index 0 is the start of the filtered records, so it is set last, when the data has been
        // imported and the filter has been applied.
        sd.SetFilteredNo(0);
    }
    // The body of this destructor runs before the base destroys the main window, so the source is
    // detached while the window is still there.
    ~TSourceContext() { SeriendruckInfo().Trennen(); }
};

// The print dialog's view of the layout.
struct TPrintContext : TSourceContext {
    // Kept in the context instead of in the factory, so that it exists for as long as the window
    // that is built with it.
    TDruckLayoutInfo Info;
    TPrintContext()
    {
        Info.DruckEtiketten = 24;
        // The name comes through a callback. Answering with a fixed text makes this value the same
        // on a machine without printers as on one with many.
        Info.PrinterName = [] { return QStringLiteral("PDF-Datei"); };
    }
};

// A prompt of every kind, as the print-time prompts ask them; the variable list is empty again afterwards.
struct TPromptContext : TProgramContext {
    // The variables are created with new and handed to the shared list by Add; the context keeps
    // no pointers of its own. A kind of prompt that is added to the program belongs here as well,
    // or DlgAbfrage will not show it in the catalogue.
    TPromptContext()
    {
        TVariablen& vars = Variablen();
        auto* text = new TVarAbfrageText(QStringLiteral("Kunde"));
        text->FAbfrageText = QStringLiteral("Name des Kunden, wie er auf dem Etikett erscheinen soll");
        text->FPflichtFeld = true;
        vars.Add(text);
        auto* zahl = new TVarAbfrageZahl(QStringLiteral("Gewicht"));
        zahl->FAbfrageText = QStringLiteral("Gewicht in kg");
        zahl->FEingabeNachkomma = 3;
        vars.Add(zahl);
        auto* datum = new TVarAbfrageDatum(QStringLiteral("Abgefuellt"));
        datum->FAbfrageText = QStringLiteral("Abgefüllt am");
        vars.Add(datum);
        auto* liste = new TVarAbfrageListe(QStringLiteral("Sorte"));
        liste->FAbfrageText = QStringLiteral("Sorte");
        liste->SetVorgaben({QStringLiteral("Apfel"), QStringLiteral("Birne")});
        vars.Add(liste);
        auto* zaehler = new TVarZaehler(QStringLiteral("Nummer"));
        // This reset mode makes the counter ask for its value at print time. That is why a counter
        // stands among the prompts and has a prompt text.
        zaehler->SetZuruecksetzen(zrAbfrage);
        zaehler->SetAbfragetext(QStringLiteral("Erste Nummer"));
        vars.Add(zaehler);
    }
    // Empties the whole shared list, which also removes the variables a TVariablesContext has
    // added; that struct needs no destructor of its own for this reason. If the derived
    // constructor throws, this still runs, since the base is complete by then.
    ~TPromptContext() { Variablen().Clear(); }
};

// One variable of each kind, as the variables manager lists them; the list is empty again afterwards.
struct TVariablesContext : TPromptContext {
    // Adds six variables to the five prompts of the base. The variables that the two formulas
    // refer to are in the list before the formulas are set, so keep Kundenname above Anrede and
    // Mwst above Brutto.
    TVariablesContext()
    {
        TVariablen& vars = Variablen();
        auto* text = new TVarKonstateText(QStringLiteral("Firma"));
        text->SetText(QStringLiteral("Müller & Söhne"));
        vars.Add(text);
        auto* zahl = new TVarKonstateNum(QStringLiteral("Mwst"));
        zahl->SetWert(19);
        vars.Add(zahl);
        auto* feld = new TVarDatenfeld(QStringLiteral("Kundenname"));
        // Refers to the field of the mail-merge source by its name. This context sets up no source
        // itself, as it descends from TPromptContext and not from TSourceContext.
        feld->FFeldname = QStringLiteral("Name");
        vars.Add(feld);
        auto* formelText = new TVarAusdruckText(QStringLiteral("Anrede"));
        formelText->SetFormel(QStringLiteral("\"Herr \" + Kundenname"));
        vars.Add(formelText);
        auto* formelZahl = new TVarAusdruckNum(QStringLiteral("Brutto"));
        // With Mwst at 19 the formula gives 100 * (1 + 19 / 100) = 119.
        formelZahl->SetFormel(QStringLiteral("100 * (1 + Mwst / 100)"));
        vars.Add(formelZahl);
        auto* funktion = new TVarFunktion(QStringLiteral("Uhrzeit"));
        funktion->SetProgFunc(pfUhrzeit);
        vars.Add(funktion);
    }
};

// The update settings as the program has them once the start-up question is answered (the options file read,
// "Nur beim ersten Programmstart des Tages" chosen, no search yet), in an options file of a temporary folder
// when the program's options are not open; the program's own options are left as they were.
struct TUpdateContext {
    QTemporaryDir Dir;
    // Declared after Dir, hence destroyed before it: the folder with the options file is still
    // there when the options object goes.
    TProgOptionen Options;
    // Takes the global pointer before the constructor's body can change it. Null means that the
    // program's options are not open and Options has to stand in for them.
    TProgOptionen* const Saved = GlobalOptionen;

    TUpdateContext()
    {
        // With the program's options open nothing is read or replaced, and the destructor merely
        // assigns the pointer that is already there.
        if (Saved)
            return;
        Options.ReadOptions(Dir.filePath(QStringLiteral("Optionen.ini")));
        Options.ReadOptUpdate();
        // Set after the reading calls, so that a value they bring in does not replace it.
        Options.FUpdIntervall = uiTaeglich;
        GlobalOptionen = &Options;
    }
    // Puts the pointer back before the member Options is destroyed, so that GlobalOptionen does
    // not point to a dead object afterwards.
    ~TUpdateContext() { GlobalOptionen = Saved; }
    // GlobalOptionen may hold the address of this object's Options, so the object must stay where
    // it is; a copy would also write the pointer back a second time.
    TUpdateContext(const TUpdateContext&) = delete;
    TUpdateContext& operator=(const TUpdateContext&) = delete;
};

// Each entry of a list box, as the user picks it, and a look at the window after each.
void WalkCombo(QComboBox* Box, const QString& Caption, const TDialogLook& Look)
{
    // ComboNamed gives null when no box has the wanted name; the walk then passes without a look.
    if (!Box)
        return;
    // The entry selected at the start is skipped, since the window has been in that state from the
    // beginning. With four entries and index 1 selected, the looks come at 0, 2 and 3, and then 1
    // is restored. With nothing selected start is -1 and no entry is skipped.
    const int start = Box->currentIndex();
    for (int i = 0; i < Box->count(); ++i) {
        if (i == start)
            continue;
        Box->setCurrentIndex(i);
        // Qt emits activated for a choice by the user and not for setCurrentIndex. Without
        // emitting it by hand, handlers that hang on activated would not rebuild the page and the
        // look would see the old controls.
        emit Box->activated(i);
        Look(Caption + QStringLiteral(" ") + Box->itemText(i), nullptr);
    }
    // Leaves the box and the controls that depend on it as they were, again with activated, so
    // that a later step of the walk starts from the window's first state.
    Box->setCurrentIndex(start);
    emit Box->activated(start);
}

// The visible list box of that accessible name.
QComboBox* ComboNamed(QWidget* Window, const QString& Name)
{
    // Goes through the descendants at any depth, not just the direct children. The accessible name
    // has to match exactly, including a colon at its end as in "2D-Codeart:"; the first match
    // wins.
    for (QComboBox* box : Window->findChildren<QComboBox*>())
        if (box->accessibleName() == Name)
            return box;
    return nullptr;
}

// Makes a walk for a window whose states depend on one list box. The box is looked up when the
// walk runs, as no window exists at registration, and the lambda holds its own copy of Name until
// then. The same text serves as the caption of the looks.
TDialogWalk ComboWalk(const QString& Name)
{
    return [Name](QWidget* Window, const TDialogLook& Look) { WalkCombo(ComboNamed(Window, Name), Name, Look); };
}

// The first entry of a list chosen, as a click on it.
void PickFirst(TMyListBox* List)
{
    // An empty list stays untouched, and so does a selection that the dialog has made itself; in
    // both cases OnClick is not called.
    if (List->count() > 0 && List->currentRow() < 0) {
        List->setCurrentRow(0);
        // Selecting a row from code is not a click, so the handler is called directly. It may be
        // unset, and calling an empty std::function would throw.
        if (List->OnClick)
            List->OnClick(List);
    }
}

// Windows that open at a share of the screen: the screen is their limit.
constexpr QSize ScreenSized{1920, 1200};

// Turns Make into a factory that creates a fresh context on each call, then the window from it,
// and ties the two together. The contexts have no virtual destructor; that is fine here because a
// shared_ptr made by make_shared remembers the real type even when it is stored as a shared_ptr to
// void. If Make gives the window a Qt parent inside the context, the window has to be destroyed
// before the context, since a parent deletes its children.
template <class TContext, class TMake>
TDialogFactory WithContext(TMake Make)
{
    return [Make] {
        auto context = std::make_shared<TContext>();
        TBuiltDialog built;
        built.Window = Make(*context);
        built.Context = std::move(context);
        return built;
    };
}

// For windows that need neither a context nor a call after construction. BuildDialog runs when the
// factory is called, not at registration.
template <class TWindow>
TDialogFactory Plain()
{
    return [] { return BuildDialog<TWindow>(); };
}

// A message window of the program's message dialog, as it shows Title and Lines.
TBuiltDialog MessageWindow(const QString& Title, const QStringList& Lines, TMsgDlgType Type, TBtnSystemSet Buttons)
{
    // The window is made by the TExtDialog and not by this function, so the dialog object travels
    // along as the Context and lives as long as the result does.
    auto owner = std::make_shared<TExtDialog>();
    owner->Title = Title;
    owner->Info = Lines;
    owner->DialogType = Type;
    owner->SetBtnSystem(Buttons);
    TBuiltDialog built;
    // Must come before owner is moved into the Context on the next line but one of this block, as
    // it still uses the pointer. BuildWindow takes one text, hence the joining of the lines.
    built.Window = owner->BuildWindow(owner->Info.join(QLatin1Char('\n')));
    built.Context = std::move(owner);
    return built;
}

// The windows each field kind adds: those on a layout in the program's context, which outlives the
// window's own. The kinds register to name their windows; the parts of the field folders (class, tool,
// pictures) get back what they were, so that a process listing the catalogue makes only the fields
// whose classes it registers itself.
void RegisterKindDialogs()
{
    // Holds copies, not pointers: RegisterFieldKinds changes the descriptions, and pointers would
    // then show the new state instead of the one to be put back.
    std::vector<TFieldKind> vorher;
    for (const TFieldKind* kind : FieldKinds())
        vorher.push_back(*kind);
    RegisterFieldKinds();
    // Gathers the windows of all kinds as copies before anything is registered, so that the loops
    // below do not depend on the descriptions being restored in between.
    std::vector<TFieldKindDialog> dialoge;
    for (const TFieldKind* kind : FieldKinds())
        dialoge.insert(dialoge.end(), kind->CatalogueDialogs.begin(), kind->CatalogueDialogs.end());
    // Puts back three parts of each description and leaves the rest as RegisterFieldKinds set it.
    // A part added to TFieldKind that must not leak into the listing process has to be restored
    // here too.
    for (TFieldKind& kind : vorher) {
        TFieldKind& jetzt = DescribeFieldKind(kind.Type);
        jetzt.Klasse = std::move(kind.Klasse);
        jetzt.ToolAction = std::move(kind.ToolAction);
        jetzt.Picture = std::move(kind.Picture);
    }
    for (const TFieldKindDialog& d : dialoge) {
        // A window that needs no layout gets null for both the fields and the main window. The
        // init-capture copies Build, because dialoge is gone by the time the factory is called.
        if (!d.OnLayout) {
            RegisterDialog(d.Name, [build = d.Build] { return build(nullptr, nullptr); }, d.MaxSize);
            continue;
        }
        RegisterDialog(
            d.Name,
            [build = d.Build] {
                // A new program context for each build, so that changes made to the layout by one
                // window do not show up in the next.
                auto program = std::make_shared<TProgramContext>();
                TBuiltDialog built = build(program->Main->Felder(), program->Main.get());
                // The build function may have set a Context of its own, so both are kept in one
                // pair. A pair destroys its second member first: the window's own context goes
                // before the program context it may point into. Swapping the two would turn that
                // order round.
                built.Context = std::make_shared<std::pair<std::shared_ptr<TProgramContext>, std::shared_ptr<void>>>(
                    std::move(program), std::move(built.Context));
                return built;
            },
            d.MaxSize);
    }
    for (const TFieldKindDialog& d : dialoge)
        if (d.Walk)
            SetDialogWalk(d.Name, d.Walk);
}

// The states that change a window's pages, tab row or controls, walked by the geometry check.
// A printer of 200 characters, as a queue's instance of the print service may be named, beside a usual one.
QString LongPrinterName()
{
    // The part up to and including the slash has 35 characters; with the 165 that follow the name
    // is 200 long. Adjust the 165 when the beginning changes, as the looks are captioned with 200
    // characters.
    return QStringLiteral("Etikettendrucker-Buero-Erdgeschoss/") + QString(165, QLatin1Char('x'));
}

// Passed to TPrinter as the function that supplies its printers, in place of the system's list.
// The long name is also the default, so it turns up where a dialog shows the default printer.
TSystemPrinters LongPrinterNames()
{
    TSystemPrinters printers;
    printers.Printers = {{QStringLiteral("Laser"), false}, {LongPrinterName(), false}};
    printers.DefaultName = LongPrinterName();
    return printers;
}

// Each walk gets the window as a plain QWidget and casts it to its class without a check, so the
// name given to SetDialogWalk must belong to a window registered with that class. The lambdas
// capture nothing and can run long after this function has returned.
void RegisterWalks()
{
    // The lists and the line that name printers keep their dialog's width for a printer of 200 characters.
    SetDialogWalk(QStringLiteral("DlgLayoutBlatt"), [](QWidget* Window, const TDialogLook& Look) {
        auto* dlg = static_cast<TDlgLayoutBlatt*>(Window);
        TPrinter printers(LongPrinterNames);
        dlg->ListPrinters(&printers, LongPrinterName());
        Look(QStringLiteral("Drucker mit 200 Zeichen"), nullptr);
        // The TPrinter above ends with this walk, so the lists are filled from the shared printer
        // again before returning.
        dlg->ListPrinters(SharedPrinter(), SharedPrinter()->PrinterName());
    });
    SetDialogWalk(QStringLiteral("DlgPrinterInfo"), [](QWidget* Window, const TDialogLook& Look) {
        auto* dlg = static_cast<TDlgPrinterInfo*>(Window);
        TPrinter printers(LongPrinterNames);
        dlg->FillPrinters(&printers);
        Look(QStringLiteral("Drucker mit 200 Zeichen"), nullptr);
        // Same reason as in the walk before: the local printer goes out of scope here. The call
        // repeats what the factory of this window does.
        dlg->FillPrinters(SharedPrinter());
    });
    SetDialogWalk(QStringLiteral("DlgDrucken"), [](QWidget* Window, const TDialogLook& Look) {
        auto* dlg = static_cast<TDlgDrucken*>(Window);
        // The line shows a name and needs no printer object, so remembering the text is enough to
        // restore it.
        const QString vorher = dlg->TxtDrucker->PrinterName();
        dlg->TxtDrucker->SetPrinterName(LongPrinterName());
        Look(QStringLiteral("Drucker mit 200 Zeichen"), nullptr);
        dlg->TxtDrucker->SetPrinterName(vorher);
    });
    SetDialogWalk(QStringLiteral("DlgTextureDownload"), [](QWidget* Window, const TDialogLook& Look) {
        // The empty list says why: no connection (with the failure), no packages on the server.
        auto* dlg = static_cast<TDlgTextureDownload*>(Window);
        dlg->SetListState(TPackageListState::NoConnection,
                          QStringLiteral("Der Server \"127.0.0.1\" antwortet nicht (Zeitüberschreitung nach 30 Sekunden)."));
        Look(QStringLiteral("keine Verbindung"), nullptr);
        // Called without a failure text, since the server did answer in this state. The walk ends
        // here and leaves the window showing it.
        dlg->SetListState(TPackageListState::NoPackages);
        Look(QStringLiteral("keine Pakete"), nullptr);
    });
    SetDialogWalk(QStringLiteral("DlgServerWait"), [](QWidget* Window, const TDialogLook& Look) {
        auto* dlg = static_cast<TDlgServerWait*>(Window);
        dlg->SetText(QStringLiteral("Die Liste der Füllmuster-Pakete wird vom Server geladen ..."));
        // A total of 0 stands for an answer whose length is not known. The factory opens the same
        // window at 40 of 100, so both forms of the progress display are seen.
        dlg->SetProgress(0, 0);
        Look(QStringLiteral("Antwort unbekannter Länge"), nullptr);
    });
    // The texts in these three calls have to equal the accessible names of the boxes. After a
    // renaming in the dialog the walk would find no box and pass without a look or an error.
    SetDialogWalk(QStringLiteral("DlgFeld2DBarcode"), ComboWalk(QStringLiteral("2D-Codeart:")));
    SetDialogWalk(QStringLiteral("DlgFeldStrichcode"), ComboWalk(QStringLiteral("Strichcodeart:")));
    SetDialogWalk(QStringLiteral("DlgFeldForm"), ComboWalk(QStringLiteral("Art der Form")));
    SetDialogWalk(QStringLiteral("DlgFuellung"), [](QWidget* Window, const TDialogLook& Look) {
        WalkCombo(static_cast<TDlgFuellung*>(Window)->CBMuster, QStringLiteral("Muster"), Look);
    });
    SetDialogWalk(QStringLiteral("DlgEtiAssistent"), [](QWidget* Window, const TDialogLook& Look) {
        // From the sheet format through the label shape and the columns and rows to the label size.
        auto* dlg = static_cast<TDlgEtiAssistent*>(Window);
        dlg->RBDINA4->setChecked(true);
        // setChecked does not count as a click, so the handler is called by hand, as in PickFirst;
        // otherwise the assistant would not learn of the chosen format.
        if (dlg->RBDINA4->OnClick)
            dlg->RBDINA4->OnClick(dlg->RBDINA4);
        dlg->BtnWeiterClick();
        Look(QStringLiteral("Schritt 2"), nullptr);
        // The page is looked at before and after the choice, because choosing changes what it
        // shows. The choice also has to be made before going on, as the next page builds on it.
        PickFirst(dlg->LBEtikettenTypen);
        Look(QStringLiteral("Schritt 2 mit Etikettenart"), nullptr);
        dlg->BtnWeiterClick();
        Look(QStringLiteral("Schritt 3"), nullptr);
        PickFirst(dlg->LBSpalten);
        PickFirst(dlg->LBReihen);
        Look(QStringLiteral("Schritt 3 mit Verteilung"), nullptr);
        dlg->BtnWeiterClick();
        Look(QStringLiteral("Schritt 4"), nullptr);
        PickFirst(dlg->LBEtikettenMasse);
        Look(QStringLiteral("Schritt 4 mit Etikett"), nullptr);
    });
    SetDialogWalk(QStringLiteral("FrmTextImport"), [](QWidget* Window, const TDialogLook& Look) {
        // Separated columns to the field names, then back and fixed widths.
        auto* dlg = static_cast<TFrmTextImport*>(Window);
        dlg->RBTrennzeichen->setChecked(true);
        // Goes through the real button, unlike the assistant's walk above: click() does nothing
        // while a button is disabled, so this step depends on the page allowing it.
        dlg->BtnWeiter->click();
        Look(QStringLiteral("Trennzeichen"), nullptr);
        dlg->BtnWeiter->click();
        Look(QStringLiteral("Feldnamen"), nullptr);
        // Two steps forward were made, so two steps back lead to the first page, where the choice
        // between separators and fixed widths is offered.
        dlg->BtnZurueck->click();
        dlg->BtnZurueck->click();
        dlg->RBFesteBreite->setChecked(true);
        dlg->BtnWeiter->click();
        Look(QStringLiteral("Feste Breite"), nullptr);
        dlg->BtnWeiter->click();
        Look(QStringLiteral("Feldnamen fester Breite"), nullptr);
    });
    SetDialogWalk(QStringLiteral("DlgVariablenVerw"), [](QWidget* Window, const TDialogLook& Look) {
        // Each variable of the list, then a new one of each kind.
        auto* dlg = static_cast<TDlgVariablenVerw*>(Window);
        for (int row = 0; row < dlg->LBVariablen->count(); ++row) {
            dlg->LBVariablen->setCurrentRow(row);
            Look(dlg->LBVariablen->item(row)->text(), nullptr);
        }
        // Starts a new variable after the existing ones have been looked at, so that the rows in
        // the loop above are just those of the context.
        dlg->BtnVarNewClick();
        Look(QStringLiteral("Neue Variable"), nullptr);
        WalkCombo(dlg->CBVarType, QStringLiteral("Neue Variable:"), Look);
        // Discards the variable begun above, so that the walk does not leave a half-made one
        // behind in the dialog.
        dlg->BtnVerwerfenClick();
    });
}

} // namespace

// Fills the catalogue. The order matters in one place: the walks come last, after the windows they
// name. To add a window, choose the smallest context that has what it needs, pass ScreenSized if
// it opens at a share of the screen, and put objects it points to into the Context. Nothing that
// is local to this function may be captured by reference, because the factories are called after
// it has returned.
void RegisterProgramDialogs()
{
    // ---- app
    RegisterDialog(QStringLiteral("FrmMain"),
                   WithContext<TStartContext>([](TStartContext&) { return std::make_unique<TFrmMain>(); }),
                   QSize(1920, 1200));
    RegisterDialog(QStringLiteral("Willkommen"), Plain<TFrmWillkommen>());
    RegisterDialog(QStringLiteral("DlgOpenFile"), WithContext<TProgramContext>([](TProgramContext& c) {
                       auto dlg = std::make_unique<TDlgOpenFile>(c.Main.get());
                       // Shows the context's temporary folder, so the content does not depend on
                       // the files of the user who runs the catalogue.
                       dlg->PrepareLayouts(true, false, c.Dir.path(), nullptr);
                       return dlg;
                   }),
                   ScreenSized);
    RegisterDialog(QStringLiteral("DlgSelectDirectory"), WithContext<TProgramContext>([](TProgramContext& c) {
                       auto dlg = std::make_unique<TDlgSelectDirectory>(c.Main.get());
                       dlg->Prepare(QStringLiteral("Bitte wählen Sie den Ordner für die Downloads aus:"),
                                    c.Dir.path(), true);
                       return dlg;
                   }));
    // The offer as it opens, its notes still on their way from the server.
    RegisterDialog(QStringLiteral("DlgProgUpdate"), WithContext<TUpdateContext>([](TUpdateContext&) {
                       auto dlg = std::make_unique<TDlgProgUpdate>();
                       dlg->Prepare(QStringLiteral("12.34"));
                       return dlg;
                   }));
    RegisterDialog(QStringLiteral("DlgProgUpdateStart"), WithContext<TUpdateContext>([](TUpdateContext&) {
                       return std::make_unique<TDlgProgUpdateStart>();
                   }));
    RegisterDialog(QStringLiteral("DlgProgUpdateEinst"), WithContext<TUpdateContext>([](TUpdateContext&) {
                       auto dlg = std::make_unique<TDlgProgUpdateEinst>();
                       // The context has put the update options in place before the dialog is
                       // constructed, so Load finds settings even when the program's own options
                       // are not open.
                       dlg->Load();
                       return dlg;
                   }));
    RegisterDialog(QStringLiteral("DlgTextureDownload"), Plain<TDlgTextureDownload>());
    // A download halfway through; the walk shows the wait for an answer of unknown length.
    RegisterDialog(QStringLiteral("DlgServerWait"), [] {
        auto dlg = std::make_unique<TDlgServerWait>(nullptr, QStringLiteral("Download des Paketes \"Holz und Stein\""));
        dlg->SetProgress(40, 100);
        TBuiltDialog built;
        built.Window = std::move(dlg);
        return built;
    });
    // The wait for the print service while a job's queue is asked.
    RegisterDialog(QStringLiteral("DlgServerWaitDruckdienst"), [] {
        TBuiltDialog built;
        built.Window = std::make_unique<TDlgServerWait>(
            nullptr, PrintServiceAskingFor(QStringLiteral("Etikettendrucker im Büro (Erdgeschoss)")));
        return built;
    });

    // ---- controls
    RegisterDialog(QStringLiteral("Infobox"), Plain<TFrmInfobox>());
    RegisterDialog(QStringLiteral("FrmStatus"), [] {
        auto status = std::make_unique<TFrmStatus>();
        status->ChangeText(QStringLiteral("Layout wird gelesen ..."));
        TBuiltDialog built;
        built.Window = std::move(status);
        return built;
    });
    RegisterDialog(QStringLiteral("DlgColors"), [] {
        auto dlg = std::make_unique<TDlgColors>();
        dlg->OpenWith(TColor(0x0080FF), true);
        TBuiltDialog built;
        built.Window = std::move(dlg);
        return built;
    });
    RegisterDialog(QStringLiteral("DlgDatumMonat"), Plain<TDlgDatumMonat>());
    RegisterDialog(QStringLiteral("ExtDialog"), [] {
        return MessageWindow(QStringLiteral("Änderungen speichern?"),
                             {QStringLiteral("Möchten Sie die Änderungen in \"<ohne Namen>\" speichern?")},
                             mtConfirmation, {mbYes, mbNo, mbCancel});
    });
    // A save that failed, with a name as long as a deep folder makes it.
    RegisterDialog(QStringLiteral("ExtDialogLayoutNichtGespeichert"), [] {
        // The exception is created for its lines and not thrown, so the box carries the same
        // wording as after a failed save. The path has 25 + 200 + 13 = 238 characters.
        return MessageWindow(SLayoutNichtGespeichert,
                             ELayoutNichtGespeichert(QStringLiteral("/home/benutzer/Dokumente/") + QString(200, u'x') +
                                                         QStringLiteral("/Adressen.tgl"),
                                                     QStringLiteral("Der Datenträger ist voll."), true)
                                 .Zeilen(),
                             mtError, {mbOK});
    });
    // The question before a save over a layout that changed on disk, with a name as long as a deep folder makes it.
    RegisterDialog(QStringLiteral("ExtDialogLayoutGeaendert"), [] {
        // MessageWindow is not used here, because SetUpGeaendertFrage prepares the dialog itself.
        // It has to run before BuildWindow, which is given the Info lines.
        auto owner = std::make_shared<TExtDialog>();
        SetUpGeaendertFrage(*owner, QStringLiteral("/home/benutzer/Dokumente/") + QString(200, u'x') +
                                        QStringLiteral("/Geteilt.tgl"));
        TBuiltDialog built;
        built.Window = owner->BuildWindow(owner->Info.join(QLatin1Char('\n')));
        built.Context = std::move(owner);
        return built;
    });
    RegisterDialog(QStringLiteral("ExtDialogLayoutAnderswoOffen"), [] {
        return MessageWindow(SLayoutAnderswoOffen,
                             AnderswoOffenZeilen(QStringLiteral("/home/benutzer/Dokumente/") + QString(200, u'x') +
                                                 QStringLiteral("/Geteilt.tgl")),
                             mtInformation, {mbOK});
    });
    RegisterDialog(QStringLiteral("ExtDialogOptionenNichtGelesen"), [] {
        // OptionsSetAsideLines is a static function, so the lines are had without building a main
        // window or a context.
        return MessageWindow(QStringLiteral("Optionen nicht gelesen"),
                             TFrmMain::OptionsSetAsideLines(QStringLiteral("/home/benutzer/.local/share/KaltoSoft/") +
                                                                QString(120, u'x') + QStringLiteral("/TGA.opt.defekt"),
                                                            true),
                             mtWarning, {mbOK});
    });
    // Before a job: the edges a label printer cannot print, all four, a long queue name and many fields.
    RegisterDialog(QStringLiteral("ExtDialogDruckbereich"), [] {
        QStringList felder;
        // Gives "Text 1" to "Text 12", enough names to show how the message copes with a long
        // list.
        for (int i = 1; i <= 12; ++i)
            felder << QStringLiteral("Text %1").arg(i);
        // RandZeilen supplies the explanation; the blank line and the question that the Yes and No
        // buttons answer are appended to it.
        return MessageWindow(QStringLiteral("Druckbereich des Druckers"),
                             RandZeilen(QStringLiteral("DYMO_LabelWriter_450_Turbo_im_Lager_Erdgeschoss"), true,
                                        {QStringLiteral("am linken Rand 5,8 mm"), QStringLiteral("am oberen Rand 1,0 mm"),
                                         QStringLiteral("am rechten Rand 1,5 mm"),
                                         QStringLiteral("am unteren Rand 1,5 mm")},
                                        felder) +
                                 QStringList{QString(), QStringLiteral("Trotzdem drucken?")},
                             mtWarning, {mbYes, mbNo});
    });
    // The messages of dropped and pasted pictures, each at its longest.
    const auto message = [](std::function<void(TExtDialog&)> SetUp) {
        // The factory holds its own copy of SetUp, since the lambda passed in is a temporary.
        // SetUp is applied to a new dialog on each call and before BuildWindow, which is given the
        // lines it sets.
        return [SetUp] {
            auto owner = std::make_shared<TExtDialog>();
            SetUp(*owner);
            TBuiltDialog built;
            built.Window = owner->BuildWindow(owner->Info.join(QLatin1Char('\n')));
            built.Context = std::move(owner);
            return built;
        };
    };
    RegisterDialog(QStringLiteral("ExtDialogLeftOutFiles"), message([](TExtDialog& Dlg) {
                       QStringList leftOut;
                       // The running number goes from 10 to 21, so each has two digits and the
                       // twelve lines are equally long.
                       for (int i = 0; i < 12; ++i)
                           leftOut << QStringLiteral("\"Urlaubsbilder vom Sommer 2025 am…m Strand mit Freunden, Tag %1.png\": "
                                                     "nicht lesbar (Keine Berechtigung)")
                                          .arg(i + 10);
                       SetUpLeftOutFilesMessage(Dlg, leftOut);
                   }));
    RegisterDialog(QStringLiteral("ExtDialogPictureCount"),
                   message([](TExtDialog& Dlg) { SetUpPictureCountMessage(Dlg, 10000); }));
    RegisterDialog(QStringLiteral("ExtDialogLargeImage"),
                   message([](TExtDialog& Dlg) { SetUpLargeImageMessage(Dlg, QSize(8000, 8000)); }));
    // The rich text's question before a simplified text is changed, and a paste it refuses (its longest text).
    RegisterDialog(QStringLiteral("ExtDialogMengentextAendern"), [] {
        // The function returns one text with line breaks. It is split because MessageWindow takes
        // a list of lines, which it joins again for BuildWindow.
        return MessageWindow(QStringLiteral("Text ändern"), TFraObjMengentext::FrageText(2000000, 100000).split(u'\n'),
                             mtConfirmation, {mbYes, mbNo});
    });
    RegisterDialog(QStringLiteral("ExtDialogMengentextZuLang"), [] {
        return MessageWindow(QStringLiteral("Text ändern"), TFraObjMengentext::ZuLangText().split(u'\n'), mtError,
                             {mbOK});
    });
    RegisterDialog(QStringLiteral("ExtDialogEinfuegen"), [] {
        return MessageWindow(QStringLiteral("Einfügen"),
                             TCustomRichEdit2::PasteRefusalText(TCustomRichEdit2::prTooMany).split(u'\n'), mtError,
                             {mbOK});
    });
    RegisterDialog(QStringLiteral("ExtDialogNichtGespeichert"), [] {
        // As the program tells at its end of settings files it could not write.
        auto owner = std::make_shared<TExtDialog>();
        // Two failures with different causes, ENOSPC for a full disk and EACCES for missing
        // rights, so that the message shows several files at once. The exceptions serve for their
        // text and are not thrown.
        SetNotSavedMessage(owner.get(),
                           {EFileWriteError(QStringLiteral("/home/benutzer/.config/KaltoSoft/Tagora/Tagora.opt"),
                                            ENOSPC, true)
                                .Message(),
                            EFileWriteError(QStringLiteral("/home/benutzer/.local/share/KaltoSoft/Tagora.clrs"),
                                            EACCES, false)
                                .Message()});
        TBuiltDialog built;
        built.Window = owner->BuildWindow(owner->Info.join(QLatin1Char('\n')));
        built.Context = std::move(owner);
        return built;
    });
    RegisterDialog(QStringLiteral("DlgForm"), [] {
        // As the layer overview asks for a layer's new name.
        TBuiltDialog built;
        built.Window = CreateInputTextDlg(QStringLiteral("Ebenenname ändern"),
                                          QStringLiteral("Geben Sie einen neuen Namen ein:"), QStringLiteral("Ebene 2"),
                                          false, 300, 255);
        return built;
    });

    // ---- field dialogs and tools
    RegisterKindDialogs();
    RegisterDialog(QStringLiteral("DlgGitterlinien"), [] {
        // The dialog receives a raw pointer to the grid, so the grid goes into the Context and
        // lives on after the factory has returned. The guide lines, the picture and the fill
        // further down are handled the same way.
        auto gitter = std::make_shared<TGitter>(true);
        auto dlg = std::make_unique<TDlgGitterlinien>();
        dlg->Show(gitter.get());
        TBuiltDialog built;
        built.Window = std::move(dlg);
        built.Context = std::move(gitter);
        return built;
    });
    RegisterDialog(QStringLiteral("DlgKlonen"), Plain<TDlgKlonen>());
    RegisterDialog(QStringLiteral("DlgFuehrungslinien"), [] {
        auto linien = std::make_shared<TFuehrungslinien>();
        linien->UpdatePosition(TGPRectF(0, 0, 700, 370));
        // The point is the middle of the area set just before: 700 / 2 = 350 and 370 / 2 = 185.
        linien->CreateNewLine(350, 185, 90);
        auto dlg = std::make_unique<TDlgFuehrungslinien>();
        dlg->Start(linien.get());
        TBuiltDialog built;
        built.Window = std::move(dlg);
        built.Context = std::move(linien);
        return built;
    });
    RegisterDialog(QStringLiteral("FrmEditTextPath"), Plain<TFrmEditTextPath>());
    RegisterDialog(QStringLiteral("FrmEditTextRect"), Plain<TFrmEditTextRect>());
    // ---- font chooser and special characters
    RegisterDialog(QStringLiteral("DlgSchriften"), [] {
        auto dlg = std::make_unique<TDlgSchriften>();
        TFontInfo font(QStringLiteral("Arial"), 12, 0xFF000000);
        dlg->Prepare(QStringLiteral("Schrift auswählen:"), &font, QString());
        TBuiltDialog built;
        built.Window = std::move(dlg);
        return built;
    });
    RegisterDialog(QStringLiteral("DlgRichEditFont"), [] {
        auto dlg = std::make_unique<TDlgRichEditFont>();
        // The rich-text frame's editor: its text in the frame's standard font, offered the program's
        // TrueType families.
        auto edit = std::make_shared<TMyRichEdit>();
        QFont standard(QStringLiteral("Arial"));
        standard.setPixelSize(13);
        edit->document()->setDefaultFont(standard);
        edit->setPlainText(QStringLiteral("Mengentext"));
        // SelAttributes and SelText describe the selection, so the text has to be set and selected
        // before Prepare is called.
        edit->selectAll();
        QStringList fonts;
        for (int i = 0; i < TrueTypeFontList()->Count(); ++i)
            fonts << TrueTypeFontList()->Get(i);
        dlg->Prepare(edit->SelAttributes(), edit->SelText(), fonts);
        TBuiltDialog built;
        built.Window = std::move(dlg);
        // The attributes handed to Prepare come from this editor, so it is kept for as long as the
        // dialog.
        built.Context = std::move(edit);
        return built;
    });
    RegisterDialog(QStringLiteral("DlgSonderzeichen"), [] {
        auto dlg = std::make_unique<TDlgSonderzeichen>();
        dlg->Prepare(QStringLiteral("Arial"), false, true);
        TBuiltDialog built;
        built.Window = std::move(dlg);
        return built;
    });

    // ---- sheets, regions, layers
    RegisterDialog(QStringLiteral("DlgLayoutBlatt"), WithContext<TProgramContext>([](TProgramContext& c) {
                       auto dlg = std::make_unique<TDlgLayoutBlatt>(c.Main.get());
                       dlg->Fill(c.Main->Layout(), false);
                       return dlg;
                   }));
    RegisterDialog(QStringLiteral("DlgEtikettenLayout"), WithContext<TProgramContext>([](TProgramContext& c) {
                       auto dlg = std::make_unique<TDlgEtikettenLayout>(c.Main.get());
                       dlg->Fill(DefaultBlatt(), true);
                       return dlg;
                   }));
    RegisterDialog(QStringLiteral("DlgEtiAssistent"), WithContext<TProgramContext>([](TProgramContext& c) {
                       auto dlg = std::make_unique<TDlgEtiAssistent>(c.Main.get());
                       dlg->Start(DefaultBlatt());
                       return dlg;
                   }));
    RegisterDialog(QStringLiteral("DlgBereichLayout"), WithContext<TProgramContext>([](TProgramContext& c) {
                       auto dlg = std::make_unique<TDlgBereichLayout>(c.Main.get());
                       // The dialog leaves the writing of its texts to this callback. Here it sets
                       // the title alone, "Layout: " followed by the region's name.
                       const auto texte = [](TDlgBereichLayout* Dialog, TLayoutBereich* Bereich) {
                           Dialog->setWindowTitle(QStringLiteral("Layout: ") + Bereich->Name());
                       };
                       // AktBereich is the global current region; the main window of the context
                       // has brought it with its default layout.
                       dlg->Vorbereiten(AktBereich, texte, false, AktBereich);
                       return dlg;
                   }));
    RegisterDialog(QStringLiteral("DlgLayerLoeschen"), WithContext<TProgramContext>([](TProgramContext& c) {
                       TLayers* layers = AktSeite->Layers();
                       // Taken before the new layer is added, so the layer offered for deletion is
                       // the one from the default layout, whichever layer is current afterwards.
                       // The added one sees to it that a layer remains besides it.
                       TLayer* loeschen = layers->AktLayer();
                       layers->AddNewLayer();
                       return std::make_unique<TDlgLayerLoeschen>(loeschen, c.Main.get());
                   }));

    // ---- printing and mail merge
    RegisterDialog(QStringLiteral("DlgDrucken"), WithContext<TPrintContext>([](TPrintContext& c) {
                       return std::make_unique<TDlgDrucken>(c.Info, true, c.Main.get());
                   }));
    RegisterDialog(QStringLiteral("DlgDruckStart"), [] {
        TDruckStartBlatt blatt;
        blatt.Etikett1.Breite = 700;
        blatt.Etikett1.Hoehe = 370;
        // Three columns by eight rows make 24 labels on the sheet, the same number that
        // TPrintContext gives the print dialog.
        blatt.Etikett1.Spalten = 3;
        blatt.Etikett1.Reihen = 8;
        return BuildDialog<TDlgDruckStart>(blatt);
    });
    // This and the next three windows work on the mail-merge source, so they take TSourceContext,
    // which has the fields and addresses in place before the window is constructed.
    RegisterDialog(QStringLiteral("DlgDQListe"), WithContext<TSourceContext>([](TSourceContext& c) {
                       auto dlg = std::make_unique<TDlgDQListe>(c.Main.get());
                       dlg->Open();
                       return dlg;
                   }),
                   ScreenSized);
    RegisterDialog(QStringLiteral("DlgDQOptionen"), WithContext<TSourceContext>([](TSourceContext& c) {
                       return std::make_unique<TDlgDQOptionen>(c.Main.get());
                   }));
    RegisterDialog(QStringLiteral("DlgDQStruktur"), WithContext<TSourceContext>([](TSourceContext& c) {
                       return std::make_unique<TDlgDQStruktur>(false, c.Main.get());
                   }));
    RegisterDialog(QStringLiteral("DlgDQBearbeiten"), WithContext<TSourceContext>([](TSourceContext& c) {
                       return std::make_unique<TDlgDQBearbeiten>(c.Main.get());
                   }));
    RegisterDialog(QStringLiteral("FrmTextImport"), WithContext<TProgramContext>([](TProgramContext& c) {
                       // Lies in the context's temporary folder. The file therefore exists as long
                       // as the window does, for the walk through the import pages too, and goes
                       // with the context.
                       const QString path = c.Dir.filePath(QStringLiteral("Adressen.csv"));
                       // The umlauts are written as UTF-8 bytes. The literal is broken after \x9F
                       // because a hexadecimal escape takes in as many hex digits as follow: the
                       // "e" of "Straße" would otherwise be read as part of the number. "ü" and
                       // "ö" need no break, as an "l" comes after them.
                       WriteWholeFile(path, "Name;Stra\xC3\x9F" "e;PLZ;Ort\nM\xC3\xBCller;Hauptstra\xC3\x9F"
                                            "e 1;50667;K\xC3\xB6ln\nSchmidt;Bahnhofweg 22;10115;Berlin\n");
                       return std::make_unique<TFrmTextImport>(path, c.Main.get());
                   }));
    // ---- pictures
    RegisterDialog(QStringLiteral("DlgBildQuelle"), [] {
        // A picture with two effects, one of them with colour pickers, in a run of the dialog.
        auto picture = std::make_shared<TImageInfos>();
        picture->AddEffekt(bft_Helligkeit);
        picture->AddEffekt(bft_Bitonal);
        TBuiltDialog built;
        auto dlg = std::make_unique<TDlgBildQuelle>();
        // Begins with both effects already in the picture, so the dialog opens with them listed.
        // It works on the raw pointer, which the Context keeps valid.
        dlg->Begin(picture.get(), true);
        built.Window = std::move(dlg);
        built.Context = std::move(picture);
        return built;
    });
    RegisterDialog(QStringLiteral("DlgFuellung"), [] {
        // A gradient background with stars, the element fill page showing.
        auto fill = std::make_shared<TFillInfo>(bfVert, 0xFF0000FF, 0xFF00FFFF, true, frtReadFirst);
        const TPatternStar stars;
        fill->SetPattern(&stars);
        TBuiltDialog built;
        auto dlg = std::make_unique<TDlgFuellung>();
        dlg->Begin(fill.get(), nullptr);
        built.Window = std::move(dlg);
        built.Context = std::move(fill);
        return built;
    });
    RegisterDialog(QStringLiteral("DlgShapeInfo"), Plain<TDlgShapeInfo>());
    RegisterDialog(QStringLiteral("DlgBilderGalerie"), Plain<TDlgBilderGalerie>());
    RegisterDialog(QStringLiteral("DlgBilderGalerieVorschau"), Plain<TDlgBilderGalerieVorschau>());

    // ---- variables: placeholder and parameter dialogs, variables manager, printer information
    RegisterDialog(QStringLiteral("DlgAutoText"), [] {
        TBuiltDialog built = BuildDialog<TDlgAutoText>();
        // The built window is held by its base class. The cast back to the dialog's own type holds
        // because BuildDialog was called with that very type one line before; the two must be
        // changed together.
        static_cast<TDlgAutoText*>(built.Window.get())->Prepare(QStringLiteral("{&TT.MM.JJJJ}"), false);
        return built;
    });
    RegisterDialog(QStringLiteral("DlgProgFuncParams"), [] {
        TBuiltDialog built = BuildDialog<TDlgProgFuncParams>();
        static_cast<TDlgProgFuncParams*>(built.Window.get())
            ->Prepare(ProgFunktionen().ByFunc(pfUhrzeit), QStringLiteral("hh:mm:ss"));
        return built;
    });
    RegisterDialog(QStringLiteral("DlgTextFuncParams"), [] {
        TBuiltDialog built = BuildDialog<TDlgTextFuncParams>();
        static_cast<TDlgTextFuncParams*>(built.Window.get())
            ->Prepare(QStringLiteral("\u00DEBeispieltext"), QStringLiteral("-x y"));
        return built;
    });
    RegisterDialog(QStringLiteral("DlgVariablenVerw"), WithContext<TVariablesContext>([](TVariablesContext&) {
                       auto dlg = std::make_unique<TDlgVariablenVerw>();
                       // Called once the context has filled the list, so the manager opens with
                       // the context's eleven variables: five prompts and six of the other kinds.
                       dlg->Open();
                       return dlg;
                   }));
    RegisterDialog(QStringLiteral("DlgAbfrageReihenfolge"), Plain<TDlgAbfrageReihenfolge>());
    RegisterDialog(QStringLiteral("DlgAbfrage"), WithContext<TPromptContext>([](TPromptContext&) {
                       auto dlg = std::make_unique<TDlgAbfrage>();
                       dlg->Vorbereiten(true, 1, etRechteck1, nullptr);
                       return dlg;
                   }));
    RegisterDialog(QStringLiteral("DlgPrinterInfo"), [] {
        TBuiltDialog built = BuildDialog<TDlgPrinterInfo>();
        auto* dlg = static_cast<TDlgPrinterInfo*>(built.Window.get());
        // The printers are listed before the figures of one are shown. The window's walk later
        // swaps in another list and comes back to this one.
        dlg->FillPrinters(SharedPrinter());
        dlg->ShowFigures(SharedPrinter());
        return built;
    });

    // Kept at the end, because walks are attached by name to windows that have been registered
    // above.
    RegisterWalks();
}
