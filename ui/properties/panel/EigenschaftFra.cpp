/*
 * Builds a collapsible group and switches it between a caption bar and the full height of its
 * hosted frame. Whether it is open is not stored but read from the widget's height, so
 * ShowOpenState, which sets that height, is the real state change. One group frame serves the list
 * entries of several field kinds in turn: SetFieldProp makes it show another entry, and user
 * clicks go through FrameOpen and FrameClose back into the entry shown. Disabling closes the group
 * without telling the entry.
 */
#include "ui/properties/panel/EigenschaftFra.h"

#include "foundation/settings/Basics.h"
#include "platform/vcl/ImgList.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/panel/Eigenschaften.h"
#include "ui/properties/panel/MenuImages22.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QScrollArea>

TFraEigenschaft::TFraEigenschaft(TPropertyGroup* Entry) : QWidget(nullptr), FEntry(Entry)
{
    FClosedHeight = ScaleToDpi(26);
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    PnCaption = new TKalPanel(this);
    PnCaption->setFixedHeight(FClosedHeight);
    PnCaption->setAutoFillBackground(true);
    PnCaption->setBackgroundRole(QPalette::AlternateBase);
    auto* bar = new QHBoxLayout(PnCaption);
    bar->setContentsMargins(2, 2, 4, 2);
    PBImage = new TPaintBox(PnCaption);
    PBImage->setAccessibleName(QStringLiteral("Bild der Gruppe"));
    PBImage->setFixedSize(22, 22);
    PBImage->OnPaint = [this](QPainter& c, const QRect& r) { PaintImage(c, r); };
    bar->addWidget(PBImage);
    TxtCaption = new QLabel(PnCaption);
    QFont fett = TxtCaption->font();
    fett.setBold(true);
    TxtCaption->setFont(fett);
    bar->addWidget(TxtCaption, 1);
    BtnOpenClose = new TImgSpeedBtn(PnCaption);
    BtnOpenClose->setFixedSize(16, 16);
    BtnOpenClose->SetFlat(true);
    BtnOpenClose->OnClick = [this](TObject*) { BtnOpenCloseClick(); };
    bar->addWidget(BtnOpenClose);
    PnCaption->OnDblClick = [this](TObject*) { BtnOpenCloseClick(); };
    PBImage->OnDblClick = [this](TObject*) { BtnOpenCloseClick(); };
    haupt->addWidget(PnCaption);
    PnClient = new TKalPanel(this);
    PnClient->SetBevelOuter(bvNone);
    auto* client = new QVBoxLayout(PnClient);
    client->setContentsMargins(4, 4, 4, 4);
    PnClient->hide();
    haupt->addWidget(PnClient, 1);
    setFixedHeight(FClosedHeight);
    ShowOpenState(false);
}

// Tells the registry entry before the base classes are torn down, so that the entry does not hand
// out a half-destroyed group frame.
TFraEigenschaft::~TFraEigenschaft()
{
    if (FEntry)
        FEntry->GrpFrameDestroyed(this);
}

// FFrameHeight already contains the extra 8. A frame with a size hint of 120 gives 128, and 158
// here where ScaleToDpi leaves 30 unchanged.
int32_t TFraEigenschaft::OpenHeight() const { return FFrameHeight + ScaleToDpi(30); }

void TFraEigenschaft::SetFrameHeight(int32_t Value)
{
    // The comparison adds 8 because the stored value includes the client panel's margins of 4
    // above and below. A closed group keeps its height and uses the new value at the next opening.
    if (Value + 8 == FFrameHeight)
        return;
    FFrameHeight = Value + 8;
    if (IsOpen())
        setFixedHeight(OpenHeight());
}

void TFraEigenschaft::SetFrame(QWidget* Frame)
{
    FFrame = Frame;
    Frame->setParent(PnClient);
    PnClient->layout()->addWidget(Frame);
    Frame->hide();
    SetFrameHeight(Frame->sizeHint().height());
}

void TFraEigenschaft::SetFieldProp(TFieldPropGroup* FieldProp)
{
    FFieldProp = FieldProp;
    if (!FieldProp)
        return;
    ChangeCaption(FieldProp->Caption());
    PBImage->update();
    // The state shown is the entry's; the entry is told nothing here.
    const bool open = FieldProp->Open() && FEnabled;
    if (open != IsOpen())
        ShowOpenState(open);
    // While disabled, the group stays closed, but it takes over the new entry's wish, so enabling
    // it later opens it as this entry wants and not as the previous one did.
    if (!FEnabled)
        FWasOpen = FieldProp->Open();
}

void TFraEigenschaft::ForgetFieldProp(const TFieldPropGroup* FieldProp)
{
    // Another entry may have taken over the group frame meanwhile; its pointer must stay.
    if (FFieldProp == FieldProp)
        FFieldProp = nullptr;
}

// Changes what is seen and, through the height, what IsOpen() returns. Neither the entry nor the
// hosted frame's own visibility is touched; callers see to both.
void TFraEigenschaft::ShowOpenState(bool Open)
{
    PnClient->setVisible(Open);
    setFixedHeight(Open ? OpenHeight() : FClosedHeight);
    BtnOpenClose->SetCaption(QString(Open ? GlyphGroupOpen : GlyphGroupClosed));
    const QString name = TxtCaption->text();
    BtnOpenClose->setAccessibleName(Open ? name + QStringLiteral(" schließen") : name + QStringLiteral(" öffnen"));
    BtnOpenClose->setToolTip(Open ? QStringLiteral("Schließen") : QStringLiteral("Öffnen"));
}

void TFraEigenschaft::FrameOpen()
{
    if (IsOpen())
        return;
    ShowOpenState(true);
    if (FFieldProp)
        FFieldProp->SetOpen(true);
    if (FFrame)
        FFrame->show();
}

void TFraEigenschaft::FrameClose()
{
    if (!IsOpen())
        return;
    ShowOpenState(false);
    if (FFieldProp)
        FFieldProp->SetOpen(false);
    if (FFrame)
        FFrame->hide();
}

void TFraEigenschaft::BtnOpenCloseClick()
{
    if (!FEnabled)
        return;
    if (IsOpen())
        FrameClose();
    else
        FrameOpen();
}

void TFraEigenschaft::ChangeCaption(const QString& Value)
{
    TxtCaption->setText(Value);
    PnCaption->setAccessibleName(Value);
    BtnOpenClose->setAccessibleName(IsOpen() ? Value + QStringLiteral(" schließen") : Value + QStringLiteral(" öffnen"));
}

QString TFraEigenschaft::Caption() const { return TxtCaption->text(); }

void TFraEigenschaft::SetGroupEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    // The entry keeps the user's state: a group closed because it does not apply is not one the
    // user closed, and the layout file keeps what the user chose.
    const bool open = Value ? FWasOpen : false;
    // Has to be read before ShowOpenState changes the height. An open group disabled here stores
    // true and closes; enabling it finds true and opens it again.
    if (!Value)
        FWasOpen = IsOpen();
    if (open != IsOpen()) {
        ShowOpenState(open);
        if (FFrame)
            FFrame->setVisible(open);
    }
    PnCaption->SetEnabled(Value);
    TxtCaption->setEnabled(Value);
    BtnOpenClose->SetEnabled(Value);
    PBImage->update();
}

void TFraEigenschaft::PaintImage(QPainter& Canvas, const QRect& Rect)
{
    // An index of -1 stands for an entry without an image.
    if (!FFieldProp || FFieldProp->ImgIndex() < 0)
        return;
    MenuImages22()->Draw(Canvas, Rect.left(), Rect.top(), FFieldProp->ImgIndex(), FEnabled);
}
