// What the writers of the desktop scenarios' layouts share: a layout of one sheet kind whose first
// label page the caller fills, saved by the program's own layout file writer.
#pragma once

#include "app/layoutfile/LayoutDatei.h"
#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenPool.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The label sheet, tenths of a millimetre.
struct TFixtureSheet {
    float Breite = 2100, Hoehe = 2970;
    int32_t Spalten = 1, Reihen = 1;
    float RandLinks = 0, RandOben = 0;
    // A sheet of its own size (a label printer's one label); 0: DIN A4.
    float BlattBreite = 0, BlattHoehe = 0;
    // The printer the layout names; none when empty.
    QString Drucker;
};

using TFixtureFill = std::function<void(TLayoutBereich* Bereich, TLayer* Layer)>;

inline bool WriteFixtureLayout(const QString& FileName, const TFixtureSheet& Sheet, const TFixtureFill& Fill)
{
    TFelder felder(nullptr);
    GlobalFelderHook = [&felder] { return &felder; };
    TEtikettenBlatt blatt;
    blatt.SetEtikettenTyp(etRechteck1);
    TEtikettenInfo* e = blatt.Etikett1();
    e->SetBreite(Sheet.Breite);
    e->SetHoehe(Sheet.Hoehe);
    e->SetRandLinks(Sheet.RandLinks);
    e->SetRandOben(Sheet.RandOben);
    e->SetSpalten(Sheet.Spalten);
    e->SetReihen(Sheet.Reihen);
    if (Sheet.BlattBreite > 0 && Sheet.BlattHoehe > 0) {
        blatt.SetBlattFormat(bfFrei);
        blatt.SetBlattBreite(int32_t(Sheet.BlattBreite));
        blatt.SetBlattHoehe(int32_t(Sheet.BlattHoehe));
    }
    auto layout = std::make_unique<TTGALayout>();
    auto datei = std::make_unique<TLayoutDatei>(layout.get(), &felder);
    datei->OnSaveDialog = [&FileName](const QString&) { return FileName; };
    layout->SetEtikettenBlatt(&blatt);
    layout->SetEtikett(true);
    if (!Sheet.Drucker.isEmpty())
        layout->SetDrucker(Sheet.Drucker);
    Fill(layout->LayoutEtikett1(), static_cast<TLayoutSeite*>(layout->Etikett1())->Layers()->AktLayer());
    const bool ok = datei->SaveLayout(false);
    datei.reset();
    felder.ClearList();
    layout.reset();
    GlobalFelderHook = nullptr;
    return ok;
}
