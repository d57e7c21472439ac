// The demo's clinic: each demo doctor's service state, the banners with the demo server's
// own addresses, and the appointment-slot orders by state and page.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DemoFixture.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "demo/DemoClinic.h"
#include "net/DemoServer.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

// The rows hold the complete state of each doctor, so this table is the reference that later tests
// lean on: 10088 and 20001 start with yuyue and phone at 0, and an application is then seen as a
// change from 0 to 1.
TEST(DemoClinicTest, EachDemoDoctorHasTheClinicStateTheDemoPromises) {
  testing_support::Sandbox sandbox;
  DemoClinic clinic;
  const struct {
    const char* pid;
    Value data;
  } cases[] = {
      {"10086", {{"dati", 1}, {"yuyue", 2}, {"phone", 2}, {"family", 1}, {"iszj", 0}}},
      {"10088", {{"dati", 0}, {"yuyue", 0}, {"phone", 0}, {"family", 2}, {"iszj", 0}}},
      {"19999", {{"dati", 0}, {"yuyue", 0}, {"phone", 1}, {"family", 5}, {"iszj", 0}}},
      {"20001", {{"dati", 0}, {"yuyue", 0}, {"phone", 0}, {"family", 5}, {"iszj", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pid);
    const Value reply = clinic.stateReply({{"command", "zhensuo"}, {"userid", c.pid}});
    EXPECT_EQ(reply["code"], 0);
    // The whole object is compared, so a field added to the reply, dropped from it or sent as text
    // instead of a number fails here too, not just a changed value.
    EXPECT_EQ(reply["data"], c.data);
  }
  // A request without a userid is answered with a state rather than an error, and its family value
  // is the 5 that 19999 and 20001 have.
  EXPECT_EQ(clinic.stateReply({})["data"]["family"], 5);
}

TEST(DemoClinicTest, TheBannersPointAtTheRunningServer) {
  testing_support::Sandbox sandbox;
  // The reply is built from the demo resource folder and the server root passed in, which is why
  // the addresses can be checked against the root the fixture uses.
  const Value reply = DemoClinic::bannerReply(base::Bundle::main().resourcePath() / "demo", demo_test::kRoot);
  ASSERT_EQ(reply["code"], 0);
  const Value& rows = reply["data"];
  // This has to stop the test on failure: the loop below runs to rows.size() and indexes
  // expected[], which has three entries.
  ASSERT_EQ(rows.size(), 3u);
  const struct {
    int type;
    const char* description;
  } expected[] = {{0, "致敬每一位医者"}, {1, "高血压用药新指南解读"}, {2, "医圈热帖：基层义诊记"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]["type"], expected[i].type);
    EXPECT_EQ(rows[i]["description"], expected[i].description);
    const std::string picture = rows[i]["imgUrl"];
    // With a start position of 0, rfind can match only at the very beginning, so it returns 0 when
    // the address starts with the server's static folder and npos otherwise.
    EXPECT_EQ(picture.rfind(demo_test::at("static/"), 0), 0u) << picture;
  }
  EXPECT_EQ(rows[0]["title"], "医生节特别活动");
  // The prefix includes the question mark, so the page address must carry a query; what the query
  // holds is left open.
  EXPECT_EQ(rows[0]["url"].get<std::string>().rfind(demo_test::at("static/doctors-day.html?"), 0), 0u);
}

TEST(DemoClinicTest, TheOrderMenuNamesTheFourStates) {
  const Value reply = DemoClinic::orderMenuReply();
  ASSERT_EQ(reply["code"], 0);
  // Order counts in this comparison, and each state is text, the same form in which the order list
  // requests pass it.
  EXPECT_EQ(reply["data"], Value({{{"name", "待确认"}, {"state", "1"}},
                                  {{"name", "已接受"}, {"state", "2"}},
                                  {{"name", "已就诊"}, {"state", "3"}},
                                  {{"name", "已爽约"}, {"state", "4"}}}));
}

TEST(DemoClinicTest, TheFirstDoctorsOrdersComeByStateTenAPage) {
  DemoClinic clinic;
  // The reply's outer "data" is stripped here. What remains holds the "total" and a second "data"
  // with the rows, hence the repeated key in the checks below.
  const auto page = [&](const char* pid, const char* state, const char* number) {
    return clinic.orderListReply(
        {{"command", "orderlist"}, {"userid", pid}, {"state", state}, {"pagesize", "10"}, {"page", number}})["data"];
  };
  // State 1 has twelve orders, 1001 to 1012. At ten a page, page 1 carries ten of them, page 2
  // carries 1011 and 1012, and page 3 is an empty list rather than an error.
  const Value first = page("10086", "1", "1");
  ASSERT_EQ(first["data"].size(), 10u);
  // The total counts the orders of the whole state, not those on the page, so it is 12 while the
  // page has 10 rows.
  EXPECT_EQ(first["total"], 12);
  // Types matter in the match: id and age are text, while is_confirm is a number.
  EXPECT_EQ(first["data"][0], Value({{"id", "1001"}, {"name", "张晓燕"}, {"sex", "女"}, {"age", "45"},
                                     {"date", "2026-12-21"}, {"week", "星期一"}, {"halfday", "上午"},
                                     {"is_confirm", 0}}));
  const Value second = page("10086", "1", "2");
  ASSERT_EQ(second["data"].size(), 2u);
  EXPECT_EQ(second["data"][1]["id"], "1012");
  EXPECT_TRUE(page("10086", "1", "3")["data"].empty());

  // The two accepted orders differ in is_confirm, so a reply that derived the flag from the state
  // alone would fail on one of them.
  const Value accepted = page("10086", "2", "1");
  ASSERT_EQ(accepted["data"].size(), 2u);
  EXPECT_EQ(accepted["data"][0]["name"], "王丽");
  EXPECT_EQ(accepted["data"][0]["is_confirm"], 1);
  EXPECT_EQ(accepted["data"][1]["name"], "赵强");
  EXPECT_EQ(accepted["data"][1]["is_confirm"], 0);
  EXPECT_EQ(page("10086", "3", "1")["total"], 1);
  EXPECT_EQ(page("10086", "4", "1")["total"], 1);
  // Another doctor gets a total of 0, which shows that the orders are tied to the userid and not
  // shared.
  EXPECT_EQ(page("10088", "1", "1")["total"], 0);
  EXPECT_EQ(page("10086", "1", "-5")["data"].size(), 10u) << "an odd page reads as the first";
}

TEST(DemoClinicTest, ADecisionMovesTheOrderBetweenTheStates) {
  // One clinic serves the whole test, since it carries the orders from call to call: each step
  // below starts from the lists the previous decisions left, so the steps can't be reordered
  // freely.
  DemoClinic clinic;
  // The page size of 20 is larger than any list here, so the ids returned are the complete state
  // and their number can be checked as a count.
  const auto ids = [&](const char* state) {
    std::vector<std::string> found;
    const Value rows = clinic.orderListReply(
        {{"userid", "10086"}, {"state", state}, {"pagesize", "20"}, {"page", "1"}})["data"]["data"];
    for (const auto& row : rows) found.push_back(row["id"].get<std::string>());
    return found;
  };
  // The state sent with a decision is not always the list the order ends in. Sending 1 takes an
  // order from list 1 to list 2, sending 2 takes it off list 1, and sending 3 or 4 puts it in the
  // list of that number.
  const auto decide = [&](const char* id, const char* state) {
    return clinic.orderSubReply({{"command", "ordersub"}, {"userid", "10086"}, {"state", state}, {"order_id", id}});
  };
  EXPECT_EQ(decide("1001", "1")["code"], 0);
  // The newly accepted 1001 comes ahead of 1013 and 1014: a moved order is not appended at the end
  // of its new list.
  EXPECT_EQ(ids("2"), (std::vector<std::string>{"1001", "1013", "1014"}));
  // Accepting also sets is_confirm to 1. This request leaves out the page size and still gets its
  // rows.
  EXPECT_EQ(clinic.orderListReply({{"userid", "10086"}, {"state", "2"}, {"page", "1"}})["data"]["data"][0]["is_confirm"],
            1);
  EXPECT_EQ(decide("1002", "2")["code"], 0);
  EXPECT_EQ(ids("1").front(), "1003");
  // Twelve orders were waiting; 1001 and 1002 have left, so ten remain.
  EXPECT_EQ(ids("1").size(), 10u);
  // An order already accepted can be decided again: 1013 leaves list 2 and stands before 1015 in
  // list 3.
  EXPECT_EQ(decide("1013", "3")["code"], 0);
  EXPECT_EQ(ids("3"), (std::vector<std::string>{"1013", "1015"}));
  EXPECT_EQ(decide("1014", "4")["code"], 0);
  EXPECT_EQ(ids("4"), (std::vector<std::string>{"1014", "1016"}));
  // Refused: an order gone or unknown, an id that carries more, another state, another doctor's.
  for (const auto& [id, state] : std::vector<std::pair<const char*, const char*>>{
           {"1002", "1"}, {"9999", "1"}, {"1&state=3", "1"}, {"1003", "7"}, {"1003", ""}})
    EXPECT_EQ(decide(id, state)["code"], 1) << id << " " << state;
  // Order 1003 is still waiting and state 1 is a valid decision, so the only thing wrong here is
  // that the order belongs to 10086.
  EXPECT_EQ(clinic.orderSubReply({{"userid", "10088"}, {"state", "1"}, {"order_id", "1003"}})["code"], 1);
  // 1003 was named in several of the refused requests, so its place at the head of list 1 shows
  // that a refusal moves nothing.
  EXPECT_EQ(ids("1").front(), "1003");
}

TEST(DemoClinicTest, AnApplicationPutsTheAppointmentSlotsUnderReview) {
  testing_support::Sandbox sandbox;
  DemoClinic clinic;
  EXPECT_EQ(clinic.subscribeReply({{"command", "subscribe"}, {"userid", "10088"}})["code"], 0);
  // The application turns yuyue from 0 to 1, and the state reply shows it at once from the same
  // clinic.
  EXPECT_EQ(clinic.stateReply({{"userid", "10088"}})["data"]["yuyue"], 1);
  EXPECT_EQ(clinic.stateReply({{"userid", "10088"}})["data"]["family"], 2) << "the other services stay";
  EXPECT_EQ(clinic.subscribeReply({{"userid", "20001"}})["code"], 0);
  // Comparing all five fields proves that yuyue is the single one the application changed.
  EXPECT_EQ(clinic.stateReply({{"userid", "20001"}})["data"], Value({{"dati", 0}, {"yuyue", 1}, {"phone", 0},
                                                                    {"family", 5}, {"iszj", 0}}));
  // An application that names no doctor is refused, unlike the state request, which answers
  // without one.
  EXPECT_EQ(clinic.subscribeReply({})["code"], 1);
}

TEST(DemoClinicTest, ThePhoneDoctorOffersThreeFeesAndAnApplicationPutsItUnderReview) {
  testing_support::Sandbox sandbox;
  DemoClinic clinic;
  const Value fees = DemoClinic::phoneFeeReply()["data"];
  ASSERT_EQ(fees.size(), 3u);
  EXPECT_EQ(fees[1], Value({{"key", "2"}, {"time", "20"}, {"money", "50"}}));
  // The userid must stay the first pair, because the refusal loop below replaces the doctor by
  // position.
  const net::form::Pairs application{{"userid", "10088"}, {"phone", "13800000001"}, {"fee", "2"},
                                     {"phoneTime", "1_1_8_10_5"}, {"explanation", "说明"}};
  EXPECT_EQ(clinic.phoneSaveReply(application)["code"], 0);
  EXPECT_EQ(clinic.stateReply({{"userid", "10088"}})["data"]["phone"], 1);
  EXPECT_EQ(clinic.stateReply({{"userid", "10088"}})["data"]["yuyue"], 0) << "the other services stay";
  // Refused without the doctor, a telephone, a fee or a slot; nothing changes for another doctor.
  for (const char* missing : {"userid", "phone", "fee", "phoneTime"}) {
    SCOPED_TRACE(missing);
    net::form::Pairs partial;
    for (const auto& pair : application)
      if (pair.first != missing) partial.push_back(pair);
    // The incomplete applications go out for 20001, whose phone state is still 0, because 10088
    // already stands at 1 and could not show a wrongly stored one. When userid is the missing
    // field, the first pair is the phone, so it must be left alone.
    if (std::string(missing) != "userid") partial[0].second = "20001";
    EXPECT_EQ(clinic.phoneSaveReply(partial)["code"], 1);
  }
  // Checked once after the loop: had any refused application been stored for 20001, this would
  // read 1.
  EXPECT_EQ(clinic.stateReply({{"userid", "20001"}})["data"]["phone"], 0);
}

TEST(DemoClinicTest, TheFirstDoctorsPhoneOrdersComeByStateTenAPage) {
  // The lambda needs no clinic: the phone order list is a static reply, with nothing kept between
  // calls.
  const auto page = [](const char* pid, const char* state, const char* number) {
    return DemoClinic::phoneOrderListReply(
        {{"command", "orderlist"}, {"userid", pid}, {"state", state}, {"pagesize", "10"}, {"page", number}});
  };
  const Value first = page("10086", "1", "1");
  ASSERT_EQ(first["code"], 0);
  // The rows sit under "list" here, while the appointment orders above use a second "data".
  ASSERT_EQ(first["data"]["list"].size(), 10u);
  EXPECT_EQ(first["data"]["total"], 12);
  EXPECT_EQ(first["data"]["list"][0], Value({{"id", "2001"}, {"order_num", "DH20261202001"}, {"fee", "30元"},
                                             {"talk_time", "2026-12-21 08:30"}, {"realname", "张晓燕"},
                                             {"state_name", "待处理"}}));
  const Value second = page("10086", "1", "2")["data"]["list"];
  // Twelve orders at ten a page leave 2011 and 2012 for the second page, so index 1 is 2012.
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[1]["id"], "2012");
  // Each row gives a state, the ids expected in order and the state name that every order of that
  // state must carry.
  const struct {
    const char* state;
    std::vector<std::string> ids;
    const char* name;
  } others[] = {{"2", {"2013"}, "进行中"}, {"3", {"2014", "2015"}, "已完成"}, {"4", {"2016"}, "已取消"}};
  for (const auto& other : others) {
    SCOPED_TRACE(other.state);
    const Value data = page("10086", other.state, "1")["data"];
    EXPECT_EQ(data["total"], other.ids.size());
    std::vector<std::string> ids;
    for (const auto& row : data["list"]) {
      ids.push_back(row["id"].get<std::string>());
      EXPECT_EQ(row["state_name"], other.name);
    }
    EXPECT_EQ(ids, other.ids);
  }
  EXPECT_EQ(page("10088", "1", "1")["data"]["total"], 0);
  // A state outside the four gives an empty list, not an error.
  EXPECT_TRUE(page("10086", "5", "1")["data"]["list"].empty());
  EXPECT_EQ(page("10086", "1", "abc")["data"]["list"].size(), 10u) << "an odd page reads as the first";
}

