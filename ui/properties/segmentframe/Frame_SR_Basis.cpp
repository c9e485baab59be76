/*
 * Editor for the picture of one segment: its source, its rotation and its mirroring, with a
 * preview on each source page. Edits are written at once into the object Infos() returns, and
 * Changed then notifies the owner. FillControls runs the other way, from the object to the
 * controls, with FUpdate set so that the handlers ignore what it triggers. Apply and Cancel
 * therefore only settle what becomes of the old state. While Infos() is null the handlers do
 * nothing and the previews find nothing to draw.
 */
#include "ui/properties/segmentframe/Frame_SR_Basis.h"

#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/buttons/MyTabCtrls.h"
#include "ui/controls/dialogs/DialogRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

TFraSRBasis::TFraSRBasis(QWidget* AOwner) : QWidget(AOwner)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);
    FBody = new QVBoxLayout(this);

    // Widgets get a Qt parent on creation, which deletes them later, so no destructor code is
    // needed for them.
    PCQuelle = new TMyPageControl(this);
    PCQuelle->setObjectName(QStringLiteral("PCQuelle"));
    TSBitmap = new TMyTabSheet(PCQuelle);
    TSBitmap->SetCaption(QStringLiteral("Bitmap (links)"));
    auto* bitmapPage = new QGridLayout(TSBitmap);
    Label2 = new QLabel(QStringLiteral("Ausschnitt:"), TSBitmap);
    CBBmpSource = new TDataComboBox(TSBitmap);
    CBBmpSource->setObjectName(QStringLiteral("CBBmpSource"));
    CBBmpSource->SetStyle(csOwnerDrawFixed);
    // Rows are painted by OnDrawItem below; of a row 18 pixels high, its margins of 2 leave 14 for
    // the text.
    CBBmpSource->SetItemHeight(18);
    BPBitmap = new TPaintBox(TSBitmap);
    BPBitmap->setObjectName(QStringLiteral("BPBitmap"));
    BPBitmap->setFixedSize(118, 118);
    BPBitmap->setAccessibleName(QStringLiteral("Vorschau des Ausschnitts"));
    MarkPreview(BPBitmap);
    bitmapPage->addWidget(Label2, 0, 0);
    bitmapPage->addWidget(CBBmpSource, 1, 0);
    // The preview spans three rows and the empty third row takes the spare height, which keeps
    // label and list together at the top.
    bitmapPage->addWidget(BPBitmap, 0, 1, 3, 1);
    bitmapPage->setRowStretch(2, 1);

    TSMetafile = new TMyTabSheet(PCQuelle);
    TSMetafile->SetCaption(QStringLiteral("Grafik"));
    auto* metaPage = new QGridLayout(TSMetafile);
    BtnMetafileEdit = new TImgSpeedBtn(TSMetafile);
    BtnMetafileEdit->SetDefaultImages(true);
    BtnMetafileEdit->SetEnabledIndex(55);
    BtnMetafileEdit->setAccessibleName(QStringLiteral("Grafik bearbeiten"));
    BtnMetafileDel = new TImgSpeedBtn(TSMetafile);
    BtnMetafileDel->SetDefaultImages(true);
    BtnMetafileDel->SetEnabledIndex(56);
    BtnMetafileDel->setAccessibleName(QStringLiteral("Grafik entfernen"));
    // A segment's own graphic can be chosen as its source but not yet edited.
    for (TImgSpeedBtn* b : {BtnMetafileEdit, BtnMetafileDel}) {
        b->setFixedSize(26, 26);
        b->setEnabled(false);
    }
    PBMetafile = new TPaintBox(TSMetafile);
    PBMetafile->setFixedSize(140, 140);
    PBMetafile->setAccessibleName(QStringLiteral("Eigene Grafik des Segments"));
    MarkPreview(PBMetafile);
    metaPage->addWidget(BtnMetafileEdit, 0, 0);
    metaPage->addWidget(BtnMetafileDel, 1, 0);
    metaPage->addWidget(PBMetafile, 0, 1, 3, 1);
    metaPage->setRowStretch(2, 1);
    FBody->addWidget(PCQuelle);

    auto* rotation = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Rotation:"), this);
    rotation->addWidget(Label1, 0, 0);
    RBRot0 = new TMyRadioButton(this);
    RBRot0->setText(QStringLiteral("Keine"));
    RBRot90 = new TMyRadioButton(this);
    RBRot90->setText(QStringLiteral("90°"));
    RBRot180 = new TMyRadioButton(this);
    RBRot180->setText(QStringLiteral("180°"));
    RBRot270 = new TMyRadioButton(this);
    RBRot270->setText(QStringLiteral("−90°"));
    // Column 0 holds the label, so the four buttons take columns 1 to 4, the same span the mirror
    // boxes get below.
    int32_t column = 1;
    for (TMyRadioButton* rb : {RBRot0, RBRot90, RBRot180, RBRot270})
        rotation->addWidget(rb, 0, column++);
    CBFlipHorz = new TMyCheckBox(this);
    CBFlipHorz->setText(QStringLiteral("Horizontal spiegeln"));
    CBFlipVert = new TMyCheckBox(this);
    CBFlipVert->setText(QStringLiteral("Vertikal spiegeln"));
    rotation->addWidget(CBFlipHorz, 1, 1, 1, 4);
    rotation->addWidget(CBFlipVert, 2, 1, 1, 4);
    FBody->addLayout(rotation);

    BtnUebernehmen = new TImgButton(this);
    BtnUebernehmen->SetKind(bkYes);
    BtnUebernehmen->setText(QStringLiteral("Übernehmen"));
    BtnVerwerfen = new TImgButton(this);
    BtnVerwerfen->SetKind(bkNo);
    BtnVerwerfen->setText(QStringLiteral("Verwerfen"));
    // Set after SetKind, so that this call has the last word on the cancel role.
    BtnVerwerfen->SetCancel(false);

    // ---- events
    CBBmpSource->OnDrawItem = [this](TObject*, int32_t Index, const TRect& Rect, TOwnerDrawState, QPainter* Canvas) {
        const QRect r(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
        // The row's state is not evaluated here: background and text take whatever brush and pen
        // the painter already carries.
        Canvas->fillRect(r, Canvas->brush());
        Canvas->drawText(r.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         CBBmpSource->Items()->Get(Index));
    };
    CBBmpSource->OnSelect = [this](TObject*) {
        if (FUpdate || !Infos())
            return;
        // The section is written before the repaint, since PaintSection fetches its tile from
        // Infos() each time it paints.
        WriteSection(CBBmpSource->SelectedData());
        BPBitmap->update();
        Changed();
    };
    PCQuelle->OnChange = [this](TObject*) {
        if (FUpdate || !Infos())
            return;
        // Only the graphic page selects the metafile; any other active page counts as the bitmap.
        Infos()->SetImageSource(PCQuelle->ActivePage() == TSMetafile ? TSRSegmentInfo::srisMetafile
                                                                     : TSRSegmentInfo::srisBitmap);
        Changed();
    };
    const std::pair<TMyRadioButton*, float> rotations[] = {{RBRot0, 0}, {RBRot90, 90}, {RBRot180, 180}, {RBRot270, 270}};
    for (const auto& [rb, degrees] : rotations) {
        // A plain copy for the lambda, because C++17 does not allow a structured binding to be
        // captured.
        const float value = degrees;
        rb->OnClick = [this, value](TObject*) {
            if (FUpdate || !Infos())
                return;
            // No repaint is requested, as the preview shows the section unturned; the same goes
            // for mirroring.
            Infos()->SetRotation(value);
            Changed();
        };
    }
    CBFlipHorz->OnClick = [this](TObject*) {
        if (FUpdate || !Infos())
            return;
        // Reads the box's state instead of toggling the stored value, so both agree after the
        // click.
        Infos()->SetFlipHorz(CBFlipHorz->Checked());
        Changed();
    };
    CBFlipVert->OnClick = [this](TObject*) {
        if (FUpdate || !Infos())
            return;
        Infos()->SetFlipVert(CBFlipVert->Checked());
        Changed();
    };
    BPBitmap->OnPaint = [this](QPainter& Canvas, const QRect& Rect) { PaintSection(Canvas, Rect); };
    PBMetafile->OnPaint = [this](QPainter& Canvas, const QRect& Rect) { PaintMetafile(Canvas, Rect); };
}

