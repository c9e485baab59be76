// Shared set-up of the variables tests: a pinned clock, counters at known values, an empty variable list.
#pragma once

#include "platform/rtl/SysUtils.h"
#include "variables/AutoText.h"
#include "variables/Seriendruck.h"
#include "variables/Variablen.h"

#include <gtest/gtest.h>

// The variable list, counters and mail-merge data are global and outlive a test, so SetUp puts
// them back to known values. A derived fixture that overrides SetUp or TearDown has to call these
// versions.
class VariablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 10 December 2026, 14:05
        today = EncodeDate(2026, 12, 10) + EncodeTime(14, 5, 0, 0);
        // The clock reads today at each call, so a test that changes the member moves the time.
        SetAutoTextClock([this] { return today; });
        AutoTextZeit = today;
        AutoTextDruckDatum = today;
        SetAutoTextRandomSeed(7);
        for (int i = 0; i < 4; ++i) {
            AutoTextAktStand[i] = 0;
            AutoTextStartWert[i] = 0;
            AutoTextEndWert[i] = AutoTextKeinEnde;
            AutoTextSchrittweite[i] = 1;
        }
        Variablen().Clear();
        DruckAktiv = false;
        TSeriendruckInfo& sd = SeriendruckInfo();
        sd.Trennen();
        sd.SetDefault();
        sd.SetUseFilter(false);
        sd.SetUseSelected(false);
        sd.SetEditMode(true);
        sd.SetIsPrinting(false);
        sd.SetMustSave(false);
    }
    void TearDown() override
    {
        // The clock's lambda holds this, which is destroyed after the test, so it must be removed
        // here.
        SetAutoTextClock({});
        Variablen().Clear();
        SeriendruckInfo().Trennen();
        DruckAktiv = false;
    }

    template <class T>
    T* AddVar(const QString& Name)
    {
        auto* v = new T(Name);
        Variablen().Add(v);
        return v;
    }

    TDateTime today = 0;
};
