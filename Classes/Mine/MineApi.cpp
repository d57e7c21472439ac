/*
 * Sends the profile, sign-in, station, wallet, points, invitation and QR requests and turns their
 * replies into typed answers. A server request reads the signed-in doctor's pid once, fills a
 * parameter object and gives a client two handlers: one passes the reply to a reading function
 * whose name ends in From, the other reports a failure through the same `done`. The reading
 * functions send nothing and keep no state, so they can be changed apart from the requests.
 * editInfo also updates the stored record before `done` runs, and storeLookup goes to the HTTP
 * client directly.
 */
#include "Mine/MineApi.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Mine/MyWalletModel.h"
#include "Mine/ProfileNotKept.h"
#include "Mine/SendMoneyModel.h"
#include "Mine/SignInModel.h"
#include "Mine/StationInfo.h"
#include "Tool/ApiOperationManager.h"
#include "Tool/ApiPage.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiPage.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/RSAEncryptor.h"
#include "base/Log.h"
#include "base/Settings.h"
#include "base/KeyValue.h"
#include "net/HttpClient.h"
#include "net/FormEncoding.h"

namespace {
constexpr const char* kQrCode = "a=chat&m=getQrcode";
const std::string kDoctorApp(ApiPaths::kDoctorApp);
const std::string kQdApp(ApiPaths::kQdApp);
// The sign-in service's refusal of a second sign-in on one day, whose `msg` is shown.
constexpr int kAlreadySignedCode = -1;
constexpr double kStoreLookupTimeout = 20;

// Both sign-in commands start from here and add their own sign. The doctor goes out as `uid`, not
// as the `userid` of the profile and points commands, so the two parameter sets cannot be swapped.
base::Value signInParameters(const char* command, const std::string& pid) {
  base::Value parameters = base::Value::object();
  parameters["command"] = command;
  parameters["uid"] = pid;
  return parameters;
}

// Station page, wallets and invitation.
const std::string kPointApp(ApiPaths::kPointApp);
constexpr const char* kBillPageSize = "15";
// The invitation's own acceptance.
constexpr int kInvitationAccepted = 10000;

// The API base's scheme and host, without its path: "http://host:port".
std::string apiOrigin() {
  const std::string base = base::Settings::shared().apiBaseURL();
  const std::size_t scheme = base.find("://");
  // The search has to start behind the separator, or its own slashes would be taken for the path.
  // With a four-letter scheme "://" is found at 4 and the search starts at 7; without a scheme it
  // starts at 0. A base with no path comes back whole.
  const std::size_t path = base.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return path == std::string::npos ? base : base.substr(0, path);
}

// An accepted reply read by `map`; a refused or bad one as ApiReply reads it.
template <typename T, typename Map>
ApiAnswer<T> accepting(const base::Value& reply, Map map) {
  const auto envelope = ApiReply::answer(reply);
  // `map` runs for an accepted envelope alone, so the mappers need not look at `code` again.
  // Otherwise as<T>() carries the refusal over to the answer type the caller expects.
  return envelope.isAccepted() ? map(reply) : envelope.template as<T>();
}

// The signed lists of the station reply, the objects alone.
template <typename Model>
std::vector<Model> modelsOf(const base::Value& list) {
  return ApiPage<Model>::rowsOf(list, [](const base::Value& item) { return base::kv::from<Model>(item); });
}
}  // namespace

