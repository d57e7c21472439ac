/*
 * Builds fake server pages and opens the application's screens on them, so that a caller can page
 * each list in the same way. A List entry ties a route to one function that makes the JSON of a
 * page and another that opens the screen and returns a Shown. A World takes one entry, answers its
 * route with page 1 before a screen opens, and runs the loop until the requests end. The order of
 * calls is open first, then pull with page 2, 3 and so on; each pull swaps the route's answer
 * before the footer asks for it.
 */
#pragma once
// Every endless list of the application on its own screen, as a finger scrolls it: the route
// its pages come from, a page of twenty rows with new ids, how the screen opens, its table and
// how many of the list's rows it shows. Each list runs in a world of its own (a sandbox home,
// a loopback server, a manual clock and a window, with the doctor signed in), and is pulled up
// page after page. The list-depth bench times these lists; the paging tests count what a page
// asks of their tables.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Circle/NoRelaNameView.h"
#include "Circle/RelaNameDetailViewController.h"
#include "Circle/RelaNameView.h"
#include "Jobs/EmploymentViewController.h"
#include "Literature/ArticleCollectController.h"
#include "Literature/CollectedController.h"
#include "Mine/MySourceController.h"
#include "Mine/MyWalletController.h"
#include "Mine/ScoreOverController.h"
#include "News/CommentController.h"
#include "News/ConsultController.h"
#include "Questions/QuestionAreaTableView.h"
#include "References/ClinicGuideViewController.h"
#include "References/PharmaController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ZVNavigationController.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace paged_lists {

using testing_support::FakeReply;

// A page may have at most 1000 rows, for ids are page * 1000 + row: page 3, row 7 gives 3007, and
// a row 1000 on page 1 would take the id 2000 of page 2's first row.
inline constexpr int kRowsPerPage = 20;

// Row `row` of page `page`: an id no other row has.
inline std::string id(int page, int row) { return std::to_string(page * 1000 + row); }

// Picked by row % 4, as are the names below, so taking an entry out of either array would make
// index 3 read past its end.
inline const char* const kFeedTexts[] = {
    "今天门诊遇到一例罕见的心电图改变，和大家分享一下。",
    "推荐这篇共识，值得一读。",
    "夜班收了一位急性心梗的患者，溶栓后再通，家属非常感激。大家在胸痛中心建设中有什么经验？",
    "糖尿病足的换药真是考验耐心，分享几张换药前后的对比。",
};
inline const char* const kNames[] = {"李明", "王芳", "张伟", "刘洋"};

// ---- The pages ----

inline base::Value newsPage(int page) {
  // The id goes into the title and the url as well, so rows that otherwise read alike can be told
  // apart on the screen.
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{"createtime", "2026-11-28"}, {"praiseNum", row},
                    {"id", id(page, row)}, {"title", "2型糖尿病血糖管理专家共识发布" + id(page, row)},
                    {"url", "http://127.0.0.1:9/a/" + id(page, row)}, {"image", ""}, {"author", "医学资讯编辑部"},
                    {"source", "演示资讯"}});
  return {{"code", 0}, {"msg", "成功"}, {"list", rows}};
}

// Each row carries two ids, the bare number under lid and the same number with a c before it under
// id: 1004 and c1004 for page 1, row 4. The creation time is a number here, where newsPage gives a
// text.
inline base::Value literaturePage(int page) {
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{"id", "c" + id(page, row)}, {"lid", id(page, row)}, {"createtime", 1430000000},
                    {"uid", "10086"}, {"title", "基于真实世界数据的2型糖尿病用药分析" + id(page, row)},
                    {"DBID", "WF_QK"}});
  return {{"code", 0}, {"msg", "获取成功"}, {"list", rows}};
}

inline base::Value collectionsPage(int page) {
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{"id", id(page, row)}, {"title", "高血压患者家庭血压监测要点" + id(page, row)},
                    {"url", "http://127.0.0.1:9/i" + id(page, row)}});
  return {{"code", 0}, {"msg", "获取成功"}, {"list", rows}};
}