// The order page is the page beside the replies named by its route (see DemoServer).
TEST(DemoClinicTest, ThePhoneOrderPageStandsBesideTheReplies) {
  testing_support::Sandbox sandbox;
  // The reply file is looked up from the folder, the route and the query; here the query's command
  // selects the order detail.
  const auto reply = net::DemoServer::replyFile(base::Bundle::main().resourcePath() / "demo",
                                                "club/phoneApp.interface.php", "command=orderdetail");
  ASSERT_TRUE(reply);
  // Only the extension is swapped, so the page must lie in the same folder as the reply and share
  // its base name. Renaming one without the other breaks this.
  const auto page = base::files::read(std::filesystem::path(*reply).replace_extension(".html"));
  ASSERT_TRUE(page);
  EXPECT_NE(page->find("电话医生订单详情"), std::string::npos);
}

TEST(DemoClinicTest, TheFirstDoctorsSettingsNameThreeHalfDays) {
  const Value list = DemoClinic::settingsReply({{"userid", "10086"}})["data"]["list"];
  EXPECT_EQ(list["plus_range"], "高血压、冠心病等心血管疾病");
  EXPECT_EQ(list["plusline"], "就诊当日凭短信到门诊分诊台领取");
  EXPECT_EQ(list["treatlimit"], "1");
  EXPECT_EQ(list["istrue"], "2");
  // The half days hold numbers, whereas treatlimit and istrue above are text, so the two kinds
  // can't be swapped without failing the match.
  EXPECT_EQ(list["time"], Value({{{"week", 1}, {"halfday", 1}, {"type", 1}},
                                 {{"week", 3}, {"halfday", 2}, {"type", 0}},
                                 {{"week", 5}, {"halfday", 3}, {"type", 5}}}));
  const Value other = DemoClinic::settingsReply({{"userid", "10088"}})["data"]["list"];
  // A doctor without settings still gets an object with its fields present and empty, so a reader
  // can take plus_range and time without first testing for them.
  EXPECT_TRUE(other.is_object());
  EXPECT_EQ(other["plus_range"], "");
  EXPECT_TRUE(other["time"].empty());
}

