/*
 * Provides two colour pickers and a pair of HSV conversions. A colour box paints one colour with
 * its opacity; its button passes copies of both to OnBtnClick and takes them over when the handler
 * reports a change. The gradient chooser joins two such boxes with an owner-drawn list of fill
 * kinds. It keeps its own copies of colours, alphas and kind, and those fields, not the boxes,
 * feed the list's painting, the stream and the info records. Its setters notify through one gate,
 * FDoNotify, which bulk loads close while they work.
 */
#include "ui/controls/panels/ColorStuff.h"

#include "drawing/gdiplus/GdiPlusGlobals.h"
#include "drawing/gdiplus/Makers.h"
#include "foundation/settings/Basics.h"
#include "foundation/stream/ValueStream.h"
#include "foundation/styles/ColorNames.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/PercentText.h"
#include "ui/controls/DataComboBox.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <array>

// HSVToRGBFloat yields fractions of one; each is scaled by 255, rounded and clamped before it is
// narrowed to a byte, so a result slightly above 1 gives 255 instead of wrapping to 0. A fraction
// of 0.5 becomes 127.5 and then 128.
ARGB HSVToARGB(int32_t Hue, uint8_t Saturation, uint8_t Value)
{
    float r = 0, g = 0, b = 0;
    HSVToRGBFloat(Hue, Saturation, Value, r, g, b);
    auto channel = [](float C) { return uint8_t(std::clamp<int64_t>(Round(255.0 * double(C)), 0, 255)); };
    return MakeColor(255, channel(r), channel(g), channel(b));
}

void ColorToHSV(ARGB Color, int32_t& Hue, uint8_t& Saturation, uint8_t& Value)
{
    RGBToHSV(uint8_t(Color >> 16), uint8_t(Color >> 8), uint8_t(Color), Hue, Saturation, Value);
}

// ---------------------------------------------------------------- TKalColorBox

