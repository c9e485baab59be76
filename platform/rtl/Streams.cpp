/*
 * Provides byte streams over a heap block, a QByteArray and a QFile behind one interface. The base
 * class builds its exact reads and writes, copying and default size query from the virtual Read,
 * Write and Seek. Those may report a short count, which ReadBuffer and WriteBuffer turn into an
 * exception, so callers that need complete data go through these two. Each stream has a single
 * position shared by reading and writing, and a memory stream may stand beyond its end. Failures
 * to open, resize or allocate raise exceptions.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileWriter.h"
#include "platform/rtl/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

// Measures by seeking to the end and back, so a derived class that keeps this version must support
// soEnd, and the caller's position is restored afterwards.
int64_t TStream::Size()
{
    const int64_t pos = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(int64_t)
{
    throw EStreamError(QStringLiteral("Größenänderung wird von diesem Stream nicht unterstützt"));
}

// The clamp matters because a position may lie beyond the end: size 10 and position 15 give 0, not
// -5.
int64_t TStream::Remaining() { return std::max<int64_t>(0, Size() - Position()); }

void TStream::ReadBuffer(void* Buffer, int64_t Count)
{
    // A Count of 0 succeeds without calling Read, even at the end. After a short read the position
    // may already have moved when the exception is raised.
    if (Count < 0 || (Count > 0 && Read(Buffer, Count) != Count))
        throw EReadError(QString::fromUtf8(RtlMsg::SReadError));
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count)
{
    if (Count < 0 || (Count > 0 && Write(Buffer, Count) != Count))
        throw EWriteError(QString::fromUtf8(RtlMsg::SWriteError));
}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count)
{
    // Only this case rewinds Source; a positive Count copies from its current position. An empty
    // Source leaves Count at 0 and nothing is written.
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    constexpr int64_t kChunk = 64 * 1024;
    std::unique_ptr<char[]> buf(new char[static_cast<size_t>(std::min(Count, kChunk)) + 1]);
    int64_t left = Count;
    // Copying 150000 bytes takes chunks of 65536, 65536 and 18928. If a chunk fails, the exception
    // leaves the earlier ones in the target.
    while (left > 0) {
        const int64_t n = std::min(left, kChunk);
        Source->ReadBuffer(buf.get(), n);
        WriteBuffer(buf.get(), n);
        left -= n;
    }
    return Count;
}

QByteArray TStream::ReadBytes(int64_t Count)
{
    // Checked before the allocation, so a wrong length read from a file raises here instead of
    // first requesting a huge array.
    if (Count < 0 || Count > Remaining())
        throw EReadError(QString::fromUtf8(RtlMsg::SReadError));
    QByteArray bytes(static_cast<qsizetype>(Count), Qt::Uninitialized);
    ReadBuffer(bytes.data(), Count);
    return bytes;
}

// ---------------------------------------------------------------------------

int64_t TCustomMemoryStream::Read(void* Buffer, int64_t Count)
{
    // This also keeps the subtraction below positive and an empty stream's null FMemory away from
    // memcpy.
    if (Count <= 0 || FPosition >= FSize)
        return 0;
    // With size 10, position 7 and Count 5, only 3 bytes are delivered.
    const int64_t n = std::min(Count, FSize - FPosition);
    std::memcpy(Buffer, FMemory + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = FSize + Offset; break;
    }
    // Only the lower bound is enforced. Beyond the end Read returns 0, while TMemoryStream::Write
    // extends the stream.
    if (FPosition < 0)
        FPosition = 0;
    return FPosition;
}

void TCustomMemoryStream::SetPointer(char* Ptr, int64_t Size)
{
    FMemory = Ptr;
    FSize = Size;
}

// Writes the whole block whatever FPosition is, and leaves FPosition unchanged.
void TCustomMemoryStream::SaveToStream(TStream* Stream) { Stream->WriteBuffer(FMemory, FSize); }

void TCustomMemoryStream::SaveToFile(const QString& FileName)
{
    TFileWriter file(FileName);
    SaveToStream(&file);
    // Reached only when all bytes were written, as SaveToStream raises on a short write.
    file.Commit();
}

// Pairs with realloc in SetCapacity, so FMemory must come from the malloc family, not from new.
TMemoryStream::~TMemoryStream() { std::free(FMemory); }

void TMemoryStream::SetCapacity(int64_t NewCapacity)
{
    if (NewCapacity == FCapacity)
        return;
    // Zero is handled apart because realloc to size 0 may return null without having failed.
    if (NewCapacity <= 0) {
        std::free(FMemory);
        FMemory = nullptr;
        FCapacity = 0;
        return;
    }
    // The result goes to a separate pointer first: when realloc fails, the old block is still
    // valid and still owned by FMemory.
    void* p = std::realloc(FMemory, static_cast<size_t>(NewCapacity));
    if (!p)
        throw EStreamError(QString::fromUtf8(RtlMsg::SMemoryStreamError));
    FMemory = static_cast<char*>(p);
    FCapacity = NewCapacity;
}

void TMemoryStream::SetSize(int64_t NewSize)
{
    if (NewSize < 0)
        NewSize = 0;
    // Rounds up to a multiple of 8192, so 10000 bytes reserve 16384. Shrinking keeps the block and
    // only lowers FSize.
    if (NewSize > FCapacity)
        SetCapacity((NewSize + 0x1FFF) & ~int64_t(0x1FFF));
    FSize = NewSize;
    if (FPosition > NewSize)
        FPosition = NewSize;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0 || FPosition < 0)
        return 0;
    const int64_t end = FPosition + Count;
    if (end > FCapacity) {
        // Grow geometrically so that many small writes stay linear.
        int64_t cap = std::max<int64_t>(end, FCapacity + FCapacity / 2);
        // With capacity 16384 and an end of 16385, half as much again wins and the new capacity is
        // 24576.
        SetCapacity((cap + 0x1FFF) & ~int64_t(0x1FFF));
    }
    // Raised only after the block has grown, so a failed allocation leaves size and position as
    // they were. Overwriting inside the stream keeps the size.
    if (end > FSize)
        FSize = end;
    std::memcpy(FMemory + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::Clear()
{
    SetCapacity(0);
    FSize = 0;
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream)
{
    Stream->SetPosition(0);
    const int64_t count = Stream->Size();
    SetSize(count);
    // An empty source may leave FMemory null, so no read is made.
    if (count != 0)
        Stream->ReadBuffer(FMemory, count);
    // SetSize only pulls the position back when it lies beyond the new end, so the rewind is
    // needed here.
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const QString& FileName)
{
    TFileStream fs(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&fs);
}

// ---------------------------------------------------------------------------

int64_t TBytesStream::Read(void* Buffer, int64_t Count)
{
    const int64_t size = FBytes.size();
    if (Count <= 0 || FPosition >= size)
        return 0;
    const int64_t n = std::min(Count, size - FPosition);
    // constData does not detach, so reading leaves an array shared with the caller uncopied.
    std::memcpy(Buffer, FBytes.constData() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TBytesStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    const int64_t end = FPosition + Count;
    if (end > FBytes.size())
        FBytes.resize(static_cast<qsizetype>(end));
    // data() must follow the resize, which may move the bytes. It also detaches a shared array, so
    // the caller's QByteArray keeps its content.
    std::memcpy(FBytes.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = end;
    return Count;
}

int64_t TBytesStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = FBytes.size() + Offset; break;
    }
    if (FPosition < 0)
        FPosition = 0;
    return FPosition;
}

void TBytesStream::SetSize(int64_t NewSize)
{
    FBytes.resize(static_cast<qsizetype>(std::max<int64_t>(0, NewSize)));
    if (FPosition > FBytes.size())
        FPosition = FBytes.size();
}

// ---------------------------------------------------------------------------

// Only a regular file is opened, and the open never waits: a FIFO, a socket or a device raises at once
// (for reading with the one reader's German reason, RegularFileProblem).
TFileStream::TFileStream(const QString& FileName, uint16_t Mode) : FFileName(FileName), FFile(std::make_unique<QFile>())
{
    // Share bits beside fmCreate do not matter here: 0xFF20 creates as well. Otherwise the two
    // lowest bits choose the access, with reading as the fallback.
    const bool create = Mode == fmCreate || (Mode & 0xFF00) == fmCreate;
    int flags = O_RDONLY;
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    if (create) {
        flags = O_RDWR | O_CREAT | O_TRUNC;
        mode = QIODevice::ReadWrite;
    } else if ((Mode & 0x3) == fmOpenWrite) {
        flags = O_WRONLY;
        mode = QIODevice::WriteOnly;
    } else if ((Mode & 0x3) == fmOpenReadWrite) {
        flags = O_RDWR;
        mode = QIODevice::ReadWrite;
    }
    // Resource names are resolved by Qt, not by the file system, so they bypass the descriptor
    // path. Creating one ends in the exception below.
    if (IsQtResource(FileName)) {
        FFile->setFileName(FileName);
        if (!create && FFile->open(mode))
            return;
    } else if (mode == QIODevice::ReadOnly) {
        // Through the one reader: a FIFO, a socket or a device is refused at once, never waited for.
        TRegularFile checked;
        if (OpenRegularFile(*FFile, FileName, std::numeric_limits<int64_t>::max(), checked))
            return;
        // Other failures to open for reading fall through to the general EFOpenError at the end.
        if (checked.Status == TRegularFileStatus::NotRegular)
            throw EFOpenError(RegularFileProblem(QFileInfo(FileName).absoluteFilePath(), checked,
                                                 std::numeric_limits<int64_t>::max()));
    } else {
        // Opened by the name's own bytes (bytes that are no UTF-8 included), then handed to QFile; without
        // blocking, so that a FIFO without a reader cannot hold the program, and only a regular file is kept.
        const QByteArray path = EncodeFileName(FileName);
        int fd = -1;
        // An empty encoded name leaves fd at -1 and so ends in the exception below. The open is
        // repeated when a signal interrupts it.
        if (!path.isEmpty())
            do
                fd = ::open(path.constData(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
            while (fd < 0 && errno == EINTR);
        struct stat st {};
        // The type is checked on the open descriptor rather than by name, so the file checked is
        // the one that is used.
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            fd = -1;
        }
        // The non-blocking flag served only the open; it is cleared so that later input and output
        // behave normally.
        if (fd >= 0) {
            const int fl = ::fcntl(fd, F_GETFL);
            if (fl >= 0)
                (void)::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
        }
        // From here QFile owns the descriptor, also where it refuses it.
        if (fd >= 0 && FFile->open(fd, mode, QFileDevice::AutoCloseHandle))
            return;
    }
    const QString shown = DisplayFileName(QFileInfo(FileName).absoluteFilePath());
    if (create)
        throw EFCreateError(RtlFmt(RtlMsg::SFCreateError, {shown}));
    throw EFOpenError(RtlFmt(RtlMsg::SFOpenError, {shown}));
}

// Defined here because the header only forward-declares QFile, and unique_ptr needs the complete
// type to delete it.
TFileStream::~TFileStream() = default;

int64_t TFileStream::Read(void* Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    const qint64 n = FFile->read(static_cast<char*>(Buffer), Count);
    // QFile reports an error as -1. Mapped to 0 it looks like the end of the file, and ReadBuffer
    // still raises for it.
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    const qint64 n = FFile->write(static_cast<const char*>(Buffer), Count);
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    int64_t target = Offset;
    if (Origin == soCurrent)
        target += FFile->pos();
    else if (Origin == soEnd)
        target += FFile->size();
    if (target < 0)
        target = 0;
    FFile->seek(target);
    // The position is read back from QFile, so the caller sees where the stream really stands if
    // the seek was refused.
    return FFile->pos();
}

int64_t TFileStream::Size() { return FFile->size(); }

void TFileStream::SetSize(int64_t NewSize)
{
    if (!FFile->resize(std::max<int64_t>(0, NewSize)))
        throw EWriteError(QString::fromUtf8(RtlMsg::SWriteError));
    // After truncation the position is pulled back to the new end, as in the memory streams.
    if (FFile->pos() > FFile->size())
        FFile->seek(FFile->size());
}
