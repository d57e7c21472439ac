#pragma once
// The points records: the doctor's totals and one ledger entry as the points service sends
// them, a recharge pack, and a row of the exchange page. Every field is text as sent.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

// The totals of the reply's `points`.
struct AllScoreModel {
  // Points that lapse soon, and the day they do.
  std::string gone_score;
  std::string total_score;
  std::string endtime;
  // The wallet balance in yuan; it may carry "," separators.
  std::string balance;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("gone_score", &AllScoreModel::gone_score),
                      kv::field("total_score", &AllScoreModel::total_score),
                      kv::field("endtime", &AllScoreModel::endtime), kv::field("balance", &AllScoreModel::balance));
  }
};

// One entry of the reply's `detail`.
struct ScoreDetailModel {
  std::string demo;
  std::string createtime;
  // "0" for an ordinary entry; anything else marks it lapsed.
  std::string type;
  std::string point;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("demo", &ScoreDetailModel::demo),
                      kv::field("createtime", &ScoreDetailModel::createtime),
                      kv::field("type", &ScoreDetailModel::type), kv::field("point", &ScoreDetailModel::point));
  }
};

// A recharge pack: `score` such as "5000积分", `money` such as "￥5".
struct ScoreListModel {
  std::string score;
  std::string money;
};

// A row of the exchange page.
struct ScoreModel {
  std::string title;
  std::string count;
};
