#pragma once
// The question area of the embedded demo server: four columns ("全部问题", "电话回复",
// "对我提问", "对我追问") of patients' questions, their details, the doctor's answers and
// replies by state, skips, reports and department corrections, and each doctor's quick
// replies (question-area templates and patient-chat phrases), their grade and its
// application, and their question-push state, kept in the demo's store (section "questions")
// before a change is answered as taken, so a later run goes on from them, each doctor's apart: every doctor starts from the same columns and replies, and what one answers,
// skips or reports changes his own alone. An answered question leaves its column and joins the
// doctor's replies; a skipped or reported one leaves the columns; the one phone question goes
// to the first doctor who takes it (and leaves the others' columns), and a department
// corrected is the question's own for everybody. Every command checks its sign as the API
// server does, so a sign made wrong shows as "签名错误", then that it is made for a doctor
// signed in (DemoSession): a visitor gets the log-in's refusal. The seeded questions are dated
// back from the moment the demo starts; an answer or a follow-up answered carries the moment
// it was taken on the application's clock (DemoDay).

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/Date.h"
#include "base/KeyValue.h"
#include "base/Value.h"
#include "demo/DemoSession.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoStore;

class DemoQuestions {
 public:
  static constexpr const char* kMenuRoute = "club/doctorApp.interface.php?command=quesMenu";
  static constexpr const char* kListRoute = "club/doctorApp.interface.php?command=quesList";
  static constexpr const char* kMyReplyRoute = "club/doctorApp.interface.php?command=myreply";
  static constexpr const char* kDetailRoute = "club/doctorApp.interface.php?command=quesDetail";
  static constexpr const char* kReplySaveRoute = "club/doctorApp.interface.php?command=replySave";
  static constexpr const char* kReplyZhuiwenRoute = "club/doctorApp.interface.php?command=replyZhuiwen";
  static constexpr const char* kPhoneRoute = "club/doctorApp.interface.php?command=mobileDetail";
  static constexpr const char* kSkipRoute = "club/doctorApp.interface.php?command=skip";
  static constexpr const char* kReportRoute = "club/doctorApp.interface.php?command=tousu";
  static constexpr const char* kEditSubRoute = "club/doctorApp.interface.php?command=editSub";
  static constexpr const char* kTemplateListRoute = "club/doctorApp.interface.php?command=templateList";
  static constexpr const char* kTemplateAddRoute = "club/doctorApp.interface.php?command=templateAdd";
  static constexpr const char* kTemplateDelRoute = "club/doctorApp.interface.php?command=templateDel";
  static constexpr const char* kPhraseListRoute = "index.interface.php?a=chat&m=quickReplyList";
  static constexpr const char* kPhraseAddRoute = "index.interface.php?a=chat&m=quickReplyAdd";
  static constexpr const char* kPhraseDelRoute = "index.interface.php?a=chat&m=quickReplyDel";
  static constexpr const char* kPromotionRoute = "club/doctorApp.interface.php?command=promotion";
  static constexpr const char* kPaperPhotoRoute = "club/doctorApp.interface.php?command=save_smrenz";
  static constexpr const char* kExpertOpenRoute = "club/doctorApp.interface.php?command=expertOpen";
  static constexpr const char* kAskPushRoute = "index.interface.php?a=chat&m=getaskpush";
  static constexpr const char* kSetAskPushRoute = "index.interface.php?a=chat&m=setaskpush";
  static constexpr const char* kNoPhoneQuestion = "暂无电话问题";
  static constexpr int kPageSize = 10;
  // The store's section.
  static constexpr const char* kSection = "questions";

  // The questions as they stand at `now`, with what the doctors changed since kept in `store`
  // (for this object alone without one); pictures are addressed on `rootURL`
  // ("http://127.0.0.1:PORT/"), signs checked with `apiKey`, doctors told by `session`.
  // Departments are named from the application's department lists.
  DemoQuestions(base::Date now, std::string rootURL, std::string apiKey, DemoSession session = {},
                std::shared_ptr<DemoStore> store = nullptr);

