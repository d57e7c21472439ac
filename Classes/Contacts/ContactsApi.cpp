/*
 * Builds and signs the parameters of each contacts command, sends them through the shared
 * ApiSessionManager and turns the reply into models. Each request function hands the caller's
 * `done` to two handlers: ApiReply::answering, along with a converter for the reply, and
 * ApiReply::failing. The converters depend on nothing but the reply, so they can be called on
 * their own. Some commands name their module in the path, others among the parameters. Signs built
 * here cover values that are also sent as parameters, so the two must change together. No state is
 * kept between calls; the signed-in doctor's pid is read anew whenever a command needs it.
 */
#include "Contacts/ContactsApi.h"

#include "Account/DoctorInfo.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/ToolTexts.h"

namespace {

constexpr const char* kContactStatus = "a=chat&m=contactStatus";
constexpr const char* kInviteFriend = "a=chat&m=invitefriend";
constexpr const char* kAddDocUser = "m=addDocUser&a=chat";
// The time stamp the server expects in the sign of the colleague look-ups, whatever the time.
constexpr const char* kLookupTimestamp = "1431401343";
constexpr const char* kFindFriend = "m=findFriend&a=chat";
// Fixed like kLookupTimestamp, but with another value. searchFriend both sends it and signs over
// it, so the two uses must stay the same.
constexpr const char* kSearchTimestamp = "1431434876";
constexpr const char* kQrcodeScan = "a=chat&m=qrcodeScan";

// Converter for commands whose caller gets the reply as it came: the invitation and the adding and
// removing of friends.
ApiAnswer<base::Value> whole(const base::Value& reply) { return ApiAnswer<base::Value>::accepted(reply); }

// The doctor and friend commands name their module in the parameters, not in the path.
void post(const base::Value& parameters, net::HttpManager::Success success, net::HttpManager::Failure failure) {
  ApiSessionManager::manager()->POST(std::string(ApiPaths::kIndex), parameters, std::move(success),
                                     std::move(failure));
}

// friend_add and friend_del: the two doctors, bound together. The add sends the sign before
// the bound ids, the removal after them.
enum class SignGoes { BeforeBind, AfterBind };

// `bind` joins the two ids with nothing between them, the signed-in doctor first: pid "12" and
// toUserId "34" give "1234". Swapping them would change both the bound text and its sign.
void friendship(const char* command, SignGoes sign, const std::string& toUserId, ApiDone<base::Value> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  const std::string bind = pid + toUserId;
  base::Value parameters = base::Value::object();
  parameters["a"] = "dcFriend";
  parameters["m"] = command;
  parameters["userid"] = pid;
  parameters["touserid"] = toUserId;
  // Both branches sign the same text. Only the moment the key is added differs, which counts only
  // where the object keeps its insertion order.
  if (sign == SignGoes::BeforeBind) parameters["sign"] = ApiSign::bind(bind);
  parameters["bind"] = bind;
  if (sign == SignGoes::AfterBind) parameters["sign"] = ApiSign::bind(bind);
  // `done` is needed by both handlers and so is not moved: arguments are evaluated in no fixed
  // order, and a move into one could leave the other with an emptied callback. The other commands
  // pass it the same way.
  post(parameters, ApiReply::answering<base::Value>(done, whole), ApiReply::failing(done));
}

}  // namespace

