// TSeriendruckInfo: merge-field references »name« in texts, the field menu and pictures named in a field.
#include "variables/Seriendruck.h"

#include "platform/gdiplus/Image.h"
#include "platform/rtl/RegularFile.h"

#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

int64_t TSeriendruckInfo::MaxPictureBytes = 256 * 1024 * 1024;
// Twice the largest record the data file is read with (4 MB): a text may insert a whole record and more.
int64_t TSeriendruckInfo::MaxMergedChars = 8 * 1024 * 1024;

namespace {

const QChar kOpen(0x00BB);  // »
const QChar kClose(0x00AB); // «

} // namespace

QString TSeriendruckInfo::GetValues(const QString& OrgText, int32_t RecNo)
{
    if (RecordCount() == 0 || RecNo < 0 || !OrgText.contains(kOpen))
        return OrgText;
    // The references (where each starts and ends) and their values, in the text's order.
    std::vector<std::pair<int, int>> refs;
    std::vector<QString> values;
    int64_t inserted = 0;
    const int len = OrgText.size();
    for (int i = 0; i < len;) {
        const int open = OrgText.indexOf(kOpen, i);
        if (open < 0)
            break;
        // Without a "«" after this "»" none follows a later one either: the rest is copied as it is.
        const int close = OrgText.indexOf(kClose, open + 1);
        if (close < 0)
            break;
        values.push_back(RecordValue(RecNo, OrgText.mid(open + 1, close - open - 1)));
        refs.emplace_back(open, close);
        inserted += values.back().size();
        if (inserted > MaxMergedChars)
            throw EMergeTooLong(
                QStringLiteral("Die Werte des Datensatzes würden dem Text mehr als %1 Zeichen hinzufügen. "
                               "Kürzen Sie die Werte in der Datenquelle oder die Verweise im Text.")
                    .arg(MaxMergedChars));
        i = close + 1;
    }
    if (refs.empty())
        return OrgText;
    // A text of one reference and nothing else is its value, shared rather than copied: the value
    // may be megabytes, and a field asks for it at every paint.
    if (refs.size() == 1 && refs[0].first == 0 && refs[0].second == len - 1)
        return values[0];
    const auto same = [](const QString& A, const QString& B) {
        return A.size() == B.size() && (A.constData() == B.constData() || A == B);
    };
    {
        const std::lock_guard lock(FMergedLock);
        if (FMergedRecord == RecNo)
            for (const TMergedText& m : FMerged)
                if (same(m.Text, OrgText) && m.Values.size() == values.size() &&
                    std::equal(values.begin(), values.end(), m.Values.begin(), same))
                    return m.Result;
    }
    QString result;
    result.reserve(qsizetype(len + inserted));
    int i = 0;
    for (size_t k = 0; k < refs.size(); ++k) {
        result.append(QStringView(OrgText).mid(i, refs[k].first - i));
        result.append(values[k]);
        i = refs[k].second + 1;
    }
    result.append(QStringView(OrgText).mid(i));
    const std::lock_guard lock(FMergedLock);
    if (FMergedRecord != RecNo) {
        FMerged.clear();
        FMergedNext = 0;
        FMergedRecord = RecNo;
    }
    // A label has a few fields with references; more texts than that take turns.
    constexpr size_t Kept = 8;
    TMergedText entry{OrgText, std::move(values), result};
    if (FMerged.size() < Kept)
        FMerged.push_back(std::move(entry));
    else
        FMerged[FMergedNext++ % Kept] = std::move(entry);
    return result;
}

QString TSeriendruckInfo::GetText(const QString& Text)
{
    if (KeepsReferences())
        return Text;
    return GetValues(Text, GetFiltered(FilteredNo()));
}

QString TSeriendruckInfo::GetOutText(const QString& Text) { return GetValues(Text, GetFiltered(FilteredNo())); }

QString TSeriendruckInfo::GetDataText(const QString& MergedText)
{
    return KeepsReferences() ? GetOutText(MergedText) : MergedText;
}

QString TSeriendruckInfo::GetValue(const QString& Name)
{
    if ((FEditMode && !FIsPrinting) || FilteredNo() < 0)
        return kClose + Name + kOpen;
    return RecordValue(GetFiltered(FilteredNo()), Name);
}

QString TSeriendruckInfo::ValueOfName(const QString& Name) { return RecordValue(GetFiltered(FilteredNo()), Name); }

