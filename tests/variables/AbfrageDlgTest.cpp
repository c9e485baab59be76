/*
 * Drives the prompt dialog TDlgAbfrage and its frames through GUI tests. A test adds prompt
 * variables, lets Vorbereiten build a frame for each prompt due at a label, enters answers, and
 * then reads both the variables and the reported messages. Pruefen on a frame checks the entry and
 * stores it in the variable at once, while Beenden at the end either keeps the stored answers or
 * puts the old values back. Messages arrive through a queued call, so the tests run the event loop
 * before they look at them.
 */
#include "VariablesTestSupport.h"

#include "ui/controls/DataComboBox.h"
#include "ui/controls/edits/EditTestSupport.h"
#include "ui/controls/edits/MyExtMaskEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "variables/VarZaehler.h"
#include "variables/ui/AbfrageDlg.h"
#include "variables/ui/AbfrageFrames.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <map>

namespace {

// The dialog shown and active, failed checks collected with the tint the input had while they showed.
struct TAbfrageRunde {
    TDlgAbfrage Dlg;
    QStringList Fehler;
    // Runs parallel to Fehler: entry i is the base colour of the input that message i was about.
    std::vector<QColor> Toene;

    TAbfrageRunde()
    {
        // The colour has to be read inside this callback, because the tint is gone again once the
        // balloon has been handled. The handler captures this, so a TAbfrageRunde must stay where
        // it was constructed.
        Dlg.OnZeigeFehler = [this](const QString& Text, QWidget* Control) {
            Fehler << Text;
            Toene.push_back(Control->palette().color(QPalette::Base));
        };
    }
    // Returns what Vorbereiten reports. With no prompt due the dialog stays hidden and the result
    // is false, which is why the tests wrap the call in ASSERT_TRUE before they touch a frame.
    bool Start(bool StartPrinting = true, int32_t EtiNr = 1)
    {
        const bool shown = Dlg.Vorbereiten(StartPrinting, EtiNr, etRechteck1, nullptr);
        if (shown)
            ShowActive(&Dlg);
        return shown;
    }
    // Looks only among the frames of the latest Vorbereiten and returns nullptr for a prompt that
    // is not due. The tests cast and dereference the result directly, so the name must belong to a
    // prompt asked at that label.
    TFraAbfrage* Frame(const QString& Name) const
    {
        for (TFraAbfrage* f : Dlg.Frames())
            if (f->Variable()->Name() == Name)
                return f;
        return nullptr;
    }
    // Presses "Weiter" as a click does and lets the queued balloon come.
    void Weiter()
    {
        // The click runs its handlers synchronously, but the message is only queued by then.
        // Without the processEvents that follows, Fehler would still be empty when a test reads
        // it.
        Dlg.BtnWeiter->click();
        QCoreApplication::processEvents();
    }
};

QStringList AskedNames(const TDlgAbfrage& Dlg)
{
    QStringList names;
    for (TFraAbfrage* f : Dlg.Frames())
        names << f->Variable()->Name();
    return names;
}

} // namespace

using AbfrageDlgTest = VariablesTest;

