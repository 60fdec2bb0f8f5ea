// Advice for large blocks of memory that are filled once and read through:
// where the system offers large pages, the block is given them, which spares
// one page fault per 4 KiB when a big source file is read into it.
#ifndef KESTRIN_PLATFORM_LARGE_BLOCK_H
#define KESTRIN_PLATFORM_LARGE_BLOCK_H

#include <cstddef>

namespace kestrin {

// Asks for large pages for the whole pages inside [data, data + size). Pure
// advice: nothing changes for the caller whether it is taken or not.
void AdviseLargeBlock(void* data, size_t size);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_LARGE_BLOCK_H
