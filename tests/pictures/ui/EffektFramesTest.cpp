/*
 * Checks both directions between an effect's stored values and the frame that edits them: moving a
 * slider or typing a number must write the scaled value into the effect, and SetValues must show a
 * stored value on the slider. FrameFixture ties one effect to one frame and counts the change
 * reports. Controls are found by object name, where a slider's "TB" and its number input's "II"
 * share the rest of the name. Further tests look at dependent panels, captions, layout and the
 * pictures on colour buttons.
 */
#include "pictures/ui/EffektFrames.h"

#include "ui/controls/edits/EditTestSupport.h"
#include "pictures/ImageInfos.h"
#include "pictures/effects/BildEffekte.h"
#include "ui/controls/DataComboBox.h"
#include "ui/controls/buttons/ImageButtons.h"
#include "ui/controls/buttons/ZoomTrackBar.h"
#include "ui/controls/edits/NumInput.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

namespace {

// The member order matters: Effekt comes from Picture, so Picture must be built first, and the
// frame is destroyed before the picture whose effect it edits.
struct FrameFixture {
    TImageInfos Picture;
    TBildFilterBasis* Effekt;
    TFraBFEffekt Frame;
    int Changes = 0;

    // The counter is attached before SetValues, so a report caused by merely showing values would
    // be counted too.
    explicit FrameFixture(TBildFilterTyp Typ) : Effekt(Picture.AddEffekt(Typ)), Frame(Typ)
    {
        Frame.OnChanged = [this](TObject*) { ++Changes; };
        Frame.SetValues(Effekt);
    }
    // Gives null for an unknown name, so callers that may miss should assert before use.
    TZoomTrackBar* Slider(const char* Name) { return Frame.findChild<TZoomTrackBar*>(QString::fromLatin1(Name)); }
    TIntInput* Input(const char* Name) { return Frame.findChild<TIntInput*>(QString::fromLatin1(Name)); }
    // An unchecked cast: E must be the class that belongs to the Typ given to the constructor.
    template <class E>
    E* As()
    {
        return static_cast<E*>(Effekt);
    }
};

} // namespace

TEST(EffektFrames, SlidersStoreScaledValues)
{
    // Brightness scales by 256/100, so 50 becomes 128. Saturation is shifted first, (position +
    // 100) * 256 / 100, which puts neutral 0 at 256 and -100 at 0. Opacity and red scale by
    // 255/100 and drop the fraction: 50 gives 127.5, stored as 127.
    struct Case {
        const char* Name;
        TBildFilterTyp Typ;
        const char* Slider;
        int Position;
        int Stored;
    } cases[] = {
        {"Helligkeit -100", bft_Helligkeit, "TBHelligkeit", -100, -256},
        {"Helligkeit 50", bft_Helligkeit, "TBHelligkeit", 50, 128},
        {"Sättigung 0", bft_Farben, "TBSaettigung", 0, 256},
        {"Sättigung -100", bft_Farben, "TBSaettigung", -100, 0},
        {"Sättigung 100", bft_Farben, "TBSaettigung", 100, 512},
        {"Deckungsgrad 50 %", bft_Deckungsgrad, "TBDeckungsgrad", 50, 127},
        {"Solarisation Rot 50", bft_Solarise3, "TBRed", 50, 127},
    };
    for (const Case& c : cases) {
        FrameFixture f(c.Typ);
        TZoomTrackBar* slider = f.Slider(c.Slider);
        ASSERT_TRUE(slider) << c.Name;
        // A slider already at the wanted position would see no change, so it is first moved one
        // step away. With 0 wanted and 0 shown it goes to 1, then back to 0, and the second call
        // has something to store.
        slider->SetPosition(c.Position == slider->Position() ? c.Position + 1 : c.Position);
        slider->SetPosition(c.Position);
        int stored = 0;
        switch (c.Typ) {
        case bft_Helligkeit: stored = f.As<TBF_Helligkeit>()->Helligkeit(); break;
        case bft_Farben: stored = f.As<TBF_Farben>()->Saettigung(); break;
        case bft_Deckungsgrad: stored = f.As<TBF_Deckungsgrad>()->Deckungsgrad(); break;
        // Stands for bft_Solarise3 alone; a row with another type needs its own case, or the cast
        // would read the wrong class.
        default: stored = f.As<TBF_Solarise3>()->Red(); break;
        }
        EXPECT_EQ(stored, c.Stored) << c.Name;
        // Turns "TBRed" into "IIRed" to find the paired input, which must show the slider's
        // position and not the scaled value. The temporary byte array lives until the full
        // expression ends, so the pointer stays valid during the lookup.
        EXPECT_EQ(f.Input(QString(c.Slider).replace(0, 2, "II").toLatin1().constData())->Value(), c.Position) << c.Name;
    }
}

