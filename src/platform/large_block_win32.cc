// Large-block advice on Windows: large pages there need a privilege that a
// desktop user rarely holds, so the advice is not passed on.
#include "platform/large_block.h"

namespace kestrin {

void AdviseLargeBlock(void*, size_t) {}

}  // namespace kestrin
