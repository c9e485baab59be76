// What the field dialog tests share: a one-page layout with its field list as the program's, the
// undo manager, and the dialog under test made afresh for each test.
#pragma once

#include "workspace/TestSeitenLayout.h"

#include "document/fields/TGA_Felder.h"
#include "foundation/settings/Zentral.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <gtest/gtest.h>

#include <memory>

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
};
