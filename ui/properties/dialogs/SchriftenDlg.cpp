#include "ui/properties/dialogs/SchriftenDlg.h"

#include "foundation/settings/Basics.h"
#include "foundation/styles/FontInfo.h"
#include "platform/gdiplus/Font.h"
#include "text/formatted/MyFormCaret.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/MyButtonControls.h"
#include "ui/controls/dialogs/WindowRoom.h"
#include "ui/controls/dialogs/QVN_ViewerStuff.h"
#include "ui/controls/edits/NumInput.h"
#include "ui/controls/edits/PromptEditing.h"
#include "ui/controls/panels/ColorDlg.h"
#include "ui/controls/panels/ColorStuff.h"
#include "ui/controls/panels/ColumnScrollArea.h"
#include "ui/controls/panels/KalPanel.h"
#include "ui/properties/dialogs/FontFamilyList.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Set by Instance and cleared by the destructor, so it does not point to a destroyed dialog.
TDlgSchriften* GlobalDlgSchriften = nullptr;
// The class filter outlives the dialog's controls: it holds for the whole run.
TFontKinds SchriftenFilter;

const QString Pangramm = QStringLiteral("Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich.");
// Marks a mixed colour. Its alpha byte is 0, so it differs from opaque white, 0xFFFFFFFF, and
// white text is not mistaken for undecided.
constexpr uint32_t Unentschieden = 0xFFFFFF;

// The drawing toolkit's point size as an em height in pixels.
double PointPixels(double Points) { return Points * 254.0 / 72.0; }

// Style is a bit set with 1 for bold and 2 for italic. A null or unavailable family gives a font
// with no family name, so painting still works. The height is rounded and kept at 1 or more, as Qt
// rejects a pixel size of 0: 6 points give 21.17 and so 21 pixels.
QFont FamilyFont(const TGPFontFamily* Family, int32_t Style, double EmPixels)
{
    QFont f(Family && Family->IsAvailable() ? Family->QtFamily() : QString());
    f.setPixelSize(std::max(1, int32_t(std::lround(EmPixels))));
    f.setBold(Style & 1);
    f.setItalic(Style & 2);
    return f;
}

// Index counts in the order of the radio buttons, not in style codes, and has to be 0 to 3;
// nothing checks it here.
const char* StyleName(int32_t Index)
{
    static const char* const namen[4] = {"Normal", "Kursiv", "Fett", "Fett kursiv"};
    return namen[Index];
}

} // namespace

// Lines end in \r\n; the code that measures and the code that paints both replace this by \n
// before handing the text to Qt.
QString SchriftMusterText()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nabcdefghijklmnopqrstuvwxyz\r\nÄÖÜ äöüß 0123456789\r\n"
                          "@€°!\"§$%&/()=?`^{}[]\\´*+~'#<>|,.;:-_\r\n¡¿¢£¤¥¦©®™»«±×÷¹²³¼½‰¾\r\n"
                          "ÀÁÂÃÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕØÙÚÛÝŸŒÞŠ\r\nàáâãåæçèéêëìíîïðñòóôõøùúûýÿœþš");
}

