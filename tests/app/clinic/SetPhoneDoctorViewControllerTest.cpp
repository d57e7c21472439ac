// The phone-doctor settings: the fee options first and the settings only after them, the
// stored fee marked by its call length, the read-only pages each row opens, and replies
// that leave the pages empty or cannot be read.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/ClinicApi.h"
#include "Clinic/MyClinicInfoTextViewController.h"
#include "Clinic/MyClinicTimeInfoViewController.h"
#include "Clinic/PhoneDoctorFeeInfoViewController.h"
#include "Clinic/PhoneDoctorSetServiceCallViewController.h"
#include "Clinic/SetPhoneDoctorViewController.h"
#include "ClinicFixture.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

// Drives the overview screen against a fake server. open() sets the replies for the fee and
// settings routes and pushes a fresh overview, openRow() taps through to a page, and pages()
// flattens what three of the pages show into one string. A test varies a reply, then checks the
// requests sent, the alert, the marked options or the page texts. Alerts have to be read before
// any row is opened, because openRow() dismisses them. The last test skips the screen and calls
// the parser directly.
constexpr const char* kPhoneSettingsRoute = "club/phoneApp.interface.php?command=phonedoc";

// The length is a base::Value and not a string, so an option can carry it as text or as a number.
base::Value fee(const char* key, const base::Value& time, const char* money) {
  return {{"key", key}, {"time", time}, {"money", money}};
}
base::Value slot(const base::Value& start, const base::Value& end, const base::Value& num) {
  return {{"start_time", start}, {"end_time", end}, {"num", num}};
}

// Keys "2" and "3" share the length 20, once as text and once as a number, so a stored length of
// 20 must mark both although their prices differ.
const base::Value kFees = {fee("1", "10", "30"), fee("2", "20", "50"), fee("3", 20, "60"), fee("4", "30", "80")};

base::Value phoneSettings(const base::Value& list) { return accepted({{"list", list}}); }

// Covers the shapes a day can take: week1 holds two slots (one of texts, one of numbers), week4
// holds one, week7 is an empty array and the remaining days have no key at all.
base::Value storedSettings() {
  base::Value times = base::Value::object();
  times["week1"] = {slot("8", "10", "5"), slot(14, 16, 3)};
  times["week4"] = base::Value::array({slot("19", "21", "2")});
  times["week7"] = base::Value::array();
  return {{"phone", "010-65288866"},
          {"phone1", 13800000000LL},
          {"phone2", ""},
          {"explanation", "工作日晚间可电话咨询"},
          {"price", base::Value::array({base::Value{{"time", "20"}}})},
          {"times", times}};
}

class PhoneSettingsTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<SetPhoneDoctorViewController> overview;

  // Going back to the root first lets a loop call this once per case. Both replies must be set
  // before the push, because the overview sends its requests as it comes up.
  void open(FakeReply fees, FakeReply stored) {
    navigation->popToRootViewControllerAnimated(false);
    server.on(kFeeRoute, std::move(fees));
    server.on(kPhoneSettingsRoute, std::move(stored));
    overview = AllocDeallocViewController::create<SetPhoneDoctorViewController>();
    push(overview);
  }
  // `stored` is the whole reply body, so callers wrap the settings with phoneSettings() first.
  void open(const base::Value& stored) { open(FakeReply::json(accepted(kFees)), FakeReply::json(stored)); }
  // Returns to the overview first, so rows can be opened one after another from any page. A failed
  // ASSERT leaves only this helper, not the calling test, which is why callers still check the
  // type of top() before using it.
  void openRow(const std::string& title) {
    navigation->popToViewController(overview, false);
    for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(harness.tap(title)) << harness.lastError();
    harness.advance(1);
  }
  // Reads the overview's options, not the fee page, and keeps their order: a stored 20 gives {"2",
  // "3"}.
  std::vector<std::string> markedKeys() {
    std::vector<std::string> keys;
    for (const auto& option : overview->feeArray())
      if (option->selected) keys.push_back(option->key);
    return keys;
  }
  // The pages' contents: the telephones, the explanation and the Monday row.
  std::string pages() {
    // Parts are joined by "|", so empty settings give "||||星期一 ": two bars between three empty
    // telephones, one before the empty explanation and one before a Monday row without slots. A
    // page of the wrong type gives a marker text, which fails the comparison instead of
    // dereferencing null.
    openRow("接受服务电话");
    auto phones = std::dynamic_pointer_cast<PhoneDoctorSetServiceCallViewController>(top());
    if (!phones) return "<no telephone page>";
    std::string text = phones->normalPhoneTextField()->text() + "|" + phones->standbyOneTextField()->text() + "|" +
                       phones->standbyTwoTextField()->text();
    openRow("服务说明");
    auto explanation = std::dynamic_pointer_cast<MyClinicInfoTextViewController>(top());
    if (!explanation) return "<no text page>";
    text += "|" + explanation->textInfo();
    openRow("服务时间");
    const auto rows = weekRows();
    return text + "|" + (rows.empty() ? "<no times page>" : rows.front());
  }
};

