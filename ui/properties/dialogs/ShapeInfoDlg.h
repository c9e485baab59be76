/*
 * Offers one call to edit a shape's description in a dialog.
 */
#pragma once

class TShapeInfo;
class TDlgShapeInfo { public: static bool Execute(TShapeInfo* ShapeInfo, bool CanMultiColor); };