inline base::Value feedPage(int page) {
  base::Value posts = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row) {
    // One index picks both number and name: row 6 gives 2, hence user 10003 with the third name.
    // The number is written twice, in userid and in user.userid, and both must change together.
    const int author = row % 4;
    // One praise and one comment for each post, to agree with the counts of 1 given below as
    // texts.
    base::Value praises = base::Value::array();
    praises.push_back({{"userid", "10002"}, {"nickname", kNames[1]}});
    base::Value comments = base::Value::array();
    comments.push_back({{"id", "c" + id(page, row)}, {"content", "这个心电图很典型，学习了。"},
                        {"user", {{"userid", "10003"}, {"nickname", kNames[2]}}}});
    // Post ids fall as the list goes on: page 1 starts at 99999000 and page 2 at 99998000, so a
    // post further down has a smaller id.
    posts.push_back({{"id", std::to_string(100000000 - page * 1000 - row)},
                     {"userid", std::to_string(10001 + author)},
                     {"nickname", kNames[author]},
                     {"content", kFeedTexts[row % 4]},
                     {"createtime", "2026-03-14 09:30"},
                     {"praiseNum", "1"},
                     {"commentNum", "1"},
                     {"is_praise", "0"},
                     {"praiselist", praises},
                     {"commlist", comments},
                     {"user",
                      {{"userid", std::to_string(10001 + author)}, {"job", "主任医师"}, {"subject", "心内科"}}}});
  }
  // The unread counts travel beside the posts. The real-name and the anonymous feed are both
  // answered with this page.
  return {{"code", 0}, {"msg", ""}, {"message", {{"sunread", "0"}, {"is_doctor", "1"}, {"nunread", "0"}}},
          {"list", posts}};
}

// Comments of texts of several lengths, every third an answer to another doctor.
inline base::Value newsCommentsPage(int page) {
  base::Value rows = base::Value::array();
  // Number and name come from row % 4 and agree between userid and doc: row 5 is user 20002 with
  // the second name.
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{"userid", std::to_string(20001 + row % 4)},
                    {"doc", {{"name", kNames[row % 4]}, {"photo", ""}, {"id", std::to_string(20001 + row % 4)}}},
                    {"nomaldate", "2026-12-12 18:40"},
                    {"content", kFeedTexts[row % 4]},
                    {"list", base::Value::array()},
                    {"praiseNum", row % 3},
                    {"id", id(page, row)}});
  return {{"code", 0}, {"msg", "获取成功"}, {"list", rows}};
}

// Returns the bare array, since postPage puts it in two places: under data.commlist on page 1 and
// under list on later pages.
inline base::Value postComments(int page) {
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row) {
    // The touser object is present in each comment, with empty texts when nobody is answered.
    base::Value comment = {{"id", id(page, row)},
                           {"content", kFeedTexts[row % 4]},
                           {"user", {{"userid", std::to_string(10002 + row % 4)}, {"nickname", kNames[row % 4]}}},
                           {"touser", {{"userid", ""}, {"nickname", ""}}}};
    // Rows 2, 5, 8, 11, 14 and 17 answer user 10001, who is the author of the post in postPage.
    if (row % 3 == 2) comment["touser"] = {{"userid", "10001"}, {"nickname", kNames[0]}};
    rows.push_back(std::move(comment));
  }
  return rows;
}

// The post's page: the post with its first twenty comments; later pages twenty comments each.
inline base::Value postPage(int page) {
  // Later pages hold just a code and the comments, without the post.
  if (page > 1) return {{"code", 0}, {"list", postComments(page)}};
  // The commentNum of 20000 stands for a thousand pages of twenty, although just the first twenty
  // come along here.
  return {{"code", 0},
          {"msg", ""},
          {"data",
           {{"id", "120"},
            {"userid", "10001"},
            {"nickname", kNames[0]},
            {"content", kFeedTexts[2]},
            {"createtime", "2026-03-14 09:30"},
            {"praiseNum", "1"},
            {"commentNum", "20000"},
            {"is_praise", "0"},
            {"is_doctor", "1"},
            {"relation", "0"},
            {"praiselist", base::Value::array({{{"userid", "10002"}, {"nickname", kNames[1]}}})},
            {"commlist", postComments(1)},
            {"user", {{"userid", "10001"}, {"job", "主任医师"}, {"subject", "心内科"}}}}}};
}

// Drug categories, each with two kinds under it.
inline base::Value categoriesPage(int page) {
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row) {
    base::Value kinds = base::Value::array();
    // A kind's id is its category's id with 0 or 1 put behind it: category 1003 holds 10030 and
    // 10031.
    for (int kind = 0; kind < 2; ++kind)
      kinds.push_back({{"id", id(page, row) + std::to_string(kind)}, {"name", "降压药" + std::to_string(kind)}});
    rows.push_back({{"id", id(page, row)}, {"name", "心血管系统用药" + id(page, row)}, {"list", kinds}});
  }
  return {{"code", 0}, {"msg", "获取成功"}, {"list", rows}};
}

