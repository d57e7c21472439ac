// The patient commands: one form for all (path, parameters in order, bind and sign over one
// time stamp), the record commands' own bind, one reply rule for reads and changes, nothing
// sent with a value missing, and replies of the wrong shapes read without a crash.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Patients/PatientsApi.h"
#include "PatientsFixture.h"

namespace patients_test {
namespace {

using base::Value;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Checks the patient commands at both ends: the query the fake server recorded and the answer
// handed to the callback. Where a reply matters it is registered first, then the command is sent
// and the loop runs until the callback comes; the last test feeds values straight to the reading
// functions with no server between. SetUp signs the doctor in beforehand, because that id goes
// into the queries and "groupList" is not sent without it.
constexpr const char* kBadReply = "服务器返回数据异常，请稍后重试";

// The signature the tests expect: time stamp and bind with the key appended last, hashed together.
// Another order in the app would break the query comparison for each command.
std::string md5(const std::string& text) { return Md5::getMd5_32Bit_String(text + ApiSign::apiKey()); }

class PatientsApiTest : public PatientsTest {
 protected:
  void SetUp() override { signIn(); }

  // Runs `call` against a reply of `value` to `m`, and gives what came back.
  template <typename T>
  ApiAnswer<T> answerOf(const std::string& m, const Value& value,
                        const std::function<void(ApiDone<T>)>& call) {
    reply(m, value);
    // Stays empty until the callback runs, so a command that gives no answer fails the wait, and
    // value_or then returns a failed answer instead of reading an empty optional.
    std::optional<ApiAnswer<T>> answer;
    call([&](const ApiAnswer<T>& a) { answer = a; });
    EXPECT_TRUE(harness.runUntil([&] { return answer.has_value(); }));
    return answer.value_or(ApiAnswer<T>::failed());
  }
  using Done = std::monostate;
};

TEST_F(PatientsApiTest, EveryCommandIsOneSignedGetWithItsBindAndParametersInOrder) {
  // The fixture's manual clock stands at kNow, 1741915800.0, so the time stamp of a request is
  // known in advance.
  const std::string t = "1741915800";
  struct Case {
    const char* m;
    std::function<void()> send;
    std::string bind;
    Pairs own;  // after timestamp, bind, sign (and did)
  };
  const auto ignore = [](const auto&) {};
  // Apart from the record's own, a bind starts with the doctor's id and adds values with nothing
  // between: "10086" + "501" + "1" + "3" gives "1008650113" for the group move. Not each parameter
  // joins it: the new group's name and the id of "getQrcode" stay out. The blanks around the name
  // have to arrive as given.
  const std::vector<Case> cases{
      {"patientList", [&] { PatientsApi::patientList("0", ignore); }, "100860", {{"did", kPid}, {"cat", "0"}}},
      {"patientHome", [&] { PatientsApi::patientHome("501", ApiDone<PatientsApi::PatientHome>(ignore)); }, "10086501",
       {{"did", kPid}, {"uid", "501"}}},
      {"patientdelete", [&] { PatientsApi::patientdelete("501", ignore); }, "10086501", {{"did", kPid}, {"uid", "501"}}},
      {"patientSendmsg", [&] { PatientsApi::patientSendmsg("13900000501", ignore); }, "1008613900000501",
       {{"did", kPid}, {"mobile", "13900000501"}}},
      {"groupList", [&] { PatientsApi::groupList(ignore); }, "10086", {{"did", kPid}}},
      {"groupAdd", [&] { PatientsApi::groupAdd(" 高危 ", ignore); }, "10086", {{"did", kPid}, {"name", " 高危 "}}},
      {"groupDelete", [&] { PatientsApi::groupDelete("3", ignore); }, "100863", {{"did", kPid}, {"id", "3"}}},
      {"groupUserEdit", [&] { PatientsApi::groupUserEdit("501", "1", "3", ignore); }, "1008650113",
       {{"did", kPid}, {"uid", "501"}, {"lastgid", "1"}, {"newgid", "3"}}},
      {"getQrcode", [&] { PatientsApi::getQrcode(ignore); }, "10086", {{"did", kPid}, {"id", kPid}}},
      {"treatmentIndex", [&] { PatientsApi::treatmentIndex("501", ignore); }, "10086501", {{"did", kPid}, {"uid", "501"}}},
      // The record binds itself and its patient, and names no doctor.
      {"treatmentList", [&] { PatientsApi::treatmentList("9001", "501", ignore); }, "9001501",
       {{"id", "9001"}, {"uid", "501"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m);
    reply(c.m, done());
    c.send();
    ASSERT_TRUE(waitForRequests(c.m, 1));
    const auto request = sent(c.m).front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/app/1.1/index.interface.php");
    // For "patientList" the sign covers "1741915800" + "100860" and the key. Both sides are lists
    // of pairs, so a parameter in another place fails as surely as a wrong value.
    Pairs expected{{"a", "chat"}, {"m", c.m}, {"timestamp", t}, {"bind", c.bind}, {"sign", md5(t + c.bind)}};
    expected.insert(expected.end(), c.own.begin(), c.own.end());
    EXPECT_EQ(Pairs(request.query.begin(), request.query.end()), expected);
  }
  // The wait above ends when a request arrives; this lets the replies land before the test is torn
  // down.
  settle();
}

TEST_F(PatientsApiTest, AReplyWithoutCodeFailsForReadsAndChangesAlike) {
  const Value list = {{"code", 0}, {"data", {{"list", Value::array({patient("501", "张晓燕")})}, {"newpatient", 1}}}};
  auto read = answerOf<PatientsApi::PatientList>("patientList", list,
                                                 [](auto done) { PatientsApi::patientList("0", done); });
  ASSERT_TRUE(read.isAccepted());
  EXPECT_EQ(read.value().list.size(), 1u);
  EXPECT_EQ(read.value().newpatient, "1");

  // Each row goes through one change and two reads. A missing or empty code is not taken for 0 and
  // gives the general error text, while code 1 without msg gives an empty text: the general text
  // marks a reply that can't be judged, not a refusal without a reason.
  const struct {
    const char* what;
    Value reply;
    ApiAnswer<Done>::Kind kind;
    std::string text;
  } replies[] = {
      {"no code", {{"msg", "删除成功"}, {"data", Value::array()}}, ApiAnswer<Done>::Kind::Refused, kBadReply},
      {"an empty code", {{"code", ""}, {"data", Value::array()}}, ApiAnswer<Done>::Kind::Refused, kBadReply},
      {"an empty body", Value(), ApiAnswer<Done>::Kind::Refused, kBadReply},
      {"a list", Value::array({{{"code", 0}}}), ApiAnswer<Done>::Kind::Refused, kBadReply},
      {"code 0", {{"code", "0"}}, ApiAnswer<Done>::Kind::Accepted, ""},
      {"code 1", refused("患者不存在"), ApiAnswer<Done>::Kind::Refused, "患者不存在"},
      {"code 1 without msg", {{"code", 1}}, ApiAnswer<Done>::Kind::Refused, ""},
  };
  for (const auto& r : replies) {
    SCOPED_TRACE(r.what);
    const auto change = answerOf<Done>("patientdelete", r.reply, [](auto done) { PatientsApi::patientdelete("501", done); });
    EXPECT_EQ(change.kind(), r.kind);
    EXPECT_EQ(change.text(), r.text);
    const auto groups = answerOf<std::vector<PatientGroupModel>>("groupList", r.reply,
                                                                 [](auto done) { PatientsApi::groupList(done); });
    // Kind is nested in the answer template, so the two kinds are different types and are compared
    // as numbers.
    EXPECT_EQ(static_cast<int>(groups.kind()), static_cast<int>(r.kind)) << "a read follows the same rule";
    EXPECT_EQ(groups.text(), r.text);
    const auto records = answerOf<PatientsApi::RecordList>(
        "treatmentIndex", r.reply, [](auto done) { PatientsApi::treatmentIndex("501", done); });
    EXPECT_EQ(static_cast<int>(records.kind()), static_cast<int>(r.kind));
  }
  EXPECT_EQ((answerOf<PatientsApi::PatientHome>("patientHome", refused("没有这个患者"),
                                                [](auto done) { PatientsApi::patientHome("501", done); }))
                .text(),
            "没有这个患者");
}

TEST_F(PatientsApiTest, NothingIsSentWithAValueMissing) {
  // One value is empty in each call. For the group move it is the new group, since an empty old
  // group is allowed.
  const std::vector<std::function<void(std::vector<std::string>&)>> calls{
      [](auto& kinds) { PatientsApi::patientHome("", ApiDone<PatientsApi::PatientHome>([&kinds](const auto& a) { kinds.push_back(a.text()); })); },
      [](auto& kinds) { PatientsApi::patientdelete("", [&kinds](const auto& a) { kinds.push_back(a.text()); }); },
      [](auto& kinds) { PatientsApi::patientSendmsg("", [&kinds](const auto& a) { kinds.push_back(a.text()); }); },
      [](auto& kinds) { PatientsApi::groupDelete("", [&kinds](const auto& a) { kinds.push_back(a.text()); }); },
      [](auto& kinds) { PatientsApi::groupUserEdit("501", "3", "", [&kinds](const auto& a) { kinds.push_back(a.text()); }); },
      [](auto& kinds) { PatientsApi::treatmentList("9001", "", [&kinds](const auto& a) { kinds.push_back(a.text()); }); },
  };
  std::vector<std::string> texts;
  for (const auto& call : calls) call(texts);
  // The loop has not run yet, so each callback has to come before its call returns, and just once:
  // six calls, six texts.
  EXPECT_EQ(texts, std::vector<std::string>(calls.size(), kBadReply));
  // Nor for a doctor who is not signed in.
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", ""}}));
  PatientsApi::groupList([&](const auto& a) { texts.push_back(a.text()); });
  EXPECT_EQ(texts.size(), calls.size() + 1);
  // A request waiting on the loop would go out now, which gives the count of 0 below its meaning.
  base::RunLoop::main().runPending();
  EXPECT_EQ(server.requestCount(), 0u);
}

// A patient in no group has no old group: the move goes out with an empty one, bound as it is.
TEST_F(PatientsApiTest, AMoveFromNoGroupIsSentWithAnEmptyOldGroup) {
  reply("groupUserEdit", {{"code", 0}, {"msg", "ok"}});
  bool done = false;
  PatientsApi::groupUserEdit("501", "", "3", [&](const auto&) { done = true; });
  ASSERT_TRUE(harness.runUntil([&] { return done; }));
  const auto edits = sent("groupUserEdit");
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].param("lastgid"), "");
  EXPECT_EQ(edits[0].param("newgid"), "3");
  // The empty group adds nothing to the bind: "10086" + "501" + "" + "3" is "100865013".
  EXPECT_EQ(edits[0].param("bind"), std::string(kPid) + "501" + "3");
}

TEST_F(PatientsApiTest, RepliesOfTheWrongShapeGiveWhatCanBeRead) {
  // Of four items the 7 and the "x" go and the two objects stay, the first with an empty id
  // because it has none.
  const auto patients = PatientsApi::patientListFrom(
      {{"data", {{"list", Value::array({7, "x", {{"realname", "无编号"}}, {{"id", 502}, {"realname", "李建国"}}})}}}});
  ASSERT_EQ(patients.list.size(), 2u) << "items that are no objects are left out";
  EXPECT_EQ(patients.list[0].realname, "无编号");
  EXPECT_EQ(patients.list[0].patientId, "");
  EXPECT_EQ(patients.list[1].patientId, "502");
  EXPECT_TRUE(PatientsApi::patientListFrom({{"data", {{"list", "none"}}}}).list.empty());
  EXPECT_TRUE(PatientsApi::patientListFrom(Value::array()).list.empty());

  // Sent as numbers, the three values have to come out as text.
  const auto home = PatientsApi::patientHomeFrom({{"data", {{"sex", 1}, {"age", 45}, {"gid", 3}}}});
  EXPECT_EQ(home.sex, "1");
  EXPECT_EQ(home.age, "45");
  EXPECT_EQ(home.gid, "3");

  EXPECT_TRUE(PatientsApi::groupsFrom({{"id", 1}}).empty());
  EXPECT_TRUE(PatientsApi::recordListFrom({{"data", "none"}}).data.empty());

  // Images come in two forms, a joined text or an array. The empty text gives no image, not one
  // with an empty address; the null in the array is dropped, and so is the 5 among the records,
  // which leaves three of four.
  const auto record = PatientsApi::recordDetailFrom(
      {{"data",
        {{"list", Value::array({{{"id", "1"}, {"imgs", "a.jpg|b.jpg"}}, {{"id", "2"}, {"imgs", ""}},
                                {{"id", "3"}, {"imgs", Value::array({"c.jpg", nullptr})}}, 5})}}}});
  ASSERT_EQ(record.list.size(), 3u);
  EXPECT_EQ(record.list[0].imgs, (std::vector<std::string>{"a.jpg", "b.jpg"})) << "a text of addresses joined by |";
  EXPECT_TRUE(record.list[1].imgs.empty());
  EXPECT_EQ(record.list[2].imgs, std::vector<std::string>{"c.jpg"});
}

}  // namespace
}  // namespace patients_test
