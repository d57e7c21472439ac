/*
 * Lists, loads and saves the album's pictures. PhotoLibrary::pictures reads the folders anew on
 * each call, so a picture just saved appears in the next listing. Loading sends files through the
 * caller's ImageRequests, while supplied pictures are answered directly. The permission is shared
 * state: requestAuthorization settles it later on the main queue, and saveImage settles it at once
 * if it is still open.
 */
#include "media/PhotoLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/SandboxScoped.h"
#include "base/Settings.h"
#include "ui/Image.h"
#include "ui/ImageRequests.h"
#include "ui/Screen.h"

namespace media {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPicturesSetting = "PicturesFolder";
constexpr double kJpegQuality = 0.9;

bool isPictureFile(const fs::path& path) {
  std::string ext = path.extension().string();
  // Makes "A.JPG" match as well. The unsigned char parameter matters because tolower is undefined
  // for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".jpg" || ext == ".jpeg" || ext == ".png";
}

std::vector<fs::path> pictureFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A missing folder is an ordinary case, such as an album nothing was saved to yet, and gives an
  // empty list.
  if (folder.empty() || !fs::is_directory(folder, ec)) return files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && isPictureFile(entry.path())) files.push_back(entry.path());
  // Directory order is unspecified; sorting makes listings repeatable and puts the zero-padded
  // IMG_ names in number order.
  std::sort(files.begin(), files.end());
  return files;
}

fs::path picturesFolder() {
  std::string setting = base::Settings::shared().string(kPicturesSetting);
  // An empty path tells pictureFiles that there is nothing to list.
  if (setting.empty()) return {};
  fs::path path(setting);
  return path.is_absolute() ? path : base::Bundle::main().resourcePath() / path;
}

}  // namespace

std::shared_ptr<PhotoLibrary> PhotoLibrary::shared() {
  static base::SandboxScoped<PhotoLibrary> scoped;
  // The instance must be owned by a shared_ptr because requestAuthorization calls
  // shared_from_this; the private constructor rules out make_shared.
  return scoped.get([] { return std::shared_ptr<PhotoLibrary>(new PhotoLibrary()); });
}

fs::path PhotoLibrary::albumFolder() const { return base::paths::library() / "PhotoAlbum"; }

void PhotoLibrary::requestAuthorization(std::function<void(AuthorizationStatus)> answer) {
  // The user answers later, on the main queue; until then the status stays undetermined.
  base::dispatch::async(base::dispatch::mainQueue(), [self = shared_from_this(), answer = std::move(answer)] {
    // Checked when the block runs, not when it was queued: a save or a setter may have settled the
    // status meanwhile, and that decision stands.
    if (self->status_ == AuthorizationStatus::NotDetermined)
      self->status_ = self->answerGrants_ ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
    if (answer) answer(self->status_);
  });
}

void PhotoLibrary::readSettings() {
  // Without a usable setting both the status and the prepared answer keep their values.
  if (const auto access = accessSetting("PhotoAlbumAccess")) {
    status_ = access->status;
    answerGrants_ = access->answerGrants;
  }
}

std::vector<PhotoLibrary::Picture> PhotoLibrary::pictures() const {
  std::vector<Picture> out;
  auto addFiles = [&](const fs::path& folder) {
    for (const auto& file : pictureFiles(folder)) {
      auto image = ui::Image::withContentsOfFileLazily(file);
      if (!image || image->isEmpty()) {
        base::logOnce(base::LogLevel::Warning, "photo-library:" + file.string(),
                      "photo library: " + file.string() + " is not a picture; left out");
        continue;
      }
      out.push_back({file.filename().string(), std::move(image), file});
    }
  };
  // A supplied list replaces the folder even when it is empty; only an unset one falls back to the
  // setting.
  if (supplied_) {
    // Names follow the position in the supplied list, so a skipped entry leaves a gap: a picture,
    // a null and a picture give "Photo 1" and "Photo 3".
    for (std::size_t i = 0; i < supplied_->size(); ++i)
      if ((*supplied_)[i] && !(*supplied_)[i]->isEmpty())
        out.push_back({"Photo " + std::to_string(i + 1), (*supplied_)[i], {}});
  } else {
    addFiles(picturesFolder());
  }
  addFiles(albumFolder());
  return out;
}

void PhotoLibrary::load(const Picture& picture, ui::Size shownAt, ui::ImageRequests& requests,
                        std::function<void(std::shared_ptr<const ui::Image>)> completion) {
  // No file marks a supplied picture. Its completion runs before load returns, so callers must be
  // ready for an immediate answer.
  if (picture.file.empty()) {
    if (completion) completion(picture.image);
    return;
  }
  requests.decodeFile(picture.file, shownAt, std::move(completion));
}

void PhotoLibrary::loadSquare(const Picture& picture, double side, ui::ImageRequests& requests,
                              std::function<void(std::shared_ptr<const ui::Image>)> completion) {
  auto square = [side, completion = std::move(completion)](std::shared_ptr<const ui::Image> image) {
    // A null image is dropped here, which is why a file that is no picture never reaches the
    // caller's completion.
    if (image && completion) completion(image->scaledAndCroppedToSize({side, side}, ui::Screen::main().scale()));
  };
  load(picture, {side, side}, requests, std::move(square));
}

std::optional<Error> PhotoLibrary::save(const ui::Image& image) {
  // NotDetermined is not refused here, since saveImage settles the status before calling.
  if (status_ == AuthorizationStatus::Denied || status_ == AuthorizationStatus::Restricted)
    return Error{kErrorDomain, kErrorAccessDenied, "The application may not write to the photo album.",
                 "Allow access to the photos in the settings."};
  std::string bytes = image.jpegData(kJpegQuality);
  if (bytes.empty() || saveFails_) return Error{kErrorDomain, kErrorWriteFailed, "The picture could not be saved.", ""};
  const auto folder = albumFolder();
  base::files::createDirectories(folder);
  // Names count up from the pictures already there, as a camera roll does.
  const std::size_t number = pictureFiles(folder).size() + 1;
  fs::path target;
  // The count is only a first guess. With IMG_0001 deleted from three pictures, two remain and the
  // search starts at 3; IMG_0003 exists, so IMG_0004 is taken and nothing is overwritten.
  for (std::size_t n = number;; ++n) {
    // Room for the longest name: 4 characters, up to 20 digits of a 64-bit number, 4 more and the
    // terminator make 29.
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04zu.jpg", n);
    target = folder / name;
    if (!base::files::exists(target)) break;
  }
  if (!base::files::writeAtomically(target, bytes))
    return Error{kErrorDomain, kErrorWriteFailed, "The picture could not be saved.", ""};
  return std::nullopt;
}

void PhotoLibrary::saveImage(const std::shared_ptr<const ui::Image>& image,
                             std::function<void(std::optional<Error>)> completion) {
  // Saving asks for permission first, as on the phone.
  if (status_ == AuthorizationStatus::NotDetermined)
    status_ = answerGrants_ ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
  // Encoding and writing happen here on the calling thread; only the completion is deferred. A
  // null image becomes a write error without reaching save.
  std::optional<Error> error =
      image ? save(*image) : Error{kErrorDomain, kErrorWriteFailed, "The picture could not be saved.", ""};
  if (completion)
    base::dispatch::async(base::dispatch::mainQueue(),
                          [completion = std::move(completion), error = std::move(error)] { completion(error); });
}

}  // namespace media
