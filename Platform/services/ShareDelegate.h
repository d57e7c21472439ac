#pragma once
// Told how a share from the share sheet ended, on the main queue.

#include "services/ShareContent.h"

namespace services {

class ShareDelegate {
 public:
  virtual ~ShareDelegate() = default;
  virtual void didFinishShare(const ShareResponse&) {}
  // The sheet went away without a target chosen.
  virtual void didCloseShareSheet() {}
};

}  // namespace services