TEST(DemoClinicTest, NoticesAreKeptNewestFirstAndComeAPageAtATime) {
  DemoClinic clinic;
  const auto add = [&](const std::string& start, const std::string& end, const std::string& reason) {
    return clinic.addStopReply(
        {{"command", "addstop"}, {"userid", "10086"}, {"starttime", start}, {"endtime", end}, {"reason", reason}});
  };
  // The page size is fixed at 5, one less than the notices added below, so that the oldest has to
  // fall off the first page.
  const auto list = [&](const char* pid) {
    return clinic.stopListReply({{"userid", pid}, {"pagesize", "5"}, {"page", "1"}})["data"]["data"];
  };
  EXPECT_TRUE(list("10086").empty());
  // The day is pasted after a literal 0, so the loop works only for single digits. Start and end
  // are the same day, which is accepted as a valid span.
  for (int day = 1; day <= 6; ++day)
    EXPECT_EQ(add("2027-01-0" + std::to_string(day), "2027-01-0" + std::to_string(day), "事由" + std::to_string(day))["code"],
              0);
  const Value first = list("10086");
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[0], Value({{"startdate", "2027-01-06"}, {"enddate", "2027-01-06"}, {"reason", "事由6"},
                             {"state_name", "已发布"}}));
  // Six notices were added, so the first page runs from 6 down to 2, and the fifth row is number
  // 2.
  EXPECT_EQ(first[4]["reason"], "事由2");
  EXPECT_TRUE(list("10088").empty());
  // The three refusals are an empty start, an empty reason and an end before the start.
  EXPECT_EQ(add("", "2027-01-07", "开会")["code"], 1);
  EXPECT_EQ(add("2027-01-05", "2027-01-07", "")["code"], 1);
  EXPECT_EQ(add("2027-01-07", "2027-01-05", "开会")["code"], 1);
  EXPECT_EQ(add("2027-01-05", "2027-01-05", std::string(10000, 'a'))["code"], 0);
  // The long reason comes back uncut. Its notice starts on 2027-01-05, earlier than the 2027-01-06
  // one, yet stands first: newest means last added, not latest by date.
  EXPECT_EQ(list("10086")[0]["reason"].get<std::string>().size(), 10000u);
}

