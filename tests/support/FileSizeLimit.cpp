/*
 * Changes the process-wide SIGXFSZ handling and file size limit, keeping both old values for the
 * destructor.
 */
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>

namespace testing_support {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &previous_), 0);
  rlimit limited = previous_;
  // Only the soft limit moves: an unprivileged process could not raise a lowered hard limit again.
  limited.rlim_cur = static_cast<rlim_t>(bytes);
  EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0) << "the file size limit could not be set";
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &previous_);
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace testing_support
