/*
 * Lets the user edit a 2D barcode field in a dialog with tab pages. TFraObj2DBarcode handles type,
 * colours, text and placement, TFraBarcode2DOptionen the settings of the individual code types,
 * and TDlgFeld2DBarcode hosts both along with the shared barcode frames. Controls write straight
 * to the field and then report through OnChanged; typed text is stored at once but reported after
 * a pause. Each frame's SetInfos must run before its controls have any effect, and while it fills
 * them FUpdating keeps their signals from writing back. A change of type also makes the dialog
 * choose which pages and option panels are visible.
 */
#include "ui/properties/barcode/TGA_Feld2DBarcodeDlg.h"

#include "fields/barcode/BarcodeTypes.h"
#include "fields/barcode/Feld2DBarcode.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/FontInfo.h"
#include "platform/rtl/Lists.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/properties/barcode/BarcodeDlgFrames.h"
#include "ui/properties/barcode/BarcodeMergeText.h"
#include "ui/properties/dialogs/RangeErrorMsg.h"
#include "ui/properties/dialogs/TGA_FeldTextDlg.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"
#include "variables/Seriendruck.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/controls/KeptWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// One state for the whole run of the program, made at the first call and handed out by the
// dialog's State().
TFeldDialogState& Barcode2DDlgState()
{
    static TFeldDialogState state;
    return state;
}

// The options page of a type: 0 QR, 1 Micro QR, 2 Data Matrix, 3 PDF417, 4 Aztec, 5 Code One,
// 6 MaxiCode, 7 Grid Matrix, 8 GS1; -1 for the types without options.
int32_t OptionPage(int32_t Type)
{
    // The result indexes FPages, so these numbers must agree with the pages the constructor of
    // TFraBarcode2DOptionen fills.
    switch (Type) {
    case btQRCode: return 0;
    case btMicroQR: return 1;
    case btDatamatrix: return 2;
    case btPDF417:
    case btPDF417Trunc:
    case btPDF417Micro: return 3;
    case btAztec: return 4;
    case btCodeOne: return 5;
    case btMaxicode: return 6;
    case btGridMatrix: return 7;
    case btGS1DataMatrix:
    case btGS1QRCode: return 8;
    default: return -1;
    }
}

using TItems = std::vector<std::pair<QString, int>>;

// Lists square sizes from From to To with the number n as the stored value and Side(n) as the
// length shown. For QR, n = 1 gives 17 + 4 = 21 elements a side and n = 40 gives 177. The value 0
// stands for the automatic choice.
TItems Sizes(int From, int To, const std::function<int(int)>& Side, const QString& Unit)
{
    TItems items{{QStringLiteral("Automatisch"), 0}};
    for (int n = From; n <= To; ++n)
        items.push_back({QStringLiteral("%1 × %1 %2").arg(Side(n)).arg(Unit), n});
    return items;
}

// findData gives -1 for a value the list lacks, which max turns into 0, so the first entry is
// shown.
void SelectValue(QComboBox* Box, int Value) { Box->setCurrentIndex(std::max(0, Box->findData(Value))); }

} // namespace

// ---------------------------------------------------------------- TFraObj2DBarcode

