// The frame that edits a rich-text field: the document in a rich edit exactly as wide as the field's
// inner area (in whole millimetres), with a formatting tool bar, a tab ruler and the vertical
// alignment. Every change of the content or its formatting is written into the field as RTF at
// once; the change is reported 500 ms after the last one (the alignment and the dialogs report at
// once). The frame keeps no copy of the field.
#pragma once

#include "platform/vcl/Controls.h"

#include <QString>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class TFeldMengenText;
class TFormatKnopf;
class TKalPanel;
class TMyRichEdit;
class TRichParaFormat;
class TSchriftgradBox;
class TTimer;

class TFraObjMengentext : public TCustomControlBase {
public:
    explicit TFraObjMengentext(QWidget* Owner = nullptr);
    ~TFraObjMengentext() override;

    // Binds the field and fills every control; a report still waiting goes to the field bound before.
    void SetInfos(TFeldMengenText* Feld);
    TFeldMengenText* Feld() const { return FFeld; }
    // Makes the editor's client as wide as the field's inner width in whole millimetres.
    void UpdateEditWidth();
    // Hands on a change report that still waits for its pause.
    void FlushTyping();

    TKalPanel* ToolBar1;
    TFormatKnopf *TBFett, *TBKursiv, *TBUnterstr, *TBFarbe, *TBHgFarbe, *TBSchrift;
    TSchriftgradBox* CBSize;
    TFormatKnopf *TBSonderzeichen, *TBSymbol, *TBLinks, *TBZentriert, *TBRechts, *TBBlock, *TBBullet, *TBNummern;
    TRichParaFormat* RPFText;
    QScrollArea* SBMengenText;
    TMyRichEdit* REText;
    QLabel* LbVertAusrichtung;
    QComboBox* CBVertAusrichtung;
    TTimer* Timer1;

    TNotifyEvent OnTextChanged;
    // Typing changed the field; its report still waits for the pause.
    TNotifyEvent OnTyping;

    // A size from the size box: a whole number of points (8 when it is none), at most what the drawing
    // draws (RichEditRtf::MaxPointSize); below one point it is refused and the box shows the selection's
    // size again, as is a size at which the editor could no longer lay the text out (with a message).
    void ApplySize(const QString& Text);

    // Asks whether to change a text that the editor shows simplified (Text says how); true to go on. The
    // program's question by default.
    static std::function<bool(QWidget* Parent, const QString& Text)>& FrageHook();
    // The question's text for a text of which the editor shows Formatwechsel changes of format in Absaetze
    // paragraphs in the format before them.
    static QString FrageText(int32_t Formatwechsel, int32_t Absaetze);
    // Tells that a text longer than a text holds (RichEditRtf::TReadNotes::Cut) is shown and cannot be changed
    // here (when it is opened, and when a button changes it: the change is taken back). The program's message
    // by default.
    static std::function<void(QWidget* Parent, const QString& Text)>& ZuLangHook();
    static QString ZuLangText();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void DoTextChanged();
    void UpdateCharButtons();
    void UpdateParaButtons();
    void ScrollCaretIntoView();
    void TextChange();
    void WriteText();
    void StyleClick(TFormatKnopf* Knopf);
    void AlignClick(TFormatKnopf* Knopf);
    void NumberingClick(TFormatKnopf* Knopf);
    void ColorClick(bool Hintergrund);
    void SchriftClick();
    void SonderzeichenClick(bool Symbole);
    void SizeEditor();
    // The first change of a text the editor shows simplified: asks, and takes the changes back unless the
    // user goes on.
    void FrageVereinfachen();
    // The editor back to the text as loaded: nothing of the changes was written into the field.
    void Zuruecknehmen();
    void ZuLangMelden();

    TFeldMengenText* FFeld = nullptr;
    bool FUpdating = false;
    // Typing in a long text not yet written into the field: it goes there before the next report.
    bool FUngeschrieben = false;
    // The user agreed to change the text loaded though the editor shows it simplified; the question is
    // on its way.
    bool FVereinfachenErlaubt = false;
    bool FFrageOffen = false;
};
