#include "Circle/BoolEstance.h"

std::shared_ptr<BoolEstance> BoolEstance::sharedInstance() {
  // Made once on the main thread and kept for the life of the process.
  static const std::shared_ptr<BoolEstance> shared(new BoolEstance());
  return shared;
}
