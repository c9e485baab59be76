// A one-line paging control: buttons for the first, previous, next and last page, a window of numbered page
// buttons with the current page as a label, and "..." buttons that jump over the pages that do not fit. It holds a
// page count and a page index only and reports each change through OnChange.
#pragma once

#include "platform/rtl/Object.h"
#include "ui/controls/panels/KalPanel.h"

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QToolButton;

class TPager : public TCustomKalPanel {
public:
    explicit TPager(QWidget* AOwner = nullptr);

    int32_t Pages() const { return FPages; }
    void ApplyPages(int32_t Value);
    int32_t PageIndex() const { return FPageIndex; }
    void ApplyPageIndex(int32_t Value);
    std::function<void(TObject* Sender)> OnChange;

    QToolButton* BtnFirst() const { return FBtnFirst; }
    QToolButton* BtnPrev() const { return FBtnPrev; }
    QToolButton* BtnNext() const { return FBtnNext; }
    QToolButton* BtnLast() const { return FBtnLast; }
    QToolButton* BtnEllipsisL() const { return FBtnEllipsisL; }
    QToolButton* BtnEllipsisR() const { return FBtnEllipsisR; }
    QLabel* Current() const { return FCurrent; }
    QToolButton* PageBtn(int32_t Index) const { return FPageBtns[size_t(Index)]; }
    int32_t MaxPageBtns() const { return FMaxPageBtns; }
    int32_t BtnWidth() const { return FBtnWidth; }

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    QToolButton* MakeButton(const QString& Caption, const QString& Hint);
    void ArrangeButtons();
    void UpdatePageButtons();

    int32_t FPages = 0;
    int32_t FPageIndex = 0;
    QToolButton* FBtnFirst;
    QToolButton* FBtnPrev;
    QToolButton* FBtnNext;
    QToolButton* FBtnLast;
    QToolButton* FBtnEllipsisL;
    QToolButton* FBtnEllipsisR;
    QLabel* FCurrent;
    int32_t FBtnWidth = 30;
    std::vector<QToolButton*> FPageBtns;
    int32_t FMaxPageBtns = 0;
    int32_t FPBOffset = 0;
};
