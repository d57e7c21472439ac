// Writing to a treatment record: the new record's checks, request and answers, the course
// entry's save and its entry page with the full-size browser, and the diagnosis edit.

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Patients/AddMedicalRecordDetailViewController.h"
#include "Patients/AddMedicalRecordViewController.h"
#include "Patients/MedicalDeatailSecondInfoViewController.h"
#include "Patients/PhotoSelectCollectionViewCell.h"
#include "Patients/UpdateDiagnosisViewController.h"
#include "Tool/PhotoBrowser.h"
#include "Tool/KeptSends.h"
#include "Tool/PlaceholderTextView.h"
#include "WritingFixture.h"
#include "base/FileCalls.h"
#include "support/KeptOnDisk.h"
#include "ui/Button.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace patients_test {
namespace {

using base::Value;

// Fixture for the writing screens. Each open function sets the ids its screen needs before pushing
// it, since the requests and the look-up of kept texts are built from them. Tests then fill, save,
// and read the recorded requests and the alerts.
class RecordWritingTest : public WritingTest {
 protected:
  std::shared_ptr<AddMedicalRecordViewController> openRecord() {
    auto screen = AllocDeallocViewController::create<AddMedicalRecordViewController>();
    screen->setPatientId("501");
    screen->setSickInfo("高血压病史5年，规律服药。");
    push(screen);
    return screen;
  }
  std::shared_ptr<AddMedicalRecordDetailViewController> openNewEntry() {
    auto screen = AllocDeallocViewController::create<AddMedicalRecordDetailViewController>();
    screen->setMedicalRecordId("9001");
    push(screen);
    return screen;
  }
  std::shared_ptr<MedicalDeatailSecondInfoViewController> openEntry() {
    auto screen = AllocDeallocViewController::create<MedicalDeatailSecondInfoViewController>();
    screen->setTreatmentid("9001");
    screen->setTdid("9102");
    push(screen);
    return screen;
  }
  std::shared_ptr<UpdateDiagnosisViewController> openDiagnosis() {
    auto screen = AllocDeallocViewController::create<UpdateDiagnosisViewController>();
    screen->setMedicalRecordId("9001");
    push(screen);
    return screen;
  }
  // Texts go in by the fields' order on the screen: on the new record the diagnosis is 0 and the
  // course text 1, while the entry and the diagnosis screens have a single field. Each call
  // replaces what stood there.
  void fill(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i)
      ASSERT_TRUE(harness.fillField(int(i), texts[i])) << harness.lastError();
  }
  // Returns after the answer has been dealt with. Tests that must stop while a save is on its way
  // tap the button themselves.
  void save() {
    ASSERT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
    settle();
  }
  // Touches the save button twice before any answer can come.
  void saveTwice() {
    auto button = std::dynamic_pointer_cast<ui::Button>(harness.findPicture("save_btn"));
    ASSERT_TRUE(button);
    // No run loop turns between the two touches, so the second is held off only by what the first
    // one set at once, not by anything its answer does.
    button->sendActionsForControlEvents(ui::Control::TouchDown);
    button->sendActionsForControlEvents(ui::Control::TouchDown);
    settle();
  }
  // Puts the entry under the detail member of an accepted reply, which is where the entry page
  // looks for its text and pictures.
  static Value entryReply(Value detail) { return accepted({{"detail", std::move(detail)}}); }
};

// MARK: - New record

TEST_F(RecordWritingTest, TheNewRecordShowsItsFieldsAndTheBasicConditionReadOnly) {
  auto screen = openRecord();
  EXPECT_EQ(screen->title(), "添加诊疗记录");
  const auto fields = allIn<PlaceholderTextView>(screen->view());
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]->placeholder(), "填写诊断结果");
  EXPECT_EQ(fields[1]->placeholder(), "请输入治疗情况、检查结果、症状及体征等");
  auto condition = std::dynamic_pointer_cast<ui::TextView>(harness.find("高血压病史5年，规律服药。"));
  ASSERT_TRUE(condition);
  // The condition is shown in a text view, so being read-only has to be checked: it could
  // otherwise be typed into without ever being sent.
  EXPECT_FALSE(condition->isEditable());
  EXPECT_TRUE(harness.findPicture("upLoad.png"));
  EXPECT_TRUE(harness.findPicture("save_btn"));
  // Indexes start at 0, so 2 would be a third input. The condition's view must not count as one.
  EXPECT_FALSE(harness.fillField(2, "x")) << "two inputs only";
}

