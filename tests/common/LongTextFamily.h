// Long texts ten times the size of the reproducers found, made by the program itself: a reproducer
// layout opened, its field given the longer text (or a notes field added with it as its heading) and
// the layout written as the program writes one.
#pragma once

#include "app/layoutfile/LayoutDatei.h"
#include "document/fields/FeldBasis.h"
#include "document/fields/Felder.h"
#include "document/layout/Layer.h"
#include "document/layout/Layers.h"
#include "document/layout/LayoutSeite.h"
#include "document/layout/TGA_LayoutBlatt.h"
#include "fields/text/FeldNotizen.h"
#include "fields/text/FeldText.h"
#include "fields/text/FeldVarText.h"

#include <QString>

enum class TLongText { Lines100000, Word1000000, NotesHeading1000000, Variables1000000 };

// Lines "Zeile", one word of Letters letters a to z.
inline QString ManyLines(int Lines) { return QStringLiteral("Zeile\r\n").repeated(Lines).chopped(2); }
inline QString OneWord(int Letters)
{
    QString word(Letters, u'a');
    for (int i = 0; i < Letters; ++i)
        word[i] = QChar(u'a' + i % 26);
    return word;
}

// The first field of Felder of the type T.
template <typename T> T* FirstOf(TFelder& Felder)
{
    for (int32_t i = 0; i < Felder.Count(); ++i)
        if (auto* f = dynamic_cast<T*>(Felder.GetItems(i)))
            return f;
    return nullptr;
}

// Makes Kind from the reproducer Source (already unpacked) in Layout and Felder, opened as the program
// opens it, and writes it to Target. False when the reproducer does not hold the field it should.
inline bool MakeLongTextLayout(TLongText Kind, const QString& Source, const QString& Target, TTGALayout* Layout,
                               TFelder* Felder)
{
    TLayoutDatei datei(Layout, Felder);
    datei.OnMeldung = [](const QString&, const QStringList&) {};
    if (!datei.LoadLayout(Source))
        return false;
    switch (Kind) {
    case TLongText::Lines100000:
    case TLongText::Word1000000: {
        auto* text = FirstOf<TFeldText>(*Felder);
        if (!text)
            return false;
        text->PutText(Kind == TLongText::Lines100000 ? ManyLines(100000) : OneWord(1000000));
        break;
    }
    case TLongText::NotesHeading1000000: {
        auto* text = FirstOf<TFeldText>(*Felder);
        if (!text)
            return false;
        auto* notes = new TFeldNotizen(text->Bereich(), nullptr, 0, 0);
        notes->SetWidth(text->Width());
        notes->SetHeight(text->Height());
        notes->SetZeigeUeberschrift(true);
        notes->SetText(OneWord(1000000));
        static_cast<TLayoutSeite*>(Layout->Etikett1())->Layers()->AktLayer()->AddFeld(notes);
        break;
    }
    case TLongText::Variables1000000: {
        auto* vartext = FirstOf<TFeldVarText>(*Felder);
        if (!vartext)
            return false;
        // Ten variable parts a paragraph, as in the reproducer's text.
        QString text;
        const QString paragraph = QStringLiteral("\u00BBName\u00AB ").repeated(10).chopped(1);
        text.reserve(qsizetype(paragraph.size() + 1) * 100000);
        for (int i = 0; i < 100000; ++i) {
            if (i > 0)
                text += u'\r';
            text += paragraph;
        }
        vartext->VarText()->SetText(text, btjustLeft);
        break;
    }
    }
    ReplaceLayoutFile(Target.chopped(4), WriteLayoutBytes(Layout, Felder, {}), false);
    return true;
}
