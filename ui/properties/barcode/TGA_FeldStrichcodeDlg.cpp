#include "ui/properties/barcode/TGA_FeldStrichcodeDlg.h"

#include "document/layout/TGA_LayoutBlatt.h"
#include "fields/barcode/BarcodeTypes.h"
#include "fields/barcode/FeldStrichcode.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/FontInfo.h"
#include "platform/rtl/Lists.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/properties/barcode/BarcodeDlgFrames.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

TFeldDialogState& StrichcodeDlgState()
{
    static TFeldDialogState state;
    return state;
}

bool HasAddOn(TBarcode1DType Type) { return Type == btEAN13 || Type == btUPC_A || Type == btUPC_E; }

// A millimetre input of 0.0 to 100.0 with one decimal.
QDoubleSpinBox* MillimetreInput(QWidget* Parent, const QString& Name)
{
    auto* input = new QDoubleSpinBox(Parent);
    input->setRange(0.0, 100.0);
    input->setSingleStep(0.1);
    input->setDecimals(1);
    input->setSuffix(QStringLiteral(" mm"));
    input->setAccessibleName(Name);
    return input;
}

template <class W>
W* Named(W* Widget, const QString& Name)
{
    Widget->setAccessibleName(Name);
    return Widget;
}

// Opens the placeholder editor for an AutoText placeholder and inserts it at the caret.
void InsertAutoText(QLineEdit* Edit)
{
    if (!ObjTextDialogs.AutoText)
        return;
    QString platzhalter = Edit->selectedText();
    if (!(platzhalter.startsWith(u'{') && platzhalter.endsWith(u'}')))
        platzhalter.clear();
    if (!ObjTextDialogs.AutoText(platzhalter))
        return;
    if (auto* layout = dynamic_cast<TTGALayout*>(DocumentLayout()))
        layout->UpdateAktDelta();
    Edit->insert(platzhalter);
    Edit->setFocus();
}

// One-shot timer of 500 ms that reports typing after its pause.
QTimer* TypingTimer(QObject* Parent, const std::function<void()>& Fire)
{
    auto* timer = new QTimer(Parent);
    timer->setSingleShot(true);
    timer->setInterval(500);
    QObject::connect(timer, &QTimer::timeout, Parent, Fire);
    return timer;
}

} // namespace

// ---------------------------------------------------------------- TFraObjStrichcode

