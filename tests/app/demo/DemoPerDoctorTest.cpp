// Each doctor's own data in the whole embedded demo, as two accounts signed in one after the
// other on one home and a visitor meet it: what the first doctor has or did is his alone, the
// second sees none of it, and a visitor is refused as nobody signed in.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Account/AccountApi.h"
#include "Account/DoctorInfo.h"
#include "Tool/ApiSign.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "demo/Demo.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoContacts.h"
#include "demo/DemoPatients.h"
#include "demo/DemoSession.h"
#include "net/DemoServer.h"
#include "net/FormEncoding.h"
#include "net/HttpClient.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "support/HangGuard.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

// Runs the embedded demo over HTTP and checks that its answers depend on who is signed in and on
// whose id the request is signed for. signIn and signOut change the stored DoctorInfo and pid
// reads it, so a table lambda that calls pid asks for whoever is signed in when it runs. ask sends
// the request and runs the main loop until the answer comes. Inside one test all steps share one
// running demo, so earlier changes stay in force for later rows.
struct DemoPerDoctorTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  // The hub stands before the client because members are initialised in declaration order and the
  // client is created from a connection of the hub.
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<services::im::Client> client = services::im::Client::create(hub->connect());
  std::shared_ptr<net::DemoServer> demo = net::DemoServer::create();
  // Keeps what install returns for the life of the fixture. Declared last, it is destroyed first,
  // before the fixture lets go of the demo, client and hub.
  Demo::Pieces pieces;

  // The demo is started first because the settings need its base URL, and install follows with
  // those settings in place. The check is an EXPECT since GoogleTest's fatal ASSERT cannot be used
  // in a constructor.
  DemoPerDoctorTest() {
    EXPECT_TRUE(Demo::start(*demo, sandbox.home()));
    sandbox.setSettings({{"APIBaseURL", demo->baseURL()}, {"ClubHostURL", demo->baseURL() + "club/"}});
    pieces = Demo::install(*demo, hub, client, sandbox.home());
    base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
  }
  // The HTTP client and the reachability override are shared by the whole process, so both are
  // cleared here; otherwise a forced Wi-Fi status would carry over to later tests. The members are
  // still alive while this body runs, so the demo can be stopped.
  ~DemoPerDoctorTest() override {
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().setOverride(std::nullopt);
    demo->stop();
  }

  // Signs in as the application does: the demo's log-in answers, the records keep its doctor.
  void signIn(const std::string& phone) {
    // Empty until the log-in's callback runs, which is what the wait below looks for. An ASSERT
    // that fails in here ends only signIn; the calling test goes on.
    std::optional<ApiAnswer<Value>> answered;
    ASSERT_TRUE(AccountApi::login(phone, DemoAccounts::kPassword, std::nullopt,
                                  [&](const ApiAnswer<Value>& answer) { answered = answer; }));
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return answered.has_value(); }, testing_support::hangGuard()));
    ASSERT_TRUE(answered->isAccepted()) << answered->text();
    DoctorInfo doctor;
    doctor.pid = base::stringMember(answered->value(), "pid");
    ASSERT_TRUE(DoctorInfo{}.saveUserInfo(doctor));
  }
  // Nobody signed in: the application asks with an empty pid, as a visitor.
  static void signOut() { ASSERT_TRUE(DoctorInfo::removeDoctorInfo()); }
};

// Read anew at each call, so the result follows signIn and signOut.
std::string pid() { return DoctorInfo::doctorInfo().pid; }

