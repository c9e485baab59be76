#include "fields/table/ui/FraTabGitterlinien.h"
#include "fields/table/ui/FraTabInhalte.h"
#include "fields/table/ui/FraTabSpalten.h"

#include "ui/controls/edits/EditTestSupport.h"
#include "workspace/dialogs/DialogTestSupport.h"

#include "fields/table/TGA_FeldTabelle.h"
#include "foundation/styles/FontInfo.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/KalPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers the next message box with the button of that caption; Text gets its title and lines.
void FrameAntworte(const QString& Knopf, QString* Text)
{
    QTimer::singleShot(0, [Knopf, Text] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (Text) {
            *Text = w->windowTitle();
            if (auto* dlg = dynamic_cast<TExtDlgWindow*>(w))
                *Text += QLatin1Char('|') + dlg->InfoText();
        }
        for (TImgButton* b : w->findChildren<TImgButton*>())
            if (b->Caption().remove(u'&') == Knopf) {
                b->click();
                return;
            }
    });
}

// A table of three columns (Artikel, Preis, Menge) and three rows.
std::unique_ptr<TTGA_FeldTabelle> TabMitDreiSpalten()
{
    auto t = std::make_unique<TTGA_FeldTabelle>(nullptr, nullptr, 0.0f, 0.0f);
    t->AddSpalte();
    t->AddSpalte();
    const char* titel[] = {"Artikel", "Preis", "Menge"};
    for (int32_t c = 0; c < 3; ++c)
        t->GetSpalte(c)->SetTitel(QString::fromLatin1(titel[c]));
    t->SetInhalte(3, {{"a1", "a2", "a3"}, {"p1", "p2", "p3"}, {"m1", "m2", "m3"}});
    return t;
}

QStringList SpaltenText(const TFeldTabelle* T, int32_t C)
{
    QStringList s;
    for (int32_t z = 0; z < T->AnzZeilen(); ++z)
        s << T->Inhalt(C, z);
    return s;
}

} // namespace

TEST(TableFrames, GridLineWidthIsStoredInTenths)
{
    auto t = TabMitDreiSpalten();
    t->HorzAussen()->tliZeige = false;
    QWidget form;
    auto* fra = new TFraTabGitterlinien(&form);
    fra->SetInfos(t.get());
    EXPECT_FALSE(fra->Linien[0].Panel->Enabled());
    ShowActive(&form);
    fra->Linien[0].CBZeige->click();
    EXPECT_TRUE(t->HorzAussen()->tliZeige);
    EXPECT_TRUE(fra->Linien[0].Panel->Enabled());
    Eingeben(fra->Linien[0].FIDicke, QStringLiteral("1,5"));
    EXPECT_FLOAT_EQ(t->HorzAussen()->tliDicke, 15.0f);
}

TEST(TableFrames, RemovingAColumnAsksWithItsNumberAndTitle)
{
    auto t = TabMitDreiSpalten();
    TFraTabSpalten fra;
    fra.SetInfos(t.get());
    fra.ShowSpalte(1);
    QString frage;
    FrameAntworte(QStringLiteral("Nein"), &frage);
    fra.RemoveClick();
    EXPECT_TRUE(frage.startsWith(QStringLiteral("Spalte löschen?"))) << frage.toStdString();
    EXPECT_TRUE(frage.contains(QStringLiteral("Soll die Spalte 2 (Preis) "))) << frage.toStdString();
    EXPECT_TRUE(frage.contains(QStringLiteral("wirklich gelöscht werden?")));
    EXPECT_EQ(t->SpAnzahl(), 3);
    EXPECT_FALSE(fra.SpChanged());

    FrameAntworte(QStringLiteral("Ja"), nullptr);
    fra.RemoveClick();
    EXPECT_EQ(t->SpAnzahl(), 2);
    EXPECT_EQ(t->GetSpalte(1)->Titel(), QStringLiteral("Menge"));
    EXPECT_TRUE(fra.SpChanged());

    // Down to one column: the remove button goes off.
    FrameAntworte(QStringLiteral("Ja"), nullptr);
    fra.RemoveClick();
    EXPECT_EQ(t->SpAnzahl(), 1);
    EXPECT_FALSE(fra.BtnSpEntfernen->isEnabled());
}