// Loads the segment's values into the controls. Infos() must not be null here, as it is used
// without a test. SectionValue is the item data to look for in the list, not a row index. Rotation
// is matched exactly against the values the buttons write: 270 checks the button labelled −90°,
// while 45 would fall through to "Keine".
void TFraSRBasis::FillControls(intptr_t SectionValue)
{
    FUpdate = true;
    TSRSegmentInfo* infos = Infos();
    PCQuelle->SetActivePage(infos->ImageSource() == TSRSegmentInfo::srisMetafile ? TSMetafile : TSBitmap);
    CBBmpSource->SelectByData(SectionValue);
    const float r = infos->Rotation();
    (r == 90 ? RBRot90 : r == 180 ? RBRot180 : r == 270 ? RBRot270 : RBRot0)->SetChecked(true);
    CBFlipHorz->SetChecked(infos->FlipHorz());
    CBFlipVert->SetChecked(infos->FlipVert());
    FUpdate = false;
    // Requested explicitly, because the list's handler, which normally repaints the preview,
    // returns early while FUpdate is set.
    BPBitmap->update();
}

void TFraSRBasis::Changed()
{
    // The callback is optional; without one the edit still stands in the segment.
    if (OnChanged)
        OnChanged(this);
}

// The edits are already in the segment, so accepting them only means giving up the old state.
void TFraSRBasis::Apply() { DropOld(); }

