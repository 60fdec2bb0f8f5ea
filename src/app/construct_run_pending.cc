// Stand-in for the construct run while the core doesn't provide it yet: the
// build leaves this file out as soon as a core source defines RunConstruct.
#include "construct/construct_run.h"

namespace kestrin {

Status RunConstruct(const ConstructJob&, ByteBuffer*) {
  return Status::Message("Construct is not part of this build");
}

}  // namespace kestrin
