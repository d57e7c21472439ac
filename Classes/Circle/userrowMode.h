#pragma once
// The doctor a circle notice names: who praised, commented on or looked at the signed-in
// doctor's posts or profile. The id stays the text the server sent.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct userrowMode {
  std::string userid;
  std::string nickname;
  // The address of the doctor's photo.
  std::string userphoto;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("userid", &userrowMode::userid), kv::field("nickname", &userrowMode::nickname),
                      kv::field("userphoto", &userrowMode::userphoto));
  }
};