TFraObj2DBarcode::TFraObj2DBarcode(QWidget* Parent) : QWidget(Parent)
{
    // Must exist before the millimetre inputs below, which are handed a plain pointer to it.
    MsgRangeError = MakeBarcodeRangeMsg(this);
    auto* layout = new QVBoxLayout(this);
    auto* typZeile = new QHBoxLayout;
    typZeile->addWidget(new QLabel(QStringLiteral("2D-Codeart:"), this));
    CBBarcodeType = new QComboBox(this);
    CBBarcodeType->setAccessibleName(QStringLiteral("2D-Codeart:"));
    TStringList typen;
    FillBarcode2DTypes(&typen);
    // The type's number travels in the string list's object slot and becomes the item's data. Code
    // therefore reads the type from the data and does not depend on the order of the list.
    for (int i = 0; i < typen.Count(); ++i)
        CBBarcodeType->addItem(typen.Strings(i), int(reinterpret_cast<intptr_t>(typen.Objects(i))));
    typZeile->addWidget(CBBarcodeType, 1);
    layout->addLayout(typZeile);
    layout->addLayout(
        BarcodeColourRow(this, QStringLiteral("Symbol:"), QStringLiteral("Farbe des Symbols"), CBBarColor, CBBackColor));
    auto* GBText = new QGroupBox(QStringLiteral("Text:"), this);
    auto* textLayout = new QVBoxLayout(GBText);
    MergeBar = new TBarcodeMergeBar(GBText, QStringLiteral("Seriendruckfeld      "), true);
    textLayout->addWidget(MergeBar);
    auto* textZeile = new QHBoxLayout;
    REText = new TMyRichEdit(GBText);
    REText->setAccessibleName(QStringLiteral("Text:"));
    REText->setMinimumHeight(60);
    // Line breaks stay possible: a matrix code may carry several lines.
    MakeMergeTextEdit(REText, false);
    textZeile->addWidget(REText, 1);
    BtnAutoText = new QPushButton(QStringLiteral("AutoText..."), GBText);
    BtnAutoText->setAccessibleName(BtnAutoText->text());
    // Decided once, at construction: an AutoText handler set later does not enable the button.
    BtnAutoText->setEnabled(static_cast<bool>(ObjTextDialogs.AutoText));
    textZeile->addWidget(BtnAutoText, 0, Qt::AlignTop);
    textLayout->addLayout(textZeile);
    layout->addWidget(GBText, 1);
    // The address of OnSDChanged is passed, so the dialog can assign that event after this frame
    // has been built.
    MergeBar->Serve(REText, this, &OnSDChanged, [this](int32_t Idx) { InsertMergeField(Idx); }, [this] {
        if (FFeld)
            Changed();
    });
    auto* form = new QFormLayout;
    FIHorzAbstand = BarcodeMillimetreInput(this, QStringLiteral("Abstand zum Feldrand, horiz.:"), MsgRangeError.get());
    FIVertAbstand = BarcodeMillimetreInput(this, QStringLiteral("vert.:"), MsgRangeError.get());
    form->addRow(QStringLiteral("Abstand zum Feldrand, horiz.:"), BarcodeMarginRow(this, FIHorzAbstand, FIVertAbstand));
    CBOhneBlanks = new QCheckBox(QStringLiteral("Ohne Leerzeichen"), this);
    CBOhneBlanks->setAccessibleName(CBOhneBlanks->text());
    form->addRow(CBOhneBlanks);
    EdtOhneTrenner = new QLineEdit(this);
    EdtOhneTrenner->setAccessibleName(QStringLiteral("Ohne die folgenden Zeichen:"));
    form->addRow(QStringLiteral("Ohne die folgenden Zeichen:"), EdtOhneTrenner);
    PnLage = new QWidget(this);
    auto* lage = new QHBoxLayout(PnLage);
    lage->setContentsMargins(0, 0, 0, 0);
    CBLageHorz = new QComboBox(PnLage);
    CBLageHorz->addItems({QStringLiteral("links"), QStringLiteral("zentriert"), QStringLiteral("rechts")});
    CBLageHorz->setAccessibleName(QStringLiteral("Lage im Feld, horiz.:"));
    CBLageVert = new QComboBox(PnLage);
    CBLageVert->addItems({QStringLiteral("oben"), QStringLiteral("zentriert"), QStringLiteral("unten")});
    CBLageVert->setAccessibleName(QStringLiteral("vert.:"));
    lage->addWidget(CBLageHorz);
    lage->addWidget(new QLabel(QStringLiteral("vert.:"), PnLage));
    lage->addWidget(CBLageVert);
    form->addRow(QStringLiteral("Lage im Feld, horiz.:"), PnLage);
    layout->addLayout(form);

    // Restarted at each text change, so half a second passes after the last keystroke before
    // typing is reported.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Changed(); });
    // Wraps a setter call into a handler that accepts whatever arguments a signal or event passes.
    // It does nothing while the frame is being filled or has no field; otherwise it stores the
    // value and then reports it.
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
        FFeld->SetBarcodeType(TBarcode2DType(CBBarcodeType->currentData().toInt()));
        // The field already has the new type here, because the dialog's UpdatePages reads it from
        // the field.
        if (OnTypeChanged)
            OnTypeChanged(this);
        // For the GS1 types the position within the field cannot be chosen; SetInfos sets the same
        // rule when a field is loaded.
        PnLage->setEnabled(!IsGS1Type(FFeld->BarcodeType()));
        Changed();
    });
    connect(REText, &QTextEdit::textChanged, this, [this] {
        if (FUpdating || !FFeld)
            return;
        // The old countdown is stopped before the text is stored and a new one begins after it.
        // The field is thus up to date at each keystroke, while listeners hear of it once typing
        // rests.
        Timer1->stop();
        // The field keeps its line breaks as CR LF, the edit uses a single LF; SetInfos converts
        // the other way.
        FFeld->SetText(REText->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
        Timer1->start();
    });
    // The field counts in tenths of a millimetre: an input of 2.5 is stored as 25. Rounding
    // removes the small error a decimal fraction may carry, which plain truncation could turn into
    // a step too few.
    FIHorzAbstand->OnChangeValue = edit([this] { FFeld->SetHorzAbstand(float(std::lround(FIHorzAbstand->Value() * 10))); });
    FIVertAbstand->OnChangeValue = edit([this] { FFeld->SetVertAbstand(float(std::lround(FIVertAbstand->Value() * 10))); });
    connect(CBOhneBlanks, &QCheckBox::toggled, this, edit([this] { FFeld->SetOhneBlanks(CBOhneBlanks->isChecked()); }));
    // textEdited is sent for user input alone, so setText in SetInfos does not come through here.
    connect(EdtOhneTrenner, &QLineEdit::textEdited, this,
            edit([this] { FFeld->SetOhneTrenner(EdtOhneTrenner->text().trimmed()); }));
    // The list position itself is stored as the alignment, 0 to 2, so the order of the entries in
    // both position lists must not change.
    connect(CBLageHorz, &QComboBox::currentIndexChanged, this,
            edit([this] { FFeld->SetHAlign(uint8_t(CBLageHorz->currentIndex())); }));
    connect(CBLageVert, &QComboBox::currentIndexChanged, this,
            edit([this] { FFeld->SetVAlign(uint8_t(CBLageVert->currentIndex())); }));
    // The result needs no handling here: replacing the text raises textChanged, which stores it
    // and starts the countdown.
    connect(BtnAutoText, &QPushButton::clicked, this, [this] { EditAutoTextPlaceholder(REText); });
    CBBarColor->OnChanged = edit([this] { FFeld->SetBarColor(CBBarColor->GetGPColor()); });
    CBBackColor->OnChanged = edit([this] { FFeld->SetBackColor(CBBackColor->GetGPColor()); });
}

