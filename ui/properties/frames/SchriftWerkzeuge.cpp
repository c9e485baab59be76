#include "ui/properties/frames/SchriftWerkzeuge.h"

#include "fields/text/FeldTextBasis.h"
#include "foundation/styles/FontInfo.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/properties/frames/FraSchrift.h"

#include <QHBoxLayout>

TObjTextDialogs ObjTextDialogs;

TSchriftWerkzeuge::TSchriftWerkzeuge(QWidget* Owner) : TKalPanel(Owner)
{
    SetBevelOuter(bvNone);
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(1);
    const auto knopf = [&](const QString& caption, const QString& hint) {
        auto* b = new TImgSpeedBtn(this);
        b->SetCaption(caption);
        b->SetHint(hint);
        b->SetFlat(true);
        b->setFixedSize(24, 24);
        zeile->addWidget(b);
        return b;
    };
    BtnFSSchrift = knopf(QStringLiteral("A"), QStringLiteral("Andere Schrift"));
    BtnFSNormal = knopf(QStringLiteral("N"), QStringLiteral("Normal"));
    BtnFSFett = knopf(QStringLiteral("F"), QStringLiteral("Fett"));
    BtnFSKursiv = knopf(QStringLiteral("K"), QStringLiteral("Kursiv"));
    BtnFSUnterstrichen = knopf(QStringLiteral("U"), QStringLiteral("Unterstrichen"));
    BtnFSDurchgestrichen = knopf(QStringLiteral("S"), QStringLiteral("Durchgestrichen"));
    BtnFSSonderzeichen = knopf(QStringLiteral("Ω"), QStringLiteral("Sonderzeichen auswählen ..."));
    BtnFSSymbole = knopf(QStringLiteral("♣"), QStringLiteral("Symbol auswählen ..."));
    BtnFSBereichSchrift = knopf(QStringLiteral("B"), QStringLiteral("Auf Bereichsschrift zurücksetzten"));
    BtnTrennstelle = knopf(QString(QChar(Trennstelle)),
                           QStringLiteral("Fügt einen bedingten Trennstrich ein\n(Strg-Bindestrich)"));
    zeile->addStretch(1);
    QFont fett = BtnFSFett->font();
    fett.setBold(true);
    BtnFSFett->setFont(fett);
    QFont kursiv = BtnFSKursiv->font();
    kursiv.setItalic(true);
    BtnFSKursiv->setFont(kursiv);
    int32_t gruppe = 1;
    for (TImgSpeedBtn* b : {BtnFSFett, BtnFSKursiv, BtnFSUnterstrichen, BtnFSDurchgestrichen}) {
        b->SetGroupIndex(gruppe++);
        b->SetAllowAllUp(true);
        b->OnClick = [this, b](TObject*) { StyleClick(b); };
    }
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

QString TSchriftWerkzeuge::MemoFontName() const
{
    if (!FFeld)
        return QStringLiteral("Arial");
    const TFontInfo* font = FFeld->CalcTextFont();
    return font->FontClass() == fcSymbol ? font->Name() : QStringLiteral("Arial");
}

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

void TSchriftWerkzeuge::BereichSchriftClick()
{
    if (!FFeld)
        return;
    FFeld->SetUseParentFont(true);
    Finish(true);
}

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
    const int32_t ergebnis = ObjTextDialogs.Sonderzeichen(fontName, zeichen, Symbole, true);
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
