#pragma once
// The API server the app talks to when no API base is given: a loopback server that
// answers each request with the JSON file under Resources/demo/ named by its route
// (see Resources/demo/README.md), read afresh for every request.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace net {

class LoopbackServer;

class DemoServer {
 public:
  // Replies come from `folder`; by default the bundle's "demo" folder.
  static std::shared_ptr<DemoServer> create(std::filesystem::path folder = {});
  ~DemoServer();

  // Listens on a free port of 127.0.0.1; false when it cannot. A stopped server stays stopped.
  bool start();
  void stop();
  bool isRunning() const;
  int port() const;
  // "http://127.0.0.1:PORT/app/1.1/": the API base address to hand to the app's settings.
  std::string baseURL() const;
  // "http://127.0.0.1:PORT/": the same server as any other host of the app.
  std::string rootURL() const;
  const std::filesystem::path& folder() const { return folder_; }

  // The reply file for a route's path and selector ("default" for an empty selector),
  // or nothing when a part of the route is not a plain name, so that no request can
  // reach outside the folder.
  static std::optional<std::filesystem::path> replyFile(const std::filesystem::path& folder, const std::string& path,
                                                        const std::string& selector);

 private:
  explicit DemoServer(std::filesystem::path folder);

  std::filesystem::path folder_;
  std::unique_ptr<LoopbackServer> server_;
};

}  // namespace net