TEST_F(RecordWritingTest, TheNewRecordRefusesBlankFieldsDiagnosisFirst) {
  // Blanks and line breaks alone count as empty. With both fields empty only the diagnosis is
  // asked for, so one save never raises two alerts.
  const struct {
    const char* sickname;
    const char* content;
    const char* shown;
  } cases[] = {
      {"", "", "请填写患者的诊断结果"},
      {"  \n ", "复查", "请填写患者的诊断结果"},
      {"高血压", "", "请为患者填写病程记录"},
      {"高血压", "   ", "请为患者填写病程记录"},
  };
  // One screen serves all rows, so each refusal must also leave the form ready for the next save.
  auto screen = openRecord();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sickname) + "/" + c.content);
    fill({c.sickname, c.content});
    save();
    EXPECT_EQ(alerts(), std::vector<std::string>{std::string("提示 | ") + c.shown});
    dismissAlerts();
  }
  EXPECT_TRUE(sent("treatmentSave").empty());
}

TEST_F(RecordWritingTest, TheNewRecordSendsItsTextsAsTypedAndPopsOnSuccess) {
  reply("treatmentSave", done());
  auto screen = openRecord();
  // The blanks at both ends are there on purpose: trimming serves the check for emptiness and must
  // not reach what is sent.
  fill({" 高血压2级 ", "  复查心电图未见异常。\n"});
  save();
  const auto requests = sent("treatmentSave");
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  // The bind is the doctor's id followed by the patient's: 10086 and 501.
  EXPECT_EQ(request.param("bind"), "10086501");
  // The expected signature is worked out from the recorded request itself, so it covers the values
  // that really went out.
  EXPECT_EQ(request.param("sign"), signOf(request));
  EXPECT_EQ(request.param("timestamp"), "1741915800");
  EXPECT_EQ(request.param("did"), kPid);
  EXPECT_EQ(request.param("uid"), "501");
  EXPECT_EQ(request.param("sickname"), " 高血压2级 ");
  EXPECT_EQ(request.param("content"), "  复查心电图未见异常。\n");
  // These are bind, sign, timestamp, did, uid, sickname, content and imgs. A ninth field would
  // fail here even if nothing else noticed it.
  EXPECT_EQ(request.form.size(), 8u);
  // Looks for the name itself, because the comparison with an empty text below need not tell an
  // empty field from an absent one.
  EXPECT_TRUE(std::any_of(request.form.begin(), request.form.end(), [](auto& pair) { return pair.first == "imgs"; }));
  EXPECT_EQ(request.param("imgs"), "");
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 添加成功"});
  EXPECT_EQ(top(), root);
}

TEST_F(RecordWritingTest, ARefusedOrUnclearSaveKeepsEverything) {
  // The order of the rows matters. After the unclear answer the next save of this record is asked
  // about first, so that row must come last for both to send a request.
  const struct {
    const char* what;
    testing_support::FakeReply reply;
    const char* shown;
  } cases[] = {
      {"a refusal", testing_support::FakeReply::json(refused("记录已存在")), "记录已存在"},
      // No answer is no refusal: the record may stand on the service.
      {"no code", testing_support::FakeReply::json({{"msg", "成功"}}),
       "没有收到回复，病历可能已经保存，请稍后到患者的病历中查看"},
  };
  auto screen = openRecord();
  // A picture is attached so that keeping everything covers its address as well as the two texts.
  replyUpload(uploaded({"a.jpg"}));
  pickFromAlbum(screen->pictures(), 1);
  ASSERT_TRUE(uploadsDone(screen->pictures()));
  fill({"高血压", "复查"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(route("treatmentSave"), c.reply);
    save();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0], std::string("提示 | ") + c.shown);
    dismissAlerts();
    // The form stays open, for the doctor to correct the record or send it again.
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(harness.shows("高血压"));
    EXPECT_EQ(screen->pictures()->joinedAddresses(), "a.jpg");
    EXPECT_TRUE(saveButton()->isEnabled());
  }
  // One request for each row; this is the count that the cancelled save below must leave
  // unchanged.
  EXPECT_EQ(sent("treatmentSave").size(), 2u);
  // The same record again after no answer is asked about; "取消" sends nothing.
  server.on(route("treatmentSave"), testing_support::FakeReply::json(done(), 500));
  save();
  ASSERT_EQ(alerts().size(), 1u);
  // This question has no title, so the text starts with the bar.
  EXPECT_EQ(alerts()[0], " | 这份病历上次保存时没有收到回复，可能已经保存，确定要再次保存吗？");
  dismissAlerts();
  EXPECT_EQ(sent("treatmentSave").size(), 2u);
  EXPECT_TRUE(saveButton()->isEnabled());
}