SD_ValueError TSeriendruckInfo::GetFieldValue(const QString& Name, QString& Value)
{
    const int32_t rec = GetFiltered(FilteredNo());
    if (rec < 0 || rec >= RecordCount())
        return sdveNoRecord;
    const int32_t field = FindFieldNo(Name);
    if (field < 0)
        return sdveFieldError;
    Value = GetFieldValue(rec, field);
    return sdveNoError;
}

bool TSeriendruckInfo::TryRecordValue(int32_t RecNo, const QString& Name, QString& Value)
{
    if (RecNo == -2) {
        Value = kClose + Name + kOpen;
        return false;
    }
    if (RecNo < 0) {
        Value = QStringLiteral("??? R=%1 ???").arg(RecNo);
        return false;
    }
    const int32_t field = FindFieldNo(Name);
    if (field < 0) {
        Value = QStringLiteral("?Unbek. Feldname?");
        return false;
    }
    Value = GetFieldValue(RecNo, field);
    return true;
}

QString TSeriendruckInfo::RecordValue(int32_t RecNo, const QString& Name)
{
    QString value;
    TryRecordValue(RecNo, Name, value);
    return value;
}

void TSeriendruckInfo::CreateFieldMenu(QMenu* PopupMenu, const std::function<void(int32_t FieldIdx)>& OnClick) const
{
    PopupMenu->clear();
    for (int32_t i = 0; i < FieldCount(); ++i) {
        if (GetField(i).isEmpty())
            continue;
        QAction* item = PopupMenu->addAction(GetField(i));
        item->setData(i);
        QObject::connect(item, &QAction::triggered, PopupMenu, [OnClick, i] {
            if (OnClick)
                OnClick(i);
        });
    }
}

std::unique_ptr<TGPBitmap> TSeriendruckInfo::GetBitmap(const QString& FeldName, const QString& DateiVerz,
                                                       QString* Problem)
{
    QString fileName;
    if (FeldName.isEmpty() || !TryRecordValue(GetFiltered(FilteredNo()), FeldName, fileName))
        return nullptr;
    // Absolute: a drive path, a network path, or on this system a path from the root.
    const bool absolute = fileName.contains(QStringLiteral(":\\")) || fileName.startsWith(QStringLiteral("\\\\")) ||
        fileName.startsWith(QLatin1Char('/'));
    if (!absolute)
        fileName = DateiVerz + fileName;
    // A field may name any file: only a regular file up to the limit is read, through the one reader, so
    // a FIFO or a device named in the data is refused at once. Only the bytes the file holds are read: a
    // buffer of the whole limit for every merge picture cost seconds and 256 MB.
    const TRegularFile file = ReadRegularFile(fileName, MaxPictureBytes);
    if (!file.Ok()) {
        if (Problem)
            *Problem = RegularFileProblem(fileName, file, MaxPictureBytes);
        return nullptr;
    }
    const QByteArray& bytes = file.Bytes;
    if (bytes.isEmpty())
        return nullptr;
    auto picture = std::make_unique<TGPBitmap>(bytes);
    if (picture->GetLastStatus() != Ok)
        return nullptr;
    return picture;
}

bool TSeriendruckInfo::LoadBitmap(const QString& FeldName, const QString& DateiVerz,
                                  std::unique_ptr<TGPBitmap>& Picture)
{
    std::unique_ptr<TGPBitmap> loaded = GetBitmap(FeldName, DateiVerz);
    if (!loaded)
        return false;
    Picture = std::move(loaded);
    return true;
}

void TSeriendruckInfo::ProtectMergeFieldRefs(QTextEdit* RichEdit)
{
    // The document counts a line break as one position, as the positions found here do.
    QString text = RichEdit->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    QTextCursor cursor(RichEdit->document());
    int from = 0;
    for (;;) {
        const int open = text.indexOf(kOpen, from);
        if (open < 0)
            break;
        const int close = text.indexOf(kClose, open + 1);
        if (close < 0) {
            QTextCursor start(RichEdit->document());
            RichEdit->setTextCursor(start);
            break;
        }
        cursor.setPosition(open);
        cursor.setPosition(close + 1, QTextCursor::KeepAnchor);
        QTextCharFormat marked;
        marked.setFontUnderline(true);
        marked.setProperty(MergeFieldProtectedProperty, true);
        cursor.mergeCharFormat(marked);
        from = close + 1;
    }
    // Typing at the caret starts plain, without underline or protection.
    QTextCursor caret = RichEdit->textCursor();
    QTextCharFormat plain = caret.charFormat();
    plain.setFontUnderline(false);
    plain.clearProperty(MergeFieldProtectedProperty);
    caret.setCharFormat(plain);
    RichEdit->setCurrentCharFormat(plain);
}
