#include "net/DemoServer.h"

#include <httplib.h>

#include <algorithm>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "net/ApiRoute.h"
#include "net/FormEncoding.h"
#include "net/LoopbackServer.h"

namespace net {

namespace {

constexpr const char* kDefaultReply = "default";

bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// A selector is "name=value" pairs joined by "&", each part a plain name.
bool isPlainSelector(std::string_view selector) {
  while (!selector.empty()) {
    auto amp = selector.find('&');
    std::string_view pair = selector.substr(0, amp);
    auto eq = pair.find('=');
    if (eq == std::string_view::npos || !isPlainName(pair.substr(0, eq)) || !isPlainName(pair.substr(eq + 1)))
      return false;
    selector = amp == std::string_view::npos ? std::string_view{} : selector.substr(amp + 1);
  }
  return true;
}

}  // namespace

std::shared_ptr<DemoServer> DemoServer::create(std::filesystem::path folder) {
  if (folder.empty()) folder = base::Bundle::main().resourcePath() / "demo";
  return std::shared_ptr<DemoServer>(new DemoServer(std::move(folder)));
}

DemoServer::DemoServer(std::filesystem::path folder)
    : folder_(std::move(folder)), server_(std::make_unique<LoopbackServer>()) {
  auto answer = [this](const httplib::Request& req, httplib::Response& res) {
    form::Pairs query;
    if (auto mark = req.target.find('?'); mark != std::string::npos)
      query = form::decode(std::string_view(req.target).substr(mark + 1));
    form::Pairs fields;
    if (req.is_multipart_form_data()) {
      for (const auto& [name, part] : req.files)
        if (part.filename.empty()) fields.emplace_back(name, part.content);
    } else {
      fields = form::decode(req.body);
    }
    auto route = ApiRoute::of(req.path, query, fields);
    if (auto handler = handlerFor(route.key())) {
      form::Pairs parameters = query;
      parameters.insert(parameters.end(), fields.begin(), fields.end());
      res.set_content((*handler)(parameters).dump(), "application/json; charset=utf-8");
      return;
    }
    std::optional<std::string> body;
    if (auto file = replyFile(folder_, route.path, route.selector)) body = base::files::read(*file);
    if (!body && !route.selector.empty()) {
      if (auto file = replyFile(folder_, route.path, "")) body = base::files::read(*file);
    }
    if (!body) {
      base::logInfo() << "demo server: no reply for " << route.key();
      res.status = 404;
      res.set_content("no demo reply for " + route.key() + "\n", "text/plain");
      return;
    }
    res.set_content(*body, "application/json; charset=utf-8");
  };
  server_->server().Get(R"(/.*)", answer);
  server_->server().Post(R"(/.*)", answer);
}

DemoServer::~DemoServer() { stop(); }

void DemoServer::answer(const std::string& route, Handler handler) {
  std::lock_guard lock(handlersMutex_);
  handlers_[route] = std::move(handler);
}

std::optional<DemoServer::Handler> DemoServer::handlerFor(const std::string& route) const {
  std::lock_guard lock(handlersMutex_);
  auto found = handlers_.find(route);
  if (found == handlers_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::filesystem::path> DemoServer::replyFile(const std::filesystem::path& folder,
                                                           const std::string& path, const std::string& selector) {
  if (!isPlainSelector(selector)) return std::nullopt;
  std::filesystem::path file = folder;
  std::string_view rest = path;
  while (!rest.empty()) {
    auto slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    if (!isPlainName(segment)) return std::nullopt;
    file /= std::string(segment);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  if (file == folder) return std::nullopt;
  return file / ((selector.empty() ? std::string(kDefaultReply) : selector) + ".json");
}

bool DemoServer::start() { return server_->start(); }

void DemoServer::stop() { server_->stop(); }

bool DemoServer::isRunning() const { return server_->isRunning(); }

int DemoServer::port() const { return server_->port(); }

std::string DemoServer::rootURL() const { return server_->rootURL(); }

std::string DemoServer::baseURL() const { return rootURL() + std::string(ApiRoute::kApiBasePath.substr(1)); }

}  // namespace net
