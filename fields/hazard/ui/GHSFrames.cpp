/*
 * Builds the pages that edit a CLP/GHS hazard field and the dialog that picks its H, EUH and P
 * phrases. SetInfos gives a page its field and loads the controls under FUpdating, so that loading
 * does not write back. An edit goes straight into FFeld->Werte and is reported through OnChanged,
 * for memo text usually after a pause of Timer1. A new layout type also raises OnTypeChanged, and
 * the UpdateTyp methods fit the pictogram pages to it. The phrase page looks for a reference at
 * the caret, passes it to TDlgCLP_GHS_Saetze and puts the result into the memo.
 */
#include "fields/hazard/ui/GHSFrames.h"

#include "drawing/graphics/MyGraphics.h"
#include "fields/hazard/FeldCLP_GHS.h"
#include "fields/hazard/GHSSaetze.h"
#include "fields/hazard/GHSSymbole.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/FontInfo.h"
#include "pictures/ui/PictureView.h"
#include "platform/gdiplus/Brush.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/properties/barcode/BarcodeDlgFrames.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "ui/properties/dialogs/SchriftenDlg.h"
#include "ui/properties/dialogs/SonderzeichenDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The accessible name is what a screen reader announces. Returning the widget with its own type
// lets a call wrap "new" inside an assignment.
template <class W>
W* NamedGHS(W* Widget, const QString& Name)
{
    Widget->setAccessibleName(Name);
    return Widget;
}

// Row labels are broken over two lines for the grid, while an accessible name should be one line:
// the label for Firma becomes "Firma / Adresse:".
QString PlainCaption(QString Caption) { return Caption.replace(u'\n', u' '); }

// Ctrl+minus in a statement memo inserts the hyphenation mark instead of a minus sign.
class THyphenKey : public QObject {
public:
    using QObject::QObject;
    // Install it on a QPlainTextEdit only, because Watched is cast to that class without a test.
    // Returning true swallows the key press, so the memo does not handle Ctrl+minus itself.
    // insertPlainText raises textChanged, so the mark is stored like typed text.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            if (key->key() == Qt::Key_Minus && (key->modifiers() & Qt::ControlModifier)) {
                static_cast<QPlainTextEdit*>(Watched)->insertPlainText(QString(QChar(GHSHyphenMark)));
                return true;
            }
        }
        return QObject::eventFilter(Watched, Event);
    }
};

// The preview of a layout as the layout list shows it: black lines, red pictogram diamonds.
QPixmap LayoutPreview(int32_t Typ)
{
    // This is also the icon size that TFraObjCLP_GHS sets for CBTyp; change both together. The
    // outer box of 180 × 127 at (2, 2) ends at (182, 129) and leaves a margin of two pixels on
    // each side.
    QPixmap pix(184, 131);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    p.setFont(font);
    // C is the centre and R half the diagonal: C = (34, 22) with R = 13 gives the corners (34, 9),
    // (47, 22), (34, 35) and (21, 22).
    auto diamond = [&](QPointF C, qreal R) {
        const QPointF pts[] = {{C.x(), C.y() - R}, {C.x() + R, C.y()}, {C.x(), C.y() + R}, {C.x() - R, C.y()}};
        p.setPen(QPen(Qt::red, 2));
        p.setBrush(Qt::white);
        p.drawPolygon(pts, 4);
    };
    auto text = [&](const QRectF& R, const QString& S) {
        p.setPen(Qt::black);
        p.drawText(R, Qt::AlignCenter, S);
    };
    const QRectF box(2, 2, 180, 127);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    switch (Typ) {
    // Shows two possible shapes of the simple layout side by side, a tall frame with stacked
    // pictograms and a wide one with a row of them. In the tall frame the centres lie at 22, 52
    // and 82, so the last diamond ends at 95, above the text that begins at 108.
    case cgtEinfach:
        p.drawRect(QRectF(4, 4, 60, 123));
        for (int i = 0; i < 3; ++i)
            diamond({34, 22.0 + i * 30}, 13);
        text({4, 108, 60, 18}, QStringLiteral("Text"));
        text({64, 50, 40, 20}, QStringLiteral("ODER"));
        p.setPen(QPen(Qt::black, 1.5));
        p.drawRect(QRectF(104, 40, 76, 50));
        for (int i = 0; i < 3; ++i)
            diamond({118.0 + i * 24, 58}, 11);
        text({104, 72, 76, 16}, QStringLiteral("Text"));
        return pix;
    case cgtAufteilungA:
        p.drawRect(box);
        p.drawLine(QPointF(66, 2), QPointF(66, 129));
        for (int i = 0; i < 3; ++i)
            diamond({34, 22.0 + i * 30}, 13);
        text({2, 106, 64, 20}, QStringLiteral("Gefahr"));
        text({66, 6, 116, 20}, QStringLiteral("Produktname"));
        p.drawLine(QPointF(66, 28), QPointF(182, 28));
        text({66, 30, 116, 96}, QStringLiteral("H- + P-Sätze"));
        return pix;
    // Two diamonds with centres at 46 and 80 and radius 15 reach from 31 to 95, which fits between
    // the lines at 26 and 108.
    case cgtAufteilungB:
        p.drawRect(box);
        text({2, 4, 180, 20}, QStringLiteral("Produktname"));
        p.drawLine(QPointF(2, 26), QPointF(182, 26));
        p.drawLine(QPointF(66, 26), QPointF(66, 108));
        for (int i = 0; i < 2; ++i)
            diamond({34, 46.0 + i * 34}, 15);
        text({66, 26, 116, 82}, QStringLiteral("H- + P-Sätze"));
        p.drawLine(QPointF(2, 108), QPointF(182, 108));
        text({2, 108, 180, 20}, QStringLiteral("Firma"));
        return pix;
    case cgtAufteilungC:
        p.drawRect(box);
        text({2, 6, 90, 20}, QStringLiteral("Produktname"));
        text({2, 34, 88, 20}, QStringLiteral("Gefahr"));
        p.drawLine(QPointF(92, 2), QPointF(92, 58));
        for (int i = 0; i < 3; ++i)
            diamond({112.0 + i * 26, 30}, 12);
        p.drawLine(QPointF(2, 58), QPointF(182, 58));
        text({2, 58, 180, 50}, QStringLiteral("H- + P-Sätze"));
        p.drawLine(QPointF(2, 108), QPointF(182, 108));
        text({2, 108, 180, 20}, QStringLiteral("Firma"));
        return pix;
    // Draws cgtAufteilungD and also catches a value outside the enumeration, so a finished pixmap
    // is returned in every case.
    default:
        p.drawRect(box);
        text({2, 4, 180, 20}, QStringLiteral("Produktname"));
        p.drawLine(QPointF(2, 26), QPointF(182, 26));
        for (int i = 0; i < 3; ++i)
            diamond({62.0 + i * 30, 46}, 14);
        text({130, 50, 52, 14}, QStringLiteral("Gefahr"));
        p.drawLine(QPointF(2, 66), QPointF(182, 66));
        text({2, 66, 180, 42}, QStringLiteral("H- + P-Sätze"));
        p.drawLine(QPointF(2, 108), QPointF(182, 108));
        text({2, 108, 180, 20}, QStringLiteral("Firma"));
        return pix;
    }
}

} // namespace

// ---------------------------------------------------------------- TFraGHSBase

TFraGHSBase::TFraGHSBase(QWidget* Parent) : QWidget(Parent)
{
    MsgRangeError = MakeRangeErrorMsg(this, QStringLiteral("Der eingegebene Wert muss"));
    Timer1 = new QTimer(this);
    // Each start begins the 500 ms anew, so a burst of typing gives one report: keys at 0, 200 and
    // 400 ms are reported once, at about 900 ms.
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { DoChanged(); });
}

TFraGHSBase::~TFraGHSBase() = default;

// Reports a change that is already stored in the field. Stopping the timer first keeps a waiting
// typing report from following as a second one.
void TFraGHSBase::DoChanged()
{
    Timer1->stop();
    if (OnChanged)
        OnChanged(this);
}

// Typed text is in the field at once, so only its report can be outstanding. This brings the
// report forward and does nothing when none is waiting.
void TFraGHSBase::FlushTyping()
{
    if (Timer1->isActive())
        DoChanged();
}

