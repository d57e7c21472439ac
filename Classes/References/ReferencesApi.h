#pragma once
// The handbook commands of the API server ("shouce/index.interface.php", `c` and `a`), one
// function per command: typed arguments in, the parameters in the server's order with
// their sign, a form POST, and one answer on the main run loop (ApiAnswer). A reply
// without `code` is refused as a bad reply (Tool/ApiReply).

#include <optional>
#include <string>
#include <vector>

#include "News/NewsScreens.h"
#include "References/ClinicGuideModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ApiPage.h"
#include "Tool/ApiReply.h"
#include "base/Value.h"

class ReferencesApi {
 public:
  static constexpr int kGuidePageSize = 15;
  static constexpr int kSearchPageSize = 20;
  // The handbook channel of the clinical guides.
  static constexpr int kGuideChannel = 3;

  // A page of guides, and how many guides the department holds (nothing when the reply
  // does not say).
  struct GuidePage : ApiPage<ClinicGuideModel> {
    std::optional<int> total;
  };
  // The guides of an accepted list reply: a `list` that is missing or no list is an empty
  // page, entries that are no objects are skipped, missing keys stay empty.
  static GuidePage guidePageFrom(const base::Value& reply);
  // "guide"/"list": page `page` (1-based) of the guides of department `selectId`, fifteen
  // a page, for the doctor `userid` ("" for a visitor), signed with the department.
  static void guideList(const std::string& selectId, int page, const std::string& userid, ApiDone<GuidePage> done);

  // The departments of an accepted reply's `list` (entries with "id", "name" and their
  // children's "list"); empty when `list` is no list.
  static base::Value departmentsFrom(const base::Value& reply);
  // "guide"/"offices": the departments of the guide channel, signed with the channel.
  static void guideOffices(ApiDone<base::Value> done);

  // One page of a handbook search: the rows as the server sent them.
  using SearchPage = ApiPage<base::Value>;
  // "search"/"search" of `channel` (drugs 0, examinations 2, guides 3) for the doctor
  // `userID`, signed with the channel. A `list` that is there but is no list fails.
  static void searchHandbook(const std::string& title, const std::string& userID, int page, int channel,
                             ApiDone<SearchPage> done);

  // "comment"/"praise": the praise of guide comment `id` by the doctor `userid`, signed with
  // the doctor. Accepted with the reply's `code`, whatever it is (1 is a praise taken).
  static void praiseComment(int id, const std::string& userid, ApiDone<ApiReply::Code> done);

  // What a toggle or praise reply said: its `code` and `msg`, whatever the code.
  struct Outcome {
    ApiReply::Code code;
    std::string msg;
  };
  // The answer of a praise or toggle reply: accepted with its `code` and `msg` whatever
  // the code; a reply without a code fails.
  static ApiAnswer<Outcome> outcomeFrom(const base::Value& reply);
  // The doctor's state of an item in an accepted state reply, read as the news pages read
  // theirs; a `list` that is no object says nothing: not collected.
  static StateModel itemStateFrom(const base::Value& reply);
  // "comment"/"praise" of guide `id` (type 1, channel 3) by the doctor `userid`, signed with
  // the doctor, stamped with the clock's seconds. Code 1 is a praise taken.
  static void praiseGuide(const std::string& id, const std::string& userid, ApiDone<Outcome> done);
  // "status"/"status": the doctor `userid`'s ("0" for a visitor) state of item `id` of
  // `channel` (whether collected: `iscollection`), signed with the item. Accepted with
  // itemStateFrom(); a code other than 0 is refused.
  static void itemState(const std::string& id, int channel, const std::string& userid, ApiDone<StateModel> done);
  // "collection"/"collection": the server toggles the doctor's collection of item `collecid`
  // of `channel` (examinations 1, drugs 2, guides 3), signed with the item. Code 0 is now
  // collected, 2 now removed.
  static void collectionToggle(const std::string& collecid, int channel, const std::string& userid,
                               ApiDone<Outcome> done);
  // ---- My collections ----
  static constexpr int kCollectionPageSize = 20;
  // One page of the doctor's collected items: the rows as the server sent them.
  using CollectionPage = ApiPage<base::Value>;
  // The rows of an accepted collection list reply; a `list` that is missing or no list is
  // an empty page.
  static CollectionPage collectionPageFrom(const base::Value& reply);
  // "collection"/"list": page `page` (1-based) of the items the doctor `userid` collected in
  // `channel` (examinations 1, drugs 2, guides 3), twenty a page, signed with the doctor.
  static void collectionList(int page, const std::string& userid, int channel, ApiDone<CollectionPage> done);
  // "collection"/"delete": takes the items `ids` of `channel` out of the doctor's collection,
  // the ids joined with ",", signed with the doctor; accepted with the reply's `msg` on code
  // 0. Refused, with nothing sent, when an id is empty or holds "," (Tool/CollectionIds).
  static void collectionDelete(const std::vector<std::string>& ids, int channel, const std::string& userid,
                               ApiDone<std::string> done);

  // ---- The drug reference and the examination handbook ----
  static constexpr int kHandbookPageSize = 20;
  // One page of a handbook list: the dictionaries of the reply's `list` as the server sent
  // them, those alone that carry the text a row shows under `shownKey` (a text or a number,
  // not empty). A `list` that is missing, null or no list is an empty page.
  using HandbookPage = ApiPage<base::Value>;
  static HandbookPage handbookPageFrom(const base::Value& reply, const char* shownKey);
  // "codex"/"codex": page `page` of the drug categories of tab `id` (western 1, Chinese
  // 184), twenty a page, signed with the tab's id alone. Rows carry `name`.
  static void codexCategories(int id, int page, ApiDone<HandbookPage> done);
  // "codex"/"list": page `page` of the drugs of category `id` for the doctor `userid` ("0"
  // for a visitor), twenty a page, signed with the id. Rows carry `title`.
  static void codexList(int id, int page, const std::string& userid, ApiDone<HandbookPage> done);
  // "check"/"check": page `page` of the examination categories of tab `id` ("504", "521",
  // "474"), twenty a page, signed with the tab's id alone. Rows carry `name`.
  static void checkCategories(const std::string& id, int page, ApiDone<HandbookPage> done);
  // "check"/"list": page `page` of the examinations of category `id` for the doctor
  // `userid` ("0" for a visitor), twenty a page, signed with the id. Rows carry `title`.
  static void checkList(const std::string& id, int page, const std::string& userid, ApiDone<HandbookPage> done);
};