TDlgSchriften::TDlgSchriften(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DlgSchriften"));
    setWindowTitle(QStringLiteral("Schrift auswählen:"));
    setProperty("HelpContext", 249);
    // Everything but the button row scrolls: on a small screen the window stays on it whole.
    auto* fenster = new QVBoxLayout(this);
    // Gets no parent here; the scroll area made near the end of the constructor receives it.
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    GBFontClasses = new TFontClassGroup(this);
    GBFontClasses->setProperty("HelpContext", 251);
    spalte->addWidget(GBFontClasses);

    auto* zeile = new QHBoxLayout;
    const auto beschriftet = [&](const QString& text, QWidget* w) {
        auto* l = new QLabel(text, this);
        l->setBuddy(w);
        zeile->addWidget(l);
        zeile->addWidget(w);
    };
    CBFontname = new TDataComboBox(this);
    CBFontname->setObjectName(QStringLiteral("CBFontname"));
    CBFontname->setAccessibleName(QStringLiteral("Schriftart"));
    CBFontname->SetStyle(csOwnerDrawFixed);
    CBFontname->SetItemHeight(24);
    CBFontname->SetDropDownCount(16);
    CBFontname->setMinimumWidth(280);
    CBFontname->setProperty("HelpContext", 250);
    beschriftet(QStringLiteral("Schriftart:"), CBFontname);
    FIFontSize = new TFloatInput(this);
    // The limits 4 and 1500 appear again in Prepare, which clamps the font's size to them, so both
    // places have to change together. Blank is allowed for a selection of mixed sizes.
    FIFontSize->SetMin(4);
    FIFontSize->SetMax(1500);
    FIFontSize->SetIncrement(1);
    FIFontSize->SetPrecision(1);
    FIFontSize->SetBlankAllowed(true);
    FIFontSize->setAccessibleName(QStringLiteral("Größe in pt"));
    FIFontSize->setProperty("HelpContext", 250);
    beschriftet(QStringLiteral("Größe in pt:"), FIFontSize);
    CBFontColor = new TKalColorBox(this);
    CBFontColor->setMinimumSize(90, 28);
    CBFontColor->setAccessibleName(QStringLiteral("Farbe"));
    beschriftet(QStringLiteral("Farbe:"), CBFontColor);
    zeile->addStretch(1);
    spalte->addLayout(zeile);

    auto* stile = new QGridLayout;
    // Builds one style cell and hands the paint box and scroll area back through the references.
    // The paint handler copies gpStyle, because the parameter is gone when painting happens.
    const auto stil = [&](const QString& caption, TPaintBox*& box, QScrollArea*& scroll, int32_t gpStyle, int z, int s) {
        auto* gruppe = new QVBoxLayout;
        auto* rb = new TMyRadioButton(this);
        rb->setText(caption);
        // Qt's own exclusion would keep one button checked at all times, but a mixed selection
        // needs all four unchecked. CheckRadio does the excluding instead.
        rb->setAutoExclusive(false);
        rb->setProperty("HelpContext", 252);
        gruppe->addWidget(rb);
        scroll = new QScrollArea(this);
        scroll->setMinimumSize(260, 110);
        box = new TPaintBox;
        box->OnPaint = [this, gpStyle](QPainter& c, const QRect& r) { PaintSample(c, r, gpStyle); };
        scroll->setWidget(box);
        gruppe->addWidget(scroll);
        stile->addLayout(gruppe, z, s);
        rb->OnClick = [this, rb](TObject*) {
            if (FFilling)
                return;
            // Without automatic exclusion a click on a checked button can uncheck it, so the
            // clicked one is set again and the other three are cleared.
            CheckRadio(rb, true);
            CheckStyle();
        };
        return rb;
    };
    // The style codes run 0, 2, 1, 3 here: italic is 2 and bold is 1, while the buttons stand in
    // the order normal, italic, bold, bold italic.
    RBNormal = stil(QStringLiteral("Normal:"), PBNormal, SCNormal, 0, 0, 0);
    RBKursiv = stil(QStringLiteral("Kursiv:"), PbKursiv, SCKursiv, 2, 0, 1);
    RBFett = stil(QStringLiteral("Fett:"), PBFett, SCFett, 1, 1, 0);
    RBFettKursiv = stil(QStringLiteral("Fett Kursiv:"), PBFettKursiv, SCFettKursiv, 3, 1, 1);
    spalte->addLayout(stile);

    auto* vorschau = new TKalGroupBox(this);
    vorschau->SetCaption(QStringLiteral("Vorschau:   "));
    auto* vs = new QVBoxLayout(vorschau);
    SCVorschau = new QScrollArea(vorschau);
    SCVorschau->setMinimumHeight(100);
    PBVorschau = new TPaintBox;
    PBVorschau->OnPaint = [this](QPainter& c, const QRect& r) { PaintVorschau(c, r); };
    // The white box fills the frame however wide the dialog is; a longer text scrolls.
    SCVorschau->setWidgetResizable(true);
    SCVorschau->setWidget(PBVorschau);
    vs->addWidget(SCVorschau);
    PEVorschau = new TPromptEdit(vorschau);
    PEVorschau->SetPrompt(QStringLiteral("Geben Sie hier einen anderen Text für die Vorschau ein"));
    PEVorschau->setAccessibleName(QStringLiteral("Text für die Vorschau"));
    PEVorschau->setProperty("HelpContext", 253);
    vs->addWidget(PEVorschau);
    spalte->addWidget(vorschau, 1);

    auto* knoepfe = new QHBoxLayout;
    const auto knopf = [&](const QString& caption) {
        auto* b = new TImgButton(this);
        b->SetCaption(caption);
        knoepfe->addWidget(b);
        return b;
    };
    ImgButton1 = knopf(QStringLiteral("Hilfe"));
    knoepfe->addStretch(1);
    BtnOK = knopf(QStringLiteral("Übernehmen"));
    BtnCancel = knopf(QStringLiteral("Verwerfen"));
    BtnOK->setDefault(true);
    FInhalt = new TColumnScrollArea(inhalt, this);
    fenster->addWidget(FInhalt, 1);
    fenster->addLayout(knoepfe);

    GBFontClasses->OnKindClick = [this](int32_t kind, bool checked) { KindClick(kind, checked); };
    GBFontClasses->OnAllFamilies = [this](TObject*) { AllFamiliesClick(); };
    // Items are painted by hand from the list's text and kind; the TRect is converted to a QRect
    // by its width and height.
    CBFontname->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState, QPainter* canvas) {
        DrawFontListItem(*canvas, QRect(rect.Left, rect.Top, rect.Width(), rect.Height()),
                         CBFontname->Items()->Get(index), FontKindOf(CBFontname->Items(), index),
                         TFontItemMode::Chooser);
    };
    CBFontname->OnSelect = [this](TObject*) {
        if (!FFilling)
            SelectFamily(CBFontname->Text());
    };
    FIFontSize->OnChangeValue = [this](TObject*) {
        if (!FFilling)
            CheckStyle();
    };
    connect(PEVorschau, &QLineEdit::textChanged, this, [this] {
        if (!FFilling)
            CheckStyle();
    });
    // The colour dialog works on a copy in its own type; the box's colour is replaced only when
    // the dialog reports a change.
    CBFontColor->OnBtnClick = [](TObject*, uint32_t& color, uint8_t& alpha, bool& changed) {
        TColor c = color;
        changed = TDlgColors::Execute(c, alpha);
        if (changed)
            color = c;
    };
    // Execute compares the result with 6, so ending the dialog with another value discards the
    // choices.
    BtnOK->OnClick = [this](TObject*) { done(6); };
    BtnCancel->OnClick = [this](TObject*) { done(7); };
    ImgButton1->OnClick = [](TObject*) { ShowProgramHelp(249); };
}