TEST_F(AbfrageDlgTest, AsksEachPromptWhenItsIntervalComesUp)
{
    auto* text = AddVar<TVarAbfrageText>(QStringLiteral("Text"));
    // Interval 0 means asked once, at label 1 when the print starts.
    text->FIntervall = 0;
    auto* liste = AddVar<TVarAbfrageListe>(QStringLiteral("Liste"));
    // Interval 3 makes the list due at labels 1, 4, 7 and 10, that is whenever label - 1 is
    // divisible by 3.
    liste->FIntervall = 3;
    liste->SetVorgaben({QStringLiteral("rot"), QStringLiteral("grün")});
    // Interval 1 would make this list due at each label, but it has no entries to choose from and
    // so is expected in none of the results.
    AddVar<TVarAbfrageListe>(QStringLiteral("LeereListe"))->FIntervall = 1;
    auto* zaehler = AddVar<TVarZaehler>(QStringLiteral("Zaehler"));
    // A counter takes part in the prompts only with zrAbfrage, and then just at print start.
    zaehler->SetZuruecksetzen(zrAbfrage);
    AddVar<TVarZaehler>(QStringLiteral("Laufend")); // reset at print start: never asked
    auto* jedes = AddVar<TVarAbfrageZahl>(QStringLiteral("Jedes"));
    jedes->FIntervall = 1;

    TDlgAbfrage dlg;
    std::map<int, QStringList> asked;
    // One dialog serves the whole run, as in a print. StartPrinting is true for label 1 alone, so
    // the later labels show purely what the intervals decide.
    for (int label = 1; label <= 10; ++label) {
        if (dlg.Vorbereiten(label == 1, label, etRechteck1, nullptr))
            asked[label] = AskedNames(dlg);
        else
            EXPECT_TRUE(dlg.Frames().empty());
    }
    // The names must also come in the order in which the variables were added. For a label missing
    // from the map, operator[] yields an empty list, so the comparison fails instead of throwing.
    EXPECT_EQ(asked[1], (QStringList{"Text", "Liste", "Zaehler", "Jedes"}));
    for (int label : {4, 7, 10})
        EXPECT_EQ(asked[label], (QStringList{"Liste", "Jedes"})) << label;
    for (int label : {2, 3, 5, 6, 8, 9})
        EXPECT_EQ(asked[label], QStringList{"Jedes"}) << label;
    // The title follows the last prepared label, here number 10. At that label the list is the
    // first frame, yet its name ends in 2, because the text prompt that is not due still holds
    // place 1.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Abfrage / Benutzereingaben für das 10. Etikett:"));
    // Frame names stay unique by the prompt's place in the order.
    EXPECT_EQ(dlg.Frames().front()->objectName(), QStringLiteral("FraAbfrageListe2"));
}

TEST_F(AbfrageDlgTest, LayoutWithoutDuePromptsShowsNothing)
{
    AddVar<TVarKonstateText>(QStringLiteral("Konst"));
    TDlgAbfrage dlg;
    EXPECT_FALSE(dlg.Vorbereiten(true, 1, etRechteck1, nullptr));
    // Execute reports true when there is nothing to ask, so the print goes on. Vorbereiten returns
    // false in the same situation, which means the two results must not be mixed up.
    EXPECT_TRUE(TDlgAbfrage::Execute(true, 1, etRechteck1, nullptr));
}

