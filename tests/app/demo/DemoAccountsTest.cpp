#include "demo/DemoAccounts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Tool/RSAEncryptor.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "demo/DemoRoster.h"
#include "demo/DemoStore.h"
#include "services/im/LoopbackHub.h"
#include "DemoFixture.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

using demo_test::at;
using demo_test::kRoot;

struct DemoAccountsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::filesystem::path file = sandbox.home() / DemoStore::kFileName;
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<DemoAccounts> accounts = start();

  // The demo as a run of the application starts it, on the same home.
  std::shared_ptr<DemoAccounts> start() {
    const auto pem = base::files::read(base::Bundle::main().resourcePath() / "demo" / "demo-only-rsa-private.pem");
    EXPECT_TRUE(pem);
    return DemoAccounts::create(std::make_shared<DemoStore>(file, kRoot), pem.value_or(""),
                                {{"realname", "王示例"}, {"hospital", "示例市第一人民医院"}}, hub);
  }
  static std::string encrypted(const std::string& password) { return RSAEncryptor::encryptString(password).value_or(""); }

  Value login(const std::string& phone, const std::string& password) {
    return accounts->loginReply({{"command", "login"}, {"phone", phone}, {"password", encrypted(password)}});
  }
  std::string registered(const std::string& phone, const std::string& password, const std::string& iden = "0") {
    auto reply = accounts->registerReply({{"command", "register"}, {"phone", phone}, {"code", DemoAccounts::kSmsCode},
                                          {"password", encrypted(password)}, {"iden", iden}});
    EXPECT_EQ(reply["code"], 0) << reply.dump();
    return base::stringMember(login(phone, password)["data"], "pid");
  }
};

