// The text import wizard "Import von Textdateien ...": attaches an existing text file as the mail-merge data
// source. Four pages find out how the lines split into fields (separator and quote character, or fixed column
// breaks set with the mouse), show a live preview, let the user name the fields, and finally set up the data
// source and load its records.
#pragma once

#include "platform/rtl/Object.h"
#include "variables/TextFormat.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;
class TFixedWidthBox;

class TFrmTextImport : public QDialog, public TObject {
public:
    // Reads the file; an unreadable one raises EFOpenError and no wizard is made.
    explicit TFrmTextImport(const QString& TextFileName, QWidget* Parent = nullptr);
    ~TFrmTextImport() override;

    // Runs the wizard modally; true when the user finished it and the data source was set up.
    static bool Execute(const QString& TextFileName);

    // The first lines of the file as the wizard shows them (at most 1,000), decoded in the file's encoding; the
    // rest of the file is not read.
    static QStringList ReadLines(const QString& FileName);
    // What was guessed from the first lines when the wizard opened.
    const TTextFormatGuess& Guess() const { return FGuess; }

    // Where a field starts on a line: after the first b characters, for every break b.
    const std::vector<int32_t>& Breaks() const { return FBreaks; }
    QChar Separator() const { return FSeparator; }
    QChar Quote() const { return FQuote; }
    int32_t Page() const;
    // The fixed-width page's paint box and the x pixel of a character boundary on it.
    QWidget* FixedWidthBox() const;
    int32_t BoundaryX(int32_t Pos) const;
    // The names in the preview grid's header row.
    QStringList FieldNames() const;
    // Sets the data source up from the choices (the finish of the last page).
    void SetupSource();

    QStackedWidget* NBSchritte;
    QRadioButton *RBTrennzeichen, *RBFesteBreite;
    QCheckBox* CBFeldNamen;
    QPlainTextEdit* MMInhalt;
    TFixedWidthBox* PBFesteBreite;
    QScrollBar *SBHorz, *SBVert;
    QRadioButton *RBTab, *RBSemikolon, *RBKomma, *RBLeerzeichen, *RBAnderes;
    QLineEdit* EdtAnderes;
    QRadioButton *RBDoppelte, *RBEinfach, *RBAndereTB, *RBNichts;
    QLineEdit* EdtAndereTB;
    QTableWidget* SGTrenner;
    QLineEdit* EdtFeldname;
    QPushButton *BtnAbbrechen, *BtnZurueck, *BtnWeiter, *BtnHilfe;

private:
    friend class TFixedWidthBox;
    void BuildForm();
    void DetectFileFormat();
    void DetectColumnBreaks();
    void BuildDelimitedPreview();
    void BuildFixedPreview();
    void FillGrid(const std::vector<QStringList>& Rows);
    void ShowPage(int32_t Index);
    void WeiterClick();
    void ZurueckClick();
    void SeparatorChosen();
    void QuoteChosen();
    void SelectColumn(int32_t Col);
    void StoreFieldName();
    QStringList SplitDelimited(const QString& Line) const;
    QStringList SplitFixed(const QString& Line) const;

    QString FFileName;
    TTextFormatGuess FGuess;
    // The decoded start of the file, its physical lines, and whether that is the whole file.
    QString FText;
    QStringList FLines;
    bool FComplete = false;
    QChar FSeparator = QLatin1Char('\t');
    QChar FQuote;
    std::vector<int32_t> FBreaks;
    int32_t FSelectedCol = -1;
    QVBoxLayout* FGridHost2 = nullptr;
    QVBoxLayout* FGridHost3 = nullptr;
};
