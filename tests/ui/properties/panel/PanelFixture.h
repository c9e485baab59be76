// What the panel tests of single field kinds share: a one-page layout with its field list as the
// program's, the undo manager, the panel docked beside a window with the catalogue's open states,
// one field chosen at a time, and the captions of the groups it shows.
#pragma once

#include "ui/properties/panel/EigenschaftFra.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "ui/properties/panel/EigenschaftenFra.h"

#include "common/StreamBytes.h"
#include "workspace/TestSeitenLayout.h"

#include "foundation/settings/Zentral.h"
#include "workspace/undo/UndoRedoStuff.h"

#include <QHBoxLayout>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <type_traits>

template <class TFelder>
struct TPanelFixture : ::testing::Test {
    // The program's list takes its owner (none here); a test's own list has none to take.
    static TFelder MakeFelder()
    {
        if constexpr (std::is_constructible_v<TFelder, std::nullptr_t>)
            return TFelder(nullptr);
        else
            return TFelder();
    }

    TFelder felder = MakeFelder();
    std::unique_ptr<TSeitenLayout> layout;
    std::unique_ptr<QWidget> owner;
    TFraEigenschaften* host = nullptr;
    TFeldBasis* auswahl = nullptr;

    void SetUp() override
    {
        GlobalFelderHook = [this] { return &felder; };
        CreateGlobalUndoRedo();
        layout = std::make_unique<TSeitenLayout>(1);
        SetAktLayers(layout->Seite(0)->Layers());
        const QByteArray anfang = WrittenBytes([](TWriter* w) { TFieldProps().Write(w); });
        TBytesReader r(anfang);
        FieldProps().Read(r.get(), CurrentFileVersion, CurrentSubVersion);
        owner = std::make_unique<QWidget>();
        auto* zeile = new QHBoxLayout(owner.get());
        auto* dock = new QWidget(owner.get());
        dock->setLayout(new QHBoxLayout);
        zeile->addWidget(dock);
        host = TFraEigenschaften::DockTo(dock);
        TFieldProps& p = FieldProps();
        p.SelCountHook = [this] { return auswahl ? 1 : 0; };
        p.AktFeldHook = [this] { return auswahl; };
        p.CreateGroups(owner.get());
        owner->resize(500, 900);
        owner->show();
        host->Expand();
    }
    void TearDown() override
    {
        FieldProps().FreeFrames();
        FieldProps().SelCountHook = [] { return 0; };
        FieldProps().AktFeldHook = [] { return nullptr; };
        owner.reset();
        SetAktLayers(nullptr);
        felder.ClearList();
        layout.reset();
        FreeGlobalUndoRedo();
        GlobalFelderHook = nullptr;
    }
    // A field of the first label region, Breite × Hoehe tenths of a millimetre, in the list and on the
    // current layer.
    template <class T>
    T* Neu(float X, float Breite, float Hoehe)
    {
        auto* f = new T(layout->GetBereich(0, 0, 0), nullptr, X, 50);
        f->SetWidth(Breite);
        f->SetHeight(Hoehe);
        felder.Add(f);
        layout->Seite(0)->Layers()->AktLayer()->AddFeld(f);
        return f;
    }
    void Waehle(TFeldBasis* F)
    {
        auswahl = F;
        FieldProps().UpdateProps();
    }
    // The captions of the groups shown, top to bottom.
    QStringList Gruppen() const
    {
        QStringList c;
        QWidget* stack = host->Stack();
        for (int32_t i = 0; i < stack->layout()->count(); ++i)
            if (auto* g = dynamic_cast<TFraEigenschaft*>(stack->layout()->itemAt(i)->widget()); g && !g->isHidden())
                c << g->Caption();
        return c;
    }
};
