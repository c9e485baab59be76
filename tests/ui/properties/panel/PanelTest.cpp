// The property panel: the current field's groups beside the work area, one undo step per edit.
#include "ui/properties/panel/EigenschaftFra.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "ui/properties/panel/EigenschaftenFra.h"

#include "../../controls/edits/EditTestSupport.h"
#include "common/StreamBytes.h"
#include "workspace/TestSeitenLayout.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "document/fields/FeldFlaeche.h"
#include "document/fields/FeldGrafik.h"
#include "fields/graphic/FeldObjekt.h"
#include "document/fields/TGA_Felder.h"
#include "fields/graphic/FeldBild.h"
#include "fields/graphic/FeldForm.h"
#include "fields/graphic/FeldLinie.h"
#include "fields/graphic/FeldShape.h"
#include "document/fields/FieldKinds.h"
#include "fields/nutrition/FeldNWKTabelle.h"
#include "fields/graphictext/FeldGrafikText.h"
#include "fields/text/FeldText.h"
#include "fields/text/FeldVarText.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"
#include "platform/vcl/Timer.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/controls/panels/KalPanel.h"
#include "fields/graphic/FeldMengenText.h"
#include "ui/properties/dialogs/Frame_ObjMengentext.h"
#include "ui/properties/dialogs/TGA_Frame_ObjText.h"
#include "ui/properties/dialogs/TGA_Frame_ObjVarText.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/dialogs/LinieDlg.h"
#include "ui/properties/frames/FraRahmen.h"
#include "fields/graphic/FeldRahmen.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/frames/FraInnereFuellung.h"
#include "ui/properties/frames/FraObjRahmen.h"
#include "ui/properties/frames/FraBildAusrichtung.h"
#include "ui/properties/frames/FraObjForm.h"
#include "ui/properties/frames/FraShape.h"
#include "fields/text/ui/FraTextFormatierung.h"
#include "text/effects/SchriftInfo.h"
#include "text/effects/TextInfo.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/FraSchriftEffekte.h"
#include "ui/properties/frames/FraTanzendeZeichen.h"
#include "ui/properties/nutrition/NWKDialogs.h"
#include "ui/properties/nutrition/NWKTabFrames.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// Sends press and release straight to W, so no hit test decides who gets the click and a widget
// scrolled out of view can still be clicked. The closing processEvents runs posted work such as
// relayouts, so callers can check heights and open states right after the call.
void KlickMitte(QWidget* W)
{
    const QPoint pos = W->rect().center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt reports the buttons held after the event, so the press carries LeftButton in the
        // buttons argument and the release carries NoButton.
        QMouseEvent e(t, pos, W->mapToGlobal(pos), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &e);
    }
    QCoreApplication::processEvents();
}