TEST(EffektFrames, StoredValuesAreShownScaled)
{
    // The way back has its own rounding. Brightness 100 gives 100 * 100 / 256 = 39.06, shown as
    // 39; saturation 300 gives 44 * 100 / 256 = 17.2, shown as 17. The same 127 is 49.8 percent in
    // both of the last rows, but opacity rounds it to 50 while red cuts it to 49, so a red of 50
    // comes back as 49.
    struct Case {
        const char* Name;
        TBildFilterTyp Typ;
        std::function<void(TBildFilterBasis*)> Store;
        const char* Slider;
        int Shown;
    } cases[] = {
        {"Helligkeit 100", bft_Helligkeit, [](TBildFilterBasis* e) { static_cast<TBF_Helligkeit*>(e)->SetHelligkeit(100); },
         "TBHelligkeit", 39},
        {"Sättigung 300", bft_Farben, [](TBildFilterBasis* e) { static_cast<TBF_Farben*>(e)->SetSaettigung(300); },
         "TBSaettigung", 17},
        {"Deckungsgrad 127", bft_Deckungsgrad,
         [](TBildFilterBasis* e) { static_cast<TBF_Deckungsgrad*>(e)->SetDeckungsgrad(127); }, "TBDeckungsgrad", 50},
        {"Rot 127", bft_Solarise3, [](TBildFilterBasis* e) { static_cast<TBF_Solarise3*>(e)->SetRed(127); }, "TBRed",
         49},
    };
    for (const Case& c : cases) {
        FrameFixture f(c.Typ);
        c.Store(f.Effekt);
        // The effect was changed behind the frame's back, so the values have to be loaded again.
        f.Frame.SetValues(f.Effekt);
        EXPECT_EQ(f.Slider(c.Slider)->Position(), c.Shown) << c.Name;
        EXPECT_EQ(f.Changes, 0) << c.Name << ": showing values reports nothing";
    }
}

TEST(EffektFrames, TypedValueGoesThroughTheSliderRange)
{
    FrameFixture f(bft_Bitonal);
    TIntInput* input = f.Input("IISchwelle");
    // Keyboard input needs the focus, which in turn needs an active window.
    ShowActive(&f.Frame);
    input->SetFocus();
    // Selected text is replaced by typing; otherwise the digits would join those already there.
    input->SelectAll();
    TypeText(input->Edit(), QStringLiteral("300"));
    // The typed 300 is limited to the slider's maximum of 255, and the limited number returns to
    // the input and reaches the effect.
    EXPECT_EQ(f.Slider("TBSchwelle")->Position(), 255);
    EXPECT_EQ(input->Value(), 255);
    EXPECT_EQ(f.As<TBF_Bitonal>()->Schwellwert(), 255);
}

TEST(EffektFrames, SliderReportsOnceAtTheEndOfADrag)
{
    FrameFixture f(bft_SepiaMono);
    QSlider* bar = f.Slider("TBStaerke")->TrackBar();
    bar->setSliderDown(true);
    // While the slider is held down, the intermediate positions must neither be reported nor
    // stored: the strength keeps its initial 50 until the release writes the final 40.
    for (int p : {10, 20, 30, 40})
        bar->setSliderPosition(p);
    EXPECT_EQ(f.Changes, 0);
    EXPECT_EQ(f.As<TBF_SepiaMono>()->Staerke(), 50);
    bar->setSliderDown(false);
    EXPECT_EQ(f.Changes, 1);
    EXPECT_EQ(f.As<TBF_SepiaMono>()->Staerke(), 40);
}

