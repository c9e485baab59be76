// The program's shared progress line: a thin line along the top edge of a control, or a registered
// progress bar, advanced step by step during long operations.
#pragma once

#include "foundation/styles/ColorNames.h"
#include "platform/rtl/Object.h"

#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <cstdint>

class TProgressLine : public TObject {
public:
    TProgressLine();
    ~TProgressLine() override;
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    // Running mode (length of the work unknown): a segment moves along the line.
    void InitLine(bool OnActiveForm, bool ProcessMessages);
    void InitLine(QWidget* Control, bool ProcessMessages);
    // Bounded mode: Max = MaxValue (values <= 0 become 1), AbsPos 0.
    void InitLine(int32_t MaxValue, bool OnActiveForm, bool ProcessMessages);
    void InitLine(int32_t MaxValue, QWidget* Control, bool ProcessMessages);

    // Sets the absolute position; redraws and processes pending events only when the percentage changes.
    void PaintLine(int32_t Pos);
    void OneStep();
    void MoveLineBy(int32_t Delta);
    void RemoveLine();

    int32_t AbsPos() const { return FAbsPos; }
    int32_t RelPos() const { return QueryRelPos(); }
    int32_t QueryRelPos() const;
    int32_t Max() const { return FMaxValue; }
    void SetMax(int32_t Value) { ApplyMax(Value); }
    void ApplyMax(int32_t Value);
    // The registered bar's text (empty without one); setting it without a bar does nothing.
    QString Text() const { return QueryText(); }
    QString QueryText() const;
    void ApplyText(const QString& Value);
    void SetText(const QString& Value) { ApplyText(Value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { ApplyColor(Value); }
    void ApplyColor(TColor Value);

    bool Infinite() const { return FInfinite; }
    int32_t PosS() const { return FPosS; }
    int32_t PosE() const { return FPosE; }
    int32_t MaxLen() const { return FMaxLen; }
    QWidget* Control() const { return FControl; }

    // Fired after every redraw of the line or of the registered bar.
    TNotifyEvent OnRepaint;

private:
    friend class TProgressLineOverlay;
    void InitOnActiveForm(bool OnActiveForm, bool ProcessMessages);
    void InitOnControl(QWidget* Control, bool ProcessMessages);
    void StartWithoutBar(QWidget* Control, bool ProcessMessages);
    void DrawLine(bool Erase);
    void Repainted();

    int32_t FAbsPos = 0;
    TColor FColor = 0x0000FF;
    int32_t FMaxValue = 1;
    QPointer<QWidget> FControl;
    QPointer<QWidget> FOverlay;
    int32_t FMaxLen = 0;
    bool FInfinite = false;
    bool FErased = true;
    int32_t FPosS = 0;
    int32_t FPosE = 0;
};

// The one progress line of the program.
TProgressLine* GlobalProgressLine();

// The progress bar of the status window while it is shown; steps then move the bar instead of the line.
extern QPointer<QProgressBar> ProgressLineBar;
