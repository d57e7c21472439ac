#pragma once
// The daily sign-in of the embedded demo server, with each doctor's points ledger kept in
// the demo's store (section "mine", by doctor: the points and the last day signed in):
// - "qdInfo": the doctor's `point` (the first demo doctor starts at 350, the second at 80,
//   anybody else at 0), the `score` a sign-in adds and the `score_new` shown once signed
//   in (both "5"), and `qd_flag`, true once the doctor has signed in on the demo's day;
// - "qdSave": adds the server's own 5 points, whatever `score` the application sent, and
//   marks the day; a second one on the same day is refused with `code` -1
//   "今天已经签到过了". A request without `uid` is refused.
// The demo's day is the local date of the application's clock. The points page reads the
// same ledger; see the points block below.
// The station page, the wallets and the invitation, each the asking doctor's own:
// - "getInfo": the first demo doctor's introduction, the four clinic services (免费咨询 128,
//   预约加号 36, 电话医生 not open, 家庭医生 12) and three reviews; another doctor's own
//   introduction, none of the services open and no review;
// - "bill": the first demo doctor's 40 entries from 2024-12 back to 2024-10, newest first, in
//   pages of `pagesize` (15 when missing), `more` while entries follow, yesterday's income
//   "128.00"; another doctor's none and "0.00"; each wallet's balance as the points ledger
//   keeps it (the first demo doctor's "1234.50" to begin with);
// - "mypoint" with `ismoney` "1": the expert's balance "66.00", "0.00" for anybody else;
// - the invitation ("app/other/index.interface.php", `a` "invitation", `m` "user"): `code`
//   10000 and the doctor's own invitation link; for the first demo doctor a reward of 120 from
//   14 colleagues (李明 first, then 陈静), for anybody else none.
// Every route here answers a doctor signed in (DemoSession) alone: a visitor gets the log-in's
// refusal.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoSession;
class DemoStore;

class DemoMine {
 public:
  static constexpr const char* kInfoRoute = "club/qdApp.interface.php?command=qdInfo";
  static constexpr const char* kSaveRoute = "club/qdApp.interface.php?command=qdSave";
  static constexpr const char* kSection = "mine";
  static constexpr int kSignInPoints = 5;
  static constexpr const char* kAlreadySignedText = "今天已经签到过了";

  // `today` gives the demo's day ("YYYY-MM-DD"); the ledger lives in `store`.
  DemoMine(std::shared_ptr<DemoStore> store, std::function<std::string()> today);

  static std::shared_ptr<DemoMine> install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                           const DemoSession& session);

  // The replies; they run on the server's threads.
  base::Value infoReply(const net::form::Pairs& parameters) const;
  base::Value saveReply(const net::form::Pairs& parameters);

  // Station page, wallets and invitation.
  static constexpr const char* kStationRoute = "club/doctorApp.interface.php?command=getInfo";
  static constexpr const char* kBillRoute = "club/doctorApp.interface.php?command=bill";
  static constexpr const char* kMoneyRoute = "club/pointApp.interface.php?command=mypoint";
  static constexpr const char* kInvitationRoute = "app/other/index.interface.php?a=invitation&m=user";
  static constexpr int kBillEntries = 40;
  static base::Value stationReply(const std::string& pid);
  base::Value billReply(const net::form::Pairs& parameters) const;
  static base::Value moneyReply(const std::string& pid);
  static base::Value invitationReply(const std::string& pid);

  // The doctor's points as the ledger holds them.
  int points(const std::string& pid) const;
  // Takes `count` points from the doctor's record in `ledger` (the store's section kSection,
  // changed for a write the caller makes, with its own change beside it) with the entry
  // `reason` ("-COUNT"); false, and nothing taken, when the doctor holds fewer.
  bool spendIn(base::Value& ledger, const std::string& pid, int count, const std::string& reason) const;

  // Points: the ledger's entries, the expiring points and the wallet, per doctor. The first
  // demo doctor has 45 entries (newest first; the fortieth "完善资料" "+50"), 21 expiring
  // entries worth "120" lapsing on "2026-12-31" and a balance of 1,234.50 yuan; anybody else
  // none, and an empty wallet.
  static constexpr const char* kDetailRoute = "club/pointApp.interface.php?command=detail";
  static constexpr const char* kAddPointRoute = "club/pointApp.interface.php?command=addpoint";
  static constexpr int kDemoEntries = 45;
  static constexpr int kDemoExpiringEntries = 21;
  static constexpr const char* kGoneScore = "120";
  static constexpr const char* kEndTime = "2026-12-31";
  // Whether the encrypted parameter "password" is the password of the account `pid`.
  using PasswordCheck = std::function<bool(const net::form::Pairs& parameters, const std::string& pid)>;
  // Answers "detail" and "addpoint" with `mine`'s ledger, checking passwords with `check`.
  static void installPoints(net::DemoServer& server, std::shared_ptr<DemoMine> mine, PasswordCheck check,
                            const DemoSession& session);
  void setPasswordCheck(PasswordCheck check) { passwordCheck_ = std::move(check); }
  // "detail": a page (`pagenum`, `pagesize` at most 20) of the entries, or of the expiring
  // entries with `isold` "1", with `points` (the balance with `ismoney` "1") and `total`.
  base::Value detailReply(const net::form::Pairs& parameters) const;
  // "addpoint": the password, one of the packs 5/5000, 20/20000, 50/50000, 100/100000 and a
  // covering balance; then the money becomes points, with the entry "积分充值".
  base::Value addPointReply(const net::form::Pairs& parameters);
  // The wallet in hundredths of a yuan.
  long balanceCents(const std::string& pid) const;

 private:
  static int startingPoints(const std::string& pid);
  // The doctor's record, as kept or as it starts.
  base::Value entry(const std::string& pid) const;
  static base::Value entryIn(const base::Value& ledger, const std::string& pid);
  static long balanceIn(const base::Value& entry, const std::string& pid);
  // Changes the doctor's record, with no other change between the reading and the writing, and
  // keeps it when `change` answers that it changed something; false, and nothing changed, when
  // it cannot be kept: the route answers DemoStore::notKept(). Under mutex_.
  bool changeEntry(const std::string& pid, const std::function<bool(base::Value& entry)>& change);
  // Puts the ledger entry (`demo`, `point`) of today on top of the record's.
  void addEntry(base::Value& kept, const std::string& demo, const std::string& point) const;

  std::shared_ptr<DemoStore> store_;
  std::function<std::string()> today_;
  // Over each read-and-change of the store's section.
  mutable std::mutex mutex_;
  PasswordCheck passwordCheck_;

  // The profile editor's QR name card.
 public:
  // "a=chat&m=getQrcode": `code` 0 and the address of a PNG of the doctor `did`'s card link
  // as a QR code, drawn on the first request and kept in `folder`, which the server serves
  // under `servedPath`. A request without a plain numeric `did` is refused.
  static constexpr const char* kQrCodeRoute = "index.interface.php?a=chat&m=getQrcode";
  static void installQrCode(net::DemoServer& server, std::filesystem::path folder, std::string servedPath,
                            const DemoSession& session);
  static base::Value qrCodeReply(const net::form::Pairs& parameters, const std::filesystem::path& folder,
                                 const std::string& rootURL, const std::string& servedPath);
};
