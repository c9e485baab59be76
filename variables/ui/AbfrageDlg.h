// "Abfrage / Benutzereingaben:": asks the layout's print-time prompts before a label is printed. The dialog
// decides which prompts are due for the label, shows one input frame per prompt beside a preview of the label
// and lets the print go on ("Weiter") once every entry passed its check. "Druck abbrechen" (also Escape or
// closing the window) stops the print run and gives every variable shown back its values from before.
#pragma once

#include "document/sheets/EtikettenBlatt.h"
#include "platform/rtl/Object.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TExtDialog;
class TFraAbfrage;
class TLayoutBereich;
class TLayoutWindow;

class TDlgAbfrage : public QDialog, public TObject {
public:
    explicit TDlgAbfrage(QWidget* Parent = nullptr);
    ~TDlgAbfrage() override;

    // Asks the prompts due before label content EtiNr (from 1); StartPrinting for the first one of a run.
    // True when printing goes on; nothing is shown when no prompt is due. The dialog is made on the first call
    // and kept for the following ones.
    static bool Execute(bool StartPrinting, int32_t EtiNr, TEtikettenTyp EtikettenTyp,
                        const TEtikettenInfo* EtikettenInfo);

    // The parts of Execute around the modal loop. Vorbereiten advances the variables and builds the frames of
    // the prompts due; false when there is none. Beenden takes the dialog's result: on anything but "Weiter"
    // every frame's variable gets its values back, and the result is false.
    bool Vorbereiten(bool StartPrinting, int32_t EtiNr, TEtikettenTyp EtikettenTyp,
                     const TEtikettenInfo* EtikettenInfo);
    bool Beenden(int Result);

    // "Weiter": the focus moves to the button first, so that the field left is checked; the dialog closes
    // only when the focus arrived.
    void Weiter();
    // "Druck abbrechen" clicked, Escape or the window closed.
    void Abbrechen();
    void reject() override { Abbrechen(); }

    const std::vector<TFraAbfrage*>& Frames() const { return FFrames; }
    const QString& Hinweis() const { return FHinweis; }
    TEtikettenTyp EtikettenTyp() const { return FEtikettenTyp; }
    const TEtikettenInfo* EtikettenInfo() const { return FEtikettenInfo; }
    // Paints the region shown in the workspace on the preview's canvas (inside its paint event); while the
    // workspace shows the whole sheet, the region of the label kind being printed.
    void PaintVorschau();
    TLayoutBereich* VorschauBereich() const;

    // Shows a failed check; unset, the balloon MsgFehler points at the control. Called queued, after the focus
    // went back into the control.
    std::function<void(const QString& Text, QWidget* Control)> OnZeigeFehler;

    TLayoutWindow* LWVorschau;
    QScrollArea* SBAbfragen;
    QWidget* PnHinweis;
    QPushButton* BtnWeiter;
    QPushButton* BtnAbbrechen;
    std::unique_ptr<TExtDialog> MsgFehler;

    // "Weiter" is the modal result Continue.
    static constexpr int mrWeiter = 1;

private:
    void FreeFrames();
    // Widens the column of inputs to the longest question, within the screen.
    void FitQuestions();
    void SetHinweis(const QString& Text);
    void FrameFehler(TFraAbfrage* Frame, const QString& Text, QWidget* Control);
    // The mouse was released beside "Druck abbrechen": back to the field that was left for it.
    void ZurueckZumFeld();

    QWidget* FContainer;
    static constexpr int32_t FMinAbfragenWidth = 280;
    QVBoxLayout* FStapel;
    std::vector<TFraAbfrage*> FFrames;
    QString FHinweis;
    TEtikettenTyp FEtikettenTyp = etRechteck1;
    const TEtikettenInfo* FEtikettenInfo = nullptr;
};