TEST_F(PhoneSettingsTest, TheFeesAreAskedForFirstAndTheSettingsOnlyAfterThem) {
  open(phoneSettings(storedSettings()));
  EXPECT_EQ(overview->title(), "电话医生设置");
  for (const char* row : {"接受服务电话", "服务费用", "服务时间", "服务说明"}) EXPECT_TRUE(harness.shows(row)) << row;
  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 2u);
  // The position in the log proves the order: the fee request is first, the settings request
  // second.
  EXPECT_EQ(sent[0].route, net::ApiRoute::parse(kFeeRoute));
  EXPECT_EQ(sent[1].method, "GET");
  EXPECT_EQ(sent[1].query, (net::form::Pairs{{"command", "phonedoc"}, {"userid", kPid}, {"sign", sign(kPid)}}));
  EXPECT_TRUE(harness.alerts().empty());
  // Stored as a number too large for 32 bits, it must come back as its plain digits.
  EXPECT_EQ(overview->phone1(), "13800000000");

  openRow("服务说明");
  openRow("服务时间");
  navigation->popToViewController(overview, false);
  // Gives a request caused by opening the pages or coming back time to reach the log before the
  // count is compared.
  settle();
  EXPECT_EQ(server.requests().size(), 2u) << "asked once per visit";
}

TEST_F(PhoneSettingsTest, AFeeRequestThatFailsSendsNoSettingsRequest) {
  struct Case {
    const char* name;
    FakeReply fees;
    std::string alert;
  };
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 1}, {"msg", "系统繁忙"}}), "提示 | 系统繁忙"},
      {"refused without a message", FakeReply::json({{"code", 1}}), ""},
      {"server error", FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings reply is a good one, so empty pages below can only mean that it was never asked
    // for.
    open(c.fees, FakeReply::json(phoneSettings(storedSettings())));
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_TRUE(server.requestsTo(kPhoneSettingsRoute).empty());
    EXPECT_EQ(pages(), "||||星期一 ");
    openRow("服务费用");
    auto fees = std::dynamic_pointer_cast<PhoneDoctorFeeInfoViewController>(top());
    ASSERT_TRUE(fees);
    EXPECT_TRUE(fees->dataSource().empty());
  }
}

