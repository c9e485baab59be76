/*
 * Edits a graphic-text field in place: SetInfos loads it into the controls, and their handlers
 * write new values straight back to it. Font, height and line spacing reset the field's characters
 * and report to the host at once, while typed text goes into the field immediately and leaves the
 * reset and the report to Timer1. FUpdating is raised while the code fills the controls, so that
 * the handlers take no notice of values that came from the field itself. A waiting timer run has
 * to end before another field is bound, which SetInfos sees to, and a host can force it with
 * FlushTyping.
 */
#include "ui/properties/frames/FraObjGrafikText.h"

#include "fields/graphictext/FeldGrafikText.h"
#include "fields/text/ui/FraTextFormatierung.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/VclTypes.h"
#include "text/effects/TextInfo.h"
#include "text/graphicfonts/GraphicFonts.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/edits/PromptEditing.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Both rectangles come from Rect: an entry 200 wide and 40 high at the origin gives a square of 36
// by 36 at 2,2 and a text area from x = 42 to 197. The picture is stretched to the square,
// whatever its own proportions.
void DrawGraphicFontItem(QPainter* Canvas, const QRect& Rect, const TGraphicFont* Font, bool Selected)
{
    const QPalette pal;
    Canvas->fillRect(Rect, pal.color(Selected ? QPalette::Highlight : QPalette::Base));
    const QRect square = QRect(Rect.left(), Rect.top(), Rect.height(), Rect.height()).adjusted(2, 2, -2, -2);
    const QRect text = QRect(QPoint(square.right() + 3, Rect.top()), Rect.bottomRight()).adjusted(2, 2, -2, -2);
    // The background is filled before this test, so an entry without a font still shows whether it
    // is selected.
    if (!Font)
        return;
    if (const TGFCharInfo* first = Font->GetFirstChar())
        if (const auto image = first->CharImage()) {
            TGPGraphics g(Canvas);
            g.DrawImage(image.get(), TGPRectF{float(square.x()), float(square.y()), float(square.width()),
                                              float(square.height())});
        }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    Canvas->setFont(font);
    Canvas->setPen(pal.color(Selected ? QPalette::HighlightedText : QPalette::Text));
    // The width is measured after setFont, so the name is shortened with the same font that draws
    // it.
    Canvas->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     Canvas->fontMetrics().elidedText(Font->Filename(), Qt::ElideRight, text.width()));
}

// The hook is created on the first call and handed out by reference, so it can be assigned at any
// time. An empty hook tests as false, and both button handlers ask for that before they call it.
TEditGraphicFontHook& EditGraphicFontHook()
{
    static TEditGraphicFontHook hook;
    return hook;
}

