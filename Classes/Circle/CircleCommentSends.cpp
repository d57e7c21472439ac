#include "Circle/CircleCommentSends.h"

#include "Account/DoctorInfo.h"
#include "Circle/CircleTexts.h"
#include "Tool/KeptSends.h"
#include "Tool/ScreenMessage.h"

namespace CircleCommentSends {

namespace {

std::string keyOf(CircleApi::Feed feed, const std::string& dynamicId) {
  const char* name = feed == CircleApi::Feed::RealName ? "realname" : "anonymous";
  return KeptSends::keyOf(std::string("circle.comment\n") + name + "\n" + dynamicId, DoctorInfo::doctorInfo().pid);
}

}  // namespace

void send(CircleApi::Feed feed, const CircleApi::Comment& comment, const std::string& toName,
          std::function<void(std::optional<ApiAnswer<std::string>> answer)> answered) {
  static constexpr KeptSends::Words kWords{CircleTexts::kCommentNotKeptFull, CircleTexts::kCommentNotKeptLasting,
                                           CircleTexts::kCommentNotKeptNotNow, CircleTexts::kCommentFateUnknown,
                                           CircleTexts::kCommentAskAgain,     CircleTexts::kCancel,
                                           CircleTexts::kCommentSendAgain};
  base::Value fields{{"touserid", comment.touserid}, {"commentid", comment.commentid}, {"name", toName}};
  KeptSends::sendRequest<std::string>(
      keyOf(feed, comment.dynamicid), comment.content, std::move(fields), kWords,
      [feed, comment](ApiDone<std::string> done) { CircleApi::comment(feed, comment, std::move(done)); },
      [answered](const ApiAnswer<std::string>& answer) {
        if (answered) answered(answer);
      },
      [answered] {
        if (answered) answered(std::nullopt);
      });
}

std::optional<Offer> offer(CircleApi::Feed feed, const std::string& dynamicId) {
  const std::optional<KeptSends::Offer> kept = KeptSends::offer(keyOf(feed, dynamicId));
  if (!kept) return std::nullopt;
  Offer offer{kept->text, base::stringMember(kept->fields, "touserid"), base::stringMember(kept->fields, "commentid"),
              base::stringMember(kept->fields, "name"), kept->mayBeSent};
  if (offer.mayBeSent) ScreenMessage::showMessage(CircleTexts::kCommentMayBeSent);
  return offer;
}

void leftEmpty(CircleApi::Feed feed, const std::string& dynamicId, const std::string& shown) {
  if (dynamicId.empty()) return;
  KeptSends::leftEmpty(keyOf(feed, dynamicId), shown);
}

}  // namespace CircleCommentSends