TEST_F(DemoAccountsTest, TheThreeDemoDoctorsLogInWithTheirOwnStates) {
  struct Case {
    const char* phone;
    const char* pid;
    const char* isjob;
    int clinicOpen;
  } cases[] = {
      {DemoAccounts::kPhone, "10086", "1", 1},
      {DemoAccounts::kClosedClinicPhone, "10088", "1", 0},
      {DemoAccounts::kUncertifiedPhone, "10089", "0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phone);
    auto reply = login(c.phone, DemoAccounts::kPassword);
    ASSERT_EQ(reply["code"], 0) << reply.dump();
    const Value& doctor = reply["data"];
    EXPECT_EQ(doctor["pid"], c.pid);
    EXPECT_EQ(doctor["isjob"], c.isjob);
    EXPECT_EQ(doctor["huanxin_username"], std::string("did_") + c.pid) << "the application's IM names";
    EXPECT_EQ(doctor["xiaozhan"]["yuyue"], c.clinicOpen);
    EXPECT_TRUE(hub->hasAccount(std::string("did_") + c.pid));
    EXPECT_EQ(login(c.phone, "wrong")["msg"], DemoAccounts::kRefusalText);
  }
  // The uncertified doctor has neither review state nor certification (identity 22).
  EXPECT_EQ(login(DemoAccounts::kUncertifiedPhone, DemoAccounts::kPassword)["data"]["approveid"], "");
  EXPECT_EQ(accounts->infoReply({{"status", "get"}, {"userid", "10088"}})["data"]["realname"], "陈明");
}

// The two students hold the certification states no registration reaches: refused (isdoctor
// 13 with approveid 1) and certified (isdoctor 14), with a school and a major for "我的".
TEST_F(DemoAccountsTest, TheDemoStudentsLogInRefusedAndCertified) {
  struct Case {
    const char* phone;
    const char* pid;
    int isdoctor;
    const char* approveid;
    const char* name;
    const char* major;
  } cases[] = {
      {DemoAccounts::kRefusedStudentPhone, DemoAccounts::kRefusedStudentPid, 13, "1", "孙小雨", "临床医学"},
      {DemoAccounts::kCertifiedStudentPhone, DemoAccounts::kCertifiedStudentPid, 14, "20240005", "林晓峰", "儿科学"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phone);
    auto reply = login(c.phone, DemoAccounts::kPassword);
    ASSERT_EQ(reply["code"], 0) << reply.dump();
    const Value& student = reply["data"];
    EXPECT_EQ(student["pid"], c.pid);
    EXPECT_EQ(student["isdoctor"], c.isdoctor);
    EXPECT_EQ(student["approveid"], c.approveid);
    EXPECT_EQ(student["isjob"], "0");
    EXPECT_TRUE(hub->hasAccount(std::string("did_") + c.pid)) << "no demo peer holds the student's IM name";
    const Value personal = accounts->infoReply({{"status", "get"}, {"userid", c.pid}})["data"];
    EXPECT_EQ(personal["realname"], c.name);
    EXPECT_EQ(personal["school"], "示例医科大学");
    EXPECT_EQ(personal["profession"], c.major);
    EXPECT_EQ(personal["training_hospital"], "示例市第一人民医院");
  }
  // The refused student certifies again and is then under review, in the next run too.
  ASSERT_EQ(accounts->certifyReply({{"userid", DemoAccounts::kRefusedStudentPid}}, true)["code"], 0);
  accounts = start();
  const Value again = login(DemoAccounts::kRefusedStudentPhone, DemoAccounts::kPassword)["data"];
  EXPECT_EQ(again["isdoctor"], 13);
  EXPECT_EQ(again["approveid"], "0");
}

// The expert not yet verified logs in with the clinic flag `dati` -1, which the application
// reads as a verification still to send; the certified expert's flag says he is verified.
TEST_F(DemoAccountsTest, TheUnverifiedExpertLogsInWithItsVerificationToSend) {
  struct Case {
    const char* phone;
    const char* pid;
    int dati;
    int iden;
  } cases[] = {
      {DemoAccounts::kUnverifiedExpertPhone, DemoAccounts::kUnverifiedExpertPid, -1, DoctorIdenTool::kExpertNotVerified},
      {DemoAccounts::kExpertPhone, "19999", 0, DoctorIdenTool::kExpertCertified},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phone);
    auto reply = login(c.phone, DemoAccounts::kPassword);
    ASSERT_EQ(reply["code"], 0) << reply.dump();
    const Value& expert = reply["data"];
    EXPECT_EQ(expert["pid"], c.pid);
    EXPECT_EQ(expert["isjob"], "2");
    EXPECT_EQ(expert["xiaozhan"]["dati"], c.dati);
    EXPECT_TRUE(hub->hasAccount(std::string("did_") + c.pid));
    ASSERT_TRUE(DoctorInfo::doctorInfo().saveDoctorInfoWithDict(expert));
    EXPECT_EQ(DoctorIdenTool::backIden(), c.iden);
  }
  EXPECT_EQ(accounts->infoReply({{"status", "get"}, {"userid", DemoAccounts::kUnverifiedExpertPid}})["data"]["realname"],
            "钱立群");
}

// Every number a seeded reply file of the demo holds, as a number or as digits in a text or a
// key ("did_10086", "card.php?did=10007"): whatever ids its people, posts and threads carry.
std::set<std::string> seededNumbers() {
  std::set<std::string> found;
  const auto digitsIn = [&](const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
      if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
        ++at;
        continue;
      }
      std::size_t end = at;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      found.insert(text.substr(at, end - at));
      at = end;
    }
  };
  const auto walk = [&](const auto& self, const Value& value) -> void {
    if (value.is_number_integer()) found.insert(value.dump());
    if (value.is_string()) digitsIn(value.get<std::string>());
    if (value.is_object())
      for (const auto& [key, item] : value.items()) {
        digitsIn(key);
        self(self, item);
      }
    if (value.is_array())
      for (const auto& item : value) self(self, item);
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(base::Bundle::main().resourcePath() / "demo"))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      walk(walk, base::parseJson(base::files::read(entry.path()).value_or("")));
  return found;
}

