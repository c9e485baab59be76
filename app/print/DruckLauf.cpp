#include "app/print/DruckLauf.h"

#include "document/fields/Felder.h"
#include "document/layout/LayoutSeite.h"
#include "document/sheets/EtikettenBlatt.h"
#include "drawing/graphics/MyGraphics.h"
#include "foundation/settings/ProgOptionen.h"
#include "platform/printing/Printer.h"
#include "platform/printing/QueueMedia.h"
#include "platform/rtl/SysUtils.h"
#include "variables/AutoText.h"
#include "variables/DruckStartDlg.h"
#include "variables/DruckenDlg.h"
#include "variables/Seriendruck.h"
#include "variables/Variablen.h"

#include <QLocale>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

// Fields paint for the printer while the run lasts, prompts show what was entered for the label, and the data
// source knows it prints.
struct TPrintingScope {
    TPrintingScope() : Alt(AnsichtFlags.Printing), AltDruckAktiv(DruckAktiv)
    {
        AnsichtFlags.Printing = true;
        DruckAktiv = true;
        SeriendruckInfo().SetIsPrinting(true);
    }
    ~TPrintingScope()
    {
        SeriendruckInfo().SetIsPrinting(false);
        DruckAktiv = AltDruckAktiv;
        AnsichtFlags.Printing = Alt;
    }
    TPrintingScope(const TPrintingScope&) = delete;
    TPrintingScope& operator=(const TPrintingScope&) = delete;
    bool Alt;
    bool AltDruckAktiv;
};

// Where a label of the first kind lands on the printed page; X and Y are its place on the sheet as the
// sheet definition walks it.
TGPRectF PrintRect(const TTGALayout* Layout, float X, float Y)
{
    const TEtikettenBlatt* blatt = Layout->EtikettenBlatt();
    const TEtikettenInfo* info = blatt->Etikett1();
    if (Layout->BlattKippen())
        return TGPRectF{float(blatt->BlattHoehe()) - Y - info->Hoehe(), X, info->Hoehe(), info->Breite()};
    return TGPRectF{X, Y, info->Breite(), info->Hoehe()};
}

void ResetTextChars()
{
    if (TFelder* felder = GlobalFelderHook ? GlobalFelderHook() : nullptr)
        felder->ResetTextChars();
}

} // namespace

TDruckLauf::TDruckLauf(TTGALayout* Layout, TPrinter* Printer) : FLayout(Layout), FPrinter(Printer) {}

TDruckLauf::~TDruckLauf() = default;

void TDruckLauf::PrintIdentical(int32_t StartLabel, int32_t Anzahl)
{
    PrintSheets(0, StartLabel, [Anzahl](int32_t Index) { return Index < Anzahl; });
}

void TDruckLauf::PrintMailMerge(int32_t StartLabel, int32_t First, int32_t Last)
{
    TSeriendruckInfo& sd = SeriendruckInfo();
    const int32_t vorher = sd.FilteredNo();
    const bool editMode = sd.EditMode();
    sd.SetEditMode(false);
    try {
        PrintSheets(First, StartLabel, [&sd, Last](int32_t Index) {
            if (Index > Last)
                return false;
            sd.SetFilteredNo(Index);
            return true;
        });
    } catch (...) {
        sd.SetFilteredNo(vorher);
        sd.SetEditMode(editMode);
        throw;
    }
    sd.SetFilteredNo(vorher);
    sd.SetEditMode(editMode);
    if (OnUpdateImages)
        OnUpdateImages();
}

