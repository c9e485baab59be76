// The main window as a user drives it: mouse, keys, wheel and dropped files on the real window.
#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainPopups.h"
#include "app/mainwindow/PrintCommands.h"
#include "app/mainwindow/TextPathMode.h"
#include "app/mainwindow/ViewTabs.h"
#include "ModalAnswerer.h"
#include "common/UnusualFiles.h"
#include "ui/controls/edits/EditTestSupport.h"

#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/FieldKinds.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "drawing/gdiplus/GeometryHelpers.h"
#include "drawing/text/GPTextCharPaths.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "fields/text/FeldSammel.h"
#include "fields/text/FeldText.h"
#include "foundation/settings/Zentral.h"
#include "platform/printing/Printer.h"
#include "text/effects/TextInfo.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/dialogs/FrmEditTextPath.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "ui/properties/panel/EigenschaftenFra.h"
#include "ui/properties/dialogs/GitterDlg.h"
#include "ui/properties/dialogs/KlonenDlg.h"
#include "ui/controls/buttons/ZoomTrackBar.h"
#include "ui/controls/dialogs/Status.h"
#include "ui/controls/dialogs/Progress.h"
#include "ui/controls/buttons/InfoLabel.h"
#include "workspace/Hilfslinien.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/painter/PaintingStuff.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QToolButton>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include <memory>

namespace {

// Fixture that owns a shown main window over a label of 1000 × 600 sheet units (100 × 60 mm, ten
// units to the millimetre) and plays user input into it. The helpers send Qt events synchronously
// with sendEvent, so a test can check the globals AktFeld, AktBereich, GlobalUndoRedo and
// LayoutModified on the line after a click or drag. Click, Drag and Drop take sheet positions,
// while the field helpers take positions counted from the region's paint rectangle.
class MainInteraction : public ::testing::Test {
protected:
    // Registers the field kinds once for the whole suite. Only the kinds named here become
    // drawable, and the tests on disabled commands count on others, such as barcode and picture,
    // being left out.
    static void SetUpTestSuite()
    {
        RegisterFeldFlaeche();
        RegisterFeldGrafik();
        RegisterFeldGruppe();
        RegisterFeldText();
        RegisterFeldSammel();
        RegisterFeldTabelle();
        RegisterSeitenHilfen();
    }
    // The order matters: the module and the global undo list exist before the window, and the
    // sheet gets its size before the layout receives it. The window is then shown and its events
    // handled before anything is measured on the preview.
    void SetUp() override
    {
        // All four directories are this test's own temporary one, so nothing a test writes there
        // outlives it.
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        CreateGlobalUndoRedo();
        MoveSizeStep = 10;
        Blatt.Etikett1()->SetBreite(1000);
        Blatt.Etikett1()->SetHoehe(600);
        Form = std::make_unique<TFrmMain>();
        Form->Layout()->SetEtikettenBlatt(&Blatt);
        Form->SelectLabelRegion();
        // The sheet was handed over in code, so the command states are worked out here by hand;
        // without these two calls the first checks of Enabled() would see the states from before
        // the sheet.
        Form->Commands()->UpdateDocumentActions();
        Form->Commands()->CheckItems();
        Form->resize(2400, 1800);
        Form->show();
        QApplication::processEvents();
        // Mouse positions are rounded to whole preview pixels, so a measured distance can be off
        // by about one pixel. The tolerance is one pixel converted to sheet units plus 1.5 for the
        // rounding to whole units on the way.
        Pixel = float(Form->LayoutWindow()->Preview()->PixelsToUnitsX(1)) + 1.5f;
        // Set again now that the window has been built and shown, so that a test starts with a key
        // step of 10 units, which is 1 mm, whatever happened in between.
        MoveSizeStep = 10;
        // Snapping would blur the distances the tests measure.
        if (TGitter* g = AktGitter())
            g->Einfangen = g->Einrasten = false;
        // Guide lines attract dragged fields as the grid does, so their snapping is switched off
        // too. A null result means there is nothing to switch off.
        if (TFuehrungslinien* l = AktFLinien())
            l->Einfangen = false;
    }
    // Takes down in the reverse order of SetUp: the window goes while the undo list and the module
    // it works with still exist. The sheet and the directory are members and go after this.
    void TearDown() override
    {
        // LayoutModified is a global, so it is cleared here; otherwise a change made in one test
        // would satisfy the check for it in the next.
        LayoutModified = false;
        Form.reset();
        FreeGlobalUndoRedo();
        DoneEtikettenModul();
    }
    TMainActions& Actions() { return *Form->Actions(); }
    TAction* Ac(const char* Name) { return Actions().Find(QString::fromLatin1(Name)); }
    QWidget* Preview() { return Form->LayoutWindow()->Preview(); }
    TTGAEditHelper* Helper() { return GlobalTGAEditHelper(); }
    // Counts the steps that can be undone. Tests compare it before and after an action, which also
    // shows when an action wrongly records nothing or more than one step.
    int32_t Undos() { return GlobalUndoRedo->UndoCount(); }
    // The preview pixel of a sheet position.
    QPoint At(int32_t X, int32_t Y)
    {
        // The transform is asked for at the moment of the call, so the result follows the current
        // zoom and scroll position. A QPoint kept from before a zoom would point elsewhere on the
        // sheet.
        return Form->LayoutWindow()->Preview()->SheetTransform().map(QPointF(X, Y)).toPoint();
    }
    // P is a preview pixel, not a sheet position. Buttons is the state after the event, as Qt
    // defines it: the left button for a press or a move while dragging, and no button for a
    // release.
    void Mouse(QEvent::Type Type, const QPoint& P, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods)
    {
        // Qt expects a move event to name no button as its cause; a held button shows only in
        // Buttons.
        const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(Type, P, Preview()->mapToGlobal(P), button, Buttons, Mods);
        QApplication::sendEvent(Preview(), &e);
    }
    // Keys go to the main window itself and not to the preview, so they take the window's own key
    // handling.
    void Key(QEvent::Type Type, int K, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        QKeyEvent e(Type, K, Mods);
        QApplication::sendEvent(Form.get(), &e);
    }
    // One press and one release with the same modifiers. For a combination with Ctrl or Shift the
    // caller sends the press and release of the modifier key separately around it, because the end
    // of an undo step hangs on that release.
    void KeyClick(int K, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        Key(QEvent::KeyPress, K, Mods);
        Key(QEvent::KeyRelease, K, Mods);
    }
    // Presses at the start, moves in Steps parts along a straight line and releases at the end.
    // The multiplication comes before the division, so rounding does not add up and the last move
    // hits the target exactly: from 200 to 400 in six steps the positions are 233, 266, 300, 333,
    // 366 and 400.
    void Drag(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, Qt::KeyboardModifiers Mods = Qt::NoModifier,
              int32_t Steps = 6)
    {
        Mouse(QEvent::MouseButtonPress, At(X0, Y0), Qt::LeftButton, Mods);
        for (int32_t i = 1; i <= Steps; ++i)
            Mouse(QEvent::MouseMove, At(X0 + (X1 - X0) * i / Steps, Y0 + (Y1 - Y0) * i / Steps), Qt::LeftButton, Mods);
        Mouse(QEvent::MouseButtonRelease, At(X1, Y1), Qt::NoButton, Mods);
    }
    // A press and release on the same spot without a move between them, which the window must take
    // as a selection and not as a drag. Shift in Mods adds the field to the selection.
    void Click(int32_t X, int32_t Y, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, At(X, Y), Qt::LeftButton, Mods);
        Mouse(QEvent::MouseButtonRelease, At(X, Y), Qt::NoButton, Mods);
    }
    // A text along a Bézier path of one support point, 50 × 30 mm at (10, 10) mm, clicked to be current.
    template <class TFeld>
    TFeld* PfadFeld(const char* Text)
    {
        // The position counts from the corner of the region's paint rectangle, so the field covers
        // 100 to 600 across and 100 to 400 down within the region.
        auto* feld = new TFeld(AktBereich, Form->LayoutWindow()->Preview(), 100, 100);
        feld->SetWidth(500);
        feld->SetHeight(300);
        feld->SetIstNeu(false);
        feld->SetText(Text);
        feld->TextInfo()->SetTextRichtung(trGeschwungen);
        feld->TextInfo()->SetTextPfadTyp(tptBezier3);
        AktLayer()->AddFeld(feld);
        feld->RecalcRects();
        const TGPRectF r = AktBereich->PaintRect();
        // The middle of the field: 100 + 500 / 2 = 350 across and 100 + 300 / 2 = 250 down, moved
        // by the region's corner to become a sheet position.
        Click(int32_t(r.X + 350), int32_t(r.Y + 250));
        return feld;
    }
    // Puts an area field straight into the current layer, past the mouse and the undo list, so
    // Undos() stays as it was and nothing gets selected. X and Y count from the region's corner.
    // Tests that look at command states right afterwards call CheckItems themselves.
    TFeldBasis* Flaeche(float X, float Y, float W = 100, float H = 100)
    {
        auto* f = new TFeldFlaeche(AktBereich, Form->LayoutWindow()->Preview(), X, Y);
        f->SetWidth(W);
        f->SetHeight(H);
        f->SetIstNeu(false);
        AktLayer()->AddFeld(f);
        f->RecalcRects();
        return f;
    }
    // Delta is in Qt's units, where 120 is one notch and a positive value turns away from the
    // user. The mouse position is worked out anew for each call, so it stays on the same sheet
    // position while the zoom changes.
    void Wheel(int32_t Delta, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        const QPoint p = At(300, 300);
        QWheelEvent e(p, Preview()->mapToGlobal(p), QPoint(), QPoint(0, Delta), Qt::NoButton, Mods, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(Preview(), &e);
    }
    // A click on a view tab, as the user gives it.
    void ClickTab(int Index)
    {
        // The click goes to the tab bar inside the control, at the middle of the tab, so the
        // switch runs through the bar's own mouse handling instead of a setter.
        QTabBar* bar = Form->Commands()->ViewTabs()->TabControl()->TabBar();
        const QPoint p = bar->tabRect(Index).center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, p, bar->mapToGlobal(p), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &e);
        }
    }
    // Sends the drag-enter event before the drop, as a real drag does, so the preview can look at
    // the files first. Files are full paths and X and Y a sheet position.
    void Drop(const QStringList& Files, int32_t X, int32_t Y)
    {
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : Files)
            urls << QUrl::fromLocalFile(f);
        mime->setUrls(urls);
        QDragEnterEvent enter(At(X, Y), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Preview(), &enter);
        QDropEvent e(At(X, Y), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Preview(), &e);
        // Neither event owns the mime data, so it has to live until both have been handled and is
        // deleted only here.
        delete mime;
    }
    // Writes a small file of 64 bytes into the test directory and returns its full path. The file
    // is closed when f goes out of scope, so its content is on disk before the caller drops it.
    // The ending of the name alone makes the difference between the two metafile kinds in the
    // tests.
    QString Metafile(const QString& Name)
    {
        QFile f(Dir.filePath(Name));
        f.open(QIODevice::WriteOnly);
        QByteArray emf(64, '\0');
        emf[0] = 1;
        f.write(emf);
        return f.fileName();
    }

    QTemporaryDir Dir;
    // The layout gets the address of this sheet, so it must outlive the window. It does, since
    // TearDown destroys the window while the fixture's members are still there.
    TEtikettenBlatt Blatt;
    // Mouse positions land on whole pixels of the preview: the tolerance in sheet units.
    float Pixel = 5;
    // Held by pointer so that SetUp can build the window after the module is initialised, and
    // TearDown can destroy it before the module ends.
    std::unique_ptr<TFrmMain> Form;
};

