/*
 * Lets the user set face, style, size and effects of a rich-text selection in a modal dialog.
 * Prepare fills the font list and loads the selection's attributes; the handlers then keep fields,
 * lists and preview values in step, and TakeOver writes face and size back and leaves the style
 * set in FNewStyles and FDecided. An empty field or a partially checked box stands for a mixed
 * attribute, which TakeOver leaves alone. FFilling is raised while code changes the controls, so
 * that the guarded change signals do not run the handlers; where a handler is still wanted, it is
 * called directly.
 */
#include "ui/properties/dialogs/RichEditFontDlg.h"

#include "foundation/settings/Basics.h"
#include "foundation/settings/FontStuff.h"
#include "foundation/styles/FontNameBox.h"
#include "platform/gdiplus/FontFamilies.h"
#include "platform/rtl/Lists.h"
#include "ui/controls/KeptWindow.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/NumEdit.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/richedit/MyRichEdit.h"
#include "ui/controls/richedit/RichTextPainter.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// Each row of the style list carries its style code under this role, so lookups do not depend on
// the style's name.
constexpr int StilCodeRole = Qt::UserRole;
const QString VorschauMuster = QStringLiteral("ABCD abcd ÄÖÜ äöüß 01234567890");

// The style set is a bit mask: the enum value gives the position of its bit.
TREFontStyles StilBit(TREFontStyle S) { return TREFontStyles(1 << S); }

// A face as the name box shows it: with the family drawn in its place when it is not installed.
QString ShownFace(const QString& Face)
{
    // An empty hint means the face needs no substitute and is shown alone. TypedFace compares
    // against this exact form to get the plain face back, so both must use the same text.
    const QString face = Face.trimmed();
    return FontSubstituteHint(face).isEmpty() ? face : QStringLiteral("%1 → %2").arg(face, DrawnFamilyName(face));
}

