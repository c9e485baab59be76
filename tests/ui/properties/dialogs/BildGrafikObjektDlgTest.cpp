// The picture, graphic and object field dialogs: the vignette forms and their enabling, the picture
// source asked first for a new picture, the file picker first for an empty graphic, files that are no
// metafile refused with the field left as it was, and the object field's display mode and removal.
#include "ui/properties/dialogs/BildDlg.h"
#include "ui/properties/dialogs/GrafikDlg.h"
#include "ui/properties/dialogs/ObjektDlg.h"

#include "../../controls/edits/EditTestSupport.h"
#include "FieldDialogFixture.h"
#include "common/StreamBytes.h"
#include "platform/gdiplus/ImageTestUtil.h"

#include "document/fields/FeldGrafik.h"
#include "fields/graphic/BilderInfos.h"
#include "fields/graphic/FeldBild.h"
#include "fields/graphic/FeldObjekt.h"
#include "foundation/settings/ExtClipboard.h"
#include "pictures/ui/BildQuelleFrames.h"
#include "platform/vcl/Timer.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/frames/FraBild.h"
#include "ui/properties/frames/FraObjGrafik.h"
#include "ui/properties/frames/FraObjObjekt.h"
#include "workspace/layoutwindow/Preview.h"
#include "foundation/settings/Zentral.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using ImageTestUtil::MakeEmf;
using ImageTestUtil::MakeWmf;

