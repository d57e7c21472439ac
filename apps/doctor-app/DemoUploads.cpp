/*
 * Answers picture uploads with made-up addresses and looks at nothing but the request's count.
 * Both routes share one reply, bound to the server's root address at install.
 */
#include "DemoUploads.h"

#include <atomic>
#include <charconv>

#include "net/DemoServer.h"

namespace {

std::string parameter(const net::form::Pairs& parameters, const std::string& name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}

}  // namespace

base::Value DemoUploads::reply(const net::form::Pairs& parameters, const std::string& root) {
  const std::string text = parameter(parameters, "count");
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // Accepts a whole number from 1 to 9: "3" passes, while "", "3x", "0" and "10" are refused.
  if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > kMaximumCount)
    return {{"code", 1}, {"msg", "上传失败"}};
  // Every upload gets addresses of its own, as the picture host gives them.
  static std::atomic<int> uploaded{0};
  base::Value data = base::Value::array();
  // The counter runs on between requests: two pictures get picture1 and picture2, and the next
  // upload starts at picture3.
  for (int i = 0; i < count; ++i)
    data.push_back({{"url", root + "demo/uploads/picture" + std::to_string(++uploaded) + ".jpg"}});
  return {{"code", 0}, {"msg", "上传成功"}, {"data", data}};
}

void DemoUploads::install(net::DemoServer& server) {
  const std::string root = server.rootURL();
  for (const char* route : {kPictureRoute, kClubRoute})
    server.answer(route, [root](const net::form::Pairs& parameters) { return reply(parameters, root); });
}