QListWidget* FontListe(QWidget* Parent, const QString& Name)
{
    auto* l = new QListWidget(Parent);
    l->setAccessibleName(Name);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// The third state shows an effect that is mixed over the selection. Qt steps a click from
// unchecked to partially checked to checked, so the user can also put a box back to undecided.
QCheckBox* EffektBox(QWidget* Parent, const QString& Caption)
{
    auto* c = new QCheckBox(Caption, Parent);
    c->setTristate(true);
    return c;
}

// Uniform is tested first: for a mixed effect the value of On is ignored.
void EffektZustand(QCheckBox* Box, bool Uniform, bool On)
{
    Box->setCheckState(!Uniform ? Qt::PartiallyChecked : On ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// The list signals are connected only after the controls exist, so the handlers find what they
// touch.
TDlgRichEditFont::TDlgRichEditFont(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Schrift / Zeichen"));
    auto* raster = new QGridLayout(this);
    const auto beschriftung = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    EdtArt = new QLineEdit(this);
    EdtArt->setAccessibleName(QStringLiteral("Schriftart:"));
    LBArt = FontListe(this, QStringLiteral("Schriftarten"));
    LBArt->setMinimumSize(220, 200);
    LBArt->setUniformItemSizes(true);
    raster->addWidget(beschriftung(QStringLiteral("Schriftart:"), EdtArt), 0, 0);
    raster->addWidget(EdtArt, 1, 0);
    raster->addWidget(LBArt, 2, 0);
    EdtSchnitt = new QLineEdit(this);
    EdtSchnitt->setReadOnly(true);
    EdtSchnitt->setAccessibleName(QStringLiteral("Schriftschnitt:"));
    LBSchnitt = FontListe(this, QStringLiteral("Schriftschnitte"));
    LBSchnitt->setMinimumWidth(150);
    raster->addWidget(beschriftung(QStringLiteral("Schriftschnitt:"), LBSchnitt), 0, 1);
    raster->addWidget(EdtSchnitt, 1, 1);
    raster->addWidget(LBSchnitt, 2, 1);
    IIGrad = new TIntInput(this);
    // The field takes 4 to 72, a wider range than the list's 6 to 48. Blank has to be allowed
    // because it stands for mixed sizes.
    IIGrad->SetMin(4);
    IIGrad->SetMax(72);
    IIGrad->SetBlankAllowed(true);
    IIGrad->setAccessibleName(QStringLiteral("Schriftgrad:"));
    LBGrad = FontListe(this, QStringLiteral("Schriftgrade"));
    LBGrad->setMaximumWidth(80);
    for (const char* grad : {"6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48"})
        LBGrad->addItem(QString::fromLatin1(grad));
    raster->addWidget(beschriftung(QStringLiteral("Schriftgrad:"), IIGrad), 0, 2);
    raster->addWidget(IIGrad, 1, 2);
    raster->addWidget(LBGrad, 2, 2);

    auto* effekte = new QGroupBox(QStringLiteral(" Effekte: "), this);
    auto* el = new QVBoxLayout(effekte);
    CBUnderline = EffektBox(effekte, QStringLiteral("Normal unterstrichen"));
    CBDotted = EffektBox(effekte, QStringLiteral("Punktiert unterstrichen"));
    CBStrikeOut = EffektBox(effekte, QStringLiteral("Durchgestrichen"));
    CBSuperScript = EffektBox(effekte, QStringLiteral("Hochgestellt"));
    CBSubScript = EffektBox(effekte, QStringLiteral("Tiefgestellt"));
    // The box is captured by value, so each connection passes its own box. Qt does not emit
    // clicked for setCheckState, so loading the boxes in SetAttributes does not reach EffectClick.
    for (QCheckBox* c : {CBUnderline, CBDotted, CBStrikeOut, CBSuperScript, CBSubScript}) {
        el->addWidget(c);
        QObject::connect(c, &QCheckBox::clicked, this, [this, c] { EffectClick(c); });
    }
    el->addStretch(1);
    raster->addWidget(effekte, 3, 0);
    auto* vorschau = new QGroupBox(QStringLiteral(" Vorschau: "), this);
    auto* vl = new QVBoxLayout(vorschau);
    PBVorschau = new TPaintBox(vorschau);
    PBVorschau->setMinimumSize(300, 110);
    PBVorschau->setAccessibleName(QStringLiteral("Vorschau"));
    PBVorschau->OnPaint = [this](QPainter& c, const QRect& r) { PaintVorschau(c, r); };
    vl->addWidget(PBVorschau);
    raster->addWidget(vorschau, 3, 1, 1, 2);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    BtnUebernehmen = new TImgButton(this);
    BtnUebernehmen->SetCaption(QStringLiteral("Übernehmen"));
    BtnUebernehmen->SetModalResult(6);
    BtnUebernehmen->setDefault(true);
    // Execute takes the choices over only for the result 6. The other button and reject end with
    // 7.
    BtnUebernehmen->OnClick = [this](TObject*) { done(6); };
    BtnVerwerfen = new TImgButton(this);
    BtnVerwerfen->SetCaption(QStringLiteral("Verwerfen"));
    BtnVerwerfen->SetModalResult(7);
    BtnVerwerfen->OnClick = [this](TObject*) { done(7); };
    knoepfe->addWidget(BtnUebernehmen);
    knoepfe->addWidget(BtnVerwerfen);
    raster->addLayout(knoepfe, 4, 0, 1, 3);

    // A click on the row that is already current changes no row, so itemClicked is needed as well
    // to put that row's name back into the field.
    QObject::connect(LBArt, &QListWidget::itemClicked, this, [this] { LBArtClick(); });
    QObject::connect(LBArt, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling)
            LBArtClick();
    });
    QObject::connect(LBSchnitt, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling)
            LBSchnittClick();
    });
    QObject::connect(EdtArt, &QLineEdit::textEdited, this, [this] { EdtArtChange(); });
    // Row -1 comes from clearing the choice and must not touch the typed size. FFilling is raised
    // before the text is set, so that GradChanged returns at once instead of searching the list
    // again; the preview is therefore updated here.
    QObject::connect(LBGrad, &QListWidget::currentRowChanged, this, [this](int row) {
        if (FFilling || row < 0)
            return;
        const QScopedValueRollback<bool> filling(FFilling, true);
        IIGrad->SetText(LBGrad->item(row)->text());
        UpdateSizePreview();
    });
    IIGrad->OnChangeValue = [this](TObject*) { GradChanged(); };
    // textEdited follows each keystroke of the user, so the list row and the preview keep up with
    // the typing.
    QObject::connect(IIGrad->NumEdit(), &QLineEdit::textEdited, this, [this] { GradChanged(); });
    // The preview is centred.
    SharedRichEdit()->Paragraph()->SetAlignment(paaCenter);
}

