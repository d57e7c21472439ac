/*
 * Decides whether a request writes by matching it against a fixed table. contains cuts the path at
 * the question mark, decodes the query, turns the parameters into text pairs and lets
 * net::ApiRoute reduce all this to a path and a selector. One entry that agrees on the path, the
 * selector and, where it names one, the writing parameter is enough. A request that matches no
 * entry counts as reading, so an endpoint left out of the table gets the answer false.
 */
#include "Tool/StateChangingRequests.h"

#include <algorithm>
#include <array>

#include "Tool/ApiPaths.h"
#include "net/ApiRoute.h"
#include "net/FormEncoding.h"

namespace {

// One row of the table. Its fields are views, not copies, so the text they point at must live as
// long as the table, as string literals do.
struct Entry {
  std::string_view path;
  // The parameters that pick the operation, as net::ApiRoute writes them; empty for every
  // operation of the script.
  std::string_view selector;
  // Where one operation both reads and writes: the parameter that makes it write, and
  // the value it must have (any value when empty).
  std::string_view writesWith = {};
  // Read only when writesWith is set; compared exactly, letter case included.
  std::string_view writingValue = {};
};

// std::to_array takes the length from the list, so a new row needs no count changed, and the order
// of rows does not affect the answer. A selector is compared as one whole string, so its
// parameters must stand in the order net::ApiRoute writes them: "m=groupAdd&a=chat" is not equal
// to "a=chat&m=groupAdd".
constexpr auto kEntries = std::to_array<Entry>({
    // Account, profile and question area.
    {ApiPaths::kDoctorApp, "command=login"},
    {ApiPaths::kDoctorApp, "command=register"},
    {ApiPaths::kDoctorApp, "command=sendCode"},
    {ApiPaths::kDoctorApp, "command=backPwd"},
    {ApiPaths::kDoctorApp, "command=bindPhone"},
    {ApiPaths::kDoctorApp, "command=info", "status", "edit"},
    {ApiPaths::kDoctorApp, "command=job_rz"},
    {ApiPaths::kDoctorApp, "command=yixue_rz"},
    {ApiPaths::kDoctorApp, "command=imgload"},
    {ApiPaths::kDoctorApp, "command=replySave"},
    {ApiPaths::kDoctorApp, "command=replyZhuiwen"},
    {ApiPaths::kDoctorApp, "command=skip"},
    {ApiPaths::kDoctorApp, "command=tousu"},
    {ApiPaths::kDoctorApp, "command=editSub"},
    {ApiPaths::kDoctorApp, "command=templateAdd"},
    {ApiPaths::kDoctorApp, "command=templateDel"},
    {ApiPaths::kDoctorApp, "command=save_smrenz"},
    {ApiPaths::kDoctorApp, "command=expertOpen"},
    // Clinic services, sign-in and points.
    {ApiPaths::kYuyueApp, "command=ordersub"},
    {ApiPaths::kYuyueApp, "command=subscribe"},
    {ApiPaths::kYuyueApp, "command=addstop"},
    {ApiPaths::kPhoneApp, "command=phonedoc_save"},
    {ApiPaths::kQdApp, "command=qdSave"},
    {ApiPaths::kPointApp, "command=addpoint"},
    {ApiPaths::kFamilyOpen, "func=form_exec", "week"},
    {ApiPaths::kFamilyOpen, "func=open_free_or_discount"},
    // Chat module: doctor group, patients, groups, records, quick replies, pushes, invitations.
    {ApiPaths::kIndex, "a=chat&m=groupInit"},
    {ApiPaths::kIndex, "a=chat&m=patientdelete"},
    {ApiPaths::kIndex, "a=chat&m=patientSendmsg"},
    {ApiPaths::kIndex, "a=chat&m=groupAdd"},
    {ApiPaths::kIndex, "a=chat&m=groupDelete"},
    {ApiPaths::kIndex, "a=chat&m=groupUserEdit"},
    {ApiPaths::kIndex, "a=chat&m=treatmentSave"},
    {ApiPaths::kIndex, "a=chat&m=treatDetailEdit"},
    {ApiPaths::kIndex, "a=chat&m=treatmentEdit"},
    {ApiPaths::kIndex, "a=chat&m=quickReplyAdd"},
    {ApiPaths::kIndex, "a=chat&m=quickReplyDel"},
    {ApiPaths::kIndex, "a=chat&m=setaskpush"},
    {ApiPaths::kIndex, "a=chat&m=invitefriend"},
    // Friends and the circle.
    {ApiPaths::kIndex, "a=dcFriend&m=friend_add"},
    {ApiPaths::kIndex, "a=dcFriend&m=friend_del"},
    {ApiPaths::kIndex, "a=dynamic&m=dynamic_add"},
    {ApiPaths::kIndex, "a=dynamic&m=dynamic_del"},
    {ApiPaths::kIndex, "a=comment&m=comment"},
    {ApiPaths::kIndex, "a=comment&m=comment_del"},
    {ApiPaths::kIndex, "a=praise&m=praise"},
    // Literature: collections, account binding, paid downloads.
    {ApiPaths::kIndex, "a=literature&m=zpCollect"},
    {ApiPaths::kIndex, "a=literature&m=zpDelshoucang"},
    {ApiPaths::kIndex, "a=literature&m=zpBound"},
    {ApiPaths::kIndex, "a=literature&m=zpDown"},
    // News: collections, praise, comments.
    {ApiPaths::kNews, "c=collection&a=actionAdd"},
    {ApiPaths::kNews, "c=collection&a=actionDel"},
    {ApiPaths::kNews, "c=praise&a=actionAdd"},
    {ApiPaths::kNews, "c=comment&a=comment"},
    // Jobs: the whole scripts that write.
    {ApiPaths::kJobDeliverResume, ""},
    {ApiPaths::kJobShowResume, ""},
});

}  // namespace

bool StateChangingRequests::contains(std::string_view path, const base::Value& parameters) {
  auto mark = path.find('?');
  net::form::Pairs query;
  if (mark != std::string_view::npos) query = net::form::decode(path.substr(mark + 1));
  net::form::Pairs form;
  // Parameters that are not an object add no pairs, and the route then rests on the path and its
  // query alone.
  if (parameters.is_object())
    for (const auto& [key, value] : parameters.items()) form.emplace_back(key, base::stringValue(value));
  // Without a question mark, mark is npos, and substr(0, npos) gives the whole path.
  auto route = net::ApiRoute::of(path.substr(0, mark), query, form);

  return std::any_of(kEntries.begin(), kEntries.end(), [&](const Entry& entry) {
    if (entry.path != route.path) return false;
    if (!entry.selector.empty() && entry.selector != route.selector) return false;
    // Path and selector have settled it for most rows: command=skip is a match here, whatever else
    // the request carries.
    if (entry.writesWith.empty()) return true;
    // The query is asked first and wins when both carry the parameter: status=edit in the query
    // with status=view in the form counts as writing, the reverse does not.
    const std::string* value = net::form::find(query, entry.writesWith);
    if (!value) value = net::form::find(form, entry.writesWith);
    // For command=info, status=edit matches, while another status or none at all does not, so the
    // request counts as reading. For func=form_exec the value of week is not looked at; its
    // presence is enough.
    return value && (entry.writingValue.empty() || *value == entry.writingValue);
  });
}