void TDruckLauf::PrintSheets(int32_t FirstIndex, int32_t StartLabel, const std::function<bool(int32_t)>& ContinueTest)
{
    const TEtikettenBlatt* blatt = FLayout->EtikettenBlatt();
    Kopien = std::max(1, Kopien);
    FContinue = ContinueTest;
    FStarting = true;
    FBlattNr = 1;
    FEtikettNr = 1;
    FIndex = FirstIndex;
    FPosition = 0;
    FKopienRest = Kopien;
    FStartLabel = std::max(0, StartLabel);
    // A start past the last printable position would leave the first page empty: the run then begins a
    // fresh sheet instead.
    if (FStartLabel >= FLayout->DruckEtiketten())
        FStartLabel = 0;
    if (OnStatus)
        OnStatus(QStringLiteral("Druck von Blatt 1 ..."));
    // A sheet on which no label passes the last-row rule can print nothing: the run would only turn pages.
    if (!blatt || FLayout->DruckEtiketten() <= 0 || !FContinue(FIndex))
        return;
    const bool drehen = FLayout->BlattDrehen();
    FBereich1 = blatt->Etikett1Bereich(drehen);
    FBereich2 = blatt->Etikett2Bereich(drehen);
    const TEtikettenInfo* info = blatt->Etikett1();
    const bool zweite = blatt->HatZweiEtiArten() && blatt->Etikett2() && !IstVersetzbar(blatt->EtikettenTyp());
    // The drawing object paints on the job's page: it goes before the job ends, also when a label or a page
    // break raises and the job is given up.
    const auto ohneZeichnung = qScopeGuard([this] { FGraphics.reset(); });
    FGraphics = std::make_unique<TMyGraphics>(FPrinter, false);
    bool weiter = true;
    while (weiter && FContinue(FIndex)) {
        if (FPosition >= FLayout->DruckEtiketten())
            NextPrintPage(true);
        FBewegt = false;
        info->ForEachEtikett(blatt->EtikettenTyp(), [&](int32_t Spalte, int32_t Reihe, float X, float Y) {
            if (!weiter)
                return;
            const TGPRectF rect = PrintRect(FLayout, X, Y);
            if (zweite && FContinue(FIndex) && !PrintSecondLabel())
                weiter = false;
            else if (weiter && !PrintLabel(rect, Spalte, Reihe))
                weiter = false;
        });
        // A walk on which no position passed the last-row rule would repeat itself for ever.
        if (!FBewegt)
            break;
    }
    NextPrintPage(false);
}

bool TDruckLauf::PrintLabel(const TGPRectF& rect, int32_t Spalte, int32_t Reihe)
{
    const TEtikettenInfo* info = FLayout->EtikettenBlatt()->Etikett1();
    if (!FLayout->CheckLastRow(rect))
        return true;
    FBewegt = true;
    if (FPosition >= FStartLabel) {
        if (OnUpdateImages)
            OnUpdateImages();
        if (FKopienRest == Kopien && OnAbfrage && !OnAbfrage(FStarting, FEtikettNr, info))
            return false;
        Draw(1, FLayout->LayoutEtikett1(), info, Spalte, Reihe, FBereich1, rect);
        FStarting = false;
        if (--FKopienRest == 0) {
            ++FIndex;
            AdvanceAutoTextCounters();
            FKopienRest = Kopien;
            ++FEtikettNr;
        }
        if (!FContinue(FIndex))
            return false;
    }
    ++FPosition;
    return true;
}

bool TDruckLauf::PrintSecondLabel()
{
    if (FPosition < FStartLabel)
        return true;
    const TEtikettenInfo* info = FLayout->EtikettenBlatt()->Etikett2();
    const int32_t spalten = std::max(1, info->Spalten());
    const int32_t spalte = FPosition % spalten;
    const int32_t reihe = FPosition / spalten;
    // Kind 2 has a grid of its own: positions of kind 1 beyond it get no kind-2 label.
    if (reihe >= info->Reihen())
        return true;
    if (OnUpdateImages)
        OnUpdateImages();
    const float stepX = info->Breite() + info->HorzAbst();
    const float stepY = info->Hoehe() + info->VertAbst();
    TGPRectF rect;
    if (FLayout->BlattKippen())
        rect = {float(FLayout->EtikettenBlatt()->BlattHoehe()) - info->RandOben() - info->Hoehe() -
                    stepY * float(reihe),
                info->RandLinks() + stepX * float(spalte), info->Hoehe(), info->Breite()};
    else
        rect = {info->RandLinks() + stepX * float(spalte), info->RandOben() + stepY * float(reihe), info->Breite(),
                info->Hoehe()};
    if (!FLayout->CheckLastRow(rect))
        return true;
    if (FKopienRest == Kopien && OnAbfrage && !OnAbfrage(FStarting, FEtikettNr, info))
        return false;
    Draw(2, FLayout->LayoutEtikett2(), info, spalte + 1, reihe + 1, FBereich2, rect);
    FStarting = false;
    ++FEtikettNr;
    return true;
}

