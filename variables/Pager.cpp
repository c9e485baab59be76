/*
 * Lays out and updates a row of page buttons for a page count and a current index. A new count or
 * a resize goes through ArrangeButtons, which works out how many number slots fit and then calls
 * UpdatePageButtons; a new index calls only the latter, which relies on the slot count, width and
 * offset stored before. Clicks lead back to ApplyPageIndex, which limits the index and reports
 * real changes. The buttons are made once in the constructor and then only moved, relabelled,
 * shown or hidden.
 */
#include "variables/Pager.h"

#include "ui/controls/buttons/CommandImages.h"

#include <QIcon>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t MaxButtons = 10;
constexpr int32_t BtnHeight = 30;
constexpr char TagProperty[] = "PagerTag";

int32_t TagOf(const QToolButton* Button) { return Button->property(TagProperty).toInt(); }

} // namespace

TPager::TPager(QWidget* AOwner) : TCustomKalPanel(AOwner)
{
    resize(300, BtnHeight);
    FBtnFirst = MakeButton(QStringLiteral("|<"), QStringLiteral("Erste"));
    FBtnPrev = MakeButton(QStringLiteral("<"), QStringLiteral("Vorherige"));
    FBtnNext = MakeButton(QStringLiteral(">"), QStringLiteral("Nächste"));
    FBtnLast = MakeButton(QStringLiteral(">|"), QStringLiteral("Letzte"));
    // The arrows of the icon theme where it has them; the captions stand in for them otherwise.
    for (auto [button, icon] : {std::pair{FBtnFirst, "go-first"}, std::pair{FBtnPrev, "go-previous"},
                                std::pair{FBtnNext, "go-next"}, std::pair{FBtnLast, "go-last"}}) {
        // The captions are bare signs such as "|<", so the hint doubles as the name a screen
        // reader speaks.
        button->setAccessibleName(button->toolTip());
        if (const QIcon i = ThemeIcon(QString::fromLatin1(icon)); !i.isNull())
            button->setIcon(i);
    }
    // The targets are worked out at click time and may fall outside the range; ApplyPageIndex
    // pulls them back.
    connect(FBtnFirst, &QToolButton::clicked, this, [this] { ApplyPageIndex(0); });
    connect(FBtnPrev, &QToolButton::clicked, this, [this] { ApplyPageIndex(FPageIndex - 1); });
    connect(FBtnNext, &QToolButton::clicked, this, [this] { ApplyPageIndex(FPageIndex + 1); });
    connect(FBtnLast, &QToolButton::clicked, this, [this] { ApplyPageIndex(FPages - 1); });
    FBtnEllipsisL = MakeButton(QStringLiteral("..."), QString());
    FBtnEllipsisR = MakeButton(QStringLiteral("..."), QString());
    // The tag is read when the click comes, because UpdatePageButtons keeps giving the same button
    // new targets.
    for (QToolButton* b : {FBtnEllipsisL, FBtnEllipsisR})
        connect(b, &QToolButton::clicked, this, [this, b] { ApplyPageIndex(TagOf(b)); });
    FCurrent = new QLabel(this);
    FCurrent->setAlignment(Qt::AlignCenter);
    QFont bold = FCurrent->font();
    bold.setBold(true);
    FCurrent->setFont(bold);
    FCurrent->setStyleSheet(QStringLiteral("color: palette(highlight)"));
    FCurrent->hide();
    // The starting tag is only a placeholder; UpdatePageButtons sets text and tag before it shows
    // a button.
    for (int32_t i = 0; i < MaxButtons; ++i) {
        QToolButton* b = MakeButton(QString(), QString());
        b->setProperty(TagProperty, i);
        connect(b, &QToolButton::clicked, this, [this, b] { ApplyPageIndex(TagOf(b)); });
        FPageBtns.push_back(b);
    }
}

QToolButton* TPager::MakeButton(const QString& Caption, const QString& Hint)
{
    auto* b = new QToolButton(this);
    b->setAutoRaise(true);
    b->setText(Caption);
    b->setToolTip(Hint);
    QFont bold = b->font();
    bold.setBold(true);
    b->setFont(bold);
    b->hide();
    return b;
}

// A new count always returns to the first page and calls OnChange once, even if the index was 0
// already.
void TPager::ApplyPages(int32_t Value)
{
    if (Value == FPages)
        return;
    FPages = Value;
    FPageIndex = 0;
    ArrangeButtons();
    if (OnChange)
        OnChange(this);
}

void TPager::ApplyPageIndex(int32_t Value)
{
    // With 5 pages a Value of 7 becomes 4. With 0 pages the upper bound is -1, and the outer max
    // turns it into 0.
    Value = std::max(0, std::min(Value, FPages - 1));
    if (Value == FPageIndex)
        return;
    FPageIndex = Value;
    if (FPages > 0)
        UpdatePageButtons();
    if (OnChange)
        OnChange(this);
}

void TPager::resizeEvent(QResizeEvent* Event)
{
    TCustomKalPanel::resizeEvent(Event);
    ArrangeButtons();
}

