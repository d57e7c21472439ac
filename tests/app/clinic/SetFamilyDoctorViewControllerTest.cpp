// The family-doctor settings: the overview's one request, which product of "productinfo" is
// the week's, the fee options marked by the current prices, the read-only pages each row
// opens, the discount row by the two flags, replies that leave the overview empty, and the
// department-telephone editor.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/DiscountInfoViewController.h"
#include "Clinic/FamilyDoctorInfoModel.h"
#include "Clinic/FamilyDoctorSetDeskPhoneViewController.h"
#include "Clinic/FamilyDoctorSetPriceViewController.h"
#include "Clinic/MyClinicInfoTextViewController.h"
#include "Clinic/MyClinicTimeInfoViewController.h"
#include "Clinic/SetDiscountViewController.h"
#include "Clinic/SetFamilyDoctorViewController.h"
#include "ClinicFixture.h"
#include "support/BlankTexts.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;


// Both fields are Values because the replies tested here carry them as numbers or as text.
base::Value product(const base::Value& category, const base::Value& price) {
  return {{"category", category}, {"price", price}};
}

// A form with weekly fees of 10 to 50, monthly fees of 100 to 200, and `extra` on top.
base::Value form(const base::Value& extra) {
  base::Value data = {{"week_price", {{"min", 10}, {"max", 50}}}, {"month_price", {{"min", 100}, {"max", 200}}}};
  // Puts each key over the default of the same name as a whole: a week_price in `extra` replaces
  // both min and max.
  for (const auto& [key, value] : extra.items()) data[key] = value;
  return accepted(data);
}

// A star follows the selected fee, as in "30*", so one comparison covers the options, their order
// and the mark.
std::vector<std::string> familyFees(const FamilyDoctorPriceList& options) {
  std::vector<std::string> result;
  for (const auto& option : *options) result.push_back(option.fee + (option.selected ? "*" : ""));
  return result;
}

// Only the selected fees. An empty result means no mark at all, and a second mark would show as a
// second entry.
std::vector<std::string> marked(const FamilyDoctorPriceList& options) {
  std::vector<std::string> result;
  for (const auto& option : *options)
    if (option.selected) result.push_back(option.fee);
  return result;
}

TEST(FamilyDoctorInfoModelTest, TheWeekProductIsTheOneOfCategoryOne) {
  struct Case {
    const char* name;
    base::Value products;
    std::string week;
    std::string month;
  };
  // Only the first two entries count, whatever their order: category 1 is the week's, the other
  // the month's. If neither is 1, the second is taken as the week's, so {3, 100} and {3, 30} give
  // 30 a week and 100 a month. A lone entry of category 2 fills the month alone. Categories and
  // prices may be text.
  const Case cases[] = {
      {"month first", {product(2, 100), product(1, 30)}, "30", "100"},
      {"week first", {product(1, 30), product(2, 100)}, "30", "100"},
      {"category as text", {product("1", "30"), product("2", "100")}, "30", "100"},
      {"neither marked: the second is the week's", {product(3, 100), product(3, 30)}, "30", "100"},
      {"a third entry is not read", {product(1, 30), product(2, 100), product(1, 70)}, "30", "100"},
      {"a lone week product", {product(1, 30)}, "30", ""},
      {"a lone month product", {product(2, 100)}, "", "100"},
      {"no products", base::Value::array(), "", ""},
      {"no list", "30", "", ""},
      {"entries that are no objects", {"x", 5}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The texts stand beside the products, so a broken "productinfo" must not cost them.
    base::Value data = {{"productinfo", c.products}, {"words", "寄语"}, {"special", "擅长"}};
    const auto model = FamilyDoctorInfoModel::from(data);
    EXPECT_EQ(model.weekPrice, c.week);
    EXPECT_EQ(model.monthPrice, c.month);
    EXPECT_EQ(model.words, "寄语");
    EXPECT_EQ(model.special, "擅长");
  }
  // Data that is an array instead of an object reads as an empty model.
  EXPECT_EQ(FamilyDoctorInfoModel::from(base::Value::array()).words, "");
}

class FamilySettingsTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<SetFamilyDoctorViewController> overview;

  // The discount details the discount row may open ask for the offer.
  FamilySettingsTest() {
    // Registered for all tests of the class, though only the discount row of a doctor who already
    // has an offer leads there.
    server.on("family/open.interface.php?func=get_discount", FakeReply::json(accepted({{"maxnum", 20}})));
  }

  // Drops the page of the case before and shows a new one. The reply must be registered before the
  // push, because showing the overview sends its request.
  void open(FakeReply reply) {
    navigation->popToRootViewControllerAnimated(false);
    server.on(kFormRoute, std::move(reply));
    overview = AllocDeallocViewController::create<SetFamilyDoctorViewController>();
    push(overview);
  }
  void open(const base::Value& reply) { open(FakeReply::json(reply)); }
  // Returns to the overview from whatever page the last row opened. Alerts still up are dismissed
  // first; otherwise one could be taken for the answer of the row tapped next.
  void openRow(const std::string& title) {
    navigation->popToViewController(overview, false);
    for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(harness.tap(title)) << harness.lastError();
    harness.advance(1);
  }
  // What the discount row leads to: the alert's message or the screen pushed.
  std::string discountRow() {
    openRow("折扣设置");
    const std::string alert = takeAlert();
    if (!alert.empty()) return alert;
    // The class name of the page pushed, or "nothing" if the tap brought neither an alert nor a
    // page.
    return top() == overview ? "nothing" : ui::Inspector::className(*top());
  }
};