TEST(DemoClinicTest, TheFirstDoctorsFamilyOrdersComeByType) {
  // The code and is_more are checked on every call, so the cases below look only at the rows. The
  // return type is deduced as a value, so the list is copied out before the local reply goes away.
  const auto orders = [](const char* pid, const char* type, const char* page = "1") {
    const Value reply = DemoClinic::familyOrdersReply(
        {{"a", "service_list"}, {"id", pid}, {"pagesize", "10"}, {"page", page}, {"type", type}});
    EXPECT_EQ(reply["code"], 0);
    EXPECT_EQ(reply["is_more"], 0);
    return reply["list"];
  };
  const Value inService = orders("10086", "1");
  ASSERT_EQ(inService.size(), 3u);
  EXPECT_EQ(inService[0], Value({{"amount", "30"}, {"docname", "张晓燕"}, {"photo", ""}, {"category", 1},
                                 {"ordertime", "2024-12-08 10:15"}}));
  EXPECT_EQ(inService[1]["category"], 2);
  EXPECT_EQ(inService[2]["category"], 3);
  // Type -1 selects the other group, with categories 4 and 7; the orders of type 1 have categories
  // 1 to 3.
  const Value served = orders("10086", "-1");
  ASSERT_EQ(served.size(), 2u);
  EXPECT_EQ(served[0]["category"], 4);
  EXPECT_EQ(served[1]["category"], 7);
  EXPECT_TRUE(orders("10086", "1", "2").empty());
  // An empty type matches no orders; it does not mean all of them.
  EXPECT_TRUE(orders("10086", "").empty());
  EXPECT_TRUE(orders("10088", "1").empty());
}

