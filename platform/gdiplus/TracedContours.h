// The border of a path's filled area traced on a grid, for paths too knotted for the exact union of
// UnitedContours: a curve of thousands of points widened by a pen crosses itself at every join, and
// Qt's path clipper (and its rasteriser too) takes seconds to minutes over it. The trace costs what
// the grid's cells and the path's sides add up to, and keeps only two rows of the grid at a time. It
// does not give exact contours: a border is found to within a cell and a half, a corner cut by up to that.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPolygonF>

// A trace's grid holds no more cells than this (about 4096 by 4096): a larger path gets larger cells.
constexpr double MaxTraceCells = 16.0 * 1024 * 1024;

// The contours of the area Path fills under its own fill rule, traced on a grid of square cells of
// side Cell (in Path's units), or larger where the path's bounds need more than MaxTraceCells such
// cells. A point is filled when the path winds about it (nonzero rule) or winds about it an odd
// number of times (odd-even rule); a contour runs between the cells' filled and empty centres, so
// it lies within half a cell of the true border, and points closer than a cell to the line through
// the points kept around them are left out. Each contour is closed (its last point is not its first
// again), keeps the filled area on the same side, and touching filled areas join at a corner.
// Empty for an empty path or a Cell that is not positive and finite.
QList<QPolygonF> TracedContours(const QPainterPath& Path, double Cell);
