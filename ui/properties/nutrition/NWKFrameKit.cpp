/*
 * Supplies the building blocks from which the nutrition frames put their pages together. A typical
 * maker creates a control, sets it in a layout with its caption, and ties its change event to a
 * Store function followed by DoChanged, which tells the host. Showing raises FUpdating while a
 * frame loads its values, and the change handlers stay silent as long as it is set. Number inputs
 * are also collected, so that SetOnRangeError can reach them afterwards. The functions at the end
 * supply height texts and the list of shapes.
 */
#include "ui/properties/nutrition/NWKFrameKit.h"

#include "platform/vcl/SwitchedOff.h"
#include "ui/properties/frames/FraRahmenLinien.h"

#include "drawing/gdiplus/Makers.h"
#include "fields/graphic/frames/RahmenForm.h"
#include "fills/Fuellungen.h"
#include "fills/ui/FraFuellung3.h"
#include "foundation/styles/FontInfo.h"
#include "platform/rtl/SysUtils.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/KalPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Keeps a scroll area as tall as its contents: it grows with every line added and never scrolls.
class TGanzeHoehe : public QObject {
public:
    // The scroll area is also the filter's parent, so Qt deletes the filter along with it.
    explicit TGanzeHoehe(QScrollArea* Area) : QObject(Area), FArea(Area) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // A layout request arrives when the contents change their layout, and Show covers the
        // first display. The frame counts at top and bottom: contents of 120 with a frame width of
        // 1 give a minimum height of 122. The cast requires that the filter is installed on
        // widgets only.
        if (Event->type() == QEvent::LayoutRequest || Event->type() == QEvent::Show)
            FArea->setMinimumHeight(static_cast<QWidget*>(Watched)->sizeHint().height() + 2 * FArea->frameWidth());
        // The event is only observed; the base class lets it through, so the contents still carry
        // out their own layout.
        return QObject::eventFilter(Watched, Event);
    }

private:
    QScrollArea* FArea;
};

// Draws the fill of its row and passes clicks on to it. It keeps only a pointer to the row, which
// belongs to the frame's FFillRows.
class TNWKFillPreview : public QWidget {
public:
    TNWKFillPreview(TNWKFillRow* Row, QWidget* Parent) : QWidget(Parent), FRow(Row)
    {
        setAccessibleName(QStringLiteral("Vorschau der Füllung"));
        DimWhenSwitchedOff(this);
        setMinimumSize(60, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The fill is asked for at each painting and not remembered, so the preview follows when
        // another field is bound. Without a fill nothing is drawn.
        if (TFillInfo* f = FRow->Fill())
            TFillInfo::FillPaintBox(f, p, rect());
    }
    // A click runs the button, also while it is disabled.
    void mouseReleaseEvent(QMouseEvent*) override { FRow->Click(); }

private:
    TNWKFillRow* FRow;
};

// The margins are zero so that nested rows do not add to the indent of the layout around them.
QHBoxLayout* Zeile(QBoxLayout* Into)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    Into->addLayout(row);
    return row;
}

// An empty caption gives no label at all. Otherwise the buddy link lets a shortcut letter in the
// caption move the focus to the control.
void Beschriftet(QHBoxLayout* Row, QWidget* Parent, const QString& Caption, QWidget* Control)
{
    if (!Caption.isEmpty()) {
        auto* lb = new QLabel(Caption, Parent);
        lb->setBuddy(Control);
        Row->addWidget(lb);
    }
    Row->addWidget(Control);
}

// Makes an accessible name out of a visible caption: " Breite: " becomes "Breite". Only one colon
// is cut off, and a caption without one is just trimmed.
QString OhneDoppelpunkt(const QString& Caption)
{
    QString s = Caption.trimmed();
    if (s.endsWith(QLatin1Char(':')))
        s.chop(1);
    return s;
}

} // namespace

// Returns a reference to the stored function, so assigning to it replaces the colour dialog for
// all colour boxes. They look it up at each click, so boxes already built follow as well.
std::function<bool(ARGB&)>& NWKAskColor()
{
    static std::function<bool(ARGB&)> ask = [](ARGB& Color) { return TDlgColors::Execute(Color); };
    return ask;
}

std::function<bool(TFillInfo*)>& NWKAskFill()
{
    // FillDialog() is asked at each call and not copied here, so a dialog set later is still the
    // one used.
    static std::function<bool(TFillInfo*)> ask = [](TFillInfo* Fill) {
        return TFraFuellung3::FillDialog()(Fill, nullptr);
    };
    return ask;
}

