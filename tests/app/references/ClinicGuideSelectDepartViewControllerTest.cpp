// The guide department picker: first-level rows open and close their children in place,
// a second-level row or "全部" hands its id back.

#include <gtest/gtest.h>

#include "References/ClinicGuideSelectDepartViewController.h"
#include "ReferencesFixture.h"
#include "Tool/ApiSign.h"

namespace references_test {
namespace {

// Pushes a picker fed with a canned department reply, taps its rows through the harness, and
// compares the flattened rows it shows and the ids its callback receives. open() comes first,
// since names() reads the picker it creates. handedBack gathers ids for the whole test, so a test
// that opens several pickers clears it in between.
class DepartmentPickerTest : public ReferencesTest {
 protected:
  std::shared_ptr<ClinicGuideSelectDepartViewController> picker;
  std::vector<std::string> handedBack;

  // Three shapes of first-level row: "全部" with an empty list, two rows with two children each, and
  // "其他" with no list key at all.
  static base::Value offices() {
    return {{"code", 0},
            {"msg", ""},
            {"list",
             {{{"id", "0"}, {"name", "全部"}, {"list", base::Value::array()}},
              {{"id", "1"}, {"name", "内科"}, {"list", {{{"id", "11"}, {"name", "心血管内科"}}, {{"id", "12"}, {"name", "呼吸内科"}}}}},
              {{"id", "2"}, {"name", "外科"}, {"list", {{{"id", "21"}, {"name", "普通外科"}}, {{"id", "22"}, {"name", "骨科"}}}}},
              {{"id", "3"}, {"name", "其他"}}}}};
  }
  // The reply is registered before the picker exists, so it is in place whenever the request goes
  // out.
  void open(const base::Value& reply = offices(), bool withBack = true) {
    server.on(kOfficesRoute, testing_support::FakeReply::json(reply));
    picker = AllocDeallocViewController::create<ClinicGuideSelectDepartViewController>();
    if (withBack) picker->setBackStr([this](const std::string& id) { handedBack.push_back(id); });
    push(picker);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> shown;
    for (const auto& row : picker->sortedDataSource()) shown.push_back(row.name);
    return shown;
  }
  void tap(const std::string& name) {
    // A failed ASSERT returns from this helper only: settle() is skipped, but the calling test
    // goes on.
    ASSERT_TRUE(harness->tap(name)) << harness->lastError();
    settle();
  }
};

TEST_F(DepartmentPickerTest, OpensWithTheFirstLevelFromOneSignedRequest) {
  open();
  EXPECT_EQ(picker->title(), "选择科室");
  EXPECT_EQ(names(), (std::vector<std::string>{"全部", "内科", "外科", "其他"}));
  const auto asked = server.requestsTo(kOfficesRoute);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].param("channel"), "3");
  EXPECT_EQ(asked[0].param("sign"), ApiSign::constant("3"));
}

TEST_F(DepartmentPickerTest, FirstLevelRowsOpenAndCloseOnlyTheirOwnChildren) {
  open();
  tap("内科");
  tap("外科");
  // Opening a second row leaves the first one open, and children sit right below their parent: 4 +
  // 2 + 2 = 8 rows.
  EXPECT_EQ(names(), (std::vector<std::string>{"全部", "内科", "心血管内科", "呼吸内科", "外科", "普通外科", "骨科", "其他"}));
  tap("内科");
  // Closing takes out two rows above "外科", whose own children must stay although their positions
  // shift: 8 - 2 = 6.
  EXPECT_EQ(names(), (std::vector<std::string>{"全部", "内科", "外科", "普通外科", "骨科", "其他"}));
  tap("其他");
  EXPECT_TRUE(picker->sortedDataSource().back().open) << "a row without children opens, adding nothing";
  EXPECT_EQ(names().size(), 6u);
  tap("外科");
  EXPECT_EQ(names(), (std::vector<std::string>{"全部", "内科", "外科", "其他"}));
  EXPECT_EQ(server.requestsTo(kOfficesRoute).size(), 1u) << "the departments are asked for once";
  EXPECT_TRUE(handedBack.empty());
}