// Delivers the bare double-click event, without the presses and releases a real mouse would add
// around it. Nothing is pumped afterwards, so callers see what the handler did synchronously.
void DoppelKlick(QWidget* W)
{
    const QPoint pos(W->width() / 3, W->height() / 2);
    QMouseEvent e(QEvent::MouseButtonDblClick, pos, W->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(W, &e);
}

// A text field the user cannot edit.
struct TGesperrt : TFeldText {
    using TFeldText::TFeldText;
    using TFeldBasis::SetCanEdit;
};

// Types over the input's whole text, as a user who selected it does, and leaves it with Tab.
void Ueberschreibe(TFloatInput* Input, const QString& Text)
{
    // The order matters: focus first, then the selection, so that the typed text replaces the old
    // value instead of being added to it. Tab then makes the input lose focus, and the event loop
    // runs before the caller looks at the field or the undo list.
    Input->SetFocus();
    Input->SelectAll();
    TypeText(Input->Edit(), Text);
    SendKey(Input->Edit(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// Builds a one-page document, a window with the docked panel and an undo list around the
// process-wide FieldProps(). Because that object, the hooks and the undo list are global, TearDown
// has to detach whatever SetUp attached, or the next test would start with leftovers.
struct PanelTest : ::testing::Test {
    // GlobalFelderHook hands out this member's address, which is why TearDown clears the hook
    // before the fixture is destroyed.
    TTGAFelder felder{nullptr};
    std::unique_ptr<TSeitenLayout> layout;
    std::unique_ptr<QWidget> owner;
    // A Qt child of owner, so it is deleted with owner and must not be freed here.
    QWidget* dock = nullptr;
    TFraEigenschaften* host = nullptr;
    // The simulated selection. The hooks read it at the moment they are called, so changing it
    // does nothing until the panel asks again, through UpdateProps or when it is expanded.
    std::vector<TFeldBasis*> auswahl;

    void SetUp() override
    {
        // Text and variable text are registered for the whole fixture; tests that need other kinds
        // register them themselves before creating such fields.
        RegisterFeldText();
        RegisterFeldVarText();
        GlobalFelderHook = [this] { return &felder; };
        CreateGlobalUndoRedo();
        layout = std::make_unique<TSeitenLayout>(1);
        SetAktLayers(layout->Seite(0)->Layers());
        // A global flag that an earlier test may have left set; cleared so that a test can prove
        // that merely showing a field does not mark the document as changed.
        LayoutModified = false;
        // Every test starts from the catalogue's open states.
        const QByteArray anfang = WrittenBytes([](TWriter* w) { TFieldProps().Write(w); });
        // FieldProps() outlives the single test, so groups opened earlier would still be open. A
        // freshly constructed TFieldProps is written to bytes and read back into the global one,
        // with the current version numbers because the current code has just written them.
        TBytesReader r(anfang);
        FieldProps().Read(r.get(), CurrentFileVersion, CurrentSubVersion);
        owner = std::make_unique<QWidget>();
        auto* zeile = new QHBoxLayout(owner.get());
        dock = new QWidget(owner.get());
        dock->setLayout(new QHBoxLayout);
        dock->layout()->setContentsMargins(0, 0, 0, 0);
        zeile->addWidget(dock);
        host = TFraEigenschaften::DockTo(dock);
        TFieldProps& p = FieldProps();
        // Both hooks capture this and answer from auswahl. They are in place before Expand, which
        // asks for the current field; with nothing selected yet the answers are 0 and null.
        p.SelCountHook = [this] { return int32_t(auswahl.size()); };
        p.AktFeldHook = [this] { return auswahl.empty() ? nullptr : auswahl.front(); };
        p.CreateGroups(owner.get());
        owner->resize(500, 700);
        owner->show();
        // A collapsed panel ignores selections, so the tests begin with it expanded.
        host->Expand();
    }
    // Takes things down in dependency order: frames before the window that holds them, fields
    // before the layout whose area they were built on, and the global hook last, once the list has
    // been emptied.
    void TearDown() override
    {
        FieldProps().FreeFrames();
        // The hooks from SetUp point into this fixture. They are replaced by constant answers, so
        // a later call to FieldProps() outside a test finds an empty selection instead of a dead
        // object.
        FieldProps().SelCountHook = [] { return 0; };
        FieldProps().AktFeldHook = [] { return nullptr; };
        owner.reset();
        // The active layers belong to layout, so the global reference is dropped before layout is
        // reset.
        SetAktLayers(nullptr);
        felder.ClearList();
        layout.reset();
        FreeGlobalUndoRedo();
        GlobalFelderHook = nullptr;
        // The dock width test switches to 144 PPI; the reset keeps that scale from leaking into
        // tests that expect 96.
        SetScreenPPI(96);
    }
    // Creates a 300 by 100 field at X, 50 with automatic sizing off, so that its size stays what
    // the test set. The pointer stays usable until the field is deleted or an undo step puts
    // another object under its ID.
    template <class T = TFeldText>
    T* Feld(float X = 100)
    {
        auto* f = new T(layout->GetBereich(0, 0, 0), nullptr, X, 50);
        f->SetWidth(300);
        f->SetHeight(100);
        f->SetAutoWidth(false);
        f->SetAutoHeight(false);
        // A field has to be in both places: the list finds it by ID for the undo code, the active
        // layer makes it part of the page. The test for a deleted field takes it out of both
        // again.
        felder.Add(f);
        layout->Seite(0)->Layers()->AktLayer()->AddFeld(f);
        return f;
    }
    // Stands in for the work area's selection: the list is stored first, then the panel is told to
    // look, since UpdateProps reads it back through the hooks. An empty list means nothing is
    // selected, two or more fields a multiple selection.
    void Waehle(std::vector<TFeldBasis*> Felder)
    {
        auswahl = std::move(Felder);
        FieldProps().UpdateProps();
    }
    // The captions of the groups shown, top to bottom.
    QStringList Gruppen() const
    {
        QStringList c;
        QWidget* stack = host->Stack();
        // Walks the layout, whose item order is the order on screen, rather than the child list.
        // isHidden is true just for groups that were hidden themselves, so a group counts even
        // when it is scrolled out of view or its window is not showing.
        for (int32_t i = 0; i < stack->layout()->count(); ++i)
            if (auto* g = dynamic_cast<TFraEigenschaft*>(stack->layout()->itemAt(i)->widget()); g && !g->isHidden())
                c << g->Caption();
        return c;
    }
    // Looks the frame up in the shared registry, not in one kind's list, so the same group frame
    // comes back whichever kind is shown. The result is null for an unregistered name and can be
    // null for a group whose frame has not been made.
    TFraEigenschaft* Gruppe(const char* Frame) const
    {
        TPropertyGroup* g = PropertyGroups()->Find(QString::fromLatin1(Frame));
        return g ? g->GrpFrame() : nullptr;
    }
    TFraLageGroesse* Lage() { return FieldProps().FrameAs<TFraLageGroesse>("TFraLageGroesse"); }
};

// Runs without the fixture and fills the registry with its own plain widgets, so it depends on no
// real frame class.
TEST(PropertyGroups, LookupIsExactAndEveryFrameIsMadeOnce)
{
    // Counts the factory calls. The lambda holds a reference to this local, so the frame must be
    // made before the test returns.
    int gemacht = 0;
    PropertyGroups()->Add(QStringLiteral("TFraLageGroesse"), [&] {
        ++gemacht;
        return new QWidget;
    });
    PropertyGroups()->Add(QStringLiteral("TFraA"), [] { return new QWidget; });
    EXPECT_TRUE(PropertyGroups()->Find(QStringLiteral("TFraLageGroesse")));
    // Names are compared with case: the lower-case spelling of a registered name finds nothing.
    EXPECT_EQ(PropertyGroups()->Find(QStringLiteral("tfralagegroesse")), nullptr);
    EXPECT_EQ(PropertyGroups()->Find(QStringLiteral("TFraB")), nullptr);

    TFieldPropGroups eins, zwei;
    // A group added without a picture number reports -1.
    EXPECT_EQ(eins.AddGroup(QStringLiteral("Lage"), QStringLiteral("TFraLageGroesse"), true)->ImgIndex(), -1);
    zwei.AddGroup(QStringLiteral("Lage"), 267, QStringLiteral("TFraLageGroesse"), false);
    // A group whose frame class is not registered is kept (and written) but never made.
    zwei.AddGroup(QStringLiteral("Fehlt"), 1, QStringLiteral("TFraFehlt"), true);
    // Three calls over two lists that name the same frame: the second call on eins tests
    // repetition, the one on zwei tests sharing. The counter must still read 1.
    eins.CreateFrames();
    eins.CreateFrames();
    zwei.CreateFrames();
    EXPECT_EQ(gemacht, 1);
    // The unknown frame keeps its place as the second entry, index 1, while its Group() stays
    // null. Code that walks a list therefore has to allow for entries without a group.
    EXPECT_EQ(zwei.IndexOfName(QStringLiteral("TFraFehlt")), 1);
    EXPECT_EQ(zwei.Items(1)->Group(), nullptr);
    // Lists freed before the registry, then the registry: nothing is touched twice.
    FreePropertyGroups();
}

TEST_F(PanelTest, ATextFieldShowsItsKindNameAndTheGroupsWhoseFramesExist)
{
    TFeldText* f = Feld();
    Waehle({f});
    // The heading is the kind's name followed by the field's own name in brackets.
    EXPECT_EQ(host->TxtFeldtyp->text(), QStringLiteral("Text (") + f->GetFeldName() + u')');
    EXPECT_EQ(host->Feld(), f);
    EXPECT_EQ(f->TypImg22Idx(), 20);
    // The catalogue's order.
    EXPECT_EQ(Gruppen(), QStringList({"Angezeigte Informationen", "Textformatierung", "Schrifteffekte", "Schrift",
                                      "Rahmen + Füllung", "Objektschatten", "Lage + Größe", "Einrastpunkt"}));
    // The frames are made with the open states of the catalogue: the text group starts open,
    // position and size starts closed.
    EXPECT_TRUE(Gruppe("TFraObjText")->IsOpen());
    EXPECT_FALSE(Gruppe("TFraLageGroesse")->IsOpen());
    // Showing a field is not an edit: it neither marks the document as changed nor leaves an undo
    // step.
    EXPECT_EQ(LayoutModified, false);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
}

TEST_F(PanelTest, EachEditIsOneUndoStepAgainstTheStateAfterTheLastOne)
{
    TFeldText* f = Feld();
    Waehle({f});
    // The address of the before-image is compared, not its content. Selecting the same field again
    // must not take a new copy, because changes not yet reported would then be part of the copy
    // and be lost to undo.
    const TFeldBasis* vorher = FieldProps().OldFeld();
    Waehle({f}); // the same field again keeps its before-image
    EXPECT_EQ(FieldProps().OldFeld(), vorher);
    // The position group starts closed, so it is opened first; its inputs have to be visible
    // before they can take focus and typed keys.
    KlickMitte(Gruppe("TFraLageGroesse")->BtnOpenClose);
    ASSERT_TRUE(Lage()->isVisible());

    // Every value the input takes is one edit: a one-digit X is one step.
    Ueberschreibe(Lage()->FIPosX, QStringLiteral("3"));
    // The input shows a tenth of the field's unit: typing 3 stores 30, and later 6 stores 60.
    EXPECT_FLOAT_EQ(f->PosX(), 30);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Lage geändert)")));
    EXPECT_TRUE(LayoutModified);
    // A report that changed nothing is no step.
    FieldProps().DoFieldChanged(QStringLiteral("(Lage geändert)"));
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 1);
    // The step for 4 must be taken against 30, the state after the first edit, and not against the
    // starting position 100. The undo below shows which it was.
    Ueberschreibe(Lage()->FIPosX, QStringLiteral("4"));
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 2);

    // Undo puts another object under the field's ID: the panel takes it and edits that one.
    TSelBuffer sel;
    // Takes back the change from 30 to 40, so the count drops from 2 to 1 and the returned object
    // stands at 30. The old pointer f is not used from here on.
    TFeldBasis* zurueck = GlobalUndoRedo->UndoStep(sel);
    ASSERT_TRUE(zurueck);
    EXPECT_FLOAT_EQ(zurueck->PosX(), 30);
    Waehle({zurueck});
    EXPECT_EQ(FieldProps().AktFeldProps(), zurueck);
    EXPECT_EQ(Lage()->FIPosX->Value(), 3.0);
    Ueberschreibe(Lage()->FIPosX, QStringLiteral("6"));
    EXPECT_FLOAT_EQ(zurueck->PosX(), 60);
    // One step was left after the undo and the new edit adds one, hence 2.
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 2);
    GlobalUndoRedo->UndoStep(sel);
    // Undoing the 6 must give 30, the position of the restored object when it was selected; 40
    // would mean that the before-image still came from the replaced one. The field is looked up by
    // ID because this undo exchanges the object again.
    EXPECT_FLOAT_EQ(felder.Find(zurueck->ID())->PosX(), 30);
}

