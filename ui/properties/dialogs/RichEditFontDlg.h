// "Schrift / Zeichen": the character attributes of a rich-text selection: face, the face's own style
// names, size in points, normal or dotted underline, strike-out, superscript and subscript, with a
// preview. What is mixed over the selection shows undecided and stays as it is unless the user sets
// it. The dialog is made on first use and kept for the run.
#pragma once

#include "ui/controls/richedit/RichEditAttributes.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class TImgButton;
class TIntInput;
class TPaintBox;
class TStrings;

class TDlgRichEditFont : public QDialog {
public:
    explicit TDlgRichEditFont(QWidget* Parent = nullptr);
    ~TDlgRichEditFont() override;

    static TDlgRichEditFont* Instance();
    // Fills the dialog from the selection's attributes, runs it and on "Übernehmen" writes face and
    // size into the attributes (and so into the selection); NewStyles then holds the style set to apply.
    static bool Execute(TTextAttributes2* TextAttributes, const QString& Text, TStrings* Fonts);

    // The steps of Execute around the modal loop.
    void Prepare(TTextAttributes2* TextAttributes, const QString& Text, const QStringList& Fonts);
    void TakeOver(TTextAttributes2* TextAttributes);

    // The style set for the selection after a confirmed run, and the elements of it that were
    // decided (uniform at the start or set by the user); the others were mixed and stay so.
    TREFontStyles NewStyles() const { return FNewStyles; }
    TREFontStyles DecidedStyles() const { return FDecided; }

    // The style names of a family with their codes (2 × bold + italic), by code.
    static std::vector<std::pair<QString, int32_t>> FontStyles(const QString& FaceName);
    // What the preview shows: face, size and style chosen so far.
    QString PreviewFace() const { return FPreviewFace; }
    int32_t PreviewSize() const { return FPreviewSize; }
    TREFontStyles PreviewStyle() const { return FPreviewStyle; }

    QLineEdit* EdtArt;
    QListWidget* LBArt;
    QListWidget* LBSchnitt;
    QLineEdit* EdtSchnitt;
    QListWidget* LBGrad;
    TIntInput* IIGrad;
    QCheckBox *CBUnderline, *CBDotted, *CBStrikeOut, *CBSuperScript, *CBSubScript;
    TPaintBox* PBVorschau;
    TImgButton *BtnUebernehmen, *BtnVerwerfen;

    void reject() override { done(7); }

private:
    void SetAttributes(TTextAttributes2* Attributes);
    void FillFontStyles(const QString& FaceName);
    void SelectStyle(TREFontStyles Styles);
    TREFontStyles SelectedStyles() const;
    TREFontStyles ApplyStyleCode(TREFontStyles Styles) const;
    void UpdateFacePreview();
    void UpdateSizePreview();
    // Whether the face field holds a face "Übernehmen" may take over.
    bool FaceAcceptable() const;
    // The face the name box holds: the selection's own face where the box shows it with the family
    // drawn in its place ("Arial → Liberation Sans").
    QString TypedFace() const;
    void LBArtClick();
    void LBSchnittClick();
    void EdtArtChange();
    void GradChanged();
    void EffectClick(QCheckBox* Box);
    void PaintVorschau(QPainter& Canvas, const QRect& Rect);

    QString FText;
    TREFontStyles FNewStyles = 0;
    TREFontStyles FDecided = 0;
    QString FPreviewFace;
    // The face the whole selection has when the dialog opens (empty when mixed): it can be kept even
    // where the list lacks it (a font not installed, drawn in another).
    QString FOrgFace;
    int32_t FPreviewSize = 10;
    TREFontStyles FPreviewStyle = 0;
    bool FFilling = false;
};