void TFraSRBasis::Cancel()
{
    // Restoring must come before DropOld, which discards what it needs. Outside an edit there is
    // nothing to restore, but DropOld still runs.
    if (Editing())
        RestoreOld();
    DropOld();
}

void TFraSRBasis::PaintSection(QPainter& Canvas, const QRect& Rect)
{
    // The tile is owned here and freed on return. White is filled before the null test, so a
    // missing tile leaves a blank box, not stale pixels.
    std::unique_ptr<TGPBitmap> tile = Infos() ? Infos()->GetTile() : nullptr;
    Canvas.fillRect(Rect, Qt::white);
    if (!tile)
        return;
    // The unturned section, as large as fits with its aspect, centred.
    const double w = tile->GetWidth(), h = tile->GetHeight();
    // The smaller ratio wins, so neither side overflows. In the 118 by 118 box a 200 by 100 tile
    // gives min(0.59, 1.18) = 0.59, hence 118 by 59 with 29.5 free above and below. Small tiles
    // are enlarged: 59 by 59 is drawn at twice its size.
    const double scale = std::min(Rect.width() / w, Rect.height() / h);
    const QSizeF size(w * scale, h * scale);
    const QRectF target(Rect.left() + (Rect.width() - size.width()) / 2,
                        Rect.top() + (Rect.height() - size.height()) / 2, size.width(), size.height());
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    Canvas.drawImage(target, tile->QtImage());
}

void TFraSRBasis::PaintMetafile(QPainter& Canvas, const QRect& Rect)
{
    Canvas.fillRect(Rect, Qt::white);
    Canvas.setPen(palette().color(QPalette::Mid));
    // Qt draws an outline one pixel beyond the rectangle's width and height, so it is shrunk by
    // one to keep the right and bottom edges visible.
    Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
    TGPImage* grafik = Infos() ? Infos()->Metafile() : nullptr;
    // The size test also protects the divisions below; a graphic without extent gets the text
    // instead.
    if (grafik && grafik->GetWidth() > 0 && grafik->GetHeight() > 0) {
        const double w = grafik->GetWidth(), h = grafik->GetHeight();
        const QRect inner = Rect.adjusted(4, 4, -4, -4);
        // Fits like PaintSection, but inside a margin of 4. In a 140 by 140 box 132 remain, so a
        // 264 by 132 graphic is scaled by 0.5 to 132 by 66 and starts at top 4 + 33 = 37.
        const double scale = std::min(inner.width() / w, inner.height() / h);
        TGPGraphics g(&Canvas);
        g.DrawImage(grafik, TGPRectF{float(inner.left() + (inner.width() - w * scale) / 2),
                                     float(inner.top() + (inner.height() - h * scale) / 2), float(w * scale),
                                     float(h * scale)});
        return;
    }
    // Without a graphic of its own the page says what it is for.
    Canvas.setPen(palette().color(QPalette::WindowText));
    Canvas.drawText(Rect.adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap,
                    QStringLiteral("Eigene Grafik des Segments: keine. Es zeigt den Ausschnitt der Seite "
                                   "»Bitmap (links)«."));
}