TEST_F(PanelTest, TextEffectsAndTheGraphicTextGroupsRecordTheirOwnSteps)
{
    TFeldText* f = Feld();
    f->SetText(QStringLiteral("ab cdefg"));
    Waehle({f});
    auto* effekte = FieldProps().FrameAs<TFraSchriftEffekte>("TFraSchriftEffekte");
    ASSERT_TRUE(effekte);
    EXPECT_EQ(effekte->Info(), f->SchriftInfo());
    // The text has eight characters, and the blank is not counted: 2 + 5 = 7.
    EXPECT_EQ(effekte->CharCount(), 7);
    effekte->RBSchatten->click();
    EXPECT_EQ(f->SchriftInfo()->TextEffekt(), teSchatten);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Schrifteffekte geändert)")));

    RegisterFeldGrafikText();
    std::vector<uint32_t> gepostet;
    // The lambda refers to the local vector, so the hook is cleared at the end of the test before
    // the vector goes away.
    FieldProps().PostMainMessage = [&gepostet](uint32_t msg) { gepostet.push_back(msg); };
    auto* g = Feld<TFeldGrafikText>(600);
    // The line break makes this a two-line text, for which the curved direction is not offered.
    g->SetText(QStringLiteral("AB\r\nC"));
    Waehle({g});
    EXPECT_EQ(Gruppen(), QStringList({"Text / Grafikschrift", "Textformatierung", "Tanzende Zeichen",
                                      "Rahmen + Füllung", "Objektschatten", "Lage + Größe", "Einrastpunkt"}));
    auto* format = FieldProps().FrameAs<TFraTextFormatierung>("TFraTextFormatierung");
    ASSERT_TRUE(format);
    EXPECT_EQ(format->Info(), g->TextInfo());
    EXPECT_FALSE(format->RBRichtGeschwungen->isEnabled()) << "two lines";
    format->RBRichtGedreht->click();
    EXPECT_EQ(g->TextInfo()->TextRichtung(), trGedreht);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 2);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Textformatierung geändert)")));
    // Comparing the whole vector proves that the change of direction posted this one message and
    // that showing the field posted none.
    EXPECT_EQ(gepostet, (std::vector<uint32_t>{MsgTextPathChanged}));

    auto* tanzende = FieldProps().FrameAs<TFraTanzendeZeichen>("TFraTanzendeZeichen");
    ASSERT_TRUE(tanzende);
    EXPECT_EQ(tanzende->Feld(), g);
    // Set on the field directly, past the panel: this adds no undo step, so the count below rises
    // by the button click alone. The frame must still see the new length, because it asks for the
    // count when needed instead of keeping one.
    g->SetText(QStringLiteral("ABCDEFG"));
    EXPECT_EQ(tanzende->OnGetCharCount(tanzende), 7);
    tanzende->BtnRotAddClick();
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 3);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(\"Tanzende Zeichen\" geändert)")));
    FieldProps().PostMainMessage = nullptr;
}

TEST_F(PanelTest, EmptyStatesForSeveralNoneNotesAndFieldsThatCannotBeEdited)
{
    TFeldText* a = Feld();
    TFeldText* b = Feld(500);
    Waehle({a, b});
    EXPECT_EQ(host->TxtFeldtyp->text(), "(Mehrere Objekte ausgewählt)");
    // Grouped is true for the multiple selection and false again for the empty one, so it tells
    // the two empty panels apart.
    EXPECT_TRUE(host->Grouped());
    EXPECT_TRUE(Gruppen().isEmpty());
    Waehle({});
    EXPECT_EQ(host->TxtFeldtyp->text(), "(Kein Objekt ausgewählt)");
    EXPECT_FALSE(host->Grouped());

    // A kind without groups never shows the previous field's.
    Waehle({a});
    TFeldFlaeche* notiz = Feld<TFeldFlaeche>(700);
    // A plain area field is relabelled as a note, which is enough here because the panel picks its
    // groups by the field type.
    notiz->SetFeldType(ftNotizen);
    Waehle({notiz});
    EXPECT_EQ(host->TxtFeldtyp->text(), "(Kein Objekt ausgewählt)");
    EXPECT_TRUE(Gruppen().isEmpty());
    // Although a field is selected, the panel holds none, so no later report can be booked against
    // the text field shown before.
    EXPECT_EQ(FieldProps().AktFeldProps(), nullptr);

    auto* gesperrt = Feld<TGesperrt>(900);
    // SetCanEdit is reachable through TGesperrt, which lifts it into public access with a using
    // declaration.
    gesperrt->SetCanEdit(false);
    Waehle({gesperrt});
    EXPECT_EQ(host->TxtFeldtyp->text(), "(Objekt nicht bearbeitbar)");
}