TFraObjStrichcode::TFraObjStrichcode(QWidget* Parent) : QWidget(Parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* typZeile = new QHBoxLayout;
    typZeile->addWidget(new QLabel(QStringLiteral("Strichcodeart:"), this));
    CBBarcodeType = Named(new QComboBox(this), QStringLiteral("Strichcodeart:"));
    TStringList typen;
    FillBarcode1DTypes(&typen);
    for (int i = 0; i < typen.Count(); ++i)
        CBBarcodeType->addItem(typen.Strings(i), int(reinterpret_cast<intptr_t>(typen.Objects(i))));
    typZeile->addWidget(CBBarcodeType, 1);
    layout->addLayout(typZeile);

    auto* GBText = new QGroupBox(QStringLiteral("Text:"), this);
    auto* textZeile = new QHBoxLayout(GBText);
    REText = Named(new QLineEdit(GBText), QStringLiteral("Text:"));
    BtnAutoText = Named(new QPushButton(QStringLiteral("AutoText..."), GBText), QStringLiteral("AutoText..."));
    BtnAutoText->setEnabled(static_cast<bool>(ObjTextDialogs.AutoText));
    textZeile->addWidget(REText, 1);
    textZeile->addWidget(BtnAutoText);
    layout->addWidget(GBText);

    auto* GBStrichcode = new QGroupBox(QStringLiteral("Strichcode:"), this);
    auto* form = new QFormLayout(GBStrichcode);
    FIHorzAbstand = MillimetreInput(GBStrichcode, QStringLiteral("Abstand zum Feldrand, horiz.:"));
    FIVertAbstand = MillimetreInput(GBStrichcode, QStringLiteral("vert.:"));
    auto* abstaende = new QHBoxLayout;
    abstaende->addWidget(FIHorzAbstand);
    abstaende->addWidget(new QLabel(QStringLiteral("vert.:"), GBStrichcode));
    abstaende->addWidget(FIVertAbstand);
    form->addRow(QStringLiteral("Abstand zum Feldrand, horiz.:"), abstaende);
    CBOhneBlanks = Named(new QCheckBox(QStringLiteral("Ohne Leerzeichen"), GBStrichcode), QStringLiteral("Ohne Leerzeichen"));
    form->addRow(CBOhneBlanks);
    EdtOhneTrenner = Named(new QLineEdit(GBStrichcode), QStringLiteral("Ohne die folgenden Zeichen:"));
    form->addRow(QStringLiteral("Ohne die folgenden Zeichen:"), EdtOhneTrenner);
    CBCheckDigit = Named(new QCheckBox(QStringLiteral("Prüfzeichen berechnen"), GBStrichcode),
                         QStringLiteral("Prüfzeichen berechnen"));
    form->addRow(CBCheckDigit);
    layout->addWidget(GBStrichcode);

    PageControl1 = new QStackedWidget(this);
    TSNormal = new QWidget(PageControl1);
    auto* normal = new QFormLayout(TSNormal);
    CPKlartext = Named(new QCheckBox(QStringLiteral("Klartextzeile:"), TSNormal), QStringLiteral("Klartextzeile:"));
    RBTextOben = Named(new QRadioButton(QStringLiteral("oberhalb"), TSNormal), QStringLiteral("oberhalb"));
    RBTextUnten = Named(new QRadioButton(QStringLiteral("unterhalb"), TSNormal), QStringLiteral("unterhalb"));
    auto* lage = new QHBoxLayout;
    lage->addWidget(CPKlartext);
    lage->addWidget(RBTextOben);
    lage->addWidget(RBTextUnten);
    normal->addRow(lage);
    CBTextHorzAusr = Named(new QComboBox(TSNormal), QStringLiteral("Horiz. Ausrichtung:"));
    CBTextHorzAusr->addItems({QStringLiteral("Am Beginn des Strichcodes"), QStringLiteral("Am Ende des Strichcodes"),
                              QStringLiteral("In der Mitte des Strichcodes")});
    normal->addRow(QStringLiteral("Horiz. Ausrichtung:"), CBTextHorzAusr);
    FIVertTextAbst = MillimetreInput(TSNormal, QStringLiteral("Vert. Abstand:"));
    normal->addRow(QStringLiteral("Vert. Abstand:"), FIVertTextAbst);
    CBShowStartStop = Named(new QCheckBox(QStringLiteral("Start-/Stopp-Zeichen (*) anzeigen"), TSNormal),
                            QStringLiteral("Start-/Stopp-Zeichen (*) anzeigen"));
    normal->addRow(CBShowStartStop);
    TSEAN = new QWidget(PageControl1);
    auto* ean = new QFormLayout(TSEAN);
    CBEANNormHoehe = Named(new QCheckBox(QStringLiteral("Normhöhe"), TSEAN), QStringLiteral("Normhöhe"));
    ean->addRow(CBEANNormHoehe);
    CBEANVertLage = Named(new QComboBox(TSEAN), QStringLiteral("Vertikale Ausrichtung:"));
    CBEANVertLage->addItems({QStringLiteral("Oben"), QStringLiteral("Mittig"), QStringLiteral("Unten")});
    ean->addRow(QStringLiteral("Vertikale Ausrichtung:"), CBEANVertLage);
    CBHZIndikator = Named(new QCheckBox(QStringLiteral("Hellzonen-Indikatoren in Klartextzeile ausgeben"), TSEAN),
                          QStringLiteral("Hellzonen-Indikatoren in Klartextzeile ausgeben"));
    ean->addRow(CBHZIndikator);
    PageControl1->addWidget(TSNormal);
    PageControl1->addWidget(TSEAN);
    layout->addWidget(PageControl1);
    layout->addStretch(1);

    Timer1 = TypingTimer(this, [this] { Changed(); });

    // Each edit goes into the field at once; the handlers are mute while SetInfos fills the controls.
    auto edit = [this](auto&& Store) {
        return [this, Store](auto&&...) {
            if (FUpdating || !FFeld)
                return;
            Store();
            Changed();
        };
    };
    connect(CBBarcodeType, &QComboBox::currentIndexChanged, this, [this](int) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetBarcodeType(TBarcode1DType(CBBarcodeType->currentData().toInt()));
        ShowTypeParts();
        if (OnTypeChanged)
            OnTypeChanged(this);
        Changed();
    });
    connect(REText, &QLineEdit::textEdited, this, [this](const QString& Text) {
        if (FUpdating || !FFeld)
            return;
        Timer1->stop();
        FFeld->SetText(Text);
        Timer1->start();
    });
    connect(BtnAutoText, &QPushButton::clicked, this, [this] { InsertAutoText(REText); });
    connect(FIHorzAbstand, &QDoubleSpinBox::valueChanged, this,
            edit([this] { FFeld->SetHorzAbstand(float(std::lround(FIHorzAbstand->value() * 10))); }));
    connect(FIVertAbstand, &QDoubleSpinBox::valueChanged, this,
            edit([this] { FFeld->SetVertAbstand(float(std::lround(FIVertAbstand->value() * 10))); }));
    connect(FIVertTextAbst, &QDoubleSpinBox::valueChanged, this,
            edit([this] { FFeld->SetTextAbstand(float(std::lround(FIVertTextAbst->value() * 10))); }));
    connect(CBOhneBlanks, &QCheckBox::toggled, this, edit([this] { FFeld->SetOhneBlanks(CBOhneBlanks->isChecked()); }));
    connect(EdtOhneTrenner, &QLineEdit::textEdited, this,
            edit([this] { FFeld->SetOhneTrenner(EdtOhneTrenner->text().trimmed()); }));
    connect(CBCheckDigit, &QCheckBox::toggled, this, edit([this] { FFeld->SetCheckDigit(CBCheckDigit->isChecked()); }));
    connect(CPKlartext, &QCheckBox::toggled, this, edit([this] { FFeld->SetTextZeigen(CPKlartext->isChecked()); }));
    connect(RBTextOben, &QRadioButton::toggled, this, edit([this] { FFeld->SetTextOben(RBTextOben->isChecked()); }));
    connect(CBTextHorzAusr, &QComboBox::currentIndexChanged, this,
            edit([this] { FFeld->SetTextHorzAusr(TAlignment(CBTextHorzAusr->currentIndex())); }));
    connect(CBShowStartStop, &QCheckBox::toggled, this,
            edit([this] { FFeld->SetStartStop(CBShowStartStop->isChecked()); }));
    connect(CBEANNormHoehe, &QCheckBox::toggled, this, edit([this] {
                FFeld->SetEANNormHoehe(CBEANNormHoehe->isChecked());
                CBEANVertLage->setEnabled(CBEANNormHoehe->isChecked());
            }));
    connect(CBEANVertLage, &QComboBox::currentIndexChanged, this,
            edit([this] { FFeld->SetEANVertLage(TTextLayout(CBEANVertLage->currentIndex())); }));
    connect(CBHZIndikator, &QCheckBox::toggled, this,
            edit([this] { FFeld->SetHZIndikator(CBHZIndikator->isChecked()); }));
}

