/*
 * Saves pictures while one doctor is signed in, switches the sign-in and reads them back, to show
 * that a store's file belongs to the pid it was saved under. The stores' static readers and
 * removers take no pid, so the doctor signed in last decides which files they touch, and each test
 * signs in before it uses a store. storeEverything and expectEverything are a pair: both build
 * their data from the same picture(pid, index) calls, so a change in one needs the same change in
 * the other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Account/ClinicInfo.h"
#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Account/PhotoDoc.h"
#include "Account/PhotoPersonal.h"
#include "Account/PhotoStu.h"
#include "Account/PhotoZBar.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/Sandbox.h"

namespace fs = std::filesystem;

namespace {

struct PhotoStoreTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  // ASSERT_TRUE leaves only this helper when it fails, so the test records the failure and runs
  // on.
  static void signIn(const std::string& pid) { ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", pid}})); }

  // Removes the three account records and no picture file, which is why a doctor's pictures can be
  // expected again at the next sign-in.
  static void signOut() {
    DoctorInfo::removeDoctorInfo();
    PersonalInfo::removePersonInfo();
    ClinicInfo::removeClinicInfo();
  }

  // Distinct picture bytes per doctor and index, NUL and 0xFF included.
  static base::Bytes picture(const std::string& pid, std::uint8_t index) {
    // The NUL is added as a char because a literal would end at it, and index goes in as a raw
    // byte, not as a digit. For pid "101" and index 1 the result is the eight bytes FF D8 00 01 31
    // 30 31 D9.
    std::string text = std::string("\xFF\xD8", 2) + '\0' + static_cast<char>(index) + pid + "\xD9";
    return base::Bytes(text.begin(), text.end());
  }

  // Each index from 1 to 9 is used once, so a picture that comes back in the wrong group or store
  // cannot compare equal.
  static void storeEverything(const std::string& pid) {
    PhotoDoc doc;
    doc.arrImageOne = {picture(pid, 1), picture(pid, 2)};
    doc.arrUrlOne = {"http://pics/" + pid + "/1.jpg", "http://pics/" + pid + "/2.jpg"};
    doc.arrImageTwo = {picture(pid, 3)};
    doc.arrUrlTwo = {"http://pics/" + pid + "/3.jpg"};
    ASSERT_TRUE(doc.savePhotoDoc(doc));
    PhotoStu stu;
    stu.arrImageStu = {picture(pid, 4)};
    stu.arrUrlStu = {"http://pics/" + pid + "/4.jpg"};
    ASSERT_TRUE(stu.savePhotoStu(stu));
    PhotoPersonal personal;
    personal.arrImageOwn = {picture(pid, 5), picture(pid, 6), picture(pid, 7)};
    personal.arrUrlOwn = {"a" + pid, "b" + pid, "c" + pid};
    ASSERT_TRUE(personal.savePhotoPersonal(personal));
    PhotoZBar zbar;
    zbar.iconData = picture(pid, 8);
    zbar.zbarData = picture(pid, 9);
    ASSERT_TRUE(zbar.savePhotoZbar(zbar));
  }

  // Compares whole vectors, so a lost, added or reordered entry fails as well as a changed byte.
  static void expectEverything(const std::string& pid) {
    PhotoDoc doc = PhotoDoc::photoDoc();
    EXPECT_EQ(doc.arrImageOne, (std::vector<base::Bytes>{picture(pid, 1), picture(pid, 2)}));
    EXPECT_EQ(doc.arrUrlOne, (std::vector<std::string>{"http://pics/" + pid + "/1.jpg", "http://pics/" + pid + "/2.jpg"}));
    EXPECT_EQ(doc.arrImageTwo, (std::vector<base::Bytes>{picture(pid, 3)}));
    EXPECT_EQ(doc.arrUrlTwo, (std::vector<std::string>{"http://pics/" + pid + "/3.jpg"}));
    PhotoStu stu = PhotoStu::photoStu();
    EXPECT_EQ(stu.arrImageStu, (std::vector<base::Bytes>{picture(pid, 4)}));
    EXPECT_EQ(stu.arrUrlStu, (std::vector<std::string>{"http://pics/" + pid + "/4.jpg"}));
    // storeEverything leaves the icon and its URL unset, so they have to come back empty.
    EXPECT_TRUE(stu.stuIcon.empty());
    EXPECT_EQ(stu.stuIconUrl, "");
    PhotoPersonal personal = PhotoPersonal::photoPersonal();
    EXPECT_EQ(personal.arrImageOwn, (std::vector<base::Bytes>{picture(pid, 5), picture(pid, 6), picture(pid, 7)}));
    EXPECT_EQ(personal.arrUrlOwn, (std::vector<std::string>{"a" + pid, "b" + pid, "c" + pid}));
    PhotoZBar zbar = PhotoZBar::photoZbar();
    EXPECT_EQ(zbar.iconData, picture(pid, 8));
    EXPECT_EQ(zbar.zbarData, picture(pid, 9));
  }

  // With no file for the signed-in doctor the readers still return an object, one with empty
  // fields.
  static void expectNothing() {
    PhotoDoc doc = PhotoDoc::photoDoc();
    EXPECT_TRUE(doc.arrImageOne.empty() && doc.arrImageTwo.empty() && doc.arrUrlOne.empty() && doc.arrUrlTwo.empty());
    PhotoStu stu = PhotoStu::photoStu();
    EXPECT_TRUE(stu.arrImageStu.empty() && stu.arrUrlStu.empty());
    PhotoPersonal personal = PhotoPersonal::photoPersonal();
    EXPECT_TRUE(personal.arrImageOwn.empty() && personal.arrUrlOwn.empty());
    PhotoZBar zbar = PhotoZBar::photoZbar();
    EXPECT_TRUE(zbar.iconData.empty() && zbar.zbarData.empty());
  }
};

TEST_F(PhotoStoreTest, EachDoctorSeesOnlyHisOwnPicturesAcrossLogOut) {
  signIn("101");
  storeEverything("101");
  for (const char* suffix : {"photoDoc.arch", "photoStu.arch", "photoPersonal.arch", "photoZbar.arch"})
    EXPECT_TRUE(base::files::exists(base::paths::documents() / (std::string("101") + suffix))) << suffix;

  signOut();
  signIn("202");
  // Doctor 202 has stored nothing yet, so anything read here would be a picture of 101.
  expectNothing();
  storeEverything("202");
  expectEverything("202");

  signOut();
  signIn("101");
  expectEverything("101");
}

TEST_F(PhotoStoreTest, RemovingDeletesOnlyTheCurrentDoctorsFile) {
  signIn("101");
  storeEverything("101");
  // No sign-out in between: saving a new pid is enough to move the stores to the other doctor's
  // files.
  signIn("202");
  storeEverything("202");

  EXPECT_TRUE(PhotoDoc::removePhotoDoc());
  EXPECT_TRUE(PhotoStu::removePhotoStu());
  EXPECT_TRUE(PhotoPersonal::removePhotoPerson());
  // The result tells whether a file was deleted, so the second removal in a row gives false. Later
  // tests use this to ask whether a file exists.
  EXPECT_FALSE(PhotoDoc::removePhotoDoc());
  EXPECT_FALSE(PhotoStu::removePhotoStu());
  EXPECT_FALSE(PhotoPersonal::removePhotoPerson());
  PhotoDoc doc = PhotoDoc::photoDoc();
  EXPECT_TRUE(doc.arrImageOne.empty() && doc.arrUrlTwo.empty());
  // The test does not remove this store, so its file has to outlast the removal of the other
  // three.
  EXPECT_EQ(PhotoZBar::photoZbar().iconData, picture("202", 8));

  signIn("101");
  expectEverything("101");
}

TEST_F(PhotoStoreTest, AStoreWithOneGroupEmptyKeepsTheOther) {
  signIn("101");
  storeEverything("101");
  PhotoDoc doc = PhotoDoc::photoDoc();
  doc.arrImageOne.clear();
  doc.arrUrlOne.clear();
  ASSERT_TRUE(doc.savePhotoDoc(doc));

  PhotoDoc read = PhotoDoc::photoDoc();
  EXPECT_TRUE(read.arrImageOne.empty());
  EXPECT_TRUE(read.arrUrlOne.empty());
  EXPECT_EQ(read.arrImageTwo, (std::vector<base::Bytes>{picture("101", 3)}));
}

TEST_F(PhotoStoreTest, WhatTheBrowserLeftReplacesItsGroupAndAnEmptyStoreGoes) {
  signIn("101");
  storeEverything("101");
  // Group one held pictures 1 and 2 and now holds just 2, while group two is carried over from the
  // stored file.
  PhotoDoc::keepLicences({picture("101", 2)}, {"http://pics/101/2.jpg"});
  PhotoDoc doc = PhotoDoc::photoDoc();
  EXPECT_EQ(doc.arrImageOne, (std::vector<base::Bytes>{picture("101", 2)}));
  EXPECT_EQ(doc.arrUrlOne, (std::vector<std::string>{"http://pics/101/2.jpg"}));
  EXPECT_EQ(doc.arrUrlTwo, (std::vector<std::string>{"http://pics/101/3.jpg"})) << "the cards stay";

  PhotoDoc::keepIdentityCards({}, {});
  doc = PhotoDoc::photoDoc();
  EXPECT_TRUE(doc.arrUrlTwo.empty());
  EXPECT_EQ(doc.arrUrlOne, (std::vector<std::string>{"http://pics/101/2.jpg"})) << "the licences stay";
  // The other group was emptied above, so this call empties the last one and the file goes with
  // it.
  PhotoDoc::keepLicences({}, {});
  EXPECT_FALSE(PhotoDoc::removePhotoDoc()) << "both groups empty: the file is gone";

  PhotoStu::keepCards({picture("101", 6)}, {"http://pics/101/6.jpg"});
  EXPECT_EQ(PhotoStu::photoStu().arrUrlStu, (std::vector<std::string>{"http://pics/101/6.jpg"}));
  PhotoStu::keepCards({}, {});
  EXPECT_FALSE(PhotoStu::removePhotoStu()) << "no cards left: the file is gone";
}

TEST_F(PhotoStoreTest, AnUnreadableStoreReadsEmpty) {
  signIn("101");
  ASSERT_TRUE(base::files::writeAtomically(base::paths::documents() / "101photoDoc.arch", "garbage"));
  PhotoDoc doc = PhotoDoc::photoDoc();
  EXPECT_TRUE(doc.arrImageOne.empty() && doc.arrImageTwo.empty());
}

TEST_F(PhotoStoreTest, APidThatIsNoFileNameGetsNoStore) {
  // Joined to the documents folder, the first pid would climb out of it, the second would name a
  // subfolder, and the third, being absolute, would replace the folder altogether. Saving returns
  // false for each, and reading gives empty objects.
  for (const std::string& pid : {std::string("../../escape"), std::string("a/b"), std::string("/tmp/abs")}) {
    SCOPED_TRACE(pid);
    signIn(pid);
    PhotoDoc doc;
    doc.arrImageOne = {picture("x", 1)};
    EXPECT_FALSE(doc.savePhotoDoc(doc));
    PhotoZBar zbar;
    zbar.iconData = picture("x", 2);
    EXPECT_FALSE(zbar.savePhotoZbar(zbar));
    EXPECT_FALSE(PhotoDoc::removePhotoDoc());
    expectNothing();
  }
  EXPECT_FALSE(base::files::exists(sandbox.home().parent_path() / "escapephotoDoc.arch"));
  EXPECT_FALSE(base::files::exists(sandbox.home() / "escapephotoDoc.arch"));
  EXPECT_FALSE(base::files::exists("/tmp/absphotoDoc.arch"));
}

}  // namespace