void TDruckLauf::NextPrintPage(bool NewPage)
{
    if (!NewPage)
        return;
    FGraphics.reset();
    FPrinter->NewPage(true);
    FGraphics = std::make_unique<TMyGraphics>(FPrinter, false);
    FPosition = 0;
    FStartLabel = 0;
    ++FBlattNr;
    if (OnStatus)
        OnStatus(QStringLiteral("Druck von Blatt %1 ...").arg(FBlattNr));
}

void TDruckLauf::Draw(int32_t Art, TLayoutBereich* Bereich, const TEtikettenInfo* Info, int32_t Spalte, int32_t Reihe,
                      const TGPRectF& BlattBereich, const TGPRectF& EtiRect)
{
    if (Protokollieren)
        Protokoll.push_back({FBlattNr, Art, Spalte, Reihe, FEtikettNr, EtiRect});
    if (OnDrawEtikett) {
        OnDrawEtikett(FGraphics.get(), Bereich, Info, Spalte, Reihe, BlattBereich, EtiRect);
        return;
    }
    const GraphicsState state = FGraphics->Save();
    // The label's frame leaves the surface clipped to the label; the region's fill goes into the label's
    // fill rectangle on the sheet, not into the region's own paint rectangle, which is where the region
    // lies in the design view.
    TGPRectF fillRect{};
    Info->PaintFrame(FGraphics.get(), FLayout->EtikettenBlatt()->EtikettenTyp(), Spalte, Reihe, FLayout->FuellZugabe(),
                     FLayout->BlattKippen(), false, BlattBereich, EtiRect, fillRect);
    if (Bereich) {
        Bereich->PaintHintergrund(FGraphics.get(), fillRect);
        FGraphics->TranslateTransform(EtiRect.X, EtiRect.Y);
        if (FLayout->BlattKippen()) {
            FGraphics->TranslateTransform(EtiRect.Width, 0);
            FGraphics->RotateTransform(90);
        }
        if (auto* seite = dynamic_cast<TLayoutSeite*>(Bereich->Seite()); seite && seite->Layers())
            seite->Layers()->Paint(FGraphics.get(), Bereich);
    }
    FGraphics->Restore(state);
}

QStringList FehlerhafteCodes(bool Seriendruck, int32_t First, int32_t Last)
{
    std::vector<const TFeldBasis*> geprueft;
    if (TFelder* felder = GlobalFelderHook ? GlobalFelderHook() : nullptr)
        for (int32_t i = 0; i < felder->Count(); ++i)
            if (const TFeldBasis* feld = felder->GetItems(i); feld->ChecksPrintData())
                geprueft.push_back(feld);
    QStringList labels;
    const auto check = [&](const QString& Label) {
        for (const TFeldBasis* feld : geprueft)
            if (const QString problem = feld->PrintProblem(); !problem.isEmpty()) {
                labels << Label + QStringLiteral(": ") + problem;
                return;
            }
    };
    if (geprueft.empty())
        return labels;
    if (!Seriendruck) {
        check(QStringLiteral("Alle Etiketten"));
        return labels;
    }
    TSeriendruckInfo& sd = SeriendruckInfo();
    const int32_t vorher = sd.FilteredNo();
    const bool editMode = sd.EditMode();
    sd.SetEditMode(false);
    for (int32_t i = std::max(First, 0); i <= Last; ++i) {
        sd.SetFilteredNo(i);
        check(QStringLiteral("Datensatz %1").arg(i + 1));
    }
    sd.SetFilteredNo(vorher);
    sd.SetEditMode(editMode);
    return labels;
}

QStringList UnvollstaendigeFelder()
{
    QStringList names;
    if (TFelder* felder = GlobalFelderHook ? GlobalFelderHook() : nullptr)
        for (int32_t i = 0; i < felder->Count(); ++i)
            if (const TFeldBasis* feld = felder->GetItems(i); feld->LeavesOutWhenPrinted())
                names << QStringLiteral("%1 (Position: %2 / %3 mm)")
                             .arg(feld->FeldName(), QLocale(QLocale::German).toString(feld->PosX() / 10.0, 'f', 2),
                                  QLocale(QLocale::German).toString(feld->PosY() / 10.0, 'f', 2));
    return names;
}