// What the demo answers `route` ("PATH?SELECTOR") with `pairs` added to its query.
Value ask(const net::DemoServer& demo, const std::string& route, const net::form::Pairs& pairs) {
  // Shared with the callback, so the slot still exists if an answer arrives after the wait has
  // given up.
  auto answered = std::make_shared<std::optional<Value>>();
  net::Request request;
  // The pairs are joined with &, so a route must already contain its ?. A route without a selector
  // ends in a bare ?, which gives ?&uid=...
  request.url = demo.baseURL() + route + "&" + net::form::encode(pairs);
  net::HttpClient::Callbacks callbacks;
  // A transport error is stored as a null Value, so it ends the wait just as an answer does.
  callbacks.completion = [answered](const net::Response& response, const std::optional<net::Error>& error) {
    *answered = error ? Value() : base::parseJson(response.body);
  };
  net::HttpClient::shared().start(std::move(request), std::move(callbacks));
  EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return answered->has_value(); }, testing_support::hangGuard()));
  return answered->value_or(Value());
}

// The chat module's opening of a request for the signed-in doctor: `bind` is his pid and `extra`.
net::form::Pairs chat(const std::string& extra = {}) {
  // The same stamp and bind are sent and signed. Taking the time twice could put a sign beside a
  // timestamp it was not made from.
  const std::string stamp = ApiSign::currentTimestamp();
  const std::string bind = pid() + extra;
  return {{"timestamp", stamp}, {"bind", bind}, {"sign", ApiSign::timestamp(stamp, bind)}, {"did", pid()}};
}

net::form::Pairs with(net::form::Pairs pairs, const net::form::Pairs& more) {
  pairs.insert(pairs.end(), more.begin(), more.end());
  return pairs;
}

// A kind of a doctor's own data: what the first doctor does with it (nothing for what he has
// from the start), and the reading of it, which holds `mark` for him alone.
struct Kind {
  const char* name;
  // An empty std::function tests as false, which is how the test knows to skip this step.
  std::function<Value(const net::DemoServer&)> change;
  std::function<Value(const net::DemoServer&)> read;
  // Searched for in the dumped JSON text, so a mark that contains a key, such as "qd_flag":true,
  // has to be written in dump's compact form, with no blank after the colon.
  const char* mark;
};

