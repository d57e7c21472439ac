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
#include "net/FormEncoding.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

// Drives DemoMine through the form pairs its routes receive and checks the replies, together with
// the points and cents it reports directly. Most tests share this fixture: a DemoStore on a file
// under the home folder holds the state, and DemoMine reads and changes it under a date the test
// sets. Members are built in the order declared, so the sandbox must stay first and the store must
// precede the DemoMine that takes it. The points tests derive from it and add a password check,
// while the QR card, station, wallet and invitation replies are static and need no store.
class DemoMineTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  std::string day = "2025-03-14";
  std::shared_ptr<DemoStore> store = std::make_shared<DemoStore>(base::paths::home() / DemoStore::kFileName, "http://x/");
  // The lambda reads `day` at each call, so a test moves to another date just by assigning it.
  DemoMine mine{store, [this] { return day; }};

  // These two helpers return the reply unchecked, so the same calls serve for sign-ins that
  // succeed and for those that are refused.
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

  // The amount sent is ignored: 5000 is asked for, yet the points go from 350 to 355.
  EXPECT_EQ(save("10086", "5000")["code"], 0) << "whatever score was sent";
  EXPECT_EQ(info("10086")["data"]["point"], "355");
  EXPECT_EQ(info("10086")["data"]["qd_flag"], true);
  const Value again = save("10086", "5");
  EXPECT_EQ(again["code"], -1);
  EXPECT_EQ(again["msg"], "今天已经签到过了");
  EXPECT_EQ(mine.points("10086"), 355);

  // Only the date changes here, and that alone lets the doctor sign in again: 355 + 5 = 360.
  day = "2025-03-15";
  EXPECT_EQ(info("10086")["data"]["qd_flag"], false) << "a new day";
  EXPECT_EQ(save("10086", "5")["code"], 0);
  EXPECT_EQ(mine.points("10086"), 360);
}

TEST_F(DemoMineTest, LedgersArePerDoctorAndKeptAcrossRuns) {
  EXPECT_EQ(info("10088")["data"]["point"], "5");
  EXPECT_EQ(info("20001")["data"]["point"], "0");
  EXPECT_EQ(save("10088", "5")["code"], 0);
  EXPECT_EQ(info("10086")["data"]["qd_flag"], false) << "another doctor's sign-in is his own";
  // A second store opens the same file while the first is still alive, so a sign-in must have
  // reached the file by the time its reply returns. The doctor had 5 points and earned 5, hence
  // 10.
  auto reread = std::make_shared<DemoStore>(store->file(), "http://x/");
  DemoMine next{reread, [this] { return day; }};
  EXPECT_EQ(next.points("10088"), 10);
  // The flag is still set because the new DemoMine is given the same `day`; it depends on the date
  // kept in the file, not on the running object.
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
  // The folder to write into and the path used in the address are separate arguments, and both
  // must name the same place for the returned link to reach the image.
  const Value reply = DemoMine::qrCodeReply({{"did", "10088"}, {"id", "10088"}}, folder, "http://x/", "demo/uploads");
  ASSERT_EQ(reply["code"], 0);
  EXPECT_EQ(reply["data"], "http://x/demo/uploads/qrcode_10088.png");
  const auto png = base::files::read(folder / "qrcode_10088.png");
  ASSERT_TRUE(png);
  auto image = ui::Image::withData(*png);
  ASSERT_TRUE(image);
  EXPECT_GT(image->size().width, 100);
  // Reading the drawn image back checks what the code says, so the test does not depend on the
  // exact pixels or size.
  const auto symbols = media::BarcodeReader::decode(*image);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0].text, "http://x/card.php?did=10088");
  // The id becomes part of the file name, so one that is empty or holds anything but digits is
  // refused; with slashes and dots it could name a file outside the folder.
  for (const char* did : {"", "../x", "10088/../1", "a1"})
    EXPECT_NE(DemoMine::qrCodeReply({{"did", did}}, folder, "http://x/", "demo/uploads")["code"], 0) << did;
  EXPECT_NE(DemoMine::qrCodeReply({}, folder, "http://x/", "demo/uploads")["code"], 0);
}

// Points: the ledger's pages, the expiring entries, the wallet and the exchange.