void TFraObj2DBarcode::UpdateSeriendruck() { MergeBar->UpdateSeriendruck(); }

// Refuses without a field. After a successful insertion the countdown is running, and FlushTyping
// ends it with an immediate report.
void TFraObj2DBarcode::InsertMergeField(int32_t FieldIdx)
{
    // The edit's change handler has stored the text; a chosen field is reported at once.
    if (FFeld && InsertMergeFieldRef(REText, FieldIdx))
        FlushTyping();
}

// Stopping the countdown first lets any change report pending typing along with itself, so that no
// second report follows.
void TFraObj2DBarcode::Changed()
{
    Timer1->stop();
    if (OnChanged)
        OnChanged(this);
}

// A running countdown means text that is stored but not yet reported; without one there is nothing
// to do.
void TFraObj2DBarcode::FlushTyping()
{
    if (Timer1->isActive())
        Changed();
}

// Shows Feld and makes it the target of later edits. Feld must not be null and has to stay valid
// as long as the frame may write to it.
void TFraObj2DBarcode::SetInfos(TFeld2DBarcode* Feld)
{
    FFeld = Feld;
    FUpdating = true;
    // Drops a report still pending from typing, so that it does not arrive while or after the new
    // contents are loaded.
    Timer1->stop();
    SelectValue(CBBarcodeType, Feld->BarcodeType());
    REText->setPlainText(QString(Feld->Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // setPlainText leaves bare characters, so the references have to be marked as protected again
    // after it.
    TSeriendruckInfo::ProtectMergeFieldRefs(REText);
    REText->moveCursor(QTextCursor::End);
    // Tenths of a millimetre become millimetres: 25 is shown as 2.5.
    FIHorzAbstand->SetValue(Feld->HorzAbstand() / 10.0);
    FIVertAbstand->SetValue(Feld->VertAbstand() / 10.0);
    CBOhneBlanks->setChecked(Feld->OhneBlanks());
    EdtOhneTrenner->setText(Feld->OhneTrenner());
    CBLageHorz->setCurrentIndex(Feld->HAlign());
    CBLageVert->setCurrentIndex(Feld->VAlign());
    CBBarColor->SetGPColor(Feld->BarColor());
    CBBackColor->SetGPColor(Feld->BackColor());
    PnLage->setEnabled(!IsGS1Type(Feld->BarcodeType()));
    FUpdating = false;
    // Runs after the guard is lifted; the bar has a guard of its own for its controls.
    UpdateSeriendruck();
}

// ---------------------------------------------------------------- TFraBarcode2DOptionen

QComboBox* TFraBarcode2DOptionen::OptionList(QWidget* Page, const QString& Label, const TItems& Items,
                                             std::function<void(int)> Store)
{
    // Makes a captioned list in Page and passes the chosen item's data to Store. Page must already
    // have a QFormLayout, because the cast below is unchecked.
    auto* box = new QComboBox(Page);
    box->setAccessibleName(Label);
    for (const auto& [text, value] : Items)
        box->addItem(text, value);
    static_cast<QFormLayout*>(Page->layout())->addRow(Label, box);
    // Connected after the items are in: adding the first one moves the index from -1 to 0, and
    // that is no choice by the user.
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, Store](int) {
        if (FUpdating || !FFeld)
            return;
        Store(box->currentData().toInt());
        if (OnChanged)
            OnChanged(this);
    });
    return box;
}