TEST_F(MainInteraction, EveryCommandHasCaptionHintAndItsShortcut)
{
    const std::vector<QString> names = Actions().ActionNames();
    EXPECT_EQ(names.size(), 94u) << "107 less undo, redo and the 14 mail-merge commands made elsewhere, plus 3";
    // Goes over the whole catalogue, so a newly added command is checked without a change here;
    // only the count above has to be raised.
    for (const QString& n : names) {
        TAction* a = Actions().Find(n);
        ASSERT_NE(a, nullptr) << n.toStdString();
        EXPECT_FALSE(a->Caption().isEmpty()) << n.toStdString();
        // The hint holds two texts split by a bar: the short one becomes the tool tip and the long
        // one the status tip. The checks on AcAnordnenVorne below show both halves.
        EXPECT_TRUE(a->Hint().contains(u'|')) << n.toStdString();
        EXPECT_FALSE(Actions().Item(n)->icon().isNull()) << n.toStdString();
    }
    const std::pair<const char*, const char*> keys[] = {
        {"AcDateiNeu", "Ctrl+N"},
        {"AcEditDelete", "Ctrl+L"},
        {"AcEditClone", "Ctrl+K"},
        {"AcEditClipCopy", "Ctrl+Alt+C"},
        {"AcAnordnenVorne", "Shift+PgUp"},
        {"AcAnordnen1Hinten", "Ctrl+PgDown"},
        {"AcAnzeigeAktualisieren", "Ctrl+A"},
        {"AcDateiDrucken", "Ctrl+P"},
    };
    for (auto [name, key] : keys)
        EXPECT_EQ(Actions().Item(QString::fromLatin1(name))->shortcut(), QKeySequence(QString::fromLatin1(key)))
            << name;
    EXPECT_EQ(Actions().Item("AcAnordnenVorne")->statusTip(), "Das Objekt ganz nach vorne bringen");
    EXPECT_EQ(Actions().Item("AcAnordnenVorne")->toolTip(), "Nach vorne");

    QStringList menus;
    for (QAction* m : Form->menuBar()->actions())
        menus << m->text();
    // Comparing lists also fixes the order of the menus, not just that they are there.
    EXPECT_EQ(menus,
              (QStringList{"&Datei", "&Bearbeiten", "&Etiketten", "&Objekte", "&Position", "&Gruppe", "&Werkzeuge",
                           "&Anzeige", "&Seriendruck", "Verwaltung", "E&xtras", "&?"}));
    QStringList seriendruck;
    for (QAction* a : Actions().Menu("&Seriendruck")->actions())
        seriendruck << a->text();
    EXPECT_TRUE(seriendruck.contains("D&ruckausgabe")) << "filled by the mail-merge bar";
    EXPECT_TRUE(seriendruck.contains("&Vorhandene Datenquelle verwenden"));
    // Undo and redo are not in the command catalogue, so they are looked up on the window by their
    // captions; the menu and the tool bar must hold those very same action objects.
    EXPECT_TRUE(Actions().Menu("&Bearbeiten")->actions().contains(Form->FindAction("&Rückgängig")));
    EXPECT_TRUE(Actions().ToolBar("TBLayout")->actions().contains(Form->FindAction("&Wiederherstellen")));
}

TEST_F(MainInteraction, CommandsOfMissingPartsStayDisabledAndCreationFollowsTheSheet)
{
    for (const char* n : {"AcFelderStrichcode", "AcFelder2DBarcode", "AcFelderBild", "AcFelderShape", "AcFelderForm",
                          "AcFelderLinie", "AcFelderCLPGHS", "AcFelderNWKTabelle", "AcFelderPassepartout"})
        EXPECT_FALSE(Ac(n)->Enabled()) << n;
    for (const char* n : {"AcFelderText", "AcFelderSammel", "AcFelderTabelle", "AcFelderGrafik", "AcFelderFlaeche"})
        EXPECT_TRUE(Ac(n)->Enabled()) << n;
    // The default sheet has nothing to draw on.
    Form->Layout()->SetEtikettenBlatt(DefaultBlatt());
    // The enabled states change only when they are worked out again, so this has to follow the
    // change of sheet before they are checked.
    Form->Commands()->UpdateDocumentActions();
    EXPECT_FALSE(Ac("AcFelderText")->Enabled());
    EXPECT_FALSE(Ac("AcDateiSpeichern")->Enabled());
}

TEST_F(MainInteraction, ActionStatesFollowTheSelection)
{
    TFeldBasis* a = Flaeche(100, 100);
    TFeldBasis* b = Flaeche(300, 100);
    // The fields came in through the layer and not by mouse, so the states are refreshed by hand.
    // With nothing selected, cutting must be off although fields exist.
    Form->Commands()->CheckItems();
    EXPECT_FALSE(Ac("AcEditCut")->Enabled());
    EXPECT_FALSE(Ac("AcEditPaste")->Enabled());

    Click(150, 150);
    EXPECT_EQ(AktFeld, a);
    EXPECT_TRUE(Ac("AcEditCut")->Enabled());
    EXPECT_TRUE(Ac("AcFelderEigenschaft")->Enabled());
    EXPECT_FALSE(Ac("AcGruppeHLeft")->Enabled());
    EXPECT_EQ(Form->Commands()->InfoText("Art"), "Fläche");
    EXPECT_EQ(Form->Commands()->InfoText("Groesse"), "10,00 mm \u00D7 10,00 mm");

    // Shift adds the second field. Commands for several fields, such as aligning and grouping,
    // need this selection of two.
    Click(350, 150, Qt::ShiftModifier);
    EXPECT_EQ(Helper()->SelCount(), 2);
    EXPECT_TRUE(Ac("AcGruppeHLeft")->Enabled());
    EXPECT_TRUE(Ac("AcGruppeGruppiert")->Enabled());
    EXPECT_FALSE(Ac("AcGruppeGruppiert")->Checked());

    // Grouping replaces the two selected fields by one current field, the group. That counts as a
    // single field again, so aligning goes off, while the group command stays checked because it
    // now also undoes the grouping.
    Ac("AcGruppeGruppiert")->Execute();
    ASSERT_TRUE(dynamic_cast<TFeldGruppe*>(AktFeld));
    EXPECT_TRUE(Ac("AcGruppeGruppiert")->Checked());
    EXPECT_FALSE(Ac("AcFelderEigenschaft")->Enabled());
    EXPECT_FALSE(Ac("AcGruppeHLeft")->Enabled());

    Ac("AcEditCopy")->Execute();
    // This position is inside the 1000 × 600 label but beside the fields, which end at 400 across
    // and 200 down. The click clears the selection and leaves the copy buffer alone.
    Click(900, 500); // empty space
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_FALSE(Ac("AcEditCut")->Enabled());
    EXPECT_TRUE(Ac("AcEditPaste")->Enabled()) << "the copy buffer still holds the group";

    // The whole sheet shown: nothing that edits fields.
    Click(150, 150);
    // The group has just been selected again, so the commands would be enabled here; the
    // whole-sheet mode alone must switch them off.
    Form->Mouse()->Komplett = true;
    Form->Commands()->CheckItems();
    EXPECT_FALSE(Ac("AcEditCut")->Enabled());
    EXPECT_FALSE(Ac("AcPosBereichLeft")->Enabled());
    (void)b;
}

