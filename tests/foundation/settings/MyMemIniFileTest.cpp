/*
 * Checks an ini file held in memory that also stores the state of Qt widgets, and the placing of
 * windows on the monitors present. A typical test writes a value or a widget's state, changes the
 * widget and reads the state back, so that the restore has something to undo. Raw strings are
 * written where the stored data has to be damaged or out of range. The section is the object name
 * of the form and the key that of the control, so the widgets need names before they are read or
 * written.
 */
#include "foundation/settings/MyMemIniFile.h"
#include "foundation/settings/WindowPlaces.h"

#include "common/Fixtures.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

TEST(MyMemIniFile, BooleansReadAnyNonZeroIntegerAsTrue)
{
    TMyMemIniFile ini(QString{});
    ini.WriteBoolean("S", "B", true);
    EXPECT_EQ(ini.ReadString("S", "B", ""), "1");
    EXPECT_TRUE(ini.ReadBoolean("S", "B", false));
    ini.WriteBoolean("S", "B", false);
    EXPECT_FALSE(ini.ReadBoolean("S", "B", true));
    ini.WriteString("S", "B", "2");
    EXPECT_TRUE(ini.ReadBoolean("S", "B", false));
    // Text that is not a number yields the caller's default, so the same entry reads as true and
    // as false.
    ini.WriteString("S", "B", "ja");
    EXPECT_TRUE(ini.ReadBoolean("S", "B", true));
    EXPECT_FALSE(ini.ReadBoolean("S", "B", false));
}

TEST(MyMemIniFile, BinaryDataIsHexAndReadOnlyAtTheExactSize)
{
    TMyMemIniFile ini(QString{});
    const uint8_t bytes[3] = {0x01, 0xAB, 0xFF};
    // Two upper-case hex digits for each byte, in order, so the data size is half the text length.
    ini.WriteData("S", "D", bytes, 3);
    EXPECT_EQ(ini.ReadString("S", "D", ""), "01ABFF");
    EXPECT_EQ(ini.GetDataSize("S", "D"), 3);
    EXPECT_EQ(ini.GetDataSize("S", "Missing"), 0);

    // Asking for 4 bytes where 3 are stored is refused as a whole; the 9 shows that not even the
    // available part was copied.
    uint8_t four[4] = {9, 9, 9, 9};
    EXPECT_FALSE(ini.ReadData("S", "D", four, 4));
    EXPECT_EQ(four[0], 9);
    uint8_t three[3] = {};
    ASSERT_TRUE(ini.ReadData("S", "D", three, 3));
    EXPECT_EQ(three[1], 0xAB);

    // Text that is no hexadecimal leaves the buffer alone.
    ini.WriteString("S", "D", "0XZZ12");
    three[0] = 7;
    EXPECT_FALSE(ini.ReadData("S", "D", three, 3));
    EXPECT_EQ(three[0], 7);
}

TEST(MyMemIniFile, IntegerListsRoundTripAndNeverReadBeyondTheValue)
{
    TMyMemIniFile ini(QString{});
    ini.WriteListAsIntegers("S", "L", {5, -1, 0x7FFFFFFF});
    // The 42 must not survive: a read replaces the list.
    std::vector<int32_t> list{42};
    ini.ReadListAsIntegers("S", "L", list);
    EXPECT_EQ(list, (std::vector<int32_t>{5, -1, 0x7FFFFFFF}));

    // A count of 1000 over two stored entries, and a negative count.
    ini.WriteString("S", "L", "E803000001000000020000000300");
    ini.ReadListAsIntegers("S", "L", list);
    EXPECT_EQ(list, (std::vector<int32_t>{1, 2}));
    // The count is -1: the entry behind it is ignored, and the 1 and 2 from the read before are
    // dropped.
    ini.WriteString("S", "L", "FFFFFFFF01000000");
    ini.ReadListAsIntegers("S", "L", list);
    EXPECT_TRUE(list.empty());
}

