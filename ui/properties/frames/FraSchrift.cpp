/*
 * Lets the user choose between the font of the surrounding area and a font of the field's own, and
 * edits the latter in place. SetInfos binds both fonts; ShowFont copies the one in force into the
 * controls and into FAktFontInfo, a private copy used just for the preview. Handlers write to
 * FDefinedFont, mirror the change into that copy where the preview shows it, and tell the host
 * through OnChange. The parent font is only read. FChanging is set while code fills the controls,
 * so that their events are not taken for user input.
 */
#include "ui/properties/frames/FraSchrift.h"

#include "foundation/settings/FontStuff.h"
#include "foundation/settings/Zentral.h"
#include "foundation/styles/FontInfo.h"
#include "foundation/styles/FontNameBox.h"
#include "ui/controls/AccessibleNames.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

// A hook for the full font dialog, empty until it is assigned. It receives the font itself and
// returns true when the font is to be shown and reported as changed. Assigning it later does not
// enable the button by itself; that happens at the next EnableOwn call.
std::function<bool(const QString& Title, TFontInfo* Font, const QString& Sample)> DlgSchriftenExecute;

namespace {

// The preview uses this fixed size in place of the real one, so a 4 pt and a 200 pt font can both
// be judged in the same small box.
constexpr float VorschauGroesse = 20;
// The preview draws this fixed sample; the text given to SetInfos goes only to the font dialog.
const QString VorschauText = QStringLiteral("AaBbCc ÄäÖöÜüß 01234");

} // namespace