// Deleting or cutting the field the panel shows leaves the panel, "Aktuelles Objekt" and the status line
// empty: the panel is painted and its groups are asked again afterwards without touching the field.
TEST_F(MainInteraction, DeletingTheShownFieldEmptiesThePanelAndTheStatus)
{
    TFraEigenschaften* host = TFraEigenschaften::Instance();
    ASSERT_NE(host, nullptr);
    host->Expand();
    // Both commands take the same way out and must leave the same state. The trace names the
    // command in a failure message, and the second pass starts with the layer empty again.
    for (const char* command : {"AcEditDelete", "AcEditCut"}) {
        SCOPED_TRACE(command);
        auto* feld = new TFeldText(AktBereich, Form->LayoutWindow()->Preview(), 100, 100);
        feld->SetWidth(400);
        feld->SetHeight(200);
        feld->SetIstNeu(false);
        feld->SetText("Weg damit");
        AktLayer()->AddFeld(feld);
        feld->RecalcRects();
        Click(200, 200);
        ASSERT_EQ(AktFeld, feld);
        // The field is known in three places: as the current field, in the shared property state
        // and in the panel host. All three are checked before the command so that the null checks
        // after it mean something.
        ASSERT_EQ(FieldProps().AktFeldProps(), feld);
        ASSERT_EQ(host->Feld(), feld);

        Ac(command)->Execute();
        // From here on feld is not used any more, not even for a comparison, because the command
        // has taken the field out of the layout.
        EXPECT_EQ(AktFeld, nullptr);
        EXPECT_EQ(Helper()->SelCount(), 0);
        EXPECT_EQ(FieldProps().AktFeldProps(), nullptr);
        EXPECT_EQ(FieldProps().Aktuell(), nullptr);
        EXPECT_EQ(host->Feld(), nullptr);
        EXPECT_EQ(host->TxtFeldtyp->text(), "(Kein Objekt ausgewählt)");
        EXPECT_TRUE(Form->Commands()->InfoText("Art").isEmpty()) << Form->Commands()->InfoText("Art").toStdString();
        EXPECT_FALSE(Ac("AcEditCut")->Enabled());
        // The panel painted and its state refreshed after the field is gone.
        EXPECT_FALSE(host->grab().isNull());
        FieldProps().UpdateProps();
        QApplication::processEvents();
        EXPECT_EQ(host->Feld(), nullptr);
    }
}

TEST_F(MainInteraction, EachBuiltFieldKindIsDrawnByDraggingWithOneUndoStep)
{
    const std::pair<const char*, TFeldType> kinds[] = {{"AcFelderText", ftText},
                                                       {"AcFelderSammel", ftSammel},
                                                       {"AcFelderTabelle", ftTabelle},
                                                       {"AcFelderGrafik", ftGrafik},
                                                       {"AcFelderFlaeche", ftFlaeche}};
    // The kinds' dialogs (text, table, area) open on the new field; the user takes it as it is ("Übernehmen und\nFenster
    // schließen").
    TModalAnswerer answer([](QWidget* w) {
        // Button texts may carry an ampersand for the keyboard shortcut and this one has a line
        // break, so the ampersands are removed and only the start is compared. Hidden buttons are
        // passed over, and the search ends after the click because that click closes the dialog.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->text().remove(u'&').startsWith(QStringLiteral("Übernehmen und")) && b->isVisible()) {
                b->click();
                return;
            }
    });
    for (auto [action, type] : kinds) {
        // Read anew for each kind, since the undo list grows by one step per kind through the
        // loop.
        const int32_t before = Undos();
        // Triggers the Qt action, as a menu or tool bar does. The command stays checked and the
        // cursor of the kind is shown until a field has been drawn.
        Actions().Item(QString::fromLatin1(action))->trigger();
        EXPECT_TRUE(Ac(action)->Checked());
        EXPECT_FALSE(Ac("AcFelderPfeil")->Checked());
        EXPECT_EQ(Form->Mouse()->Cursor(), CreationCursorOf(type));
        Drag(100, 100, 400, 300);
        ASSERT_NE(AktFeld, nullptr) << action;
        EXPECT_EQ(AktFeld->FeldType(), type) << action;
        EXPECT_EQ(AktFeld->Layer(), AktLayer()) << action;
        const TGPRectF r = AktBereich->PaintRect();
        EXPECT_NEAR(r.X + AktFeld->PosX(), 100, Pixel) << action;
        EXPECT_NEAR(r.X + AktFeld->PosX() + AktFeld->Width(), 400, Pixel) << action;
        EXPECT_NEAR(r.Y + AktFeld->PosY() + AktFeld->Height(), 300, Pixel) << action;
        EXPECT_FALSE(AktFeld->IstNeu());
        EXPECT_EQ(Undos(), before + 1) << action;
        const QString step = GlobalUndoRedo->GetUndoText();
        // The step's text depends on the way the field was made: a kind with a registered dialog
        // ends in \"neu\", one without in \"hinzugefügt\".
        EXPECT_TRUE(step.endsWith(FindFieldDialog(type) ? "neu" : "hinzugefügt")) << step.toStdString();
        EXPECT_TRUE(Ac("AcFelderPfeil")->Checked()) << "back to selection mode";
        EXPECT_FALSE(Ac(action)->Checked());
        // Drawing mode lasts for one field only. If the kind stayed set, the next drag in the loop
        // would still draw, but the next click of a user would start another field instead of
        // selecting.
        EXPECT_EQ(Form->Mouse()->NeuesFeld, ftKeins);
    }
    EXPECT_TRUE(LayoutModified);
}

TEST_F(MainInteraction, ACancelledDialogDiscardsTheNewFieldAndTheDialogSeesItsPage)
{
    int32_t seite = 0;
    bool antwort = false;
    RegisterFieldDialog(ftFlaeche, [&](TFeldBasis*, TPreview*, int32_t Page) {
        seite = Page;
        return antwort;
    });
    // With antwort still false the dialog reports a cancel. The new field must then vanish
    // completely: no current field, an empty layer and no undo step.
    Ac("AcFelderFlaeche")->Execute();
    Drag(100, 100, 300, 300);
    EXPECT_EQ(seite, -1);
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_TRUE(AktLayer()->Felder().empty());
    EXPECT_EQ(Undos(), 0);

    // The dialog function refers to this variable, so changing it changes the next answer without
    // registering the function again.
    antwort = true;
    Ac("AcFelderFlaeche")->Execute();
    Drag(100, 100, 300, 300);
    ASSERT_NE(AktFeld, nullptr);
    EXPECT_EQ(Undos(), 1);
    // Cancelling the dialog of a field that exists keeps it.
    antwort = false;
    TFeldBasis* feld = AktFeld;
    Ac("AcFelderEigenschaft")->Execute();
    EXPECT_EQ(AktFeld, feld);
    RegisterFieldDialog(ftFlaeche, nullptr);
}

TEST_F(MainInteraction, SelectsMovesSizesAndRotatesEachWithOneUndoStep)
{
    TFeldBasis* a = Flaeche(100, 100, 200, 200);
    Click(200, 200);
    ASSERT_EQ(AktFeld, a);
    // The field covers 100 to 300 both ways. Moving the mouse by 200 across and 100 down brings
    // its corner from (100, 100) to (300, 200).
    Drag(200, 200, 400, 300);
    EXPECT_NEAR(a->PosX(), 300, Pixel);
    EXPECT_NEAR(a->PosY(), 200, Pixel);
    EXPECT_EQ(Undos(), 1);

    // Ctrl keeps the move on the axis it first went along.
    Drag(400, 300, 600, 340, Qt::ControlModifier);
    EXPECT_NEAR(a->PosX(), 500, Pixel);
    EXPECT_NEAR(a->PosY(), 200, Pixel);
    EXPECT_EQ(Undos(), 2);

    QApplication::processEvents();
    (void)Form->LayoutWindow()->grab(); // places the marks
    const TRect& m = a->Marks(mpBottomRight);
    // The middle of the mark at the lower right corner. Marks get their places while painting, so
    // these numbers are only valid after the grab above; dragging them by (100, 50) turns 200 ×
    // 200 into 300 × 250.
    const int32_t x = (m.Left + m.Right) / 2, y = (m.Top + m.Bottom) / 2;
    Drag(x, y, x + 100, y + 50);
    EXPECT_NEAR(a->Width(), 300, Pixel);
    EXPECT_NEAR(a->Height(), 250, Pixel);
    EXPECT_EQ(Undos(), 3);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith("Größe verändert"));

    // A second click shows the rotation marks; dragging one turns the field.
    const TGPPointF c = a->Center();
    Click(int32_t(c.X), int32_t(c.Y));
    ASSERT_TRUE(a->ShowRotMarks());
    (void)Form->LayoutWindow()->grab();
    const TRect& r = a->Marks(mpTopRight);
    const int32_t rx = (r.Left + r.Right) / 2, ry = (r.Top + r.Bottom) / 2;
    const int32_t dx = rx - int32_t(c.X), dy = ry - int32_t(c.Y);
    // The target is the mark's place after a quarter turn about the centre: an offset of (dx, dy)
    // becomes (-dy, dx), which is clockwise since y runs downwards. A mark at offset (150, -125),
    // for example, is dragged to offset (125, 150).
    Drag(rx, ry, int32_t(c.X) - dy, int32_t(c.Y) + dx, Qt::NoModifier, 8);
    EXPECT_NEAR(a->Rotate(), M_PI / 2, 0.03);
    EXPECT_EQ(Undos(), 4);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith("Drehung verändert"));
}