TDlgSchriften::~TDlgSchriften()
{
    // The comparison keeps a separately made dialog from clearing the pointer to the kept one.
    // After the kept one is destroyed, Instance builds a new dialog.
    if (GlobalDlgSchriften == this)
        GlobalDlgSchriften = nullptr;
}

TDlgSchriften* TDlgSchriften::Instance()
{
    // Made on first use and kept for the run, as the program's main window keeps its dialogs.
    if (!GlobalDlgSchriften)
        GlobalDlgSchriften = new TDlgSchriften(MainForm());
    return GlobalDlgSchriften;
}

// An empty filter makes the next Run start with only the class of the font it is given.
void TDlgSchriften::ResetFilter() { SchriftenFilter.reset(); }

// Setting a button clears the other three; passing false touches only the button itself.
void TDlgSchriften::CheckRadio(TMyRadioButton* Button, bool Value)
{
    for (TMyRadioButton* rb : {RBNormal, RBKursiv, RBFett, RBFettKursiv})
        if (rb == Button)
            rb->setChecked(Value);
        else if (Value)
            rb->setChecked(false);
}

void TDlgSchriften::Prepare(const QString& DlgTitle, TFontInfo* FontInfo, const QString& Text)
{
    FFilling = true;
    // The guard drops FFilling on leaving, after Run has finished, so the handlers stay quiet for
    // the whole loading.
    const auto ende = qScopeGuard([this] { FFilling = false; });
    setWindowTitle(DlgTitle);
    // A size outside the box's range is moved to the nearest limit: 2 points show as 4.
    FIFontSize->SetValue(std::clamp(double(FontInfo->Size()), 4.0, 1500.0));
    CBFontColor->SetGPColor(FontInfo->Color());
    const bool fett = FontInfo->IsBold();
    const bool kursiv = FontInfo->IsItalic();
    CheckRadio(fett && kursiv ? RBFettKursiv : fett ? RBFett : kursiv ? RBKursiv : RBNormal, true);
    Run(FontInfo->Name(), Text);
}

