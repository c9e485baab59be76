// Writes the standard label sheets that ship with the program (resources/sheets/StdEtiketten.tgb)
// through the program's own sheet-list writer, from the measures of the common A4 sheets below.
//   make_std_etiketten FILE          writes FILE
//   make_std_etiketten --check FILE  exits with 1 when FILE is not what the writer makes
#include "document/sheets/EtikettenPool.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Measures in millimetres: label width and height, left and top margin of the first label,
// columns, rows, horizontal and vertical gap.
struct TStdBlatt {
    TEtikettenTyp Typ;
    double Breite, Hoehe, RandLinks, RandOben;
    int Spalten, Reihen;
    double HorzAbst, VertAbst;
    double InnenKreis = 41; // CD: centre hole
    double GriffLoch = 60;  // folder spine: from the bottom edge to the grip hole
    TEtiVersatz Versatz = etvKein;
    double VersRandL = 0, VersRandO = 0;
    bool VersWeniger = true;
};

const TStdBlatt StdBlaetter[] = {
    // Address labels without gaps, cut to the sheet's edge.
    {etRechteck1, 70, 42.3, 0, 0.45, 3, 7, 0, 0},
    {etRechteck1, 70, 41, 0, 5, 3, 7, 0, 0},
    {etRechteck1, 70, 37, 0, 0.5, 3, 8, 0, 0},
    {etRechteck1, 70, 36, 0, 4.5, 3, 8, 0, 0},
    {etRechteck1, 70, 32, 0, 4.5, 3, 9, 0, 0},
    {etRechteck1, 70, 25.4, 0, 8.8, 3, 11, 0, 0},
    {etRechteck1, 105, 42.3, 0, 0.45, 2, 7, 0, 0},
    {etRechteck1, 105, 41, 0, 5, 2, 7, 0, 0},
    {etRechteck1, 105, 37, 0, 0.5, 2, 8, 0, 0},
    {etRechteck1, 105, 48, 0, 4.5, 2, 6, 0, 0},
    {etRechteck1, 105, 57, 0, 6, 2, 5, 0, 0},
    {etRechteck1, 105, 74, 0, 0.5, 2, 4, 0, 0},
    {etRechteck1, 105, 148, 0, 0.5, 2, 2, 0, 0},
    {etRechteck1, 210, 148, 0, 0.5, 1, 2, 0, 0},
    {etRechteck1, 210, 297, 0, 0, 1, 1, 0, 0},
    {etRechteck1, 48.5, 25.4, 8, 21.5, 4, 10, 0, 0},
    {etRechteck1, 48.5, 16.9, 8, 13.3, 4, 16, 0, 0},
    // Address labels with rounded corners and gaps between the columns.
    {etAbgerundet1, 63.5, 38.1, 7.25, 15.15, 3, 7, 2.5, 0},
    {etAbgerundet1, 63.5, 33.9, 7.25, 12.9, 3, 8, 2.5, 0},
    {etAbgerundet1, 99.1, 38.1, 4.65, 15.15, 2, 7, 2.5, 0},
    {etAbgerundet1, 99.1, 33.9, 4.65, 12.9, 2, 8, 2.5, 0},
    {etAbgerundet1, 99.1, 67.7, 4.65, 13.1, 2, 4, 2.5, 0},
    {etAbgerundet1, 99.1, 139, 4.65, 9.5, 2, 2, 2.5, 0},
    {etAbgerundet1, 38.1, 21.2, 4.75, 10.7, 5, 13, 2.5, 0},
    {etAbgerundet1, 45.7, 25.4, 9.75, 21.5, 4, 10, 2.5, 0},
    // Round labels.
    {etKreis, 40, 40, 14.5, 11, 4, 6, 7, 7},
    {etKreis, 37, 37, 8.5, 13, 5, 7, 2, 2},
    {etKreis, 60, 60, 10, 21, 3, 4, 5, 5},
    {etKreis, 63.5, 63.5, 7.25, 15.5, 3, 4, 2.5, 2.5},
    // Round labels packed in staggered rows: 4 and 3 labels by turns.
    {etKreis, 40, 40, 16, 9.5, 4, 8, 8, 28, 41, 60, etvReihen, 40, 43.5, true},
    // Oval labels.
    {etOval, 63.5, 42.3, 7.25, 11.6, 3, 6, 2.5, 4},
    {etOval, 95, 53, 7.5, 27.5, 2, 4, 5, 10},
    // CD and DVD labels with the large and the small centre hole.
    {etCD, 117, 117, 46.5, 21.5, 1, 2, 0, 20, 41},
    {etCD, 117, 117, 46.5, 21.5, 1, 2, 0, 20, 17.5},
    // Folder spines: wide and narrow, the whole height of the sheet.
    {etOrdner, 61, 297, 13.5, 0, 3, 1, 0, 0, 41, 60},
    {etOrdner, 38, 297, 10, 0, 5, 1, 0, 0, 41, 60},
    {etOrdner, 61, 192, 13.5, 52.5, 3, 1, 0, 0, 41, 40},
};

float Zehntel(double MM) { return float(MM * 10); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool check = args.size() == 3 && args[1] == "--check";
    if (args.size() != 2 && !check) {
        std::fprintf(stderr, "make_std_etiketten [--check] FILE\n");
        return 2;
    }
    const QString target = args.last();
    QTemporaryDir dir;
    TEtikettenDateien dateien;
    dateien.Std = dir.filePath("StdEtiketten.tgb");
    TEtikettenPool pool(dateien);
    for (const TStdBlatt& s : StdBlaetter) {
        auto* blatt = new TEtikettenBlatt(nullptr, true);
        blatt->SetEtikettenTyp(s.Typ);
        TEtikettenInfo* e = blatt->Etikett1();
        e->SetBreite(Zehntel(s.Breite));
        e->SetHoehe(Zehntel(s.Hoehe));
        e->SetRandLinks(Zehntel(s.RandLinks));
        e->SetRandOben(Zehntel(s.RandOben));
        e->SetSpalten(s.Spalten);
        e->SetReihen(s.Reihen);
        e->SetHorzAbst(Zehntel(s.HorzAbst));
        e->SetVertAbst(Zehntel(s.VertAbst));
        e->SetInnenKreis(Zehntel(s.InnenKreis));
        e->SetGriffLoch(Zehntel(s.GriffLoch));
        e->SetVersatz(s.Versatz);
        e->SetVersRandL(Zehntel(s.VersRandL));
        e->SetVersRandO(Zehntel(s.VersRandO));
        e->SetVersWeniger(s.VersWeniger);
        if (pool.FindBlatt(blatt)) {
            std::fprintf(stderr, "two equal sheets: %s\n", qPrintable(blatt->Bezeichnung()));
            return 1;
        }
        pool.AddEtikett(blatt, true);
    }
    QFile made(dateien.Std);
    if (!made.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = made.readAll();
    QFile out(target);
    if (check) {
        if (!out.open(QIODevice::ReadOnly) || out.readAll() != bytes) {
            std::fprintf(stderr, "%s is not what the writer makes; run make_std_etiketten %s\n", qPrintable(target),
                         qPrintable(target));
            return 1;
        }
        return 0;
    }
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return 1;
    std::printf("%d sheets written to %s\n", pool.Count(), qPrintable(target));
    return 0;
}