TEST_F(DepartmentPickerTest, ClosingTheLastRowRemovesEveryRowAfterIt) {
  base::Value reply = offices();
  // With children under the last row, no first-level row follows to mark where they end, so
  // closing has to remove up to the end of the list: 4 + 2 = 6 rows, then 4 again.
  reply["list"][3]["list"] = {{{"id", "31"}, {"name", "儿科"}}, {{"id", "32"}, {"name", "妇产科"}}};
  open(reply);
  tap("其他");
  EXPECT_EQ(names().size(), 6u);
  tap("其他");
  EXPECT_EQ(names(), (std::vector<std::string>{"全部", "内科", "外科", "其他"}));
}

TEST_F(DepartmentPickerTest, ASecondLevelRowOrAllHandsBackItsOwnId) {
  // "全部" hands back its id at the first tap, while a child row is on screen only after its parent
  // was opened, hence two taps.
  struct Case {
    std::vector<std::string> taps;
    std::string id;
  } cases[] = {{{"全部"}, "0"}, {{"外科", "骨科"}, "22"}, {{"内科", "呼吸内科"}, "12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Without this the second case would compare {"0", "22"} with {"22"}.
    handedBack.clear();
    open();
    for (const auto& name : c.taps) tap(name);
    EXPECT_EQ(handedBack, std::vector<std::string>{c.id});
    EXPECT_NE(top(), picker) << "the picker went back";
  }
}

TEST_F(DepartmentPickerTest, WithoutAHandBackAChoiceDoesNothing) {
  // With no callback set the picker does not go back either: it stays on top after a choice.
  open(offices(), false);
  tap("全部");
  EXPECT_EQ(top(), picker);
}

TEST_F(DepartmentPickerTest, FirstLevelTapsSendTheirEventsBeforeOpening) {
  open();
  // Events recorded up to here are skipped, so only those of the taps below are compared.
  const std::size_t before = events().size();
  tap("内科");
  tap("外科");
  tap("其他");
  tap("心血管内科");
  const auto all = events();
  // Four taps but three events: "心血管内科", visible since its parent was opened, is a second-level
  // row and sends none.
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
            (std::vector<std::string>{"Internalmedicine", "Surgery", "else"}));
}

TEST_F(DepartmentPickerTest, RefusalsBadRepliesAndFailuresLeaveTheListEmpty) {
  // Alerts compare as "title|message". A non-zero code shows the server's msg, a reply without a
  // code counts as bad data even though it has a list, and an HTTP 500 counts as a network
  // failure.
  struct Case {
    testing_support::FakeReply reply;
    std::string alert;
  } cases[] = {
      {testing_support::FakeReply::json({{"code", 1}, {"msg", "暂无科室"}}), "提示|暂无科室"},
      {testing_support::FakeReply::json({{"msg", "ok"}, {"list", base::Value::array()}}), "提示|服务器返回数据异常，请稍后重试"},
      {testing_support::FakeReply::text("oops", "text/html", 500), "提示|网络连接异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alert);
    server.on(kOfficesRoute, c.reply);
    picker = AllocDeallocViewController::create<ClinicGuideSelectDepartViewController>();
    push(picker);
    EXPECT_EQ(alert(), c.alert);
    EXPECT_TRUE(picker->sortedDataSource().empty());
    // The alert is closed before the next case, whose own alert is then the one read.
    for (const auto& shown : harness->alerts()) shown->dismissWithClickedButtonIndex(0, false);
    settle();
  }
  open({{"code", 0}, {"list", "none"}});
  EXPECT_TRUE(picker->sortedDataSource().empty()) << "a list that is no list is an empty picker";
}

}  // namespace
}  // namespace references_test
