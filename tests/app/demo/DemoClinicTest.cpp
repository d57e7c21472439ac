// The demo's clinic: each demo doctor's service state and the banners with the demo
// server's own addresses.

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

}  // namespace
