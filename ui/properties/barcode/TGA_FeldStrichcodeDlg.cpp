/*
 * Builds the property dialog of the linear barcode field: one frame for content, type and layout,
 * one for the add-on text, plus the shared font, position and snap-point frames. The dialog loads
 * a field through ShowFeld, which calls SetInfos on the frames. From then on a control writes
 * straight into that same field object and reports through OnChanged, which ends in the dialog's
 * Changed. Typed content is stored at once too, but its report waits for a timer, so FlushInput
 * must run before anything relies on the reports being complete. FUpdating keeps the handlers
 * quiet while a frame is being filled.
 */
#include "ui/properties/barcode/TGA_FeldStrichcodeDlg.h"

#include "fields/barcode/BarcodeTypes.h"
#include "fields/barcode/FeldStrichcode.h"
#include "foundation/settings/Basics.h"
#include "foundation/styles/FontInfo.h"
#include "platform/rtl/Lists.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "variables/Seriendruck.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/properties/barcode/BarcodeDlgFrames.h"
#include "ui/properties/barcode/BarcodeMergeText.h"
#include "ui/properties/dialogs/TGA_FeldTextDlg.h"
#include "ui/properties/frames/FraEinrastpunkt.h"
#include "ui/properties/frames/FraLageGroesse.h"
#include "ui/properties/frames/FraSchrift.h"
#include "ui/properties/frames/SchriftWerkzeuge.h"
#include "ui/controls/KeptWindow.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A function-local static, so the state is built on first use and every call of State() gets the
// same object, whichever dialog instance asks.
TFeldDialogState& StrichcodeDlgState()
{
    static TFeldDialogState state;
    return state;
}

// Decides whether the add-on page is offered, both in the dialog and in the page menu. It is
// narrower than IsEANFamily, which selects the options page, so the two tests must not be swapped
// for each other.
bool HasAddOn(TBarcode1DType Type) { return Type == btEAN13 || Type == btUPC_A || Type == btUPC_E; }

// Returns the widget with its concrete type, so that creating, naming and assigning a control fit
// into one expression.
template <class W>
W* Named(W* Widget, const QString& Name)
{
    Widget->setAccessibleName(Name);
    return Widget;
}

