#include "demo/DemoChats.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>

#include "base/Date.h"
#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/Text.h"
#include "demo/Demo.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoHubKeeper.h"
#include "demo/DemoStore.h"
#include "net/DemoServer.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"

namespace {

constexpr const char* kPatient = "uid_3001";
constexpr const char* kColleague = "did_10087";
constexpr const char* kQuestionArea = "qid_501";
// The doctor's assistant, a fixed chat partner of every doctor (the relation list's first row).
constexpr const char* kAssistant = "doctor_assistant";
constexpr const char* kAssistantName = "我的助理";
// What the assistant writes back to every text of a doctor's, a second after it.
constexpr const char* kAssistantAnswer = "您好，我是您的助理。您的留言已收到，工作人员会尽快回复您。";
constexpr const char* kColleaguePids[] = {"10088", "10089", "10090", "10091", "10092"};
constexpr const char* kDoctorName = "王示例";
// The page 李医生 shared, served from the demo's folder.
constexpr const char* kSharedPage = "pages/hypertension.html";
// The news article 李医生 shared before it, as the article list gives it (zixun/articles.json).
constexpr const char* kSharedArticleId = "1001";
constexpr const char* kSharedArticleTitle = "2型糖尿病血糖管理专家共识发布";
constexpr const char* kSharedArticlePage = "static/news-article.html?id=1001";
// What 张三 writes back to every text of the doctor's, a second after it.
constexpr const char* kAnswer = "好的，谢谢医生！";
constexpr double kAnswerDelay = 1;

// The store's keys: the messages were left with the hub; the doctor acknowledged them all.
constexpr const char* kLeftKey = "left";
constexpr const char* kDeliveredKey = "delivered";

constexpr double kMinute = 60;
constexpr double kHour = 60 * kMinute;
constexpr double kDay = 24 * kHour;

// Nobody logs in as a peer: each gets a password no one knows.
std::string unknowablePassword() {
  std::random_device random;
  std::string bytes;
  for (int i = 0; i < 24; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
  return base::text::base64Encode(bytes);
}

// The four name and avatar keys every message carries; the peers have no pictures.
base::Value namesFrom(const std::string& sender) {
  return {{"fromRealName", sender}, {"fromAvatar", ""}, {"toRealName", kDoctorName}, {"toAvatar", ""}};
}

// A link shared with the doctor as the application writes it: the names, "newMsgType" and
// the card ("posts_id" names the news article it opens, empty for a plain page).
base::Value shareFrom(const std::string& sender, const std::string& title, const std::string& address,
                      const std::string& postsId) {
  base::Value share = namesFrom(sender);
  share["newMsgType"] = "share";
  share["msgBody"] = {
      {"commentTxt", ""}, {"imageUrl", ""}, {"title", title}, {"shareUrl", address}, {"posts_id", postsId}};
  return share;
}

DemoChats::Seed seed(std::string id, const std::string& from, const std::string& sender, double at,
                     services::im::MessageBody body, bool read, base::Value ext = {}) {
  services::im::MessageRecord message;
  message.messageId = std::move(id);
  message.from = from;
  message.to = DemoAccounts::imUsername(DemoChats::kDoctorPid);
  message.timestamp = static_cast<std::int64_t>(at * 1000);
  message.bodies = {std::move(body)};
  message.ext = ext.is_object() ? std::move(ext) : namesFrom(sender);
  return {std::move(message), read};
}

// The peers nobody logs in as: what the doctors send them is answered, never fetched.
bool isPeer(const std::string& username) {
  return username == kPatient || username == kColleague || username == kQuestionArea || username == kAssistant;
}

}  // namespace

std::vector<DemoChats::Seed> DemoChats::seeds(double now, const std::filesystem::path& folder,
                                              const std::string& rootURL) {
  using services::im::MessageBody;
  const auto photos = folder / "photos";
  return {
      seed("demo-3001-1", kPatient, "张三", now - 3 * kDay, MessageBody::makeText("医生您好，我最近总是头晕，血压也偏高"), true),
      seed("demo-3001-5", kPatient, "张三", now - 3 * kDay + 5 * kMinute,
           MessageBody::makeVoice((folder / "voice" / "voice1.amr").string(), 3, "voice1.amr"), true),
      seed("demo-3001-2", kPatient, "张三", now - kDay, MessageBody::makeText("好的，我按时吃药，谢谢医生[):]"), true),
      seed("demo-3001-6", kPatient, "张三", now - kDay + 10 * kMinute,
           MessageBody::makeLocation(31.2304, 121.4737, "示例市第一人民医院"), true),
      seed("demo-3001-7", kPatient, "张三", now - 2 * kHour,
           MessageBody::makeImage((photos / "photo3.jpg").string(), {320, 240}, 0.6, "medicine.jpg"), true),
      seed("demo-3001-3", kPatient, "张三", now - 40 * kMinute,
           MessageBody::makeImage((photos / "photo1.jpg").string(), {320, 240}, 0.6, "pressure.jpg"), false),
      seed("demo-3001-4", kPatient, "张三", now - 20 * kMinute, MessageBody::makeText("这是我昨天的血压记录"), false),
      seed("demo-10087-1", kColleague, "李医生", now - 2 * kDay, MessageBody::makeText("王医生，周五的病例讨论您参加吗？"),
           true),
      seed("demo-10087-3", kColleague, "李医生", now - kDay - 3 * kHour, MessageBody::makeText("分享了一个链接"), true,
           shareFrom("李医生", kSharedArticleTitle, rootURL + kSharedArticlePage, kSharedArticleId)),
      seed("demo-10087-2", kColleague, "李医生", now - kDay - 2 * kHour, MessageBody::makeText("分享了一个链接"), false,
           shareFrom("李医生", "高血压患者的家庭血压监测", rootURL + kSharedPage, "")),
      seed("demo-501-1", kQuestionArea, "王女士", now - 2 * kDay - kHour,
           MessageBody::makeText("医生您好，孩子发烧三天了，需要去医院吗？"), false),
  };
}

DemoChats::DemoChats(std::shared_ptr<services::im::Client> client, const std::vector<Seed>& seeds,
                     std::set<std::string> waiting)
    : client_(std::move(client)), waiting_(std::move(waiting)) {
  for (const auto& seed : seeds)
    if (seed.read) read_.insert(seed.message.messageId);
}

std::shared_ptr<DemoChats> DemoChats::install(const std::shared_ptr<services::im::LoopbackHub>& hub,
                                              const std::shared_ptr<services::im::Client>& client,
                                              const std::shared_ptr<DemoStore>& store, DemoAccounts& accounts,
                                              const std::filesystem::path& folder, const std::string& rootURL) {
  for (const char* peer : {kPatient, kColleague, kQuestionArea, kAssistant})
    if (!hub->hasAccount(peer) && hub->createAccount(peer, unknowablePassword()))
      base::logError() << "demo: the IM account " << peer << " was not opened";
  // The colleagues the relation list names, so a link shared with them reaches an account.
  for (const char* pid : kColleaguePids) accounts.openImAccount(pid);
  answerTexts(hub);
  const auto messages = seeds(base::Date::now().timeIntervalSince1970(), folder, rootURL);
  const std::string doctor = DemoAccounts::imUsername(kDoctorPid);
  std::set<std::string> waiting;
  if (store) {
    auto kept = keepUnacknowledged(*hub, store, accounts, messages);
    for (const auto& seed : messages)
      if (kept->holds(doctor, seed.message.messageId)) waiting.insert(seed.message.messageId);
  }
  const base::Value section = store ? store->section(kStoreSection) : base::Value();
  // A store of an earlier version says only that they were delivered.
  const bool left = base::boolValue(base::member(section, kLeftKey)) ||
                    base::boolValue(base::member(section, kDeliveredKey));
  if (!left) {
    accounts.openImAccount(kDoctorPid);
    for (const auto& seed : messages) {
      if (auto error = hub->deliverMessage(seed.message))
        base::logError() << "demo: the message " << seed.message.messageId << " was not left: " << error->description;
      else
        waiting.insert(seed.message.messageId);
    }
    // Kept by the hub from now on: left again, they would come twice.
    if (store) store->update(kStoreSection, [](base::Value& kept) {
      if (!kept.is_object()) kept = base::Value::object();
      kept[kLeftKey] = true;
      return true;
    });
  }
  if (waiting.empty()) return nullptr;
  auto chats = std::shared_ptr<DemoChats>(new DemoChats(client, messages, std::move(waiting)));
  if (client) client->addDelegate(std::weak_ptr<services::im::ClientDelegate>(chats));
  return chats;
}

std::shared_ptr<DemoHubKeeper> DemoChats::keepUnacknowledged(services::im::LoopbackHub& hub,
                                                             const std::shared_ptr<DemoStore>& store,
                                                             DemoAccounts& accounts, const std::vector<Seed>& seeds) {
  const std::string doctor = DemoAccounts::imUsername(kDoctorPid);
  const std::string prefix = DemoAccounts::kImPrefix;
  auto open = [&accounts, &prefix](const std::string& username) {
    if (username.starts_with(prefix)) accounts.openImAccount(username.substr(prefix.size()));
  };
  return DemoHubKeeper::install(
      hub, store->file().parent_path(), open, [](const std::string& username) { return !isPeer(username); },
      [store, seeds, doctor](const DemoHubKeeper& kept, const std::string& username) {
        // The doctor's client holds every message left for it once none of them is kept.
        if (username != doctor || std::any_of(seeds.begin(), seeds.end(), [&](const Seed& seed) {
              return kept.holds(doctor, seed.message.messageId);
            }))
          return;
        store->update(kStoreSection, [](base::Value& section) {
          if (!section.is_object()) section = base::Value::object();
          if (!base::boolValue(base::member(section, kLeftKey)) || base::boolValue(base::member(section, kDeliveredKey)))
            return false;
          section[kDeliveredKey] = true;
          return true;
        });
      });
}

void DemoChats::answerTexts(const std::shared_ptr<services::im::LoopbackHub>& hub) {
  // The hub keeps the handlers: they hold the hub weakly.
  std::weak_ptr<services::im::LoopbackHub> weakHub = hub;
  const struct {
    const char* peer;
    const char* name;
    const char* answer;
    const char* ids;
  } answering[] = {{kPatient, "张三", kAnswer, "demo-3001-answer-"},
                   {kAssistant, kAssistantName, kAssistantAnswer, "demo-assistant-answer-"}};
  for (const auto& one : answering)
    hub->setMessageHandler(one.peer, [weakHub, peer = std::string(one.peer), name = std::string(one.name),
                                      text = std::string(one.answer),
                                      ids = std::string(one.ids)](const services::im::MessageRecord& sent) {
      bool texted = false;
      for (const auto& body : sent.bodies) texted = texted || body.type == services::im::BodyType::Text;
      if (!texted) return;
      services::im::MessageRecord answer;
      answer.messageId = ids + sent.messageId;
      answer.from = peer;
      answer.to = sent.from;
      answer.bodies = {services::im::MessageBody::makeText(text)};
      answer.ext = namesFrom(name);
      // To the doctor who wrote, by the name his message gave.
      if (const auto& from = base::member(sent.ext, "fromRealName"); from.is_string()) answer.ext["toRealName"] = from;
      base::dispatch::after(kAnswerDelay, [weakHub, answer, patient = peer == kPatient]() mutable {
        auto hub = weakHub.lock();
        if (!hub) return;
        if (patient && Demo::brokenOnPurpose("throws")) throw std::runtime_error("demo: 张三's answer broken on purpose");
        answer.timestamp = static_cast<std::int64_t>(base::Date::now().timeIntervalSince1970() * 1000);
        if (auto error = hub->deliverMessage(answer))
          base::logError() << "demo: the answer " << answer.messageId << " was not left: " << error->description;
      });
    });
}

std::optional<std::string> DemoChats::patientWrites(services::im::LoopbackHub& hub, const std::string& text) {
  const double now = base::Date::now().timeIntervalSince1970();
  if (Demo::brokenOnPurpose("loses messages")) return std::nullopt;
  auto message = seed(services::im::MessageRecord::newMessageId(), kPatient, "张三", now,
                      services::im::MessageBody::makeText(text), false)
                     .message;
  if (auto error = hub.deliverMessage(std::move(message))) return error->description;
  return std::nullopt;
}

void DemoChats::didReceiveMessage(const MessagePtr& message) { arrived(message); }

void DemoChats::didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>& messages) {
  for (const auto& message : messages) arrived(message);
}

void DemoChats::arrived(const MessagePtr& message) {
  if (!message || !waiting_.erase(message->messageId())) return;
  if (read_.count(message->messageId())) {
    if (auto conversation = client_->conversationForChatter(message->conversationChatter(), false))
      conversation->markMessageWithId(message->messageId(), true);
  }
  if (waiting_.empty()) client_->removeDelegate(this);
}