// The record is the doctor's from the tap of its save: the process ended while it was on its
// way, the patient's new record form offers it again with words that it may have been saved.
TEST_F(RecordWritingTest, ARecordEndedOnItsWayIsOfferedAgainInItsForm) {
  // The gate holds the answer at the server, so the save can be cut off at a known point: sent,
  // but not answered.
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on(route("treatmentSave"), testing_support::FakeReply::json(done()).heldBy(gate));
  auto screen = openRecord();
  fill({"高血压2级", "复查心电图未见异常。"});
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
  // The request must have arrived before the session ends. Otherwise this would test a save that
  // never left the phone.
  ASSERT_TRUE(harness.runUntil([&] { return sent("treatmentSave").size() == 1; }));
  // Ending the session stands for the end of the process. It comes before the gate opens, so the
  // late answer cannot settle the save.
  net::HttpClient::shared().endSession();
  gate->open();
  navigation->popToRootViewControllerAnimated(false);
  // Drops the test's own hold on the old screen, so that the form opened next has to take its
  // texts from what was kept and not from a living object.
  screen.reset();
  settle();
  dismissAlerts();

  screen = openRecord();
  EXPECT_TRUE(harness.shows("高血压2级"));
  EXPECT_TRUE(harness.shows("复查心电图未见异常。"));
  // The texts come back with exactly one alert, a warning to look first, since the service may
  // already hold the record.
  EXPECT_EQ(alerts(), std::vector<std::string>{
                          "提示 | 这份病历上次保存时没有收到回复，可能已经保存，请先到患者的病历中查看，以免重复添加"});
  dismissAlerts();

  // A course entry of a record, the same.
  auto entryGate = std::make_shared<testing_support::ReplyGate>();
  server.on(route("treatDetailEdit"), testing_support::FakeReply::json(done()).heldBy(entryGate));
  auto entry = openNewEntry();
  // The entry has one field only, and its kept text is looked for under the record's id instead of
  // the patient's.
  fill({"血压控制良好。"});
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
  ASSERT_TRUE(harness.runUntil([&] { return sent("treatDetailEdit").size() == 1; }));
  net::HttpClient::shared().endSession();
  entryGate->open();
  navigation->popToRootViewControllerAnimated(false);
  entry.reset();
  settle();
  dismissAlerts();
  entry = openNewEntry();
  EXPECT_TRUE(harness.shows("血压控制良好。"));
  EXPECT_EQ(alerts().size(), 1u);
}

// The service's side of patient 501's records: his records, newest first, and the course
// entries of record 9001, first to last, which a save it takes joins; whether they can be read,
// and what a save gets.
struct RecordService {
  // Guards all the members below: the answers lock it while they read or add, and change() locks
  // it for the test.
  std::mutex mutex;
  std::vector<Value> records;
  std::vector<Value> entries;
  // Makes both lists answer with status 500, so that a look-up can neither find a save nor rule it
  // out.
  bool unreadable = false;
  // Separate from the answer on purpose: a save can be stored although its answer fails, which is
  // the case the look-up exists for.
  bool takes = false;
  testing_support::FakeReply answered = testing_support::FakeReply::json(done());
  // Ids for stored saves start well above the 9001 and 9101 of the prepared lists, so they never
  // coincide.
  int next = 9500;
};

// Adds a service with a memory to the writing fixture: saves can really join the lists that the
// screens later look them up in, so the test steers what is stored and what is answered
// independently.
class RecordLookupTest : public RecordWritingTest {
 protected:
  // Shared with the server's answers, each of which captures its own pointer, so the state lives
  // as long as an answer can still run.
  std::shared_ptr<RecordService> service = std::make_shared<RecordService>();

  // The two kinds of save: a new record, listed among the patient's records, and a course entry,
  // listed in its record.
  struct Kind {
    const char* name;
    // Names the request, and also tells the two kinds apart in open() and in the key of the kept
    // save.
    const char* m;
    std::vector<std::string> fields;
    // The text looked for on the screen when it opens again. It is the one written to content, the
    // field that both kinds of save have.
    const char* text;
  };
  inline static const Kind kKinds[] = {
      {"a record", "treatmentSave", {"高血压2级", "复查心电图未见异常。"}, "复查心电图未见异常。"},
      {"a course entry", "treatDetailEdit", {"血压控制良好。"}, "血压控制良好。"},
  };

