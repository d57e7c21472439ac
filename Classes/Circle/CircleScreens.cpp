#include "Circle/CircleScreens.h"

#include <algorithm>
#include <vector>

#include "Circle/BoolEstance.h"
#include "Circle/CircleApi.h"
#include "Circle/CircleKeys.h"
#include "Circle/DoctorGroupViewController.h"
#include "Circle/MySelffViewController.h"
#include "Circle/PublishDrafts.h"
#include "Circle/PublishInforMationViewController.h"
#include "Circle/RelaNameDetailViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/Files.h"
#include "base/FirstFailure.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"

namespace CircleScreens {

std::shared_ptr<ui::ViewController> doctorGroup() {
  return AllocDeallocViewController::create<DoctorGroupViewController>();
}

std::shared_ptr<ui::ViewController> doctorPosts(const std::string& pid, const std::string& nickname) {
  auto posts = AllocDeallocViewController::create<DoctorGroupViewController>(pid, nickname);
  posts->setIsSelf(true);
  posts->setIsSelfOne(true);
  return posts;
}

std::shared_ptr<ui::ViewController> relaNameDetail(RelaNameMode mode) {
  auto page = AllocDeallocViewController::create<RelaNameDetailViewController>();
  page->setMode(std::move(mode));
  return page;
}

std::shared_ptr<ui::ViewController> publishShare(const std::string& url, const std::string& title,
                                                 const std::string& shareId, std::shared_ptr<const ui::Image> image,
                                                 const std::string& imageUrl) {
  auto publisher = AllocDeallocViewController::create<PublishInforMationViewController>();
  publisher->setShareUrl(url);
  publisher->setShareTitle(title);
  publisher->setShareId(shareId);
  publisher->setShareImage(std::move(image));
  publisher->setShareImageUrl(imageUrl);
  publisher->setIsShare(true);
  publisher->setIsRelaNmae(true);
  return publisher;
}

void loadCircleUnread(ApiDone<messageMode> done) { CircleApi::circleUnread(std::move(done)); }

bool forgetDoctor() {
  base::FirstFailure gone;
  gone.note(PublishDrafts::removeAll());
  base::UserDefaults::standard().removeObjectForKey(CircleKeys::kIsDoctorDefault);
  return gone.answer();
}

namespace {

std::vector<std::string> draftFiles() {
  std::vector<std::string> all;
  for (const auto kind : {PublishDrafts::Kind::RealName, PublishDrafts::Kind::Anonymous})
    for (auto& file : PublishDrafts::fileNames(kind)) all.push_back(std::move(file));
  return all;
}

}  // namespace

bool moveDrafts(KeptForDoctor::Step step, const std::string& pid) {
  // After whatever is queued: a draft written just before moves with the rest.
  PublishDrafts::settle();
  return KeptForDoctor::take(step, draftFiles(), pid);
}

bool hasDrafts(const std::string& pid) {
  PublishDrafts::settle();
  const auto files = draftFiles();
  // The record of a write on its way is no post by itself: a draft it holds has its picture file
  // standing, and one left alone is of a removal the device refused to finish.
  const auto isPost = [](const std::string& file) {
    return file != PublishDrafts::savingFileName(PublishDrafts::Kind::RealName) &&
           file != PublishDrafts::savingFileName(PublishDrafts::Kind::Anonymous);
  };
  return KeptForDoctor::holds(files, pid) || std::any_of(files.begin(), files.end(), [&](const std::string& file) {
           return isPost(file) && base::files::standsAsFile(base::paths::documents() / file);
         });
}

void profileEditorOpened() { BoolEstance::sharedInstance()->setEidetUser_information(true); }
std::shared_ptr<ui::ViewController> mySelff(const std::string& title) {
  auto menu = AllocDeallocViewController::create<MySelffViewController>();
  menu->setTitle(title);
  return menu;
}

}  // namespace CircleScreens