void TPager::ArrangeButtons()
{
    FBtnEllipsisL->hide();
    FBtnEllipsisR->hide();
    FCurrent->hide();
    if (FPages < 2) {
        for (QToolButton* b : {FBtnFirst, FBtnPrev, FBtnNext, FBtnLast})
            b->hide();
        for (QToolButton* b : FPageBtns)
            b->hide();
        FMaxPageBtns = 0;
        FBtnWidth = 30;
        return;
    }
    // With two pages, first and last would do the same as previous and next, so they appear from
    // three pages on.
    const bool all = FPages > 2;
    const int32_t navSlots = all ? 4 : 2;
    // Wider plaetze for page numbers of three and four digits; Qt's device pixel ratio scales them.
    FBtnWidth = FPages < 100 ? 30 : FPages < 1000 ? 34 : 38;
    // At width 300 with 20 pages, four arrows of 30 leave 180, so 6 numbers fit. With 150 pages
    // the slots are 34 wide, 164 is left and only 4 fit.
    FMaxPageBtns = std::max(0, std::min({MaxButtons, FPages, (width() - navSlots * FBtnWidth) / FBtnWidth}));
    int32_t x = (width() - navSlots * FBtnWidth - FMaxPageBtns * FBtnWidth) / 2;
    auto place = [this, &x](QWidget* W) {
        W->setGeometry(x, 0, FBtnWidth, BtnHeight);
        x += FBtnWidth;
    };
    FBtnFirst->setVisible(all);
    FBtnLast->setVisible(all);
    FBtnPrev->show();
    FBtnNext->show();
    if (all)
        place(FBtnFirst);
    place(FBtnPrev);
    // Kept so that a change of index can refill the number slots without a new layout.
    FPBOffset = x;
    x += FMaxPageBtns * FBtnWidth;
    place(FBtnNext);
    if (all)
        place(FBtnLast);
    UpdatePageButtons();
}

void TPager::UpdatePageButtons()
{
    const int32_t m = FMaxPageBtns;
    const int32_t p = FPages;
    const int32_t i = FPageIndex;
    FBtnFirst->setEnabled(i > 0);
    FBtnPrev->setEnabled(i > 0);
    FBtnNext->setEnabled(i < p - 1);
    FBtnLast->setEnabled(i < p - 1);
    FBtnEllipsisL->hide();
    FBtnEllipsisR->hide();
    FCurrent->hide();
    // The plaetze of the window: a page index, or -1 for the left and -2 for the right ellipsis.
    std::vector<int32_t> plaetze;
    int32_t s = 0;
    // Take 6 slots and 20 pages. Index 0 to 3 shows indices 0 to 4 and a right ellipsis; index 10
    // gives s = 8 and shows 8 to 11 between two ellipses; from index 17 on, s = 15 and the last
    // five follow a left ellipsis.
    if (m >= p) {
        for (int32_t k = 0; k < p; ++k)
            plaetze.push_back(k);
    } else if (i <= m / 2) {
        for (int32_t k = 0; k <= m - 2; ++k)
            plaetze.push_back(k);
        plaetze.push_back(-2);
    } else if (i < p - m / 2) {
        s = i - m / 2 + 1;
        plaetze.push_back(-1);
        for (int32_t k = s; k < s + m - 2; ++k)
            plaetze.push_back(k);
        plaetze.push_back(-2);
    } else {
        s = p - m + 1;
        plaetze.push_back(-1);
        for (int32_t k = s; k < p; ++k)
            plaetze.push_back(k);
    }
    // Page buttons are handed out from left to right. The current page takes the label instead,
    // and the buttons left over are hidden at the end.
    size_t button = 0;
    for (size_t k = 0; k < plaetze.size(); ++k) {
        const QRect r(FPBOffset + int(k) * FBtnWidth, 0, FBtnWidth, BtnHeight);
        if (plaetze[k] == -1) {
            // The hint names the pages that the jump will show. With m = 6 and s = 8, a is 5 and
            // the tag 6; index 6 opens the window of indices 4 to 7, which are pages 5 to 8. A tag
            // up to m / 2 lands in the first window, hence 1 to m - 1.
            const int32_t a = std::max(1, s - m + 3);
            const int32_t tag = a + m / 2 - 2;
            FBtnEllipsisL->setProperty(TagProperty, tag);
            FBtnEllipsisL->setToolTip(tag > m / 2 ? QStringLiteral("%1…%2").arg(a).arg(s)
                                                  : QStringLiteral("%1…%2").arg(1).arg(m - 1));
            FBtnEllipsisL->setGeometry(r);
            FBtnEllipsisL->show();
        } else if (plaetze[k] == -2) {
            // Here s is 0 only in the first window. With m = 6 and s = 8, b is 12, e is 15 and the
            // tag 13, whose window shows pages 12 to 15.
            int32_t b = s == 0 ? s + m : s + m - 2;
            int32_t e = b + m - 3;
            // Near the end the jump lands in the last window. With m = 6, p = 20 and s = 14, e
            // would be 21, so the hint becomes 16 to 20 and the tag 18.
            if (e >= p) {
                e = p;
                b = p - m + 2;
            }
            FBtnEllipsisR->setProperty(TagProperty, (b + e) / 2);
            FBtnEllipsisR->setToolTip(QStringLiteral("%1…%2").arg(b).arg(e));
            FBtnEllipsisR->setGeometry(r);
            FBtnEllipsisR->show();
        } else if (plaetze[k] == i) {
            FCurrent->setText(QString::number(i + 1));
            FCurrent->setGeometry(r);
            FCurrent->show();
        } else if (button < FPageBtns.size()) {
            QToolButton* b = FPageBtns[button++];
            b->setText(QString::number(plaetze[k] + 1));
            b->setProperty(TagProperty, plaetze[k]);
            b->setGeometry(r);
            b->show();
        }
    }
    for (; button < FPageBtns.size(); ++button)
        FPageBtns[button]->hide();
}
