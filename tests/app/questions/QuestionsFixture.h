#pragma once
// A signed-in doctor (pid "10086") in Shanghai on Friday 2025-03-14 09:30 by a manual
// clock, a fake API server for the question commands, and a window with a navigation
// stack whose root is a plain screen, so the question area's screens can be pushed on it.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Questions/MyReplyListViewController.h"
#include "Questions/QuestionAreaExpertsReplyViewController.h"
#include "Questions/QuestionAreaInfoViewController.h"
#include "Questions/QuestionAreaViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/ZVNavigationController.h"
#include "base/Calendar.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/RegionScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace questions_test {

inline constexpr const char* kPid = "10086";
inline constexpr const char* kMenuRoute = "club/doctorApp.interface.php?command=quesMenu";
inline constexpr const char* kListRoute = "club/doctorApp.interface.php?command=quesList";
inline constexpr const char* kMyReplyRoute = "club/doctorApp.interface.php?command=myreply";
inline constexpr const char* kDetailRoute = "club/doctorApp.interface.php?command=quesDetail";
inline constexpr const char* kReplySaveRoute = "club/doctorApp.interface.php?command=replySave";
inline constexpr const char* kReplyZhuiwenRoute = "club/doctorApp.interface.php?command=replyZhuiwen";
inline constexpr const char* kPhoneRoute = "club/doctorApp.interface.php?command=mobileDetail";
inline constexpr const char* kSkipRoute = "club/doctorApp.interface.php?command=skip";
inline constexpr const char* kReportRoute = "club/doctorApp.interface.php?command=tousu";
inline constexpr const char* kEditSubRoute = "club/doctorApp.interface.php?command=editSub";

// A moment in Shanghai, in seconds since 1970.
inline double shanghai(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return base::Calendar("zh_CN", "Asia/Shanghai")
      .dateFromComponents({.year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = second})
      ->timeIntervalSince1970();
}
// The test's "now": Friday 2025-03-14 09:30 in Shanghai.
inline const double kNow = shanghai(2025, 3, 14, 9, 30);

// The MD5 of the values and the API key, as the server checks a sign.
inline std::string sign(std::initializer_list<std::string> values) {
  std::string text;
  for (const auto& value : values) text += value;
  return Md5::getMd5_32Bit_String(text + ApiSign::apiKey());
}

// A reply's envelope around `data`.
inline base::Value accepted(base::Value data) { return {{"code", 0}, {"msg", "成功"}, {"data", std::move(data)}}; }

// `count` rows of a question list, "问题N" from `first` on, the question under `idKey`
// and the time under `timeKey`.
inline base::Value rows(int count, int first = 1, const char* idKey = "id", const char* timeKey = "createtime") {
  base::Value list = base::Value::array();
  for (int i = first; i < first + count; ++i)
    list.push_back({{idKey, std::to_string(i)},
                    {"title", "问题" + std::to_string(i)},
                    {"age", "30岁"},
                    {"sex", "男"},
                    {timeKey, "2025-03-14 09:00"}});
  return list;
}

// A page of a question list: the rows, and `more` 1 while further pages follow.
inline base::Value page(base::Value list, base::Value more = 0) {
  return accepted({{"data", std::move(list)}, {"more", std::move(more)}});
}

// The `data` of question "77" waiting in a column, filed under 内科 (272) 心血管内科 (27201),
// with its reply "88" and every action granted.
inline base::Value waitingQuestion() {
  return {{"rid", "88"},
          {"id", "77"},
          {"intime", kNow - 600},
          {"title", "高血压患者能喝咖啡吗？"},
          {"detail_1", "每天两杯咖啡。"},
          {"box_num", "0"},
          {"isEdit", "1"},
          {"isQuick", "1"},
          {"isTou", "1"},
          {"allowSkip", "1"},
          {"subject_pidName", "内科"},
          {"subjectName", "心血管内科"},
          {"subject_pid", "272"},
          {"subject", "27201"},
          {"picture", base::Value::array()},
          {"zhuiwen", base::Value::array()}};
}

// The names of a request's parameters, in the order sent.
inline std::vector<std::string> names(const testing_support::RecordedRequest& request) {
  std::vector<std::string> result;
  for (const auto& [name, value] : request.query) result.push_back(name);
  return result;
}

// Counts the posts of one notification and what stood when each came.
class NotificationLog {
 public:
  explicit NotificationLog(const std::string& name) {
    token_ = base::NotificationCenter::defaultCenter().addObserver(name, [this](const base::Notification& note) {
      posts.push_back(note.userInfo);
      if (onPost) onPost();
    });
  }
  ~NotificationLog() { base::NotificationCenter::defaultCenter().removeObserver(token_); }
  std::vector<base::Value> posts;
  std::function<void()> onPost;

 private:
  base::NotificationCenter::Token token_;
};

class QuestionsTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::RegionScope region{"Asia/Shanghai"};
  testing_support::ManualClockScope clock{kNow};
  testing_support::AppHarness harness;
  std::shared_ptr<ui::ViewController> root = ui::ViewController::create();
  std::shared_ptr<ui::NavigationController> navigation;

  QuestionsTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"ClubHostURL", server.baseURL() + "club/"}});
  }
  ~QuestionsTest() override { net::HttpClient::shared().cancelAll(); }

  // The doctor's record: pid "10086" and `fields` over it.
  static void signIn(const base::Value& fields = base::Value::object()) {
    base::Value record = {{"pid", kPid}, {"isjob", "1"}, {"isdoctor", 1}, {"realname", "王医生"}};
    record.update(fields);
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(record));
  }
  // The doctor switches the question area off (or on again).
  static void switchQuestionAreaOff(bool off = true) {
    base::UserDefaults::standard().setBool(off, std::string("questionAreaSet") + kPid);
  }

  void hostStack() {
    navigation = ZVNavigationController::create(root);
    harness.host(navigation);
    base::RunLoop::main().runPending();
  }
  // Pushes without animation and lets the screen load.
  void push(const std::shared_ptr<ui::ViewController>& screen) {
    if (!navigation) hostStack();
    navigation->pushViewController(screen, false);
    base::RunLoop::main().runPending();
  }
  std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }
  // Opens question "77" from `column` as `fromType` says, on the detail reply `reply`, and
  // lets the reply land.
  std::shared_ptr<QuestionAreaInfoViewController> openDetail(const base::Value& reply, int fromType = 0,
                                                              const std::string& column = "asktome") {
    server.on(kDetailRoute, testing_support::FakeReply::json(reply));
    const auto before = server.requestsTo(kDetailRoute).size();
    auto detail = AllocDeallocViewController::create<QuestionAreaInfoViewController>();
    detail->setQuestionId("77");
    detail->setFromType(fromType);
    detail->setColumnName(column);
    push(detail);
    EXPECT_TRUE(waitForRequests(kDetailRoute, before + 1));
    settle();
    return detail;
  }
  // The screens a question's detail is opened from.
  enum class Opener { Home, MyReplies, ExpertReplies, Other };
  // Each opener, and how many "reload"s a success that lands on it posts: only screens of
  // question columns reload.
  struct Landing {
    Opener opener;
    const char* name;
    std::size_t reloads;
  };
  static constexpr Landing kLandings[] = {{Opener::Home, "home", 1},
                                          {Opener::MyReplies, "my replies", 1},
                                          {Opener::ExpertReplies, "experts' replies", 0},
                                          {Opener::Other, "another screen", 0}};
  // Pushes a screen of that kind with empty lists, as the detail's opener, and lets it load.
  std::shared_ptr<ui::ViewController> pushOpener(Opener opener) {
    const base::Value emptyPage = page(base::Value::array());
    server.on(kListRoute, testing_support::FakeReply::json(emptyPage));
    server.on(kMyReplyRoute, testing_support::FakeReply::json(emptyPage));
    server.on(kMenuRoute,
              testing_support::FakeReply::json(accepted(
                  {{"menu", base::Value::array({{{"name", "对我提问"}, {"url", "asktome"}, {"num", 0}}})},
                   {"first", 0},
                   {"backNum", 0}})));
    std::shared_ptr<ui::ViewController> screen;
    switch (opener) {
      case Opener::Home:
        screen = AllocDeallocViewController::create<QuestionAreaViewController>();
        break;
      case Opener::MyReplies:
        screen = AllocDeallocViewController::create<MyReplyListViewController>();
        break;
      case Opener::ExpertReplies:
        screen = AllocDeallocViewController::create<QuestionAreaExpertsReplyViewController>();
        break;
      case Opener::Other:
        screen = ui::ViewController::create();
        break;
    }
    push(screen);
    settle();
    return screen;
  }
  // Until the replies on their way have landed and the screens stand still.
  void settle() {
    EXPECT_TRUE(waitForReplies());
    base::RunLoop::main().runPending();
    finishAnimations();
  }
  // Lets a push, a pop or an overlay's fading end.
  void finishAnimations() { harness.advance(0.5); }

  bool waitForRequests(const std::string& route, std::size_t count) {
    return harness.runUntil([&] { return server.requestsTo(route).size() >= count; });
  }
  // Until no request is on its way and the replies have landed.
  bool waitForReplies() {
    return harness.runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    });
  }
  bool waitForAlert() {
    return harness.runUntil([&] { return !harness.alerts().empty(); });
  }
  std::string alertMessage() const {
    auto alerts = harness.alerts();
    return alerts.empty() ? std::string("<no alert>") : alerts.back()->message();
  }
  void dismissAlert() { ASSERT_TRUE(harness.pressAlertButton("确定")) << harness.lastError(); }

  // The first view of class T in `view`'s tree (itself included), shown or hidden.
  template <typename T>
  static std::shared_ptr<T> firstIn(const std::shared_ptr<ui::View>& view) {
    if (!view) return nullptr;
    if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
    for (const auto& subview : view->subviews())
      if (auto found = firstIn<T>(subview)) return found;
    return nullptr;
  }
  // Every view of class T in `view`'s tree, depth first.
  template <typename T>
  static std::vector<std::shared_ptr<T>> allIn(const std::shared_ptr<ui::View>& view) {
    std::vector<std::shared_ptr<T>> found;
    std::function<void(const std::shared_ptr<ui::View>&)> walk = [&](const std::shared_ptr<ui::View>& v) {
      if (auto typed = std::dynamic_pointer_cast<T>(v)) found.push_back(typed);
      for (const auto& subview : v->subviews()) walk(subview);
    };
    if (view) walk(view);
    return found;
  }
  // Whether the screen's loading overlay stands.
  static bool isLoading(const std::shared_ptr<ui::View>& view) {
    for (const auto& hud : ui::ProgressHUD::allHUDsForView(view))
      if (hud->isShown()) return true;
    return false;
  }
};

inline constexpr const char* kPromotionRoute = "club/doctorApp.interface.php?command=promotion";
}  // namespace questions_test
