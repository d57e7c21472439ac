// The status pages of the clinic services: the under-review dots and where its back arrow
// leads, the refused page's back arrow and "重新申请", a stored text and the weekly times.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/FamilyDoctorApplyForViewController.h"
#include "Clinic/ReservationPlusApplyForViewController.h"
#include "Clinic/MyClinicFailedViewController.h"
#include "Clinic/MyClinicInfoTextViewController.h"
#include "Clinic/MyClinicIngViewController.h"
#include "Clinic/MyClinicTimeInfoTableViewCell.h"
#include "Clinic/MyClinicTimeInfoViewController.h"
#include "Clinic/MyClinicViewController.h"
#include "ClinicFixture.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

class StatusPagesTest : public ClinicScreenTest {
 protected:
  // The base fixture registers no replies, so the routes these screens may ask for are set here,
  // before a test pushes anything.
  StatusPagesTest() {
    server.on(kStateRoute, FakeReply::json(accepted(state(1, 2, 2, 1))));
    // The family application reads its form when it loads.
    server.on("family/open.interface.php?func=form_exec", FakeReply::json(accepted(base::Value::object())));
  }

  // Pushes the screens, one after another, without waiting.
  void stack(const std::vector<std::shared_ptr<ui::ViewController>>& screens) {
    // The pushes are unanimated and only the finished stack is settled, so the half second that
    // settle() adds passes once, whatever the number of screens.
    for (const auto& screen : screens) navigation->pushViewController(screen, false);
    settle();
  }
  // `from` is set before the page goes on a stack. It decides the back arrow: 0 leads one screen
  // down, 1 leads to the screen just above the root.
  std::shared_ptr<MyClinicIngViewController> underReview(int from) {
    auto page = AllocDeallocViewController::create<MyClinicIngViewController>();
    page->setFrom(from);
    return page;
  }
  // Draws the three dots as text from left to right, "o" hollow and "*" solid. Another picture
  // becomes "?", so a wrong image shows up in the compared string.
  static std::string dots(const MyClinicIngViewController& page) {
    std::string shown;
    for (const auto& dot : {page.firstImageView(), page.secondImageView(), page.thirdImageView()})
      shown += dot->image()->name() == "holeCircle" ? "o" : dot->image()->name() == "solidCircle" ? "*" : "?";
    return shown;
  }
};

// push() ends with half a second of clock time, so 0.4 more makes 0.9 and no step is due yet. Each
// further full second then crosses exactly one step, at 1.9, 2.9, 3.9 and 4.9, and the third step
// wraps the hollow dot back to the left.
TEST_F(StatusPagesTest, TheHollowDotStepsRightEverySecondWhileThePageIsOnItsStack) {
  auto page = underReview(0);
  push(page);
  EXPECT_EQ(page->title(), "审核中");
  EXPECT_TRUE(harness.find("您的申请正在审核中"));
  // The push left the page half a second old: no step before the second is full.
  harness.advance(0.4);
  EXPECT_EQ(dots(*page), "o**");
  const char* const steps[] = {"*o*", "**o", "o**", "*o*"};
  for (const char* expected : steps) {
    harness.advance(1);
    EXPECT_EQ(dots(*page), expected);
  }

  // The test's own pointer keeps the page alive after the pop, so its dots can still be read once
  // three more seconds have passed. Only after that pointer is reset does the weak one show
  // whether a pending step still owns the page.
  std::weak_ptr<MyClinicIngViewController> weak = page;
  navigation->popViewControllerAnimated(false);
  harness.advance(3);
  EXPECT_EQ(dots(*page), "*o*") << "no step once off the stack";
  page.reset();
  EXPECT_TRUE(weak.expired()) << "the pending step does not hold the page";
}

