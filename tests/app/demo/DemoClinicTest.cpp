// The demo's clinic: each demo doctor's service state, the banners with the demo server's
// own addresses, and the appointment-slot orders by state and page.

#include <gtest/gtest.h>

#include <string>

#include "DemoFixture.h"
#include "base/Paths.h"
#include "demo/DemoClinic.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

TEST(DemoClinicTest, EachDemoDoctorHasTheClinicStateTheDemoPromises) {
  testing_support::Sandbox sandbox;
  DemoClinic clinic;
  const struct {
    const char* pid;
    Value data;
  } cases[] = {
      {"10086", {{"dati", 1}, {"yuyue", 2}, {"phone", 2}, {"family", 1}, {"iszj", 0}}},
      {"10088", {{"dati", 0}, {"yuyue", 0}, {"phone", 0}, {"family", 2}, {"iszj", 0}}},
      {"20001", {{"dati", 0}, {"yuyue", 0}, {"phone", 0}, {"family", 5}, {"iszj", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pid);
    const Value reply = clinic.stateReply({{"command", "zhensuo"}, {"userid", c.pid}});
    EXPECT_EQ(reply["code"], 0);
    EXPECT_EQ(reply["data"], c.data);
  }
  EXPECT_EQ(clinic.stateReply({})["data"]["family"], 5);
}

TEST(DemoClinicTest, TheBannersPointAtTheRunningServer) {
  testing_support::Sandbox sandbox;
  const Value reply = DemoClinic::bannerReply(base::Bundle::main().resourcePath() / "demo", demo_test::kRoot);
  ASSERT_EQ(reply["code"], 0);
  const Value& rows = reply["data"];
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
    EXPECT_EQ(picture.rfind(demo_test::at("static/"), 0), 0u) << picture;
  }
  EXPECT_EQ(rows[0]["title"], "医生节特别活动");
  EXPECT_EQ(rows[0]["url"].get<std::string>().rfind(demo_test::at("static/doctors-day.html?"), 0), 0u);
}

TEST(DemoClinicTest, TheOrderMenuNamesTheFourStates) {
  const Value reply = DemoClinic::orderMenuReply();
  ASSERT_EQ(reply["code"], 0);
  EXPECT_EQ(reply["data"], Value({{{"name", "待确认"}, {"state", "1"}},
                                  {{"name", "已接受"}, {"state", "2"}},
                                  {{"name", "已就诊"}, {"state", "3"}},
                                  {{"name", "已爽约"}, {"state", "4"}}}));
}

TEST(DemoClinicTest, TheFirstDoctorsOrdersComeByStateTenAPage) {
  DemoClinic clinic;
  const auto page = [&](const char* pid, const char* state, const char* number) {
    return clinic.orderListReply(
        {{"command", "orderlist"}, {"userid", pid}, {"state", state}, {"pagesize", "10"}, {"page", number}})["data"];
  };
  const Value first = page("10086", "1", "1");
  ASSERT_EQ(first["data"].size(), 10u);
  EXPECT_EQ(first["total"], 12);
  EXPECT_EQ(first["data"][0], Value({{"id", "1001"}, {"name", "张晓燕"}, {"sex", "女"}, {"age", "45"},
                                     {"date", "2026-12-21"}, {"week", "星期一"}, {"halfday", "上午"},
                                     {"is_confirm", 0}}));
  const Value second = page("10086", "1", "2");
  ASSERT_EQ(second["data"].size(), 2u);
  EXPECT_EQ(second["data"][1]["id"], "1012");
  EXPECT_TRUE(page("10086", "1", "3")["data"].empty());

  const Value accepted = page("10086", "2", "1");
  ASSERT_EQ(accepted["data"].size(), 2u);
  EXPECT_EQ(accepted["data"][0]["name"], "王丽");
  EXPECT_EQ(accepted["data"][0]["is_confirm"], 1);
  EXPECT_EQ(accepted["data"][1]["name"], "赵强");
  EXPECT_EQ(accepted["data"][1]["is_confirm"], 0);
  EXPECT_EQ(page("10086", "3", "1")["total"], 1);
  EXPECT_EQ(page("10086", "4", "1")["total"], 1);
  EXPECT_EQ(page("10088", "1", "1")["total"], 0);
  EXPECT_EQ(page("10086", "1", "-5")["data"].size(), 10u) << "an odd page reads as the first";
}

}  // namespace
