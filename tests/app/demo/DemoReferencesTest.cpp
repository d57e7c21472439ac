// The demo's clinical guides: the departments, the guides of a department paged by fifteen
// with the doctor's praise and collection, the download of a guide's PDF with ranges, and
// the guides' comments.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "support/HangGuard.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "demo/DemoReferences.h"
#include "demo/DemoStore.h"
#include "net/DemoServer.h"
#include "net/HttpClient.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

// Runs the guide, collection, comment and handbook replies of DemoReferences over the demo's
// resource folder and a store in the sandbox. Most tests call the reply methods directly; the
// download test installs them on a local server and fetches over HTTP. Praise, collections and
// comments are kept per doctor in the shared store, so a change made through one command must show
// in the others. Opening a second store on the same file stands for a restart. Guides, drugs and
// examinations share the collection commands and are told apart by their channel.
class DemoReferencesTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  std::filesystem::path folder = base::Bundle::main().resourcePath() / "demo";
  std::shared_ptr<DemoStore> store =
      std::make_shared<DemoStore>(sandbox.home() / DemoStore::kFileName, demo_test::kRoot);
  // Declared after folder and store because it is built from both.
  DemoReferences references{folder, demo_test::kRoot, store};

  // Checks the code with EXPECT and not ASSERT, since a fatal assertion can't be used in a
  // function that returns a value. The sign is a plain "x": this area's requests are answered with
  // such a sign or without one.
  Value list(const std::string& id, const std::string& page = "1", const std::string& userid = "10086") const {
    const Value reply = references.listReply(
        {{"c", "guide"}, {"a", "list"}, {"id", id}, {"page", page}, {"pagesize", "15"}, {"sign", "x"},
         {"userid", userid}});
    EXPECT_EQ(reply["code"], 0);
    return reply;
  }
  static std::vector<std::string> titles(const Value& reply) {
    std::vector<std::string> found;
    for (const auto& row : reply["list"]) found.push_back(row["title"].get<std::string>());
    return found;
  }
};

TEST_F(DemoReferencesTest, TheDepartmentsComeInTwoLevels) {
  const Value offices = references.officesReply({{"c", "guide"}, {"a", "offices"}, {"channel", "3"}})["list"];
  ASSERT_EQ(offices.size(), 4u);
  // The entry with id "0" stands for all departments and has no second level.
  EXPECT_EQ(offices[0]["id"], "0");
  EXPECT_EQ(offices[0]["name"], "全部");
  EXPECT_TRUE(offices[0]["list"].empty());
  EXPECT_EQ(offices[1]["name"], "内科");
  ASSERT_EQ(offices[1]["list"].size(), 3u);
  EXPECT_EQ(offices[1]["list"][0]["name"], "心血管内科");
  EXPECT_EQ(offices[2]["name"], "外科");
  ASSERT_EQ(offices[2]["list"].size(), 2u);
  EXPECT_EQ(offices[2]["list"][1]["name"], "骨科");
  EXPECT_EQ(offices[3]["name"], "其他");
}

TEST_F(DemoReferencesTest, EveryGuideListsFifteenAPageWithItsTotal) {
  const Value first = list("0");
  // The total counts the guides of all pages, 15 here and 5 on the second, not the rows of this
  // one.
  EXPECT_EQ(first["total"], 20);
  ASSERT_EQ(first["list"].size(), 15u);
  EXPECT_EQ(first["list"][0]["title"], "中国高血压防治指南");
  EXPECT_EQ(first["list"][0]["filesize"], "1.2M");
  EXPECT_FALSE(first["list"][0]["author"].get<std::string>().empty());
  EXPECT_EQ(first["list"][0]["url"].get<std::string>().rfind(std::string(demo_test::kRoot) + "static/", 0), 0u);
  // The rows must not hand out which department a guide is filed under.
  EXPECT_FALSE(first["list"][0].contains("office"));
  EXPECT_EQ(list("0", "2")["list"].size(), 5u);
  // The search's three under their ids.
  std::map<std::string, std::string> byId;
  // Looking up an id that is not there gives an empty title, so a missing guide fails its
  // comparison below and nothing else.
  for (const auto& row : first["list"]) byId[row["id"].get<std::string>()] = row["title"].get<std::string>();
  // Guide 8 is the first row of the full list and guide 7 the second. Later tests count on that
  // when they read rows 0 and 1.
  EXPECT_EQ(byId["7"], "中国2型糖尿病防治指南");
  EXPECT_EQ(byId["8"], "中国高血压防治指南");
  EXPECT_EQ(byId["9"], "慢性阻塞性肺疾病诊治指南");
}

