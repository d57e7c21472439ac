#pragma once
// Told of the codes the camera has recognised, on the main queue.

#include <vector>

#include "media/Symbology.h"

namespace media {

class CodeScanner;

class CodeScannerDelegate {
 public:
  virtual ~CodeScannerDelegate() = default;
  virtual void scannerDidOutputCodes(CodeScanner&, const std::vector<Symbol>&) {}
};

}  // namespace media
