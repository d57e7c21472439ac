#pragma once
// The IM fixture's doctor ("did_10086", 王示例) at a fixed moment (Friday 2025-03-14 09:30 in
// Shanghai), a fake API server, peers on the hub who leave the doctor messages, and the
// message tab in a navigation stack, read row by row as the doctor sees it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ImFixture.h"
#include "Messaging/ChatListCell.h"
#include "Messaging/MessageViewController.h"
#include "Tool/ZVNavigationController.h"
#include "net/HttpClient.h"
#include "services/Analytics.h"
#include "services/im/Conversation.h"
#include "support/FakeApiServer.h"
#include "support/RegionScope.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace messaging_test {

// 2025-03-14 09:30 in Shanghai, a Friday.
inline constexpr double kNow = 1741915800;
inline constexpr double kMinute = 60;
inline constexpr double kHour = 3600;
inline constexpr double kDay = 86400;
inline constexpr const char* kMsgListRoute = "club/doctorApp.interface.php?command=msgList";
inline constexpr const char* kMessageRoute = "club/doctorApp.interface.php?command=message";
inline constexpr const char* kPatientListRoute = "index.interface.php?a=chat&m=patientList";

// What one row of a list shows.
struct Shown {
  std::string name;
  std::string detail;
  std::string time;
  // The badge's text, "dot" for the dot, "" for no mark.
  std::string unread;
  bool operator==(const Shown&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Shown& row) {
  return out << "{" << row.name << " | " << row.detail << " | " << row.time << " | " << row.unread << "}";
}

class MessagingFixture : public ImFixture {
 protected:
  testing_support::RegionScope region{"Asia/Shanghai"};
  testing_support::FakeApiServer server;
  std::shared_ptr<ui::NavigationController> navigation;

  MessagingFixture() : ImFixture(kNow) {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"ClubHostURL", server.baseURL() + "club/"}});
    signIn({{"isjob", "1"}});
  }
  ~MessagingFixture() override { net::HttpClient::shared().cancelAll(); }

  // The doctor's record: the fixture's doctor with `fields` over it.
  static void signIn(const base::Value& fields) {
    base::Value record = {{"pid", "10086"}, {"realname", "王示例"}, {"huanxin_username", kDoctorIm}};
    record.update(fields);
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(record));
  }

  // The summary the server answers "msgList" with.
  static base::Value summary(int msgTotal = 2, base::Value types = base::Value::array()) {
    return {{"code", 0},
            {"msg", ""},
            {"data",
             {{"title", "系统通知"},
              {"detail", "您有一个新的患者提问"},
              {"createtime", kNow - 90 * kMinute},
              {"msgTotal", msgTotal},
              {"data", std::move(types)}}}};
  }
  void answerSummary(const base::Value& reply, double delay = 0) {
    auto answer = testing_support::FakeReply::json(reply);
    answer.delay = delay;
    server.on(kMsgListRoute, answer);
  }

  static base::Value names(const std::string& sender) {
    return {{"fromRealName", sender}, {"fromAvatar", ""}, {"toRealName", "王示例"}, {"toAvatar", ""}};
  }

  // A message `peer` (an account opened when needed) left for the doctor, which the
  // doctor's client now holds, unread.
  void leave(const std::string& peer, const std::string& id, double at, services::im::MessageBody body,
             base::Value ext) {
    if (!hub->hasAccount(peer)) {
      ASSERT_FALSE(hub->createAccount(peer, "pw-" + peer).has_value());
    }
    services::im::MessageRecord record;
    record.messageId = id;
    record.from = peer;
    record.to = kDoctorIm;
    record.timestamp = static_cast<std::int64_t>(at * 1000);
    record.bodies = {std::move(body)};
    record.ext = std::move(ext);
    ASSERT_FALSE(hub->deliverMessage(record).has_value());
    ASSERT_TRUE(harness->runUntil([&] { return client->conversationForChatter(peer, false)->loadMessage(id) != nullptr; }));
    base::RunLoop::main().runPending();
  }
  void leaveText(const std::string& peer, const std::string& sender, const std::string& text, double at) {
    leave(peer, peer + "-" + std::to_string(static_cast<long long>(at)), at, services::im::MessageBody::makeText(text),
          names(sender));
  }

  // A message the doctor sent earlier, kept as the client keeps what it sends.
  void keepOwn(const std::string& peer, std::vector<services::im::MessageBody> bodies, double at, base::Value ext) {
    services::im::MessageRecord record;
    record.messageId = "own-" + peer + "-" + std::to_string(static_cast<long long>(at));
    record.from = kDoctorIm;
    record.to = peer;
    record.conversationChatter = peer;
    record.timestamp = static_cast<std::int64_t>(at * 1000);
    record.isRead = true;
    record.deliveryState = services::im::DeliveryState::Delivered;
    record.bodies = std::move(bodies);
    record.ext = std::move(ext);
    ASSERT_FALSE(client->conversationForChatter(peer, false)->insertMessage(services::im::Message::create(record)));
  }

  void settle() { ASSERT_TRUE(harness->settle()); }

  std::shared_ptr<MessageViewController> openTab() {
    auto tab = AllocDeallocViewController::create<MessageViewController>();
    navigation = ZVNavigationController::create(tab);
    harness->host(navigation);
    settle();
    return tab;
  }

  std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }

  // The tab's own list (not the search results).
  std::shared_ptr<ui::TableView> list(const std::shared_ptr<MessageViewController>& tab) const {
    return firstTable(tab->view());
  }
  static std::shared_ptr<ui::TableView> firstTable(const std::shared_ptr<ui::View>& root) {
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(root)) return table;
    for (const auto& subview : root->subviews())
      if (auto found = firstTable(subview)) return found;
    return nullptr;
  }

  static Shown shown(ChatListCell& cell) {
    cell.layoutIfNeeded();
    auto mark = cell.unreadLabel();
    std::string unread = mark->isHidden() ? "" : mark->text().empty() ? "dot" : mark->text();
    return {cell.textLabel()->text(), cell.detailLabel()->text(), cell.timeLabel()->text(), unread};
  }
  static std::vector<Shown> rows(ui::TableView& table) {
    table.layoutIfNeeded();
    std::vector<Shown> out;
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<ChatListCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
      if (!cell) break;
      out.push_back(shown(*cell));
    }
    return out;
  }

  static std::vector<std::string> eventsSince(std::size_t from) {
    auto all = services::Analytics::shared()->events();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
};

}  // namespace messaging_test
