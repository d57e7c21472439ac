#include "base/Memory.h"

#include <malloc.h>

namespace base::memory {

void shareArenas() { ::mallopt(M_ARENA_MAX, 2); }

void giveBack() { ::malloc_trim(0); }

}  // namespace base::memory
