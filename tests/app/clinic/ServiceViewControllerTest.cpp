// The former services home: its sections and row heights, the state reply with the stored
// "UserInfoDict" record, the student accounts without a top view, the top buttons for
// identity 20 only, the grid reloaded each time it shows, and its service table read once.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/ServiceMidTableViewCell.h"
#include "Clinic/ServiceSelectManage.h"
#include "Clinic/ServiceTableManage.h"
#include "Clinic/ServiceViewController.h"
#include "ClinicFixture.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace clinic_test {
namespace {

using base::Value;

class ServiceViewControllerTest : public ServicesTabTest {
 protected:
  std::shared_ptr<ServiceViewController> home;

  // The choice of services is one object shared by the whole process.
  // EachShowingReloadsTheGridFromTheChoice takes a service out of it, so each test starts from a
  // new one or would count the leftovers of another.
  void SetUp() override { ServiceSelectManage::sharedContext() = ServiceSelectManage(); }
  // The home becomes the root of a navigation controller of its own. Replies and sign-in must be
  // in place before this call, because showing the page already sends the state request.
  void openHome() {
    home = AllocDeallocViewController::create<ServiceViewController>();
    navigation = ZVNavigationController::create(home);
    harness.host(navigation);
    settle();
    harness.advance(0.5);
  }
  // Reached as the parent of the button tagged 500, which also works while the view is hidden.
  std::shared_ptr<ui::View> topView() const { return home->view()->viewWithTag(500)->superview(); }
  std::shared_ptr<ui::TableView> table() const { return harness.find<ui::TableView>(); }
  // Changes just the two fields these tests turn on. isdoctor is a Value so that a reply can carry
  // it as a number or as text; both forms are used below.
  static Value stateWith(const char* isjob, Value isdoctor, int family = 1) {
    Value data = state(1, 2, 2, family);
    data["isjob"] = isjob;
    data["isdoctor"] = std::move(isdoctor);
    return data;
  }
};

TEST_F(ServiceViewControllerTest, TwoSectionsWithTheirHeadersAndRowHeights) {
  signIn(identity(20));
  openHome();
  ASSERT_TRUE(table());
  EXPECT_EQ(table()->numberOfSections(), 2);
  EXPECT_TRUE(harness.shows("医生活"));
  EXPECT_TRUE(harness.shows("医圈"));
  // The heights fit a quarter of the width for a line, in whole points: 375 / 4 = 93.75 gives 94,
  // two lines give 188, and 320 / 4 = 80 further down. With no line the row has no height.
  EXPECT_EQ(table()->rectForRowAtIndexPath({0, 0}).height(), 94);
  EXPECT_EQ(table()->rectForRowAtIndexPath({1, 0}).height(), 188) << "six services, two lines";
  auto grid = std::dynamic_pointer_cast<ServiceMidTableViewCell>(table()->cellForRowAtIndexPath({1, 0}));
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->assets(), ServiceSelectManage::sharedContext().allSelectArray()) << "the choice's list itself";
  EXPECT_EQ(ServiceViewController::rowHeight(320, 1), 80);
  EXPECT_EQ(ServiceViewController::rowHeight(375, 0), 0);

  ASSERT_TRUE(harness.tap(harness.findTag(1001))) << harness.lastError();
  EXPECT_EQ(outcome(), "push DoctorOneDayViewController");
  // Clears the first push, so that the next outcome belongs to the second button alone.
  reset();
  ASSERT_TRUE(harness.tap(harness.findTag(1002))) << harness.lastError();
  EXPECT_EQ(outcome(), "push DoctorGroupViewController");
}

TEST_F(ServiceViewControllerTest, TheStateRequestIsAGetAndStudentsSeeNoTopView) {
  signIn(identity(20));
  // isdoctor 13 hides the top view and 1 brings it back. The change arrives through reappear, so
  // the state is asked for at each showing and a hidden view is not final.
  replyState(stateWith("1", 13));
  openHome();
  const auto sent = server.requestsTo(kStateRoute);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().method, "GET");
  EXPECT_TRUE(topView()->isHidden());
  replyState(stateWith("1", 1));
  reappear();
  EXPECT_FALSE(topView()->isHidden());
}