TEST_F(PhoneSettingsTest, TheStoredFeeIsMarkedByItsCallLength) {
  struct Case {
    const char* name;
    base::Value price;  // null: no "price" at all
    std::vector<std::string> marked;
  };
  // Lengths match across text and number: a stored 30 marks key "4", whose length is "30". With
  // "10" and "30" stored, only "1" is marked, as the second element is ignored.
  const Case cases[] = {
      {"two options of that length", base::Value::array({base::Value{{"time", "20"}}}), {"2", "3"}},
      {"a number", base::Value::array({base::Value{{"time", 30}}}), {"4"}},
      {"only the first element counts",
       base::Value::array({base::Value{{"time", "10"}}, base::Value{{"time", "30"}}}),
       {"1"}},
      {"no option of that length", base::Value::array({base::Value{{"time", "15"}}}), {}},
      {"empty price", base::Value::array(), {}},
      {"no price", base::Value(), {}},
      {"a first element without a length", base::Value::array({base::Value{{"money", "50"}}}), {}},
      {"price is an object", base::Value{{"time", "20"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::Value list = storedSettings();
    // Null stands for a missing key, which is a different case from the empty array above.
    if (c.price.is_null())
      list.erase("price");
    else
      list["price"] = c.price;
    open(phoneSettings(list));
    EXPECT_EQ(markedKeys(), c.marked);
    openRow("服务费用");
    auto page = std::dynamic_pointer_cast<PhoneDoctorFeeInfoViewController>(top());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->dataSource().size(), 4u);
    // Compares the option itself, so the marks set on the overview's options are the ones the page
    // has.
    EXPECT_EQ(page->dataSource().front(), overview->feeArray().front()) << "the page shows the overview's own options";
  }
  // An option without a length is not taken for a missing one.
  open(FakeReply::json(accepted(base::Value::array({{{"key", "9"}, {"money", "10"}}}))),
       FakeReply::json(phoneSettings({{"price", base::Value::array({base::Value{{"money", "10"}}})}})));
  // Neither side has a length here. If both were read as empty text they would compare equal and
  // key "9" would be marked.
  EXPECT_TRUE(markedKeys().empty());
}

TEST_F(PhoneSettingsTest, EachRowOpensItsReadOnlyPage) {
  open(phoneSettings(storedSettings()));

  openRow("接受服务电话");
  auto phones = std::dynamic_pointer_cast<PhoneDoctorSetServiceCallViewController>(top());
  ASSERT_TRUE(phones);
  EXPECT_EQ(phones->normalPhoneTextField()->text(), "010-65288866");
  EXPECT_EQ(phones->standbyOneTextField()->text(), "13800000000");
  EXPECT_EQ(phones->standbyTwoTextField()->text(), "");
  EXPECT_FALSE(phones->normalPhoneTextField()->isEnabled());
  EXPECT_FALSE(phones->navigationItem()->rightBarButtonItem()) << "read only: nothing to save";

  openRow("服务时间");
  auto times = std::dynamic_pointer_cast<MyClinicTimeInfoViewController>(top());
  ASSERT_TRUE(times);
  EXPECT_EQ(times->title(), "服务时间");
  EXPECT_EQ(times->from(), "phone");
  // The first slot of a day labels its count, "(人数:5)", and a later one shows the bare number,
  // "(3)". Days without a key and week7's empty array look the same: the name and a space.
  EXPECT_EQ(weekRows(), (std::vector<std::string>{"星期一 8时--10时(人数:5),14时--16时(3)", "星期二 ", "星期三 ",
                                                  "星期四 19时--21时(人数:2)", "星期五 ", "星期六 ", "星期日 "}));

  openRow("服务说明");
  auto text = std::dynamic_pointer_cast<MyClinicInfoTextViewController>(top());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->title(), "服务说明");
  EXPECT_EQ(text->textInfo(), "工作日晚间可电话咨询");

  openRow("服务费用");
  auto fees = std::dynamic_pointer_cast<PhoneDoctorFeeInfoViewController>(top());
  ASSERT_TRUE(fees);
  EXPECT_EQ(fees->title(), "服务费用");
  // This is key "2": money 50 and length 20.
  EXPECT_TRUE(harness.shows("50元/20分钟"));
}

TEST_F(PhoneSettingsTest, SettingsThatCannotBeReadLeaveThePagesEmpty) {
  struct Case {
    const char* name;
    FakeReply stored;
    std::string alert;
    std::string pages;
  };
  base::Value textDays = storedSettings();
  textDays["times"] = {{"week1", "8时--10时"}, {"week4", 5}};
  base::Value listTimes = storedSettings();
  listTimes["times"] = base::Value::array({slot(8, 10, 5)});
  // Damage stays local: unreadable days or times cost only the time rows, while telephones and
  // explanation survive. When the list or the data around it has the wrong shape, everything is
  // empty. A null message raises no alert, just like a missing one.
  const Case cases[] = {
      {"days that are texts", FakeReply::json(phoneSettings(textDays)), "", "010-65288866|13800000000||工作日晚间可电话咨询|星期一 "},
      {"times a list", FakeReply::json(phoneSettings(listTimes)), "", "010-65288866|13800000000||工作日晚间可电话咨询|星期一 "},
      {"list a text", FakeReply::json(phoneSettings("x")), "", "||||星期一 "},
      {"data a list", FakeReply::json(accepted(base::Value::array({storedSettings()}))), "", "||||星期一 "},
      {"refused", FakeReply::json({{"code", 3}, {"msg", "未开通电话医生"}}), "提示 | 未开通电话医生", "||||星期一 "},
      {"refused without a message", FakeReply::json({{"code", 3}, {"msg", nullptr}}), "", "||||星期一 "},
      {"server error", FakeReply::text("", "text/html", 500), "提示 | 网络连接异常", "||||星期一 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(FakeReply::json(accepted(kFees)), c.stored);
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_EQ(pages(), c.pages);
  }
  // pages() reports only Monday, so the number stored under week4 is checked here on the Thursday
  // row, index 3.
  open(FakeReply::json(accepted(kFees)), FakeReply::json(phoneSettings(textDays)));
  openRow("服务时间");
  EXPECT_EQ(weekRows()[3], "星期四 ");
}

TEST(PhoneSettingsFromTest, TheStoredFeeLengthAndTimesAreReadOnlyFromWhatFits) {
  const auto full = ClinicApi::phoneSettingsFrom({{"list", storedSettings()}});
  EXPECT_EQ(full.phone, "010-65288866");
  EXPECT_EQ(full.feeTime, std::optional<std::string>("20"));
  EXPECT_TRUE(full.times.contains("week4"));
  // Each field has the wrong type and falls back on its own: no fee length, an empty times object
  // and an empty telephone.
  const auto odd = ClinicApi::phoneSettingsFrom({{"list", {{"price", "20"}, {"times", "week1"}, {"phone", {1, 2}}}}});
  EXPECT_EQ(odd.feeTime, std::nullopt);
  EXPECT_EQ(odd.times, base::Value::object());
  EXPECT_EQ(odd.phone, "");
}

}  // namespace
}  // namespace clinic_test
