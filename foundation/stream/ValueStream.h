// The value stream: tagged values through a buffered writer and reader.
// Every own binary file and private clipboard format is a sequence of these values.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/Streams.h"

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class TCollection;

enum TValueType : uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,
};

// The font styles of a font; underline and strike-out are never stored by the value stream.
enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

using TSingleArray = std::vector<float>;

// The layout file version and sub-version this program writes.
inline constexpr int32_t CurrentFileVersion = 25;
inline constexpr int32_t CurrentSubVersion = 37;

// 80-bit extended payload: 8 bytes significand (integer bit explicit), 2 bytes sign and biased exponent.
void DoubleToExtended(double Value, uint8_t Out[10]);
// Nearest double; below the double range gives zero of its sign, above it raises EOverflow.
double ExtendedToDouble(const uint8_t In[10]);

// Buffer and stream shared by writer and reader. The stream is not owned.
class TFiler : public TObject {
public:
    TFiler(TStream* Stream, int32_t BufSize);
    ~TFiler() override;
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;

    TStream* Stream() const { return FStream; }
    virtual void FlushBuffer() = 0;

protected:
    TStream* FStream;
    std::unique_ptr<uint8_t[]> FBuffer;
    int32_t FBufSize;
    int32_t FBufPos = 0;
};

class TWriter : public TFiler {
public:
    TWriter(TStream* Stream, int32_t BufSize);
    // Writes out the buffered bytes. A stream failure here cannot be reported: call FlushBuffer
    // first where a failed write must be noticed (saving files).
    ~TWriter() override;

    void FlushBuffer() override;
    // The stream's position plus the buffered bytes.
    int64_t Position() const;

    void Write(const void* Buffer, int64_t Count)
    {
        if (Count > 0 && Count <= FBufSize - FBufPos) {
            std::memcpy(FBuffer.get() + FBufPos, Buffer, static_cast<size_t>(Count));
            FBufPos += static_cast<int32_t>(Count);
        } else {
            WriteSlow(Buffer, Count);
        }
    }

    void WriteValue(TValueType Value) { WriteByte(Value); }
    void WriteBoolean(bool Value) { WriteByte(Value ? vaTrue : vaFalse); }
    void WriteInteger(int32_t Value)
    {
        uint8_t b[5];
        if (Value >= -128 && Value <= 127) {
            b[0] = vaInt8;
            b[1] = static_cast<uint8_t>(Value);
            Write(b, 2);
        } else if (Value >= -32768 && Value <= 32767) {
            b[0] = vaInt16;
            PutLE(b + 1, static_cast<uint16_t>(Value), 2);
            Write(b, 3);
        } else {
            b[0] = vaInt32;
            PutLE(b + 1, static_cast<uint32_t>(Value), 4);
            Write(b, 5);
        }
    }
    void WriteInteger(int64_t Value)
    {
        if (Value >= INT32_MIN && Value <= INT32_MAX) {
            WriteInteger(static_cast<int32_t>(Value));
        } else {
            uint8_t b[9];
            b[0] = vaInt64;
            PutLE(b + 1, static_cast<uint64_t>(Value), 8);
            Write(b, 9);
        }
    }
    void WriteFloat(double Value)
    {
        uint8_t b[11];
        b[0] = vaExtended;
        DoubleToExtended(Value, b + 1);
        Write(b, 11);
    }
    void WriteDate(double Value);
    void WriteString(const QString& Value);
    void WriteChar(QChar Value) { WriteString(QString(Value)); }
    void WriteListBegin() { WriteByte(vaList); }
    void WriteListEnd() { WriteByte(vaNull); }
    // Identifier of an enumeration; "False", "True", "Null" and "nil" become their own tags.
    void WriteIdent(const QString& Ident);
    // Set given by its element names.
    void WriteSet(const QStringList& Names);
    // A property name (1-byte length, UTF-8, cut to 255 bytes).
    void WritePropName(const QString& Name);
    void WriteCollection(const TCollection* Collection);
    // A binary value: its tag, the byte count in four bytes (little-endian) and the bytes.
    void WriteBinary(const void* Data, int64_t Count);
    void WriteBinary(const QByteArray& Bytes) { WriteBinary(Bytes.constData(), Bytes.size()); }

private:
    void WriteByte(uint8_t B)
    {
        if (FBufPos < FBufSize)
            FBuffer[FBufPos++] = B;
        else
            WriteSlow(&B, 1);
    }
    static void PutLE(uint8_t* P, uint64_t V, int N)
    {
        for (int i = 0; i < N; ++i)
            P[i] = static_cast<uint8_t>(V >> (8 * i));
    }
    void WriteSlow(const void* Buffer, int64_t Count);
    void WriteShortName(const QByteArray& Utf8);
};

// The largest length or position a label document holds, in tenths of a millimetre (100 m).
inline constexpr double MaxModelExtent = 1'000'000.0;

class TReader : public TFiler {
public:
    TReader(TStream* Stream, int32_t BufSize);
    // Moves the stream back by the bytes read ahead, so it stands right after the last value read.
    ~TReader() override;

    // Sets the stream to the logical position and empties the buffer.
    void FlushBuffer() override;
    // The logical position: the stream's position minus the buffered bytes not yet consumed.
    int64_t Position() const;
    // Bytes still to be read: the unread buffer plus the rest of the stream.
    int64_t BytesLeft() const;

    // The file version and sub-version the values were written with; record readers branch on them.
    // They live with the reader so that no read leaves them behind; a new reader reads current data.
    int32_t FileVersion() const { return FFileVersion; }
    int32_t SubVersion() const { return FSubVersion; }
    void SetVersion(int32_t FileVersion, int32_t SubVersion)
    {
        FFileVersion = FileVersion;
        FSubVersion = SubVersion;
    }