TEST_F(AbfrageDlgTest, TextChecksGiveTheirMessagesInOrder)
{
    // One entry with the message it must produce. An empty Meldung stands for an entry that
    // passes.
    struct TFall {
        bool Pflicht, Optional;
        int32_t MinZeichen;
        QString Eingabe, Meldung;
    };
    const QString pflicht = QStringLiteral("Pflichtfeld: Der Vorgabewert muss geändert werden!");
    // Three blanks count as an empty entry. An optional field still fails when it is empty and
    // MinZeichen is 1. "Muster" breaks two rules in the fifth case, being the unchanged default
    // and only 6 of 9 characters long, and the length message wins.
    const std::vector<TFall> faelle = {
        {true, false, 0, QStringLiteral("Muster"), pflicht},
        {false, false, 0, QStringLiteral("   "), QStringLiteral("Das Feld darf nicht leer bleiben!")},
        {false, false, 3, QStringLiteral("ab"), QStringLiteral("Es müssen mindestens 3 Zeichen angegeben werden!")},
        {false, true, 1, QString(), QStringLiteral("Es muss mindestens ein Zeichen angegeben werden!")},
        // A later failing check replaces the message of an earlier one.
        {true, false, 9, QStringLiteral("Muster"), QStringLiteral("Es müssen mindestens 9 Zeichen angegeben werden!")},
        {true, false, 3, QStringLiteral("Meier"), QString()},
    };
    for (const TFall& f : faelle) {
        // Each case starts with an empty variable list, so no setting carries over. The dialog of
        // the previous case was destroyed at the end of its loop pass, before its variable is
        // removed here.
        Variablen().Clear();
        auto* v = AddVar<TVarAbfrageText>(QStringLiteral("Name"));
        v->FAbfrageText = QStringLiteral("Ihr Name");
        v->FVorgabe = QStringLiteral("Muster");
        v->FPflichtFeld = f.Pflicht;
        v->FOptional = f.Optional;
        v->FMinZeichen = f.MinZeichen;
        TAbfrageRunde r;
        // The dialog is prepared but not shown, so Pruefen runs only where the test calls it and
        // not through a change of focus.
        ASSERT_TRUE(r.Dlg.Vorbereiten(true, 1, etRechteck1, nullptr));
        auto* frame = static_cast<TFraAbfrageText*>(r.Frame(QStringLiteral("Name")));
        frame->EdtText->SetMinLength(0); // the entry as typed, without the edit's own template
        frame->EdtText->SetText(f.Eingabe);
        EXPECT_EQ(frame->Pruefen(), f.Meldung.isEmpty()) << f.Eingabe.toStdString();
        QCoreApplication::processEvents();
        if (f.Meldung.isEmpty()) {
            EXPECT_TRUE(r.Fehler.isEmpty());
            EXPECT_EQ(v->FAktText, f.Eingabe);
        } else {
            ASSERT_EQ(r.Fehler.size(), 1);
            EXPECT_EQ(r.Fehler[0], QStringLiteral("Fehler im Eingabefeld \"Ihr Name\":\n") + f.Meldung);
            // Filling the frame had already put the default into FAktText. A failed check leaves
            // that value alone instead of storing the rejected entry.
            EXPECT_EQ(v->FAktText, QStringLiteral("Muster")); // nothing stored
        }
    }
}

TEST_F(AbfrageDlgTest, WeiterClosesOnlyWhenTheFieldLeftPasses)
{
    auto* v = AddVar<TVarAbfrageText>(QStringLiteral("Kunde"));
    v->FAbfrageText = QStringLiteral("Name des Kunden");
    v->FVorgabe = QStringLiteral("Name");
    v->FPflichtFeld = true;
    v->FNeueVorgabe = true;
    TAbfrageRunde r;
    ASSERT_TRUE(r.Start());
    auto* frame = static_cast<TFraAbfrageText*>(r.Frame(QStringLiteral("Kunde")));
    // Showing the dialog puts the focus into the first prompt. This matters here, since "Weiter"
    // has to check the field the user is leaving.
    ASSERT_EQ(ActiveControlOf(&r.Dlg), frame->EdtText);
    EXPECT_EQ(frame->EdtText->Text(), QStringLiteral("Name"));

    r.Weiter();
    EXPECT_TRUE(r.Dlg.isVisible());
    EXPECT_EQ(ActiveControlOf(&r.Dlg), frame->EdtText);
    ASSERT_EQ(r.Fehler, QStringList{QStringLiteral(
                            "Fehler im Eingabefeld \"Name des Kunden\":\nPflichtfeld: Der Vorgabewert muss geändert werden!")});
    // This is the tint while the message was showing. The palette is compared again afterwards,
    // because the colour must not stay on the input.
    EXPECT_EQ(r.Toene.front(), QColor(255, 218, 185));
    EXPECT_NE(frame->EdtText->palette().color(QPalette::Base), QColor(255, 218, 185)); // back after the balloon

    // With everything selected, the typed text replaces "Name". Otherwise it could end up beside
    // the old default.
    frame->EdtText->selectAll();
    TypeText(frame->EdtText, QStringLiteral("Meier"));
    r.Weiter();
    EXPECT_FALSE(r.Dlg.isVisible());
    EXPECT_EQ(r.Dlg.result(), TDlgAbfrage::mrWeiter);
    EXPECT_TRUE(r.Dlg.Beenden(r.Dlg.result()));
    // Still the one message from the first attempt, so the second press and Beenden reported
    // nothing new.
    EXPECT_EQ(r.Fehler.size(), 1);
    // The flag stands for a running print, in which the variable delivers the entered answer. It
    // is shared state and is put back right after the read.
    DruckAktiv = true;
    EXPECT_EQ(v->AsText(-1), QStringLiteral("Meier"));
    DruckAktiv = false;

    // The entry became the default: the next print offers it.
    ASSERT_TRUE(r.Dlg.Vorbereiten(true, 1, etRechteck1, nullptr));
    // The frame is looked up again after the second Vorbereiten instead of using the pointer from
    // the first round.
    EXPECT_EQ(static_cast<TFraAbfrageText*>(r.Frame(QStringLiteral("Kunde")))->EdtText->Text(), QStringLiteral("Meier"));
}

