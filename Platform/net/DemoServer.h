#pragma once
// The API server the app talks to when no API base is given: a loopback server that
// answers each request with the JSON file under Resources/demo/ named by its route
// (see Resources/demo/README.md), read afresh for every request, or with the page of the
// same name ending in ".html" where the route names one (a page the server makes). A GET of a page,
// a picture or a document (.html, .htm, .jpg, .jpeg, .png, .pdf) is answered with that file of
// the folder instead, or of a folder served under a prefix of its own, with its content type.
// A route may also answer with a file. Files are served with byte ranges: "Range: bytes=N-"
// (or N-M) gets 206 with Content-Range, a start at or past the end 416 "bytes */SIZE".

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace net {

class LoopbackServer;

class DemoServer {
 public:
  // The longest form body taken (the fields of a plain POST; a multipart one's parts are not
  // counted); a longer one is answered with 413. What a PHP service takes by default
  // (post_max_size, 8M: 8 MiB): a form that carries a doctor's whole address book goes in one.
  static constexpr std::size_t kLongestForm = 8 * 1024 * 1024;

  // Replies come from `folder`; by default the bundle's "demo" folder.
  static std::shared_ptr<DemoServer> create(std::filesystem::path folder = {});
  ~DemoServer();

  // Listens on 127.0.0.1: on `port` when one is given and free (the port of an earlier run),
  // else on a free port; false when it cannot. A stopped server stays stopped.
  bool start(int port = 0);
  void stop();
  bool isRunning() const;
  int port() const;
  // "http://127.0.0.1:PORT/app/1.1/": the API base address to hand to the app's settings.
  std::string baseURL() const;
  // "http://127.0.0.1:PORT/": the same server as any other host of the app.
  std::string rootURL() const;
  const std::filesystem::path& folder() const { return folder_; }

  // Answers one route with a function instead of a file: for replies that depend on
  // what the request carries. It gets the query's pairs, then the form's, and runs on the
  // server's own thread, so it must touch nothing of the main run loop.
  using Handler = std::function<base::Value(const form::Pairs& parameters)>;
  // `route` is a key as net::ApiRoute writes it ("club/doctorApp.interface.php?command=login").
  void answer(const std::string& route, Handler handler);
  // A file part of a multipart request.
  struct Upload {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string bytes;
  };
  // As answer(), for a route that takes files: the handler gets the file parts too.
  using UploadHandler = std::function<base::Value(const form::Pairs& parameters, const std::vector<Upload>& files)>;
  void answerUploads(const std::string& route, UploadHandler handler);
  // As answer(), for a route answered with a file (served with byte ranges): the handler
  // names the file, or nothing for a 404.
  using FileHandler = std::function<std::optional<std::filesystem::path>(const form::Pairs& parameters)>;
  void answerFile(const std::string& route, FileHandler handler);
  // Answers `route` (a key as for answer()) with a server failure, status 500 and no reply,
  // whatever its file or function: for trying how the app meets a server that fails.
  void failRoute(const std::string& route);
  // Answers `route` only `seconds` after its request came (a stop ends the wait; at most
  // LoopbackServer::kLongestPause, and a negative or NaN delay is none): a slow server, to
  // watch what the app shows while an answer or a download is on its way.
  void delayRoute(const std::string& route, double seconds);

  // Bends the text of each JSON reply on its way out, as a broken server or something on the
  // path would, to try the application on what it gets then; runs on the server's threads.
  // Replies go as they are made again once it is empty.
  using ReplyBender = std::function<void(const std::string& route, std::string& body)>;
  void bendReplies(ReplyBender bender);
  // How a document (a PDF) is sent: as asked; its bytes cut off halfway (or where a document
  // saved in revisions ends its first), the connection closed; the same bytes, then nothing
  // more while the connection stays open until the server stops (a download stalled on its way);
  // a request for a byte range of it (a download's resume) answered 304 Not Modified; or such a
  // request answered 206 for the range whose bytes stop halfway through it.
  enum class DocumentAnswer { AsAsked, CutShort, Stalls, NotModified, ShortRange };
  void answerDocuments(DocumentAnswer answer);
  // The replies and documents sent otherwise than made since the server started.
  std::uint64_t bentReplies() const;

  // Pages and pictures under the path `prefix` ("demo/uploads") come from `folder`
  // rather than from the demo folder.
  void serveFolder(const std::string& prefix, std::filesystem::path folder);
  // The content type of a file served by name, or nothing for a kind that is not served.
  static std::optional<std::string> contentTypeOf(const std::filesystem::path& file);

  // The reply file for a route's path and selector ("default" for an empty selector),
  // or nothing when a part of the route is not a plain name, so that no request can
  // reach outside the folder.
  static std::optional<std::filesystem::path> replyFile(const std::filesystem::path& folder, const std::string& path,
                                                        const std::string& selector);

 private:
  explicit DemoServer(std::filesystem::path folder);

  std::optional<UploadHandler> handlerFor(const std::string& route) const;
  std::optional<FileHandler> fileHandlerFor(const std::string& route) const;
  bool isFailing(const std::string& route) const;
  double delayOf(const std::string& route) const;
  // The file a GET of `path` ("photos/photo1.jpg") names, when it names a page or a picture.
  std::optional<std::filesystem::path> staticFile(const std::string& path) const;
  // Sends a JSON reply, bent when a bender is set.
  void sendReply(const std::string& route, std::string body, httplib::Response& res);
  // Sends a file, a document as answerDocuments() says.
  void sendFile(const httplib::Request& req, httplib::Response& res, const std::filesystem::path& file,
                const std::string& type);

  std::filesystem::path folder_;
  mutable std::mutex handlersMutex_;
  std::map<std::string, UploadHandler> handlers_;
  std::map<std::string, FileHandler> fileHandlers_;
  std::set<std::string> failingRoutes_;
  std::map<std::string, double> delayedRoutes_;
  std::map<std::string, std::filesystem::path> servedFolders_;
  ReplyBender bender_;
  DocumentAnswer documentAnswer_ = DocumentAnswer::AsAsked;
  std::atomic<std::uint64_t> bent_{0};
  std::unique_ptr<LoopbackServer> server_;
};

}  // namespace net