void MineApi::editInfo(const base::Value& fields, UpdateBlock update, ApiDone<std::monostate> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  const char* status = "edit";
  base::Value parameters = base::Value::object();
  parameters["command"] = "info";
  parameters["status"] = status;
  parameters["userid"] = pid;
  // These members are written over the fixed ones, so `fields` must not use the names `command`,
  // `status` or `userid` unless it means to replace them. The sign is set after the loop, so a
  // member called `sign` would not survive. A value that is no object adds nothing.
  if (fields.is_object())
    for (const auto& [key, value] : fields.items()) parameters[key] = value;
  parameters["sign"] = ApiSign::userWord(pid, status);
  // `update` is moved because the reply handler alone needs it, while `done` is copied because the
  // failure handler takes it too. The pid travels along so that the reply can be matched with the
  // doctor signed in by then.
  ApiOperationManager::manager()->POST(
      kDoctorApp, parameters,
      [done, update = std::move(update), pid](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        ApiAnswer<std::monostate> answer = acceptanceFrom(reply);
        // The records are the doctor's the change was sent for: after a log-out they belong
        // to nobody or to another doctor.
        if (answer.isAccepted() && !pid.empty() && DoctorInfo::doctorInfo().pid == pid) {
          // The record is read when the reply arrives, not when the request is sent, so changes
          // stored in between are kept. `update` works on this local copy, which counts as stored
          // once savePersonalInfo has taken it.
          PersonalInfo record = PersonalInfo::personalInfo();
          if (update) update(record);
          // What the service took shows for the run all the same; the doctor hears it is not kept.
          if (!record.savePersonalInfo(record)) {
            // errno is saved first, because writing the log line may change it before the note is
            // made.
            const int failure = errno;
            base::logError() << "profile: the edited record was not archived";
            ProfileNotKept::note(failure);
          }
        }
        // `done` comes after the record is updated, so a screen that reads the profile again in
        // its callback sees the new values. It also runs when archiving failed, since the server
        // did accept the edit.
        if (done) done(std::move(answer));
      },
      ApiReply::failing(done));
}

ApiAnswer<std::monostate> MineApi::acceptanceFrom(const base::Value& reply) {
  return accepting<std::monostate>(reply, [](const base::Value&) { return ApiAnswer<std::monostate>::accepted({}); });
}

void MineApi::hospitals(int provinceID, int cityID, ApiDone<base::Value> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = base::Value::object();
  parameters["command"] = "getHospital";
  parameters["userid"] = pid;
  parameters["province_id"] = provinceID;
  parameters["city_id"] = cityID;
  // The sign takes its parts in this order: doctor, province, city. The numbers are turned into
  // text for it, while the parameters carry them as integers; a change to one of the values has to
  // be made in both places.
  parameters["sign"] = ApiSign::of({pid, std::to_string(provinceID), std::to_string(cityID)});
  // `done` is copied into the handler, not moved, because ApiReply::failing takes it in the same
  // call and the order in which arguments are evaluated is not fixed. A move could leave the
  // failure handler with an empty callback.
  ApiOperationManager::manager()->POST(
      kDoctorApp, parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(hospitalsFrom(reply));
      },
      ApiReply::failing(done));
}

ApiAnswer<base::Value> MineApi::hospitalsFrom(const base::Value& reply) {
  // The shape of `data` is not checked here, so whoever receives it has to cope with a value that
  // is no list.
  return accepting<base::Value>(
      reply, [](const base::Value& accepted) { return ApiAnswer<base::Value>::accepted(base::member(accepted, "data")); });
}

void MineApi::signInInfo(ApiDone<SignInModel> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = signInParameters("qdInfo", pid);
  parameters["sign"] = ApiSign::user(pid);
  ApiOperationManager::manager()->POST(
      kQdApp, parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(signInInfoFrom(reply));
      },
      ApiReply::failing(done));
}

ApiAnswer<SignInModel> MineApi::signInInfoFrom(const base::Value& reply) {
  return accepting<SignInModel>(reply, [](const base::Value& accepted) {
    const base::Value& data = base::member(accepted, "data");
    // An accepted code without an object in `data` is turned into a refusal, so the caller never
    // gets a sign-in model filled from nothing. The `true` marks the refusal as a bad reply.
    if (!data.is_object()) return ApiAnswer<SignInModel>::refused(ToolTexts::ApiReply::kBadReplyText, true);
    return ApiAnswer<SignInModel>::accepted(base::kv::from<SignInModel>(data));
  });
}

void MineApi::signIn(const std::string& score, ApiDone<std::monostate> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = signInParameters("qdSave", pid);
  parameters["score"] = score;
  parameters["sign"] = ApiSign::user(pid);
  auto answered = [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
    if (done) done(signInFrom(reply));
  };
  ApiOperationManager::manager()->POST(kQdApp, parameters, answered, ApiReply::failing(done));
}

