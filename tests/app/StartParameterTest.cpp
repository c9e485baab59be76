/*
 * Checks two steps on the start arguments with tables of cases. FileParameter takes the value out
 * of the file switch and LayoutDateiName turns it into a full path; WithAbsoluteFileParameter
 * rewrites a relative path in the argument list before that.
 */
#include "app/StartParameter.h"

#include "app/layoutfile/LayoutDatei.h"

#include <gtest/gtest.h>

TEST(StartParameter, FileSwitchNamesALayoutOrAPath)
{
    struct TCase {
        QStringList Arguments;
        const char* Datei; // empty: nothing to open
    };
    // The switch is matched in any case and position. A bare name lands in the layout folder, an
    // absolute path stays, and a backslash counts as part of the name.
    const TCase cases[] = {
        {{"tagora", "-file=Muster.tgl"}, "/home/u/Layouts/Muster.tgl"},
        {{"tagora", "-FILE=/tmp/Kiste/Muster.txt"}, "/tmp/Kiste/Muster.txt"},
        {{"tagora", "-x", "-File=Kunde\\Mai.TGL"}, "/home/u/Layouts/Kunde\\Mai.TGL"},
        {{"tagora", "-file="}, ""},
        {{"tagora", "Muster"}, ""},
    };
    for (const TCase& c : cases) {
        const QString wert = FileParameter(c.Arguments);
        // An empty value is caught first, so it is not joined to the folder.
        const QString datei = wert.isEmpty() ? QString() : LayoutDateiName(wert, QStringLiteral("/home/u/Layouts"));
        EXPECT_EQ(datei, QString::fromUtf8(c.Datei)) << c.Arguments.join(u' ').toStdString();
    }
}

// The program works in its layout folder; a relative path given at start keeps naming the file it named
// in the folder the program was started from.
TEST(StartParameter, RelativePathBecomesAbsoluteAgainstTheStartFolder)
{
    struct TCase {
        const char* Argument;
        const char* Result;
    };
    // Only a relative value with a forward slash changes: "../Muster" from /home/u/start gives
    // /home/u/Muster. A bare "Muster" stays, since it is looked up in the layout folder.
    const TCase cases[] = {
        {"-file=Kiste/Muster.tgl", "-file=/home/u/start/Kiste/Muster.tgl"},
        {"-FILE=../Muster", "-FILE=/home/u/Muster"},
        {"-file=Kiste\\Glas", "-file=Kiste\\Glas"},
        {"-file=Kiste/Kunde\\Mai.tgl", "-file=/home/u/start/Kiste/Kunde\\Mai.tgl"},
        {"-file=/tmp/Muster.tgl", "-file=/tmp/Muster.tgl"},
        {"-file=Muster", "-file=Muster"},
        {"Kiste/Muster", "Kiste/Muster"},
    };
    for (const TCase& c : cases) {
        const QStringList args = {QStringLiteral("tagora"), QString::fromUtf8(c.Argument)};
        const QStringList result = WithAbsoluteFileParameter(args, QStringLiteral("/home/u/start"));
        ASSERT_EQ(result.size(), 2);
        EXPECT_EQ(result[0], QStringLiteral("tagora"));
        EXPECT_EQ(result[1], QString::fromUtf8(c.Result)) << c.Argument;
    }
}