TEST_F(FamilySettingsTest, TheOverviewAsksOncePerVisit) {
  open(form({{"words", "甲"}}));
  EXPECT_EQ(overview->title(), "设置家庭医生");
  EXPECT_EQ(overview->tableView()->numberOfSections(), 5);
  for (const char* row : {"医生寄语", "擅长疾病", "价格", "接电话时间", "折扣设置"}) EXPECT_TRUE(harness.shows(row)) << row;
  openRow("医生寄语");
  openRow("价格");
  navigation->popToViewController(overview, false);
  settle();
  const auto sent = server.requestsTo(kFormRoute);
  // Two rows were opened and left again without a second request: their pages are fed from what
  // the overview already holds.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].form, (net::form::Pairs{{"sign", sign(kPid)}, {"uid", kPid}, {"func", "form_exec"}}));
  EXPECT_TRUE(harness.alerts().empty());
}

TEST_F(FamilySettingsTest, TheOptionsAreMarkedByTheCurrentPrices) {
  // The month's product comes first here, so the marks also depend on the categories being told
  // apart.
  open(form({{"productinfo", {product(2, 150), product(1, 30)}}}));
  EXPECT_EQ(familyFees(overview->weekPriceArray()), (std::vector<std::string>{"10", "20", "30*", "40", "50"}));
  EXPECT_EQ(familyFees(overview->monthPriceArray()), (std::vector<std::string>{"100", "110", "120", "130", "140", "150*", "160",
                                                                         "170", "180", "190", "200"}));
  // Fees go up in steps of 10 from min and stop at the last one not above max: with 45 that is 40,
  // and 45 itself is no option.
  open(form({{"productinfo", {product(1, 40), product(2, 150)}}, {"week_price", {{"min", 10}, {"max", 45}}}}));
  EXPECT_EQ(familyFees(overview->weekPriceArray()), (std::vector<std::string>{"10", "20", "30", "40*"}));
  // A min above max gives no options at all.
  open(form({{"week_price", {{"min", 60}, {"max", 50}}}}));
  EXPECT_TRUE(overview->weekPriceArray()->empty());

  struct Case {
    const char* name;
    base::Value products;
    std::vector<std::string> week;
    std::vector<std::string> month;
  };
  // A price marks only the option equal to it. 25 lies between 20 and 30 and 155 between 150 and
  // 160, so neither is rounded to a neighbour and nothing is marked.
  const Case cases[] = {
      {"month product first", {product(2, 150), product(1, 30)}, {"30"}, {"150"}},
      {"week product first", {product(1, "30"), product(2, "150")}, {"30"}, {"150"}},
      {"prices between two options", {product(1, 25), product(2, 155)}, {}, {}},
      {"a lone month product", {product(2, 120)}, {}, {"120"}},
      {"a lone week product", {product(1, 20)}, {"20"}, {}},
      {"no products", base::Value::array(), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(form({{"productinfo", c.products}}));
    EXPECT_EQ(marked(overview->weekPriceArray()), c.week);
    EXPECT_EQ(marked(overview->monthPriceArray()), c.month);
    EXPECT_EQ(overview->model().weekPrice, "") << "the prices live on in the marks only";
  }
}

TEST_F(FamilySettingsTest, EachRowOpensItsReadOnlyPage) {
  base::Value hours = base::Value::object();
  // Two ranges on one day, with hours as numbers; Thursday has them as text. Both must come out in
  // the same form below.
  hours["monday"] = {{{"start", 8}, {"end", 10}}, {{"start", 14}, {"end", 16}}};
  hours["thursday"] = {{{"start", "19"}, {"end", "21"}}};
  open(form({{"productinfo", {product(1, 30), product(2, 150)}},
             {"words", "愿做您身边的家庭医生"},
             {"special", "高血压、冠心病"},
             {"onlinetime", hours}}));

  openRow("医生寄语");
  auto text = std::dynamic_pointer_cast<MyClinicInfoTextViewController>(top());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->title(), "医生寄语");
  EXPECT_EQ(text->textInfo(), "愿做您身边的家庭医生");
  openRow("擅长疾病");
  text = std::dynamic_pointer_cast<MyClinicInfoTextViewController>(top());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->title(), "擅长疾病");
  EXPECT_EQ(text->textInfo(), "高血压、冠心病");

  openRow("价格");
  auto prices = std::dynamic_pointer_cast<FamilyDoctorSetPriceViewController>(top());
  ASSERT_TRUE(prices);
  EXPECT_FALSE(prices->navigationItem()->rightBarButtonItem()) << "display mode: no save button";
  ASSERT_TRUE(harness.tap("包周")) << harness.lastError();
  EXPECT_TRUE(harness.shows("30"));
  // The tap lands on an option other than the marked one. The page works on the overview's own
  // options, so a change made there would show in the next line.
  ASSERT_TRUE(harness.tap("20")) << harness.lastError();
  EXPECT_EQ(marked(overview->weekPriceArray()), std::vector<std::string>{"30"}) << "display mode changes nothing";

  openRow("接电话时间");
  auto times = std::dynamic_pointer_cast<MyClinicTimeInfoViewController>(top());
  ASSERT_TRUE(times);
  EXPECT_EQ(times->title(), "接电话时间");
  EXPECT_EQ(times->from(), "");
  // The hours are handed on as they came from the server; turning them into text is left to the
  // page that shows them.
  EXPECT_EQ(times->timeArray(), hours);
  // Ranges of a day are joined by a comma. Days without hours keep their row with nothing after
  // the name, so there are seven rows however few days the reply holds.
  EXPECT_EQ(weekRows(), (std::vector<std::string>{"星期一 8时--10时,14时--16时", "星期二 ", "星期三 ", "星期四 19时--21时",
                                            "星期五 ", "星期六 ", "星期日 "}));
}