ApiAnswer<std::monostate> MineApi::signInFrom(const base::Value& reply) {
  const auto envelope = ApiReply::answer(reply);
  if (envelope.isAccepted()) return ApiAnswer<std::monostate>::accepted({});
  // Two cases keep the envelope's own text: a bad reply and the code for a second sign-in. A
  // `code` of 5 with a `msg` falls through to the line below, and its message is dropped for an
  // empty one.
  if (envelope.isBadReply() || ApiReply::code(reply) == kAlreadySignedCode) return envelope.as<std::monostate>();
  return ApiAnswer<std::monostate>::refused("");
}

void MineApi::storeLookup(ApiDone<base::Value> done) {
  auto& settings = base::Settings::shared();
  net::Request request;
  // "lookup" is joined to the setting with nothing between them, so the setting has to bring its
  // own closing slash. The query goes through the form encoder, which escapes the identifier where
  // needed.
  request.url = net::form::appendQuery(
      settings.string("AppStoreLookupURL") + "lookup",
      net::form::encode(net::form::Pairs{{"id", settings.string("AppStoreID")}, {"country", "cn"}}));
  request.timeout = kStoreLookupTimeout;
  net::HttpClient::Callbacks callbacks;
  callbacks.completion = [done = std::move(done)](const net::Response& response, const std::optional<net::Error>& error) {
    // Without a callback nobody would see the result, so the body is not even parsed.
    if (!done) return;
    // A transport error or an unsuccessful status becomes a null value here. It then fails the
    // object test below, so these cases and an unusable body share one failed answer.
    base::Value reply = error || !response.isSuccessStatus() ? base::Value() : base::parseJson(response.body);
    if (!reply.is_object()) return done(ApiAnswer<base::Value>::failed());
    done(ApiAnswer<base::Value>::accepted(std::move(reply)));
  };
  net::HttpClient::shared().start(std::move(request), std::move(callbacks));
}

// Station page, wallets and invitation.

void MineApi::stationInfo(ApiDone<StationInfo> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = base::Value::object();
  parameters["command"] = "getInfo";
  parameters["userid"] = pid;
  parameters["sign"] = ApiSign::user(pid);
  ApiOperationManager::manager()->POST(
      kDoctorApp, parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(stationInfoFrom(reply));
      },
      ApiReply::failing(done));
}

ApiAnswer<StationInfo> MineApi::stationInfoFrom(const base::Value& reply) {
  return accepting<StationInfo>(reply, [](const base::Value& accepted) {
    const base::Value& data = base::member(accepted, "data");
    // The check has to come first, because the introduction is read from `data` itself and not
    // from a member of it.
    if (!data.is_object()) return ApiAnswer<StationInfo>::refused(ToolTexts::ApiReply::kBadReplyText, true);
    StationInfo info;
    info.speciality = base::kv::from<SpecialityModel>(data);
    // The services and reviews are lists inside `data`. Their rows that are no objects are left
    // out, so the vectors may be shorter than the lists the server sent.
    info.clinic = modelsOf<StationModel>(base::member(data, "clinic"));
    info.grade = modelsOf<StationCommentModel>(base::member(data, "grade"));
    return ApiAnswer<StationInfo>::accepted(std::move(info));
  });
}

std::string MineApi::nameCardLink() {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  // The link is built on the spot for the doctor signed in now, and no request is sent. A link
  // kept over a change of account would still carry the earlier doctor's id and sign, so it should
  // be built when needed.
  return ApiPaths::withQuery(
      base::Settings::shared().apiBaseURL() + ApiPaths::route(ApiPaths::kDoctorApp, "command=getInfo&template=1"),
      {{"userid", pid}, {"sign", ApiSign::user(pid)}});
}

void MineApi::bill(int page, ApiDone<MyWalletModel> done) {
  base::Value parameters = base::Value::object();
  parameters["command"] = "bill";
  parameters["userid"] = DoctorInfo::doctorInfo().pid;
  parameters["page"] = std::to_string(page);
  parameters["pagesize"] = kBillPageSize;
  parameters["md5"] = "1";
  ApiSessionManager::manager()->GET(
      kDoctorApp, parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(billFrom(reply));
      },
      ApiReply::failing(done));
}