// Store is called only while a field is set, so the callbacks may use FFeld unchecked. The memo
// starts as a child of the page; a caller may move it to another parent, and the connection stays.
QPlainTextEdit* TFraGHSBase::Memo(const QString& Name, std::function<void(const QString&)> Store)
{
    auto* memo = NamedGHS(new QPlainTextEdit(this), Name);
    memo->setTabChangesFocus(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, Store] {
        if (FUpdating || !FFeld)
            return;
        // The field is written on every change and only the report waits, so FFeld holds the
        // current text even before OnChanged runs.
        Timer1->stop();
        Store(memo->toPlainText());
        Timer1->start();
    });
    return memo;
}

// Edits a copy and assigns it only when the dialog is accepted, so cancelling leaves the field's
// font untouched. With a memo the sample is the selected text or, without a selection, the first
// line; without a memo the caller's Sample is used. ResetTextChars runs once the new font is in
// place and before the change is reported.
void TFraGHSBase::SelectFont(QPlainTextEdit* Memo, TFontInfo* Font, const QString& Name, const QString& Sample)
{
    if (!FFeld || !Font)
        return;
    QString sample = Sample;
    if (Memo) {
        sample = Memo->textCursor().selectedText();
        if (sample.isEmpty())
            sample = Memo->toPlainText().section(u'\n', 0, 0);
    }
    TFontInfo copy(Font);
    const QString title = QStringLiteral("Schrift für \"%1\" auswählen:").arg(Name);
    if (TDlgSchriften::Execute(title, &copy, sample)) {
        Font->Assign(&copy);
        FFeld->ResetTextChars();
        DoChanged();
    }
}

// A result of 2 leaves the text unchanged. Otherwise the character replaces the selection or goes
// in at the caret, and the memo's textChanged handler stores the text and starts the timer.
// DoChanged then stops the timer, so the insertion is reported once and without the pause.
void TFraGHSBase::InsertSpecialChar(QPlainTextEdit* Memo, const TFontInfo* Font)
{
    QString name = Font ? Font->Name() : QStringLiteral("Arial");
    QChar ch;
    if (TDlgSonderzeichen::Execute(name, ch, false, false) == 2)
        return;
    Memo->insertPlainText(QString(ch));
    DoChanged();
}

// Font is a function, not a pointer, because the page is built before it has a field and SetInfos
// can give it another one later. The font is looked up at each click; a null result makes
// SelectFont return without opening the dialog.
QToolButton* TFraGHSBase::FontButton(QPlainTextEdit* Memo, std::function<TFontInfo*()> Font, const QString& Name)
{
    auto* btn = NamedGHS(new QToolButton(this), QStringLiteral("Schrift für %1").arg(Name));
    btn->setText(QStringLiteral("A"));
    btn->setToolTip(QStringLiteral("Schrift / Attribute ändern ..."));
    connect(btn, &QToolButton::clicked, this, [this, Memo, Font, Name] { SelectFont(Memo, Font(), Name); });
    return btn;
}

QToolButton* TFraGHSBase::CharButton(QPlainTextEdit* Memo, std::function<TFontInfo*()> Font)
{
    auto* btn = NamedGHS(new QToolButton(this), QStringLiteral("Sonderzeichen auswählen ..."));
    btn->setText(QStringLiteral("Ω"));
    btn->setToolTip(QStringLiteral("Sonderzeichen auswählen ..."));
    connect(btn, &QToolButton::clicked, this, [this, Memo, Font] {
        if (FFeld)
            InsertSpecialChar(Memo, Font());
    });
    return btn;
}

// Text and value take separate paths: OnChangeText only passes on through OnInputChanged that
// something is being entered, while the page sets OnChangeValue itself to store the number. An
// input without an OnChangeValue handler would show its value but not store it.
TFloatInput* TFraGHSBase::Input(const QString& Name, double Min, double Max, double Step)
{
    auto* input = new TFloatInput(this);
    input->SetMin(Min);
    input->SetMax(Max);
    input->SetPrecision(1);
    input->SetIncrement(Step);
    input->setAccessibleName(Name);
    input->Edit()->setAccessibleName(Name);
    input->OnRangeError = RangeErrorHandler(MsgRangeError.get());
    input->OnChangeText = [this](TObject*) {
        if (!FUpdating && OnInputChanged)
            OnInputChanged(this);
    };
    return input;
}

// ---------------------------------------------------------------- TFraObjCLP_GHS