  // Installs the four answers once for the whole test. They read the service at each request, so
  // later changes take effect without installing them again.
  RecordLookupTest() {
    using testing_support::FakeReply;
    using testing_support::RecordedRequest;
    server.answer(route("treatmentIndex"), [service = service](const RecordedRequest&) {
      std::lock_guard lock(service->mutex);
      if (service->unreadable) return FakeReply::text("", "text/html", 500);
      return FakeReply::json({{"code", 0}, {"msg", ""}, {"data", service->records}, {"iscreate", 0}, {"sickinfo", ""}});
    });
    server.answer(route("treatmentList"), [service = service](const RecordedRequest&) {
      std::lock_guard lock(service->mutex);
      if (service->unreadable) return FakeReply::text("", "text/html", 500);
      return FakeReply::json(accepted({{"did", kPid}, {"sickname", "高血压"}, {"sickinfo", ""}, {"list", service->entries}}));
    });
    server.answer(route("treatmentSave"), [service = service](const RecordedRequest& request) {
      std::lock_guard lock(service->mutex);
      // A new record goes to the front because the patient's list runs newest first. A course
      // entry is added at the end of its list.
      if (service->takes)
        service->records.insert(service->records.begin(), Value{{"id", std::to_string(service->next++)},
                                                                {"did", request.param("did")},
                                                                {"updatetime", "1741915800"},
                                                                {"content", request.param("content")},
                                                                {"realname", "王示例"}});
      // Returned whether or not the record was stored, so a stored record can still look lost to
      // the phone.
      return service->answered;
    });
    server.answer(route("treatDetailEdit"), [service = service](const RecordedRequest& request) {
      std::lock_guard lock(service->mutex);
      // The entry's time is written out while a record's is in seconds, but both name the same
      // minute: 1741915800 falls at 09:30 in UTC+8.
      if (service->takes)
        service->entries.push_back({{"id", std::to_string(service->next++)},
                                    {"content", request.param("content")},
                                    {"addtime", "2025-03-14 09:30"},
                                    {"imgs", Value::array()}});
      return service->answered;
    });
  }
  // Changes the service under its lock. The function passed in must not wait for a request,
  // because the answers need the same mutex, which cannot be locked twice.
  template <typename Change>
  void change(Change&& change) {
    std::lock_guard lock(service->mutex);
    change(*service);
  }
  // Unlike openNewEntry, this one also gives the entry its patient's id. The result is on top of
  // the navigation, where fill, save and leave expect it.
  std::shared_ptr<ui::ViewController> open(const Kind& kind) {
    if (std::string(kind.m) == "treatmentSave") return openRecord();
    auto screen = AllocDeallocViewController::create<AddMedicalRecordDetailViewController>();
    screen->setMedicalRecordId("9001");
    screen->setPatientId("501");
    push(screen);
    return screen;
  }
  // Saves the kind's texts, which the service takes or not, with no answer, over one record of
  // the patient's with one course entry.
  void saveWithNoAnswer(const Kind& kind, bool takes) {
    // Sets both lists anew, so a save stored by an earlier row cannot be found by this one.
    change([&](RecordService& s) {
      s.records = {{{"id", "9001"}, {"did", kPid}, {"updatetime", "1741915800"}, {"content", "头晕乏力一周。"}, {"realname", "王示例"}}};
      s.entries = {{{"id", "9101"}, {"content", "服药两周后复查。"}, {"addtime", "2025-03-01 10:20"}, {"imgs", Value::array()}}};
      s.unreadable = false;
      s.takes = takes;
      // An empty body with status 500 counts as no answer, not as a refusal, so the save stays
      // open to doubt.
      s.answered = testing_support::FakeReply::text("", "text/html", 500);
    });
    open(kind);
    fill(kind.fields);
    save();
    EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 没有收到回复，病历可能已经保存，请稍后到患者的病历中查看"});
    dismissAlerts();
  }
  // Leaves the screen on top, the doctor deleting what it shows first where `clear` (which drops
  // what was kept of it).
  void leave(bool clear) {
    if (clear) {
      for (const auto& field : allIn<PlaceholderTextView>(top()->view())) {
        // Goes through the field's own replacement, as typing does, so that the screen hears of
        // the change and drops what it kept.
        EXPECT_TRUE(field->replaceText(""));
      }
    }
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
};

// A save whose answer never came is looked up as its screen opens again, among the patient's
// records or in the record's course: one the service took after the time-out is not offered;
// one it did not take is offered as unsent, without words; only where the list cannot be read is
// it offered as may be saved.
TEST_F(RecordLookupTest, TheNextOpeningLooksTheSaveUp) {
  // In each row the save gets no answer. Only what the service stored, and whether its list can be
  // read at the next opening, decides the outcome.
  const struct {
    const char* name;
    bool takes;
    bool unreadable;
    // Whether the text stands in the form again. It does in the last two rows, and the alert alone
    // tells unsent from perhaps saved.
    bool offered;
    std::vector<std::string> told;
  } cases[] = {
      {"taken", true, false, false, {}},
      {"not taken", false, false, true, {}},
      {"the list cannot be read",
       false,
       true,
       true,
       {"提示 | 这份病历上次保存时没有收到回复，可能已经保存，请先到患者的病历中查看，以免重复添加"}},
  };
  for (const Kind& kind : kKinds)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
      saveWithNoAnswer(kind, c.takes);
      leave(false);
      // Changed between leaving and opening, so the save itself went as in the other rows and only
      // the look-up meets the unreadable list.
      change([&](RecordService& s) { s.unreadable = c.unreadable; });
      open(kind);
      EXPECT_EQ(harness.shows(kind.text), c.offered);
      EXPECT_EQ(alerts(), c.told);
      dismissAlerts();
      // Emptying the fields drops the kept text, which the next row would otherwise find in its
      // form.
      leave(true);
    }
}

