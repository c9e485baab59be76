// The tool window beside the editing of a shape's text rectangle on the work area: buttons that move
// one edge onto the standard rectangle, centre the rectangle in it, or set it to the standard
// rectangle or the field's outer edges, and the two buttons that end the editing, keeping or
// discarding the changes. The red edges themselves are dragged in the layout window.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class TGPExtPolygons;
class TPreview;

class TFrmEditTextRect : public QWidget {
public:
    explicit TFrmEditTextRect(QWidget* Parent = nullptr);
    ~TFrmEditTextRect() override;

    // Starts editing the text rectangle of Polygons: keeps its rectangle and standard flag to go
    // back to and shows the window.
    void ShowForm(TGPExtPolygons* Polygons, TPreview* Preview);
    TGPExtPolygons* Polygons() const { return FPolygons; }
    // The text rectangle for the unit square as a line of the shape tables, e.g.
    // "FInnerRect := MakeRectF(0.100,0.200,0.800,0.600);".
    static QString InnerRectLine(const TGPExtPolygons* Polygons);

    // Shape designers' start of the program (on the first favourite sheet, "-favorit"): the shape's name and
    // the copy button show.
    static bool FavoriteStartMode;

    QPushButton *BtnMoveLeft, *BtnMoveUp, *BtnMoveDown, *BtnMoveRight, *BtnCenter, *BtnHCenter, *BtnVCenter;
    QPushButton *BtnStandard, *BtnFeldRand, *BtnCopy, *BtnUebernehmen, *BtnVerwerfen;
    QLabel* LbShapeName;

    // The window was hidden: the editing mode ends.
    std::function<void()> OnHide;
    // "Übernehmen": the changes are kept.
    std::function<void()> OnAccept;
    // A button changed the rectangle.
    std::function<void()> OnChange;

protected:
    void hideEvent(QHideEvent* Event) override;

private:
    void Apply(void (TGPExtPolygons::*Operation)());

    TGPExtPolygons* FPolygons = nullptr;
    TPreview* FPreview = nullptr;
    TGPRectF FOldTextRect{};
    bool FOldStandard = true;
    bool FSaved = false;
};
