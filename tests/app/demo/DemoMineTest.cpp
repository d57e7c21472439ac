// The demo's daily sign-in: each doctor's points ledger, one sign-in a day, kept across runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Files.h"
#include "base/Paths.h"
#include "demo/DemoMine.h"
#include "demo/DemoStore.h"
#include "media/BarcodeReader.h"
#include "ui/Image.h"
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

// The profile editor's QR name card.

TEST(DemoMineQrCodeTest, TheCardIsADrawnQrOfTheDoctorsLinkKeptOnce) {
  testing_support::Sandbox sandbox;
  const auto folder = sandbox.home() / "uploads";
  std::filesystem::create_directories(folder);
  const Value reply = DemoMine::qrCodeReply({{"did", "10088"}, {"id", "10088"}}, folder, "http://x/", "demo/uploads");
  ASSERT_EQ(reply["code"], 0);
  EXPECT_EQ(reply["data"], "http://x/demo/uploads/qrcode_10088.png");
  const auto png = base::files::read(folder / "qrcode_10088.png");
  ASSERT_TRUE(png);
  auto image = ui::Image::withData(*png);
  ASSERT_TRUE(image);
  EXPECT_GT(image->size().width, 100);
  const auto symbols = media::BarcodeReader::decode(*image);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0].text, "http://x/card.php?did=10088");
  for (const char* did : {"", "../x", "10088/../1", "a1"})
    EXPECT_NE(DemoMine::qrCodeReply({{"did", did}}, folder, "http://x/", "demo/uploads")["code"], 0) << did;
  EXPECT_NE(DemoMine::qrCodeReply({}, folder, "http://x/", "demo/uploads")["code"], 0);
}

}  // namespace

// Station page, wallets and invitation.

TEST(DemoMineStationTest, TheBillComesInPagesNewestFirst) {
  const Value first = DemoMine::billReply({{"page", "1"}, {"pagesize", "15"}});
  ASSERT_EQ(first["data"]["bill"].size(), 15u);
  EXPECT_EQ(first["data"]["more"], true);
  EXPECT_EQ(first["data"]["balance"], "1234.50");
  EXPECT_EQ(first["data"]["bill"][0]["htime"].get<std::string>().substr(0, 7), "2026-12");
  const Value last = DemoMine::billReply({{"page", "3"}, {"pagesize", "15"}});
  ASSERT_EQ(last["data"]["bill"].size(), 10u);
  EXPECT_EQ(last["data"]["more"], false);
  EXPECT_EQ(last["data"]["bill"][9]["htime"].get<std::string>().substr(0, 7), "2026-10");
  EXPECT_EQ(DemoMine::billReply({})["data"]["bill"].size(), 15u) << "page 1 of 15 by default";
}

TEST(DemoMineStationTest, TheStationTheBalanceAndTheInvitation) {
  const Value station = DemoMine::stationReply();
  ASSERT_EQ(station["data"]["clinic"].size(), 4u);
  EXPECT_EQ(station["data"]["clinic"][2]["isclicl"], "0");
  EXPECT_EQ(station["data"]["grade"].size(), 3u);
  EXPECT_EQ(DemoMine::moneyReply()["data"]["balance"], "66.00");
  const Value invitation = DemoMine::invitationReply();
  EXPECT_EQ(invitation["code"], 10000);
  EXPECT_EQ(invitation["docNum"], 14);
  ASSERT_EQ(invitation["doclist"].size(), 14u);
  EXPECT_EQ(invitation["doclist"][0]["realname"], "李明");
  EXPECT_EQ(invitation["doclist"][1]["id"], "10008");
}
