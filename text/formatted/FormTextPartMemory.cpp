#include "text/formatted/FormTextPartMemory.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <sys/mman.h>

namespace FormTextPartMemory {

namespace {

// Under the address sanitizer every part comes from the heap, so that it sees each on its own (GCC
// names the sanitizer by a macro, Clang by a feature).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAGORA_PARTS_FROM_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAGORA_PARTS_FROM_HEAP 1
#endif
#if defined(TAGORA_PARTS_FROM_HEAP)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif

constexpr size_t BlockBytes = size_t(2) << 20;
// Chunks are 8 bytes apart: parts hold nothing aligned wider than a pointer.
constexpr size_t Step = 8;
constexpr size_t Classes = LargestPart / Step;

// The head of a block, at its start: the chunks of one size after it.
struct TBlock {
    TBlock* Prev;
    TBlock* Next;   // in the list of blocks with room of its size
    void* FreeList; // chunks given back
    char* Unused;   // the first chunk never given out
    size_t Chunk;
    size_t Live;
    bool Listed;
};

constexpr size_t HeadBytes = (sizeof(TBlock) + Step - 1) / Step * Step;

struct TSizeClass {
    TBlock* Room;  // blocks with room
    TBlock* Spare; // one empty block kept, so that a part made and freed again and again costs no block
};

std::mutex Lock;
TSizeClass SizeClasses[Classes];

bool HasRoom(const TBlock* Block)
{
    return Block->FreeList || Block->Unused + Block->Chunk <= reinterpret_cast<const char*>(Block) + BlockBytes;
}

void Unlink(TSizeClass& C, TBlock* Block)
{
    if (Block->Prev)
        Block->Prev->Next = Block->Next;
    else
        C.Room = Block->Next;
    if (Block->Next)
        Block->Next->Prev = Block->Prev;
    Block->Prev = Block->Next = nullptr;
    Block->Listed = false;
}

void Link(TSizeClass& C, TBlock* Block)
{
    Block->Prev = nullptr;
    Block->Next = C.Room;
    if (C.Room)
        C.Room->Prev = Block;
    C.Room = Block;
    Block->Listed = true;
}

void Reset(TBlock* Block, size_t Chunk)
{
    Block->Prev = Block->Next = nullptr;
    Block->FreeList = nullptr;
    Block->Unused = reinterpret_cast<char*>(Block) + HeadBytes;
    Block->Chunk = Chunk;
    Block->Live = 0;
    Block->Listed = false;
}

TBlock* NewBlock(size_t Chunk)
{
    void* memory = std::aligned_alloc(BlockBytes, BlockBytes);
    if (!memory)
        return nullptr;
    // Only advice: a kernel without huge pages serves the memory in small pages.
    (void)madvise(memory, BlockBytes, MADV_HUGEPAGE);
    auto* block = static_cast<TBlock*>(memory);
    Reset(block, Chunk);
    return block;
}

} // namespace

void* Allocate(size_t Size)
{
    if (!Pooled || Size == 0 || Size > LargestPart)
        return ::operator new(Size);
    const size_t index = (Size + Step - 1) / Step - 1;
    TSizeClass& c = SizeClasses[index];
    const std::lock_guard<std::mutex> guard(Lock);
    TBlock* block = c.Room;
    if (!block) {
        block = c.Spare ? c.Spare : NewBlock((index + 1) * Step);
        if (!block)
            throw std::bad_alloc();
        c.Spare = nullptr;
        Link(c, block);
    }
    void* chunk;
    if (block->FreeList) {
        chunk = block->FreeList;
        block->FreeList = *static_cast<void**>(chunk);
    } else {
        chunk = block->Unused;
        block->Unused += block->Chunk;
    }
    ++block->Live;
    if (!HasRoom(block))
        Unlink(c, block);
    return chunk;
}

void Free(void* Memory, size_t Size)
{
    if (!Memory)
        return;
    if (!Pooled || Size == 0 || Size > LargestPart) {
        ::operator delete(Memory);
        return;
    }
    auto* block = reinterpret_cast<TBlock*>(reinterpret_cast<uintptr_t>(Memory) & ~uintptr_t(BlockBytes - 1));
    TSizeClass& c = SizeClasses[block->Chunk / Step - 1];
    const std::lock_guard<std::mutex> guard(Lock);
    *static_cast<void**>(Memory) = block->FreeList;
    block->FreeList = Memory;
    if (--block->Live == 0) {
        if (block->Listed)
            Unlink(c, block);
        if (c.Spare) {
            std::free(block);
        } else {
            Reset(block, block->Chunk);
            c.Spare = block;
        }
        return;
    }
    if (!block->Listed)
        Link(c, block);
}

} // namespace FormTextPartMemory