TEST_F(AbfrageDlgTest, CancelRestoresEveryVariableAndSkipsTheCheck)
{
    auto* text = AddVar<TVarAbfrageText>(QStringLiteral("T"));
    text->FVorgabe = QStringLiteral("alt");
    text->FNeueVorgabe = true;
    text->FPflichtFeld = true;
    auto* zahl = AddVar<TVarAbfrageZahl>(QStringLiteral("Z"));
    zahl->FVorgabe = 5;
    zahl->FMaxWert = 100;
    zahl->FNeueVorgabe = true;
    auto* liste = AddVar<TVarAbfrageListe>(QStringLiteral("L"));
    liste->SetVorgaben({QStringLiteral("a"), QStringLiteral("b")});
    liste->SetVorgabe(QStringLiteral("a"));
    liste->FNeueVorgabe = true;
    TAbfrageRunde r;
    ASSERT_TRUE(r.Start());
    auto* ft = static_cast<TFraAbfrageText*>(r.Frame(QStringLiteral("T")));
    auto* fz = static_cast<TFraAbfrageWert*>(r.Frame(QStringLiteral("Z")));
    auto* fl = static_cast<TFraAbfrageListe*>(r.Frame(QStringLiteral("L")));
    ft->EdtText->SetText(QStringLiteral("neu"));
    fz->FIWert->SetValue(42);
    fl->CBAuswahl->SetText(QStringLiteral("b"));
    // The casts give the list one common element type, which the range loop needs. Passing the
    // checks already writes the answers into the variables, and this is what makes restoring on
    // cancel necessary.
    for (TFraAbfrage* f : {static_cast<TFraAbfrage*>(ft), static_cast<TFraAbfrage*>(fz), static_cast<TFraAbfrage*>(fl)})
        ASSERT_TRUE(f->Pruefen());
    // Because of FNeueVorgabe the passed check replaced the default as well: "alt" became "neu",
    // and the list moved from "a" to "b".
    EXPECT_EQ(text->FVorgabe, QStringLiteral("neu"));
    EXPECT_EQ(zahl->FAktWert, 42);
    EXPECT_EQ(liste->Vorgabe(), QStringLiteral("b"));

    // A field that would fail, left for "Druck abbrechen": no check, the button learns the field.
    ft->EdtText->SetText(QStringLiteral("alt"));
    // The field needs the focus first, so that the step to the button really is a departure from
    // it, the moment at which a check would otherwise run.
    ft->EdtText->SetFocus();
    QCoreApplication::processEvents();
    r.Dlg.BtnAbbrechen->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(r.Fehler.isEmpty());
    // The button keeps the address of the field that was left as an integer in its "Tag" property.
    EXPECT_EQ(r.Dlg.BtnAbbrechen->property("Tag").value<qintptr>(), qintptr(ft->EdtText));

    r.Dlg.BtnAbbrechen->click();
    EXPECT_EQ(r.Dlg.result(), mrAbort);
    // A false result tells the caller to stop. Beenden also undoes the stored answers, so the
    // variables may be compared only after this call.
    EXPECT_FALSE(r.Dlg.Beenden(r.Dlg.result()));
    // The values from before the dialog, also those it set when it filled the frames.
    EXPECT_EQ(text->FVorgabe, QStringLiteral("alt"));
    // FAktText and FAktWert were never set by the test, so they return to empty and 0, not to the
    // defaults "alt" and 5 that filling the frames had put there.
    EXPECT_EQ(text->FAktText, QString());
    EXPECT_EQ(zahl->FVorgabe, 5);
    EXPECT_EQ(zahl->FAktWert, 0);
    EXPECT_EQ(liste->Vorgabe(), QStringLiteral("a"));
    EXPECT_EQ(liste->AktAuswahl(), QStringLiteral("a")); // as SetVorgabe left it
}