TFraSchrift::TFraSchrift(QWidget* Owner)
    : TCustomControlBase(Owner),
      FAktFontInfo(std::make_unique<TFontInfo>(QStringLiteral("Arial"), 10.0f, 0xFF000000u)),
      FDlgTitle(QStringLiteral("Schrift auswählen:"))
{
    setProperty("HelpContext", 8);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    GBSchrift = new TKalGroupBox(this);
    GBSchrift->SetCaption(QStringLiteral(" Schrift: "));
    haupt->addWidget(GBSchrift);
    auto* gb = new QGridLayout(GBSchrift);
    RBFontParent = new TMyRadioButton(GBSchrift);
    RBFontParent->setText(QStringLiteral("wie Bereich"));
    RBFontDefined = new TMyRadioButton(GBSchrift);
    RBFontDefined->setText(QStringLiteral("wie angegeben:"));
    BtnBereich = new TImgButton(GBSchrift);
    BtnBereich->SetCaption(QStringLiteral("Bereichsschrift übernehmen"));
    gb->addWidget(RBFontParent, 0, 0);
    gb->addWidget(RBFontDefined, 1, 0);
    gb->addWidget(BtnBereich, 0, 1, Qt::AlignRight);

    PnFontInfos = new TKalPanel(GBSchrift);
    PnFontInfos->SetBevelOuter(bvNone);
    auto* pn = new QGridLayout(PnFontInfos);
    // Returns the label so that the size row can tie it to its input; the other rows ignore the
    // result.
    const auto label = [&](const QString& text, int zeile) {
        auto* caption = new QLabel(text, PnFontInfos);
        pn->addWidget(caption, zeile, 0);
        return caption;
    };
    label(QStringLiteral("Art:"), 0);
    CBFontName = new TDataComboBox(PnFontInfos);
    pn->addWidget(CBFontName, 0, 1, 1, 3);
    label(QStringLiteral("Schnitt:"), 1);
    CBFontStyle = new TDataComboBox(PnFontInfos);
    pn->addWidget(CBFontStyle, 1, 1);
    QLabel* groesse = label(QStringLiteral("Größe:"), 2);
    FIFontSize = new TFloatInput(PnFontInfos);
    SetCaptionBuddy(groesse, FIFontSize);
    SetAccessibleFieldName(FIFontSize, QStringLiteral("Schriftgröße"));
    FIFontSize->SetMin(4);
    FIFontSize->SetMax(1500);
    // One decimal can be typed, such as 10.5, while stepping moves by whole points.
    FIFontSize->SetPrecision(1);
    FIFontSize->SetIncrement(1);
    // The unit right beside the size.
    auto* groesseZeile = new QHBoxLayout;
    groesseZeile->setContentsMargins(0, 0, 0, 0);
    groesseZeile->addWidget(FIFontSize);
    groesseZeile->addWidget(new QLabel(QStringLiteral("pt"), PnFontInfos));
    groesseZeile->addStretch(1);
    pn->addLayout(groesseZeile, 2, 1);
    label(QStringLiteral("Farbe:"), 3);
    CBFontColor = new TKalColorBox(PnFontInfos);
    CBFontColor->setMinimumSize(90, 30);
    pn->addWidget(CBFontColor, 3, 1);
    BtnSchrift = new TImgButton(PnFontInfos);
    BtnSchrift->SetCaption(QStringLiteral("Schrift ..."));
    pn->addWidget(BtnSchrift, 1, 3);
    CBUnderline = new TMyCheckBox(PnFontInfos);
    CBUnderline->setText(QStringLiteral("Unterstrichen"));
    pn->addWidget(CBUnderline, 2, 3);
    CBStrikeOut = new TMyCheckBox(PnFontInfos);
    CBStrikeOut->setText(QStringLiteral("Durchgestrichen"));
    pn->addWidget(CBStrikeOut, 3, 3);
    gb->addWidget(PnFontInfos, 2, 0, 1, 2);
    PBVorschau = new TPaintBox(GBSchrift);
    PBVorschau->setMinimumHeight(48);
    PBVorschau->OnPaint = [this](QPainter& c, const QRect& r) { PaintVorschau(c, r); };
    gb->addWidget(PBVorschau, 3, 0, 1, 2);

    RBFontParent->OnClick = [this](TObject*) { ParentClick(); };
    RBFontDefined->OnClick = [this](TObject*) { DefinedClick(); };
    BtnBereich->OnClick = [this](TObject*) { BereichClick(); };
    BtnSchrift->OnClick = [this](TObject*) { SchriftClick(); };
    CBFontName->OnSelect = [this](TObject*) { FontNameChange(); };
    CBFontStyle->OnSelect = [this](TObject*) { FontStyleChange(); };
    FIFontSize->OnChangeValue = [this](TObject*) { FontSizeChange(); };
    // Reports edits of the text on their own channel without touching the font; the value is
    // written in FontSizeChange.
    FIFontSize->OnChangeText = [this](TObject*) {
        if (!FChanging && OnChangeInput)
            OnChangeInput(this);
    };
    CBFontColor->OnBtnClick = [](TObject*, uint32_t& color, uint8_t& alpha, bool& changed) {
        TColor c = color;
        changed = TDlgColors::Execute(c, alpha);
        if (changed)
            color = c;
    };
    CBFontColor->OnChanged = [this](TObject*) { FontColorChange(); };
    // Both boxes share one handler, which reads both states again, so it need not know which was
    // clicked.
    CBUnderline->OnClick = [this](TObject*) { StyleBitClick(); };
    CBStrikeOut->OnClick = [this](TObject*) { StyleBitClick(); };
}

TFraSchrift::~TFraSchrift() = default;

// Font must not be null. Callers check that first, as either bound font may be missing.
void TFraSchrift::ShowFont(const TFontInfo* Font)
{
    // Keeps the previous flag instead of simply clearing it at the end: SetInfos calls this with
    // FChanging already set, and its remaining steps must stay covered.
    const bool changing = FChanging;
    FChanging = true;
    const auto ende = qScopeGuard([this, changing] { FChanging = changing; });
    FAktFontInfo->Assign(Font);
    ShowFontName(CBFontName, Font->Name());
    // The list of styles depends on the font name and has to be filled before SetStyles can select
    // an entry in it.
    FillFontStyleList(Font->Name(), CBFontStyle->Items());
    TFontInfo::SetStyles(CBFontStyle, Font->Style());
    FIFontSize->SetValue(Font->Size());
    CBFontColor->SetGPColor(Font->Color());
    CBUnderline->SetChecked(Font->IsUnderline());
    CBStrikeOut->SetChecked(Font->IsStrikeOut());
    // Only the private copy is resized, after Assign has brought over the real size. For a 72 pt
    // font the input shows 72 and the preview 20.
    FAktFontInfo->SetSize(VorschauGroesse);
    PBVorschau->update();
}