TEST_F(PanelTest, ACollapsedPanelIgnoresSelectionsAndShowsTheCurrentFieldOnExpanding)
{
    TFeldText* a = Feld();
    TFeldFlaeche* b = Feld<TFeldFlaeche>(500);
    b->SetFeldType(ftFlaeche);
    Waehle({a});
    host->Collapse();
    EXPECT_TRUE(host->Collapsed());
    // The selection is now b, but the collapsed panel still holds a. Expanding must ask the hooks
    // again, or it would come up with the groups of a field that is no longer selected.
    Waehle({b});
    EXPECT_EQ(FieldProps().AktFeldProps(), a);
    host->Expand();
    EXPECT_EQ(FieldProps().AktFeldProps(), b);
    EXPECT_EQ(Gruppen(), QStringList({"Rahmen + Füllung", "Objektschatten", "Lage + Größe", "Einrastpunkt"}));
}

TEST_F(PanelTest, TypingPendingWhenAnotherFieldIsShownIsRecordedAgainstItsOwnField)
{
    TFeldText* a = Feld();
    a->SetText(QStringLiteral("alt"));
    TFeldText* b = Feld(500);
    b->SetText(QStringLiteral("andere"));
    Waehle({a});
    auto* objText = FieldProps().FrameAs<TFraObjText>("TFraObjText");
    objText->MmFixText->setFocus();
    // Ctrl+End puts the caret behind "alt", so the X is appended and the expected text is "altX".
    SendKey(objText->MmFixText, Qt::Key_End, Qt::ControlModifier);
    TypeText(objText->MmFixText, QStringLiteral("X"));
    EXPECT_EQ(a->Text(), "altX");
    // Each key changes the field at once, but the undo step waits for this timer. The active timer
    // proves that the step is still pending when the selection changes.
    ASSERT_TRUE(objText->Timer1->Active());
    // Switching to b must stop the timer and record the pending step while a is still the panel's
    // field. If it came later, the typing would be compared with b's before-image and a's change
    // could not be undone.
    Waehle({b});
    EXPECT_FALSE(objText->Timer1->Active());
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    TSelBuffer sel;
    TFeldBasis* zurueck = GlobalUndoRedo->UndoStep(sel);
    ASSERT_TRUE(zurueck);
    // The restored object carries a's ID and its text from before the typing; b is untouched, so
    // the step was not booked on the field shown now.
    EXPECT_EQ(zurueck->ID(), a->ID());
    EXPECT_EQ(static_cast<TFeldText*>(zurueck)->Text(), "alt");
    EXPECT_EQ(b->Text(), "andere");
}

TEST_F(PanelTest, AReportForAFieldThatLeftTheDocumentRecordsNothing)
{
    TFeldText* a = Feld();
    Waehle({a});
    // The ID is read first, because a is not touched again once it has been deleted from the list.
    const int32_t id = a->ID();
    layout->Seite(0)->Layers()->AktLayer()->DelFeld(a);
    felder.Delete(a);
    ASSERT_EQ(felder.Find(id), nullptr);
    // The panel has not been told that its field is gone, so the report arrives for an ID the list
    // no longer knows. It must be dropped without a step.
    FieldProps().DoFieldChanged(QStringLiteral("(Lage geändert)"));
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
    Waehle({});
    EXPECT_EQ(FieldProps().AktFeldProps(), nullptr);
}

TEST_F(PanelTest, GroupsOpenAndCloseByButtonAndDoubleClickAndFollowTheirEnabling)
{
    TFeldText* f = Feld();
    Waehle({f});
    TFraEigenschaft* lage = Gruppe("TFraLageGroesse");
    TFieldPropGroups* liste = FieldProps().List(plText);
    // The open state lives in two places, the frame on screen and the entry in this kind's list.
    // The checks below look at both, since the entry is what gets applied when the list is shown
    // again.
    TFieldPropGroup* eintrag = liste->Items(liste->IndexOfName(QStringLiteral("TFraLageGroesse")));
    // The height while closed, kept as the measure for whether opening really makes the group
    // larger.
    const int32_t zu = lage->height();
    KlickMitte(lage->BtnOpenClose);
    EXPECT_TRUE(lage->IsOpen());
    EXPECT_GT(lage->height(), zu);
    EXPECT_TRUE(eintrag->Open());
    DoppelKlick(lage->PnCaption);
    EXPECT_FALSE(lage->IsOpen());
    EXPECT_FALSE(eintrag->Open());
    DoppelKlick(lage->PnCaption);
    EXPECT_TRUE(lage->IsOpen());

    // Disabling closes an open group and enabling reopens it; a closed one stays closed.
    eintrag->SetEnabled(false);
    EXPECT_FALSE(lage->IsOpen());
    // A click on a disabled group must do nothing at all: it neither opens the group nor changes
    // the state remembered for it, as the reopening below shows.
    KlickMitte(lage->BtnOpenClose);
    EXPECT_FALSE(lage->IsOpen());
    eintrag->SetEnabled(true);
    EXPECT_TRUE(lage->IsOpen());
    TFraEigenschaft* schatten = Gruppe("TFraSchatten");
    TFieldPropGroup* schattenEintrag = liste->Items(liste->IndexOfName(QStringLiteral("TFraSchatten")));
    schattenEintrag->SetEnabled(false);
    schattenEintrag->SetEnabled(true);
    EXPECT_FALSE(schatten->IsOpen());
}

TEST_F(PanelTest, TextAndVariableTextShareOneFontFramePlacedByTheListShownLast)
{
    TFeldText* text = Feld();
    auto* var = Feld<TFeldVarText>(500);
    TFieldPropGroups* varListe = FieldProps().List(plVarText);
    // Marks the font group as open in the variable text's list alone. The text list names the same
    // frame but keeps it closed, so the test can tell whether the state follows the list or the
    // frame.
    varListe->Items(varListe->IndexOfName(QStringLiteral("TFraSchrift")))->PutOpen(true);
    Waehle({text});
    auto* schrift = FieldProps().FrameAs<TFraSchrift>("TFraSchrift");
    TFraEigenschaft* gruppe = Gruppe("TFraSchrift");
    EXPECT_FALSE(gruppe->IsOpen());
    // Fourth in the text list, behind information, text formatting and effects; in the variable
    // text's list the same frame comes second. The shared frame has to be moved on each change of
    // list.
    EXPECT_EQ(Gruppen().indexOf("Schrift"), 3);
    Waehle({var});
    EXPECT_EQ(FieldProps().FrameAs<TFraSchrift>("TFraSchrift"), schrift);
    EXPECT_TRUE(gruppe->IsOpen());
    EXPECT_EQ(Gruppen(), QStringList({"Angezeigte Informationen", "Schrift", "Rahmen + Füllung", "Objektschatten",
                                      "Lage + Größe", "Einrastpunkt"}));
    // "wie Bereich" is the variable text's choice now.
    schrift->RBFontParent->click();
    EXPECT_TRUE(var->UseParentFont());
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Schrift geändert)")));
}