TFraObjCLP_GHS::TFraObjCLP_GHS(QWidget* Parent) : TFraGHSBase(Parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Art und Aufteilung des Feldes:"), this));
    CBTyp = NamedGHS(new QComboBox(this), QStringLiteral("Art und Aufteilung des Feldes:"));
    CBTyp->setIconSize(QSize(184, 131));
    // The index becomes the item data, is drawn by LayoutPreview and is later cast to TCLP_GHSTyp,
    // so the five names must stand in the order of the enumeration's values 0 to 4.
    const QString names[] = {QStringLiteral("Einfach"), QStringLiteral("Aufteilung A"), QStringLiteral("Aufteilung B"),
                             QStringLiteral("Aufteilung C"), QStringLiteral("Aufteilung D")};
    for (int i = 0; i < 5; ++i)
        CBTyp->addItem(QIcon(LayoutPreview(i)), names[i], i);
    layout->addWidget(CBTyp);

    auto* farben = new QFormLayout;
    CBFuellung = BarcodeColourBox(this, QStringLiteral("Füllung:"));
    farben->addRow(QStringLiteral("Füllung:"), CBFuellung);
    layout->addLayout(farben);

    auto* rahmen = new QGroupBox(this);
    auto* rahmenForm = new QGridLayout(rahmen);
    CPRahmen = NamedGHS(new QCheckBox(QStringLiteral("Äußerer Rahmen:"), rahmen), QStringLiteral("Äußerer Rahmen:"));
    FIRaDicke = Input(QStringLiteral("Liniendicke des Rahmens"), 0.1, 1.0, 0.1);
    CBRaFarbe = BarcodeColourBox(rahmen, QStringLiteral("Farbe des Rahmens"));
    CBRaRundung = NamedGHS(new QCheckBox(QStringLiteral("Abgerundete Ecken"), rahmen), QStringLiteral("Abgerundete Ecken"));
    rahmenForm->addWidget(CPRahmen, 0, 0, 1, 5);
    rahmenForm->addWidget(new QLabel(QStringLiteral("Liniendicke:"), rahmen), 1, 0);
    rahmenForm->addWidget(FIRaDicke, 1, 1);
    rahmenForm->addWidget(new QLabel(QStringLiteral("mm"), rahmen), 1, 2);
    rahmenForm->addWidget(new QLabel(QStringLiteral("Farbe:"), rahmen), 1, 3);
    rahmenForm->addWidget(CBRaFarbe, 1, 4);
    rahmenForm->addWidget(CBRaRundung, 2, 0, 1, 5);
    CPILinien = NamedGHS(new QCheckBox(QStringLiteral("Innere Linien:"), rahmen), QStringLiteral("Innere Linien:"));
    FIILDicke = Input(QStringLiteral("Liniendicke der inneren Linien"), 0.1, 1.0, 0.1);
    CBILFarbe = BarcodeColourBox(rahmen, QStringLiteral("Farbe der inneren Linien"));
    rahmenForm->addWidget(CPILinien, 3, 0, 1, 5);
    rahmenForm->addWidget(new QLabel(QStringLiteral("Liniendicke:"), rahmen), 4, 0);
    rahmenForm->addWidget(FIILDicke, 4, 1);
    rahmenForm->addWidget(new QLabel(QStringLiteral("mm"), rahmen), 4, 2);
    rahmenForm->addWidget(new QLabel(QStringLiteral("Farbe:"), rahmen), 4, 3);
    rahmenForm->addWidget(CBILFarbe, 4, 4);
    layout->addWidget(rahmen);

    auto* signal = new QGroupBox(QStringLiteral("Signalwort:"), this);
    auto* signalZeile = new QHBoxLayout(signal);
    RBSWOhne = NamedGHS(new QRadioButton(QStringLiteral("Ohne"), signal), QStringLiteral("Ohne"));
    RBSWAchtung = NamedGHS(new QRadioButton(QStringLiteral("Achtung"), signal), QStringLiteral("Achtung"));
    RBSWGefahr = NamedGHS(new QRadioButton(QStringLiteral("Gefahr"), signal), QStringLiteral("Gefahr"));
    LbSGHorzAusr = new QLabel(QStringLiteral("Horiz. Ausrichtung:"), signal);
    CBSGHorzAusr = NamedGHS(new QComboBox(signal), QStringLiteral("Horiz. Ausrichtung:"));
    CBSGHorzAusr->addItem(QStringLiteral("Links"), 0);
    CBSGHorzAusr->addItem(QStringLiteral("Mitte"), 1);
    CBSGHorzAusr->addItem(QStringLiteral("Rechts"), 2);
    BtnSGFont = FontButton(nullptr, [this] { return FFeld ? FFeld->Font(cfSW) : nullptr; }, QStringLiteral("Signalwort"));
    // FontButton has already connected the click to SelectFont with an empty sample. That
    // connection is removed so that a click opens one dialog, not two. The new handler passes the
    // chosen signal word as the sample, or an empty text when the field has none.
    disconnect(BtnSGFont, &QToolButton::clicked, this, nullptr);
    connect(BtnSGFont, &QToolButton::clicked, this, [this] {
        if (!FFeld)
            return;
        const TCLP_GHSSignal s = FFeld->Werte.Signalwort;
        SelectFont(nullptr, FFeld->Font(cfSW), QStringLiteral("Signalwort"),
                   s == cgs_Achtung ? QStringLiteral("Achtung") : s == cgs_Gefahr ? QStringLiteral("Gefahr") : QString());
    });
    for (QWidget* w : std::initializer_list<QWidget*>{RBSWOhne, RBSWAchtung, RBSWGefahr, LbSGHorzAusr, CBSGHorzAusr,
                                                      BtnSGFont})
        signalZeile->addWidget(w);
    layout->addWidget(signal);

    PnText = new QWidget(this);
    auto* textZeile = new QHBoxLayout(PnText);
    textZeile->setContentsMargins(0, 0, 0, 0);
    textZeile->addWidget(new QLabel(QStringLiteral("Text:"), PnText));
    MmText = Memo(QStringLiteral("Text:"), [this](const QString& S) { FFeld->Werte.Text = S; });
    MmText->setParent(PnText);
    textZeile->addWidget(MmText, 1);
    BtnTxtFont = FontButton(MmText, [this] { return FFeld ? FFeld->Font(cfTx) : nullptr; }, QStringLiteral("Text"));
    BtnTxtFont->setParent(PnText);
    textZeile->addWidget(BtnTxtFont, 0, Qt::AlignTop);
    layout->addWidget(PnText, 1);

    // Turns a storing step into a handler that ignores changes while SetInfos loads or no field is
    // set, and otherwise stores and reports at once. The variadic parameters accept the differing
    // arguments of the Qt signals and the callbacks. Store is captured by value, because the
    // handler outlives the constructor.
    auto edit = [this](auto&& Store) {
        return [this, Store](auto&&...) {
            if (FUpdating || !FFeld)
                return;
            Store();
            DoChanged();
        };
    };
    // The order counts: the type must be stored before UpdateControls reads it, and OnTypeChanged
    // comes before the report, so a listener there has finished when OnChanged runs.
    connect(CBTyp, &QComboBox::currentIndexChanged, this, [this](int) {
        if (FUpdating || !FFeld)
            return;
        FFeld->Werte.Typ = TCLP_GHSTyp(CBTyp->currentData().toInt());
        UpdateControls();
        if (OnTypeChanged)
            OnTypeChanged(this);
        DoChanged();
    });
    connect(CPRahmen, &QCheckBox::toggled, this, edit([this] { FFeld->Werte.Rahmen = CPRahmen->isChecked(); }));
    connect(CPILinien, &QCheckBox::toggled, this, edit([this] { FFeld->Werte.ILinien = CPILinien->isChecked(); }));
    connect(CBRaRundung, &QCheckBox::toggled, this, edit([this] { FFeld->Werte.RaRundung = CBRaRundung->isChecked(); }));
    // Switching radio buttons raises toggled for the button going off and for the one going on.
    // Only the latter stores, so a switch gives one report.
    for (auto [rb, s] : {std::pair{RBSWOhne, cgs_Keins}, std::pair{RBSWAchtung, cgs_Achtung}, std::pair{RBSWGefahr, cgs_Gefahr}})
        connect(rb, &QRadioButton::toggled, this, [this, s](bool On) {
            if (!On || FUpdating || !FFeld)
                return;
            FFeld->Werte.Signalwort = s;
            DoChanged();
        });
    connect(CBSGHorzAusr, &QComboBox::currentIndexChanged, this,
            edit([this] { FFeld->Werte.SWortAlign = CBSGHorzAusr->currentData().toInt(); }));
    // The field holds the thickness in tenths of a millimetre, with one decimal: 0.3 mm gives
    // lround(30) / 10 = 3.0, and 0.25 mm would give 2.5. SetInfos divides by 10 on the way back.
    FIRaDicke->OnChangeValue = edit([this] { FFeld->Werte.RaDicke = float(std::lround(FIRaDicke->Value() * 100)) / 10; });
    FIILDicke->OnChangeValue = edit([this] { FFeld->Werte.ILDicke = float(std::lround(FIILDicke->Value() * 100)) / 10; });
    CBFuellung->OnChanged = edit([this] { FFeld->Werte.Fuellung = CBFuellung->GetGPColor(); });
    CBRaFarbe->OnChanged = edit([this] { FFeld->Werte.RaFarbe = CBRaFarbe->GetGPColor(); });
    CBILFarbe->OnChanged = edit([this] { FFeld->Werte.ILFarbe = CBILFarbe->GetGPColor(); });
}

// Feld must not be null. FFeld is set before the controls, because UpdateControls reads it.
// FUpdating stays true until the last control is loaded; without it the controls' handlers would
// write back to the field and report changes the user did not make.
void TFraObjCLP_GHS::SetInfos(TFeldCLP_GHS* Feld)
{
    FFeld = Feld;
    FUpdating = true;
    // Text typed for the previous field is already stored there. Only its waiting report is
    // dropped, so that it does not arrive while the page shows the new field.
    Timer1->stop();
    const TCLP_GHSWerte& w = Feld->Werte;
    CBTyp->setCurrentIndex(CBTyp->findData(int(w.Typ)));
    CBFuellung->SetGPColor(w.Fuellung);
    CPRahmen->setChecked(w.Rahmen);
    CBRaFarbe->SetGPColor(w.RaFarbe);
    FIRaDicke->SetValue(w.RaDicke / 10.0);
    CBRaRundung->setChecked(w.RaRundung);
    CPILinien->setChecked(w.ILinien);
    CBILFarbe->SetGPColor(w.ILFarbe);
    FIILDicke->SetValue(w.ILDicke / 10.0);
    (w.Signalwort == cgs_Achtung ? RBSWAchtung : w.Signalwort == cgs_Gefahr ? RBSWGefahr : RBSWOhne)->setChecked(true);
    CBSGHorzAusr->setCurrentIndex(CBSGHorzAusr->findData(w.SWortAlign));
    MmText->setPlainText(w.Text);
    UpdateControls();
    FUpdating = false;
}

// Enables what the layout uses: the free text belongs to the simple type, the inner lines belong
// to the split ones, and type C offers no alignment for the signal word. Disabling does not touch
// the stored values, so they show again after switching back. Without a field the state of the
// simple type is shown.
void TFraObjCLP_GHS::UpdateControls()
{
    const TCLP_GHSTyp typ = FFeld ? FFeld->Werte.Typ : cgtEinfach;
    PnText->setEnabled(typ == cgtEinfach);
    CPILinien->setEnabled(typ != cgtEinfach);
    FIILDicke->setEnabled(typ != cgtEinfach);
    CBILFarbe->setEnabled(typ != cgtEinfach);
    LbSGHorzAusr->setEnabled(typ != cgtAufteilungC);
    CBSGHorzAusr->setEnabled(typ != cgtAufteilungC);
}

// ---------------------------------------------------------------- TFraGHSPiktogramme

