/*
 * Sends GET and POST requests through one shared session and uploads pictures as multipart forms.
 * An upload is checked on the caller's thread, encoded on a serial queue and handed back on the
 * main queue, where it is signed and sent through a manager of its own. GET and POST set the cache
 * policy on the session's one serializer before each request and clean successful replies before
 * the caller sees them. The count of uploads being encoded is a plain variable without a lock, so
 * uploads have to be started on the main thread, where the count is also lowered.
 */
#include "Tool/ApiSessionManager.h"

#include <algorithm>

#include "Tool/ApiPaths.h"
#include "Tool/ApiSession.h"
#include "Tool/ApiSign.h"
#include "Tool/CommonTool.h"
#include "Tool/JpegEncoding.h"
#include "Tool/StateChangingRequests.h"
#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/Reachability.h"
#include "base/SandboxScoped.h"
#include "base/Settings.h"
#include "net/HttpClient.h"
#include "net/OperationManager.h"
#include "net/RawDataReplyParser.h"
#include "net/SessionManager.h"
#include "net/UrlCache.h"
#include "ui/Application.h"
#include "ui/Image.h"

namespace {

// Paths the phone never answered from its cache, whatever the request.
constexpr std::string_view kNeverStoredPaths[] = {ApiPaths::kJobCollections, ApiPaths::kHandbook};

constexpr double kClubJpegQuality = 0.3;
constexpr double kPictureJpegQuality = 0.0;

// What sets one kind of upload apart from another; the rest of the form is built alike for all of
// them in post().
struct Upload {
  std::string url;
  std::string command;
  double quality = 0;
  // The i-th part (from 1) is named, and file-named, "Filedata" i and this suffix.
  const char* partSuffix = "";
};

// Encoding up to nine pictures takes longer than a frame: it runs here, one upload after
// another, and only the finished parts go back to the main queue.
base::SerialQueue& encodingQueue() {
  static base::SerialQueue queue("api.upload-encoding");
  return queue;
}

void post(const Upload& how, std::size_t count, std::vector<net::FilePart> parts,
          std::function<void(const base::Value&)> answer) {
  // Read once, so that `userid` and the pid inside `sign` are the same value even if the reader's
  // answer changes meanwhile.
  const std::string pid = ApiSession::pid();
  base::Value parameters = base::Value::object();
  parameters["command"] = how.command;
  parameters["userid"] = pid;
  parameters["sign"] = ApiSign::user(pid);
  parameters["count"] = std::to_string(count);

  // The raw parser hands over the body as it came, so a body that is no JSON still arrives in the
  // success block and is judged there.
  auto manager = net::OperationManager::create();
  manager->setReplyParser(std::make_shared<net::RawDataReplyParser>());
  manager->POST(
      how.url, parameters, std::move(parts),
      [answer](const std::shared_ptr<net::HttpTask>&, const base::Value& bytes) {
        // A reply that is no string is parsed as empty text; whatever does not parse ends as null,
        // just as a failed request does.
        auto reply = base::parseJson(bytes.is_string() ? bytes.get_ref<const std::string&>() : std::string());
        answer(reply.is_discarded() ? base::Value() : reply);
      },
      [answer](const std::shared_ptr<net::HttpTask>&, const net::Error&) { answer(nullptr); });
}

std::size_t encodingUploads = 0;

void upload(const Upload& how, const ApiSessionManager::Images& images, ApiSessionManager::CallBack callBack) {
  // Lets the later steps call `answer` without asking each time whether the caller gave a
  // callback.
  std::function<void(const base::Value&)> answer = [callBack = std::move(callBack)](const base::Value& reply) {
    if (callBack) callBack(reply);
  };
  // `session` is taken here, when the upload is asked for, and not when the lambda runs; the
  // comparison inside depends on that.
  ApiSessionManager::encodePictures(
      images, how.quality, how.partSuffix,
      [how, count = images.size(), answer = std::move(answer),
       session = net::HttpClient::shared().session()](std::optional<ApiSessionManager::Parts> parts) mutable {
        // An upload asked for under a session that has ended meanwhile belongs to that session:
        // its pictures are not sent, and nobody hears of it.
        if (session != net::HttpClient::shared().session()) return;
        // Nothing arrives when a picture was empty or could not be encoded: the caller gets null
        // and no request is made.
        if (!parts) return answer(nullptr);
        post(how, count, std::move(*parts), std::move(answer));
      });
}

// The reply with its nulls cleaned out at every depth; an empty body is the empty object.
base::Value cleaned(const base::Value& reply) {
  if (reply.is_null()) return CommonTool::nullDic(reply);
  return CommonTool::changeType(reply);
}

// Wraps a success block so that it receives the cleaned reply. An empty block may be passed; the
// check is made when the reply arrives.
ApiSessionManager::Success cleaning(ApiSessionManager::Success success) {
  return [success = std::move(success)](const std::shared_ptr<net::HttpTask>& task, const base::Value& reply) {
    if (success) success(task, cleaned(reply));
  };
}

}  // namespace

std::size_t ApiSessionManager::uploadsBeingEncoded() { return encodingUploads; }

