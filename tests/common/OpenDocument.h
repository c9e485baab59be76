// A test's open document as the program has it after start-up: every field kind and the program's parts
// registered, a sheet pool in a folder of the test's own, the program's field list, the layout root on a sheet of
// two label kinds 70 × 37 mm, and the layout file that opens and saves it with the messages it shows.
#pragma once

#include "app/ProgramParts.h"
#include "app/layoutfile/LayoutDatei.h"
#include "document/fields/TGA_Felder.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "platform/printing/Printer.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The whole file, empty when it cannot be read.
inline QByteArray FileBytes(const QString& FileName)
{
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OpenDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProgramParts();
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        SharedPrinter()->SetScaling(cscMM10);
        GlobalFelderHook = [this] { return &Felder; };
        Layout = std::make_unique<TTGALayout>();
        Blatt.SetEtikettenTyp(etRechteck2);
        Blatt.Etikett1()->SetBreite(700);
        Blatt.Etikett1()->SetHoehe(370);
        Layout->SetEtikettenBlatt(&Blatt);
        Layout->SetEtikett(true);
        Datei = std::make_unique<TLayoutDatei>(Layout.get(), &Felder);
        Datei->OnMeldung = [this](const QString& Titel, const QStringList& Zeilen) {
            Meldungen << Titel + u'|' + Zeilen.join(u'|');
        };
    }
    void TearDown() override
    {
        Datei.reset();
        Felder.ClearList();
        Layout.reset();
        GlobalFelderHook = nullptr;
        DoneEtikettenModul();
    }

    QTemporaryDir Dir;
    TEtikettenBlatt Blatt;
    TTGAFelder Felder{nullptr};
    std::unique_ptr<TTGALayout> Layout;
    std::unique_ptr<TLayoutDatei> Datei;
    QStringList Meldungen;
};