std::vector<FriendAddressBookModel> ContactsApi::addressBookStatesOf(const base::Value& reply) {
  std::vector<FriendAddressBookModel> rows;
  const base::Value& data = base::member(reply, "data");
  if (!data.is_array()) return rows;
  for (const auto& item : data) {
    if (!item.is_object()) continue;
    FriendAddressBookModel row;
    row.name = base::stringMember(item, "name");
    row.phoneNo = base::stringMember(item, "phone");
    const base::Value& qovnid = base::member(item, "qovnid");
    const bool doctor = base::intValue(qovnid) != 0;
    // A doctor needs no number, anyone else does: qovnid 0 with an empty phone is dropped, while
    // qovnid 5 with an empty phone stays.
    if (!doctor && row.phoneNo.empty()) continue;
    // A null gives an empty pid, but a qovnid of 0 still goes through stringValue, so it is
    // `state` and not `pid` that tells whether the row is a doctor.
    row.pid = qovnid.is_null() ? std::string() : base::stringValue(qovnid);
    // Each kind reads only its own flag: qovnid 5 with isfriend 0 and hassend 1 gives Doctor, not
    // Invited.
    if (doctor) {
      row.state = base::intValue(base::member(item, "isfriend")) != 0 ? FriendAddressBookModel::Friend
                                                                      : FriendAddressBookModel::Doctor;
    } else {
      row.state = base::intValue(base::member(item, "hassend")) != 0 ? FriendAddressBookModel::Invited
                                                                     : FriendAddressBookModel::NotInvited;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void ContactsApi::contactStatus(const std::string& contacts, ContactsFor purpose,
                                ApiDone<std::vector<FriendAddressBookModel>> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = ApiSign::chatParameters(pid);
  // chatParameters is given nothing but the pid, so the contacts and the type added from here on
  // cannot be part of anything it signs.
  parameters["contacts"] = contacts;
  parameters["type"] = purpose == ContactsFor::Adding ? "add" : "invite";
  // The converter returns bare rows, so they are wrapped here. A reply whose `data` is no list is
  // accepted with no rows, not refused.
  auto states = [](const base::Value& reply) {
    return ApiAnswer<std::vector<FriendAddressBookModel>>::accepted(addressBookStatesOf(reply));
  };
  ApiSessionManager::manager()->POST(ApiPaths::route(ApiPaths::kIndex, kContactStatus), parameters,
                                     ApiReply::answering<std::vector<FriendAddressBookModel>>(done, states),
                                     ApiReply::failing(done));
}

void ContactsApi::invitefriend(const std::string& mobile, ApiDone<base::Value> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  // Read once for both the sign and the parameter; a second reading could fall on a later time,
  // and the sign would then cover another stamp than the one sent.
  const std::string timestamp = ApiSign::currentTimestamp();
  base::Value parameters = base::Value::object();
  // The sign takes three separate parts, time stamp first, while `bind` below joins only the last
  // two: pid "12" and mobile "555" give "12555".
  parameters["sign"] = ApiSign::of({timestamp, pid, mobile});
  parameters["timestamp"] = timestamp;
  parameters["bind"] = pid + mobile;
  parameters["did"] = pid;
  parameters["mobile"] = mobile;
  ApiSessionManager::manager()->GET(ApiPaths::route(ApiPaths::kIndex, kInviteFriend), parameters,
                                    ApiReply::answering<base::Value>(done, whole), ApiReply::failing(done));
}

// Accepts in every case, so a caller who needs to know whether the doctor was described has to
// look at the card's texts, not at the answer's status.
ApiAnswer<DoctorCardModel> ContactsApi::doctorCardOf(const base::Value& reply) {
  DoctorCardModel card;
  const base::Value& data = base::member(reply, "data");
  if (data.is_object()) {
    card.nickname = base::stringMember(data, "nickname");
    card.job = base::stringMember(data, "job");
    card.photo = base::stringMember(data, "photo");
    card.dynamiccount = base::stringMember(data, "dynamiccount");
    card.subject = base::stringMember(data, "subject");
    card.hospital = base::stringMember(data, "hospital");
    card.synopsis = base::stringMember(data, "synopsis");
    card.is_doctor = base::stringMember(data, "is_doctor");
  }
  return ApiAnswer<DoctorCardModel>::accepted(std::move(card));
}

void ContactsApi::doctorRow(const std::string& doctorId, ApiDone<DoctorCardModel> done) {
  base::Value parameters = base::Value::object();
  parameters["sign"] = ApiSign::record(doctorId);
  parameters["a"] = "doctor";
  parameters["m"] = "doctor_row";
  parameters["bind"] = doctorId;
  // The doctor looked up is `userid` and the signed-in one `touserid`, the reverse of
  // friendship(), where the signed-in doctor comes first.
  parameters["userid"] = doctorId;
  parameters["touserid"] = DoctorInfo::doctorInfo().pid;
  post(parameters, ApiReply::answering<DoctorCardModel>(done, doctorCardOf), ApiReply::failing(done));
}

// Leaves `reason` and `huanxin_userid` unset, since the new-friends list fills them from the
// stored application. Rows that are skipped leave no gap, so a position here need not match one in
// the request; pair by `userid`.
ApiAnswer<std::vector<ApplyFriendModel>> ContactsApi::applicantsOf(const base::Value& reply) {
  std::vector<ApplyFriendModel> applicants;
  const base::Value& data = base::member(reply, "data");
  if (data.is_array()) {
    for (const auto& row : data) {
      if (!row.is_object()) continue;
      ApplyFriendModel applicant;
      applicant.userid = base::stringMember(row, "userid");
      // A row that names nobody cannot be paired with an application.
      if (applicant.userid.empty()) continue;
      applicant.nickname = base::stringMember(row, "nickname");
      applicant.photo = base::stringMember(row, "photo");
      applicant.subject = base::stringMember(row, "subject");
      applicant.hospital = base::stringMember(row, "hospital");
      applicant.job = base::stringMember(row, "job");
      // "1" alone gives "男"; any other text, the empty one included, gives "女".
      applicant.sex = base::stringMember(row, "sex") == "1" ? "男" : "女";
      applicants.push_back(std::move(applicant));
    }
  }
  return ApiAnswer<std::vector<ApplyFriendModel>>::accepted(std::move(applicants));
}

void ContactsApi::doctorList(const std::string& ids, ApiDone<std::vector<ApplyFriendModel>> done) {
  base::Value parameters = base::Value::object();
  parameters["a"] = "doctor";
  parameters["m"] = "doctor_list";
  parameters["userid"] = ids;
  // The joined ids are bound and signed as one text, commas included: for "27,31" the same five
  // characters go into `userid`, `bind` and the sign, so neither order nor separator may differ
  // between them.
  parameters["bind"] = ids;
  parameters["sign"] = ApiSign::bind(ids);
  post(parameters, ApiReply::answering<std::vector<ApplyFriendModel>>(done, applicantsOf),
       ApiReply::failing(done));
}

void ContactsApi::friendAdd(const std::string& toUserId, ApiDone<base::Value> done) {
  friendship("friend_add", SignGoes::BeforeBind, toUserId, std::move(done));
}

void ContactsApi::friendDel(const std::string& toUserId, ApiDone<base::Value> done) {
  friendship("friend_del", SignGoes::AfterBind, toUserId, std::move(done));
}

// The one converter here that can refuse, so an accepted answer always carries a name that is not
// empty.
ApiAnswer<std::string> ContactsApi::imUsernameOf(const base::Value& reply) {
  std::string username = base::stringMember(base::member(reply, "data"), "username");
  // Nobody can be asked without a name on the IM service.
  if (username.empty()) return ApiAnswer<std::string>::refused(ToolTexts::ApiReply::kBadReplyText, true);
  return ApiAnswer<std::string>::accepted(std::move(username));
}

void ContactsApi::addDocUser(const std::string& doctorId, ApiDone<std::string> done) {
  base::Value parameters = base::Value::object();
  // The sign and the `timestamp` parameter must take the same constant; the current time in either
  // place would make them disagree.
  parameters["sign"] = ApiSign::timestamp(kLookupTimestamp, doctorId);
  parameters["timestamp"] = kLookupTimestamp;
  parameters["bind"] = doctorId;
  parameters["id"] = doctorId;
  ApiSessionManager::manager()->GET(ApiPaths::route(ApiPaths::kIndex, kAddDocUser), parameters,
                                    ApiReply::answering<std::string>(done, imUsernameOf), ApiReply::failing(done));
}

// Serves both the pages of findFriend and the results of searchFriend. Unlike applicantsOf it asks
// for no id: an object without `pid` still gives a row.
std::vector<SearchFriendModel> ContactsApi::colleaguesOf(const base::Value& reply) {
  std::vector<SearchFriendModel> rows;
  const base::Value& data = base::member(reply, "data");
  if (!data.is_array()) return rows;
  for (const auto& row : data) {
    if (!row.is_object()) continue;
    SearchFriendModel model;
    model.pid = base::stringMember(row, "pid");
    model.realname = base::stringMember(row, "realname");
    model.job = base::stringMember(row, "job");
    model.hospital = base::stringMember(row, "hospital");
    model.photo = base::stringMember(row, "photo");
    model.subject2 = base::stringMember(row, "subject2");
    rows.push_back(std::move(model));
  }
  return rows;
}

ApiAnswer<ContactsApi::ColleaguePage> ContactsApi::colleaguePageOf(const base::Value& reply) {
  ColleaguePage page;
  page.rows = colleaguesOf(reply);
  // `more` stands beside `data` in the reply, not inside it. A value of 1 means a further page;
  // any other number gives false.
  page.more = base::intValue(base::member(reply, "more")) == 1;
  return ApiAnswer<ColleaguePage>::accepted(std::move(page));
}

void ContactsApi::findFriend(Shared shared, int page, ApiDone<ColleaguePage> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  // Page and size become text once, so the sign and the parameters hold the same characters: page
  // 2 is signed as "2" and "15" and sent as those two.
  const std::string pageText = std::to_string(page);
  const std::string size = std::to_string(kColleaguePageSize);
  base::Value parameters = base::Value::object();
  parameters["sign"] = ApiSign::of({pageText, size, kLookupTimestamp, pid});
  parameters["timestamp"] = kLookupTimestamp;
  parameters["bind"] = pid;
  // City is the fall-through case: a value added to Shared without a branch of its own would go
  // out as "area".
  parameters["type"] = shared == Shared::Department ? "subject" : shared == Shared::Hospital ? "hospital" : "area";
  parameters["page"] = pageText;
  parameters["pagesize"] = size;
  parameters["id"] = pid;
  ApiSessionManager::manager()->GET(ApiPaths::route(ApiPaths::kIndex, kFindFriend), parameters,
                                    ApiReply::answering<ColleaguePage>(done, colleaguePageOf),
                                    ApiReply::failing(done));
}

void ContactsApi::searchFriend(const std::string& keyword, ApiDone<std::vector<SearchFriendModel>> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  base::Value parameters = base::Value::object();
  parameters["m"] = "searchFriend";
  parameters["a"] = "chat";
  parameters["timestamp"] = kSearchTimestamp;
  parameters["id"] = pid;
  parameters["keyword"] = keyword;
  parameters["bind"] = pid;
  // Covers the time stamp and the pid; the keyword is sent beside them as typed and belongs to
  // neither the sign nor `bind`.
  parameters["sign"] = ApiSign::timestamp(kSearchTimestamp, pid);
  // A GET to the plain index path, because `m` and `a` are already among the parameters; the other
  // GET commands here put them in the route.
  ApiSessionManager::manager()->GET(
      std::string(ApiPaths::kIndex), parameters,
      ApiReply::answering<std::vector<SearchFriendModel>>(
          done, [](const base::Value& reply) {
            // A search has no further pages to report, so the rows are wrapped alone, without the
            // `more` flag that colleaguePageOf reads.
            return ApiAnswer<std::vector<SearchFriendModel>>::accepted(colleaguesOf(reply));
          }),
      ApiReply::failing(done));
}

// Reads both fields from the top level of the reply, not from `data`. They are independent:
// `isqovn` can be true while `did` is empty, so check both before opening a doctor.
ApiAnswer<ContactsApi::ScannedCode> ContactsApi::scannedCodeOf(const base::Value& reply) {
  ScannedCode code;
  code.isqovn = base::intValue(base::member(reply, "isqovn")) == 1;
  const base::Value& did = base::member(reply, "did");
  // Only a text or a number names a doctor.
  if (did.is_string() || did.is_number()) code.did = base::stringValue(did);
  return ApiAnswer<ScannedCode>::accepted(std::move(code));
}

void ContactsApi::qrcodeScan(const std::string& scanned, ApiDone<ScannedCode> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  const std::string timestamp = ApiSign::currentTimestamp();
  // Joined first and then signed as one text with the time stamp, where invitefriend signs its
  // parts separately: pid "12" and a scanned "abc" give "12abc".
  const std::string bind = pid + scanned;
  base::Value parameters = base::Value::object();
  parameters["sign"] = ApiSign::timestamp(timestamp, bind);
  parameters["timestamp"] = timestamp;
  parameters["bind"] = bind;
  parameters["did"] = pid;
  parameters["url"] = scanned;
  ApiSessionManager::manager()->GET(ApiPaths::route(ApiPaths::kIndex, kQrcodeScan), parameters,
                                    ApiReply::answering<ScannedCode>(done, scannedCodeOf), ApiReply::failing(done));
}