TEST_F(DemoReferencesTest, ADepartmentListsItsOwnGuidesAndAFirstLevelOneItsChildren) {
  EXPECT_EQ(titles(list("22")), std::vector<std::string>{"骨质疏松性骨折诊疗指南"});
  EXPECT_EQ(list("22")["total"], 1);
  // A first-level id gathers the guides of its children: department 22 with its single guide is
  // among these five.
  EXPECT_EQ(list("2")["total"], 5) << "外科: 普通外科 and 骨科";
  EXPECT_EQ(list("1")["total"], 10);
  // An unknown department is an empty list with code 0, not an error.
  EXPECT_EQ(list("999")["total"], 0);
}

TEST_F(DemoReferencesTest, PraiseAndCollectionAreTheDoctorsOwn) {
  // The stored form is written by hand: under the doctor's id, one array of praised guides and one
  // of collected ones.
  Value doctor = Value::object();
  doctor["praised"] = Value::array({"8"});
  doctor["collected"] = Value::array({"8", "7"});
  Value section = Value::object();
  section["10086"] = doctor;
  // Saved after references was built, so the list has to read the store when asked and not keep a
  // copy from its construction.
  store->save(DemoReferences::kSection, section);
  const Value mine = list("0")["list"];
  // Row 0 is guide 8, praised and collected; row 1 is guide 7, only collected.
  EXPECT_EQ(mine[0]["ispraise"], 1);
  EXPECT_EQ(mine[0]["iscollection"], 1);
  EXPECT_EQ(mine[1]["ispraise"], 0);
  EXPECT_EQ(mine[1]["iscollection"], 1);
  // Another doctor, the visitor "0" and an empty id all see the guides unmarked.
  for (const std::string other : {"10087", "0", ""}) {
    const Value theirs = list("0", "1", other)["list"];
    EXPECT_EQ(theirs[0]["ispraise"], 0) << other;
    EXPECT_EQ(theirs[0]["iscollection"], 0) << other;
  }
}

TEST_F(DemoReferencesTest, AGuidesDownloadIsTheSampleDocumentWithRanges) {
  auto server = net::DemoServer::create(folder);
  // The replies are installed before the server starts, so they are in place for the first
  // request.
  DemoReferences::install(*server, store);
  ASSERT_TRUE(server->start());
  // The expected bytes come from the same file that the server hands out, so replacing the sample
  // needs no change here.
  const auto document = base::files::read(folder / DemoReferences::kDocumentFile);
  ASSERT_TRUE(document && document->starts_with("%PDF-"));
  struct Fetched {
    int status = 0;
    std::string body, contentRange;
  };
  auto fetch = [&](const std::string& id, const std::string& range) {
    // Shared with the completion below, which may still run after fetch has given up waiting; a
    // plain local would be gone by then.
    auto fetched = std::make_shared<std::optional<Fetched>>();
    net::Request request;
    request.url = server->baseURL() + "shouce/index.interface.php?c=download&a=download&id=" + id + "&userid=10086";
    if (!range.empty()) request.setHeader("Range", range);
    net::HttpClient::Callbacks callbacks;
    callbacks.completion = [fetched](const net::Response& response, const std::optional<net::Error>&) {
      *fetched = Fetched{response.status, response.body, response.header("Content-Range")};
    };
    net::HttpClient::shared().start(std::move(request), std::move(callbacks));
    // The completion arrives through the main run loop, so the loop has to be turned here. The
    // hang guard bounds the wait.
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return fetched->has_value(); }, testing_support::hangGuard()));
    // If nothing came in time, the status stays 0 and the checks of the caller fail on it.
    return fetched->value_or(Fetched{});
  };
  const auto whole = fetch("17", "");
  EXPECT_EQ(whole.status, 200);
  // Compared inside EXPECT_TRUE, so a difference does not print two whole PDFs.
  EXPECT_TRUE(whole.body == *document);
  // An open range from offset 100 skips the first hundred bytes and runs to the end.
  const auto rest = fetch("17", "bytes=100-");
  EXPECT_EQ(rest.status, 206);
  EXPECT_TRUE(rest.body == document->substr(100));
  EXPECT_EQ(fetch("17", "bytes=" + std::to_string(document->size()) + "-").contentRange,
            "bytes */" + std::to_string(document->size()));
  // An id that belongs to no guide gets 404 and not the sample document.
  EXPECT_EQ(fetch("4242", "").status, 404);
  // The client is shared by the whole process, so no transfer is left running on it when the local
  // server goes away.
  net::HttpClient::shared().cancelAll();
}