TEST_F(FamilySettingsTest, AnswerHoursThatAreNoObjectReadEmpty) {
  // An array, a text and null. The overview replaces each by an empty object, so the page of hours
  // can look up days without checking what it was given.
  for (const base::Value& hours : {base::Value::array({{{"start", 8}}}), base::Value("monday"), base::Value()}) {
    SCOPED_TRACE(hours.dump());
    open(form({{"onlinetime", hours}}));
    EXPECT_EQ(overview->timeArray(), base::Value::object());
  }
}

TEST_F(FamilySettingsTest, TheDiscountRowGoesByTheTwoFlags) {
  struct Case {
    base::Value isDiscount;
    base::Value isSet;
    std::string outcome;
  };
  // is_discount is looked at first: without it the row refuses, whatever is_set says. With it,
  // is_set chooses between showing the offer and setting one. true, 1 and "1" all count as set,
  // null as not set.
  const Case cases[] = {
      {false, true, "提示 | 您没有权限折扣设置"},
      {false, false, "提示 | 您没有权限折扣设置"},
      {base::Value(), true, "提示 | 您没有权限折扣设置"},
      {true, true, "DiscountInfoViewController"},
      {"1", 1, "DiscountInfoViewController"},
      {true, false, "SetDiscountViewController"},
      {1, base::Value(), "SetDiscountViewController"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isDiscount.dump() + " " + c.isSet.dump());
    open(form({{"is_discount", c.isDiscount}, {"is_set", c.isSet}}));
    EXPECT_EQ(discountRow(), c.outcome);
  }
}

TEST_F(FamilySettingsTest, ARowTappedBeforeTheReplyOpensEmptyPagesAndRefusesDiscounts) {
  FakeReply late = FakeReply::json(form({{"is_discount", true}, {"words", "甲"}}));
  // Keeps the reply away while two rows are tapped.
  late.delay = 1;
  server.on(kFormRoute, late);
  overview = AllocDeallocViewController::create<SetFamilyDoctorViewController>();
  // Pushed directly instead of through open(), after which the reply would already be there.
  navigation->pushViewController(overview, false);
  base::RunLoop::main().runPending();
  ASSERT_TRUE(harness.tap("折扣设置")) << harness.lastError();
  EXPECT_EQ(takeAlert(), "提示 | 您没有权限折扣设置");
  ASSERT_TRUE(harness.tap("医生寄语")) << harness.lastError();
  auto text = std::dynamic_pointer_cast<MyClinicInfoTextViewController>(top());
  ASSERT_TRUE(text);
  // The page got its text when the row was tapped and has nothing to show yet.
  EXPECT_EQ(text->textInfo(), "");
  settle();
  // The reply still reaches the overview although another page now covers it.
  EXPECT_EQ(overview->model().words, "甲");
}

