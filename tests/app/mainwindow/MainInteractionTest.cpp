// The main window as a user drives it: mouse, keys, wheel and dropped files on the real window.
#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "ModalAnswerer.h"

#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "document/fields/FeldGruppe.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/table/TGA_FeldTabelle.h"
#include "fields/text/FeldSammel.h"
#include "fields/text/FeldText.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/buttons/ZoomTrackBar.h"
#include "workspace/Hilfslinien.h"
#include "workspace/edit/LayoutMouse.h"
#include "workspace/painter/PaintingStuff.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include <memory>

namespace {

class MainInteraction : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterFeldFlaeche();
        RegisterFeldGrafik();
        RegisterFeldGruppe();
        RegisterFeldText();
        RegisterFeldSammel();
        RegisterFeldTabelle();
    }
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        CreateGlobalUndoRedo();
        MoveSizeStep = 10;
        Blatt.Etikett1()->SetBreite(1000);
        Blatt.Etikett1()->SetHoehe(600);
        Form = std::make_unique<TFrmMain>();
        Form->Layout()->SetEtikettenBlatt(&Blatt);
        Form->SelectLabelRegion();
        Form->Commands()->UpdateDocumentActions();
        Form->Commands()->CheckItems();
        Form->resize(2400, 1800);
        Form->show();
        QApplication::processEvents();
        Pixel = float(Form->LayoutWindow()->Preview()->PixelsToUnitsX(1)) + 1.5f;
        MoveSizeStep = 10;
        // Snapping would blur the distances the tests measure.
        if (TGitter* g = AktGitter())
            g->Einfangen = g->Einrasten = false;
        if (TFuehrungslinien* l = AktFLinien())
            l->Einfangen = false;
    }
    void TearDown() override
    {
        LayoutModified = false;
        Form.reset();
        FreeGlobalUndoRedo();
        DoneEtikettenModul();
    }
    TMainActions& Actions() { return *Form->Actions(); }
    TAction* Ac(const char* Name) { return Actions().Find(QString::fromLatin1(Name)); }
    QWidget* Preview() { return Form->LayoutWindow()->Preview(); }
    TTGAEditHelper* Helper() { return GlobalTGAEditHelper(); }
    int32_t Undos() { return GlobalUndoRedo->UndoCount(); }
    // The preview pixel of a sheet position.
    QPoint At(int32_t X, int32_t Y)
    {
        return Form->LayoutWindow()->Preview()->SheetTransform().map(QPointF(X, Y)).toPoint();
    }
    void Mouse(QEvent::Type Type, const QPoint& P, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods)
    {
        const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(Type, P, Preview()->mapToGlobal(P), button, Buttons, Mods);
        QApplication::sendEvent(Preview(), &e);
    }
    void Key(QEvent::Type Type, int K, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        QKeyEvent e(Type, K, Mods);
        QApplication::sendEvent(Form.get(), &e);
    }
    void KeyClick(int K, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        Key(QEvent::KeyPress, K, Mods);
        Key(QEvent::KeyRelease, K, Mods);
    }
    void Drag(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, Qt::KeyboardModifiers Mods = Qt::NoModifier,
              int32_t Steps = 6)
    {
        Mouse(QEvent::MouseButtonPress, At(X0, Y0), Qt::LeftButton, Mods);
        for (int32_t i = 1; i <= Steps; ++i)
            Mouse(QEvent::MouseMove, At(X0 + (X1 - X0) * i / Steps, Y0 + (Y1 - Y0) * i / Steps), Qt::LeftButton, Mods);
        Mouse(QEvent::MouseButtonRelease, At(X1, Y1), Qt::NoButton, Mods);
    }
    void Click(int32_t X, int32_t Y, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, At(X, Y), Qt::LeftButton, Mods);
        Mouse(QEvent::MouseButtonRelease, At(X, Y), Qt::NoButton, Mods);
    }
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
    void Wheel(int32_t Delta, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        const QPoint p = At(300, 300);
        QWheelEvent e(p, Preview()->mapToGlobal(p), QPoint(), QPoint(0, Delta), Qt::NoButton, Mods, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(Preview(), &e);
    }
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
        delete mime;
    }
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
    TEtikettenBlatt Blatt;
    // Mouse positions land on whole pixels of the preview: the tolerance in sheet units.
    float Pixel = 5;
    std::unique_ptr<TFrmMain> Form;
};

