/*
 * Asks the user for the values of prompt variables before a label is printed, beside a preview of
 * that label. Execute keeps one dialog for the whole program: Vorbereiten steps the variables and
 * builds a frame for each prompt that is due, the modal loop runs, and Beenden keeps the entries
 * or takes them back. The frames report hints and errors through callbacks, and the cancel
 * button's "Tag" property holds the field to return to. The frames stay alive after the dialog
 * closes, because Beenden still needs them; the next Vorbereiten replaces them.
 */
#include "variables/ui/AbfrageDlg.h"

#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutBasis.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "document/sheets/EtikettenBlatt.h"
#include "drawing/graphics/MyGraphics.h"
#include "platform/gdiplus/Pen.h"
#include "foundation/settings/Zentral.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ScreenCursor.h"
#include "ui/controls/ExtDialog.h"
#include "variables/VarZaehler.h"
#include "variables/Variablen.h"
#include "variables/ui/AbfrageFrames.h"
#include "workspace/layoutwindow/LayoutWindow.h"
#include "workspace/painter/TGA_PaintingStuff.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The hint line: one line, each "~" switches bold on or off.
class THinweisZeile : public QWidget {
public:
    explicit THinweisZeile(QWidget* Parent) : QWidget(Parent)
    {
        setObjectName(QStringLiteral("PnHinweis"));
        setMinimumHeight(fontMetrics().height() + 8);
        setAccessibleName(QStringLiteral("Hinweis"));
    }
    // The "~" marks only steer the bold type, so they are removed from the text given to screen
    // readers.
    void SetText(const QString& Value)
    {
        FText = Value;
        QString plain = Value;
        setAccessibleDescription(plain.remove(QLatin1Char('~')));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::WindowText));
        DrawStatusText(this, p, FText);
    }

private:
    QString FText;
};

// "Druck abbrechen": a release of the mouse beside the button clicks nothing and is reported.
class TAbbrechenKnopf : public QPushButton {
public:
    TAbbrechenKnopf(const QString& Caption, QWidget* Parent) : QPushButton(Caption, Parent) {}
    std::function<void()> OnDaneben;

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        const bool daneben = Event->button() == Qt::LeftButton && isDown() && !hitButton(Event->position().toPoint());
        QPushButton::mouseReleaseEvent(Event);
        if (daneben && OnDaneben)
            OnDaneben();
    }
};

// The property holds a widget's address as a plain number. An unset property reads as 0 and gives
// null, but the number does not notice when the widget is deleted, so it has to be cleared
// whenever the frames are replaced.
QWidget* TagOf(const QWidget* Button) { return reinterpret_cast<QWidget*>(Button->property("Tag").value<qintptr>()); }

} // namespace