TFraGHSPiktogramme::TFraGHSPiktogramme(QWidget* Parent) : TFraGHSBase(Parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* art = new QHBoxLayout;
    RBSymbGefahr = NamedGHS(new QRadioButton(QStringLiteral("Gefahrenpiktogramme:"), this),
                         QStringLiteral("Gefahrenpiktogramme:"));
    RBSymbTransport = NamedGHS(new QRadioButton(QStringLiteral("Transportpiktogramme:"), this),
                            QStringLiteral("Transportpiktogramme:"));
    art->addWidget(RBSymbGefahr);
    art->addWidget(RBSymbTransport);
    art->addStretch(1);
    layout->addLayout(art);
    PVSymbole = NamedGHS(new TPictureView(this), QStringLiteral("Piktogramme"));
    PVSymbole->SetPicFormat(pfRectangle);
    PVSymbole->SetPictureWidth(115);
    PVSymbole->SetPictureHeight(150);
    PVSymbole->SetMultiSelect(true);
    PVSymbole->setMinimumSize(4 * 125 + 24, 2 * 160);
    layout->addWidget(PVSymbole, 1);

    // Item is the catalogue symbol that FillSymbolListe gave to AddItem. The picture fills a
    // square as wide as the cell, and the name gets the rest: in a cell of 115 × 150 the strip
    // starts 115 below the top and is 35 high, which the margin of two reduces to 111 × 31.
    PVSymbole->OnPaintItem = [](TObject*, QPainter& Canvas, const TRect& R, void* Item, bool Selected) {
        const auto* symbol = static_cast<const TGHSSymbol*>(Item);
        const QRect r(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
        Canvas.fillRect(r, Selected ? QColor(0xB0, 0xC4, 0xDE) : QColor(Qt::white));
        {
            TMyGraphics g(&Canvas, false, true);
            symbol->DrawSymbol(&g, TGPRectF(float(r.left()), float(r.top()), float(r.width()), float(r.width())));
        }
        const QRect strip = QRect(r.left(), r.top() + r.width(), r.width(), r.height() - r.width()).adjusted(2, 2, -2, -2);
        Canvas.fillRect(strip, QColor(0xF5, 0xF5, 0xF5));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        Canvas.setFont(font);
        Canvas.setPen(Qt::black);
        Canvas.drawText(strip, Qt::AlignCenter | Qt::TextWordWrap, symbol->Name());
    };
    // A click can select or deselect, so the new state is read back from the list. FillSymbolListe
    // sets selections too; FUpdating keeps those from being written to the field.
    PVSymbole->OnSelectItem = [this](TObject*, int32_t Index, void* Item) {
        if (FUpdating || !FFeld)
            return;
        const auto* symbol = static_cast<const TGHSSymbol*>(Item);
        if (PVSymbole->GetSelected(Index))
            FFeld->SelectSymbol(symbol);
        else
            FFeld->DeselectSymbol(symbol);
        DoChanged();
    };
    connect(RBSymbGefahr, &QRadioButton::toggled, this, [this](bool On) {
        if (On && !FUpdating && FFeld)
            SetTransport(false);
    });
    connect(RBSymbTransport, &QRadioButton::toggled, this, [this](bool On) {
        if (On && !FUpdating && FFeld)
            SetTransport(true);
    });
}

// Transport is stored first, because FillSymbolListe reads it to choose the pictograms. The refill
// runs under FUpdating, and one report follows at the end. The method leaves FUpdating false, so
// it must not run while SetInfos is loading; the test in the radio buttons' handlers prevents
// that.
void TFraGHSPiktogramme::SetTransport(bool Transport)
{
    FFeld->Werte.Transport = Transport;
    FUpdating = true;
    FillSymbolListe();
    FUpdating = false;
    DoChanged();
}

// Needs a field. Lists the pictograms of the kind given by Werte.Transport in catalogue order and
// takes their selection from the field. Both callers hold FUpdating during the call, so
// SetSelected does not act as a choice by the user.
void TFraGHSPiktogramme::FillSymbolListe()
{
    PVSymbole->BeginUpdate();
    PVSymbole->Clear();
    const TGHSSymbole& cat = GlobalGHSSymbole();
    for (int32_t i = 0; i < cat.Count(); ++i) {
        const TGHSSymbol* s = cat.GetItem(i);
        if (s->IsTransport() != FFeld->Werte.Transport)
            continue;
        const int32_t index = PVSymbole->AddItem(const_cast<TGHSSymbol*>(s));
        if (FFeld->IsSymbolSelected(s->ID()))
            PVSymbole->SetSelected(index, true);
    }
    PVSymbole->EndUpdate();
}

void TFraGHSPiktogramme::SetInfos(TFeldCLP_GHS* Feld)
{
    FFeld = Feld;
    FUpdating = true;
    (Feld->Werte.Transport ? RBSymbTransport : RBSymbGefahr)->setChecked(true);
    RBSymbTransport->setEnabled(Feld->Werte.Typ == cgtEinfach);
    FillSymbolListe();
    FUpdating = false;
}

// Call it after the new type is stored in the field. RBSymbGefahr is checked outside FUpdating, so
// its handler runs SetTransport(false), which stores the flag, refills the list and reports. If
// the GHS pictograms are already chosen, nothing is toggled and nothing reported.
void TFraGHSPiktogramme::UpdateTyp()
{
    if (!FFeld)
        return;
    const bool einfach = FFeld->Werte.Typ == cgtEinfach;
    RBSymbTransport->setEnabled(einfach);
    // A split layout shows GHS pictograms only: the field falls back to them with one report.
    if (!einfach && RBSymbTransport->isChecked())
        RBSymbGefahr->setChecked(true);
}

// ---------------------------------------------------------------- TFraGHSPikGroesse

TFraGHSPikGroesse::TFraGHSPikGroesse(QWidget* Parent) : TFraGHSBase(Parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* anordnung = new QFormLayout;
    CBAnordnung = NamedGHS(new QComboBox(this), QStringLiteral("Anordnung:"));
    // The index of an entry is cast to TCLP_GHSSymbole when stored and back when loaded, so the
    // entries must stand in the order of that enumeration, starting at 0.
    CBAnordnung->addItems({QStringLiteral("Jedes Piktogramm einzeln"),
                           QStringLiteral("Ab drei Piktogramme: Piktogramme werden gekachelt"),
                           QStringLiteral("Ab vier Piktogramme: Piktogramme bilden ein Quadrat")});
    anordnung->addRow(QStringLiteral("Anordnung:"), CBAnordnung);
    layout->addLayout(anordnung);

    auto* groesse = new QGroupBox(QStringLiteral("Piktogrammgröße:"), this);
    auto* g = new QGridLayout(groesse);
    RBOptimaleGr = NamedGHS(new QRadioButton(QStringLiteral("Optimale Größe"), groesse), QStringLiteral("Optimale Größe"));
    RBFesteGr = NamedGHS(new QRadioButton(QStringLiteral("Feste Größe:"), groesse), QStringLiteral("Feste Größe:"));
    RBRelativeGr = NamedGHS(new QRadioButton(QStringLiteral("Relative Größe:"), groesse), QStringLiteral("Relative Größe:"));
    // The four sizes in one column: both panels keep the room of the captions of the least and the
    // largest size before their inputs.
    PnFesteGroesse = new QWidget(groesse);
    auto* fest = new QGridLayout(PnFesteGroesse);
    fest->setContentsMargins(0, 0, 0, 0);
    FIFesteGroesse = Input(QStringLiteral("Feste Größe in mm"), 0, 100, 1);
    fest->addWidget(FIFesteGroesse, 0, 1);
    fest->addWidget(new QLabel(QStringLiteral("mm"), PnFesteGroesse), 0, 2);
    fest->setColumnStretch(3, 1);
    PnRelativeGroesse = new QWidget(groesse);
    auto* rel = new QGridLayout(PnRelativeGroesse);
    rel->setContentsMargins(0, 0, 0, 0);
    FIRelativeGroesse = Input(QStringLiteral("Relative Größe in % der Feldfläche"), 0, 100, 1);
    FIMinGroesse = Input(QStringLiteral("Mindestgröße:"), 0, 100, 1);
    FIMaxGroesse = Input(QStringLiteral("Maximalgröße:"), 0, 100, 1);
    rel->addWidget(FIRelativeGroesse, 0, 1);
    rel->addWidget(new QLabel(QStringLiteral("% der Feldfläche"), PnRelativeGroesse), 0, 2);
    auto* lbMin = new QLabel(QStringLiteral("Mindestgröße:"), PnRelativeGroesse);
    rel->addWidget(lbMin, 1, 0);
    rel->addWidget(FIMinGroesse, 1, 1);
    rel->addWidget(new QLabel(QStringLiteral("mm"), PnRelativeGroesse), 1, 2);
    auto* lbMax = new QLabel(QStringLiteral("Maximalgröße:"), PnRelativeGroesse);
    rel->addWidget(lbMax, 2, 0);
    rel->addWidget(FIMaxGroesse, 2, 1);
    rel->addWidget(new QLabel(QStringLiteral("mm"), PnRelativeGroesse), 2, 2);
    rel->setColumnStretch(3, 1);
    const int captions = std::max(lbMin->sizeHint().width(), lbMax->sizeHint().width());
    fest->setColumnMinimumWidth(0, captions);
    rel->setColumnMinimumWidth(0, captions);
    g->addWidget(RBOptimaleGr, 0, 0);
    g->addWidget(RBFesteGr, 1, 0);
    g->addWidget(PnFesteGroesse, 1, 1);
    g->addWidget(RBRelativeGr, 2, 0, Qt::AlignTop);
    g->addWidget(PnRelativeGroesse, 2, 1);
    layout->addWidget(groesse);

    auto* abstand = new QHBoxLayout;
    abstand->addWidget(new QLabel(QStringLiteral("Mindestabstand der Piktogramme zum Bereichsrand: "), this));
    FISymbAbstand = Input(QStringLiteral("Mindestabstand der Piktogramme zum Bereichsrand: "), 0, 100, 0.1);
    abstand->addWidget(FISymbAbstand);
    abstand->addWidget(new QLabel(QStringLiteral("mm"), this));
    layout->addLayout(abstand);

    PnSymbAreaSize = new QWidget(this);
    auto* area = new QHBoxLayout(PnSymbAreaSize);
    area->setContentsMargins(0, 0, 0, 0);
    FLSymbAreaSize = new QLabel(PnSymbAreaSize);
    FLSymbAreaSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FISymbAreaSize = Input(QStringLiteral("Größe des Piktogrammbereiches in %"), 20, 60, 1);
    area->addWidget(FLSymbAreaSize, 1);
    area->addWidget(FISymbAreaSize);
    area->addWidget(new QLabel(QStringLiteral("%"), PnSymbAreaSize));
    layout->addWidget(PnSymbAreaSize);
    layout->addStretch(1);

    auto edit = [this](auto&& Store) {
        return [this, Store](auto&&...) {
            if (FUpdating || !FFeld)
                return;
            Store();
            DoChanged();
        };
    };
    connect(CBAnordnung, &QComboBox::currentIndexChanged, this,
            edit([this] { FFeld->Werte.Anordnung = TCLP_GHSSymbole(CBAnordnung->currentIndex()); }));
    for (auto [rb, m] : {std::pair{RBOptimaleGr, cgsg_Optimal}, std::pair{RBFesteGr, cgsg_Fest},
                         std::pair{RBRelativeGr, cgsg_Relativ}})
        connect(rb, &QRadioButton::toggled, this, [this, m](bool On) {
            if (!On || FUpdating || !FFeld)
                return;
            FFeld->Werte.SymbGroesse = m;
            EnablePanels();
            DoChanged();
        });
    // Sizes and distances are stored in tenths of a millimetre: 12.5 mm becomes 125. Rounding
    // removes the small errors of binary fractions, so the field gets whole tenths.
    auto tenths = [](TFloatInput* I) { return float(std::lround(I->Value() * 10)); };
    FIFesteGroesse->OnChangeValue = edit([this, tenths] { FFeld->Werte.SymbFest = tenths(FIFesteGroesse); });
    FIMinGroesse->OnChangeValue = edit([this, tenths] { FFeld->Werte.SymbMin = tenths(FIMinGroesse); });
    FIMaxGroesse->OnChangeValue = edit([this, tenths] { FFeld->Werte.SymbMax = tenths(FIMaxGroesse); });
    FISymbAbstand->OnChangeValue = edit([this, tenths] { FFeld->Werte.SymbAbstand = tenths(FISymbAbstand); });
    // Percentages are stored as fractions: 25 % becomes 0.25, and SetInfos multiplies by 100
    // again.
    FIRelativeGroesse->OnChangeValue = edit([this] { FFeld->Werte.SymbRelativ = float(FIRelativeGroesse->Value() / 100); });
    FISymbAreaSize->OnChangeValue = edit([this] { FFeld->Werte.SymbAreaSize = float(FISymbAreaSize->Value() / 100); });
}

// At most one panel is enabled. The optimal size needs no number, so both are off then, as they
// are without a field.
void TFraGHSPikGroesse::EnablePanels()
{
    PnFesteGroesse->setEnabled(FFeld && FFeld->Werte.SymbGroesse == cgsg_Fest);
    PnRelativeGroesse->setEnabled(FFeld && FFeld->Werte.SymbGroesse == cgsg_Relativ);
}

// EnablePanels is called directly, because the radio buttons' handlers do nothing while loading.
// Only the value of the area size is set here; its visibility and caption depend on the layout
// type and come from UpdateTyp.
void TFraGHSPikGroesse::SetInfos(TFeldCLP_GHS* Feld)
{
    FFeld = Feld;
    FUpdating = true;
    const TCLP_GHSWerte& w = Feld->Werte;
    CBAnordnung->setCurrentIndex(int(w.Anordnung));
    (w.SymbGroesse == cgsg_Fest ? RBFesteGr : w.SymbGroesse == cgsg_Relativ ? RBRelativeGr : RBOptimaleGr)->setChecked(true);
    EnablePanels();
    FIFesteGroesse->SetValue(w.SymbFest / 10.0);
    FIRelativeGroesse->SetValue(double(w.SymbRelativ) * 100);
    FIMinGroesse->SetValue(w.SymbMin / 10.0);
    FIMaxGroesse->SetValue(w.SymbMax / 10.0);
    FISymbAbstand->SetValue(w.SymbAbstand / 10.0);
    FISymbAreaSize->SetValue(double(w.SymbAreaSize) * 100);
    FUpdating = false;
}

// In types A and B the pictograms stand in a column at the side, so their area is a share of the
// field's width. In C and D they stand in a band at the top, so it is a share of the height. The
// simple type has no such area and hides the row.
void TFraGHSPikGroesse::UpdateTyp()
{
    if (!FFeld)
        return;
    const TCLP_GHSTyp typ = FFeld->Werte.Typ;
    PnSymbAreaSize->setVisible(typ != cgtEinfach);
    if (typ == cgtAufteilungA || typ == cgtAufteilungB)
        FLSymbAreaSize->setText(QStringLiteral("Breite des Piktogrammbereiches\nin Relation zur Feldbreite:"));
    else if (typ == cgtAufteilungC || typ == cgtAufteilungD)
        FLSymbAreaSize->setText(QStringLiteral("Höhe des Piktogrammbereiches\nin Relation zur Feldhöhe:"));
}

// ---------------------------------------------------------------- TFraGHSTexte

TFraGHSTexte::TFraGHSTexte(QWidget* Parent) : TFraGHSBase(Parent)
{
    auto* grid = new QGridLayout(this);
    // One row ties together a label, the member that receives the memo, the text in TCLP_GHSWerte
    // it edits and the font for its buttons. A further text needs a row here and a line in
    // SetInfos.
    struct TRow {
        const char* Label;
        const char* Name;
        QPlainTextEdit** Memo;
        QString TCLP_GHSWerte::*Text;
        TCLP_GHSFont Font;
    };
    const TRow rows[] = {
        {"Produkt-\nname:", "Produktname", &MmProduktname, &TCLP_GHSWerte::Produktname, cfPN},
        {"Unter-\ntitel:", "Untertitel", &MmUntertitel, &TCLP_GHSWerte::Untertitel, cfUT},
        {"Mengen-\nangabe:", "Mengenangabe", &MmMenge, &TCLP_GHSWerte::Menge, cfMe},
        {"Zusatz-\ntext:", "Zusatztext", &MmZusatz, &TCLP_GHSWerte::Zusatz, cfZu},
        {"Firma /\nAdresse:", "Firma", &MmFirma, &TCLP_GHSWerte::Firma, cfFi},
    };
    int r = 0;
    for (const TRow& row : rows) {
        const QString label = QString::fromUtf8(row.Label);
        auto* lb = new QLabel(label, this);
        lb->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // Copied out of the row, because the callback outlives the table, which is local to the
        // constructor. The font ID f is copied for the same reason.
        auto member = row.Text;
        QPlainTextEdit* memo = Memo(PlainCaption(label), [this, member](const QString& S) { FFeld->Werte.*member = S; });
        memo->setMinimumHeight(row.Font == cfFi ? 70 : 44);
        *row.Memo = memo;
        const TCLP_GHSFont f = row.Font;
        grid->addWidget(lb, r, 0);
        grid->addWidget(memo, r, 1);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(FontButton(memo, [this, f] { return FFeld ? FFeld->Font(f) : nullptr; }, QString::fromUtf8(row.Name)));
        buttons->addWidget(CharButton(memo, [this, f] { return FFeld ? FFeld->Font(f) : nullptr; }));
        buttons->addStretch(1);
        grid->addLayout(buttons, r, 2);
        ++r;
    }
}

// setPlainText raises textChanged when the text is replaced; with FUpdating set, the memo's
// handler returns before it stores anything or starts the timer. The timer is stopped because it
// may still hold a report about the previous field.
void TFraGHSTexte::SetInfos(TFeldCLP_GHS* Feld)
{
    FFeld = Feld;
    FUpdating = true;
    Timer1->stop();
    const TCLP_GHSWerte& w = Feld->Werte;
    MmProduktname->setPlainText(w.Produktname);
    MmUntertitel->setPlainText(w.Untertitel);
    MmMenge->setPlainText(w.Menge);
    MmFirma->setPlainText(w.Firma);
    MmZusatz->setPlainText(w.Zusatz);
    FUpdating = false;
}

// ---------------------------------------------------------------- TFraGHSSaetze

TFraGHSSaetze::TFraGHSSaetze(QWidget* Parent) : TFraGHSBase(Parent)
{
    auto* layout = new QVBoxLayout(this);
    // Builds the group for one kind of phrase, the H and EUH phrases when H is true and the P
    // phrases when it is false. The handlers capture H by value, so the same methods serve both
    // groups.
    auto block = [this, layout](bool H) {
        auto* box = new QGroupBox(H ? QStringLiteral("H- + EUH-Sätze:") : QStringLiteral("P-Sätze:"), this);
        auto* g = new QGridLayout(box);
        auto* ueber = NamedGHS(new QCheckBox(H ? QStringLiteral("Überschrift \"Gefahrenhinweise\" anzeigen")
                                            : QStringLiteral("Überschrift \"Sicherheitshinweise\" anzeigen"),
                                          box),
                            H ? QStringLiteral("Überschrift \"Gefahrenhinweise\" anzeigen")
                              : QStringLiteral("Überschrift \"Sicherheitshinweise\" anzeigen"));
        QPlainTextEdit* memo = Memo(H ? QStringLiteral("H- + EUH-Sätze") : QStringLiteral("P-Sätze"),
                                    [this, H](const QString& S) { (H ? FFeld->Werte.HSaetze : FFeld->Werte.PSaetze) = S; });
        memo->setParent(box);
        memo->setPlaceholderText(H ? QStringLiteral("Geben Sie hier die notwendigen H- und/oder EUH-Sätze ein!")
                                   : QStringLiteral("Geben Sie hier die notwendigen P-Sätze ein!"));
        memo->installEventFilter(new THyphenKey(memo));
        auto* satz = NamedGHS(new QPushButton(H ? QStringLiteral("H-/EUH-Satz einfügen ...") : QStringLiteral("P-Satz einfügen ..."), box),
                           H ? QStringLiteral("H-/EUH-Satz einfügen") : QStringLiteral("P-Satz einfügen"));
        auto font = [this, H] { return FFeld ? FFeld->Font(H ? cfHS : cfPS) : nullptr; };
        QToolButton* fontBtn = FontButton(memo, font, H ? QStringLiteral("H-Sätze") : QStringLiteral("P-Sätze"));
        QToolButton* charBtn = CharButton(memo, font);
        auto* trenn = NamedGHS(new QToolButton(box), QStringLiteral("Bedingter Trennstrich"));
        trenn->setText(QString(QChar(GHSHyphenMark)));
        trenn->setToolTip(QStringLiteral("Fügt einen bedingten Trennstrich ein\n(Strg-Bindestrich)"));
        // The insertion runs through the memo's textChanged handler, which stores the text and
        // starts the timer. The focus goes back to the memo, so that typing can go on after the
        // mark.
        connect(trenn, &QToolButton::clicked, this, [memo] {
            memo->insertPlainText(QString(QChar(GHSHyphenMark)));
            memo->setFocus();
        });
        g->addWidget(ueber, 0, 0, 1, 2);
        g->addWidget(memo, 1, 0, 4, 1);
        g->addWidget(satz, 1, 1);
        auto* tools = new QHBoxLayout;
        tools->addWidget(fontBtn);
        tools->addWidget(charBtn);
        tools->addWidget(trenn);
        tools->addStretch(1);
        g->addLayout(tools, 2, 1);
        g->setRowStretch(4, 1);
        layout->addWidget(box, 1);
        connect(ueber, &QCheckBox::toggled, this, [this, H](bool On) {
            if (FUpdating || !FFeld)
                return;
            (H ? FFeld->Werte.HUeberschr : FFeld->Werte.PUeberschr) = On;
            DoChanged();
        });
        connect(satz, &QPushButton::clicked, this, [this, H] { PickPhrase(H); });
        connect(memo, &QPlainTextEdit::cursorPositionChanged, this, [this, H] { UpdateRefState(H); });
        return std::tuple{ueber, memo, satz, trenn};
    };
    // The order in the tuple must match the members named here. UpdateRefState and PickPhrase
    // reach the memos and buttons through these members, so they can run only after this
    // assignment.
    std::tie(CBHUeberschrift, PMHSaetze, BtnHSatz, BtnHTrennstelle) = block(true);
    std::tie(CBPUeberschrift, PMPSaetze, BtnPSatz, BtnBTrennstelle) = block(false);
    CBTrennlinie = NamedGHS(new QCheckBox(QStringLiteral("Trennlinie zwischen den Satzarten anzeigen"), this),
                         QStringLiteral("Trennlinie zwischen den Satzarten anzeigen"));
    layout->addWidget(CBTrennlinie);
    connect(CBTrennlinie, &QCheckBox::toggled, this, [this](bool On) {
        if (FUpdating || !FFeld)
            return;
        FFeld->Werte.Trennlinie = On;
        DoChanged();
    });
}

// Loading a memo can move its caret and so run UpdateRefState in between. The two calls at the end
// set the state and the button captions once both memos hold their final text.
void TFraGHSSaetze::SetInfos(TFeldCLP_GHS* Feld)
{
    FFeld = Feld;
    FUpdating = true;
    Timer1->stop();
    CBHUeberschrift->setChecked(Feld->Werte.HUeberschr);
    PMHSaetze->setPlainText(Feld->Werte.HSaetze);
    CBPUeberschrift->setChecked(Feld->Werte.PUeberschr);
    PMPSaetze->setPlainText(Feld->Werte.PSaetze);
    CBTrennlinie->setChecked(Feld->Werte.Trennlinie);
    FUpdating = false;
    // A reference found in another field's text means nothing here.
    HRef = {};
    PRef = {};
    UpdateRefState(true);
    UpdateRefState(false);
}

// The start that comes back counts from 1, while QString counts from 0, hence start - 1: in "A
// [H300]" a start of 3 and a length of 6 give "[H300]". The state is cleared first, so without a
// reference at the caret Token stays false and the button offers to insert instead of change.
void TFraGHSSaetze::UpdateRefState(bool H)
{
    QPlainTextEdit* memo = H ? PMHSaetze : PMPSaetze;
    TRefState& ref = H ? HRef : PRef;
    const QTextCursor c = memo->textCursor();
    const QString text = memo->toPlainText();
    int32_t start = 0, length = 0;
    ref = {};
    if (FindPhraseRefAtCaret(text, int32_t(c.selectionStart()), int32_t(c.selectionEnd() - c.selectionStart()),
                             H ? QStringLiteral("HE") : QStringLiteral("P"), start, length))
        ref = {true, start, length, text.mid(start - 1, length)};
    QPushButton* btn = H ? BtnHSatz : BtnPSatz;
    if (H)
        btn->setText(ref.Token ? QStringLiteral("H-/EUH-Satz ändern ...") : QStringLiteral("H-/EUH-Satz einfügen ..."));
    else
        btn->setText(ref.Token ? QStringLiteral("P-Satz ändern ...") : QStringLiteral("P-Satz einfügen ..."));
}

// Opens the dialog with the reference at the caret, or with an empty text when there is none.
// insertText then replaces what c has selected, which is the old reference or else the user's own
// selection; with no selection it inserts at the caret. The memo's textChanged handler stores the
// result and reports it after the pause.
void TFraGHSSaetze::PickPhrase(bool H)
{
    if (!FFeld)
        return;
    QPlainTextEdit* memo = H ? PMHSaetze : PMPSaetze;
    UpdateRefState(H);
    // Taken as a copy, because the insertion and the caret moves below run UpdateRefState, which
    // overwrites HRef and PRef.
    const TRefState ref = H ? HRef : PRef;
    QString satz = ref.Token ? ref.Text : QString();
    if (!TDlgCLP_GHS_Saetze::Execute(satz, H))
        return;
    QTextCursor c = memo->textCursor();
    // Replace only the reference the memo still holds where it was found.
    if (ref.Token && memo->toPlainText().mid(ref.SelStart - 1, ref.SelLength) == ref.Text) {
        c.setPosition(ref.SelStart - 1);
        c.setPosition(ref.SelStart - 1 + ref.SelLength, QTextCursor::KeepAnchor);
    }
    // Taken before the insertion, because insertText moves the cursor behind the new text. With
    // start 2 and "[H300]" the selection then runs from 2 to 8, so UpdateRefState examines the
    // whole new reference.
    const int start = c.selectionStart();
    c.insertText(satz);
    c.setPosition(start);
    c.setPosition(start + int(satz.size()), QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
    UpdateRefState(H);
    memo->setFocus();
}

// ---------------------------------------------------------------- TDlgCLP_GHS_Saetze

TDlgCLP_GHS_Saetze::TDlgCLP_GHS_Saetze(QWidget* Parent) : QDialog(Parent)
{
    setProperty("HelpContext", 159);
    auto* layout = new QVBoxLayout(this);
    PnHSaetze = new QWidget(this);
    auto* art = new QHBoxLayout(PnHSaetze);
    art->setContentsMargins(0, 0, 0, 0);
    RBHSaetze = NamedGHS(new QRadioButton(QStringLiteral("H-Sätze"), PnHSaetze), QStringLiteral("H-Sätze"));
    RBEUHSaetze = NamedGHS(new QRadioButton(QStringLiteral("EUH-Sätze"), PnHSaetze), QStringLiteral("EUH-Sätze"));
    RBHSaetze->setChecked(true);
    art->addWidget(RBHSaetze);
    art->addWidget(RBEUHSaetze);
    art->addStretch(1);
    layout->addWidget(PnHSaetze);
    auto* kat = new QHBoxLayout;
    RBAlleKategorien = NamedGHS(new QRadioButton(QStringLiteral("Alle Kategorien"), this), QStringLiteral("Alle Kategorien"));
    RBNurKategorie = NamedGHS(new QRadioButton(QStringLiteral("Nur"), this), QStringLiteral("Nur"));
    auto* katGruppe = new QButtonGroup(this);
    katGruppe->addButton(RBAlleKategorien);
    katGruppe->addButton(RBNurKategorie);
    CBKategorien = NamedGHS(new QComboBox(this), QStringLiteral("Kategorie"));
    kat->addWidget(RBAlleKategorien);
    kat->addWidget(RBNurKategorie);
    kat->addWidget(CBKategorien);
    kat->addStretch(1);
    layout->addLayout(kat);
    auto* satzZeile = new QHBoxLayout;
    satzZeile->addWidget(new QLabel(QStringLiteral("Satz:"), this));
    CBSaetze = NamedGHS(new QComboBox(this), QStringLiteral("Satz:"));
    CBSaetze->setMinimumWidth(220);
    satzZeile->addWidget(CBSaetze);
    satzZeile->addStretch(1);
    layout->addLayout(satzZeile);
    TxtSatz = NamedGHS(new QLabel(this), QStringLiteral("Satztext"));
    TxtSatz->setWordWrap(true);
    TxtSatz->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TxtSatz->setMinimumSize(440, 70);
    TxtSatz->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(TxtSatz);
    // "[", "]" and "|" would end or split the reference: no input may put them into a parameter.
    const QRegularExpression ohneKlammern(QStringLiteral("[^\\[\\]|]*"));
    // Builds the panel for parameter I, 0 or 1, and hands its widgets back through the references.
    // Each change of the text goes trimmed into FZusatz[I] and refreshes the preview of the
    // current phrase.
    auto zusatz = [&](QWidget*& Pn, QLabel*& Lb, QLineEdit*& Edt, QLabel*& Einheit, int I) {
        Pn = new QWidget(this);
        auto* z = new QVBoxLayout(Pn);
        z->setContentsMargins(0, 0, 0, 0);
        Lb = new QLabel(Pn);
        Edt = NamedGHS(new QLineEdit(Pn), QStringLiteral("Parameter %1").arg(I + 1));
        Edt->setValidator(new QRegularExpressionValidator(ohneKlammern, Edt));
        Einheit = new QLabel(Pn);
        z->addWidget(Lb);
        auto* wert = new QHBoxLayout;
        wert->addWidget(Edt, 1);
        wert->addWidget(Einheit);
        z->addLayout(wert);
        layout->addWidget(Pn);
        QLineEdit* edit = Edt;
        connect(Edt, &QLineEdit::textChanged, this, [this, edit, I] {
            if (FUpdating)
                return;
            FZusatz[I] = edit->text().trimmed();
            ShowPhrase(FAktSatz);
        });
    };
    zusatz(PnZusatz1, LbZusatz1, EdtZusatz1, LbEinheit1, 0);
    zusatz(PnZusatz2, LbZusatz2, EdtZusatz2, LbEinheit2, 1);
    layout->addStretch(1);
    auto* knoepfe = new QHBoxLayout;
    BtnUebernehmen = NamedGHS(new QPushButton(QStringLiteral("Übernehmen"), this), QStringLiteral("Übernehmen"));
    BtnVerwerfen = NamedGHS(new QPushButton(QStringLiteral("Verwerfen"), this), QStringLiteral("Verwerfen"));
    BtnUebernehmen->setDefault(true);
    knoepfe->addStretch(1);
    knoepfe->addWidget(BtnUebernehmen);
    knoepfe->addWidget(BtnVerwerfen);
    layout->addLayout(knoepfe);
    // 6 and 7 are this dialog's own result codes. Execute accepts only 6, so closing with Escape,
    // which gives 0, counts as discarding.
    connect(BtnUebernehmen, &QPushButton::clicked, this, [this] { done(6); });
    connect(BtnVerwerfen, &QPushButton::clicked, this, [this] { done(7); });

    // The categories must be filled before the phrases, because FillPhrases filters by the entry
    // selected in CBKategorien.
    for (QRadioButton* rb : {RBHSaetze, RBEUHSaetze})
        connect(rb, &QRadioButton::toggled, this, [this](bool On) {
            if (On && !FUpdating) {
                FillCategories();
                FillPhrases();
            }
        });
    connect(RBAlleKategorien, &QRadioButton::toggled, this, [this](bool On) {
        // Stands outside the FUpdating test, so that the combo box follows the button even while
        // Prepare sets it.
        CBKategorien->setEnabled(!On);
        if (!FUpdating)
            FillPhrases();
    });
    connect(CBKategorien, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!FUpdating)
            FillPhrases();
    });
    connect(CBSaetze, &QComboBox::currentIndexChanged, this, [this](int I) {
        if (!FUpdating && I >= 0)
            SelectPhrase(static_cast<const TGHSSatz*>(CBSaetze->itemData(I).value<void*>()));
    });
    // Moving through the open list only shows the text of an entry. FAktSatz stays as it is, so
    // Result does not change until an entry is chosen.
    connect(CBSaetze, &QComboBox::highlighted, this, [this](int I) {
        if (I >= 0)
            ShowPhrase(static_cast<const TGHSSatz*>(CBSaetze->itemData(I).value<void*>()));
    });
}

