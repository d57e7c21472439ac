/*
 * Holds a set of independent in-memory values that one screen writes and another reads later
 * through the same shared object. A setter just stores its value: it notifies nobody and touches
 * no other field, so a reader has to look at the flag itself, at a moment of its own choosing, and
 * set it back afterwards. Nothing is counted or queued, and a new process starts with the defaults
 * below.
 */
#pragma once
// The circle's screens tell each other what happened through these flags instead of
// callbacks: a post went out and to which feed, a comment was deleted in a post's page, the
// profile editor opened, the notices open from the circle. The screen that acts on a flag
// resets it. One object for the process, made on first use; main thread only.

#include <memory>

class BoolEstance {
 public:
  // The one object.
  static std::shared_ptr<BoolEstance> sharedInstance();
  // Making another one gives the same object.
  static std::shared_ptr<BoolEstance> alloc() { return sharedInstance(); }

  // A flag remembers that something happened, not how often: two setIsRefsh(true) calls before the
  // reader looks leave a single true. A reader that doesn't set it back to false will find it true
  // again on its next look.
  bool isRefsh() const { return isRefsh_; }
  void setIsRefsh(bool value) { isRefsh_ = value; }
  bool isNiRefsh() const { return isNiRefsh_; }
  void setIsNiRefsh(bool value) { isNiRefsh_ = value; }
  bool isRelaNamePublic() const { return isRelaNamePublic_; }
  void setIsRelaNamePublic(bool value) { isRelaNamePublic_ = value; }
  bool isSend() const { return isSend_; }
  void setIsSend(bool value) { isSend_ = value; }
  bool isNISend() const { return isNISend_; }
  void setIsNISend(bool value) { isNISend_ = value; }
  bool isDelete() const { return isDelete_; }
  void setIsDelete(bool value) { isDelete_ = value; }
  bool isNiDelete() const { return isNiDelete_; }
  void setIsNiDelete(bool value) { isNiDelete_ = value; }
  bool EidetUser_information() const { return EidetUser_information_; }
  void setEidetUser_information(bool value) { EidetUser_information_ = value; }
  // isPUb_ and isPublish_ are separate fields, as are isSend_ and isNISend_; setting one leaves
  // the other as it was, so check the exact spelling when pairing a writer with a reader.
  bool isPUb() const { return isPUb_; }
  void setIsPUb(bool value) { isPUb_ = value; }
  bool isNotDideSelect() const { return isNotDideSelect_; }
  void setIsNotDideSelect(bool value) { isNotDideSelect_ = value; }
  bool isSNot() const { return isSNot_; }
  void setIsSNot(bool value) { isSNot_ = value; }
  bool isNNot() const { return isNNot_; }
  void setIsNNot(bool value) { isNNot_ = value; }
  bool isCommit() const { return isCommit_; }
  void setIsCommit(bool value) { isCommit_ = value; }
  bool isScanAll() const { return isScanAll_; }
  void setIsScanAll(bool value) { isScanAll_ = value; }
  bool isSelect() const { return isSelect_; }
  void setIsSelect(bool value) { isSelect_ = value; }
  bool isAddFriend() const { return isAddFriend_; }
  void setIsAddFriend(bool value) { isAddFriend_ = value; }
  bool isScroll() const { return isScroll_; }
  void setIsScroll(bool value) { isScroll_ = value; }
  bool isNO() const { return isNO_; }
  void setIsNO(bool value) { isNO_ = value; }
  // The one value here that is a number. It starts at 0, so a reader can't tell an index that was
  // never set from one set to 0.
  long index() const { return index_; }
  void setIndex(long value) { index_ = value; }
  bool isNi() const { return isNi_; }
  void setIsNi(bool value) { isNi_ = value; }
  bool isCash() const { return isCash_; }
  void setIsCash(bool value) { isCash_ = value; }
  bool isOnlyOne() const { return isOnlyOne_; }
  void setIsOnlyOne(bool value) { isOnlyOne_ = value; }
  bool isDetailScanAll() const { return isDetailScanAll_; }
  void setIsDetailScanAll(bool value) { isDetailScanAll_ = value; }
  bool isDetailSelect() const { return isDetailSelect_; }
  void setIsDetailSelect(bool value) { isDetailSelect_ = value; }
  bool isNoRelaname() const { return isNoRelaname_; }
  void setIsNoRelaname(bool value) { isNoRelaname_ = value; }
  bool isPublish() const { return isPublish_; }
  void setIsPublish(bool value) { isPublish_ = value; }

  // A copy would carry its own flags, and what one screen set there would never reach a screen
  // reading the shared object.
  BoolEstance(const BoolEstance&) = delete;
  BoolEstance& operator=(const BoolEstance&) = delete;

 private:
  // Private, so other code can't build a second instance; sharedInstance(), being a member, can
  // still call it.
  BoolEstance() = default;

  // The defaults mean "nothing has happened yet". A new flag needs its own initializer here, since
  // the defaulted constructor sets nothing by itself.
  bool isRefsh_ = false;
  bool isNiRefsh_ = false;
  bool isRelaNamePublic_ = false;
  bool isSend_ = false;
  bool isNISend_ = false;
  bool isDelete_ = false;
  bool isNiDelete_ = false;
  bool EidetUser_information_ = false;
  bool isPUb_ = false;
  bool isNotDideSelect_ = false;
  bool isSNot_ = false;
  bool isNNot_ = false;
  bool isCommit_ = false;
  bool isScanAll_ = false;
  bool isSelect_ = false;
  bool isAddFriend_ = false;
  bool isScroll_ = false;
  bool isNO_ = false;
  long index_ = 0;
  bool isNi_ = false;
  bool isCash_ = false;
  bool isOnlyOne_ = false;
  bool isDetailScanAll_ = false;
  bool isDetailSelect_ = false;
  bool isNoRelaname_ = false;
  bool isPublish_ = false;
};
