// The demo's patients: each doctor's list, the patient page, groups changed and kept for the
// run, and the records with their course entries.

#include <gtest/gtest.h>

#include <string>

#include "DemoFixture.h"
#include "demo/DemoPatients.h"

namespace {

using base::Value;

// Drives DemoPatients directly through its reply call, with no server or network, and compares the
// JSON it answers. GoogleTest builds a new fixture for each test, so the demo starts again from
// its seeded patients, groups and records, while changes carry over from step to step inside one
// test. Requests made for a doctor go through ask; groupOf and names read the state back with a
// further request, so they show what was kept and not what a change reported.
class DemoPatientsTest : public ::testing::Test {
 protected:
  DemoPatients demo{demo_test::kRoot};

  Value ask(const std::string& m, net::form::Pairs parameters, const std::string& did = DemoPatients::kDoctorPid) {
    // The did goes in front of the caller's pairs, which are a by-value copy. A call that leaves
    // did out asks as kDoctorPid.
    parameters.insert(parameters.begin(), {"did", did});
    return demo.reply(m, parameters);
  }
  std::string groupOf(const std::string& uid) { return ask("patientHome", {{"uid", uid}})["data"]["gid"]; }
  std::vector<std::string> names() {
    std::vector<std::string> names;
    // Held in a local because the loop walks a reference into it; looping over
    // ask(...)["data"]["list"] directly would, before C++23, leave that reference in a destroyed
    // temporary.
    const Value reply = ask("patientList", {{"cat", "0"}});
    for (const auto& item : reply["data"]["list"]) names.push_back(item["realname"]);
    return names;
  }
};

TEST_F(DemoPatientsTest, TheFirstDoctorHasSixPatientsWithImNamesAndMobilesTheSecondNone) {
  const Value data = ask("patientList", {{"cat", "0"}})["data"];
  EXPECT_EQ(names(), (std::vector<std::string>{"张晓燕", "李建国", "王丽", "赵强", "陈静", "张三"}));
  EXPECT_EQ(data["newpatient"], "2");
  EXPECT_EQ(data["isopen"], 1);
  for (const auto& item : data["list"]) {
    // The IM name is made from the id: id 3001 must come with uid_3001.
    EXPECT_EQ(item["hxusername"], "uid_" + item["id"].get<std::string>());
    EXPECT_EQ(item["mobile"].get<std::string>().size(), 11u) << item["mobile"];
  }
  EXPECT_EQ(data["list"][5]["hxusername"], "uid_3001") << "the chat's patient";
  const Value other = ask("patientList", {{"cat", "0"}}, "10088");
  EXPECT_TRUE(other["data"]["list"].empty());
  EXPECT_EQ(other["data"]["isopen"], 1);
  EXPECT_EQ(ask("patientHome", {{"uid", "501"}}, "10088")["code"], 1);
}

TEST_F(DemoPatientsTest, NewAndServedPatientsAndAnInvitationMarksTheServedPatient) {
  const Value fresh = ask("patientList", {{"cat", "1"}})["data"];
  ASSERT_EQ(fresh["list"].size(), 2u);
  EXPECT_EQ(fresh["servered"], "3");
  auto served = [&] {
    std::vector<std::pair<std::string, bool>> rows;
    const Value reply = ask("patientList", {{"cat", "2"}});
    for (const auto& item : reply["data"]["list"])
      rows.emplace_back(item["realname"], item["hassend"]);
    return rows;
  };
  using Rows = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(served(), (Rows{{"吴芳", false}, {"郑伟", true}, {"冯磊", false}}));
  // Taken from the third row, whose flag is still false; the second row starts out true and could
  // not show a change.
  const std::string mobile = ask("patientList", {{"cat", "2"}})["data"]["list"][2]["mobile"];
  EXPECT_EQ(mobile.size(), 11u);
  EXPECT_EQ(ask("patientSendmsg", {{"mobile", mobile}})["code"], 0);
  EXPECT_EQ(served(), (Rows{{"吴芳", false}, {"郑伟", true}, {"冯磊", true}}));
  EXPECT_TRUE(ask("patientList", {{"cat", "2"}}, "10088")["data"]["list"].empty());
}

TEST_F(DemoPatientsTest, ThePatientPageGivesSexAgeAndGroup) {
  // The whole object is compared, so an added key fails here as well as a changed value. Sex and
  // age are strings, not numbers.
  EXPECT_EQ(ask("patientHome", {{"uid", "501"}})["data"],
            (Value{{"gid", "1"}, {"gname", "高血压"}, {"sex", "1"}, {"age", "45"}}));
  EXPECT_EQ(ask("patientHome", {{"uid", "3001"}})["data"]["gname"], "高血压");
  EXPECT_EQ(ask("patientHome", {{"uid", "999"}})["code"], 1);
}

TEST_F(DemoPatientsTest, GroupsAreAddedDeletedAndPatientsMovedForTheRun) {
  EXPECT_EQ(ask("groupAdd", {{"name", " 随访 "}})["code"], 0);
  EXPECT_EQ(ask("groupAdd", {{"name", ""}})["code"], 1);
  Value groups = ask("groupList", {})["data"];
  // Three seeded groups and the accepted one; the empty name added none. The new group gets id 4
  // and keeps the blanks in its name as sent.
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[3], (Value{{"id", "4"}, {"name", " 随访 "}}));

