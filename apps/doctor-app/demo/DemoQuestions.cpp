/*
 * Answers the demo's question commands: lists, details, replies, phone questions, quick replies
 * and a few settings. The seeds are built once, and a doctor gets a private copy of them the first
 * time his questions are needed. A question's column says which open list shows it and its
 * replyState which list of given replies, so answering means clearing one and setting the other.
 * Handlers check the signature and session first and then lock the mutex. Writing routes also pass
 * through changed, which ties the change to a save in the store.
 */
#include "demo/DemoQuestions.h"

#include <algorithm>
#include <utility>

#include "base/CheckedNumber.h"
#include "base/DateFormatter.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/Settings.h"
#include "demo/Demo.h"
#include "demo/DemoDay.h"
#include "demo/DemoSession.h"
#include "demo/DemoSign.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"
#include "net/DemoServer.h"

namespace {

// The first four names are columns, sent by the menu as "url" and matched by listReply against
// "act". The four from "reply" to "del" are states of a given reply, matched by myReplyReply.
constexpr const char* kAll = "all";
constexpr const char* kPhone = "mobileDetail";
constexpr const char* kAskToMe = "asktome";
constexpr const char* kFollowUp = "zhuiwen";
constexpr const char* kReplied = "reply";
constexpr const char* kRejected = "edit";
constexpr const char* kAdopted = "agree";
constexpr const char* kDeleted = "del";
// The phone question a doctor took: it waits for his answer, in no column.
constexpr const char* kTaken = "taken";
// Where the demo doctor's quick replies start.
constexpr std::initializer_list<const char*> kStartingTemplates = {"请详细描述您的症状。", "建议到医院进一步检查。"};
// Templates and phrases are two separate sets with separate starting texts. Both go through the
// same quick reply helpers below.
constexpr std::initializer_list<const char*> kStartingPhrases = {"请按时服药，注意休息。"};
// The asker of every demo question, as the server names authors of follow-ups.
constexpr int kAskerUid = 501;
// Has to match the number of pictures under "photos/", since picture wraps its index by it.
constexpr int kPictureCount = 3;

using DemoText::parameter;

base::Value refusal(const std::string& message) { return {{"code", 1}, {"msg", message}}; }

base::Value success(const std::string& message) { return {{"code", 0}, {"msg", message}}; }

// A department list of the application's resources, or an empty one.
base::Value departmentList(const char* name) {
  // A list that is missing or cannot be read leaves departments_ empty or partly filled. Questions
  // then show empty department names, and editSubReply refuses a correction it cannot look up.
  auto path = base::Bundle::main().pathForResource(name);
  return path ? base::readPropertyListDictionary(*path).value_or(base::Value::object()) : base::Value::object();
}

// A user id as the server writes it in follow-ups: a number when it is one.
base::Value uidValue(const std::string& uid) {
  // The length limit lets through at most 14 digits, which fit a long long with room to spare. An
  // id that is empty, longer or not all digits is sent as text.
  if (!uid.empty() && std::all_of(uid.begin(), uid.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      uid.size() < 15)
    return base::checkedNumber<long long>(uid, base::NumberReading::Integer).value_or(0);
  return uid;
}

}  // namespace

DemoQuestions::DemoQuestions(base::Date now, std::string rootURL, std::string apiKey, DemoSession session,
                             std::shared_ptr<DemoStore> store)
    : now_(now),
      rootURL_(std::move(rootURL)),
      apiKey_(std::move(apiKey)),
      session_(std::move(session)),
      store_(std::move(store)) {
  // The seeded questions and replies came these minutes before the demo started.
  const auto ago = [&](double minutes) { return now_.timeIntervalSince1970() - minutes * 60; };
  // The first departments are read before the second ones, because each second department stores
  // its parent's name along with the parent's id. A parent that is not listed gives an empty name.
  std::map<std::string, std::string> firstNames;
  const base::Value firsts = departmentList("FirstDepartment.plist");
  for (const auto& first : base::member(firsts, "firstDepartment"))
    firstNames[base::stringMember(first, "id")] = base::stringMember(first, "name");
  const base::Value seconds = departmentList("SecondDepartmentForQuestion.plist");
  // The file maps a first department's id to an array of its second ones. Turned round here,
  // departments_ goes from the second id to the parent, which is the direction a question's
  // subject needs.
  for (const auto& [firstId, list] : seconds.items())
    if (list.is_array())
      for (const auto& second : list)
        departments_[base::stringMember(second, "id")] = {firstId, firstNames[firstId],
                                                          base::stringMember(second, "name")};

  const std::pair<const char*, const char*> publicQuestions[] = {
      {"孩子反复咳嗽两周怎么办？", "27501"},     {"胃痛反复发作怎么办？", "27203"},
      {"膝盖上下楼疼痛需要拍片吗？", "27306"},   {"长期失眠该看哪个科？", "27204"},
      {"甲状腺结节3类需要手术吗？", "27301"},    {"血糖空腹6.5算糖尿病吗？", "27206"},
      {"过敏性鼻炎能根治吗？", "27602"},         {"头晕乏力一周，血压150/95", "27201"},
      {"尿酸高平时饮食要注意什么？", "27208"},   {"体检发现脂肪肝怎么办？", "27203"},
      {"手上长湿疹反复发作怎么办？", "27701"},   {"早搏需要吃药吗？", "27201"},
  };
  // The first question is 2001, 20 minutes old, and the next ones are 47 minutes older each time,
  // so the twelfth, 2012, is 537 minutes old. The listing order therefore follows the array.
  int minutes = 20;
  int id = 2001;
  for (const auto& [title, subject] : publicQuestions) {
    // Sex and age come from the id, so they are the same in every run. Odd ids are male, and 2001
    // gives 2002 * 7 % 50 = 14 and so "34岁"; the ages stay between 20 and 69.
    seeds_.push_back({.id = std::to_string(id),
                          .title = title,
                          .sex = id % 2 ? "男" : "女",
                          .age = std::to_string(20 + ((id + 1) * 7) % 50) + "岁",
                          .at = ago(static_cast<double>(minutes)),
                          .column = kAll,
                          .detail1 = std::string("想咨询一下：") + title,
                          .subject = subject});
    ++id;
    minutes += 47;
  }

  // The two questions put to this doctor differ in what they carry: this one has a boxNum and no
  // pictures, the next a picture and all three detail texts.
  seeds_.push_back({.id = "3001",
                        .title = "高血压患者能喝咖啡吗？",
                        .sex = "男",
                        .age = "52岁",
                        .at = ago(35),
                        .column = kAskToMe,
                        .detail1 = "高血压五年，每天吃一片氨氯地平，血压控制在130/85左右。平时上班习惯每天喝两杯咖啡。",
                        .detail3 = "想知道还能不能继续喝咖啡，每天喝多少合适。",
                        .subject = "27201",
                        .boxNum = "1"});
  seeds_.push_back({.id = "3002",
                        .title = "体检发现窦性心律不齐要紧吗？",
                        .sex = "女",
                        .age = "28岁",
                        .at = ago(3 * 24 * 60),
                        .column = kAskToMe,
                        .detail1 = "单位体检心电图提示窦性心律不齐，平时没有胸闷心慌。",
                        .detail2 = "没有治疗过，也没有复查。",
                        .detail3 = "需不需要进一步检查？平时要注意什么？",
                        .subject = "27201",
                        .pictures = 1});
  // This question has a reply and a rid but is given no replyState, so it waits among the
  // follow-ups and is not listed under the given replies. Answering the follow-up sets the state.
  // The last message is the asker's, which is what the doctor has to answer.
  seeds_.push_back({.id = "3101",
                        .title = "降压药需要长期吃吗？",
                        .sex = "男",
                        .age = "61岁",
                        .at = ago(2 * 24 * 60 + 90),
                        .column = kFollowUp,
                        .detail1 = "吃了半年降压药，现在血压一直正常。",
                        .subject = "27201",
                        .rid = "9101",
                        .reply = "<b>建议</b>规律服药，不要自行停药，定期监测血压。",
                        .replyAt = ago(24 * 60 + 30),
                        .followUps = {{"那我血压正常了还要吃吗？", ago(50), false, 0},
                                      {"", ago(49), false, 2},
                                      {"需要的，血压正常说明药物起效了。", ago(30), true, 0},
                                      {"好的，那多久复查一次？", ago(12), false, 0}}});
  // The only phone question in the seeds. Once a doctor has taken it, phoneReply has none left for
  // anybody.
  seeds_.push_back({.id = "3201",
                        .title = "电话咨询：胸闷气短",
                        .sex = "女",
                        .age = "45岁",
                        .at = ago(8),
                        .column = kPhone,
                        .detail1 = "最近爬楼梯时胸闷气短，休息几分钟能缓解，希望电话咨询。",
                        .subject = "27201"});
  // The doctor's replies before the run, one in each state.
  seeds_.push_back({.id = "3301",
                        .title = "孩子发烧38度要去医院吗？",
                        .sex = "男",
                        .age = "3岁",
                        .at = ago(5 * 24 * 60),
                        .detail1 = "孩子昨晚开始发烧，体温38度，精神还好，能吃能玩。",
                        .subject = "27501",
                        .rid = "9001",
                        .reply = "多喝水。",
                        .replyAt = ago(4 * 24 * 60),
                        .replyState = kRejected});
  // An adopted reply: detailOf marks it as not editable. The reply time is 120 minutes after the
  // question, since a smaller number given to ago is a later time.
  seeds_.push_back({.id = "3302",
                        .title = "孕早期感冒能吃药吗？",
                        .sex = "女",
                        .age = "30岁",
                        .at = ago(6 * 24 * 60),
                        .detail1 = "怀孕七周，这两天鼻塞流涕，没有发烧。",
                        .subject = "27402",
                        .rid = "9002",
                        .reply = "<b>建议</b>多休息多喝水，症状轻不必用药；发热超过38.5度请及时就医。",
                        .replyAt = ago(6 * 24 * 60 - 120),
                        .replyState = kAdopted});
  // A reply in its ordinary state, still editable.
  seeds_.push_back({.id = "3303",
                        .title = "颈椎病平时怎么锻炼？",
                        .sex = "女",
                        .age = "41岁",
                        .at = ago(2 * 24 * 60),
                        .detail1 = "长期伏案工作，脖子僵硬酸痛，片子提示颈椎曲度变直。",
                        .subject = "27306",
                        .rid = "9003",
                        .reply = "可以做颈部米字操，每天两次，避免长时间低头。",
                        .replyAt = ago(2 * 24 * 60 - 60),
                        .replyState = kReplied});
  // A deleted reply remains in the data with its state, so it can still be listed under "del", and
  // detailOf marks it as not editable.
  seeds_.push_back({.id = "3304",
                        .title = "感冒发烧吃什么药好？",
                        .sex = "男",
                        .age = "35岁",
                        .at = ago(9 * 24 * 60),
                        .detail1 = "发烧两天，嗓子疼。",
                        .subject = "27202",
                        .rid = "9004",
                        .reply = "多休息，体温超过38.5度可服退烧药。",
                        .replyAt = ago(9 * 24 * 60 - 30),
                        .replyState = kDeleted});
  // Loading fills kept_ and leaves the seeds alone. A doctor with a stored list gets that one from
  // questionsOf; one without gets a copy of the seeds built above.
  load();
}

// Reads the store directly, so no running demo is needed. A doctor's list is stored whole, seeds
// included, so once it is there the seeded replies and the seeded follow-up answer are returned
// with his own.
std::vector<std::string> DemoQuestions::keptAnswersBy(const DemoStore& store, const std::string& pid) {
  std::vector<std::string> out;
  const base::Value section = store.section(kSection);
  for (const auto& question : base::member(base::member(section, "doctors"), pid)) {
    // The state decides whether there is an answer to report. A question such as 3101, whose reply
    // text stands without a state, contributes only its follow-ups.
    if (!base::stringMember(question, "replyState").empty()) out.push_back(base::stringMember(question, "reply"));
    for (const auto& followUp : base::member(question, "followUps"))
      if (base::member(followUp, "byDoctor") == true) out.push_back(base::stringMember(followUp, "content"));
  }
  return out;
}

void DemoQuestions::install(net::DemoServer& server, DemoSession session, std::shared_ptr<DemoStore> store) {
  // One object serves all the routes below and is kept alive by the handlers that capture it. The
  // time passed here is the one the seeded ages are counted from.
  auto demo = std::make_shared<DemoQuestions>(base::Date::now(), server.rootURL(), base::Settings::shared().apiKey(),
                                              std::move(session), std::move(store));
  // Each route, and whether it changes what a doctor has.
  const struct {
    const char* route;
    // A pointer to the method that answers the route, called on the shared object. This lets one
    // handler body serve the whole table.
    base::Value (DemoQuestions::*reply)(const net::form::Pairs&);
    // Has to be true for a method that alters what should outlast the run. With false the method
    // is called directly, and its change would reach the store only with a later writing route.
    bool changes;
  } routes[] = {
      {kMenuRoute, &DemoQuestions::menuReply, false},
      {kListRoute, &DemoQuestions::listReply, false},
      {kMyReplyRoute, &DemoQuestions::myReplyReply, false},
      {kDetailRoute, &DemoQuestions::detailReply, false},
      {kReplySaveRoute, &DemoQuestions::replySaveReply, true},
      {kReplyZhuiwenRoute, &DemoQuestions::replyZhuiwenReply, true},
      {kPhoneRoute, &DemoQuestions::phoneReply, true},
      {kSkipRoute, &DemoQuestions::skipReply, true},
      {kReportRoute, &DemoQuestions::reportReply, true},
      {kEditSubRoute, &DemoQuestions::editSubReply, true},
      {kTemplateListRoute, &DemoQuestions::templateListReply, false},
      {kTemplateAddRoute, &DemoQuestions::templateAddReply, true},
      {kTemplateDelRoute, &DemoQuestions::templateDelReply, true},
      {kPhraseListRoute, &DemoQuestions::phraseListReply, false},
      {kPhraseAddRoute, &DemoQuestions::phraseAddReply, true},
      {kPhraseDelRoute, &DemoQuestions::phraseDelReply, true},
      {kPromotionRoute, &DemoQuestions::promotionReply, false},
      {kPaperPhotoRoute, &DemoQuestions::paperPhotoReply, true},
      {kExpertOpenRoute, &DemoQuestions::expertOpenReply, false},
      {kAskPushRoute, &DemoQuestions::askPushReply, false},
      {kSetAskPushRoute, &DemoQuestions::setAskPushReply, true},
  };
  for (const auto& route : routes)
    server.answer(route.route, [demo, reply = route.reply, changes = route.changes](const net::form::Pairs& parameters) {
      // The methods lock mutex_ themselves, so nothing is locked here. Reading routes skip changed
      // and do not wait for a save in progress on changeMutex_.
      return changes ? demo->changed(reply, parameters) : ((*demo).*reply)(parameters);
    });
}

namespace {

template <typename T>
base::Value listOf(const std::vector<T>& items) {
  // Starting from an explicit array makes an empty vector an empty list in the store and not a
  // null.
  base::Value out = base::Value::array();
  for (const T& item : items) out.push_back(base::kv::toValue(item));
  return out;
}

}  // namespace

void DemoQuestions::load() {
  const base::Value section = store_ ? store_->section(kSection) : base::Value();
  // Without a store, or before the first save, there is no section and kept_ stays as constructed.
  if (!section.is_object()) return;
  // A stored list is taken as it is, with no seeds merged in. Seeds added to the code later
  // therefore do not reach a doctor whose list is already stored.
  kept_.byDoctor =
      DemoStore::mapOf<std::vector<Question>>(base::member(section, "doctors"), base::kv::arrayOf<Question>);
  kept_.templates =
      DemoStore::mapOf<std::vector<QuickReply>>(base::member(section, "templates"), base::kv::arrayOf<QuickReply>);
  kept_.phrases =
      DemoStore::mapOf<std::vector<QuickReply>>(base::member(section, "phrases"), base::kv::arrayOf<QuickReply>);
  const auto text = [](const base::Value& value) { return base::stringValue(value); };
  kept_.paperPhotos = DemoStore::mapOf<std::string>(base::member(section, "paperPhotos"), text);
  kept_.askPush = DemoStore::mapOf<std::string>(base::member(section, "askPush"), text);
  kept_.subjects = DemoStore::mapOf<std::string>(base::member(section, "subjects"), text);
  for (const auto& id : base::member(section, "phonesTaken")) kept_.phonesTaken.insert(base::stringValue(id));
  // The three counters are read through pointers to members. One that is missing or not a number
  // keeps the value it was constructed with, so numbering still has a start.
  for (auto [key, field] : {std::pair{"nextRid", &Kept::nextRid}, std::pair{"answered", &Kept::answered},
                            std::pair{"nextQuickReplyId", &Kept::nextQuickReplyId}})
    kept_.*field = base::checkedNumber<int>(base::member(section, key)).value_or(kept_.*field);
}

bool DemoQuestions::keep() const {
  // With no store there is nothing that can fail, so changes are accepted and last as long as this
  // object.
  if (!store_) return true;
  const auto same = [](const std::string& text) { return base::Value(text); };
  // The keys have to be the ones load reads; one renamed on a single side would drop that part at
  // the next start. A new member of kept_ needs a line in both places.
  return store_->save(kSection, {{"doctors", DemoStore::valueOf(kept_.byDoctor, listOf<Question>)},
                                 {"templates", DemoStore::valueOf(kept_.templates, listOf<QuickReply>)},
                                 {"phrases", DemoStore::valueOf(kept_.phrases, listOf<QuickReply>)},
                                 {"paperPhotos", DemoStore::valueOf(kept_.paperPhotos, same)},
                                 {"askPush", DemoStore::valueOf(kept_.askPush, same)},
                                 {"subjects", DemoStore::valueOf(kept_.subjects, same)},
                                 {"phonesTaken", kept_.phonesTaken},
                                 {"nextRid", kept_.nextRid},
                                 {"answered", kept_.answered},
                                 {"nextQuickReplyId", kept_.nextQuickReplyId}});
}

base::Value DemoQuestions::changed(base::Value (DemoQuestions::*reply)(const net::form::Pairs&),
                                   const net::form::Pairs& parameters) {
  // Held from the change to the end of its save, so writing requests run one after another. It has
  // to be a mutex of its own because the reply called inside locks mutex_ itself.
  std::lock_guard changing(changeMutex_);
  return DemoStore::keepChange(mutex_, kept_, [&] { return (this->*reply)(parameters); }, [this] { return keep(); });
}

// Gives null when the request may go on and the refusal to send otherwise, hence the is_null test
// in the callers. The signed text is the values joined in the order given: for userid "10086" and
// id "3001" it is "100863001". Reordering a caller's list changes what is compared, so requests
// signed the old way are refused.
base::Value DemoQuestions::checkSign(const net::form::Pairs& parameters, std::initializer_list<std::string> values,
                                     std::string_view doctorKey) const {
  std::string signed_;
  for (const auto& value : values) signed_ += value;
  // The signature is tested before the session, so a request that fails both gets the signature's
  // refusal.
  if (!DemoSign::holds(parameters, signed_, apiKey_)) return DemoSign::refusal();
  // Signed for nobody, or for an id no account has: nobody is signed in.
  if (!session_.doctor(parameters, doctorKey)) return DemoSession::refusal();
  return nullptr;
}


std::string DemoQuestions::picture(int index) const {
  // Indexes 0, 1 and 2 give photo1 to photo3, and 3 starts again at photo1, so a question may
  // carry more pictures than there are files.
  return rootURL_ + "photos/photo" + std::to_string(index % kPictureCount + 1) + ".jpg";
}

// Callers hold mutex_, since even a read may add a list to kept_. That new list reaches the store
// with the next saved change.
std::vector<DemoQuestions::Question>& DemoQuestions::questionsOf(const std::string& pid) {
  const auto kept = kept_.byDoctor.find(pid);
  if (kept != kept_.byDoctor.end()) return kept->second;
  // The seeds as every doctor's change left them: a phone question another took, a department corrected.
  std::vector<Question>& questions = kept_.byDoctor.emplace(pid, seeds_).first->second;
  for (Question& q : questions) {
    // An empty column hides the question from the open lists, but find still returns it, so its
    // details stay readable.
    if (kept_.phonesTaken.contains(q.id)) q.column.clear();
    if (const auto corrected = kept_.subjects.find(q.id); corrected != kept_.subjects.end()) q.subject = corrected->second;
  }
  return questions;
}

// The pointer leads into the vector given, so it is usable only while mutex_ is held and the
// vector is not resized. Callers have to handle null for an unknown id.
DemoQuestions::Question* DemoQuestions::find(std::vector<Question>& questions, const std::string& id) {
  for (auto& q : questions)
    if (q.id == id) return &q;
  return nullptr;
}

int DemoQuestions::openCount(const std::vector<Question>& questions, const std::string& column) {
  return static_cast<int>(
      std::count_if(questions.begin(), questions.end(), [&](const Question& q) { return q.column == column; }));
}

// The callers choose the keys because the lists name the same values differently: "id" for open
// questions, "qid" for replies, and two spellings for a reply's time.
base::Value DemoQuestions::rowOf(const Question& q, const char* idKey, const char* timeKey) const {
  const base::DateFormatter written("yyyy-MM-dd HH:mm");
  return {{idKey, q.id},
          {"title", q.title},
          {"age", q.age},
          {"sex", q.sex},
          {timeKey, written.stringFromDate(base::Date(static_cast<double>(static_cast<long long>(q.at))))}};
}

base::Value DemoQuestions::page(std::vector<const Question*> questions, const net::form::Pairs& parameters,
                                const char* idKey, const char* timeKey) const {
  // Pages count from 1. A page that is missing, unreadable, zero or negative becomes the first,
  // which also keeps the subtraction below from going under zero.
  const int number =
      std::max(1, base::checkedNumber<int>(parameter(parameters, "page"), base::NumberReading::Leading).value_or(0));
  const std::size_t from = static_cast<std::size_t>(number - 1) * kPageSize;
  base::Value rows = base::Value::array();
  // A page beyond the end gives no rows instead of an error, since the loop's first test already
  // fails.
  for (std::size_t i = from; i < questions.size() && i < from + kPageSize; ++i)
    rows.push_back(rowOf(*questions[i], idKey, timeKey));
  // True only if at least one question follows this page. When the last page is exactly full,
  // "more" is 0 and the client is not sent after an empty one.
  const bool more = questions.size() > from + kPageSize;
  return {{"code", 0}, {"msg", "获取成功"}, {"data", {{"data", rows}, {"more", more ? 1 : 0}}}};
}

base::Value DemoQuestions::menuReply(const net::form::Pairs& parameters) {
  const std::string pid = parameter(parameters, "userid");
  // Nothing is locked or created before this check passes, so a refused request leaves no list
  // behind for an unknown doctor.
  if (auto refused = checkSign(parameters, {pid}); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  const auto& questions = questionsOf(pid);
  // Rejected replies are counted by state, as they have no column. A fresh copy of the seeds has
  // one, 3301.
  const int rejected = static_cast<int>(
      std::count_if(questions.begin(), questions.end(), [](const Question& q) { return q.replyState == kRejected; }));
  base::Value menu = base::Value::array();
  const std::pair<const char*, const char*> columns[] = {
      {"全部问题", kAll}, {"电话回复", kPhone}, {"对我提问", kAskToMe}, {"对我追问", kFollowUp}};
  // The number for "all" counts only questions filed in that column; it is not the sum of the
  // others. A fresh copy of the untouched seeds gives 12, 1, 2 and 1.
  for (const auto& [name, act] : columns)
    menu.push_back({{"name", name}, {"url", act}, {"num", openCount(questions, act)}});
  return {{"code", 0}, {"msg", "获取成功"}, {"data", {{"menu", menu}, {"first", 0}, {"backNum", rejected}}}};
}

base::Value DemoQuestions::listReply(const net::form::Pairs& parameters) {
  const std::string act = parameter(parameters, "act");
  if (auto refused = checkSign(parameters, {parameter(parameters, "userid"), act}); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  // Pointers avoid copying the questions. They stay good because the lock is held until page has
  // turned them into rows.
  std::vector<const Question*> open;
  for (const auto& q : questionsOf(parameter(parameters, "userid")))
    if (q.column == act) open.push_back(&q);
  // Newest question first; questions of the same time keep the order of the list.
  std::stable_sort(open.begin(), open.end(), [](auto a, auto b) { return a->at > b->at; });
  return page(std::move(open), parameters, "id");
}

base::Value DemoQuestions::myReplyReply(const net::form::Pairs& parameters) {
  const std::string act = parameter(parameters, "act");
  if (auto refused = checkSign(parameters, {parameter(parameters, "userid"), act}); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  std::vector<const Question*> replies;
  for (const auto& q : questionsOf(parameter(parameters, "userid")))
    if (!q.replyState.empty() && (act.empty() || q.replyState == act)) replies.push_back(&q);
  // The order is that of answering, by a counter and not by time. An edited reply gets a new time
  // but keeps its counter, and so its place.
  std::stable_sort(replies.begin(), replies.end(), [](auto a, auto b) { return a->answeredOrder > b->answeredOrder; });
  // All of an expert's replies come with their time spelled "creatime".
  return page(std::move(replies), parameters, "qid", act.empty() ? "creatime" : "createtime");
}

base::Value DemoQuestions::detailOf(const Question& q, const std::string& pid) const {
  base::Value pictures = base::Value::array();
  for (int i = 0; i < q.pictures; ++i) pictures.push_back(picture(i));
  base::Value followUps = base::Value::array();
  for (const auto& f : q.followUps) {
    base::Value sent = base::Value::array();
    for (int i = 0; i < f.pictures; ++i) sent.push_back(picture(i));
    // The author is told by the uid alone: the doctor's own id for his messages, the asker's fixed
    // 501 for the rest.
    followUps.push_back({{"content", f.content},
                         {"intime", static_cast<long long>(f.at)},
                         {"reply_uid", f.byDoctor ? uidValue(pid) : base::Value(kAskerUid)},
                         {"picutres", sent}});
  }
  const bool own = !q.replyState.empty();
  // An unanswered question is editable, and so is a reply in the states "reply" and "edit". For
  // the seeds that means 3301 and 3303 give "1", while the adopted 3302 and the deleted 3304 give
  // "0".
  const bool editable = !own || q.replyState == kReplied || q.replyState == kRejected;
  const auto department = departments_.find(q.subject);
  // A subject that is not in the department lists gives empty names and an empty parent id; the
  // details are sent all the same.
  const Department named = department != departments_.end() ? department->second : Department{};
  return {{"rid", q.rid},
          {"id", q.id},
          {"intime", static_cast<long long>(q.at)},
          {"age", q.age},
          {"sex", q.sex},
          {"title", q.title},
          {"isQuick", "1"},
          {"box_num", q.boxNum},
          {"isEdit", editable ? "1" : "0"},
          {"isTou", "1"},
          {"allowSkip", "1"},
          {"detail_1", q.detail1},
          {"detail_2", q.detail2},
          {"detail_3", q.detail3},
          {"subject_pidName", named.firstName},
          {"subjectName", named.name},
          {"subject_pid", named.firstId},
          {"subject", q.subject},
          {"photo", ""},
          {"suggest", q.reply},
          {"picture", pictures},
          {"rep_content", q.reply},
          {"rep_intime", q.reply.empty() ? 0 : static_cast<long long>(q.replyAt)},
          {"doc_photo", ""},
          {"zhuiwen", followUps}};
}

base::Value DemoQuestions::detailReply(const net::form::Pairs& parameters) {
  const std::string pid = parameter(parameters, "userid");
  const std::string id = parameter(parameters, "id");
  if (auto refused = checkSign(parameters, {pid, id}); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  // The search covers the doctor's whole list, whatever the column, so answered, skipped and taken
  // questions can be opened too.
  const Question* q = find(questionsOf(pid), id);
  if (!q) return refusal("问题不存在");
  return {{"code", 0}, {"msg", "获取成功"}, {"data", detailOf(*q, pid)}};
}

// Turns a question into a given reply: it leaves its column, gets the state and goes to the top of
// the replies through the raised counter. Callers hold mutex_ and have checked the text.
void DemoQuestions::answer(Question& q, const std::string& text) {
  q.column.clear();
  q.reply = text;
  q.replyAt = DemoDay::now();
  q.replyState = kReplied;
  q.answeredOrder = ++kept_.answered;
  // A question that already has a reply id keeps it, so a client holding the old rid can still
  // refer to the reply.
  if (q.rid.empty()) q.rid = std::to_string(kept_.nextRid++);
}

base::Value DemoQuestions::replySaveReply(const net::form::Pairs& parameters) {
  const std::string id = parameter(parameters, "id");
  const std::string tag = parameter(parameters, "tag");
  if (auto refused = checkSign(parameters, {parameter(parameters, "userid"), id, tag}); !refused.is_null())
    return refused;
  const std::string text = parameter(parameters, "suggest");
  if (DemoText::isBlank(text)) return refusal("回复内容不能为空");
  std::lock_guard lock(mutex_);
  Question* q = find(questionsOf(parameter(parameters, "userid")), id);
  if (!q) return refusal("问题不存在");
  const std::string rid = parameter(parameters, "rid");
  // A rid means an edit of a reply already given, no rid a first answer. An edit has to name the
  // rid of this very question, and it replaces only the text and the time.
  if (!rid.empty()) {
    if (rid != q->rid || q->replyState.empty()) return refusal("回复不存在");
    q->reply = text;
    q->replyAt = DemoDay::now();
    return {{"code", 0}, {"msg", "修改成功"}};
  }
  // Both tests are needed. A skipped or reported question has an empty column too, but no state,
  // and can still be answered; a taken phone question has the column "taken" and passes as well.
  if (q->column.empty() && !q->replyState.empty()) return refusal("该问题已回复");
  answer(*q, text);
  return {{"code", 0}, {"msg", "回复成功"}};
}

base::Value DemoQuestions::replyZhuiwenReply(const net::form::Pairs& parameters) {
  const std::string id = parameter(parameters, "id");
  const std::string rid = parameter(parameters, "rid");
  if (auto refused = checkSign(parameters, {parameter(parameters, "userid"), id, rid}); !refused.is_null())
    return refused;
  const std::string text = parameter(parameters, "content");
  if (DemoText::isBlank(text)) return refusal("回复内容不能为空");
  std::lock_guard lock(mutex_);
  Question* q = find(questionsOf(parameter(parameters, "userid")), id);
  // The rid has to be that of the question's reply, 9101 for the seeded 3101. The empty test comes
  // first so that a question without a reply cannot match a request without a rid.
  if (!q || q->rid.empty() || q->rid != rid) return refusal("回复不存在");
  // Answering clears the column below, so sending the same answer a second time ends here and adds
  // no second message.
  if (q->column != kFollowUp) return refusal("该追问已回复");
  // The answer joins the conversation and leaves the first reply's text as it was. The true marks
  // the doctor as author, which detailOf and keptAnswersBy rely on.
  q->followUps.push_back({text, DemoDay::now(), true, 0});
  q->column.clear();
  q->replyState = kReplied;
  q->answeredOrder = ++kept_.answered;
  return {{"code", 0}, {"msg", "回复成功"}};
}

base::Value DemoQuestions::phoneReply(const net::form::Pairs& parameters) {
  if (auto refused = checkSign(parameters, {parameter(parameters, "userid"), parameter(parameters, "tag")});
      !refused.is_null())
    return refused;
  const std::string pid = parameter(parameters, "userid");
  std::lock_guard lock(mutex_);
  // The first phone question in list order is given; the doctor does not choose. The tag takes
  // part in the signature and has no other use here.
  for (auto& q : questionsOf(pid)) {
    if (q.column != kPhone) continue;
    // Taken: it waits for this doctor's answer alone, and leaves every other doctor's columns.
    kept_.phonesTaken.insert(q.id);
    for (auto& [other, questions] : kept_.byDoctor)
      if (other != pid) takeOut(questions, q.id);
    // The column is set to "taken" and not cleared. The menu has no such column, so it appears in
    // no count, yet the doctor can still answer it or give it up through takeOutOfColumns.
    q.column = kTaken;
    return {{"code", 0}, {"msg", "抢答成功"}, {"data", uidValue(q.id)}};
  }
  return refusal(kNoPhoneQuestion);
}

void DemoQuestions::takeOut(std::vector<Question>& questions, const std::string& id) {
  // A question that is not in the list is passed over without an error.
  if (Question* q = find(questions, id)) q->column.clear();
}

// Locks mutex_ itself, so it must be called without the lock. An empty column is refused, which
// makes a second skip or report of the same question fail.
base::Value DemoQuestions::takeOutOfColumns(const std::string& pid, const std::string& id, const char* done) {
  std::lock_guard lock(mutex_);
  Question* q = find(questionsOf(pid), id);
  if (!q || q->column.empty()) return refusal("问题不存在");
  q->column.clear();
  return success(done);
}

base::Value DemoQuestions::skipReply(const net::form::Pairs& parameters) {
  const std::string id = parameter(parameters, "id");
  const std::string act = parameter(parameters, "act");
  if (auto refused = checkSign(parameters, {parameter(parameters, "userid"), id, act}); !refused.is_null())
    return refused;
  const std::string pid = parameter(parameters, "userid");
  if (act == kFollowUp) {
    // The inner block frees the lock before takeOutOfColumns takes it again. Between the two no
    // other writing request can step in, as changed still holds changeMutex_.
    std::lock_guard lock(mutex_);
    const Question* q = find(questionsOf(pid), id);
    if (!q || q->rid.empty() || parameter(parameters, "rid") != q->rid) return refusal("回复不存在");
  }
  return takeOutOfColumns(pid, id, "跳过成功");
}

base::Value DemoQuestions::reportReply(const net::form::Pairs& parameters) {
  const std::string id = parameter(parameters, "id");
  if (auto refused = checkSign(parameters, {parameter(parameters, "userid"), id}); !refused.is_null()) return refused;
  // A reason has to be given but is not stored. The effect of a report is the same as that of a
  // skip: the question leaves the doctor's columns.
  if (DemoText::isBlank(parameter(parameters, "reason"))) return refusal("请填写举报理由");
  return takeOutOfColumns(parameter(parameters, "userid"), id, "投诉成功");
}

base::Value DemoQuestions::editSubReply(const net::form::Pairs& parameters) {
  const std::string id = parameter(parameters, "id");
  const std::string sub1 = parameter(parameters, "sub1");
  const std::string sub2 = parameter(parameters, "sub2");
  if (auto refused = checkSign(parameters, {parameter(parameters, "userid"), id, sub1, sub2}); !refused.is_null())
    return refused;
  std::lock_guard lock(mutex_);
  // The doctors' lists are copies of the seeds and nothing here adds questions, so an id missing
  // from the seeds exists nowhere.
  if (!find(seeds_, id)) return refusal("问题不存在");
  const auto department = departments_.find(sub2);
  // The pair has to fit together: sub1 must be the parent of sub2 in departments_. A known sub2
  // under another parent is refused like an unknown one.
  if (department == departments_.end() || department->second.firstId != sub1) return refusal("科室不存在");
  // The question's own department, whoever corrects it: every doctor sees it filed so.
  kept_.subjects[id] = sub2;
  // Lists already copied are corrected in place; the entry in subjects serves those copied later.
  // The seeds themselves keep their first department.
  for (auto& [doctor, questions] : kept_.byDoctor)
    if (Question* q = find(questions, id)) q->subject = sub2;
  return success("纠正成功");
}

// Serves templates and phrases alike, the caller passing the map and the starting texts. Callers
// hold mutex_, since the first call for a doctor adds to the map.
std::vector<DemoQuestions::QuickReply>& DemoQuestions::quickReplies(QuickReplies& kept, const std::string& pid,
                                                                    std::initializer_list<const char*> starting) {
  auto found = kept.find(pid);
  // An empty list counts as present. A doctor who deleted all his quick replies therefore does not
  // get the starting ones back.
  if (found != kept.end()) return found->second;
  std::vector<QuickReply>& replies = kept[pid];
  int number = 1;
  // The starting texts are numbered from 1 for each doctor, so the templates are "1" and "2" and
  // the single phrase is "1". Added ones take their number from the shared counter in kept_.
  for (const char* text : starting) replies.push_back({std::to_string(number++), text});
  return replies;
}

base::Value DemoQuestions::quickReplyList(std::vector<QuickReply>& replies, const char* textKey) const {
  base::Value list = base::Value::array();
  // With "forgets" switched on, a list is given properly once and comes back empty afterwards. The
  // address of the vector tells the lists apart, and because of the && nothing is noted while the
  // switch is off.
  const bool forgotten = Demo::brokenOnPurpose("forgets") && !listedOnce_.insert(&replies).second;
  for (const auto& reply : replies) {
    if (forgotten) break;
    list.push_back({{"id", reply.id}, {textKey, reply.text}});
    // This switch repeats the row with the same id, so the client receives duplicates the stored
    // list does not have.
    if (Demo::brokenOnPurpose("lists twice")) list.push_back({{"id", reply.id}, {textKey, reply.text}});
  }
  return {{"code", 0}, {"msg", "获取成功"}, {"data", list}};
}

base::Value DemoQuestions::addQuickReply(std::vector<QuickReply>& replies, const std::string& text) {
  if (DemoText::isBlank(text)) return refusal("内容不能为空");
  // The counter is shared by templates, phrases and all doctors, so two added quick replies never
  // get the same number from it. A text that is already there is added again.
  replies.push_back({std::to_string(kept_.nextQuickReplyId++), text});
  return success("添加成功");
}

base::Value DemoQuestions::deleteQuickReply(std::vector<QuickReply>& replies, const std::string& id) {
  auto found = std::find_if(replies.begin(), replies.end(), [&](const QuickReply& reply) { return reply.id == id; });
  // An unknown id is refused, so deleting the same one twice succeeds only the first time.
  if (id.empty() || found == replies.end()) return refusal("快捷回复不存在");
  replies.erase(found);
  return success("删除成功");
}

base::Value DemoQuestions::templateListReply(const net::form::Pairs& parameters) {
  const std::string pid = parameter(parameters, "userid");
  if (auto refused = checkSign(parameters, {pid}); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  // Reading the list can create it with the starting texts in kept_. Since this route does not
  // save, they reach the store with the next change.
  return quickReplyList(quickReplies(kept_.templates, pid, kStartingTemplates), "content");
}

base::Value DemoQuestions::templateAddReply(const net::form::Pairs& parameters) {
  const std::string pid = parameter(parameters, "userid");
  if (auto refused = checkSign(parameters, {pid}); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  return addQuickReply(quickReplies(kept_.templates, pid, kStartingTemplates), parameter(parameters, "content"));
}

base::Value DemoQuestions::templateDelReply(const net::form::Pairs& parameters) {
  const std::string pid = parameter(parameters, "userid");
  const std::string mid = parameter(parameters, "mid");
  // The id to delete is part of the signed text, so a signature made for one template does not
  // hold for another.
  if (auto refused = checkSign(parameters, {pid, mid}); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  return deleteQuickReply(quickReplies(kept_.templates, pid, kStartingTemplates), mid);
}

// The chat's commands sign a timestamp and a "bind" text and name the doctor by "did". The bind
// has to be the did followed by what the command acts on: did "10086" deleting phrase "3" needs
// "100863". As the signature covers the bind, it covers the did and that value too.
base::Value DemoQuestions::checkChatSign(const net::form::Pairs& parameters, const std::string& extra) const {
  const std::string bind = parameter(parameters, "bind");
  const std::string did = parameter(parameters, "did");
  // A request without a did skips this comparison and is left to checkSign, which looks the doctor
  // up under "did".
  if (!did.empty() && bind != did + extra) return DemoSign::refusal();
  return checkSign(parameters, {parameter(parameters, "timestamp"), bind}, "did");
}

base::Value DemoQuestions::phraseListReply(const net::form::Pairs& parameters) {
  if (auto refused = checkChatSign(parameters, ""); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  // Phrases go out under the key "word", where templates use "content"; the rows are otherwise
  // alike.
  return quickReplyList(quickReplies(kept_.phrases, parameter(parameters, "did"), kStartingPhrases), "word");
}

base::Value DemoQuestions::phraseAddReply(const net::form::Pairs& parameters) {
  if (auto refused = checkChatSign(parameters, ""); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  return addQuickReply(quickReplies(kept_.phrases, parameter(parameters, "did"), kStartingPhrases),
                       parameter(parameters, "word"));
}

base::Value DemoQuestions::phraseDelReply(const net::form::Pairs& parameters) {
  const std::string id = parameter(parameters, "id");
  // The phrase's id goes in as the extra part of the bind, so it is signed along with the doctor.
  if (auto refused = checkChatSign(parameters, id); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  return deleteQuickReply(quickReplies(kept_.phrases, parameter(parameters, "did"), kStartingPhrases), id);
}

base::Value DemoQuestions::promotionReply(const net::form::Pairs& parameters) {
  const std::string pid = parameter(parameters, "userid");
  if (auto refused = checkSign(parameters, {pid}); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  // Having handed in a photo is the whole of an application. It turns "click" from "1" to "0" and
  // "sq_status" from "0" to "1"; the remaining values are the same for all doctors.
  const bool applied = kept_.paperPhotos.contains(pid);
  return {{"code", 0},
          {"msg", "获取成功"},
          {"data",
           {{"usertype", "1"},
            {"medal_name", "铜牌答主"},
            {"losedate_tp", "15"},
            {"hy", "11"},
            {"jj_where", {"1. 答题数达到30天", "2. 活跃数达到22个"}},
            {"next", "银牌答主"},
            {"note", "1"},
            {"click", applied ? "0" : "1"},
            {"type", "save_smrenz"},
            {"sq_status", applied ? "1" : "0"}}}};
}

base::Value DemoQuestions::paperPhotoReply(const net::form::Pairs& parameters) {
  const std::string pid = parameter(parameters, "userid");
  if (auto refused = checkSign(parameters, {pid}); !refused.is_null()) return refused;
  const std::string photo = parameter(parameters, "paperphoto");
  if (photo.empty()) return refusal("请上传证件");
  std::lock_guard lock(mutex_);
  // The value is kept as it was sent, and a later one replaces it. Its presence under the doctor's
  // id is what promotionReply looks for.
  kept_.paperPhotos[pid] = photo;
  return success("提交成功");
}

base::Value DemoQuestions::expertOpenReply(const net::form::Pairs& parameters) {
  const std::string state = parameter(parameters, "state");
  if (auto refused = checkSign(parameters, {parameter(parameters, "userid"), state}); !refused.is_null())
    return refused;
  // The state is checked and then not kept anywhere, which is why the route is listed as changing
  // nothing.
  if (state != "1" && state != "2") return refusal("参数错误");
  return success("设置成功");
}

base::Value DemoQuestions::askPushReply(const net::form::Pairs& parameters) {
  if (auto refused = checkChatSign(parameters, ""); !refused.is_null()) return refused;
  std::lock_guard lock(mutex_);
  const auto kept = kept_.askPush.find(parameter(parameters, "did"));
  // A doctor who has never set the push gets "1". The lookup uses find, so asking does not store a
  // setting for him.
  return {{"code", 0}, {"msg", "获取成功"}, {"data", kept == kept_.askPush.end() ? std::string("1") : kept->second}};
}

base::Value DemoQuestions::setAskPushReply(const net::form::Pairs& parameters) {
  const std::string value = parameter(parameters, "value");
  // The new value is the extra part of the bind, so a request signed for "1" cannot be sent with
  // "0". Only these two values are stored, and askPushReply can hand them back unchecked.
  if (auto refused = checkChatSign(parameters, value); !refused.is_null()) return refused;
  if (value != "0" && value != "1") return refusal("参数错误");
  std::lock_guard lock(mutex_);
  kept_.askPush[parameter(parameters, "did")] = value;
  return success("设置成功");
}