TFraObjGrafikText::TFraObjGrafikText(QWidget* Owner) : TCustomControlBase(Owner)
{
    setProperty("HelpContext", 41);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    MmText = new TPromptMemo(this);
    MmText->SetPrompt(QStringLiteral("Geben Sie hier den Text ein."));
    MmText->SetPromptFocused(true);
    MmText->SetAlignment(taCenter);
    MmText->setAccessibleName(QStringLiteral("Text"));
    haupt->addWidget(MmText, 1);

    auto* grid = new QGridLayout;
    auto* lbSchrift = new QLabel(QStringLiteral("Grafikschrift:"), this);
    grid->addWidget(lbSchrift, 0, 0);
    CBSchrift = new TDataComboBox(this);
    CBSchrift->SetStyle(csOwnerDrawFixed);
    CBSchrift->SetItemHeight(40);
    CBSchrift->setMinimumHeight(44);
    lbSchrift->setBuddy(CBSchrift);
    grid->addWidget(CBSchrift, 0, 1, 1, 2);
    auto* lbSize = new QLabel(QStringLiteral("Zeichenhöhe:"), this);
    grid->addWidget(lbSize, 1, 0);
    FIFontSize = new TFloatInput(this);
    FIFontSize->SetMin(5);
    FIFontSize->SetMax(100);
    FIFontSize->SetIncrement(1);
    FIFontSize->SetPrecision(1);
    lbSize->setBuddy(FIFontSize);
    grid->addWidget(FIFontSize, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("in mm"), this), 1, 2);
    auto* lbLine = new QLabel(QStringLiteral("Zeilenabstand:"), this);
    grid->addWidget(lbLine, 2, 0);
    FILineSpace = new TFloatInput(this);
    FILineSpace->SetMin(0);
    FILineSpace->SetMax(100);
    FILineSpace->SetIncrement(1);
    FILineSpace->SetPrecision(1);
    lbLine->setBuddy(FILineSpace);
    grid->addWidget(FILineSpace, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("in % der Zeichenhöhe"), this), 2, 2);
    grid->setColumnStretch(2, 1);
    haupt->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    BtnSchriftNew = new TImgButton(this);
    BtnSchriftNew->SetCaption(QStringLiteral("Neue Grafikschrift ..."));
    BtnSchriftEdit = new TImgButton(this);
    BtnSchriftEdit->SetCaption(QStringLiteral("Grafikschrift bearbeiten ..."));
    buttons->addWidget(BtnSchriftNew);
    buttons->addWidget(BtnSchriftEdit);
    buttons->addStretch(1);
    haupt->addLayout(buttons);

    // The timer stays off until the memo's text changes; it is not a running clock.
    Timer1 = new TTimer(this);
    Timer1->SetInterval(500);
    Timer1->SetEnabled(false);
    Timer1->SetOnTimer([this](TObject*) { TextTimer(); });

    // TRect excludes its right and bottom edge, while a QRect built from two corners includes
    // them, hence the minus 1: 0,0,200,40 becomes the corners 0,0 and 199,39.
    CBSchrift->OnDrawItem = [this](TObject*, int32_t index, const TRect& r, TOwnerDrawState state, QPainter* canvas) {
        DrawGraphicFontItem(canvas, QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)),
                            reinterpret_cast<const TGraphicFont*>(CBSchrift->Data(index)), state.testFlag(odSelected));
    };
    CBSchrift->OnSelect = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->SetGraphicFont(reinterpret_cast<TGraphicFont*>(CBSchrift->SelectedData()));
        FFeld->ResetTextChars();
        Report();
    };
    MmText->OnChange = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        // Switching the timer off and on again starts the 500 ms afresh, so quick typing ends in
        // one layout and one report instead of one for each letter.
        Timer1->SetEnabled(false);
        FFeld->SetText(MmText->Text());
        FTimerFeld = FFeld;
        Timer1->SetEnabled(true);
    };
    FIFontSize->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        // The box shows millimetres, the field holds ten times that: 12.5 becomes 125. SetInfos
        // divides by 10 again, so the two must change together.
        FFeld->SetFontSize(float(FIFontSize->Value() * 10));
        FFeld->ResetTextChars();
        Report();
    };
    FILineSpace->OnChangeValue = [this](TObject*) {
        if (FUpdating || !FFeld)
            return;
        // A percentage of the character height, passed on as it stands, without the factor 10 of
        // the font size.
        FFeld->SetLineSpace(float(FILineSpace->Value()));
        FFeld->ResetTextChars();
        Report();
    };
    // Tells the host that something is being typed into a number box. The field is left alone
    // here; its value arrives through OnChangeValue.
    auto input = [this](TObject*) {
        if (OnInputChanged)
            OnInputChanged(this);
    };
    FIFontSize->OnChangeText = input;
    FILineSpace->OnChangeText = input;
    BtnSchriftNew->OnClick = [this](TObject*) { BtnSchriftNewClick(); };
    BtnSchriftEdit->OnClick = [this](TObject*) { BtnSchriftEditClick(); };
    FillFonts();
}

TFraObjGrafikText::~TFraObjGrafikText() = default;

