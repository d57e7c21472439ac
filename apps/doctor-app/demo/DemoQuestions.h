#pragma once
// The question area of the embedded demo server: four columns ("全部问题", "电话回复",
// "对我提问", "对我追问") of patients' questions, their details, and the doctor's answers,
// kept for the run of the application. An answered question leaves its column and joins
// the doctor's replies; the one phone question goes to the first doctor who takes it.
// Every command checks its sign as the API server does, so a sign made wrong shows as
// "签名错误". Times are relative to the moment the demo starts.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}

class DemoQuestions {
 public:
  static constexpr const char* kMenuRoute = "club/doctorApp.interface.php?command=quesMenu";
  static constexpr const char* kListRoute = "club/doctorApp.interface.php?command=quesList";
  static constexpr const char* kMyReplyRoute = "club/doctorApp.interface.php?command=myreply";
  static constexpr const char* kDetailRoute = "club/doctorApp.interface.php?command=quesDetail";
  static constexpr const char* kReplySaveRoute = "club/doctorApp.interface.php?command=replySave";
  static constexpr const char* kReplyZhuiwenRoute = "club/doctorApp.interface.php?command=replyZhuiwen";
  static constexpr const char* kPhoneRoute = "club/doctorApp.interface.php?command=mobileDetail";
  static constexpr const char* kSignRefusal = "签名错误";
  static constexpr const char* kNoPhoneQuestion = "暂无电话问题";
  static constexpr int kPageSize = 10;

  // The questions as they stand at `now`; pictures are addressed on `rootURL`
  // ("http://127.0.0.1:PORT/"), signs checked with `apiKey`.
  DemoQuestions(base::Date now, std::string rootURL, std::string apiKey);

  // Answers the question routes of `server` with a new demo started now.
  static void install(net::DemoServer& server);

  // The replies to each command's parameters. They run on the server's threads.
  base::Value menuReply(const net::form::Pairs& parameters);
  base::Value listReply(const net::form::Pairs& parameters);
  base::Value myReplyReply(const net::form::Pairs& parameters);
  base::Value detailReply(const net::form::Pairs& parameters);
  base::Value replySaveReply(const net::form::Pairs& parameters);
  base::Value replyZhuiwenReply(const net::form::Pairs& parameters);
  base::Value phoneReply(const net::form::Pairs& parameters);

 private:
  struct FollowUp {
    std::string content = {};
    double minutesAgo = 0;
    // The doctor's own follow-up answer; the asker's otherwise.
    bool byDoctor = false;
    int pictures = 0;
  };
  struct Question {
    std::string id = {};
    std::string title = {};
    std::string sex = {};
    std::string age = {};
    double minutesAgo = 0;
    // The column the question waits in, or "" once the doctor has answered or taken it.
    std::string column = {};
    std::string detail1 = {};
    std::string detail2 = {};
    std::string detail3 = {};
    std::string department = {};
    std::string subDepartment = {};
    int pictures = 0;
    std::string boxNum = "0";
    // The doctor's reply and the follow-ups that came after it.
    std::string rid = {};
    std::string reply = {};
    double replyMinutesAgo = 0;
    std::vector<FollowUp> followUps = {};
    // The doctor's replies column it stands in ("edit", "reply"), or "".
    std::string replyState = {};
    // The order in which the doctor answered: newer replies first.
    int answeredOrder = 0;
  };

  // The refusal of a wrong sign, or null when `sign` is the MD5 of the values and the key.
  base::Value checkSign(const net::form::Pairs& parameters, std::initializer_list<std::string> values) const;
  base::Value rowOf(const Question& question, const char* idKey) const;
  base::Value page(std::vector<const Question*> questions, const net::form::Pairs& parameters, const char* idKey) const;
  base::Value detailOf(const Question& question, const std::string& pid) const;
  long long timeOf(double minutesAgo) const;
  std::string picture(int index) const;
  Question* find(const std::string& id);
  int openCount(const std::string& column) const;
  // Marks the question answered by the doctor with `text`.
  void answer(Question& question, const std::string& text);

  base::Date now_;
  std::string rootURL_;
  std::string apiKey_;
  std::mutex mutex_;
  std::vector<Question> questions_;
  int nextRid_ = 9200;
  int answered_ = 0;
};