TFraBarcode2DOptionen::TFraBarcode2DOptionen(QWidget* Parent) : QWidget(Parent)
{
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QStackedWidget(this);
    layout->addWidget(PageControl1);
    // The loop variable is a reference to the pointer, so the pages land in FPages itself. Each
    // gets the form layout that OptionList and AutoOrCount rely on.
    for (QWidget*& page : FPages) {
        page = new QWidget(PageControl1);
        new QFormLayout(page);
        PageControl1->addWidget(page);
    }
    const TItems ecc{{QStringLiteral("Automatisch"), 0}, {QStringLiteral("ECC-Level L (7%)"), 1},
                     {QStringLiteral("ECC-Level M (15%)"), 2}, {QStringLiteral("ECC-Level Q (25%)"), 3},
                     {QStringLiteral("ECC-Level H (30%)"), 4}};
    const QString groesse = QStringLiteral("Symbolgröße:"), korrektur = QStringLiteral("Fehlerkorrektur:");
    // Turns a setter of the field into a Store function. FFeld is read when the function runs, so
    // it reaches the field shown at that time, and the value is narrowed to the setter's byte.
    auto put = [this](auto Setter) { return [this, Setter](int v) { (FFeld->*Setter)(uint8_t(v)); }; };
    // The QR and Data Matrix options are panels of their own: the GS1 types show them on the GS1 page.
    auto panel = [](QWidget* Page, const char* Name) {
        auto* pn = new QWidget(Page);
        pn->setObjectName(QString::fromLatin1(Name));
        (new QFormLayout(pn))->setContentsMargins(0, 0, 0, 0);
        static_cast<QFormLayout*>(Page->layout())->addRow(pn);
        return pn;
    };
    PnQROptionen = panel(FPages[0], "PnQROptionen");
    PnDMOptionen = panel(FPages[2], "PnDMOptionen");
    CBQRGroesse = OptionList(PnQROptionen, groesse, Sizes(1, 40, [](int n) { return 17 + 4 * n; }, QStringLiteral("Elemente")),
                             put(&TFeld2DBarcode::SetQRGroesse));
    CBQRKorrektur = OptionList(PnQROptionen, korrektur, ecc, put(&TFeld2DBarcode::SetQRKorrektur));
    CBMQRVersion = OptionList(FPages[1], QStringLiteral("Version:"),
                              {{QStringLiteral("Automatisch"), 0}, {QStringLiteral("M1 (11 × 11 Elemente)"), 1},
                               {QStringLiteral("M2 (13 × 13 Elemente)"), 2}, {QStringLiteral("M3 (15 × 15 Elemente)"), 3},
                               {QStringLiteral("M4 (17 × 17 Elemente)"), 4}},
                              put(&TFeld2DBarcode::SetMQRVersion));
    // Takes the same correction levels without the last, so level H is not offered for Micro QR.
    CBMQRKorrektur = OptionList(FPages[1], korrektur, TItems(ecc.begin(), ecc.end() - 1), put(&TFeld2DBarcode::SetMQRKorrektur));
    TItems dm{{QStringLiteral("Automatisch"), 0}};
    // The position in this table plus 1 is the stored value: 10 × 10 is 1 and 144 × 144 is 24. The
    // rectangular sizes follow on from 25 for 8 × 18 to 30 for 16 × 48, so the entries must keep
    // their order.
    const int seiten[] = {10, 12, 14, 16, 18, 20, 22, 24, 26, 32, 36, 40, 44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144};
    for (int i = 0; i < 24; ++i)
        dm.push_back({QStringLiteral("%1 × %1 Elemente").arg(seiten[i]), i + 1});
    const char* rechteckig[] = {"8 × 18", "8 × 32", "12 × 26", "12 × 36", "16 × 36", "16 × 48"};
    for (int i = 0; i < 6; ++i)
        dm.push_back({QString::fromUtf8(rechteckig[i]) + QStringLiteral(" Elemente"), 25 + i});
    CBDMGroesse = OptionList(PnDMOptionen, groesse, dm, [this](int v) {
        FFeld->SetDMGroesse(uint8_t(v));
        // The wish for a square symbol matters while the size is automatic; a fixed size already
        // settles the shape. The check box is created further down, before this handler can run.
        CBDMNurQuadrat->setEnabled(v == 0);
    });
    CBDMNurQuadrat = new QCheckBox(QStringLiteral("Immer quadratische Symbolform"), PnDMOptionen);
    CBDMNurQuadrat->setAccessibleName(CBDMNurQuadrat->text());
    static_cast<QFormLayout*>(PnDMOptionen->layout())->addRow(CBDMNurQuadrat);
    connect(CBDMNurQuadrat, &QCheckBox::toggled, this, [this](bool v) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetDMNurQuadrat(v);
        if (OnChanged)
            OnChanged(this);
    });
    // PDF417: 0 columns and -1 check digits leave the choice to the library.
    MsgRangeError = MakeBarcodeRangeMsg(this);
    // Zero columns cannot be asked for, so 0 is free to mean automatic. Zero check digits is a
    // valid count, hence -1 there and a signed type in the setter.
    IIPDFSpalten = AutoOrCount(QStringLiteral("Datenspalten:"), 1, 30, 0, RBPDFSpaltenAuto, RBPDFSpaltenAnz,
                               [this](int v) { FFeld->SetPDFSpalten(uint8_t(v)); });
    IIPDFPZiffern = AutoOrCount(QStringLiteral("Prüfziffern:"), 0, 8, -1, RBPDFPZiffernAuto, RBPDFPZiffernAnz,
                                [this](int v) { FFeld->SetPDFPziffern(int8_t(v)); });
    // The stored values run on through both tables: the compact sizes take 1 to 4, the full ones 5
    // to 36. A side of 19 occurs in both, as value 2 when compact and as 5 when full.
    TItems aztec{{QStringLiteral("Automatisch"), 0}};
    const int kompakt[] = {15, 19, 23, 27};
    for (int i = 0; i < 4; ++i)
        aztec.push_back({QStringLiteral("%1 × %1 Compact").arg(kompakt[i]), i + 1});
    const int voll[] = {19, 23, 27, 31, 37, 41, 45, 49, 53, 57, 61, 67, 71, 75, 79, 83,
                        87, 91, 95, 101, 105, 109, 113, 117, 121, 125, 131, 135, 139, 143, 147, 151};
    for (int i = 0; i < 32; ++i)
        aztec.push_back({QStringLiteral("%1 × %1").arg(voll[i]), i + 5});
    CBAztGroesse = OptionList(FPages[4], groesse, aztec, put(&TFeld2DBarcode::SetAztGroesse));
    CBAztKorrektur = OptionList(FPages[4], korrektur,
                                {{QStringLiteral("Automatisch"), 0}, {QStringLiteral("10 %"), 1}, {QStringLiteral("23 %"), 2},
                                 {QStringLiteral("36 %"), 3}, {QStringLiteral("50 %"), 4}},
                                put(&TFeld2DBarcode::SetAztKorrektur));
    TItems c1{{QStringLiteral("Automatisch"), 0}};
    // The letters A to H are stored as 1 to 8, with S following as 9.
    for (int i = 0; i < 8; ++i)
        c1.push_back({QString(QChar(u'A' + i)), i + 1});
    c1.push_back({QStringLiteral("S"), 9});
    CBC1Version = OptionList(FPages[5], QStringLiteral("Version:"), c1, put(&TFeld2DBarcode::SetC1Version));
    // The stored value is one less than the mode's number: mode 4 is 3 and mode 6 is 5, while 0 is
    // automatic.
    CBMCMode = OptionList(FPages[6], QStringLiteral("Modus:"),
                          {{QStringLiteral("Automatisch"), 0}, {QStringLiteral("4"), 3}, {QStringLiteral("5"), 4},
                           {QStringLiteral("6"), 5}},
                          put(&TFeld2DBarcode::SetMCMode));
    // Grid Matrix versions 1 to 13 are 18 to 162 modules square.
    CBGMGroesse = OptionList(FPages[7], groesse, Sizes(1, 13, [](int n) { return 6 + 12 * n; }, QStringLiteral("Module")),
                             [this](int v) {
                                 FFeld->SetGMGroesse(uint8_t(v));
                                 // The correction level can be chosen while the size is automatic;
                                 // SetInfos repeats this rule for a loaded field.
                                 CBGMKorrektur->setEnabled(v == 0);
                             });
    CBGMKorrektur = OptionList(FPages[7], korrektur,
                               {{QStringLiteral("Automatisch"), 0}, {QStringLiteral("10 %"), 1}, {QStringLiteral("20 %"), 2},
                                {QStringLiteral("30 %"), 3}, {QStringLiteral("40 %"), 4}, {QStringLiteral("50 %"), 5}},
                               put(&TFeld2DBarcode::SetGMKorrektur));
    TItems klartext;
    const char* modi[] = {"Keine Ausgabe", "Unterhalb (einzeilig)", "Unterhalb (mehrzeilig)", "Oberhalb (einzeilig)",
                          "Oberhalb (mehrzeilig)", "Geteilt: Oberhalb und unterhalb", "Links", "Links als Tabelle",
                          "Rechts", "Rechts als Tabelle"};
    // The position is cast to TGS1Klartext when stored, so the texts must stay in the order of
    // that type's values.
    for (int i = 0; i < 10; ++i)
        klartext.push_back({QString::fromUtf8(modi[i]), i});
    CBKlartext = OptionList(FPages[8], QStringLiteral("Klartext-Ausgabe (HRI):"), klartext, [this](int v) {
        FFeld->SetGS1Klartext(TFeld2DBarcode::TGS1Klartext(v));
        // The prefix texts depend on where the plain text goes, so their panel is enabled or
        // disabled along with the choice.
        UpdateAIPraefix();
    });
    // The check panel of the prefix texts: its box opens the syntax line and the memo.
    PnAIPraefix = new QWidget(FPages[8]);
    PnAIPraefix->setObjectName(QStringLiteral("CPAIPraefix"));
    auto* praefix = new QVBoxLayout(PnAIPraefix);
    praefix->setContentsMargins(0, 0, 0, 0);
    CPAIPraefix = new QCheckBox(QStringLiteral("AI-Präfixtexte:"), PnAIPraefix);
    CPAIPraefix->setAccessibleName(CPAIPraefix->text());
    praefix->addWidget(CPAIPraefix);
    LbAISyntax = new QLabel(QStringLiteral("Syntax: (AI)=Text [jedes AI in eigener Zeile] "), PnAIPraefix);
    praefix->addWidget(LbAISyntax);
    PMAIPraefixe = new QPlainTextEdit(PnAIPraefix);
    PMAIPraefixe->setAccessibleName(QStringLiteral("AI-Präfixtexte"));
    PMAIPraefixe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Shown grey while the memo is empty.
    PMAIPraefixe->setPlaceholderText(QStringLiteral("Beispiel:\n"
                                                    "(01)=GTIN      wird als \"GTIN (01) nnnn...\" ausgegeben\n"
                                                    "(21)=Seriennummer wird als \"Seriennummer (21) nnnn...\" ausgegeben"));
    LbAISyntax->setBuddy(PMAIPraefixe);
    praefix->addWidget(PMAIPraefixe);
    static_cast<QFormLayout*>(FPages[8]->layout())->addRow(PnAIPraefix);
    connect(CPAIPraefix, &QCheckBox::toggled, this, [this](bool v) {
        // Placed ahead of the guard, so that the label and memo follow the box even when SetInfos
        // sets it.
        UpdateAIPraefix();
        if (FUpdating || !FFeld)
            return;
        FFeld->SetGS1AIPraefix(v);
        if (OnChanged)
            OnChanged(this);
    });
    connect(PMAIPraefixe, &QPlainTextEdit::textChanged, this, [this] {
        if (FUpdating || !FFeld)
            return;
        // The memo is stored as one string per line, and empty lines are left out. The memo itself
        // is not rewritten, so the caret stays while the user types.
        FFeld->SetGS1AIPraefixe(PMAIPraefixe->toPlainText().split(u'\n', Qt::SkipEmptyParts));
        if (OnChanged)
            OnChanged(this);
    });
}