// One-shot timer of 500 ms that reports typing after its pause.
QTimer* TypingTimer(QObject* Parent, const std::function<void()>& Fire)
{
    // Parent owns the timer and is also the context of the connection, so Fire can no longer be
    // called once the frame is gone.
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
    // Must exist before the millimetre inputs below are created, because each of them is handed
    // the raw pointer to it.
    MsgRangeError = MakeBarcodeRangeMsg(this);
    auto* layout = new QVBoxLayout(this);
    auto* typZeile = new QHBoxLayout;
    typZeile->addWidget(new QLabel(QStringLiteral("Strichcodeart:"), this));
    CBBarcodeType = Named(new QComboBox(this), QStringLiteral("Strichcodeart:"));
    TStringList typen;
    FillBarcode1DTypes(&typen);
    // The type value is kept in the item data, taken from the number stored in the list's object
    // pointer. List position and type value may therefore differ: the change handler reads
    // currentData(), and SetInfos looks up the position with Barcode1DListIndex.
    for (int i = 0; i < typen.Count(); ++i)
        CBBarcodeType->addItem(typen.Strings(i), int(reinterpret_cast<intptr_t>(typen.Objects(i))));
    typZeile->addWidget(CBBarcodeType, 1);
    layout->addLayout(typZeile);

    auto* GBText = new QGroupBox(QStringLiteral("Text:"), this);
    auto* textSpalte = new QVBoxLayout(GBText);
    MergeBar = new TBarcodeMergeBar(GBText, QStringLiteral("Seriendruckfeld      "), true);
    TBSerInsert = MergeBar->TBSerInsert;
    PMFields = MergeBar->PMFields;
    textSpalte->addWidget(MergeBar);
    auto* textZeile = new QHBoxLayout;
    REText = Named(new TMyRichEdit(GBText), QStringLiteral("Text:"));
    MakeMergeTextEdit(REText, true);
    MergeBar->RecNoReportsSD = true;
    // The address of OnSDChanged is passed rather than its value, because the dialog assigns the
    // handler only after this constructor has finished. The last callback reports a change only
    // when a field is loaded.
    MergeBar->Serve(REText, this, &OnSDChanged, [this](int32_t Idx) { InsertMergeField(Idx); }, [this] {
        if (FFeld)
            Changed();
    });
    BtnAutoText = Named(new QPushButton(QStringLiteral("AutoText..."), GBText), QStringLiteral("AutoText..."));
    // Tested once, here: the AutoText hook has to be set before the frame is built, or the button
    // stays disabled.
    BtnAutoText->setEnabled(static_cast<bool>(ObjTextDialogs.AutoText));
    textZeile->addWidget(REText, 1);
    textZeile->addWidget(BtnAutoText);
    textSpalte->addLayout(textZeile);
    layout->addWidget(GBText);

    auto* GBStrichcode = new QGroupBox(QStringLiteral("Strichcode:"), this);
    auto* form = new QFormLayout(GBStrichcode);
    FIHorzAbstand = BarcodeMillimetreInput(GBStrichcode, QStringLiteral("Abstand zum Feldrand, horiz.:"), MsgRangeError.get());
    FIVertAbstand = BarcodeMillimetreInput(GBStrichcode, QStringLiteral("vert.:"), MsgRangeError.get());
    form->addRow(QStringLiteral("Abstand zum Feldrand, horiz.:"), BarcodeMarginRow(GBStrichcode, FIHorzAbstand, FIVertAbstand));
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
    // The index of the chosen item is cast to TAlignment when stored and set from it when loaded,
    // so the order of these texts must follow the enum: beginning, end, middle.
    CBTextHorzAusr->addItems({QStringLiteral("Am Beginn des Strichcodes"), QStringLiteral("Am Ende des Strichcodes"),
                              QStringLiteral("In der Mitte des Strichcodes")});
    normal->addRow(QStringLiteral("Horiz. Ausrichtung:"), CBTextHorzAusr);
    FIVertTextAbst = BarcodeMillimetreInput(TSNormal, QStringLiteral("Vert. Abstand:"), MsgRangeError.get());
    normal->addRow(QStringLiteral("Vert. Abstand:"), InputWithUnit(FIVertTextAbst, QStringLiteral("mm")));
    CBShowStartStop = Named(new QCheckBox(QStringLiteral("Start-/Stopp-Zeichen (*) anzeigen"), TSNormal),
                            QStringLiteral("Start-/Stopp-Zeichen (*) anzeigen"));
    normal->addRow(CBShowStartStop);
    TSEAN = new QWidget(PageControl1);
    auto* ean = new QFormLayout(TSEAN);
    CBEANNormHoehe = Named(new QCheckBox(QStringLiteral("Normhöhe"), TSEAN), QStringLiteral("Normhöhe"));
    ean->addRow(CBEANNormHoehe);
    CBEANVertLage = Named(new QComboBox(TSEAN), QStringLiteral("Vertikale Ausrichtung:"));
    // Here too the index is the stored value, as TTextLayout. Reordering or inserting items would
    // change the meaning of fields already saved.
    CBEANVertLage->addItems({QStringLiteral("Oben"), QStringLiteral("Mittig"), QStringLiteral("Unten")});
    ean->addRow(QStringLiteral("Vertikale Ausrichtung:"), CBEANVertLage);
    CBHZIndikator = Named(new QCheckBox(QStringLiteral("Hellzonen-Indikatoren in Klartextzeile ausgeben"), TSEAN),
                          QStringLiteral("Hellzonen-Indikatoren in Klartextzeile ausgeben"));
    ean->addRow(CBHZIndikator);
    PageControl1->addWidget(TSNormal);
    PageControl1->addWidget(TSEAN);
    layout->addWidget(PageControl1);
    layout->addLayout(BarcodeColourRow(this, QStringLiteral("Strichcode:"), QStringLiteral("Farbe des Strichcodes"),
                                       CBBarColor, CBBackColor));
    layout->addStretch(1);

    Timer1 = TypingTimer(this, [this] { Changed(); });

    // Each edit goes into the field at once; the handlers are mute while SetInfos fills the controls.
    auto edit = [this](auto&& Store) {
        // Wraps a store step into a handler that fits signals and callbacks with different
        // arguments: it accepts any and ignores them, since Store reads the control itself. Store
        // is captured by copy because the handler outlives the constructor.
        return [this, Store](auto&&...) {
            if (FUpdating || !FFeld)
                return;
            // The value is stored before the report, so whoever handles OnChanged already finds it
            // in the field.
            Store();
            Changed();
        };
    };
    connect(CBBarcodeType, &QComboBox::currentIndexChanged, this, [this](int) {
        if (FUpdating || !FFeld)
            return;
        // The type goes into the field first because ShowTypeParts and the dialog's OnTypeChanged
        // handler both read it from there, not from the combo box. The general change report comes
        // last, when the visible parts already match the type.
        FFeld->SetBarcodeType(TBarcode1DType(CBBarcodeType->currentData().toInt()));
        ShowTypeParts();
        if (OnTypeChanged)
            OnTypeChanged(this);
        Changed();
    });
    connect(REText, &QTextEdit::textChanged, this, [this] {
        if (FUpdating || !FFeld)
            return;
        // Each keystroke restarts the 500 ms. With keys at 0, 300 and 600 ms the single report
        // comes at about 1100 ms, while the field has held the current text since each key.
        Timer1->stop();
        FFeld->SetText(REText->toPlainText());
        Timer1->start();
    });
    connect(BtnAutoText, &QPushButton::clicked, this, [this] { EditAutoTextPlaceholder(REText); });
    // The input works in millimetres, the field in tenths of a millimetre. An input of 2.5 is
    // stored as 25, and SetInfos divides by 10 to show 2.5 again. Rounding keeps whole tenths:
    // 1.26 would become 13, not 12.6.
    FIHorzAbstand->OnChangeValue = edit([this] { FFeld->SetHorzAbstand(float(std::lround(FIHorzAbstand->Value() * 10))); });
    FIVertAbstand->OnChangeValue = edit([this] { FFeld->SetVertAbstand(float(std::lround(FIVertAbstand->Value() * 10))); });
    FIVertTextAbst->OnChangeValue = edit([this] { FFeld->SetTextAbstand(float(std::lround(FIVertTextAbst->Value() * 10))); });
    connect(CBOhneBlanks, &QCheckBox::toggled, this, edit([this] { FFeld->SetOhneBlanks(CBOhneBlanks->isChecked()); }));
    // Only the stored value is trimmed; the edit keeps what was typed, so the caret does not jump.
    // A blank at either end is lost, which is why blanks have their own check box.
    connect(EdtOhneTrenner, &QLineEdit::textEdited, this,
            edit([this] { FFeld->SetOhneTrenner(EdtOhneTrenner->text().trimmed()); }));
    connect(CBCheckDigit, &QCheckBox::toggled, this, edit([this] { FFeld->SetCheckDigit(CBCheckDigit->isChecked()); }));
    connect(CPKlartext, &QCheckBox::toggled, this, edit([this] { FFeld->SetTextZeigen(CPKlartext->isChecked()); }));
    // One connection serves both buttons. They are exclusive within the same parent, so choosing
    // RBTextUnten unchecks RBTextOben, which fires this handler with the value false.
    connect(RBTextOben, &QRadioButton::toggled, this, edit([this] { FFeld->SetTextOben(RBTextOben->isChecked()); }));
    connect(CBTextHorzAusr, &QComboBox::currentIndexChanged, this,
            edit([this] { FFeld->SetTextHorzAusr(TAlignment(CBTextHorzAusr->currentIndex())); }));
    connect(CBShowStartStop, &QCheckBox::toggled, this,
            edit([this] { FFeld->SetStartStop(CBShowStartStop->isChecked()); }));
    connect(CBEANNormHoehe, &QCheckBox::toggled, this, edit([this] {
                FFeld->SetEANNormHoehe(CBEANNormHoehe->isChecked());
                // The vertical alignment can be edited only while the standard height is on.
                // SetInfos repeats this rule, because the handler is mute during loading.
                CBEANVertLage->setEnabled(CBEANNormHoehe->isChecked());
            }));
    connect(CBEANVertLage, &QComboBox::currentIndexChanged, this,
            edit([this] { FFeld->SetEANVertLage(TTextLayout(CBEANVertLage->currentIndex())); }));
    connect(CBHZIndikator, &QCheckBox::toggled, this,
            edit([this] { FFeld->SetHZIndikator(CBHZIndikator->isChecked()); }));
    // The boxes keep the opacity: a half-transparent code prints half-transparent.
    CBBarColor->OnChanged = edit([this] { FFeld->SetBarColor(CBBarColor->GetGPColor()); });
    CBBackColor->OnChanged = edit([this] { FFeld->SetBackColor(CBBackColor->GetGPColor()); });
}

