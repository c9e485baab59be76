/*
 * Builds the button column of the field dialogs and works out where a window has to stand to touch
 * a corner of the screen. Two lambdas in the constructor create and wire the buttons: those with a
 * caption end in BtnClick, which commits typed input before an apply and hands the button's type
 * to OnBtnClick, while the corner ones go straight to MoveToCorner. The enabled state of
 * BtnUebernehmen doubles as the mark for unapplied changes: SetEnabled writes it and CanClose
 * reads it.
 */
#include "ui/properties/dialogs/DlgButtons.h"

#include "foundation/settings/Zentral.h"
#include "ui/controls/ExtDialog.h"
#include "ui/controls/buttons/CommandImages.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/NumInput.h"

#include <QGridLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

// A 400 × 300 window in a work area at (100, 0) of 1820 × 1040 gets 100 + 1820 - 400 = 1520 and 0
// + 1040 - 300 = 740 for the lower right corner.
QPoint DlgCornerPos(const QRect& WorkArea, QSize Size, TDlgCorner Corner)
{
    // The far edges are the work area's right and bottom: a work area that does not start at the
    // screen's origin (a panel at the left or top, a second screen) keeps the window inside it.
    const int32_t rechts = WorkArea.left() + WorkArea.width() - Size.width();
    const int32_t unten = WorkArea.top() + WorkArea.height() - Size.height();
    switch (Corner) {
    case dcTopLeft: return {WorkArea.left(), WorkArea.top()};
    case dcTopRight: return {rechts, WorkArea.top()};
    case dcBottomLeft: return {WorkArea.left(), unten};
    case dcBottomRight: break;
    }
    return {rechts, unten};
}

TFraDlgButtons::TFraDlgButtons(QWidget* Owner) : TCustomControlBase(Owner)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(4, 4, 4, 4);
    auto* ecken = new QGridLayout;
    const auto ecke = [&](const char* bild, int zeile, int sp, TDlgCorner corner) {
        auto* b = new TImgButton(this);
        const int32_t index = ThemeImageIndex(QString::fromLatin1(bild), 16);
        b->SetImages(false, ThemeImages(16), nullptr, index, index);
        // Indexed by the value of TDlgCorner, so the order must follow the enum: dcBottomLeft is 2
        // and picks "unten links".
        static const char* const namen[] = {"oben links", "oben rechts", "unten links", "unten rechts"};
        b->SetHint(QStringLiteral("Verschiebt das Fenster\nin die Ecke ") + QString::fromUtf8(namen[corner]));
        b->setFixedSize(22, 22);
        // The handler outlives the constructor, so it copies corner instead of referring to it.
        b->OnClick = [this, corner](TObject*) { MoveToCorner(corner); };
        ecken->addWidget(b, zeile, sp);
        return b;
    };
    BtnTopLeft = ecke("tagora-corner-top-left", 0, 0, dcTopLeft);
    BtnTopRight = ecke("tagora-corner-top-right", 0, 1, dcTopRight);
    BtnButtomLeft = ecke("tagora-corner-bottom-left", 1, 0, dcBottomLeft);
    BtnButtonRight = ecke("tagora-corner-bottom-right", 1, 1, dcBottomRight);
    spalte->addLayout(ecken);
    const auto knopf = [&](const QString& caption, TFraDlgBtnType type) {
        auto* b = new TImgButton(this);
        b->SetCaption(caption);
        if (caption.contains(u'\n')) {
            // A two-line caption carries its picture above it, so the bar stays as narrow as its words.
            b->SetLayout(blGlyphTop);
            // 44 is the floor: an optimal height of 38 gives 44, one of 52 gives 52.
            b->setMinimumHeight(std::max(44, b->CalcOptSize().height()));
        } else {
            b->setMinimumHeight(28);
        }
        b->OnClick = [this, type](TObject*) { BtnClick(type); };
        spalte->addWidget(b);
        return b;
    };
    BtnVorschau = knopf(QStringLiteral("Vorschau"), fdbPreview);
    BtnZuweisen = knopf(QStringLiteral("Zuweisen"), fdbOpenChange);
    BtnReset = knopf(QStringLiteral("Zurücksetzen"), fdbReset);
    spalte->addStretch(1);
    BtnUebernehmen = knopf(QStringLiteral("&Übernehmen und\nFenster schließen"), fdbCloseChange);
    // 6 and 7 are the VCL's mrYes and mrNo. These two buttons close through their modal result, so
    // TFeldDialog::BtnClick does nothing for them.
    BtnUebernehmen->SetModalResult(6);
    BtnUebernehmen->SetDefault(true);
    BtnVerwerfen = knopf(QStringLiteral("Verwerfen und\nFenster schließen"), fdbCancel);
    BtnVerwerfen->SetModalResult(7);
    BtnHilfe = knopf(QStringLiteral("Hilfe"), fdbHelp);

    DlgDoCancel = std::make_unique<TExtDialog>(this);
    DlgDoCancel->Title = QStringLiteral("Verwerfen?");
    DlgDoCancel->Info = {QStringLiteral("Möchten Sie die Änderungen wirklich verwerfen?")};
    DlgDoCancel->DialogType = mtConfirmation;
    DlgDoCancel->SetBtnSystem({mbYes, mbNo});
    DlgDoCancel->SetBtnDefault(2);
}

// Defined here because the header only forward-declares TExtDialog, and the unique_ptr needs the
// complete type to delete it.
TFraDlgButtons::~TFraDlgButtons() = default;

void TFraDlgButtons::SetEnabled(bool Enabled)
{
    BtnZuweisen->SetEnabled(Enabled);
    BtnReset->SetEnabled(Enabled);
    BtnUebernehmen->SetEnabled(Enabled);
    // DlgAutoUpdate is read at this moment only; a later change of it shows at the next call.
    BtnVorschau->SetEnabled(Enabled && !DlgAutoUpdate);
}

bool TFraDlgButtons::CanClose()
{
    if (!BtnUebernehmen->Enabled())
        return true;
    // Any answer other than mrYes keeps the dialog open.
    return DlgDoCancel->Execute() == mrYes;
}

void TFraDlgButtons::BtnClick(TFraDlgBtnType BtnType)
{
    // A value being typed is committed before it is applied.
    if (BtnType == fdbOpenChange || BtnType == fdbCloseChange)
        if (QWidget* aktiv = ActiveControlOf(this))
            CheckInputExit(aktiv);
    if (OnBtnClick)
        OnBtnClick(this, BtnType);
}

void TFraDlgButtons::MoveToCorner(TDlgCorner Corner)
{
    QWidget* fenster = window();
    const QScreen* s = fenster->screen();
    const QRect arbeit = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // move() places the frame, so the size must include title bar and border as well.
    fenster->move(DlgCornerPos(arbeit, fenster->frameGeometry().size(), Corner));
}