TDlgRichEditFont::~TDlgRichEditFont() = default;

// The static QPointer turns null by itself when the dialog is destroyed, for example together with
// its parent.
TDlgRichEditFont* TDlgRichEditFont::Instance()
{
    static QPointer<TDlgRichEditFont> dlg;
    return KeptWindow(dlg, [] { return new TDlgRichEditFont(MainForm()); });
}

// Without Fonts the list stays empty, and then only a blank field or the selection's own face can
// be taken over. The caller has to apply the styles itself, from NewStyles and DecidedStyles,
// after a true result.
bool TDlgRichEditFont::Execute(TTextAttributes2* TextAttributes, const QString& Text, TStrings* Fonts)
{
    TDlgRichEditFont* dlg = Instance();
    QStringList namen;
    if (Fonts)
        for (int i = 0; i < Fonts->Count(); ++i)
            namen << Fonts->Get(i);
    dlg->Prepare(TextAttributes, Text, namen);
    PositionForm(dlg, poAppCenter);
    const bool ok = dlg->exec() == 6;
    if (ok)
        dlg->TakeOver(TextAttributes);
    return ok;
}

// ---------------------------------------------------------------- filling and taking over

void TDlgRichEditFont::Prepare(TTextAttributes2* TextAttributes, const QString& Text, const QStringList& Fonts)
{
    // The font list has to be filled before SetAttributes runs, because that looks up the
    // selection's face in it.
    FText = Text;
    {
        const QScopedValueRollback<bool> filling(FFilling, true);
        LBArt->clear();
        QStringList sortiert = Fonts;
        // Sorting ignores case but removing duplicates does not, so two names that differ only in
        // case both stay.
        sortiert.sort(Qt::CaseInsensitive);
        sortiert.removeDuplicates();
        for (const QString& name : sortiert) {
            auto* item = new QListWidgetItem(name, LBArt);
            // Each name in its own face; a symbol font's in the list's own, which can be read.
            QFont f = IsSymbolFamily(name) ? LBArt->font() : QFont(name);
            f.setPixelSize(13);
            item->setFont(f);
            // The list uses uniform item sizes; a fixed height of 22 pixels keeps a tall face from
            // setting the row height for the others.
            item->setSizeHint(QSize(0, 22));
        }
    }
    SetAttributes(TextAttributes);
}