// The common end of the edits in this frame. Stopping the timer folds a pending typing report into
// this one; otherwise the same text would be reported a second time after the pause.
void TFraObjStrichcode::Changed()
{
    Timer1->stop();
    if (OnChanged)
        OnChanged(this);
}

// Reports typing that is still waiting for its pause and does nothing when no report is due. No
// text has to be fetched here, since the change handler has already stored it.
void TFraObjStrichcode::FlushTyping()
{
    if (Timer1->isActive())
        Changed();
}

void TFraObjStrichcode::UpdateSeriendruck() { MergeBar->UpdateSeriendruck(); }

void TFraObjStrichcode::InsertMergeField(int32_t FieldIdx)
{
    // The edit's change handler has stored the text; a chosen field is reported at once.
    if (FFeld && InsertMergeFieldRef(REText, FieldIdx))
        FlushTyping();
}

// Needs a loaded field, which both callers guarantee. It only switches what is visible: a check
// digit or start/stop setting hidden by a change of type keeps its value in the field.
void TFraObjStrichcode::ShowTypeParts()
{
    const TBarcode1DType type = FFeld->BarcodeType();
    PageControl1->setCurrentWidget(IsEANFamily(type) ? TSEAN : TSNormal);
    // Check digit and start/stop display are offered for the two Code 39 types only. CBCheckDigit
    // lies outside the page stack, so it has to be hidden explicitly for the EAN family as well.
    const bool code39 = type == btC39N || type == btC39E;
    CBCheckDigit->setVisible(code39);
    CBShowStartStop->setVisible(code39);
}