void TDlgSchriften::Prepare(const QString& DlgTitle, TMyFormTextAttributes* TextAttributes, const QString& Text)
{
    FFilling = true;
    const auto ende = qScopeGuard([this] { FFilling = false; });
    setWindowTitle(DlgTitle);
    // A selection of mixed sizes marks its size as not finite: the box stays empty.
    FGroesseOffen = !std::isfinite(TextAttributes->FontSize());
    // The box is emptied through its edit field, because a value that is not finite cannot be
    // shown as a number.
    if (FGroesseOffen)
        FIFontSize->Edit()->setText(QString());
    else
        FIFontSize->SetValue(TextAttributes->FontSize());
    // The start values of size and colour are kept so that TakeOver can tell an untouched mixed
    // attribute from one the user set.
    FGroesseAnfang = FIFontSize->Value();
    CBFontColor->SetGPColor(TextAttributes->FontColor());
    FFarbeOffen = TextAttributes->FontColor() == Unentschieden;
    // Read back from the colour box and not from the attributes, because TakeOver compares with
    // what the box returns.
    FFarbeAnfang = CBFontColor->GetGPColor();
    // The buttons still hold the last run's choice, and the tests below check none when bold is
    // mixed and italic is not uniformly on.
    for (TMyRadioButton* rb : {RBNormal, RBKursiv, RBFett, RBFettKursiv})
        rb->setChecked(false);
    const TBoolState b = TextAttributes->Bold();
    const TBoolState i = TextAttributes->Italic();
    if (b == bsFalse && i == bsFalse)
        CheckRadio(RBNormal, true);
    if (b == bsTrue)
        CheckRadio(RBFett, true);
    if (i == bsTrue)
        CheckRadio(RBKursiv, true);
    // Has to come last: for bold and italic together the two tests before it check first bold,
    // then italic, and this one replaces both.
    if (b == bsTrue && i == bsTrue)
        CheckRadio(RBFettKursiv, true);
    Run(TextAttributes->FontName(), Text);
}

void TDlgSchriften::Run(const QString& FontName, const QString& Text)
{
    // The shift makes a set with a single member: class 2 gives the mask 4. A filter the user has
    // set in an earlier run is kept.
    if (SchriftenFilter.none())
        SchriftenFilter = TFontKinds(1u << FontFamilyKind(FontName));
    FFontFamilies = SchriftenFilter;
    GBFontClasses->ShowKinds(FFontFamilies);
    // Set before the list is filled, because FillFontList passes this name on with the filter.
    FFamilyName = FontName;
    FillFontList();
    SelectFamily(FontName);
    PEVorschau->SetText(Text);
    // SelectFamily has already run this check, but with the old preview text, and FFilling
    // suppressed the change signal of the new one.
    CheckStyle();
}

void TDlgSchriften::FillFontList()
{
    // The old value is restored instead of false, because this also runs inside Prepare, where
    // FFilling has to stay raised afterwards.
    const bool filling = FFilling;
    FFilling = true;
    const auto ende = qScopeGuard([this, filling] { FFilling = filling; });
    FillFontFamilyBox(CBFontname, FFontFamilies, FFamilyName);
}

void TDlgSchriften::KindClick(int32_t Kind, bool Checked)
{
    // The filter is stored at once, so it holds even when the dialog is then discarded. Unchecking
    // the last class leaves it empty, and the next Run falls back to the class of its font.
    FFontFamilies.set(size_t(Kind), Checked);
    SchriftenFilter = FFontFamilies;
    FillFontList();
}

