#pragma once
// The messaging fixture's doctor with a patient ("uid_3001", 张三) and a colleague on the hub,
// picture files in the sandbox, messages of every kind, and the chat screen opened in a
// navigation stack, read back row by row as the doctor sees it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MessagingFixture.h"
#include "Messaging/ChatViewController.h"
#include "Messaging/EMChatAudioBubbleView.h"
#include "Messaging/EMChatImageBubbleView.h"
#include "Messaging/EMChatLocationBubbleView.h"
#include "Messaging/EMChatShareBubbleView.h"
#include "Messaging/EMChatTextBubbleView.h"
#include "Messaging/EMChatTimeCell.h"
#include "Messaging/EMChatViewCell.h"
#include "Messaging/MessageModelManager.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "services/im/Conversation.h"
#include "services/im/Message.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace messaging_test {

inline constexpr const char* kPatientIm = "uid_3001";
inline constexpr const char* kServiceStateRoute = "club/yuyueApp.interface.php?command=zhensuo";

// The clinic's state as "zhensuo" answers it, with extra slots (`yuyue` 2) or not.
inline base::Value serviceState(int yuyue) {
  return {{"code", 0}, {"msg", ""}, {"data", {{"dati", 1}, {"yuyue", yuyue}, {"phone", 0}, {"family", 0}}}};
}

class ChatFixture : public MessagingFixture {
 protected:
  std::shared_ptr<ChatViewController> chat;

  ChatFixture() {
    if (!hub->hasAccount(kPatientIm)) {
      EXPECT_FALSE(hub->createAccount(kPatientIm, "pw-patient").has_value());
    }
    // Every chat asks for the clinic's state as it opens.
    server.on(kServiceStateRoute, testing_support::FakeReply::json(serviceState(1)));
  }

  // A picture file of width × height pixels in the sandbox.
  std::string pictureFile(const std::string& name, int width, int height) {
    auto image = ui::Image::withPixels(width, height,
                                       std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0x80));
    const auto path = sandbox.home() / name;
    EXPECT_TRUE(base::files::writeAtomically(path, image->pngData()));
    return path.string();
  }

  // A message `from` → `to` in the patient's conversation, at `at` seconds since 1970.
  static std::shared_ptr<services::im::Message> message(const std::string& id, const std::string& from,
                                                        services::im::MessageBody body, double at,
                                                        base::Value ext = names("张三")) {
    services::im::MessageRecord record;
    record.messageId = id;
    record.from = from;
    record.to = from == kDoctorIm ? kPatientIm : kDoctorIm;
    record.conversationChatter = kPatientIm;
    record.timestamp = static_cast<std::int64_t>(at * 1000);
    record.isRead = true;
    record.deliveryState = services::im::DeliveryState::Delivered;
    record.bodies = {std::move(body)};
    record.ext = std::move(ext);
    return services::im::Message::create(record);
  }
  static std::shared_ptr<services::im::Message> text(const std::string& id, const std::string& text, double at,
                                                     const std::string& from = kPatientIm) {
    return message(id, from, services::im::MessageBody::makeText(text), at);
  }

  std::shared_ptr<services::im::Conversation> conversation() { return client->conversationForChatter(kPatientIm, false); }
  void store(const std::shared_ptr<services::im::Message>& m) { ASSERT_FALSE(conversation()->insertMessage(m)); }
  // `count` texts "m0" … from `from` on, `step` seconds apart.
  void storeTexts(int count, double from, double step) {
    for (int i = 0; i < count; ++i) store(text("m" + std::to_string(i), "m" + std::to_string(i), from + i * step));
  }

  // The patient's chat, pushed on a navigation stack as the message tab pushes it.
  void openChat(bool isGroup = false) {
    chat = AllocDeallocViewController::create<ChatViewController>(kPatientIm, isGroup);
    chat->setToUserRealName("张三");
    auto root = AllocDeallocViewController::create<BasicViewController>();
    navigation = ZVNavigationController::create(root);
    harness->host(navigation);
    navigation->pushViewController(chat, false);
    settle();
  }

  std::shared_ptr<ui::TableView> table() const { return firstTable(chat->view()); }

  // What a row shows: "time 昨天 09:30", or the message's kind and text ("text m1",
  // "picture", "voice 3'", "place ADDRESS", "share TITLE"), with "me " before own messages.
  static std::string describe(const std::shared_ptr<ui::TableViewCell>& cell) {
    if (auto time = std::dynamic_pointer_cast<EMChatTimeCell>(cell)) return "time " + time->textLabel()->text();
    auto row = std::dynamic_pointer_cast<EMChatViewCell>(cell);
    if (!row) return "?";
    const std::string who = row->messageModel() && row->messageModel()->isSender ? "me " : "";
    auto bubble = row->bubbleView();
    if (auto share = std::dynamic_pointer_cast<EMChatShareBubbleView>(bubble))
      return who + "share " + share->titleLabel()->text();
    if (auto text = std::dynamic_pointer_cast<EMChatTextBubbleView>(bubble)) return who + "text " + text->textLabel()->text();
    if (std::dynamic_pointer_cast<EMChatImageBubbleView>(bubble)) return who + "picture";
    if (auto voice = std::dynamic_pointer_cast<EMChatAudioBubbleView>(bubble)) return who + "voice " + voice->timeLabel()->text();
    if (auto place = std::dynamic_pointer_cast<EMChatLocationBubbleView>(bubble))
      return who + "place " + place->addressLabel()->text();
    return who + "no bubble";
  }
  std::vector<std::string> rows() const {
    auto list = table();
    std::vector<std::string> out;
    for (int row = 0; row < list->numberOfRowsInSection(0); ++row)
      out.push_back(describe(chat->cellForRowAtIndexPath(*list, ui::IndexPath::forRow(row, 0))));
    return out;
  }
  // The message ids of the message rows, in order.
  std::vector<std::string> rowIds() const {
    auto list = table();
    std::vector<std::string> out;
    for (int row = 0; row < list->numberOfRowsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<EMChatViewCell>(chat->cellForRowAtIndexPath(*list, ui::IndexPath::forRow(row, 0)));
      if (cell && cell->messageModel()) out.push_back(cell->messageModel()->messageId());
    }
    return out;
  }
};

}  // namespace messaging_test
