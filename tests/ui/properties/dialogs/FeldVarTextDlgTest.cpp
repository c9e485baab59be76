/*
 * Checks the dialog for variable text, whose field holds paragraphs made of parts such as plain
 * text, data fields and AutoText functions. Tests fill a field, open it through Oeffnen and work
 * on the returned frame; edits go straight into the field, and Abschluss(2) takes them back. The
 * fixture loads three records beforehand, because without a data source the editor is switched
 * off. The questions and dialogs the frame would show are replaced by global hooks, which TearDown
 * clears.
 */
#include "ui/properties/dialogs/TGA_FeldVarTextDlg.h"
#include "ui/properties/dialogs/TGA_Frame_ObjVarText.h"
#include "ui/properties/dialogs/SerDruckLeiste.h"

#include "../../controls/edits/EditTestSupport.h"
#include "FieldDialogFixture.h"
#include "fields/text/FeldVarText.h"
#include "text/formatted/MyFormCaret.h"
#include "text/formattededit/MyFormTextEdit.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/properties/frames/FormatLeiste.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"
#include "variables/Seriendruck.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Clicks the middle of W by sending press and release directly to it, then runs pending events so
// that the effects can be checked at once.
void VarKlick(QWidget* W)
{
    const QPoint pos = W->rect().center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, pos, W->mapToGlobal(pos), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(W, &e);
    }
    QCoreApplication::processEvents();
}