TEST_F(PanelTest, DockWidthsFollowTheScreenDpiAndTheScrollBar)
{
    // Every group of the text list open: the scroll bar shows and the dock widens by its width.
    TFeldText* f = Feld();
    Waehle({f});
    // 412 pixels, or what the widest frame needs.
    const int32_t breite = std::max(412, host->Stack()->minimumSizeHint().width() + 4);
    EXPECT_EQ(dock->minimumWidth(), breite);
    // A click toggles, so the loop first checks whether a group is open; clicking an open one
    // would close it and the content might then fit without a scroll bar.
    for (const char* frame : {"TFraTextInfos", "TFraSchrift", "TFraSchatten", "TFraLageGroesse", "TFraEinrastpunkt"})
        if (!Gruppe(frame)->IsOpen())
            KlickMitte(Gruppe(frame)->BtnOpenClose);
    // Lets the layout settle; the scroll bar's visibility and the dock width are not final before
    // that.
    QCoreApplication::processEvents();
    ASSERT_TRUE(host->SBEigenschaften->verticalScrollBar()->isVisible());
    // Measured again, since opened frames can ask for more width than closed ones.
    const int32_t offen = std::max(412, host->Stack()->minimumSizeHint().width() + 4);
    EXPECT_EQ(dock->minimumWidth(), offen + host->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    // With nothing selected, neither wide frames nor a scroll bar influence the width, so the
    // scaled numbers below are exact.
    Waehle({});
    SetScreenPPI(144);
    host->Collapse();
    EXPECT_EQ(dock->width(), 30);
    Waehle({});
    host->Expand();
    QCoreApplication::processEvents();
    // The standard width scaled to the new resolution: 412 * 144 / 96 = 618, with nothing added
    // for a scroll bar.
    EXPECT_EQ(dock->minimumWidth(), 618);
}

} // namespace

TEST_F(PanelTest, CharCountIsTheOwnTextsCharactersAboveTheBlankAtLeastFour)
{
    EXPECT_EQ(FieldProps().GetCharCount(), 4) << "no field";
    TFeldText* f = Feld();
    Waehle({f});
    // Characters up to and including the blank do not count, and results below 4 are raised to 4.
    // "a b" has 2 and gives 4. In "ab\tcd\ref" the escapes are a tab and a carriage return, so 2 +
    // 2 + 2 = 6. "Größe  über" gives 5 + 4 = 9 and shows that characters are counted, not UTF-8
    // bytes.
    const struct {
        const char* Text;
        int32_t Count;
    } cases[] = {
        {"a b", 4}, {"abcdef", 6}, {"", 4}, {"ab\tcd\ref", 6}, {"Größe  über", 9},
    };
    for (const auto& c : cases) {
        f->SetText(QString::fromUtf8(c.Text));
        EXPECT_EQ(FieldProps().GetCharCount(), c.Count) << c.Text;
    }
    // A variable text has no text of its own.
    Waehle({Feld<TFeldVarText>(500)});
    EXPECT_EQ(FieldProps().GetCharCount(), 4);
}

TEST_F(PanelTest, DisabledDirectionHintNamesTheDiagonalStripeForm)
{
    const QString standard = QStringLiteral("Option ist nur bei\reinzeiligem Text verfügbar!");
    // An empty binding makes the panel accept the form type without the real form kind, so a
    // relabelled text field can play the form here.
    FieldProps().RegisterBinding(ftForm, [](TFeldBasis*) {});
    int32_t formArt = 18;
    // Reads formArt by reference, so the test can switch the form type between two questions.
    // Other kinds answer -1, which matches no form type. The hook is cleared at the end because
    // formArt is a local.
    FieldProps().FormArtHook = [&formArt](const TFeldBasis* f) { return f->FeldType() == ftForm ? formArt : -1; };
    TFeldText* text = Feld();
    TFeldText* form = Feld(500);
    form->SetFeldType(ftForm);
    const auto hint = [&] {
        // GetDisabledText changes its argument in place or leaves it alone, so each question
        // starts from a fresh copy of the standard text.
        QString h = standard;
        FieldProps().GetDisabledText(h);
        return h;
    };
    Waehle({text});
    EXPECT_EQ(hint(), standard);
    Waehle({form});
    EXPECT_EQ(hint(), QStringLiteral("Option ist bei der Form\r\"Diagonaler Streifen\" nicht verfügbar!"));
    formArt = 17;
    EXPECT_EQ(hint(), standard) << "another form type";
    FieldProps().FormArtHook = nullptr;
}

