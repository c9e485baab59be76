// The picture-font manager ("Verwaltung der Grafikschriften:"): the installed fonts with a preview of
// the selected one, "&Hinzufügen" and "&Bearbeiten" through the editor. Beside it the dialog that asks
// for a replacement when a layout names a picture font that is not installed.
#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class TDataComboBox;
class TGraphicFont;
class TImgButton;
class QWidget;

class TDlgGraphicsFontVerw : public QDialog {
public:
    explicit TDlgGraphicsFontVerw(QWidget* Parent = nullptr);

    // Shows the manager modally (one instance, made on first use).
    static void Execute();
    static TDlgGraphicsFontVerw* Instance();

    // Refills the list from the pool; nothing is selected afterwards.
    void FillList();
    void SelectFont(TGraphicFont* Font);
    TGraphicFont* GraphicFont() const { return FGraphicFont; }
    void BtnNeuClick();
    void BtnAendernClick();

    QListWidget* LBSchriften;
    QWidget* PBSchrift;
    TImgButton* BtnNeu;
    TImgButton* BtnAendern;
    TImgButton* BtnSchliessen;

private:
    void Selected();

    TGraphicFont* FGraphicFont = nullptr;
};

// "Grafikschrift nicht gefunden!": the missing name, the field's text and the installed fonts to choose
// from. The first one is preselected.
class TDlgGraphicFont : public QDialog {
public:
    TDlgGraphicFont(QWidget* Parent, const QString& FontName, const QString& Text);

    // The font picked (also when the dialog is closed by its close box), nullptr when none is installed.
    static TGraphicFont* Execute(const QString& FontName, const QString& Text);
    TGraphicFont* Chosen() const;

    TDataComboBox* CBSchrift;
};