TEST_F(AbfrageDlgTest, ListNumberDateAndCounterFramesFillCheckAndStore)
{
    auto* liste = AddVar<TVarAbfrageListe>(QStringLiteral("L"));
    liste->SetVorgaben({QStringLiteral("a"), QStringLiteral("b")});
    liste->FOptional = true;
    liste->FAbfrageText = QStringLiteral("Farbe");
    auto* pflichtListe = AddVar<TVarAbfrageListe>(QStringLiteral("P"));
    pflichtListe->SetVorgaben({QStringLiteral("x")});
    auto* zahl = AddVar<TVarAbfrageZahl>(QStringLiteral("Z"));
    zahl->FAbfrageText = QStringLiteral("Menge");
    zahl->FMinWert = 1;
    zahl->FMaxWert = 10;
    zahl->FVorgabe = 2;
    zahl->FEingabeNachkomma = 3;
    zahl->FPflichtFeld = true;
    auto* datum = AddVar<TVarAbfrageDatum>(QStringLiteral("D"));
    datum->FVorgabe = abdWieAngegeben;
    datum->FVorgabeDatum = EncodeDate(2026, 3, 1);
    datum->FPflichtFeld = true;
    datum->FNeueVorgabe = true;
    auto* druckdatum = AddVar<TVarAbfrageDatum>(QStringLiteral("E"));
    druckdatum->FVorgabe = abdDruckdatum;
    auto* zaehler = AddVar<TVarZaehler>(QStringLiteral("N"));
    zaehler->SetZuruecksetzen(zrAbfrage);
    TAbfrageRunde r; // not shown: a failed check moves no focus here
    // All six prompts are due at label 1. Their frames are then checked one by one, and the
    // failures pile up until the event loop runs near the end.
    ASSERT_TRUE(r.Dlg.Vorbereiten(true, 1, etRechteck1, nullptr));

    // An optional list that is not mandatory offers an empty first entry and accepts it.
    auto* fl = static_cast<TFraAbfrageListe*>(r.Frame(QStringLiteral("L")));
    // Two entries plus the empty one make 3. The list "P" is not optional and therefore shows just
    // its single entry.
    ASSERT_EQ(fl->CBAuswahl->count(), 3);
    EXPECT_EQ(fl->CBAuswahl->itemText(0), QString());
    fl->CBAuswahl->setCurrentIndex(0);
    EXPECT_TRUE(fl->Pruefen());
    auto* fp = static_cast<TFraAbfrageListe*>(r.Frame(QStringLiteral("P")));
    EXPECT_EQ(fp->CBAuswahl->count(), 1);
    // Index -1 leaves the box without a selection, which a list that is not optional rejects.
    fp->CBAuswahl->setCurrentIndex(-1);
    EXPECT_FALSE(fp->Pruefen());

    auto* fz = static_cast<TFraAbfrageWert*>(r.Frame(QStringLiteral("Z")));
    EXPECT_EQ(fz->FIWert->Increment(), 1);
    // The precision comes from FEingabeNachkomma, while the step stays 1 and does not shrink to
    // 0.001.
    EXPECT_EQ(fz->FIWert->Precision(), 3);
    EXPECT_FALSE(fz->Pruefen()); // mandatory, still the default
    // 7.5 lies within 1 to 10 and differs from the default 2, so both the range rule and the
    // mandatory rule are met.
    fz->FIWert->SetValue(7.5);
    EXPECT_TRUE(fz->Pruefen());
    EXPECT_EQ(zahl->FAktWert, 7.5);
    EXPECT_EQ(zahl->FVorgabe, 2); // no new default asked for

    auto* fd = static_cast<TFraAbfrageDatum*>(r.Frame(QStringLiteral("D")));
    EXPECT_EQ(fd->DTPDatum->date(), QDate(2026, 3, 1));
    // The mandatory rule applies to dates too: 1 March is still the default and fails, 5 March
    // passes.
    EXPECT_FALSE(fd->Pruefen());
    fd->SetDatum(EncodeDate(2026, 3, 5));
    EXPECT_TRUE(fd->Pruefen());
    EXPECT_EQ(datum->FAktDatum, EncodeDate(2026, 3, 5));
    // With FNeueVorgabe the new date also becomes the default, unlike the number above, whose
    // default stays 2.
    EXPECT_EQ(datum->FVorgabeDatum, EncodeDate(2026, 3, 5));
    EXPECT_EQ(static_cast<TFraAbfrageDatum*>(r.Frame(QStringLiteral("E")))->DTPDatum->date(), QDate(2026, 12, 10));

    auto* fn = static_cast<TFraAbfrageZaehler*>(r.Frame(QStringLiteral("N")));
    // An untouched counter offers "0001". The entry becomes its start value and is also its
    // current text, since nothing has been counted yet.
    EXPECT_EQ(fn->EdtText->Text(), QStringLiteral("0001"));
    fn->EdtText->SetText(QStringLiteral("0042"));
    EXPECT_TRUE(fn->Pruefen());
    EXPECT_EQ(zaehler->StartWert(), QStringLiteral("0042"));
    EXPECT_EQ(zaehler->AsText(-1), QStringLiteral("0042"));

    QCoreApplication::processEvents();
    // Three checks failed, in this order: list "P", number "Z", date "D". "P" has no prompt text,
    // hence the empty quotes in its message.
    ASSERT_EQ(r.Fehler.size(), 3);
    EXPECT_EQ(r.Fehler[0], QStringLiteral("Fehler im Auswahlfeld \"\":\nEs muss ein Eintrag ausgewählt werden!"));
    EXPECT_TRUE(r.Fehler[1].startsWith(QStringLiteral("Fehler im Eingabefeld \"Menge\":\nPflichtfeld")));
}

