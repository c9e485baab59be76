/*
 * Declares the static call that runs the colour pattern dialog.
 */
#pragma once

class TRMusterInfo;
class TDlgFarbenMuster { public: static bool Execute(TRMusterInfo* MusterInfos); };