TEST_F(DemoReferencesTest, APraiseCountsOncePerDoctorAndTheListFollowsIt) {
  // Type "1" praises a guide and "2" a comment. Code 1 means counted, 2 already praised.
  const auto praise = [&](const std::string& type, const std::string& id, const std::string& doctor) {
    return references.praiseReply({{"c", "comment"}, {"a", "praise"}, {"userid", doctor}, {"id", id}, {"type", type}});
  };
  EXPECT_EQ(praise("1", "8", "10086")["code"], 1);
  const Value again = praise("1", "8", "10086");
  EXPECT_EQ(again["code"], 2);
  EXPECT_EQ(again["msg"], "您已经赞过了");
  EXPECT_EQ(praise("1", "8", "10087")["code"], 1) << "another doctor praises on his own";
  EXPECT_EQ(praise("2", "8", "10086")["code"], 1) << "a comment with the guide's number is another thing";
  // Praising the comment was recorded under its own type, so the second time is refused as it is
  // for a guide.
  EXPECT_EQ(praise("2", "8", "10086")["code"], 2);
  EXPECT_NE(praise("1", "7", "0")["code"], 1) << "a visitor praises nothing";
  EXPECT_EQ(list("0")["list"][0]["ispraise"], 1);
}

TEST_F(DemoReferencesTest, TheCollectionTogglesPerDoctorItemAndChannel) {
  // One command both adds and removes: code 0 says collected, 2 taken out again, and 1 refuses the
  // visitor.
  const auto toggle = [&](const std::string& id, const std::string& channel, const std::string& doctor) {
    return references.collectReply(
        {{"c", "collection"}, {"a", "collection"}, {"userid", doctor}, {"collecid", id}, {"channel", channel}});
  };
  const Value first = toggle("8", "3", "10086");
  EXPECT_EQ(first["code"], 0);
  EXPECT_EQ(first["msg"], "收藏成功");
  EXPECT_EQ(list("0")["list"][0]["iscollection"], 1);
  // Adds the id in channel 2 and must not touch channel 3, where the next call still finds it and
  // removes it.
  EXPECT_EQ(toggle("8", "2", "10086")["code"], 0) << "the same id in another channel";
  const Value second = toggle("8", "3", "10086");
  EXPECT_EQ(second["code"], 2);
  EXPECT_EQ(second["msg"], "取消收藏成功");
  EXPECT_EQ(list("0")["list"][0]["iscollection"], 0);
  EXPECT_EQ(toggle("8", "3", "0")["code"], 1);
}

// ---- My collections ----