TEST_F(AbfrageDlgTest, HintLineDescribesTheInputWithTheFocus)
{
    auto* text = AddVar<TVarAbfrageText>(QStringLiteral("T"));
    text->FPflichtFeld = true;
    text->FMinZeichen = 2;
    text->FMaxZeichen = 20;
    text->FTextType = mtZiffern;
    auto* zahl = AddVar<TVarAbfrageZahl>(QStringLiteral("Z"));
    zahl->FOptional = true;
    zahl->FEingabeNachkomma = 2;
    zahl->FMinWert = 0.5;
    zahl->FMaxWert = 1000;
    zahl->FVorgabe = 1;
    auto* liste = AddVar<TVarAbfrageListe>(QStringLiteral("L"));
    liste->SetVorgaben({QStringLiteral("a")});
    TAbfrageRunde r;
    ASSERT_TRUE(r.Start());
    QCoreApplication::processEvents();
    EXPECT_TRUE(r.Dlg.Hinweis().startsWith(QStringLiteral("~Pflichtfeld~ - Erlaubte Zeichen: ~")));
    EXPECT_TRUE(r.Dlg.Hinweis().endsWith(QStringLiteral("~  (~mind. 2~, max. 20 Zeichen)")));
    auto* ft = static_cast<TFraAbfrageText*>(r.Frame(QStringLiteral("T")));
    // Two digits satisfy the minimum of 2 and the digits-only type. The field is mandatory, so
    // leaving it empty would raise a message when the focus moves on.
    ft->EdtText->SetText(QStringLiteral("12"));
    static_cast<TFraAbfrageWert*>(r.Frame(QStringLiteral("Z")))->FIWert->SetFocus();
    QCoreApplication::processEvents();
    // The comma is listed as an allowed character because two decimals may be entered, and the
    // limit 0.5 is written with a decimal comma as "0,5".
    EXPECT_EQ(r.Dlg.Hinweis(), QStringLiteral("Optional - Erlaubte Zeichen: ~Ziffern~ und ~\",\"~ (minimaler Wert: "
                                              "~0,5~, maximaler Wert: ~1000~)"));
    static_cast<TFraAbfrageListe*>(r.Frame(QStringLiteral("L")))->CBAuswahl->SetFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(r.Dlg.Hinweis(), QStringLiteral("Wählen Sie einen Eintrag aus der Aufklappliste aus."));
    EXPECT_TRUE(r.Fehler.isEmpty());
}

