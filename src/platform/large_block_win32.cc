// Large-block advice on Windows: large pages there need a privilege that a
// desktop user rarely holds, so the advice is not passed on.
#include "platform/large_block.h"

#include <new>

namespace kestrin {

// The Windows heap hands large blocks back to the system by itself.
uint8_t* AllocateBlock(size_t size) { return new (std::nothrow) uint8_t[size]; }
void FreeBlock(uint8_t* block, size_t) { delete[] block; }

void AdviseLargeBlock(void*, size_t) {}

}  // namespace kestrin