TFraNWKBasis::TFraNWKBasis(QWidget* Parent) : QWidget(Parent) {}

// Reaches only the inputs that exist at this moment; Mm and Int do not apply the kept handler
// themselves. It therefore has to be called after the frame has built its controls.
void TFraNWKBasis::SetOnRangeError(const TInputRangeError& Handler)
{
    FOnRangeError = Handler;
    for (TFloatInput* fi : FFloatInputs)
        fi->OnRangeError = Handler;
    for (TIntInput* ii : FIntInputs)
        ii->OnRangeError = Handler;
}

void TFraNWKBasis::DoChanged()
{
    if (OnChanged)
        OnChanged(this);
}

void TFraNWKBasis::Showing(const std::function<void()>& Show)
{
    FUpdating = true;
    // The guard lowers the flag even if Show throws, or the frame would ignore the user's edits
    // from then on. Calls must not be nested: the inner one would clear the flag while the outer
    // is still loading.
    const auto done = qScopeGuard([this] { FUpdating = false; });
    Show();
}

std::function<void()> TFraNWKBasis::Edit(std::function<void()> Store)
{
    // The flag is tested when the function runs, not when it is made. The result holds this
    // frame's pointer and must not be called after the frame is gone.
    return [this, Store = std::move(Store)] {
        if (FUpdating)
            return;
        Store();
        DoChanged();
    };
}

TFloatInput* TFraNWKBasis::Mm(QWidget* Parent, QBoxLayout* Into, const QString& Caption, double Min, double Max,
                              double Step, std::function<void(double)> Store, const QString& Unit)
{
    auto* fi = new TFloatInput(Parent);
    // One decimal place, which is enough for tenths of a millimetre.
    fi->SetPrecision(1);
    fi->SetAutoRange(false);
    fi->SetMin(Min);
    fi->SetMax(Max);
    fi->SetIncrement(Step);
    fi->setAccessibleName(OhneDoppelpunkt(Caption));
    // The edit inside is a widget of its own, so it gets the name as well.
    fi->Edit()->setAccessibleName(OhneDoppelpunkt(Caption));
    auto* row = Zeile(Into);
    Beschriftet(row, Parent, Caption, fi);
    if (!Unit.isEmpty())
        row->addWidget(new QLabel(Unit, Parent));
    row->addStretch(1);
    fi->OnChangeValue = [this, fi, Store = std::move(Store)](TObject*) {
        if (FUpdating)
            return;
        // Stored before the report, because the host reacts by redrawing from the field. The other
        // makers keep the same order.
        Store(fi->Value());
        DoChanged();
    };
    // Without this entry the input would never be given the range handler.
    FFloatInputs.push_back(fi);
    return fi;
}

// The whole-number counterpart of Mm, without unit, step or decimal places.
TIntInput* TFraNWKBasis::Int(QWidget* Parent, QBoxLayout* Into, const QString& Caption, int32_t Min, int32_t Max,
                             std::function<void(int32_t)> Store)
{
    auto* ii = new TIntInput(Parent);
    ii->SetAutoRange(false);
    ii->SetMin(Min);
    ii->SetMax(Max);
    ii->setAccessibleName(OhneDoppelpunkt(Caption));
    auto* row = Zeile(Into);
    Beschriftet(row, Parent, Caption, ii);
    row->addStretch(1);
    ii->OnChangeValue = [this, ii, Store = std::move(Store)](TObject*) {
        if (FUpdating)
            return;
        Store(ii->Value());
        DoChanged();
    };
    FIntInputs.push_back(ii);
    return ii;
}

TMyCheckBox* TFraNWKBasis::Check(QWidget* Parent, QBoxLayout* Into, const QString& Caption,
                                 std::function<void(bool)> Store)
{
    auto* cb = new TMyCheckBox(Parent);
    cb->setText(Caption);
    // Into may be null here, and then the caller places the box itself, for instance beside other
    // controls.
    if (Into)
        Into->addWidget(cb);
    cb->OnClick = [this, cb, Store = std::move(Store)](TObject*) {
        if (FUpdating)
            return;
        Store(cb->Checked());
        DoChanged();
    };
    return cb;
}

