// The start-label picker "Drucken ...": a scale picture of the label sheet, one millimetre per pixel, with every
// label numbered; a click chooses the label at which printing starts, so that a partly used sheet is used up.
// The sheet definition is passed as the few values the picture needs (TDruckStartBlatt), filled by the caller from
// its sheet.
#pragma once

#include "document/sheets/EtikettenBlatt.h"
#include "platform/rtl/Object.h"

#include <QDialog>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

// One label kind of a sheet; lengths in tenths of a millimetre.
struct TDruckStartEtikett {
    float Breite = 0, Hoehe = 0, RandLinks = 0, RandOben = 0, HorzAbst = 0, VertAbst = 0;
    int32_t Spalten = 1, Reihen = 1;
    TEtiVersatz Versatz = etvKein;
    float VersRandL = 0, VersRandO = 0;
    bool VersWeniger = false;
};

struct TDruckStartBlatt {
    int32_t BlattBreite = 2100, BlattHoehe = 2970;
    TBlattAusr Ausrichtung = ba_Hoch;
    TEtikettenTyp EtikettenTyp = etRechteck1;
    TDruckStartEtikett Etikett1;
    TDruckStartEtikett Etikett2;
    bool HatZweiEtiArten = false;
    // Per label of the first kind in numbering order: true where the printer cannot print it. Such a
    // label is shown as unusable and cannot be chosen; missing entries count as printable.
    std::vector<bool> Unbedruckbar;
};

// A label's clickable region and number.
struct TDruckStartLabel {
    QString Nummer;
    QRect Rect;
    bool Elliptic = false;
    QRegion Region;
};

// The labels of one kind, in numbering order, relative to the sheet's top-left corner.
std::vector<TDruckStartLabel> DruckStartLabels(const TDruckStartBlatt& Blatt, bool SecondKind);

class TDlgDruckStart : public QDialog, public TObject {
public:
    TDlgDruckStart(const TDruckStartBlatt& Blatt, QWidget* Parent = nullptr);

    // Shows the picker; true when printing may go on, Start then holding the chosen 0-based label. A sheet with a
    // single label of the first kind returns true at once and leaves Start alone.
    static bool Execute(const TDruckStartBlatt& Blatt, int32_t& Start);

    int32_t FStart = 0;
    QRect FBlattRect;
    std::vector<TDruckStartLabel> FEtiketten1;
    std::vector<TDruckStartLabel> FEtiketten2;
    QWidget* PnRahmen;
    QWidget* PBBlatt;

    // True when the label at list index K of the first kind cannot be printed.
    bool Unbedruckbar(int32_t K) const;
    // The label under a point of the paint box: list index, or -1.
    int32_t LabelAt(const QPoint& Point) const;
    void Click(const QPoint& Point, Qt::MouseButton Button);
    void PaintSheet(QPainter& Painter);
    // The sheet picture's description for assistive tools: the start label and the unusable labels.
    QString SheetDescription() const;

private:
    void StartChanged();
    std::vector<bool> FUnbedruckbar;
};
