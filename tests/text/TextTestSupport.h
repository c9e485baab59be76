// Small helpers of the text tests: records written to and read from memory.
#pragma once

#include "foundation/stream/ValueStream.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Streams.h"

#include <QByteArray>

#include <functional>

namespace texttest {

inline QByteArray Record(const std::function<void(TWriter&)>& Write)
{
    TMemoryStream ms;
    {
        TWriter w(&ms, 1024);
        Write(w);
    }
    return ms.ToBytes();
}

// Reads Bytes as a record of a layout of SubVersion with Read and reports how many bytes were
// left over.
inline int64_t ReadRecord(const QByteArray& Bytes, int32_t SubVersion, const std::function<void(TReader&)>& Read)
{
    TBytesStream bs(Bytes);
    TReader r(&bs, 1024);
    r.SetVersion(std::min(SubVersion, 25), SubVersion);
    Read(r);
    return r.BytesLeft();
}

// A GDI font of the given face whose em is Height glyph units.
inline LOGFONTA Font(const QString& Face = QStringLiteral("Liberation Sans"), LONG Height = -100)
{
    LOGFONTA Lf;
    Lf.lfHeight = Height;
    Lf.lfWeight = FW_NORMAL;
    Lf.lfCharSet = DEFAULT_CHARSET;
    Lf.lfOutPrecision = OUT_TT_PRECIS;
    SetFaceName(Lf, Face);
    return Lf;
}

} // namespace texttest