TEST_F(MainInteraction, EveryCommandHasCaptionHintAndItsShortcut)
{
    const std::vector<QString> names = Actions().ActionNames();
    EXPECT_EQ(names.size(), 94u) << "107 less undo, redo and the 14 mail-merge commands made elsewhere, plus 3";
    for (const QString& n : names) {
        TAction* a = Actions().Find(n);
        ASSERT_NE(a, nullptr) << n.toStdString();
        EXPECT_FALSE(a->Caption().isEmpty()) << n.toStdString();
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
    EXPECT_EQ(menus,
              (QStringList{"&Datei", "&Bearbeiten", "&Etiketten", "&Objekte", "&Position", "&Gruppe", "&Werkzeuge",
                           "&Anzeige", "&Seriendruck", "Verwaltung", "&Extras", "&?"}));
    QStringList seriendruck;
    for (QAction* a : Actions().Menu("&Seriendruck")->actions())
        seriendruck << a->text();
    EXPECT_TRUE(seriendruck.contains("&Druckausgabe")) << "filled by the mail-merge bar";
    EXPECT_TRUE(seriendruck.contains("&Vorhandene Datenquelle verwenden"));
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
    Form->Commands()->UpdateDocumentActions();
    EXPECT_FALSE(Ac("AcFelderText")->Enabled());
    EXPECT_FALSE(Ac("AcDateiSpeichern")->Enabled());
}

TEST_F(MainInteraction, ActionStatesFollowTheSelection)
{
    TFeldBasis* a = Flaeche(100, 100);
    TFeldBasis* b = Flaeche(300, 100);
    Form->Commands()->CheckItems();
    EXPECT_FALSE(Ac("AcEditCut")->Enabled());
    EXPECT_FALSE(Ac("AcEditPaste")->Enabled());

    Click(150, 150);
    EXPECT_EQ(AktFeld, a);
    EXPECT_TRUE(Ac("AcEditCut")->Enabled());
    EXPECT_TRUE(Ac("AcFelderEigenschaft")->Enabled());
    EXPECT_FALSE(Ac("AcGruppeHLeft")->Enabled());
    EXPECT_EQ(Form->Commands()->InfoText("Art"), "Fläche");
    EXPECT_EQ(Form->Commands()->InfoText("Groesse"), "10.00 \u00D7 10.00");

    Click(350, 150, Qt::ShiftModifier);
    EXPECT_EQ(Helper()->SelCount(), 2);
    EXPECT_TRUE(Ac("AcGruppeHLeft")->Enabled());
    EXPECT_TRUE(Ac("AcGruppeGruppiert")->Enabled());
    EXPECT_FALSE(Ac("AcGruppeGruppiert")->Checked());

    Ac("AcGruppeGruppiert")->Execute();
    ASSERT_TRUE(dynamic_cast<TFeldGruppe*>(AktFeld));
    EXPECT_TRUE(Ac("AcGruppeGruppiert")->Checked());
    EXPECT_FALSE(Ac("AcFelderEigenschaft")->Enabled());
    EXPECT_FALSE(Ac("AcGruppeHLeft")->Enabled());

    Ac("AcEditCopy")->Execute();
    Click(900, 500); // empty space
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_FALSE(Ac("AcEditCut")->Enabled());
    EXPECT_TRUE(Ac("AcEditPaste")->Enabled()) << "the copy buffer still holds the group";

    // The whole sheet shown: nothing that edits fields.
    Click(150, 150);
    Form->Mouse()->Komplett = true;
    Form->Commands()->CheckItems();
    EXPECT_FALSE(Ac("AcEditCut")->Enabled());
    EXPECT_FALSE(Ac("AcPosBereichLeft")->Enabled());
    (void)b;
}

TEST_F(MainInteraction, EachBuiltFieldKindIsDrawnByDraggingWithOneUndoStep)
{
    const std::pair<const char*, TFeldType> kinds[] = {{"AcFelderText", ftText},
                                                       {"AcFelderSammel", ftSammel},
                                                       {"AcFelderTabelle", ftTabelle},
                                                       {"AcFelderGrafik", ftGrafik},
                                                       {"AcFelderFlaeche", ftFlaeche}};
    // The text field's dialog opens on the new field; the user takes it as it is ("Übernehmen und\nFenster schließen").
    TModalAnswerer answer([](QWidget* w) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->text().startsWith(QStringLiteral("Übernehmen und")) && b->isVisible()) {
                b->click();
                return;
            }
    });
    for (auto [action, type] : kinds) {
        const int32_t before = Undos();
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
        EXPECT_TRUE(step.endsWith(type == ftText ? "neu" : "hinzugefügt")) << step.toStdString();
        EXPECT_TRUE(Ac("AcFelderPfeil")->Checked()) << "back to selection mode";
        EXPECT_FALSE(Ac(action)->Checked());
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
    Ac("AcFelderFlaeche")->Execute();
    Drag(100, 100, 300, 300);
    EXPECT_EQ(seite, -1);
    EXPECT_EQ(AktFeld, nullptr);
    EXPECT_TRUE(AktLayer()->Felder().empty());
    EXPECT_EQ(Undos(), 0);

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
        Click(900, 550);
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
    Key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        KeyClick(Qt::Key_Right, Qt::ControlModifier);
    Key(QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_FLOAT_EQ(a->PosX(), 150);
    EXPECT_EQ(Undos(), 1);

    Ac("AcWZHundertstel")->Execute();
    EXPECT_FLOAT_EQ(MoveSizeStep, 0.1f);
    Ac("AcWZZehntel")->Execute();
    EXPECT_FALSE(Ac("AcWZHundertstel")->Checked());
    EXPECT_FLOAT_EQ(MoveSizeStep, 1.0f);
    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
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
    Form->SelectLabelRegion();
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
    EXPECT_FLOAT_EQ(zweites->PosX() - erstes->PosX(), 510);
    EXPECT_EQ(AktFeld, zweites);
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
    EXPECT_EQ(AktLayer()->Felder().size(), 3u);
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
