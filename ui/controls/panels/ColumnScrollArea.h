// TColumnScrollArea: a scroll area that lets a tall form scroll up and down, never sideways. It is as
// wide as its contents need at their smallest, so a window never has to offer a sideways scroll bar,
// and it asks for their whole height while a window can grow, but can be made as low as its
// MinimumRows() height: a window that would not fit a small screen stays on it and scrolls instead.
#pragma once

#include <QScrollArea>

class TColumnScrollArea : public QScrollArea {
public:
    // Contents, owned by the area, become its scrolled widget.
    TColumnScrollArea(QWidget* Contents, QWidget* Parent = nullptr);

    // The height the area keeps at the least (in pixels, 160 by default).
    int MinimumRows() const { return FMinimumRows; }
    void SetMinimumRows(int Value);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Contents that need another size (a page of another width shown) make the area ask anew.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Width of what the area draws around its contents: the frame and the vertical scroll bar.
    int Chrome() const;
    int FMinimumRows = 160;
};