TKalCheckPanel* TFraNWKBasis::CheckPanel(QWidget* Parent, QBoxLayout* Into, const QString& Caption,
                                         std::function<void(bool)> Store)
{
    auto* cp = new TKalCheckPanel(Parent);
    cp->SetCaption(Caption);
    cp->setAccessibleName(OhneDoppelpunkt(Caption));
    if (Into)
        Into->addWidget(cp);
    cp->OnChecked = [this, cp, Store = std::move(Store)](TObject*) {
        if (FUpdating)
            return;
        Store(cp->Checked());
        DoChanged();
    };
    return cp;
}

QRadioButton* TFraNWKBasis::Radio(QWidget* Parent, QBoxLayout* Into, const QString& Caption,
                                  std::function<void()> Store)
{
    auto* rb = new QRadioButton(Caption, Parent);
    if (Into)
        Into->addWidget(rb);
    QObject::connect(rb, &QRadioButton::toggled, rb, [this, Store = std::move(Store)](bool On) {
        // A change within a group makes two buttons toggle, one off and one on. Only the one going
        // on stores, so a switch from A to B gives one Store and one report. Setting a button from
        // code toggles it too, hence the test of FUpdating.
        if (!On || FUpdating)
            return;
        Store();
        DoChanged();
    });
    return rb;
}

TKalColorBox* TFraNWKBasis::Colour(QWidget* Parent, QBoxLayout* Into, const QString& Caption,
                                   std::function<void(ARGB)> Store)
{
    auto* box = new TKalColorBox(Parent);
    box->ApplyNewStyle(true);
    box->setMinimumSize(90, 30);
    box->setAccessibleName(Caption.isEmpty() ? QStringLiteral("Farbe") : OhneDoppelpunkt(Caption));
    box->OnBtnClick = [box](TObject*, uint32_t& Color, uint8_t& Alpha, bool& Changed) {
        // The dialog works on a copy, and colour and alpha are written back only if it was
        // accepted. The top byte of the ARGB value is the alpha: 0x80FF0000 gives 0x80, that is
        // 128.
        ARGB c = box->GetGPColor();
        Changed = NWKAskColor()(c);
        if (Changed) {
            Color = ARGBToColor(c);
            Alpha = uint8_t(c >> 24);
        }
    };
    box->OnChanged = [this, box, Store = std::move(Store)](TObject*) {
        if (FUpdating)
            return;
        Store(box->GetGPColor());
        DoChanged();
    };
    if (Into) {
        auto* row = Zeile(Into);
        Beschriftet(row, Parent, Caption, box);
        row->addStretch(1);
    }
    return box;
}

TDataComboBox* TFraNWKBasis::List(QWidget* Parent, QBoxLayout* Into, const QString& Caption,
                                  const std::vector<std::pair<QString, intptr_t>>& Items,
                                  std::function<void(intptr_t)> Store)
{
    auto* cb = new TDataComboBox(Parent);
    cb->SetStyle(csDropDownList);
    cb->setAccessibleName(OhneDoppelpunkt(Caption));
    for (const auto& [text, datum] : Items)
        cb->AddData(text, datum);
    cb->OnSelect = [this, cb, Store = std::move(Store)](TObject*) {
        // An index below zero means that nothing is selected, so there is no data to store.
        if (FUpdating || cb->ItemIndex() < 0)
            return;
        // Store receives the data of the item and not its position, so the order of Items may
        // change without altering what is stored.
        Store(cb->SelectedData());
        DoChanged();
    };
    if (Into) {
        auto* row = Zeile(Into);
        Beschriftet(row, Parent, Caption, cb);
        row->addStretch(1);
    }
    return cb;
}

TNWKFillRow* TFraNWKBasis::FillRow(QWidget* Parent, QBoxLayout* Into, std::function<TFillInfo*()> Fill)
{
    // The row is allocated on its own because the button, the preview and Click all keep its plain
    // pointer. It stays at the same address when FFillRows grows.
    auto row = std::make_unique<TNWKFillRow>();
    TNWKFillRow* r = row.get();
    r->Fill = std::move(Fill);
    r->Button = new TImgSpeedBtn(Parent);
    r->Button->SetDefaultImages(true);
    r->Button->SetEnabledIndex(15);
    r->Button->setFixedSize(30, 30);
    r->Button->setToolTip(QStringLiteral("Füllung bearbeiten"));
    r->Button->setAccessibleName(QStringLiteral("Füllung bearbeiten"));
    r->Preview = new TNWKFillPreview(r, Parent);
    r->Click = [this, r] {
        // There is no Store function: the dialog is given the fill itself to edit. A missing fill
        // or a cancelled dialog returns false, with no repaint and no report.
        TFillInfo* f = r->Fill();
        if (!f || !NWKAskFill()(f))
            return false;
        r->Preview->update();
        DoChanged();
        return true;
    };
    // Button and preview share the one Click function, so both ways of opening the dialog behave
    // alike.
    r->Button->OnClick = [r](TObject*) { r->Click(); };
    auto* h = Zeile(Into);
    h->addWidget(r->Button, 0, Qt::AlignTop);
    h->addWidget(r->Preview, 1);
    FFillRows.push_back(std::move(row));
    return r;
}