// BtnBereich lies outside the panel and needs its own switch. BtnSchrift lies inside, but also
// depends on the dialog hook, so it is set after the panel.
void TFraSchrift::EnableOwn(bool Own)
{
    PnFontInfos->SetEnabled(Own);
    BtnBereich->SetEnabled(Own);
    BtnSchrift->SetEnabled(Own && DlgSchriftenExecute);
}

void TFraSchrift::Report()
{
    PBVorschau->update();
    if (OnChange)
        OnChange(this);
}

void TFraSchrift::SetInfos(TFontInfo* DefinedFont, TFontInfo* ParentFont, bool UseParentFont, const QString& Text,
                           const QString& DlgTitle)
{
    FChanging = true;
    const auto ende = qScopeGuard([this] { FChanging = false; });
    FDefinedFont = DefinedFont;
    FParentFont = ParentFont;
    // Without a font of its own the frame falls back to the parent font, even if the caller passed
    // false for UseParentFont.
    FUseParentFont = UseParentFont || !DefinedFont;
    // The font list is loaded once, on first use, and kept for later calls.
    if (CBFontName->count() == 0)
        CBFontName->Items()->Assign(TrueTypeFontList());
    RBFontParent->SetChecked(FUseParentFont);
    RBFontDefined->SetChecked(!FUseParentFont);
    const TFontInfo* gezeigt = FUseParentFont ? ParentFont : DefinedFont;
    // With neither font available the controls keep what they showed before.
    if (gezeigt)
        ShowFont(gezeigt);
    EnableOwn(!FUseParentFont);
    FText = Text;
    // An empty title keeps the current one, which is the default or that of an earlier call.
    if (!DlgTitle.isEmpty())
        FDlgTitle = DlgTitle;
    PBVorschau->update();
}

// While the own font is in use only the pointer is replaced, ready for a later switch. Nothing is
// reported, since the user has not edited anything.
void TFraSchrift::UpdateParentFont(TFontInfo* FontInfo)
{
    FParentFont = FontInfo;
    if (FUseParentFont && FontInfo)
        ShowFont(FontInfo);
}

// Leaves FDefinedFont untouched, so DefinedClick can bring the own font back unchanged. A click on
// the mode already in force returns early and reports nothing.
void TFraSchrift::ParentClick()
{
    if (FChanging || FUseParentFont)
        return;
    FUseParentFont = true;
    if (FParentFont)
        ShowFont(FParentFont);
    EnableOwn(false);
    Report();
}

void TFraSchrift::DefinedClick()
{
    if (FChanging || !FUseParentFont || !FDefinedFont)
        return;
    FUseParentFont = false;
    ShowFont(FDefinedFont);
    EnableOwn(true);
    Report();
}

// Changes the font name and finds the closest style the new font offers, since its list may lack
// the current one.
void TFraSchrift::FontNameChange()
{
    if (FChanging || !FDefinedFont || CBFontName->ItemIndex() < 0)
        return;
    TFontStyles bisher;
    // Has to be read before FillFontStyleList replaces the entries, otherwise the previous
    // selection is lost.
    TFontInfo::GetStyles(CBFontStyle, bisher);
    const QString name = CBFontName->Items()->Get(CBFontName->ItemIndex());
    FDefinedFont->SetName(name);
    // Refilling the list and setting its index below must not run FontStyleChange, which would
    // write a half-finished choice to the font.
    FChanging = true;
    FillFontStyleList(name, CBFontStyle->Items());
    // Preference: the same bits, then bold alone, then the first entry.
    TFontStyles gewaehlt = bisher & (fsBold | fsItalic);
    int32_t treffer = -1;
    for (const TFontStyles wunsch : {gewaehlt, TFontStyles(fsBold)}) {
        // The entries' data encode the style as 1 for bold plus 2 for italic. Bold italic looks
        // for 3; if the new font offers only 0 and 1, the first round finds nothing and the second
        // picks 1, bold.
        const intptr_t daten = (wunsch.testFlag(fsBold) ? 1 : 0) + (wunsch.testFlag(fsItalic) ? 2 : 0);
        for (int32_t i = 0; i < CBFontStyle->count() && treffer < 0; ++i)
            if (CBFontStyle->Data(i) == daten) {
                treffer = i;
                gewaehlt = wunsch;
            }
        if (treffer >= 0)
            break;
    }
    CBFontStyle->SetItemIndex(treffer < 0 ? 0 : treffer);
    // With no match the first entry was just selected, and its bits are read back so that the font
    // agrees with what the list shows.
    if (treffer < 0)
        TFontInfo::GetStyles(CBFontStyle, gewaehlt);
    FChanging = false;
    FDefinedFont->SetStyle(gewaehlt);
    // Only name and style are copied, not the whole font, so the preview keeps its fixed size.
    FAktFontInfo->SetName(name);
    FAktFontInfo->SetStyle(gewaehlt);
    Report();
}

