// Large blocks on Windows: the heap hands them back to the system by itself.
#include "platform/large_block.h"

#include <new>

namespace kestrin {

// The Windows heap hands large blocks back to the system by itself.
uint8_t* AllocateBlock(size_t size) { return new (std::nothrow) uint8_t[size]; }
void FreeBlock(uint8_t* block, size_t) { delete[] block; }

}  // namespace kestrin
