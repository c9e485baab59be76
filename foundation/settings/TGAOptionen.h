// The program's own options: the general options plus the four view switches of the main window
// that live in the registry ("Status" key).
#pragma once
#include "foundation/settings/ProgOptionen.h"

class TTGAOptionen : public TProgOptionen {
public:
    TTGAOptionen() = default;
    void ReadAllOptions() override;
    void WriteOptions() override;
};

// Creates GlobalOptionen as a TTGAOptionen (once); DoneProgOptionen frees it.
void InitTGAOptionen();
