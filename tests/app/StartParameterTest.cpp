#include "app/StartParameter.h"

#include "app/layoutfile/LayoutDatei.h"

#include <gtest/gtest.h>

TEST(StartParameter, FileSwitchNamesALayoutOrAPath)
{
    struct TCase {
        QStringList Arguments;
        const char* Datei; // empty: nothing to open
    };
    const TCase cases[] = {
        {{"tagora", "-file=Muster"}, "/home/u/Layouts/Muster.tgl"},
        {{"tagora", "-FILE=/tmp/Kiste/Muster.txt"}, "/tmp/Kiste/Muster.tgl"},
        {{"tagora", "-x", "-File=C:\\Etiketten\\Glas"}, "C:/Etiketten/Glas.tgl"},
        {{"tagora", "-file="}, ""},
        {{"tagora", "Muster"}, ""},
    };
    for (const TCase& c : cases) {
        const QString wert = FileParameter(c.Arguments);
        const QString datei = wert.isEmpty() ? QString() : LayoutDateiName(wert, QStringLiteral("/home/u/Layouts"));
        EXPECT_EQ(datei, QString::fromUtf8(c.Datei)) << c.Arguments.join(u' ').toStdString();
    }
}
