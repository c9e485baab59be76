/*
 * Four Execute functions that open no dialog and return false at once, leaving the object they are
 * given untouched.
 */
#include "ui/properties/dialogs/FarbenMusterDlg.h"
#include "ui/properties/dialogs/RahmenMusterDlg.h"
#include "ui/properties/dialogs/RahmenZeichenDlg.h"
#include "ui/properties/dialogs/ShapeInfoDlg.h"

bool TDlgRahmenMuster::Execute(TRMusterInfo*) { return false; }
bool TDlgFarbenMuster::Execute(TRMusterInfo*) { return false; }
bool TDlgRahmenZeichen::Execute(TRSFontChar*) { return false; }
bool TDlgShapeInfo::Execute(TShapeInfo*, bool) { return false; }
