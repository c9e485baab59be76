// A whole layout that goes while one of its fields is current: every route by which the program replaces or
// closes the layout, with a field of each kind (a group, several fields) selected, shown in the panel and the
// object overview, copied, in an undo step, in a zoom round and in a queued refresh of the overview's rows.
#include "app/mainwindow/FrmMain.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "ModalAnswerer.h"

#include "document/fields/FeldGruppe.h"
#include "document/fields/FieldKinds.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "fields/text/FeldText.h"
#include "foundation/settings/ProgOptionen.h"
#include "foundation/settings/Zentral.h"
#include "ui/properties/FieldKindList.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "ui/properties/panel/EigenschaftenFra.h"
#include "ui/properties/tools/FeldInspektor.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"
#include "workspace/dialogs/LayerFrame.h"
#include "workspace/dialogs/TGA_LayoutBlattDlg.h"
#include "workspace/edit/TGA_EditStuff.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct TRoute {
    const char* Name;
    // True when a layout of its own stands afterwards: the one opened, or a new one on a sheet.
    bool NeuesLayout;
};

class LayoutGoesTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        RegisterFieldKinds();
        RegisterSeitenHilfen();
        RegisterLayoutDienste();
    }
    void SetUp() override
    {
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        CreateGlobalUndoRedo();
        Options.ReadOptions(Dir.path() + QStringLiteral("/TGA.opt"));
        GlobalOptionen = &Options;
        // DIN A4 with 3 × 8 labels of 70 × 37 mm, as the assistant makes it.
        Blatt = new TEtikettenBlatt();
        Blatt->Etikett1()->SetSpalten(3);
        Blatt->Etikett1()->SetReihen(8);
        Blatt->Etikett1()->SetBreite(700);
        Blatt->Etikett1()->SetHoehe(370);
        EtikettenPool()->AddEtikett(Blatt, false);
        Form = std::make_unique<TFrmMain>();
        Form->Layout()->SetEtikettenBlatt(Blatt);
        Form->SelectLabelRegion();
        Form->MakeObjectOverview();
        Form->Commands()->UpdateDocumentActions();
        Form->resize(1600, 1000);
        Form->show();
        TFraEigenschaften::Instance()->Expand();
        QApplication::processEvents();
        // The layout every route opens: one text field.
        Ziel = Dir.filePath(QStringLiteral("ziel.tgl"));
        Basis = Dir.filePath(QStringLiteral("basis.tgl"));
        NeuerText(QStringLiteral("Ziel"));
        Speichern(Ziel);
        // The layout each case starts from: the sheet without fields.
        Form->Felder()->ClearList();
        Form->Layout()->Clear();
        Form->SelectLabelRegion();
        Speichern(Basis);
    }
    void TearDown() override
    {
        LayoutModified = false;
        Form.reset();
        GlobalOptionen = nullptr;
        FreeGlobalUndoRedo();
        DoneEtikettenModul();
    }
    void Speichern(const QString& Pfad)
    {
        Form->LayoutDatei()->OnSaveDialog = [Pfad](const QString&) { return Pfad; };
        ASSERT_TRUE(Form->LayoutDatei()->SaveLayout(true));
    }
    TTGAEditHelper* Helper() { return GlobalTGAEditHelper(); }
    TAction* Ac(const char* Name) { return Form->Actions()->Find(QString::fromLatin1(Name)); }
    TFeldBasis* Neu(TFeldBasis* Feld, int32_t Platz)
    {
        Feld->SetPosX(float(40 + Platz % 2 * 320));
        Feld->SetPosY(float(30 + Platz / 2 % 2 * 160));
        Feld->SetWidth(300);
        Feld->SetHeight(140);
        Feld->SetIstNeu(false);
        AktLayer()->AddFeld(Feld);
        Feld->RecalcRects();
        return Feld;
    }
    TFeldBasis* NeuerText(const QString& Text, int32_t Platz = 0)
    {
        auto* feld = new TFeldText(AktBereich, Form->LayoutWindow()->Preview(), 0, 0);
        feld->SetText(Text);
        return Neu(feld, Platz);
    }
    bool InListe(const TFeldBasis* Feld) const
    {
        for (int32_t i = 0; i < Form->Felder()->Count(); ++i)
            if (Form->Felder()->GetItems(i) == Feld)
                return true;
        return false;
    }
    // The fields of the overview's tree.
    std::vector<TFeldBasis*> Knoten() const
    {
        std::vector<TFeldBasis*> felder;
        QTreeWidget* baum = Form->Inspektor()->TVFelder;
        for (int i = 0; i < baum->topLevelItemCount(); ++i)
            for (int j = 0; j < baum->topLevelItem(i)->childCount(); ++j)
                if (auto* knoten = dynamic_cast<TTreeNode*>(baum->topLevelItem(i)->child(j)); knoten && knoten->Data())
                    felder.push_back(knoten->Data());
        return felder;
    }

    // Everything that may hold the selection takes it: the panel, the overview, the status line, the copy
    // buffer, an undo step, a zoom round and the overview's refresh that waits for the loop.
    void Waehle(const std::vector<TFeldBasis*>& Felder)
    {
        GlobalUndoRedo->AddUndoNew(QStringLiteral("neu"), Felder, true);
        Form->Inspektor()->Sync();
        bool erstes = true;
        for (TFeldBasis* feld : Felder) {
            Helper()->AddSelBuffer(feld, erstes);
            erstes = false;
        }
        AktFeld = Felder.front();
        Form->Commands()->CheckItems();
        QApplication::processEvents();
        Helper()->EditCopy();
        ZoomThread().ZoomChanged(2, 2);
        LayerFrameHooks.PostMainMessage(0x87D3);
    }

    void Geh(const TRoute& Route)
    {
        const std::string name = Route.Name;
        if (name == "Datei → Neu") {
            TModalAnswerer antwort([this](QWidget* w) {
                if (auto* dlg = dynamic_cast<TDlgLayoutBlatt*>(w)) {
                    dlg->SetEtiBlatt(Blatt);
                    dlg->BtnUebernehmen->click();
                } else if (auto* frage = qobject_cast<QInputDialog*>(w)) {
                    frage->reject(); // "Nein": not among the favourites
                } else {
                    AnswerMessage(w, QStringLiteral("Im Moment nicht"));
                }
            });
            Form->AcDateiNeuExecute();
        } else if (name == "Datei → Öffnen") {
            Form->LayoutDatei()->OnOpenDialog = [this] { return Ziel; };
            Form->AcDateiOeffnenExecute();
        } else if (name == "zuletzt geöffnet") {
            Options.HistoryAdd(Ziel);
            Options.HistoryAdd(Basis);
            Form->RefreshHistoryMenu();
            QAction* eintrag = nullptr;
            for (QAction* a : Form->HistoryMenu()->actions())
                if (a->text().contains(QStringLiteral("ziel")))
                    eintrag = a;
            ASSERT_NE(eintrag, nullptr);
            eintrag->trigger();
        } else if (name == "-file=") {
            ASSERT_TRUE(Form->OpenStartFile(Ziel));
        } else if (name == "Schließen") {
            Form->close();
            EXPECT_FALSE(Form->isVisible());
            Form->show();
        }
    }

    QTemporaryDir Dir;
    TProgOptionen Options;
    TEtikettenBlatt* Blatt = nullptr;
    std::unique_ptr<TFrmMain> Form;
    QString Ziel, Basis;
};