// Three pages a month, newest first.
inline base::Value walletPage(int page) {
  char htime[32];
  // Pages start at 1, so pages 1 and 2 fall in December 2026 and pages 3 to 5 in November. Page 35
  // is 11 months back, January 2026; page 36 is 12 back, which takes the year down by one and
  // returns the month to December. All rows of a page share one month.
  const int months = page / 3;
  std::snprintf(htime, sizeof htime, "%04d-%02d-01 10:00", 2026 - months / 12, 12 - months % 12);
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{"htime", htime}, {"hnum", "+1.00"}, {"hreason", "问诊收入" + id(page, row)}});
  // The more flag is true on each page, so the answer itself never announces an end.
  return {{"code", 0},
          {"data", {{"jixiao", "128.00"}, {"balance", "1234.56"}, {"bill", rows}, {"more", true}}}};
}

// Answers both the points records and the lapsing points, which ask the same route. The total of a
// million is the same on each page and equals 50000 pages of twenty.
inline base::Value pointsPage(int page) {
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{"demo", "每日签到" + id(page, row)}, {"createtime", "2026-12-01"}, {"type", "0"}, {"point", "+5"}});
  return {{"code", 0},
          {"data", {{"points", {{"total_score", "350"}, {"gone_score", "120"}, {"endtime", "2026-12-31"}}},
                    {"detail", rows},
                    {"total", 1000000}}}};
}

// Questions, their ids under `idKey`.
inline base::Value questionsPage(int page, const char* idKey) {
  // The rows lie two levels down, under data.data, with more beside them. The entry for my replies
  // passes qid as the key, the one for the question area id.
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{idKey, id(page, row)},
                    {"title", "反复胸闷气短三个月，活动后加重" + id(page, row)},
                    {"age", "30岁"},
                    {"sex", "男"},
                    {"createtime", "2025-03-14 09:00"}});
  return {{"code", 0}, {"msg", "成功"}, {"data", {{"data", rows}, {"more", 1}}}};
}

inline base::Value guidesPage(int page) {
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{"id", id(page, row)}, {"title", "中国高血压防治指南" + id(page, row)},
                    {"author", "中华医学会心血管病学分会"}, {"filesize", "1.2M"},
                    {"url", "http://127.0.0.1:9/g" + id(page, row)}, {"ispraise", 0}, {"iscollection", "0"}});
  return {{"code", 0}, {"msg", "获取成功"}, {"list", rows}, {"total", 1000000}};
}

inline base::Value jobsPage(int page) {
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{"id", id(page, row)}, {"title", "心内科主治医师" + id(page, row)}, {"entename", "市第一人民医院"},
                    {"logo", ""}, {"updatetime", "2026-12-01"}, {"url", ""}, {"coll", 1}, {"deliver", 1}});
  // The outer list is an object holding count, and the inner one is the array of rows.
  return {{"code", 0}, {"msg", "成功"}, {"list", {{"count", 1000000}, {"list", rows}}}};
}

// ---- The screens ----

// The screen of a list, open in a window: its table and how many of the list's rows it shows.
struct Shown {
  // Holding a Shown keeps the screen alive, even after it has left the navigation.
  std::shared_ptr<ui::ViewController> screen;
  // Null for a screen that was pushed whole; set when a bare view was placed on a holder screen.
  std::shared_ptr<ui::View> view;
  // May be null when the search found no table with a footer. World::pull then answers false.
  std::shared_ptr<ui::TableView> table;
  // A function rather than a number, so that each call counts anew after another page has come in.
  std::function<std::size_t()> rows;
};

// The first table under `view` that pages (it has a pull-up footer), depth first.
inline std::shared_ptr<ui::TableView> pagedTable(const std::shared_ptr<ui::View>& view) {
  // A table without a footer is not taken, but its subviews are still searched, so a paging table
  // nested inside it is found. The view passed in must not be null.
  if (auto table = std::dynamic_pointer_cast<ui::TableView>(view); table && table->refreshFooter()) return table;
  for (const auto& subview : view->subviews())
    if (auto table = pagedTable(subview)) return table;
  return nullptr;
}