TEST_F(DemoReferencesTest, TheDemoDoctorStartsWithCollectionsListedNewestFirstPerChannel) {
  // The doctor defaults to 10086, the one whose collections are filled at the start.
  const auto listed = [&](const std::string& channel, const std::string& doctor = "10086") {
    return references.collectionListReply({{"c", "collection"}, {"a", "list"}, {"page", "1"}, {"userid", doctor},
                                           {"channel", channel}, {"pagesize", "20"}, {"sign", "x"}});
  };
  const Value guides = listed("3");
  EXPECT_EQ(guides["code"], 0);
  EXPECT_EQ(titles(guides), (std::vector<std::string>{"心力衰竭诊断和治疗指南", "中国2型糖尿病防治指南"}));
  // A guide keeps the full row of the guide list here, with the two marks, so it can be shown the
  // same way.
  for (const char* key : {"id", "title", "author", "filesize", "url", "ispraise", "iscollection", "source", "createtime"})
    EXPECT_TRUE(guides["list"][0].contains(key)) << key;
  EXPECT_EQ(guides["list"][0]["iscollection"], 1);
  EXPECT_EQ(titles(listed("2")), (std::vector<std::string>{"阿司匹林肠溶片", "硝苯地平控释片"}));
  // A drug's row has these three fields and no more; the comparison is of the whole object.
  EXPECT_EQ(listed("2")["list"][0], (Value{{"id", "202"},
                                           {"title", "阿司匹林肠溶片"},
                                           {"url", std::string(demo_test::kRoot) + "static/handbook-item.html?kind=drug&id=202"}}));
  EXPECT_EQ(titles(listed("1")), (std::vector<std::string>{"肝功能"}));
  EXPECT_TRUE(listed("3", "10088")["list"].empty()) << "another doctor starts with none";
  // The visitor gets an error, unlike a doctor without collections, who gets an empty list.
  EXPECT_NE(listed("3", "0")["code"], 0);

  // The seed goes in once: a removal is not undone by the next request.
  EXPECT_EQ(references.collectionDeleteReply({{"c", "collection"}, {"a", "delete"}, {"userid", "10086"},
                                              {"collecid", "11,7"}, {"channel", "3"}, {"sign", "x"}})["code"],
            0);
  EXPECT_TRUE(listed("3")["list"].empty());
  // Row 1 of the guide list is guide 7, which was just removed.
  EXPECT_EQ(list("0")["list"][1]["iscollection"], 0) << "the guide list follows";
  EXPECT_EQ(titles(listed("2")).size(), 2u) << "another channel keeps its own";
}

TEST_F(DemoReferencesTest, TheToggleTheStateAndTheListShareOneCollection) {
  // In this reply "list" is a single object and not an array.
  const auto state = [&](const std::string& id, const std::string& channel) {
    return references.statusReply({{"c", "status"}, {"a", "status"}, {"userid", "10086"}, {"id", id},
                                   {"channel", channel}, {"sign", "x"}})["list"]["iscollection"];
  };
  // This is the first request of the test, so the starting collections must be there for a state
  // query as well as for a list.
  EXPECT_EQ(state("202", "2"), 1);
  EXPECT_EQ(state("202", "1"), 0) << "the same id in another channel";
  // Item 202 was collected from the start, so toggling it removes it and answers 2.
  EXPECT_EQ(references.collectReply({{"c", "collection"}, {"a", "collection"}, {"userid", "10086"},
                                     {"collecid", "202"}, {"channel", "2"}})["code"],
            2);
  EXPECT_EQ(state("202", "2"), 0);
  const Value drugs = references.collectionListReply(
      {{"c", "collection"}, {"a", "list"}, {"page", "1"}, {"userid", "10086"}, {"channel", "2"}, {"pagesize", "20"}});
  EXPECT_EQ(titles(drugs), (std::vector<std::string>{"硝苯地平控释片"}));
  // One drug is left, so with one row to a page the second page is empty.
  const Value second = references.collectionListReply(
      {{"c", "collection"}, {"a", "list"}, {"page", "2"}, {"userid", "10086"}, {"channel", "2"}, {"pagesize", "1"}});
  EXPECT_TRUE(second["list"].empty());
}

// ---- The drug reference and the examination handbook ----

Value readJson(const std::filesystem::path& file) {
  const auto content = base::files::read(file);
  // A file that can't be read gives a null value instead of an exception.
  return content ? base::parseJson(*content) : Value();
}

