// The value stream: every value skipped in turn, then read again by the typed calls its tag asks for.
#include "FuzzSetup.h"

// Runs the same input through two passes, each with its own stream and reader, so a refusal while
// skipping does not keep the typed pass from running. Both loops end once the position reaches the
// input's size, so empty input enters neither.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes = FuzzBytes(Data, Size);
    Refusable([&] {
        TBytesStream s(bytes);
        TReader r(&s, 16);
        while (r.Position() < bytes.size())
            r.SkipValue();
    });
    Refusable([&] {
        TBytesStream s(bytes);
        TReader r(&s, 1024);
        while (r.Position() < bytes.size()) {
            // NextValue must leave the tag unread, since the call chosen here takes the value from
            // its tag on.
            switch (r.NextValue()) {
            case vaList:
                r.ReadListBegin();
                break;
            // No depth is kept, so a vaNull outside a list goes to ReadListEnd too.
            case vaNull:
                r.ReadListEnd();
                break;
            case vaInt8:
            case vaInt16:
            case vaInt32:
                r.ReadInteger();
                break;
            case vaInt64:
                r.ReadInt64();
                break;
            case vaExtended:
            case vaSingle:
            case vaDouble:
            case vaCurrency:
                r.ReadFloat();
                break;
            case vaDate:
                r.ReadDate();
                break;
            case vaFalse:
            case vaTrue:
                r.ReadBoolean();
                break;
            case vaIdent:
            case vaNil:
                r.ReadIdent();
                break;
            case vaSet:
                r.ReadSet();
                break;
            case vaString:
            case vaLString:
            case vaWString:
            case vaUTF8String:
                r.ReadString();
                break;
            // Tags without a case, such as vaBinary, must still be consumed or the loop would not
            // advance.
            default:
                r.SkipValue();
            }
        }
    });
    return 0;
}
