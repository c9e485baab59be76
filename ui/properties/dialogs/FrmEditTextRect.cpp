/*
 * Moves the text rectangle of a TGPExtPolygons in place while the window is open. Each positioning
 * button hands one of the polygons' own operations to Apply, which runs it, reports through
 * OnChange and repaints the preview. ShowForm remembers the rectangle and its StandardTR value,
 * and FSaved says whether that memory is valid. Discarding writes both back, accepting just lets
 * them lapse, and hiding clears FSaved and calls OnHide.
 */
#include "ui/properties/dialogs/FrmEditTextRect.h"

#include "shapes/ExtPolygons.h"
#include "shapes/ShapePoints.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "workspace/layoutwindow/Preview.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Shared by all windows of this class and read in ShowForm, so a change shows at the next opening.
bool TFrmEditTextRect::FavoriteStartMode = false;

TFrmEditTextRect::TFrmEditTextRect(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmEditTextRect"));
    setWindowTitle(QStringLiteral("Ausgaberechteck für die Textausgabe bearbeiten:"));
    setProperty("HelpContext", 116);
    auto* box = new QVBoxLayout(this);
    auto* hinweis =
        new QLabel(QStringLiteral("Die (roten) Ränder des Ausgaberechtecks können mit der Maus verschoben werden."), this);
    hinweis->setWordWrap(true);
    box->addWidget(hinweis);
    // A button without a caption takes its hint as accessible name, with the line break turned
    // into a space. The hint is copied first because replace() changes the string it is called on.
    const auto knopf = [this](const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setToolTip(hint);
        b->setAccessibleName(caption.isEmpty() ? QString(hint).replace(u'\n', u' ') : caption);
        return b;
    };
    const QString standard = QStringLiteral("\nauf den Rand des Standard-Rechtecks.");
    BtnMoveLeft = knopf(QStringLiteral("◀"), QStringLiteral("Verschiebt den linken Rand") + standard);
    BtnMoveUp = knopf(QStringLiteral("▲"), QStringLiteral("Verschiebt den oberen Rand") + standard);
    BtnMoveDown = knopf(QStringLiteral("▼"), QStringLiteral("Verschiebt den unteren Rand") + standard);
    BtnMoveRight = knopf(QStringLiteral("▶"), QStringLiteral("Verschiebt den rechten Rand") + standard);
    const QString innerhalb = QStringLiteral("\ninnerhalb des Standard-Rechtecks.");
    BtnCenter = knopf(QStringLiteral("✛"), QStringLiteral("Zentriert das Ausgaberechteck") + innerhalb);
    BtnHCenter = knopf(QStringLiteral("↔"), QStringLiteral("Zentriert das Ausgaberechteck horizontal") + innerhalb);
    BtnVCenter = knopf(QStringLiteral("↕"), QStringLiteral("Zentriert das Ausgaberechteck vertikal") + innerhalb);
    // These captions are bare symbols, which say nothing when read aloud, so the names set by
    // knopf are replaced by the hints on one line.
    for (QPushButton* b : {BtnMoveLeft, BtnMoveUp, BtnMoveDown, BtnMoveRight, BtnCenter, BtnHCenter, BtnVCenter})
        b->setAccessibleName(b->toolTip().replace(u'\n', u' '));
    // The arrows form a cross around the centring button, each on the side it moves; the two
    // single-axis centrings stand apart in column 3.
    auto* raster = new QGridLayout;
    raster->addWidget(BtnMoveUp, 0, 1);
    raster->addWidget(BtnMoveLeft, 1, 0);
    raster->addWidget(BtnCenter, 1, 1);
    raster->addWidget(BtnMoveRight, 1, 2);
    raster->addWidget(BtnMoveDown, 2, 1);
    raster->addWidget(BtnHCenter, 0, 3);
    raster->addWidget(BtnVCenter, 2, 3);
    box->addLayout(raster);
    auto* setzen = new QHBoxLayout;
    BtnStandard = knopf(QStringLiteral("Standard-Rechteck"), QStringLiteral("Setzt das Ausgaberechteck\nauf das Standard-Rechteck"));
    BtnFeldRand = knopf(QStringLiteral("Äußerer Objektrand"), QStringLiteral("Setzt das Ausgaberechteck\nauf die Objektränder."));
    setzen->addWidget(BtnStandard);
    setzen->addWidget(BtnFeldRand);
    box->addLayout(setzen);
    auto* entwurf = new QHBoxLayout;
    // Stays empty until ShowForm fills it; the stretch factor below lets it take the width the
    // copy button leaves.
    LbShapeName = new QLabel(this);
    BtnCopy = knopf(QStringLiteral("Kopieren"), QStringLiteral("Das Ausgaberechteck in die Zwischenablage kopieren"));
    entwurf->addWidget(LbShapeName, 1);
    entwurf->addWidget(BtnCopy);
    box->addLayout(entwurf);
    auto* knoepfe = new QHBoxLayout;
    BtnUebernehmen = new QPushButton(QStringLiteral("Übernehmen und\nFenster schließen"), this);
    BtnVerwerfen = new QPushButton(QStringLiteral("Verwerfen und\nFenster schließen"), this);
    auto* hilfe = new QPushButton(QStringLiteral("Hilfe"), this);
    // As high as its two-line neighbours, whenever and however the row is laid out.
    hilfe->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    knoepfe->addWidget(BtnUebernehmen);
    knoepfe->addWidget(BtnVerwerfen);
    knoepfe->addWidget(hilfe);
    box->addLayout(knoepfe);

    // The operations share one signature, without parameters or result, so a member pointer is
    // enough and the follow-up work stays in Apply.
    connect(BtnMoveLeft, &QPushButton::clicked, this, [this] { Apply(&TGPExtPolygons::TextRectToLeft); });
    connect(BtnMoveUp, &QPushButton::clicked, this, [this] { Apply(&TGPExtPolygons::TextRectToTop); });
    connect(BtnMoveDown, &QPushButton::clicked, this, [this] { Apply(&TGPExtPolygons::TextRectToBottom); });
    connect(BtnMoveRight, &QPushButton::clicked, this, [this] { Apply(&TGPExtPolygons::TextRectToRight); });
    connect(BtnCenter, &QPushButton::clicked, this, [this] { Apply(&TGPExtPolygons::TextRectCenter); });
    connect(BtnHCenter, &QPushButton::clicked, this, [this] { Apply(&TGPExtPolygons::TextRectCenterH); });
    connect(BtnVCenter, &QPushButton::clicked, this, [this] { Apply(&TGPExtPolygons::TextRectCenterV); });
    connect(BtnStandard, &QPushButton::clicked, this, [this] { Apply(&TGPExtPolygons::TextRectStandard); });
    connect(BtnFeldRand, &QPushButton::clicked, this, [this] { Apply(&TGPExtPolygons::TextRectOuter); });
    connect(BtnCopy, &QPushButton::clicked, this, [this] {
        if (FPolygons)
            QApplication::clipboard()->setText(InnerRectLine(FPolygons));
    });
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] {
        // Called before hide(), so the acceptance is reported ahead of OnHide.
        if (OnAccept)
            OnAccept();
        FSaved = false;
        hide();
    });
    connect(BtnVerwerfen, &QPushButton::clicked, this, [this] {
        // Has to run before hide(), because hideEvent clears FSaved. Before the first ShowForm
        // there is nothing to write back.
        if (FPolygons && FSaved) {
            FPolygons->SetTextRect(FOldTextRect);
            FPolygons->SetStandardTR(FOldStandard);
        }
        FSaved = false;
        hide();
    });
    connect(hilfe, &QPushButton::clicked, this, [] { ShowProgramHelp(116); });
}

