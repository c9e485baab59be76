// Layouts whose variables once crashed or aborted the program: a chain of expression variables each naming the
// next (a stack overflow while the file was read), a prompted counter of 2,147,483,647 positions (the prompt
// before printing built an edit mask of that many characters) and a counter placeholder whose offset takes it out
// of the 64-bit range. Each is opened as the program opens a file, its first label painted at screen and printer
// resolution; the families are written with the program's own writers.
#include "app/print/DruckLauf.h"
#include "common/Fixtures.h"
#include "common/GzipFixture.h"
#include "common/OpenDocument.h"
#include "common/PaintedLabel.h"
#include "foundation/stream/ValueStream.h"
#include "platform/printing/Printer.h"
#include "platform/rtl/Streams.h"
#include "ui/controls/edits/MyExtMaskEdit.h"
#include "variables/AutoText.h"
#include "variables/VarZaehler.h"
#include "variables/Variablen.h"
#include "variables/ui/AbfrageDlg.h"
#include "variables/ui/AbfrageFrames.h"

#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString Hostile(const char* Name) { return FixturePath(QStringLiteral("hostile/") + QLatin1String(Name)); }

class HostileVariablesTest : public OpenDocumentTest {
protected:
    void SetUp() override
    {
        OpenDocumentTest::SetUp();
        Variablen().Clear();
        Datei->OnSaveDialog = [this](const QString&) { return Dir.filePath(QStringLiteral("Kette.tgl")); };
    }
    void TearDown() override
    {
        Variablen().Clear();
        OpenDocumentTest::TearDown();
    }

    // Saves the variables made by Make with the program's writer, then opens the file again.
    void SaveAndOpen(const std::function<void()>& Make)
    {
        Variablen().Clear();
        Make();
        ASSERT_TRUE(Datei->SaveLayout(true));
        Variablen().Clear();
        ASSERT_TRUE(Datei->LoadLayout(Dir.filePath(QStringLiteral("Kette.tgl")))) << Meldungen.join(u'\n').toStdString();
    }

    void ExpectLabelPaints()
    {
        for (double dpi : {96.0, 300.0})
            EXPECT_NO_THROW(PaintedLabel(Layout.get(), dpi)) << dpi << " dpi";
    }
};

QString Name(int32_t I) { return QStringLiteral("v%1").arg(I); }

// The message a variable's value gives: its text, or the calculation error asking for it raises.
QString ValueOrError(const QString& Variable)
{
    try {
        return Variablen().Find(Variable)->AktValue();
    } catch (const ECalcError& e) {
        return e.Message();
    }
}

// Runs Work on a thread of its own with a stack of StackBytes, as a preview worker evaluates.
void OnThreadWithStack(uint32_t StackBytes, const std::function<void()>& Work)
{
    std::unique_ptr<QThread> thread(QThread::create(Work));
    thread->setStackSize(StackBytes);
    thread->start();
    thread->wait();
}

} // namespace

// 15,000 numeric expressions v1 = $v2 + 1, …: the file opens with all of them; where a chain runs deeper than
// the evaluation levels allow, the variable asked for there is refused as a circular reference.
TEST_F(HostileVariablesTest, AChainOf15000ExpressionVariablesOpensInsteadOfOverflowingTheStack)
{
    const QString file = GunzipInto(Hostile("crash-open-variables-chain-15000-expressions.tgl.gz"), Dir.path());
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(Datei->LoadLayout(file)) << Meldungen.join(u'\n').toStdString();
    ASSERT_EQ(Variablen().Count(), 15000);
    int32_t refused = 0;
    for (int32_t i = 0; i < Variablen().Count(); ++i)
        if (auto* v = dynamic_cast<TVarAusdruckNum*>(Variablen().Items(i)); v && v->Fehler().contains("Zirkulärer Bezug!"))
            ++refused;
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 15000 / 100);
    ExpectLabelPaints();
}

