// "Klonen ...": how many copies of the selected fields the clone command makes, in which direction
// and with which gap. The answers stay in the dialog for the caller to read.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

class QLabel;
class QRadioButton;
class TExtDialog;
class TFloatInput;
class TIntInput;

class TDlgKlonen : public QDialog {
public:
    explicit TDlgKlonen(QWidget* Parent = nullptr);
    ~TDlgKlonen() override;

    // True on OK; Kopien, Abstand and Horizontal then hold the answers, which Cancel leaves alone.
    bool Execute();

    int32_t Kopien = 1;
    // Gap between the copies in tenths of a millimetre.
    int32_t Abstand = 30;
    bool Horizontal = true;

    TIntInput* IIKopien;
    QLabel* LblKopien; // "Kopie in" or "Kopien in", after the count
    QRadioButton* RBHorizontal;
    QRadioButton* RBVertikal;
    TFloatInput* FIAbstand;
    std::unique_ptr<TExtDialog> MsgRangeError;

    // OK with a value outside its input's range shows the range message and keeps the dialog open.
    void accept() override;

private:
    void CountChanged();

    // The last answers, offered again by the next call (at first a gap of 3 mm).
    static int32_t LastKopien;
    static int32_t LastAbstand;
    static bool LastHorizontal;
};
