/*
 * Lets the user pick one of nine snap points of a field and draws the pick as a cross. A click
 * goes through HorzClick or VertClick, which store the position in the bound field, ask for a
 * repaint and report through OnChanged. SetFeld checks the matching buttons with FUpdating set, so
 * showing a field stores and reports nothing. PaintPunkt takes the point from the radio buttons,
 * not from the field.
 */
#include "ui/properties/frames/FraEinrastpunkt.h"

#include "document/fields/FeldBasis.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/MyButtonControls.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPen>
#include <QScopeGuard>

// Values outside 0 to 2 fall on the nearer edge. For an 80 x 60 area at 0, 0 the inner rectangle
// starts at 10, 10 and measures 60 x 40, so x is 10, 40 or 70 and y is 10, 30 or 50. The far edge
// is left plus width; QRect::right() would be one pixel less.
QPoint SnapCrossPos(const QRect& Area, int32_t H, int32_t V)
{
    const QRect innen = Area.adjusted(10, 10, -10, -10);
    const int32_t x = H <= 0 ? innen.left() : H >= 2 ? innen.left() + innen.width() : innen.left() + innen.width() / 2;
    const int32_t y = V <= 0 ? innen.top() : V >= 2 ? innen.top() + innen.height() : innen.top() + innen.height() / 2;
    return {x, y};
}

TFraEinrastpunkt::TFraEinrastpunkt(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 113);
    auto* haupt = new QGridLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->addWidget(new QLabel(QStringLiteral("Das Objekt rastet am folgenden Punkt der Objektfläche ein:"), this),
                     0, 0, 1, 3);
    const auto reihe = [&](const QString& titel, const std::array<const char*, 3>& texte, int zeile,
                           std::array<TMyRadioButton*, 3>& knoepfe, bool horizontal) {
        haupt->addWidget(new QLabel(titel, this), zeile, 0);
        // All six buttons are children of the frame; a group per row lets one be checked in each
        // row independently.
        auto* gruppe = new QButtonGroup(this);
        auto* l = new QHBoxLayout;
        for (int32_t i = 0; i < 3; ++i) {
            auto* rb = new TMyRadioButton(this);
            rb->setText(QString::fromUtf8(texte[size_t(i)]));
            // Drops the colon from the title, giving "Horizontal Mitte" and "Vertikal Mitte", as
            // the caption alone is the same in both rows.
            rb->setAccessibleName(titel.chopped(1) + u' ' + rb->text());
            gruppe->addButton(rb);
            rb->OnClick = [this, i, horizontal](TObject*) { horizontal ? HorzClick(i) : VertClick(i); };
            l->addWidget(rb);
            knoepfe[size_t(i)] = rb;
        }
        haupt->addLayout(l, zeile, 1);
    };
    reihe(QStringLiteral("Horizontal:"), {"Links", "Mitte", "Rechts"}, 1, RBHorz, true);
    reihe(QStringLiteral("Vertikal:"), {"Oben", "Mitte", "Unten"}, 2, RBVert, false);
    PBEinrastpunkt = new TPaintBox(this);
    PBEinrastpunkt->setFixedSize(80, 60);
    PBEinrastpunkt->OnPaint = [this](QPainter& c, const QRect& r) { PaintPunkt(c, r); };
    haupt->addWidget(PBEinrastpunkt, 1, 2, 2, 1);
    haupt->addWidget(new QLabel(QStringLiteral("Der gleiche Punkt wird auch zum \"Einfangen\" des Objektes an\n"
                                               "den Gitterlinien verwendet. Beim \"Einfangen\" an Führungslinien\n"
                                               "wird dieser Punkt bevorzugt überprüft."),
                                this),
                     3, 0, 1, 3);
}

TFraEinrastpunkt::~TFraEinrastpunkt() = default;

void TFraEinrastpunkt::SetFeld(TFeldBasis* Feld)
{
    FUpdating = true;
    const auto ende = qScopeGuard([this] { FUpdating = false; });
    FFeld = Feld;
    if (!Feld)
        return;
    // Positions above 2 are cut down to 2 to stay inside the array.
    RBHorz[std::min<size_t>(Feld->SnapHPos(), 2)]->SetChecked(true);
    RBVert[std::min<size_t>(Feld->SnapVPos(), 2)]->SetChecked(true);
    // The click methods return early while FUpdating is set, so the repaint has to be asked for
    // here.
    PBEinrastpunkt->update();
}

void TFraEinrastpunkt::HorzClick(int32_t Index)
{
    if (FUpdating || !FFeld)
        return;
    FFeld->SetSnapHPos(static_cast<TSnapHPos>(Index));
    PBEinrastpunkt->update();
    if (OnChanged)
        OnChanged(this);
}

void TFraEinrastpunkt::VertClick(int32_t Index)
{
    if (FUpdating || !FFeld)
        return;
    FFeld->SetSnapVPos(static_cast<TSnapVPos>(Index));
    PBEinrastpunkt->update();
    if (OnChanged)
        OnChanged(this);
}

void TFraEinrastpunkt::PaintPunkt(QPainter& Canvas, const QRect& Rect)
{
    Canvas.fillRect(Rect, Qt::white);
    const QRect innen = Rect.adjusted(10, 10, -10, -10);
    Canvas.fillRect(QRect(innen.topLeft(), QSize(innen.width(), innen.height())), QColor(192, 192, 192));
    int32_t h = 0;
    int32_t v = 0;
    for (int32_t i = 0; i < 3; ++i) {
        if (RBHorz[size_t(i)]->Checked())
            h = i;
        if (RBVert[size_t(i)]->Checked())
            v = i;
    }
    // Gets the full Rect because SnapCrossPos takes off the margin itself. The arms of 5 pixels
    // stay within the picture even in a corner: around 10 they reach from 5 to 15.
    const QPoint p = SnapCrossPos(Rect, h, v);
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    Canvas.setPen(QPen(Qt::red, 3));
    Canvas.drawLine(p.x() - 5, p.y() - 5, p.x() + 5, p.y() + 5);
    Canvas.drawLine(p.x() - 5, p.y() + 5, p.x() + 5, p.y() - 5);
}