namespace {

// Reads the visibility in page order, so a test can compare the whole row of tabs with one list.
QList<bool> TabsShown(TFeldDialog* Dlg)
{
    QList<bool> shown;
    for (int32_t i = 0; i < Dlg->PageControl1->PageCount(); ++i)
        shown << Dlg->PageControl1->isTabVisible(i);
    return shown;
}

// Enters a value as a person does. The window has to be active for the keys to arrive, SelectAll
// makes the text replace the old value instead of adding to it, and Tab leaves the input, which
// makes the frame report without waiting for its pause.
void Tippe(TCustomInput* Input, const QString& Text)
{
    ShowActive(Input->window());
    Input->SetFocus();
    Input->SelectAll();
    TypeText(Input->Edit(), Text);
    SendKey(Input->Edit(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

} // namespace

TEST(FraBild, VignetteFormsInTheirOrderWithTheChooserNames)
{
    TFraBild frame;
    ASSERT_EQ(frame.CBVerlauf->count(), 29);
    // The sample with the bytes C3 9F, the UTF-8 form of ß, is split into two literals because the
    // e that follows would otherwise be read as another hex digit of the escape.
    const std::pair<int, const char*> stichproben[] = {{0, "vertikal"},           {1, "vertikal (umgekehrt)"},
                                                       {6, "nach au\xC3\x9F" "en"}, {9, " diag. \\ nach innen"},
                                                       {10, "Quadrat mittig"},     {23, "Oval"},
                                                       {24, "konisch"},            {28, "diag. von unten rechts"}};
    for (const auto& [index, text] : stichproben)
        EXPECT_EQ(frame.CBVerlauf->itemText(index), QString::fromUtf8(text)) << index;
    // The value behind each entry has to match VignettenFormen at the same index. The next test
    // relies on this when it looks up a form's position in that table and uses it as the index in
    // the box.
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(TBlendFillType(frame.CBVerlauf->Data(i)), VignettenFormen[size_t(i)]) << i;
    EXPECT_EQ(frame.CBVerlauf->Data(0), intptr_t(bfVert));
    EXPECT_EQ(frame.CBVerlauf->Data(28), intptr_t(bfDiagBR));
}

TEST(FraBild, VignetteControlsFollowTheSwitchModeAndForm)
{
    TBildInfos infos;
    infos.SetVerlauf(bfElliptic);
    TFraBild frame;
    int reports = 0;
    // The counter is attached before SetInfos, so a report sent while the frame is merely being
    // filled would be noticed.
    frame.OnChanged = [&](TObject*) { ++reports; };
    frame.SetInfos(&infos);
    EXPECT_EQ(reports, 0) << "showing reports nothing";
    EXPECT_FALSE(frame.PnVignette->Enabled());

    frame.CBVignette->click();
    EXPECT_TRUE(infos.Vignette());
    EXPECT_TRUE(frame.PnVignette->Enabled());
    EXPECT_FALSE(frame.CBFarbe->Enabled()) << "the colour only for \"Farbe:\"";
    EXPECT_TRUE(frame.GBVerlauf->Enabled()) << "Ellipse has a width";
    frame.RBFarbe->click();
    EXPECT_EQ(infos.VignetteModus(), vmFarbe);
    EXPECT_TRUE(frame.CBFarbe->Enabled());

    // Breite says whether the form has a width to set. Straight, diagonal and conical blends have
    // none, so their group has to go off again after a form that switched it on.
    const struct {
        TBlendFillType Form;
        bool Breite;
    } formen[] = {{bfConic, false}, {bfVert, false}, {bfSquareM, true}, {bfOval, true}, {bfDiagTL, false}};
    for (const auto& f : formen) {
        const auto* it = std::find(VignettenFormen.begin(), VignettenFormen.end(), f.Form);
        frame.CBVerlauf->SetItemIndex(int32_t(it - VignettenFormen.begin()));
        // The handler is called by hand in place of a person's choice. The total at the end also
        // proves that SetItemIndex sends no report of its own.
        frame.CBVerlauf->OnSelect(frame.CBVerlauf);
        EXPECT_EQ(infos.Verlauf(), f.Form);
        EXPECT_EQ(frame.GBVerlauf->Enabled(), f.Breite) << BlendFillNames[f.Form].toStdString();
    }
    // Two clicks, on CBVignette and on RBFarbe, plus five chosen forms make seven reports.
    EXPECT_EQ(reports, 2 + int(std::size(formen)));
}

TEST(FraBild, TypedPercentsAreStoredAtOnceAndReportedOnceAfterThePause)
{
    TBildInfos infos;
    // These values are set before the frame sees the infos, so RBVerlAnders has to come up checked
    // without a click.
    infos.SetVignette(true);
    infos.SetVerlauf(bfRectM);
    infos.SetVerlAnders(true);
    TFraBild frame;
    int reports = 0;
    frame.OnChanged = [&](TObject*) { ++reports; };
    frame.SetInfos(&infos);
    EXPECT_EQ(frame.RBVerlAnders->Checked(), true);

    // A spin step or keystroke stores the value and waits for the pause before reporting.
    frame.IIDeckung->SetValue(35);
    frame.IIDeckung->OnChangeValue(frame.IIDeckung);
    EXPECT_EQ(infos.Deckung(), 35);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(frame.Timer1->Enabled());
    // Tick is called by hand, so the test need not wait for the pause. One tick sends the single
    // report and stops the timer, or the same change would be reported again.
    frame.Timer1->Tick();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(frame.Timer1->Enabled());

    Tippe(frame.IIVerlHorz, QStringLiteral("40"));
    // This percentage is stored as a fraction, 40 becoming 0.4, while Deckung above keeps the
    // whole number 35.
    EXPECT_FLOAT_EQ(infos.VerlHorz(), 0.4f);
    EXPECT_EQ(reports, 2) << "leaving the input reports at once";
}

// Puts a hook in the place of the picture source dialog, so no modal window holds up the test. The
// comma expression counts the call and then answers false, as if no source had been chosen.
struct BildDlgTest : TFieldDialogFixture<TDlgFeldBild> {
    BildDlgTest()
    {
        RegisterFeldBild();
        TFraBild::ChooseSourceHook() = [this](TBildInfos*) { return ++quellen, false; };
    }
    // The hook captures this and lives longer than the fixture, so it has to be removed before the
    // counter it writes to is gone.
    ~BildDlgTest() override { TFraBild::ChooseSourceHook() = nullptr; }
    int quellen = 0;
};

TEST_F(BildDlgTest, ANewPictureAsksForItsSourceFirstAndAFieldWithoutRegionShowsTwoPages)
{
    auto* f = Add(new TFeldBild(layout->GetBereich(0, 0, 0), nullptr, 100, 50));
    f->SetIstNeu(true);
    // The last argument is the wanted page. Page 4 can be shown here because a field within a
    // region has all five pages.
    dlg->Oeffnen(f, nullptr, 4);
    EXPECT_EQ(quellen, 1) << "the picture source dialog before the property dialog";
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    EXPECT_EQ(TabsShown(dlg.get()), QList<bool>({true, true, true, true, true}));
    EXPECT_EQ(dlg->PageControl1->currentIndex(), 4);
    EXPECT_TRUE(dlg->Abschluss(mrYes));

    // Without a region the last page shown gives way to the first.
    TFeldBild ohne(nullptr, nullptr, 0, 0);
    ohne.SetIstNeu(false);
    // With -1 no page is asked for, so the dialog would stay on page 4 from the run before. That
    // page is hidden for this field, and page 0 takes its place.
    dlg->Oeffnen(&ohne, nullptr, -1);
    EXPECT_EQ(quellen, 1) << "only a new field asks";
    EXPECT_EQ(TabsShown(dlg.get()), QList<bool>({true, true, false, false, false}));
    EXPECT_EQ(dlg->PageControl1->currentIndex(), 0);
    // Ends the editing while the local field still exists; the fixture's dialog outlives it.
    dlg->Abschluss(mrNo);
}

// Replaces the two windows that would wait for a person. Error texts are collected in fehler and
// the picker's titles in titel, and the picker answers with gewaehlt, where an empty name means
// cancelled.
struct GrafikDlgTest : TFieldDialogFixture<TDlgFeldGrafik> {
    GrafikDlgTest()
    {
        RegisterFeldGrafik();
        // A metafile left on the clipboard by another test would give an empty field something to
        // paste, and the picker these tests wait for might not come first.
        ExtClipboard()->Clear();
        TFraObjGrafik::ShowErrorHook() = [this](QWidget*, const QString& Text) { fehler << Text; };
        PictureDialogHooks().ChooseGraphicFile = [this](QString&, const QString&, const QString& Title,
                                                        QString& FileName) {
            titel << Title;
            FileName = gewaehlt;
            return !gewaehlt.isEmpty();
        };
    }
    // Both hooks capture this and outlive the fixture, so they are taken out before its lists are
    // destroyed.
    ~GrafikDlgTest() override
    {
        TFraObjGrafik::ShowErrorHook() = nullptr;
        PictureDialogHooks().ChooseGraphicFile = nullptr;
    }
    // Writes the bytes into the fixture's temporary folder and returns the full path. The file is
    // closed, and so completely written, when f goes out of scope on return; the caller can read
    // it straight away.
    QString Datei(const QString& Name, const QByteArray& Bytes)
    {
        QFile f(dir.filePath(Name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return f.fileName();
    }
    // A graphic field with a picture of its own, shown in the dialog; the frame's reports are counted.
    TFeldGrafik* AltesBildGezeigt()
    {
        // The picture goes in as bytes, while name and folder are plain strings that FullName
        // joins to /bilder/alt.emf. The tests can therefore tell whether the picture or the name
        // was touched.
        auto* f = Add(new TFeldGrafik(layout->GetBereich(0, 0, 0), nullptr, 100, 50));
        f->SetGrafik(MakeEmf());
        f->SetDatei(QStringLiteral("alt.emf"));
        f->SetPfad(QStringLiteral("/bilder/"));
        f->SetIstNeu(false);
        dlg->Oeffnen(f, nullptr, 0);
        // Attached after Oeffnen, so whatever opening the dialog reports is not counted.
        dlg->FraObjGrafik->OnGrafikChanged = [this](TObject*) { ++reports; };
        return f;
    }
    QTemporaryDir dir;
    QStringList fehler, titel;
    QString gewaehlt;
    int reports = 0;
};

TEST_F(GrafikDlgTest, AnEmptyGraphicOpensThePickerFirstAndTakesAMetafile)
{
    auto* f = Add(new TFeldGrafik(layout->GetBereich(0, 0, 0), nullptr, 100, 50));
    f->SetIstNeu(true);
    // The answer has to be ready before Oeffnen, because the picker runs inside that call.
    gewaehlt = Datei(QStringLiteral("logo.wmf"), MakeWmf());
    dlg->Oeffnen(f, nullptr, -1);
    EXPECT_EQ(titel, QStringList{QStringLiteral("Grafik auswählen ...")});
    EXPECT_EQ(f->Grafik(), MakeWmf());
    EXPECT_EQ(f->Datei(), QStringLiteral("logo.wmf"));
    EXPECT_EQ(f->Pfad(), dir.path() + u'/');
    // The folder of the chosen file is also remembered in this global, with the same closing slash
    // as in the field.
    EXPECT_EQ(OldGraphicsPath, dir.path() + u'/');
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_TRUE(dlg->Abschluss(mrYes));

    // With a picture the dialog opens straight away; a field outside a region shows pages 0, 1 and 4.
    TFeldGrafik ohne(nullptr, nullptr, 0, 0);
    ohne.SetGrafik(MakeWmf());
    dlg->Oeffnen(&ohne, nullptr, 3);
    // Still the one title from the first field: a graphic that already has its picture must not
    // bring up the picker.
    EXPECT_EQ(titel.size(), 1);
    EXPECT_EQ(TabsShown(dlg.get()), QList<bool>({true, true, false, false, true}));
    // Page 3 was asked for, but it is hidden for a field outside a region, so the dialog falls
    // back to page 0.
    EXPECT_EQ(dlg->PageControl1->currentIndex(), 0);
    dlg->Abschluss(mrNo);
}

TEST_F(GrafikDlgTest, AFileThatIsNoDrawableMetafileLeavesTheFieldAsItWas)
{
    QByteArray kurz = MakeEmf();
    kurz.chop(20);
    QByteArray kaputt = MakeWmf();
    // A placeable metafile starts with 22 bytes of its own, offsets 0 to 21, so byte 22 is the
    // first of the standard header. A type there other than 1 or 2 makes the file invalid although
    // its length is right.
    kaputt[22] = 7; // the header's type
    const std::pair<const char*, QByteArray> faelle[] = {
        {"text.emf", QByteArray("Das ist keine Grafik, sondern Text.\n")},
        {"kurz.emf", kurz},
        {"kaputt.wmf", kaputt},
        {"leer.wmf", QByteArray()},
    };
    TFeldGrafik* f = AltesBildGezeigt();
    for (const auto& [name, bytes] : faelle) {
        // Emptied for each case, so that the size below counts the messages of this file alone.
        fehler.clear();
        EXPECT_FALSE(dlg->FraObjGrafik->LadeDatei(Datei(QString::fromLatin1(name), bytes))) << name;
        ASSERT_EQ(fehler.size(), 1) << name;
        EXPECT_TRUE(fehler[0].contains(QString::fromLatin1(name))) << fehler[0].toStdString();
        // Compares with a newly made metafile, which relies on MakeEmf giving the same bytes on
        // every call.
        EXPECT_EQ(f->Grafik(), MakeEmf()) << name;
        EXPECT_EQ(f->FullName(), QStringLiteral("/bilder/alt.emf")) << name;
    }
    fehler.clear();
    // A file that does not exist has to end like a damaged one: false, one message and no change.
    EXPECT_FALSE(dlg->FraObjGrafik->LadeDatei(dir.filePath(QStringLiteral("fehlt.wmf"))));
    EXPECT_EQ(fehler.size(), 1);
    // After five refused files nothing was reported, so the apply button must still be off.
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    dlg->Abschluss(mrNo);
}

// Files copied in a file manager come as a list: without a metafile among them the paste button stays
// off and pasting anyway does nothing; a picture of another kind named .emf, and a metafile cut short on
// the clipboard itself, are refused in German. The field keeps its picture and names either way, and an
// enhanced metafile on the clipboard is pasted.
TEST_F(GrafikDlgTest, AFileListOnTheClipboardWithoutAMetafileLeavesTheFieldAsItWas)
{
    QImage bild(8, 8, QImage::Format_RGB32);
    bild.fill(Qt::red);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(bild.save(&puffer, "PNG"));
    const QString echtesPng = Datei(QStringLiteral("bild.png"), png);
    const QString text = Datei(QStringLiteral("notiz.txt"), QByteArray("keine Grafik\n"));
    // The same PNG bytes under the name of a metafile: the name gets past the check of the file
    // list, and the contents fail when they are read.
    const QString falschesEmf = Datei(QStringLiteral("bild.emf"), png);
    const auto kopiere = [](const QStringList& Dateien) {
        // The clipboard takes ownership of this object in setMimeData, so it must not be deleted
        // here.
        auto* daten = new QMimeData;
        QList<QUrl> urls;
        for (const QString& d : Dateien)
            urls << QUrl::fromLocalFile(d);
        daten->setUrls(urls);
        QGuiApplication::clipboard()->setMimeData(daten);
        // Lets the notice of the changed clipboard be delivered; the state of the paste button is
        // checked right afterwards.
        QCoreApplication::processEvents();
    };

    TFeldGrafik* f = AltesBildGezeigt();
    // The checks shared by every refusal in this test: same picture, same name, no report, apply
    // button off. It reads f and the counter by reference and so sees their current state.
    const auto unveraendert = [&] {
        EXPECT_EQ(f->Grafik(), MakeEmf());
        EXPECT_EQ(f->FullName(), QStringLiteral("/bilder/alt.emf"));
        EXPECT_EQ(reports, 0);
        EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
    };

    kopiere({echtesPng, text});
    EXPECT_FALSE(dlg->FraObjGrafik->BtnZwischenablage->isEnabled()) << "no metafile among the files";
    // Called directly because the button is off, which shows that the method itself copes with a
    // list that holds no metafile.
    dlg->FraObjGrafik->BtnZwischenablageClick();
    EXPECT_TRUE(fehler.isEmpty());
    unveraendert();

    kopiere({echtesPng, falschesEmf});
    EXPECT_TRUE(dlg->FraObjGrafik->BtnZwischenablage->isEnabled()) << "a file named like a metafile";
    dlg->FraObjGrafik->BtnZwischenablage->click();
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].contains(QStringLiteral("bild.emf"))) << fehler[0].toStdString();
    EXPECT_TRUE(fehler[0].contains(QStringLiteral("keine lesbare Grafik"))) << fehler[0].toStdString();
    unveraendert();

    // A metafile on the clipboard itself, cut short: the clipboard's own German error.
    QByteArray kurz = MakeWmf();
    kurz.chop(20);
    ExtClipboard()->SetBuffer(CF_METAFILEPICT, kurz);
    QCoreApplication::processEvents();
    // The message about bild.emf is still in the list and would make the count two.
    fehler.clear();
    dlg->FraObjGrafik->BtnZwischenablage->click();
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].startsWith(QStringLiteral("Die Zwischenablage enthält keine lesbare Grafik")))
        << fehler[0].toStdString();
    unveraendert();
    dlg->Abschluss(mrNo);

    // An empty field with such a list on the clipboard has nothing to paste: the picker comes first.
    kopiere({echtesPng, text});
    auto* leer = Add(new TFeldGrafik(layout->GetBereich(0, 0, 0), nullptr, 100, 50));
    leer->SetIstNeu(true);
    // gewaehlt is still empty in this test, so the picker is shown once and answers cancelled,
    // which leaves the field without a graphic.
    dlg->Oeffnen(leer, nullptr, -1);
    EXPECT_EQ(titel, QStringList{QStringLiteral("Grafik auswählen ...")});
    EXPECT_FALSE(leer->HasGraphic());
    // An enhanced metafile another program put on the clipboard is one to paste.
    ExtClipboard()->SetBuffer(CF_ENHMETAFILE, MakeEmf());
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->FraObjGrafik->BtnZwischenablage->isEnabled());
    dlg->FraObjGrafik->BtnZwischenablage->click();
    EXPECT_EQ(leer->Grafik(), MakeEmf());
    dlg->Abschluss(mrNo);
    // The clipboard is shared beyond this test, so the metafile must not stay on it.
    ExtClipboard()->Clear();
}

