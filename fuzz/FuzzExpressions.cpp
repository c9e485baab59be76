// Expressions and text functions as layouts store them. The first byte picks the form:
// - a variables record, whose expressions and text formulas are then evaluated through each other;
// - lines of text: a numeric expression, a text formula, a text-function instruction, a character
//   selection and an autotext, each read by its own reader and applied.
#include "FuzzSetup.h"

#include "variables/AutoText.h"
#include "variables/AutoTextCode.h"
#include "variables/ExprEval.h"
#include "variables/TextFunktionen.h"
#include "variables/Variablen.h"

#include <cmath>

namespace {

template <class T>
T* AddVar(const QString& Name)
{
    auto* v = new T(Name);
    Variablen().Add(v);
    return v;
}

void EvaluateAll()
{
    for (int32_t i = 0; i < Variablen().Count(); ++i) {
        TVarBasis* v = Variablen().Items(i);
        Refusable([&] { (void)v->AktValue(); });
        Refusable([&] { (void)ExpandAutoText(QStringLiteral("{$") + v->Name() + QStringLiteral(",2}")); });
    }
}

void ReadLines(const QString& Text)
{
    const QStringList lines = Text.split(u'\n');
    auto line = [&](int I) { return I < lines.size() ? lines[I] : QString(); };

    Variablen().Clear();
    AddVar<TVarKonstateNum>(QStringLiteral("p"))->SetWert(2.5);
    AddVar<TVarKonstateText>(QStringLiteral("k"))->SetText(QStringLiteral("Etikett 42"));
    AddVar<TVarAusdruckNum>(QStringLiteral("n"))->SetFormel(line(0));
    AddVar<TVarAusdruckText>(QStringLiteral("t"))->SetFormel(line(1));
    EvaluateAll();

    TExpressionEvaluator eval;
    QString error;
    const double value = eval.Calculate(line(0), error);
    if (!error.isEmpty() && (value != 0 || eval.ErrorPos() < 0))
        __builtin_trap(); // an error gives 0 and a place
    // A formula naming a variable whose own formula is bad is refused with that variable's error.
    Refusable([&] { (void)ExpandTextFormula(line(1)); });

    TTextFuncCode code;
    code.Read(line(2));
    (void)code.Instruction();
    Refusable([&] { (void)TTextFuncCode::Applied(QStringLiteral("$k"), line(2)); });
    Refusable([&] { (void)ApplyTextFunctionList(QStringLiteral("Müller-Lüdenscheidt 12"), line(2)); });

    for (const bool single : {false, true}) {
        TCharSelection selection;
        selection.Read(line(3), single);
        (void)selection.Text();
    }
    Refusable([&] { (void)ApplyCharSelection(QStringLiteral("Müller-Lüdenscheidt 12"), line(3)); });
    Refusable([&] { (void)ExpandAutoText(line(4)); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    StartFuzzApplication();
    if (Size == 0 || Size > 4096)
        return 0; // texts of a field are short; nesting depth is bounded by the reader itself
    if (Data[0] % 2 == 0) {
        TFuzzRecord record(Data + 1, Size - 1);
        Refusable([&] { Variablen().Read(&record.Reader); });
        EvaluateAll();
    } else {
        ReadLines(QString::fromUtf8(FuzzBytes(Data + 1, Size - 1)));
    }
    Variablen().Clear();
    return 0;
}
