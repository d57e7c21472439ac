#include "Circle/CircleCommentSends.h"

#include <memory>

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
  // The answer reaches the screen after it settled the kept send.
  auto heard = std::make_shared<std::optional<ApiAnswer<std::string>>>();
  KeptSends::send(
      keyOf(feed, comment.dynamicid), comment.content, std::move(fields), kWords,
      [feed, comment, heard](std::function<void(SendFate)> settle) {
        CircleApi::comment(feed, comment, [heard, settle](const ApiAnswer<std::string>& answer) {
          *heard = answer;
          settle(sendFateOf(answer));
        });
      },
      [heard, answered = std::move(answered)](std::optional<SendFate> fate) {
        if (!answered) return;
        if (!fate) return answered(std::nullopt);
        answered(*heard);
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
