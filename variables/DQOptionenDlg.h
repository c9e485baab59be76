// The mail-merge options dialog "Seriendruck-Optionen": up to five filter conditions joined by "Und" or "Oder",
// each comparing a part of a data field with a value, and two sort keys. "Übernehmen" writes them into the
// program-wide data source and rebuilds its filtered list.
#pragma once

#include "platform/rtl/Object.h"

#include <QComboBox>
#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

// A field box: its first entry means "no field" and shows "(ohne)" in the open list only.
class TDQFeldBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* Event) override;
};

// The function of a text-part chain "{A|B…}" under the caret (empty when none) and where a new one goes.
struct TDQTextPartPos {
    QString Function;
    int32_t InsertPos = 0; // 1-based, as the chain's characters are counted
};
TDQTextPartPos DQTextPartAtCaret(const QString& Text, int32_t Caret);
// The chain after the text-function dialog gave Result for the position.
QString DQInsertTextPart(const QString& Text, const TDQTextPartPos& Pos, const QString& Result, int32_t& Caret);

class TDlgDQOptionen : public QDialog, public TObject {
public:
    static constexpr int32_t Rows = 5;

    explicit TDlgDQOptionen(QWidget* Parent = nullptr);

    // True when the user left the dialog with "Übernehmen".
    static bool Execute();

    // The warning that no record passes; mrYes keeps the filter and closes. A message box when empty.
    std::function<int32_t(const QStringList& Lines)> OnWarnung;
    // The text-function dialog: sample text and the function under the caret in, the new function out
    // (TDlgTextFuncParams::Execute unless replaced).
    std::function<bool(const QString& Sample, const QString& Function, QString& Result)> OnTextFuncParams;
    // The placeholder dialog for a value: the placeholder at the caret (or empty) in, the new one out
    // (TDlgAutoText::GetFilter unless replaced).
    std::function<bool(QString& Placeholder)> OnAutoText;

    QTabWidget* PageControl;
    QGroupBox* CPUseFilter;
    std::array<QComboBox*, Rows> CBOpp{};
    std::array<TDQFeldBox*, Rows> CBFeld{};
    std::array<QLineEdit*, Rows> EdtPart{};
    std::array<QToolButton*, Rows> BtnPart{};
    std::array<QComboBox*, Rows> CBComp{};
    std::array<QToolButton*, Rows> BtnCaseIgnore{};
    std::array<QLineEdit*, Rows> EdtValue{};
    std::array<QToolButton*, Rows> BtnFunc{};
    QGroupBox* GBSort1;
    QGroupBox* GBSort2;
    TDQFeldBox* CBSort1;
    TDQFeldBox* CBSort2;
    QRadioButton* RBAuf1;
    QRadioButton* RBAb1;
    QRadioButton* RBAuf2;
    QRadioButton* RBAb2;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnAlleLoeschen;
    QPushButton* BtnHilfe;

    void accept() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TRow {
        int32_t Feld = 0; // box index: 0 none, k field k - 1
        QString Part;
        int32_t Comp = -1;
        bool CaseIg = true;
        QString Value;
        int32_t Opp = -1;
    };

    void BuildForm();
    void Load();
    void ChooseFeld(int32_t N, int32_t Index);
    void ChooseSort1(int32_t Index);
    void ChooseSort2(int32_t Index);
    void AlleLoeschen();
    void TextPartButton(int32_t N);
    void AutoTextButton(int32_t N);
    void Render();

    std::array<TRow, Rows> FRows;
    int32_t FSort1 = 0;
    int32_t FSort2 = 0;
    bool FSort2Locked = false;
    bool FFilling = false;
};