namespace {
// The 8 x 8 tile behind a transparent colour: white with light and dark grey dots.
const QImage& TransparentTile()
{
    static const QImage tile = [] {
        static const char* rows[8] = {"WWWLWWWW", "WWWWWWWW", "WWDWWWLW", "WDWWWDWW",
                                      "WWWDWWWW", "WWLWWWWW", "LWWWWLWW", "WWWWDWWD"};
        QImage image(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixel(x, y, rows[y][x] == 'W' ? 0xFFFFFFFF : rows[y][x] == 'D' ? 0xFF808080 : 0xFFC0C0C0);
        return image;
    }();
    return tile;
}
} // namespace

TKalColorBox::TKalColorBox(QWidget* AOwner) : TCustomKalPanel(AOwner), FButton(new TImgSpeedBtn(this))
{
    SetBevelOuter(bvRaised);
    SetBevelInner(bvLowered);
    SetBorderWidth(1);
    resize(width(), 30);
    FButton->setGeometry(width() - 30, 0, 30, 30);
    FButton->SetDefaultSize(dsImages22);
    FButton->SetDefaultImages(true);
    FButton->SetEnabledIndex(bkColor - 1);
    FButton->OnClick = [this](TObject*) { BtnClick(); };
}

void TKalColorBox::ApplyInnerColor(TColor Value)
{
    if (FInnerColor != Value) {
        FInnerColor = Value;
        update();
    }
}

void TKalColorBox::ApplyInnerAlpha(uint8_t Value)
{
    if (FInnerAlpha != Value) {
        FInnerAlpha = Value;
        update();
    }
}

void TKalColorBox::ApplyNewStyle(bool Value)
{
    if (FNewStyle == Value)
        return;
    // Stored before resize, because resizeEvent derives the wanted height from FNewStyle and would
    // otherwise put the old one back.
    FNewStyle = Value;
    const int32_t s = Value ? 30 : 25;
    FButton->SetDefaultSize(Value ? dsImages22 : dsImages18);
    FButton->setGeometry(width() - s, 0, s, s);
    resize(width(), s);
}

// clNone maps to 0, and so does black at alpha 0: passed back through SetGPColor, that pair reads
// as no colour with alpha 255.
ARGB TKalColorBox::GetGPColor() const
{
    return FInnerColor == clNone ? 0 : RGBToARGB(FInnerAlpha, FInnerColor & 0xFFFFFF);
}

void TKalColorBox::SetGPColor(ARGB Value)
{
    if (Value == 0) {
        FInnerColor = clNone;
        FInnerAlpha = 255;
    } else {
        FInnerAlpha = uint8_t(Value >> 24);
        FInnerColor = ARGBToColor(Value);
    }
    update();
}

void TKalColorBox::SetEnabled(bool Value)
{
    if (Value == Enabled())
        return;
    TCustomKalPanel::SetEnabled(Value);
    FButton->setEnabled(Value);
    update();
}

void TKalColorBox::BtnClick()
{
    if (!OnBtnClick)
        return;
    // The handler edits copies; whatever it writes is dropped unless it sets changed.
    uint32_t color = FInnerColor;
    uint8_t alpha = FInnerAlpha;
    bool changed = false;
    OnBtnClick(this, color, alpha, changed);
    if (!changed)
        return;
    // Both parts are in place before OnChanged runs, so its handler reads a matching colour and
    // opacity. OnChanged follows the flag, even when the values equal the old ones.
    ApplyInnerAlpha(alpha);
    ApplyInnerColor(color);
    if (OnChanged)
        OnChanged(this);
}

void TKalColorBox::resizeEvent(QResizeEvent* Event)
{
    TCustomKalPanel::resizeEvent(Event);
    const int32_t s = FNewStyle ? 30 : 25;
    // The box snaps to its style's height where its limits allow it. The nested event then finds
    // height() equal to s, which ends the recursion. With a maximum height of 20 the new style's
    // 30 is out of reach, so a box 20 high stays so and its button becomes 20 by 20.
    if (height() != s && minimumHeight() <= s && maximumHeight() >= s)
        resize(width(), s);
    // A box held lower than its button gets a button as high as the box.
    const int32_t b = std::min(s, height());
    FButton->setGeometry(width() - b, 0, b, b);
}

QSize TKalColorBox::sizeHint() const
{
    const int32_t s = FNewStyle ? 30 : 25;
    return {std::max(minimumSizeHint().width(), fontMetrics().horizontalAdvance(QStringLiteral("Transparent")) + s + 12),
            s};
}

QSize TKalColorBox::minimumSizeHint() const
{
    const int32_t s = FNewStyle ? 30 : 25;
    return {2 * s, s};
}

QString TKalColorBox::ShownText() const
{
    if (FInnerColor == clTransparentColor)
        return QStringLiteral("Transparent");
    // Integer division rounds down: alpha 128 gives 12800 / 255 = 50, and 254 gives 99, so a
    // colour that is not fully opaque does not read as 100%.
    if (FInnerColor != clNone && FInnerAlpha < 255)
        return PercentText(FInnerAlpha * 100 / 255);
    return QString();
}

namespace {
// How a colour shows on a control that is switched off: its grey, taken most of the way to the
// button face, so that no colour and no dark ink stays.
TColor SwitchedOff(TColor Color)
{
    const QColor c = QColorOf(Color);
    const QColor face = QColorOf(clBtnFace);
    const int grey = qGray(c.rgb());
    // Two parts grey to three parts face: with a face channel of 240, black becomes 720 / 5 = 144
    // and white 1230 / 5 = 246, so the darkest result is still a mid grey.
    const auto mix = [grey](int Face) { return (2 * grey + 3 * Face) / 5; };
    return TColor(mix(face.red())) | TColor(mix(face.green())) << 8 | TColor(mix(face.blue())) << 16;
}
} // namespace

void TKalColorBox::Paint(QPainter& Canvas)
{
    // The frame stops where the button starts. Each Frame3D call draws one ring and shrinks r by
    // its width, so outer bevel, border and inner bevel must run in this order.
    TRect r(0, 0, width() - FButton->width(), height());
    auto bevel = [&](TPanelBevel B) {
        if (B == bvNone)
            return;
        const bool lowered = B == bvLowered;
        Frame3D(Canvas, r, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow,
                BevelWidth());
    };
    bevel(BevelOuter());
    Frame3D(Canvas, r, Color(), Color(), BorderWidth());
    bevel(BevelInner());
    r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    const QRect area = r.ToQRect();
    if (FInnerColor == clTransparentColor) {
        Canvas.fillRect(area, QBrush(TransparentTile()));
        if (!Enabled()) {
            QColor veil = QColorOf(clBtnFace);
            veil.setAlpha(160);
            Canvas.fillRect(area, veil);
        }
        QFont font(QStringLiteral("Arial Narrow"));
        // Points to pixels at 96 per inch: 8 becomes 768 / 72 = 10. The floor of 1 matters because
        // QFont rejects a pixel size of zero.
        font.setPixelSize(qMax(1, ScaleToDpi(8) * 96 / 72));
        Canvas.setFont(font);
        Canvas.setPen(Enabled() ? QColor(Qt::black) : QColorOf(clGrayText));
        Canvas.drawText(area, Qt::AlignCenter | Qt::TextSingleLine,
                        Canvas.fontMetrics().elidedText(ShownText(), Qt::ElideRight, area.width()));
        return;
    }
    // clNone is a marker, not a colour to mix, so it skips the greying.
    const TColor shown = FInnerColor == clNone || Enabled() ? FInnerColor : SwitchedOff(FInnerColor);
    Canvas.fillRect(area, QColorOf(shown));
    if (FInnerColor == clNone) {
        const QRect cross = area.adjusted(2, 2, -2, -2);
        Canvas.setPen(QPen(QColorOf(clBtnFace), 2));
        // QRect's right and bottom corners lie on the last pixel; the added ones move the ends to
        // the outer edge, so both diagonals cross in the middle.
        Canvas.drawLine(cross.topLeft(), cross.bottomRight() + QPoint(1, 1));
        Canvas.drawLine(cross.bottomLeft() + QPoint(0, 1), cross.topRight() + QPoint(1, 0));
    } else if (FInnerAlpha < 255) {
        const bool light = ColorGrayLevel(shown) >= 128;
        const TColor text = Enabled() ? (light ? clBlack : clWhite) : clGrayText;
        QFont font = this->font();
        // pointSizeF is negative for a font sized in pixels; such a font is used as it is.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(ScaleToDpi(qRound(font.pointSizeF())));
        Canvas.setFont(font);
        Canvas.setPen(QColorOf(text));
        Canvas.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, ShownText());
    }
}