TEST(DemoClinicTest, TheFirstDoctorsEvaluationsAreDatedFromTheRequest) {
  // The time is passed in rather than read from the clock, so the dates in the reply can be
  // computed exactly.
  constexpr double kNow = 1741915800.0;
  const Value reply = DemoClinic::familyCommentsReply({{"a", "doctor_comment"}, {"id", "10086"}, {"page", "1"}}, kNow);
  ASSERT_EQ(reply["code"], 0);
  EXPECT_EQ(reply["totalscore"], "4.5");
  EXPECT_EQ(reply["rank"], "85");
  EXPECT_EQ(reply["is_more"], 0);
  const Value& rows = reply["list"];
  ASSERT_EQ(rows.size(), 3u);
  // The same moment as kNow, held as a whole number, because std::to_string on a double would add
  // decimals. The two must be changed together.
  const long long now = 1741915800;
  // The ages are 30 minutes, 5 hours and 3 days in seconds. The first row is therefore dated
  // 1741915800 - 1800 = 1741914000, and the rows run from newest to oldest.
  const long long ages[] = {30 * 60, 5 * 3600, 3 * 86400};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]["g_date"], std::to_string(now - ages[i]));
    EXPECT_FALSE(rows[i]["g_uname"].get<std::string>().empty());
    EXPECT_FALSE(rows[i]["g_cons"].get<std::string>().empty());
  }
  EXPECT_EQ(rows[1]["g_stat"], "4.5");
  EXPECT_TRUE(
      DemoClinic::familyCommentsReply({{"id", "10086"}, {"page", "2"}}, kNow)["list"].empty());
  // A doctor without evaluations gets an empty list and a score of "0", as text like the first
  // doctor's "4.5".
  const Value stranger = DemoClinic::familyCommentsReply({{"id", "10088"}, {"page", "1"}}, kNow);
  EXPECT_TRUE(stranger["list"].empty());
  EXPECT_EQ(stranger["totalscore"], "0");
}

