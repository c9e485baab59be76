// GDI+ status codes and TGPBase, which keeps the last status of every object.
#pragma once

#include "platform/rtl/Object.h"

#include <cstdint>

enum Status : int32_t {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};
using TStatus = Status;

// GDI+ calls never raise: each returns a Status and keeps it as the object's last status.
// [[nodiscard]] marks the calls whose failure depends on the data (a picture, a font, a count, a matrix)
// and leaves the caller without the output it goes on to use: loading, saving, locked pixels, measuring,
// new objects. Calls that only draw or set state, or fail only for a null argument, may leave their
// status to GetLastStatus.
class TGPBase : public TObject {
public:
    Status GetLastStatus() const
    {
        const Status S = FLastStatus;
        FLastStatus = Ok;
        return S;
    }

protected:
    Status SetStatus(Status S) const
    {
        if (S != Ok)
            FLastStatus = S;
        return S;
    }

private:
    mutable Status FLastStatus = Ok;
};
