// The demo's daily sign-in: each doctor's points ledger, one sign-in a day, kept across runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Paths.h"
#include "demo/DemoMine.h"
#include "demo/DemoStore.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

class DemoMineTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  std::string day = "2025-03-14";
  std::shared_ptr<DemoStore> store = std::make_shared<DemoStore>(base::paths::home() / DemoStore::kFileName, "http://x/");
  DemoMine mine{store, [this] { return day; }};

  Value info(const std::string& uid) { return mine.infoReply({{"command", "qdInfo"}, {"uid", uid}, {"sign", "s"}}); }
  Value save(const std::string& uid, const std::string& score) {
    return mine.saveReply({{"command", "qdSave"}, {"uid", uid}, {"score", score}, {"sign", "s"}});
  }
};

TEST_F(DemoMineTest, TheDemoDoctorSignsInOnceADayForTheServersOwnFivePoints) {
  Value first = info("10086");
  EXPECT_EQ(first["code"], 0);
  EXPECT_EQ(first["data"]["point"], "350");
  EXPECT_EQ(first["data"]["score"], "5");
  EXPECT_EQ(first["data"]["score_new"], "5");
  EXPECT_EQ(first["data"]["qd_flag"], false);

  EXPECT_EQ(save("10086", "5000")["code"], 0) << "whatever score was sent";
  EXPECT_EQ(info("10086")["data"]["point"], "355");
  EXPECT_EQ(info("10086")["data"]["qd_flag"], true);
  const Value again = save("10086", "5");
  EXPECT_EQ(again["code"], -1);
  EXPECT_EQ(again["msg"], "今天已经签到过了");
  EXPECT_EQ(mine.points("10086"), 355);

  day = "2025-03-15";
  EXPECT_EQ(info("10086")["data"]["qd_flag"], false) << "a new day";
  EXPECT_EQ(save("10086", "5")["code"], 0);
  EXPECT_EQ(mine.points("10086"), 360);
}

TEST_F(DemoMineTest, LedgersArePerDoctorAndKeptAcrossRuns) {
  EXPECT_EQ(info("10088")["data"]["point"], "80");
  EXPECT_EQ(info("20001")["data"]["point"], "0");
  EXPECT_EQ(save("10088", "5")["code"], 0);
  EXPECT_EQ(info("10086")["data"]["qd_flag"], false) << "another doctor's sign-in is his own";
  auto reread = std::make_shared<DemoStore>(store->file(), "http://x/");
  DemoMine next{reread, [this] { return day; }};
  EXPECT_EQ(next.points("10088"), 85);
  EXPECT_EQ(next.infoReply({{"uid", "10088"}})["data"]["qd_flag"], true);
}

TEST_F(DemoMineTest, NoUserIsRefused) {
  EXPECT_NE(info("")["code"], 0);
  EXPECT_NE(save("", "5")["code"], 0);
}

}  // namespace
