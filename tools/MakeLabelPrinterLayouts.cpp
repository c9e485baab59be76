// Writes the layouts of the desktop scenario of label printers, each one label on a sheet of its own size
// that names its printer: Dymo89x28.tgl (DYMO 30252 address label) and Dymo89x30.tgl (a size the DYMO does
// not list) with a text in the middle, Brother62.tgl (62 mm continuous tape, a label of 62 x 40 mm) with a
// text, and DymoFlaeche.tgl, 89 x 28 mm with an area over the whole label.
//   QT_QPA_PLATFORM=offscreen make_label_printer_layouts FOLDER
#include "FixtureLayout.h"

#include "document/fields/FeldFlaeche.h"
#include "fields/text/FeldText.h"

namespace {

// A text of Text in the box X, Y, W × H (tenths of a millimetre).
TFixtureFill MitText(const QString& Text, float X, float Y, float W, float H)
{
    return [=](TLayoutBereich* Bereich, TLayer* Layer) {
        auto* feld = new TFeldText(Bereich, nullptr, X, Y);
        feld->SetWidth(W);
        feld->SetHeight(H);
        feld->SetText(Text);
        Layer->AddFeld(feld);
    };
}

void MitFlaeche(TLayoutBereich* Bereich, TLayer* Layer)
{
    auto* feld = new TFeldFlaeche(Bereich, nullptr, 0, 0);
    feld->SetWidth(890);
    feld->SetHeight(280);
    Layer->AddFeld(feld);
}

TFixtureSheet Label(float Breite, float Hoehe, const QString& Drucker)
{
    TFixtureSheet sheet;
    sheet.Breite = sheet.BlattBreite = Breite;
    sheet.Hoehe = sheet.BlattHoehe = Hoehe;
    sheet.Drucker = Drucker;
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    return RunFixtureWriter(argc, argv, "make_label_printer_layouts FOLDER", [](const QDir& Target) {
        const QString dymo = QStringLiteral("DYMO"), brother = QStringLiteral("Brother");
        bool ok = WriteFixtureLayout(Target.filePath(QStringLiteral("Dymo89x28.tgl")), Label(890, 280, dymo),
                                     MitText(QStringLiteral("Tagora Etikett 89 x 28"), 100, 60, 690, 160));
        ok = WriteFixtureLayout(Target.filePath(QStringLiteral("Dymo89x30.tgl")), Label(890, 300, dymo),
                                MitText(QStringLiteral("OTTO 89 x 30 mm"), 60, 60, 770, 180)) &&
            ok;
        ok = WriteFixtureLayout(Target.filePath(QStringLiteral("Brother62.tgl")), Label(620, 400, brother),
                                MitText(QStringLiteral("Brother 62 mm"), 60, 100, 500, 200)) &&
            ok;
        return WriteFixtureLayout(Target.filePath(QStringLiteral("DymoFlaeche.tgl")), Label(890, 280, dymo),
                                  MitFlaeche) &&
            ok;
    });
}