TEST_F(PanelTest, MailMergeChangesReachTheirFramesAndTheRichTextFrameOnlyWhileItsListShows)
{
    TFieldProps& p = FieldProps();
    QStringList ran;
    int richText = 0;
    // Plain widgets take the place of the real frames: the test is about which service runs and
    // when, not about what the frames do.
    p.RegisterFrame(QStringLiteral("TFraTabSpalten"), [this] { return new QWidget(owner.get()); });
    p.RegisterFrame(QStringLiteral("TFraObjMengentext"), [this] { return new QWidget(owner.get()); });
    p.RegisterFrameService(QStringLiteral("TFraTabSpalten"), TFrameService::Quelle, [&](QWidget*) { ran << "Quelle"; });
    // The service must be handed the real text frame; a widget of another class would leave a "?"
    // in the list and fail the comparison.
    p.RegisterFrameService(QStringLiteral("TFraObjText"), TFrameService::Seriendruck, [&](QWidget* f) {
        ran << (dynamic_cast<TFraObjText*>(f) ? "Text" : "?");
    });
    // No frame is registered under this name, so its service must be skipped. If it ran, it would
    // add a "?" as well.
    p.RegisterFrameService(QStringLiteral("TFraNichtDa"), TFrameService::Seriendruck, [&](QWidget*) { ran << "?"; });
    p.RegisterFrameService(QStringLiteral("TFraObjMengentext"), TFrameService::RichTextFit, [&](QWidget*) { ++richText; });

    // No text field was shown yet: the frames are made for the refresh.
    EXPECT_EQ(PropertyGroups()->Find(QStringLiteral("TFraObjText"))->PropFrame(), nullptr);
    p.UpdateQuelle();
    p.UpdateSeriendruck();
    // The exact list shows that each refresh ran its own kind of service once, in the order of the
    // two calls, and that the unknown frame's was passed over.
    EXPECT_EQ(ran, QStringList({"Quelle", "Text"}));
    EXPECT_NE(PropertyGroups()->Find(QStringLiteral("TFraObjText"))->PropFrame(), nullptr);

    p.RegisterBinding(ftMengenText, [](TFeldBasis*) {});
    TFeldText* rich = Feld();
    rich->SetFeldType(ftMengenText);
    Waehle({Feld(500)});
    // The refresh is delivered through the event loop, so the loop has to run before the 0 means
    // anything.
    p.RichTextRefresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(richText, 0) << "another list is shown";
    Waehle({rich});
    // A new size: the rich-text frame hears of it after the edit's handler returned.
    Lage()->OnGroesseChanged(Lage());
    // Still 0 right after the handler: the call must be posted, not made from within the edit. It
    // arrives with processEvents and then exactly once.
    EXPECT_EQ(richText, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(richText, 1);
}

TEST_F(PanelTest, AShapeShowsItsGroupsUnchangedAndEachEditIsOneStepWithItsText)
{
    RegisterFeldShape();
    auto* shape = new TFeldShape(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
    shape->SetWidth(400);
    shape->SetHeight(300);
    shape->SetOuterForm(2);
    felder.Add(shape);
    layout->Seite(0)->Layers()->AktLayer()->AddFeld(shape);
    // The record is the field as it would be saved. Comparing it before and after the selection
    // catches a frame that writes its own rounded or default values back while it is being filled.
    const QByteArray vorher = RecordBytes(shape);
    Waehle({shape});
    EXPECT_EQ(RecordBytes(shape), vorher);
    EXPECT_EQ(Gruppen(), QStringList({"Umriss der äußeren Form", "Text", "Schrift", "Textformatierung", "Schrifteffekte",
                                      "Rahmen + Füllung", "Formschatten", "Lage + Größe", "Einrastpunkt"}));
    EXPECT_TRUE(Gruppe("TFraObjShape")->IsOpen());
    EXPECT_FALSE(Gruppe("TFraRahmenFuellung")->IsOpen());

    auto* form = FieldProps().FrameAs<TFraObjShape>("TFraObjShape");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->BGOuterForm->SelectedId(), 2);
    // Calls the handler a click on that cell would reach; the field must change and be reported
    // within this call.
    form->BGOuterForm->OnSelectCell(129);
    EXPECT_EQ(shape->OuterForm(), 129);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Shapeform geändert)")));

    auto* rahmen = FieldProps().FrameAs<TFraRahmenFuellung>("TFraRahmenFuellung");
    ASSERT_NE(rahmen, nullptr);
    // The starting state is read and then inverted, so the test works with either default, and the
    // undo check has a value to return to.
    const bool an = shape->DoOuterFill();
    rahmen->FraRahmen->CPRahmen->SetChecked(!an);
    EXPECT_EQ(shape->DoOuterFill(), !an);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 2);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Rahmen geändert)")));
    TSelBuffer sel;
    GlobalUndoRedo->UndoStep(sel);
    GlobalUndoRedo->UndoStep(sel);
    // Undo exchanges the object, so shape is not used any more. The shape is the sole field in the
    // list and is found at index 0.
    auto* zurueck = static_cast<TFeldShape*>(felder.GetItems(0));
    EXPECT_EQ(zurueck->OuterForm(), 2);
    EXPECT_EQ(zurueck->DoOuterFill(), an);
}

TEST_F(PanelTest, AFormShowsItsGroupsUnchangedAndAKindChangeIsOneStep)
{
    RegisterFeldForm();
    auto* form = new TFeldForm(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
    form->SetWidth(400);
    form->SetHeight(300);
    form->SetFormTyp(ftKreuz1);
    // The stored value is 60, while the input shows 45 below. The unchanged record proves that
    // showing the field does not write the input's value back over the stored one.
    form->RahmenForm()->FormInfos().SetRelValue(60);
    felder.Add(form);
    layout->Seite(0)->Layers()->AktLayer()->AddFeld(form);
    const QByteArray vorher = RecordBytes(form);
    Waehle({form});
    EXPECT_EQ(RecordBytes(form), vorher);
    EXPECT_EQ(Gruppen(), QStringList({"Art der Form", "Text", "Textformatierung", "Schrifteffekte", "Schrift",
                                      "Rahmen + Füllung", "Formschatten", "Lage + Größe", "Einrastpunkt"}));
    EXPECT_TRUE(Gruppe("TFraObjForm")->IsOpen());
    EXPECT_FALSE(Gruppe("TFraSchatten")->IsOpen());
    auto* fra = FieldProps().FrameAs<TFraObjForm>("TFraObjForm");
    ASSERT_NE(fra, nullptr);
    EXPECT_EQ(fra->IIKrRelativ->Value(), 45);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
    fra->CBFormType->SelectByData(intptr_t(ftStern));
    // The selection is set by code, so the handler is called explicitly, as a choice by the user
    // would do. Both lines together must give one step.
    fra->CBFormType->OnSelect(fra->CBFormType);
    EXPECT_EQ(form->FormTyp(), ftStern);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Form geändert)")));
    TSelBuffer sel;
    GlobalUndoRedo->UndoStep(sel);
    EXPECT_EQ(static_cast<TFeldForm*>(felder.GetItems(0))->FormTyp(), ftKreuz1);
}

TEST_F(PanelTest, APictureShowsItsAlignmentUnchangedAndEachChoiceIsOneStep)
{
    RegisterFeldBild();
    auto* bild = new TFeldBild(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
    bild->SetHAlign(raNear);
    bild->SetVAlign(raFar);
    bild->SetAlignPic(false);
    felder.Add(bild);
    layout->Seite(0)->Layers()->AktLayer()->AddFeld(bild);
    const QByteArray vorher = RecordBytes(bild);
    Waehle({bild});
    EXPECT_EQ(RecordBytes(bild), vorher);
    EXPECT_TRUE(Gruppe("TFraBildAusrichtung")->IsOpen());
    auto* fra = FieldProps().FrameAs<TFraBildAusrichtung>("TFraBildAusrichtung");
    ASSERT_NE(fra, nullptr);
    // The buttons are indexed in the order near, center, far: index 0 matches raNear here, index 2
    // raFar, and index 1 sets raCenter below.
    EXPECT_TRUE(fra->RBHorz[0]->isChecked());
    EXPECT_TRUE(fra->RBVert[2]->isChecked());
    EXPECT_FALSE(fra->CBAlignPic->Checked());
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
    fra->RBHorz[2]->click();
    EXPECT_EQ(bild->HAlign(), raFar);
    fra->RBVert[1]->click();
    EXPECT_EQ(bild->VAlign(), raCenter);
    fra->CBAlignPic->click();
    EXPECT_TRUE(bild->AlignPic());
    // Three clicks on three different properties give three steps, although they share one undo
    // text; steps with the same text are not merged.
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 3);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Bildausrichtung geändert)")));
}