// The family at ten times the size: numeric and text expressions, and function variables whose parameters name the
// next one. Each opens; the end of each chain has its value; asked for at its head, the variable past the deepest
// level is refused with the circular-reference message (a numeric expression takes it as its error and counts the
// refused part as the neutral value); and the same holds on a worker thread with a stack of 2 MB, a quarter of a
// thread's usual stack (the deepest chain takes under 256 KB in the optimised build).
TEST_F(HostileVariablesTest, ChainsOf100000VariablesOfEveryComputedKindAreRefusedWhereTooDeep)
{
    constexpr int32_t n = 100000;
    const int32_t tiefe = TExpressionEvaluator::MaxDepth;
    const QString zirkulaer = QStringLiteral("?%1: Zirkulärer Bezug!").arg(Name(tiefe + 1));
    struct TKette {
        const char* Art;
        std::function<TVarBasis*(int32_t I)> Glied; // variable I, naming I + 1 below n
        QString Ende;                               // how the value of v(n - 1) ends
        QString Kopf;                               // the value of v1, or the error asking for it raises
    };
    const TKette ketten[] = {
        {"numeric",
         [](int32_t i) {
             auto* v = new TVarAusdruckNum(Name(i));
             v->SetFormel(i < n ? QStringLiteral("$%1+1").arg(Name(i + 1)) : QStringLiteral("1"));
             return v;
         },
         QStringLiteral("2"), QString::number(tiefe - 1)},
        {"text",
         [](int32_t i) {
             auto* v = new TVarAusdruckText(Name(i));
             v->SetFormel(i < n ? QStringLiteral("x$%1").arg(Name(i + 1)) : QStringLiteral("y"));
             return v;
         },
         QStringLiteral("xy"), zirkulaer},
        {"function",
         [](int32_t i) -> TVarBasis* {
             if (i == n) {
                 auto* k = new TVarKonstateText(Name(i));
                 k->SetText(QStringLiteral("z"));
                 return k;
             }
             // The parameters close the function's placeholder and open one of the next variable.
             auto* v = new TVarFunktion(Name(i));
             v->SetProgFunc(pfZaehlerA);
             v->SetParams(QStringLiteral("}{$%1").arg(Name(i + 1)));
             return v;
         },
         QStringLiteral("z"), zirkulaer},
    };
    const auto neuBerechnen = [] {
        for (int32_t i = 0; i < Variablen().Count(); ++i)
            Variablen().Items(i)->SetAktuell(false);
    };
    for (const TKette& kette : ketten) {
        SCOPED_TRACE(kette.Art);
        SaveAndOpen([&] {
            for (int32_t i = 1; i <= n; ++i)
                Variablen().Add(kette.Glied(i));
        });
        ASSERT_EQ(Variablen().Count(), n);
        ExpectLabelPaints();
        neuBerechnen();
        EXPECT_TRUE(ValueOrError(Name(n - 1)).endsWith(kette.Ende)) << ValueOrError(Name(n - 1)).toStdString();
        neuBerechnen();
        EXPECT_EQ(ValueOrError(Name(1)), kette.Kopf);
        if (auto* letzter = dynamic_cast<TVarAusdruckNum*>(Variablen().Find(Name(tiefe)))) {
            EXPECT_EQ(letzter->Fehler(), zirkulaer);
        }
        neuBerechnen();
        QString aufDemThread;
        OnThreadWithStack(2u << 20, [&] { aufDemThread = ValueOrError(Name(1)); });
        EXPECT_EQ(aufDemThread, kette.Kopf);
    }
}

// A counter whose file gives 2,147,483,647 positions: the count is read into the counter page's 1 to 20, and asked
// for at print start, the prompt opens with an edit mask of that length.
TEST_F(HostileVariablesTest, APromptedCounterOfTwoBillionPositionsOpensItsPrompt)
{
    ASSERT_TRUE(Datei->LoadLayout(Hostile("abort-print-prompt-counter-2147483647-digits.tgl")))
        << Meldungen.join(u'\n').toStdString();
    ASSERT_EQ(Variablen().Count(), 1);
    auto* zaehler = dynamic_cast<TVarZaehler*>(Variablen().Items(0));
    ASSERT_NE(zaehler, nullptr);
    EXPECT_EQ(zaehler->AnzahlStellen(), TVarZaehler::MaxAnzahlStellen);
    ExpectLabelPaints();

    // Asked at print start, as the counter page sets it with "Nachfrage bei Druckbeginn".
    zaehler->SetZuruecksetzen(zrAbfrage);
    TDlgAbfrage dlg;
    ASSERT_TRUE(dlg.Vorbereiten(true, 1, etRechteck1, nullptr));
    TFraAbfrageZaehler* frame = nullptr;
    for (TFraAbfrage* f : dlg.Frames())
        if (f->Variable() == zaehler)
            frame = static_cast<TFraAbfrageZaehler*>(f);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->EdtText->MaxLength(), TVarZaehler::MaxAnzahlStellen);
}

