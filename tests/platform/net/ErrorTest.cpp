#include "net/Error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using net::Error;

namespace {

// A file that could not take its bytes for want of room says so, whatever the room ran out of
// (the disk, the owner's quota, the size a file may reach); any other failure is the file's.
TEST(ErrorTest, AWriteThatFindsNoRoomIsStorageFullAndAnyOtherTheFilesFailure) {
  struct Case {
    int errnum;
    int code;
  };
  for (const auto& c : {Case{ENOSPC, Error::storageFull}, Case{EDQUOT, Error::storageFull},
                        Case{EFBIG, Error::storageFull}, Case{EIO, Error::fileFailed}, Case{EACCES, Error::fileFailed},
                        Case{EROFS, Error::fileFailed}}) {
    SCOPED_TRACE(std::strerror(c.errnum));
    const Error error = Error::writeFailed(c.errnum, "Could not write guide.pdf");
    EXPECT_TRUE(error.is(Error::kTransportDomain, c.code)) << error.code;
    EXPECT_EQ(error.text, std::string("Could not write guide.pdf: ") + std::strerror(c.errnum));
  }
}

}  // namespace