TEST_F(PanelTest, ALineShowsItsGroupUnchangedAndRecordsKindAndPatternApart)
{
    RegisterFeldLinie();
    auto* linie = new TFeldLinie(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
    linie->SetWidth(400);
    linie->SetHeight(60);
    felder.Add(linie);
    layout->Seite(0)->Layers()->AktLayer()->AddFeld(linie);
    const QByteArray vorher = RecordBytes(linie);
    Waehle({linie});
    EXPECT_EQ(RecordBytes(linie), vorher);
    EXPECT_EQ(Gruppen(), QStringList({"Art + Muster der Linie", "Lage + Größe", "Einrastpunkt"}));
    auto* fra = FieldProps().FrameAs<TFraObjLinie>("TFraObjLinie");
    ASSERT_NE(fra, nullptr);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
    fra->RBVLinie->click();
    EXPECT_EQ(linie->LinienType(), ltVLinie);
    // Kind and pattern sit in the same frame but report with different texts, so the undo list
    // tells the user which of the two is taken back.
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Linienart geändert)")));
    fra->CBMuster->click();
    EXPECT_TRUE(linie->Muster());
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Linienmuster geändert)")));
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 2);
}

TEST_F(PanelTest, ANutritionTableOffersTheSeparateTableGroupsOnlyWithItsSwitchAndRecordsEachEdit)
{
    RegisterNWKTabelleKind();
    // The panel was set up before this kind registered its groups.
    if (!FieldProps().FrameAs<TFraNWKVitUndMin>("TFraNWKVitUndMin"))
        FindFieldKind(ftNWKTabelle)->PanelGroups(FieldProps());
    auto* t = new TFeldNWKTabelle(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
    t->SetWidth(600);
    t->SetHeight(600);
    felder.Add(t);
    layout->Seite(0)->Layers()->AktLayer()->AddFeld(t);
    const QByteArray vorher = RecordBytes(t);
    Waehle({t});
    EXPECT_EQ(RecordBytes(t), vorher) << "showing writes nothing";
    EXPECT_TRUE(Gruppen().contains(QStringLiteral("Vitamine + Mineralstoffe")));
    ASSERT_NE(Gruppe("TFraNWK_VMSpalten"), nullptr);
    // The groups for the separate table exist from the start but are disabled, because the
    // vitamins are still part of the main table.
    EXPECT_FALSE(Gruppe("TFraNWK_VMSpalten")->GroupEnabled());
    auto* fra = FieldProps().FrameAs<TFraNWKVitUndMin>("TFraNWKVitUndMin");
    ASSERT_NE(fra, nullptr);
    // The switch and the field have opposite senses: checking "separate table" sets VMInTab to
    // false. The same edit must enable the three groups that belong to the separate table.
    fra->CPVMTabExtra->SetChecked(true);
    EXPECT_FALSE(t->VMInTab);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(NW-Tabelle: Vitamine/Mineralstoffe geändert)")));
    for (const char* name : {"TFraNWK_VMSpalten", "TFraNWK_VMZeilen", "TFraNWK_VMKopfzeile"})
        EXPECT_TRUE(Gruppe(name)->GroupEnabled()) << name;

    // Every group of the table names its own undo step.
    const std::pair<const char*, const char*> steps[] = {
        {"TFraNWKSpalten", "(NW-Tabelle: Spalten geändert)"},
        {"TFraNWKZeilen", "(NW-Tabelle: Zeilen geändert)"},
        {"TFraNWKKopfzeile", "(NW-Tabelle: Kopfzeile geändert)"},
        {"TFraNWKTabTitel", "(NW-Tabelle: Titel geändert)"},
        {"TFraNWKHinweise", "(NW-Tabelle: Hinweise geändert)"},
        {"TFraNWKTabelle", "(NW-Tabelle: Tabelle geändert)"},
        {"TFraNWKUmrahmung", "(NW-Tabelle: Umrahmung geändert)"},
        {"TFraNWK_VMSpalten", "(NW-Tabelle: V/M-Spalten geändert)"},
        {"TFraNWK_VMZeilen", "(NW-Tabelle: V/M-Zeilen geändert)"},
        {"TFraNWK_VMKopfzeile", "(NW-Tabelle: V/M-Kopfzeile geändert)"},
        {"TFraNWKSprachen", "(NW-Tabelle: Sprachen geändert)"},
        {"TFraNWKSchrift", "(NW-Tabelle: Schrift geändert)"},
        {"TFraNWKTonnen", "(NW-Tönnchen: Darstellung geändert)"},
        {"TFraNWKTonInhalte", "(NW-Tönnchen: Inhalte geändert)"},
        {"TFraNWKZusTexte", "(NW-Tönnchen: Zus. Texte geändert)"},
        {"TFraNWKTonUmrahmung", "(NW-Tönnchen: Umrahmung geändert)"},
    };
    for (const auto& [name, text] : steps) {
        auto* frame = FieldProps().FrameAs<TFraNWKBasis>(name);
        ASSERT_NE(frame, nullptr) << name;
        // An unconnected handler would throw when called below; the assertion stops with the
        // frame's name instead.
        ASSERT_TRUE(frame->OnChanged) << name;
        // A report without a real change records nothing, and the undo text would stay that of the
        // previous frame. Flipping one value back and forth gives each report a difference,
        // whichever frame sends it.
        t->VMInTab = !t->VMInTab; // a change for the frame to report
        frame->OnChanged(frame);
        EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QString::fromUtf8(text)))
            << name << ": " << GlobalUndoRedo->GetUndoText().toStdString();
    }
}

TEST_F(PanelTest, VariableAndRichTextShowTheirTextGroupAndRecordOneStepPerEdit)
{
    RegisterFeldMengenText();
    auto* var = Feld<TFeldVarText>(500);
    Waehle({var});
    // value(0) returns an empty string for an empty list, so a panel without groups fails the
    // comparison instead of reading out of range.
    ASSERT_EQ(Gruppen().value(0), QStringLiteral("Angezeigte Informationen"));
    auto* varFra = FieldProps().FrameAs<TFraObjVarText>("TFraObjVarText");
    ASSERT_NE(varFra, nullptr);
    EXPECT_EQ(varFra->Feld(), var);
    const int32_t vorher = GlobalUndoRedo->UndoCount();
    // Changing the index by code fires the handler just as a choice would. Index 1 is the centered
    // alignment.
    varFra->CBVertAusrichtung->setCurrentIndex(1);
    EXPECT_EQ(var->AlignmentV(), StringAlignmentCenter);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), vorher + 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Angezeigte Infos geändert)")));

    auto* rich = Feld<TFeldMengenText>(900);
    Waehle({rich});
    ASSERT_EQ(Gruppen().value(0), QStringLiteral("Text"));
    auto* richFra = FieldProps().FrameAs<TFraObjMengentext>("TFraObjMengentext");
    ASSERT_NE(richFra, nullptr);
    const int32_t davor = GlobalUndoRedo->UndoCount();
    // Two keystrokes within one pause are one step.
    TypeText(richFra->REText, QStringLiteral("ab"));
    // Ends the typing pause at once instead of waiting for it, so both letters must end up in a
    // single step.
    richFra->FlushTyping();
    EXPECT_TRUE(rich->MengenText().contains(QStringLiteral("ab")));
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), davor + 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Text geändert)")));
}

