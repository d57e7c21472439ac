/*
 * Builds the reference pages for callers that see them only as ui::ViewController, and passes
 * their searches, praises and collection requests on to ReferencesApi. An item page gets its
 * channel, model and title before it is returned; showing it is left to the caller. Pages opened
 * from the collections also carry a flag and a callback that tells the list of a removal. Nothing
 * is remembered between calls: models and callbacks move into the page or the request that needs
 * them.
 */
#include "References/ReferencesScreens.h"

#include "References/CheckBookController.h"
#include "References/CheckDetailController.h"
#include "References/ClinicGuideInfoViewController.h"
#include "References/ClinicGuideViewController.h"
#include "References/PharmaController.h"
#include "References/GuideTaskSetUp.h"
#include "References/PillDetailController.h"
#include "References/ReferencesApi.h"
#include "References/ReferencesKeys.h"
#include "Tool/AllocDeallocViewController.h"

namespace ReferencesScreens {

namespace {

// Shared by the drug and examination pages, so Page must offer setChannel, setModel, model and
// setTitle, and its model a `title`.
template <typename Page, typename Model>
std::shared_ptr<ui::ViewController> itemPage(int channel, Model model) {
  auto detail = AllocDeallocViewController::create<Page>();
  detail->setChannel(channel);
  detail->setModel(std::move(model));
  // The title is read back from the page because `model` was moved from on the line above; reading
  // the parameter here could give an empty title.
  detail->setTitle(detail->model().title);
  return detail;
}

}  // namespace

std::shared_ptr<ui::ViewController> checkBook() { return AllocDeallocViewController::create<CheckBookController>(); }

std::shared_ptr<ui::ViewController> pharma() { return AllocDeallocViewController::create<PharmaController>(); }

std::shared_ptr<ui::ViewController> clinicGuide() {
  return AllocDeallocViewController::create<ClinicGuideViewController>();
}

std::shared_ptr<ui::ViewController> checkDetail(int channel, SubCheckBookModel model) {
  return itemPage<CheckDetailController>(channel, std::move(model));
}

std::shared_ptr<ui::ViewController> pillDetail(int channel, PharmaThirdModel model) {
  return itemPage<PillDetailController>(channel, std::move(model));
}

// Unlike the item pages, which take their model by value, this page is given the caller's own
// guide object, through both the initialiser and setModelData.
std::shared_ptr<ui::ViewController> guideInfo(const std::shared_ptr<ClinicGuideModel>& guide) {
  auto page = ClinicGuideInfoViewController::initWithNibName(ClinicGuideInfoViewController::kNibName, guide);
  page->setModelData(guide);
  return page;
}

// Changes the caller's guide in place, so it has to run before that guide is handed to guideInfo
// or collectedGuideInfo; neither of them calls it.
void setUpGuideTask(ClinicGuideModel& guide, const std::string& pid) { GuideTaskSetUp::prepare(guide, pid); }

std::string guideDownloadAddress(const std::string& id, const std::string& pid) {
  return GuideTaskSetUp::address(id, pid);
}

// Search channels are not collection channels: 2 means examinations here but drugs in
// collectionList and deleteCollections, so a number must not be carried from one to the other.
void searchHandbook(const std::string& title, const std::string& userID, int page, int channel,
                    ApiDone<ApiPage<base::Value>> done) {
  ReferencesApi::searchHandbook(title, userID, page, channel, std::move(done));
}

void praiseGuideComment(int id, const std::string& userid, ApiDone<ApiReply::Code> done) {
  ReferencesApi::praiseComment(id, userid, std::move(done));
}

// ---- My collections ----

namespace {

template <typename Page, typename Model>
std::shared_ptr<ui::ViewController> collectedItemPage(int channel, Model model, std::function<void()> removed) {
  auto detail = AllocDeallocViewController::create<Page>();
  detail->setChannel(channel);
  detail->setModel(std::move(model));
  detail->setTitle(detail->model().title);
  detail->setFlag(ReferencesKeys::kCollectedListFlag);
  // The page's block passes the model, which the list's callback does not take, so this wrapper
  // drops it. An empty `removed` is allowed and simply does nothing.
  detail->setResumeBlock([removed = std::move(removed)](const Model&) {
    if (removed) removed();
  });
  return detail;
}

}  // namespace

void collectionList(int page, const std::string& userid, int channel, ApiDone<ApiPage<base::Value>> done) {
  ReferencesApi::collectionList(page, userid, channel, std::move(done));
}

void deleteCollections(const std::vector<std::string>& ids, int channel, const std::string& userid,
                       ApiDone<std::string> done) {
  ReferencesApi::collectionDelete(ids, channel, userid, std::move(done));
}

std::shared_ptr<ui::ViewController> collectedCheckDetail(int channel, SubCheckBookModel model,
                                                         std::function<void()> removed) {
  return collectedItemPage<CheckDetailController>(channel, std::move(model), std::move(removed));
}

std::shared_ptr<ui::ViewController> collectedPillDetail(int channel, PharmaThirdModel model,
                                                        std::function<void()> removed) {
  return collectedItemPage<PillDetailController>(channel, std::move(model), std::move(removed));
}

std::shared_ptr<ui::ViewController> collectedGuideInfo(const std::shared_ptr<ClinicGuideModel>& guide,
                                                       std::function<void()> removed) {
  // Written out apart from collectedItemPage because a guide page is made from its nib and a
  // shared guide, and has no channel or title set here. The flag and the block are in place before
  // setModelData hands the guide over.
  auto page = ClinicGuideInfoViewController::initWithNibName(ClinicGuideInfoViewController::kNibName, guide);
  page->setFlag(ReferencesKeys::kCollectedListFlag);
  page->setResumeBlock([removed = std::move(removed)](const ClinicGuideModel&) {
    if (removed) removed();
  });
  page->setModelData(guide);
  return page;
}

}  // namespace ReferencesScreens
