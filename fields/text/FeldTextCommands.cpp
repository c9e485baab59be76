/*
 * Gives the plain text field its alignment commands, its pop-up entries and its conversion, all
 * entered into a field kind record by DescribeFeldTextCommands. The commands work on the current
 * field AktFeld, while the pop-up preparation gets its field passed in. Both go through the
 * field's TTextInfo, which knows two alignment models, told apart by NeueAusricht. A change runs
 * in a fixed order: compare, record undo, set, drop the laid-out characters, mark the layout as
 * modified.
 */
#include "fields/text/FeldTextCommands.h"

#include "document/fields/FieldKinds.h"
#include "fields/text/FeldText.h"
#include "fields/text/FeldVarText.h"
#include "foundation/settings/Zentral.h"
#include "text/effects/TextInfo.h"
#include "workspace/edit/EditStuff.h"

#include <QAction>

#include <array>

namespace {

// The alignment entries in the order left, centre, right, full; the separator below them.
const std::array<QString, 4> AlignItems = {QStringLiteral("MITxtLinks"), QStringLiteral("MITxtMitte"),
                                           QStringLiteral("MITxtRechts"), QStringLiteral("MITxtBlock")};
const QString AlignLine = QStringLiteral("MILine1");

// With Block set, Alignment is ignored and the text becomes fully justified.
void AlignText(int32_t Alignment, bool Block)
{
    auto* text = dynamic_cast<TFeldText*>(AktFeld);
    if (!text)
        return;
    TTextInfo* info = text->TextInfo();
    // A fully justified text counts as changed even if its horizontal alignment already equals the
    // wanted one; otherwise "left" could not end the justification.
    const bool aendern = Block ? info->AktJustification() != btjustFull
                               : info->AktAlignmentH() != StringAlignment(Alignment) ||
            (info->NeueAusricht() && info->Justification() == btjustFull);
    if (!aendern)
        return;
    // Comes after the comparison, so choosing the alignment already in force adds no undo step,
    // and before the setters, while the field still has its old state.
    AddUndo(usGeaendert, QStringLiteral(" - Text-Ausrichtung"), {text});
    if (Block)
        info->SetJustification(btjustFull);
    else
        info->SetHorzAlignment(Alignment);
    // BuildTextChars keeps characters that are already laid out, so without this the old alignment
    // would stay on screen.
    text->ResetTextChars();
    LayoutModified = true;
}

// The entry of the text's alignment: 0 left, 1 centre, 2 right, 3 full, -1 none.
int32_t AlignmentEntry(const TTextInfo& Info)
{
    // Without the newer model there is no full justification, and whatever is neither centre nor
    // far counts as left.
    if (!Info.NeueAusricht())
        return Info.AlignmentH() == StringAlignmentCenter ? 1 : Info.AlignmentH() == StringAlignmentFar ? 2 : 0;
    switch (Info.Justification()) {
    case btjustLeft: return 0;
    case btjustCenter: return 1;
    case btjustRight: return 2;
    case btjustFull: return 3;
    default: return -1;
    }
}

void PreparePopup(const TFieldPopupItem& Item, TFeldBasis* Feld)
{
    auto* text = dynamic_cast<TFeldText*>(Feld);
    if (!text)
        return;
    TTextInfo* info = text->TextInfo();
    const int32_t which = AlignmentEntry(*info);
    for (size_t i = 0; i < AlignItems.size(); ++i)
        if (QAction* a = Item(AlignItems[i])) {
            a->setCheckable(true);
            // The fourth entry, full justification, is offered only under the newer model. An
            // entry number of -1 matches no index and leaves all four unchecked.
            a->setVisible(i < 3 || info->NeueAusricht());
            a->setChecked(int32_t(i) == which);
        }
    if (QAction* linie = Item(AlignLine))
        linie->setVisible(true);
}

} // namespace

void DescribeFeldTextCommands(TFieldKind& Kind)
{
    Kind.Commands = {{AlignItems[0], [] { AlignText(StringAlignmentNear, false); }},
                     {AlignItems[1], [] { AlignText(StringAlignmentCenter, false); }},
                     {AlignItems[2], [] { AlignText(StringAlignmentFar, false); }},
                     {AlignItems[3], [] { AlignText(StringAlignmentNear, true); }}};
    Kind.PopupItems = {AlignItems.begin(), AlignItems.end()};
    Kind.PopupItems.push_back(AlignLine);
    Kind.PreparePopup = PreparePopup;
    Kind.Conversions = {{QStringLiteral("AcFeldTextZuVarText"), QStringLiteral("PUFeldTextZuVarText"),
                         [](TFeldBasis* Feld) -> TFeldBasis* {
                             auto* text = dynamic_cast<TFeldText*>(Feld);
                             // The new field is handed over as a raw pointer, so the caller owns
                             // it; a field of another type yields null.
                             return text ? TFeldVarText::ConvertFrom(text).release() : nullptr;
                         }}};
}