TEST_F(FamilySettingsTest, ARefusedOrFailedReplyLeavesTheOverviewEmpty) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string alert;
  };
  // A null message is treated like a missing one: no alert, rather than an empty one or the word
  // null.
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 2}, {"msg", "未开通家庭医生"}}), "提示 | 未开通家庭医生"},
      {"refused without a message", FakeReply::json({{"code", 2}}), ""},
      {"refused with a null message", FakeReply::json({{"code", 2}, {"msg", nullptr}}), ""},
      {"server error", FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.reply);
    EXPECT_EQ(takeAlert(), c.alert);
    // Without a form there are no ranges to build options from, so both lists exist but are empty
    // and can still be read by the price page.
    EXPECT_TRUE(overview->weekPriceArray()->empty());
    EXPECT_TRUE(overview->monthPriceArray()->empty());
    EXPECT_EQ(overview->timeArray(), base::Value::object());
    // A doctor whose form never came has no discount flag and is refused, just like one whose flag
    // is off.
    EXPECT_EQ(discountRow(), "提示 | 您没有权限折扣设置");
    openRow("擅长疾病");
    auto text = std::dynamic_pointer_cast<MyClinicInfoTextViewController>(top());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textInfo(), "");
  }
}

class DeskPhoneTest : public ClinicScreenTest {};

TEST_F(DeskPhoneTest, TheEditButtonHandsBackTheTextAsTypedAndCloses) {
  // A list and not a single text, so a callback run twice would show.
  std::vector<std::string> handed;
  auto page = AllocDeallocViewController::create<FamilyDoctorSetDeskPhoneViewController>();
  // Set before the page is shown; the field is filled from it.
  page->setPhone("010-65288866");
  page->setBack([&](const std::string& text) { handed.push_back(text); });
  push(page);
  EXPECT_EQ(page->title(), "设置科室电话");
  EXPECT_EQ(page->phoneTextField()->text(), "010-65288866");
  auto edit = harness.findPicture("medicalEidt");
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->frame().size.width, 30);
  EXPECT_EQ(edit->frame().size.height, 30);
  // Letters and the blank inside are kept, so the page passes on what isn't a telephone number at
  // all.
  ASSERT_TRUE(harness.fillField(0, "abc 12")) << harness.lastError();
  ASSERT_TRUE(harness.tap(edit)) << harness.lastError();
  harness.advance(1);
  EXPECT_EQ(handed, std::vector<std::string>{"abc 12"}) << "unchecked";
  EXPECT_EQ(top(), root);
  // The page itself sends nothing; what becomes of the text is up to the callback.
  EXPECT_TRUE(server.requests().empty());

  // Without a callback the page only closes; an emptied field hands back "".
  auto bare = AllocDeallocViewController::create<FamilyDoctorSetDeskPhoneViewController>();
  // No number and no callback were set: the field starts empty, and the button must not call a
  // function that isn't there.
  push(bare);
  EXPECT_EQ(bare->phoneTextField()->text(), "");
  ASSERT_TRUE(harness.tap(harness.findPicture("medicalEidt"))) << harness.lastError();
  harness.advance(1);
  EXPECT_EQ(top(), root);
  page = AllocDeallocViewController::create<FamilyDoctorSetDeskPhoneViewController>();
  page->setPhone("12");
  page->setBack([&](const std::string& text) { handed.push_back(text); });
  push(page);
  ASSERT_TRUE(harness.fillField(0, "")) << harness.lastError();
  ASSERT_TRUE(harness.tap(harness.findPicture("medicalEidt"))) << harness.lastError();
  // The last entry, because the list still holds "abc 12" from the first page.
  EXPECT_EQ(handed.back(), "");
}

// A telephone is what it is without the blanks a keyboard or a paste left around it, typed in
// full width as its ASCII form.
TEST_F(DeskPhoneTest, ATelephoneWithBlanksAroundItIsHandedBackAsTheNumber) {
  for (const std::string& padded : testing_support::keyTexts("010-65288866")) {
    SCOPED_TRACE(padded);
    // Empty at the start of each pass, so a callback that never ran is told apart from one that
    // handed back "".
    std::optional<std::string> handed;
    auto page = AllocDeallocViewController::create<FamilyDoctorSetDeskPhoneViewController>();
    page->setBack([&](const std::string& text) { handed = text; });
    push(page);
    ASSERT_TRUE(harness.fillField(0, padded)) << harness.lastError();
    ASSERT_TRUE(harness.tap(harness.findPicture("medicalEidt"))) << harness.lastError();
    harness.advance(1);
    // Only what surrounds the number goes, and full-width characters become ASCII; the hyphen
    // inside stays.
    EXPECT_EQ(handed, "010-65288866");
    EXPECT_EQ(top(), root);
  }
}

}  // namespace
}  // namespace clinic_test