// Adds a row with the choice between automatic and a typed count on the PDF417 page. Store
// receives either the count or the value Auto, which must lie outside Min to Max to be
// recognisable when loaded. The two buttons are returned through the reference parameters for
// SetInfos to set.
TIntInput* TFraBarcode2DOptionen::AutoOrCount(const QString& Label, int Min, int Max, int Auto,
                                              QRadioButton*& RBAuto, QRadioButton*& RBAnz,
                                              std::function<void(int)> Store)
{
    QWidget* seite = FPages[3];
    auto* zeile = new QHBoxLayout;
    RBAuto = new QRadioButton(QStringLiteral("Automatisch"), seite);
    RBAnz = new QRadioButton(QStringLiteral("Anzahl:"), seite);
    auto* anzahl = new TIntInput(seite);
    anzahl->SetMin(Min);
    anzahl->SetMax(Max);
    // Starts the input on a value within its range.
    anzahl->SetValue(Min);
    RBAuto->setAccessibleName(Label + QStringLiteral(" Automatisch"));
    RBAnz->setAccessibleName(Label + QStringLiteral(" Anzahl:"));
    anzahl->setAccessibleName(Label);
    anzahl->Edit()->setAccessibleName(Label);
    // A typed value outside the range is refused with the range message and stays in the input.
    anzahl->OnRangeError = RangeErrorHandler(MsgRangeError.get());
    // The two buttons of a pair exclude each other only.
    auto* paar = new QButtonGroup(seite);
    paar->addButton(RBAuto);
    paar->addButton(RBAnz);
    zeile->addWidget(RBAuto);
    zeile->addWidget(RBAnz);
    zeile->addWidget(anzahl);
    zeile->addStretch(1);
    static_cast<QFormLayout*>(seite->layout())->addRow(Label, zeile);
    const auto store = [this, Store, RBAnz = RBAnz, anzahl, Auto] {
        // Done before the guard, so the input follows the buttons while a field is being loaded
        // too.
        anzahl->setEnabled(RBAnz->isChecked());
        if (FUpdating || !FFeld)
            return;
        Store(RBAnz->isChecked() ? anzahl->Value() : Auto);
        if (OnChanged)
            OnChanged(this);
    };
    // One connection is enough: the buttons exclude each other, so choosing either of them toggles
    // this one. Connecting both would store and report twice.
    connect(RBAnz, &QRadioButton::toggled, this, store);
    // Reports that something is being typed without storing it; the value is taken by
    // OnChangeValue.
    anzahl->OnChangeText = [this](TObject*) {
        if (!FUpdating && FFeld && OnInputChanged)
            OnInputChanged(this);
    };
    anzahl->OnChangeValue = [store, RBAnz = RBAnz, anzahl](TObject*) {
        // A value counts if the count button is chosen and the value is in range. For the data
        // columns 30 is stored, whereas 31 leaves the field as it was.
        if (RBAnz->isChecked() && anzahl->Min() <= anzahl->Value() && anzahl->Value() <= anzahl->Max())
            store();
    };
    return anzahl;
}