TEST_F(MainInteraction, RepeatedClicksCycleThroughStackedFields)
{
    TFeldBasis* unten = Flaeche(100, 100);
    TFeldBasis* mitte = Flaeche(100, 100);
    TFeldBasis* oben = Flaeche(100, 100);
    std::vector<TFeldBasis*> folge;
    // Four clicks on three fields: the first takes the topmost, the next two go down the stack and
    // the fourth starts at the top again. Selecting is no change, so no undo step may come from
    // it.
    for (int i = 0; i < 4; ++i) {
        Click(150, 150);
        folge.push_back(AktFeld);
    }
    EXPECT_EQ(folge, (std::vector<TFeldBasis*>{oben, mitte, unten, oben}));
    EXPECT_EQ(Undos(), 0);
}

TEST_F(MainInteraction, RubberBandSelectsTheSameFieldsInEitherDirection)
{
    TFeldBasis* a = Flaeche(100, 100);
    TFeldBasis* b = Flaeche(300, 100);
    Flaeche(700, 100);
    for (auto [x0, y0, x1, y1] : {std::tuple{50, 50, 450, 250}, std::tuple{450, 250, 50, 50}}) {
        // A click on empty space drops the selection of the previous pass, so the two selected
        // fields must come from the new rubber band.
        Click(900, 550);
        // The band from (50, 50) to (450, 250) encloses the fields at 100 and 300 but not the one
        // at 700. The second pass starts at the opposite corner, where start and end have to be
        // swapped to get the same rectangle.
        Drag(x0, y0, x1, y1);
        EXPECT_EQ(Helper()->SelCount(), 2);
        EXPECT_TRUE(Helper()->IsInSelBuffer(a));
        EXPECT_TRUE(Helper()->IsInSelBuffer(b));
    }
    EXPECT_EQ(Form->Commands()->InfoPanel()->currentIndex(), 1);
}

TEST_F(MainInteraction, WheelZoomsInFiftyStepsBetween100And400)
{
    TZoomTrackBar* bar = Form->Commands()->ZoomBar();
    Wheel(120);
    EXPECT_EQ(bar->Position(), 150);
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 150);
    // From 150, eight more notches of 50 would give 550, so the zoom must stop at 400. The ten
    // notches back would reach -100 and must stop at 100.
    for (int i = 0; i < 8; ++i)
        Wheel(120);
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 400);
    for (int i = 0; i < 10; ++i)
        Wheel(-120);
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 100);
    // With Ctrl the wheel scrolls instead.
    Wheel(120, Qt::ControlModifier);
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 100);
    Actions().Item("MIZoom300")->trigger();
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 300);
}

TEST_F(MainInteraction, CursorKeysMoveAndSizeByTheKeyStepWithOneUndoStepPerPress)
{
    TFeldBasis* a = Flaeche(100, 100);
    Click(150, 150);
    // Ctrl goes down once and stays down over the five arrow presses. The moves are gathered into
    // one undo step that ends when Ctrl is released: 5 × 10 units bring the field from 100 to 150.
    Key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        KeyClick(Qt::Key_Right, Qt::ControlModifier);
    Key(QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_FLOAT_EQ(a->PosX(), 150);
    EXPECT_EQ(Undos(), 1);

    // The step sizes are in sheet units of 0.1 mm, so a hundredth of a millimetre is 0.1 and a
    // tenth is 1.0. The two commands exclude each other, and executing the checked one again
    // returns to the full millimetre, as the end of this test shows.
    Ac("AcWZHundertstel")->Execute();
    EXPECT_FLOAT_EQ(MoveSizeStep, 0.1f);
    Ac("AcWZZehntel")->Execute();
    EXPECT_FALSE(Ac("AcWZHundertstel")->Checked());
    EXPECT_FLOAT_EQ(MoveSizeStep, 1.0f);
    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // Shift with an arrow sizes instead of moving: two presses with a step of 1 unit make the
    // height of 100 into 102, again as one undo step.
    KeyClick(Qt::Key_Down, Qt::ShiftModifier);
    KeyClick(Qt::Key_Down, Qt::ShiftModifier);
    Key(QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_FLOAT_EQ(a->Height(), 102);
    EXPECT_EQ(Undos(), 2);
    Ac("AcWZZehntel")->Execute();
    EXPECT_FLOAT_EQ(MoveSizeStep, 10.0f);

    KeyClick(Qt::Key_Delete);
    EXPECT_TRUE(AktLayer()->Felder().empty());
    EXPECT_EQ(Undos(), 3);
}

TEST_F(MainInteraction, DroppedMetafilesBecomeGraphicFieldsInRowsFromTheDropPoint)
{
    const QString a = Metafile("a.emf"), b = Metafile("b.wmf");
    Blatt.Etikett1()->SetBreite(1800); // room for two 50 mm fields in a row
    // Selected again so that the region takes on the new width. The first field starts at 100 and
    // two of 500 with a gap of 10 end at 1110, which would not fit the 1000 of SetUp.
    Form->SelectLabelRegion();
    // A file that is no picture must be ignored without making a field.
    Drop({Dir.filePath("notiz.txt")}, 100, 100);
    EXPECT_TRUE(AktLayer()->Felder().empty());

    Drop({a, b}, 100, 100);
    ASSERT_EQ(AktLayer()->Felder().size(), 2u);
    auto* erstes = dynamic_cast<TFeldGrafik*>(AktLayer()->Felder()[0]);
    auto* zweites = dynamic_cast<TFeldGrafik*>(AktLayer()->Felder()[1]);
    ASSERT_TRUE(erstes && zweites);
    EXPECT_EQ(erstes->Datei(), "a.emf") << "metafiles in the order they were dropped";
    const TGPRectF r = AktBereich->PaintRect();
    EXPECT_NEAR(r.X + erstes->PosX(), 100, Pixel);
    EXPECT_NEAR(r.Y + erstes->PosY(), 100, Pixel);
    EXPECT_FLOAT_EQ(erstes->Width(), 500);
    // The second field stands one width and one millimetre further right: 500 + 10 = 510.
    EXPECT_FLOAT_EQ(zweites->PosX() - erstes->PosX(), 510);
    EXPECT_EQ(AktFeld, zweites);
    // Each dropped file is a step of its own, so the user can take back the fields one by one.
    EXPECT_EQ(Undos(), 2);

    // A metafile dropped onto a graphic field without graphic replaces it without asking.
    auto* leer = new TFeldGrafik(AktBereich, Form->LayoutWindow()->Preview(), 0, 550);
    leer->SetWidth(40);
    leer->SetHeight(40);
    leer->SetIstNeu(false);
    AktLayer()->AddFeld(leer);
    leer->RecalcRects();
    Drop({b}, 20, 570);
    EXPECT_EQ(leer->Datei(), "b.wmf");
    // The layer holds the two dropped fields and the empty one; a fourth would mean that the drop
    // made a new field instead of filling the one under the mouse.
    EXPECT_EQ(AktLayer()->Felder().size(), 3u);
}

TEST_F(MainInteraction, EachViewTabKeepsItsOwnZoom)
{
    TKalTabControl* tabs = Form->Commands()->ViewTabs()->TabControl();
    ASSERT_EQ(tabs->Tabs().size(), 2);
    EXPECT_EQ(tabs->Tabs().back(), "Komplettes Blatt");
    EXPECT_EQ(Form->Commands()->ViewTabs()->TabImage(0), 104);
    EXPECT_EQ(Form->Commands()->ViewTabs()->TabImage(1), 106);
    // Kept to show that the way back leads to the same region object and not to a newly built one.
    TLayoutBereich* etikett = AktBereich;
    ASSERT_NE(etikett, nullptr);
    Wheel(120);
    Wheel(120);
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 200);

    ClickTab(1);
    // The whole sheet belongs to no single region, so the current region is null in this view.
    // Code that runs in both views has to allow for that.
    EXPECT_EQ(AktBereich, nullptr);
    EXPECT_TRUE(Form->Mouse()->Komplett);
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 100) << "the sheet view starts at its own zoom";
    EXPECT_EQ(Form->Commands()->ZoomBar()->Position(), 100);
    EXPECT_EQ(Form->LayoutWindow()->UserWidth(), 210) << "the sheet in millimetres";
    EXPECT_FALSE(Ac("AcFelderText")->Enabled()) << "nothing is drawn on the whole sheet";
    Wheel(120);
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 150);

    ClickTab(0);
    EXPECT_EQ(AktBereich, etikett);
    EXPECT_FALSE(Form->Mouse()->Komplett);
    // The label had reached 200 before the switch, and zooming the sheet to 150 in between must
    // not change that. The zoom bar is checked as well, since it has to follow the tab and not
    // only the wheel.
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 200);
    EXPECT_EQ(Form->Commands()->ZoomBar()->Position(), 200);
    EXPECT_TRUE(Ac("AcFelderText")->Enabled());
    ClickTab(1);
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 150);
    // A new window size keeps the zoom.
    Form->resize(2000, 1500);
    QApplication::processEvents();
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 150);
    // Refreshing the document keeps the view and its zoom.
    Form->UpdateDocumentActions();
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_EQ(Form->LayoutWindow()->Zoom(), 150);
    EXPECT_EQ(Undos(), 0);
}