TEST(EffektFrames, DependentPanelsAndFramesWithoutParameters)
{
    FrameFixture gauss(bft_GaussianBlur);
    auto* list = gauss.Frame.findChild<TDataComboBox*>(QStringLiteral("CBFilter"));
    QWidget* staerke = gauss.Frame.findChild<QWidget*>(QStringLiteral("PnStaerke"));
    ASSERT_TRUE(list && staerke);
    EXPECT_EQ(list->itemText(0), "Standardfilter");
    EXPECT_TRUE(staerke->isEnabled());
    list->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // signal is sent by hand.
    emit list->activated(1);
    // The strength panel is usable only with the standard filter at index 0; another filter type
    // disables it.
    EXPECT_FALSE(staerke->isEnabled());
    EXPECT_NE(gauss.As<TBF_GaussianBlur>()->FilterType(), cftNone);
    list->setCurrentIndex(0);
    emit list->activated(0);
    EXPECT_TRUE(staerke->isEnabled());

    TFraBFEffekt inverse(bft_Inverse);
    EXPECT_FALSE(inverse.HasParameters());
    ASSERT_TRUE(inverse.findChild<QLabel*>());
    EXPECT_EQ(inverse.findChild<QLabel*>()->text(), "Keine weiteren Einstellungen notwendig.");
    EXPECT_EQ(EffektCaption(bft_Bitonal), "Zweifarbig");
    // Builds a frame for each effect code, both ends included, so a newly added effect without a
    // working layout shows up here.
    for (int code = FirstEffektCode; code <= LastEffektCode; ++code)
        EXPECT_GT(TFraBFEffekt(TBildFilterTyp(code)).height(), 0) << code;
}

TEST(EffektFrames, GroupsAndSliderEndsAreCaptioned)
{
    FrameFixture farben(bft_Farben);
    auto* anteile = farben.Frame.findChild<QGroupBox*>(QStringLiteral("GBAnteile"));
    ASSERT_TRUE(anteile);
    EXPECT_EQ(anteile->title(), "Farbanteile:");
    const struct {
        const char* Slider;
        QString Left, Right;
    } enden[] = {{"TBRot", "Cyan", "Rot:"}, {"TBGruen", "Magenta", "Grün:"}, {"TBBlau", "Gelb", "Blau:"}};
    for (const auto& e : enden) {
        TZoomTrackBar* slider = farben.Slider(e.Slider);
        ASSERT_TRUE(slider && anteile->isAncestorOf(slider)) << e.Slider;
        // The two texts stand on either side of the slider, in its row.
        QLayout* row = slider->parentWidget()->layout();
        ASSERT_EQ(row->count(), 3) << e.Slider;
        // An item that is not a label gives an empty string, so a wrong layout fails the
        // comparison and does not crash.
        auto text = [row](int I) {
            auto* label = qobject_cast<QLabel*>(row->itemAt(I)->widget());
            return label ? label->text() : QString();
        };
        EXPECT_EQ(text(0), e.Left) << e.Slider;
        EXPECT_EQ(row->itemAt(1)->widget(), slider);
        EXPECT_EQ(text(2), e.Right) << e.Slider;
    }

    FrameFixture glas(bft_StainedGlass);
    auto* stuecke = glas.Frame.findChild<QGroupBox*>(QStringLiteral("GBMosaik"));
    ASSERT_TRUE(stuecke);
    EXPECT_EQ(stuecke->title(), "Mosaikstücke:");
    EXPECT_TRUE(stuecke->isAncestorOf(glas.Input("IIBlockSize")));
    EXPECT_TRUE(stuecke->isAncestorOf(glas.Frame.findChild<QWidget*>(QStringLiteral("CBDistanceType"))));
}

TEST(EffektFrames, ColourPickersShowAPictureInsteadOfACaptionGlyph)
{
    FrameFixture bitonal(bft_Bitonal);
    for (const char* name : {"BtnDarkColor", "BtnLightColor"}) {
        auto* picker = bitonal.Frame.findChild<TImgSpeedBtn*>(QString::fromLatin1(name));
        ASSERT_TRUE(picker) << name;
        EXPECT_TRUE(picker->Caption().isEmpty()) << name;
        const TGlyphChoice glyph = picker->Glyph();
        ASSERT_TRUE(glyph.Images && glyph.Index >= 0) << name << ": no picture of the themes";
        // The picture is drawn on the button: not one flat colour.
        const QImage face = picker->grab().toImage();
        // The pixel just inside the corner serves as the background; one differing pixel is
        // enough, and both loops stop there.
        const QRgb corner = face.pixel(1, 1);
        bool drawn = false;
        for (int y = 0; y < face.height() && !drawn; ++y)
            for (int x = 0; x < face.width() && !drawn; ++x)
                drawn = face.pixel(x, y) != corner;
        EXPECT_TRUE(drawn) << name;
    }
}
