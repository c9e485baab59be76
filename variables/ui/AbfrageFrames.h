// The input frames of the print-time prompts: one frame per prompt kind (text, number, date, list and the
// start value of a counter). A frame shows the prompt's question above its input, fills the input from the
// variable, checks the entry when the user leaves the input and then writes it into the variable, so that the
// label preview shows it. Each frame keeps a copy of its variable from before the prompt, to go back to when the
// print is stopped.
#pragma once

#include "platform/rtl/Object.h"
#include "platform/rtl/SysUtils.h"
#include "variables/Variablen.h"

#include <QFrame>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class TDataComboBox;
class TFloatInput;
class TLayoutWindow;
class TMyExtMaskEdit;
class TVarZaehler;
class QDateTimeEdit;

class TFraAbfrage;
// A check failed: the frame, the message and the input that keeps the focus.
using TAbfrageFehlerEvent = std::function<void(TFraAbfrage* Sender, const QString& Text, QWidget* Control)>;
// The hint for the input that has the focus; empty when it is left.
using TAbfrageHinweisEvent = std::function<void(const QString& Text)>;

// The tint of an input whose entry failed its check.
inline constexpr QRgb AbfrageFehlerFarbe = qRgb(255, 218, 185);

class TFraAbfrage : public QFrame, public TObject {
public:
    explicit TFraAbfrage(QWidget* Owner);
    ~TFraAbfrage() override;

    // Takes the prompt variable (not owned), the preview to refresh and the cancel button; fills the frame and
    // returns the control that takes the focus.
    QWidget* SetVariable(TVarBasis* Variable, TLayoutWindow* Vorschau, QPushButton* CancelButton);
    // Gives the variable back the values it had when the frame was filled.
    void ResetVariable();

    TVarBasis* Variable() const { return FVariable; }
    const TVarBasis* OrgInfos() const { return FOrgInfos.get(); }
    TVarType Kind() const { return FVariable ? FVariable->VarType() : vtUnbekannt; }
    // The question as given, before it is cut to the frame's width.
    const QString& Frage() const { return FFrage; }
    // The input of the frame.
    virtual QWidget* Input() const = 0;
    // Checks the entry and stores it as leaving the input does; false when a check failed.
    bool Pruefen();
    // Puts the focus back into the input.
    void Fokussieren()
    {
        if (FFocus)
            FFocus();
    }
    // Gives the input back its own colour (after the message of a failed check closed).
    void Entfaerben();

    QLabel* LbAbfragetext;
    TAbfrageFehlerEvent OnFehler;
    TAbfrageHinweisEvent OnHinweis;

protected:
    virtual void Fill() = 0;
    // The message of the first failing check, empty when the entry passes.
    virtual QString Check() = 0;
    virtual void Store() = 0;
    virtual QString Hinweis() const = 0;
    // "Fehler im Eingabefeld" or, for lists, its own word.
    virtual QString FehlerPrefix() const;

    // Leaving the input towards anything but the cancel button: check, then store or complain.
    void Verlassen();
    // A failed check: the focus stays in the input, which is tinted until the message closed.
    void Fehler(const QString& Text, bool Prefix);
    void ZeigeHinweis(const QString& Text);
    // "~Pflichtfeld~ - ", "Optional - " or nothing.
    QString HinweisAnfang() const;
    // What every kind does after storing: dependent variables follow and the preview shows the entry.
    void NachSpeichern();
    // True while the focus goes to the cancel button: the entry is then neither checked nor stored.
    bool ZumAbbrechen() const;
    // Puts the input under the question; Focus gives it the focus, also from inside its own exit handling.
    void AddInput(QWidget* Control, std::function<void()> Focus);
    // The masked edit of the text and counter frames, added as the input.
    TMyExtMaskEdit* AddMaskEdit();

    TVarBasis* FVariable = nullptr;
    std::unique_ptr<TVarBasis> FOrgInfos;
    TLayoutWindow* FVorschau = nullptr;
    QPointer<QPushButton> FCancelButton;
    QString FFrage;
    std::function<void()> FFocus;
    QPalette FPalette;
    bool FGefaerbt = false;
    // The characters the masked edit takes at the caret, as it last reported them.
    QString FErlaubt;
};

class TFraAbfrageText : public TFraAbfrage {
public:
    explicit TFraAbfrageText(QWidget* Owner);
    QWidget* Input() const override;
    TMyExtMaskEdit* EdtText;

protected:
    void Fill() override;
    QString Check() override;
    void Store() override;
    QString Hinweis() const override;

private:
    TVarAbfrageText* Var() const { return static_cast<TVarAbfrageText*>(FVariable); }
};

class TFraAbfrageWert : public TFraAbfrage {
public:
    explicit TFraAbfrageWert(QWidget* Owner);
    QWidget* Input() const override;
    TFloatInput* FIWert;

protected:
    void Fill() override;
    QString Check() override;
    void Store() override;
    QString Hinweis() const override;

private:
    TVarAbfrageZahl* Var() const { return static_cast<TVarAbfrageZahl*>(FVariable); }
};

class TFraAbfrageDatum : public TFraAbfrage {
public:
    explicit TFraAbfrageDatum(QWidget* Owner);
    QWidget* Input() const override;
    QDateTimeEdit* DTPDatum;
    QPushButton* BtnDatumMonat;
    // The date shown when the frame was filled.
    TDateTime OldDate() const { return FOldDate; }
    TDateTime Datum() const;
    void SetDatum(TDateTime Value);

protected:
    void Fill() override;
    QString Check() override;
    void Store() override;
    QString Hinweis() const override;

private:
    TVarAbfrageDatum* Var() const { return static_cast<TVarAbfrageDatum*>(FVariable); }
    TDateTime FOldDate = 0;
};

class TFraAbfrageListe : public TFraAbfrage {
public:
    explicit TFraAbfrageListe(QWidget* Owner);
    QWidget* Input() const override;
    TDataComboBox* CBAuswahl;

protected:
    void Fill() override;
    QString Check() override;
    void Store() override;
    QString Hinweis() const override;
    QString FehlerPrefix() const override;

private:
    TVarAbfrageListe* Var() const { return static_cast<TVarAbfrageListe*>(FVariable); }
};

class TFraAbfrageZaehler : public TFraAbfrage {
public:
    explicit TFraAbfrageZaehler(QWidget* Owner);
    QWidget* Input() const override;
    TMyExtMaskEdit* EdtText;

protected:
    void Fill() override;
    QString Check() override { return QString(); }
    void Store() override;
    QString Hinweis() const override;

private:
    TVarZaehler* Var() const;
};

// The frame for a prompt kind; nullptr for kinds that are not prompts.
std::unique_ptr<TFraAbfrage> CreateAbfrageFrame(TVarType Kind, QWidget* Owner);
