#include "Tool/StateChangingRequests.h"

#include <algorithm>
#include <array>

#include "net/ApiRoute.h"
#include "net/FormEncoding.h"

namespace {

struct Entry {
  // As net::ApiRoute writes a route: "path?selector".
  std::string_view route;
  // Where one operation both reads and writes: the parameter that makes it write, and
  // the value it must have (any value when empty).
  std::string_view writesWith = {};
  std::string_view writingValue = {};
};

constexpr auto kEntries = std::to_array<Entry>({
    // Account, profile and question area.
    {"club/doctorApp.interface.php?command=login"},
    {"club/doctorApp.interface.php?command=register"},
    {"club/doctorApp.interface.php?command=sendCode"},
    {"club/doctorApp.interface.php?command=backPwd"},
    {"club/doctorApp.interface.php?command=bindPhone"},
    {"club/doctorApp.interface.php?command=info", "status", "edit"},
    {"club/doctorApp.interface.php?command=job_rz"},
    {"club/doctorApp.interface.php?command=yixue_rz"},
    {"club/doctorApp.interface.php?command=imgload"},
    {"club/doctorApp.interface.php?command=replySave"},
    {"club/doctorApp.interface.php?command=replyZhuiwen"},
    {"club/doctorApp.interface.php?command=skip"},
    {"club/doctorApp.interface.php?command=tousu"},
    {"club/doctorApp.interface.php?command=editSub"},
    {"club/doctorApp.interface.php?command=templateAdd"},
    {"club/doctorApp.interface.php?command=templateDel"},
    {"club/doctorApp.interface.php?command=save_smrenz"},
    {"club/doctorApp.interface.php?command=expertOpen"},
    // Clinic services, sign-in and points.
    {"club/yuyueApp.interface.php?command=ordersub"},
    {"club/yuyueApp.interface.php?command=subscribe"},
    {"club/yuyueApp.interface.php?command=addstop"},
    {"club/phoneApp.interface.php?command=phonedoc_save"},
    {"club/qdApp.interface.php?command=qdSave"},
    {"club/pointApp.interface.php?command=addpoint"},
    {"family/open.interface.php?func=form_exec", "week"},
    {"family/open.interface.php?func=open_free_or_discount"},
    // Chat module: doctor group, patients, groups, records, quick replies, pushes, invitations.
    {"index.interface.php?a=chat&m=groupInit"},
    {"index.interface.php?a=chat&m=patientdelete"},
    {"index.interface.php?a=chat&m=patientSendmsg"},
    {"index.interface.php?a=chat&m=groupAdd"},
    {"index.interface.php?a=chat&m=groupDelete"},
    {"index.interface.php?a=chat&m=groupUserEdit"},
    {"index.interface.php?a=chat&m=treatmentSave"},
    {"index.interface.php?a=chat&m=treatDetailEdit"},
    {"index.interface.php?a=chat&m=treatmentEdit"},
    {"index.interface.php?a=chat&m=quickReplyAdd"},
    {"index.interface.php?a=chat&m=quickReplyDel"},
    {"index.interface.php?a=chat&m=setaskpush"},
    {"index.interface.php?a=chat&m=invitefriend"},
    // Friends and the circle.
    {"index.interface.php?a=dcFriend&m=friend_add"},
    {"index.interface.php?a=dcFriend&m=friend_del"},
    {"index.interface.php?a=dynamic&m=dynamic_add"},
    {"index.interface.php?a=dynamic&m=dynamic_del"},
    {"index.interface.php?a=comment&m=comment"},
    {"index.interface.php?a=comment&m=comment_del"},
    {"index.interface.php?a=praise&m=praise"},
    // Literature: collections, account binding, paid downloads.
    {"index.interface.php?a=literature&m=zpCollect"},
    {"index.interface.php?a=literature&m=zpDelshoucang"},
    {"index.interface.php?a=literature&m=zpBound"},
    {"index.interface.php?a=literature&m=zpDown"},
    // News: collections, praise, comments.
    {"zixun/index.interface.php?c=collection&a=actionAdd"},
    {"zixun/index.interface.php?c=collection&a=actionDel"},
    {"zixun/index.interface.php?c=praise&a=actionAdd"},
    {"zixun/index.interface.php?c=comment&a=comment"},
    // Jobs: the whole scripts that write.
    {"zhaopin/deliverresume.interface.php"},
    {"zhaopin/show_resume.interface.php"},
});

}  // namespace

bool StateChangingRequests::contains(std::string_view path, const base::Value& parameters) {
  auto mark = path.find('?');
  net::form::Pairs query;
  if (mark != std::string_view::npos) query = net::form::decode(path.substr(mark + 1));
  net::form::Pairs form;
  if (parameters.is_object())
    for (const auto& [key, value] : parameters.items()) form.emplace_back(key, base::stringValue(value));
  auto route = net::ApiRoute::of(path.substr(0, mark), query, form);

  return std::any_of(kEntries.begin(), kEntries.end(), [&](const Entry& entry) {
    auto listed = net::ApiRoute::parse(entry.route);
    if (listed.path != route.path) return false;
    if (!listed.selector.empty() && listed.selector != route.selector) return false;
    if (entry.writesWith.empty()) return true;
    const std::string* value = net::form::find(query, entry.writesWith);
    if (!value) value = net::form::find(form, entry.writesWith);
    return value && (entry.writingValue.empty() || *value == entry.writingValue);
  });
}