// ---------------------------------------------------------------- TColorBlend

namespace {
// The gradient kinds in the order the list shows them.
constexpr std::array<TBlendFillType, BlendFillTypeCount> KindOrder = {
    bfColor1,   bfColor2,  bfVert,      bfVertR,     bfVertM,   bfHorz,     bfHorzR,    bfHorzM,
    bfToOuter,  bfToInner, bfDiagForew, bfDiagBackw, bfSquareM, bfSquareTL, bfSquareTR, bfSquareBL,
    bfSquareBR, bfRectM,   bfRectTL,    bfRectTR,    bfRectBL,  bfRectBR,   bfCircular, bfElliptic,
    bfRounded,  bfOval,    bfConic,     bfDiagTL,    bfDiagTR,  bfDiagBL,   bfDiagBR,
};
} // namespace

TColorBlend::TColorBlend(QWidget* AOwner)
    : TCustomKalPanel(AOwner), FColorBox1(new TKalColorBox(this)), FColorBox2(new TKalColorBox(this)),
      FComboBox(new TDataComboBox(this))
{
    // With 75-pixel boxes in 241 pixels, the first box spans 4 to 79, the list 83 to 158 and the
    // second box 162 to 237, leaving gaps of 4.
    resize(241, 34);
    FColorBox1->setGeometry(4, 2, FBtnWidths, 30);
    FColorBox1->SetInnerColor(FColor1);
    FColorBox2->setGeometry(width() - FBtnWidths - 4, 2, FBtnWidths, 30);
    FColorBox2->SetInnerColor(FColor2);
    FComboBox->setGeometry(FBtnWidths + 8, 2, width() - 2 * FBtnWidths - 16, 30);
    FComboBox->SetItemHeight(24);
    FComboBox->SetStyle(csOwnerDrawFixed);
    // Each row carries its kind as data, so the shown order is free to differ from the enum's
    // values.
    for (TBlendFillType kind : KindOrder)
        FComboBox->AddData(BlendFillNames[kind], intptr_t(kind));
    // Row 0 is bfColor1, the initial FBlendFill; the two must agree, or the list would show a kind
    // that is not in force.
    FComboBox->SetItemIndex(0);
    FComboBox->OnClick = [this](TObject*) {
        const auto kind = TBlendFillType(FComboBox->SelectedValue());
        if (FComboBox->ItemIndex() >= 0 && kind != FBlendFill) {
            FBlendFill = kind;
            Changed();
        }
    };
    FComboBox->SetOwnSwitchedOffLook(true);
    FComboBox->OnDrawItem = [this](TObject*, int32_t Index, const TRect& Rect, TOwnerDrawState State,
                                   QPainter* Canvas) {
        DrawKind(Canvas, Index, Rect, State.testFlag(odFocused) || State.testFlag(odSelected));
    };
    FColorBox1->OnBtnClick = [this](TObject*, uint32_t& C, uint8_t& A, bool& Ch) { BoxClick(1, C, A, Ch); };
    FColorBox2->OnBtnClick = [this](TObject*, uint32_t& C, uint8_t& A, bool& Ch) { BoxClick(2, C, A, Ch); };
    // Opened last, so nothing set up above reaches OnChange.
    FDoNotify = true;
}