TEST_F(AbfrageDlgTest, ReleasingBesideCancelGoesBackToTheField)
{
    AddVar<TVarAbfrageText>(QStringLiteral("T"))->FPflichtFeld = true;
    TAbfrageRunde r;
    ASSERT_TRUE(r.Start());
    auto* frame = static_cast<TFraAbfrageText*>(r.Frame(QStringLiteral("T")));
    QPushButton* knopf = r.Dlg.BtnAbbrechen;
    // Event positions are in the button's own coordinates: this is its centre, and (-20, -20)
    // further down lies outside its top left corner.
    const QPointF innen(knopf->width() / 2.0, knopf->height() / 2.0);
    // The press takes the focus (as a real click does) and leaves the field unchecked.
    knopf->setFocus(Qt::MouseFocusReason);
    QMouseEvent press(QEvent::MouseButtonPress, innen, knopf->mapToGlobal(innen), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(knopf, &press);
    EXPECT_EQ(ActiveControlOf(&r.Dlg), knopf);
    const QPointF aussen(-20, -20);
    QMouseEvent release(QEvent::MouseButtonRelease, aussen, knopf->mapToGlobal(aussen), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // A button released outside its area does not click, so the dialog is not cancelled. The focus
    // must then return to the field that was left.
    QCoreApplication::sendEvent(knopf, &release);
    QCoreApplication::processEvents();
    EXPECT_TRUE(r.Dlg.isVisible());
    EXPECT_EQ(ActiveControlOf(&r.Dlg), frame->EdtText);
    // The mandatory field still holds its default, so a check on the way to the button or back
    // would have left a message here.
    EXPECT_TRUE(r.Fehler.isEmpty());
}

TEST_F(AbfrageDlgTest, AQuestionIsShownWholeAndOnlyOneWiderThanTheScreenIsCut)
{
    // On an 800 px screen the column takes what the preview leaves (about 430 px): the first question
    // fits whole, the one wider than the screen is cut.
    const QString frage = QStringLiteral("Name des Kunden, wie er auf dem Etikett erscheinen soll");
    AddVar<TVarAbfrageText>(QStringLiteral("Kunde"))->FAbfrageText = frage;
    QString lang;
    // The phrase has 22 characters, so the loop ends after 28 rounds with 616.
    while (lang.size() < 600)
        lang += QStringLiteral("eine sehr lange Frage ");
    AddVar<TVarAbfrageText>(QStringLiteral("Lang"))->FAbfrageText = lang;
    TAbfrageRunde r;
    ASSERT_TRUE(r.Start());
    EXPECT_EQ(r.Frame(QStringLiteral("Kunde"))->LbAbfragetext->text(), frage);
    // The cut text ends in the ellipsis character. The width is compared including the window
    // frame, since that is what has to fit on the screen.
    EXPECT_TRUE(r.Frame(QStringLiteral("Lang"))->LbAbfragetext->text().endsWith(QChar(0x2026)));
    EXPECT_LE(r.Dlg.frameGeometry().width(), r.Dlg.screen()->availableGeometry().width());
}