TEST_F(MainInteraction, CloningMakesTheCopiesThatFitInOneStep)
{
    TFeldBasis* a = Flaeche(100, 100, 100, 100);
    Click(150, 150);
    ASSERT_EQ(AktFeld, a);
    ASSERT_TRUE(Ac("AcEditClone")->Enabled());
    int32_t kopien = 3;
    QString hinweis;
    // Answers two kinds of windows: the clone dialog gets its number of copies and the gap in
    // millimetres, and whatever else appears is taken as a message whose title is kept in hinweis.
    // kopien is captured by reference, so the second run below can ask for another number.
    TModalAnswerer answer([&](QWidget* w) {
        if (auto* dlg = dynamic_cast<TDlgKlonen*>(w)) {
            dlg->IIKopien->ApplyValue(kopien);
            dlg->FIAbstand->ApplyValue(1.0);
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == "OK")
                    b->click();
            return;
        }
        AnswerMessage(w, "OK", &hinweis);
    });
    Actions().Item("AcEditClone")->trigger();
    ASSERT_EQ(AktLayer()->Felder().size(), 4u);
    // A width of 100 plus a gap of 1 mm, which is 10 units, gives 110 from one copy to the next.
    EXPECT_NEAR(AktLayer()->Felder()[1]->PosX() - a->PosX(), 110, 1) << "a field and a millimetre apart";
    EXPECT_EQ(Undos(), 1);
    EXPECT_TRUE(hinweis.isEmpty()) << "all copies fitted";

    // Nine more copies of the first field do not fit into the 100 mm label.
    Helper()->AddSelBuffer(a, true);
    // The selection is put back on the first field by hand so that the second run starts from the
    // same place. Nine copies at 110 apart would put the last at 100 + 9 × 110 = 1090, beyond the
    // label's width of 1000.
    AktFeld = a;
    Form->Commands()->CheckItems();
    kopien = 9;
    Actions().Item("AcEditClone")->trigger();
    EXPECT_EQ(hinweis, "Hinweis zum Klonen:");
    // Even when not all copies fit, the ones that were made count as one step.
    EXPECT_EQ(Undos(), 2);
}

TEST_F(MainInteraction, DroppingSeveralPicturesMakesTheirFieldsUnderTheStatusWindow)
{
    // Shows of the status window, and how far its bar had come when it was hidden.
    struct TStatusRecorder : QObject {
        QStringList Shown;
        QList<int> Steps;
        // The caption is read at the show event and the bar at the hide event, because both may be
        // different or reset by the time the test could look. Returning false lets the status
        // window handle the event as usual.
        bool eventFilter(QObject*, QEvent* Event) override
        {
            if (Event->type() == QEvent::Show)
                Shown << FrmStatus()->Message()->Caption();
            else if (Event->type() == QEvent::Hide)
                Steps << FrmStatus()->ProgressBar()->Position();
            return false;
        }
    } recorder;
    FrmStatus()->installEventFilter(&recorder);
    // A reference to the shared description of the picture kind, so the changes below reach the
    // drop handling and would also reach later tests.
    TFieldPicture& bild = DescribeFieldKind(ftBild).Picture;
    // Takes a copy of the description before it is changed and puts it back on any way out of the
    // test, including a failed ASSERT. It is declared after recorder and therefore runs first, so
    // the filter is removed while recorder still exists.
    const auto restore = qScopeGuard([&recorder, &bild, alt = bild] {
        FrmStatus()->removeEventFilter(&recorder);
        bild = alt;
    });
    bild.Metafiles = false;
    // Makes a plain area field in place of a picture field, so the files need no picture content
    // and the picture kind need not be registered.
    bild.FromFile = [](const QString&, TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) -> TFeldBasis* {
        return new TFeldFlaeche(Bereich, Preview, X, Y);
    };
    // Dropped files are checked before they are handed on: they must be there.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.png", "b.png", "c.jpg", "d.png"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TModalAnswerer answer([](QWidget* w) { AnswerMessage(w, "Bild-Objekte erzeugen"); });
    // Goes in at the command level behind the drop event. Three files need a progress window and
    // must show it once, with its bar at the maximum when it is hidden.
    Form->Commands()->DropFiles({dir.filePath("a.png"), dir.filePath("b.png"), dir.filePath("c.jpg")}, QPoint(100, 100));
    QApplication::processEvents();
    EXPECT_EQ(AktLayer()->Felder().size(), 3u);
    EXPECT_EQ(recorder.Shown, QStringList{"3 Bildfelder erzeugen ..."});
    EXPECT_EQ(recorder.Steps, QList<int>{FrmStatus()->ProgressBar()->Max()}) << "one step per picture fills the bar";
    EXPECT_FALSE(FrmStatus()->isVisible());

    // A single picture needs no progress.
    recorder.Shown.clear();
    Form->Commands()->DropFiles({dir.filePath("d.png")}, QPoint(700, 700));
    QApplication::processEvents();
    EXPECT_EQ(AktLayer()->Felder().size(), 4u);
    EXPECT_TRUE(recorder.Shown.isEmpty());
}

// Ten thousand dropped pictures stopped the window for more than a minute and took gigabytes: a drop
// of more than a hundred is refused before a file is read, with the count in the message.
TEST_F(MainInteraction, DroppingTenThousandPicturesIsRefusedWithTheCount)
{
    TFieldPicture& bild = DescribeFieldKind(ftBild).Picture;
    // alt holds a copy from before the change and is written back when the test ends, because the
    // description is shared by all tests.
    const auto restore = qScopeGuard([&bild, alt = bild] { bild = alt; });
    int made = 0;
    bild.Metafiles = false;
    bild.FromFile = [&made](const QString&, TLayoutBereich* Bereich, TPreview* Preview, float X, float Y) -> TFeldBasis* {
        // Counts the fields made. The count must stay at zero, which shows that the refusal comes
        // before the first file and not partway through.
        ++made;
        return new TFeldFlaeche(Bereich, Preview, X, Y);
    };
    QStringList files;
    // None of these files exists. That the message speaks of the number, and not of missing files,
    // shows that the number is checked first.
    for (int i = 0; i < 10000; ++i)
        files << QStringLiteral("/nirgends/bild%1.png").arg(i);
    QString title, text;
    TModalAnswerer answer([&](QWidget* w) { AnswerMessage(w, "OK", &title, &text); });
    Form->Commands()->DropFiles(files, QPoint(100, 100));
    QApplication::processEvents();
    EXPECT_EQ(title, "Zu viele Bilder auf einmal");
    EXPECT_TRUE(text.contains("10000 Bilder") && text.contains("höchstens 100 Bild-Objekte")) << text.toStdString();
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(AktLayer()->Felder().empty());
}

// A dropped FIFO, a link to /dev/zero and a file larger than any picture are left out without being
// opened for reading; the good picture beside them becomes its field, and one message names the others.
TEST_F(MainInteraction, DroppedFilesThatAreNoPlainPicturesAreLeftOutAndNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(dir.filePath("gut.png")));
    }
    // Opening a pipe that nobody writes to would block the test, and reading from /dev/zero would
    // never end. A test that finishes is therefore already part of the proof.
    MakeFifo(dir.filePath("pipe.png"));
    MakeLink(dir.filePath("null.png"), "/dev/zero");
    MakeSparseFile(dir.filePath("gross.png"), TenGigabytes);
    TFieldPicture& bild = DescribeFieldKind(ftBild).Picture;
    const auto restore = qScopeGuard([&bild, alt = bild] { bild = alt; });
    QStringList made;
    bild.Metafiles = false;
    // Notes which files got as far as becoming a field. Only the good picture may appear here.
    bild.FromFile = [&made](const QString& File, TLayoutBereich* Bereich, TPreview* Preview, float X,
                            float Y) -> TFeldBasis* {
        made << QFileInfo(File).fileName();
        return new TFeldFlaeche(Bereich, Preview, X, Y);
    };
    QStringList titles;
    QString text;
    TModalAnswerer answer([&](QWidget* w) {
        QString title;
        // First tries the question how to insert the picture and, if the window does not offer
        // that button, confirms it with OK. Only the second call fills text, so text ends up with
        // the message about the files left out.
        if (AnswerMessage(w, "Bild-Objekte erzeugen", &title) || AnswerMessage(w, "OK", &title, &text))
            titles << title;
    });
    Form->Commands()->DropFiles({dir.filePath("gut.png"), dir.filePath("pipe.png"), dir.filePath("null.png"),
                                 dir.filePath("gross.png")},
                                QPoint(100, 100));
    QApplication::processEvents();
    EXPECT_EQ(made, QStringList{"gut.png"});
    EXPECT_EQ(AktLayer()->Felder().size(), 1u);
    // The message has to come last, after the good picture was handled. value() gives an empty
    // string when there were no windows at all, so the check fails instead of reading outside the
    // list.
    EXPECT_EQ(titles.value(titles.size() - 1), "Nicht eingefügte Dateien");
    for (const char* name : {"pipe.png", "null.png", "gross.png"})
        EXPECT_TRUE(text.contains(name)) << text.toStdString();
    EXPECT_TRUE(text.contains("keine gewöhnliche Datei")) << text.toStdString();
}

