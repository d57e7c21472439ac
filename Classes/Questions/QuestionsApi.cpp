/*
 * Builds, signs and sends the question area's requests and turns each reply into a typed answer
 * for the caller's `done`. The doctor commands start from `command` and go to one path; the chat
 * module's requests carry `did` instead and go to the index route. Lists run through `list` and
 * `pageFrom`, and changes that bring back no data through `sendChange` or, for phrases,
 * `sendPhrase`. Nothing is kept between calls: the pid is read from DoctorInfo when a request is
 * built, so the doctor's account has to be in place by then.
 */
#include "Questions/QuestionsApi.h"

#include <string>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/ToolTexts.h"
#include "base/Settings.h"

namespace {

const std::string kDoctorApp(ApiPaths::kDoctorApp);
// What the phone-question request sends as its `tag`, and signs.
constexpr const char* kPhoneTag = "mobile";

// Read anew for each request. The callers that sign keep the result in a local or in `bind`, so
// the id sent and the id signed are the same one.
std::string signedInPid() { return DoctorInfo::doctorInfo().pid; }

base::Value command(const char* name, const std::string& pid) {
  base::Value parameters = base::Value::object();
  parameters["command"] = name;
  parameters["userid"] = pid;
  return parameters;
}

void get(const base::Value& parameters, net::HttpManager::Success success, net::HttpManager::Failure failure) {
  ApiSessionManager::manager()->GET(kDoctorApp, parameters, std::move(success), std::move(failure));
}

// The reply's `data` as the caller's value, or a bad reply when it is no object.
template <typename T, typename Read>
ApiReply::Map<T> dataAs(Read read) {
  // The reader is moved into the returned function, because the reply arrives after the caller has
  // returned.
  return [read = std::move(read)](const base::Value& reply) {
    const base::Value& data = base::member(reply, "data");
    if (!data.is_object()) return ApiAnswer<T>::refused(ToolTexts::ApiReply::kBadReplyText, true);
    return ApiAnswer<T>::accepted(read(data));
  };
}

// Ignores the reply's content: for a change, being accepted is the whole answer.
ApiAnswer<std::monostate> nothingMore(const base::Value&) { return ApiAnswer<std::monostate>::accepted({}); }

// A reply whose `data` is a list of quick replies with their text under `textKey`.
ApiReply::Map<QuestionsApi::QuickReplies> quickReplies(const char* textKey) {
  // Only the pointer is captured, so `textKey` must outlive the request; the callers pass string
  // literals, which do.
  return [textKey](const base::Value& reply) {
    return ApiAnswer<QuestionsApi::QuickReplies>::accepted(
        QuickReplyModel::listFrom(base::member(reply, "data"), textKey));
  };
}

// `done` is handed to both the success and the failure side, so it must not be moved into either
// one: the order in which the arguments are evaluated is not fixed, and the other could get an
// empty function.
void sendChange(const base::Value& parameters, QuestionsApi::Done done) {
  get(parameters, ApiReply::answering<std::monostate>(done, nothingMore), ApiReply::failing(done));
}

// A request of the chat module's patient phrases: stamped in milliseconds, `bind` the pid
// followed by `extra` (the text's id of a deletion), signed over the stamp and `bind`.
base::Value phraseParameters(const std::string& pid, const std::string& extra) {
  const std::string timestamp = ApiSign::currentMillisecondTimestamp();
  // For pid "12" and text id "7" this gives "127"; with no extra it is just "12".
  const std::string bind = pid + extra;
  base::Value parameters = base::Value::object();
  parameters["timestamp"] = timestamp;
  parameters["did"] = pid;
  parameters["bind"] = bind;
  return parameters;
}

void sendPhrase(const char* operation, base::Value parameters, net::HttpManager::Success success,
                net::HttpManager::Failure failure) {
  // Stamp and `bind` are read back from the parameters, so the sign covers exactly the values
  // being sent. Whatever a caller added besides them, such as `id` or `word`, is not part of it.
  parameters["sign"] =
      ApiSign::timestamp(base::stringMember(parameters, "timestamp"), base::stringMember(parameters, "bind"));
  ApiSessionManager::manager()->GET(ApiPaths::route(ApiPaths::kIndex, std::string("a=chat&m=") + operation),
                                    parameters, std::move(success), std::move(failure));
}

// Shared by the question lists and the reply lists, which differ in the command, in the field that
// holds the question's id and, for experts, in the field that holds the time. Both keys are
// captured as pointers and must be literals or live as long.
void list(const char* name, const std::string& act, int page, const char* idKey, ApiDone<QuestionsApi::Page> done,
          const char* timeKey = "createtime") {
  const std::string pid = signedInPid();
  base::Value parameters = command(name, pid);
  parameters["act"] = act;
  // The sign covers the pid and `act`; page and page size stay outside it, so it is the same for
  // every page of a column.
  parameters["sign"] = ApiSign::userWord(pid, act);
  parameters["pagesize"] = std::to_string(QuestionsApi::kPageSize);
  parameters["page"] = std::to_string(page);
  get(parameters,
      ApiReply::answering<QuestionsApi::Page>(
          done, dataAs<QuestionsApi::Page>([idKey, timeKey](const base::Value& data) {
            return QuestionsApi::pageFrom(data, idKey, timeKey);
          })),
      ApiReply::failing(done));
}

// A column's code goes back to the server in requests and their signs: NUL and the other
// control characters never belong in one, and are dropped with the title's.
std::string columnText(const base::Value& column, const char* key) {
  std::string text = base::stringMember(column, key);
  // The cast keeps UTF-8 text whole. Where char is signed, a byte such as 0xE7 would compare as
  // -25, fall below 0x20 and be erased, breaking Chinese titles; as unsigned it is 231 and stays.
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  return text;
}

}  // namespace

