/*
 * Runs one shared modal dialog in which the user picks a character and, where allowed, its font.
 * The Execute variants all go through Run, which calls Prepare and then exec; 1 means insert and 2
 * means cancel, and the caller's text is touched only after 1. FFontFamilies filters the font box,
 * while FFontname holds the chosen font and is passed on to the character grid.
 */
#include "ui/properties/dialogs/SonderzeichenDlg.h"

#include "foundation/settings/Basics.h"
#include "text/formattededit/MyFormTextEdit.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichEditAttributes.h"
#include "ui/properties/dialogs/CharListBox.h"
#include "ui/properties/dialogs/FontFamilyList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Not an owner: the dialog belongs to its parent widget, and the destructor clears this pointer so
// that Instance can build a new one.
TDlgSonderzeichen* GlobalDlgSonderzeichen = nullptr;

} // namespace

TDlgSonderzeichen::TDlgSonderzeichen(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgSonderzeichen"));
    setWindowTitle(QStringLiteral("Sonderzeichen einfügen:"));
    auto* spalte = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    auto* links = new QVBoxLayout;
    auto* label = new QLabel(QStringLiteral("Schriftart:"), this);
    links->addWidget(label);
    CBFontname = new TDataComboBox(this);
    CBFontname->setObjectName(QStringLiteral("CBFontname"));
    CBFontname->setAccessibleName(QStringLiteral("Schriftart"));
    CBFontname->SetStyle(csOwnerDrawFixed);
    CBFontname->SetItemHeight(24);
    CBFontname->SetDropDownCount(16);
    CBFontname->setMinimumWidth(260);
    label->setBuddy(CBFontname);
    links->addWidget(CBFontname);
    links->addStretch(1);
    oben->addLayout(links);
    GBFontClasses = new TFontClassGroup(this);
    oben->addWidget(GBFontClasses, 1);
    spalte->addLayout(oben);
    CharListBox1 = new TCharListBox(this);
    spalte->addWidget(CharListBox1, 0, Qt::AlignHCenter);
    auto* knoepfe = new QHBoxLayout;
    // Buttons appear in the order of the calls. The stretch added after the first one keeps the
    // help button at the left and pushes the other two to the right.
    const auto knopf = [&](const QString& caption, const QString& hint) {
        auto* b = new TImgButton(this);
        b->SetCaption(caption);
        b->SetHint(hint);
        knoepfe->addWidget(b);
        return b;
    };
    BtnHelp = knopf(QStringLiteral("Hilfe"), QString());
    knoepfe->addStretch(1);
    BtnInsert = knopf(QStringLiteral("Einfügen"),
                      QStringLiteral("Fügt das ausgewählte Zeichen\r\nin den Text ein und schließt das Fenster"));
    BtnClose = knopf(QStringLiteral("Abbrechen"), QStringLiteral("Schließt das Dialog-Fenster"));
    BtnInsert->setDefault(true);
    spalte->addLayout(knoepfe);

    DlgFontChanged = std::make_unique<TExtDialog>(this);
    DlgFontChanged->Title = QStringLiteral("Schriftart geändert ...");
    DlgFontChanged->DialogType = mtConfirmation;
    // The two placeholders are filled in order by ExecuteParams: first the caller's font, then the
    // newly chosen one.
    DlgFontChanged->Info = {QStringLiteral("Die ursprüngliche Schriftart \"%s\""),
                            QStringLiteral("wurde zu \"%s\" geändert."), QString(),
                            QStringLiteral("Soll ebenfalls die geänderte Schriftart"), QStringLiteral("übernommen werden?")};
    DlgFontChanged->SetBtnSystem({mbYes, mbNo});

    GBFontClasses->OnKindClick = [this](int32_t kind, bool checked) { KindClick(kind, checked); };
    GBFontClasses->OnAllFamilies = [this](TObject*) { AllFamiliesClick(); };
    CBFontname->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState, QPainter* canvas) {
        DrawFontListItem(*canvas, QRect(rect.Left, rect.Top, rect.Width(), rect.Height()),
                         CBFontname->Items()->Get(index), FontKindOf(CBFontname->Items(), index),
                         TFontItemMode::CharPicker);
    };
    CBFontname->OnSelect = [this](TObject*) { FontnameChange(); };
    CharListBox1->OnSelChange = [this](TObject*) { UpdateInsert(); };
    // A double click can hit the grid while no character is chosen, so it repeats the test by
    // which UpdateInsert disables the insert button.
    CharListBox1->OnDblClick = [this](TObject*) {
        if (!CharListBox1->SelCharacter().isNull())
            done(1);
    };
    BtnInsert->OnClick = [this](TObject*) { done(1); };
    BtnClose->OnClick = [this](TObject*) { done(2); };
    BtnHelp->OnClick = [this](TObject*) { ShowProgramHelp(FHelpContext); };
    UpdateInsert();
}

// The constructor is public, so a second dialog may exist; destroying that one must not clear the
// pointer to the shared one.
TDlgSonderzeichen::~TDlgSonderzeichen()
{
    if (GlobalDlgSonderzeichen == this)
        GlobalDlgSonderzeichen = nullptr;
}