bool PrintJob(TTGALayout* Layout, TDruckArt Kind, int32_t StartLabel, int32_t Anzahl, TDruckLauf& Lauf,
              const std::function<void()>& SaveLayout)
{
    const TEtikettenBlatt* blatt = Layout->EtikettenBlatt();
    if (!blatt)
        return false;
    MainViewSwitches.MarkSchnittM = PrintCutMarks;
    MainViewSwitches.MarkSchnittL = PrintCutLines;
    ResetTextChars();
    AutoTextZeit = Now();
    AutoTextDruckDatum = Layout->GetAktDruckDatum();
    Layout->UpdateDruckEtiketten();

    if (Lauf.OnFehlerhafteCodes) {
        const QStringList fehlerhaft = FehlerhafteCodes(Kind == daSeriendruck, PrintFirstRecord, PrintLastRecord);
        if (!fehlerhaft.isEmpty() && !Lauf.OnFehlerhafteCodes(fehlerhaft))
            return false;
    }
    if (Lauf.OnUnvollstaendigeSaetze) {
        const QStringList felder = UnvollstaendigeFelder();
        if (!felder.isEmpty() && !Lauf.OnUnvollstaendigeSaetze(felder))
            return false;
    }

    TPrinter* printer = SharedPrinter();
    // A queue that cannot print is said before the page is set up for it, which asks the print service more.
    printer->CheckQueue();
    blatt->SetPageSize(printer);
    printer->SetOrientation(TPrinterOrientation(Layout->GetOrientation()));
    if (const QStringList rand = PageForQueue(*Layout, printer);
        !rand.isEmpty() && Lauf.OnDruckbereich && !Lauf.OnDruckbereich(rand))
        return false;
    Lauf.Kopien = Layout->AnzKopien();
    {
        const TPrintingScope printing;
        printer->SetTitle(Lauf.Titel);
        printer->BeginDoc();
        try {
            if (Kind == daSeriendruck)
                Lauf.PrintMailMerge(StartLabel, PrintFirstRecord, PrintLastRecord);
            else
                Lauf.PrintIdentical(StartLabel, Anzahl);
        } catch (...) {
            // A job that failed is given up: nothing reaches the print service, the PDF printer keeps the
            // file it had, and the run's own error is the one the user reads.
            try {
                printer->Abort();
            } catch (...) {
            }
            throw;
        }
        printer->EndDoc();
    }
    if (const QString hinweis = printer->JobNotice(); !hinweis.isEmpty() && Lauf.OnHinweis)
        Lauf.OnHinweis(hinweis);
    bool gespeichert = false;
    for (int i = 0; i < 4; ++i)
        if (AutoTextWertSpeichern[i] && AutoTextAktStand[i] != Layout->AktStand(i)) {
            Layout->SetAktStand(i, AutoTextAktStand[i]);
            gespeichert = true;
        }
    if (gespeichert && SaveLayout)
        SaveLayout();
    ResetTextChars();
    return true;
}

namespace {

TDruckStartEtikett DruckStartEtikettOf(const TEtikettenInfo* Info)
{
    TDruckStartEtikett e;
    if (!Info)
        return e;
    e.Breite = Info->Breite();
    e.Hoehe = Info->Hoehe();
    e.RandLinks = Info->RandLinks();
    e.RandOben = Info->RandOben();
    e.HorzAbst = Info->HorzAbst();
    e.VertAbst = Info->VertAbst();
    e.Spalten = Info->Spalten();
    e.Reihen = Info->Reihen();
    e.Versatz = Info->Versatz();
    e.VersRandL = Info->VersRandL();
    e.VersRandO = Info->VersRandO();
    e.VersWeniger = Info->VersWeniger();
    return e;
}

} // namespace

TDruckStartBlatt DruckStartBlattOf(const TEtikettenBlatt& Blatt)
{
    TDruckStartBlatt b;
    b.BlattBreite = Blatt.BlattBreite();
    b.BlattHoehe = Blatt.BlattHoehe();
    b.Ausrichtung = Blatt.Ausrichtung();
    b.EtikettenTyp = Blatt.EtikettenTyp();
    b.Etikett1 = DruckStartEtikettOf(Blatt.Etikett1());
    b.Etikett2 = DruckStartEtikettOf(Blatt.Etikett2());
    b.HatZweiEtiArten = Blatt.HatZweiEtiArten();
    return b;
}