// A new account is nobody else: the ids the demo deals (the account's, which is its IM
// account's too) are none of its people's, nor any a seeded file uses.
TEST_F(DemoAccountsTest, NoIdItDealsIsOneASeededFileOrPersonUses) {
  const std::set<std::string> seeded = seededNumbers();
  ASSERT_TRUE(seeded.contains("10086")) << "the seeded files were read";
  const std::pair<const char*, const char*> accountsDealt[] = {
      {"13912345671", "0"}, {"13912345672", "1"}, {"13912345673", "0"}, {"13912345674", "0"}};
  for (const auto& [phone, iden] : accountsDealt) {
    const std::string pid = registered(phone, "abc12345", iden);
    SCOPED_TRACE(pid);
    ASSERT_FALSE(pid.empty());
    EXPECT_FALSE(seeded.contains(pid)) << "a seeded file uses the id";
    EXPECT_EQ(DemoRoster::person(pid), nullptr) << "a person of the demo has it";
    EXPECT_TRUE(hub->hasAccount(DemoAccounts::imUsername(pid)));
  }
}

TEST_F(DemoAccountsTest, ARegisteredDoctorLogsInAgainInTheNextRun) {
  const std::string pid = registered("13912345678", "abc12345");
  EXPECT_EQ(pid, "20001");
  EXPECT_TRUE(hub->hasAccount("did_20001"));
  ASSERT_EQ(accounts->infoReply({{"status", "edit"}, {"userid", pid}, {"realname", "新医生"}})["code"], 0);
  ASSERT_EQ(accounts->certifyReply({{"userid", pid}, {"photo", at("demo/uploads/picture1.jpg")}}, false)["code"], 0);

  hub = services::im::LoopbackHub::create();
  accounts = start();
  auto reply = login("13912345678", "abc12345");
  ASSERT_EQ(reply["code"], 0) << reply.dump();
  EXPECT_EQ(reply["data"]["pid"], pid);
  EXPECT_EQ(reply["data"]["isjob"], "0");
  EXPECT_EQ(reply["data"]["approveid"], "0") << "still under review";
  EXPECT_EQ(accounts->infoReply({{"status", "get"}, {"userid", pid}})["data"]["realname"], "新医生");
  EXPECT_TRUE(hub->hasAccount("did_20001")) << "the IM account opens again with the demo";
  EXPECT_EQ(registered("13912345679", "abc12345"), "20002") << "ids are not given twice";
  EXPECT_EQ(accounts->sendCodeReply({{"phone", "13912345678"}, {"from", "regis"}})["msg"], "该手机号已注册");
}

// A phone or a code typed in full width, or with blanks around it, is the key its ASCII digits
// make, at every route that takes one: registered, it is found by the log-in, the code and the
// recovery in either width; and a phone is eleven ASCII digits, the first "1", or none.
TEST_F(DemoAccountsTest, AKeyTypedInFullWidthIsTheSameKey) {
  const std::string wide = "1３９１２３４０００３";
  const std::string wideCode = "１２３４５６";
  auto reply = accounts->registerReply({{"command", "register"}, {"phone", wide}, {"code", wideCode},
                                        {"password", encrypted("abc12345")}, {"iden", "0"}});
  ASSERT_EQ(reply["code"], 0) << reply.dump();
  for (const std::string& phone : {std::string("13912340003"), wide, std::string("\u3000１３９１２３４０００３ ")}) {
    SCOPED_TRACE(phone);
    reply = login(phone, "abc12345");
    ASSERT_EQ(reply["code"], 0) << reply.dump();
    EXPECT_EQ(reply["data"]["phone"], "13912340003");
    EXPECT_EQ(reply["data"]["username"], "13912340003");
    EXPECT_EQ(accounts->sendCodeReply({{"phone", phone}, {"from", "regis"}})["msg"], "该手机号已注册");
    EXPECT_EQ(accounts->registerReply({{"phone", phone}, {"code", DemoAccounts::kSmsCode},
                                       {"password", encrypted("abc12345")}})["msg"],
              "该手机号已注册");
  }
  ASSERT_EQ(accounts->backPwdReply({{"edit", "0"}, {"phone", wide}, {"code", wideCode}, {"newpwd", encrypted("changed99")}})["code"],
            0);
  EXPECT_EQ(login("13912340003", "changed99")["code"], 0);
  const std::string pid = base::stringMember(login("13912340003", "changed99")["data"], "pid");
  ASSERT_EQ(accounts->bindPhoneReply({{"userid", pid}, {"phone", "1３９１２３４０００４"}, {"code", wideCode}})["code"], 0);
  EXPECT_EQ(login("13912340003", "changed99")["data"]["phone"], "13912340004");

  for (const char* phone :
       {"1391234000a", "139 1234 00", "1３９１２３４０００ａ", "1\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"}) {
    SCOPED_TRACE(phone);
    EXPECT_EQ(accounts->sendCodeReply({{"phone", phone}})["msg"], "手机号格式不正确");
    EXPECT_EQ(accounts->registerReply({{"phone", phone}, {"code", DemoAccounts::kSmsCode},
                                       {"password", encrypted("abc12345")}})["msg"],
              "手机号格式不正确");
  }
}

