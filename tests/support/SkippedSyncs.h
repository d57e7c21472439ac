#pragma once
// Makes this process's syncs (fsync, fdatasync) come back at once, flushing nothing to the disk,
// while one stands: for a test that fills a home with thousands of files, each written whole as
// the application writes it, before it looks at what one change costs. No power cut comes in a
// test's run, so nothing it reads differs; the durable steps (base/DurableSteps.h) still come,
// recorded, failed or ended as ever. Only the disk's own flush is skipped.

namespace testing_support {

class SkippedSyncs {
 public:
  SkippedSyncs();
  ~SkippedSyncs();
  SkippedSyncs(const SkippedSyncs&) = delete;
  SkippedSyncs& operator=(const SkippedSyncs&) = delete;
};

}  // namespace testing_support