std::vector<bool> UnprintableLabels(const TTGALayout& Layout)
{
    std::vector<bool> result;
    const TEtikettenBlatt* blatt = Layout.EtikettenBlatt();
    if (!blatt || !blatt->Etikett1())
        return result;
    blatt->Etikett1()->ForEachEtikett(blatt->EtikettenTyp(), [&](int32_t, int32_t, float X, float Y) {
        result.push_back(!Layout.CheckLastRow(PrintRect(&Layout, X, Y)));
    });
    return result;
}

namespace {

// Millimetres as the message shows them.
QString Mm(double Value) { return FormatFloat(QStringLiteral("0.0"), Value) + QStringLiteral(" mm"); }

// The fields of label page Seite, with the rectangle each covers on its label (tenths of a millimetre).
std::vector<std::pair<const TFeldBasis*, TGPRectF>> LabelContent(const TLayoutBasisSeite* Seite)
{
    std::vector<std::pair<const TFeldBasis*, TGPRectF>> content;
    TFelder* felder = GlobalFelderHook ? GlobalFelderHook() : nullptr;
    if (!felder || !Seite)
        return content;
    for (int32_t i = 0; i < felder->Count(); ++i) {
        const TFeldBasis* feld = felder->GetItems(i);
        const TLayoutBereich* bereich = feld ? feld->Bereich() : nullptr;
        if (!bereich || bereich->Seite() != Seite)
            continue;
        const TGPRectF& paint = bereich->PaintRect();
        content.push_back({feld,
                           TGPRectF{feld->AlignLeft() - paint.X, feld->AlignTop() - paint.Y, feld->AlignWidth(),
                                    feld->AlignHeight()}});
    }
    return content;
}

} // namespace