TDlgAbfrage::TDlgAbfrage(QWidget* Parent) : QDialog(Parent), MsgFehler(std::make_unique<TExtDialog>(this))
{
    setObjectName(QStringLiteral("DlgAbfrage"));
    setWindowTitle(QStringLiteral("Abfrage / Benutzereingaben:"));
    MsgFehler->Title = QStringLiteral("Fehlerhafte Eingabe!");
    MsgFehler->DialogType = mtError;
    // A single placeholder, for which FrameFehler passes the error text.
    MsgFehler->Info = {QStringLiteral("%s")};

    auto* haupt = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    haupt->addLayout(oben, 1);

    LWVorschau = new TLayoutWindow(this);
    LWVorschau->setObjectName(QStringLiteral("LWVorschau"));
    LWVorschau->setAccessibleName(QStringLiteral("Vorschau"));
    LWVorschau->SetShowRuler(false);
    LWVorschau->SetShowScrollBars(false);
    LWVorschau->SetPrinterPage(false);
    LWVorschau->setMinimumSize(300, 260);
    LWVorschau->OnPaint = [this](TObject*) { PaintVorschau(); };
    oben->addWidget(LWVorschau, 3);

    SBAbfragen = new QScrollArea(this);
    SBAbfragen->setObjectName(QStringLiteral("SBAbfragen"));
    SBAbfragen->setWidgetResizable(true);
    SBAbfragen->setMinimumWidth(FMinAbfragenWidth);
    // With no horizontal scroll bar, a question wider than the column cannot be scrolled into
    // view; FitQuestions therefore sets the column's width.
    SBAbfragen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FContainer = new QWidget;
    FStapel = new QVBoxLayout(FContainer);
    FStapel->setContentsMargins(0, 0, 0, 0);
    FStapel->setSpacing(0);
    // The stretch stays the last entry of the stack and pushes the frames to the top. Vorbereiten
    // relies on it when it inserts at count() - 1.
    FStapel->addStretch(1);
    SBAbfragen->setWidget(FContainer);
    oben->addWidget(SBAbfragen, 2);

    PnHinweis = new THinweisZeile(this);
    haupt->addWidget(PnHinweis);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    BtnWeiter = new QPushButton(QStringLiteral("Weiter"), this);
    BtnWeiter->setObjectName(QStringLiteral("BtnWeiter"));
    BtnWeiter->setDefault(true);
    // The button takes the focus only when it is pressed: the field left is checked once.
    BtnWeiter->setFocusPolicy(Qt::TabFocus);
    auto* abbrechen = new TAbbrechenKnopf(QStringLiteral("Druck abbrechen"), this);
    BtnAbbrechen = abbrechen;
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    // An auto-default button becomes the default one when it gets the focus; switched off here,
    // Enter does not move from "Weiter" to cancelling.
    BtnAbbrechen->setAutoDefault(false);
    knoepfe->addWidget(BtnWeiter);
    knoepfe->addWidget(BtnAbbrechen);
    haupt->addLayout(knoepfe);

    connect(BtnWeiter, &QPushButton::clicked, this, [this] { Weiter(); });
    connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { Abbrechen(); });
    abbrechen->OnDaneben = [this] { ZurueckZumFeld(); };
    resize(760, 440);
}

// The frames go first, while the preview and the cancel button that were handed to them in
// SetVariable still exist.
TDlgAbfrage::~TDlgAbfrage() { FreeFrames(); }

// Deleting a frame also takes it out of its parent and out of the stack layout, so only the
// stretch remains there. The list must be emptied too, since Beenden and ZurueckZumFeld walk
// through it.
void TDlgAbfrage::FreeFrames()
{
    for (TFraAbfrage* frame : FFrames)
        delete frame;
    FFrames.clear();
}

// Returns false when no prompt is due, and Execute then lets the print go on without showing the
// dialog. The variables have been stepped by then in either case.
bool TDlgAbfrage::Vorbereiten(bool StartPrinting, int32_t EtiNr, TEtikettenTyp EtikettenTyp,
                              const TEtikettenInfo* EtikettenInfo)
{
    setWindowTitle(QStringLiteral("Abfrage / Benutzereingaben für das %1. Etikett:").arg(EtiNr));
    TVariablen& vars = Variablen();
    // This step comes before the loop below, which reads FAktIntervall to decide what is due for
    // this label.
    if (StartPrinting)
        vars.Druckbeginn();
    else
        vars.NaechstesEtikett();
    FreeFrames();
    SetHinweis(QString());
    BtnAbbrechen->setProperty("Tag", QVariant());

    QWidget* erstes = nullptr;
    TVarBasis* v = nullptr;
    int32_t nummer = 0;
    for (bool start = true; vars.GetAbfrage(v, start); start = false) {
        // Counts skipped prompts as well, so the number in the object name is the place in the
        // prompt order: if the second of three is not due, the frames end in 1 and 3.
        ++nummer;
        bool faellig = StartPrinting;
        if (auto* abfrage = dynamic_cast<TVarAbfrage*>(v)) {
            // At the start every TVarAbfrage is due, later only one whose interval stands at 1. A
            // prompt of another class keeps the value set above and is asked at the start only.
            faellig = StartPrinting || abfrage->FAktIntervall == 1;
            // A list without choices offers nothing to pick, so it is left out even at the start.
            if (auto* liste = dynamic_cast<TVarAbfrageListe*>(v); liste && liste->Vorgaben().isEmpty())
                faellig = false;
        }
        if (!faellig)
            continue;
        std::unique_ptr<TFraAbfrage> frame = CreateAbfrageFrame(v->VarType(), FContainer);
        if (!frame)
            continue;
        frame->setObjectName(frame->objectName() + QString::number(nummer));
        QWidget* input = frame->SetVariable(v, LWVorschau, BtnAbbrechen);
        frame->OnFehler = [this](TFraAbfrage* Frame, const QString& Text, QWidget* Control) {
            FrameFehler(Frame, Text, Control);
        };
        frame->OnHinweis = [this](const QString& Text) { SetHinweis(Text); };
        FStapel->insertWidget(FStapel->count() - 1, frame.get());
        // From here on FFrames is responsible for deleting the frame; FreeFrames does it.
        FFrames.push_back(frame.release());
        if (!erstes)
            erstes = input;
    }
    if (FFrames.empty())
        return false;
    FitQuestions();

    FEtikettenTyp = EtikettenTyp;
    // Without the kind being printed, the layout's first label: the preview keeps a label's proportions.
    if (!EtikettenInfo && GlobalLayout && GlobalLayout->EtikettenBlatt())
        EtikettenInfo = GlobalLayout->EtikettenBlatt()->Etikett1();
    FEtikettenInfo = EtikettenInfo;
    if (EtikettenInfo) {
        LWVorschau->SetPrintScale(10);
        // Height comes before width. Each is divided by ten and rounded, halves away from zero:
        // 1055 becomes 105.5 and then 106.
        LWVorschau->SetUserSize(int32_t(std::lround(EtikettenInfo->Hoehe() / 10.0)),
                                int32_t(std::lround(EtikettenInfo->Breite() / 10.0)), 0, 0);
        LWVorschau->SetZoom(100);
    }
    LWVorschau->LayoutUpdate();
    erstes->setFocus(Qt::OtherFocusReason);
    return true;
}

