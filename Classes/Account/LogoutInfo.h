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
  // the service may have taken: the phone and password the remembered log-in holds once it does.
  // Kept as one secret, the pair together, before the change's request leaves, and settled by its
  // answer, or by the next log-in, which tries it when the remembered pair is refused. A process
  // that ends between the service's answer and the remembered log-in's save (a kill, a power cut)
  // leaves it for the next start. Nothing when no change waits (or it does not read).
  static std::optional<LogoutInfo> pendingChange();
  // Keeps `next`'s phone and password as the change that waits; false (errno saying why) when the
  // secure store did not keep it, and then the change is not to be sent.
  static bool keepPendingChange(const LogoutInfo& next);
  // The service took the change: the remembered log-in is `next`, then no change waits. False
  // when the remembered log-in was not saved: the change then still waits, for the next log-in to
  // settle.
  static bool settleTakenChange(const LogoutInfo& next);
  // No change waits any more: the service refused it, or a log-in settled it; whether it is gone.
  static bool dropPendingChange();
};
