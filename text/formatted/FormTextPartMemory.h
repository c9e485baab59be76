// Memory for the parts and paragraphs of formatted text.
//
// A long text holds millions of small parts. Taken from the system in 4 KB pages that is a page fault
// for every few dozen parts, which costs more than reading them. Parts are therefore cut from blocks
// of 2 MB that the kernel may back with huge pages, 8-byte aligned (they hold nothing aligned wider
// than a pointer); a block goes back when its last part is freed. Sizes above the largest part come
// from the general heap. Any thread.
#pragma once

#include <cstddef>

namespace FormTextPartMemory {

// Sizes up to this many bytes are cut from the blocks.
inline constexpr size_t LargestPart = 128;

void* Allocate(size_t Size);
// Size is the one given to Allocate.
void Free(void* Memory, size_t Size);

} // namespace FormTextPartMemory