// Like titles(), but for a field named by the caller; a row without that text makes get() throw.
std::vector<std::string> names(const Value& reply, const char* key) {
  std::vector<std::string> found;
  for (const auto& row : reply["list"]) found.push_back(row[key].get<std::string>());
  return found;
}

TEST_F(DemoReferencesTest, TheDrugCategoriesComeByTabTwentyAPage) {
  // The id is that of the tab: "1" and "184" are the two used here.
  const auto codex = [&](const std::string& id, const std::string& page) {
    const Value reply = references.codexReply(
        {{"c", "codex"}, {"a", "codex"}, {"pagesize", "20"}, {"page", page}, {"id", id}, {"sign", "x"}});
    EXPECT_EQ(reply["code"], 0);
    return reply;
  };
  const Value west = codex("1", "1");
  ASSERT_EQ(west["list"].size(), 20u);
  EXPECT_EQ(west["list"][0]["name"], "抗感染药物");
  // The second-level array is wrapped in an object of its own, because names() looks for its rows
  // under "list".
  EXPECT_EQ(names(Value{{"list", west["list"][0]["list"]}}, "name"),
            (std::vector<std::string>{"青霉素类", "头孢菌素类"}));
  EXPECT_EQ(west["list"][1]["name"], "心血管系统药物");
  EXPECT_EQ(west["list"][1]["list"][0]["name"], "降压药");
  EXPECT_EQ(west["list"][2]["name"], "消化系统药物");
  // A category without a second level is still listed.
  EXPECT_TRUE(west["list"][2]["list"].empty());
  // There are 21 categories, so page 2 holds the last one and page 3 is empty.
  EXPECT_EQ(codex("1", "2")["list"].size(), 1u);
  EXPECT_TRUE(codex("1", "3")["list"].empty());
  const Value china = codex("184", "1");
  EXPECT_EQ(china["list"][0]["name"], "解表药");
  EXPECT_EQ(names(Value{{"list", china["list"][0]["list"]}}, "name"),
            (std::vector<std::string>{"辛温解表药", "辛凉解表药"}));
  EXPECT_EQ(china["list"][1]["name"], "清热药");
  EXPECT_TRUE(china["list"][1]["list"].empty());
  // An unknown tab is empty with code 0, which codex() has already checked.
  EXPECT_TRUE(codex("999", "1")["list"].empty());
}

TEST_F(DemoReferencesTest, TheDrugsAndExaminationsOfACategoryCarryTheirPages) {
  // The visitor "0" may read these lists; no doctor is needed for them.
  const Value drugs = references.codexListReply({{"c", "codex"}, {"a", "list"}, {"id", "111"}, {"userid", "0"}});
  ASSERT_FALSE(drugs["list"].empty());
  EXPECT_EQ(drugs["list"][0]["title"], "阿莫西林胶囊");
  EXPECT_EQ(drugs["list"][0]["url"], std::string(demo_test::kRoot) + "static/handbook-item.html?kind=drug&id=206");
  const Value tests = references.checkListReply({{"c", "check"}, {"a", "list"}, {"id", "4741"}, {"userid", "0"}});
  EXPECT_EQ(names(tests, "title"), (std::vector<std::string>{"白细胞计数", "红细胞计数", "血小板计数"}));
  // Returns the name of the first category under an id, enough to tell which group was served.
  const auto first = [&](const std::string& id) {
    return references.checkReply({{"c", "check"}, {"a", "check"}, {"page", "1"}, {"pagesize", "20"}, {"id", id}})
        ["list"][0]["name"];
  };
  EXPECT_EQ(first("504"), "血液一般检查");
  EXPECT_EQ(first("521"), "心电图检查");
  EXPECT_EQ(first("474"), "血常规化验单");
}