TFrmEditTextRect::~TFrmEditTextRect() = default;

// Polygons must not be null and has to stay alive while the window can reach it, since only the
// pointer is kept; Preview may be null. The old values are read before any button can change them.
void TFrmEditTextRect::ShowForm(TGPExtPolygons* Polygons, TPreview* Preview)
{
    FPolygons = Polygons;
    FPreview = Preview;
    FOldTextRect = Polygons->TextRect();
    FOldStandard = Polygons->StandardTR();
    FSaved = true;
    // Set at every opening in both directions, because the same window can be shown again after
    // the mode was switched.
    LbShapeName->setVisible(FavoriteStartMode);
    BtnCopy->setVisible(FavoriteStartMode);
    if (FavoriteStartMode)
        LbShapeName->setText(GetShapeFormName(TGPExtShapeForm(Polygons->ClipForm())));
    if (QWidget* owner = parentWidget())
        move(owner->mapToGlobal(QPoint(412, 0)));
    show();
}

// Asking for the text rectangle of the unit square gives numbers relative to the shape's box. A
// result of X 0.1, Y 0.2, width 0.8 and height 0.6 becomes "FInnerRect :=
// MakeRectF(0.100,0.200,0.800,0.600);". QString::number writes a decimal point whatever the
// system's locale, so the commas only separate the four values.
QString TFrmEditTextRect::InnerRectLine(const TGPExtPolygons* Polygons)
{
    const TGPRectF r = Polygons->GetTextRect(TGPRectF(0, 0, 1, 1));
    const auto zahl = [](float v) { return QString::number(double(v), 'f', 3); };
    return QStringLiteral("FInnerRect := MakeRectF(%1,%2,%3,%4);")
        .arg(zahl(r.X), zahl(r.Y), zahl(r.Width), zahl(r.Height));
}

// Common path of all positioning buttons. The polygons are changed first, so that OnChange and the
// repaint both meet the new rectangle; without polygons nothing happens, not even the report.
void TFrmEditTextRect::Apply(void (TGPExtPolygons::*Operation)())
{
    if (!FPolygons)
        return;
    (FPolygons->*Operation)();
    if (OnChange)
        OnChange();
    if (FPreview)
        FPreview->Invalidate();
}

// However the window gets hidden, the remembered rectangle expires here, so a later discard cannot
// write back old values until ShowForm has stored new ones. The rectangle itself stays as it is at
// that moment.
void TFrmEditTextRect::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    FSaved = false;
    if (OnHide)
        OnHide();
}