void TDlgRichEditFont::SetAttributes(TTextAttributes2* Attributes)
{
    {
        const QScopedValueRollback<bool> filling(FFilling, true);
        // Reads the attributes first; the consistency mask, the style and the values used below
        // are taken after this call.
        Attributes->GetAttributes();
        const TConsistentAttributes2 gleich = Attributes->ConsistentAttributes();
        // A set bit means the attribute has one value over the whole selection; a clear bit means
        // it is mixed.
        const auto uniform = [gleich](TConsistentAttribute2 a) { return (gleich & (1 << a)) != 0; };
        const TREFontStyles stil = Attributes->Style();
        // TakeOver only adds bits to this set, so it has to start empty for each run.
        FDecided = 0;
        FOrgFace = uniform(isFace) ? Attributes->Name().trimmed() : QString();
        if (uniform(isFace)) {
            // MatchFixedString ignores case, so a face stored as "arial" still finds the row
            // "Arial".
            const auto treffer = LBArt->findItems(Attributes->Name(), Qt::MatchFixedString);
            // A face the list lacks shows with the family drawn in its place.
            EdtArt->setText(treffer.isEmpty() ? ShownFace(Attributes->Name()) : Attributes->Name());
            LBArt->setCurrentItem(treffer.isEmpty() ? nullptr : treffer.first());
            if (treffer.isEmpty()) {
                LBArt->setCurrentRow(-1);
                // A face the list lacks offers the styles of the family drawn in its place.
                if (!FOrgFace.isEmpty())
                    FillFontStyles(FOrgFace);
            }
        } else {
            EdtArt->clear();
            LBArt->setCurrentRow(-1);
        }
        // FFilling blocks the row signal, so the handler is called by hand. Without a current row
        // it returns at once. With one it carries over the style row left from before, which the
        // next step replaces by the selection's own style.
        LBArtClick();
        if (uniform(isBold) && uniform(isItalic)) {
            SelectStyle(stil & (StilBit(rfsBold) | StilBit(rfsItalic)));
        } else {
            // With bold or italic mixed the list offers the styles of Arial and no row is chosen.
            // The empty style field later tells TakeOver to leave bold and italic as they are.
            FillFontStyles(QStringLiteral("Arial"));
            LBSchnitt->setCurrentRow(-1);
            EdtSchnitt->clear();
        }
        // Brings the style field and the bold and italic bits of FPreviewStyle in line with the
        // row just chosen or cleared.
        LBSchnittClick();
        if (uniform(isSize)) {
            const QString grad = QString::number(Attributes->Size());
            // A size the list lacks, such as 13, still shows in the field; only the list is left
            // without a current row.
            IIGrad->SetText(grad);
            const auto treffer = LBGrad->findItems(grad, Qt::MatchExactly);
            LBGrad->setCurrentRow(treffer.isEmpty() ? -1 : LBGrad->row(treffer.first()));
        } else {
            IIGrad->SetText(QString());
            LBGrad->setCurrentRow(-1);
        }
        // Normal and dotted underline share one consistency flag, so a mix of either kind makes
        // both boxes undecided.
        EffektZustand(CBUnderline, uniform(isUnderline), stil & StilBit(rfsUnderline));
        EffektZustand(CBDotted, uniform(isUnderline), stil & StilBit(rfsDotted));
        EffektZustand(CBSubScript, uniform(isSubScript), stil & StilBit(rfsSubScript));
        EffektZustand(CBSuperScript, uniform(isSuperScript), stil & StilBit(rfsSuperScript));
        EffektZustand(CBStrikeOut, uniform(isStrikeOut), stil & StilBit(rfsStrikeOut));
        // LBSchnittClick has just set bold and italic to what the style list can offer, so these
        // two bits are kept and only the remaining ones come from the selection.
        FPreviewStyle = (FPreviewStyle & (StilBit(rfsBold) | StilBit(rfsItalic))) |
            (stil & ~(StilBit(rfsBold) | StilBit(rfsItalic)));
        UpdateSizePreview();
    }
    // Also sets the state of "Übernehmen", which may still be disabled from an earlier run.
    UpdateFacePreview();
}

void TDlgRichEditFont::TakeOver(TTextAttributes2* TextAttributes)
{
    // Starts from the selection's style set and changes only decided elements. With underline
    // mixed, the other effects uniform and a style chosen, FDecided ends up with all bits except
    // the underline and dotted ones.
    FNewStyles = TextAttributes->Style();
    const QString art = TypedFace();
    // An empty face means mixed and is not written. With a current row the list's spelling is used
    // rather than the typed one.
    if (!art.isEmpty())
        TextAttributes->SetName(LBArt->currentItem() ? LBArt->currentItem()->text() : art);
    if (!EdtSchnitt->text().isEmpty()) {
        FNewStyles = ApplyStyleCode(FNewStyles);
        FDecided |= StilBit(rfsBold) | StilBit(rfsItalic);
    }
    // A blank size field leaves the sizes of the selection as they are.
    if (!IIGrad->Text().trimmed().isEmpty())
        TextAttributes->SetSize(IIGrad->Value());
    const std::pair<QCheckBox*, TREFontStyle> boxen[] = {{CBUnderline, rfsUnderline},
                                                         {CBDotted, rfsDotted},
                                                         {CBSuperScript, rfsSuperScript},
                                                         {CBSubScript, rfsSubScript},
                                                         {CBStrikeOut, rfsStrikeOut}};
    for (const auto& [box, element] : boxen) {
        // An undecided box changes neither the style bit nor FDecided.
        if (box->checkState() == Qt::PartiallyChecked)
            continue;
        FDecided |= StilBit(element);
        if (box->checkState() == Qt::Checked)
            FNewStyles |= StilBit(element);
        else
            FNewStyles &= ~StilBit(element);
    }
}