// These three are switched by SetEnabled directly; the cascade must not mark them as well.
bool TColorBlend::CascadeSkips(const QWidget* Child) const
{
    return Child == FColorBox1 || Child == FColorBox2 || Child == FComboBox;
}

void TColorBlend::Changed()
{
    if (FDoNotify && OnChange)
        OnChange(this);
}

// The box's setter raises no event, so no loop arises; the list is repainted because its rows are
// drawn with the colours.
void TColorBlend::SetColor1(TColor Value)
{
    if (FColor1 == Value)
        return;
    FColor1 = Value;
    FColorBox1->SetInnerColor(Value);
    FComboBox->update();
    Changed();
}

void TColorBlend::SetColor2(TColor Value)
{
    if (FColor2 == Value)
        return;
    FColor2 = Value;
    FColorBox2->SetInnerColor(Value);
    FComboBox->update();
    Changed();
}

void TColorBlend::SetAlpha1(uint8_t Value)
{
    if (FAlpha1 == Value)
        return;
    FAlpha1 = Value;
    FColorBox1->SetInnerAlpha(Value);
    FComboBox->update();
    Changed();
}

void TColorBlend::SetAlpha2(uint8_t Value)
{
    if (FAlpha2 == Value)
        return;
    FAlpha2 = Value;
    FColorBox2->SetInnerAlpha(Value);
    FComboBox->update();
    Changed();
}

void TColorBlend::SetBlendFill(TBlendFillType Value)
{
    if (FBlendFill == Value)
        return;
    FBlendFill = Value;
    // FBlendFill is already set, so a click raised by this selection would find the same kind and
    // not notify a second time.
    FComboBox->SelectByValue(int32_t(Value));
    FComboBox->update();
    Changed();
}