  // The rows run in order against one state. The first moves 501 from 1 to 3, so the second, still
  // naming 1 as the old group, is refused; moving from 3 to 3 is accepted and changes nothing.
  const struct {
    const char *uid, *lastgid, *newgid;
    int code;
    const char* after;
  } moves[] = {
      {"501", "1", "3", 0, "3"},  {"501", "1", "2", 1, "3"},  // not in that group any more
      {"501", "3", "9", 1, "3"},                              // no such group
      {"501", "3", "3", 0, "3"},  {"999", "1", "2", 1, ""},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(std::string(m.uid) + " " + m.lastgid + "->" + m.newgid);
    EXPECT_EQ(ask("groupUserEdit", {{"uid", m.uid}, {"lastgid", m.lastgid}, {"newgid", m.newgid}})["code"], m.code);
    // An empty after belongs to the unknown uid 999, which has no group to read back.
    if (*m.after) {
      EXPECT_EQ(groupOf(m.uid), m.after);
    }
  }

  // The moves left 501 in group 3, so this deletes a group that still has a patient. The second
  // delete no longer finds it.
  EXPECT_EQ(ask("groupDelete", {{"id", "3"}})["code"], 0);
  EXPECT_EQ(ask("groupDelete", {{"id", "3"}})["code"], 1);
  EXPECT_EQ(groupOf("501"), "0") << "its patients are left in no group";
  EXPECT_EQ(ask("patientHome", {{"uid", "501"}})["data"]["gname"], "");
  EXPECT_EQ(ask("groupList", {}, "10088")["data"], Value::array()) << "another doctor's groups are his own";
}

// A group is found by its name as a key, blanks around it and width aside: a name the doctor has
// already is refused, and he keeps one group of it; another doctor's groups are no matter.
TEST_F(DemoPatientsTest, AGroupNameTheDoctorHasAlreadyIsRefused) {
  // Gives the full-width spellings something to match: ２型ＤＭ folds to 2型DM. The other spellings
  // fold to 复诊, which is a seeded group.
  ASSERT_EQ(ask("groupAdd", {{"name", "2型DM"}})["code"], 0);
  for (const char* name : {"复诊", "复诊 ", "\u3000复诊\u200B", "２型ＤＭ", "2型ＤＭ\u3000"}) {
    SCOPED_TRACE(name);
    const Value refused = ask("groupAdd", {{"name", name}});
    EXPECT_EQ(refused["code"], 1);
    EXPECT_EQ(refused["msg"], "该分组已存在");
  }
  const Value groups = ask("groupList", {})["data"];
  EXPECT_EQ(groups.size(), 4u);
  EXPECT_EQ(ask("groupAdd", {{"name", "复诊"}}, "10088")["code"], 0);
}

TEST_F(DemoPatientsTest, ADeletedPatientIsGone) {
  EXPECT_EQ(ask("patientdelete", {{"uid", "502"}})["code"], 0);
  EXPECT_EQ(ask("patientdelete", {{"uid", "502"}})["code"], 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"张晓燕", "王丽", "赵强", "陈静", "张三"}));
}

TEST_F(DemoPatientsTest, ZhangXiaoyanHasTwoRecordsAndTheDemoDoctorsHasTwoEntries) {
  const Value list = ask("treatmentIndex", {{"uid", "501"}});
  EXPECT_EQ(list["iscreate"], 0);
  EXPECT_EQ(list["sickinfo"], "高血压病史5年，规律服药。");
  ASSERT_EQ(list["data"].size(), 2u);
  EXPECT_EQ(list["data"][0]["realname"], "王示例");
  EXPECT_EQ(list["data"][0]["did"], DemoPatients::kDoctorPid);
  // The size is in bytes. A Chinese character takes three in UTF-8, so seven of them, 21 bytes,
  // already pass.
  EXPECT_GT(list["data"][0]["content"].get<std::string>().size(), 20u);
  EXPECT_EQ(list["data"][1]["realname"], "刘医生");
  EXPECT_TRUE(ask("treatmentIndex", {{"uid", "502"}})["data"].empty());

  // The record request sends no doctor.
  const Value record = demo.reply("treatmentList", {{"id", "9001"}, {"uid", "501"}});
  ASSERT_EQ(record["code"], 0);
  EXPECT_EQ(record["data"]["sickname"], "原发性高血压2级");
  const Value& entries = record["data"]["list"];
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_TRUE(entries[0]["imgs"].empty());
  EXPECT_EQ(entries[1]["imgs"], Value::array({demo_test::at("records/100_100_record1.jpg")}));
  EXPECT_EQ(demo.reply("treatmentList", {{"id", "9002"}, {"uid", "501"}})["data"]["did"], "10090");
  // Record and patient must belong together: 9001 is 501's, so asking for it with 502 is refused.
  EXPECT_EQ(demo.reply("treatmentList", {{"id", "9001"}, {"uid", "502"}})["code"], 1);
}