struct ObjektDlgTest : TFieldDialogFixture<TDlgFeldObjekt> {
    ObjektDlgTest() { RegisterFeldObjekt(); }
};

TEST_F(ObjektDlgTest, DisplayModeAndRemovalWorkAndEverythingElseSaysWhyNot)
{
    // The length is passed because the data hold zero bytes, at which the constructor without a
    // length would stop. Four groups of four bytes make 16.
    const QByteArray daten("BDOC\1\0\0\0\4\0\0\0abcd", 16);
    auto* f = Add(new TFeldObjekt(layout->GetBereich(0, 0, 0), nullptr, 100, 50));
    f->SetObjekt(daten);
    f->SetIstNeu(false);
    dlg->Vorbereiten(f, nullptr, -1);
    TFraObjObjekt* fra = dlg->FraObjObjekt;
    for (TImgButton* b : {fra->BtnBearbeiten, fra->BtnDatei, fra->BtnZwischenablage})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(fra->LbHinweis->text(), QStringLiteral("Eingebettete Objekte werden unter Linux nicht unterstützt."));
    EXPECT_TRUE(fra->BtnLoeschen->isEnabled());
    EXPECT_FALSE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());

    // The click changes the field itself and not a copy, as the next check shows. That is why
    // discarding further down has real work to do.
    fra->RBStretch->click();
    EXPECT_TRUE(f->Stretch());
    EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled()) << "a display mode change can be applied";
    fra->BtnLoeschen->click();
    EXPECT_FALSE(f->HasObjekt());
    EXPECT_FALSE(fra->BtnLoeschen->isEnabled());

    // Discarding gives the field its object and mode back.
    dlg->Abschluss(mrNo);
    // Object and mode both have to return after mrNo, byte for byte, and a discarded edit must
    // leave no undo step behind.
    EXPECT_EQ(f->Objekt(), daten);
    EXPECT_FALSE(f->Stretch());
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);

    // Taken over, the removal is one undo step.
    dlg->Vorbereiten(f, nullptr, -1);
    fra->BtnLoeschen->click();
    EXPECT_TRUE(dlg->Abschluss(mrYes));
    EXPECT_FALSE(f->HasObjekt());
    // Removing the object and taking it over counts as one step; the discarded round before added
    // none.
    EXPECT_EQ(GlobalUndoRedo->UndoCount(), 1);
}