// The same save again after no answer is looked up before he is asked: taken, it does not go
// twice and the screen closes as for one taken now; not taken, it goes at once; he is asked only
// where the list cannot be read.
TEST_F(RecordLookupTest, ASaveAgainIsLookedUpBeforeHeIsAsked) {
  const struct {
    const char* name;
    bool takes;
    bool unreadable;
    // Counts the first, unanswered save too: 1 means that the second tap sent nothing, 2 that it
    // sent the save again.
    std::size_t sent;
    std::vector<std::string> told;
  } cases[] = {
      {"taken", true, false, 1, {"提示 | 添加成功"}},
      {"not taken", false, false, 2, {"提示 | 添加成功"}},
      {"the list cannot be read", false, true, 1, {" | 这份病历上次保存时没有收到回复，可能已经保存，确定要再次保存吗？"}},
  };
  for (const Kind& kind : kKinds)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
      // Recorded requests pile up over the rows, so each row counts from where it began.
      const std::size_t before = sent(kind.m).size();
      saveWithNoAnswer(kind, c.takes);
      change([&](RecordService& s) {
        s.unreadable = c.unreadable;
        // The service answers properly from here on. In the "not taken" row the second save
        // therefore succeeds, while in the "taken" row the same alert appears without a second
        // request.
        s.answered = testing_support::FakeReply::json(done());
      });
      save();
      EXPECT_EQ(sent(kind.m).size() - before, c.sent);
      EXPECT_EQ(alerts(), c.told);
      dismissAlerts();
      // The screen closes where the look-up gave a clear result, found or sent again. With the
      // list unreadable it stays open behind the question.
      EXPECT_EQ(top() == root, !c.unreadable) << "closed as saved";
      leave(true);
    }
}

// A save the service refused while the phone could not note the refusal stays marked gone out;
// opened again, its screen finds it missing from the list and offers it as unsent.
TEST_F(RecordLookupTest, ARefusalThePhoneCouldNotNoteIsOfferedAsUnsent) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    auto gate = std::make_shared<testing_support::ReplyGate>();
    change([&](RecordService& s) { s.answered = testing_support::FakeReply::json(refused("记录已关闭")).heldBy(gate); });
    open(kind);
    fill(kind.fields);
    const std::size_t before = sent(kind.m).size();
    ASSERT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
    // The save is on its way by now, and its mark as gone out has been written. Making the files
    // fail earlier would spoil that mark and not the note of the refusal.
    ASSERT_TRUE(waitForRequests(kind.m, before + 1));
    {
      // While this object lives, opening a file fails for want of space. The block bounds it, so
      // the kept save can be read again further down.
      base::files::FailingFileCalls full({{ENOSPC, base::files::FileCall::Open, ""}});
      gate->open();
      // Waits inside the block, so that the refusal is handled while files still cannot be opened.
      ASSERT_TRUE(harness.runUntil([&] { return !harness.alerts().empty(); }));
    }
    EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 记录已关闭"});
    dismissAlerts();
    // The key names the kind of place and its id on two lines: the patient for a new record, the
    // treatment record for a course entry.
    const std::string place = std::string(kind.m) == "treatmentSave" ? "patients.record\n501" : "patients.course\n9001";
    const auto kept = testing_support::keptOnDisk(KeptSends::keyOf(place, kPid));
    ASSERT_TRUE(kept);
    // Read from the disk, not from the running app. Were the stage another one, the opening below
    // would pass without showing anything about the look-up.
    ASSERT_EQ(kept->stage, KeptSends::Stage::Out) << "the refusal could not be noted";
    // The fields are not emptied here, as that would drop the very save the next opening must
    // find.
    leave(false);

    open(kind);
    // The lists are readable and never received this save, so the look-up shows that it is missing
    // and the text returns without a warning.
    EXPECT_TRUE(harness.shows(kind.text));
    EXPECT_TRUE(alerts().empty());
    leave(true);
  }
}