// The lambdas capture nothing and call pid() only when run, so the table can be built before
// anybody is signed in.
const Kind kKinds[] = {
    {"the question area's replies",
     [](const net::DemoServer& d) {
       // The sign covers the pid, the id and the tag, but not the suggest text. The mark is not
       // that text either, but other words that the list of replies shows.
       return ask(d, "club/doctorApp.interface.php?command=replySave",
                  {{"userid", pid()}, {"id", "3001"}, {"tag", "asktome"}, {"suggest", "每天一杯以内。"},
                   {"sign", ApiSign::userRecord({pid(), "3001", "asktome"})}});
     },
     [](const net::DemoServer& d) {
       return ask(d, "club/doctorApp.interface.php?command=myreply",
                  {{"userid", pid()}, {"act", "reply"}, {"sign", ApiSign::userWord(pid(), "reply")}});
     },
     "高血压患者能喝咖啡吗？"},
    {"the question area's templates",
     [](const net::DemoServer& d) {
       return ask(d, "club/doctorApp.interface.php?command=templateAdd",
                  {{"userid", pid()}, {"content", "请按时复诊。"}, {"sign", ApiSign::user(pid())}});
     },
     [](const net::DemoServer& d) {
       return ask(d, "club/doctorApp.interface.php?command=templateList",
                  {{"userid", pid()}, {"sign", ApiSign::user(pid())}});
     },
     "请按时复诊。"},
    {"the appointment orders",
     [](const net::DemoServer& d) {
       return ask(d, "club/yuyueApp.interface.php?command=ordersub",
                  {{"userid", pid()}, {"order_id", "1001"}, {"state", "1"}});
     },
     [](const net::DemoServer& d) {
       return ask(d, "club/yuyueApp.interface.php?command=orderlist", {{"userid", pid()}, {"state", "2"}});
     },
     "张晓燕"},
    {"the clinic's settings",
     [](const net::DemoServer& d) {
       return ask(d, "club/yuyueApp.interface.php?command=addstop",
                  {{"userid", pid()}, {"starttime", "2025-03-20"}, {"endtime", "2025-03-22"}, {"reason", "外出学习"}});
     },
     [](const net::DemoServer& d) {
       return ask(d, "club/yuyueApp.interface.php?command=stoplist", {{"userid", pid()}, {"pagesize", "10"}});
     },
     "外出学习"},
    {"the wallet", nullptr,
     [](const net::DemoServer& d) {
       return ask(d, "club/doctorApp.interface.php?command=bill", {{"userid", pid()}, {"page", "1"}});
     },
     "免费咨询奖励"},
    {"the points",
     [](const net::DemoServer& d) {
       // Here the mark is a flag and not a text: the second doctor is answered too, but without
       // qd_flag being true.
       return ask(d, "club/qdApp.interface.php?command=qdSave", {{"uid", pid()}, {"score", "5"}});
     },
     [](const net::DemoServer& d) { return ask(d, "club/qdApp.interface.php?command=qdInfo", {{"uid", pid()}}); },
     "\"qd_flag\":true"},
    {"the station page", nullptr,
     [](const net::DemoServer& d) {
       return ask(d, "club/doctorApp.interface.php?command=getInfo", {{"userid", pid()}, {"sign", ApiSign::user(pid())}});
     },
     "医生很耐心，解答得非常详细。"},
    {"the invitation", nullptr,
     [](const net::DemoServer& d) {
       return ask(d, "app/other/index.interface.php?a=invitation&m=user", {{"id", pid()}});
     },
     "李明"},
    {"the patients and groups",
     [](const net::DemoServer& d) {
       return ask(d, "index.interface.php?a=chat&m=groupAdd", with(chat(), {{"name", "随访甲"}}));
     },
     [](const net::DemoServer& d) { return ask(d, "index.interface.php?a=chat&m=groupList", chat()); },
     "随访甲"},
    {"the collections",
     [](const net::DemoServer& d) {
       return ask(d, "shouce/index.interface.php?c=collection&a=collection",
                  {{"userid", pid()}, {"collecid", "8"}, {"channel", "3"}});
     },
     [](const net::DemoServer& d) {
       return ask(d, "shouce/index.interface.php?c=collection&a=list", {{"userid", pid()}, {"channel", "3"}});
     },
     "中国高血压防治指南"},
    {"the circle's own posts", nullptr,
     [](const net::DemoServer& d) {
       // bind is the pid followed by the type, hence the 2 at its end, and the same string is both
       // sent and signed.
       return ask(d, "index.interface.php?a=dynamic&m=my_dynamic",
                  {{"userid", pid()}, {"type", "2"}, {"page", "1"}, {"bind", pid() + "2"},
                   {"sign", ApiSign::bind(pid() + "2")}});
     },
     "又一次被患者家属感谢，值了。"},
    {"the job applications",
     [](const net::DemoServer& d) {
       return ask(d, "zhaopin/deliverresume.interface.php?", {{"uid", pid()}, {"id", "1"}});
     },
     [](const net::DemoServer& d) {
       return ask(d, "zhaopin/returned.interface.php?", {{"uid", pid()}, {"page", "1"}, {"pagesize", "10"}});
     },
     "心血管内科主治医师"},
};

TEST_F(DemoPerDoctorTest, WhatOneDoctorHasIsHisAloneAndAVisitorIsAskedToLogIn) {
  // The demo is not restarted between kinds, so what one pass changed is still there in the next.
  // Each pass signs in again because the one before ended signed out.
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    signIn(DemoAccounts::kPhone);
    if (kind.change) {
      const Value changed = kind.change(*demo);
      EXPECT_EQ(changed["code"], 0) << changed.dump();
    }
    // The first doctor must see the mark; without this, its absence from the two readings below
    // would prove nothing.
    const std::string his = kind.read(*demo).dump();
    EXPECT_NE(his.find(kind.mark), std::string::npos) << his;

    signIn(DemoAccounts::kClosedClinicPhone);
    const Value theirs = kind.read(*demo);
    // A doctor with nothing of a kind still gets code 0, except for the invitation, which answers
    // 10000. The name is compared with a std::string so that the text is compared and not two
    // pointers.
    EXPECT_EQ(theirs["code"], kind.name == std::string("the invitation") ? Value(10000) : Value(0)) << theirs.dump();
    EXPECT_EQ(theirs.dump().find(kind.mark), std::string::npos) << "another's, to 陈明: " << theirs.dump();

    signOut();
    const Value visitor = kind.read(*demo);
    EXPECT_NE(visitor["code"], 0) << visitor.dump();
    // The words are checked as well, since a code other than 0 could come from some other refusal.
    EXPECT_EQ(visitor["msg"], DemoSession::kLogInFirst) << visitor.dump();
    EXPECT_EQ(visitor.dump().find(kind.mark), std::string::npos) << "another's, to a visitor";
  }
}