// Feld must not be null; it is used without a check, and the frame keeps the pointer without
// owning it. The controls later write into this very object.
void TFraObjStrichcode::SetInfos(TFeldStrichcode* Feld)
{
    FFeld = Feld;
    // Filling the controls fires their change signals. Without this flag, half-loaded controls
    // would write back into the field and report changes the user never made.
    FUpdating = true;
    // Drops a report left over from the field shown before. Its text is not lost, as it was stored
    // while typing.
    Timer1->stop();
    REText->setPlainText(Feld->Text());
    // Has to follow setPlainText, because it works on the references in the text that is now in
    // the edit.
    TSeriendruckInfo::ProtectMergeFieldRefs(REText);
    REText->moveCursor(QTextCursor::End);
    CBBarcodeType->setCurrentIndex(Barcode1DListIndex(Feld->BarcodeType()));
    FIHorzAbstand->SetValue(Feld->HorzAbstand() / 10.0);
    FIVertAbstand->SetValue(Feld->VertAbstand() / 10.0);
    CBOhneBlanks->setChecked(Feld->OhneBlanks());
    EdtOhneTrenner->setText(Feld->OhneTrenner());
    CBEANNormHoehe->setChecked(Feld->EANNormHoehe());
    CBEANVertLage->setCurrentIndex(Feld->EANVertLage());
    CBEANVertLage->setEnabled(Feld->EANNormHoehe());
    CBHZIndikator->setChecked(Feld->HZIndikator());
    CPKlartext->setChecked(Feld->TextZeigen());
    (Feld->TextOben() ? RBTextOben : RBTextUnten)->setChecked(true);
    FIVertTextAbst->SetValue(Feld->TextAbstand() / 10.0);
    CBTextHorzAusr->setCurrentIndex(Feld->TextHorzAusr());
    CBCheckDigit->setChecked(Feld->CheckDigit());
    CBShowStartStop->setChecked(Feld->StartStop());
    CBBarColor->SetGPColor(Feld->BarColor());
    CBBackColor->SetGPColor(Feld->BackColor());
    // Called directly, because the type combo's handler returns early while FUpdating is set.
    ShowTypeParts();
    FUpdating = false;
    UpdateSeriendruck();
}

// ---------------------------------------------------------------- TFraBarcodeZusatz

