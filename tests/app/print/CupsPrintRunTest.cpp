// A print run to a queue of a real CUPS scheduler (tests/common/PrivateCups.h) that fails part-way: a label
// that cannot be drawn, the queue deleted while the labels are drawn. The run ends with its message, the
// program stays whole (the sanitizer tree runs this too), and the print service never gets a job.
#include "app/print/DruckLauf.h"

#include "common/PrivateCups.h"
#include "document/fields/Felder.h"
#include "document/layout/LayoutSeite.h"
#include "document/sheets/EtikettenBlatt.h"
#include "document/sheets/EtikettenPool.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using privatecups::TPrivateCups;

class CupsPrintRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Cups.Running()) << Cups.Log().toStdString();
        ASSERT_EQ(Cups.AddQueue(QStringLiteral("Etiketten")), QString());
        Cups.Use();
        InitEtikettenModul({Dir.path(), Dir.path(), Dir.path(), Dir.path()});
        RegisterLayoutDienste();
        RegisterSeitenHilfen();
        GlobalFelderHook = [this] { return &Felder; };
        Blatt.Etikett1()->SetSpalten(2);
        Blatt.Etikett1()->SetReihen(2);
        Layout = std::make_unique<TTGALayout>();
        Layout->SetLetzteReihe(false);
        Layout->SetEtikettenBlatt(&Blatt);
        Layout->SetEtikett(true);
        SharedPrinter()->SetPrinterName(QStringLiteral("Etiketten"));
        SharedPrinter()->SetScaling(cscMM10);
    }
    void TearDown() override
    {
        SharedPrinter()->SetPrinterName(PdfPrinterName);
        Layout.reset();
        GlobalFelderHook = nullptr;
        LayoutDienste = {};
        SeitenHilfen = {};
        DoneEtikettenModul();
    }
    // Prints 8 labels (two sheets); Label runs at each label drawn with its number. The run's error.
    QString Run(const std::function<void(int)>& Label)
    {
        int gezeichnet = 0;
        TDruckLauf lauf(Layout.get(), SharedPrinter());
        lauf.OnDrawEtikett = [&](TMyGraphics*, TLayoutBereich*, const TEtikettenInfo*, int32_t, int32_t,
                                 const TGPRectF&, const TGPRectF&) { Label(++gezeichnet); };
        try {
            PrintJob(Layout.get(), daGleich, 0, 8, lauf, {});
        } catch (const EPrinter& e) {
            return e.Message();
        }
        return {};
    }

    TPrivateCups Cups;
    QTemporaryDir Dir;
    TEtikettenBlatt Blatt;
    TFelder Felder{nullptr};
    std::unique_ptr<TTGALayout> Layout;
};

} // namespace

TEST_F(CupsPrintRun, AFailurePartWayEndsTheRunWithItsMessageAndSendsNoJob)
{
    ASSERT_EQ(SharedPrinter()->PrinterName(), QStringLiteral("Etiketten")) << SharedPrinter()->Printers()->Text().toStdString();
    EXPECT_EQ(Run([](int Label) {
                  if (Label == 5)
                      throw EPrinter(QStringLiteral("Seite lässt sich nicht zeichnen"));
              }),
              QStringLiteral("Seite lässt sich nicht zeichnen"));
    EXPECT_FALSE(SharedPrinter()->Printing());
    EXPECT_EQ(Run([this](int Label) {
                  if (Label == 3) {
                      EXPECT_EQ(Cups.Run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QStringLiteral("Etiketten")}),
                                QString());
                  }
              }),
              QStringLiteral("Den Drucker \"Etiketten\" gibt es beim Druckdienst nicht mehr. Der Auftrag wurde nicht "
                             "gedruckt; wählen Sie unter \"Drucker einrichten\" einen anderen Drucker."));
    EXPECT_FALSE(SharedPrinter()->Printing());
    EXPECT_EQ(Cups.AllJobs(), QString()) << "the print service never got a job";
    EXPECT_EQ(Cups.Jobs(), QStringList());
}
