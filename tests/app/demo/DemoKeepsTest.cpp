// A server keeps what it accepts before it answers: every route of the demo server that changes
// its state, run while the server's disk takes no write, answers the failure the application
// shows and leaves the state as it was, for the running server and for the next one on the
// home; once the disk takes writes again the same request succeeds and its change lasts.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "DemoFixture.h"
#include "Tool/RSAEncryptor.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Value.h"
#include "demo/Demo.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoCircle.h"
#include "demo/DemoClinic.h"
#include "demo/DemoContacts.h"
#include "demo/DemoJobs.h"
#include "demo/DemoLiterature.h"
#include "demo/DemoMine.h"
#include "demo/DemoNews.h"
#include "demo/DemoPatients.h"
#include "demo/DemoQuestions.h"
#include "demo/DemoReferences.h"
#include "demo/DemoSession.h"
#include "demo/DemoSign.h"
#include "demo/DemoStore.h"
#include "demo/DemoUploads.h"
#include "net/DemoServer.h"
#include "services/im/LoopbackHub.h"
#include "support/FileSizeLimit.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Image.h"

// A namespace of its own: the suite's sources compile in batches, and its names are common ones.
namespace demo_keeps_test {
namespace {

namespace fs = std::filesystem;
using base::Value;
using demo_test::at;
using demo_test::kRoot;

// Id most rows act as, kept as text because form parameters are text. The bindPhone and job_rz
// rows change this account by id and then look at it through a login with DemoAccounts::kPhone, so
// the two must name the same account.
constexpr const char* kDoctor = "10086";
// What a service whose disk fails answers: a refusal in words the application shows.
const Value kNotKept = {{"code", 5}, {"msg", "服务器繁忙，请稍后再试"}};

// The path is worked out on the first call and kept for the life of the process, so the returned
// reference stays valid. The lambdas DemoRun hands out can call this later without capturing
// anything.
const fs::path& demoFolder() {
  static const fs::path folder = base::Bundle::main().resourcePath() / "demo";
  return folder;
}

// An unreadable key file gives an empty string here and no failure, so a missing resource first
// shows up in the pieces that take the key, not at this call.
std::string demoKey() { return base::files::read(demoFolder() / "demo-only-rsa-private.pem").value_or(""); }

// A file that cannot be read counts as an empty object. The last argument asks the parser not to
// throw on malformed text, so neither case ends the test by an exception at this point.
Value readJsonFile(const fs::path& file) {
  return Value::parse(base::files::read(file).value_or("{}"), nullptr, false);
}

// Passwords travel encrypted in the requests, so rows that send one pass it through here. An
// encryption that fails gives an empty string instead of stopping the row.
std::string sealed(const std::string& password) { return RSAEncryptor::encryptString(password).value_or(""); }

// The API key the question area's signs are made with here.
constexpr const char* kApiKey = "demo-keeps-key";

// `parameters` signed as the question area's commands are: the MD5 of `values` and the key.
net::form::Pairs signedBy(net::form::Pairs parameters, std::initializer_list<std::string> values) {
  // The values are joined with no separator, so their order matters and must match what the
  // command checks. For replySave the values 10086, 2001 and 1 give "1008620011", and the MD5 is
  // taken of "1008620011demo-keeps-key". The sign goes in as the last parameter of the caller's
  // own copy.
  std::string text;
  for (const auto& value : values) text += value;
  parameters.emplace_back("sign", DemoSign::md5(text + kApiKey));
  return parameters;
}

// A patient phrase's request: stamped, bound to the doctor and `extra`, signed.
net::form::Pairs phrase(net::form::Pairs parameters, const std::string& extra = "") {
  // The id and the extra text are joined directly: with an extra of "1", as quickReplyDel sends,
  // bind is "100861", and the signed text is "1741915800100861demo-keeps-key". A command's own
  // value therefore has to be passed twice, as a parameter and as extra.
  const std::string bind = kDoctor + extra;
  // The timestamp literal here and the one in the signed values below must stay equal, since the
  // sign is made over the second while the request carries the first.
  parameters.insert(parameters.begin(), {{"timestamp", "1741915800"}, {"did", kDoctor}, {"bind", bind}});
  return signedBy(std::move(parameters), {"1741915800", bind});
}

// Builds a real JPEG in memory, so dynamic_add needs no picture file on disk. The upload rows send
// the plain text "JPEG 1" instead.
std::string keptPicture() {
  std::vector<std::uint8_t> rgba;
  // One opaque pixel of four bytes per turn: 8 by 6 is 48 pixels, so 192 bytes. The count must
  // keep matching the width and height given to withPixels below.
  for (int i = 0; i < 8 * 6; ++i) rgba.insert(rgba.end(), {0x20, 0x80, 0x40, 0xFF});
  return ui::Image::withPixels(8, 6, std::move(rgba))->jpegData(0.75);
}

// One run of the demo server's pieces on a home, as Demo::install sets them up.
struct DemoRun {
  // Members are initialised in the order declared here, whatever the order of the constructor's
  // list. So uploadsFolder and store must stay ahead of the pieces built from them, accounts ahead
  // of news, references, circle and questions, mine ahead of literature, and contacts ahead of
  // circle.
  fs::path uploadsFolder;
  // The one store the pieces of a run share. Rows also read its sections directly where asking a
  // piece could itself change what is there.
  std::shared_ptr<DemoStore> store;
  std::shared_ptr<DemoAccounts> accounts;
  std::shared_ptr<DemoMine> mine;
  std::shared_ptr<DemoContacts> contacts;
  DemoUploads uploads;
  DemoNews news;
  DemoJobs jobs;
  DemoReferences references;
  DemoLiterature literature;
  DemoCircle circle;
  DemoQuestions questions;
  DemoClinic clinic;
  DemoPatients patients;

