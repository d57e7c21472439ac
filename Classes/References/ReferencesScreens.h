#pragma once
// What other subsystems may open of the references: the examinations handbook, the
// pharmacopoeia and the clinical guides, with the detail of a found item and a guide's page;
// the handbook rows and the guide that cross with them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "References/ClinicGuideModel.h"
#include "References/PharmaThirdModel.h"
#include "References/SubCheckBookModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ApiPage.h"
#include "Tool/ApiReply.h"
#include "base/Value.h"

namespace ui {
class ViewController;
}

namespace ReferencesScreens {

// The examinations handbook.
std::shared_ptr<ui::ViewController> checkBook();
// The pharmacopoeia.
std::shared_ptr<ui::ViewController> pharma();
// The clinical guides.
std::shared_ptr<ui::ViewController> clinicGuide();
// The page of the examination `model` in the channel `channel`, titled with its title.
std::shared_ptr<ui::ViewController> checkDetail(int channel, SubCheckBookModel model);
// The page of the medicine `model` in the channel `channel`, titled with its title.
std::shared_ptr<ui::ViewController> pillDetail(int channel, PharmaThirdModel model);
// The page of the guide `guide`, which hears its download from then on.
std::shared_ptr<ui::ViewController> guideInfo(const std::shared_ptr<ClinicGuideModel>& guide);

// Prepares the download task of a guide about to be shown or opened for the doctor `pid`
// ("" for a visitor): its address, folder and file name, and what its record remembers.
void setUpGuideTask(ClinicGuideModel& guide, const std::string& pid);
// The download address a guide's task is set up with: of the guide `id` for the doctor `pid`.
std::string guideDownloadAddress(const std::string& id, const std::string& pid);

// The handbook search of `channel` (drugs 0, examinations 2, guides 3); see ReferencesApi.
void searchHandbook(const std::string& title, const std::string& userID, int page, int channel,
                    ApiDone<ApiPage<base::Value>> done);
// The praise of a guide comment; accepted with the reply's `code` (1 taken).
void praiseGuideComment(int id, const std::string& userid, ApiDone<ApiReply::Code> done);

// ---- My collections ----
// Page `page` (from 1) of the items the doctor `userid` collected in `channel`
// (examinations 1, drugs 2, guides 3), as the server sent them.
void collectionList(int page, const std::string& userid, int channel, ApiDone<ApiPage<base::Value>> done);
// Takes the items `ids` of `channel` out of the doctor's collection; refused with nothing
// sent when an id is empty or holds ",".
void deleteCollections(const std::vector<std::string>& ids, int channel, const std::string& userid,
                       ApiDone<std::string> done);
// The pages of items opened from the collections: `removed` hears of the item un-collected
// there, before the page closes. A guide's task is set up by the opener first.
std::shared_ptr<ui::ViewController> collectedCheckDetail(int channel, SubCheckBookModel model,
                                                         std::function<void()> removed);
std::shared_ptr<ui::ViewController> collectedPillDetail(int channel, PharmaThirdModel model,
                                                        std::function<void()> removed);
std::shared_ptr<ui::ViewController> collectedGuideInfo(const std::shared_ptr<ClinicGuideModel>& guide,
                                                       std::function<void()> removed);

}  // namespace ReferencesScreens