  // Answers the question routes of `server` with a demo started now, kept in `store`.
  static void install(net::DemoServer& server, DemoSession session, std::shared_ptr<DemoStore> store);
  // The texts of the answers and follow-up answers the doctor `pid` gave, as `store` keeps them.
  static std::vector<std::string> keptAnswersBy(const DemoStore& store, const std::string& pid);

  // The replies to each command's parameters. They run on the server's threads.
  base::Value menuReply(const net::form::Pairs& parameters);
  base::Value listReply(const net::form::Pairs& parameters);
  base::Value myReplyReply(const net::form::Pairs& parameters);
  base::Value detailReply(const net::form::Pairs& parameters);
  base::Value replySaveReply(const net::form::Pairs& parameters);
  base::Value replyZhuiwenReply(const net::form::Pairs& parameters);
  base::Value phoneReply(const net::form::Pairs& parameters);
  base::Value skipReply(const net::form::Pairs& parameters);
  base::Value reportReply(const net::form::Pairs& parameters);
  base::Value editSubReply(const net::form::Pairs& parameters);
  base::Value templateListReply(const net::form::Pairs& parameters);
  base::Value templateAddReply(const net::form::Pairs& parameters);
  base::Value templateDelReply(const net::form::Pairs& parameters);
  base::Value phraseListReply(const net::form::Pairs& parameters);
  base::Value phraseAddReply(const net::form::Pairs& parameters);
  base::Value phraseDelReply(const net::form::Pairs& parameters);
  // The grade of every doctor is the bronze one, half way to silver, whose application is a
  // certificate photo; once it is sent, the grade reads as under review.
  base::Value promotionReply(const net::form::Pairs& parameters);
  base::Value paperPhotoReply(const net::form::Pairs& parameters);
  // An expert's question pushes, on ("1") or off ("2").
  base::Value expertOpenReply(const net::form::Pairs& parameters);
  // The question-push state of each doctor, on until the doctor stores "0".
  base::Value askPushReply(const net::form::Pairs& parameters);
  base::Value setAskPushReply(const net::form::Pairs& parameters);

  // A route that changes what a doctor has: its reply, kept before it is answered as taken;
  // one the store cannot take is undone and answered DemoStore::notKept().
  base::Value changed(base::Value (DemoQuestions::*reply)(const net::form::Pairs&), const net::form::Pairs& parameters);

 private:
  struct FollowUp {
    std::string content = {};
    // When it was written, in seconds since 1970.
    double at = 0;
    // The doctor's own follow-up answer; the asker's otherwise.
    bool byDoctor = false;
    int pictures = 0;
    static auto fields() {
      return std::tuple(base::kv::field("content", &FollowUp::content), base::kv::field("at", &FollowUp::at),
                        base::kv::field("byDoctor", &FollowUp::byDoctor),
                        base::kv::field("pictures", &FollowUp::pictures));
    }
  };
  struct Question {
    std::string id = {};
    std::string title = {};
    std::string sex = {};
    std::string age = {};
    // When it was asked, in seconds since 1970.
    double at = 0;
    // The column the question waits in, or "" once the doctor has answered or taken it.
    std::string column = {};
    std::string detail1 = {};
    std::string detail2 = {};
    std::string detail3 = {};
    // The second-level department's id.
    std::string subject = {};
    int pictures = 0;
    std::string boxNum = "0";
    // The doctor's reply and the follow-ups that came after it.
    std::string rid = {};
    std::string reply = {};
    double replyAt = 0;
    std::vector<FollowUp> followUps = {};
    // The doctor's replies column it stands in ("edit", "agree", "reply", "del"), or "".
    std::string replyState = {};
    // The order in which the doctor answered: newer replies first.
    int answeredOrder = 0;
    static auto fields() {
      return std::tuple(
          base::kv::field("id", &Question::id), base::kv::field("title", &Question::title),
          base::kv::field("sex", &Question::sex), base::kv::field("age", &Question::age),
          base::kv::field("at", &Question::at), base::kv::field("column", &Question::column),
          base::kv::field("detail1", &Question::detail1), base::kv::field("detail2", &Question::detail2),
          base::kv::field("detail3", &Question::detail3), base::kv::field("subject", &Question::subject),
          base::kv::field("pictures", &Question::pictures), base::kv::field("boxNum", &Question::boxNum),
          base::kv::field("rid", &Question::rid), base::kv::field("reply", &Question::reply),
          base::kv::field("replyAt", &Question::replyAt), base::kv::field("followUps", &Question::followUps),
          base::kv::field("replyState", &Question::replyState),
          base::kv::field("answeredOrder", &Question::answeredOrder));
    }
  };