  // Everything that lasts comes from the home, so two runs built on the same home stand for a
  // server and its restart. The day given to DemoMine is a fixed string, which keeps the sign-in
  // rows independent of the real date. The circle gets functions that read its files, not the
  // contents.
  explicit DemoRun(const fs::path& home)
      : uploadsFolder(home / Demo::kUploadsFolder),
        store(std::make_shared<DemoStore>(home / DemoStore::kFileName, kRoot)),
        accounts(DemoAccounts::create(store, demoKey(),
                                      {{"realname", "王示例"},
                                       {"job", "主治医师"},
                                       {"hospital", "示例市第一人民医院"},
                                       {"subject2", "心血管内科"}},
                                      services::im::LoopbackHub::create())),
        mine(std::make_shared<DemoMine>(store, [] { return std::string("2025-03-14"); })),
        contacts(std::make_shared<DemoContacts>(store)),
        uploads(store, uploadsFolder, kRoot),
        news(demoFolder(), kRoot, store, accounts),
        jobs(demoFolder(), kRoot, store),
        references(demoFolder(), kRoot, store, accounts),
        literature(demoFolder(), kRoot, store, mine, demoKey()),
        circle(store, accounts, contacts, [] { return readJsonFile(demoFolder() / DemoCircle::kPostsFile); },
               [] { return readJsonFile(demoFolder() / DemoCircle::kNoticesFile); }, kRoot),
        questions(base::Date(demo_test::kNow), kRoot, kApiKey, DemoSession(accounts), store),
        clinic(store),
        patients(kRoot, store) {
    // Any password passes, which is why addpoint can send a bare "x". Without this the row would
    // depend on the real check as well as on keeping the change.
    mine->setPasswordCheck([](const net::form::Pairs&, const std::string&) { return true; });
    // The circle keeps its pictures in the same folder as DemoUploads. That is why dynamic_add is
    // also run with a file standing where this folder should be, and why it counts the files
    // there.
    circle.keepPicturesIn(uploadsFolder, DemoUploads::kServedPath);
  }

