#pragma once
// What other subsystems may open of the news: the news list, an article's page, a shared
// article's page, the search screen with a search of the opener's, and the share sheet of a
// page; with the article and the search source that cross with them. Also the comment list,
// its row with its records and the one-line comment bar, which the clinical guides' comments
// show, and the reading of a detail page's state, which the handbook pages share.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "News/ArticleModel.h"
#include "News/CommenView.h"
#include "News/CommentCell.h"
#include "News/CommentListController.h"
#include "News/CommentModel.h"
#include "News/StateModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ApiPage.h"
#include "base/Value.h"

namespace ui {
class ViewController;
}

namespace NewsScreens {

// What a page's share button is called for those who cannot see its picture.
inline constexpr const char* kShareButtonLabel = "分享";

// What a search screen searches for an opener of another subsystem: its own request for page
// `page` (from 1) of the words, and of each row found its title and what a tap on it opens.
struct SearchSource {
  struct Row {
    std::string title;
    std::function<std::shared_ptr<ui::ViewController>()> open;
  };
  using Rows = std::vector<Row>;
  std::function<void(const std::string& words, int page, ApiDone<Rows> done)> search;
};

// The news.
std::shared_ptr<ui::ViewController> consult();
// The search screen titled `title` for the kind `flag`, searching through `source`.
std::shared_ptr<ui::ViewController> search(const std::string& title, const std::string& flag, SearchSource source);
// The page of the article `article`.
std::shared_ptr<ui::ViewController> consultDetail(ArticleModel article);
// The page of an article shared in a chat: its title, id, address and picture.
std::shared_ptr<ui::ViewController> consultShare(const std::string& title, const std::string& shareId,
                                                 const std::string& url, const std::string& imageUrl);
// The share sheet of `page`, whose visitor is asked to log in over it when a target needs an account.
void showShareSheet(const std::shared_ptr<ui::ViewController>& page, const std::string& shareText,
                    const std::string& title, const std::string& imageUrl, const std::string& url,
                    const std::string& shareId);

// The common search titled `title` of the kind `flag` ("guide", "pill", "checkBook") in the
// handbook channel `channel`, with `placeholder` in its empty bar.
std::shared_ptr<ui::ViewController> search(const std::string& title, const std::string& flag, int channel,
                                           const std::string& placeholder);

// ---- My collections ----
// Page `page` (from 1) of the articles the doctor `pid` collected, as the server sent them.
void collectionList(int page, const std::string& pid, ApiDone<ApiPage<base::Value>> done);
// Takes the articles `ids` out of the doctor `pid`'s collection; refused with nothing sent
// when an id is empty or holds ",".
void removeCollected(const std::vector<std::string>& ids, const std::string& pid, ApiDone<std::string> done);
// The page of an article opened from the collections, "咨询详情": `removed` hears of the
// article un-collected there, before the page closes.
std::shared_ptr<ui::ViewController> collectedConsultDetail(ArticleModel article, std::function<void()> removed);

// The doctor's state of a detail page in a state reply's `list`; nothing when `list` is no
// object.
std::optional<StateModel> stateFrom(const base::Value& reply);

}  // namespace NewsScreens
