// The start-label picker.
#include "variables/DruckStartDlg.h"

#include "platform/rtl/Math.h"
#include "platform/vcl/SwitchedOff.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A length in tenths of a millimetre as whole millimetres: one pixel each.
int32_t Px(double V) { return int32_t(Round(V / 10.0)); }

// Appends one label whose number is the list size before the call plus one, so numbering follows
// the order of the calls and list index k carries number k + 1. The region follows the drawn
// outline, which keeps the corners around a round label from reacting to clicks.
void AddLabel(std::vector<TDruckStartLabel>& Labels, int32_t X, int32_t Y, int32_t W, int32_t H, bool Elliptic)
{
    TDruckStartLabel label;
    label.Nummer = QString::number(Labels.size() + 1);
    label.Rect = QRect(X, Y, W, H);
    label.Elliptic = Elliptic;
    label.Region = QRegion(label.Rect, Elliptic ? QRegion::Ellipse : QRegion::Rectangle);
    Labels.push_back(label);
}

// Lays the labels out row by row from the top-left margin, left to right within a row.
void StraightGrid(std::vector<TDruckStartLabel>& Labels, const TDruckStartEtikett& E, bool Elliptic)
{
    const int32_t w = Px(E.Breite), h = Px(E.Hoehe);
    int32_t y = Px(E.RandOben);
    // A negative count gives no labels, and at most 1000 rows and columns are built.
    const int32_t rows = std::clamp(E.Reihen, 0, 1000), cols = std::clamp(E.Spalten, 0, 1000);
    for (int32_t r = 0; r < rows; ++r) {
        int32_t x = Px(E.RandLinks);
        for (int32_t c = 0; c < cols; ++c) {
            AddLabel(Labels, x, y, w, h, Elliptic);
            // The step is rounded before it is added, so neighbouring columns keep one pixel
            // distance. With a width of 484 and no gap each step is 48 pixels, and the tenth
            // column lies 432 pixels from the first.
            x += Px(E.Breite + E.HorzAbst);
        }
        y += Px(E.Hoehe + E.VertAbst);
    }
}

// Passes painting and mouse events on to the dialog and holds no state of its own; the labels and
// the chosen start live in the dialog.
class TSheetBox : public QWidget {
public:
    explicit TSheetBox(TDlgDruckStart* Owner) : QWidget(Owner), FOwner(Owner) { DimWhenSwitchedOff(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FOwner->PaintSheet(painter);
    }
    void mouseReleaseEvent(QMouseEvent* Event) override { FOwner->Click(Event->position().toPoint(), Event->button()); }
    void mouseDoubleClickEvent(QMouseEvent* Event) override
    {
        // The first release of a double click has already gone through Click, so accept takes the
        // label just chosen. On a gap or an unusable label the earlier choice stands and is
        // accepted.
        if (Event->button() == Qt::LeftButton)
            FOwner->accept();
    }

private:
    TDlgDruckStart* FOwner;
};

} // namespace

// Builds the label list in one of three ways: a straight grid, a round grid with every second
// column shifted, or a round grid with every second row shifted. The order of the AddLabel calls
// decides the numbers.
std::vector<TDruckStartLabel> DruckStartLabels(const TDruckStartBlatt& Blatt, bool SecondKind)
{
    std::vector<TDruckStartLabel> labels;
    const bool round = Blatt.EtikettenTyp == etKreis || Blatt.EtikettenTyp == etOval || Blatt.EtikettenTyp == etCD;
    // The second kind is laid out as a straight grid, without regard to Versatz, and gives an
    // empty list when the sheet has one kind.
    if (SecondKind) {
        if (Blatt.HatZweiEtiArten)
            StraightGrid(labels, Blatt.Etikett2, round);
        return labels;
    }
    const TDruckStartEtikett& e = Blatt.Etikett1;
    // A shift counts for round labels alone; rectangular ones get the straight grid whatever
    // Versatz says.
    if (!round || e.Versatz == etvKein) {
        StraightGrid(labels, e, round);
        return labels;
    }
    const int32_t w = Px(e.Breite), h = Px(e.Hoehe);
    const int32_t rows = std::clamp(e.Reihen, 0, 1000), cols = std::clamp(e.Spalten, 0, 1000);
    const double stepX = e.Breite + e.HorzAbst, stepY = e.Hoehe + e.VertAbst;
    if (e.Versatz == etvSpalte) {
        // Shifted columns: odd columns start at RandLinks and RandOben, even ones at VersRandL and
        // VersRandO. stepX is the distance between two columns of the same sort, so column 3 lies
        // one stepX right of column 1. Numbers run along the row through both sorts.
        for (int32_t i = 1; i <= rows; ++i)
            for (int32_t j = 1; j <= cols; ++j) {
                if (j % 2 == 1) {
                    AddLabel(labels, Px(e.RandLinks + stepX * ((j - 1) / 2)), Px(e.RandOben + stepY * (i - 1)), w, h,
                             true);
                } else if (!(e.VersWeniger && i == rows)) {
                    // With VersWeniger the even columns lack their last label: 3 rows and 4
                    // columns give 4 + 4 + 2 = 10 labels.
                    AddLabel(labels, Px(e.VersRandL + stepX * ((j - 2) / 2)), Px(e.VersRandO + stepY * (i - 1)), w, h,
                             true);
                }
            }
        return labels;
    }
    // Shifted rows: odd rows use the normal margins, even ones the shifted margins, and stepY
    // spans two rows of the same sort. Row 3 lies one stepY below row 1, row 4 one stepY below row
    // 2.
    for (int32_t i = 1; i <= rows; ++i) {
        const bool odd = i % 2 == 1;
        const double x0 = odd ? e.RandLinks : e.VersRandL;
        const double y0 = odd ? e.RandOben + stepY * ((i - 1) / 2) : e.VersRandO + stepY * ((i - 2) / 2);
        // With VersWeniger an even row is one label shorter. For zero columns this gives -1, and
        // the loop below adds nothing.
        const int32_t count = odd || !e.VersWeniger ? cols : cols - 1;
        int32_t x = Px(x0);
        for (int32_t k = 0; k < count; ++k) {
            AddLabel(labels, x, Px(y0), w, h, true);
            x += Px(stepX);
        }
    }
    return labels;
}