// `screen` pushed over a root; its paged table; its rows as `rows` says.
template <typename Screen>
Shown pushed(const std::shared_ptr<ui::NavigationController>& navigation, const std::shared_ptr<Screen>& screen,
             std::function<std::size_t(const Screen&)> rows) {
  // The push is not animated and pending work is run before the view tree is searched, so what the
  // push queued is done by then. Callers write the Screen type out, because it cannot be deduced
  // from a lambda passed for a std::function parameter.
  navigation->pushViewController(screen, false);
  base::RunLoop::main().runPending();
  // The counter holds the screen itself, so it can be called for as long as it exists.
  return {screen, nullptr, pagedTable(screen->view()),
          [screen, rows = std::move(rows)] { return rows(*screen); }};
}

// `view` on a screen of its own (a page of a screen of pages elsewhere).
inline Shown standing(const std::shared_ptr<ui::NavigationController>& navigation,
                      const std::shared_ptr<ui::View>& view, std::shared_ptr<ui::TableView> table,
                      std::function<std::size_t()> rows) {
  // The table is handed in rather than searched for, since the caller already has it. The loop is
  // not run here; World::open does that once the screen is returned.
  auto holder = ui::ViewController::create();
  navigation->pushViewController(holder, false);
  holder->view()->addSubview(view);
  return {holder, view, std::move(table), std::move(rows)};
}

// The rows `table` shows in its sections from `first` on.
inline std::size_t rowsFrom(const ui::TableView& table, int first) {
  // A first section at or past the table's section count gives 0.
  std::size_t rows = 0;
  for (int section = first; section < table.numberOfSections(); ++section)
    rows += static_cast<std::size_t>(table.numberOfRowsInSection(section));
  return rows;
}

// `screen` pushed, its rows counted as its paged table shows them, over all its sections.
template <typename Screen>
Shown pushedShowingRows(const std::shared_ptr<ui::NavigationController>& navigation,
                        const std::shared_ptr<Screen>& screen) {
  // The counter passed here is a filler that gives 0. The lasting one needs the table, which is
  // known only after pushed has searched the screen; without such a table it also gives 0.
  auto shown = pushed<Screen>(navigation, screen, [](const Screen&) { return std::size_t{0}; });
  shown.rows = [table = shown.table] { return table ? rowsFrom(*table, 0) : 0; };
  return shown;
}

struct List {
  // The key that listNamed looks up. World also compares it with post, so renaming that entry
  // would drop the extra answer registered for its screen.
  const char* name;
  const char* title;
  const char* route;
  // Makes the JSON body of one page, with pages counted from 1.
  std::function<base::Value(int page)> reply;
  // Puts the screen on the navigation it is given and returns it. Waiting for the first page is
  // left to World::open.
  std::function<Shown(const std::shared_ptr<ui::NavigationController>&)> open;
};

inline Shown questions(const std::shared_ptr<ui::NavigationController>& navigation,
                       QuestionAreaTableView::Place place) {
  // The list is view and table in one, so it is passed twice below. It stands on its holder before
  // loading starts, and any place other than Home loads my replies.
  auto list = QuestionAreaTableView::create({0, 0, 375, 600}, place, "all");
  Shown shown = standing(navigation, list, list, [list] { return list->questionListArray().size(); });
  if (place == QuestionAreaTableView::Place::Home)
    list->getHomeColumnAllData();
  else
    list->getMyReplyData();
  return shown;
}

