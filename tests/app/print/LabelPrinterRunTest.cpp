// A print run of one-label layouts to a queue of a real CUPS scheduler (tests/common/PrivateCups.h) with the
// description of the DYMO LabelWriter 450's own driver: a label wider than the printer's head goes upright in
// a size of its range, turned onto it; one that fits nowhere, and content in the strips the printer cannot
// print, are said before the job, naming the printer and the edges, and no job goes when the user declines.
#include "app/print/DruckLauf.h"

#include "common/PrivateCups.h"
#include "document/fields/FeldFlaeche.h"
#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "platform/printing/Printer.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

using privatecups::TPrivateCups;

class LabelPrinterRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        QProcess driver;
        driver.start(QStringLiteral("/usr/lib/cups/driver/dymo"),
                     {QStringLiteral("cat"), QStringLiteral("dymo:0/cups/model/lw450.ppd")});
        driver.waitForFinished(30000);
        const QByteArray ppd = driver.readAllStandardOutput();
        ASSERT_FALSE(ppd.isEmpty()) << "scripts/install-deps brings printer-driver-dymo";
        ASSERT_TRUE(privatecups::WriteText(Dir.filePath(QStringLiteral("lw450.ppd")), QString::fromLatin1(ppd)));
        ASSERT_TRUE(Cups.Running()) << Cups.Log().toStdString();
        ASSERT_EQ(Cups.AddQueue(QStringLiteral("DYMO"), Dir.filePath(QStringLiteral("lw450.ppd"))), QString());
        Cups.Use();
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        RegisterLayoutDienste();
        RegisterSeitenHilfen();
        GlobalFelderHook = [this] { return &Felder; };
        SharedPrinter()->SetPrinterName(QStringLiteral("DYMO"));
        SharedPrinter()->SetScaling(cscMM10);
    }
    void TearDown() override
    {
        SharedPrinter()->SetPrinterName(PdfPrinterName);
        Layout.reset();
        Felder.ClearList();
        GlobalFelderHook = nullptr;
        LayoutDienste = {};
        SeitenHilfen = {};
        DoneEtikettenModul();
    }
    // A layout of one label of Breite × Hoehe (tenths of a millimetre) on a sheet of its size, with an area
    // in the rectangle X, Y, W × H of the label.
    void OneLabel(int32_t Breite, int32_t Hoehe, float X, float Y, float W, float H)
    {
        Blatt.SetBlattFormat(bfFrei);
        Blatt.SetBlattBreite(Breite);
        Blatt.SetBlattHoehe(Hoehe);
        Blatt.Etikett1()->SetBreite(float(Breite));
        Blatt.Etikett1()->SetHoehe(float(Hoehe));
        Blatt.Etikett1()->SetRandLinks(0);
        Blatt.Etikett1()->SetRandOben(0);
        Blatt.Etikett1()->SetSpalten(1);
        Blatt.Etikett1()->SetReihen(1);
        Layout.reset();
        Felder.ClearList();
        Layout = std::make_unique<TTGALayout>();
        Layout->SetEtikettenBlatt(&Blatt);
        Layout->SetEtikett(true);
        auto* flaeche = new TFeldFlaeche(Layout->LayoutEtikett1(), nullptr, X, Y);
        flaeche->SetWidth(W);
        flaeche->SetHeight(H);
        Felder.Add(flaeche);
        static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->AddFeld(flaeche);
    }
    // Prints one label; the lines the run said before the job (the user declines when Drucken is false).
    QStringList Run(bool Drucken)
    {
        QStringList gesagt;
        TDruckLauf lauf(Layout.get(), SharedPrinter());
        lauf.OnDruckbereich = [&](const QStringList& Zeilen) {
            gesagt = Zeilen;
            return Drucken;
        };
        PrintJob(Layout.get(), daGleich, 0, 1, lauf, {});
        return gesagt;
    }

    TPrivateCups Cups;
    QTemporaryDir Dir;
    TEtikettenBlatt Blatt;
    TFelder Felder{nullptr};
    std::unique_ptr<TTGALayout> Layout;
};

} // namespace

TEST_F(LabelPrinterRun, ALabelWiderThanTheHeadGoesTurnedInASizeOfThePrintersRange)
{
    ASSERT_EQ(SharedPrinter()->PrinterName(), QStringLiteral("DYMO"))
        << SharedPrinter()->Printers()->Text().toStdString();
    // 89 × 30 mm: no size the DYMO lists, and 89 mm is more than its 56.9 mm head takes.
    OneLabel(890, 300, 100, 60, 690, 180);
    EXPECT_EQ(Run(true), QStringList()) << "the whole label prints";
    const QString job = Cups.WaitForJob(1);
    ASSERT_FALSE(job.isEmpty()) << Cups.Log().toStdString();
    const QStringList options = Cups.Options(job).split(QLatin1Char(' '));
    EXPECT_TRUE(options.contains(QStringLiteral("PageSize=Custom.30.00x89.00mm"))) << options.join(' ').toStdString();
    EXPECT_TRUE(options.contains(QStringLiteral("media=Custom.30x89mm"))) << options.join(' ').toStdString();
    EXPECT_EQ(SharedPrinter()->SheetWidth(), 890) << "the page as the label stands";
    EXPECT_EQ(SharedPrinter()->SheetHeight(), 300);
}

TEST_F(LabelPrinterRun, WhatThePrinterCannotPrintIsSaidBeforeTheJobByPrinterAndEdge)
{
    struct TCase {
        const char* Name;
        int32_t Breite, Hoehe;
        float X, Y, W, H;
        QStringList Gesagt; // parts of the lines; none: nothing is said
    };
    const TCase cases[] = {
        {"an area over the whole 30252 address label",
         890,
         280,
         0,
         0,
         890,
         280,
         {QStringLiteral("Der Drucker \"DYMO\" druckt das Etikett nicht bis an den Rand: am linken Rand 5,8 mm, am "
                         "oberen Rand 1,0 mm, am rechten Rand 1,5 mm, am unteren Rand 1,5 mm bleiben frei."),
          QStringLiteral("Fläche")}},
        {"an area clear of the edges", 890, 280, 100, 50, 690, 180, {}},
        {"only the first part of the label's length",
         890,
         280,
         20,
         100,
         100,
         80,
         {QStringLiteral("am linken Rand 5,8 mm bleiben frei")}},
        {"a label wider than the head both ways",
         600,
         600,
         100,
         100,
         400,
         400,
         {QStringLiteral("Das Etikett von 60,0 mm × 60,0 mm passt in keine Papiergröße des Druckers \"DYMO\"."),
          QStringLiteral("Im Druck fehlten 3,1 mm seiner Breite und 0,0 mm seiner Höhe.")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        OneLabel(c.Breite, c.Hoehe, c.X, c.Y, c.W, c.H);
        const QString gesagt = Run(false).join(QLatin1Char('\n'));
        if (c.Gesagt.isEmpty()) {
            EXPECT_EQ(gesagt, QString());
        }
        for (const QString& teil : c.Gesagt) {
            EXPECT_TRUE(gesagt.contains(teil)) << gesagt.toStdString();
        }
    }
    // The backend writes the job a moment after the run ended: wait for it, then see that no second came.
    EXPECT_FALSE(Cups.WaitForJob(1).isEmpty()) << "the label that was said nothing of never reached the queue";
    EXPECT_EQ(Cups.Jobs().size(), 1) << "only the label that was said nothing of went to the queue";
}