// A display-mode change is a change like any frame's: with the automatic preview the layout window repaints,
// without it only the buttons follow.
TEST_F(ObjektDlgTest, DisplayModeChangeRepaintsTheLayoutWindowWithTheAutomaticPreview)
{
    // The setting is global, so its old value is kept and put back after the loop for the tests
    // that follow.
    const bool vorher = DlgAutoUpdate;
    auto* f = Add(new TFeldObjekt(layout->GetBereich(0, 0, 0), nullptr, 100, 50));
    f->SetIstNeu(false);
    TPreview vorschau;
    for (bool automatisch : {true, false}) {
        DlgAutoUpdate = automatisch;
        dlg->Vorbereiten(f, &vorschau, -1);
        // Read after Vorbereiten, so repaints caused by opening do not count. The click that
        // follows picks the mode the field does not have, since choosing the current one would
        // change nothing.
        const uint64_t anfang = vorschau.InvalidateCount();
        (f->Stretch() ? dlg->FraObjObjekt->RBScale : dlg->FraObjObjekt->RBStretch)->click();
        EXPECT_EQ(vorschau.InvalidateCount() > anfang, automatisch);
        EXPECT_TRUE(dlg->FraDlgButtons->BtnZuweisen->isEnabled());
        // Discarding gives the field its old mode back, so the second round starts from the same
        // state as the first.
        dlg->Abschluss(mrNo);
    }
    DlgAutoUpdate = vorher;
}
