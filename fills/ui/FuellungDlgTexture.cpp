// The fill dialog's bitmap page: a picture file tiled, optionally recoloured by hue, saturation and
// brightness, with its tile size, rotation, offsets and mirroring.
#include "fills/patterns/PatternTexture.h"
#include "fills/ui/FillUiHooks.h"
#include "fills/ui/FuellungDlg.h"
#include "fills/ui/FuellungDlgRows.h"
#include "foundation/settings/Basics.h"
#include "foundation/settings/Zentral.h"
#include "platform/gdiplus/Image.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorCtrls.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Lets the user load a picture, recolour it and set how it is tiled, with each control working
// directly on the dialog's working TPatternTexture. Most inputs are bound through TPageRows, while
// the colour sliders are wired by hand and mirror the three recolouring inputs. Two flags stop the
// controls from answering one another: FUpdating marks values that code writes into inputs,
// syncing those it writes into sliders. The loader and both reset buttons write the model back
// into the controls, so the model is always changed first and shown afterwards.
void TDlgFuellung::BuildTexturePage()
{
    auto rows = std::make_shared<TPageRows>(this);
    TMyTabSheet* page = AddPatternPage(ptTexturen, QStringLiteral("Bitmaps"), 202);
    auto* l = new QGridLayout(page);
    // Asks the dialog for the working pattern at every use, so that no handler keeps a pointer
    // from the time the page was built.
    const auto tx = [this] { return static_cast<TPatternTexture*>(WorkingPattern(ptTexturen)); };

    auto* org = new TKalGroupBox(page);
    org->SetCaption(QStringLiteral("Original Bitmap / Kachel:"));
    auto* og = new QGridLayout(org);
    auto* bild = new TPaintBox(org);
    bild->setMinimumSize(ScaleToDpi(120), ScaleToDpi(120));
    bild->OnPaint = [tx](QPainter& Canvas, const QRect& Rect) {
        // With no pattern or no bitmap the box stays empty.
        const TPatternTexture* t = tx();
        if (!t || !t->BmpTextureOrg())
            return;
        const QImage image = t->BmpTextureOrg()->ToQImage();
        if (image.isNull())
            return;
        // Fitted with its aspect ratio and centred.
        const QSize size = image.size().scaled(Rect.size(), Qt::KeepAspectRatio);
        // Half of the space left over goes before the picture: a 200 x 100 image in a 120 x 120
        // box becomes 120 x 60 and starts 30 pixels down.
        const QRect target(Rect.x() + (Rect.width() - size.width()) / 2, Rect.y() + (Rect.height() - size.height()) / 2,
                           size.width(), size.height());
        Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        Canvas.drawImage(target, image);
    };
    og->addWidget(bild, 0, 0, 1, 3);
    auto* breite = new QLabel(org);
    auto* hoehe = new QLabel(org);
    breite->setAccessibleName(QStringLiteral("Breite des Bitmaps"));
    hoehe->setAccessibleName(QStringLiteral("Höhe des Bitmaps"));
    og->addWidget(new QLabel(QStringLiteral("Breite:"), org), 1, 0);
    og->addWidget(breite, 1, 1);
    og->addWidget(new QLabel(QStringLiteral("px"), org), 1, 2);
    og->addWidget(new QLabel(QStringLiteral("Höhe:"), org), 2, 0);
    og->addWidget(hoehe, 2, 1);
    og->addWidget(new QLabel(QStringLiteral("px"), org), 2, 2);
    // Reads the size from the current bitmap and repaints the picture box; without a bitmap both
    // labels are blank. It has to be called after the pattern's bitmap changes, because nothing
    // here watches for that.
    const auto showSize = [tx, breite, hoehe, bild] {
        const TGPBitmap* b = tx()->BmpTextureOrg();
        breite->setText(b ? QString::number(b->GetWidth()) : QString());
        hoehe->setText(b ? QString::number(b->GetHeight()) : QString());
        bild->update();
    };
    auto* laden = new TImgButton(org);
    laden->SetCaption(QStringLiteral("Bitmap laden ..."));
    laden->OnClick = [this, tx, showSize](TObject*) {
        const QString file = FillAskPictureFile()(TextureFolder, QStringLiteral("Neues Bitmap auswählen:"));
        // An empty name means no file was chosen, and the pattern keeps its bitmap.
        if (file.isEmpty())
            return;
        // The file is set before showSize, which takes width and height from the pattern's bitmap.
        tx()->SetTextureFile(file);
        showSize();
        RepaintPreview();
    };
    og->addWidget(laden, 3, 0, 1, 3);
    l->addWidget(org, 0, 0, 2, 1);

    // Recolouring: three inputs, each with its slider; the sliders show the colour they make.
    TKalCheckPanel* faerben = rows->CheckPanel(page, QStringLiteral("Kachel einfärben:"),
                                               [tx] { return tx()->TextFaerben(); },
                                               [tx](bool v) { tx()->SetTextFaerben(v); });
    auto* fg = new QGridLayout(faerben);
    fg->setContentsMargins(8, 22, 8, 8);
    TIntInput* hue = rows->Int(faerben, QStringLiteral("Farbton:"), 0, 360, [tx] { return tx()->TextHue(); },
                               [tx](int32_t v) { tx()->SetTextHue(v); });
    TIntInput* sat = rows->Int(faerben, QStringLiteral("Sättigung:"), 0, 100, [tx] { return int32_t(tx()->TextSat()); },
                               [tx](int32_t v) { tx()->SetTextSat(uint8_t(v)); });
    // Brightness runs to 200, double the range of saturation, and still fits the uint8_t it is
    // stored in.
    TIntInput* bri = rows->Int(faerben, QStringLiteral("Helligkeit:"), 0, 200, [tx] { return int32_t(tx()->TextBri()); },
                               [tx](int32_t v) { tx()->SetTextBri(uint8_t(v)); });
    // The arrays here share one order: 0 hue, 1 saturation, 2 brightness. The same number reaches
    // fromSlider as which, so a change of order has to be made in all of them.
    std::array<TColorSlider*, 3> sliders{};
    const std::array<TColorSliderType, 3> types = {cstHue, cstSaturation, cstBrightness};
    const std::array<QString, 3> labels = {QStringLiteral("Farbton:"), QStringLiteral("Sättigung:"),
                                           QStringLiteral("Helligkeit:")};
    const std::array<TIntInput*, 3> inputs = {hue, sat, bri};
    for (size_t i = 0; i < 3; ++i) {
        sliders[i] = new TColorSlider(faerben);
        sliders[i]->SetSliderType(types[i]);
        sliders[i]->setAccessibleName(labels[i] + QStringLiteral(" Regler"));
        sliders[i]->setMinimumSize(ScaleToDpi(160), ScaleToDpi(20));
        fg->addWidget(new QLabel(labels[i], faerben), int(i), 0);
        fg->addWidget(inputs[i], int(i), 1);
        fg->addWidget(sliders[i], int(i), 2);
    }
    // Shared rather than a plain bool, because the lambdas below are copied into the handlers and
    // all copies must see the same flag.
    auto syncing = std::make_shared<bool>(false);
    // The sliders' colour uses a brightness of at most 100; the brightness slider keeps the full value.
    const auto showSliders = [tx, sliders, syncing] {
        *syncing = true;
        // A brightness of 150 enters the colour as 100, while TextBri itself stays 150.
        const ARGB c = HSVToARGB(tx()->TextHue(), tx()->TextSat(), uint8_t(std::min<int32_t>(tx()->TextBri(), 100)));
        for (TColorSlider* s : sliders)
            s->SetGPColor(c);
        // Follows the loop, because SetGPColor has just given this slider a colour whose
        // brightness is capped at 100; a stored 150 would otherwise be shown as 100.
        sliders[2]->SetValue(tx()->TextBri());
        *syncing = false;
    };
    // After runs once the typed value is stored, so showSliders already reads the new one.
    for (TIntInput* in : inputs)
        rows->After(in, showSliders);
    // Carries a slider's move into the model, from there into the inputs, then into all sliders
    // and the preview. It returns at once when the change came from showSliders or from a load,
    // which would otherwise write a value just read back into the model.
    const auto fromSlider = [this, tx, hue, sat, bri, showSliders, syncing](TColorControl* s, int32_t which) {
        if (*syncing || Updating())
            return;
        // Hue and saturation come from the slider's colour, but brightness from its Value, since
        // the colour cannot carry more than 100.
        if (which == 0)
            tx()->SetTextHue(s->Hue());
        else if (which == 1)
            tx()->SetTextSat(s->Saturation());
        else
            tx()->SetTextBri(uint8_t(s->Value()));
        // Marks the three SetValue calls as made by code, then puts the flag back as it was found.
        const bool was = FUpdating;
        FUpdating = true;
        hue->SetValue(tx()->TextHue());
        sat->SetValue(tx()->TextSat());
        bri->SetValue(tx()->TextBri());
        FUpdating = was;
        // The other two sliders show the same colour and have to follow the one that was moved.
        showSliders();
        RepaintPreview();
    };
    for (int32_t i = 0; i < 3; ++i)
        sliders[size_t(i)]->OnColorChanged = [fromSlider, i](TColorControl* s) { fromSlider(s, i); };
    auto* farbReset = new TImgButton(faerben);
    farbReset->SetCaption(QStringLiteral("Zurücksetzen"));
    farbReset->setAccessibleName(QStringLiteral("Einfärbung zurücksetzen"));
    fg->addWidget(farbReset, 3, 2, Qt::AlignRight);
    l->addWidget(faerben, 0, 1);

    auto* kachel = new TKalGroupBox(page);
    kachel->SetCaption(QStringLiteral("Füllmuster:"));
    auto* kg = new QGridLayout(kachel);
    // The model holds a factor and the input a percentage: 150 is stored as 1.5 and read back as
    // 150. Rounding keeps a float that falls just short of a whole percent from showing one too
    // low.
    rows->Row(kg, 0, QStringLiteral("Kachelgröße:"),
              rows->Int(kachel, QStringLiteral("Kachelgröße:"), 25, 300,
                        [tx] { return int32_t(std::lround(tx()->TileSize() * 100)); },
                        [tx](int32_t v) { tx()->SetTileSize(float(v) / 100); }),
              QStringLiteral("%"));
    // The input takes whole degrees, so a stored angle of 12.4 is shown as 12; the model keeps its
    // fraction until the input is changed.
    rows->Row(kg, 1, QStringLiteral("Drehung:"),
              rows->Int(kachel, QStringLiteral("Drehung:"), -180, 180,
                        [tx] { return int32_t(std::lround(tx()->Angle())); },
                        [tx](int32_t v) { tx()->SetAngle(float(v)); }),
              QStringLiteral("°"));
    // With a scale of 10, an entry of 12.5 mm is stored as 125.
    rows->Row(kg, 2, QStringLiteral("Horiz. Offset:"),
              rows->Float(kachel, QStringLiteral("Horiz. Offset:"), -200, 200, 10, [tx] { return tx()->OffsetX(); },
                          [tx](float v) { tx()->SetOffsetX(v); }),
              QStringLiteral("mm"));
    rows->Row(kg, 3, QStringLiteral("Vert. Offset:"),
              rows->Float(kachel, QStringLiteral("Vert. Offset:"), -200, 200, 10, [tx] { return tx()->OffsetY(); },
                          [tx](float v) { tx()->SetOffsetY(v); }),
              QStringLiteral("mm"));
    kg->addWidget(new QLabel(QStringLiteral("Spiegeln:"), kachel), 4, 0);
    kg->addWidget(rows->Check(kachel, QStringLiteral("horizontal"), [tx] { return tx()->TileFlipX(); },
                              [tx](bool v) { tx()->SetTileFlipX(v); }),
                  4, 1);
    kg->addWidget(rows->Check(kachel, QStringLiteral("vertikal"), [tx] { return tx()->TileFlipY(); },
                              [tx](bool v) { tx()->SetTileFlipY(v); }),
                  5, 1);
    auto* kachelReset = new TImgButton(kachel);
    kachelReset->SetCaption(QStringLiteral("Zurücksetzen"));
    kachelReset->setAccessibleName(QStringLiteral("Füllmuster zurücksetzen"));
    kg->addWidget(kachelReset, 6, 1, 1, 2, Qt::AlignRight);
    l->addWidget(kachel, 1, 1);
    l->setRowStretch(2, 1);
    l->setColumnStretch(1, 1);

    // Showing the model again in every control of the page, as loading does.
    const auto show = [this, rows, showSliders] {
        // The former value is restored rather than false, so that a call made during another
        // update does not end that update early.
        const bool was = FUpdating;
        FUpdating = true;
        rows->Load();
        FUpdating = was;
        // Needed beside Load because the sliders are not controls of rows. It may run after
        // FUpdating is restored, since syncing guards it.
        showSliders();
        RepaintPreview();
    };
    // Resets the three colour values but leaves the check panel's switch as it is, so recolouring
    // stays on or off.
    farbReset->OnClick = [tx, show](TObject*) {
        tx()->SetTextHue(180);
        tx()->SetTextSat(50);
        tx()->SetTextBri(100);
        show();
    };
    // Restores the values of this group: a factor of 1 shows as 100 %. The picture and its
    // recolouring are untouched.
    kachelReset->OnClick = [tx, show](TObject*) {
        tx()->SetTileSize(1);
        tx()->SetOffsetX(0);
        tx()->SetOffsetY(0);
        tx()->SetAngle(0);
        tx()->SetTileFlipX(false);
        tx()->SetTileFlipY(false);
        show();
    };
    // Load covers the bound inputs; the bitmap's size and the sliders are shown separately, as
    // rows does not know them.
    AddLoader(ptTexturen, -1, [rows, showSize, showSliders] {
        rows->Load();
        showSize();
        showSliders();
    });
}