TFraRahmenLinien* TFraNWKBasis::RahmenLinien(QWidget* Parent, QBoxLayout* Into)
{
    auto* fra = new TFraRahmenLinien(Parent);
    // The page scrolls as a whole: the lines show at their full height, with no scroll box of their own.
    fra->SBLinien->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter watches the contents, not the scroll area, as it is their size hint that sets the
    // height.
    fra->SBLinien->widget()->installEventFilter(new TGanzeHoehe(fra->SBLinien));
    for (const auto& [text, typ] : NWKFormListe(NWKKissenSeiten()))
        fra->CBRahmenTyp->AddData(text, typ);
    // Nothing is stored here; the handler only passes the report on, and not while values are
    // being loaded.
    fra->AssignChangeHandler([this](TObject*) {
        if (!FUpdating)
            DoChanged();
    });
    Into->addWidget(fra, 1);
    return fra;
}

QVBoxLayout* TFraNWKBasis::Inner(QWidget* Box)
{
    auto* l = new QVBoxLayout(Box);
    l->setContentsMargins(8, 22, 8, 6);
    return l;
}

QVBoxLayout* TFraNWKBasis::Haupt(QWidget* W)
{
    auto* l = new QVBoxLayout(W);
    l->setContentsMargins(4, 4, 4, 4);
    return l;
}

// Gives back two things: the panel, as parent for further controls, and through Inhalt its layout,
// as the place to add them. Whatever Inhalt pointed to before is overwritten.
QWidget* TFraNWKBasis::Panel(QWidget* Parent, QBoxLayout* Into, QVBoxLayout*& Inhalt)
{
    auto* p = new TKalPanel(Parent);
    Into->addWidget(p);
    Inhalt = new QVBoxLayout(p);
    Inhalt->setContentsMargins(0, 0, 0, 0);
    return p;
}

// The box comes without a layout; Inner can give it one.
TKalGroupBox* TFraNWKBasis::Gruppe(QWidget* Parent, QBoxLayout* Into, const QString& Caption)
{
    auto* gb = new TKalGroupBox(Parent);
    gb->SetCaption(Caption);
    Into->addWidget(gb);
    return gb;
}

TFontStyles TFraNWKBasis::GewaehlterStyle(TDataComboBox* Box)
{
    TFontStyles s;
    TFontInfo::GetStyles(Box, s);
    return s;
}

QString NWKXHoeheText(float XHoehe)
{
    // The unit appears only up to 9.9: a height of 1.2 gives "1.2 mm" and 9.9 gives "9.9 mm", but
    // 10 gives "10.0".
    return XHoehe > 9.9f ? Format(QStringLiteral("%.1f"), {double(XHoehe)})
                         : Format(QStringLiteral("%.1f mm"), {double(XHoehe)});
}

// Two captions for the same shape; the caller picks the one that suits its frame and passes it to
// NWKFormListe.
QString NWKKissenOben() { return QStringLiteral("Kissen (Ausbuchtung oben/unten)"); }
QString NWKKissenSeiten() { return QStringLiteral("Kissen (Seiten mit Aus-/Einbuchtungen)"); }

// Only the caption of the fourth entry varies. Its data is ftKissen either way, so the stored
// shape does not depend on the wording.
std::vector<std::pair<QString, intptr_t>> NWKFormListe(const QString& Kissen)
{
    return {{QStringLiteral("Rechteck"), ftRechteck},
            {QStringLiteral("Abgerundetes Rechteck"), ftRoundRect},
            {QStringLiteral("Abgeflachtes Rechteck (Achteck)"), ftAchteck},
            {Kissen, ftKissen},
            {QStringLiteral("Zylinder (2D)"), ftZylinder}};
}
