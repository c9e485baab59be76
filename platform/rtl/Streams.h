// The stream family beneath the value stream and every file reader.
#pragma once

#include "platform/rtl/Object.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class QFile;

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// File open modes of TFileStream.
inline constexpr uint16_t fmCreate = 0xFF00;
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
public:
    // Reads up to Count bytes; returns how many were read (0 at the end).
    [[nodiscard]] virtual int64_t Read(void* Buffer, int64_t Count) = 0;
    // Writes up to Count bytes; returns how many were written.
    [[nodiscard]] virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
    // Moves the position; returns the new position.
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t NewSize);
    // Bytes from the position to the end; never negative.
    int64_t Remaining();

    // Read or write exactly Count bytes, else EReadError "Stream-Lesefehler" / EWriteError "Stream-Schreibfehler".
    void ReadBuffer(void* Buffer, int64_t Count);
    void WriteBuffer(const void* Buffer, int64_t Count);
    // Copies Count bytes from Source (Count 0: the whole of Source from its start). Returns the bytes copied.
    int64_t CopyFrom(TStream* Source, int64_t Count);

    QByteArray ReadBytes(int64_t Count);
    void WriteBytes(const QByteArray& Bytes) { WriteBuffer(Bytes.constData(), Bytes.size()); }
};

// A stream over a growable block of memory.
class TCustomMemoryStream : public TStream {
public:
    [[nodiscard]] int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return FSize; }
    const char* Memory() const { return FMemory; }
    char* Memory() { return FMemory; }
    void SaveToStream(TStream* Stream);
    void SaveToFile(const QString& FileName);

protected:
    void SetPointer(char* Ptr, int64_t Size);
    char* FMemory = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    [[nodiscard]] int64_t Write(const void* Buffer, int64_t Count) override;
    void SetSize(int64_t NewSize) override;
    void Clear();
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const QString& FileName);
    int64_t Capacity() const { return FCapacity; }
    void SetCapacity(int64_t NewCapacity);
    QByteArray ToBytes() const { return QByteArray(FMemory, static_cast<qsizetype>(FSize)); }

private:
    int64_t FCapacity = 0;
};

// A stream whose bytes are a QByteArray (TBytesStream); also serves as a read-only view of given bytes.
class TBytesStream : public TStream {
public:
    TBytesStream() = default;
    explicit TBytesStream(const QByteArray& Bytes) : FBytes(Bytes) {}
    [[nodiscard]] int64_t Read(void* Buffer, int64_t Count) override;
    [[nodiscard]] int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return FBytes.size(); }
    void SetSize(int64_t NewSize) override;
    const QByteArray& Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
    int64_t FPosition = 0;
};

// A stream over a file of the file system.
class TFileStream : public TStream {
public:
    // Mode fmCreate creates or truncates; otherwise fmOpenRead / fmOpenWrite / fmOpenReadWrite.
    // Raises EFCreateError or EFOpenError with the file name.
    TFileStream(const QString& FileName, uint16_t Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    [[nodiscard]] int64_t Read(void* Buffer, int64_t Count) override;
    [[nodiscard]] int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override;
    void SetSize(int64_t NewSize) override;
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    std::unique_ptr<QFile> FFile;
};
