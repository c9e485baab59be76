#include "app/StartParameter.h"

QString FileParameter(const QStringList& Arguments)
{
    static const QString schalter = QStringLiteral("-file=");
    for (const QString& parameter : Arguments)
        if (parameter.startsWith(schalter, Qt::CaseInsensitive))
            return parameter.mid(schalter.size());
    return {};
}