inline const std::vector<List>& lists() {
  using Navigation = std::shared_ptr<ui::NavigationController>;
  // Built on the first call and kept to the end of the process, which is what lets listNamed
  // return pointers into it and World hold a reference.
  static const std::vector<List> all = {
      {"news", "news column", "zixun/index.interface.php?c=article&a=list", newsPage,
       [](const Navigation& navigation) {
         auto shown = pushed<ConsultController>(navigation, AllocDeallocViewController::create<ConsultController>(),
                                                [](const ConsultController&) { return std::size_t{0}; });
         // The table is taken by its tag in place of the one pushed found, and the counter is
         // replaced to read section 0 of that table.
         shown.table = std::dynamic_pointer_cast<ui::TableView>(shown.screen->view()->viewWithTag(1000));
         shown.rows = [table = shown.table] { return static_cast<std::size_t>(table->numberOfRowsInSection(0)); };
         return shown;
       }},
      {"literature", "collected literature", "index.interface.php?a=literature&m=zpClist", literaturePage,
       [](const Navigation& navigation) {
         return pushed<ArticleCollectController>(
             navigation, AllocDeallocViewController::create<ArticleCollectController>(),
             [](const ArticleCollectController& screen) { return screen.dataArray().size(); });
       }},
      {"collections", "collections (a channel)", "shouce/index.interface.php?c=collection&a=list", collectionsPage,
       [](const Navigation& navigation) {
         auto screen = AllocDeallocViewController::create<CollectedController>();
         // Title, flag and channel are set before pushed, which shows the screen and runs the
         // loop.
         screen->setTitle("收藏");
         screen->setFlag("pill");
         screen->setChannel(2);
         return pushed<CollectedController>(navigation, screen,
                                            [](const CollectedController& list) { return list.arrCollected().size(); });
       }},
      {"feed", "real-name feed", "index.interface.php?a=dynamic&m=dynamic_list", feedPage,
       [](const Navigation& navigation) {
         // The feed is a view without a screen of its own, hence standing. It hands over its own
         // table, and the counter captures the feed and so keeps it alive.
         auto feed = RelaNameView::create({0, 0, 375, 667});
         return standing(navigation, feed, feed->YTableView(), [feed] { return feed->rows().size(); });
       }},
      {"anonymous", "anonymous feed", "index.interface.php?a=dynamic&m=dynamic_list", feedPage,
       [](const Navigation& navigation) {
         auto feed = NoRelaNameView::create({0, 0, 375, 667});
         return standing(navigation, feed, feed->tableViewFalseRelaName(), [feed] { return feed->rows().size(); });
       }},
      {"comments", "news comments", "zixun/index.interface.php?c=comment&a=list", newsCommentsPage,
       [](const Navigation& navigation) {
         auto screen = AllocDeallocViewController::create<CommentController>();
         ArticleModel article;
         // Just the id and the title are filled in. Like the comment count of 20000, they reach
         // the screen before it is pushed.
         article.id = "3001";
         article.title = "2型糖尿病血糖管理专家共识发布";
         screen->setArticleModel(article);
         screen->setCommentNums(20000);
         return pushed<CommentController>(navigation, screen,
                                          [](const CommentController& list) { return list.comments().size(); });
       }},
      {"categories", "drug categories", "shouce/index.interface.php?c=codex&a=codex", categoriesPage,
       [](const Navigation& navigation) {
         return pushed<PharmaController>(navigation, AllocDeallocViewController::create<PharmaController>(),
                                         [](const PharmaController& screen) { return screen.categories(0).size(); });
       }},
      {"post", "a post's comments", "index.interface.php?a=comment&m=comment_page", postPage,
       [](const Navigation& navigation) {
         auto screen = AllocDeallocViewController::create<RelaNameDetailViewController>();
         RelaNameMode opening;
         // The same id as in postPage, so the answer belongs to the post that was opened.
         opening.id = "120";
         screen->setMode(opening);
         auto shown = pushed<RelaNameDetailViewController>(
             navigation, screen, [](const RelaNameDetailViewController& page) { return page.model().commlist.size(); });
         // The screen names its table itself, which replaces the result of the search. The rows
         // are the comments in the model, not the table's rows.
         shown.table = screen->TableView();
         return shown;
       }},
      {"wallet", "wallet", "club/doctorApp.interface.php?command=bill", walletPage,
       [](const Navigation& navigation) {
         // The bill in its month sections.
         return pushedShowingRows(navigation, AllocDeallocViewController::create<MyWalletController>());
       }},
      {"points", "points records", "club/pointApp.interface.php?command=detail", pointsPage,
       [](const Navigation& navigation) {
         return pushed<MySourceController>(navigation, AllocDeallocViewController::create<MySourceController>(),
                                           [](const MySourceController& points) { return points.arrRecord().size(); });
       }},
      {"lapsing", "points lapsing", "club/pointApp.interface.php?command=detail", pointsPage,
       [](const Navigation& navigation) {
         // Shares route and pages with the points records above; the two differ in their screen
         // and in the array that is counted.
         return pushed<ScoreOverController>(navigation, AllocDeallocViewController::create<ScoreOverController>(),
                                            [](const ScoreOverController& points) { return points.arrScore().size(); });
       }},
      {"replies", "my replies", "club/doctorApp.interface.php?command=myreply",
       [](int page) { return questionsPage(page, "qid"); },
       [](const Navigation& navigation) { return questions(navigation, QuestionAreaTableView::Place::MyReplies); }},
      {"questions", "question area", "club/doctorApp.interface.php?command=quesList",
       [](int page) { return questionsPage(page, "id"); },
       [](const Navigation& navigation) { return questions(navigation, QuestionAreaTableView::Place::Home); }},
      {"guides", "guides", "shouce/index.interface.php?c=guide&a=list", guidesPage,
       [](const Navigation& navigation) {
         return pushed<ClinicGuideViewController>(
             navigation, AllocDeallocViewController::create<ClinicGuideViewController>(),
             [](const ClinicGuideViewController& guides) { return guides.rows().size(); });
       }},
      {"jobs", "jobs", "zhaopin/index.interface.php", jobsPage,
       [](const Navigation& navigation) {
         // Counted from the table, as for the wallet, and not from an array of the screen.
         return pushedShowingRows(navigation, AllocDeallocViewController::create<EmploymentViewController>());
       }},
  };
  return all;
}