TEST(DemoClinicTest, TheDiscountDetailsAnswerTheOfferAsItStands) {
  DemoClinic clinic;
  const Value first = clinic.familyDiscountReply({{"func", "get_discount"}, {"uid", "10086"}});
  ASSERT_EQ(first["code"], 0);
  EXPECT_EQ(first["data"],
            Value({{"maxnum", "20"}, {"price", "8"}, {"timebegin", "2027-01-01"}, {"timeend", "2027-03-31"}}));
  // This refusal is also the starting point for the offer below, which turns the same request into
  // an answer.
  EXPECT_EQ(clinic.familyDiscountReply({{"uid", "10088"}})["code"], 1) << "no offer yet";
  EXPECT_EQ(clinic.familyDiscountReply({})["code"], 1);
  ASSERT_EQ(clinic
                .familyOfferReply({{"uid", "10088"},
                                   {"discount", "0"},
                                   {"maxnum", "5"},
                                   {"timebegin", "2027-02-01"},
                                   {"timeend", "2027-02-28"}})["code"],
            0);
  // The value sent as discount comes back as price, and a discount of 0 is a real value that is
  // kept, not read as a missing one.
  EXPECT_EQ(clinic.familyDiscountReply({{"uid", "10088"}})["data"],
            Value({{"maxnum", "5"}, {"price", "0"}, {"timebegin", "2027-02-01"}, {"timeend", "2027-02-28"}}));
}