  // Encrypts the password anew on each call and returns the whole reply. The register and backPwd
  // rows compare only its code, while bindPhone and job_rz look inside its data.
  Value login(const std::string& phone, const std::string& password) {
    return accounts->loginReply({{"phone", phone}, {"password", sealed(password)}});
  }
  // Returns the whole reply because the rows look at different parts: the praise and comment rows
  // read counts under data, and dynamic_del compares the code the deleted post answers with.
  Value circlePost(const std::string& id) { return circle.detailReply({{"userid", kDoctor}, {"dynamicid", id}}); }
  // A question-area command that changes what the doctor has, answered as the server answers it.
  Value question(Value (DemoQuestions::*reply)(const net::form::Pairs&), const net::form::Pairs& parameters) {
    // The handler is handed over as a member pointer so that changed runs it. Rows that only read
    // call their handler directly; a new row that alters questions has to come through here, or it
    // would leave out what changed does around the handler.
    return questions.changed(reply, parameters);
  }
  // The act value is part of the signed text as well as a parameter, so changing one without the
  // other breaks the sign.
  Value myReplies() {
    return questions.myReplyReply(signedBy({{"userid", kDoctor}, {"act", "reply"}}, {kDoctor, "reply"}))["data"];
  }
  // Three rows, mobileDetail, skip and tousu, prove their change through this menu, so each of
  // them needs its command to alter something the menu shows.
  Value menu() { return questions.menuReply(signedBy({{"userid", kDoctor}}, {kDoctor}))["data"]["menu"]; }
  // A clinic command that changes what the doctor has, answered as the server answers it.
  Value clinicChange(Value (DemoClinic::*reply)(const net::form::Pairs&), const net::form::Pairs& parameters) {
    // The same arrangement as question, for the clinic. These requests carry no sign, so the rows
    // pass plain parameters.
    return clinic.changed(reply, parameters);
  }
  // Serves both the changing and the reading commands, with m choosing between them. The doctor's
  // id is added here to the caller's copy, so rows must not pass did themselves.
  Value patient(const std::string& m, net::form::Pairs parameters) {
    parameters.emplace_back("did", kDoctor);
    return patients.reply(m, parameters);
  }
};

// A route that changes the server's state, and what of that state a server shows.
struct Route {
  // Goes into the trace of a failing check and also decides which faults the row meets: the test
  // looks for imgload, imageUpload and dynamic_add by this text. Renaming one of them without
  // changing that set silently drops its second fault.
  const char* name;
  // Called twice for each fault, once while the disk refuses and once on the next server. It must
  // send the same request both times and rely on nothing left by the first call.
  std::function<Value(DemoRun&)> ask;
  // What it answers once the disk takes the change: its code and, where it says so, its words.
  int accepted;
  // Called four times for each fault, on three servers. What it returns must be equal while
  // nothing has changed and must differ once the change is kept, so values that vary from run to
  // run do not belong in it.
  std::function<Value(DemoRun&)> shown;
  // What the run does first, the disk still taking writes.
  std::function<void(DemoRun&)> before = {};
};

// Built once, on first use, and never altered. Rows do not depend on one another or on their
// order, because the test clears the home before each. A new row gives its name, request, accepted
// code and view, and a preparation step only if it needs one.
const std::vector<Route>& routes() {
  static const std::vector<Route> all = {
      // The question area.
      {"replySave",
       [](DemoRun& run) {
         // The advice text is sent but left out of the signed values, as are the content in
         // replyZhuiwen and the reason in tousu. Adding it to the list would give a different
         // sign.
         return run.question(&DemoQuestions::replySaveReply,
                             signedBy({{"userid", kDoctor}, {"id", "2001"}, {"tag", "1"}, {"suggest", "多喝水"}},
                                      {kDoctor, "2001", "1"}));
       },
       0, [](DemoRun& run) { return run.myReplies(); }},
      {"replyZhuiwen",
       [](DemoRun& run) {
         return run.question(&DemoQuestions::replyZhuiwenReply,
                             signedBy({{"userid", kDoctor}, {"id", "3101"}, {"rid", "9101"}, {"content", "三个月复查"}},
                                      {kDoctor, "3101", "9101"}));
       },
       0, [](DemoRun& run) { return run.myReplies(); }},
      {"mobileDetail",
       [](DemoRun& run) {
         // A command that sounds like a plain read but changes state: the menu has to differ after
         // it, so it goes through the same path as the writes.
         return run.question(&DemoQuestions::phoneReply, signedBy({{"userid", kDoctor}, {"tag", "1"}}, {kDoctor, "1"}));
       },
       0, [](DemoRun& run) { return run.menu(); }},
      {"skip",
       [](DemoRun& run) {
         return run.question(&DemoQuestions::skipReply,
                             signedBy({{"userid", kDoctor}, {"id", "2002"}, {"act", "all"}}, {kDoctor, "2002", "all"}));
       },
       0, [](DemoRun& run) { return run.menu(); }},
      {"tousu",
       [](DemoRun& run) {
         return run.question(&DemoQuestions::reportReply,
                             signedBy({{"userid", kDoctor}, {"id", "2003"}, {"reason", "广告"}}, {kDoctor, "2003"}));
       },
       0, [](DemoRun& run) { return run.menu(); }},
      {"editSub",
       [](DemoRun& run) {
         return run.question(&DemoQuestions::editSubReply,
                             signedBy({{"userid", kDoctor}, {"id", "2001"}, {"sub1", "272"}, {"sub2", "27202"}},
                                      {kDoctor, "2001", "272", "27202"}));
       },
       0,
       [](DemoRun& run) {
         // The question is read as 10088, not as the doctor who moved it, and the sign is made for
         // that id. Only the subject is compared, so other parts of the detail cannot decide the
         // row.
         return run.questions.detailReply(signedBy({{"userid", "10088"}, {"id", "2001"}}, {"10088", "2001"}))["data"]
             ["subject"];
       }},
      {"templateAdd",
       [](DemoRun& run) {
         return run.question(&DemoQuestions::templateAddReply,
                             signedBy({{"userid", kDoctor}, {"content", "注意休息"}}, {kDoctor}));
       },
       0,
       [](DemoRun& run) { return run.questions.templateListReply(signedBy({{"userid", kDoctor}}, {kDoctor}))["data"]; }},
      {"quickReplyDel",
       [](DemoRun& run) { return run.question(&DemoQuestions::phraseDelReply, phrase({{"id", "1"}}, "1")); }, 0,
       [](DemoRun& run) { return run.questions.phraseListReply(phrase({}))["data"]; }},
      {"save_smrenz",
       [](DemoRun& run) {
         return run.question(&DemoQuestions::paperPhotoReply,
                             signedBy({{"userid", kDoctor}, {"paperphoto", at("demo/uploads/picture1.jpg")}}, {kDoctor}));
       },
       0,
       [](DemoRun& run) { return run.questions.promotionReply(signedBy({{"userid", kDoctor}}, {kDoctor}))["data"]; }},
      {"setaskpush",
       [](DemoRun& run) { return run.question(&DemoQuestions::setAskPushReply, phrase({{"value", "0"}}, "0")); }, 0,
       [](DemoRun& run) { return run.questions.askPushReply(phrase({}))["data"]; }},
      // The clinic.
      {"ordersub",
       [](DemoRun& run) {
         // The order is sent with state 1 but looked for in the list asked for with state 2. The
         // row holds only while taking the order changes that second list.
         return run.clinicChange(&DemoClinic::orderSubReply, {{"userid", kDoctor}, {"order_id", "1001"}, {"state", "1"}});
       },
       0, [](DemoRun& run) { return run.clinic.orderListReply({{"userid", kDoctor}, {"state", "2"}})["data"]; }},
      {"subscribe", [](DemoRun& run) { return run.clinicChange(&DemoClinic::subscribeReply, {{"userid", "10088"}}); }, 0,
       [](DemoRun& run) { return run.clinic.stateReply({{"userid", "10088"}})["data"]; }},
      {"addstop",
       [](DemoRun& run) {
         return run.clinicChange(&DemoClinic::addStopReply, {{"userid", kDoctor},
                                                             {"starttime", "2025-03-20"},
                                                             {"endtime", "2025-03-21"},
                                                             {"reason", "外出开会"}});
       },
       0, [](DemoRun& run) { return run.clinic.stopListReply({{"userid", kDoctor}})["data"]; }},
      {"form_exec",
       [](DemoRun& run) {
         // Shows its change through the same reply for 10088 as the subscribe row. They do not
         // disturb each other, since each starts from an emptied home.
         return run.clinicChange(&DemoClinic::familyFormReply, {{"uid", "10088"}, {"week", "30"}, {"month", "150"}});
       },
       0, [](DemoRun& run) { return run.clinic.stateReply({{"userid", "10088"}})["data"]; }},
      {"open_free_or_discount",
       [](DemoRun& run) {
         return run.clinicChange(&DemoClinic::familyOfferReply, {{"uid", "10088"},
                                                                 {"maxnum", "10"},
                                                                 {"discount", "9"},
                                                                 {"category", "4"},
                                                                 {"timebegin", "2025-04-01"},
                                                                 {"timeend", "2025-04-30"}});
       },
       0, [](DemoRun& run) { return run.clinic.familyDiscountReply({{"uid", "10088"}}); }},
      {"phonedoc_save",
       [](DemoRun& run) {
         return run.clinicChange(&DemoClinic::phoneSaveReply,
                                 {{"userid", "10088"}, {"phone", "010-1234567"}, {"fee", "1"}, {"phoneTime", "1,8,10,2"}});
       },
       0, [](DemoRun& run) { return run.clinic.phoneSettingsReply({{"userid", "10088"}}); }},
      // The patients.
      {"groupAdd", [](DemoRun& run) { return run.patient("groupAdd", {{"name", "随访"}}); }, 0,
       [](DemoRun& run) { return run.patient("groupList", {}); }},
      {"groupUserEdit",
       [](DemoRun& run) { return run.patient("groupUserEdit", {{"uid", "501"}, {"lastgid", "1"}, {"newgid", "2"}}); }, 0,
       [](DemoRun& run) { return run.patient("patientHome", {{"uid", "501"}}); }},
      {"patientdelete", [](DemoRun& run) { return run.patient("patientdelete", {{"uid", "505"}}); }, 0,
       [](DemoRun& run) { return run.patient("patientList", {{"cat", "0"}}); }},
      {"patientSendmsg", [](DemoRun& run) { return run.patient("patientSendmsg", {{"mobile", "13900000701"}}); }, 0,
       [](DemoRun& run) { return run.patient("patientList", {{"cat", "2"}}); }},
      {"treatmentSave",
       [](DemoRun& run) {
         return run.patient("treatmentSave", {{"uid", "502"}, {"sickname", "2型糖尿病"}, {"content", "血糖控制尚可"}});
       },
       0, [](DemoRun& run) { return run.patient("treatmentIndex", {{"uid", "502"}}); }},
      {"treatmentEdit",
       [](DemoRun& run) { return run.patient("treatmentEdit", {{"id", "9001"}, {"sickname", "高血压3级"}}); }, 0,
       [](DemoRun& run) { return run.patient("treatmentList", {{"uid", "501"}, {"id", "9001"}}); }},
      {"treatDetailEdit",
       [](DemoRun& run) {
         // Edits the same treatment, 9001 of patient 501, as the treatmentEdit row and is shown by
         // the same list. Here it is the content that changes, there the name of the illness.
         return run.patient("treatDetailEdit", {{"treatmentid", "9001"}, {"content", "血压平稳"}});
       },
       0, [](DemoRun& run) { return run.patient("treatmentList", {{"uid", "501"}, {"id", "9001"}}); }},
      // The accounts.
      {"register",
       [](DemoRun& run) {
         // The proof is a login with the new number: its code must change once the registration is
         // kept. After a refusal it must answer as before, which catches an account left only in
         // memory.
         return run.accounts->registerReply(
             {{"phone", "13912345678"}, {"code", DemoAccounts::kSmsCode}, {"password", sealed("new-pass1")}});
       },
       0, [](DemoRun& run) { return run.login("13912345678", "new-pass1")["code"]; }},
      {"backPwd",
       [](DemoRun& run) {
         return run.accounts->backPwdReply({{"edit", "0"},
                                            {"phone", DemoAccounts::kPhone},
                                            {"code", DemoAccounts::kSmsCode},
                                            {"newpwd", sealed("changed1")}});
       },
       0, [](DemoRun& run) { return run.login(DemoAccounts::kPhone, "changed1")["code"]; }},
      {"bindPhone",
       [](DemoRun& run) {
         return run.accounts->bindPhoneReply({{"userid", kDoctor}, {"phone", "13911112222"}, {"code", DemoAccounts::kSmsCode}});
       },
       0, [](DemoRun& run) { return run.login(DemoAccounts::kPhone, DemoAccounts::kPassword)["data"]["phone"]; }},
      {"info edit",
       [](DemoRun& run) { return run.accounts->infoReply({{"status", "edit"}, {"userid", kDoctor}, {"realname", "王改名"}}); },
       0, [](DemoRun& run) { return run.accounts->infoReply({{"status", "get"}, {"userid", kDoctor}})["data"]["realname"]; }},
      {"job_rz",
       [](DemoRun& run) { return run.accounts->certifyReply({{"userid", kDoctor}}, false); }, 0,
       [](DemoRun& run) { return run.login(DemoAccounts::kPhone, DemoAccounts::kPassword)["data"]["approveid"]; }},
      // The uploads.
      {"imgload",
       [](DemoRun& run) {
         // The content is six bytes, below the 16 that kFullDisk sets as its limit, so the picture
         // alone could fit where a longer file does not. A picture left behind by a refused upload
         // would show in the row's kept value.
         return run.uploads.reply({{"count", "1"}}, {{"Filedata1", "Filedata1", "image/jpg", "JPEG 1"}});
       },
       0,
       [](DemoRun& run) {
         // Record and file are compared together, so keeping one without the other counts as a
         // change. The name picture1.jpg holds because the home is cleared first and the numbering
         // starts again.
         return Value{{"count", run.store->section(DemoUploads::kStoreSection)},
                      {"kept", fs::exists(run.uploadsFolder / "picture1.jpg")}};
       }},
      {"imageUpload",
       [](DemoRun& run) {
         // The extra true is all that sets this request apart from imgload; the row then also
         // looks for the picture's 100_100_ thumbnail, so three things have to be kept or left out
         // together.
         return run.uploads.reply({{"count", "1"}}, {{"Filedata1", "Filedata1", "image/jpg", "JPEG 1"}}, true);
       },
       0,
       [](DemoRun& run) {
         return Value{{"count", run.store->section(DemoUploads::kStoreSection)},
                      {"kept", fs::exists(run.uploadsFolder / "picture1.jpg")},
                      {"thumbnail", fs::exists(run.uploadsFolder / "100_100_picture1.jpg")}};
       }},
      // The sign-in and the points.
      {"qdSave", [](DemoRun& run) { return run.mine->saveReply({{"uid", kDoctor}}); }, 0,
       [](DemoRun& run) { return run.mine->infoReply({{"uid", kDoctor}})["data"]; }},
      {"addpoint",
       [](DemoRun& run) {
         return run.mine->addPointReply({{"userid", kDoctor}, {"money", "5"}, {"point", "5000"}, {"password", "x"}});
       },
       0,
       [](DemoRun& run) {
         // A page of one entry is enough, since a kept purchase has to change what the first page
         // begins with.
         return run.mine->detailReply({{"userid", kDoctor}, {"pagenum", "1"}, {"pagesize", "1"}, {"ismoney", "1"}})["data"];
       }},
      // The literature.
      {"zpCollect",
       [](DemoRun& run) { return run.literature.collectReply({{"uid", kDoctor}, {"lid", "qk-demo-001"}, {"type", "ins"}}); },
       0, [](DemoRun& run) { return run.literature.detailReply({{"uid", kDoctor}, {"id", "qk-demo-001"}})["info"]; }},
      {"zpBound",
       [](DemoRun& run) {
         return run.literature.boundReply(
             {{"uid", kDoctor}, {"wname", DemoLiterature::kWanfangAccount}, {"wkey", sealed(DemoLiterature::kWanfangPassword)}});
       },
       0, [](DemoRun& run) { return run.literature.costReply({{"uid", kDoctor}, {"id", "qk-demo-001"}}); }},
      {"zpDown",
       [](DemoRun& run) {
         return run.literature.downReply({{"uid", kDoctor}, {"id", "qk-demo-001"}, {"point", "10"}});
       },
       0, [](DemoRun& run) { return run.literature.costReply({{"uid", kDoctor}, {"id", "qk-demo-001"}}); }},
      {"zpDelshoucang",
       [](DemoRun& run) {
         // Two ids go in one comma-separated value, so the row covers a removal of several entries
         // by one request. The preparation step reads the list first, so that the entries are
         // there to remove.
         return run.literature.removeCollectedReply({{"uid", kDoctor}, {"lid", "cl-demo-101,cl-demo-102"}, {"type", "all"}});
       },
       0, [](DemoRun& run) { return run.literature.collectedListReply({{"uid", kDoctor}, {"page", "1"}})["list"]; },
       [](DemoRun& run) { run.literature.collectedListReply({{"uid", kDoctor}, {"page", "1"}}); }},
      // The news.
      {"news actionAdd", [](DemoRun& run) { return run.news.collectReply({{"userid", kDoctor}, {"collecid", "1001"}}); }, 0,
       [](DemoRun& run) { return run.news.stateReply({{"userid", kDoctor}, {"id", "1001"}})["list"]["colle"]; }},
      {"news actionDel", [](DemoRun& run) { return run.news.uncollectReply({{"userid", kDoctor}, {"collecid", "1047"}}); }, 0,
       [](DemoRun& run) { return run.news.collectionListReply({{"userid", kDoctor}, {"page", "1"}})["list"]; },
       [](DemoRun& run) { run.news.collectionListReply({{"userid", kDoctor}, {"page", "1"}}); }},
      {"news praise",
       [](DemoRun& run) { return run.news.praiseReply({{"userid", kDoctor}, {"id", "1001"}, {"type", "1"}}); }, 0,
       [](DemoRun& run) { return run.news.stateReply({{"userid", kDoctor}, {"id", "1001"}})["list"]["praise"]; }},
      {"news comment",
       [](DemoRun& run) {
         return run.news.commentReply({{"userid", kDoctor}, {"themeid", "1001"}, {"content", "共识很实用"}, {"pid", "0"}});
       },
       0, [](DemoRun& run) { return run.news.commentListReply({{"themeid", "1001"}})["list"]; }},
      {"news comment praise",
       [](DemoRun& run) { return run.news.praiseReply({{"userid", kDoctor}, {"id", "3002"}, {"type", "2"}}); }, 0,
       [](DemoRun& run) { return run.news.commentListReply({{"themeid", "1001"}})["list"][1]["praiseNum"]; }},
      {"news seeded collections", [](DemoRun& run) { return run.news.collectionListReply({{"userid", kDoctor}, {"page", "1"}}); },
       0, [](DemoRun& run) { return run.store->section(DemoNews::kSection); }},
      // The jobs.
      {"shoucang", [](DemoRun& run) { return run.jobs.collectReply({{"uid", kDoctor}, {"id", "1"}, {"type", "ins"}}); }, 0,
       [](DemoRun& run) { return run.jobs.collectedReply({{"uid", kDoctor}, {"page", "1"}})["list"]["count"]; },
       [](DemoRun& run) { run.jobs.collectedReply({{"uid", kDoctor}, {"page", "1"}}); }},
      {"deliverresume", [](DemoRun& run) { return run.jobs.deliverReply({{"uid", kDoctor}, {"id", "1"}}); }, 0,
       [](DemoRun& run) { return run.jobs.deliveredReply({{"uid", kDoctor}, {"page", "1"}})["list"]["count"]; },
       [](DemoRun& run) { run.jobs.deliveredReply({{"uid", kDoctor}, {"page", "1"}}); }},
      {"show_resume", [](DemoRun& run) { return run.jobs.showResumeReply({{"uid", kDoctor}, {"type", "close"}}); }, 0,
       [](DemoRun& run) { return run.jobs.resumeVisibleReply({{"uid", kDoctor}})["msg"]; },
       [](DemoRun& run) { run.jobs.resumeVisibleReply({{"uid", kDoctor}}); }},
      {"jobs seeded lists", [](DemoRun& run) { return run.jobs.listReply({{"uid", kDoctor}, {"page", "1"}}); }, 0,
       [](DemoRun& run) {
         // The request in this row is a listing that stores something as a side effect. The
         // sections are read straight from the store because asking DemoJobs again could write
         // them and hide whether the refused request had left them alone.
         return Value{{"lists", run.store->section(DemoJobs::kSection)}, {"days", run.store->section(DemoJobs::kDaysSection)}};
       }},
      // The guides.
      {"guide praise", [](DemoRun& run) { return run.references.praiseReply({{"userid", kDoctor}, {"id", "8"}, {"type", "1"}}); },
       1, [](DemoRun& run) { return run.references.listReply({{"userid", kDoctor}, {"id", "0"}})["list"][0]["ispraise"]; }},
      {"guide comment praise",
       [](DemoRun& run) { return run.references.praiseReply({{"userid", kDoctor}, {"id", "7000"}, {"type", "2"}}); }, 1,
       [](DemoRun& run) {
         // Both the doctor's list of praised comments and the count shown on the comment must
         // change or stay together. The id 7000 belongs to the comment the preparation step adds
         // on a cleared home, so the row relies on that step.
         return Value{{"praised", run.store->listHolds(DemoReferences::kSection, kDoctor, "praisedComments", "7000")},
                      {"count", run.references.commentListReply({{"themeid", "8"}})["list"][0]["praiseNum"]}};
       },
       [](DemoRun& run) { run.references.commentReply({{"userid", "10088"}, {"themeid", "8"}, {"content", "好指南"}}); }},
      {"guide collection", [](DemoRun& run) { return run.references.collectReply({{"userid", kDoctor}, {"collecid", "9"}}); }, 0,
       [](DemoRun& run) { return run.references.statusReply({{"userid", kDoctor}, {"id", "9"}})["list"]; },
       [](DemoRun& run) { run.references.statusReply({{"userid", kDoctor}, {"id", "9"}}); }},
      {"guide collection delete",
       [](DemoRun& run) { return run.references.collectionDeleteReply({{"userid", kDoctor}, {"collecid", "7,11"}}); }, 0,
       [](DemoRun& run) { return run.references.collectionListReply({{"userid", kDoctor}})["list"]; },
       [](DemoRun& run) { run.references.collectionListReply({{"userid", kDoctor}}); }},
      {"guide comment",
       [](DemoRun& run) {
         return run.references.commentReply({{"userid", kDoctor}, {"themeid", "8"}, {"content", "匿名的话"}, {"level", "2"}});
       },
       0, [](DemoRun& run) { return run.references.commentListReply({{"themeid", "8"}})["list"]; }},
      // The colleagues.
      {"friend_add", [](DemoRun& run) { return run.contacts->friendAddReply({{"userid", kDoctor}, {"touserid", "10004"}}); }, 0,
       [](DemoRun& run) { return Value(run.contacts->isWaiting(kDoctor, "10004")); }},
      {"friend_add answering", [](DemoRun& run) { return run.contacts->friendAddReply({{"userid", kDoctor}, {"touserid", "10003"}}); },
       0,
       [](DemoRun& run) {
         // The two truth values are compared as a pair. Answering a colleague's request touches
         // both the friendship and the waiting request, and a change kept by halves would still
         // differ from the state before.
         return Value{run.contacts->areFriends(kDoctor, "10003"), run.contacts->isWaiting("10003", kDoctor)};
       }},
      {"friend_del", [](DemoRun& run) { return run.contacts->friendDelReply({{"userid", kDoctor}, {"touserid", "10001"}}); }, 0,
       [](DemoRun& run) { return Value(run.contacts->areFriends(kDoctor, "10001")); }},
      {"invitefriend",
       [](DemoRun& run) { return run.contacts->inviteFriendReply({{"did", kDoctor}, {"mobile", "13986001234"}}); }, 0,
       [](DemoRun& run) { return Value(run.contacts->isInvited(kDoctor, "13986001234")); }},
      // The circle.
      {"circle praise", [](DemoRun& run) { return run.circle.praiseReply({{"userid", kDoctor}, {"dynamicid", "122"}}); }, 0,
       [](DemoRun& run) { return run.circlePost("122")["data"]["praiseNum"]; }},
      {"circle comment",
       [](DemoRun& run) { return run.circle.commentReply({{"userid", kDoctor}, {"dynamicid", "122"}, {"content", "辛苦了"}}); },
       0, [](DemoRun& run) { return run.circlePost("122")["data"]["commentNum"]; }},
      {"circle comment_del",
       // The first comment a home's circle takes.
       [](DemoRun& run) { return run.circle.commentDelReply({{"userid", kDoctor}, {"id", "900001"}}); },
       0, [](DemoRun& run) { return run.circlePost("122")["data"]["commentNum"]; },
       [](DemoRun& run) { run.circle.commentReply({{"userid", kDoctor}, {"dynamicid", "122"}, {"content", "我的"}}); }},
      {"dynamic_del", [](DemoRun& run) { return run.circle.dynamicDelReply({{"userid", kDoctor}, {"dynamicid", "5501"}}); }, 0,
       [](DemoRun& run) { return run.circlePost("5501")["code"]; }},
      {"dynamic_add",
       [](DemoRun& run) {
         return run.circle.addReply({{"userid", kDoctor}, {"type", "1"}, {"content", "新的一天"}},
                                    {{"Filedata1", "x", "image/jpg", keptPicture()}});
       },
       0,
       [](DemoRun& run) {
         // Takes the newest view of the feed and later compares only the first post's content,
         // leaving out the rest of the post.
         const Value first = run.circle.listReply({{"userid", kDoctor}, {"type", "1"}, {"page", "1"}})["list"][0];
         std::size_t pictures = 0;
         // A home without uploads has no folder, and iterating over a missing one would throw.
         // Regular files are counted, one for each true, so a picture left by a refused post is
         // noticed whatever its name.
         if (fs::exists(run.uploadsFolder))
           for (const auto& entry : fs::directory_iterator(run.uploadsFolder)) pictures += entry.is_regular_file();
         return Value{{"first", first["content"]}, {"pictures", pictures}};
       }},
      {"message_list", [](DemoRun& run) { return run.circle.noticesReply({{"userid", kDoctor}, {"type", "1"}}); }, 0,
       [](DemoRun& run) { return run.circle.unreadReply({{"userid", kDoctor}})["message"]["sunread"]; }},
      {"anonymous feed's names", [](DemoRun& run) { return run.circle.listReply({{"userid", kDoctor}, {"type", "2"}}); }, 0,
       [](DemoRun& run) { return run.store->section("anonymous"); }},
  };
  return all;
}

// One sandbox home serves the whole table, since all rows run inside a single test. The clock is
// set to a fixed moment, so answers that depend on the time can be compared between the servers of
// a row.
struct DemoKeepsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock{demo_test::kNow};