TEST(TableFrames, MovingAColumnTakesItsTextsAlong)
{
    auto t = TabMitDreiSpalten();
    TFraTabSpalten spalten;
    TFraTabInhalte inhalte;
    spalten.SetInfos(t.get());
    inhalte.SetInfos(t.get());
    spalten.ColumnMoved(2, 0);
    EXPECT_EQ(t->GetSpalte(0)->Titel(), QStringLiteral("Menge"));
    EXPECT_EQ(SpaltenText(t.get(), 0), QStringList({"m1", "m2", "m3"}));
    EXPECT_EQ(spalten.SpIndex(), 0);
    EXPECT_TRUE(spalten.SpChanged());
    inhalte.UpdateDGInhalte();
    EXPECT_EQ(inhalte.SGInhalte->horizontalHeaderItem(0)->text(), QStringLiteral("Menge"));
    EXPECT_EQ(inhalte.SGInhalte->item(1, 0)->text(), QStringLiteral("m2"));
}

TEST(TableFrames, NamedColourIsOpaqueAndAnOtherColourGetsAnEntryOfItsOwn)
{
    auto t = TabMitDreiSpalten();
    TFraTabSpalten fra;
    fra.SetInfos(t.get());
    const int32_t rot = fra.Inh.CoBFarbe->FindExact(QStringLiteral("Rot"));
    ASSERT_GE(rot, 0);
    fra.Inh.CoBFarbe->SetItemIndex(rot);
    fra.Inh.CoBFarbe->OnSelect(fra.Inh.CoBFarbe);
    EXPECT_EQ(t->GetSpalte(0)->InhFont()->Color(), 0xFFFF0000u);
    fra.ShowSpalte(1);
    fra.ShowSpalte(0);
    EXPECT_EQ(fra.Inh.CoBFarbe->Text(), QStringLiteral("Rot"));

    const int32_t anzahl = fra.Inh.CoBFarbe->count();
    t->GetSpalte(0)->InhFont()->SetColor(0xFF123456);
    fra.ShowSpalte(0);
    EXPECT_EQ(fra.Inh.CoBFarbe->count(), anzahl + 1);
    EXPECT_EQ(fra.Inh.CoBFarbe->ItemIndex(), anzahl - 1);
    EXPECT_EQ(fra.Inh.CoBFarbe->Items()->Get(anzahl), QStringLiteral("Weitere Farben ..."));
}

TEST(TableFrames, RowsAreInsertedAtTheCurrentRowAndAppended)
{
    auto t = TabMitDreiSpalten();
    TFraTabInhalte fra;
    fra.SetInfos(t.get());
    int meldungen = 0;
    fra.OnChanged = [&meldungen](TObject*) { ++meldungen; };
    fra.SGInhalte->setCurrentCell(1, 0);
    fra.InsertRowClick();
    EXPECT_EQ(t->AnzZeilen(), 4);
    EXPECT_EQ(SpaltenText(t.get(), 0), QStringList({"a1", "", "a2", "a3"}));
    EXPECT_EQ(SpaltenText(t.get(), 2), QStringList({"m1", "", "m2", "m3"}));
    fra.AddRowClick();
    EXPECT_EQ(SpaltenText(t.get(), 1), QStringList({"p1", "", "p2", "p3", ""}));
    EXPECT_EQ(meldungen, 2);

    // A table without rows: the grid is off, nothing to remove.
    auto leer = std::make_unique<TTGA_FeldTabelle>(nullptr, nullptr, 0.0f, 0.0f);
    fra.SetInfos(leer.get());
    EXPECT_FALSE(fra.SGInhalte->isEnabled());
    EXPECT_FALSE(fra.BtnZeEntfernen->isEnabled());
}

TEST(TableFrames, TypedCellReachesTheTableAfterThePauseOrWhenTheGridIsLeft)
{
    auto t = TabMitDreiSpalten();
    QWidget form;
    auto* fra = new TFraTabInhalte(&form);
    auto* weiter = new QPushButton(&form);
    fra->SetInfos(t.get());
    ShowActive(&form);

    fra->SGInhalte->setFocus();
    fra->SGInhalte->item(0, 0)->setText(QStringLiteral("Birne"));
    EXPECT_TRUE(fra->Pending());
    EXPECT_EQ(t->Inhalt(0, 0), QStringLiteral("a1"));
    weiter->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fra->Pending());
    EXPECT_EQ(t->Inhalt(0, 0), QStringLiteral("Birne"));

    fra->SGInhalte->item(1, 1)->setText(QStringLiteral("9,99"));
    EXPECT_EQ(fra->Timer1.interval(), 500);
    QElapsedTimer uhr;
    uhr.start();
    while (fra->Pending() && uhr.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(t->Inhalt(1, 1), QStringLiteral("9,99"));
}