// What the service refuses, the demo refuses in words: another account's phone, a group or a
// patient the doctor has already, a friend nobody is.
TEST_F(DemoPerDoctorTest, TheDemoRefusesWhatTheServiceRefuses) {
  signIn(DemoAccounts::kPhone);
  const struct {
    const char* asked;
    std::function<Value(const net::DemoServer&)> ask;
    const char* refusal;
  } cases[] = {
      {"binding the phone another account signs in with",
       [](const net::DemoServer& d) {
         // The sign fits the pid and phone that are sent, so the refusal is about who holds the
         // phone and not about the sign.
         return ask(d, "club/doctorApp.interface.php?command=bindPhone",
                    {{"userid", pid()}, {"phone", DemoAccounts::kClosedClinicPhone}, {"code", DemoAccounts::kSmsCode},
                     {"sign", ApiSign::of({pid(), DemoAccounts::kClosedClinicPhone})}});
       },
       DemoAccounts::kBoundElsewhereText},
      {"a registration's code for a registered phone",
       [](const net::DemoServer& d) {
         // The from field picks the rule: regis and bind both refuse a phone that is taken, each
         // in its own words.
         return ask(d, "club/doctorApp.interface.php?command=sendCode",
                    {{"phone", DemoAccounts::kUncertifiedPhone}, {"from", "regis"}});
       },
       DemoAccounts::kRegisteredText},
      {"a binding's code for a phone an account holds",
       [](const net::DemoServer& d) {
         return ask(d, "club/doctorApp.interface.php?command=sendCode",
                    {{"phone", DemoAccounts::kClosedClinicPhone}, {"from", "bind"}});
       },
       DemoAccounts::kBoundText},
      {"a group of a name the doctor has",
       [](const net::DemoServer& d) {
         return ask(d, "index.interface.php?a=chat&m=groupAdd", with(chat(), {{"name", " 高血压 "}}));
       },
       "该分组已存在"},
      {"inviting one of the doctor's patients",
       [](const net::DemoServer& d) {
         // The mobile goes into the bind through chat and is also sent as a field of its own, so
         // the sign covers it.
         return ask(d, "index.interface.php?a=chat&m=patientSendmsg", with(chat("13900000501"), {{"mobile", "13900000501"}}));
       },
       DemoPatients::kAlreadyPatient},
      {"inviting one of the doctor's new patients",
       [](const net::DemoServer& d) {
         return ask(d, "index.interface.php?a=chat&m=patientSendmsg", with(chat("13900000601"), {{"mobile", "13900000601"}}));
       },
       DemoPatients::kAlreadyPatient},
      {"a friend request to nobody",
       [](const net::DemoServer& d) {
         return ask(d, "index.interface.php?a=dcFriend&m=friend_add", {{"userid", pid()}, {"touserid", "99999"}});
       },
       DemoContacts::kNoSuchDoctor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const Value refused = c.ask(*demo);
    EXPECT_NE(refused["code"], 0) << refused.dump();
    EXPECT_EQ(refused["msg"], c.refusal) << refused.dump();
  }
  // Refused, nothing was taken: 陈明 still signs in with his phone, and the invitation of a
  // served patient still goes.
  signIn(DemoAccounts::kClosedClinicPhone);
  EXPECT_EQ(pid(), "10088");
  signIn(DemoAccounts::kPhone);
  // The route and the form of the bind are those of the refused invitations and only the mobile
  // differs, so those were refused for the patient they named.
  EXPECT_EQ(ask(*demo, "index.interface.php?a=chat&m=patientSendmsg", with(chat("13900000701"), {{"mobile", "13900000701"}}))["code"], 0);
}

// What a doctor has is answered only to a request whose sign covers his id, as the service
// checks it: his own anonymous posts, his notices, his account's record, its phone and its
// certification. Signed for another doctor, or not signed at all, the same request is refused
// ("签名错误") and nothing of his is shown or changed.
TEST_F(DemoPerDoctorTest, WhatIsADoctorsOwnIsAnsweredOnlyToARequestSignedForHisId) {
  signIn(DemoAccounts::kPhone);
  // Fixed before the loop: each request names this pid as its userid, and only the signer varies.
  const std::string own = pid();
  const std::string other = "10088";
  // A request naming the doctor, signed as `signer`'s would be.
  const struct {
    const char* name;
    // signer goes into the sign, and into the bind where there is one, but not into userid. For
    // 10088 the sign is therefore well made, yet for another id.
    std::function<net::form::Pairs(const std::string& signer)> made;
    const char* route;
    const char* mark;
  } cases[] = {
      {"his anonymous posts",
       [&](const std::string& signer) {
         return net::form::Pairs{{"userid", own}, {"type", "2"}, {"page", "1"}, {"bind", signer + "2"},
                                 {"sign", ApiSign::bind(signer + "2")}};
       },
       "index.interface.php?a=dynamic&m=my_dynamic", "又一次被患者家属感谢，值了。"},
      {"his notices",
       [&](const std::string& signer) {
         // The mark is the success code itself, so only an accepted answer can contain it.
         return net::form::Pairs{{"userid", own}, {"type", "1"}, {"bind", signer + "1"}, {"sign", ApiSign::bind(signer + "1")}};
       },
       "index.interface.php?a=dcMsg&m=my_message", "\"code\":0"},
      {"his record",
       [&](const std::string& signer) {
         // This case stands before the one that binds 13912340000, so the record is read while the
         // phone is still 13800000000.
         return net::form::Pairs{{"userid", own}, {"status", "get"}, {"sign", ApiSign::userWord(signer, "get")}};
       },
       "club/doctorApp.interface.php?command=info", "13800000000"},
      {"his phone",
       [&](const std::string& signer) {
         return net::form::Pairs{{"userid", own}, {"phone", "13912340000"}, {"code", DemoAccounts::kSmsCode},
                                 {"sign", ApiSign::of({signer, "13912340000"})}};
       },
       "club/doctorApp.interface.php?command=bindPhone", "绑定成功"},
      {"his certification",
       [&](const std::string& signer) { return net::form::Pairs{{"userid", own}, {"sign", ApiSign::user(signer)}}; },
       "club/doctorApp.interface.php?command=job_rz", "提交成功"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& signer : {other, std::string("")}) {
      net::form::Pairs made = c.made(signer);
      // An empty signer means a request with no sign. Only that pair is removed; the bind of his
      // posts stays, and is then just 2.
      if (signer.empty()) std::erase_if(made, [](const auto& pair) { return pair.first == "sign"; });
      const Value refused = ask(*demo, c.route, made);
      EXPECT_EQ(refused["msg"], "签名错误") << refused.dump();
      EXPECT_EQ(refused.dump().find(c.mark), std::string::npos) << refused.dump();
    }
    // The request signed for his own id goes last. It shows that the same kind of request is
    // accepted once the sign is his, and it keeps the phone and the certification from being
    // changed before the refusals are checked.
    const std::string answered = ask(*demo, c.route, c.made(own)).dump();
    EXPECT_NE(answered.find(c.mark), std::string::npos) << answered;
  }
}

}  // namespace