TDlgDruckStart::TDlgDruckStart(const TDruckStartBlatt& Blatt, QWidget* Parent)
    : QDialog(Parent), FUnbedruckbar(Blatt.Unbedruckbar)
{
    setWindowTitle(QStringLiteral("Drucken ..."));
    auto* main = new QVBoxLayout(this);
    main->addWidget(new QLabel(QStringLiteral("Klicken Sie das Etikett an, bei dem der Druck starten soll:"), this));
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PnRahmen = frame;
    int32_t w = Px(Blatt.BlattBreite), h = Px(Blatt.BlattHoehe);
    // Landscape swaps the sides: 2100 by 2970 becomes 297 by 210 pixels.
    if (Blatt.Ausrichtung == ba_Quer)
        std::swap(w, h);
    // Leaves 16 pixels around the sheet within limits of 240 and 800. A sheet of 210 by 297 pixels
    // gets a frame of 240 by 313, and its picture then starts at x 15, y 8.
    const int32_t frameW = std::clamp(w + 16, 240, 800), frameH = std::clamp(h + 16, 240, 800);
    PnRahmen->setFixedSize(frameW, frameH);
    auto* inner = new QVBoxLayout(PnRahmen);
    inner->setContentsMargins(0, 0, 0, 0);
    PBBlatt = new TSheetBox(this);
    // Moves the box into the frame; its FOwner still points to the dialog, which does the painting
    // and click handling.
    PBBlatt->setParent(PnRahmen);
    PBBlatt->setAccessibleName(QStringLiteral("Etikettenblatt"));
    inner->addWidget(PBBlatt);
    main->addWidget(PnRahmen, 0, Qt::AlignHCenter);
    FBlattRect = QRect((frameW - w - 6) / 2 + 3, (frameH - h - 6) / 2 + 3, w, h);
    auto* warn = new QLabel(QStringLiteral("Achtung! Bei Laserdruckern sollten Sie nur VOLLSTÄNDIGE Etikettenblätter "
                                           "bedrucken.\nDie Verwendung von Etikettenblättern, bei denen bereits "
                                           "Etiketten entfernt wurden, könnte bei Laserdruckern zu Beschädigungen "
                                           "führen!"),
                            this);
    warn->setWordWrap(true);
    main->addWidget(warn);
    if (std::find(FUnbedruckbar.begin(), FUnbedruckbar.end(), true) != FUnbedruckbar.end()) {
        auto* hint = new QLabel(QStringLiteral("Schraffierte Etiketten liegen im nicht bedruckbaren Bereich des "
                                               "gewählten Druckers und können nicht bedruckt werden."),
                                this);
        hint->setWordWrap(true);
        main->addWidget(hint);
    }
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Weiter"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    auto* help = new QPushButton(QStringLiteral("Hilfe"), this);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // DruckStartLabels counts from the sheet's corner, while painting and clicks use the box's
    // coordinates. Rect and Region must be shifted together, or clicks would no longer match the
    // picture.
    const QPoint origin = FBlattRect.topLeft();
    for (bool second : {false, true}) {
        auto& list = second ? FEtiketten2 : FEtiketten1;
        list = DruckStartLabels(Blatt, second);
        for (TDruckStartLabel& label : list) {
            label.Rect.translate(origin);
            label.Region.translate(origin);
        }
    }
    // Printing starts at the first label the printer can print.
    while (FStart < int32_t(FEtiketten1.size()) - 1 && Unbedruckbar(FStart))
        ++FStart;
    // Needs PBBlatt and both lists in place, as it describes and repaints the picture for the
    // start found above.
    StartChanged();
}