  // A second-level department: its first level and both names.
  struct Department {
    std::string firstId;
    std::string firstName;
    std::string name;
  };
  // A quick reply kept for a doctor.
  struct QuickReply {
    std::string id;
    std::string text;
    static auto fields() {
      return std::tuple(base::kv::field("id", &QuickReply::id), base::kv::field("text", &QuickReply::text));
    }
  };
  using QuickReplies = std::map<std::string, std::vector<QuickReply>>;
  // What the doctors changed: each doctor's questions (taken from the seeds at his first
  // request), quick replies, certificate photo and push state, by pid; the phone questions
  // taken and the departments corrected, which are every doctor's; the ids and order to deal.
  struct Kept {
    std::map<std::string, std::vector<Question>> byDoctor;
    QuickReplies templates;
    QuickReplies phrases;
    std::map<std::string, std::string> paperPhotos;
    std::map<std::string, std::string> askPush;
    std::set<std::string> phonesTaken;
    std::map<std::string, std::string> subjects;
    int nextRid = 9200;
    int answered = 0;
    int nextQuickReplyId = 101;
  };

  // The refusal of a wrong sign, or of a request of nobody signed in (by its `doctorKey`), or null
  // when `sign` is the MD5 of the values and the key, made for a doctor signed in.
  base::Value checkSign(const net::form::Pairs& parameters, std::initializer_list<std::string> values,
                        std::string_view doctorKey = "userid") const;
  base::Value rowOf(const Question& question, const char* idKey, const char* timeKey = "createtime") const;
  base::Value page(std::vector<const Question*> questions, const net::form::Pairs& parameters, const char* idKey,
                   const char* timeKey = "createtime") const;
  base::Value detailOf(const Question& question, const std::string& pid) const;
  // Takes what the store kept from earlier runs.
  void load();
  // Writes kept_ to the store; false when it cannot be written. Under mutex_.
  bool keep() const;
  std::string picture(int index) const;
  // The doctor's questions, taken from the seeds at his first request.
  std::vector<Question>& questionsOf(const std::string& pid);
  static Question* find(std::vector<Question>& questions, const std::string& id);
  static int openCount(const std::vector<Question>& questions, const std::string& column);
  // Marks the question answered by the doctor with `text`.
  void answer(Question& question, const std::string& text);
  // The open question `id` leaves every column of the doctor `pid`: code 0 with `done`, or the refusal.
  base::Value takeOutOfColumns(const std::string& pid, const std::string& id, const char* done);
  // The question `id`, if there, leaves the columns of `questions`.
  static void takeOut(std::vector<Question>& questions, const std::string& id);
  // A doctor's quick replies of one kind, the starting ones until the doctor changes them.
  std::vector<QuickReply>& quickReplies(QuickReplies& kept, const std::string& pid,
                                        std::initializer_list<const char*> starting);
  base::Value quickReplyList(std::vector<QuickReply>& replies, const char* textKey) const;
  base::Value addQuickReply(std::vector<QuickReply>& replies, const std::string& text);
  base::Value deleteQuickReply(std::vector<QuickReply>& replies, const std::string& id);
  // The refusal of a chat-module request whose sign or `bind` is wrong, or null; `bind`
  // must be the doctor's `did` followed by `extra`.
  base::Value checkChatSign(const net::form::Pairs& parameters, const std::string& extra) const;

  base::Date now_;
  std::string rootURL_;
  std::string apiKey_;
  DemoSession session_;
  std::shared_ptr<DemoStore> store_;
  std::mutex mutex_;
  // Over each change, from its reading to its keeping.
  std::mutex changeMutex_;
  // The questions as every doctor first sees them.
  std::vector<Question> seeds_;
  std::map<std::string, Department> departments_;
  Kept kept_;
  // The quick reply lists answered once, for a demo broken to forget each after (a list of the
  // questions' answered is not the chat's).
  mutable std::set<const std::vector<QuickReply>*> listedOnce_;
};