TEST_F(RecordWritingTest, ASecondTouchDuringTheSaveSendsNothing) {
  // The delay keeps the first save open during the second touch.
  reply("treatmentSave", done(), 0.3);
  auto screen = openRecord();
  fill({"高血压", "复查"});
  saveTwice();
  EXPECT_EQ(sent("treatmentSave").size(), 1u);
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 添加成功"});
}

// MARK: - Course entries

TEST_F(RecordWritingTest, ACourseEntryNeedsATextOrAnUploadedPicture) {
  reply("treatDetailEdit", done());
  auto screen = openNewEntry();
  EXPECT_EQ(screen->title(), "病程记录");
  EXPECT_EQ(allIn<PlaceholderTextView>(screen->view()).front()->placeholder(), "请输入治疗情况、检查结果、症状及体征等");
  fill({"  "});
  save();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 请为患者填写病程记录"});
  dismissAlerts();
  // A picture whose upload failed counts for nothing.
  server.on(kUpload, testing_support::FakeReply::json({{"code", 0}}, 500));
  pickFromAlbum(screen->pictures(), 1);
  ASSERT_TRUE(uploadsDone(screen->pictures()));
  // Clears the network alert of the failed upload, so the alert checked next can only come from
  // the save.
  dismissAlerts();
  fill({""});
  save();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 请为患者填写病程记录"});
  dismissAlerts();
  EXPECT_TRUE(sent("treatDetailEdit").empty());
  // Being turned down for want of content must not leave the button switched off.
  EXPECT_TRUE(saveButton()->isEnabled());

  replyUpload(uploaded({"http://pic/100_100_x.jpg"}));
  pickFromAlbum(screen->pictures(), 1);
  ASSERT_TRUE(uploadsDone(screen->pictures()));
  // The text is still empty from the last fill, so the picture's address alone lets this save
  // through.
  save();
  const auto requests = sent("treatDetailEdit");
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  // Doctor 10086 followed by record 9001, where the new record's bind ends in the patient's id.
  EXPECT_EQ(request.param("bind"), "100869001");
  EXPECT_EQ(request.param("sign"), signOf(request));
  EXPECT_EQ(request.param("did"), kPid);
  EXPECT_EQ(request.param("treatmentid"), "9001");
  EXPECT_EQ(request.param("content"), "");
  EXPECT_EQ(request.param("imgs"), "http://pic/100_100_x.jpg");
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 添加成功"});
  EXPECT_EQ(top(), root);
}

TEST_F(RecordWritingTest, ACourseEntrySavesOnceAtATimeAndARefusalLetsItTryAgain) {
  // Delayed, so the second touch falls before the refusal. The one request then gives one alert,
  // not two.
  reply("treatDetailEdit", refused("记录已关闭"), 0.3);
  auto screen = openNewEntry();
  fill({"今日随访，患者无不适。"});
  saveTwice();
  ASSERT_EQ(sent("treatDetailEdit").size(), 1u);
  EXPECT_EQ(sent("treatDetailEdit")[0].param("content"), "今日随访，患者无不适。");
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 记录已关闭"});
  // The refusal has to switch the button on again, or the second save below could not go out.
  EXPECT_TRUE(saveButton()->isEnabled());
  EXPECT_EQ(top(), screen);
  dismissAlerts();
  reply("treatDetailEdit", done());
  save();
  // One request from the double touch and one from the later save.
  EXPECT_EQ(sent("treatDetailEdit").size(), 2u);
  EXPECT_EQ(top(), root);
}

TEST_F(RecordWritingTest, TheEntryPageAsksForTheEntryAndShowsItsPictures) {
  const std::vector<std::string> pictures = {server.url("100_100_a.jpg"), server.url("b.jpg")};
  reply("treatmentDetail", entryReply({{"content", "近一周的家庭血压记录。"}, {"imgs", pictures}}));
  auto screen = openEntry();
  EXPECT_EQ(screen->title(), "病程记录");
  const auto requests = sent("treatmentDetail");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // Record 9001 followed by entry 9102. The doctor's id takes no part in this bind, and did is
  // empty in the same request.
  EXPECT_EQ(requests[0].param("bind"), "90019102");
  EXPECT_EQ(requests[0].param("sign"), signOf(requests[0]));
  EXPECT_EQ(requests[0].param("tdid"), "9102");
  EXPECT_EQ(requests[0].param("treatmentid"), "9001");
  EXPECT_EQ(requests[0].param("did"), "");
  EXPECT_TRUE(harness.shows("近一周的家庭血压记录。"));
  EXPECT_EQ(grid(screen)->numberOfItemsInSection(0), 2);
  // This page has no add tile, so two pictures are two items and fill one row: 56 + 145 = 201.
  EXPECT_EQ(gridAreaHeight(screen), 201);

  // Loaded once: a return to the page asks nothing.
  showAgain(screen);
  EXPECT_EQ(sent("treatmentDetail").size(), 1u);
}