// Stored position counts are read into 1 to 20, whatever the file says.
TEST_F(HostileVariablesTest, ACountersStoredPositionsAreReadIntoTheCounterPagesRange)
{
    struct TFall {
        int32_t Gespeichert;
        int32_t Gelesen;
    };
    const TFall faelle[] = {{INT32_MAX, 20}, {21, 20}, {20, 20}, {4, 4}, {1, 1}, {0, 1}, {-1, 1}, {INT32_MIN, 1}};
    for (const TFall& fall : faelle) {
        TVarZaehler z(QStringLiteral("z"));
        z.SetAnzahlStellen(fall.Gespeichert);
        TMemoryStream ms;
        {
            TWriter w(&ms, 256);
            z.Write(&w);
        }
        TBytesStream in(ms.ToBytes());
        TReader r(&in, 256);
        EXPECT_EQ(TVarZaehler(&r).AnzahlStellen(), fall.Gelesen) << fall.Gespeichert;
    }
}

// A counter at -1 in a text of "{#A-9223372036854775807}" four times: the sum leaves the 64-bit range and once
// negated the most negative number. The label paints and prints the counter at the range's edge.
TEST_F(HostileVariablesTest, ACounterOffsetPastTheRangePrintsAtItsEdge)
{
    QTemporaryDir unpacked;
    const QString path =
        UnpackGzipFixture(QStringLiteral("hostile/merge-counter-minus-1-offset-int64-min.tgl.gz"), unpacked.path());
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(Datei->LoadLayout(path)) << Meldungen.join(u'\n').toStdString();
    std::copy(std::begin(AutoTextStartWert), std::end(AutoTextStartWert), AutoTextAktStand);
    AutoTextAktStand[0] = -1;
    ExpectLabelPaints();
    const QString pdf = Dir.filePath(QStringLiteral("zaehler.pdf"));
    SharedPrinter()->SetPrinterName(PdfPrinterName);
    SharedPrinter()->SetFileName(pdf);
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    ASSERT_TRUE(PrintJob(Layout.get(), daGleich, 0, 1, lauf, {}));
    SharedPrinter()->SetFileName(QString());
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(printed.contains(QStringLiteral("-9223372036854775808"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("--"))) << printed.toStdString();
}

// Counter A starts at 2,147,483,000 and steps by the largest integer, without an end, over 10,000 merge records:
// the counter stops at the edge of its range, so no label prints a number wrapped round to the other sign (every
// negative number the labels show is one of the nineteen-digit offsets).
TEST_F(HostileVariablesTest, ACounterSteppingPastItsRangeStopsAtItsEdge)
{
    QTemporaryDir unpacked;
    ASSERT_FALSE(UnpackGzipFixture(QStringLiteral("hostile/merge-10000-records.csv.gz"), unpacked.path()).isEmpty());
    const QString path = UnpackGzipFixture(QStringLiteral("hostile/merge-10000-records-counters-huge-steps.tgl.gz"),
                                           unpacked.path());
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(Datei->LoadLayout(path)) << Meldungen.join(u'\n').toStdString();
    ASSERT_EQ(AutoTextAktStand[0], 2147483000);
    const QString pdf = Dir.filePath(QStringLiteral("zaehler.pdf"));
    SharedPrinter()->SetPrinterName(PdfPrinterName);
    SharedPrinter()->SetFileName(pdf);
    TDruckLauf lauf(Layout.get(), SharedPrinter());
    ASSERT_TRUE(PrintJob(Layout.get(), daGleich, 0, 4, lauf, {}));
    SharedPrinter()->SetFileName(QString());
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // Each label's text line begins with "{#A}" and "{#A+9223372036854775807}" (stopped at the 64-bit edge).
    QStringList shown;
    const QRegularExpression line(QStringLiteral("^(-?\\d+) 9223372036854775807 "),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(printed); it.hasNext();)
        shown << it.next().captured(1);
    ASSERT_GE(shown.size(), 4) << printed.toStdString();
    // Each label shows the counter in three fields, and the PDF's text need not come label
    // by label: the lines of one label show the start, the step takes those of the three others to the
    // edge, where they stay. A counter that never stepped shows the start on every line.
    constexpr int labels = 4;
    ASSERT_EQ(shown.size() % labels, 0) << printed.toStdString();
    const qsizetype perLabel = shown.size() / labels;
    EXPECT_EQ(shown.count(QStringLiteral("2147483000")), perLabel) << printed.toStdString();
    EXPECT_EQ(shown.count(QStringLiteral("2147483647")), shown.size() - perLabel) << printed.toStdString();
}