TDlgCLP_GHS_Saetze* TDlgCLP_GHS_Saetze::Instance()
{
    // The QPointer becomes null when the dialog is destroyed, so the static variable keeps no
    // stale address.
    static QPointer<TDlgCLP_GHS_Saetze> dlg;
    return KeptWindow(dlg, [] { return new TDlgCLP_GHS_Saetze(MainForm()); });
}

// Satz goes in as a bracketed reference to change, or empty for a new one. It is overwritten only
// on acceptance, so after false the caller still has its old text. Prepare must run before exec,
// because the dialog can hold the state of an earlier call.
bool TDlgCLP_GHS_Saetze::Execute(QString& Satz, bool H_Saetze)
{
    TDlgCLP_GHS_Saetze* dlg = Instance();
    dlg->Prepare(Satz, H_Saetze);
    if (dlg->exec() != 6)
        return false;
    Satz = dlg->Result();
    return true;
}

// FUpdating is true while the controls are set, so their handlers do not refill lists or choose
// phrases in between. The order counts: the parameters come first, because SelectPhrase shows them
// in the preview, then the phrase, because both Fill methods preselect by FAktSatz, and the lists
// last.
void TDlgCLP_GHS_Saetze::Prepare(const QString& Satz, bool H_Saetze)
{
    FH_Saetze = H_Saetze;
    if (H_Saetze)
        setWindowTitle(Satz.isEmpty() ? QStringLiteral("H- bzw. EUH-Satz einfügen ...") : QStringLiteral("H- bzw. EUH-Satz ändern ..."));
    else
        setWindowTitle(Satz.isEmpty() ? QStringLiteral("P-Satz einfügen ...") : QStringLiteral("P-Satz ändern ..."));
    FUpdating = true;
    RBAlleKategorien->setChecked(true);
    CBKategorien->setEnabled(false);
    PnHSaetze->setVisible(H_Saetze);
    FZusatz[0].clear();
    FZusatz[1].clear();
    QString code;
    if (!Satz.isEmpty()) {
        // Takes off the brackets and splits at the first two bars: "[P301|10|20]" gives the code
        // P301 and the parameters 10 and 20. Without a bar the whole inner text is the code and
        // both parameters stay empty.
        const QString inner = Satz.mid(1, Satz.size() - 2);
        const qsizetype bar = inner.indexOf(u'|');
        code = bar < 0 ? inner : inner.left(bar);
        if (bar >= 0) {
            const QString rest = inner.mid(bar + 1);
            const qsizetype bar2 = rest.indexOf(u'|');
            FZusatz[0] = (bar2 < 0 ? rest : rest.left(bar2)).trimmed();
            if (bar2 >= 0)
                FZusatz[1] = rest.mid(bar2 + 1).trimmed();
        }
    }
    EdtZusatz1->setText(FZusatz[0]);
    EdtZusatz2->setText(FZusatz[1]);
    // A null result is allowed: SelectPhrase then clears the preview and hides both parameter
    // panels, and the choice between H and EUH stays as it was.
    const TGHSSatz* satz = FindGHSPhrase(code);
    if (satz && H_Saetze)
        (code.startsWith(u'E') ? RBEUHSaetze : RBHSaetze)->setChecked(true);
    SelectPhrase(satz);
    FillCategories();
    FillPhrases();
    FUpdating = false;
}