TEST_F(RecordWritingTest, TheEntryPagesGridGrowsByTheScreensColumns) {
  // Rows are the pictures divided by the columns, rounded up, with no tile added. On 568 points 11
  // pictures over five columns take three rows; on 480 points 40 take eight, and 8 × 56 + 145 =
  // 593 is cut to 416.
  const struct {
    double width, height;
    int pictures;
    double area;
  } cases[] = {
      {320, 568, 11, 3 * 56 + 145}, {320, 480, 5, 201},  {375, 667, 7, 257},
      {414, 736, 7, 201},           {375, 667, 0, 145},  {320, 480, 40, 416},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.pictures));
    // The size is set before the page opens, because the columns and the limit both follow from
    // it.
    ui::Screen::main().setSize({c.width, c.height});
    Value imgs = Value::array();
    for (int i = 0; i < c.pictures; ++i) imgs.push_back(server.url("100_100_" + std::to_string(i) + ".jpg"));
    reply("treatmentDetail", entryReply({{"content", "x"}, {"imgs", imgs}}));
    auto screen = openEntry();
    EXPECT_EQ(gridAreaHeight(screen), c.area);
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(RecordWritingTest, AnEntryWithoutAListOfPicturesShowsNone) {
  // Shapes that an accepted reply may take without a usable list. A single address given as text
  // is not treated as a list of one.
  const struct {
    const char* what;
    Value reply;
  } cases[] = {
      {"no detail", accepted({{"list", Value::array()}})},
      {"imgs a text", entryReply({{"content", "文字"}, {"imgs", "http://pic/a.jpg"}})},
      {"imgs missing", entryReply({{"content", "文字"}})},
      {"data a text", accepted("")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reply("treatmentDetail", c.reply);
    auto screen = openEntry();
    EXPECT_EQ(grid(screen)->numberOfItemsInSection(0), 0);
    // With no pictures there are no rows, and 145 is what remains of the area's height.
    EXPECT_EQ(gridAreaHeight(screen), 145);
    EXPECT_TRUE(alerts().empty());
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
  // In contrast to the rows above, a refusal is told to the doctor in the service's own words.
  reply("treatmentDetail", refused("记录不存在"));
  openEntry();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 记录不存在"});
}

TEST_F(RecordWritingTest, AThumbnailOpensTheFullSizePicturesWithoutDeletion) {
  reply("treatmentDetail", entryReply({{"content", ""},
                                       {"imgs", {server.url("100_100_a.jpg"), server.url("b.jpg"),
                                                 server.url("100_100_dir/100_100_c.jpg")}}}));
  auto screen = openEntry();
  // Item 1 is the middle picture, so a browser that always began at the first one would fail the
  // index check below.
  auto cell = std::dynamic_pointer_cast<PhotoSelectCollectionViewCell>(
      grid(screen)->cellForItemAtIndexPath(ui::IndexPath::forItem(1, 0)));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(harness.tap(cell->photoImage())) << harness.lastError();
  harness.advance(1);
  std::shared_ptr<PhotoBrowser> browser;
  // The browser is added as a child controller, not looked for as a presented one. It may sit
  // under the navigation or under the window's root, so both are searched.
  for (const auto& child : navigation->childViewControllers())
    if (auto found = std::dynamic_pointer_cast<PhotoBrowser>(child)) browser = found;
  if (!browser)
    for (const auto& child : harness.window()->rootViewController()->childViewControllers())
      if (auto found = std::dynamic_pointer_cast<PhotoBrowser>(child)) browser = found;
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->flag(), "NoRemove");
  EXPECT_EQ(browser->currentPhotoIndex(), 1u);
  // Holds the addresses as they came, thumbnail prefixes included. Only the photos carry the
  // full-size ones.
  EXPECT_EQ(browser->arrUrl(), (std::vector<std::string>{server.url("100_100_a.jpg"), server.url("b.jpg"),
                                                         server.url("100_100_dir/100_100_c.jpg")}));
  std::vector<std::string> urls;
  for (const auto& photo : browser->photos()) {
    urls.push_back(photo->url);
    // All three photos name the tapped cell's image view as their source, whichever picture they
    // show.
    EXPECT_EQ(photo->srcImageView(), cell->photoImage());
  }
  // The prefix is removed wherever it stands, so the folder 100_100_dir becomes dir as well as the
  // file name changing.
  EXPECT_EQ(urls, (std::vector<std::string>{server.url("a.jpg"), server.url("b.jpg"), server.url("dir/c.jpg")}));
}

TEST_F(RecordWritingTest, TheFullSizeAddressLosesEveryThumbnailPrefix) {
  // In 100_1100_100_00_a.jpg the removed part is in the middle: 100_1 and 00_a.jpg close up to
  // 100_100_a.jpg, and that new prefix is not removed again.
  const struct {
    const char* thumbnail;
    const char* full;
  } cases[] = {
      {"http://pic/100_100_a.jpg", "http://pic/a.jpg"},
      {"http://pic/a.jpg", "http://pic/a.jpg"},
      {"http://pic/100_100_100_100_a.jpg", "http://pic/a.jpg"},
      // One pass: a prefix that only the removal brings together stays.
      {"http://pic/100_1100_100_00_a.jpg", "http://pic/100_100_a.jpg"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MedicalDeatailSecondInfoViewController::fullSizeAddress(c.thumbnail), c.full);
}

// MARK: - Diagnosis

TEST_F(RecordWritingTest, TheDiagnosisIsSentUntrimmedAndASuccessLeavesSilently) {
  reply("treatmentEdit", done());
  auto screen = openDiagnosis();
  EXPECT_EQ(screen->title(), "诊断");
  EXPECT_EQ(allIn<PlaceholderTextView>(screen->view()).front()->placeholder(), "请填写诊断");
  fill({" \n\t "});
  save();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 请填写患者的诊断结果"});
  dismissAlerts();
  EXPECT_TRUE(sent("treatmentEdit").empty());

  // Blanks at both ends and 10000 letters between them: the text must arrive neither trimmed nor
  // cut short.
  const std::string longText = " " + std::string(10000, 'x') + "\n";
  fill({longText});
  save();
  const auto requests = sent("treatmentEdit");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  // Here the record's id comes first: 9001, then 10086. That is the reverse of the course entry's
  // bind.
  EXPECT_EQ(requests[0].param("bind"), "900110086");
  EXPECT_EQ(requests[0].param("sign"), signOf(requests[0]));
  EXPECT_EQ(requests[0].param("did"), kPid);
  EXPECT_EQ(requests[0].param("id"), "9001");
  EXPECT_EQ(requests[0].param("sickname"), longText);
  // Unlike the other two saves, this one says nothing on success; the screen just closes.
  EXPECT_TRUE(alerts().empty());
  EXPECT_EQ(top(), root);
}

TEST_F(RecordWritingTest, TheDiagnosisShowsEveryFailureAndOnlyRefusalsWithAMessage) {
  auto screen = openDiagnosis();
  fill({"高血压3级"});
  auto failing = testing_support::FakeReply::json(done(), 500);
  failing.delay = 0.3;
  server.on(route("treatmentEdit"), failing);
  save();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 网络连接异常"});
  // The next failure alerts again, over whatever stands.
  auto button = std::dynamic_pointer_cast<ui::Button>(harness.findPicture("save_btn"));
  // Sent straight to the button because the first alert is still standing over the screen.
  button->sendActionsForControlEvents(ui::Control::TouchDown);
  settle();
  // Two alerts stand at once. This differs from a failed picture upload, which adds none while
  // another is up.
  EXPECT_EQ(alerts(), (std::vector<std::string>{"提示 | 网络连接异常", "提示 | 网络连接异常"}));
  dismissAlerts();

  // A refusal without a message: there is nothing to show, so no alert comes, but the screen stays
  // open because the edit was not accepted.
  reply("treatmentEdit", {{"code", 2}});
  save();
  EXPECT_TRUE(alerts().empty());
  EXPECT_EQ(top(), screen);
  reply("treatmentEdit", refused("无权修改"));
  save();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 无权修改"});
  EXPECT_EQ(top(), screen);
  // The typed diagnosis outlasts two failures and two refusals, so it can be sent again as it
  // stands.
  EXPECT_TRUE(harness.shows("高血压3级"));
}

TEST_F(RecordWritingTest, ASecondTouchDuringTheDiagnosisSaveSendsNothing) {
  reply("treatmentEdit", done(), 0.3);
  openDiagnosis();
  fill({"高血压3级"});
  saveTwice();
  EXPECT_EQ(sent("treatmentEdit").size(), 1u);
  // The single save still closes the screen, and the ignored touch changes nothing in that.
  EXPECT_EQ(top(), root);
}

}  // namespace
}  // namespace patients_test