TFraBarcodeZusatz::TFraBarcodeZusatz(QWidget* Parent) : QWidget(Parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* GBZusTetx = new QGroupBox(QStringLiteral("Zusatztext:"), this);
    auto* spalte = new QVBoxLayout(GBZusTetx);
    MergeBar = new TBarcodeMergeBar(GBZusTetx, QStringLiteral("Seriendruckfeld einfügen     "), false);
    TBZTSerInsert = MergeBar->TBSerInsert;
    PMFields = MergeBar->PMFields;
    // Only the insert callback is hooked up here. Unlike the content frame, this one does not use
    // Serve and so passes on no change of the merge record.
    MergeBar->OnInsert = [this](int32_t Idx) { InsertMergeField(Idx); };
    spalte->addWidget(MergeBar);
    auto* zeile = new QHBoxLayout;
    REZusText = Named(new TMyRichEdit(GBZusTetx), QStringLiteral("Zusatztext:"));
    MakeMergeTextEdit(REZusText, true);
    BtnZTAutoText = Named(new QPushButton(QStringLiteral("AutoText..."), GBZusTetx), QStringLiteral("AutoText..."));
    BtnZTAutoText->setEnabled(static_cast<bool>(ObjTextDialogs.AutoText));
    zeile->addWidget(REZusText, 1);
    zeile->addWidget(BtnZTAutoText);
    spalte->addLayout(zeile);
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
    // This frame has no Changed helper, so the timer calls OnChanged itself, and FlushTyping must
    // stop the timer on its own.
    Timer1 = TypingTimer(this, [this] {
        if (OnChanged)
            OnChanged(this);
    });
    connect(REZusText, &QTextEdit::textChanged, this, [this] {
        if (FUpdating || !FFeld)
            return;
        Timer1->stop();
        // As with the main content, the text is stored at every change and only the report is
        // delayed.
        FFeld->SetZusText(REZusText->toPlainText());
        Timer1->start();
    });
    connect(BtnZTAutoText, &QPushButton::clicked, this, [this] { EditAutoTextPlaceholder(REZusText); });
    // Listening to the upper button is enough: choosing the lower one unchecks it and arrives here
    // with Oben false. A running typing timer is left alone, so its report can still follow
    // separately.
    connect(RBEANZusTextOben, &QRadioButton::toggled, this, [this](bool Oben) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetZusTextOben(Oben);
        if (OnChanged)
            OnChanged(this);
    });
}

// Follows the same pattern as the content frame: Feld must not be null, handlers are mute while
// filling, and a pending report for the previous field is discarded.
void TFraBarcodeZusatz::SetInfos(TFeldStrichcode* Feld)
{
    FFeld = Feld;
    FUpdating = true;
    Timer1->stop();
    // References already in the add-on text are shown plain; those inserted from the menu are protected.
    REZusText->setPlainText(Feld->ZusText());
    REZusText->moveCursor(QTextCursor::End);
    (Feld->ZusTextOben() ? RBEANZusTextOben : RBEANZusTextUnten)->setChecked(true);
    FUpdating = false;
    UpdateSeriendruck();
}

void TFraBarcodeZusatz::UpdateSeriendruck() { MergeBar->UpdateSeriendruck(); }

// The insertion changes the text, which stores it and starts the timer; FlushTyping then reports
// it without the pause. Nothing is reported when no field is loaded or nothing was inserted.
void TFraBarcodeZusatz::InsertMergeField(int32_t FieldIdx)
{
    if (FFeld && InsertMergeFieldRef(REZusText, FieldIdx))
        FlushTyping();
}

