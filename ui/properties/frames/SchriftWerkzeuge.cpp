/*
 * A row of buttons that changes the font of a bound text field and inserts special characters. The
 * style, normal and font choice actions first detach the field from its parent font and then
 * change its own font. These and the remaining field actions end in Finish, which refreshes the
 * font frame, drops the field's layout, tells the host and updates the buttons. Characters are not
 * written to the field here but handed to the host through InsertText.
 */
#include "ui/properties/frames/SchriftWerkzeuge.h"

#include "fields/text/FeldTextBasis.h"
#include "foundation/styles/FontInfo.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/properties/frames/FraSchrift.h"

#include <QHBoxLayout>

// Shared by all panels. Its Sonderzeichen function may be unset; the two character buttons are
// then disabled by UpdateStyleButtons.
TObjTextDialogs ObjTextDialogs;

TSchriftWerkzeuge::TSchriftWerkzeuge(QWidget* Owner) : TKalPanel(Owner)
{
    SetBevelOuter(bvNone);
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(1);
    // Every command shows a picture of the theme; the hint names it.
    const auto knopf = [&](const char* bild, const QString& hint) {
        auto* b = new TImgSpeedBtn(this);
        const int32_t index = ThemeImageIndex(QString::fromLatin1(bild), 16);
        b->SetEnabledImages(ThemeImages(16));
        b->SetEnabledIndex(index);
        b->SetDisabledIndex(index);
        b->SetHint(hint);
        b->setAccessibleName(hint);
        b->SetFlat(true);
        b->setFixedSize(24, 24);
        zeile->addWidget(b);
        return b;
    };
    BtnFSSchrift = knopf("tagora-font-choose", QStringLiteral("Andere Schrift"));
    BtnFSNormal = knopf("tagora-font-normal", QStringLiteral("Normal"));
    BtnFSFett = knopf("tagora-font-bold", QStringLiteral("Fett"));
    BtnFSKursiv = knopf("tagora-font-italic", QStringLiteral("Kursiv"));
    BtnFSUnterstrichen = knopf("tagora-font-underline", QStringLiteral("Unterstrichen"));
    BtnFSDurchgestrichen = knopf("tagora-font-strikeout", QStringLiteral("Durchgestrichen"));
    BtnFSSonderzeichen = knopf("tagora-char-insert", QStringLiteral("Sonderzeichen auswählen ..."));
    BtnFSSymbole = knopf("tagora-char-symbol", QStringLiteral("Symbol auswählen ..."));
    BtnFSBereichSchrift = knopf("tagora-font-region", QStringLiteral("Auf Bereichsschrift zurücksetzen"));
    BtnTrennstelle =
        knopf("tagora-char-hyphen", QStringLiteral("Fügt einen bedingten Trennstrich ein\n(Strg-Bindestrich)"));
    zeile->addStretch(1);
    int32_t gruppe = 1;
    // Each button gets a group of its own, 1 to 4, so the styles can be combined; AllowAllUp lets
    // the single button of a group be released again.
    for (TImgSpeedBtn* b : {BtnFSFett, BtnFSKursiv, BtnFSUnterstrichen, BtnFSDurchgestrichen}) {
        b->SetGroupIndex(gruppe++);
        b->SetAllowAllUp(true);
        b->OnClick = [this, b](TObject*) { StyleClick(b); };
    }
    // Hidden but still wired: UpdateStyleButtons keeps their state in step with the font, and
    // NormalClick clears both styles.
    BtnFSUnterstrichen->SetVisible(false);
    BtnFSDurchgestrichen->SetVisible(false);
    BtnFSSchrift->OnClick = [this](TObject*) { SelectFont(); };
    BtnFSNormal->OnClick = [this](TObject*) { NormalClick(); };
    BtnFSBereichSchrift->OnClick = [this](TObject*) { BereichSchriftClick(); };
    BtnFSSonderzeichen->OnClick = [this](TObject*) { InsertSpecialChar(false); };
    BtnFSSymbole->OnClick = [this](TObject*) { InsertSpecialChar(true); };
    BtnTrennstelle->OnClick = [this](TObject*) {
        if (InsertText)
            InsertText(QString(QChar(Trennstelle)));
    };
}

void TSchriftWerkzeuge::SetFeld(TFeldTextBasis* Feld, TFraSchrift* FraSchrift)
{
    FFeld = Feld;
    FFraSchrift = FraSchrift;
    UpdateStyleButtons();
}

