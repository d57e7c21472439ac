/*
 * Builds the news screens and passes on news requests for other subsystems, which thus deal in
 * base controllers, models and callbacks and not in the concrete screen classes. The factory
 * functions fill in a screen's fields and return it unshown, so pushing it is left to the caller.
 * The collection functions hand their callback on to NewsApi, except when the ids cannot be
 * joined.
 */
#include "News/NewsScreens.h"

#include "News/ConsultController.h"
#include "News/ConsultDetailController.h"
#include "News/ConsultShareController.h"
#include "News/SearchController.h"
#include "News/ShareView.h"
#include "News/NewsApi.h"
#include "News/NewsKeys.h"
#include "News/NewsTexts.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/CollectionIds.h"

namespace NewsScreens {

std::shared_ptr<ui::ViewController> consult() { return AllocDeallocViewController::create<ConsultController>(); }

std::shared_ptr<ui::ViewController> search(const std::string& title, const std::string& flag, SearchSource source) {
  auto screen = AllocDeallocViewController::create<SearchController>();
  screen->setTitle(title);
  screen->setFlag(flag);
  // A source whose `search` is empty counts as none: the screen then picks its request by `flag`.
  screen->setSearchSource(std::move(source));
  return screen;
}

std::shared_ptr<ui::ViewController> consultDetail(ArticleModel article) {
  auto page = AllocDeallocViewController::create<ConsultDetailController>();
  page->setArticleModel(std::move(article));
  return page;
}

std::shared_ptr<ui::ViewController> consultShare(const std::string& title, const std::string& shareId,
                                                 const std::string& url, const std::string& imageUrl) {
  auto article = AllocDeallocViewController::create<ConsultShareController>();
  article->setShareTitle(title);
  article->setShareId(shareId);
  article->setUrl(url);
  article->setImageUrl(imageUrl);
  return article;
}

void showShareSheet(const std::shared_ptr<ui::ViewController>& page, const std::string& shareText,
                    const std::string& title, const std::string& imageUrl, const std::string& url,
                    const std::string& shareId) {
  ShareView::showForPage(page, shareText, title, imageUrl, url, shareId);
}

std::shared_ptr<ui::ViewController> search(const std::string& title, const std::string& flag, int channel,
                                           const std::string& placeholder) {
  auto screen = AllocDeallocViewController::create<SearchController>();
  screen->setTitle(title);
  screen->setFlag(flag);
  // With no source set, `flag` decides the request: "consult" asks the news search, other kinds
  // the handbook in `channel`.
  screen->setChannel(channel);
  screen->setPlaceholderText(placeholder);
  return screen;
}

// ---- My collections ----

void collectionList(int page, const std::string& pid, ApiDone<ApiPage<base::Value>> done) {
  NewsApi::collectionList(page, pid, std::move(done));
}

void removeCollected(const std::vector<std::string>& ids, const std::string& pid, ApiDone<std::string> done) {
  // The ids travel as one parameter: "12" and "15" go as "12,15".
  const std::optional<std::string> collecid = CollectionIds::joined(ids);
  if (!collecid) {
    // This refusal runs `done` before the function returns, so a caller must be ready for its
    // callback inside the call.
    if (done) done(ApiAnswer<std::string>::refused({}));
    return;
  }
  NewsApi::collectionDel(*collecid, pid, std::move(done));
}

std::shared_ptr<ui::ViewController> collectedConsultDetail(ArticleModel article, std::function<void()> removed) {
  auto page = AllocDeallocViewController::create<ConsultDetailController>();
  page->setTitle(NewsTexts::Consult::kArticleTitle);
  // The id is copied before the next line moves the article away.
  page->setThemeid(article.id);
  page->setArticleModel(std::move(article));
  page->setCollectFlag(NewsKeys::kCollectedListFlag);
  // The opener's callback takes no article, so the block drops the one it is given; an empty
  // `removed` is allowed.
  page->setResumeBlock([removed = std::move(removed)](const ArticleModel&) {
    if (removed) removed();
  });
  return page;
}

std::optional<StateModel> stateFrom(const base::Value& reply) { return NewsApi::stateFrom(reply); }

}  // namespace NewsScreens