  // Run while no DemoRun is alive, so that no server still holds the state being removed. Missing
  // files are no error for either call, which matters on the first row, and remove_all also clears
  // a plain file standing at the folder's path.
  void startAfresh() {
    fs::remove(sandbox.home() / DemoStore::kFileName);
    fs::remove_all(sandbox.home() / Demo::kUploadsFolder);
  }
};

// The disk that takes no write: full (no file may grow), or, for the uploads, a file standing
// where their folder should be. Each gives what lifts it.
struct Fault {
  const char* name;
  // Puts the fault in place at once and returns the function that ends it. The caller must run
  // that function before it reads state or expects a write to succeed.
  std::function<std::function<void()>(const fs::path& home)> bring;
};

const Fault kFullDisk{"a full disk", [](const fs::path&) {
                        // The limit begins as soon as it is constructed inside the optional. It
                        // sits behind a shared pointer because std::function needs a copyable
                        // target, and in an optional so that it can be ended while the function
                        // still exists. If the function is never called, the limit ends with its
                        // last copy.
                        auto limit = std::make_shared<std::optional<testing_support::FileSizeLimit>>(std::in_place, 16);
                        return std::function<void()>([limit] { limit->reset(); });
                      }};

// Three servers run in turn on one home for each row and fault. The first is refused, the second
// proves that nothing reached the disk and then has the request accepted, and the third sees only
// what the second stored.
TEST_F(DemoKeepsTest, AChangeTheDiskCannotTakeIsRefusedAndLostByNoServer) {
  const Fault fileInTheWay{"a file where demo-uploads/ should be", [](const fs::path& home) {
                             const fs::path folder = home / Demo::kUploadsFolder;
                             // The folder has to go before a file can take its path. Pictures in
                             // it would be lost, which does no harm here because the rows that
                             // meet this fault have no preparation step.
                             fs::remove_all(folder);
                             // Only the folder's path is blocked; the store's file beside it can
                             // still be written. This reaches the case the full disk may not: the
                             // record could be kept while the picture cannot.
                             EXPECT_TRUE(base::files::writeAtomically(folder, "in the way"));
                             return std::function<void()>([folder] { EXPECT_TRUE(base::files::remove(folder)); });
                           }};
  for (const Route& route : routes()) {
    // Pointers are enough, since both faults outlive this vector. Every row meets the full disk,
    // and the picture rows meet the second fault as well.
    std::vector<const Fault*> faults{&kFullDisk};
    // What keeps pictures in the uploads folder.
    if (std::set<std::string_view>{"imgload", "imageUpload", "dynamic_add"}.contains(route.name))
      faults.push_back(&fileInTheWay);
    for (const Fault* fault : faults) {
      SCOPED_TRACE(std::string(route.name) + ", " + fault->name);
      startAfresh();
      // Declared outside the servers' scopes because all three are measured against this one
      // value.
      Value before;
      {
        DemoRun run(sandbox.home());
        // Preparation must come before both the first look and the fault: it writes, and the state
        // it leaves is the one the refusal has to preserve.
        if (route.before) route.before(run);
        before = route.shown(run);
        auto lift = fault->bring(sandbox.home());
        const Value refused = route.ask(run);
        // Lifted straight after the request, before any check, because showing the state may
        // itself write and the folder must be usable again when dynamic_add counts its files.
        lift();
        // The whole reply is compared, words included, so a handler that fails with a different
        // message does not pass.
        EXPECT_EQ(refused, kNotKept) << "answered " << refused.dump();
        // Catches a handler that changes its state in memory, fails to store it and does not take
        // the change back.
        EXPECT_EQ(route.shown(run), before) << "the running server shows what it did not keep";
      }
      {
        // The first server is gone by now, so this one can know only what the disk holds. The
        // check below therefore also proves that the preparation step's own changes were stored.
        DemoRun next(sandbox.home());
        EXPECT_EQ(route.shown(next), before) << "the next server";
        const Value accepted = route.ask(next);
        // Only the code is compared, as the rest of an accepted reply differs from route to route.
        // It is not zero everywhere: the two guide praise rows expect 1.
        EXPECT_EQ(accepted["code"], route.accepted) << accepted.dump();
      }
      DemoRun later(sandbox.home());
      // This also guards the equal checks above: a row whose view does not notice its own change
      // would pass those without proving anything, and fails here.
      EXPECT_NE(route.shown(later), before) << "a change the disk took lasts";
    }
  }
}

}  // namespace
}  // namespace demo_keeps_test