class DemoPointsTest : public DemoMineTest {
 protected:
  // The password check stands for the accounts': "demo1234" is the password.
  DemoPointsTest() {
    // The result of `find` is tested before it is dereferenced, so a form without a password
    // counts as a wrong one.
    mine.setPasswordCheck(
        [](const net::form::Pairs& parameters, const std::string&) { return net::form::find(parameters, "password") &&
                                                                           *net::form::find(parameters, "password") == "demo1234"; });
  }
  // `isold` "1" asks for the expiring entries instead of the whole ledger, and `ismoney` "1" adds
  // the wallet balance to the points.
  Value detail(const std::string& uid, int page, const char* isold = "0", const char* ismoney = "0") {
    return mine.detailReply({{"command", "detail"}, {"userid", uid}, {"isold", isold}, {"pagenum", std::to_string(page)},
                             {"pagesize", "20"}, {"sign", "s"}, {"ismoney", ismoney}});
  }
  Value add(const std::string& money, const std::string& point, const std::string& password = "demo1234") {
    return mine.addPointReply({{"command", "addpoint"}, {"userid", "10086"}, {"money", money}, {"point", point},
                               {"password", password}, {"sign", "s"}});
  }
};

TEST_F(DemoPointsTest, TheDemoDoctorsLedgerComesInPagesOfTwenty) {
  const Value first = detail("10086", 1);
  EXPECT_EQ(first["code"], 0);
  // `total` counts the whole ledger, not the page: 45 entries make pages of 20, 20 and 5, and page
  // 4 is empty without being an error.
  EXPECT_EQ(first["data"]["total"], 45);
  EXPECT_EQ(first["data"]["points"]["total_score"], "350");
  EXPECT_EQ(first["data"]["points"]["gone_score"], "120");
  EXPECT_FALSE(first["data"]["points"].contains("balance")) << "the balance only for the recharge page";
  ASSERT_EQ(first["data"]["detail"].size(), 20u);
  EXPECT_EQ(first["data"]["detail"][0]["demo"], "每日签到");
  EXPECT_EQ(first["data"]["detail"][0]["point"], "+5");
  EXPECT_EQ(first["data"]["detail"][1]["point"], "+20");
  EXPECT_EQ(first["data"]["detail"][2]["point"], "-50");
  const Value second = detail("10086", 2);
  ASSERT_EQ(second["data"]["detail"].size(), 20u);
  EXPECT_EQ(second["data"]["detail"][19]["demo"], "完善资料") << "the fortieth";
  EXPECT_EQ(second["data"]["detail"][19]["point"], "+50");
  EXPECT_EQ(detail("10086", 3)["data"]["detail"].size(), 5u);
  EXPECT_EQ(detail("10086", 4)["data"]["detail"].size(), 0u);

  const Value expiring = detail("10086", 2, "1");
  // 21 expiring entries leave exactly one for page 2.
  EXPECT_EQ(expiring["data"]["total"], 21);
  EXPECT_EQ(expiring["data"]["detail"].size(), 1u);
  EXPECT_EQ(expiring["data"]["points"]["endtime"], "2026-12-31");
  EXPECT_EQ(detail("10086", 1, "0", "1")["data"]["points"]["balance"], "1,234.50");

  const Value other = detail("10088", 1, "0", "1");
  // This doctor has 5 points and no entries, so the score is not the sum of the listed entries.
  EXPECT_EQ(other["data"]["total"], 0);
  EXPECT_EQ(other["data"]["points"]["total_score"], "5");
  EXPECT_EQ(other["data"]["points"]["balance"], "0.00");
  EXPECT_EQ(detail("", 1)["code"], 1);
}