// The log-in field takes a phone or an account name ("手机号/用户名"): the account name 账号与安全
// shows logs in as the phone does, with the same password.
TEST_F(DemoAccountsTest, TheAccountNameLogsInAsThePhoneDoes) {
  const struct {
    const char* name;
    const char* pid;
  } cases[] = {{"demo_doctor", "10086"}, {"demo_doctor_2", "10088"}, {"demo_expert", "19999"}, {"demo_student", "10093"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Value reply = login(c.name, DemoAccounts::kPassword);
    ASSERT_EQ(reply["code"], 0) << reply.dump();
    EXPECT_EQ(reply["data"]["pid"], c.pid);
    EXPECT_EQ(login(c.name, "wrong")["msg"], DemoAccounts::kRefusalText);
  }
  EXPECT_EQ(login("demo_nobody", DemoAccounts::kPassword)["msg"], DemoAccounts::kRefusalText);
}

// The demo's page (Resources/demo/README.md) quotes each refusal of a phone one account holds in
// the words the demo answers it with: a reader who meets them finds them there.
TEST_F(DemoAccountsTest, ThePageQuotesEachRefusalOfAHeldPhoneInTheDemosWords) {
  const auto page = base::files::read(base::Bundle::main().resourcePath() / "demo" / "README.md");
  ASSERT_TRUE(page);
  // The first text in double quotes after `place` on the page; "" where the page has no such place.
  const auto quotedAfter = [&](const std::string& place) -> std::string {
    const auto at = page->find(place);
    if (at == std::string::npos) return "";
    const auto open = page->find('"', at + place.size());
    const auto close = open == std::string::npos ? open : page->find('"', open + 1);
    return close == std::string::npos ? "" : page->substr(open + 1, close - open - 1);
  };
  const auto code = [&](const char* from) {
    return accounts->sendCodeReply({{"phone", DemoAccounts::kClosedClinicPhone}, {"from", from}})["msg"];
  };
  const auto bind = [&](const char* phone) {
    return accounts->bindPhoneReply({{"userid", "10086"}, {"phone", phone}, {"code", DemoAccounts::kSmsCode}})["msg"];
  };
  const struct {
    const char* place;
    Value answer;
  } cases[] = {
      {"| registering (or asking a registration's code for) a phone an account holds", code("regis")},
      {"| binding a phone another account holds |", bind(DemoAccounts::kClosedClinicPhone)},
      {"| asking a binding's code for a phone an account holds", code("bind")},
      {"with `from=regis` a phone an account holds is refused (", code("regis")},
      {"and so with `from=bind` (", code("bind")},
      {"log in by it; a phone another account holds is refused (", bind(DemoAccounts::kClosedClinicPhone)},
      {"and so is the one the account holds already (", bind(DemoAccounts::kPhone)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    ASSERT_TRUE(c.answer.is_string());
    EXPECT_EQ(quotedAfter(c.place), c.answer.get<std::string>());
  }
}

// A phone is one account's: the demo refuses to give another account a phone one holds, by
// registration or by binding, whether the account registered with it or bound it since, in
// this run and the next.
TEST_F(DemoAccountsTest, APhoneAnAccountHoldsIsRefusedToEveryOther) {
  auto bind = [&](const std::string& userid, const std::string& phone) {
    return accounts->bindPhoneReply({{"userid", userid}, {"phone", phone}, {"code", DemoAccounts::kSmsCode}});
  };
  auto registering = [&](const std::string& phone) {
    return accounts->registerReply({{"phone", phone}, {"code", DemoAccounts::kSmsCode},
                                    {"password", encrypted("abc12345")}, {"iden", "2"}});
  };
  // No code goes to a phone another account holds: the binding's code is refused as the binding is.
  auto bindingCode = [&](const std::string& phone) {
    return accounts->sendCodeReply({{"phone", phone}, {"from", DemoAccounts::kCodeForBinding}});
  };
  const Value held = bindingCode(DemoAccounts::kClosedClinicPhone);
  EXPECT_EQ(held["code"], 1);
  EXPECT_EQ(held["msg"], DemoAccounts::kBoundText);
  EXPECT_EQ(bindingCode("13912340000")["code"], 0) << "a phone nobody holds";
  const Value taken = bind("10086", DemoAccounts::kClosedClinicPhone);
  EXPECT_EQ(taken["code"], 1);
  EXPECT_EQ(taken["msg"], DemoAccounts::kBoundElsewhereText);
  EXPECT_EQ(login(DemoAccounts::kClosedClinicPhone, DemoAccounts::kPassword)["data"]["pid"], "10088");
  EXPECT_EQ(login(DemoAccounts::kPhone, DemoAccounts::kPassword)["data"]["phone"], DemoAccounts::kPhone)
      << "nothing bound";

  ASSERT_EQ(bind("10086", "13912340000")["code"], 0);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "this run" : "the next run");
    EXPECT_EQ(login("13912340000", DemoAccounts::kPassword)["data"]["pid"], "10086") << "the bound phone logs in";
    EXPECT_EQ(registering("13912340000")["msg"], DemoAccounts::kRegisteredText);
    EXPECT_EQ(accounts->sendCodeReply({{"phone", "13912340000"}, {"from", "regis"}})["msg"], DemoAccounts::kRegisteredText);
    EXPECT_EQ(bindingCode("13912340000")["msg"], DemoAccounts::kBoundText);
    EXPECT_EQ(registering(DemoAccounts::kPhone)["msg"], DemoAccounts::kRegisteredText)
        << "the phone it registered with stays its own";
    EXPECT_EQ(bind("10088", "13912340000")["msg"], DemoAccounts::kBoundElsewhereText);
    EXPECT_EQ(bind("10088", DemoAccounts::kPhone)["msg"], DemoAccounts::kBoundElsewhereText);
    hub = services::im::LoopbackHub::create();
    accounts = start();
  }
  EXPECT_EQ(bind("10086", "13912340000")["msg"], DemoAccounts::kAlreadyYoursText)
      << "its own phone again: nothing to change";
}

