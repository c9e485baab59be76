/*
 * Keeps each exception's message both as a QString and as UTF-8 bytes, and fills the placeholders
 * of message patterns.
 */
#include "platform/rtl/Exceptions.h"

Exception::Exception(const QString& Msg) { SetMessage(Msg); }

void Exception::SetMessage(const QString& Msg)
{
    FMessage = Msg;
    // what() hands out a pointer into these bytes, so they must change together with FMessage.
    FUtf8 = Msg.toUtf8();
}

QString RtlFmt(const char* Pattern, std::initializer_list<QString> Args)
{
    const QString pattern = QString::fromUtf8(Pattern);
    QString out;
    auto arg = Args.begin();
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar k = pattern[i + 1];
            if (k == QLatin1Char('%')) {
                out += c;
                ++i;
                continue;
            }
            // With no argument left, the placeholder stays in the text as written; surplus
            // arguments are dropped.
            if ((k == QLatin1Char('s') || k == QLatin1Char('d')) && arg != Args.end()) {
                out += *arg++;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
