#pragma once
// The one shared client of the API server: every request carries the header
// `devicetype`, replies reach the caller cleaned of nulls (CommonTool::nullDic), and
// while the network is unreachable a reading POST may be answered with the stored reply
// to the same request. Also the three picture uploads, to the club and picture hosts.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "net/HttpManager.h"
#include "net/MultipartForm.h"

namespace net {
class SessionManager;
}
namespace ui {
class Image;
}

class ApiSessionManager {
 public:
  using Success = net::HttpManager::Success;
  using Failure = net::HttpManager::Failure;
  // The parsed reply of an upload, or null when it failed or was no JSON.
  using CallBack = std::function<void(const base::Value& reply)>;
  using Images = std::vector<std::shared_ptr<const ui::Image>>;

  // Seconds a request and a whole exchange may take.
  static constexpr double kTimeout = 20;
  static constexpr std::size_t kMemoryCacheBytes = 10 * 1024 * 1024;
  static constexpr std::size_t kDiskCacheBytes = 50 * 1024 * 1024;

  // The shared client, made on the first call with the API base address of the settings;
  // one per installation (a new sandbox home gets its own, with its own URL cache). Making
  // it starts the reachability monitor.
  static std::shared_ptr<ApiSessionManager> manager();

  // Empties the stored replies of the home, those of earlier runs too: they are the signed-in
  // doctor's, and go with his session. False when a file of them stays.
  static bool removeStoredReplies();

  // `path` relative to the API base address (it may carry a query), or absolute. Both
  // blocks run on the main run loop; the reply is a cleaned object (empty for an empty body).
  // A command whose parameters hold a secret (a password, its ciphertext, an SMS code) says so
  // with `secrecy`: neither it nor its reply is kept by the URL cache.
  std::shared_ptr<net::HttpTask> GET(const std::string& path, const base::Value& parameters, Success success,
                                     Failure failure, net::Secrecy secrecy = net::Secrecy::none);
  std::shared_ptr<net::HttpTask> POST(const std::string& path, const base::Value& parameters, Success success,
                                      Failure failure, net::Secrecy secrecy = net::Secrecy::none);

  // The pictures as JPEG (quality 0.3) to the club host's "doctorApp.interface.php",
  // parts "Filedata1", "Filedata2" ... in order. No array: the callback gets null at once
  // and nothing is sent. The pictures are encoded off the main thread, one upload after
  // another; a picture that cannot be encoded sends nothing and answers null. The callback
  // runs once, on the main queue; never when the session the upload was asked under ends
  // first (net::HttpClient::endSession), whose pictures are then not sent either.
  // Picture uploads whose pictures are still being encoded, before their request is sent
  // (main thread): whoever waits for requests to settle waits for these too.
  static std::size_t uploadsBeingEncoded();
  // The pictures as JPEG at `quality`, encoded off the main thread, as the file parts of an
  // upload: "Filedata1", "Filedata2" ... in order, each name (and file name) followed by
  // `suffix`, type "image/jpg". `ready` runs once on the main queue, with nothing when a
  // picture is empty or cannot be encoded. Counted in uploadsBeingEncoded() meanwhile.
  using Parts = std::vector<net::FilePart>;
  static void encodePictures(const Images& images, double quality, std::string suffix,
                             std::function<void(std::optional<Parts> parts)> ready);
  static void UpLoadImage(const std::optional<Images>& images, CallBack callBack);
  // Medical-record pictures as JPEG (quality 0.0) to the picture host's upload script,
  // parts "Filedata1.jpg", "Filedata2.jpg" ...
  static void UpLoadMedicalImage(const std::optional<Images>& images, CallBack callBack);
  // One picture as JPEG (quality 0.0) to the picture host's upload script, part "Filedata1.jpg".
  static void UpLoadOneImage(const std::shared_ptr<const ui::Image>& image, CallBack callBack);

 private:
  explicit ApiSessionManager(std::shared_ptr<net::SessionManager> session) : session_(std::move(session)) {}
  // Whether a POST must go to the server even while the network is unreachable.
  bool mustReload(const std::string& path, const base::Value& parameters) const;

  std::shared_ptr<net::SessionManager> session_;
};
