// What the field dialog tests share: a one-page layout with its field list as the program's, the
// undo manager, and the dialog under test made afresh for each test.
#pragma once

#include "workspace/TestSeitenLayout.h"

#include "document/fields/TGA_Felder.h"
#include "foundation/settings/Zentral.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/properties/dialogs/DlgButtons.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// The ways a field dialog is closed: its two buttons and the close box.
enum class TDlgSchluss { Uebernehmen, Verwerfen, Schliessfeld };
inline const char* DlgSchlussName(TDlgSchluss Weg)
{
    return Weg == TDlgSchluss::Uebernehmen ? "Übernehmen" : Weg == TDlgSchluss::Verwerfen ? "Verwerfen" : "close box";
}

template <class TDialog>
struct TFieldDialogFixture : ::testing::Test {
    TTGAFelder felder{nullptr};
    std::unique_ptr<TSeitenLayout> layout;
    std::unique_ptr<TDialog> dlg;

    void SetUp() override
    {
        GlobalFelderHook = [this] { return &felder; };
        CreateGlobalUndoRedo();
        layout = std::make_unique<TSeitenLayout>(1);
        SetAktLayers(layout->Seite(0)->Layers());
        LayoutModified = false;
        dlg = std::make_unique<TDialog>();
    }
    void TearDown() override
    {
        dlg.reset();
        SetAktLayers(nullptr);
        felder.ClearList();
        layout.reset();
        FreeGlobalUndoRedo();
        GlobalFelderHook = nullptr;
    }
    // Puts a field made by the test into the list and onto the current layer.
    template <class TFeld>
    TFeld* Add(TFeld* Feld)
    {
        felder.Add(Feld);
        layout->Seite(0)->Layers()->AktLayer()->AddFeld(Feld);
        return Feld;
    }
    // Closes the shown dialog in one of its ways; the close box's question about unapplied changes
    // is answered "Ja".
    void Schliesse(TDlgSchluss Weg)
    {
        switch (Weg) {
        case TDlgSchluss::Uebernehmen: dlg->FraDlgButtons->BtnUebernehmen->click(); break;
        case TDlgSchluss::Verwerfen: dlg->FraDlgButtons->BtnVerwerfen->click(); break;
        case TDlgSchluss::Schliessfeld:
            QTimer::singleShot(0, [] {
                if (auto* frage = dynamic_cast<TExtDlgWindow*>(QApplication::activeModalWidget()))
                    for (TImgButton* b : frage->findChildren<TImgButton*>())
                        if (b->Caption().remove(u'&') == QStringLiteral("Ja"))
                            b->click();
            });
            dlg->close();
            break;
        }
    }
};