QStringList PageForQueue(const TTGALayout& Layout, TPrinter* Printer)
{
    const TEtikettenBlatt* blatt = Layout.EtikettenBlatt();
    const QString name = Printer ? Printer->PrinterName() : QString();
    if (!blatt || !blatt->Etikett1() || name.isEmpty() || name == PdfPrinterName || !Printer->HasDevMode())
        return {};
    const TQueueMedia media = ReadQueueMedia(name);
    if (!media.Known)
        return {};
    Printer->UpdateDeviceValues();
    const double breite = Printer->SheetWidth() / 10.0, hoehe = Printer->SheetHeight() / 10.0;
    const TPageOnMedia place = PlacePage(media, breite, hoehe);
    const bool einzeln = blatt->Etikett1()->Spalten() * blatt->Etikett1()->Reihen() <= 1;
    const QString was = einzeln ? QStringLiteral("Das Etikett") : QStringLiteral("Das Blatt");
    if (place.Fit == mfNone) {
        QStringList zeilen{QStringLiteral("%1 von %2 × %3 passt in keine Papiergröße des Druckers \"%4\".")
                               .arg(was, Mm(breite), Mm(hoehe), name)};
        if (place.LostWidth > 0 || place.LostHeight > 0)
            zeilen << QStringLiteral("Im Druck fehlten %1 seiner Breite und %2 seiner Höhe.")
                          .arg(Mm(place.LostWidth), Mm(place.LostHeight));
        zeilen << QStringLiteral("Wählen Sie unter \"Drucker einrichten\" einen Drucker für diese Größe oder ein "
                                 "kleineres Etikett.");
        return zeilen;
    }
    // The queue takes the page only turned a quarter, on a size of its own range: the page goes upright in
    // that size, turned onto it, so that no filter of the queue has to guess.
    if (place.Fit == mfCustom && place.Turned) {
        Printer->ChangePaperSize(int32_t(std::lround(place.MediaWidth * 10)),
                                 int32_t(std::lround(place.MediaLength * 10)));
        Printer->SetOrientation(poLandscape);
    }
    // A size of the range is named to the queue as such: the print service would otherwise put the page on a
    // listed size up to a few millimetres off and shrink it to fit.
    QStringList options;
    const QStringList vorher = Printer->JobOptions();
    for (qsizetype i = 0; i + 1 < vorher.size(); i += 2)
        if (vorher[i] != QLatin1String("PageSize"))
            options << vorher[i] << vorher[i + 1];
    if (place.Fit == mfCustom)
        options << QStringLiteral("PageSize")
                << QStringLiteral("Custom.%1x%2mm")
                       .arg(QString::number(place.MediaWidth, 'f', 2), QString::number(place.MediaLength, 'f', 2));
    if (options != vorher)
        Printer->SetJobOptions(options);
    if (place.Strips.Empty())
        return {};

    // The content of every label the run prints on the page, against the strips the queue cannot print.
    const float links = float(place.Strips.Left * 10), oben = float(place.Strips.Top * 10);
    const float rechts = float((breite - place.Strips.Right) * 10), unten = float((hoehe - place.Strips.Bottom) * 10);
    bool cutLeft = false, cutTop = false, cutRight = false, cutBottom = false;
    QStringList felder;
    const auto content = LabelContent(Layout.Etikett1());
    blatt->Etikett1()->ForEachEtikett(blatt->EtikettenTyp(), [&](int32_t, int32_t, float X, float Y) {
        const TGPRectF eti = PrintRect(&Layout, X, Y);
        if (!Layout.CheckLastRow(eti))
            return;
        for (const auto& [feld, r] : content) {
            // On a sheet turned for the printer the label is drawn turned a quarter into its rectangle.
            const TGPRectF p = Layout.BlattKippen()
                ? TGPRectF{eti.X + eti.Width - (r.Y + r.Height), eti.Y + r.X, r.Height, r.Width}
                : TGPRectF{eti.X + r.X, eti.Y + r.Y, r.Width, r.Height};
            // A tenth of a millimetre is no cut: the strips are known to no better.
            const bool l = p.X < links - 1;
            const bool t = p.Y < oben - 1;
            const bool re = p.X + p.Width > rechts + 1;
            const bool u = p.Y + p.Height > unten + 1;
            cutLeft |= l;
            cutTop |= t;
            cutRight |= re;
            cutBottom |= u;
            if ((l || t || re || u) && !felder.contains(feld->FeldName()))
                felder << feld->FeldName();
        }
    });
    if (felder.isEmpty())
        return {};
    QStringList raender;
    if (cutLeft)
        raender << QStringLiteral("am linken Rand %1").arg(Mm(place.Strips.Left));
    if (cutTop)
        raender << QStringLiteral("am oberen Rand %1").arg(Mm(place.Strips.Top));
    if (cutRight)
        raender << QStringLiteral("am rechten Rand %1").arg(Mm(place.Strips.Right));
    if (cutBottom)
        raender << QStringLiteral("am unteren Rand %1").arg(Mm(place.Strips.Bottom));
    return RandZeilen(name, einzeln, raender, felder);
}

QStringList RandZeilen(const QString& Drucker, bool Einzeln, const QStringList& Raender, const QStringList& Felder)
{
    return {QStringLiteral("Der Drucker \"%1\" druckt %2 nicht bis an den Rand: %3 bleiben frei.")
                .arg(Drucker, Einzeln ? QStringLiteral("das Etikett") : QStringLiteral("das Blatt"),
                     Raender.join(QStringLiteral(", "))),
            QStringLiteral("Was dort liegt, fehlt im Druck, von: %1.").arg(Felder.join(QStringLiteral(", "))),
            QStringLiteral("Rücken Sie den Inhalt vom Rand ab oder wählen Sie unter \"Drucker einrichten\" einen "
                           "anderen Drucker.")};
}

bool AskStartLabel(const TTGALayout* Layout, int32_t& StartLabel)
{
    StartLabel = 0;
    const TEtikettenBlatt* blatt = Layout ? Layout->EtikettenBlatt() : nullptr;
    if (!blatt)
        return false;
    TDruckStartBlatt picture = DruckStartBlattOf(*blatt);
    picture.Unbedruckbar = UnprintableLabels(*Layout);
    int32_t gewaehlt = 0;
    if (!TDlgDruckStart::Execute(picture, gewaehlt))
        return false;
    // The run counts only the positions the printer can print.
    const auto ende = picture.Unbedruckbar.begin() +
        std::clamp<std::ptrdiff_t>(gewaehlt, 0, std::ptrdiff_t(picture.Unbedruckbar.size()));
    StartLabel = int32_t(std::count(picture.Unbedruckbar.begin(), ende, false));
    if (picture.Unbedruckbar.empty())
        StartLabel = gewaehlt;
    return true;
}