void TDlgAbfrage::FitQuestions()
{
    // The column of inputs is as wide as the longest question, so that no question is cut, unless that
    // would push the window past the screen: only then is a question cut with an ellipsis.
    int32_t widest = 0;
    for (TFraAbfrage* frame : FFrames)
        widest = std::max(widest, frame->sizeHint().width());
    // The vertical scroll bar is always counted, so its appearance cannot cover the questions. A
    // widest frame of 400 with a bar of 16 and a frame line of 1 needs 400 + 16 + 2 = 418.
    const int32_t needed = widest + SBAbfragen->verticalScrollBar()->sizeHint().width() + 2 * SBAbfragen->frameWidth();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QMargins margins = layout()->contentsMargins();
    // What the screen leaves beside the preview at its minimum width: 800 pixels less 300, margins
    // of 9 and 9, spacing of 6 and a reserve of 40 give 436. A need of 518 would be cut to that,
    // though never below FMinAbfragenWidth.
    const int32_t room = (screen ? screen->availableGeometry().width() : 1024) - LWVorschau->minimumWidth() -
                         margins.left() - margins.right() - layout()->spacing() - 40;
    SBAbfragen->setMinimumWidth(std::max(FMinAbfragenWidth, std::min(needed, room)));
}

// Anything but mrWeiter counts as cancelling. All frames reset their variables first and the
// values are updated afterwards, so that values computed from the prompts follow the restored
// ones.
bool TDlgAbfrage::Beenden(int Result)
{
    if (Result == mrWeiter)
        return true;
    for (TFraAbfrage* frame : FFrames)
        frame->ResetVariable();
    Variablen().UpdateValues();
    return false;
}

// True means that printing goes on, either because nothing had to be asked or because the user
// confirmed.
bool TDlgAbfrage::Execute(bool StartPrinting, int32_t EtiNr, TEtikettenTyp EtikettenTyp,
                          const TEtikettenInfo* EtikettenInfo)
{
    // The program-wide dialog, owned by the window that was active when it was first needed.
    static QPointer<TDlgAbfrage> dialog;
    if (!dialog)
        dialog = new TDlgAbfrage(QApplication::activeWindow());
    if (!dialog->Vorbereiten(StartPrinting, EtiNr, EtikettenTyp, EtikettenInfo))
        return true;
    // The print run shows the busy cursor; the dialog wants the arrow.
    int result = 0;
    {
        const TScreenCursor arrow(Qt::ArrowCursor);
        result = dialog->exec();
    }
    // The dialog may have been deleted with its owner during the modal loop; that counts as
    // cancelled.
    return dialog && dialog->Beenden(result);
}

// Moving the focus to the button makes the field being left check its input. The dialog closes
// only if the focus stayed on the button; in a window that is not active this test is not applied.
void TDlgAbfrage::Weiter()
{
    BtnWeiter->setFocus(Qt::OtherFocusReason);
    // A failed check has taken the focus back into its field.
    if (ActiveControlOf(this) == BtnWeiter || !isActiveWindow())
        done(mrWeiter);
}

