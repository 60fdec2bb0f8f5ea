// Advice for large blocks of memory that are filled once and read through:
// where the system offers large pages, the block is given them, which spares
// one page fault per 4 KiB when a big source file is read into it.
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

// Asks for large pages for the whole pages inside [data, data + size). Pure
// advice: nothing changes for the caller whether it is taken or not.
void AdviseLargeBlock(void* data, size_t size);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_LARGE_BLOCK_H
