/*
 * Sends the requests about patients, their groups and their medical records, and turns the replies
 * into typed answers. Each public call describes its request as data: the route name, where the
 * doctor's id stands in the signed string, the values bound into that string, the parameters, the
 * free texts, whether to POST, and which parameters may be empty. parametersOf checks and signs
 * that description, request sends it, and one of the ...From functions maps the reply. A
 * description that fails the check is answered with a refusal and never reaches the network.
 */
#include "Patients/PatientsApi.h"

#include <algorithm>

#include "Account/DoctorInfo.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/ToolTexts.h"

namespace {

using Done = std::monostate;

// The mapping for writes, whose reply carries nothing the callers use. They name it ::done because
// their own parameter `done` hides it.
ApiAnswer<Done> done(const base::Value&) { return ApiAnswer<Done>::accepted({}); }

// The items of a list that are objects; none when it is no list.
std::vector<const base::Value*> objectsOf(const base::Value& list) {
  // The pointers lead into `list`, so they are good only as long as the reply is.
  std::vector<const base::Value*> items;
  if (!list.is_array()) return items;
  for (const auto& item : list)
    if (item.is_object()) items.push_back(&item);
  return items;
}

}  // namespace

// Accepts both shapes of an address list: an array, or one string with '|' between the addresses.
// Anything else gives an empty list, and empty addresses are dropped in both shapes.
std::vector<std::string> PatientsApi::addressesOf(const base::Value& value) {
  std::vector<std::string> addresses;
  if (value.is_array()) {
    for (const auto& item : value)
      if (std::string text = base::stringValue(item); !text.empty()) addresses.push_back(std::move(text));
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t start = 0;
    // For "a||b" the pieces are [0,1), [2,2) and [3,4): "a" and "b" are kept and the empty middle
    // one is skipped. `start` then becomes 5, past the size of 4, and the loop ends. An empty
    // string makes one pass and adds nothing.
    while (start <= text.size()) {
      // find gives npos when no '|' is left; min turns that into the end of the text, so the last
      // piece needs no separator after it.
      const std::size_t end = std::min(text.find('|', start), text.size());
      if (end > start) addresses.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
  return addresses;
}

// `m` goes into the query as it stands, so it has to be a plain route name that needs no escaping.
std::string PatientsApi::pathOf(const std::string& m) { return ApiPaths::route(ApiPaths::kIndex, "a=chat&m=" + m); }

// Builds the signed parameters, or gives nullopt when the request must not be sent. For doctor
// "7", patientHome of uid "42" has bind "742", a sign made from the timestamp and "742", did "7"
// and uid "42".
std::optional<base::Value> PatientsApi::parametersOf(const Request& request, const std::string& pid,
                                                     const std::string& timestamp) {
  const bool byDoctor = request.doctor != Doctor::None;
  // A request that involves the doctor cannot go out without the doctor's id; one with
  // Doctor::None does not look at `pid` at all.
  if (byDoctor && pid.empty()) return std::nullopt;
  // An empty value is never sent, unless the request names it as one that may be empty; it
  // is then bound as it is (each bound value is a parameter's).
  std::size_t emptyAllowed = 0;
  for (const auto& [name, value] : request.parameters) {
    if (!value.empty()) continue;
    if (std::find(request.mayBeEmpty.begin(), request.mayBeEmpty.end(), name) == request.mayBeEmpty.end())
      return std::nullopt;
    ++emptyAllowed;
  }
  // The values are joined with no separator, so their order is part of what is signed: doctor "7"
  // and record "9" give "79" with First and "97" with Last.
  std::string bind = request.doctor == Doctor::First ? pid : std::string();
  for (const auto& value : request.bound) {
    // Each parameter allowed to be empty pays for one empty bound value. With uid "42", an empty
    // lastgid and newgid "5", the count is 1, the empty value uses it up, and bind is the doctor's
    // id followed by "425". The count is touched only for empty values, and the function returns
    // as soon as one finds it at 0.
    if (value.empty() && emptyAllowed-- == 0) return std::nullopt;
    bind += value;
  }
  if (request.doctor == Doctor::Last) bind += pid;
  base::Value parameters = base::Value::object();
  parameters["timestamp"] = timestamp;
  parameters["bind"] = bind;
  // Must use the same timestamp and bind that are sent above, or the signature would not match the
  // request.
  parameters["sign"] = ApiSign::timestamp(timestamp, bind);
  if (byDoctor) parameters["did"] = pid;
  // Written after the fixed entries, so a parameter called timestamp, bind, sign or did would
  // overwrite them; no request here uses those names.
  for (const auto& [name, value] : request.parameters) parameters[name] = value;
  // Free texts are neither checked for emptiness nor bound: an empty one is sent, and the
  // signature does not depend on them.
  for (const auto& [name, value] : request.texts) parameters[name] = value;
  return parameters;
}

// The common way out for all the calls: checks, signs, sends, and lets `map` turn the reply into
// the answer's type.
template <typename T>
void PatientsApi::request(const Request& request, ApiDone<T> done, ApiReply::Map<T> map) {
  const auto parameters = parametersOf(request, DoctorInfo::doctorInfo().pid, ApiSign::currentTimestamp());
  if (!parameters) {
    // Here `done` runs before request returns, so a caller must be ready for its callback to come
    // during the call itself.
    if (done) done(ApiAnswer<T>::refused(ToolTexts::ApiReply::kBadReplyText, true));
    return;
  }
  // `done` is passed on without a move because the failure handler below needs it as well.
  auto success = ApiReply::answering<T>(done, std::move(map));
  auto manager = ApiSessionManager::manager();
  if (request.post)
    manager->POST(pathOf(request.m), *parameters, std::move(success), ApiReply::failing(done));
  else
    manager->GET(pathOf(request.m), *parameters, std::move(success), ApiReply::failing(done));
}

void PatientsApi::patientList(const std::string& cat, ApiDone<PatientList> done) {
  request<PatientList>({"patientList", Doctor::First, {cat}, {{"cat", cat}}}, std::move(done),
                       [](const base::Value& reply) { return ApiAnswer<PatientList>::accepted(patientListFrom(reply)); });
}

void PatientsApi::patientHome(const std::string& uid, ApiDone<PatientHome> done) {
  request<PatientHome>({"patientHome", Doctor::First, {uid}, {{"uid", uid}}}, std::move(done),
                       [](const base::Value& reply) { return ApiAnswer<PatientHome>::accepted(patientHomeFrom(reply)); });
}

// For callers that need only the patient's group id. It runs the full request and reduces the
// answer.
void PatientsApi::patientHome(const std::string& uid, ApiDone<std::string> done) {
  // The explicit ApiDone<PatientHome> leads to the overload above and not back into this one.
  patientHome(uid, ApiDone<PatientHome>([done = std::move(done)](const ApiAnswer<PatientHome>& answer) {
                if (!done) return;
                // Carries the refusal or failure over to the string answer; there is no value to
                // read in that case.
                if (!answer.isAccepted()) return done(answer.as<std::string>());
                // A patient in no group has no `gid`: the picker opens with nothing chosen.
                done(ApiAnswer<std::string>::accepted(answer.value().gid));
              }));
}

void PatientsApi::patientdelete(const std::string& uid, ApiDone<std::monostate> done) {
  request<Done>({"patientdelete", Doctor::First, {uid}, {{"uid", uid}}}, std::move(done), ::done);
}

void PatientsApi::patientSendmsg(const std::string& mobile, ApiDone<std::monostate> done) {
  request<Done>({"patientSendmsg", Doctor::First, {mobile}, {{"mobile", mobile}}}, std::move(done), ::done);
}

// Binds nothing but the doctor's id and adds no parameters of its own.
void PatientsApi::groupList(ApiDone<std::vector<PatientGroupModel>> done) {
  using Groups = std::vector<PatientGroupModel>;
  request<Groups>({"groupList", Doctor::First, {}, {}}, std::move(done), [](const base::Value& reply) {
    return ApiAnswer<Groups>::accepted(groupsFrom(base::member(reply, "data")));
  });
}

// The name is not bound, but as a parameter it still may not be empty; an empty name is refused
// without being sent.
void PatientsApi::groupAdd(const std::string& name, ApiDone<std::monostate> done) {
  request<Done>({"groupAdd", Doctor::First, {}, {{"name", name}}}, std::move(done), ::done);
}

void PatientsApi::groupDelete(const std::string& groupId, ApiDone<std::monostate> done) {
  request<Done>({"groupDelete", Doctor::First, {groupId}, {{"id", groupId}}}, std::move(done), ::done);
}

// `lastgid` may be empty, for a patient who is in no group yet, while an empty uid or newgid stops
// the request. The empty texts and the `false` for GET are written out only to reach the last
// field, the list of names that may be empty.
void PatientsApi::groupUserEdit(const std::string& uid, const std::string& lastgid, const std::string& newgid,
                                ApiDone<std::monostate> done) {
  request<Done>({"groupUserEdit",
                 Doctor::First,
                 {uid, lastgid, newgid},
                 {{"uid", uid}, {"lastgid", lastgid}, {"newgid", newgid}},
                 {},
                 false,
                 {"lastgid"}},
                std::move(done), ::done);
}

// The doctor's id is sent twice, as `id` and as `did`, but stands in the signed string once,
// through Doctor::First. With no doctor's id the request is refused.
void PatientsApi::getQrcode(ApiDone<std::string> done) {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  request<std::string>({"getQrcode", Doctor::First, {}, {{"id", pid}}}, std::move(done), [](const base::Value& reply) {
    return ApiAnswer<std::string>::accepted(base::stringMember(reply, "data"));
  });
}

void PatientsApi::treatmentIndex(const std::string& patientId, ApiDone<RecordList> done) {
  request<RecordList>({"treatmentIndex", Doctor::First, {patientId}, {{"uid", patientId}}}, std::move(done),
                      [](const base::Value& reply) { return ApiAnswer<RecordList>::accepted(recordListFrom(reply)); });
}

// Doctor::None: no `did` is sent and the signature covers only the record's id followed by the
// patient's, in that order.
void PatientsApi::treatmentList(const std::string& medicalRecordId, const std::string& patientId,
                                ApiDone<RecordDetail> done) {
  request<RecordDetail>(
      {"treatmentList", Doctor::None, {medicalRecordId, patientId}, {{"id", medicalRecordId}, {"uid", patientId}}},
      std::move(done), [](const base::Value& reply) { return ApiAnswer<RecordDetail>::accepted(recordDetailFrom(reply)); });
}

// Only the patient's id is required and bound. Sickness name, content and images are free texts,
// so a record may be saved with any of them empty.
void PatientsApi::treatmentSave(const std::string& patientId, const std::string& sickname, const std::string& content,
                                const std::string& imgs, ApiDone<std::monostate> done) {
  request<Done>({"treatmentSave",
                 Doctor::First,
                 {patientId},
                 {{"uid", patientId}},
                 {{"sickname", sickname}, {"content", content}, {"imgs", imgs}},
                 true},
                std::move(done), ::done);
}

// Here the record's id travels as `treatmentid`, not as `id` as in treatmentEdit.
void PatientsApi::treatDetailEdit(const std::string& medicalRecordId, const std::string& content,
                                  const std::string& imgs, ApiDone<std::monostate> done) {
  request<Done>({"treatDetailEdit",
                 Doctor::First,
                 {medicalRecordId},
                 {{"treatmentid", medicalRecordId}},
                 {{"content", content}, {"imgs", imgs}},
                 true},
                std::move(done), ::done);
}

// The one request that binds the doctor's id after the record's. The sickness name is a free text,
// so it can be sent empty.
void PatientsApi::treatmentEdit(const std::string& medicalRecordId, const std::string& sickname,
                                ApiDone<std::monostate> done) {
  request<Done>(
      {"treatmentEdit", Doctor::Last, {medicalRecordId}, {{"id", medicalRecordId}}, {{"sickname", sickname}}, true},
      std::move(done), ::done);
}

// The order of the bound values counts, not that of the parameters: treatmentid "9" and tdid "4"
// sign "94", though tdid is listed first.
void PatientsApi::treatmentDetail(const std::string& treatmentid, const std::string& tdid, ApiDone<EntryDetail> done) {
  request<EntryDetail>(
      {"treatmentDetail", Doctor::None, {treatmentid, tdid}, {{"tdid", tdid}, {"treatmentid", treatmentid}}},
      std::move(done), [](const base::Value& reply) { return ApiAnswer<EntryDetail>::accepted(entryDetailFrom(reply)); });
}

// Items that are not objects are skipped, so the list may be shorter than the server's. The values
// are placed by position in PatientModel's field order; as five of them are strings, a swapped
// pair would still compile.
PatientsApi::PatientList PatientsApi::patientListFrom(const base::Value& reply) {
  const base::Value& data = base::member(reply, "data");
  PatientList result;
  result.newpatient = base::stringMember(data, "newpatient");
  result.isopen = base::intValue(base::member(data, "isopen"));
  result.servered = base::stringMember(data, "servered");
  for (const auto* item : objectsOf(base::member(data, "list")))
    result.list.push_back({base::stringMember(*item, "id"), base::stringMember(*item, "hxusername"),
                           base::stringMember(*item, "realname"), base::stringMember(*item, "photo"),
                           base::stringMember(*item, "mobile"), base::boolValue(base::member(*item, "hassend"))});
  return result;
}

// Filled by position: group id, group name, sex, age. Reordering the fields of PatientHome would
// mix them up without an error.
PatientsApi::PatientHome PatientsApi::patientHomeFrom(const base::Value& reply) {
  const base::Value& data = base::member(reply, "data");
  return {base::stringMember(data, "gid"), base::stringMember(data, "gname"), base::stringMember(data, "sex"),
          base::stringMember(data, "age")};
}

// Takes the list itself, not the whole reply; the caller picks `data` out first. Anything but an
// array gives no groups.
std::vector<PatientGroupModel> PatientsApi::groupsFrom(const base::Value& data) {
  std::vector<PatientGroupModel> groups;
  for (const auto* item : objectsOf(data))
    groups.push_back({base::stringMember(*item, "id"), base::stringMember(*item, "name")});
  return groups;
}

// `iscreate` and `sickinfo` stand beside `data` in this reply, not inside it, because `data` is
// the list of records itself.
PatientsApi::RecordList PatientsApi::recordListFrom(const base::Value& reply) {
  RecordList result;
  for (const auto* item : objectsOf(base::member(reply, "data")))
    result.data.push_back({base::stringMember(*item, "id"), base::stringMember(*item, "did"),
                           base::stringMember(*item, "updatetime"), base::stringMember(*item, "content"),
                           base::stringMember(*item, "realname")});
  result.iscreate = base::intValue(base::member(reply, "iscreate"));
  result.sickinfo = base::stringMember(reply, "sickinfo");
  // Tells a patient with no records, whose list is empty, from a reply that held no list; `data`
  // is empty in both cases.
  result.listed = base::member(reply, "data").is_array();
  return result;
}

// Unlike the record list, `data` is an object here, with the entries under its `list`. Each
// entry's images go through addressesOf, so either shape of address list is read.
PatientsApi::RecordDetail PatientsApi::recordDetailFrom(const base::Value& reply) {
  const base::Value& data = base::member(reply, "data");
  RecordDetail result{base::stringMember(data, "did"), base::stringMember(data, "sickname"),
                      base::stringMember(data, "sickinfo"), {}};
  for (const auto* item : objectsOf(base::member(data, "list")))
    result.list.push_back({base::stringMember(*item, "id"), base::stringMember(*item, "content"),
                           base::stringMember(*item, "addtime"), addressesOf(base::member(*item, "imgs"))});
  // As in recordListFrom, keeps an empty list apart from an absent one.
  result.listed = base::member(data, "list").is_array();
  return result;
}

// The entry lies two levels down, under `data` and then `detail`. Images are taken only from an
// array and only where an item is a non-empty string: ["a", "", 5] gives just "a", and a '|'
// joined string gives none.
PatientsApi::EntryDetail PatientsApi::entryDetailFrom(const base::Value& reply) {
  const base::Value& detail = base::member(base::member(reply, "data"), "detail");
  EntryDetail result{base::stringMember(detail, "content"), {}};
  if (const base::Value& imgs = base::member(detail, "imgs"); imgs.is_array())
    for (const auto& item : imgs)
      if (item.is_string() && !item.get_ref<const std::string&>().empty())
        result.imgs.push_back(item.get<std::string>());
  return result;
}
