/*
 * Starts two independent jobs for an accepted application: the friendship record on the API server
 * and the greeting over the IM service. The record is requested first, but the message is built
 * and sent without waiting for its answer, so each outcome is reported by its own callback.
 */
#include "Contacts/FriendGreeting.h"

#include "Account/DoctorInfo.h"
#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsTexts.h"
#include "Messaging/MessagingScreens.h"
#include "Tool/ScreenMessage.h"
#include "base/Text.h"
#include "services/im/Client.h"
#include "services/im/Message.h"

namespace contactsApplyTexts = ContactsTexts::Apply;

namespace {

// An empty name falls back to kUserFormat filled with the identifier, so the message never carries
// a blank name for either side.
std::string nameOr(const std::string& name, const std::string& id) {
  return name.empty() ? base::text::format(contactsApplyTexts::kUserFormat, id.c_str()) : name;
}

}  // namespace

void FriendGreeting::sendTextMessage(const std::string& text, const ApplyFriendModel& applicant,
                                     std::function<void()> recorded) {
  ContactsApi::friendAdd(applicant.userid, [recorded = std::move(recorded)](const ApiAnswer<base::Value>& answer) {
    if (answer.isRefused())
      ScreenMessage::showMessage(answer.text());
    else if (answer.isFailed())
      ScreenMessage::showMessage(contactsApplyTexts::kAddFailed);
    // The check is needed because `recorded` defaults to null, and calling an empty std::function
    // throws.
    if (recorded) recorded();
  });
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  const MessageExtension::Names names{nameOr(doctor.realname, doctor.pid), doctor.photo,
                                      nameOr(applicant.nickname, applicant.userid), applicant.photo};
  // The IM service addresses the friend by huanxin_userid, while the server record above uses
  // userid.
  auto message = services::im::Message::create(applicant.huanxin_userid,
                                                {services::im::MessageBody::makeText(text)},
                                                MessageExtension::make(names), false);
  // A greeting the phone's storage could not keep was not sent: the doctor hears why.
  services::im::Client::shared()->asyncSendMessage(
      message, nullptr, [](const services::im::Client::MessagePtr&, std::optional<services::im::Error> error) {
        if (error && error->code == services::im::Error::Code::StoreFailure)
          ScreenMessage::showFailure(MessagingScreens::notKeptText(error->storage));
      });
}