// Two conditions act together: the panel is usable when the plain text goes to the left or right
// without a table, and within it the label and memo need the check box to be set.
void TFraBarcode2DOptionen::UpdateAIPraefix()
{
    const int32_t klartext = CBKlartext->currentData().toInt();
    PnAIPraefix->setEnabled(klartext == TFeld2DBarcode::ktLinks || klartext == TFeld2DBarcode::ktRechts);
    LbAISyntax->setEnabled(CPAIPraefix->isChecked());
    PMAIPraefixe->setEnabled(CPAIPraefix->isChecked());
}

// Moves Panel to the given row of another page's form, keeping its controls and their connections.
// Both pages must have a QFormLayout.
void TFraBarcode2DOptionen::PlacePanel(QWidget* Panel, QWidget* Page, int Row)
{
    if (Panel->parentWidget() == Page)
        return;
    if (auto* alt = static_cast<QFormLayout*>(Panel->parentWidget()->layout())) {
        // The row's layout items are ours now; the panel itself goes on.
        const QFormLayout::TakeRowResult row = alt->takeRow(Panel);
        delete row.labelItem;
        delete row.fieldItem;
    }
    Panel->setParent(Page);
    static_cast<QFormLayout*>(Page->layout())->insertRow(Row, Panel);
    // Giving a widget a new parent hides it, so it has to be shown again.
    Panel->show();
}

