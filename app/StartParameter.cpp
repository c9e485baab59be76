#include "app/StartParameter.h"

#include "foundation/settings/Basics.h"
#include "platform/rtl/FileNames.h"

#include <QDir>

#include <sys/stat.h>

QStringList DecodedArguments(int Argc, const char* const* Argv)
{
    QStringList arguments;
    for (int i = 0; i < Argc; ++i)
        arguments << DecodeFileName(QByteArrayView(Argv[i]));
    return arguments;
}

QString FileParameter(const QStringList& Arguments)
{
    static const QString schalter = QStringLiteral("-file=");
    for (const QString& parameter : Arguments)
        if (parameter.startsWith(schalter, Qt::CaseInsensitive))
            return parameter.mid(schalter.size());
    return {};
}

bool FavoriteSheetParameter(const QStringList& Arguments)
{
    // The switch's name is kept in hidden form.
    static const QString schalter =
        BuildHiddenString({45.25f, 102.5f, 97.1f, 118.75f, 111.9f, 114.25f, 105.5f, 116.1f});
    // The first argument is the program itself.
    for (qsizetype i = 1; i < Arguments.size(); ++i)
        if (Arguments[i].compare(schalter, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList WithAbsoluteFileParameter(const QStringList& Arguments, const QString& Folder)
{
    static const QString schalter = QStringLiteral("-file=");
    QStringList result = Arguments;
    for (QString& parameter : result) {
        if (!parameter.startsWith(schalter, Qt::CaseInsensitive))
            continue;
        // "\" is a character of the name, as the file system keeps it.
        const QString wert = parameter.mid(schalter.size());
        // A bare name is the file of that name in the start folder where there is one (as a terminal's
        // user means it), else a name in the layout folder.
        if (!wert.contains(u'/')) {
            struct stat st {};
            const QString hier = QDir(Folder).absoluteFilePath(wert);
            if (!wert.isEmpty() && ::stat(EncodeFileName(hier).constData(), &st) == 0 && S_ISREG(st.st_mode))
                parameter = parameter.left(schalter.size()) + hier;
            break;
        }
        if (QDir::isRelativePath(wert))
            parameter = parameter.left(schalter.size()) + QDir::cleanPath(QDir(Folder).absoluteFilePath(wert));
        break;
    }
    return result;
}