TEST_F(PanelTest, VariableAndRichTextShowTheirWholeGroupListsWithTheCataloguesOpenStates)
{
    RegisterFeldMengenText();
    // The groups shown, top to bottom, each marked "+" when open and "-" when closed.
    const auto gruppen = [this] {
        QStringList c;
        QWidget* stack = host->Stack();
        for (int32_t i = 0; i < stack->layout()->count(); ++i)
            if (auto* g = dynamic_cast<TFraEigenschaft*>(stack->layout()->itemAt(i)->widget()); g && !g->isHidden())
                c << (g->IsOpen() ? u'+' : u'-') + g->Caption();
        return c;
    };
    Waehle({Feld<TFeldVarText>(500)});
    EXPECT_EQ(gruppen(), QStringList({"+Angezeigte Informationen", "-Schrift", "-Rahmen + Füllung", "-Objektschatten",
                                      "-Lage + Größe", "-Einrastpunkt"}));
    Waehle({Feld<TFeldMengenText>(900)});
    EXPECT_EQ(gruppen(),
              QStringList({"+Text", "-Rahmen + Füllung", "-Objektschatten", "-Lage + Größe", "-Einrastpunkt"}));
}

TEST_F(PanelTest, KeptTextPathShowsInTheTextFormattingFrameEvenBeforeItWasShown)
{
    TTextInfo info;
    // No field is selected, so the formatting frame may not exist yet. The call has to make it and
    // then hand over the info; comparing the address shows that the frame works on this object and
    // not on a copy.
    FieldProps().UpdateTextFormatierung(&info);
    auto* format = FieldProps().FrameAs<TFraTextFormatierung>("TFraTextFormatierung");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->Info(), &info);
}

TEST_F(PanelTest, ADecorativeFrameShowsItsGroupsUnchangedAndRecordsBorderAndInsideApart)
{
    RegisterFeldRahmen();
    auto* rahmen = new TFeldRahmen(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
    rahmen->SetWidth(400);
    rahmen->SetHeight(300);
    // A pattern name the library cannot resolve. Showing the field must keep it, because a
    // replaced name would lose the user's choice on the next save; the record comparison below
    // covers this.
    rahmen->SetRMusterName(QStringLiteral("fehlt in der Bibliothek"));
    felder.Add(rahmen);
    layout->Seite(0)->Layers()->AktLayer()->AddFeld(rahmen);
    const QByteArray vorher = RecordBytes(rahmen);
    Waehle({rahmen});
    EXPECT_EQ(RecordBytes(rahmen), vorher) << "showing writes nothing";
    EXPECT_EQ(Gruppen(), QStringList({"Rahmen", "Innere Füllung", "Lage + Größe", "Einrastpunkt"}));
    // The groups fit the panel's standard width: drawing a frame does not rescale the work area.
    EXPECT_LE(host->Stack()->minimumSizeHint().width() + 4, 412);
    auto* fra = FieldProps().FrameAs<TFraObjRahmen>("TFraObjRahmen");
    auto* innen = FieldProps().FrameAs<TFraInnereFuellung>("TFraInnereFuellung");
    ASSERT_NE(fra, nullptr);
    ASSERT_NE(innen, nullptr);
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
    // Changing the tab page is itself the edit: the page chosen sets the frame's kind.
    fra->PCRahmen->setCurrentWidget(fra->TSRaBild);
    EXPECT_EQ(rahmen->RahmenType(), rtBild);
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 1);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(Rahmenart geändert)")));
    // The inside follows the new kind at once.
    EXPECT_FALSE(innen->CBFuellInnen->isEnabled());
    innen->CBRahmenAnBild->SetChecked(true);
    EXPECT_TRUE(rahmen->RahmenAnBild());
    ASSERT_EQ(GlobalUndoRedo->UndoCount(), 2);
    EXPECT_TRUE(GlobalUndoRedo->GetUndoText().endsWith(QStringLiteral("(innere Füllung geändert)")));
    TSelBuffer sel;
    GlobalUndoRedo->UndoStep(sel);
    GlobalUndoRedo->UndoStep(sel);
    // Two steps back give the original record byte for byte, which also covers side effects of the
    // kind change that the single checks above do not look at.
    EXPECT_EQ(RecordBytes(felder.GetItems(0)), vorher);
}

// Each kind's groups in order with their open states as the catalogue starts them; the shadow frame takes
// the kind's own caption.
TEST_F(PanelTest, EachGraphicKindShowsItsGroupsWithTheirCaptionsAndOpenStates)
{
    RegisterFeldFlaeche();
    RegisterFeldGrafik();
    RegisterFeldObjekt();
    RegisterFeldGrafikText();
    RegisterFeldBild();
    const auto gezeigt = [this] {
        QStringList c;
        QWidget* stack = host->Stack();
        for (int32_t i = 0; i < stack->layout()->count(); ++i)
            if (auto* g = dynamic_cast<TFraEigenschaft*>(stack->layout()->itemAt(i)->widget()); g && !g->isHidden())
                c << g->Caption() + (g->IsOpen() ? QStringLiteral(" +") : QStringLiteral(" -"));
        return c;
    };
    // The fields are all created up front, so the loop does nothing but change the selection. The
    // object field, which has no groups, stands between two kinds that have some, so groups left
    // over from the graphic before it would show up.
    const struct {
        TFeldBasis* Feld;
        QStringList Gruppen;
    } faelle[] = {
        {Feld<TFeldFlaeche>(), {"Rahmen + Füllung +", "Objektschatten -", "Lage + Größe -", "Einrastpunkt -"}},
        {Feld<TFeldGrafik>(),
         {"Grafik +", "Rahmen + Füllung -", "Objektschatten -", "Lage + Größe -", "Einrastpunkt -"}},
        {Feld<TFeldObjekt>(), {}},
        {Feld<TFeldGrafikText>(),
         {"Text / Grafikschrift +", "Textformatierung -", "Tanzende Zeichen -", "Rahmen + Füllung -",
          "Objektschatten -", "Lage + Größe -", "Einrastpunkt -"}},
        {Feld<TFeldBild>(),
         {"Bild / Bild-Vignette +", "Bildausrichtung +", "Bildschatten -", "Lage + Größe -", "Einrastpunkt -"}},
    };
    for (const auto& f : faelle) {
        const QByteArray vorher = RecordBytes(f.Feld);
        Waehle({f.Feld});
        EXPECT_EQ(gezeigt(), f.Gruppen) << int(f.Feld->FeldType());
        EXPECT_EQ(RecordBytes(f.Feld), vorher) << int(f.Feld->FeldType());
    }
    // Walking through five kinds must leave the undo list empty, even though frames are refilled
    // for another field on the way.
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
}