// Empty when no phrase is chosen. Only as many parameters as the phrase takes are passed on, at
// most the two in FZusatz, so a second value left from another phrase stays out of a reference
// with one parameter.
QString TDlgCLP_GHS_Saetze::Result() const
{
    if (!FAktSatz)
        return QString();
    QStringList params;
    for (int i = 0; i < std::min(FAktSatz->gsParams, 2); ++i)
        params << FZusatz[i];
    return MakePhraseRef(FAktSatz->gsCode, params);
}

// Offers the categories for the chosen kind of phrase and preselects that of the current phrase,
// or the first entry if it is not in the list. FUpdating returns to its former value, not to
// false, because Prepare calls this with the flag set and needs the handlers quiet until its end.
void TDlgCLP_GHS_Saetze::FillCategories()
{
    const bool alt = FUpdating;
    FUpdating = true;
    CBKategorien->clear();
    std::vector<int> kategorien;
    if (!FH_Saetze)
        kategorien = {1, 2, 3, 4, 5};
    else if (RBEUHSaetze->isChecked())
        kategorien = {0, 2, 4};
    else
        kategorien = {2, 3, 4};
    for (int k : kategorien)
        CBKategorien->addItem(QStringLiteral("Kategorie %1").arg(k), k);
    const int at = FAktSatz ? CBKategorien->findData(FAktSatz->gsKategorie) : -1;
    CBKategorien->setCurrentIndex(at >= 0 ? at : 0);
    FUpdating = alt;
}