// The handbook search finds among what the lists show: every drug and examination of a
// category, once, with its page.
TEST_F(DemoReferencesTest, TheSearchableDrugsAndExaminationsAreThoseOfTheCategories) {
  // The channels here are those of the search: "0" for drugs and "2" for examinations. The
  // collection commands number them differently, with "2" for drugs and "1" for examinations.
  const struct {
    const char* channel;
    const char* file;
    const char* lists;
  } handbooks[] = {{"0", DemoReferences::kCodexFile, "drugs"}, {"2", DemoReferences::kCheckFile, "items"}};
  for (const auto& handbook : handbooks) {
    SCOPED_TRACE(handbook.file);
    // Keyed by id, so an item that stands in several categories counts once.
    std::map<std::string, std::string> listed;
    const Value lists = readJson(folder / handbook.file)[handbook.lists];
    for (const auto& [category, items] : lists.items())
      for (const auto& item : items) listed[item["id"].get<std::string>()] = item["title"].get<std::string>();
    std::map<std::string, std::string> searchable;
    for (const auto& item : DemoReferences::searchableItems(folder, handbook.channel)) {
      // emplace reports false for an id that is already there, so an item returned twice is caught
      // even though the map would hide it.
      EXPECT_TRUE(searchable.emplace(item["id"].get<std::string>(), item["title"].get<std::string>()).second)
          << "once: " << item.dump();
      // The static call is given no server root, so its addresses begin with the demo-server
      // scheme and not with kRoot.
      EXPECT_EQ(item["url"].get<std::string>().rfind("demo-server:/static/handbook-item.html", 0), 0u);
    }
    // Equal maps mean that nothing is missing, nothing is extra and the titles agree.
    EXPECT_EQ(searchable, listed);
  }
}

TEST_F(DemoReferencesTest, TheStateFollowsTheCollectionOfTheItemsChannel) {
  const auto state = [&](const std::string& id, const std::string& channel, const std::string& doctor) {
    const Value reply = references.statusReply(
        {{"c", "status"}, {"a", "status"}, {"userid", doctor}, {"id", id}, {"channel", channel}});
    EXPECT_EQ(reply["code"], 0);
    return reply["list"]["iscollection"] == 1;
  };
  // Drug 206 is not among the starting collections, so the single toggle below adds it.
  EXPECT_FALSE(state("206", "2", "10086"));
  references.collectReply({{"c", "collection"}, {"a", "collection"}, {"userid", "10086"}, {"collecid", "206"},
                           {"channel", "2"}});
  EXPECT_TRUE(state("206", "2", "10086"));
  EXPECT_FALSE(state("206", "1", "10086")) << "another channel";
  EXPECT_FALSE(state("206", "2", "10087")) << "another doctor";
  EXPECT_FALSE(state("206", "2", "0")) << "a visitor";
  // The item and its channel are missing, which has its own code apart from "not collected".
  EXPECT_EQ(references.statusReply({{"c", "status"}, {"a", "status"}, {"userid", "10086"}})["code"], 3);
}

// ReplyClinicGuideViewController: the guides' comments.

net::form::Pairs written(const std::string& doctor, const std::string& guide, const std::string& content,
                         const std::string& to = "0", const std::string& pid = "0") {
  // With toUserid and pid at "0" this is a comment on the guide itself. A reply gives the doctor
  // addressed and the id of the comment it goes under.
  return {{"c", "comment"}, {"a", "comment"}, {"content", content}, {"toUserid", to},
          {"userid", doctor}, {"pid", pid},    {"themeid", guide},    {"sign", "x"}};
}

