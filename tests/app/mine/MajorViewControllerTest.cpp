/*
 * Drives the two-column major picker from its list files to the saved profile. The constructor
 * writes both lists and signs a user in, a test then opens the picker, taps a group in table 1001
 * and a major in table 2001, and saves. A successful save posts the major, stores it on the
 * profile and hands it to the resume block, while an incomplete choice or a failed request leaves
 * the record as it was.
 */
#include <memory>
#include <optional>
#include <string>

#include "Mine/MajorViewController.h"
#include "TwoColumnPickerFixture.h"
#include "ui/Button.h"

namespace mine_test {
namespace {

class MajorViewControllerTest : public TwoColumnPickerFixture {
 protected:
  std::shared_ptr<MajorViewController> picker;
  // Stays empty until the resume block runs, which tells "not called" apart from "called with an
  // empty text".
  std::optional<std::string> received;

  MajorViewControllerTest() {
    // A group's id is the key of its majors in the second list: id 2 leads to the key "2" and its
    // two names. The lists must be written before open().
    writeList("schoole_major1.plist",
              {{"school_major1", {{{"id", 1}, {"name", "基础医学类"}}, {{"id", 2}, {"name", "临床医学类"}, {"level", 1}}}},
               {"school_major_other", "ignored"}});
    writeList("schoole_major2.plist", {{"1", {"基础医学"}}, {"2", {"临床医学", "麻醉学"}}});
    signIn();
  }

  void open() {
    picker = AllocDeallocViewController::create<MajorViewController>();
    picker->setTitle("专业");
    picker->setResumeBlock([this](const std::string& major) { received = major; });
    push(picker);
  }

  // A failed ASSERT here ends this helper and not the calling test, which goes on to its next
  // line.
  void save() { ASSERT_TRUE(harness.tap(saveButtonOf(picker))) << harness.lastError(); }
};

TEST_F(MajorViewControllerTest, SavesTheChosenMajorOnTheProfile) {
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}}));
  open();
  EXPECT_EQ(picker->title(), "专业");
  EXPECT_EQ(picker->state().rightItems.at(0).name, "基础医学") << "group 1's majors at first";
  // Row 1 is the group with id 2, so the right table now holds 临床医学 and 麻醉学, and its row 1 is 麻醉学.
  tapRow(tableOf(picker, 1001), 1);
  tapRow(tableOf(picker, 2001), 1);
  save();
  ASSERT_TRUE(waitForRequests(kEditRoute, 1));
  ASSERT_TRUE(settle([&] { return received.has_value(); }));
  EXPECT_EQ(server.requestsTo(kEditRoute).at(0).form, (net::form::Pairs{{"command", "info"},
                                                                        {"status", "edit"},
                                                                        {"userid", kPid},
                                                                        {"profession", "麻醉学"},
                                                                        {"sign", editSign()}}));
  EXPECT_EQ(*received, "麻醉学");
  EXPECT_EQ(PersonalInfo::personalInfo().profession, "麻醉学");
}

TEST_F(MajorViewControllerTest, AnotherGroupClearsTheMajor) {
  open();
  tapRow(tableOf(picker, 2001), 0);
  // The major was picked under the first group, so changing the group has to drop it; saving then
  // asks for a complete choice and sends nothing.
  tapRow(tableOf(picker, 1001), 1);
  EXPECT_EQ(picker->state().currentRowOne, 1) << "the second group";
  save();
  EXPECT_EQ(hudText(), "请选择完整的专业信息");
  EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
  harness.advance(0.5);
  harness.advance(0.5);
  EXPECT_EQ(hudText(), "");
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MajorViewControllerTest, ANetworkFailureKeepsTheRecordAndThePicker) {
  PersonalInfo stored;
  stored.profession = "临床医学";
  ASSERT_TRUE(stored.savePersonalInfo(stored));
  server.on(kEditRoute, testing_support::FakeReply::text("down", "text/html", 503));
  open();
  tapRow(tableOf(picker, 2001), 0);
  save();
  ASSERT_TRUE(waitForRequests(kEditRoute, 1));
  ASSERT_TRUE(settle([&] { return hudText() == "对不起！网络原因，修改失败！"; }));
  // The resume block must not run on failure, and the picker stays on top with its button enabled
  // so that the user can save again.
  EXPECT_FALSE(received);
  EXPECT_EQ(PersonalInfo::personalInfo().profession, "临床医学");
  EXPECT_EQ(top(), picker);
  EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
}

TEST_F(MajorViewControllerTest, AMissingListGivesAnEmptyTableWithAPlaceholder) {
  std::filesystem::remove(lists / "schoole_major1.plist");
  // The value under "1" is a text instead of an array of names, which must count as no majors.
  writeList("schoole_major2.plist", {{"1", "基础医学"}});
  open();
  EXPECT_TRUE(picker->state().leftItems.empty());
  EXPECT_TRUE(picker->state().rightItems.empty()) << "a text where the names should be";
  EXPECT_TRUE(tableOf(picker, 1001)->viewWithTag(BasicViewController::kNoDataTag));
  EXPECT_TRUE(tableOf(picker, 2001)->viewWithTag(BasicViewController::kNoDataTag));
}

TEST_F(MajorViewControllerTest, ShippedMajorListsAreWholeAndMatchTheirSources) {
  expectShippedMatchesSource("schoole_major1");
  expectShippedMatchesSource("schoole_major2");
  const auto groups = shippedList("schoole_major1");
  const auto majors = shippedList("schoole_major2");
  ASSERT_TRUE(groups && majors);
  const auto& list = (*groups)["school_major1"];
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0]["id"], 1);
  for (const auto& group : list) {
    // Ids are numbers in the group list but text keys in the major list, hence the conversion
    // before the lookup.
    const auto& names = base::member(*majors, std::to_string(group["id"].get<int>()));
    EXPECT_TRUE(names.is_array() && !names.empty()) << group["name"] << " has no major";
  }
}

}  // namespace
}  // namespace mine_test
