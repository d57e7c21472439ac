/*
 * Keeps two things for the chat screens: the photo browser with its pictures, and the one voice
 * message marked as playing. It starts no sound itself; it switches the flags on the models, tells
 * the caller through the callback which rows changed, and returns whether the message is now to
 * play. The models are shared with their holders, so a flag changed here shows there too.
 */
#include "Messaging/MessageReadManager.h"

#include <mutex>

#include "Messaging/MessageExtension.h"
#include "Tool/BrowserPhotoItem.h"
#include "Tool/PhotoBrowser.h"
#include "base/Log.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"

namespace {

// Has to stay the same text as MessageExtension::kIsPlayed, under which the flag is read back when
// a model is built.
constexpr const char* kPlayedKey = "isPlayed";

}  // namespace

std::shared_ptr<MessageReadManager> MessageReadManager::defaultManager() {
  static std::once_flag once;
  static std::shared_ptr<MessageReadManager> shared;
  std::call_once(once, [] { shared = std::shared_ptr<MessageReadManager>(new MessageReadManager()); });
  return shared;
}

const std::shared_ptr<PhotoBrowser>& MessageReadManager::photoBrowser() {
  if (!photoBrowser_) {
    photoBrowser_ = PhotoBrowser::create();
    photoBrowser_->setFlag(PhotoBrowser::kNoRemove);
    // shared_from_this needs the manager to be held by a shared_ptr already, as defaultManager
    // does. The browser gets only a weak pointer, so the two do not own each other.
    photoBrowser_->setDelegate(std::weak_ptr<PhotoBrowserDelegate>(shared_from_this()));
  }
  return photoBrowser_;
}

std::shared_ptr<BrowserPhotoItem> MessageReadManager::photoAtIndex(std::size_t index) const {
  return index < photos_.size() ? photos_[index] : nullptr;
}

void MessageReadManager::showBrowserWithImages(const std::vector<Picture>& images) {
  // An empty list keeps the pictures of the last showing, and the browser opens on those again.
  if (!images.empty()) {
    std::vector<std::shared_ptr<BrowserPhotoItem>> photos;
    for (const auto& picture : images) {
      auto item = std::make_shared<BrowserPhotoItem>();
      if (const auto* image = std::get_if<std::shared_ptr<const ui::Image>>(&picture))
        item->image = *image;
      else
        item->file = std::get<std::filesystem::path>(picture);
      photos.push_back(std::move(item));
    }
    photos_ = std::move(photos);
  }
  const auto& browser = photoBrowser();
  // The browser numbers the items it is given: each showing gets items of its own.
  std::vector<std::shared_ptr<BrowserPhotoItem>> shown;
  for (const auto& photo : photos_) shown.push_back(std::make_shared<BrowserPhotoItem>(*photo));
  browser->setPhotos(std::move(shown));
  browser->setCurrentPhotoIndex(0);
  browser->show();
}

bool MessageReadManager::prepareMessageAudioModel(const std::shared_ptr<MessageModel>& model,
                                                  const UpdateView& updateViewCompletion) {
  if (!model || model->type != MessageModel::Voice) return false;
  // Taken before the member is overwritten, because the callback needs the earlier message to
  // redraw its row. With A playing, choosing B reports (A, B) and returns true; choosing B again
  // reports (B, null) and returns false.
  auto previous = audioMessageModel_;
  audioMessageModel_ = model;
  if (model->isPlaying) {
    model->isPlaying = false;
    audioMessageModel_.reset();
    if (updateViewCompletion) updateViewCompletion(previous, nullptr);
    return false;
  }
  model->isPlaying = true;
  // The earlier model can be this same one, kept but no longer marked as playing; without the
  // second test the flag just set would be cleared.
  if (previous && previous != model) previous->isPlaying = false;
  if (!model->isPlayed) {
    model->isPlayed = true;
    if (auto message = model->message) {
      base::Value ext = message->ext();
      // An extension that is no dictionary is left alone, and one already marked as played is not
      // written to the store again.
      if (ext.is_object() && !base::boolValue(base::member(ext, kPlayedKey))) {
        ext[kPlayedKey] = true;
        message->setExt(std::move(ext));
        auto conversation =
            services::im::Client::shared()->conversationForChatter(message->conversationChatter(), message->isGroup());
        if (auto error = conversation ? conversation->updateMessageExt(message) : std::nullopt)
          base::logWarning() << "chat: the played flag of " << message->messageId() << " was not stored: "
                             << error->description;
      }
    }
  }
  if (updateViewCompletion) updateViewCompletion(previous, model);
  return true;
}

void MessageReadManager::forget() {
  // Comes first because it clears the playing flag on a model that rows may still hold; a bare
  // reset would leave that flag set.
  stopMessageAudioModel();
  audioMessageModel_.reset();
  photos_.clear();
  photoBrowser_.reset();
}

std::shared_ptr<MessageModel> MessageReadManager::stopMessageAudioModel() {
  auto model = audioMessageModel_;
  if (!model || model->type != MessageModel::Voice) return nullptr;
  const bool wasPlaying = model->isPlaying;
  model->isPlaying = false;
  audioMessageModel_.reset();
  // The model is returned only if it was playing, so null means that no row changed its state.
  return wasPlaying ? model : nullptr;
}