// The entries carry the pool's font pointers as their data, so the list has to be filled again
// when the pool changes. The old state of FUpdating is put back instead of plain false, which lets
// the method run inside another update as well.
void TFraObjGrafikText::FillFonts()
{
    const bool updating = FUpdating;
    FUpdating = true;
    CBSchrift->clear();
    TGraphicsFontsPool& pool = GraphicFontsPool();
    for (int32_t i = 0; i < pool.Count(); ++i)
        CBSchrift->AddData(pool.Font(i)->Filename(), reinterpret_cast<intptr_t>(pool.Font(i)));
    if (FFeld)
        CBSchrift->SelectByData(reinterpret_cast<intptr_t>(FFeld->GraphicFont()));
    FUpdating = updating;
}

// Feld is used without a test and must not be null; TextFormatierung may be.
void TFraObjGrafikText::SetInfos(TFeldGrafikText* Feld, TFraTextFormatierung* TextFormatierung)
{
    // A report still waiting belongs to the field that was typed into.
    if (Timer1->Enabled())
        TextTimer();
    FFraTextFormatierung = TextFormatierung;
    FFeld = Feld;
    // FFeld is already the new field, so without the flag the memo's change handler would write
    // the text back and start the timer.
    FUpdating = true;
    MmText->SetText(Feld->Text());
    FUpdating = false;
    FillFonts();
    FUpdating = true;
    FIFontSize->SetValue(double(Feld->FontSize()) / 10);
    FILineSpace->SetValue(Feld->LineSpace());
    UpdateAlignment();
    FUpdating = false;
}

void TFraObjGrafikText::UpdateAlignment()
{
    if (FFeld)
        MmText->SetAlignment(FFeld->TextInfo()->AktHorzAlignment());
}

// The text itself is already in the field; what gets caught up is the reset of its characters and
// the report. With no run waiting the call does nothing.
void TFraObjGrafikText::FlushTyping()
{
    if (Timer1->Enabled())
        TextTimer();
}

// Reached from the timer, from SetInfos and from FlushTyping. The timer is stopped and FTimerFeld
// cleared before the work starts, so one burst of typing is handled once.
void TFraObjGrafikText::TextTimer()
{
    Timer1->SetEnabled(false);
    TFeldGrafikText* feld = FTimerFeld ? FTimerFeld : FFeld;
    FTimerFeld = nullptr;
    if (!feld)
        return;
    feld->ResetTextChars();
    // The formatting frame shows the bound field, so the text of another field must not reach it.
    // SetInfos calls this before it swaps FFeld, when the two still agree.
    if (FFraTextFormatierung && feld == FFeld)
        FFraTextFormatierung->UpdateTextRichtungen(feld->Text());
    Report();
}

void TFraObjGrafikText::Report()
{
    if (OnGrafikTextChanged)
        OnGrafikTextChanged(this);
}

// The font is changed in place through its pointer, so the field and the list entry go on pointing
// to the same object. The characters are reset just when the hook returns true.
void TFraObjGrafikText::BtnSchriftEditClick()
{
    if (!FFeld || !FFeld->GraphicFont() || !EditGraphicFontHook())
        return;
    if (EditGraphicFontHook()(FFeld->GraphicFont(), false)) {
        FFeld->ResetTextChars();
        Report();
    }
}

// The new font belongs to this method until the hook returns true, and a cancelled dialog destroys
// it. After that the pool takes it over, and the field gets the pointer the pool returns.
void TFraObjGrafikText::BtnSchriftNewClick()
{
    if (!FFeld || !EditGraphicFontHook())
        return;
    auto font = std::make_unique<TGraphicFont>();
    if (!EditGraphicFontHook()(font.get(), true))
        return;
    TGraphicFont* neu = GraphicFontsPool().AddNewFont(std::move(font));
    FFeld->SetGraphicFont(neu);
    // Comes after SetGraphicFont, because FillFonts selects whatever font the field holds at that
    // moment.
    FillFonts();
    FFeld->ResetTextChars();
    Report();
}