QuestionsApi::Menu QuestionsApi::Menu::from(const base::Value& data) {
  Menu result;
  result.first = base::intValue(base::member(data, "first"));
  result.backNum = base::intValue(base::member(data, "backNum"));
  if (const base::Value& menu = base::member(data, "menu"); menu.is_array()) {
    // Columns keep the server's order, and none is left out here for an empty name or code.
    for (const auto& column : menu)
      result.menu.push_back({columnText(column, "name"), columnText(column, "url"),
                             base::intValue(base::member(column, "num"))});
  }
  return result;
}

QuestionsApi::Page QuestionsApi::pageFrom(const base::Value& data, const char* idKey, const char* timeKey) {
  Page page;
  page.rows = Page::rowsOf(base::member(data, "data"), [idKey, timeKey](const base::Value& row) {
    // The values are given by position, so their order has to follow QuestionListOneModel: id,
    // title, age, sex, time.
    return QuestionListOneModel{base::stringMember(row, idKey), base::stringMember(row, "title"),
                                base::stringMember(row, "age"), base::stringMember(row, "sex"),
                                base::stringMember(row, timeKey)};
  });
  // Only the number 1 announces a further page; 0 or 2 both end the list.
  page.more = base::intValue(base::member(data, "more")) == 1;
  return page;
}

void QuestionsApi::menu(ApiDone<Menu> done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("quesMenu", pid);
  // This command has no values of its own, so the pid alone is signed.
  parameters["sign"] = ApiSign::user(pid);
  get(parameters, ApiReply::answering<Menu>(done, dataAs<Menu>(Menu::from)), ApiReply::failing(done));
}

void QuestionsApi::questionList(const std::string& act, int page, ApiDone<Page> done) {
  list("quesList", act, page, "id", std::move(done));
}

void QuestionsApi::myReplies(const std::string& act, int page, ApiDone<Page> done) {
  list("myreply", act, page, "qid", std::move(done));
}

void QuestionsApi::detail(const std::string& questionId, bool isReply, const std::string& act,
                          ApiDone<QuestionDetail> done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("quesDetail", pid);
  parameters["id"] = questionId;
  // Signs the pid and the question only; `isReply` and `act` are sent beside the sign.
  parameters["sign"] = ApiSign::userRecord({pid, questionId});
  parameters["isReply"] = isReply ? "1" : "0";
  parameters["act"] = act;
  get(parameters, ApiReply::answering<QuestionDetail>(done, dataAs<QuestionDetail>(QuestionDetail::from)),
      ApiReply::failing(done));
}

void QuestionsApi::answer(const std::string& questionId, const std::string& tag, const std::string& suggest,
                          Done done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("replySave", pid);
  parameters["id"] = questionId;
  parameters["tag"] = tag;
  // Sent empty on every new answer; the doctor's text travels in `suggest`.
  parameters["analyse"] = "";
  parameters["suggest"] = suggest;
  // The column `tag` is signed along with the question, while the answer's text is not. A
  // different tag therefore needs a new sign.
  parameters["sign"] = ApiSign::userRecord({pid, questionId, tag});
  sendChange(parameters, std::move(done));
}

void QuestionsApi::answerFollowUp(const std::string& questionId, const std::string& rid, const std::string& content,
                                  Done done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("replyZhuiwen", pid);
  parameters["id"] = questionId;
  parameters["rid"] = rid;
  parameters["content"] = content;
  // Here the third signed value is the reply's id, where `answer` signs the column's tag.
  parameters["sign"] = ApiSign::userRecord({pid, questionId, rid});
  sendChange(parameters, std::move(done));
}