TEST(MyMemIniFile, FontKeysAndDefaults)
{
    TMyMemIniFile ini(QString{});
    QFont f;
    // Nothing is stored yet, so the font becomes Arial in the size passed as the default.
    ini.ReadFont("Font", f, 9);
    EXPECT_EQ(f.family(), "Arial");
    EXPECT_EQ(f.pointSize(), 9);
    EXPECT_FALSE(f.bold());

    QFont g(QStringLiteral("DejaVu Sans"), 12);
    g.setBold(true);
    g.setStrikeOut(true);
    ini.WriteFont("Font", g, 0x0000FFu);
    // The style is a sum of bits; bold and strike-out together make 9.
    EXPECT_EQ(ini.ReadInteger("Font", "Style", -1), 9);
    QFont h;
    uint32_t color = 0;
    ini.ReadFont("Font", h, color, 9);
    EXPECT_EQ(h.family(), "DejaVu Sans");
    EXPECT_EQ(h.pointSize(), 12);
    EXPECT_TRUE(h.bold() && h.strikeOut() && !h.italic());
    EXPECT_EQ(color, 0x0000FFu);
}

TEST(MyMemIniFile, FormWithoutSectionIsCentredAtItsSize)
{
    TMyMemIniFile ini(QString{});
    QWidget form;
    form.setObjectName("FormX");
    // With nothing stored, the size is kept but the place at 3, 4 gives way to the centre of the
    // screen.
    form.setGeometry(3, 4, 300, 200);
    ini.ReadFormState(&form);
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_EQ(form.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
}

TEST(MyMemIniFile, FormStateRestoresBoundsAndNeverStartsMinimised)
{
    TMyMemIniFile ini(QString{});
    // State 2 is maximised. The stored bounds are those the window returns to afterwards, hence
    // the check of normalGeometry and not of geometry.
    ini.WriteString("F", "WinState", "2");
    ini.WriteString("F", "WinLeft", "10");
    ini.WriteString("F", "WinTop", "40");
    ini.WriteString("F", "WinHeight", "150");
    ini.WriteString("F", "WinWidth", "250");
    QWidget form;
    form.setObjectName("F");
    ini.ReadFormState(&form);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form.normalGeometry(), QRect(10, 40, 250, 150));

    // State 1 opens as a normal window at the stored bounds.
    ini.WriteString("F", "WinState", "1");
    QWidget other;
    other.setObjectName("F");
    ini.ReadFormState(&other);
    EXPECT_EQ(other.windowState(), Qt::WindowNoState);
    EXPECT_EQ(other.geometry(), QRect(10, 40, 250, 150));

    // Written back: the normal bounds and the state.
    TMyMemIniFile out(QString{});
    out.WriteFormState(&form);
    EXPECT_EQ(out.ReadInteger("F", "WinState", -1), 2);
    EXPECT_EQ(out.ReadInteger("F", "WinWidth", -1), 250);
    EXPECT_EQ(out.ReadInteger("F", "WinLeft", -1), 10);
}

// A damaged options file asks for a window of 10^9 pixels, or one far off the screen: the window comes
// back wholly on the screen's free area with its title bar and frame; a size with no room there opens
// maximised. Seen failing: such a window had the screen's size, not maximised, its title bar above the
// screen.
TEST(MyMemIniFile, FormStateIsHeldToTheScreen)
{
    const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
    // geometry() leaves out title bar and frame, so their margins come off the free area before
    // anything is compared with it.
    const QRect room = frei.marginsRemoved(UsualWindowFrame());
    {
        TMyMemIniFile ini(FixturePath(QStringLiteral("options/options-window-geometry-1e9.opt")));
        QWidget form;
        form.setObjectName("FrmMain");
        ini.ReadFormState(&form);
        EXPECT_TRUE(room.contains(form.geometry())) << form.geometry().width() << "x" << form.geometry().height();
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    }
    struct TCase {
        const char* Left;
        const char* Top;
        const char* Width;
        const char* Height;
        bool Maximized;
        QPoint At; // where the window opens; (-1, -1) where only its lying on the room counts
    };
    // The numbers are kept as text because some do not fit an integer: 9223372036854775808 is one
    // above the largest signed 64-bit value. A place far away only moves the window back, while a
    // size of 5000 x 4000 or 2147483647 also maximises it. The oversized 64-bit width does not:
    // that window opens normal. With a frame 4 wide and a screen starting at 0, a left edge of -10
    // becomes 4.
    const TCase cases[] = {{"1000000000", "1000000000", "300", "200", false, {-1, -1}},
                           {"0", "0", "2147483647", "2147483647", true, {-1, -1}},
                           {"0", "0", "5000", "4000", true, {-1, -1}},
                           {"2147483647", "0", "9223372036854775808", "200", false, {-1, -1}},
                           {"10", "20", "-1", "0", false, {-1, -1}},
                           // Reaching left of the screen: a place, kept as near as the frame allows.
                           {"-10", "50", "300", "200", false, {4, 50}},
                           {"-2147483647", "-2147483647", "300", "200", false, {-1, -1}}};
    for (const TCase& c : cases) {
        TMyMemIniFile ini(QString{});
        ini.WriteString("F", "WinLeft", c.Left);
        ini.WriteString("F", "WinTop", c.Top);
        ini.WriteString("F", "WinWidth", c.Width);
        ini.WriteString("F", "WinHeight", c.Height);
        QWidget form;
        form.setObjectName("F");
        form.resize(300, 200);
        ini.ReadFormState(&form);
        EXPECT_TRUE(room.contains(form.geometry())) << c.Left << " " << c.Width;
        // Guards the case with a stored width of -1, which must not reach the window.
        EXPECT_GT(form.width(), 0);
        EXPECT_EQ(bool(form.windowState() & Qt::WindowMaximized), c.Maximized) << c.Left << " " << c.Width;
        if (c.At != QPoint(-1, -1)) {
            EXPECT_EQ(form.pos(), c.At) << c.Left << " " << c.Top;
        }
    }
}