// 更换手机号 with the phone he has: one answer, its code refused and its binding refused in words
// that say it is his already, never a change answered for a code never sent.
TEST_F(DemoAccountsTest, BindingThePhoneHeHasIsRefusedAsHisAlready) {
  const Value code = accounts->sendCodeReply({{"phone", DemoAccounts::kPhone}, {"from", DemoAccounts::kCodeForBinding}});
  EXPECT_EQ(code["code"], 1);
  EXPECT_EQ(code["msg"], DemoAccounts::kBoundText) << "no words that name another account";
  for (const char* typed : {DemoAccounts::kPhone, "１３８００００００００"}) {
    const Value bound =
        accounts->bindPhoneReply({{"userid", "10086"}, {"phone", typed}, {"code", DemoAccounts::kSmsCode}});
    EXPECT_EQ(bound["code"], 1) << typed;
    EXPECT_EQ(bound["msg"], DemoAccounts::kAlreadyYoursText) << typed;
  }
}

// A home kept from before a phone was one account's may hold the first demo doctor bound to the
// second's phone: the second still logs in with his own.
TEST_F(DemoAccountsTest, AnOldHomeWithAPhoneBoundTwiceStillLogsEachInAsHimself) {
  ASSERT_EQ(accounts->bindPhoneReply({{"userid", "10086"}, {"phone", "13912340000"}, {"code", DemoAccounts::kSmsCode}})["code"], 0);
  auto text = base::files::read(file);
  ASSERT_TRUE(text);
  std::string old = *text;
  const std::string bound = "\"phone\":\"13912340000\"";
  ASSERT_NE(old.find(bound), std::string::npos) << "the database holds the account's row as JSON";
  old.replace(old.find(bound), bound.size(), std::string("\"phone\":\"") + DemoAccounts::kClosedClinicPhone + "\"");
  ASSERT_TRUE(base::files::writeAtomically(file, old));
  hub = services::im::LoopbackHub::create();
  accounts = start();
  EXPECT_EQ(login(DemoAccounts::kClosedClinicPhone, DemoAccounts::kPassword)["data"]["pid"], "10088");
}

