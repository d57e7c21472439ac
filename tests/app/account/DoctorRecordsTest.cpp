/*
 * Checks the account records kept on disk: the doctor, profile and clinic records of a session,
 * and the log-in that is remembered after it. Data goes in as a reply's dictionary or as a changed
 * object, is saved, and is then read again through the static readers, so each comparison is
 * against what was stored and not against the object in memory. The tests also fix what surrounds
 * the files: passwords are kept apart from them in sealed form, unreadable files count as empty
 * records, and logging out removes the session but not the remembered log-in. A change of log-in
 * that is still waiting is stored and dropped separately.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "Account/AccountKeys.h"
#include "Account/ClinicInfo.h"
#include "Account/DoctorInfo.h"
#include "Account/LogoutInfo.h"
#include "Account/PersonalInfo.h"
#include "Account/UserInfoTool.h"
#include "base/Files.h"
#include "base/KeyValue.h"
#include "base/Paths.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"
#include "support/Sandbox.h"

using base::Value;
namespace fs = std::filesystem;

namespace {

// GoogleTest creates a new fixture, and with it a new Sandbox, for each test, so a test has to
// save whatever record it wants to read.
struct DoctorRecordsTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  static fs::path document(const std::string& name) { return base::paths::documents() / name; }

  // A log-in reply's data with every key of the doctor's record.
  static Value fullLogInData() {
    // Numbers are given for the numeric fields and text for the text fields, so a record read back
    // equals this value with no conversion in between. The null family lets a test see xiaoZhan()
    // return it as empty text.
    return {{"hosp_level", "三甲"},
            {"hospital", "协和医院"},
            {"isdoctor", 0},
            {"isjob", "1"},
            {"job", "主任医师"},
            {"photo", "http://pics.example/7.jpg"},
            {"realname", "王医生"},
            {"subject", "内科"},
            {"synopsis", "从医二十年"},
            {"approveid", "1"},
            {"cored", 12},
            {"count", 3},
            {"medal", 2},
            {"pid", "7"},
            {"phone", "13800000007"},
            {"unreplySubject", "5"},
            {"huanxin_username", "did_7"},
            {"huanxin_password", "im-pass-7"},
            {"h_num", "321"},
            {"stat", 4.5},
            {"points", "880"},
            {"subjectName", "心内科"},
            {"profession", ""},
            {"school", ""},
            {"username", "wang7"},
            {"xiaozhan", {{"dati", "1"}, {"yuyue", "0"}, {"phone", "1"}, {"iszj", "0"}, {"family", nullptr}}}};
  }
};

TEST_F(DoctorRecordsTest, DoctorRecordRoundTripsEveryField) {
  const Value data = fullLogInData();
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(data));

  DoctorInfo read = DoctorInfo::doctorInfo();
  // Compares the record as a whole, huanxin_password included, although that value is not in clear
  // text in the file and has to be put back on reading.
  EXPECT_EQ(base::kv::toValue(read), data);
  EXPECT_EQ(read.xiaoZhan().dati, "1");
  EXPECT_EQ(read.xiaoZhan().phone, "1");
  EXPECT_EQ(read.xiaoZhan().family, "");

  // Saving the object read back writes the same record.
  ASSERT_TRUE(read.saveUserInfo(read));
  EXPECT_EQ(base::kv::toValue(DoctorInfo::doctorInfo()), data);
}

TEST_F(DoctorRecordsTest, ReplyValuesAreConvertedToTheFieldTypes) {
  // Conversion goes both ways: the number 123 becomes the text "123" and the text "13" the number
  // 13. A fraction is cut off, not rounded, for a whole-number field, so 7.9 gives 7. A key
  // without a field is no error.
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(
      {{"pid", 123}, {"isdoctor", "13"}, {"stat", "4.25"}, {"cored", 7.9}, {"h_num", 45}, {"unknown", "ignored"}}));
  DoctorInfo read = DoctorInfo::doctorInfo();
  EXPECT_EQ(read.pid, "123");
  EXPECT_EQ(read.isdoctor, 13);
  EXPECT_DOUBLE_EQ(read.stat, 4.25);
  EXPECT_EQ(read.cored, 7);
  EXPECT_EQ(read.h_num, "45");
}

TEST_F(DoctorRecordsTest, SavingAReplyReplacesTheRecordWithoutMergingEarlierValues) {
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(fullLogInData()));
  // The second reply has two keys only; every field it leaves out must fall back to its default.
  // That includes huanxin_password, which would otherwise pass from one doctor to the next.
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "9"}, {"realname", "李医生"}}));

  DoctorInfo read = DoctorInfo::doctorInfo();
  EXPECT_EQ(read.pid, "9");
  EXPECT_EQ(read.realname, "李医生");
  EXPECT_EQ(read.hospital, "");
  EXPECT_EQ(read.huanxin_password, "");
  EXPECT_TRUE(read.xiaozhan.is_null());
}

TEST_F(DoctorRecordsTest, AFieldChangedAndNotSavedIsLost) {
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(fullLogInData()));
  // Each call of doctorInfo() gives a separate object read from storage, so a change stays in that
  // object until saveUserInfo() is called with it.
  DoctorInfo changed = DoctorInfo::doctorInfo();
  changed.realname = "改过的名字";
  EXPECT_EQ(DoctorInfo::doctorInfo().realname, "王医生");
}

TEST_F(DoctorRecordsTest, RepliesOfTheWrongShapeSaveAnEmptyRecord) {
  for (const Value& data : {Value::array({1, 2}), Value("text"), Value(), Value(42)}) {
    SCOPED_TRACE(data.dump());
    // A full record is put back before each value, so the empty record read afterwards must come
    // from the save under test and not from the pass before.
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(fullLogInData()));
    // An array, a text, null and a number all count as a reply without keys: the save succeeds and
    // replaces the full record.
    EXPECT_TRUE(DoctorInfo().saveDoctorInfoWithDict(data));
    EXPECT_EQ(base::kv::toValue(DoctorInfo::doctorInfo()), base::kv::toValue(DoctorInfo()));
  }
}

TEST_F(DoctorRecordsTest, OtherRecordsRoundTrip) {
  Value profile = Value::object();
  // Walks the class's own field table and gives each key a value that contains the key, so two
  // fields swapped on the way to disk or back would show up.
  std::apply([&](const auto&... field) { ((profile[std::string(field.key)] = "值-" + std::string(field.key)), ...); },
             PersonalInfo::fields());
  // Two fields sharing a key would fall together in the object and lower this count; a field added
  // to PersonalInfo raises it, and the number must then be changed here.
  ASSERT_EQ(profile.size(), 23u);
  ASSERT_TRUE(PersonalInfo().savePersonalInfoWithDict(profile));
  EXPECT_EQ(base::kv::toValue(PersonalInfo::personalInfo()), profile);

  // The clinic fields are whole numbers whatever the reply sends: the text "-1" reads as -1 and
  // true reads as 1.
  ASSERT_TRUE(ClinicInfo().saveClinicInfoWithDict(
      {{"dati", "-1"}, {"yuyue", 1}, {"phone", "0"}, {"family", "2"}, {"iszj", true}}));
  ClinicInfo clinic = ClinicInfo::clinicInfo();
  EXPECT_EQ(clinic.dati, -1);
  EXPECT_EQ(clinic.yuyue, 1);
  EXPECT_EQ(clinic.phone, 0);
  EXPECT_EQ(clinic.family, 2);
  EXPECT_EQ(clinic.iszj, 1);

  LogoutInfo logout;
  // The zero byte in the middle and the 0xFF bytes are not valid text, so the picture survives
  // only if it is stored as bytes with its length.
  logout.iconData = {0xFF, 0xD8, 0x00, 0x10, 0xFF, 0xD9};
  logout.phone = "13800000007";
  logout.password = "typed-Pass1";
  ASSERT_TRUE(logout.saveLogoutInfo(logout));
  LogoutInfo read = LogoutInfo::logoutInfo();
  EXPECT_EQ(read.iconData, logout.iconData);
  EXPECT_EQ(read.phone, "13800000007");
  EXPECT_EQ(read.password, "typed-Pass1");
}

TEST_F(DoctorRecordsTest, LogInStoresTheRememberedRecordAsTheLogInScreensDo) {
  LogoutInfo earlier;
  earlier.iconData = {1, 2, 3};
  earlier.phone = "old";
  earlier.password = "old-pass";
  ASSERT_TRUE(earlier.saveLogoutInfo(earlier));

  // Read, save from the reply's data, then set the typed texts on the record read first.
  LogoutInfo record = LogoutInfo::logoutInfo();
  // This writes a record made from the reply alone: its phone, no picture and no password. The
  // object `record` keeps the picture it read earlier, and that is how the second save can bring
  // it back. Reading `record` after this call would lose the picture.
  ASSERT_TRUE(record.saveLogoutInfoWithDict(fullLogInData()));
  EXPECT_EQ(LogoutInfo::logoutInfo().phone, "13800000007");
  EXPECT_TRUE(LogoutInfo::logoutInfo().iconData.empty());
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "");
  record.phone = "13900000009";
  record.password = "new-Pass2";
  ASSERT_TRUE(record.saveLogoutInfo(record));

  LogoutInfo read = LogoutInfo::logoutInfo();
  EXPECT_EQ(read.iconData, (base::Bytes{1, 2, 3}));
  EXPECT_EQ(read.phone, "13900000009");
  EXPECT_EQ(read.password, "new-Pass2");
}

TEST_F(DoctorRecordsTest, MissingOrUnreadableFilesReadAsEmptyRecords) {
  struct Case {
    const char* file;
    // True when the reader gives the same as a default-constructed record.
    std::function<bool()> readsEmpty;
  } cases[] = {
      {"userInfo.arch",
       [] { return base::kv::toValue(DoctorInfo::doctorInfo()) == base::kv::toValue(DoctorInfo()); }},
      {"personalInfo.arch",
       [] { return base::kv::toValue(PersonalInfo::personalInfo()) == base::kv::toValue(PersonalInfo()); }},
      {"clinicInfo.arch",
       [] { return base::kv::toValue(ClinicInfo::clinicInfo()) == base::kv::toValue(ClinicInfo()); }},
      {"logout.arch",
       [] {
         LogoutInfo read = LogoutInfo::logoutInfo();
         return read.iconData.empty() && read.phone.empty() && read.password.empty();
       }},
  };
  // A record of another class in the file is as unreadable as garbage.
  PersonalInfo other;
  other.realname = "someone";
  auto otherArchive = base::KeyedArchiver::archivedDataWithRootObject(other);
  // Must hold before the pointer-like result is dereferenced on the next line; ASSERT_TRUE leaves
  // the test if archiving failed.
  ASSERT_TRUE(otherArchive);
  const std::string foreign(otherArchive->begin(), otherArchive->end());

  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Nothing has been written for this file yet, so this first check covers the missing file; the
    // loop then covers garbage, a file of zero length and the foreign archive.
    EXPECT_TRUE(c.readsEmpty());
    for (const std::string& content : {std::string("garbage, not an archive"), std::string(), foreign}) {
      // For this one file the archive is of the right class and would be read correctly, with
      // realname "someone", so it is no case of an unreadable record.
      if (std::string(c.file) == "personalInfo.arch" && content == foreign) continue;
      ASSERT_TRUE(base::files::writeAtomically(document(c.file), content));
      EXPECT_TRUE(c.readsEmpty());
    }
  }
}

TEST_F(DoctorRecordsTest, DeleteFilePathDeletesOnlyTheThreeSessionRecords) {
  struct Case {
    const char* what;
    // Handed to deleteFilePath() as it stands. The path has to match one of the three record paths
    // as text: a bare name, or the same file reached through "/./", is refused.
    std::string path;
    const char* fileToCreate;  // in the documents folder, before the call
    bool deleted;
  } cases[] = {
      {"doctor record", document("userInfo.arch").string(), "userInfo.arch", true},
      {"profile record", document("personalInfo.arch").string(), "personalInfo.arch", true},
      {"clinic record", document("clinicInfo.arch").string(), "clinicInfo.arch", true},
      {"remembered log-in", document("logout.arch").string(), "logout.arch", false},
      {"another file", document("consult_1.arch").string(), "consult_1.arch", false},
      {"bare file name", "userInfo.arch", "userInfo.arch", false},
      {"same file, other spelling", (base::paths::documents() / "." / "userInfo.arch").string(), "userInfo.arch",
       false},
      {"missing record", document("clinicInfo.arch").string(), nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fileToCreate) {
      ASSERT_TRUE(base::files::writeAtomically(document(c.fileToCreate), "x"));
    }
    // The result tells whether a file was really deleted, so an accepted path with no file behind
    // it gives false.
    EXPECT_EQ(UserInfoTool::deleteFilePath(c.path), c.deleted);
    if (c.fileToCreate) {
      EXPECT_EQ(base::files::exists(document(c.fileToCreate)), !c.deleted);
      // Clears files that were rightly left in place, so that no row sees another's; the last row
      // needs clinicInfo.arch to be absent. Removing a file that is already gone is no error here.
      std::filesystem::remove(document(c.fileToCreate));
    }
  }
}

TEST_F(DoctorRecordsTest, LogOutRemovesTheSessionAndKeepsTheRememberedLogIn) {
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(fullLogInData()));
  ASSERT_TRUE(PersonalInfo().savePersonalInfoWithDict({{"realname", "王医生"}}));
  ASSERT_TRUE(ClinicInfo().saveClinicInfoWithDict({{"dati", 1}}));
  LogoutInfo logout;
  logout.phone = "13800000007";
  logout.password = "kept-Pass3";
  ASSERT_TRUE(logout.saveLogoutInfo(logout));
  auto& defaults = base::UserDefaults::standard();
  // The phone default and the stored "pwd" belong to the session as well: after the three removals
  // below both must be gone, together with the record files.
  defaults.setObject("13800000007", "phone");
  ASSERT_TRUE(base::SecureStore::shared().set("pwd", "kept-Pass3"));

  DoctorInfo::removeDoctorInfo();
  EXPECT_TRUE(PersonalInfo::removePersonInfo());
  ClinicInfo::removeClinicInfo();

  EXPECT_FALSE(base::files::exists(document("userInfo.arch")));
  EXPECT_FALSE(base::files::exists(document("personalInfo.arch")));
  EXPECT_FALSE(base::files::exists(document("clinicInfo.arch")));
  EXPECT_TRUE(defaults.objectForKey("phone").is_null());
  EXPECT_FALSE(base::SecureStore::shared().get("pwd").has_value());
  EXPECT_EQ(DoctorInfo::doctorInfo().pid, "");

  // The remembered log-in has its own copy of the password, so clearing "pwd" does not touch it.
  LogoutInfo remembered = LogoutInfo::logoutInfo();
  EXPECT_EQ(remembered.phone, "13800000007");
  EXPECT_EQ(remembered.password, "kept-Pass3");

  // The profile was removed above, so a second removal finds no file and reports false.
  EXPECT_FALSE(PersonalInfo::removePersonInfo());
  // The next doctor's record does not inherit the IM password of the last one.
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "8"}}));
  EXPECT_EQ(DoctorInfo::doctorInfo().huanxin_password, "");
}

TEST_F(DoctorRecordsTest, NoPasswordIsWrittenInClearTextToAnySandboxFile) {
  const std::string imPassword = "Im-Secret-4821";
  const std::string typedPassword = "Pw-Secret-9913";
  Value data = fullLogInData();
  data["huanxin_password"] = imPassword;
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(data));
  LogoutInfo logout;
  logout.phone = "13800000007";
  logout.password = typedPassword;
  ASSERT_TRUE(logout.saveLogoutInfo(logout));
  // Writes the user defaults out before the scan, so that a password put there would be found on
  // disk as well.
  ASSERT_TRUE(base::UserDefaults::standard().synchronize());

  // Both passwords must read back; otherwise the scan below would also pass if they had simply
  // never been stored.
  EXPECT_EQ(DoctorInfo::doctorInfo().huanxin_password, imPassword);
  EXPECT_EQ(LogoutInfo::logoutInfo().password, typedPassword);

  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(sandbox.home())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    auto content = base::files::read(entry.path());
    ASSERT_TRUE(content) << entry.path();
    EXPECT_EQ(content->find(imPassword), std::string::npos) << entry.path();
    EXPECT_EQ(content->find(typedPassword), std::string::npos) << entry.path();
  }
  // Keeps the scan from passing on an empty folder, where the loop would compare nothing.
  EXPECT_GE(files, 3);

  // A record saved without a password forgets the earlier one.
  logout.password.clear();
  ASSERT_TRUE(logout.saveLogoutInfo(logout));
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "");
}

// The change that waits keeps its phone and its password together, each as it was, whatever they
// hold, sealed as a secret; another process reads it as it was kept, and it goes when dropped.
TEST_F(DoctorRecordsTest, TheChangeThatWaitsKeepsItsPairWholeAndSealed) {
  struct Pair {
    std::string phone, password;
  };
  // The rows hold what could blur the border between the two parts: colons and digits on either
  // side, an empty phone, an empty password, and characters that take several bytes each.
  const std::vector<Pair> pairs = {{"13800000007", "Pw-Secret-9913"},
                                   {"wang7", "1:2:3"},
                                   {"12:34", "56:78"},
                                   {"13800000007", ""},
                                   {"", "Pw-Only-5521"},
                                   {"１３８ 00", "密码 ：9"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.phone + " / " + pair.password);
    WaitingChange next;
    next.phone = pair.phone;
    next.password = pair.password;
    // Both are built from the row's own texts, so they carry the same colons and differ from row
    // to row; a value left over from the row before would not match.
    next.pid = pair.phone + "#1";
    next.askedBy = pair.password + ":";
    ASSERT_TRUE(LogoutInfo::keepPendingChange(next));
    const auto read = LogoutInfo::pendingChange();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->phone, pair.phone);
    EXPECT_EQ(read->password, pair.password);
    EXPECT_EQ(read->pid, next.pid);
    EXPECT_EQ(read->askedBy, next.askedBy);
    for (const auto& entry : fs::recursive_directory_iterator(sandbox.home()))
      if (entry.is_regular_file() && !pair.password.empty()) {
        // An empty password is skipped by the condition above, because find() reports empty text
        // at position 0 of any content.
        EXPECT_EQ(base::files::read(entry.path())->find(pair.password), std::string::npos) << entry.path();
      }
  }
  // A new store object is asked, not shared(), so the answer does not rest on the members of the
  // object that kept the value.
  base::SecureStore another;
  EXPECT_TRUE(another.get(std::string(AccountKeys::kPendingLogin)).has_value()) << "kept for the next process";
  // An earlier version's pair names no doctor: its account is the one its phone names.
  ASSERT_TRUE(base::SecureStore::shared().set(std::string(AccountKeys::kPendingLogin), "11:13800000007Pw:1"));
  const auto earlier = LogoutInfo::pendingChange();
  ASSERT_TRUE(earlier.has_value());
  EXPECT_EQ(earlier->phone, "13800000007");
  EXPECT_EQ(earlier->password, "Pw:1");
  // This shape has no place for a pid, so it reads as empty, while askedBy is filled from the
  // phone.
  EXPECT_EQ(earlier->pid, "");
  EXPECT_EQ(earlier->askedBy, "13800000007");
  ASSERT_TRUE(LogoutInfo::dropPendingChange());
  EXPECT_FALSE(LogoutInfo::pendingChange().has_value());
  // Unlike removePersonInfo(), which gives false when there is no file, dropping succeeds when
  // nothing is waiting, so it can be called without asking first.
  EXPECT_TRUE(LogoutInfo::dropPendingChange()) << "none to drop";
}

}  // namespace