TEST_F(ServiceViewControllerTest, TheTopButtonsOpenOnlyForIdentityTwenty) {
  const struct {
    int identity;
    int tag;
    int family;
    std::string outcome;
  } cases[] = {
      {20, 500, 1, "push QuestionAreaViewController"}, {20, 501, 1, "push FamilyDoctorViewController"},
      {20, 501, 0, "nothing"},                         {20, 502, 1, "nothing"},
      {20, 503, 1, "nothing"},                         {22, 500, 1, "nothing"},
      {30, 501, 1, "nothing"},
  };
  // The home is built anew for each case, with identity and reply set first. For identity 20 the
  // family flag decides about button 501: 1 opens the page, 0 does nothing. Buttons 502 and 503
  // open nothing even for 20.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.identity) + " " + std::to_string(c.tag));
    signIn(identity(c.identity));
    replyState(stateWith("1", 1, c.family));
    openHome();
    ASSERT_TRUE(harness.tap(harness.findTag(c.tag))) << harness.lastError();
    EXPECT_EQ(outcome(), c.outcome);
    reset();
  }
  EXPECT_TRUE(harness.shows("电话医生"));
  EXPECT_TRUE(harness.shows("预约加号"));
}

TEST_F(ServiceViewControllerTest, TheStoredRecordIsUpdatedOnlyForTheSignedInDoctor) {
  signIn(identity(20));
  auto& defaults = base::UserDefaults::standard();
  // The pid is that of the signed-in doctor, so this dictionary is taken over together with the
  // reply: isjob turns from "1" to the "2" of the reply, while realname comes from the dictionary.
  defaults.setObject(Value{{"pid", kPid}, {"isjob", "1"}, {"isdoctor", "1"}, {"realname", "王示例"}}, "UserInfoDict");
  replyState(stateWith("2", "1"));
  openHome();
  EXPECT_EQ(DoctorInfo::doctorInfo().isjob, "2");
  EXPECT_EQ(DoctorInfo::doctorInfo().realname, "王示例");

  // Another account's dictionary replaces nothing.
  defaults.setObject(Value{{"pid", "999"}, {"isjob", "3"}, {"isdoctor", "1"}, {"realname", "他人"}}, "UserInfoDict");
  replyState(stateWith("3", "1"));
  reappear();
  EXPECT_EQ(DoctorInfo::doctorInfo().pid, kPid);
  EXPECT_EQ(DoctorInfo::doctorInfo().realname, "王示例");
  EXPECT_EQ(DoctorInfo::doctorInfo().isjob, "2");
}

TEST_F(ServiceViewControllerTest, ARefusalSaysItsMessageOnlyWhenThereIsOne) {
  signIn(identity(20));
  server.on(kStateRoute, testing_support::FakeReply::json({{"code", 2}, {"msg", "服务器忙"}}));
  openHome();
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts()[0]->message(), "服务器忙");
  reset();
  // The same refusal without "msg". An alert with an empty text would count as one, so the list
  // has to be empty.
  server.on(kStateRoute, testing_support::FakeReply::json({{"code", 2}}));
  reappear();
  EXPECT_TRUE(harness.alerts().empty());
}

TEST_F(ServiceViewControllerTest, EachShowingReloadsTheGridFromTheChoice) {
  signIn(identity(20));
  // The pointer is both the counter and the observer's lifetime. The centre and the callback hold
  // it weakly, so once the test ends the callback finds nothing to count and touches no dead
  // variable.
  auto reloads = std::make_shared<int>(0);
  base::NotificationCenter::defaultCenter().addObserver(
      std::weak_ptr<void>(reloads), ServiceSelectManage::kReloadCollectionView,
      [counter = std::weak_ptr<int>(reloads)](const base::Notification&) {
        if (auto count = counter.lock()) ++*count;
      });
  // The observer is registered before this call, or the reload of the first showing would be
  // missed.
  openHome();
  EXPECT_EQ(*reloads, 1);
  auto& choice = ServiceSelectManage::sharedContext();
  // Takes one of the six services out of the choice. The page isn't told; it finds out when it
  // shows again, and the grid then has five items.
  choice.changeOneArraySelect(choice.allArray().front(), false);
  reappear();
  EXPECT_EQ(*reloads, 2);
  auto grid = harness.find<ui::CollectionView>();
  EXPECT_EQ(grid->numberOfItemsInSection(0), 5);
  EXPECT_TRUE(ServiceTableManage::sharedContext().arr().empty()) << "no service table in this sandbox";
}

}  // namespace
}  // namespace clinic_test
