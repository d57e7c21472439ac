#pragma once
// The invitation as the server tells it: the reward earned, how many colleagues answered,
// the doctor's invitation link and the colleagues (`doclist`, kept as the server sent it).

#include <algorithm>
#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct SendMoneyModel {
  // The most avatars the page lays out, whatever `docNum` claims.
  static constexpr int kMostAvatars = 600;

  std::string reward;
  std::string docNum;
  std::string url;
  std::string code;
  std::string msg;
  base::Value doclist;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("reward", &SendMoneyModel::reward), kv::field("docNum", &SendMoneyModel::docNum),
                      kv::field("url", &SendMoneyModel::url), kv::field("code", &SendMoneyModel::code),
                      kv::field("msg", &SendMoneyModel::msg), kv::field("doclist", &SendMoneyModel::doclist));
  }
  static SendMoneyModel modelWithDic(const base::Value& dic) { return base::kv::from<SendMoneyModel>(dic); }

  // `docNum` as a count: 0 for a text that is no number or below 0.
  long long colleagues() const {
    const long long count = base::integerValue(docNum);
    return count < 0 ? 0 : count;
  }
  // The avatars laid out: the count, at most kMostAvatars.
  int avatars() const { return static_cast<int>(std::min<long long>(colleagues(), kMostAvatars)); }
  // The colleague of avatar `index`, an object; null where `doclist` holds none.
  const base::Value& colleague(int index) const {
    static const base::Value none;
    if (!doclist.is_array() || index < 0 || static_cast<std::size_t>(index) >= doclist.size()) return none;
    const base::Value& entry = doclist[static_cast<std::size_t>(index)];
    return entry.is_object() ? entry : none;
  }
};