// ---------------------------------------------------------------- styles

std::vector<std::pair<QString, int32_t>> TDlgRichEditFont::FontStyles(const QString& FaceName)
{
    // FontStyleChoices uses bit 1 for bold and bit 2 for italic, so the two bits change places: 1
    // becomes 2, 2 becomes 1, while 0 and 3 stay.
    std::vector<std::pair<QString, int32_t>> liste;
    // A family that is not installed offers the styles of the family drawn in its place.
    const QString familie = QFontDatabase::styles(FaceName).isEmpty() ? DrawnFamilyName(FaceName) : FaceName;
    // The dialog's code counts italic 1 and bold 2.
    for (const auto& [name, bits] : FontStyleChoices(familie))
        liste.emplace_back(name, 2 * (bits & 1) + (bits >> 1));
    // The order of codes gives normal, italic, bold, bold italic. A stable sort keeps names that
    // share a code in their given order, and SelectStyle picks the first of them.
    std::stable_sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return liste;
}

void TDlgRichEditFont::FillFontStyles(const QString& FaceName)
{
    // Clearing and refilling can move the current row; with FFilling raised, LBSchnittClick does
    // not react. Callers choose a row afterwards.
    const QScopedValueRollback<bool> filling(FFilling, true);
    LBSchnitt->clear();
    for (const auto& [name, code] : FontStyles(FaceName)) {
        auto* item = new QListWidgetItem(name, LBSchnitt);
        item->setData(StilCodeRole, code);
    }
}

void TDlgRichEditFont::SelectStyle(TREFontStyles Styles)
{
    const QScopedValueRollback<bool> filling(FFilling, true);
    // Gives the first row with this code, or -1 when the family has no such style.
    const auto zeile = [this](int32_t code) {
        for (int i = 0; i < LBSchnitt->count(); ++i)
            if (LBSchnitt->item(i)->data(StilCodeRole).toInt() == code)
                return i;
        return -1;
    };
    const bool fett = Styles & StilBit(rfsBold);
    const bool kursiv = Styles & StilBit(rfsItalic);
    // Chooses in two steps, so that a missing slant falls back to the upright style. For bold
    // italic in a family with only normal and bold, code 2 selects row 1, the search for code 3
    // gives -1, and row 1 stays.
    LBSchnitt->setCurrentRow(zeile(fett ? 2 : 0));
    const int32_t genau = zeile(2 * int32_t(fett) + int32_t(kursiv));
    if (genau > 0)
        LBSchnitt->setCurrentRow(genau);
}

// Turns the code of the current row back into style bits: 3 gives bold and italic, 0 or no row
// gives the empty set.
TREFontStyles TDlgRichEditFont::SelectedStyles() const
{
    const QListWidgetItem* item = LBSchnitt->currentItem();
    if (!item || LBSchnitt->currentRow() < 0)
        return 0;
    const int32_t code = item->data(StilCodeRole).toInt();
    return TREFontStyles(((code & 2) ? StilBit(rfsBold) : 0) | ((code & 1) ? StilBit(rfsItalic) : 0));
}

// Replaces bold and italic in Styles by those of the current row and keeps the other bits:
// underline and bold with code 1 become underline and italic. Without a row Styles comes back
// unchanged.
TREFontStyles TDlgRichEditFont::ApplyStyleCode(TREFontStyles Styles) const
{
    const QListWidgetItem* item = LBSchnitt->currentRow() >= 0 ? LBSchnitt->currentItem() : nullptr;
    if (!item)
        return Styles;
    const int32_t code = item->data(StilCodeRole).toInt();
    if (code < 0 || code > 3)
        return Styles;
    Styles &= ~(StilBit(rfsBold) | StilBit(rfsItalic));
    if (code & 2)
        Styles |= StilBit(rfsBold);
    if (code & 1)
        Styles |= StilBit(rfsItalic);
    return Styles;
}

// ---------------------------------------------------------------- handlers

