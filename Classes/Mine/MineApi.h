#pragma once
// The profile commands of the API server, one function per command (see AccountApi): the
// profile editors save their fields here, and the hospital picker reads a city's hospitals.

#include <functional>
#include <string>
#include <variant>

#include <optional>
#include <vector>

#include "Mine/ScoreModels.h"
#include "Tool/ApiAnswer.h"
#include "base/Value.h"

struct MyWalletModel;
struct PersonalInfo;
struct SendMoneyModel;
struct SignInModel;
struct StationInfo;

class MineApi {
 public:
  using UpdateBlock = std::function<void(PersonalInfo& record)>;

  // "info" with `status` "edit", POSTed through a new operation-style client: `userid` (the
  // signed-in doctor), then the members of `fields` in their order, then the sign. Once the
  // server accepts, the stored PersonalInfo is read anew, changed by `update` and archived
  // before `done` hears of it, while the doctor it was sent for is still signed in (after a
  // log-out the records are nobody's, or another doctor's, and stay as they are); a refusal
  // or a failure leaves it alone.
  static void editInfo(const base::Value& fields, UpdateBlock update, ApiDone<std::monostate> done);
  // "getHospital" through a new operation-style client: the hospitals of a city. Accepted with
  // the reply's `data`, the hospitals' names.
  static void hospitals(int provinceID, int cityID, ApiDone<base::Value> done);

  // "qdInfo" on the sign-in service, POSTed through a new operation-style client: `uid` the
  // signed-in doctor, signed with it. Accepted with the reply's `data`; a reply whose `data`
  // is no object is refused as a bad reply.
  static void signInInfo(ApiDone<SignInModel> done);
  // "qdSave": signs the doctor in for today, sending back the `score` the information gave.
  // Refused with the reply's `msg` for `code` -1 (signed in already), without a text for any
  // other code, and as a bad reply without one.
  static void signIn(const std::string& score, ApiDone<std::monostate> done);

  // The application store's lookup of this application ("lookup?id=ID&country=cn" under the
  // settings "AppStoreLookupURL" and "AppStoreID"), read off the main thread. Accepted with
  // the parsed reply; failed when it cannot be read or is no JSON object.
  static void storeLookup(ApiDone<base::Value> done);

  // Station page, wallets and invitation:
  // "getInfo" POSTed through a new operation-style client: `userid` the signed-in doctor,
  // signed with it. Accepted with the introduction, services and reviews of the reply's
  // `data`; a reply whose `data` is no object is refused as a bad reply.
  static void stationInfo(ApiDone<StationInfo> done);
  // The public page of the doctor's name card: "getInfo" with `template` 1 under the API base.
  // The server's page wants the doctor's own `sign` in it, so the link is a secret of sorts:
  // it goes to the share targets and nowhere else (never into a log).
  static std::string nameCardLink();
  // "bill": one page (1-based, 15 entries) of the wallet, a GET through the shared session
  // client with `md5` "1" and no sign, as the server takes it. `more` is true only for a
  // truthy value; a `bill` that is no list gives no entries.
  static void bill(int page, ApiDone<MyWalletModel> done);
  // "mypoint" with `ismoney` "1" on the points script, GET through the shared session
  // client: the expert's money balance, the reply's `data`.`balance` ("" when missing).
  static void moneyBalance(ApiDone<std::string> done);
  // The invitation: a GET through the shared session client of "/app/other/index.interface.php"
  // on the API server's host (outside the version path), `a` "invitation", `m` "user", `id`,
  // `bind` (the three run together) and its sign. The server accepts with `code` 10000 (not 0);
  // any other code is refused with `msg`, a reply without one as a bad reply.
  static void invitation(ApiDone<SendMoneyModel> done);
  // The profile editor's avatar and QR name card.
  // "a=chat&m=getQrcode" on the index script, a GET through a new operation-style client:
  // the chat opening (`sign`, `timestamp`, `bind`, `did`) with `id`, all the signed-in
  // doctor. Accepted with the address of the QR picture, the reply's `data`; a `data` that is
  // no text or empty is refused.
  static void qrCode(ApiDone<std::string> done);
  // Points: the points page, the expiring points, the recharge page and the exchange.
  // Which list the points-detail request reads.
  enum class PointsList { Entries, Expiring, Balance };
  static constexpr int kPointsPageSize = 20;
  // A page of the points ledger: the totals, the page's entries (objects only) and the number
  // of entries over all pages (0 when it reads as no number or less than 0).
  struct PointsPage {
    AllScoreModel points;
    std::vector<ScoreDetailModel> detail;
    int total = 0;
  };
  // "detail" on the points service through the session client (GET): `userid`, `isold` "1"
  // for the expiring points, `pagenum` `page`, `pagesize` "20", `ismoney` "1" for the balance,
  // and the sign of the doctor. False, and nothing sent, when nobody is signed in.
  static bool pointsDetail(PointsList list, int page, ApiDone<PointsPage> done);
  // "addpoint": turns `money` yuan of the wallet into `point` points, proven by the account's
  // `password`, sent encrypted with the application's key, an empty one too (the server
  // judges it). A GET, as the server takes it, with the ciphertext in its address: neither is
  // ever cached or logged. False, and nothing sent, when nobody is signed in or the password is
  // too long for the key.
  static bool addPoint(const std::string& money, const std::string& point, const std::string& password,
                       ApiDone<std::monostate> done);
  // The points rules page: "pointShow" with the doctor's `userid` and `sign`, both built from
  // an empty identifier when nobody is signed in: the rules are the server's page either way.
  static std::string pointRulesURL();

  // How the commands above read their replies, a reply without `code` a bad one throughout.
  // "info" edits and "addpoint": accepted on `code` 0 alone.
  static ApiAnswer<std::monostate> acceptanceFrom(const base::Value& reply);
  static ApiAnswer<base::Value> hospitalsFrom(const base::Value& reply);
  static ApiAnswer<SignInModel> signInInfoFrom(const base::Value& reply);
  static ApiAnswer<std::monostate> signInFrom(const base::Value& reply);
  static ApiAnswer<StationInfo> stationInfoFrom(const base::Value& reply);
  static ApiAnswer<MyWalletModel> billFrom(const base::Value& reply);
  static ApiAnswer<std::string> moneyBalanceFrom(const base::Value& reply);
  static ApiAnswer<SendMoneyModel> invitationFrom(const base::Value& reply);
  static ApiAnswer<std::string> qrCodeFrom(const base::Value& reply);
  static ApiAnswer<PointsPage> pointsPageFrom(const base::Value& reply);
};