// Shows the options that belong to Type and returns whether there are any. The dialog uses the
// answer to show or hide the options tab.
bool TFraBarcode2DOptionen::ChangeBarcodeType(int32_t Type)
{
    // The GS1 types keep their size and correction choices on the GS1 page, above its text options.
    PlacePanel(PnDMOptionen, Type == btGS1DataMatrix ? FPages[8] : FPages[2], 0);
    PlacePanel(PnQROptionen, Type == btGS1QRCode ? FPages[8] : FPages[0], 0);
    // There the panel's lists and the text option's list stand in one column: each caption as wide as the
    // widest of them; on their own pages the panels' captions take what they need.
    const bool gs1 = Type == btGS1DataMatrix || Type == btGS1QRCode;
    QList<QWidget*> captions;
    // Each caption is looked up in the layout of the box's present parent, so the panels must
    // already have been moved.
    for (QComboBox* box : {CBKlartext, CBDMGroesse, CBQRGroesse, CBQRKorrektur})
        if (QWidget* caption = static_cast<QFormLayout*>(box->parentWidget()->layout())->labelForField(box))
            captions << caption;
    // First the widest caption is found, then all get that width: hints of 80, 120 and 95 would
    // become 120 each.
    int widest = 0;
    for (QWidget* caption : captions) {
        caption->setMinimumWidth(0);
        widest = std::max(widest, caption->sizeHint().width());
    }
    for (QWidget* caption : captions)
        caption->setMinimumWidth(gs1 ? widest : 0);
    const int32_t page = OptionPage(Type);
    // A type without options leaves the last page in place; the caller hides the tab in that case.
    if (page >= 0)
        PageControl1->setCurrentWidget(FPages[page]);
    return page >= 0;
}

// Loads all option pages from Feld, whatever its type, so that a later change of type finds them
// filled. Feld must not be null.
void TFraBarcode2DOptionen::SetInfos(TFeld2DBarcode* Feld)
{
    FFeld = Feld;
    FUpdating = true;
    SelectValue(CBQRGroesse, Feld->QRGroesse());
    SelectValue(CBQRKorrektur, Feld->QRKorrektur());
    SelectValue(CBMQRVersion, Feld->MQRVersion());
    SelectValue(CBMQRKorrektur, Feld->MQRKorrektur());
    SelectValue(CBDMGroesse, Feld->DMGroesse());
    CBDMNurQuadrat->setChecked(Feld->DMNurQuadrat());
    // Set directly, because the list's handler, which does this for the user, returns early while
    // FUpdating is set.
    CBDMNurQuadrat->setEnabled(Feld->DMGroesse() == 0);
    // A stored value outside the input's range shows the nearest one the input has.
    (Feld->PDFSpalten() != 0 ? RBPDFSpaltenAnz : RBPDFSpaltenAuto)->setChecked(true);
    // With 0 columns the automatic button is chosen and the input shows 1, its smallest value, but
    // disabled. The field keeps its 0.
    IIPDFSpalten->SetValue(std::clamp<int32_t>(Feld->PDFSpalten(), IIPDFSpalten->Min(), IIPDFSpalten->Max()));
    // Needed besides the button's own handler: if the right button was already checked, no toggled
    // signal comes.
    IIPDFSpalten->setEnabled(Feld->PDFSpalten() != 0);
    (Feld->PDFPziffern() >= 0 ? RBPDFPZiffernAnz : RBPDFPZiffernAuto)->setChecked(true);
    // Here -1 is shown as a disabled 0, while a stored 0 is a real count and leaves the input
    // enabled.
    IIPDFPZiffern->SetValue(std::clamp<int32_t>(Feld->PDFPziffern(), IIPDFPZiffern->Min(), IIPDFPZiffern->Max()));
    IIPDFPZiffern->setEnabled(Feld->PDFPziffern() >= 0);
    SelectValue(CBAztGroesse, Feld->AztGroesse());
    SelectValue(CBAztKorrektur, Feld->AztKorrektur());
    SelectValue(CBC1Version, Feld->C1Version());
    SelectValue(CBMCMode, Feld->MCMode());
    SelectValue(CBGMGroesse, Feld->GMGroesse());
    SelectValue(CBGMKorrektur, Feld->GMKorrektur());
    CBGMKorrektur->setEnabled(Feld->GMGroesse() == 0);
    SelectValue(CBKlartext, Feld->GS1Klartext());
    CPAIPraefix->setChecked(Feld->GS1AIPraefix());
    PMAIPraefixe->setPlainText(Feld->GS1AIPraefixe().join(u'\n'));
    // Called explicitly, as the list and check box send no signal when their state stays the same.
    UpdateAIPraefix();
    ChangeBarcodeType(Feld->BarcodeType());
    FUpdating = false;
}

// ---------------------------------------------------------------- TDlgFeld2DBarcode