TEST_F(DemoAccountsTest, AnEditedNameAndAvatarComeWithTheNextLogIn) {
  const std::string pid = registered("13912345678", "abc12345");
  const std::string photo = at("demo/uploads/tmp/picture1.jpg");
  ASSERT_EQ(accounts->infoReply({{"status", "edit"}, {"userid", pid}, {"realname", "李一鸣"}, {"photo", photo}})["code"], 0);
  ASSERT_EQ(accounts->infoReply({{"status", "edit"}, {"userid", pid}, {"sex", "1"}})["code"], 0);
  auto reply = login("13912345678", "abc12345");
  ASSERT_EQ(reply["code"], 0) << reply.dump();
  EXPECT_EQ(reply["data"]["realname"], "李一鸣");
  EXPECT_EQ(reply["data"]["photo"], photo);
  EXPECT_FALSE(reply["data"].contains("sex")) << "only the name and the avatar";
  const auto personal = accounts->infoReply({{"status", "get"}, {"userid", pid}})["data"];
  EXPECT_EQ(personal["realname"], "李一鸣");
  EXPECT_EQ(personal["sex"], "1");
}

TEST_F(DemoAccountsTest, PasswordsAreKeptOnlyAsSaltedHashes) {
  registered("13912345678", "abc12345");
  ASSERT_EQ(accounts->backPwdReply({{"edit", "0"}, {"phone", DemoAccounts::kPhone}, {"code", DemoAccounts::kSmsCode},
                                    {"newpwd", encrypted("changed99")}})["code"],
            0);
  const std::string text = base::files::read(file).value_or("");
  for (const char* secret : {"abc12345", "changed99", DemoAccounts::kPassword})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;

  accounts = start();
  EXPECT_EQ(login(DemoAccounts::kPhone, "changed99")["code"], 0) << "a changed demo password is kept too";
  EXPECT_EQ(login(DemoAccounts::kPhone, DemoAccounts::kPassword)["code"], 1);
  auto wrongOld = accounts->backPwdReply(
      {{"edit", "1"}, {"userid", "10086"}, {"oldpwd", encrypted("nope")}, {"newpwd", encrypted("x1234567")}});
  EXPECT_EQ(wrongOld["msg"], "旧密码错误");
}

// A log-in checks a hashed password with one derivation, and the demo's own password,
// which is no secret, with none; a demo doctor whose password changed is checked by its hash.
TEST_F(DemoAccountsTest, EachPasswordCheckDerivesAtMostOnce) {
  registered("13912345678", "abc12345");
  ASSERT_EQ(accounts->backPwdReply({{"edit", "0"}, {"phone", DemoAccounts::kClosedClinicPhone},
                                    {"code", DemoAccounts::kSmsCode}, {"newpwd", encrypted("changed99")}})["code"],
            0);
  struct Case {
    const char* phone;
    const char* password;
    int code;
    unsigned derivations;
  } cases[] = {
      {DemoAccounts::kPhone, DemoAccounts::kPassword, 0, 0},
      {DemoAccounts::kPhone, "wrong", 1, 0},
      {DemoAccounts::kPhone, DemoAccounts::kPassword, 0, 0},
      {"13912345678", "abc12345", 0, 1},
      {"13912345678", "wrong", 1, 1},
      {DemoAccounts::kClosedClinicPhone, "changed99", 0, 1},
      {DemoAccounts::kClosedClinicPhone, DemoAccounts::kPassword, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.phone) + " " + c.password);
    const auto before = base::PasswordHash::derivations();
    EXPECT_EQ(login(c.phone, c.password)["code"], c.code);
    EXPECT_EQ(base::PasswordHash::derivations() - before, c.derivations);
  }
}

