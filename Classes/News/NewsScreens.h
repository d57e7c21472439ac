#pragma once
// What other subsystems may open of the news: the news list, an article's page, a shared
// article's page, and the share sheet of a page; with the article that crosses with them.

#include <memory>
#include <string>

#include "News/ArticleModel.h"

namespace ui {
class ViewController;
}

namespace NewsScreens {

// What a page's share button is called for those who cannot see its picture.
inline constexpr const char* kShareButtonLabel = "分享";

// The news.
std::shared_ptr<ui::ViewController> consult();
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

}  // namespace NewsScreens
