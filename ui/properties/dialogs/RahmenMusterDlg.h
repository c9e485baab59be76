/*
 * Lets a caller have one TRMusterInfo edited in a dialog.
 */
#pragma once

class TRMusterInfo;
class TDlgRahmenMuster { public: static bool Execute(TRMusterInfo* MusterInfo); };
