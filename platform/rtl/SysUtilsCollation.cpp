// SysUtils collation: ASCII and German comparison of texts.
#include "platform/rtl/SysUtils.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

int CompareText(const QString& A, const QString& B)
{
    const qsizetype n = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < n; ++i) {
        int a = A[i].unicode(), b = B[i].unicode();
        if (a >= 'a' && a <= 'z')
            a -= 32;
        if (b >= 'a' && b <= 'z')
            b -= 32;
        if (a != b)
            return a - b;
    }
    return static_cast<int>(A.size() - B.size());
}

namespace {
// German collation independent of the machine locale; one collator per thread, as collators are not shared.
QCollator& GermanCollator(bool CaseSensitive)
{
    thread_local QCollator sensitive = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    thread_local QCollator insensitive = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return CaseSensitive ? sensitive : insensitive;
}
} // namespace

int AnsiCompareText(const QString& A, const QString& B)
{
    const int r = GermanCollator(false).compare(A, B);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int AnsiCompareStr(const QString& A, const QString& B)
{
    int r = GermanCollator(true).compare(A, B);
    // Texts the collation sees as equal but that differ still differ, as the platform's comparison says.
    if (r == 0 && A != B)
        r = QString::compare(A, B, Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool SameText(const QString& A, const QString& B) { return CompareText(A, B) == 0; }