// Where a kept place puts a window among the monitors present: the main one of 1920 x 1080 at the origin,
// one of 1280 x 1024 right of it, one left of and above it (negative places), with the usual title bar
// and frame.
TEST(WindowPlaces, StoredPlaceOnTheMonitorsPresent)
{
    const QRect main(0, 0, 1920, 1080), right(1920, 0, 1280, 1024), leftAbove(-1280, -200, 1280, 1024);
    struct TCase {
        const char* What;
        QRect Stored;
        QList<QRect> Monitors;
        QRect Opens;
        bool Maximized;
    };
    // The frame takes 26 at the top and 4 on each other side, so the main monitor leaves 1912 x
    // 1050 from (4, 26) and the second 1272 x 994 from (1924, 26). A window goes to the monitor
    // that holds most of it: from 1800 to 2600, 120 lie on the main one and 680 on the second, so
    // it moves to 1924. A window on no monitor is centred on the main one: (1920 - 800) / 2 = 560
    // and (1080 - 600) / 2 = 240. One too large for its monitor fills the room and is maximised.
    const TCase cases[] = {
        {"on the main monitor", {100, 100, 800, 600}, {main, right}, {100, 100, 800, 600}, false},
        {"on the second monitor", {2000, 50, 800, 600}, {main, right}, {2000, 50, 800, 600}, false},
        {"on a monitor left of and above the main one", {-1000, -100, 800, 600}, {main, leftAbove}, {-1000, -100, 800, 600}, false},
        {"its title bar above the screen", {100, 0, 800, 600}, {main}, {100, 26, 800, 600}, false},
        {"mostly on the second monitor", {1800, 100, 800, 600}, {main, right}, {1924, 100, 800, 600}, false},
        {"on a monitor that is gone", {2000, 100, 800, 600}, {main}, {560, 240, 800, 600}, false},
        {"left of the main monitor, that one gone", {-1000, -100, 800, 600}, {main, right}, {560, 240, 800, 600}, false},
        {"larger than the monitor", {0, 0, 5000, 4000}, {main, right}, {4, 26, 1912, 1050}, true},
        {"2^31 - 1 bounded to a million", {0, 0, 1000000, 1000000}, {main}, {4, 26, 1912, 1050}, true},
        {"larger than the second monitor", {1920, 0, 1900, 1000}, {main, right}, {1924, 26, 1272, 994}, true},
    };
    for (const TCase& c : cases) {
        // The main monitor is passed apart from the list because it takes the windows whose own
        // monitor is gone.
        const TWindowPlace place = PlaceOnMonitors(c.Stored, c.Monitors, main, UsualWindowFrame());
        EXPECT_EQ(place.Bounds, c.Opens) << c.What;
        EXPECT_EQ(place.Maximized, c.Maximized) << c.What;
    }
}