void TFraSchrift::FontStyleChange()
{
    if (FChanging || !FDefinedFont)
        return;
    TFontStyles bits;
    TFontInfo::GetStyles(CBFontStyle, bits);
    // Clears just bold and italic, the two bits this list decides, and keeps the rest of the
    // style. Going from bold to italic thus removes bold before italic is added.
    TFontStyles stil = FDefinedFont->Style() & ~TFontStyles(fsBold | fsItalic);
    stil |= bits;
    FDefinedFont->SetStyle(stil);
    FAktFontInfo->SetStyle(stil);
    Report();
}

// Calls OnChange directly instead of Report: the preview has a fixed size and would look the same
// after a repaint.
void TFraSchrift::FontSizeChange()
{
    if (FChanging || !FDefinedFont)
        return;
    FDefinedFont->SetSize(static_cast<float>(FIFontSize->Value()));
    if (OnChange)
        OnChange(this);
}

void TFraSchrift::FontColorChange()
{
    if (FChanging || !FDefinedFont)
        return;
    FDefinedFont->SetColor(CBFontColor->GetGPColor());
    FAktFontInfo->SetColor(CBFontColor->GetGPColor());
    Report();
}

void TFraSchrift::StyleBitClick()
{
    if (FChanging || !FDefinedFont)
        return;
    FDefinedFont->SetUnderline(CBUnderline->Checked());
    FDefinedFont->SetStrikeOut(CBStrikeOut->Checked());
    // The preview takes the values back from the font, so it shows what was actually stored.
    FAktFontInfo->SetUnderline(FDefinedFont->IsUnderline());
    FAktFontInfo->SetStrikeOut(FDefinedFont->IsStrikeOut());
    Report();
}

// Overwrites the own font with the parent's values but stays in own mode, so later changes to the
// parent font no longer reach it. ShowFont then brings the controls in line.
void TFraSchrift::BereichClick()
{
    if (!FDefinedFont || !FParentFont)
        return;
    FDefinedFont->Assign(FParentFont);
    ShowFont(FDefinedFont);
    Report();
}

// The dialog edits FDefinedFont directly. On false the frame neither refreshes nor reports; on
// true ShowFont has to reload the controls, because any of the values may differ.
void TFraSchrift::SchriftClick()
{
    if (!FDefinedFont || !DlgSchriftenExecute)
        return;
    if (!DlgSchriftenExecute(FDlgTitle, FDefinedFont, FText))
        return;
    ShowFont(FDefinedFont);
    Report();
}

// Paints from FAktFontInfo alone, so it shows parent and own font alike, without asking which is
// in force.
void TFraSchrift::PaintVorschau(QPainter& Canvas, const QRect& Rect)
{
    const TFontInfo& f = *FAktFontInfo;
    // The background is derived from the font colour, so that light text does not vanish on a
    // light ground.
    const uint32_t grund = ContrastBackgroundARGB(f.Color());
    Canvas.fillRect(Rect, QColor::fromRgba(grund));
    QFont font(f.Name());
    font.setPointSizeF(f.Size());
    font.setBold(f.IsBold());
    font.setItalic(f.IsItalic());
    font.setUnderline(f.IsUnderline());
    font.setStrikeOut(f.IsStrikeOut());
    Canvas.setFont(font);
    Canvas.setPen(QColor::fromRgba(f.Color()));
    Canvas.drawText(Rect, Qt::AlignCenter, VorschauText);
    Canvas.setPen(QColor(128, 128, 128));
    Canvas.setBrush(Qt::NoBrush);
    // A one-pixel outline extends one pixel beyond the given width and height. For a box of 200 by
    // 48 the rectangle is therefore 199 by 47, which keeps the right and bottom edges visible.
    Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
}