void TColorBlend::SetBtnWidths(int32_t Value)
{
    if (FBtnWidths == Value)
        return;
    FBtnWidths = Value;
    // Arrange reads the boxes' real width, not FBtnWidths, so they are resized first.
    FColorBox1->resize(Value, FColorBox1->height());
    FColorBox2->resize(Value, FColorBox2->height());
    Arrange();
}

void TColorBlend::SetNewStyle(bool Value)
{
    if (FNewStyle == Value)
        return;
    FNewStyle = Value;
    for (TKalColorBox* box : {FColorBox1, FColorBox2}) {
        // Box heights change first, since Arrange takes the panel's height from them: 30 + 4 = 34
        // for the new style, 25 + 4 = 29 for the other.
        box->SetNewStyle(Value);
        box->move(box->x(), Value ? 2 : 4);
    }
    Arrange();
}

void TColorBlend::SetEnabled(bool Value)
{
    if (Value == Enabled())
        return;
    TCustomKalPanel::SetEnabled(Value);
    FColorBox1->SetEnabled(Value);
    FColorBox2->SetEnabled(Value);
    FComboBox->setEnabled(Value);
}

void TColorBlend::Arrange()
{
    // Called again from resizeEvent; the second resize asks for the height already held, so it
    // ends there.
    resize(width(), FColorBox1->height() + 4);
    FColorBox2->move(width() - FColorBox1->width() - 4, FColorBox2->y());
    FComboBox->setGeometry(FColorBox1->width() + 8, FComboBox->y(), width() - 2 * FColorBox1->width() - 16,
                           FComboBox->height());
}

void TColorBlend::resizeEvent(QResizeEvent* Event)
{
    TCustomKalPanel::resizeEvent(Event);
    Arrange();
}

// Runs inside the box's BtnClick, with references to its copies. The box takes over Color and
// Alpha only after this returns, so while OnChange runs, Color1() and Color2() are current but the
// clicked box still holds its old colour.
void TColorBlend::BoxClick(int32_t Box, uint32_t& Color, uint8_t& Alpha, bool& Changed)
{
    const TKCBBtnClick& handler = Box == 1 ? OnColorBox1Click : OnColorBox2Click;
    if (!handler)
        return;
    handler(this, Color, Alpha, Changed);
    if (!Changed)
        return;
    (Box == 1 ? FAlpha1 : FAlpha2) = Alpha;
    (Box == 1 ? FColor1 : FColor2) = Color;
    FComboBox->update();
    this->Changed();
}

void TColorBlend::GetBlendInfo(TBlendInfo* BlendInfo) const
{
    BlendInfo->SetColor1(RGBToARGB(FAlpha1, FColor1));
    BlendInfo->SetColor2(RGBToARGB(FAlpha2, FColor2));
    BlendInfo->SetFill(FBlendFill);
}

// The guard reopens FDoNotify when the inner block ends, on an exception too, so the closing
// Changed() gets through. It fires even when no value differed.
void TColorBlend::SetBlendInfo(const TBlendInfo* BlendInfo)
{
    {
        FDoNotify = false;
        const auto done = qScopeGuard([this] { FDoNotify = true; });
        SetColor1(ARGBToColor(BlendInfo->Color1()));
        SetAlpha1(uint8_t(BlendInfo->Color1() >> 24));
        SetColor2(ARGBToColor(BlendInfo->Color2()));
        SetAlpha2(uint8_t(BlendInfo->Color2() >> 24));
        SetBlendFill(BlendInfo->Fill());
    }
    Changed();
}

void TColorBlend::GetColorInfo(TColorInfo& ColorInfo) const
{
    ColorInfo.ciColor1 = FColor1;
    ColorInfo.ciAlpha1 = FAlpha1;
    ColorInfo.ciColor2 = FColor2;
    ColorInfo.ciAlpha2 = FAlpha2;
    ColorInfo.ciFill = FBlendFill;
    ColorInfo.ciUsed = Enabled();
}

