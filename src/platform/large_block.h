// Large blocks of memory that are filled once and read through (a big source
// file read whole): taken from the system and handed back to it, not kept by
// the heap.
#ifndef KESTRIN_PLATFORM_LARGE_BLOCK_H
#define KESTRIN_PLATFORM_LARGE_BLOCK_H

#include <cstddef>
#include <cstdint>

namespace kestrin {

// Memory for a block of size bytes, uninitialised; nullptr when it can't be
// had. A large block comes straight from the system and goes back to it when
// freed, so a run that holds one big file after another never keeps more
// than the one it holds. Free it with FreeBlock and the same size.
uint8_t* AllocateBlock(size_t size);
void FreeBlock(uint8_t* block, size_t size);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_LARGE_BLOCK_H