TEST_F(DemoPointsTest, AnExchangeChecksPasswordPackAndBalanceThenMovesTheMoney) {
  struct Case {
    const char* money;
    const char* point;
    const char* password;
    const char* refusal;
  };
  // The first row uses a pack that is accepted further down, so only its password can cause the
  // refusal. The others have the right password: 5 for 50000 breaks the rate of 1000 points per
  // unit of money, while 1 for 1000 and -5 for -5000 keep the rate but are not packs on offer.
  const Case refused[] = {{"5", "5000", "wrong999", "密码错误"},     {"5", "50000", "demo1234", "兑换金额不正确"},
                          {"1", "1000", "demo1234", "兑换金额不正确"}, {"-5", "-5000", "demo1234", "兑换金额不正确"},
                          {"", "", "demo1234", "兑换金额不正确"}};
  for (const Case& c : refused) {
    const Value reply = add(c.money, c.point, c.password);
    EXPECT_EQ(reply["code"], 1) << c.money << "/" << c.point;
    EXPECT_EQ(reply["msg"], c.refusal) << c.money << "/" << c.point;
  }
  EXPECT_EQ(mine.balanceCents("10086"), 123450) << "no refusal charged anything";

  // 123450 cents less 500 leaves 122950, shown as 1,229.50; 350 + 5000 points make 5350, and the
  // exchange becomes entry 46, listed first.
  EXPECT_EQ(add("5", "5000")["code"], 0);
  const Value after = detail("10086", 1, "0", "1");
  EXPECT_EQ(after["data"]["points"]["total_score"], "5350");
  EXPECT_EQ(after["data"]["points"]["balance"], "1,229.50");
  EXPECT_EQ(after["data"]["total"], 46);
  EXPECT_EQ(after["data"]["detail"][0]["demo"], "积分充值");
  EXPECT_EQ(after["data"]["detail"][0]["point"], "+5000");
  EXPECT_EQ(mine.points("10086"), 5350) << "the sign-in reads the same points";

  // Twelve exchanges of 100 take 120000 of the 122950 cents. Their replies are not looked at,
  // since a balance of 2950 shows that each was charged.
  for (int i = 0; i < 12; ++i) add("100", "100000");
  EXPECT_EQ(mine.balanceCents("10086"), 2950);
  // 100 costs 10000 cents and 2950 are left, so this one is refused and the balance stays as it
  // was.
  const Value broke = add("100", "100000");
  EXPECT_EQ(broke["msg"], "钱包余额不足");
  EXPECT_EQ(mine.balanceCents("10086"), 2950);
}

// Station page, wallets and invitation.

TEST_F(DemoMineTest, TheBillComesInPagesNewestFirst) {
  const Value first = mine.billReply({{"userid", "10086"}, {"page", "1"}, {"pagesize", "15"}});
  ASSERT_EQ(first["data"]["bill"].size(), 15u);
  EXPECT_EQ(first["data"]["more"], true);
  // The bill gives the balance without a thousands separator, unlike the points page, which shows
  // the same amount as 1,234.50.
  EXPECT_EQ(first["data"]["balance"], "1234.50");
  EXPECT_EQ(first["data"]["bill"][0]["htime"].get<std::string>().substr(0, 7), "2024-12");
  const Value last = mine.billReply({{"userid", "10086"}, {"page", "3"}, {"pagesize", "15"}});
  ASSERT_EQ(last["data"]["bill"].size(), 10u);
  // `more` tells whether another page follows; the third page is short, with 10 rows, and ends the
  // list.
  EXPECT_EQ(last["data"]["more"], false);
  EXPECT_EQ(last["data"]["bill"][9]["htime"].get<std::string>().substr(0, 7), "2024-10");
  EXPECT_EQ(mine.billReply({{"userid", "10086"}})["data"]["bill"].size(), 15u) << "page 1 of 15 by default";
}

TEST(DemoMineStationTest, TheStationTheBalanceAndTheInvitation) {
  const Value station = DemoMine::stationReply("10086");
  ASSERT_EQ(station["data"]["clinic"].size(), 4u);
  EXPECT_EQ(station["data"]["clinic"][2]["isclicl"], "0");
  EXPECT_EQ(station["data"]["grade"].size(), 3u);
  EXPECT_EQ(DemoMine::moneyReply("19999")["data"]["balance"], "66.00");
  const Value invitation = DemoMine::invitationReply("10086");
  // The invitation reports success as 10000 where the other replies here use 0, and its `docNum`
  // has to agree with the length of `doclist`.
  EXPECT_EQ(invitation["code"], 10000);
  EXPECT_EQ(invitation["docNum"], 14);
  ASSERT_EQ(invitation["doclist"].size(), 14u);
  EXPECT_EQ(invitation["doclist"][0]["realname"], "李明");
  EXPECT_EQ(invitation["doclist"][1]["id"], "10008");
}

}  // namespace