TDlgSonderzeichen* TDlgSonderzeichen::Instance()
{
    // Made on first use and kept for the run, as the program's main window keeps its dialogs.
    if (!GlobalDlgSonderzeichen)
        GlobalDlgSonderzeichen = new TDlgSonderzeichen(MainForm());
    return GlobalDlgSonderzeichen;
}

// In symbol mode a font that is not of the kind fkSymbol is replaced by Wingdings, and the class
// filter is locked to symbol fonts. Otherwise the filter starts with just the class of the given
// font. FontFamilies is a bit set, one bit for each kind.
void TDlgSonderzeichen::Prepare(const QString& FontName, bool Symbole, bool CanFontChange)
{
    if (Symbole) {
        setWindowTitle(QStringLiteral("Symbol einfügen:"));
        FFontname = FontFamilyKind(FontName) == fkSymbol ? FontName : QStringLiteral("Wingdings");
        FFontFamilies = TFontKinds(1u << fkSymbol);
        GBFontClasses->SetEnabled(false);
        FHelpContext = 248;
    } else {
        setWindowTitle(QStringLiteral("Sonderzeichen einfügen:"));
        FFontname = FontName;
        FFontFamilies = TFontKinds(1u << FontFamilyKind(FontName));
        GBFontClasses->SetEnabled(CanFontChange);
        FHelpContext = 247;
    }
    CBFontname->SetEnabled(CanFontChange);
    GBFontClasses->ShowKinds(FFontFamilies);
    // FillFontList reads both FFontFamilies and FFontname, so it has to come after the branches
    // above.
    FillFontList();
    CharListBox1->SetFontname(FFontname);
    // A character chosen in an earlier run may still be selected, so the button state is worked
    // out anew.
    UpdateInsert();
}

int32_t TDlgSonderzeichen::Run(const QString& FontName, bool Symbole, bool CanFontChange)
{
    Prepare(FontName, Symbole, CanFontChange);
    CharListBox1->setFocus();
    return exec();
}

void TDlgSonderzeichen::FillFontList()
{
    FillFontFamilyBox(CBFontname, FFontFamilies, FFontname);
}

// Changes the filter bit of one class and refills the font box. FFontname is not touched here.
void TDlgSonderzeichen::KindClick(int32_t Kind, bool Checked)
{
    FFontFamilies.set(size_t(Kind), Checked);
    FillFontList();
}

void TDlgSonderzeichen::AllFamiliesClick()
{
    FFontFamilies = AllFontKindsButUnknown();
    GBFontClasses->ShowKinds(FFontFamilies);
    FillFontList();
}

// Called when the user selects a font; the grid then shows its characters in the new font.
void TDlgSonderzeichen::FontnameChange()
{
    FFontname = CBFontname->Text();
    CharListBox1->SetFontname(FFontname);
}

void TDlgSonderzeichen::UpdateInsert()
{
    // Nothing to insert until a character is chosen.
    BtnInsert->SetEnabled(!CharListBox1->SelCharacter().isNull());
}

// The RTF escape takes exactly two hex digits, so Code has to lie in 0 to 255. For 228 the result
// is {\rtf1{\fonttbl}\'E4}.
QString TDlgSonderzeichen::RtfForChar(int32_t Code)
{
    return QString::asprintf("{\\rtf1{\\fonttbl}\\'%02X}", unsigned(Code));
}

// Fontname is changed only when the user confirms the question, which is asked only if the chosen
// font differs. In symbol mode this happens even without a selection in the font box, when Prepare
// has switched to Wingdings. After a refusal the caller gets 1 and the character alone.
int32_t TDlgSonderzeichen::Execute(QString& Fontname, QChar& Ch, bool Symbole, bool CanFontChange)
{
    TDlgSonderzeichen* dlg = Instance();
    const int32_t ergebnis = dlg->Run(Fontname, Symbole, CanFontChange);
    if (ergebnis != 1)
        return ergebnis;
    Ch = dlg->CharListBox1->SelCharacter();
    if (dlg->FFontname == Fontname)
        return 1;
    if (dlg->DlgFontChanged->ExecuteParams({Fontname, dlg->FFontname}) != 6)
        return 1;
    Fontname = dlg->FFontname;
    return 6;
}

int32_t TDlgSonderzeichen::Execute(TMyRichEdit* RichEdit, bool Symbole)
{
    TDlgSonderzeichen* dlg = Instance();
    const int32_t ergebnis = dlg->Run(RichEdit->SelAttributes()->Name(), Symbole, true);
    if (ergebnis == 1) {
        // The font is set on the selection before the text is replaced, because the inserted RTF
        // names no font of its own.
        RichEdit->SelAttributes()->SetName(dlg->FFontname);
        RichEdit->SetSelText(RtfForChar(dlg->CharListBox1->SelChar().unicode()));
    }
    return ergebnis;
}

// Hands over character and font in one call, so the editor's current font needs no separate change
// here.
int32_t TDlgSonderzeichen::Execute(TMyFormTextEdit* TextEdit, bool Symbole)
{
    TDlgSonderzeichen* dlg = Instance();
    const int32_t ergebnis = dlg->Run(TextEdit->AktFontname(), Symbole, true);
    if (ergebnis == 1)
        TextEdit->InsertChar(dlg->CharListBox1->SelCharacter(), dlg->FFontname);
    return ergebnis;
}