// A form with a three-column tree for the list view tests. The name LV is set on the header and
// not on the tree, because the header is what gets passed in and its name becomes the key within
// the section FormLV. The form is the tree's parent and deletes it.
struct ListViewFixture : ::testing::Test {
    QWidget Form;
    QTreeWidget* Tree = nullptr;
    void SetUp() override
    {
        Form.setObjectName("FormLV");
        Tree = new QTreeWidget(&Form);
        Tree->setColumnCount(3);
        Tree->header()->setObjectName("LV");
        // A stretched last section would take up the free width, and a size set for it would not
        // hold.
        Tree->header()->setStretchLastSection(false);
    }
    QHeaderView* Header() const { return Tree->header(); }
};

TEST_F(ListViewFixture, WidthsHiddenColumnsAndSortEntries)
{
    TMyMemIniFile ini(QString{});
    Header()->resizeSection(0, 80);
    Header()->resizeSection(1, 60);
    TMyMemIniFile::SetColumnMaxWidth(Header(), 2, 120);
    Header()->hideSection(2);
    ini.WriteListView(Header(), 1, true);
    // Six integers of 4 bytes: a count, one for each of the three columns and two for the sorting.
    EXPECT_EQ(ini.GetDataSize("FormLV", "LV"), 4 * 6);

    // Undoes the written state, so the read has to bring back the width of 80 and hide column 2
    // again.
    Header()->showSection(2);
    Header()->resizeSection(0, 10);
    int32_t col = -5;
    bool inv = false;
    ini.ReadListView(Header(), col, inv);
    EXPECT_EQ(Header()->sectionSize(0), 80);
    EXPECT_TRUE(Header()->isSectionHidden(2));
    EXPECT_EQ(TMyMemIniFile::ColumnMaxWidth(Header(), 2), 120);
    EXPECT_EQ(col, 1);
    EXPECT_TRUE(inv);
}

TEST_F(ListViewFixture, SortValuesMissingOrOutOfRange)
{
    TMyMemIniFile ini(QString{});
    ini.WriteListView(Header(), -1, false);
    // Neither value matches what was stored, which shows that the read sets both. A sort column of
    // -1, for no sorting, comes back as it is.
    int32_t col = 7;
    bool inv = true;
    ini.ReadListView(Header(), col, inv);
    EXPECT_EQ(col, -1);
    EXPECT_FALSE(inv);

    // Valid columns are 0 to 2. A stored 3 falls back to column 0, not to -1.
    ini.WriteListView(Header(), 3, false); // equal to the column count
    ini.ReadListView(Header(), col, inv);
    EXPECT_EQ(col, 0);

    // A stored count beyond the value's entries is ignored whole.
    ini.WriteString("FormLV", "LV", "0A00000050000000");
    Header()->resizeSection(0, 33);
    ini.ReadListView(Header(), col, inv);
    EXPECT_EQ(Header()->sectionSize(0), 33);
    EXPECT_EQ(col, -1);
}