void TDlgSchriften::AllFamiliesClick()
{
    FFontFamilies = AllFontKinds();
    SchriftenFilter = FFontFamilies;
    // The class boxes are set by code here, since the change came from the button for all families
    // and not from a click on a class.
    GBFontClasses->ShowKinds(FFontFamilies);
    FillFontList();
}

void TDlgSchriften::SelectFamily(const QString& Name)
{
    FFamilyName = Name;
    // Replaces the previous family object; the samples and the preview read it through this
    // pointer when they paint.
    FFontFamily = std::make_unique<TGPFontFamily>(Name);
    // An empty name, as a selection may have, counts as not available, so all four styles are off.
    const bool da = FFontFamily->IsAvailable() && !Name.isEmpty();
    FStyleRegular = da && FFontFamily->IsStyleAvailable(0);
    FStyleItalic = da && FFontFamily->IsStyleAvailable(2);
    FStyleBold = da && FFontFamily->IsStyleAvailable(1);
    FStyleBoldItalic = da && FFontFamily->IsStyleAvailable(3);
    RBNormal->setEnabled(FStyleRegular);
    RBKursiv->setEnabled(FStyleItalic);
    RBFett->setEnabled(FStyleBold);
    RBFettKursiv->setEnabled(FStyleBoldItalic);
    CheckStyle();
    const QString muster = SchriftMusterText();
    const struct {
        bool Da;
        int32_t Style;
        TPaintBox* Box;
        QScrollArea* Scroll;
    } stile[] = {{FStyleRegular, 0, PBNormal, SCNormal},
                 {FStyleItalic, 2, PbKursiv, SCKursiv},
                 {FStyleBold, 1, PBFett, SCFett},
                 {FStyleBoldItalic, 3, PBFettKursiv, SCFettKursiv}};
    for (const auto& s : stile) {
        s.Scroll->setVisible(s.Da);
        if (!s.Da)
            continue;
        // Uses the same font and size as PaintSample, so the box fits what is painted. The huge
        // rectangle keeps the limits from affecting the measured size.
        const QFontMetricsF fm(FamilyFont(FFontFamily.get(), s.Style, PointPixels(6)));
        const QRectF r = fm.boundingRect(QRectF(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop,
                                         QString(muster).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // The 10 pixels are the margin of 5 on each side that PaintSample leaves around the text.
        s.Box->resize(int(std::ceil(r.width())) + 10, int(std::ceil(r.height())) + 10);
        s.Box->update();
    }
    // Only before the window is shown; choosing another family in the open dialog leaves its size
    // alone.
    if (!isVisible())
        OpenWideForSamples();
}

void TDlgSchriften::OpenWideForSamples()
{
    // Two samples side by side, each whole with its frame and a scroll bar, as far as the screen allows.
    int breitestes = 0;
    // Takes the widest of the four, as both columns get the same room. A sample of 400 pixels with
    // a frame of 1 and a scroll bar of 16 needs 418.
    for (const QScrollArea* scroll : {SCNormal, SCKursiv, SCFett, SCFettKursiv})
        breitestes = std::max(breitestes, scroll->widget()->width() + 2 * scroll->frameWidth() +
                                              style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    const QMargins rand = layout()->contentsMargins();
    // A style may answer -1 when it has no single spacing value; the lower limit of 6 covers that.
    const int abstand = std::max(6, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    // The column of the window: margins, the two samples and the scroll bar of the scrolled contents.
    const int breite = rand.left() + 2 * breitestes + abstand + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       rand.right();
    // Grows the layout's own size to the computed width if needed and then caps it at 1024 by 768;
    // wider samples scroll.
    ResizeWithinRoom(this, sizeHint().expandedTo(QSize(breite, 0)).boundedTo(QSize(1024, 768)));
}

void TDlgSchriften::CheckStyle()
{
    int32_t gewaehlt = -1;
    // Both arrays use the order normal, italic, bold, bold italic, which StyleName and gpStil
    // below rely on as well.
    const bool da[4] = {FStyleRegular, FStyleItalic, FStyleBold, FStyleBoldItalic};
    const TMyRadioButton* knoepfe[4] = {RBNormal, RBKursiv, RBFett, RBFettKursiv};
    for (int32_t i = 0; i < 4; ++i)
        if (knoepfe[i]->isChecked())
            gewaehlt = i;
    // With no button checked the index is -1 and nothing counts as wrong, so a selection of mixed
    // styles can be confirmed.
    FWrongStyle = gewaehlt >= 0 && !da[gewaehlt];
    BtnOK->SetEnabled(!FWrongStyle);
    if (FWrongStyle) {
        FVorschauText = QStringLiteral("Der Schriftschnitt \"") + QString::fromLatin1(StyleName(gewaehlt)) +
                        QStringLiteral("\" ist bei dieser Schrift nicht verfügbar!\r\n"
                                       "Wählen Sie einen anderen Schriftschnitt aus.");
        // The message has its own fixed size and the plain style, so it stays readable whatever
        // size is entered.
        FVorschauSize = 10;
        FVorschauStyle = 0;
    } else {
        FVorschauText = PEVorschau->Text().isEmpty() ? Pangramm : PEVorschau->Text();
        // A blank size previews at 4 points, the lower limit of the box.
        FVorschauSize = FIFontSize->Text().trimmed().isEmpty() ? 4.0f : float(FIFontSize->Value());
        // Translates the button order into style codes: index 1, italic, becomes 2, and index 2,
        // bold, becomes 1. With no button checked the preview uses code 3, bold italic.
        static const int32_t gpStil[4] = {0, 2, 1, 3};
        FVorschauStyle = gewaehlt < 0 ? 3 : gpStil[gewaehlt];
    }
    SizeVorschau();
}

void TDlgSchriften::SizeVorschau()
{
    // The message is set in Arial, because the chosen family may be a symbol font or not available
    // at all.
    const TGPFontFamily arial(QStringLiteral("Arial"));
    // The preview is drawn at half the scale of the samples: 10 points give 35.28, halved 17.64,
    // so 18 pixels. PaintVorschau has to use the same expression or the text no longer fits the
    // measured box.
    const QFont font = FamilyFont(FWrongStyle ? &arial : FFontFamily.get(), FVorschauStyle,
                                  PointPixels(FVorschauSize) / 2);
    const QFontMetricsF fm(font);
    // The text wraps at the dialog's width less 30 pixels, so 800 gives lines of up to 770; the
    // lower limit of 1 keeps the rectangle valid.
    const double breite = std::max(1, width() - 30);
    const QRectF r = fm.boundingRect(QRectF(0, 0, breite, 1e6), Qt::AlignHCenter | Qt::TextWordWrap,
                                     QString(FVorschauText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // This is a minimum: the scroll area stretches the box to its own width and scrolls once the
    // text needs more.
    PBVorschau->setMinimumSize(int(std::ceil(r.width())) + 10, int(std::ceil(r.height())) + 10);
    PBVorschau->update();
}

void TDlgSchriften::PaintSample(QPainter& Canvas, const QRect& Rect, int32_t Style)
{
    Canvas.fillRect(Rect, palette().color(QPalette::Button));
    // Leaves a border of 2 pixels in the button colour around the white field.
    Canvas.fillRect(Rect.adjusted(2, 2, -2, -2), Qt::white);
    Canvas.setFont(FamilyFont(FFontFamily.get(), Style, PointPixels(6)));
    Canvas.setPen(Qt::black);
    Canvas.drawText(Rect.adjusted(5, 5, -5, -5), Qt::AlignLeft | Qt::AlignTop,
                    SchriftMusterText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TDlgSchriften::PaintVorschau(QPainter& Canvas, const QRect& Rect)
{
    Canvas.fillRect(Rect, palette().color(QPalette::Button));
    Canvas.fillRect(Rect.adjusted(2, 2, -2, -2), Qt::white);
    const TGPFontFamily arial(QStringLiteral("Arial"));
    Canvas.setFont(FamilyFont(FWrongStyle ? &arial : FFontFamily.get(), FVorschauStyle,
                              PointPixels(FVorschauSize) / 2));
    // Red sets the message about a missing style apart from sample text.
    Canvas.setPen(FWrongStyle ? QColor(255, 0, 0) : QColor(Qt::black));
    Canvas.drawText(Rect.adjusted(5, 5, -5, -5), Qt::AlignCenter | Qt::TextWordWrap,
                    QString(FVorschauText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TDlgSchriften::TakeOver(TFontInfo* FontInfo) const
{
    // Starts as the empty set, which is the result for the normal button. With none of the four
    // checked the last branch gives bold italic, as in the preview.
    TFontStyles stil;
    if (RBKursiv->isChecked())
        stil = fsItalic;
    else if (RBFett->isChecked())
        stil = fsBold;
    else if (!RBNormal->isChecked())
        stil = TFontStyles(fsBold) | fsItalic;
    FontInfo->SetStyle(stil);
    FontInfo->SetColor(CBFontColor->GetGPColor());
    FontInfo->SetSize(float(FIFontSize->Value()));
    // Uses the name kept by SelectFamily, which does not depend on the filtered list containing
    // that family.
    FontInfo->SetName(FFamilyName);
}

void TDlgSchriften::TakeOver(TMyFormTextAttributes* TextAttributes) const
{
    // Groups the changes below into one update; the guard ends it on each way out, so begin and
    // end stay paired.
    TextAttributes->BeginUpdate();
    const auto ende = qScopeGuard([TextAttributes] { TextAttributes->EndUpdate(); });
    if (!CBFontname->Text().isEmpty())
        TextAttributes->ApplyFontName(CBFontname->Text());
    // A blank box is skipped, and so is a mixed size whose value is still the one noted in
    // Prepare. Otherwise one size would be forced on the whole selection.
    if (!FIFontSize->Text().trimmed().isEmpty() && !(FGroesseOffen && FIFontSize->Value() == FGroesseAnfang))
        TextAttributes->ApplyFontSize(float(FIFontSize->Value()));
    const uint32_t farbe = CBFontColor->GetGPColor();
    // The same rule for the colour: the undecided mark is not applied, nor is a mixed colour that
    // the user left as it was.
    if (farbe != Unentschieden && !(FFarbeOffen && farbe == FFarbeAnfang))
        TextAttributes->ApplyFontColor(farbe);
    const auto setze = [TextAttributes](TBoolState b, TBoolState i) {
        TextAttributes->ApplyBold(b);
        TextAttributes->ApplyItalic(i);
    };
    // With no button checked neither call is made, and bold and italic stay mixed over the
    // selection.
    if (RBNormal->isChecked())
        setze(bsFalse, bsFalse);
    else if (RBFett->isChecked())
        setze(bsTrue, bsFalse);
    else if (RBKursiv->isChecked())
        setze(bsFalse, bsTrue);
    else if (RBFettKursiv->isChecked())
        setze(bsTrue, bsTrue);
}

bool TDlgSchriften::Execute(const QString& DlgTitle, TFontInfo* FontInfo, const QString& Text)
{
    TDlgSchriften* dlg = Instance();
    dlg->Prepare(DlgTitle, FontInfo, Text);
    const bool ok = dlg->exec() == 6;
    if (ok)
        dlg->TakeOver(FontInfo);
    // The dialog is kept but the family object is released in both outcomes. SelectFamily makes a
    // new one in the next run, and FamilyFont accepts null until then.
    dlg->FFontFamily.reset();
    return ok;
}

bool TDlgSchriften::Execute(const QString& DlgTitle, TMyFormTextAttributes* TextAttributes, const QString& Text)
{
    TDlgSchriften* dlg = Instance();
    dlg->Prepare(DlgTitle, TextAttributes, Text);
    const bool ok = dlg->exec() == 6;
    if (ok)
        dlg->TakeOver(TextAttributes);
    // Comes after TakeOver in this overload too, once the modal loop has ended and the choices are
    // written.
    dlg->FFontFamily.reset();
    return ok;
}