void TFraBarcodeZusatz::FlushTyping()
{
    if (Timer1->isActive()) {
        // Stopped before the report, so that the same typing is not reported again when the time
        // runs out.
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
    // This page must stay the second one added, since FillPageMenu removes its entry by position.
    TSZusatz = AddPage(QStringLiteral("Code-Zusatz"), 1, 218);
    TSSchrift = AddPage(QStringLiteral("Schrift"), 2, 0);
    TSLageGroesse = AddPage(QStringLiteral("Lage + Größe des Feldes"), 3, 2);
    TSEinrastpunkt = AddPage(QStringLiteral("Einrastpunkt"), 4, 113);

    FraObjStrichcode = new TFraObjStrichcode(TSStrichcodeInfos);
    (new QVBoxLayout(TSStrichcodeInfos))->addWidget(FraObjStrichcode);
    FraObjStrichcode->OnChanged = [this](TObject*) { Changed(); };
    FraObjStrichcode->OnTypeChanged = [this](TObject*) { UpdateAddOnPage(); };
    // A change of merge record or preview concerns more than this dialog, so it goes to the hook
    // held by the text dialog class, provided one is set.
    FraObjStrichcode->OnSDChanged = [](TObject*) {
        if (TDlgFeldText::UpdateSeriendruckHook)
            TDlgFeldText::UpdateSeriendruckHook();
    };
    FraBarcodeZusatz = new TFraBarcodeZusatz(TSZusatz);
    (new QVBoxLayout(TSZusatz))->addWidget(FraBarcodeZusatz);
    FraBarcodeZusatz->OnChanged = [this](TObject*) { Changed(); };
    const TBarcodeDlgFrames frames = HostBarcodeDlgFrames(this, TSSchrift, TSLageGroesse, TSEinrastpunkt);
    FraSchrift = frames.Schrift;
    FraLageGroesse = frames.LageGroesse;
    FraEinrastpunkt = frames.Einrastpunkt;
    // Measured after all pages have been added, because the size hint of the tab bar depends on
    // its tabs. The minimum lets the full row of tabs fit.
    PageControl1->setMinimumWidth(PageControl1->tabBar()->sizeHint().width() + 8);
    resize(640, 520);
}

TDlgFeldStrichcode::~TDlgFeldStrichcode() = default;

// The dialog is created on demand and then reused. The QPointer becomes null by itself if the
// window is deleted, for instance together with its parent, so no dangling pointer is kept.
TDlgFeldStrichcode* TDlgFeldStrichcode::Instance()
{
    static QPointer<TDlgFeldStrichcode> dlg;
    return KeptWindow(dlg, [] { return new TDlgFeldStrichcode(MainForm()); });
}

bool TDlgFeldStrichcode::Execute(TFeldStrichcode* Feld, TPreview* Preview, int32_t PageIndex)
{
    return Instance()->Run(Feld, Preview, PageIndex);
}

// Works without an open dialog, but Instance() creates the window if it does not exist yet. Feld
// may be null, in which case the add-on entry is left out.
void TDlgFeldStrichcode::FillPageMenu(QMenu* MenuItem, const TFeldStrichcode* Feld)
{
    std::vector<TDlgPageEntry> seiten = Instance()->PageEntries();
    // Removes the entry at index 1, the add-on page. For an EAN-13 field all five entries remain,
    // for Code 39 four.
    if (!Feld || !HasAddOn(Feld->BarcodeType()))
        seiten.erase(seiten.begin() + 1);
    TFeldDialog::FillPageMenu(MenuItem, seiten);
}

TFeldDialogState& TDlgFeldStrichcode::State() { return StrichcodeDlgState(); }

// Gives the base class an empty field of the matching concrete type; ownership passes to the
// caller.
std::unique_ptr<TFeldBasis> TDlgFeldStrichcode::CreateOldFeld()
{
    return std::make_unique<TFeldStrichcode>(nullptr, nullptr, 0.0f, 0.0f);
}

// The cast is unchecked and relies on Execute accepting nothing but TFeldStrichcode. A null
// FOrgFeld stays null.
TFeldStrichcode* TDlgFeldStrichcode::OrgFeld() const { return static_cast<TFeldStrichcode*>(FOrgFeld); }

// Runs after a change of type and after a field is loaded. Without a field the add-on page is
// hidden.
void TDlgFeldStrichcode::UpdateAddOnPage()
{
    const bool sichtbar = FOrgFeld && HasAddOn(OrgFeld()->BarcodeType());
    // Leaves the page before hiding it, so that the active page is never an invisible one. The
    // type is chosen on another page, so this matters mainly when a field without add-on is loaded
    // while the add-on page is open.
    if (!sichtbar && PageControl1->ActivePage() == TSZusatz)
        PageControl1->SetActivePage(TSStrichcodeInfos);
    TSZusatz->SetTabVisible(sichtbar);
    // Comes last, so that the tab popup is filled from the new visibility.
    FillTabPopup();
}

// SetInfos raises no OnTypeChanged, so the add-on page has to be updated explicitly at the end.
void TDlgFeldStrichcode::ShowFeld()
{
    TFeldStrichcode* feld = OrgFeld();
    FraObjStrichcode->SetInfos(feld);
    FraBarcodeZusatz->SetInfos(feld);
    ShowBarcodeDlgFrames({FraSchrift, FraLageGroesse, FraEinrastpunkt}, feld);
    UpdateAddOnPage();
}

void TDlgFeldStrichcode::PlaceFirst() { PositionForm(this, poAppCenter); }

// Names the content edit on the first page only; for every other page the result is null.
QWidget* TDlgFeldStrichcode::FirstControl() const
{
    return PageControl1->ActivePage() == TSStrichcodeInfos ? FraObjStrichcode->REText : nullptr;
}

bool TDlgFeldStrichcode::TakeOverAllowed() { return BarcodeDataAccepted(this, OrgFeld()); }

// Sends the waiting typing reports of both frames. Each frame reports only if its own timer is
// running, so this leads to no, one or two calls of Changed.
void TDlgFeldStrichcode::FlushInput()
{
    FraObjStrichcode->FlushTyping();
    FraBarcodeZusatz->FlushTyping();
}
