/*
 * Checks the pointer list and the string list of the runtime layer: index errors, ownership
 * notices, sorting, duplicates, delimited and name=value text, change events, and loading and
 * saving with an encoding. The tests share no state; they build their own lists and mostly compare
 * the complete content through one small conversion helper. Ownership is observed from outside, by
 * a list that logs its notifications and by an object that counts its own destruction in an
 * integer of the test. Some expected messages are German text, so a changed wording breaks these
 * tests as well.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

namespace {

QStringList Lines(const TStrings& L) { return L.ToStringList(); }

class TRecordingList : public TList {
public:
    // Clearing has to happen here: once the base destructor runs, virtual calls no longer reach
    // this Notify, and remaining items would go unlogged.
    ~TRecordingList() override { Clear(); }
    QStringList Log;

protected:
    // Action indexes the table directly, so its words must stay in the order of the
    // TListNotification values. Ptr is dereferenced without a check; the log test below adds a
    // null item and relies on no notification being sent for it.
    void Notify(void* Ptr, TListNotification Action) override
    {
        static const char* names[] = {"added", "extracted", "deleted"};
        Log << QString("%1 %2").arg(names[Action]).arg(*static_cast<int*>(Ptr));
    }
};

class TCounted : public TObject {
public:
    explicit TCounted(int* Counter) : FCounter(Counter) {}
    // The counter belongs to the test and must outlive the object.
    ~TCounted() override { ++*FCounter; }

private:
    int* FCounter;
};

} // namespace

TEST(RtlList, IndexErrorsCarryTheIndex)
{
    TList list;
    int a = 1, b = 2;
    list.Add(&a);
    list.Add(&b);
    try {
        // The list holds two items, so index 5 is out of range, and the message must repeat that
        // number in brackets.
        list.Delete(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Listenindex überschreitet das Maximum (5)"));
    }
    EXPECT_THROW(list.Get(-1), EListError);
    EXPECT_THROW(list.Get(2), EListError);
    // Insert accepts an index equal to the count, which appends, as Insert(2, ...) does below; 3
    // is the first refused position.
    EXPECT_THROW(list.Insert(3, &a), EListError);
    EXPECT_THROW(list.Move(0, 2), EListError);
    EXPECT_THROW(list.Exchange(0, 2), EListError);
    // A capacity below the current count of 2 is refused instead of cutting items off.
    EXPECT_THROW(list.SetCapacity(1), EListError);
    EXPECT_THROW(list.SetCount(-1), EListError);
    TList empty;
    EXPECT_THROW(empty.First(), EListError);
    EXPECT_THROW(empty.Last(), EListError);
    list.Insert(2, nullptr);
    // Pack drops the null item just appended, which brings the count from 3 back to 2.
    list.Pack();
    EXPECT_EQ(list.Count(), 2);
    // Moving index 0 to 1 turns a, b into b, a.
    list.Move(0, 1);
    EXPECT_EQ(list[0], &b);
}

TEST(RtlList, NotificationsForAddExtractDeleteAndClear)
{
    int v[3] = {10, 20, 30};
    TRecordingList list;
    for (int& x : v)
        list.Add(&x);
    list.Add(nullptr);
    EXPECT_EQ(list.Extract(&v[1]), &v[1]);
    // A second extraction finds nothing, returns null and adds no log entry.
    EXPECT_EQ(list.Extract(&v[1]), nullptr);
    // The list is now 10, 30, null. Put reports the replaced 10 as deleted before it reports 20 as
    // added. Remove then logs 30, and Clear logs 20 but nothing for the null item.
    list.Put(0, &v[1]);
    list.Remove(&v[2]);
    list.Clear();
    EXPECT_EQ(list.Log,
              QStringList({"added 10", "added 20", "added 30", "extracted 20", "deleted 10", "added 20", "deleted 30",
                           "deleted 20"}));
}

TEST(RtlList, SortOrdersAndSurvivesABrokenComparison)
{
    std::vector<int> values(500);
    // The fixed seed repeats the same data in each run, and 500 items with at most 50 different
    // values guarantee many equal keys.
    std::mt19937 rng(7);
    for (int& x : values)
        x = static_cast<int>(rng() % 50);
    TList list;
    for (int& x : values)
        list.Add(&x);
    // The subtraction cannot overflow because the values lie between 0 and 49.
    auto byValue = [](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); };
    list.Sort(byValue);
    for (int i = 1; i < list.Count(); ++i)
        ASSERT_LE(*static_cast<int*>(list[i - 1]), *static_cast<int*>(list[i]));
    // An inconsistent comparison must neither crash nor lose items.
    list.Sort([](void*, void*) { return -1; });
    // With such comparisons no order is defined, so only the count is checked afterwards.
    list.Sort([](void*, void*) { return 1; });
    EXPECT_EQ(list.Count(), 500);
}

TEST(RtlStringList, SortedDuplicatesFindAndGermanOrder)
{
    TStringList list;
    list.AddStrings(QStringList{"Zebra", QString::fromUtf8("äpfel"), "birne", "Apfel"});
    // Sorting applies to the strings already present. The umlaut sorts next to its base letter,
    // not behind Z as its code point would place it.
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), QStringList({"Apfel", QString::fromUtf8("äpfel"), "birne", "Zebra"}));
    int index = -1;
    EXPECT_TRUE(list.Find("BIRNE", index));
    EXPECT_EQ(index, 2);
    // On a miss, Find still sets the index, to the place where the text would be inserted:
    // "Banane" belongs between "äpfel" at 1 and "birne" at 2. The index equals that of the hit
    // above, so only the return value tells them apart.
    EXPECT_FALSE(list.Find("Banane", index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf("zebra"), 3);
    EXPECT_EQ(list.IndexOf("Kiwi"), -1);

    // dupIgnore returns the existing index, dupAccept adds, dupError raises.
    EXPECT_EQ(list.Add("apfel"), 0);
    // "apfel" matches "Apfel" without regard to case, so nothing was added.
    EXPECT_EQ(list.Count(), 4);
    list.SetDuplicates(dupAccept);
    list.Add("APFEL");
    EXPECT_EQ(list.Count(), 5);
    // "Apfel" and "APFEL" now compare equal, and Find reports the first of such a run.
    EXPECT_TRUE(list.Find("apfel", index));
    EXPECT_EQ(index, 0);
    list.SetDuplicates(dupError);
    try {
        list.Add("Birne");
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "Textliste erlaubt keine Duplikate");
    }
    // In a sorted list the order decides the position, so inserting or overwriting at a chosen
    // index raises, whatever the text.
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
    EXPECT_THROW(list.SetStrings(0, "x"), EStringListError);
    EXPECT_THROW(list.Get(9), EListError);

    // Turning on case sensitivity sorts again: lower case before upper case.
    TStringList cs;
    cs.AddStrings(QStringList{"B", "a", "A", "b"});
    cs.SetSorted(true);
    cs.SetCaseSensitive(true);
    EXPECT_EQ(Lines(cs), QStringList({"a", "A", "b", "B"}));
    // With case sensitivity on, the lookup passes over "a" at index 0.
    EXPECT_EQ(cs.IndexOf("A"), 1);
}

TEST(RtlStringList, CustomSortExchangeMove)
{
    TStringList list;
    list.AddStrings(QStringList{"ccc", "a", "bb"});
    // The comparison receives two indexes, not two strings, and must fetch the texts from the list
    // it is given.
    list.CustomSort([](TStringList* L, int A, int B) { return int(L->Get(A).size() - L->Get(B).size()); });
    EXPECT_EQ(Lines(list), QStringList({"a", "bb", "ccc"}));
    // Exchange gives ccc, bb, a; the move of index 0 to 1 then gives bb, ccc, a.
    list.Exchange(0, 2);
    list.Move(0, 1);
    EXPECT_EQ(Lines(list), QStringList({"bb", "ccc", "a"}));
    EXPECT_THROW(list.Exchange(0, 3), EListError);
}

TEST(RtlStringList, DelimitedAndCommaText)
{
    TStringList list;
    // Blank, quote and comma each force an item into quotes, an inner quote is doubled, and an
    // empty item between others is written as nothing.
    list.AddStrings(QStringList{"a b", "c", "", "d\"e", "x,y"});
    EXPECT_EQ(list.CommaText(), "\"a b\",c,,\"d\"\"e\",\"x,y\"");
    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(Lines(back), Lines(list));

    // Outside quotes a blank separates like a comma, and blanks around a comma add no item. A
    // trailing comma yields an empty last item, text right after a closing quote starts a new
    // item, and an unclosed quote runs to the end.
    const std::pair<const char*, QStringList> parse[] = {
        {"a, b ,\"c d\",", {"a", "b", "c d", ""}},
        {"  a b", {"a", "b"}},
        {"\"q\"\"x\"y,z", {"q\"x", "y", "z"}},
        {"", {}},
        {"\"\"", {""}},
        {"\"open", {"open"}},
    };
    for (const auto& [text, expected] : parse) {
        back.SetCommaText(text);
        EXPECT_EQ(Lines(back), expected) << text;
    }
    // A NUL character ends nothing and hangs nothing.
    back.SetCommaText(QString("a") + QChar(0) + "b");
    EXPECT_EQ(back.Count(), 2);

    TStringList one;
    // A single empty item is written as a pair of quotes, since an empty text would read back as a
    // list without items.
    one.Add("");
    EXPECT_EQ(one.CommaText(), "\"\"");

    TStringList strict;
    strict.SetDelimiter(';');
    // In strict mode blanks belong to the item, so " c" keeps its leading one. The apostrophes
    // stay as text until they become the quote character below.
    strict.SetStrictDelimiter(true);
    strict.SetDelimitedText("a b; c;'x'");
    EXPECT_EQ(Lines(strict), QStringList({"a b", " c", "'x'"}));
    EXPECT_EQ(strict.DelimitedText(), "a b; c;'x'");
    strict.SetQuoteChar('\'');
    strict.SetDelimitedText("'x;y';z");
    EXPECT_EQ(Lines(strict), QStringList({"x;y", "z"}));
}

TEST(RtlStringList, TextNamesAndValues)
{
    TStringList list;
    // CRLF, LF and CR each end a line, also when mixed. The final break adds no empty item, while
    // two breaks after "a", as in the next text, do give one.
    list.SetText("a\r\nb\nc\rd\r\n");
    EXPECT_EQ(Lines(list), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
    list.SetText("a\r\n\r\n");
    EXPECT_EQ(Lines(list), QStringList({"a", ""}));
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);

    // A line splits at its first separator, so X has the value "a=b". Names compare without regard
    // to case, and "ohne", having no separator, has neither name nor value.
    list.SetText("Name=Wert\nohne\nLeer=\nX=a=b");
    EXPECT_EQ(list.Values("name"), "Wert");
    EXPECT_EQ(list.Values("x"), "a=b");
    EXPECT_EQ(list.Values("ohne"), "");
    EXPECT_EQ(list.Names(1), "");
    EXPECT_EQ(list.Names(3), "X");
    EXPECT_EQ(list.ValueFromIndex(1), "");
    EXPECT_EQ(list.IndexOfName("LEER"), 2);
    list.SetValues("Neu", "1");
    EXPECT_EQ(list.Get(4), "Neu=1");
    // Setting an empty value removes the line, so "ohne" moves up to index 0 for the next step.
    list.SetValues("Name", "");
    EXPECT_EQ(list.IndexOfName("Name"), -1);
    list.SetValueFromIndex(0, "z");
    EXPECT_EQ(list.Get(0), "ohne=z");
    list.SetNameValueSeparator(':');
    list.Add("K:V");
    EXPECT_EQ(list.Values("k"), "V");
}

TEST(RtlStringList, ChangeEventsAndOwnedObjects)
{
    int changing = 0, changed = 0;
    TStringList list;
    list.OnChanging = [&](TObject*) { ++changing; };
    list.OnChange = [&](TObject*) { ++changed; };
    list.Add("a");
    EXPECT_EQ(changing + changed, 2);
    // Updates nest: the first begin and the last end each fire one event, and the two edits
    // between them stay silent, so both counters go from 1 to 2.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("b");
    list.Delete(0);
    list.EndUpdate();
    list.EndUpdate();
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
    list.EndUpdate(); // unbalanced: ignored
    EXPECT_EQ(changed, 2);

    int freed = 0;
    {
        // With true the list owns its objects and frees them on deletion, on clearing and when it
        // is destroyed. Moving an item must not free its object.
        TStringList owner(true);
        for (int i = 0; i < 4; ++i)
            owner.AddObject(QString::number(i), new TCounted(&freed));
        owner.Move(0, 3);
        EXPECT_EQ(freed, 0);
        owner.Delete(0);
        EXPECT_EQ(freed, 1);
        TStringList copy;
        // Assign copies the object pointers but not the ownership, so clearing the copy leaves the
        // counter at 1.
        copy.Assign(&owner);
        EXPECT_EQ(copy.Objects(0), owner.Objects(0));
        copy.Clear();
        EXPECT_EQ(freed, 1);
        owner.Clear();
        EXPECT_EQ(freed, 4);
        owner.AddObject("x", new TCounted(&freed));
    }
    EXPECT_EQ(freed, 5);
}

TEST(RtlStringList, FailedBatchEndsItsUpdateAndKeepsItsError)
{
    // A batch change that fails half way leaves the list out of update mode and raises the first error,
    // even when the closing change event fails as well.
    TStringList list;
    list.Add("a");
    list.Add("b");
    EXPECT_THROW(list.Move(0, 5), EListError);
    EXPECT_EQ(list.UpdateCount(), 0);

    // The move fails first and then its closing event fails too; the caller must see the index
    // error. In the later Add the event is the only failure, so its own exception comes through.
    list.OnChange = [](TObject*) { throw EConvertError(QStringLiteral("Anzeige fehlgeschlagen")); };
    EXPECT_THROW(list.Move(0, 7), EListError);
    EXPECT_EQ(list.UpdateCount(), 0);
    EXPECT_THROW(list.Add("c"), EConvertError);
}

TEST(RtlStringList, LoadDetectsEncodingAndSaveKeepsIt)
{
    const QString text = QString::fromUtf8("Größe=5 €\r\nZeile 2\r\n");
    struct Case {
        QByteArray Bytes;
        TTextEncoding Encoding;
    };
    QByteArray utf16("\xFF\xFE", 2);
    // Builds little-endian UTF-16 by hand, low byte first: € is U+20AC and becomes AC 20.
    for (const QChar c : text) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    // Both UTF-8 rows expect the same encoding but must be saved byte for byte, so the list has to
    // remember whether a byte order mark was there. The Ansi bytes are not valid UTF-8, which is
    // what tells them apart. Its literal is split because the hex escape would otherwise swallow
    // the following "e".
    const Case cases[] = {
        {"\xEF\xBB\xBF" + text.toUtf8(), TTextEncoding::UTF8},
        {text.toUtf8(), TTextEncoding::UTF8},
        {QByteArray("Gr\xF6\xDF"
                    "e=5 \x80\r\nZeile 2\r\n"),
         TTextEncoding::Ansi},
        {utf16, TTextEncoding::UTF16LE},
    };
    for (const Case& c : cases) {
        TStringList list;
        TBytesStream in(c.Bytes);
        list.LoadFromStream(&in);
        EXPECT_EQ(list.Text(), text);
        EXPECT_EQ(list.Encoding(), c.Encoding);
        TBytesStream out;
        list.SaveToStream(&out);
        EXPECT_EQ(out.Bytes(), c.Bytes);
    }
    // LF-only files read the same; writing uses CRLF.
    TStringList lf;
    TBytesStream in(QByteArray("a\nb"));
    lf.LoadFromStream(&in);
    EXPECT_EQ(lf.Text(), "a\r\nb\r\n");

    QTemporaryDir dir;
    const QString name = dir.filePath("liste.txt");
    TStringList list;
    list.AddStrings(QStringList{QString::fromUtf8("Über"), "zwei"});
    list.SaveToFile(name, TTextEncoding::UTF8);
    TStringList read;
    read.LoadFromFile(name);
    EXPECT_EQ(Lines(read), Lines(list));
    EXPECT_THROW(read.LoadFromFile(dir.filePath("fehlt.txt")), EFOpenError);
    // The folder "kein" does not exist, so the file cannot be created.
    EXPECT_THROW(list.SaveToFile(dir.filePath("kein/ordner.txt")), EFileWriteError);
}