// Where the under-review page's back arrow leads, by `from` and by what lies under it.
TEST_F(StatusPagesTest, UnderReviewBackLeadsToTheScreenAboveTheRootAfterAnApplication) {
  struct Case {
    const char* name;
    std::vector<std::string> below;  // the screens between the root and the page
    int from;
    std::string top;  // the class on top after the back arrow
    std::size_t left;
  };
  // Positions count from the root at 0. In the second case the stack is root, clinic, intro, apply
  // and page, and the arrow drops three screens to leave position 1 on top, two in all. In the
  // last case the page is itself at position 1, so going there would change nothing and the arrow
  // has to lead to the root.
  const Case cases[] = {
      {"from My clinic", {"MyClinicViewController"}, 0, "MyClinicViewController", 2},
      {"after an application from My clinic", {"MyClinicViewController", "intro", "apply"}, 1, "MyClinicViewController", 2},
      {"after an application from the services tab", {"apply"}, 1, "ReservationPlusApplyForViewController", 2},
      {"the page itself at position 1", {}, 1, "ViewController", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::shared_ptr<ui::ViewController>> screens;
    for (const auto& name : c.below) {
      // Any name other than these two, here "intro", becomes a refused page. It is only filler, as
      // the case depends on how many screens lie between and not on what they show.
      if (name == "MyClinicViewController")
        screens.push_back(AllocDeallocViewController::create<MyClinicViewController>());
      else if (name == "apply")
        screens.push_back(AllocDeallocViewController::create<ReservationPlusApplyForViewController>());
      else
        screens.push_back(AllocDeallocViewController::create<MyClinicFailedViewController>());
    }
    screens.push_back(underReview(c.from));
    stack(screens);
    ASSERT_TRUE(harness.back()) << harness.lastError();
    harness.advance(1);
    EXPECT_EQ(ui::Inspector::className(*top()), c.top);
    EXPECT_EQ(navigation->viewControllers().size(), c.left);
    // All cases share one navigation stack, so it is cut back to the root before the next one
    // builds on it.
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(1);
  }
}

// The stack is root, clinic, application and refused page. One step back would show the
// application again; the arrow skips it and leaves two screens.
TEST_F(StatusPagesTest, TheRefusedPageGoesBackToTheScreenAboveTheRoot) {
  auto clinic = AllocDeallocViewController::create<MyClinicViewController>();
  auto refused = AllocDeallocViewController::create<MyClinicFailedViewController>();
  stack({clinic, AllocDeallocViewController::create<FamilyDoctorApplyForViewController>(), refused});
  EXPECT_EQ(refused->title(), "申请失败");
  EXPECT_TRUE(harness.find("您的申请未通过审核"));
  ASSERT_TRUE(harness.back());
  harness.advance(1);
  // Compares the object and not just the class: the clinic page already on the stack must come
  // back, not a new one.
  EXPECT_EQ(top(), clinic);
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(StatusPagesTest, ApplyingAgainCallsTheServicesNumberOrOpensTheFamilyApplication) {
  // The shared start of the refusal, in the "title | message" form that takeAlert() returns. Each
  // case adds its own telephone number from the fixture's settings and the working hours.
  const std::string refusal =
      "提示 | 抱歉，您的资料未通过我们的审核 如果您有问题，可以通过意见建议给我们留言或致电管理员，联系电话：";
  struct Case {
    int index;
    std::string alert;
    std::string top;
  };
  // The index picks the service: 1 shows the administrator's number, 2 the phone doctor's, and 3
  // shows no alert but pushes the family application. With 0 the tap does nothing, so neither an
  // alert nor a new screen may appear.
  const Case cases[] = {
      {1, refusal + kAdministratorPhone + "(工作日9:00-18:00)", "MyClinicFailedViewController"},
      {2, refusal + kPhoneDoctorPhone + "(工作日9:00-18:00)", "MyClinicFailedViewController"},
      {3, "", "FamilyDoctorApplyForViewController"},
      {0, "", "MyClinicFailedViewController"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    auto refused = AllocDeallocViewController::create<MyClinicFailedViewController>();
    refused->setIndex(c.index);
    push(refused);
    ASSERT_TRUE(harness.tap("重新申请")) << harness.lastError();
    harness.advance(1);
    // Reading the alert also dismisses it, so the next case does not find this one's message. An
    // empty string means no alert stood.
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_EQ(ui::Inspector::className(*top()), c.top);
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(1);
  }
}

TEST_F(StatusPagesTest, TheTextPageShowsItsTextSevenPointsApartAndNoTextAsEmpty) {
  for (const std::string& text : {std::string("擅长高血压、冠心病的诊治。\n每周一上午门诊。"), std::string()}) {
    auto page = AllocDeallocViewController::create<MyClinicInfoTextViewController>();
    page->setTitle("擅长疾病");
    page->setTextInfo(text);
    push(page);
    // An empty text still needs an attributed text on the label; only its line spacing goes
    // unchecked, as there is no line to space.
    ASSERT_TRUE(page->infoLabel()->attributedText());
    EXPECT_EQ(page->infoLabel()->text(), text);
    if (!text.empty()) {
      EXPECT_EQ(page->infoLabel()->attributedText()->lineSpacing(), 7);
    }
    EXPECT_EQ(page->title(), "擅长疾病");
    navigation->popToRootViewControllerAnimated(false);
  }
}

// The weekday rows of both kinds of weekly times.
TEST_F(StatusPagesTest, TheTimesPageJoinsEachDaysSlotsByItsKind) {
  // The family kind keys its days by English name and its slots by `start` and `end`, as text or
  // number. An empty list, a missing day and a day that is text, like "8-10", all leave the row
  // with its weekday alone.
  const base::Value family = {
      {"monday", {{{"start", "8"}, {"end", "10"}}, {{"start", 14}, {"end", 16}}}},
      {"tuesday", base::Value::array()},
      {"wednesday", "8-10"},
      {"sunday", {{{"start", "19"}, {"end", "21"}}}},
  };
  // The phone kind keys its days "week1" to "week7" and adds a head count. Only a day's first slot
  // carries the "人数:" label, so 5 and 3 read "(人数:5)" and "(3)". The "thursday" entry must be
  // ignored here: row four comes from "week4".
  const base::Value phone = {
      {"week1", {{{"start_time", 8}, {"end_time", 10}, {"num", 5}}, {{"start_time", 14}, {"end_time", 16}, {"num", 3}}}},
      {"week4",
       {{{"start_time", "9"}, {"end_time", "10"}, {"num", "2"}},
        {{"start_time", "13"}, {"end_time", "14"}, {"num", "1"}},
        {{"start_time", "19"}, {"end_time", "20"}, {"num", "4"}}}},
      {"week7", "none"},
      {"thursday", {{{"start_time", 1}, {"end_time", 2}, {"num", 1}}}},
  };
  struct Case {
    const char* from;
    base::Value times;
    std::vector<std::string> rows;
  };
  // A null `from` leaves the page's default kind, which is the family one. The last case passes
  // plain text as the times and still expects seven weekday rows.
  const Case cases[] = {
      {nullptr, family,
       {"星期一 8时--10时,14时--16时", "星期二 ", "星期三 ", "星期四 ", "星期五 ", "星期六 ", "星期日 19时--21时"}},
      {"phone", phone,
       {"星期一 8时--10时(人数:5),14时--16时(3)", "星期二 ", "星期三 ",
        "星期四 9时--10时(人数:2),13时--14时(1),19时--20时(4)", "星期五 ", "星期六 ", "星期日 "}},
      {"phone", base::Value("no times"), {"星期一 ", "星期二 ", "星期三 ", "星期四 ", "星期五 ", "星期六 ", "星期日 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from ? c.from : "family");
    auto page = AllocDeallocViewController::create<MyClinicTimeInfoViewController>();
    page->setTimeArray(c.times);
    if (c.from) page->setFrom(c.from);
    push(page);
    auto table = harness.find<ui::TableView>();
    ASSERT_TRUE(table);
    // The row count is fixed at seven and does not follow the data, so the loop below can ask for
    // each weekday.
    ASSERT_EQ(table->numberOfRowsInSection(0), 7);
    std::vector<std::string> rows;
    for (int i = 0; i < 7; ++i) {
      auto cell = std::dynamic_pointer_cast<MyClinicTimeInfoTableViewCell>(
          table->cellForRowAtIndexPath(ui::IndexPath::forRow(i, 0)));
      ASSERT_TRUE(cell) << i;
      EXPECT_EQ(cell->frame().height(), 44);
      rows.push_back(cell->weekLabel()->text() + " " + cell->timeLabel()->text());
    }
    EXPECT_EQ(rows, c.rows);
    navigation->popToRootViewControllerAnimated(false);
  }
}

}  // namespace
}  // namespace clinic_test
