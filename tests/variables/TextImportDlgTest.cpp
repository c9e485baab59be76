#include "variables/TextImportDlg.h"

#include "platform/rtl/Exceptions.h"
#include "variables/Seriendruck.h"

#include "common/KeySupport.h"
#include "ui/controls/MouseSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

class TextImportDlgTest : public ::testing::Test {
protected:
    void TearDown() override { SeriendruckInfo().Trennen(); }
    QString File(const QByteArray& Bytes)
    {
        const QString path = Dir.filePath(QStringLiteral("daten%1.txt").arg(++FCount));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }
    // Buttons take the click in their middle, radio buttons and check boxes on their indicator.
    static void Click(QWidget* W)
    {
        const bool indicator = qobject_cast<QRadioButton*>(W) || qobject_cast<QCheckBox*>(W);
        MouseClick(W, indicator ? QPoint(6, W->height() / 2) : W->rect().center());
        QApplication::processEvents();
    }
    QTemporaryDir Dir;
    int FCount = 0;
};

} // namespace

TEST_F(TextImportDlgTest, GuessesTheFormatFromTheFirstLines)
{
    const struct {
        QByteArray Text;
        bool Delimited, Fixed;
        QChar Separator;
    } cases[] = {
        {"a;b;c\n1;2;3\n44;5;6666\n", true, false, QLatin1Char(';')},
        {"a,b\n1,2\n333,4\n", true, false, QLatin1Char(',')},
        {"a\tb\n1\t2\n", true, false, QLatin1Char('\t')},
        // Second and third lines of equal length: fixed width, separators or not.
        {"Kopf;Zeile\nab;cd\nef;gh\n", false, true, QLatin1Char('\t')},
        // One line: nothing is guessed.
        {"a;b;c\n", false, false, QLatin1Char('\t')},
    };
    for (const auto& c : cases) {
        TFrmTextImport wiz(File(c.Text));
        EXPECT_EQ(wiz.RBTrennzeichen->isChecked(), c.Delimited) << c.Text.constData();
        EXPECT_EQ(wiz.RBFesteBreite->isChecked(), c.Fixed) << c.Text.constData();
        EXPECT_EQ(wiz.BtnWeiter->isEnabled(), c.Delimited || c.Fixed) << c.Text.constData();
        EXPECT_EQ(wiz.Separator(), c.Separator) << c.Text.constData();
    }
}

TEST_F(TextImportDlgTest, AnUnreadableFileRaisesBeforeTheWizardOpens)
{
    EXPECT_THROW(TFrmTextImport wiz(Dir.filePath(QStringLiteral("fehlt.csv"))), EFOpenError);
}

TEST_F(TextImportDlgTest, WithoutNamesLineFieldsAreNumberedAndGoingBackDropsTypedNames)
{
    TFrmTextImport wiz(File("x;y\n1;2\n3;4\n55;6\n"));
    wiz.show();
    Click(wiz.CBFeldNamen);
    EXPECT_FALSE(wiz.CBFeldNamen->isChecked());
    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 2);
    EXPECT_EQ(wiz.FieldNames(), QStringList({QStringLiteral("Feld-1"), QStringLiteral("Feld-2")}));
    EXPECT_EQ(wiz.SGTrenner->item(1, 0)->text(), QStringLiteral("x")) << "the first line is a record";
    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 3);
    wiz.EdtFeldname->setFocus();
    wiz.EdtFeldname->selectAll();
    KeyClicks(wiz.EdtFeldname, QStringLiteral("Wert"));
    Click(wiz.BtnZurueck);
    EXPECT_EQ(wiz.Page(), 2);
    EXPECT_EQ(wiz.FieldNames().value(0), QStringLiteral("Feld-1"));
    Click(wiz.BtnZurueck);
    EXPECT_EQ(wiz.Page(), 0);
    EXPECT_FALSE(wiz.BtnZurueck->isEnabled());
}

// Breaks found from the blank columns, one set and one moved by the mouse, one deleted by a double click;
// the fields get their positions and lengths from the breaks.
TEST_F(TextImportDlgTest, FixedWidthBreaksAreFoundSetMovedAndDeletedWithTheMouse)
{
    TFrmTextImport wiz(File("Name      Ort            Tel\n"
                            "Anna      Bonn           0228\n"
                            "Bernd     K\xC3\xB6ln           0221\n"));
    wiz.show();
    ASSERT_TRUE(wiz.RBFesteBreite->isChecked());
    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 1);
    EXPECT_EQ(wiz.Breaks(), (std::vector<int32_t>{10, 25}));
    QWidget* box = wiz.FixedWidthBox();
    auto at = [&](int32_t Pos) {
        return QPoint(wiz.BoundaryX(Pos), 100);
    };
    // A click between breaks sets a new one.
    MouseClick(box, at(18));
    EXPECT_EQ(wiz.Breaks(), (std::vector<int32_t>{10, 18, 25}));
    // Dragging 18 towards 25 stops one position before it.
    MousePress(box, at(18));
    MouseMove(box, at(21));
    MouseMove(box, at(25));
    MouseMove(box, at(30));
    MouseRelease(box, at(30));
    EXPECT_EQ(wiz.Breaks(), (std::vector<int32_t>{10, 21, 25}));
    MousePress(box, at(21));
    MouseMove(box, at(24));
    MouseRelease(box, at(24));
    EXPECT_EQ(wiz.Breaks(), (std::vector<int32_t>{10, 24, 25}));
    // A double click deletes the break it hit.
    MouseDoubleClick(box, at(24));
    EXPECT_EQ(wiz.Breaks(), (std::vector<int32_t>{10, 25}));

    Click(wiz.BtnWeiter);
    ASSERT_EQ(wiz.Page(), 3);
    EXPECT_EQ(wiz.FieldNames(),
              QStringList({QStringLiteral("Name      "), QStringLiteral("Ort            "), QStringLiteral("Tel")}));
    wiz.SetupSource();
    TSeriendruckInfo& sd = SeriendruckInfo();
    ASSERT_EQ(sd.FieldCount(), 3);
    const int32_t expected[3][2] = {{0, 10}, {10, 15}, {25, 255}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sd.GetFieldInfo(i)->FieldPos(), expected[i][0]) << i;
        EXPECT_EQ(sd.GetFieldInfo(i)->FieldLen(), expected[i][1]) << i;
    }
    EXPECT_EQ(sd.FileKind(), sdfk_Fix);
    ASSERT_EQ(sd.RecordCount(), 2);
    EXPECT_EQ(sd.GetFieldValue(1, 1), QStringLiteral("Köln"));
    EXPECT_EQ(sd.GetFieldValue(1, 2), QStringLiteral("0221"));
}

TEST_F(TextImportDlgTest, ATabFileWithoutQuotesBecomesAnOwnDataFile)
{
    for (const bool quote : {false, true}) {
        TFrmTextImport wiz(File("Name\tOrt\nAnna\tBonn\nBernd\tK\xC3\xB6ln\n"));
        wiz.show();
        Click(wiz.BtnWeiter);
        ASSERT_EQ(wiz.Page(), 2);
        if (quote)
            Click(wiz.RBDoppelte);
        Click(wiz.BtnWeiter);
        Click(wiz.BtnWeiter);
        wiz.SetupSource();
        EXPECT_EQ(SeriendruckInfo().FileType(), quote ? sdft_Text : sdft_Data);
        EXPECT_EQ(SeriendruckInfo().GetFieldValue(1, 1), QStringLiteral("Köln"));
    }
}