ApiAnswer<MyWalletModel> MineApi::billFrom(const base::Value& reply) {
  return accepting<MyWalletModel>(reply, [](const base::Value& accepted) {
    const base::Value& data = base::member(accepted, "data");
    MyWalletModel wallet;
    // `data` is not tested for being an object, unlike in stationInfoFrom. An accepted reply that
    // lacks these members still gives an accepted wallet, with empty amounts and no entries, so
    // the caller cannot take acceptance as proof of a balance.
    wallet.yesterdayIncome = base::stringMember(data, "jixiao");
    wallet.accountBalance = base::stringMember(data, "balance");
    wallet.incomeArray = ApiPage<IncomeModel>::rowsOf(base::member(data, "bill"), IncomeModel::fromRow);
    wallet.more = base::boolValue(base::member(data, "more"));
    return ApiAnswer<MyWalletModel>::accepted(std::move(wallet));
  });
}

void MineApi::moneyBalance(ApiDone<std::string> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = base::Value::object();
  parameters["command"] = "mypoint";
  parameters["userid"] = pid;
  parameters["sign"] = ApiSign::user(pid);
  parameters["ismoney"] = "1";
  ApiSessionManager::manager()->GET(
      kPointApp, parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(moneyBalanceFrom(reply));
      },
      ApiReply::failing(done));
}

ApiAnswer<std::string> MineApi::moneyBalanceFrom(const base::Value& reply) {
  return accepting<std::string>(reply, [](const base::Value& accepted) {
    // The balance stays the server's text and is not turned into a number. A missing one is
    // accepted as "", which a caller has to tell apart from a real "0".
    return ApiAnswer<std::string>::accepted(base::stringMember(base::member(accepted, "data"), "balance"));
  });
}

void MineApi::invitation(ApiDone<SendMoneyModel> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = base::Value::object();
  parameters["a"] = "invitation";
  parameters["m"] = "user";
  parameters["id"] = pid;
  // The order is `a`, `m`, then the id: for a pid of 42 the text is "invitationuser42". The same
  // string is sent as `bind` and signed, so both must come from this one variable.
  const std::string bind = "invitationuser" + pid;
  parameters["bind"] = bind;
  parameters["sign"] = ApiSign::bind(bind);
  auto answered = [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
    if (done) done(invitationFrom(reply));
  };
  // This request passes a whole address, where the others give the client a path, because the
  // script lies outside the API base's own path.
  ApiSessionManager::manager()->GET(apiOrigin() + ApiPaths::route(ApiPaths::kInvitation, ""), parameters, answered, ApiReply::failing(done));
}

ApiAnswer<SendMoneyModel> MineApi::invitationFrom(const base::Value& reply) {
  const ApiReply::Code code = ApiReply::code(reply);
  // accepting() does not fit here, since this service has its own acceptance code. The test for a
  // whole number comes first, so that a missing code reads as a bad reply and not as an ordinary
  // refusal. After it, 10000 is accepted, while 0 is refused with the reply's message.
  if (!code.isWhole()) return ApiAnswer<SendMoneyModel>::refused(ToolTexts::ApiReply::kBadReplyText, true);
  if (code != kInvitationAccepted) return ApiAnswer<SendMoneyModel>::refused(ApiReply::message(reply));
  // The model is read from the whole reply, not from its `data` as in the other readers.
  return ApiAnswer<SendMoneyModel>::accepted(SendMoneyModel::modelWithDic(reply));
}
// The profile editor's avatar and QR name card.

void MineApi::qrCode(ApiDone<std::string> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = ApiSign::chatParameters(pid);
  parameters["id"] = pid;
  ApiOperationManager::manager()->GET(
      ApiPaths::route(ApiPaths::kIndex, kQrCode), parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(qrCodeFrom(reply));
      },
      ApiReply::failing(done));
}