void ApiSessionManager::encodePictures(const Images& images, double quality, std::string suffix,
                                       std::function<void(std::optional<Parts> parts)> ready) {
  // All pictures are checked before any work is queued. An empty list passes this check and goes
  // on to the queue.
  for (const auto& image : images) {
    if (!image || image->isEmpty()) {
      // A hole in the list would shift every later picture against its part number.
      base::logWarning() << "picture upload: an empty picture in the list, nothing sent";
      // Runs inside this call, before encodePictures returns, and leaves the count untouched. It
      // is therefore on the main queue only if the caller is.
      ready(std::nullopt);
      return;
    }
  }
  // The console and the tests wait for the encoding as they do for the request after it.
  auto activity = ui::Application::shared().beginActivity();
  // Raised before the work is queued, so an upload still waiting behind another one is counted
  // too.
  ++encodingUploads;
  // The list is copied with its shared pointers, which keeps the pictures alive until they are
  // encoded even if the caller lets go of them.
  encodingQueue().async([images, quality, suffix = std::move(suffix), ready = std::move(ready), activity]() mutable {
    std::vector<std::string> jpegs = JpegEncoding::encode(images, quality);
    Parts parts;
    bool whole = true;
    for (auto& jpeg : jpegs) {
      // An empty JPEG stands for a picture that could not be encoded. One is enough to give up the
      // whole upload, since leaving it out would renumber those after it.
      if (jpeg.empty()) {
        whole = false;
        break;
      }
      // The size before the push is the number of parts already made, so with the suffix ".jpg"
      // the first picture becomes "Filedata1.jpg" and the third "Filedata3.jpg".
      auto name = "Filedata" + std::to_string(parts.size() + 1) + suffix;
      parts.push_back({name, name, "image/jpg", std::move(jpeg)});
    }
    base::dispatch::async(base::dispatch::mainQueue(), [parts = std::move(parts), ready = std::move(ready), whole,
                                                        activity = std::move(activity)]() mutable {
      // The token ends here, on the main queue.
      auto done = std::move(activity);
      // The count drops before `ready` runs, but `done` lives until the lambda returns, so a
      // request that `ready` sends is started before the activity ends.
      --encodingUploads;
      if (!whole) {
        base::logWarning() << "picture upload: a picture could not be encoded, nothing sent";
        return ready(std::nullopt);
      }
      ready(std::move(parts));
    });
  });
}

std::shared_ptr<ApiSessionManager> ApiSessionManager::manager() {
  static base::SandboxScoped<ApiSessionManager> shared;
  return shared.get([] {
    net::SessionManager::Configuration configuration;
    configuration.additionalHeaders = {{"devicetype", "ios"}};
    configuration.requestTimeout = kTimeout;
    configuration.resourceTimeout = kTimeout;
    configuration.urlCache = net::UrlCache::create(kMemoryCacheBytes, kDiskCacheBytes);
    auto session = net::SessionManager::create(base::Settings::shared().apiBaseURL(), std::move(configuration));
    session->startMonitoringReachability();
    return std::shared_ptr<ApiSessionManager>(new ApiSessionManager(std::move(session)));
  });
}

// Goes through manager(), so the shared client is made first if there is none yet; its cache is
// the one to empty.
bool ApiSessionManager::removeStoredReplies() { return manager()->session_->configuration().urlCache->removeAll(); }

std::shared_ptr<net::HttpTask> ApiSessionManager::GET(const std::string& path, const base::Value& parameters,
                                                      Success success, Failure failure, net::Secrecy secrecy) {
  // The serializer keeps the policy of the request before, possibly a POST that allowed stored
  // replies, so it has to be set again each time.
  session_->requestSerializer().setCachePolicy(net::CachePolicy::reload);
  return session_->GET(path, parameters, cleaning(std::move(success)), std::move(failure), secrecy);
}

std::shared_ptr<net::HttpTask> ApiSessionManager::POST(const std::string& path, const base::Value& parameters,
                                                       Success success, Failure failure, net::Secrecy secrecy) {
  // Set before the request is made, as in GET; here the path and parameters decide whether a
  // stored reply may serve.
  session_->requestSerializer().setCachePolicy(mustReload(path, parameters) ? net::CachePolicy::reload
                                                                            : net::CachePolicy::storedReplyFirst);
  return session_->POST(path, parameters, cleaning(std::move(success)), std::move(failure), secrecy);
}

// A stored reply is allowed only if three things hold together: the network is unreachable, the
// script is not one of kNeverStoredPaths, and the request is not listed as changing state. While
// the network is reachable the other two are not even looked at.
bool ApiSessionManager::mustReload(const std::string& path, const base::Value& parameters) const {
  if (base::Reachability::shared().isReachable()) return true;
  // Only the part before the query is compared, so "a.php?x=1" is matched as "a.php". Without a
  // '?' find() returns npos and substr() keeps the whole path.
  std::string_view script = std::string_view(path).substr(0, path.find('?'));
  for (auto never : kNeverStoredPaths)
    if (script == never) return true;
  return StateChangingRequests::contains(path, parameters);
}

void ApiSessionManager::UpLoadImage(const std::optional<Images>& images, CallBack callBack) {
  // An absent list is answered within this call. An empty list counts as present and goes on to
  // the encoding.
  if (!images) {
    if (callBack) callBack(nullptr);
    return;
  }
  upload({ApiPaths::onHost(base::Settings::shared().clubHostURL(), ApiPaths::kClubScript), "imgload", kClubJpegQuality,
          ""},
         *images, std::move(callBack));
}

void ApiSessionManager::UpLoadMedicalImage(const std::optional<Images>& images, CallBack callBack) {
  if (!images) {
    if (callBack) callBack(nullptr);
    return;
  }
  upload({ApiPaths::onHost(base::Settings::shared().pictureHostURL(), ApiPaths::kPictureUpload), "imageUpload",
          kPictureJpegQuality, ".jpg"},
         *images, std::move(callBack));
}

void ApiSessionManager::UpLoadOneImage(const std::shared_ptr<const ui::Image>& image, CallBack callBack) {
  // A null picture needs no check here: encodePictures finds it in the list of one, and the
  // callback gets null.
  upload({ApiPaths::onHost(base::Settings::shared().pictureHostURL(), ApiPaths::kPictureUpload), "imgload",
          kPictureJpegQuality, ".jpg"},
         Images{image}, std::move(callBack));
}
