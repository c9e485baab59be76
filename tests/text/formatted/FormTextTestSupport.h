// Helpers of the formatted-text tests: what a text holds, read as a user would see it.
#pragma once

#include "common/StreamBytes.h"
#include "text/formatted/MyFormCaret.h"

#include <QString>
#include <QStringList>

#include <memory>

// The font family the formatted-text tests write in.
inline const QString Arial = QStringLiteral("Arial");

namespace formtexttest {

// A text of the plain text in Arial 10 pt, left aligned, laid out Width wide.
inline std::unique_ptr<TMyFormText> ArialText(const QString& Plain, float Width = 2000)
{
    auto t = std::make_unique<TMyFormText>(Arial, 10, false, false);
    t->SetText(Plain, btjustLeft);
    t->FormatText(Width, 500);
    return t;
}

// The part that holds character Index of paragraph Para, as positions count characters.
inline const TMyFormTextPart* PartAt(const TMyFormText* T, int32_t Para, int32_t Index)
{
    const TMyFormTextParagraph* p = T->GetPara(Para);
    for (int32_t k = 0; k < p->PartsCount(); ++k) {
        const int32_t len = p->GetPart(k)->GetTextLength();
        if (Index < len)
            return p->GetPart(k);
        Index -= len;
    }
    return p->GetPart(p->PartsCount() - 1);
}

// The paragraphs' counted characters, joined by "|".
inline QString Paras(const TMyFormText* T)
{
    QStringList out;
    for (int32_t p = 0; p < T->ParaCount(); ++p)
        out << TMyFormTextPos::CountedText(T->GetPara(p));
    return out.join(u'|');
}

inline QByteArray Bytes(const TMyFormText* T)
{
    return WrittenBytes([&](TWriter* w) { T->Write(w); });
}

} // namespace formtexttest