TEST_F(MainInteraction, TheGridDialogEditsThePageGridInMillimetres)
{
    TGitter* g = AktGitter();
    ASSERT_NE(g, nullptr);
    // 40 units are 4 mm, which the dialog must show as 4.0. It is also more than the limit that
    // the new spacing will allow.
    g->GVersatzX = 40;
    ASSERT_TRUE(Ac("AcGitterBearbeiten")->Enabled());
    bool verwerfen = false;
    double versatz = 0;
    TModalAnswerer answer([&](QWidget* w) {
        auto* dlg = dynamic_cast<TDlgGitterlinien*>(w);
        if (!dlg)
            return;
        // The second run changes the same check box but leaves by the cancel button, so a dialog
        // that wrote to the grid at once would be found out.
        if (verwerfen) {
            dlg->CBSichtbar->setChecked(true);
            dlg->BtnCancel->click();
            return;
        }
        EXPECT_DOUBLE_EQ(dlg->FIGVersatzX->Value(), 4.0);
        // Typed as the user does: the offset may then reach 2 mm at most.
        dlg->FIGitterX->SetFocus();
        dlg->FIGitterX->SelectAll();
        TypeText(dlg->FIGitterX->Edit(), "3");
        // Tab leaves the field and so takes over the typed number. Only then is the offset
        // limited: with a spacing of 3 mm the 4 mm offset falls to 2 mm, which is read straight
        // afterwards.
        SendKey(dlg->FIGitterX->Edit(), Qt::Key_Tab);
        versatz = dlg->FIGVersatzX->Value();
        dlg->CBSichtbar->setChecked(true);
        dlg->BtnOK->click();
    });
    Actions().Item("AcGitterBearbeiten")->trigger();
    EXPECT_DOUBLE_EQ(versatz, 2.0);
    // Going back the values are multiplied by ten again: 3 mm becomes 30 units and 2 mm becomes
    // 20.
    EXPECT_FLOAT_EQ(g->GitterX, 30);
    EXPECT_FLOAT_EQ(g->GVersatzX, 20);
    EXPECT_TRUE(g->Sichtbar);
    EXPECT_TRUE(Ac("AcGitterAnzeigen")->Checked());
    EXPECT_TRUE(LayoutModified);
    EXPECT_EQ(Undos(), 1);
    verwerfen = true;
    g->Sichtbar = false;
    Actions().Item("AcGitterBearbeiten")->trigger();
    EXPECT_FALSE(g->Sichtbar) << "discarded";
    EXPECT_EQ(Undos(), 1);
}

TEST_F(MainInteraction, CommandsWithoutTheirPartStayDisabledAfterANewSheet)
{
    // The document refresh of the window itself goes through the catalogue too.
    Form->UpdateDocumentActions();
    EXPECT_FALSE(Actions().Item("AcFelderStrichcode")->isEnabled());
    EXPECT_FALSE(Actions().Item("AcFelderBild")->isEnabled());
    EXPECT_TRUE(Actions().Item("AcFelderText")->isEnabled());
}

// A text along a Bézier path, its support point and the sheet position of a point of the path.
struct TPfadText {
    // Not owned. The struct is only for reading positions while the field is in the layer.
    TFeldText* Feld;
    // Turns a curve point, given as a share of the text rectangle, into a sheet position. The text
    // rectangle counts from the field's centre: with a rectangle from (-250, -150) of size 500 ×
    // 300, the share (0.5, 0.5) is the centre itself. A turn of the field is not reckoned in, so
    // use it for fields that stand upright.
    TGPPointF SheetPoint(const TGPPointF& Rel) const
    {
        const TGPRectF& r = Feld->TextRect();
        const TGPPointF c = Feld->Center();
        return TGPPointF{c.X + r.X + r.Width * Rel.X, c.Y + r.Y + r.Height * Rel.Y};
    }
};

TEST_F(MainInteraction, ATextPathEditIsOneUndoStepAndCanBeDiscarded)
{
    auto* feld = PfadFeld<TFeldText>("Geschwungen");
    ASSERT_EQ(AktFeld, feld);
    ASSERT_TRUE(Ac("AcEditTextPath")->Enabled());
    const TPfadText pfad{feld};
    const TGPPointF vorher = feld->TextInfo()->Bezier3Pts()[1];

    // Drags the support point by a distance in sheet units. It reads the point's place anew on
    // each call, so it also finds it after an earlier drag, and it first moves the mouse there to
    // check by the cursor that the point is hit.
    auto dragSupportPoint = [&](int32_t Dx, int32_t Dy) {
        (void)Form->LayoutWindow()->grab(); // the edit drawing places the text rectangle
        const TGPPointF p = pfad.SheetPoint(feld->TextInfo()->Bezier3Pts()[1]);
        const int32_t x = int32_t(std::lround(p.X)), y = int32_t(std::lround(p.Y));
        Mouse(QEvent::MouseMove, At(x, y), Qt::NoButton, Qt::NoModifier);
        EXPECT_EQ(Form->Mouse()->Cursor(), CR_MOVECTRLPTR);
        Drag(x, y, x + Dx, y + Dy);
    };

    Actions().Item("AcEditTextPath")->trigger();
    TFrmEditTextPath* editor = Form->Commands()->TextPathMode()->Editor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(Ac("AcEditTextPath")->Checked());
    EXPECT_FALSE(Form->menuBar()->actions().front()->isEnabled()) << "the window is locked";
    EXPECT_FALSE(editor->PnAnkerpunkte()->isEnabled()) << "points are added to free curves only";
    // The view stays while the path is edited.
    TKalTabControl* tabs = Form->Commands()->ViewTabs()->TabControl();
    // The other tab is clicked while the window is locked; the click must have no effect, because
    // the edited field is not reachable in the whole-sheet view.
    ClickTab(1);
    EXPECT_EQ(tabs->TabIndex(), 0);
    EXPECT_FALSE(Form->Mouse()->Komplett);

    dragSupportPoint(100, 60);
    const TGPPointF nachher = feld->TextInfo()->Bezier3Pts()[1];
    // Path points are shares of the text rectangle, so the difference is multiplied by its size to
    // compare it with the dragged distance in sheet units.
    EXPECT_NEAR((nachher.X - vorher.X) * feld->TextRect().Width, 100, Pixel);
    EXPECT_NEAR((nachher.Y - vorher.Y) * feld->TextRect().Height, 60, Pixel);
    EXPECT_EQ(Undos(), 0) << "the step is recorded when the editing ends";
    editor->BtnUebernehmen()->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(Ac("AcEditTextPath")->Checked());
    EXPECT_TRUE(Form->menuBar()->actions().front()->isEnabled());
    EXPECT_EQ(Undos(), 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith("Textpfad verändert"));
    EXPECT_TRUE(LayoutModified);

    // Discarding restores the path and records nothing.
    Actions().Item("AcEditTextPath")->trigger();
    dragSupportPoint(-200, 0);
    editor->BtnVerwerfen()->click();
    // Compared with the path after the first edit, which was accepted. Discarding goes back to the
    // start of this editing and not to the very first path.
    EXPECT_FLOAT_EQ(feld->TextInfo()->Bezier3Pts()[1].X, nachher.X);
    EXPECT_EQ(Undos(), 1);

    Form->FindAction("&Rückgängig")->trigger();
    // Fetched from the layer again instead of using feld, so the check holds whether or not undo
    // keeps the same object. One undo must lead back to the path before the first edit, since the
    // discarded one left no step.
    auto* zurueck = dynamic_cast<TFeldText*>(AktLayer()->Felder().front());
    ASSERT_NE(zurueck, nullptr);
    EXPECT_FLOAT_EQ(zurueck->TextInfo()->Bezier3Pts()[1].X, vorher.X);
    EXPECT_FLOAT_EQ(zurueck->TextInfo()->Bezier3Pts()[1].Y, vorher.Y);
}

TEST_F(MainInteraction, APictureFontTextAlongAPathHasItsPathEditedOnTheWorkArea)
{
    auto* feld = PfadFeld<TFeldGrafikText>("Bogen");
    ASSERT_EQ(AktFeld, feld);
    ASSERT_TRUE(Ac("AcEditTextPath")->Enabled());

    Actions().Item("AcEditTextPath")->trigger();
    TFrmEditTextPath* editor = Form->Commands()->TextPathMode()->Editor();
    ASSERT_TRUE(editor->isVisible()) << "the mode starts for every field that can edit its path";
    EXPECT_TRUE(Form->Commands()->TextPathMode()->Active());
    // The editor must work on the text data of this very field; with a copy the edits would not
    // reach the work area.
    EXPECT_EQ(editor->TextInfo(), feld->TextInfo());
    editor->BtnVerwerfen()->click();
    EXPECT_FALSE(Form->Commands()->TextPathMode()->Active());
}

TEST_F(MainInteraction, TheAddPointButtonAddsOnePointToAFreeCurve)
{
    auto* feld = new TFeldText(AktBereich, Form->LayoutWindow()->Preview(), 100, 100);
    feld->SetWidth(600);
    feld->SetHeight(300);
    feld->SetIstNeu(false);
    feld->SetText("Kurve");
    feld->TextInfo()->SetTextRichtung(trGeschwungen);
    feld->TextInfo()->SetTextPfadTyp(tptKurve);
    AktLayer()->AddFeld(feld);
    feld->RecalcRects();
    // Makes the field current without a click, which spares the test from finding a position on
    // the field.
    Form->Commands()->ChangeFeld(feld, true, true, false);
    Actions().Item("AcEditTextPath")->trigger();
    TFrmEditTextPath* editor = Form->Commands()->TextPathMode()->Editor();
    ASSERT_TRUE(editor->PnAnkerpunkte()->isEnabled());
    (void)Form->LayoutWindow()->grab();
    const TPfadText pfad{feld};
    const auto& pts = feld->TextInfo()->CurvePts();
    ASSERT_EQ(pts.size(), 3u);
    // Above the middle of the first two points the mouse finds the curve: the cursor offers a new point.
    const TGPPointF a = pfad.SheetPoint(pts[0]), b = pfad.SheetPoint(pts[1]);
    const int32_t x = int32_t((a.X + b.X) / 2);
    editor->BtnPointAdd()->click();
    ASSERT_TRUE(editor->BtnPointAdd()->isChecked());
    // Starts 20 units above the second point and goes down one unit at a time, at the middle
    // between the two points, until the cursor shows that the curve is under the mouse. If it
    // never does, the loop ends at the height of the first point and the next check fails.
    int32_t y = int32_t(b.Y) - 20;
    for (; y < int32_t(a.Y); ++y) {
        Mouse(QEvent::MouseMove, At(x, y), Qt::NoButton, Qt::NoModifier);
        if (Form->Mouse()->Cursor() == CR_ADDCTRLPTR)
            break;
    }
    ASSERT_EQ(Form->Mouse()->Cursor(), CR_ADDCTRLPTR);
    Click(x, y);
    EXPECT_EQ(feld->TextInfo()->CurvePts().size(), 4u);
    EXPECT_FALSE(editor->BtnPointAdd()->isChecked()) << "one point per press of the button";
    EXPECT_EQ(Form->Mouse()->Cursor(), CR_MOVECTRLPTR);
    // The first entry of the path types is the free curve and its text carries the number of
    // points, so it has to be renewed when one is added.
    EXPECT_TRUE(editor->CBTextPfadTyp()->itemText(0).contains("4"));
    // The button has come up again, so a click beside the new point must not add a fifth.
    Click(x + 20, y);
    EXPECT_EQ(feld->TextInfo()->CurvePts().size(), 4u);
    editor->BtnUebernehmen()->click();
    EXPECT_EQ(Undos(), 1);
}