// Reads the font in effect, be it the field's own or the inherited one. Bold can be switched only
// if the font has both a regular and a bold face, while italic needs either an italic or a bold
// italic one.
void TSchriftWerkzeuge::UpdateStyleButtons()
{
    if (!FFeld)
        return;
    const TFontInfo* font = FFeld->CalcTextFont();
    BtnFSFett->SetEnabled(font->HasRegular() && font->HasBold());
    BtnFSKursiv->SetEnabled(font->HasItalic() || font->HasBoldItalic());
    BtnFSFett->SetDown(font->IsBold());
    BtnFSKursiv->SetDown(font->IsItalic());
    BtnFSUnterstrichen->SetDown(font->IsUnderline());
    BtnFSDurchgestrichen->SetDown(font->IsStrikeOut());
    BtnFSSchrift->SetEnabled(bool(DlgSchriftenExecute));
    BtnFSSonderzeichen->SetEnabled(bool(ObjTextDialogs.Sonderzeichen));
    BtnFSSymbole->SetEnabled(bool(ObjTextDialogs.Sonderzeichen));
}

// The memo stays in Arial for ordinary fonts. A symbol font is used itself, since its characters
// would otherwise show as unrelated letters.
QString TSchriftWerkzeuge::MemoFontName() const
{
    if (!FFeld)
        return QStringLiteral("Arial");
    const TFontInfo* font = FFeld->CalcTextFont();
    return font->FontClass() == fcSymbol ? font->Name() : QStringLiteral("Arial");
}

// Needs a bound field; the callers check for it. The layout is dropped before OnChanged, so the
// host finds none that was made with the old font. MemoFont is true where the font itself may have
// changed and not just its style.
void TSchriftWerkzeuge::Finish(bool MemoFont)
{
    if (FFraSchrift)
        FFraSchrift->SetInfos(FFeld->DefinedFontInfo(), FFeld->CalcParentFontInfo(), FFeld->UseParentFont(), QString(),
                              QString());
    FFeld->ResetTextChars();
    if (OnChanged)
        OnChanged(this);
    UpdateStyleButtons();
    if (MemoFont && OnMemoFont)
        OnMemoFont(this);
}

// Button->Down() is taken as the wanted new state. The parent font is switched off first, because
// the style is stored in the field's own font.
void TSchriftWerkzeuge::StyleClick(TImgSpeedBtn* Button)
{
    if (!FFeld)
        return;
    FFeld->SetUseParentFont(false);
    TFontInfo* font = FFeld->DefinedFontInfo();
    if (Button == BtnFSFett)
        font->SetBold(Button->Down());
    else if (Button == BtnFSKursiv)
        font->SetItalic(Button->Down());
    else if (Button == BtnFSUnterstrichen)
        font->SetUnderline(Button->Down());
    else
        font->SetStrikeOut(Button->Down());
    Finish(false);
}

// Bold is left alone when its button is disabled, that is when the font lacks a regular or a bold
// face.
void TSchriftWerkzeuge::NormalClick()
{
    if (!FFeld)
        return;
    FFeld->SetUseParentFont(false);
    TFontInfo* font = FFeld->DefinedFontInfo();
    if (BtnFSFett->Enabled())
        font->SetBold(false);
    font->SetItalic(false);
    font->SetUnderline(false);
    font->SetStrikeOut(false);
    Finish(false);
}

// Switches back to the inherited font; the field's own font settings are not overwritten here.
void TSchriftWerkzeuge::BereichSchriftClick()
{
    if (!FFeld)
        return;
    FFeld->SetUseParentFont(true);
    Finish(true);
}

// The dialog edits a copy that starts from the font in effect, so cancelling leaves the field and
// its parent font setting untouched.
void TSchriftWerkzeuge::SelectFont()
{
    if (!FFeld || !DlgSchriftenExecute)
        return;
    TFontInfo kopie;
    kopie.Assign(FFeld->CalcTextFont());
    if (!DlgSchriftenExecute(QStringLiteral("Feldschrift auswählen:"), &kopie, SampleText ? SampleText() : QString()))
        return;
    FFeld->SetUseParentFont(false);
    FFeld->DefinedFontInfo()->Assign(&kopie);
    Finish(true);
}

void TSchriftWerkzeuge::InsertSpecialChar(bool Symbole)
{
    if (!FFeld || !ObjTextDialogs.Sonderzeichen)
        return;
    QString fontName = FFeld->CalcTextFont()->Name();
    QString zeichen;
    // fontName and zeichen are read again after the call, as the dialog returns its choice through
    // them.
    const int32_t ergebnis = ObjTextDialogs.Sonderzeichen(fontName, zeichen, Symbole, true);
    // Result 2 ends without any change. Result 6 inserts the characters and also makes fontName
    // the field's own font; other results insert only, and the memo font is then left as it is.
    if (ergebnis == 2)
        return;
    if (InsertText)
        InsertText(zeichen);
    if (ergebnis == 6) {
        FFeld->SetUseParentFont(false);
        FFeld->DefinedFontInfo()->SetName(fontName);
    }
    Finish(ergebnis == 6);
}