void TFraObjStrichcode::Changed()
{
    Timer1->stop();
    if (OnChanged)
        OnChanged(this);
}

void TFraObjStrichcode::FlushTyping()
{
    if (Timer1->isActive())
        Changed();
}

void TFraObjStrichcode::ShowTypeParts()
{
    const TBarcode1DType type = FFeld->BarcodeType();
    PageControl1->setCurrentWidget(IsEANFamily(type) ? TSEAN : TSNormal);
    const bool code39 = type == btC39N || type == btC39E;
    CBCheckDigit->setVisible(code39);
    CBShowStartStop->setVisible(code39);
}

void TFraObjStrichcode::SetInfos(TFeldStrichcode* Feld)
{
    FFeld = Feld;
    FUpdating = true;
    Timer1->stop();
    REText->setText(Feld->Text());
    CBBarcodeType->setCurrentIndex(Barcode1DListIndex(Feld->BarcodeType()));
    FIHorzAbstand->setValue(Feld->HorzAbstand() / 10.0);
    FIVertAbstand->setValue(Feld->VertAbstand() / 10.0);
    CBOhneBlanks->setChecked(Feld->OhneBlanks());
    EdtOhneTrenner->setText(Feld->OhneTrenner());
    CBEANNormHoehe->setChecked(Feld->EANNormHoehe());
    CBEANVertLage->setCurrentIndex(Feld->EANVertLage());
    CBEANVertLage->setEnabled(Feld->EANNormHoehe());
    CBHZIndikator->setChecked(Feld->HZIndikator());
    CPKlartext->setChecked(Feld->TextZeigen());
    (Feld->TextOben() ? RBTextOben : RBTextUnten)->setChecked(true);
    FIVertTextAbst->setValue(Feld->TextAbstand() / 10.0);
    CBTextHorzAusr->setCurrentIndex(Feld->TextHorzAusr());
    CBCheckDigit->setChecked(Feld->CheckDigit());
    CBShowStartStop->setChecked(Feld->StartStop());
    ShowTypeParts();
    FUpdating = false;
}