void TDlgAbfrage::Abbrechen()
{
    BtnAbbrechen->setProperty("Tag", QVariant());
    done(mrAbort);
}

void TDlgAbfrage::ZurueckZumFeld()
{
    QWidget* feld = TagOf(BtnAbbrechen);
    // Cleared as soon as it is read, so one stored field leads back only once.
    BtnAbbrechen->setProperty("Tag", QVariant());
    if (!feld)
        return;
    for (TFraAbfrage* frame : FFrames)
        if (frame == feld || frame->isAncestorOf(feld)) {
            frame->Fokussieren();
            return;
        }
}

void TDlgAbfrage::SetHinweis(const QString& Text)
{
    FHinweis = Text;
    // The cast holds because the constructor creates PnHinweis as a THinweisZeile.
    static_cast<THinweisZeile*>(PnHinweis)->SetText(Text);
}

void TDlgAbfrage::FrameFehler(TFraAbfrage* Frame, const QString& Text, QWidget* Control)
{
    // The balloon comes once the focus is back in the field, outside the focus change that found the error.
    QPointer<TFraAbfrage> frame(Frame);
    QPointer<QWidget> control(Control);
    PostToControl(this, [this, frame, control, Text] {
        if (!frame || !control)
            return;
        if (OnZeigeFehler)
            OnZeigeFehler(Text, control);
        else
            MsgFehler->ShowBalloon(control, 0, {Text});
        // Tested again, because the handler or balloon called just before may have led to the
        // frame's deletion.
        if (frame)
            frame->Entfaerben();
    });
}

TLayoutBereich* TDlgAbfrage::VorschauBereich() const
{
    if (AktBereich)
        return AktBereich;
    // The workspace shows the whole sheet: the region of the label kind being printed.
    const TEtikettenBlatt* blatt = GlobalLayout ? GlobalLayout->EtikettenBlatt() : nullptr;
    if (!blatt)
        return nullptr;
    // The label kind is recognised by the address of its info object, not by its contents.
    // Everything that is not the second label, including no info at all, shows the first.
    return FEtikettenInfo && FEtikettenInfo == blatt->Etikett2() ? GlobalLayout->LayoutEtikett2()
                                                                 : GlobalLayout->LayoutEtikett1();
}

void TDlgAbfrage::PaintVorschau()
{
    QPainter* canvas = LWVorschau->LayoutCanvas();
    TLayoutBereich* bereich = VorschauBereich();
    if (!canvas || !bereich)
        return;
    // The current layers belong to the current region only. For another region, or when none are
    // set, the layers of the region's own page are used.
    TLayers* layers = bereich == AktBereich ? AktLayers : nullptr;
    if (!layers)
        if (auto* seite = dynamic_cast<TLayoutSeite*>(bereich->Seite()))
            layers = seite->Layers();
    TMyGraphics g(canvas, false, false);
    bereich->PaintHintergrund(&g);
    if (layers)
        layers->Paint(&g, bereich);
    // The label's edge, one pixel wide: a label without ink still shows where it lies on the ground.
    const TGPPen edge(0xFF808080, 0);
    g.DrawRectangle(&edge, bereich->PaintRect());
    bool leer = true;
    // Stops at the first layer that holds an object. Without layers the loop does not run and the
    // label counts as empty.
    for (int32_t i = 0; layers && leer && i < layers->Count(); ++i)
        leer = layers->GetLayer(i)->Felder().empty();
    if (!leer)
        return;
    // A label without any object says so, in the middle of the label.
    const TGPRectF& r = bereich->PaintRect();
    // The label's rectangle is mapped to device pixels before the transform is reset, so the
    // message sits on the label but keeps the widget's font size whatever the zoom.
    const QRect at = canvas->transform().mapRect(QRectF(r.X, r.Y, r.Width, r.Height)).toAlignedRect();
    canvas->save();
    canvas->resetTransform();
    canvas->setPen(QColor(96, 96, 96));
    canvas->setFont(LWVorschau->font());
    canvas->drawText(at.adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("Leeres Etikett: Es enthält noch kein Objekt."));
    canvas->restore();
}