ApiAnswer<std::string> MineApi::qrCodeFrom(const base::Value& reply) {
  return accepting<std::string>(reply, [](const base::Value& accepted) {
    const base::Value& data = base::member(accepted, "data");
    // The type is tested before the text is taken out, as the read is meant for a string alone.
    // The refusal carries no text, so a screen that wants to show one has to supply it.
    if (!data.is_string() || data.get<std::string>().empty()) return ApiAnswer<std::string>::refused("");
    return ApiAnswer<std::string>::accepted(data.get<std::string>());
  });
}

// Points: the points page, the expiring points, the recharge page and the exchange.

ApiAnswer<MineApi::PointsPage> MineApi::pointsPageFrom(const base::Value& reply) {
  return accepting<PointsPage>(reply, [](const base::Value& accepted) {
    const base::Value& data = base::member(accepted, "data");
    PointsPage page;
    const base::Value& points = base::member(data, "points");
    // If the totals are missing, page.points keeps its default values and the entries are still
    // read; one absent part does not refuse the page.
    if (points.is_object()) page.points = base::kv::from<AllScoreModel>(points);
    page.detail = ApiPage<ScoreDetailModel>::rowsOf(
        base::member(data, "detail"), [](const base::Value& item) { return base::kv::from<ScoreDetailModel>(item); });
    // The total is held at 0 or above: -3 becomes 0, and 45 stays 45. It counts entries over all
    // pages, so it can be larger than the size of `detail`.
    page.total = std::max(0, base::intValue(base::member(data, "total")));
    return ApiAnswer<PointsPage>::accepted(std::move(page));
  });
}

bool MineApi::pointsDetail(PointsList list, int page, ApiDone<PointsPage> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  // On this path `done` is never called. The caller has to act on the false result, for instance
  // to end a loading state it began before the call.
  if (pid.empty()) return false;
  base::Value parameters = base::Value::object();
  parameters["command"] = "detail";
  parameters["userid"] = pid;
  // Together with `ismoney` below, this flag picks the list: Entries sends 0 and 0, Expiring 1 and
  // 0, Balance 0 and 1. A new PointsList value would be sent like Entries until one of the two
  // comparisons knows it.
  parameters["isold"] = list == PointsList::Expiring ? "1" : "0";
  parameters["pagenum"] = std::to_string(page);
  parameters["pagesize"] = std::to_string(kPointsPageSize);
  parameters["sign"] = ApiSign::user(pid);
  parameters["ismoney"] = list == PointsList::Balance ? "1" : "0";
  ApiSessionManager::manager()->GET(
      kPointApp, parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(pointsPageFrom(reply));
      },
      ApiReply::failing(done));
  // True says that the request was handed to the client; whether it succeeded is told by `done`.
  return true;
}

bool MineApi::addPoint(const std::string& money, const std::string& point, const std::string& password,
                       ApiDone<std::monostate> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  if (pid.empty()) return false;
  // An empty password goes out as well: the server refuses it with its own message.
  auto encrypted = RSAEncryptor::encryptString(password);
  // No result and an empty result both stop the exchange before anything is sent, so the request
  // never goes out without a ciphertext. As with a missing pid, `done` stays uncalled.
  if (!encrypted || encrypted->empty()) return false;
  base::Value parameters = base::Value::object();
  parameters["command"] = "addpoint";
  parameters["userid"] = pid;
  parameters["money"] = money;
  parameters["point"] = point;
  parameters["password"] = *encrypted;
  parameters["sign"] = ApiSign::user(pid);
  // The closing Secrecy argument keeps the address, which holds the ciphertext, out of the cache
  // and the log. The other requests here go without it, so it must not get lost when this call is
  // modelled on one of them.
  ApiSessionManager::manager()->GET(
      kPointApp, parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(acceptanceFrom(reply));
      },
      ApiReply::failing(done), net::Secrecy::secret);
  return true;
}


std::string MineApi::pointRulesURL() {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  // The command is passed as a query pair here, whereas nameCardLink puts its command into the
  // route.
  return ApiPaths::withQuery(base::Settings::shared().apiBaseURL() + kPointApp,
                             {{"command", "pointShow"}, {"userid", pid}, {"sign", ApiSign::user(pid)}});
}