// ---------------------------------------------------------------- TFraBarcodeZusatz

TFraBarcodeZusatz::TFraBarcodeZusatz(QWidget* Parent) : QWidget(Parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* GBZusTetx = new QGroupBox(QStringLiteral("Zusatztext:"), this);
    auto* zeile = new QHBoxLayout(GBZusTetx);
    REZusText = Named(new QLineEdit(GBZusTetx), QStringLiteral("Zusatztext:"));
    BtnZTAutoText = Named(new QPushButton(QStringLiteral("AutoText..."), GBZusTetx), QStringLiteral("AutoText..."));
    BtnZTAutoText->setEnabled(static_cast<bool>(ObjTextDialogs.AutoText));
    zeile->addWidget(REZusText, 1);
    zeile->addWidget(BtnZTAutoText);
    layout->addWidget(GBZusTetx);
    auto* lage = new QHBoxLayout;
    lage->addWidget(new QLabel(QStringLiteral("Lage des Zusatztextes:"), this));
    RBEANZusTextOben = Named(new QRadioButton(QStringLiteral("oberhalb"), this), QStringLiteral("oberhalb"));
    RBEANZusTextUnten = Named(new QRadioButton(QStringLiteral("unterhalb"), this), QStringLiteral("unterhalb"));
    lage->addWidget(RBEANZusTextOben);
    lage->addWidget(RBEANZusTextUnten);
    lage->addWidget(new QLabel(QStringLiteral("des Strichcodes"), this));
    lage->addStretch(1);
    layout->addLayout(lage);
    layout->addStretch(1);
    Timer1 = TypingTimer(this, [this] {
        if (OnChanged)
            OnChanged(this);
    });
    connect(REZusText, &QLineEdit::textEdited, this, [this](const QString& Text) {
        if (FUpdating || !FFeld)
            return;
        Timer1->stop();
        FFeld->SetZusText(Text);
        Timer1->start();
    });
    connect(BtnZTAutoText, &QPushButton::clicked, this, [this] { InsertAutoText(REZusText); });
    connect(RBEANZusTextOben, &QRadioButton::toggled, this, [this](bool Oben) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetZusTextOben(Oben);
        if (OnChanged)
            OnChanged(this);
    });
}

void TFraBarcodeZusatz::SetInfos(TFeldStrichcode* Feld)
{
    FFeld = Feld;
    FUpdating = true;
    Timer1->stop();
    REZusText->setText(Feld->ZusText());
    (Feld->ZusTextOben() ? RBEANZusTextOben : RBEANZusTextUnten)->setChecked(true);
    FUpdating = false;
}

void TFraBarcodeZusatz::FlushTyping()
{
    if (Timer1->isActive()) {
        Timer1->stop();
        if (OnChanged)
            OnChanged(this);
    }
}

// ---------------------------------------------------------------- TDlgFeldStrichcode

