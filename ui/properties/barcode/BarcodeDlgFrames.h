// The shared frames of both barcode dialogs (font, position and size, snap point) on their pages,
// wired to the dialog's barcode field and its change protocol.
#pragma once

#include <memory>

#include <QString>

class QHBoxLayout;
class QWidget;
class TBarcodeFeld;
class TExtDialog;
class TFloatInput;
class TFeldDialog;
class TKalColorBox;
class TFraEinrastpunkt;
class TFraLageGroesse;
class TFraSchrift;
class TMyTabSheet;

struct TBarcodeDlgFrames {
    TFraSchrift* Schrift;
    TFraLageGroesse* LageGroesse;
    TFraEinrastpunkt* Einrastpunkt;
};

TBarcodeDlgFrames HostBarcodeDlgFrames(TFeldDialog* Dlg, TMyTabSheet* TSSchrift, TMyTabSheet* TSLageGroesse,
                                       TMyTabSheet* TSEinrastpunkt);
// Shows Feld in the three frames.
void ShowBarcodeDlgFrames(const TBarcodeDlgFrames& Frames, TBarcodeFeld* Feld);

// Whether the field's data can be encoded; when not, a German message says what is wrong with it.
bool BarcodeDataAccepted(QWidget* Owner, const TBarcodeFeld* Feld);
// The range message of the barcode frames ("Fehlerhafter Wert!").
std::unique_ptr<TExtDialog> MakeBarcodeRangeMsg(QWidget* Owner);
// A millimetre input of 0.0 to 100.0 with one decimal; a typed value outside shows Msg and is not taken.
TFloatInput* BarcodeMillimetreInput(QWidget* Parent, const QString& Name, TExtDialog* Msg);
// The row of the two margins to the field's edge: horizontal "mm", "vert.:" vertical "mm", kept together
// at the left.
QHBoxLayout* BarcodeMarginRow(QWidget* Parent, TFloatInput* Horz, TFloatInput* Vert);
// A colour box of the barcode frames; its button asks the colour dialog for a colour with its opacity.
TKalColorBox* BarcodeColourBox(QWidget* Parent, const QString& Name);
// The row of both colour boxes behind their captions ("Hintergrund:" for the second), as Bar and Back.
QHBoxLayout* BarcodeColourRow(QWidget* Parent, const QString& BarCaption, const QString& BarName, TKalColorBox*& Bar,
                              TKalColorBox*& Back);
