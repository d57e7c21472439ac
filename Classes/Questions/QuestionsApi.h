#pragma once
// The question-area commands of the API server, one function per command: typed arguments
// in, the parameters in the server's order with their sign (the doctor's pid, then the
// command's own values), a GET through the shared client, and one answer on the main run
// loop (ApiAnswer). A reply without `code`, or with an empty one, is never an acceptance:
// an answer, an edit or a rush counts only when the server said so.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Questions/PromotionInfoModel.h"
#include "Questions/QuestionAreaColumnModel.h"
#include "Questions/QuestionDetail.h"
#include "Questions/QuestionListOneModel.h"
#include "Questions/QuickReplyModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ApiPage.h"
#include "base/Value.h"

class QuestionsApi {
 public:
  using Done = ApiDone<std::monostate>;

  // The columns of the question area and the doctor's counts.
  struct Menu {
    std::vector<QuestionAreaColumnModel> menu;
    // The column to start on, as the server gives it (not checked against the menu).
    int first = 0;
    // The doctor's rejected replies.
    int backNum = 0;
    // A `menu` that is not an array holds no column.
    static Menu from(const base::Value& data);
  };
  // One page of a question list.
  using Page = ApiPage<QuestionListOneModel>;
  // The page of a reply's `data`: rows of the question area carry their question as "id",
  // the doctor's replies as "qid"; rows that are not objects are skipped.
  static Page pageFrom(const base::Value& data, const char* idKey, const char* timeKey = "createtime");
  using QuickReplies = std::vector<QuickReplyModel>;

  static constexpr int kPageSize = 10;

  // "quesMenu". Accepted with the menu; a reply whose `data` is no object is refused as a bad reply.
  static void menu(ApiDone<Menu> done);
  // "quesList": page `page` (1-based) of the question-area column `act`.
  static void questionList(const std::string& act, int page, ApiDone<Page> done);
  // "myreply": page `page` of the doctor's replies in the state `act`.
  static void myReplies(const std::string& act, int page, ApiDone<Page> done);
  // "quesDetail": the question `questionId` as the column `act` shows it; `isReply` for one
  // of the doctor's own replies.
  static void detail(const std::string& questionId, bool isReply, const std::string& act, ApiDone<QuestionDetail> done);
  // "replySave": the doctor's answer `suggest` to the question, from the column `tag`.
  static void answer(const std::string& questionId, const std::string& tag, const std::string& suggest, Done done);
  // "replyZhuiwen": the doctor's answer `content` to the follow-up of the reply `rid`.
  static void answerFollowUp(const std::string& questionId, const std::string& rid, const std::string& content,
                             Done done);
  // "replySave" with `rid`: the doctor's reply `rid` rewritten as `suggest`.
  static void editReply(const std::string& questionId, const std::string& rid, const std::string& tag,
                        const std::string& suggest, Done done);
  // "myreply" with no state: page `page` of an expert's replies, whose rows carry their
  // time as "creatime".
  static void expertReplies(int page, ApiDone<Page> done);
  // "skip": the doctor passes on the question in the column `act`; a follow-up (`rid`
  // given) also names the doctor's reply.
  static void skip(const std::string& questionId, const std::string& act, const std::optional<std::string>& rid,
                   Done done);
  // "tousu": reports the question for `reason`.
  static void report(const std::string& questionId, const std::string& reason, Done done);
  // "editSub": files the question under the first-level department `sub1` and the
  // second-level one `sub2`.
  static void correctDepartment(const std::string& questionId, const std::string& sub1, const std::string& sub2,
                                Done done);

  // The doctor's question-area templates: "templateList", "templateDel" (by the text's
  // id), "templateAdd". The list is accepted with its entries (see QuickReplyModel).
  static void templates(ApiDone<QuickReplies> done);
  static void deleteTemplate(const std::string& mid, Done done);
  static void addTemplate(const std::string& content, Done done);
  // The doctor's patient-chat phrases, by the chat module: "quickReplyList",
  // "quickReplyDel", "quickReplyAdd", each stamped in milliseconds.
  static void patientPhrases(ApiDone<QuickReplies> done);
  static void deletePatientPhrase(const std::string& id, Done done);
  static void addPatientPhrase(const std::string& word, Done done);

  // "mobileDetail": takes the next phone question on. Accepted with its id as text; a
  // reply without one is refused as a bad reply.
  static void rushPhoneQuestion(ApiDone<std::string> done);

  // The chat module's question-push state: "getaskpush" accepted with whether questions
  // are pushed (`data` read as a boolean), "setaskpush" stores it (`bind` the pid followed
  // by the value "1" or "0").
  static void askPush(ApiDone<bool> done);
  static void setAskPush(bool on, Done done);
  // "expertOpen", a POST: an expert's question pushes on (`state` "1") or off ("2").
  static void expertOpen(bool pushesOn, Done done);

  // The address of the doctor's answer-performance page ("jixiao"), which the server makes
  // for a web view: unsigned and without a time stamp.
  static std::string performancePageAddress();

  // "promotion": the answerer's grade. A `data` that is no object is refused as a bad reply.
  static void promotion(ApiDone<PromotionInfoModel> done);
  // The application for the next grade under the command the grade names.
  static void applyForPromotion(const std::string& command, Done done);
  // "save_smrenz": the application with the certificate photo uploaded to `paperphoto`.
  static void applyWithPaperPhoto(const std::string& paperphoto, Done done);
};
