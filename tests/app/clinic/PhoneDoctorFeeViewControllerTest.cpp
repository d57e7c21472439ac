// The phone doctor's fees: the options request and its readings, the choice page working on
// the opener's own options, and the read-only page.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/ClinicApi.h"
#include "Clinic/PhoneDoctorFeeInfoViewController.h"
#include "Clinic/PhoneDoctorFeeTableViewCell.h"
#include "Clinic/PhoneDoctorFeeViewController.h"
#include "ClinicFixture.h"
#include "PhoneApplicationForm.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;


// The tests answer the fee route with three options, load them through ClinicApi, and follow the
// loaded objects into the choice page, the read-only page and the application form. A choice lives
// in the selected flag of the option object, and a list holds shared pointers, so copying a list
// does not copy the marks. The tests therefore read the state twice, from the objects with
// chosen() and from the screen with rows(), and expect both to agree. The fixture's constructor
// registers the default reply, so load() works without further setup.
base::Value option(const char* key, const char* time, const char* money) {
  return {{"key", key}, {"time", time}, {"money", money}};
}
base::Value threeOptions() {
  return base::Value::array({option("1", "10", "30"), option("2", "20", "50"), option("3", "30", "80")});
}

// On the application form's fixture, so a choice can be followed into what the form sends.
class PhoneDoctorFeeTest : public PhoneApplicationForm {
 protected:
  // A test that needs another reply registers the route again after this, as the bad-data cases
  // do.
  PhoneDoctorFeeTest() { server.on(kFeeRoute, FakeReply::json(accepted(threeOptions()))); }

  // The options as the opener loads them.
  PhoneDoctorFeeModel::List load() {
    // The callback fills this while runUntil drives the harness, so an empty optional means that
    // no answer has come yet.
    std::optional<ApiAnswer<PhoneDoctorFeeModel::List>> answer;
    ClinicApi::phoneDoctorFees([&](const ApiAnswer<PhoneDoctorFeeModel::List>& a) { answer = a; });
    EXPECT_TRUE(harness.runUntil([&] { return answer.has_value(); }));
    // A function that returns a value cannot use ASSERT, so a missing answer leaves here with an
    // empty list before it would be dereferenced.
    if (!answer) return {};
    EXPECT_TRUE(answer->isAccepted()) << answer->text();
    return answer->value();
  }

  // The reading of every row and whether it is marked, as the page shows them.
  static std::vector<std::string> rows(ui::TableView& table) {
    std::vector<std::string> texts;
    // Cells of another class are skipped, so a row of the wrong kind shortens the result and fails
    // the comparison. Only visible cells are read, so the table must show its whole list at once.
    for (const auto& cell : table.visibleCells())
      if (auto row = std::dynamic_pointer_cast<SureReservationTableViewCell>(cell))
        texts.push_back(row->contentLabel()->text() + (row->selectedImageView()->isHidden() ? "" : " ✓"));
    return texts;
  }
  static std::vector<bool> chosen(const PhoneDoctorFeeModel::List& options) {
    // The flags are read from the shared objects at the time of the call, so calling this again
    // after a tap shows the new choice without another loading.
    std::vector<bool> flags;
    for (const auto& o : options) flags.push_back(o->selected);
    return flags;
  }
};

TEST_F(PhoneDoctorFeeTest, TheRequestAndTheOptionsInReplyOrderNoneChosen) {
  const auto options = load();
  const auto sent = server.requestsTo(kFeeRoute);
  // An ASSERT, because the next lines index the first request.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].query, (net::form::Pairs{{"command", "doctime"}, {"userid", kPid}, {"sign", sign(kPid)}}));
  ASSERT_EQ(options.size(), 3u);
  // The text puts the money before the time, while option() takes the time first: option("1",
  // "10", "30") reads as "30元/10分钟".
  EXPECT_EQ(options[0]->text(), "30元/10分钟");
  EXPECT_EQ(options[2]->text(), "80元/30分钟");
  EXPECT_EQ(options[1]->key, "2");
  EXPECT_EQ(chosen(options), (std::vector<bool>{false, false, false}));
}