// A field that holds a number, a day or a choice takes nothing else: an offer's places given
// text (or a number of 5,000 digits), an offer no row of the form makes, a day in words, a phone
// of letters, a fee not offered: each refused as a wrong value, and nothing of it kept.
TEST(DemoClinicTest, AFieldOfNumbersGivenAnythingElseIsRefusedAndNotKept) {
  DemoClinic clinic;
  // A complete offer from which each case below spoils one field. It is sent unchanged at the end
  // of the test, which shows that the refusals came from the spoiled field.
  const net::form::Pairs offer = {{"uid", "10088"},          {"discount", "8"},          {"maxnum", "5"},
                                  {"timebegin", "2027-02-01"}, {"timeend", "2027-02-28"}, {"category", "4"}};
  const std::pair<std::string, std::string> wrongOffers[] = {
      {"maxnum", std::string(5000, '7')}, {"maxnum", "五个"},       {"maxnum", "-3"},
      {"discount", "10"},                 {"discount", "八折"},     {"category", "3"},
      {"timebegin", "明天"},              {"timeend", "2027-02-28; DROP"}};
  for (const auto& [field, value] : wrongOffers) {
    net::form::Pairs sent = offer;
    // The binding is by reference, so the value is replaced in this round's copy, and the next
    // round starts again from the intact offer.
    for (auto& [key, kept] : sent)
      if (key == field) kept = value;
    const Value refused = clinic.familyOfferReply(sent);
    // The value is cut to 20 characters in the message, so the 5,000 digit case does not flood the
    // output.
    EXPECT_EQ(refused["code"], 1) << field << " " << value.substr(0, 20);
    EXPECT_EQ(refused["msg"], "参数错误") << field;
    // 10088 has no offer beforehand, so this request would succeed if anything of the refused one
    // had been stored.
    EXPECT_EQ(clinic.familyDiscountReply({{"uid", "10088"}})["code"], 1) << field << ": no offer kept";
  }
  const std::pair<std::string, std::string> wrongApplications[] = {
      {"phone", "电话"}, {"phone", std::string(5000, '1')}, {"phone1", "abc"}, {"fee", "9"}, {"fee", "一"}};
  for (const auto& [field, value] : wrongApplications) {
    net::form::Pairs sent = {{"userid", "20001"}, {"phone", "010-1234567"}, {"fee", "1"}, {"phoneTime", "1,8,10,2"}};
    bool replaced = false;
    for (auto& [key, kept] : sent)
      if (key == field) kept = value, replaced = true;
    // The base application has no phone1, so that field is appended instead of replaced.
    if (!replaced) sent.emplace_back(field, value);
    EXPECT_EQ(clinic.phoneSaveReply(sent)["code"], 1) << field << " " << value.substr(0, 20);
    EXPECT_EQ(clinic.stateReply({{"userid", "20001"}})["data"]["phone"], 0) << field << ": nothing applied for";
  }
  EXPECT_EQ(clinic.familyOfferReply(offer)["code"], 0) << "the well-formed offer";
}

