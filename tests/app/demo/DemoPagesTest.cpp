// The pages the application opens under the API base address are served by the demo, each a
// page of its own words under its title.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/RunLoop.h"
#include "net/DemoServer.h"
#include "net/HttpClient.h"
#include "support/HangGuard.h"
#include "support/Sandbox.h"

namespace {

TEST(DemoPagesTest, EveryPageTheApplicationOpensOnTheApiBaseIsServed) {
  testing_support::Sandbox sandbox;
  auto demo = net::DemoServer::create();
  ASSERT_TRUE(demo->start());
  const struct {
    const char* page;   // as the application names it, under the API base
    const char* title;  // what its screen is called, which the page names too
    const char* words;  // a line of its own
  } pages[] = {
      {"club/register.html", "服务条款", "注册即表示您同意以下条款"},  // 注册's 服务条款
      {"club/introduce.html", "产品介绍", "为医生打造的移动工作台"},  // 关于 → 产品介绍
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.page);
    auto fetched = std::make_shared<std::optional<net::Response>>();
    net::Request request;
    request.url = demo->baseURL() + page.page;
    net::HttpClient::Callbacks callbacks;
    callbacks.completion = [fetched](const net::Response& response, const std::optional<net::Error>&) {
      *fetched = response;
    };
    net::HttpClient::shared().start(std::move(request), std::move(callbacks));
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return fetched->has_value(); }, testing_support::hangGuard()));
    const net::Response& response = **fetched;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.contentType(), "text/html");
    EXPECT_NE(response.body.find(std::string("<title>") + page.title + "</title>"), std::string::npos) << response.body;
    EXPECT_NE(response.body.find(page.words), std::string::npos) << response.body;
  }
  demo->stop();
}

}  // namespace