TEST_F(PhoneDoctorFeeTest, BadDataReadsAsNoOptions) {
  struct Case {
    const char* name;
    base::Value data;
    std::vector<std::string> keys;
  };
  // Data that is not an array gives an empty list instead of a failure. In the last case the first
  // row has no key, the second is a string and the third has an empty key, so they are dropped;
  // the fourth stays although its time and money are empty. Only the key decides.
  const Case cases[] = {
      {"text", "30元", {}},
      {"object", base::Value{{"key", "1"}}, {}},
      {"null", base::Value(), {}},
      {"rows without key or no object",
       base::Value::array({base::Value{{"time", "10"}, {"money", "30"}}, "1", option("", "5", "5"), option("7", "", "")}),
       {"7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kFeeRoute, FakeReply::json(accepted(c.data)));
    std::vector<std::string> keys;
    // The loop keeps the list returned by load() alive until it ends, so the temporary needs no
    // name.
    for (const auto& o : load()) keys.push_back(o->key);
    EXPECT_EQ(keys, c.keys);
  }
}

TEST_F(PhoneDoctorFeeTest, ARefusalCarriesTheServersText) {
  server.on(kFeeRoute, FakeReply::json({{"code", 1}, {"msg", "暂无收费标准"}}));
  // load() cannot be used here, because it expects an accepted answer.
  std::optional<ApiAnswer<PhoneDoctorFeeModel::List>> answer;
  ClinicApi::phoneDoctorFees([&](const ApiAnswer<PhoneDoctorFeeModel::List>& a) { answer = a; });
  ASSERT_TRUE(harness.runUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(answer->isRefused());
  EXPECT_EQ(answer->text(), "暂无收费标准");
}

TEST_F(PhoneDoctorFeeTest, ATapChoosesThatOptionAloneOnTheOpenersObjects) {
  const auto options = load();
  // An optional tells a callback that never ran from one that ran with an empty list.
  std::optional<PhoneDoctorFeeModel::List> handedBack;
  auto page = AllocDeallocViewController::create<PhoneDoctorFeeViewController>();
  page->setArr(options);
  page->setBackImagesArray([&](const PhoneDoctorFeeModel::List& list) { handedBack = list; });
  push(page);
  EXPECT_EQ(page->title(), "服务费用");
  EXPECT_EQ(page->heightForRowAtIndexPath(*page->tableView(), {}), 44);
  EXPECT_EQ(rows(*page->tableView()), (std::vector<std::string>{"30元/10分钟", "50元/20分钟", "80元/30分钟"}));

  // Any tap leaves exactly one mark; the marked row tapped again stays marked.
  struct Tap {
    const char* text;
    std::vector<bool> chosen;
  };
  // The second tap must clear the mark of the first. The third repeats the second and would fail
  // if a tap toggled the row.
  const Tap taps[] = {{"80元/30分钟", {false, false, true}},
                      {"50元/20分钟", {false, true, false}},
                      {"50元/20分钟", {false, true, false}}};
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.text);
    ASSERT_TRUE(harness.tap(tap.text)) << harness.lastError();
    harness.advance(0.5);
    EXPECT_EQ(chosen(options), tap.chosen);
    std::vector<std::string> expected;
    // The expected rows are built from the options themselves, so the row order must be the list
    // order.
    for (std::size_t i = 0; i < options.size(); ++i)
      expected.push_back(options[i]->text() + (tap.chosen[i] ? " ✓" : ""));
    EXPECT_EQ(rows(*page->tableView()), expected);
  }
  // The opener's own objects carry the choice.
  EXPECT_EQ(chosen(options), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(PhoneDoctorFeeModel::selectedKey(options), "2");

  EXPECT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
  harness.advance(1);
  EXPECT_EQ(top(), root);
  ASSERT_TRUE(handedBack);
  ASSERT_EQ(handedBack->size(), 3u);
  // This compares pointers: the page must hand back the opener's own objects in their order, and
  // equal copies would fail.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ((*handedBack)[i], options[i]);
}

// A tap writes to the shared object at once, so the choice outlives the page even without saving.
// The save button adds only the callback.
TEST_F(PhoneDoctorFeeTest, TheBackArrowKeepsTheChoiceAndHandsNothing) {
  const auto options = load();
  bool handed = false;
  auto page = AllocDeallocViewController::create<PhoneDoctorFeeViewController>();
  page->setArr(options);
  page->setBackImagesArray([&](const PhoneDoctorFeeModel::List&) { handed = true; });
  push(page);
  ASSERT_TRUE(harness.tap("30元/10分钟")) << harness.lastError();
  ASSERT_TRUE(harness.back());
  harness.advance(1);
  EXPECT_EQ(top(), root);
  EXPECT_FALSE(handed);
  EXPECT_EQ(PhoneDoctorFeeModel::selectedKey(options), "1");
}

TEST_F(PhoneDoctorFeeTest, AnEmptyListShowsNothingAndSavesAnEmptyList) {
  std::optional<PhoneDoctorFeeModel::List> handedBack;
  auto page = AllocDeallocViewController::create<PhoneDoctorFeeViewController>();
  // setArr is left out on purpose here, so the page works on the list it starts with.
  page->setBackImagesArray([&](const PhoneDoctorFeeModel::List& list) { handedBack = list; });
  push(page);
  EXPECT_TRUE(rows(*page->tableView()).empty());
  EXPECT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
  harness.advance(1);
  ASSERT_TRUE(handedBack);
  EXPECT_TRUE(handedBack->empty());
}

TEST_F(PhoneDoctorFeeTest, ASecondLoadingGivesAFreshUnmarkedList) {
  const auto first = load();
  // The list is const but the objects it points to are not, so the mark can be set directly.
  first[2]->selected = true;
  const auto second = load();
  ASSERT_EQ(second.size(), 3u);
  // The pointers must differ. If a loading reused the objects of the first one, the mark set above
  // would show up in the new list.
  EXPECT_NE(second[2], first[2]);
  EXPECT_EQ(chosen(second), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(PhoneDoctorFeeModel::selectedKey(second), "");
}

// With more than one option marked, the application sends the key of the last one.
TEST_F(PhoneDoctorFeeTest, TheKeySentIsTheLastChosenOption) {
  const struct {
    std::vector<bool> chosen;
    const char* fee;
  } cases[] = {
      {{true, false, true}, "3"},
      {{true, true, false}, "2"},
      {{true, true, true}, "3"},
      {{false, true, false}, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fee);
    // Each case starts from a new form, so marks set in an earlier case cannot carry over.
    navigation->popToRootViewControllerAnimated(false);
    open();
    fillAll();
    const auto& options = screen->feeArray();
    ASSERT_EQ(options.size(), c.chosen.size());
    // The flags are set directly, because tapping on the choice page leaves a single mark and
    // could not produce these cases.
    for (std::size_t i = 0; i < options.size(); ++i) options[i]->selected = c.chosen[i];
    // The server keeps the requests of earlier cases, so the count is taken before applying and
    // must grow by exactly one.
    const std::size_t before = server.requestsTo(kPhoneSaveRoute).size();
    apply();
    const auto sent = server.requestsTo(kPhoneSaveRoute);
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().param("fee"), c.fee);
  }
}

TEST_F(PhoneDoctorFeeTest, TheReadOnlyPageMarksTheChosenOptionsAndTapsChangeNothing) {
  auto options = load();
  // Two options of the same length, both chosen as the stored fee's length matches them.
  auto twin = std::make_shared<PhoneDoctorFeeModel>(*options[1]);
  // The twin is a copy of the second option and keeps its time of 20, so with the new money it
  // reads "60元/20分钟". The new key keeps the two apart.
  twin->key = "4";
  twin->money = "60";
  options.push_back(twin);
  options[1]->selected = true;
  twin->selected = true;
  auto page = AllocDeallocViewController::create<PhoneDoctorFeeInfoViewController>();
  page->setDataSource(options);
  push(page);
  EXPECT_EQ(page->title(), "服务费用");
  // The choice page shares this title, so the missing save button is what tells the read-only page
  // from it.
  EXPECT_EQ(harness.findPicture("save_btn"), nullptr);
  const std::vector<std::string> expected{"30元/10分钟", "50元/20分钟 ✓", "80元/30分钟", "60元/20分钟 ✓"};
  EXPECT_EQ(rows(*page->tableView()), expected);
  ASSERT_TRUE(harness.tap("30元/10分钟")) << harness.lastError();
  harness.advance(0.5);
  // The tapped row was unmarked, so a page that reacted to taps would mark it here or drop the two
  // marks it shows.
  EXPECT_EQ(rows(*page->tableView()), expected);
  EXPECT_EQ(chosen(options), (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace clinic_test