// Fixture with a connected data source. The records are loaded before the base is set up and
// number 0 to 2, with the header line of the buffer not counted.
struct FeldVarTextDlgTest : TFieldDialogFixture<TDlgFeldVarText> {
    void SetUp() override
    {
        RegisterFeldVarText();
        TSeriendruckInfo& sd = SeriendruckInfo();
        sd.Trennen();
        sd.SetDefault();
        sd.SetEditMode(true);
        sd.SetFileType(sdft_Data);
        sd.CreateNewFields({"Name", "Ort"});
        sd.ImportDataBuffer({"Name\tOrt", "Müller\tKöln", "Schmidt\tBerlin", "Öztürk\tMünchen"});
        sd.GetFilteredRecords();
        sd.SetFilteredNo(0);
        TFieldDialogFixture::SetUp();
    }
    void TearDown() override
    {
        TFieldDialogFixture::TearDown();
        SeriendruckInfo().Trennen();
        // The tests set these hooks to functions that refer to their own local variables, so they
        // must not stay in place for the next test.
        ObjTextDialogs.AutoText = nullptr;
        TFraObjVarText::DlgVarErsetzen = nullptr;
    }
    TFeldVarText* Feld(const QString& Text = {})
    {
        auto* f = new TFeldVarText(layout->GetBereich(0, 0, 0), nullptr, 100, 50);
        f->SetWidth(600);
        f->SetHeight(200);
        // An empty text is not set at all, which leaves the field as its constructor made it.
        if (!Text.isEmpty())
            f->VarText()->SetText(Text, btjustLeft);
        return Add(f);
    }
    TFraObjVarText* Oeffnen(TFeldVarText* F)
    {
        dlg->Vorbereiten(F, nullptr, 0);
        ShowActive(dlg.get());
        return dlg->FraObjVarText;
    }
    void Taste(int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier)
    {
        SendKey(QApplication::focusWidget(), Key, Mods,
                Key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    }
    // The names of the field's variable parts, in order.
    static QStringList Variablen(const TFeldVarText* F)
    {
        // Goes through the parts of each paragraph in text order and keeps those that are
        // variables, so a name used twice appears twice.
        QStringList namen;
        const TMyFormText* t = F->VarText();
        for (int32_t p = 0; p < t->ParaCount(); ++p)
            for (int32_t i = 0; i < t->GetPara(p)->PartsCount(); ++i)
                if (auto* v = dynamic_cast<const TMyFormTextVariable*>(t->GetPara(p)->GetPart(i)))
                    namen << v->VarName();
        return namen;
    }
    // Looks at the first part only and needs one to exist, so tests mark the whole text before
    // they change the size.
    static float ErsteGroesse(const TFeldVarText* F) { return F->VarText()->GetPara(0)->GetPart(0)->AktFontSize(); }
};

TEST_F(FeldVarTextDlgTest, TypingGoesIntoTheFieldAndEveryChangeIsReported)
{
    TFeldVarText* f = Feld();
    TFraObjVarText* fra = Oeffnen(f);
    EXPECT_EQ(dlg->windowTitle(), "Eigenschaften des Variablen Textes:");
    ASSERT_EQ(QApplication::focusWidget(), fra->TextEdit);
    int berichte = 0;
    fra->OnTextChanged = [&](TObject*) { ++berichte; };
    TypeText(fra->TextEdit, QStringLiteral("Hallo"));
    EXPECT_EQ(f->VarText()->AsString().trimmed(), QStringLiteral("Hallo"));
    // At least one report per letter of "Hallo"; unlike a delayed report, none of them waits for a
    // pause.
    EXPECT_GE(berichte, 5);
    fra->CBVertAusrichtung->setCurrentIndex(2);
    EXPECT_EQ(f->AlignmentV(), StringAlignmentFar);
}

// What the size box applies, typed and ended with Enter.
TEST_F(FeldVarTextDlgTest, SizeBoxAppliesTypedSizesWithinOneToFortyEightPoints)
{
    struct Fall {
        const char* Getippt;
        float Erwartet;
    };
    // A full stop is the decimal comma; a second decimal mark is refused as it is typed.
    for (const Fall fall : {Fall{"72", 48}, Fall{"7,5", 7.5f}, Fall{"3", 3}, Fall{"0", 3}, Fall{"ab-1,5x", 1.5f},
                            Fall{"10.5", 10.5f}, Fall{"10,5", 10.5f}, Fall{"1,,5", 1.5f}, Fall{"1.5.5", 1.55f}}) {
        SCOPED_TRACE(fall.Getippt);
        TFeldVarText* f = Feld(QStringLiteral("Text"));
        TFraObjVarText* fra = Oeffnen(f);
        SendKey(fra->TextEdit, Qt::Key_A, Qt::ControlModifier);
        // The size is set to 3 beforehand, so the expected 3 shows that "0" leaves the size alone
        // and is not raised to the lower limit of 1.
        if (std::string(fall.Getippt) == "0")
            fra->ApplyTypedSize(QStringLiteral("3"));
        fra->CBSize->setFocus();
        fra->CBSize->lineEdit()->selectAll();
        TypeText(fra->CBSize->lineEdit(), QString::fromUtf8(fall.Getippt));
        Taste(Qt::Key_Return);
        // Two cases traced: "72" is cut to the upper limit of 48, and in "1.5.5" the second mark
        // is dropped while typing, which leaves 1,55.
        EXPECT_FLOAT_EQ(ErsteGroesse(f), fall.Erwartet);
        EXPECT_EQ(QApplication::focusWidget(), fra->TextEdit);
        dlg->Abschluss(2);
    }
}

// A text that is no size reaches the size box another way (a paste the box had no say in): nothing is
// applied, with a word, and the box shows the size again.
TEST_F(FeldVarTextDlgTest, ATextThatIsNoSizeAppliesNothing)
{
    TFeldVarText* f = Feld(QStringLiteral("Text"));
    TFraObjVarText* fra = Oeffnen(f);
    SendKey(fra->TextEdit, Qt::Key_A, Qt::ControlModifier);
    fra->ApplyTypedSize(QStringLiteral("12"));
    for (const char* text : {"1,,5", "1.5.5", "zwölf"}) {
        SCOPED_TRACE(text);
        // Clears the log in each pass, so the count of 1 belongs to this text alone. The same
        // "1,,5" that typing turns into 1.5 is rejected here, because ApplyTypedSize gets it
        // whole.
        ResetBeepLog();
        fra->ApplyTypedSize(QString::fromUtf8(text));
        EXPECT_FLOAT_EQ(ErsteGroesse(f), 12);
        EXPECT_EQ(BeepLog().Count, 1);
    }
    fra->ApplyTypedSize(QStringLiteral("10.5"));
    EXPECT_FLOAT_EQ(ErsteGroesse(f), 10.5f);
    dlg->Abschluss(2);
}

TEST_F(FeldVarTextDlgTest, ChosenDataFieldIsInsertedBeforeOrReplacesTheMarkedVariable)
{
    TFeldVarText* f = Feld();
    TFraObjVarText* fra = Oeffnen(f);
    fra->SDFieldClick(0);
    ASSERT_EQ(Variablen(f), QStringList{"Name"});
    // The caret in front of the variable marks it.
    SendKey(fra->TextEdit, Qt::Key_Home);
    ASSERT_NE(fra->VarPart(), nullptr);
    QString gefragt;
    // The hook gets the new name first and the marked one second. Its answer decides: 1 replaces
    // the marked variable, 2 inserts the new one before it, 3 cancels.
    TFraObjVarText::DlgVarErsetzen = [&](const QString& neu, const QString& alt) {
        gefragt = neu + u'|' + alt;
        return 2;
    };
    fra->SDFieldClick(1);
    EXPECT_EQ(gefragt, QStringLiteral("Ort|Name"));
    EXPECT_EQ(Variablen(f), (QStringList{"Ort", "Name"}));
    // "Ersetzen" renames the marked variable, "Abbrechen" changes nothing.
    SendKey(fra->TextEdit, Qt::Key_Home);
    ASSERT_NE(fra->VarPart(), nullptr);
    const QString markiert = fra->VarPart()->VarName();
    // Picks the name that is not marked, so that replacing makes a visible difference: whichever
    // of the two was marked, both variables carry the same name afterwards.
    const QString anderer = markiert == QStringLiteral("Name") ? QStringLiteral("Ort") : QStringLiteral("Name");
    TFraObjVarText::DlgVarErsetzen = [](const QString&, const QString&) { return 3; };
    fra->SDFieldClick(0);
    EXPECT_EQ(Variablen(f).size(), 2);
    TFraObjVarText::DlgVarErsetzen = [](const QString&, const QString&) { return 1; };
    fra->SDFieldClick(anderer == QStringLiteral("Name") ? 0 : 1);
    EXPECT_EQ(Variablen(f), (QStringList{anderer, anderer}));
}

TEST_F(FeldVarTextDlgTest, MixedBoldShowsUndecidedAndPressingMakesAllBold)
{
    TFeldVarText* f = Feld();
    TFraObjVarText* fra = Oeffnen(f);
    TypeText(fra->TextEdit, QStringLiteral("fett normal"));
    SendKey(fra->TextEdit, Qt::Key_Home);
    // Four steps with Shift mark exactly "fett", so the text then consists of a bold and a normal
    // stretch.
    for (int i = 0; i < 4; ++i)
        SendKey(fra->TextEdit, Qt::Key_Right, Qt::ShiftModifier);
    VarKlick(fra->TBFett);
    ASSERT_TRUE(fra->TBFett->Down());
    SendKey(fra->TextEdit, Qt::Key_A, Qt::ControlModifier);
    // For a mixed selection the button is neither down nor plainly up. Pressing it from there sets
    // bold everywhere and does not clear it.
    EXPECT_TRUE(fra->TBFett->Undecided());
    EXPECT_FALSE(fra->TBFett->Down());
    VarKlick(fra->TBFett);
    EXPECT_TRUE(fra->TBFett->Down());
    const TMyFormTextParagraph* para = f->VarText()->GetPara(0);
    for (int32_t i = 0; i < para->PartsCount(); ++i)
        EXPECT_EQ(para->GetPart(i)->Bold(), bsTrue) << i;
    EXPECT_FALSE(fra->TBFett->Undecided());
}

TEST_F(FeldVarTextDlgTest, AutoTextOpensWithTheMarkedFunctionAndReplacesIt)
{
    TFeldVarText* f = Feld();
    TFraObjVarText* fra = Oeffnen(f);
    // Starts with a value the frame would not pass, so that an empty string afterwards proves the
    // hook was called with no function marked.
    QString gezeigt = QStringLiteral("-");
    ObjTextDialogs.AutoText = [&](QString& text) {
        gezeigt = text;
        text = gezeigt.isEmpty() ? QStringLiteral("<DATUM>") : QStringLiteral("<ZEIT>");
        return true;
    };
    fra->AutoTextClick();
    EXPECT_TRUE(gezeigt.isEmpty());
    EXPECT_EQ(f->VarText()->AsString().trimmed(), QStringLiteral("<DATUM>"));
    // Steps back from behind the inserted function onto it, which marks it; the button caption and
    // the next AutoTextClick depend on that mark.
    SendKey(fra->TextEdit, Qt::Key_Left);
    ASSERT_NE(fra->FuncPart(), nullptr);
    EXPECT_EQ(fra->BtnAutoText->Caption(), QStringLiteral("AutoText-Feld ändern ..."));
    fra->AutoTextClick();
    EXPECT_EQ(gezeigt, QStringLiteral("<DATUM>"));
    EXPECT_EQ(f->VarText()->AsString().trimmed(), QStringLiteral("<ZEIT>"));
}

TEST_F(FeldVarTextDlgTest, TypedRecordNumbersAreHeldToTheFilteredRecords)
{
    TFraObjVarText* fra = Oeffnen(Feld());
    // Typed numbers count from 1, records from 0: 0 is raised to the first record, 1000000000 is
    // lowered to the last, index 2, and 2 means index 1.
    for (const auto& [getippt, satz] : {std::pair{0, 0}, std::pair{1000000000, 2}, std::pair{2, 1}}) {
        fra->TBSerDruck2->NESDRecNo->SetValue(getippt);
        // Setting the value in code does not leave the box, so the exit event that applies the
        // number is raised by hand.
        fra->TBSerDruck2->NESDRecNo->OnExit(fra->TBSerDruck2->NESDRecNo);
        EXPECT_EQ(SeriendruckInfo().FilteredNo(), satz) << getippt;
        EXPECT_EQ(fra->TBSerDruck2->NESDRecNo->Value(), satz + 1) << getippt;
    }
}

TEST_F(FeldVarTextDlgTest, WithoutRecordsTheEditorAndAutoTextAreOff)
{
    // Drops the records the fixture has loaded; this has to happen before the dialog opens and
    // looks for a source.
    SeriendruckInfo().Trennen();
    TFraObjVarText* fra = Oeffnen(Feld());
    EXPECT_TRUE(fra->TextEdit->NoSource());
    EXPECT_FALSE(fra->BtnAutoText->isEnabled());
    EXPECT_FALSE(fra->TBSerDruck2->Enabled());
    EXPECT_FALSE(fra->TBSerDruck2->TBSDNext->isEnabled());
}

TEST_F(FeldVarTextDlgTest, CancelRestoresTheText)
{
    TFeldVarText* f = Feld(QStringLiteral("alt"));
    TFraObjVarText* fra = Oeffnen(f);
    SendKey(fra->TextEdit, Qt::Key_End);
    TypeText(fra->TextEdit, QStringLiteral("neu"));
    EXPECT_EQ(f->VarText()->AsString().trimmed(), QStringLiteral("altneu"));
    // The typed text is already in the field at this point, so cancelling has to restore the text
    // and not merely refrain from storing it.
    EXPECT_FALSE(dlg->Abschluss(2));
    EXPECT_EQ(f->VarText()->AsString().trimmed(), QStringLiteral("alt"));
}

} // namespace