TDlgFeld2DBarcode::TDlgFeld2DBarcode(QWidget* Parent) : TFeldDialog(Parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften des 2D-Codefeldes:"));
    setProperty("HelpContext", 200);
    TSStrichcodeInfos = AddPage(QStringLiteral("Eigenschaften des 2D-Codes"), 18, 115);
    TSOptionen = AddPage(QStringLiteral("Code-Optionen"), 286, 0);
    TSSchrift = AddPage(QStringLiteral("Schrift"), 270, 0);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Feldes"), 267, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 266, 0);
    FraObj2DBarcode = new TFraObj2DBarcode(TSStrichcodeInfos);
    (new QVBoxLayout(TSStrichcodeInfos))->addWidget(FraObj2DBarcode);
    // The events of both frames run into the dialog's Changed(), and a new type first goes through
    // UpdatePages.
    FraObj2DBarcode->OnChanged = [this](TObject*) { Changed(); };
    FraObj2DBarcode->OnTypeChanged = [this](TObject*) { UpdatePages(); };
    // Passes a change of record or preview on through the text dialog's hook, if one is set.
    FraObj2DBarcode->OnSDChanged = [](TObject*) {
        if (TDlgFeldText::UpdateSeriendruckHook)
            TDlgFeldText::UpdateSeriendruckHook();
    };
    FraBarcode2DOptionen = new TFraBarcode2DOptionen(TSOptionen);
    (new QVBoxLayout(TSOptionen))->addWidget(FraBarcode2DOptionen);
    FraBarcode2DOptionen->OnChanged = [this](TObject*) { Changed(); };
    // No field is needed at this point; the frames' handlers fetch it from the dialog when they
    // run.
    const TBarcodeDlgFrames frames = HostBarcodeDlgFrames(this, TSSchrift, TSLageGroesse, TSEinrastpunkt);
    FraSchrift = frames.Schrift;
    FraLageGroesse = frames.LageGroesse;
    FraEinrastpunkt = frames.Einrastpunkt;
    FitTabRow();
    resize(640, 520);
}

TDlgFeld2DBarcode::~TDlgFeld2DBarcode() = default;

TDlgFeld2DBarcode* TDlgFeld2DBarcode::Instance()
{
    // QPointer becomes null when the dialog is destroyed, for instance together with the main form
    // that is its parent, so no dangling pointer is kept.
    static QPointer<TDlgFeld2DBarcode> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeld2DBarcode(MainForm()); });
}

// Feld's type is what makes the unchecked cast in OrgFeld() valid.
bool TDlgFeld2DBarcode::Execute(TFeld2DBarcode* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

// Asking the instance for its pages creates the dialog if there is none yet, so filling the menu
// can be what builds it.
void TDlgFeld2DBarcode::FillPageMenu(QMenu* MenuItem) { TFeldDialog::FillPageMenu(MenuItem, Instance()->PageEntries()); }

TFeldDialogState& TDlgFeld2DBarcode::State() { return Barcode2DDlgState(); }

std::unique_ptr<TFeldBasis> TDlgFeld2DBarcode::CreateOldFeld()
{
    // Ownership of the new field passes to the caller.
    return std::make_unique<TFeld2DBarcode>(nullptr, nullptr, 0.0f, 0.0f);
}

TFeld2DBarcode* TDlgFeld2DBarcode::OrgFeld() const { return static_cast<TFeld2DBarcode*>(FOrgFeld); }

// Adapts the tabs to the field's type and returns at once when no field is set. It runs after a
// field is shown and after each change of type.
void TDlgFeld2DBarcode::UpdatePages()
{
    if (!FOrgFeld)
        return;
    const TBarcode2DType type = OrgFeld()->BarcodeType();
    // Also moves the option panels to the right page, so the call is needed even apart from its
    // result.
    const bool optionen = FraBarcode2DOptionen->ChangeBarcodeType(type);
    TSOptionen->SetCaption(QString::fromUtf8(Barcode2DNames[type]) + QStringLiteral(" - Optionen"));
    // The font page is offered for the GS1 types, the ones with a plain text output among their
    // options.
    const bool schrift = IsGS1Type(type);
    // Leaves a page that is about to vanish before its tab is hidden. Changing from a GS1 type to
    // QR while the font page is open leads to the first page.
    if ((!optionen && PageControl1->ActivePage() == TSOptionen) || (!schrift && PageControl1->ActivePage() == TSSchrift))
        PageControl1->SetActivePage(TSStrichcodeInfos);
    TSOptionen->SetTabVisible(optionen);
    TSSchrift->SetTabVisible(schrift);
    // The tab row and its popup list are redone last, once the visibility and caption of the tabs
    // are settled.
    FitTabRow();
    FillTabPopup();
}

// Fills every frame from the field and finishes with the tabs, which UpdatePages derives from the
// type.
void TDlgFeld2DBarcode::ShowFeld()
{
    TFeld2DBarcode* feld = OrgFeld();
    FraObj2DBarcode->SetInfos(feld);
    FraBarcode2DOptionen->SetInfos(feld);
    ShowBarcodeDlgFrames({FraSchrift, FraLageGroesse, FraEinrastpunkt}, feld);
    UpdatePages();
}

void TDlgFeld2DBarcode::PlaceFirst() { PositionForm(this, poAppCenter); }

QWidget* TDlgFeld2DBarcode::FirstControl() const
{
    // Names the text edit while the first page is active and returns null on any other page.
    return PageControl1->ActivePage() == TSStrichcodeInfos ? FraObj2DBarcode->REText : nullptr;
}

// Shows the error message itself when the data cannot be encoded, so a false result has already
// been explained to the user.
bool TDlgFeld2DBarcode::TakeOverAllowed() { return BarcodeDataAccepted(this, OrgFeld()); }

// Typed text is already in the field; this sends the report still waiting for the countdown.
void TDlgFeld2DBarcode::FlushInput() { FraObj2DBarcode->FlushTyping(); }