TEST_F(DemoPatientsTest, ANewRecordComesFirstWithItsTextAndPicturesAsItsFirstEntry) {
  // imgs is one string with | between the addresses; the entry read back below holds them as a
  // list of two.
  const Value saved = ask("treatmentSave", {{"uid", "501"},
                                            {"sickname", "高血压2级"},
                                            {"content", "复查心电图未见异常。"},
                                            {"imgs", "http://a/100_100_1.jpg|http://a/100_100_2.jpg"}});
  ASSERT_EQ(saved["code"], 0);
  const Value list = ask("treatmentIndex", {{"uid", "501"}});
  ASSERT_EQ(list["data"].size(), 3u);
  const Value& row = list["data"][0];
  EXPECT_EQ(row["realname"], "王示例");
  EXPECT_EQ(row["did"], DemoPatients::kDoctorPid);
  EXPECT_EQ(row["content"], "复查心电图未见异常。");
  const std::string id = row["id"];
  const Value record = demo.reply("treatmentList", {{"id", id}, {"uid", "501"}});
  EXPECT_EQ(record["data"]["sickname"], "高血压2级");
  // The save sent no sickinfo, yet the record shows the same text as the patient's index: it comes
  // with the patient, not with the record.
  EXPECT_EQ(record["data"]["sickinfo"], "高血压病史5年，规律服药。");
  ASSERT_EQ(record["data"]["list"].size(), 1u);
  EXPECT_EQ(record["data"]["list"][0]["imgs"], (Value{"http://a/100_100_1.jpg", "http://a/100_100_2.jpg"}));
  const std::string entry = record["data"]["list"][0]["id"];
  const Value detail = demo.reply("treatmentDetail", {{"treatmentid", id}, {"tdid", entry}});
  EXPECT_EQ(detail["data"]["detail"]["content"], "复查心电图未见异常。");
  EXPECT_EQ(detail["data"]["detail"]["imgs"].size(), 2u);
  // The record exists, but entry 1 is not one of its entries, so the pair of ids is refused.
  EXPECT_EQ(demo.reply("treatmentDetail", {{"treatmentid", id}, {"tdid", "1"}})["code"], 1);

  EXPECT_EQ(ask("treatmentSave", {{"uid", "999"}, {"sickname", "x"}, {"content", "y"}})["code"], 1);
  EXPECT_EQ(ask("treatmentSave", {{"uid", "501"}, {"sickname", ""}, {"content", "y"}})["code"], 1);
}

TEST_F(DemoPatientsTest, OnlyTheWriterAddsEntriesAndChangesTheDiagnosis) {
  // The text may be empty when there is a picture; further down, the same request with both empty
  // is refused.
  ASSERT_EQ(ask("treatDetailEdit", {{"treatmentid", "9001"}, {"content", ""}, {"imgs", "http://a/100_100_1.jpg"}})["code"],
            0);
  ASSERT_EQ(ask("treatmentEdit", {{"id", "9001"}, {"sickname", " 高血压3级 "}})["code"], 0);
  const Value record = demo.reply("treatmentList", {{"id", "9001"}, {"uid", "501"}});
  EXPECT_EQ(record["data"]["sickname"], " 高血压3级 ");
  // Two seeded entries and the new one, which goes to the end, whereas a new record goes to the
  // front of its list.
  ASSERT_EQ(record["data"]["list"].size(), 3u);
  EXPECT_EQ(record["data"]["list"][2]["content"], "");

  EXPECT_EQ(ask("treatDetailEdit", {{"treatmentid", "9001"}, {"content", ""}, {"imgs", ""}})["code"], 1);
  // Three different causes of refusal: 9002 was written by another doctor, 10088 did not write
  // 9001, and 77 is no record at all.
  EXPECT_EQ(ask("treatDetailEdit", {{"treatmentid", "9002"}, {"content", "x"}})["code"], 1) << "刘医生's record";
  EXPECT_EQ(ask("treatmentEdit", {{"id", "9001"}, {"sickname", "x"}}, "10088")["code"], 1);
  EXPECT_EQ(ask("treatmentEdit", {{"id", "77"}, {"sickname", "x"}})["code"], 1);
}

TEST_F(DemoPatientsTest, TheCodeAndTheInvitation) {
  EXPECT_EQ(ask("getQrcode", {{"id", DemoPatients::kDoctorPid}})["data"], demo_test::at("static/qrcode.png"));
  // Eleven digits are accepted once blanks around them are dropped and full-width digits folded.
  // Eleven zeros pass, so the number need not begin with 1.
  for (const char* mobile : {"13800000000", "00000000000", "１３８００００００００", " 1３８００００００００\u3000"})
    EXPECT_EQ(ask("patientSendmsg", {{"mobile", mobile}})["code"], 0) << mobile;
  // Empty, ten digits, twelve digits, and eleven characters of which one is a hyphen.
  for (const char* mobile : {"", "1380000000", "138000000001", "138-0000000"})
    EXPECT_EQ(ask("patientSendmsg", {{"mobile", mobile}})["code"], 1) << mobile;
}

}  // namespace