    // Exactly Count raw bytes, else "Stream-Lesefehler".
    void Read(void* Buffer, int64_t Count)
    {
        if (Count > 0 && Count <= FBufEnd - FBufPos) {
            std::memcpy(Buffer, FBuffer.get() + FBufPos, static_cast<size_t>(Count));
            FBufPos += static_cast<int32_t>(Count);
        } else {
            ReadSlow(Buffer, Count);
        }
    }
    // Count raw bytes as a byte array; Count is checked against the bytes left before allocating.
    QByteArray ReadBytes(int64_t Count);
    // The bytes of a binary value whose tag has been read: the count in four bytes (little-endian),
    // checked against the bytes left before allocating, then as many bytes.
    QByteArray ReadBinaryBytes() { return ReadBytes(int64_t(ReadLE(4))); }

    TValueType ReadValue() { return static_cast<TValueType>(ReadByte()); }
    TValueType NextValue()
    {
        if (FBufPos >= FBufEnd)
            ReadBuffer();
        return static_cast<TValueType>(FBuffer[FBufPos]);
    }
    void CheckValue(TValueType Value);
    bool EndOfList() { return NextValue() == vaNull; }
    void ReadListBegin() { CheckValue(vaList); }
    void ReadListEnd() { CheckValue(vaNull); }

    bool ReadBoolean();
    int32_t ReadInteger()
    {
        const uint8_t tag = ReadByte();
        switch (tag) {
        case vaInt8: return static_cast<int8_t>(ReadByte());
        case vaInt16: return static_cast<int16_t>(ReadLE(2));
        case vaInt32: return static_cast<int32_t>(ReadLE(4));
        default: PropValueError();
        }
    }
    int64_t ReadInt64();
    double ReadFloat()
    {
        if (NextValue() == vaExtended && FBufEnd - FBufPos >= 11) {
            const double d = ExtendedToDouble(FBuffer.get() + FBufPos + 1);
            FBufPos += 11;
            return d;
        }
        return ReadFloatSlow();
    }
    // A length or position of the model: a value that is not finite or lies beyond Limit in either
    // direction is a broken file, refused before it reaches geometry and integer conversions.
    double ReadFloatWithin(double Limit)
    {
        const double v = ReadFloat();
        if (!(std::abs(v) <= Limit))
            ReadError();
        return v;
    }
    double ReadDate();
    QString ReadString();
    // ReadString for a text that may be long, read without decoding where it can be: stored as 8-bit
    // characters that are their own Latin-1 (as a text of ASCII is written), the string is null and its
    // bytes are in Latin1; else Latin1 is empty and the string is ReadString's.
    QString ReadString(QByteArray& Latin1);
    QChar ReadChar();
    // An enumeration identifier, accepting the tags that WriteIdent writes.
    QString ReadIdent();
    // The element names of a vaSet value (tag included).
    QStringList ReadSet();
    // A property name (1-byte length and UTF-8 bytes).
    QString ReadPropName();
    // Reads the items after a vaCollection tag that the caller has consumed.
    void ReadCollection(TCollection* Collection);
    // Consumes one whole value of any tag.
    void SkipValue();

    // Raise the read errors of the value stream.
    [[noreturn]] static void PropValueError();
    [[noreturn]] static void ReadError();

private:
    uint8_t ReadByte()
    {
        if (FBufPos >= FBufEnd)
            ReadBuffer();
        return FBuffer[FBufPos++];
    }
    uint64_t ReadLE(int N)
    {
        uint8_t b[8];
        Read(b, N);
        uint64_t v = 0;
        for (int i = N - 1; i >= 0; --i)
            v = (v << 8) | b[i];
        return v;
    }
    void ReadBuffer();
    void ReadSlow(void* Buffer, int64_t Count);
    double ReadFloatSlow();
    int64_t ReadIntPayload(uint8_t Tag);
    // Checks a length read from the stream against the bytes left.
    void CheckLength(int64_t Count);
    QString ReadStringInto(QByteArray* Latin1);
    QString ReadShortText();
    void SkipBytes(int64_t Count);
    void SkipPayload(uint8_t Tag);
    void SkipSetNames();

    int32_t FBufEnd = 0;
    int32_t FFileVersion = CurrentFileVersion;
    int32_t FSubVersion = CurrentSubVersion;
};

// Font routines: any font with Name(), Size(), Color(), Style() and their setters.
void WriteFontStyleToWriter(TWriter* Writer, TFontStyles Style);
TFontStyles ReadFontStyleFromReader(TReader* Reader);

template <class TFontT>
void WriteFontToWriter(TWriter* Writer, const TFontT* Font)
{
    Writer->WriteString(Font->Name());
    Writer->WriteInteger(static_cast<int32_t>(Font->Size()));
    Writer->WriteInteger(static_cast<int32_t>(Font->Color()));
    WriteFontStyleToWriter(Writer, Font->Style());
}

template <class TFontT>
void ReadFontFromReader(TReader* Reader, TFontT* Font)
{
    Font->SetName(Reader->ReadString());
    Font->SetSize(Reader->ReadInteger());
    Font->SetColor(static_cast<uint32_t>(Reader->ReadInteger()));
    Font->SetStyle(ReadFontStyleFromReader(Reader));
}

void WriteSingleArray(TWriter* Writer, const TSingleArray& Values);
void ReadSingleArray(TReader* Reader, TSingleArray& Values);
