#pragma once
// The remembered log-in: the phone or user name and the password typed at the last
// successful log-in, and the avatar's bytes. It survives log-out and pre-fills the log-in
// screen. The file "logout.arch" holds the phone and the avatar; the password is a secret
// and lives in base::SecureStore. Read anew on every logoutInfo().

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "base/KeyValue.h"
#include "base/KeyedArchiver.h"
#include "base/PropertyList.h"
#include "base/Value.h"

struct WaitingChange;

struct LogoutInfo : base::Archivable {
  base::Bytes iconData;
  std::string phone;
  std::string password;
  // A password was kept but can no longer be read back (see base::SecureStore::secretsLost).
  bool passwordLost = false;

  // The reply's texts; iconData is taken from a data value by hand (see saveLogoutInfoWithDict).
  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("phone", &LogoutInfo::phone), kv::field("password", &LogoutInfo::password));
  }

  static constexpr std::string_view kClassName = "LogoutInfo";
  std::string className() const override { return std::string(kClassName); }
  void encodeWithCoder(base::Coder& coder) const override;
  static std::shared_ptr<LogoutInfo> initWithCoder(const base::Coder& coder);

  // The stored record. When its file is missing or cannot be read, the phone of the
  // signed-in doctor's record with the kept password; with nobody signed in, an empty one.
  static LogoutInfo logoutInfo();
  // Both saves use only their argument; false when nothing was written.
  bool saveLogoutInfoWithDict(const base::Value& dict) const;
  bool saveLogoutInfo(const LogoutInfo& info) const;

  // A change of the doctor's own account (his phone, his password, a password found again) that
  // the service may have taken: the phone and password the remembered log-in holds once it does,
  // and the account it is for. Kept as one secret before the change's request leaves, and settled
  // by its answer, or by the next log-in of that account, which tries it when the remembered pair
  // is refused. A process that ends between the service's answer and the remembered log-in's save
  // (a kill, a power cut) leaves it for the next start. Nothing when no change waits (or it does
  // not read).
  static std::optional<WaitingChange> pendingChange();
  // The change that waits for the log-in going by `phone` (a phone or a name; the records' bound
  // phone when blank) of the account whose records stand, or, when none do, of the account that
  // phone names: never another account's.
  static std::optional<WaitingChange> pendingChangeFor(const std::string& phone);
  // Keeps `change` as the change that waits; false (errno saying why) when the secure store did
  // not keep it, and then the change is not to be sent.
  static bool keepPendingChange(const WaitingChange& change);
  // What came of the remembered log-in when the service took a change.
  enum class Settled {
    Done,        // the remembered log-in holds it, and it waits no more
    NotSaved,    // the remembered log-in was not saved: the change still waits for the next log-in
    NotDropped,  // the remembered log-in holds it, and its spent pair still waits (errno says why)
    NotWaiting,  // no change of its account waits any more (another account's log-in dropped it):
                 // the remembered log-in is not its account's, and stays as it is
  };
  // The service took `change`: the remembered log-in is its pair, then it waits no more; only
  // while a change of its account waits.
  static Settled settleTakenChange(const WaitingChange& change);
  // No change waits any more: the service refused it, or a log-in settled it; whether it is gone.
  static bool dropPendingChange();
  // The same for `change` alone: another change that waits in its place stays.
  static bool dropPendingChange(const WaitingChange& change);
};

// A change of the account that waits (LogoutInfo::pendingChange): the pair the remembered log-in
// holds once the service takes it, and whose it is.
struct WaitingChange : LogoutInfo {
  // The doctor whose records stood when it was made; "" when nobody's did (a password found again
  // on the log-in screen), or when an earlier version kept it, which named nobody.
  std::string pid;
  // The phone or name the account's log-in went by when it was made: the pair's own phone, but
  // for a phone bound anew.
  std::string askedBy;

  // Whether it is for the log-in going by `phone` of the doctor `recordPid` whose bound phone is
  // `boundPhone`; of nobody's records ("" for both), whether it is for `phone` alone.
  bool isFor(const std::string& phone, const std::string& recordPid, const std::string& boundPhone) const;
  // Whether it is the change of the same account as `other`.
  bool sameAccount(const WaitingChange& other) const;
};
