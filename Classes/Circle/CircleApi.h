#pragma once
// The circle's commands of the API server, one function per command: typed arguments in,
// the parameters in the server's order with their sign, and one answer on the main run loop.

#include <string>

#include "Tool/ApiAnswer.h"

class CircleApi {
 public:
  // A link card shared into the real-name feed.
  struct SharedLink {
    std::string comment;
    std::string link;
    std::string imageUrl;
    std::string title;
    // The item's id; only whether there is one is sent.
    std::string itemId;
  };
  // "dynamic"/"dynamic_add" of a shared link, by the doctor `pid` ("" for none), as a
  // multipart form. The server's reply is not read: an answer that came back is accepted.
  static void shareLink(const std::string& pid, const SharedLink& share, ApiDone<bool> done);
};