// 200 letters on a free curve that zig-zags through 1,000 points: dragging the curve's first point on the
// work area lays the letters out again at the repaint, along the moved curve.
TEST_F(MainInteraction, DraggingAPointUnderALongZigZagTextLaysItOutAlongTheMovedCurve)
{
    auto* feld = new TFeldText(AktBereich, Form->LayoutWindow()->Preview(), 100, 100);
    feld->SetWidth(600);
    feld->SetHeight(300);
    feld->SetIstNeu(false);
    QString text;
    while (text.size() < 200)
        text += QStringLiteral("Zickzack ");
    feld->SetText(text.left(200));
    feld->TextInfo()->SetTextRichtung(trGeschwungen);
    feld->TextInfo()->SetTextPfadTyp(tptKurve);
    TPointFDynArray zigzag;
    // The points are spread evenly from 0 to 1 across the text rectangle, with even ones at a
    // height of 0.2 and odd ones at 0.8. The first point is therefore at (0, 0.2).
    for (int k = 0; k < 1000; ++k)
        zigzag.push_back({float(k) / 999.0f, k % 2 ? 0.8f : 0.2f});
    feld->TextInfo()->SetCurvePts(zigzag);
    feld->TextInfo()->SetHorzAlignment(0); // from the curve's start
    AktLayer()->AddFeld(feld);
    feld->RecalcRects();
    Form->Commands()->ChangeFeld(feld, true, true, false);
    Actions().Item("AcEditTextPath")->trigger();
    ASSERT_TRUE(Form->Commands()->TextPathMode()->Active());
    (void)Form->LayoutWindow()->grab();
    ASSERT_NE(feld->TextChars(), nullptr);
    // Only the letters that were laid out are counted, so this may be less than 200. The number
    // serves as the measure for the layout after the drag.
    const int32_t letters = feld->TextChars()->Count();
    EXPECT_GT(letters, 20);
    // Copied as a number because the letters are laid out anew after the drag and the old objects
    // must not be asked then.
    const float firstY = RectCenterF(feld->TextChars()->Items(0)->CharRect()).Y;

    const TPfadText pfad{feld};
    const TGPPointF start = pfad.SheetPoint(feld->TextInfo()->CurvePts().front());
    const int32_t x = int32_t(std::lround(start.X)), y = int32_t(std::lround(start.Y));
    Mouse(QEvent::MouseMove, At(x, y), Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(Form->Mouse()->Cursor(), CR_VERTCTRLPTR);
    // 150 units are half of the text's height of 300, so the first point goes from 0.2 to about
    // 0.7.
    Drag(x, y, x, y + 150);
    EXPECT_NEAR(feld->TextInfo()->CurvePts().front().Y, 0.7f, 0.01f);
    (void)Form->LayoutWindow()->grab();
    ASSERT_NE(feld->TextChars(), nullptr);
    EXPECT_NEAR(feld->TextChars()->Count(), letters, letters / 10);
    // The first letter stands on the curve's start, which went down by half the text's height.
    EXPECT_GT(RectCenterF(feld->TextChars()->Items(0)->CharRect()).Y, firstY + 50);
    // Ends the editing mode, so that the window is not destroyed while it is still locked for the
    // path window.
    Form->Commands()->TextPathMode()->Editor()->BtnVerwerfen()->click();
}

// The path window gets the keys before its controls: Shift holds "add point", Ctrl "delete point",
// and only while points can be added at all.
TEST_F(MainInteraction, ShiftAndCtrlInTheTextPathWindowHoldThePointButtons)
{
    PfadFeld<TFeldText>("Tasten");
    Actions().Item("AcEditTextPath")->trigger();
    TFrmEditTextPath* editor = Form->Commands()->TextPathMode()->Editor();
    ASSERT_TRUE(editor->isVisible());
    // The keys are sent to a check box inside the path window, as if it had the focus, so the test
    // fails if the window does not look at them before its controls.
    QWidget* ziel = editor->CBRotateChars();
    const auto taste = [ziel](QEvent::Type Art, int Key, Qt::KeyboardModifiers Mods) {
        QKeyEvent e(Art, Key, Mods);
        QCoreApplication::sendEvent(ziel, &e);
    };
    taste(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(editor->BtnPointAdd()->isChecked()) << "a Bézier path takes no points";
    taste(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);

    // Changes to the free curve, the only type used here that takes points, which enables the
    // point buttons.
    editor->CBTextPfadTyp()->setCurrentIndex(0);
    ASSERT_TRUE(editor->PnAnkerpunkte()->isEnabled());
    taste(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(editor->BtnPointAdd()->isChecked());
    EXPECT_FALSE(editor->BtnPointDel()->isChecked());
    // Ctrl while Shift is held changes nothing; on its own it takes "delete point" instead.
    taste(QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(editor->BtnPointAdd()->isChecked());
    EXPECT_FALSE(editor->BtnPointDel()->isChecked());
    taste(QEvent::KeyRelease, Qt::Key_Control, Qt::ShiftModifier);
    taste(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    // Letting go of the key must release the button again; otherwise the next click on the curve
    // would still add a point.
    EXPECT_FALSE(editor->BtnPointAdd()->isChecked());
    taste(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(editor->BtnPointDel()->isChecked());
    EXPECT_FALSE(editor->BtnPointAdd()->isChecked());
    taste(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(editor->BtnPointDel()->isChecked());
    editor->BtnVerwerfen()->click();
}

TEST_F(MainInteraction, TheFieldPopUpOffersTheTextAlignmentOfPlainTexts)
{
    auto* text = new TFeldText(AktBereich, Form->LayoutWindow()->Preview(), 100, 100);
    text->SetWidth(300);
    text->SetHeight(100);
    text->SetIstNeu(false);
    text->SetText("Mitte");
    AktLayer()->AddFeld(text);
    text->RecalcRects();
    TFeldBasis* flaeche = Flaeche(500, 100);
    TMainPopups* popups = Form->Commands()->Popups();
    // Asks the Qt action, since visibility is what the user sees of the menu. PrepareFieldMenu
    // only sets the states, so it must run again after a change of field or alignment, and the
    // menu itself is never opened.
    auto shown = [&](const char* Name) { return Actions().Item(QString::fromLatin1(Name))->isVisible(); };
    auto checked = [&](const char* Name) { return Actions().Item(QString::fromLatin1(Name))->isChecked(); };

    Form->Commands()->ChangeFeld(text, true, true, false);
    text->TextInfo()->SetNeueAusricht(false);
    // With the older alignment the text knows left, centre and right only, so the entry for
    // justified text must stay hidden.
    text->TextInfo()->SetAlignmentH(StringAlignmentCenter);
    popups->PrepareFieldMenu();
    EXPECT_TRUE(shown("MITxtLinks") && shown("MITxtMitte") && shown("MITxtRechts"));
    EXPECT_FALSE(shown("MITxtBlock"));
    EXPECT_TRUE(checked("MITxtMitte"));
    EXPECT_FALSE(shown("PUFeldTextZuVarText")) << "only with mail merge";

    // Centring a centred text changes nothing.
    Actions().Item("MITxtMitte")->trigger();
    EXPECT_EQ(Undos(), 0);
    Actions().Item("MITxtRechts")->trigger();
    EXPECT_EQ(text->TextInfo()->AktAlignmentH(), StringAlignmentFar);
    EXPECT_EQ(Undos(), 1);

    text->TextInfo()->SetNeueAusricht(true);
    // With the newer alignment the justification decides which entry is checked, and the entry for
    // justified text appears.
    text->TextInfo()->SetJustification(btjustFull);
    popups->PrepareFieldMenu();
    EXPECT_TRUE(shown("MITxtBlock"));
    EXPECT_TRUE(checked("MITxtBlock"));
    EXPECT_FALSE(checked("MITxtLinks"));
    // Left on a justified text leaves the justification.
    Actions().Item("MITxtLinks")->trigger();
    EXPECT_EQ(text->TextInfo()->Justification(), btjustLeft);
    EXPECT_EQ(Undos(), 2);

    Form->Commands()->ChangeFeld(flaeche, true, true, false);
    popups->PrepareFieldMenu();
    EXPECT_FALSE(shown("MITxtLinks") || shown("MITxtBlock"));
}

TEST_F(MainInteraction, ATextFieldBecomesAFormattedTextInItsPlace)
{
    auto* text = new TFeldText(AktBereich, Form->LayoutWindow()->Preview(), 100, 100);
    text->SetWidth(300);
    text->SetHeight(100);
    text->SetIstNeu(false);
    text->SetSeriendruck(true);
    text->SetSDText("Hallo");
    AktLayer()->AddFeld(text);
    TFeldBasis* oben = Flaeche(100, 100);
    // The number is noted first because the text field is replaced. The new field has to take over
    // the number, so that whatever refers to the field by it still finds it.
    const int32_t id = text->ID();
    // The conversion is offered only for mail-merge printing, so both the field and the layout are
    // set to it before the menu is prepared.
    Form->Layout()->SetDruckArt(daSeriendruck);
    Form->Commands()->ChangeFeld(text, true, true, false);
    Form->Commands()->Popups()->PrepareFieldMenu();
    ASSERT_TRUE(Actions().Item("PUFeldTextZuVarText")->isVisible());
    Actions().Item("PUFeldTextZuVarText")->trigger();
    ASSERT_EQ(AktLayer()->Felder().size(), 2u);
    // The new field must stand at index 0, below the area field. Added at the end instead, it
    // would cover the field that was above the text.
    EXPECT_EQ(AktLayer()->Felder()[0]->FeldType(), ftVarText) << "in the text field's paint position";
    EXPECT_EQ(AktLayer()->Felder()[1], oben);
    EXPECT_EQ(AktFeld, AktLayer()->Felder()[0]);
    EXPECT_EQ(AktFeld->ID(), id);
    EXPECT_EQ(Form->Felder()->Find(id), AktFeld);
    EXPECT_EQ(Helper()->SelCount(), 1);
    EXPECT_TRUE(LayoutModified);
}

TEST_F(MainInteraction, TheSheetPopUpOffersGuideLinesInsideTheRegionOnly)
{
    TFuehrungslinien* linien = AktFLinien();
    ASSERT_NE(linien, nullptr);
    linien->Sichtbar = true;
    TMainPopups* popups = Form->Commands()->Popups();
    auto shown = [&](const char* Name) { return Actions().Item(QString::fromLatin1(Name))->isVisible(); };
    const TGPRectF r = AktBereich->PaintRect();

    // Five millimetres to the right of the label. The menu goes by the place of the last click, so
    // the click has to come before PrepareSheetMenu.
    Click(int32_t(r.X + r.Width + 50), int32_t(r.Y + 50)); // beside the label
    popups->PrepareSheetMenu();
    EXPECT_TRUE(shown("PMLayoutBereich"));
    EXPECT_FALSE(shown("PMEditPasteBild"));
    EXPECT_FALSE(shown("PMNeueFLinieV"));

    Click(int32_t(r.X + 300), int32_t(r.Y + 200));
    popups->PrepareSheetMenu();
    EXPECT_TRUE(shown("PMEditPasteBild"));
    EXPECT_TRUE(shown("PMNeueFLinieV") && shown("PMNeueFLinie315"));
    Actions().Item("PMNeueFLinieV")->trigger();
    // The new line is active at once, and the Delete key below depends on that.
    ASSERT_TRUE(linien->AktLinie());
    EXPECT_EQ(Undos(), 1);
    EXPECT_TRUE(Ac("AcFLinienAnzeigen")->Enabled());
    // Delete takes the active line, not the fields.
    TFeldBasis* feld = Flaeche(600, 400);
    // A field is selected as well, so the key has a real choice between the line and the field.
    // The field must survive.
    Helper()->AddSelBuffer(feld, true);
    AktFeld = feld;
    KeyClick(Qt::Key_Delete);
    EXPECT_FALSE(linien->HatLinien());
    EXPECT_EQ(AktLayer()->Felder().size(), 1u);
    EXPECT_EQ(Undos(), 2);
}

TEST_F(MainInteraction, StatusHintsNameWhatTheEntryDoes)
{
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"/home/anna/Etiketten/Adressen.tgl", "Layout laden: /home/anna/Etiketten/Adressen.tgl"},
        {"Ein neues Etiketten-Layout anlegen", "Aktion: Ein neues Etiketten-Layout anlegen"},
        {"Max: 4 [10]", "Anzahl der gesamt Datensätze: 0"},
    };
    for (const auto& [tip, hint] : cases)
        EXPECT_EQ(TMainPopups::HintText(tip), hint) << tip.toStdString();
    // Hovering a recent file: the entry sends its status text to the window.
    QStatusTipEvent e(QStringLiteral("/tmp/Preise.tgl"));
    QApplication::sendEvent(Form.get(), &e);
    // The event goes to the window and its text comes out in the global status hint, worded by the
    // same rules as in the table above.
    EXPECT_EQ(StatusHint, "Layout laden: /tmp/Preise.tgl");
}

TEST_F(MainInteraction, TheEmptyWorkAreaAsksForASheetAndAClickStartsANewLayout)
{
    Form->Layout()->SetEtikettenBlatt(DefaultBlatt());
    Form->UpdateDocumentActions();
    EXPECT_TRUE(Form->Commands()->ViewTabs()->TabControl()->Tabs().isEmpty());
    // Painted into an image so that the text can be found by its colour. Looking at one pixel in
    // four is enough, and only pixels of exactly this grey count, not the smoothed edges of the
    // letters.
    const QImage bild = Form->LayoutWindow()->Preview()->grab().toImage();
    int grau = 0;
    for (int y = 0; y < bild.height(); y += 2)
        for (int x = 0; x < bild.width(); x += 2)
            grau += bild.pixel(x, y) == qRgb(0x80, 0x80, 0x80);
    EXPECT_GT(grau, 20) << "the grey line of text";

    QString titel;
    TModalAnswerer answer([&](QWidget* w) {
        titel = w->windowTitle();
        // Escape leaves the dialog without choosing a sheet, so the test ends with no new layout.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    Click(300, 300);
    QElapsedTimer uhr;
    uhr.start();
    // The dialog may open only after the click has been handled, so events are processed until a
    // window was answered. The limit of three seconds makes a missing dialog a failure instead of
    // an endless wait.
    while (answer.Count == 0 && uhr.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(answer.Count, 1) << "the sheet dialog of a new layout";
}

TEST_F(MainInteraction, ThePrintButtonOffersTheOtherPrintersAndPrintsThroughTheDialogs)
{
    TPrinter* printer = SharedPrinter();
    ASSERT_GT(printer->Printers()->Count(), 0);
    printer->SetPrinterName(PdfPrinterName);
    const QString pdf = Dir.filePath("druck.pdf");
    printer->SetFileName(pdf);
    TPrintCommands* druck = Form->Commands()->PrintCommands();
    druck->MakeDruckerPopup();
    QStringList items;
    // Leaves out separators, entries with a negative number and the printer setup, so that only
    // the entries for printers remain.
    for (QAction* a : druck->PMDrucken()->actions())
        if (a->data().toInt() >= 0 && !a->isSeparator() && a != Actions().Item("AcDruckerEinrichten"))
            items << a->text();
    // One less than the number of printers, because the selected one has no entry of its own.
    EXPECT_EQ(items.size(), printer->Printers()->Count() - 1);
    EXPECT_FALSE(items.contains("Drucken auf " + PdfPrinterName)) << "the selected printer has no item";
    EXPECT_EQ(druck->PMDrucken()->actions().last(), Actions().Item("AcDruckerEinrichten"));

    QStringList dialoge;
    TModalAnswerer answer([&](QWidget* w) {
        dialoge << w->windowTitle();
        // Confirms whichever dialog is open with its own button, so printing may show several
        // dialogs one after another.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "Druck starten" || b->text() == "Weiter") {
                b->click();
                return;
            }
    });
    EXPECT_TRUE(druck->PrintLayout());
    EXPECT_FALSE(dialoge.isEmpty());
    // The size is 0 for a file that does not exist, so this covers both a missing and an empty
    // output.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(printer->PrinterName(), PdfPrinterName);
}

TEST(NextFieldPosition, WrapsRowsByTheFieldHeight)
{
    TEtikettenBlatt blatt;
    blatt.Etikett1()->SetBreite(1200);
    blatt.Etikett1()->SetHoehe(1200);
    TTGALayout layout;
    layout.SetEtikettenBlatt(&blatt);
    layout.SetEtikett(true);
    TLayoutBereich* bereich = layout.LayoutEtikett1();
    ASSERT_NE(bereich, nullptr);
    const TGPRectF r = bereich->PaintRect();
    const QPoint start(int(r.X) + 100, int(r.Y) + 100);
    // The next field starts one width and a gap of 10 further right: 100 + 510 = 610 within the
    // region. It ends at 1110 and still fits the width of 1200.
    const QPoint zweite = NextFieldPosition(start, 500, 500, bereich);
    EXPECT_EQ(zweite, start + QPoint(510, 0));
    // The third would reach past the right edge: next row, one field and a millimetre lower.
    const QPoint dritte = NextFieldPosition(zweite, 500, 500, bereich);
    EXPECT_EQ(dritte.x(), int(std::lround(r.X + bereich->RandLinks())));
    EXPECT_EQ(dritte.y(), start.y() + 510);
    // Below the bottom it starts at the top again.
    const QPoint vierte = NextFieldPosition(QPoint(dritte.x() + 600, dritte.y() + 200), 500, 500, bereich);
    EXPECT_EQ(vierte.y(), int(std::lround(r.Y + bereich->RandOben())));
}

} // namespace