void TDlgRichEditFont::LBArtClick()
{
    const QListWidgetItem* item = LBArt->currentRow() >= 0 ? LBArt->currentItem() : nullptr;
    if (!item)
        return;
    // Has to be read before FillFontStyles clears the list, so that a chosen bold survives the
    // change of face where the new face offers it.
    const TREFontStyles vorher = SelectedStyles();
    {
        const QScopedValueRollback<bool> filling(FFilling, true);
        EdtArt->setText(item->text());
    }
    FillFontStyles(item->text());
    SelectStyle(vorher);
    // SelectStyle moves the row with the signal suppressed, so the style field and the preview
    // bits are updated by this call.
    LBSchnittClick();
    UpdateFacePreview();
}

void TDlgRichEditFont::LBSchnittClick()
{
    const QListWidgetItem* item = LBSchnitt->currentRow() >= 0 ? LBSchnitt->currentItem() : nullptr;
    if (!item) {
        EdtSchnitt->clear();
        // Without a chosen style the preview is drawn upright and not bold; underline and the
        // other effects stay.
        FPreviewStyle &= ~(StilBit(rfsBold) | StilBit(rfsItalic));
    } else {
        EdtSchnitt->setText(item->text());
        FPreviewStyle = ApplyStyleCode(FPreviewStyle);
    }
    PBVorschau->update();
}

void TDlgRichEditFont::EdtArtChange()
{
    // Three cases: a full name, matched without regard to case, becomes the current row; the
    // beginning of a name only scrolls the list; other text, or none, clears the choice.
    const QString text = EdtArt->text();
    const auto gleich = LBArt->findItems(text, Qt::MatchFixedString);
    if (!gleich.isEmpty()) {
        const QScopedValueRollback<bool> filling(FFilling, true);
        LBArt->setCurrentItem(gleich.first());
        FillFontStyles(gleich.first()->text());
        // The list was just refilled, so the row is found again from the bold and italic bits of
        // the preview.
        SelectStyle(FPreviewStyle);
    } else if (!text.isEmpty()) {
        for (int i = 0; i < LBArt->count(); ++i)
            if (LBArt->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
                // Shown at the top of the list, not chosen; the preview stays, but a name begun is no
                // face to take over.
                LBArt->scrollToItem(LBArt->item(i), QAbstractItemView::PositionAtTop);
                BtnUebernehmen->SetEnabled(FaceAcceptable());
                return;
            }
        const QScopedValueRollback<bool> filling(FFilling, true);
        // Taking away the current row makes FaceAcceptable judge the typed text alone, so an
        // unknown name disables "Übernehmen".
        LBArt->setCurrentRow(-1);
        LBArt->clearSelection();
    } else {
        const QScopedValueRollback<bool> filling(FFilling, true);
        LBArt->setCurrentRow(-1);
        LBArt->clearSelection();
    }
    UpdateFacePreview();
}

void TDlgRichEditFont::GradChanged()
{
    // Returns when the text was set by the size list or by SetAttributes, which update the preview
    // themselves.
    if (FFilling)
        return;
    const QScopedValueRollback<bool> filling(FFilling, true);
    // The typed text has to equal an entry: "12" selects row 5, "13" leaves no row. FFilling keeps
    // the row change from writing back into the field.
    const auto treffer = LBGrad->findItems(IIGrad->Text().trimmed(), Qt::MatchExactly);
    LBGrad->setCurrentRow(treffer.isEmpty() ? -1 : LBGrad->row(treffer.first()));
    if (treffer.isEmpty())
        LBGrad->clearSelection();
    UpdateSizePreview();
}