void TColorBlend::SetColorInfo(const TColorInfo& ColorInfo)
{
    {
        FDoNotify = false;
        const auto done = qScopeGuard([this] { FDoNotify = true; });
        SetColor1(ColorInfo.ciColor1);
        SetAlpha1(ColorInfo.ciAlpha1);
        SetColor2(ColorInfo.ciColor2);
        SetAlpha2(ColorInfo.ciAlpha2);
        SetBlendFill(ColorInfo.ciFill);
        SetEnabled(ColorInfo.ciUsed);
    }
    Changed();
}

void TColorBlend::Read(TReader* Reader)
{
    {
        FDoNotify = false;
        const auto done = qScopeGuard([this] { FDoNotify = true; });
        // Reads must follow Write's order exactly: the fields carry no tags, so a swapped pair
        // would be taken as each other's values.
        SetBlendFill(BlendFillFromOrdinal(Reader->ReadInteger()));
        SetColor1(TColor(Reader->ReadInteger()));
        SetColor2(TColor(Reader->ReadInteger()));
        SetAlpha1(uint8_t(Reader->ReadInteger()));
        SetAlpha2(uint8_t(Reader->ReadInteger()));
        SetEnabled(Reader->ReadBoolean());
    }
    Changed();
}

void TColorBlend::Write(TWriter* Writer) const
{
    Writer->WriteInteger(int32_t(FBlendFill));
    Writer->WriteInteger(int32_t(FColor1));
    Writer->WriteInteger(int32_t(FColor2));
    Writer->WriteInteger(int32_t(FAlpha1));
    Writer->WriteInteger(int32_t(FAlpha2));
    Writer->WriteBoolean(Enabled());
}

void TColorBlend::DrawKind(QPainter* Canvas, int32_t Index, const TRect& Rect, bool Focused)
{
    if (Index < 0 || Index >= FComboBox->count())
        return;
    const TGPRectF r(float(Rect.Left), float(Rect.Top), float(Rect.Width()), float(Rect.Height()));
    {
        // The block ends the life of this wrapper before the caption is drawn on the same painter.
        TGPGraphics graphics(Canvas);
        if (FAlpha1 < 255 || FAlpha2 < 255)
            graphics.FillRectangle(SharedCheckerBrush(), r);
        const bool on = Enabled() && FComboBox->isEnabled();
        // Each row uses its own kind with the current colours, so the open list previews the
        // gradients.
        GPBlendFillRect(&graphics, r, RGBToARGB(FAlpha1, on ? FColor1 : SwitchedOff(FColor1)),
                        RGBToARGB(FAlpha2, on ? FColor2 : SwitchedOff(FColor2)),
                        TBlendFillType(FComboBox->GetValues(Index)), false, 0.75f, 0.75f);
    }
    QFont font = FComboBox->font();
    const QRect text = Rect.ToQRect();
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    const QString caption = FComboBox->itemText(Index);
    if (!Enabled() || !FComboBox->isEnabled()) {
        // Switched off: the caption grey, without its weight and halo, dark enough to read on the
        // greyed gradient (the grey Qt gives black ink in a disabled picture).
        Canvas->setFont(font);
        Canvas->setPen(QColor(96, 96, 96));
        Canvas->drawText(text, flags, caption);
        return;
    }
    font.setBold(true);
    Canvas->setFont(font);
    Canvas->setPen(Qt::white);
    // Four white copies, one pixel off in each direction, form an outline that keeps the caption
    // readable on dark gradients; the coloured one goes on top.
    for (const QPoint shift : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
        Canvas->drawText(text.translated(shift), flags, caption);
    Canvas->setPen(Focused ? Qt::red : Qt::black);
    Canvas->drawText(text, flags, caption);
}