// What a new doctor picked is answered as taken, in this run and the next: a field the
// application sends as an id (a department, a region) is read back by its name beside its id, a
// title sent by its name gets its id, and the log-in record, which names him in the circle and on
// 我的, shows his title, hospital and department as a seeded doctor's does. A value that is no
// entry of the lists, or no number where one belongs, is refused and not kept.
TEST_F(DemoAccountsTest, WhatANewDoctorPickedIsAnsweredByItsNamesAlsoAfterARestart) {
  const std::string pid = registered("13912345678", "abc12345");
  const auto edit = [&](net::form::Pairs fields) {
    fields.insert(fields.begin(), {{"status", "edit"}, {"userid", pid}});
    return accounts->infoReply(fields);
  };
  ASSERT_EQ(edit({{"subject", "272"}, {"subject2", "27201"}})["code"], 0);
  ASSERT_EQ(edit({{"job", "主任医师"}})["code"], 0);
  ASSERT_EQ(edit({{"province", "11"}, {"city", "330100"}})["code"], 0);
  ASSERT_EQ(edit({{"hospital", "示例市第二人民医院"}})["code"], 0);
  ASSERT_EQ(edit({{"province", "1"}, {"school", "北京大学医学部"}})["code"], 0) << "the school's region";
  const std::pair<std::string, std::string> wrong[] = {
      {"subject", "0"},     {"subject", "内科"},      {"subject2", "27301"}, {"subject2", "272--27201"},
      {"province", "99"},   {"city", "110101"},       {"job", "院长"},       {"sex", std::string(5000, '5')},
      {"birth_day", "昨天"}};
  for (const auto& [field, value] : wrong)
    EXPECT_EQ(edit({{field, value}})["code"], 1) << field << " " << value.substr(0, 20);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "this run" : "the next run");
    const Value personal = accounts->infoReply({{"status", "get"}, {"userid", pid}})["data"];
    EXPECT_EQ(personal["subject"], "内科");
    EXPECT_EQ(personal["subject_id"], "272");
    EXPECT_EQ(personal["subject2"], "心血管内科");
    EXPECT_EQ(personal["subject2_id"], "27201");
    EXPECT_EQ(personal["job"], "主任医师");
    EXPECT_EQ(personal["job_id"], "101");
    EXPECT_EQ(personal["provinceName"], "浙江省");
    EXPECT_EQ(personal["province"], "11") << "the school's region is not his";
    EXPECT_EQ(personal["cityName"], "杭州市");
    EXPECT_EQ(personal["school"], "北京大学医学部");
    EXPECT_FALSE(personal.contains("sex")) << "nothing refused is kept";
    const Value doctor = login("13912345678", "abc12345")["data"];
    EXPECT_EQ(doctor["subjectName"], "心血管内科");
    EXPECT_EQ(doctor["job"], "主任医师");
    EXPECT_EQ(doctor["hospital"], "示例市第二人民医院");
    hub = services::im::LoopbackHub::create();
    accounts = start();
  }
}

TEST_F(DemoAccountsTest, UnchangedDemoDoctorsAreNotWrittenDown) {
  registered("13912345678", "abc12345");
  const Value kept = DemoStore(file, kRoot).section(DemoAccounts::kStoreSection);
  EXPECT_TRUE(kept["byPhone"].contains("13912345678"));
  EXPECT_FALSE(kept["byPhone"].contains(DemoAccounts::kPhone)) << "a newer demo brings its newer doctors";
}

TEST_F(DemoAccountsTest, AnIncompleteKeptAccountIsLeftOut) {
  DemoStore(file, kRoot).save(DemoAccounts::kStoreSection,
                              {{"nextPid", "many"},
                               {"byPhone",
                                {{"13900000000", {{"password", {{"salt", "%%"}, {"hash", ""}}}, {"doctor", {{"pid", "7"}}}}},
                                 {"13900000001", {{"password", 3}}}}}});
  accounts = start();
  EXPECT_EQ(login("13900000000", "x")["code"], 1);
  EXPECT_EQ(login(DemoAccounts::kPhone, DemoAccounts::kPassword)["code"], 0);
  EXPECT_EQ(registered("13912345678", "abc12345"), "20001") << "a bad counter starts from the first id";
}

}  // namespace