inline const List* listNamed(const std::string& name) {
  // The parameter is a std::string, so texts are compared and not pointers. An unknown name gives
  // null, which the caller must check.
  for (const auto& list : lists())
    if (name == list.name) return &list;
  return nullptr;
}

// A world of its own for one list: a sandbox home, a loopback server answering the list's
// route with its first page, a manual clock and a window, with the doctor signed in.
struct World {
  // Members are destroyed in reverse order: the harness with its window first, then the clock and
  // the server, and the sandbox home last.
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{1741915800.0};
  testing_support::AppHarness harness;
  // Held by reference, so the List must outlive the World. The entries of lists() do.
  const List& list;

  explicit World(const List& shown) : list(shown) {
    // The address is known only once the server exists, and it is written before a screen opens so
    // that requests go to the loopback server.
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
    // Held at WiFi so that the machine's own network has no say. The override sits in a shared
    // object and would outlast this World, so the destructor lifts it.
    base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
    // A constructor returns nothing, so the outcome is kept in signedIn for the caller to check.
    signedIn = DoctorInfo().saveDoctorInfoWithDict(
        {{"pid", "10086"}, {"isdoctor", 1}, {"isjob", "1"}, {"realname", "王示例"}});
    server.on("index.interface.php?a=dynamic&m=dynamic_new",
              FakeReply::json({{"code", 0}, {"msg", ""}, {"message", {{"sunread", 0}, {"nunread", 0}}},
                               {"user", {{"userid", "10004"}, {"realname", "刘洋"}}}}));
    // The post comes with its first comments.
    if (std::string(list.name) == "post")
      server.on("index.interface.php?a=dynamic&m=dynamic_row", FakeReply::json(list.reply(1)));
    server.on(list.route, FakeReply::json(list.reply(1)));
  }
  ~World() {
    // A destructor's body runs before the members are destroyed, so requests are cancelled while
    // the server still exists.
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().setOverride(std::nullopt);
  }

  bool signedIn = false;

  // The list's screen, open over a root in the window, its first page landed.
  Shown open() {
    // The root is hosted and pending work is run before the list's screen goes on top, so the
    // screen opens into a window that is already in place.
    auto navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    base::RunLoop::main().runPending();
    Shown shown = list.open(navigation);
    base::RunLoop::main().runPending();
    land();
    return shown;
  }

  // Until every request has its answer and what it moved has come to rest.
  bool land() {
    // Gives false when runUntil gives up with requests still running; the clock is then left where
    // it was.
    if (!harness.runUntil([] { return net::HttpClient::shared().runningCount() == 0; })) return false;
    // On a manual clock nothing timed moves by itself. One second is added first and the loop then
    // runs what has become due; in the reverse order that work would still be waiting on return.
    clock.advance(1);
    base::RunLoop::main().runPending();
    return true;
  }

  // Page `page` pulled up at the end of `shown`, as a finger does, and landed.
  bool pull(Shown& shown, int page) {
    // The new answer goes in before the pull, or the request would get the previous page again. It
    // is fixed whatever page the request asks for, so the caller must pass 2, 3, 4 in turn; a
    // repeated number would bring the same ids twice.
    server.on(list.route, FakeReply::json(list.reply(page)));
    auto footer = shown.table ? shown.table->refreshFooter() : nullptr;
    // Without a table or a footer, or when the footer declines, nothing is waited for. The route
    // keeps the new page even so.
    if (!footer || !footer->pull()) return false;
    return land();
  }

  // The table scrolled to its last row and laid out, as the finger leaves it.
  static void scrollToEnd(Shown& shown) {
    // Moving the offset comes first, so that layoutIfNeeded lays out the rows at the end at once
    // instead of in a later turn of the loop. The table must not be null here, unlike in pull.
    shown.table->setContentOffset(shown.table->maximumContentOffset());
    shown.table->layoutIfNeeded();
  }
};

}  // namespace paged_lists
