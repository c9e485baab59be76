#pragma once

class TRSFontChar;
class TDlgRahmenZeichen { public: static bool Execute(TRSFontChar* RSFontChar); };
