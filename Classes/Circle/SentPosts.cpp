/*
 * Tells whether a sent post reached the service by reading back the first page of the doctor's own
 * posts. fateOf fetches the page through look and judges it with fateIn; newestIn takes from such
 * a page the id that a later mark keeps for the comparison.
 */
#include "Circle/SentPosts.h"

namespace SentPosts {

SendFate fateIn(const CircleApi::FeedPage& page, const PublishDrafts::Sent& sent) {
  return fateAmong(
      page.posts, sent.newest, [](const RelaNameMode& post) { return post.id; },
      [&sent](const RelaNameMode& post) { return PublishDrafts::holds(post.content, post.imgs.size(), sent); }, true);
}

std::optional<std::string> newestIn(const CircleApi::FeedPage& page) {
  return newestAmong(page.posts, [](const RelaNameMode& post) { return post.id; });
}

void look(CircleApi::Feed feed, const std::string& pid,
          std::function<void(std::optional<CircleApi::FeedPage> page)> done) {
  CircleApi::myDynamic(feed, pid, 1, {}, [done = std::move(done)](const ApiAnswer<CircleApi::FeedPage>& answer) {
    if (!done) return;
    // Only a page the server gave now tells: a refusal or a failure says nothing of his posts.
    if (!answer.isAccepted() || answer.value().noList) return done(std::nullopt);
    done(answer.value());
  });
}

void fateOf(CircleApi::Feed feed, const std::string& pid, const PublishDrafts::Sent& sent,
            std::function<void(SendFate fate)> done) {
  look(feed, pid, [sent, done = std::move(done)](std::optional<CircleApi::FeedPage> page) {
    // Without a page the answer is Unknown, so a failed read is not mistaken for a post the
    // service refused.
    if (done) done(page ? fateIn(*page, sent) : SendFate::Unknown);
  });
}

}  // namespace SentPosts