void QuestionsApi::editReply(const std::string& questionId, const std::string& rid, const std::string& tag,
                             const std::string& suggest, Done done) {
  const std::string pid = signedInPid();
  // The same command as a new answer; the `rid` below is what marks it as a rewrite.
  base::Value parameters = command("replySave", pid);
  parameters["id"] = questionId;
  parameters["rid"] = rid;
  parameters["tag"] = tag;
  // The signed values are those of `answer`: `rid` is sent but not signed, and neither is the
  // text.
  parameters["sign"] = ApiSign::userRecord({pid, questionId, tag});
  parameters["suggest"] = suggest;
  sendChange(parameters, std::move(done));
}

void QuestionsApi::rushPhoneQuestion(ApiDone<std::string> done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("mobileDetail", pid);
  parameters["tag"] = kPhoneTag;
  parameters["sign"] = ApiSign::userWord(pid, kPhoneTag);
  get(parameters,
      ApiReply::answering<std::string>(
          done,
          [](const base::Value& reply) {
            const base::Value& data = base::member(reply, "data");
            // The id may come as text or as a number, so 4711 and "4711" give the same answer. An
            // object, a list, a boolean or a null leaves it empty and is refused, so the caller
            // never gets an acceptance without an id.
            const std::string id = data.is_string() || data.is_number() ? base::stringValue(data) : "";
            if (id.empty()) return ApiAnswer<std::string>::refused(ToolTexts::ApiReply::kBadReplyText, true);
            return ApiAnswer<std::string>::accepted(id);
          }),
      ApiReply::failing(done));
}

void QuestionsApi::expertReplies(int page, ApiDone<Page> done) {
  // The state is still sent and signed, as an empty word. The time key's spelling differs from the
  // default "createtime" and has to stay as the rows have it.
  list("myreply", "", page, "qid", std::move(done), "creatime");
}

void QuestionsApi::skip(const std::string& questionId, const std::string& act, const std::optional<std::string>& rid,
                        Done done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("skip", pid);
  parameters["id"] = questionId;
  parameters["act"] = act;
  parameters["sign"] = ApiSign::userRecord({pid, questionId, act});
  // Without a follow-up the parameter is left out altogether, not sent empty. When present it is
  // outside the sign.
  if (rid) parameters["rid"] = *rid;
  sendChange(parameters, std::move(done));
}

void QuestionsApi::report(const std::string& questionId, const std::string& reason, Done done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("tousu", pid);
  parameters["id"] = questionId;
  // The reason is free text and not among the signed values.
  parameters["sign"] = ApiSign::userRecord({pid, questionId});
  parameters["reason"] = reason;
  sendChange(parameters, std::move(done));
}

void QuestionsApi::correctDepartment(const std::string& questionId, const std::string& sub1, const std::string& sub2,
                                     Done done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("editSub", pid);
  parameters["id"] = questionId;
  parameters["sub1"] = sub1;
  parameters["sub2"] = sub2;
  // Both departments are signed, first level before second: for question "9" moved to "3" and "31"
  // the values after the pid are "9", "3", "31". Swapping them would change the sign as well as
  // the filing.
  parameters["sign"] = ApiSign::userRecord({pid, questionId, sub1, sub2});
  sendChange(parameters, std::move(done));
}

void QuestionsApi::templates(ApiDone<QuickReplies> done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("templateList", pid);
  // Templates carry their text under "content", whereas the patient phrases below use "word"; the
  // wrong key would miss the texts.
  parameters["sign"] = ApiSign::user(pid);
  get(parameters, ApiReply::answering<QuickReplies>(done, quickReplies("content")), ApiReply::failing(done));
}

void QuestionsApi::deleteTemplate(const std::string& mid, Done done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("templateDel", pid);
  parameters["mid"] = mid;
  // A deletion signs the template's id too, unlike listing and adding, which sign the pid alone.
  parameters["sign"] = ApiSign::userRecord({pid, mid});
  sendChange(parameters, std::move(done));
}

void QuestionsApi::addTemplate(const std::string& content, Done done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("templateAdd", pid);
  parameters["content"] = content;
  parameters["sign"] = ApiSign::user(pid);
  sendChange(parameters, std::move(done));
}

void QuestionsApi::patientPhrases(ApiDone<QuickReplies> done) {
  // An empty extra makes `bind` the bare pid, as for adding a phrase.
  sendPhrase("quickReplyList", phraseParameters(signedInPid(), ""),
             ApiReply::answering<QuickReplies>(done, quickReplies("word")), ApiReply::failing(done));
}