void TDlgRichEditFont::EffectClick(QCheckBox* Box)
{
    // Only a full check mark counts as on; undecided and unchecked both take the element out of
    // the preview.
    const bool an = Box->checkState() == Qt::Checked;
    const auto schalte = [this, an](TREFontStyle element, QCheckBox* gegenteil, TREFontStyle gegen) {
        if (an) {
            // The two elements of a pair exclude each other. An undecided counterpart is unchecked
            // as well, which makes it decided, so TakeOver clears it for the whole selection.
            if (gegenteil)
                gegenteil->setCheckState(Qt::Unchecked);
            FPreviewStyle = TREFontStyles((FPreviewStyle | StilBit(element)) & ~(gegenteil ? StilBit(gegen) : 0));
        } else {
            FPreviewStyle &= ~StilBit(element);
        }
    };
    if (Box == CBUnderline)
        schalte(rfsUnderline, CBDotted, rfsDotted);
    else if (Box == CBDotted)
        schalte(rfsDotted, CBUnderline, rfsUnderline);
    else if (Box == CBSuperScript)
        schalte(rfsSuperScript, CBSubScript, rfsSubScript);
    else if (Box == CBSubScript)
        schalte(rfsSubScript, CBSuperScript, rfsSuperScript);
    else
        schalte(rfsStrikeOut, nullptr, rfsStrikeOut);
    PBVorschau->update();
}

// ---------------------------------------------------------------- preview

QString TDlgRichEditFont::TypedFace() const
{
    // Only the unchanged substitute text is turned back into the plain face; once the user edits
    // it, it counts as a typed name.
    const QString text = EdtArt->text().trimmed();
    return !FOrgFace.isEmpty() && text == ShownFace(FOrgFace) ? FOrgFace : text;
}

bool TDlgRichEditFont::FaceAcceptable() const
{
    // No face (the selection's stay), a listed one, or the selection's own face although the list
    // lacks it; any other name must be listed.
    const QString art = TypedFace();
    const bool gewaehlt = LBArt->currentRow() >= 0 && LBArt->currentItem();
    return art.isEmpty() || gewaehlt || (!FOrgFace.isEmpty() && art.compare(FOrgFace, Qt::CaseInsensitive) == 0);
}

void TDlgRichEditFont::UpdateFacePreview()
{
    const QString art = TypedFace();
    const bool gewaehlt = LBArt->currentRow() >= 0 && LBArt->currentItem();
    BtnUebernehmen->SetEnabled(FaceAcceptable());
    // For a name that cannot be taken over, the preview keeps the last acceptable face while the
    // user goes on typing.
    if (!BtnUebernehmen->isEnabled())
        return;
    FPreviewFace = gewaehlt ? LBArt->currentItem()->text() : art;
    // Happens when the face is mixed or the field was emptied; the fallback serves the preview
    // only and is not written to the selection.
    if (FPreviewFace.isEmpty())
        FPreviewFace = QStringLiteral("Times New Roman");
    // Say which family draws a face that is not installed.
    EdtArt->setToolTip(gewaehlt ? QString() : FontSubstituteHint(art));
    PBVorschau->update();
}

void TDlgRichEditFont::UpdateSizePreview()
{
    // A blank field previews at 10 points; TakeOver tests the field itself, so this value does not
    // reach the selection.
    FPreviewSize = IIGrad->Text().trimmed().isEmpty() ? 10 : IIGrad->Value();
    PBVorschau->update();
}

void TDlgRichEditFont::PaintVorschau(QPainter& Canvas, const QRect& Rect)
{
    Canvas.setPen(Qt::black);
    Canvas.setBrush(Qt::white);
    // The outline is drawn on the right and bottom edge of the rectangle, so one pixel less keeps
    // it inside the box.
    Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
    TMyRichEdit* re = SharedRichEdit();
    // The editor comes from SharedRichEdit and not from this dialog, so text, attributes and
    // alignment are set anew for each paint.
    re->setPlainText(FText.isEmpty() ? FPreviewFace + u'\n' + VorschauMuster : FText);
    // SelAttributes works on the selection, so the whole text has to be selected before the
    // attributes are set.
    re->selectAll();
    TTextAttributes2* a = re->SelAttributes();
    a->SetName(FPreviewFace);
    a->SetSize(FPreviewSize);
    a->SetStyle(FPreviewStyle);
    re->Paragraph()->SetAlignment(paaCenter);
    const QRect innen = Rect.adjusted(3, 3, -3, -3);
    // QRect::right() is the last pixel inside, hence the 1 added for the far edges: a box 100
    // pixels wide has its inner right at 96 and passes 97.
    PaintRichText(&Canvas, re->FormatedText(), TRect(innen.left(), innen.top(), innen.right() + 1, innen.bottom() + 1),
                  rvaCenter, 0);
}