// Lists the codes of one table, all of them for -1 or those of the selected category, with the
// phrase itself as item data. If the current phrase is not among them, findText gives -1 and the
// box shows no selection, but FAktSatz and its preview stay until another phrase is chosen.
void TDlgCLP_GHS_Saetze::FillPhrases()
{
    const bool alt = FUpdating;
    FUpdating = true;
    const int kategorie = RBAlleKategorien->isChecked() ? -1 : CBKategorien->currentData().toInt();
    const TGHSSaetze& table = !FH_Saetze                  ? GlobalPSaetze()
                              : RBEUHSaetze->isChecked() ? GlobalEUHSaetze()
                                                         : GlobalHSaetze();
    CBSaetze->clear();
    for (PGHSSatz s : table.FillStrings(kategorie))
        CBSaetze->addItem(s->gsCode, QVariant::fromValue(static_cast<void*>(const_cast<TGHSSatz*>(s))));
    CBSaetze->setCurrentIndex(FAktSatz ? CBSaetze->findText(FAktSatz->gsCode) : -1);
    FUpdating = alt;
}

// Makes Satz the phrase that Result returns; null stands for no phrase. With one parameter the
// first panel is shown, with two both are. The entered values are kept, so they carry over to the
// next phrase.
void TDlgCLP_GHS_Saetze::SelectPhrase(const TGHSSatz* Satz)
{
    FAktSatz = Satz;
    ShowPhrase(Satz);
    PnZusatz1->setVisible(Satz && Satz->gsParams > 0);
    PnZusatz2->setVisible(Satz && Satz->gsParams == 2);
    if (Satz) {
        LbZusatz1->setText(Satz->gsZusatz1 + u':');
        LbZusatz2->setText(Satz->gsZusatz2 + u':');
        EdtZusatz1->setAccessibleName(Satz->gsZusatz1);
        EdtZusatz2->setAccessibleName(Satz->gsZusatz2);
        LbEinheit1->setText(PhraseParamUnit(Satz->gsSatz, 0));
        LbEinheit2->setText(PhraseParamUnit(Satz->gsSatz, 1));
    }
}

void TDlgCLP_GHS_Saetze::ShowPhrase(const TGHSSatz* Satz) { TxtSatz->setText(Satz ? PhrasePreviewText(Satz) : QString()); }

// Satz must not be null; ShowPhrase tests for that. The code takes index 0 of the list and the
// parameters follow from 1. One that is not filled in yet goes in as an empty string, so the
// positions hold.
QString TDlgCLP_GHS_Saetze::PhrasePreviewText(const TGHSSatz* Satz) const
{
    QStringList params{Satz->gsCode};
    for (int i = 0; i < std::min(Satz->gsParams, 2); ++i)
        params << FZusatz[i];
    return PlainPhraseText(FillPhraseParams(Satz->gsSatz, params));
}