void QuestionsApi::deletePatientPhrase(const std::string& id, Done done) {
  base::Value parameters = phraseParameters(signedInPid(), id);
  // The id goes out twice: inside `bind`, where the sign covers it, and here as a parameter of its
  // own. Both must be the same id.
  parameters["id"] = id;
  sendPhrase("quickReplyDel", std::move(parameters), ApiReply::answering<std::monostate>(done, nothingMore),
             ApiReply::failing(done));
}

void QuestionsApi::addPatientPhrase(const std::string& word, Done done) {
  base::Value parameters = phraseParameters(signedInPid(), "");
  parameters["word"] = word;
  sendPhrase("quickReplyAdd", std::move(parameters), ApiReply::answering<std::monostate>(done, nothingMore),
             ApiReply::failing(done));
}

void QuestionsApi::askPush(ApiDone<bool> done) {
  base::Value parameters = ApiSign::chatParameters(signedInPid());
  // Added after the shared chat parameters are built.
  parameters["cat"] = "0";
  ApiSessionManager::manager()->GET(
      ApiPaths::route(ApiPaths::kIndex, "a=chat&m=getaskpush"), parameters,
      ApiReply::answering<bool>(done,
                                [](const base::Value& reply) {
                                  return ApiAnswer<bool>::accepted(base::boolValue(base::member(reply, "data")));
                                }),
      ApiReply::failing(done));
}

void QuestionsApi::setAskPush(bool on, Done done) {
  const std::string pid = signedInPid();
  const std::string value = on ? "1" : "0";
  // This request takes its stamp from `currentTimestamp`, not from the millisecond one the phrases
  // use.
  const std::string timestamp = ApiSign::currentTimestamp();
  // For pid "12", switching on binds "121" and switching off "120". The same `value` is sent
  // below, so the two cannot disagree.
  const std::string bind = pid + value;
  base::Value parameters = base::Value::object();
  parameters["timestamp"] = timestamp;
  parameters["bind"] = bind;
  parameters["did"] = pid;
  parameters["value"] = value;
  parameters["sign"] = ApiSign::timestamp(timestamp, bind);
  ApiSessionManager::manager()->GET(ApiPaths::route(ApiPaths::kIndex, "a=chat&m=setaskpush"), parameters,
                                    ApiReply::answering<std::monostate>(done, nothingMore), ApiReply::failing(done));
}

void QuestionsApi::expertOpen(bool pushesOn, Done done) {
  const std::string pid = signedInPid();
  // Off is "2" here, not the "0" that `setAskPush` sends, so the two values are not
  // interchangeable.
  const std::string state = pushesOn ? "1" : "2";
  base::Value parameters = command("expertOpen", pid);
  parameters["state"] = state;
  parameters["sign"] = ApiSign::userWord(pid, state);
  // The one request here that is posted; the others use GET.
  ApiSessionManager::manager()->POST(kDoctorApp, parameters, ApiReply::answering<std::monostate>(done, nothingMore),
                                     ApiReply::failing(done));
}

std::string QuestionsApi::performancePageAddress() {
  // Only puts the address together from the current base URL and pid, and sends nothing. It
  // returns at once, without a `done`.
  return ApiPaths::withQuery(base::Settings::shared().apiBaseURL() + kDoctorApp,
                             {{"command", "jixiao"}, {"userid", signedInPid()}});
}

void QuestionsApi::promotion(ApiDone<PromotionInfoModel> done) {
  const std::string pid = signedInPid();
  base::Value parameters = command("promotion", pid);
  parameters["sign"] = ApiSign::user(pid);
  get(parameters,
      ApiReply::answering<PromotionInfoModel>(done, dataAs<PromotionInfoModel>(PromotionInfoModel::from)),
      ApiReply::failing(done));
}

void QuestionsApi::applyForPromotion(const std::string& commandName, Done done) {
  const std::string pid = signedInPid();
  // Built by hand with the same two fields as `command`, which takes a C string, while this name
  // arrives as a std::string.
  base::Value parameters = base::Value::object();
  parameters["command"] = commandName;
  parameters["userid"] = pid;
  parameters["sign"] = ApiSign::user(pid);
  sendChange(parameters, std::move(done));
}

void QuestionsApi::applyWithPaperPhoto(const std::string& paperphoto, Done done) {
  const std::string pid = signedInPid();
  // A fixed command, unlike `applyForPromotion`, where the caller supplies the name.
  base::Value parameters = command(PromotionInfoModel::kPhotoApplication, pid);
  parameters["sign"] = ApiSign::user(pid);
  // Set after signing and not covered by it: the sign is again over the pid alone.
  parameters["paperphoto"] = paperphoto;
  sendChange(parameters, std::move(done));
}
