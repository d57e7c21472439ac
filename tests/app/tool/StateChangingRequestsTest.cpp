/*
 * Runs a table of requests through StateChangingRequests::contains and compares each verdict with
 * the expected one. A row holds a path, its parameters and whether the request counts as changing
 * something. The operation may be named in the parameters or in the path's own query, and the
 * query rows give their keys in both orders.
 */
#include "Tool/StateChangingRequests.h"

#include <gtest/gtest.h>

#include "support/Sandbox.h"

using base::Value;

namespace {

// The operation's name does not always settle the verdict. "info" counts as a change with status
// "edit" but not with "get", and "form_exec" counts once a "week" is sent along but not with the
// uid alone.
TEST(StateChangingRequestsTest, TheOperationIsFoundInThePathsQueryOrInTheParameters) {
  testing_support::Sandbox sandbox;
  struct Case {
    const char* path;
    // A Value rather than a map, so that a row can also pass an empty object or null; both such
    // rows expect false.
    Value parameters;
    bool changes;
  } cases[] = {
      {"club/doctorApp.interface.php", {{"command", "register"}}, true},
      {"club/doctorApp.interface.php", {{"command", "sendCode"}, {"from", "regis"}}, true},
      {"club/doctorApp.interface.php", {{"command", "info"}, {"status", "edit"}}, true},
      {"club/doctorApp.interface.php", {{"command", "info"}, {"status", "get"}}, false},
      {"club/doctorApp.interface.php", {{"command", "quesList"}}, false},
      {"club/pointApp.interface.php", {{"command", "addpoint"}, {"money", "5"}}, true},
      {"club/pointApp.interface.php", {{"command", "detail"}}, false},
      {"index.interface.php", {{"a", "dcFriend"}, {"m", "friend_add"}}, true},
      {"index.interface.php?", {{"a", "literature"}, {"m", "zpCollect"}}, true},
      {"index.interface.php?", {{"a", "literature"}, {"m", "zpSearch"}}, false},
      {"index.interface.php?a=chat&m=groupInit", {{"timestamp", "1"}, {"bind", "7"}}, true},
      {"index.interface.php?m=quickReplyDel&a=chat", {{"timestamp", "1"}}, true},
      {"index.interface.php?m=addDocUser&a=chat", {{"id", "7"}}, false},
      {"index.interface.php?a=chat&m=patientList", {{"cat", "0"}}, false},
      {"zixun/index.interface.php", {{"c", "collection"}, {"a", "actionDel"}}, true},
      {"zixun/index.interface.php", {{"c", "article"}, {"a", "list"}}, false},
      {"zhaopin/deliverresume.interface.php", {{"id", "3"}}, true},
      {"zhaopin/index.interface.php", {{"page", 1}}, false},
      {"family/open.interface.php", {{"func", "form_exec"}, {"uid", "7"}}, false},
      {"family/open.interface.php", {{"func", "form_exec"}, {"uid", "7"}, {"week", "30"}}, true},
      {"family/open.interface.php", {{"func", "open_free_or_discount"}}, true},
      {"other/register.php", Value::object(), false},
      {"club/doctorApp.interface.php", nullptr, false},
  };
  // Many rows share a path, so the message prints the parameters too, to tell which row failed.
  for (const auto& c : cases)
    EXPECT_EQ(StateChangingRequests::contains(c.path, c.parameters), c.changes) << c.path << " " << c.parameters.dump();
}

}  // namespace
