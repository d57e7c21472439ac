#include "Circle/SentPosts.h"

namespace SentPosts {

SendFate fateIn(const CircleApi::FeedPage& page, const PublishDrafts::Sent& sent) {
  for (const RelaNameMode& post : page.posts)
    if (PublishDrafts::holds(post.content, post.imgs.size(), sent)) return SendFate::Taken;
  return SendFate::NotTaken;
}

void fateOf(CircleApi::Feed feed, const std::string& pid, const PublishDrafts::Sent& sent,
            std::function<void(SendFate fate)> done) {
  CircleApi::myDynamic(feed, pid, 1, {}, [sent, done = std::move(done)](const ApiAnswer<CircleApi::FeedPage>& answer) {
    if (!done) return;
    // Only a page the server gave now tells: a refusal or a failure says nothing of the post.
    done(answer.isAccepted() && !answer.value().noList ? fateIn(answer.value(), sent) : SendFate::Unknown);
  });
}

}  // namespace SentPosts
