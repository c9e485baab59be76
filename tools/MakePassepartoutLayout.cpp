// Writes the layout of the desktop scenario of passe-partouts, Passepartout.tgl: a sheet of 3 × 8
// labels of 70 × 37 mm whose first label holds, in its right half (35 to 65 mm across, 4 to 33 mm
// down), a passe-partout showing a red JPEG whose rectangle is larger than the opening (the scenario
// probes the printed PDF at the same places).
//   QT_QPA_PLATFORM=offscreen make_passepartout_layout FOLDER
#include "FixtureLayout.h"

#include "fields/graphic/passepartout/FeldPassepartout.h"
#include "pictures/ImageInfos.h"
#include "platform/printing/Printer.h"
#include "ui/properties/FieldKindList.h"
#include "variables/LayoutDienste.h"
#include "workspace/Hilfslinien.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QByteArray RedJpeg()
{
    QImage image(80, 70, QImage::Format_RGB32);
    image.fill(qRgb(230, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

void MitBild(TLayoutBereich* Bereich, TLayer* Layer)
{
    auto* feld = new TFeldPassepartout(Bereich, nullptr, 350, 40);
    feld->SetWidth(300);
    feld->SetHeight(290);
    feld->InnerBild()->SetMemImage(RedJpeg());
    feld->SetZeigeBild(true);
    feld->BildSize()->SetRelative(1.3f);
    Layer->AddFeld(feld);
}

} // namespace

int main(int argc, char** argv)
{
    return RunFixtureWriter(argc, argv, "make_passepartout_layout FOLDER", [](const QDir& Target) {
        TFixtureSheet sheet;
        sheet.Breite = 700;
        sheet.Hoehe = 370;
        sheet.Spalten = 3;
        sheet.Reihen = 8;
        sheet.RandOben = 5;
        return WriteFixtureLayout(Target.filePath(QStringLiteral("Passepartout.tgl")), sheet, MitBild);
    });
}
