// Arbitrary bytes as the JSON of a my-page reply, read by every reading of the my-page
// commands: the profile edits and the recharge (accepted on `code` 0 alone), a city's
// hospitals, the sign-in information and the sign-in, the station, a page of the wallet's
// bill, the money balance, the invitation, the QR card and a page of the points. No reply
// may crash a reading; a reply without `code` is never accepted, and the profile edits, the
// recharge and the sign-in are accepted whenever `code` says so; the invitation is accepted
// on its own `code` 10000 and nothing else; the sign-in information and the station come
// only from an object `data`; the lists keep exactly the object rows of theirs; the points
// total is never below 0; a QR card is never an empty address; and the invitation never
// lays out more avatars than its cap, each of them an object or null.

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "Mine/MineApi.h"
#include "Mine/MyWalletModel.h"
#include "Mine/SendMoneyModel.h"
#include "Mine/SignInModel.h"
#include "Mine/StationInfo.h"
#include "Tool/ApiReply.h"
#include "base/Value.h"

namespace {

template <typename T>
void acceptedOnlyWithCode(const ApiAnswer<T>& answer, const base::Value& reply) {
  if (answer.isAccepted() && !ApiReply::hasCode(reply)) std::abort();
  if (answer.isAccepted() && ApiReply::code(reply) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzz::withLimits(argc, argv, fuzz::kTextMaxLen); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet();
  const base::Value reply = fuzz::reply(fuzz::text(data, size));
  if (reply.is_discarded()) return 0;
  const base::Value& payload = base::member(reply, "data");

  const bool accepted = ApiReply::answer(reply).isAccepted();
  if (MineApi::acceptanceFrom(reply).isAccepted() != accepted) std::abort();
  if (MineApi::signInFrom(reply).isAccepted() != accepted) std::abort();
  acceptedOnlyWithCode(MineApi::hospitalsFrom(reply), reply);
  acceptedOnlyWithCode(MineApi::signInFrom(reply), reply);
  acceptedOnlyWithCode(MineApi::moneyBalanceFrom(reply), reply);

  const auto signIn = MineApi::signInInfoFrom(reply);
  acceptedOnlyWithCode(signIn, reply);
  if (signIn.isAccepted() && !payload.is_object()) std::abort();

  const auto station = MineApi::stationInfoFrom(reply);
  acceptedOnlyWithCode(station, reply);
  if (station.isAccepted()) {
    if (!payload.is_object()) std::abort();
    if (station.value().clinic.size() != fuzz::objectsIn(base::member(payload, "clinic"))) std::abort();
    if (station.value().grade.size() != fuzz::objectsIn(base::member(payload, "grade"))) std::abort();
  }

  const auto bill = MineApi::billFrom(reply);
  acceptedOnlyWithCode(bill, reply);
  if (bill.isAccepted() && bill.value().incomeArray.size() != fuzz::objectsIn(base::member(payload, "bill"))) std::abort();

  const auto qr = MineApi::qrCodeFrom(reply);
  acceptedOnlyWithCode(qr, reply);
  if (qr.isAccepted() && qr.value().empty()) std::abort();

  const auto points = MineApi::pointsPageFrom(reply);
  acceptedOnlyWithCode(points, reply);
  if (points.isAccepted()) {
    if (points.value().total < 0) std::abort();
    if (points.value().detail.size() != fuzz::objectsIn(base::member(payload, "detail"))) std::abort();
  }

  const auto invitation = MineApi::invitationFrom(reply);
  if (invitation.isAccepted() != (ApiReply::hasCode(reply) && ApiReply::code(reply) == 10000)) std::abort();
  if (invitation.isAccepted()) {
    const SendMoneyModel& model = invitation.value();
    if (model.avatars() < 0 || model.avatars() > SendMoneyModel::kMostAvatars) std::abort();
    for (int i = 0; i < model.avatars(); ++i)
      if (!model.colleague(i).is_object() && !model.colleague(i).is_null()) std::abort();
  }
  return 0;
}