// What is selected when the layout goes: one field of every kind, a group, several fields.
struct TAuswahl {
    QString Name;
    std::function<std::vector<TFeldBasis*>(LayoutGoesTest&)> Mache;
};

TEST_F(LayoutGoesTest, EveryHolderLetsGoOfTheFieldsOfALayoutThatGoes)
{
    std::vector<TAuswahl> auswahlen;
    for (const TFieldKind* kind : FieldKinds())
        if (kind && kind->Type != ftGruppe && kind->Klasse.Create)
            auswahlen.push_back({QString::fromUtf8(FeldTypInfo(kind->Type).Name), [kind](LayoutGoesTest& t) {
                                     return std::vector<TFeldBasis*>{t.Neu(
                                         kind->Klasse.Create(AktBereich, t.Form->LayoutWindow()->Preview(), 0, 0), 1)};
                                 }});
    ASSERT_GE(auswahlen.size(), 20u);
    auswahlen.push_back({QStringLiteral("Gruppe"), [](LayoutGoesTest& t) {
                             TFeldBasis* a = t.NeuerText(QStringLiteral("Eins"), 1);
                             TFeldBasis* b = t.NeuerText(QStringLiteral("Zwei"), 2);
                             return std::vector<TFeldBasis*>{new TFeldGruppe(std::vector<TFeldBasis*>{a, b})};
                         }});
    auswahlen.push_back({QStringLiteral("mehrere"), [](LayoutGoesTest& t) {
                             return std::vector<TFeldBasis*>{t.NeuerText(QStringLiteral("Eins"), 1),
                                                             t.NeuerText(QStringLiteral("Zwei"), 2)};
                         }});

    const TRoute routen[] = {{"Datei → Neu", true}, {"Datei → Öffnen", true}, {"zuletzt geöffnet", true},
                             {"-file=", true}, {"Schließen", false}};
    TFraEigenschaften* panel = TFraEigenschaften::Instance();
    int32_t imPanel = 0, imBaum = 0;
    for (const TRoute& route : routen)
        for (const TAuswahl& auswahl : auswahlen) {
            SCOPED_TRACE(std::string(route.Name) + " with " + auswahl.Name.toStdString());
            ASSERT_TRUE(Form->LayoutDatei()->LoadLayout(Basis));
            const std::vector<TFeldBasis*> felder = auswahl.Mache(*this);
            Waehle(felder);
            const std::vector<TFeldBasis*> knoten = Knoten();
            // The notes field has no node in the overview.
            if (std::ranges::find(knoten, felder.front()) != knoten.end())
                ++imBaum;
            // A field the panel has no page for (the collective field of old layouts) leaves it empty.
            if (felder.size() == 1 && panel->Feld()) {
                ASSERT_EQ(panel->Feld(), felder.front());
                ASSERT_EQ(FieldProps().AktFeldProps(), felder.front());
                ++imPanel;
            }

            LayoutModified = false;
            Geh(route);
            QApplication::processEvents();

            EXPECT_EQ(AktFeld, nullptr);
            EXPECT_EQ(Helper()->SelCount(), 0);
            EXPECT_EQ(FieldProps().AktFeldProps(), nullptr);
            EXPECT_EQ(panel->Feld(), nullptr);
            EXPECT_EQ(panel->TxtFeldtyp->text(), QStringLiteral("(Kein Objekt ausgewählt)"));
            EXPECT_TRUE(Form->Commands()->InfoText("Art").isEmpty());
            EXPECT_FALSE(Ac("AcEditCut")->Enabled());
            // No undo step reaches back into the layout that went.
            EXPECT_EQ(GlobalUndoRedo->UndoCount(), 0);
            auto* undo = Form->findChild<QAction*>(QStringLiteral("AcEditUndo"));
            ASSERT_NE(undo, nullptr);
            EXPECT_FALSE(undo->isEnabled());
            undo->trigger();
            EXPECT_EQ(ZoomThread().QueueCount(), 0);
            EXPECT_FALSE(ZoomThread().TimerRunning());
            // The overview shows the fields of the layout that stands, and nothing else.
            Form->Inspektor()->Sync();
            QApplication::processEvents();
            for (TFeldBasis* feld : Knoten())
                EXPECT_TRUE(InListe(feld));
            if (route.NeuesLayout && std::string(route.Name) != "Datei → Neu") {
                ASSERT_EQ(Form->Felder()->Count(), 1);
                EXPECT_EQ(Knoten(), std::vector<TFeldBasis*>{Form->Felder()->GetItems(0)});
            } else if (route.NeuesLayout) {
                EXPECT_EQ(Form->Felder()->Count(), 0);
                EXPECT_TRUE(Knoten().empty());
            }
            // The panel paints and asks its groups again without the field.
            EXPECT_FALSE(panel->grab().isNull());
            FieldProps().UpdateProps();
            Form->LayoutWindow()->grab();
            EXPECT_EQ(panel->Feld(), nullptr);
            // A copied field outlives its layout and pastes into the one that stands; a copied group's members
            // were fields of the layout that went.
            const int32_t vorher = Form->Felder()->Count(), kopien = Helper()->CopyCount();
            Ac("AcEditPaste")->Execute();
            QApplication::processEvents();
            if (auswahl.Name == QStringLiteral("Gruppe")) {
                EXPECT_EQ(kopien, 0);
                EXPECT_EQ(Form->Felder()->Count(), vorher);
            } else {
                EXPECT_EQ(Form->Felder()->Count(), vorher + kopien);
                for (int32_t i = 0; i < Helper()->SelCount(); ++i) {
                    EXPECT_EQ(Helper()->GetSelItem(i)->Bereich(), AktBereich);
                    EXPECT_EQ(Helper()->GetSelItem(i)->Layer(), AktLayer());
                }
                Form->LayoutWindow()->grab();
            }
            Helper()->ClearSelBuffer();
            LayoutModified = false;
        }
    EXPECT_GE(imPanel, int32_t(std::size(routen)) * 18) << "fields the panel showed when their layout went";
    EXPECT_GE(imBaum, int32_t(std::size(routen)) * 18) << "fields the overview showed when their layout went";
}

} // namespace
