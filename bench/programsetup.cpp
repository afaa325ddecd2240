// Every benchmark runs with the memory policy that both programs set first.
#include "mesh/memoryreuse.h"

namespace {

const bool memoryPolicySet = (reuseFreedMemory(), true);

} // namespace