TEST(DemoClinicTest, ThePhoneDoctorSettingsAreTheFirstDoctorsOrWhatAnApplicationStored) {
  DemoClinic clinic;
  const Value first = clinic.phoneSettingsReply({{"command", "phonedoc"}, {"userid", "10086"}});
  ASSERT_EQ(first["code"], 0);
  const Value& list = first["data"]["list"];
  EXPECT_EQ(list["phone"], "010-65288866");
  EXPECT_EQ(list["phone1"], "13800000000");
  EXPECT_FALSE(list["explanation"].get<std::string>().empty());
  // Value::array spells out that the price is a list, even though it has a single entry.
  EXPECT_EQ(list["price"], Value::array({Value{{"time", "20"}}}));
  EXPECT_EQ(list["times"]["week1"],
            Value({{{"start_time", "8"}, {"end_time", "10"}, {"num", "5"}},
                   {{"start_time", "14"}, {"end_time", "16"}, {"num", "3"}}}));
  EXPECT_EQ(list["times"]["week4"].size(), 1u);
  // Days without slots are present as empty lists, so all seven keys can be read for any day of
  // the week.
  for (const char* day : {"week2", "week3", "week5", "week6", "week7"}) EXPECT_TRUE(list["times"][day].empty()) << day;

  EXPECT_EQ(clinic.phoneSettingsReply({{"userid", "10088"}})["code"], 1) << "never applied";
  // Commas separate the slots of phoneTime and underscores the parts of a slot. The list mixes two
  // that can be read with three that can't, and the application as a whole is still accepted.
  ASSERT_EQ(clinic
                .phoneSaveReply({{"userid", "10088"},
                                 {"phone", "13800000001"},
                                 {"phone1", "13800000002"},
                                 {"fee", "3"},
                                 {"phoneTime", "1_1_8_10_5,3_4_19_21_2,9_1_1_2_3,x,4_2"},
                                 {"explanation", "说明"}})["code"],
            0);
  const Value stored = clinic.phoneSettingsReply({{"userid", "10088"}})["data"]["list"];
  EXPECT_EQ(stored["phone"], "13800000001");
  EXPECT_EQ(stored["phone1"], "13800000002");
  // A number that was not sent reads back as empty text, not as a missing field.
  EXPECT_EQ(stored["phone2"], "");
  EXPECT_EQ(stored["explanation"], "说明");
  // The fee chosen is stored as its talk time: fee 3 gives 30 here.
  EXPECT_EQ(stored["price"], Value::array({Value{{"time", "30"}}}));
  // From 1_1_8_10_5 the first part gives the day, week1, and the last three give start 8, end 10
  // and num 5.
  EXPECT_EQ(stored["times"]["week1"], Value::array({Value{{"start_time", "8"}, {"end_time", "10"}, {"num", "5"}}}));
  EXPECT_EQ(stored["times"]["week3"], Value::array({Value{{"start_time", "19"}, {"end_time", "21"}, {"num", "2"}}}));
  // Left out are 9_1_1_2_3, whose day is beyond 7, and x and 4_2, which have too few parts. The
  // count of seven shows that day 9 added no key of its own.
  EXPECT_EQ(stored["times"].size(), 7u) << "slots that do not read as one are left out";
  EXPECT_TRUE(stored["times"]["week4"].empty());
}

}  // namespace