TEST_F(DemoReferencesTest, AGuidesCommentsAndRepliesAreKeptInTheCommentsShape) {
  // Takes the object as a parameter, so the same request can be put to the reopened one further
  // down.
  const auto comments = [&](const DemoReferences& demo, const std::string& guide, const std::string& page) {
    return demo.commentListReply({{"c", "comment"}, {"a", "list"}, {"themeid", guide}, {"page", page},
                                  {"pagesize", "10"}, {"sign", "x"}});
  };
  Value none = comments(references, "8", "1");
  EXPECT_EQ(none["code"], 0);
  EXPECT_EQ(none["commentNum"], 0);
  EXPECT_TRUE(none["list"].empty());

  EXPECT_EQ(references.commentReply(written("10086", "8", "这份指南很实用"))["code"], 0);
  Value one = comments(references, "8", "1");
  EXPECT_EQ(one["commentNum"], 1);
  ASSERT_EQ(one["list"].size(), 1u);
  // Refers into one, so it must not be used after one is assigned again below.
  const Value& first = one["list"][0];
  EXPECT_EQ(first["content"], "这份指南很实用");
  EXPECT_EQ(first["doc"]["name"], "王示例");
  EXPECT_EQ(first["doc"]["id"], "10086");
  EXPECT_EQ(first["themeid"], "8");
  // The comment's id is a number, while a reply names it as text in pid; hence the to_string
  // further down.
  EXPECT_EQ(first["id"], DemoReferences::kFirstCommentId);
  EXPECT_TRUE(first["list"].is_array() && first["list"].empty());
  EXPECT_TRUE(comments(references, "9", "1")["list"].empty()) << "another guide's thread";

  // A reply goes inside its comment, addressed; the guide's count stays with its comments.
  const std::string id = std::to_string(DemoReferences::kFirstCommentId);
  // Written by 10001, addressed to 10086 and placed under the first comment.
  const Value replied = references.commentReply(written("10001", "8", "同意", "10086", id));
  EXPECT_EQ(replied["code"], 0);
  EXPECT_EQ(replied["msg"], "回复成功");
  one = comments(references, "8", "1");
  EXPECT_EQ(one["commentNum"], 1);
  ASSERT_EQ(one["list"][0]["list"].size(), 1u);
  const Value& reply = one["list"][0]["list"][0];
  EXPECT_EQ(reply["pid"], id);
  EXPECT_EQ(reply["doc"]["name"], "李明");
  EXPECT_EQ(reply["todoc"]["name"], "王示例");
  EXPECT_EQ(reply["content"], "同意");

  // Refused, and nothing kept: a visitor, a blank text, a comment that is not there.
  EXPECT_EQ(references.commentReply(written("0", "8", "访客"))["code"], 2);
  EXPECT_EQ(references.commentReply(written("10086", "8", " \n"))["code"], 3);
  EXPECT_EQ(references.commentReply(written("10086", "8", "回复", "10001", "99"))["code"], 4);
  EXPECT_EQ(comments(references, "8", "1")["commentNum"], 1);

  // Ten a page, newest first; the store keeps them for the next run.
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(references.commentReply(written("10086", "8", "评论" + std::to_string(i)))["code"], 0);
  // The first store is still open at this point, so the comments must already be in the file and
  // not wait for its end.
  const DemoReferences again{folder, demo_test::kRoot,
                             std::make_shared<DemoStore>(sandbox.home() / DemoStore::kFileName, demo_test::kRoot)};
  const Value page1 = comments(again, "8", "1");
  // The first comment and the eleven from the loop; the reply inside the first is not counted.
  EXPECT_EQ(page1["commentNum"], 12);
  ASSERT_EQ(page1["list"].size(), 10u);
  // Newest first, page 1 runs from 评论10 down to 评论1. That leaves 评论0 and the very first comment
  // for page 2.
  EXPECT_EQ(page1["list"][0]["content"], "评论10");
  const Value page2 = comments(again, "8", "2");
  ASSERT_EQ(page2["list"].size(), 2u);
  EXPECT_EQ(page2["list"][1]["content"], "这份指南很实用");
}

