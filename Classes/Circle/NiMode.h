/*
 * A plain record of strings whose fields() table pairs each key with its member, so key-value code
 * can handle it without naming the members.
 */
#pragma once
// The identity under which the signed-in doctor's own comments show in an anonymous post.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct NiMode {
  std::string userid;
  std::string nickname;
  std::string hospital;
  std::string subject;
  std::string synopsis;
  std::string photo;
  std::string job;
  std::string sex;

  // A new member needs an entry here too, or code that goes by this table passes over it.
  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("userid", &NiMode::userid),
                      kv::field("nickname", &NiMode::nickname),
                      kv::field("hospital", &NiMode::hospital),
                      kv::field("subject", &NiMode::subject),
                      kv::field("synopsis", &NiMode::synopsis),
                      kv::field("photo", &NiMode::photo),
                      kv::field("job", &NiMode::job),
                      kv::field("sex", &NiMode::sex));
  }
};