bool TDlgDruckStart::Unbedruckbar(int32_t K) const
{
    // The bounds are tested before the access because the vector may be shorter than the label
    // list.
    return K >= 0 && size_t(K) < FUnbedruckbar.size() && FUnbedruckbar[size_t(K)];
}

// Numbers are given as printed on the picture, counted from 1: with FStart 2 and the first two
// labels unusable the text is "Start bei Etikett 3; nicht bedruckbar: 1, 2".
QString TDlgDruckStart::SheetDescription() const
{
    QString text = QStringLiteral("Start bei Etikett %1").arg(FStart + 1);
    QStringList nicht;
    for (int32_t k = 0; k < int32_t(FEtiketten1.size()); ++k)
        if (Unbedruckbar(k))
            nicht << FEtiketten1[size_t(k)].Nummer;
    if (!nicht.isEmpty())
        text += QStringLiteral("; nicht bedruckbar: ") + nicht.join(QStringLiteral(", "));
    return text;
}

// Has to follow each change of FStart, otherwise the picture and its description would still show
// the old start.
void TDlgDruckStart::StartChanged()
{
    PBBlatt->setAccessibleDescription(SheetDescription());
    PBBlatt->update();
}

// Searches the first kind before the second. The index counts within the list that was hit, so
// label k of either kind stands for the same start; a point in a gap gives -1.
int32_t TDlgDruckStart::LabelAt(const QPoint& Point) const
{
    for (const auto* list : {&FEtiketten1, &FEtiketten2})
        for (size_t k = 0; k < list->size(); ++k)
            if ((*list)[k].Region.contains(Point))
                return int32_t(k);
    return -1;
}

void TDlgDruckStart::Click(const QPoint& Point, Qt::MouseButton Button)
{
    if (Button != Qt::LeftButton)
        return;
    const int32_t k = LabelAt(Point);
    // Clicks on gaps and unusable labels leave the start as it is.
    if (k >= 0 && !Unbedruckbar(k)) {
        FStart = k;
        StartChanged();
    }
}

void TDlgDruckStart::PaintSheet(QPainter& Painter)
{
    Painter.fillRect(PBBlatt->rect(), PBBlatt->palette().window());
    Painter.fillRect(FBlattRect, QColor(128, 128, 128));
    QFont font = Painter.font();
    font.setPixelSize(10);
    Painter.setFont(font);
    // Both kinds are compared with the same FStart. With FStart 4 the labels 1 to 4 of each kind
    // are grey and label 5 is red.
    for (const auto* list : {&FEtiketten1, &FEtiketten2})
        for (size_t k = 0; k < list->size(); ++k) {
            const TDruckStartLabel& label = (*list)[k];
            const bool passed = int32_t(k) < FStart;
            // Unbedruckbar is indexed by the first kind, so labels of the second are not hatched.
            const bool unbedruckbar = list == &FEtiketten1 && Unbedruckbar(int32_t(k));
            const QColor fill = passed ? QColor(192, 192, 192) : Qt::white;
            // Grey for a passed or unusable label goes before the red of the start.
            const QColor text = passed || unbedruckbar ? QColor(128, 128, 128)
                : int32_t(k) == FStart                 ? Qt::red
                                                       : Qt::black;
            Painter.setPen(Qt::NoPen);
            // Draws the outline twice, first filled and then hatched, because the pattern leaves
            // the fill visible between its lines. Without hatching the second pass has neither pen
            // nor brush and draws nothing.
            for (const QBrush& brush : {QBrush(fill), unbedruckbar ? QBrush(QColor(96, 96, 96), Qt::BDiagPattern)
                                                                   : QBrush(Qt::NoBrush)}) {
                Painter.setBrush(brush);
                if (label.Elliptic)
                    Painter.drawEllipse(label.Rect);
                else
                    Painter.drawRect(label.Rect);
            }
            Painter.setPen(text);
            Painter.drawText(label.Rect, Qt::AlignCenter | Qt::TextSingleLine, label.Nummer);
        }
}

bool TDlgDruckStart::Execute(const TDruckStartBlatt& Blatt, int32_t& Start)
{
    // Multiplied in 64 bits, since two large int32_t counts could overflow.
    if (int64_t(Blatt.Etikett1.Spalten) * Blatt.Etikett1.Reihen == 1)
        return true;
    TDlgDruckStart dialog(Blatt);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written after acceptance alone, so cancelling keeps the caller's value.
    Start = dialog.FStart;
    return true;
}