// A guide comment sent anonymously (`level` 2) keeps its anonymous name and handle in the
// store: the next run lists it so, and names the writer so when he writes there anonymously again;
// another guide gives him another name. No part of his id shows in it.
TEST_F(DemoReferencesTest, AnAnonymousGuideCommentStaysAnonymousAfterARestart) {
  // An anonymous comment is an ordinary one with level "2" added; it still carries the real
  // doctor's id in the request.
  const auto anonymously = [&](const std::string& guide) {
    net::form::Pairs sent = written("10086", guide, "这份指南很实用");
    sent.emplace_back("level", "2");
    return sent;
  };
  // Row 0 is the newest comment of the guide, so right after sending it is the one just written.
  const auto latest = [](const DemoReferences& demo, const std::string& guide) {
    return demo.commentListReply({{"themeid", guide}, {"page", "1"}})["list"][0];
  };
  ASSERT_EQ(references.commentReply(anonymously("8"))["code"], 0);
  // Name and handle are read before the reopening and serve as the expected values after it.
  const std::string name = latest(references, "8")["doc"]["name"];
  const std::string handle = latest(references, "8")["doc"]["id"];
  EXPECT_NE(handle, "10086");
  EXPECT_TRUE(name.starts_with("匿名医生")) << name;
  EXPECT_FALSE(demo_test::showsDigitsOf(name, "10086")) << name;
  // Not const, unlike the reopened object in the previous test, because it also takes new
  // comments.
  DemoReferences again{folder, demo_test::kRoot,
                       std::make_shared<DemoStore>(sandbox.home() / DemoStore::kFileName, demo_test::kRoot)};
  const Value listed = again.commentListReply({{"themeid", "8"}, {"page", "1"}})["list"][0];
  EXPECT_EQ(listed["doc"]["name"], name);
  EXPECT_EQ(listed["doc"]["id"], handle) << "an answer to it still reaches him";
  // The real id is blank in the row; what identifies the writer is the handle in doc.
  EXPECT_EQ(listed["userid"], "");
  EXPECT_EQ(listed["level"], "2");
  ASSERT_EQ(again.commentReply(anonymously("8"))["code"], 0);
  // The newest row is now the second comment, so the name was found again from the stored one and
  // not made anew.
  EXPECT_EQ(latest(again, "8")["doc"]["name"], name);
  ASSERT_EQ(again.commentReply(anonymously("9"))["code"], 0);
  EXPECT_NE(latest(again, "9")["doc"]["name"], name) << "another guide";
}

TEST_F(DemoReferencesTest, APraisedGuideCommentCountsOncePerDoctor) {
  ASSERT_EQ(references.commentReply(written("10001", "8", "很实用"))["code"], 0);
  // The store is new, so the one comment sent above has the first id.
  const std::string id = std::to_string(DemoReferences::kFirstCommentId);
  const auto praise = [&](const std::string& doctor) {
    return references.praiseReply({{"c", "comment"}, {"a", "praise"}, {"id", id}, {"type", "2"}, {"userid", doctor}});
  };
  // Lists the comments afresh each time, so it reads the count as kept and not the answer to the
  // praise.
  const auto count = [&] {
    return references.commentListReply({{"themeid", "8"}, {"page", "1"}})["list"][0]["praiseNum"];
  };
  EXPECT_EQ(praise("10086")["code"], 1);
  EXPECT_EQ(count(), 1);
  // A repeated praise is answered with 2 and leaves the count where it was.
  EXPECT_EQ(praise("10086")["code"], 2);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(praise("10087")["code"], 1);
  EXPECT_EQ(count(), 2);
}

TEST_F(DemoReferencesTest, ItemsCollectedFromTheHandbookListsAreListedAmongTheCollections) {
  // Returns only the code; 0 means that the item was added.
  const auto collect = [&](const std::string& id, const std::string& channel) {
    return references.collectReply(
        {{"c", "collection"}, {"a", "collection"}, {"userid", "10086"}, {"collecid", id}, {"channel", channel}})["code"];
  };
  const auto listed = [&](const std::string& channel) {
    return titles(references.collectionListReply(
        {{"c", "collection"}, {"a", "list"}, {"page", "1"}, {"userid", "10086"}, {"channel", channel}}));
  };
  EXPECT_EQ(collect("206", "2"), 0);
  EXPECT_EQ(collect("306", "1"), 0);
  // The drug just collected stands ahead of those from the start, with its title looked up from
  // its id.
  EXPECT_EQ(listed("2").front(), "阿莫西林胶囊");
  // Item 306 is an examination, so its collection channel is "1".
  EXPECT_EQ(listed("1").front(), "白细胞计数");
}

}  // namespace
