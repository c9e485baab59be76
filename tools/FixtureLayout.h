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
#include "platform/printing/Printer.h"
#include "ui/properties/FieldKindList.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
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

// The main of a writer of scenario layouts: the program's modules set up as the program sets them up (every
// field kind, so that a file holds the document's parts as the program writes them), the label-sheet files in
// a temporary folder, then Write with the folder named on the command line. 2 for a call without one folder,
// 1 when Write failed.
inline int RunFixtureWriter(int argc, char** argv, const char* Usage, const std::function<bool(const QDir&)>& Write)
{
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "%s\n", Usage);
        return 2;
    }
    QTemporaryDir dir;
    InitEtikettenModul({dir.path(), dir.path(), dir.path(), dir.path()});
    SharedPrinter()->SetScaling(cscMM10);
    RegisterLayoutDienste();
    RegisterSeitenHilfen();
    RegisterFieldKinds();
    const bool ok = Write(QDir(app.arguments().last()));
    DoneEtikettenModul();
    return ok ? 0 : 1;
}
