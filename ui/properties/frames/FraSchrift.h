// The frame " Schrift: " with which a field, a table or a label region gets its font: the parent's
// font ("wie Bereich") or an own one with family, style, size, colour, underline and strike-out, and
// a preview at 20 points. It edits the host's own font object in place and never copies it back;
// the host reads the choice through AktUseParentFont.
#pragma once

#include "platform/vcl/Controls.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class TDataComboBox;
class TFloatInput;
class TFontInfo;
class TImgButton;
class TKalColorBox;
class TKalGroupBox;
class TKalPanel;
class TMyCheckBox;
class TMyRadioButton;
class TPaintBox;

// The program's font dialog (title, the font to edit in place, the sample text; true for OK). It
// belongs to another unit, which sets it; the frames' font buttons are disabled while it is unset.
extern std::function<bool(const QString& Title, TFontInfo* Font, const QString& Sample)> DlgSchriftenExecute;

class TFraSchrift : public TCustomControlBase {
public:
    explicit TFraSchrift(QWidget* Owner = nullptr);
    ~TFraSchrift() override;

    // Binds the host's own font (edited in place) and the parent's font (only read) and shows the
    // choice. Text is the font dialog's sample; DlgTitle replaces its title when given.
    void SetInfos(TFontInfo* DefinedFont, TFontInfo* ParentFont, bool UseParentFont, const QString& Text,
                  const QString& DlgTitle);
    // The parent's font changed; shown while "wie Bereich" is chosen.
    void UpdateParentFont(TFontInfo* FontInfo);
    bool AktUseParentFont() const { return FUseParentFont; }
    bool Changing() const { return FChanging; }
    // The display copy the controls and the preview show (at 20 points).
    const TFontInfo* AktFontInfo() const { return FAktFontInfo.get(); }

    TKalGroupBox* GBSchrift;
    TMyRadioButton* RBFontParent;
    TMyRadioButton* RBFontDefined;
    TImgButton* BtnBereich;
    TKalPanel* PnFontInfos;
    TDataComboBox* CBFontName;
    TDataComboBox* CBFontStyle;
    TFloatInput* FIFontSize;
    TKalColorBox* CBFontColor;
    TImgButton* BtnSchrift;
    TMyCheckBox* CBUnderline;
    TMyCheckBox* CBStrikeOut;
    TPaintBox* PBVorschau;

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeInput;

private:
    void ShowFont(const TFontInfo* Font);
    void EnableOwn(bool Own);
    void Report();
    void ParentClick();
    void DefinedClick();
    void FontNameChange();
    void FontStyleChange();
    void FontSizeChange();
    void FontColorChange();
    void StyleBitClick();
    void BereichClick();
    void SchriftClick();
    void PaintVorschau(QPainter& Canvas, const QRect& Rect);

    TFontInfo* FDefinedFont = nullptr;
    TFontInfo* FParentFont = nullptr;
    bool FUseParentFont = false;
    std::unique_ptr<TFontInfo> FAktFontInfo;
    QString FText;
    QString FDlgTitle;
    bool FChanging = false;
};