TEST(MyMemIniFile, ControlsUseOwnerSectionAndControlName)
{
    QWidget form;
    form.setObjectName("DlgTest");
    auto* layout = new QVBoxLayout(&form);
    auto* inner = new QWidget; // a plain container is no owner
    layout->addWidget(inner);
    auto* check = new QCheckBox(inner);
    check->setObjectName("CBOpt");
    auto* pages = new QTabWidget(&form);
    pages->setObjectName("PCMain");
    for (int i = 0; i < 3; ++i)
        pages->addTab(new QWidget, QString::number(i));
    auto* fixedCombo = new QComboBox(&form);
    fixedCombo->setObjectName("CBFix");
    fixedCombo->addItems({"Eins", "Zwei"});
    auto* editCombo = new QComboBox(&form);
    editCombo->setObjectName("CBEdit");
    editCombo->setEditable(true);
    auto* group = new QButtonGroup(&form);
    group->setObjectName("RGArt");
    for (int i = 0; i < 3; ++i)
        group->addButton(new QRadioButton(&form));

    TMyMemIniFile ini(QString{});
    check->setChecked(true);
    ini.WriteCheckBox(check);
    // The check box sits in the unnamed container, yet its section is the form's name.
    EXPECT_EQ(ini.ReadString("DlgTest", "CBOpt", ""), "1");
    check->setChecked(false);
    EXPECT_TRUE(ini.ReadCheckBox(check, false));
    EXPECT_TRUE(check->isChecked());

    // Three pages have the indices 0 to 2, so 7 is out of range and the default page 1 is shown.
    ini.WriteString("DlgTest", "PCMain", "7");
    ini.ReadPageControl(pages, 1);
    EXPECT_EQ(pages->currentIndex(), 1);
    ini.WriteString("DlgTest", "PCMain", "2");
    ini.ReadPageControl(pages, 1);
    EXPECT_EQ(pages->currentIndex(), 2);

    // A fixed list selects nothing for a text it does not contain, while the editable box below
    // takes any text.
    ini.WriteString("DlgTest", "CBFix", "Drei");
    ini.ReadComboBox(fixedCombo, "");
    EXPECT_EQ(fixedCombo->currentIndex(), -1);
    ini.WriteString("DlgTest", "CBFix", "Zwei");
    ini.ReadComboBox(fixedCombo, "");
    EXPECT_EQ(fixedCombo->currentIndex(), 1);
    ini.WriteString("DlgTest", "CBEdit", "frei");
    ini.ReadComboBox(editCombo, "");
    EXPECT_EQ(editCombo->currentText(), "frei");

    // Nothing is stored for the group yet, so the default is returned and its button checked as
    // well.
    EXPECT_EQ(ini.ReadRadioGroup(group, 2), 2);
    EXPECT_EQ(group->checkedButton(), group->buttons()[2]);
    ini.WriteString("DlgTest", "RGArt", "0");
    ini.ReadRadioGroup(group, 2);
    ini.WriteRadioGroup(group);
    EXPECT_EQ(ini.ReadInteger("DlgTest", "RGArt", -1), 0);

    TCheckBoxFlags flags{};
    flags[0] = 0x05;
    flags[8] = 0x80;
    // Nine bytes make 18 hex digits in index order; setting the first and the last shows that the
    // whole array is stored. The key is the same as for the page index, so the 2 from above is
    // overwritten.
    ini.WriteCheckBoxes(pages, flags);
    EXPECT_EQ(ini.ReadString("DlgTest", "PCMain", ""), "050000000000000080");
    TCheckBoxFlags back{};
    ini.ReadCheckBoxes(pages, back);
    EXPECT_EQ(back, flags);
}

TEST(MyMemIniFile, SplitterKeepsThePaneShare)
{
    QWidget form;
    form.setObjectName("FS");
    auto* split = new QSplitter(&form);
    split->setObjectName("Spl");
    split->addWidget(new QWidget);
    split->addWidget(new QWidget);
    split->resize(400, 100);
    split->setSizes({100, 300});
    TMyMemIniFile ini(QString{});
    ini.WriteSplitter(split);
    const int32_t stored = ini.ReadInteger("FS", "Spl", -1);
    // The share of the first pane is stored in percent: 100 of 400 is 25. The tolerance leaves
    // room for the width of the handle and for rounding.
    EXPECT_NEAR(stored, 25, 1);
    split->setSizes({300, 100});
    // The default of 50 is far from the stored share, so the check below fails if it is used by
    // mistake.
    ini.ReadSplitter(split, 50);
    EXPECT_NEAR(split->sizes()[0] * 100.0 / (split->sizes()[0] + split->sizes()[1]), stored, 1.5);
}

TEST(MyMemIniFile, WideStringFileIsReadOnceAndWrittenBackAsUtf16)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("w.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString text = QStringLiteral("[Main]\r\nName=Öl\r\n");
        // The mark announces low byte first; utf16() gives the machine's own order, so the two
        // agree on little-endian machines.
        f.write("\xFF\xFE", 2);
        f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    // The caller owns the returned object.
    std::unique_ptr<TMyMemIniFile> ini(TMyMemIniFile::CreateFromWideStringFile(path));
    EXPECT_EQ(ini->ReadString("Main", "Name", ""), QStringLiteral("Öl"));
    EXPECT_EQ(ini->FileName(), path);
    ini->WriteString("Main", "Neu", "1");
    ini->UpdateFile();
    // This second object shares nothing with the first but the file, so both the new entry and the
    // old Öl must have been written to disk by UpdateFile.
    TMyMemIniFile again(path);
    EXPECT_EQ(again.ReadString("Main", "Neu", ""), "1");
    EXPECT_EQ(again.ReadString("Main", "Name", ""), QStringLiteral("Öl"));
}

} // namespace
