#pragma once
// The picture uploads of the embedded demo server: every upload is answered with one
// address per picture sent (the request's "count"), as the picture host does.

#include <string>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}

class DemoUploads {
 public:
  static constexpr const char* kPictureRoute = "upload.php?command=imgload";
  static constexpr const char* kClubRoute = "club/doctorApp.interface.php?command=imgload";
  // An upload names at most this many pictures.
  static constexpr int kMaximumCount = 9;

  static void install(net::DemoServer& server);

  // Code 0 and `count` addresses under `root` ("http://host:port/"); a count that is
  // missing, not a number or out of range is refused.
  static base::Value reply(const net::form::Pairs& parameters, const std::string& root);
};