TDlgFeldStrichcode::TDlgFeldStrichcode(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des Strichcodefeldes:"));
    setProperty("HelpContext", 200);
    TSStrichcodeInfos = AddPage(QStringLiteral("Eigenschaften des Strichcodes"), 0, 217);
    TSZusatz = AddPage(QStringLiteral("Code-Zusatz"), 1, 218);
    TSSchrift = AddPage(QStringLiteral("Schrift"), 2, 0);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Feldes"), 3, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 4, 113);

    FraObjStrichcode = new TFraObjStrichcode(TSStrichcodeInfos);
    (new QVBoxLayout(TSStrichcodeInfos))->addWidget(FraObjStrichcode);
    FraObjStrichcode->OnChanged = [this](TObject*) { Changed(); };
    FraObjStrichcode->OnTypeChanged = [this](TObject*) { UpdateAddOnPage(); };
    FraBarcodeZusatz = new TFraBarcodeZusatz(TSZusatz);
    (new QVBoxLayout(TSZusatz))->addWidget(FraBarcodeZusatz);
    FraBarcodeZusatz->OnChanged = [this](TObject*) { Changed(); };
    const TBarcodeDlgFrames frames = HostBarcodeDlgFrames(this, TSSchrift, TSLageGroesse, TSEinrastpunkt);
    FraSchrift = frames.Schrift;
    FraLageGroesse = frames.LageGroesse;
    FraEinrastpunkt = frames.Einrastpunkt;
    PageControl1->setMinimumWidth(PageControl1->tabBar()->sizeHint().width() + 8);
    resize(640, 520);
}

TDlgFeldStrichcode::~TDlgFeldStrichcode() = default;

TDlgFeldStrichcode* TDlgFeldStrichcode::Instance()
{
    static TDlgFeldStrichcode* dlg = nullptr;
    if (!dlg)
        dlg = new TDlgFeldStrichcode(MainForm());
    return dlg;
}

bool TDlgFeldStrichcode::Execute(TFeldStrichcode* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

void TDlgFeldStrichcode::FillPageMenu(QMenu* MenuItem, const TFeldStrichcode* Feld)
{
    std::vector<TDlgPageEntry> seiten = Instance()->PageEntries();
    if (!Feld || !HasAddOn(Feld->BarcodeType()))
        seiten.erase(seiten.begin() + 1);
    TFeldDialog::FillPageMenu(MenuItem, seiten);
}

TFeldDialogState& TDlgFeldStrichcode::State() { return StrichcodeDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeldStrichcode::CreateOldFeld()
{
    return std::make_unique<TFeldStrichcode>(nullptr, nullptr, 0.0f, 0.0f);
}

TFeldStrichcode* TDlgFeldStrichcode::OrgFeld() const { return static_cast<TFeldStrichcode*>(FOrgFeld); }

void TDlgFeldStrichcode::UpdateAddOnPage()
{
    const bool sichtbar = FOrgFeld && HasAddOn(OrgFeld()->BarcodeType());
    if (!sichtbar && PageControl1->ActivePage() == TSZusatz)
        PageControl1->SetActivePage(TSStrichcodeInfos);
    TSZusatz->SetTabVisible(sichtbar);
    FillTabPopup();
}

void TDlgFeldStrichcode::ShowFeld()
{
    TFeldStrichcode* feld = OrgFeld();
    FraObjStrichcode->SetInfos(feld);
    FraBarcodeZusatz->SetInfos(feld);
    ShowBarcodeDlgFrames({FraSchrift, FraLageGroesse, FraEinrastpunkt}, feld);
    UpdateAddOnPage();
}

void TDlgFeldStrichcode::PlaceFirst() { PositionForm(this, poAppCenter); }

QWidget* TDlgFeldStrichcode::FirstControl() const
{
    return PageControl1->ActivePage() == TSStrichcodeInfos ? FraObjStrichcode->REText : nullptr;
}

void TDlgFeldStrichcode::FlushInput()
{
    FraObjStrichcode->FlushTyping();
    FraBarcodeZusatz->FlushTyping();
}
