#pragma once
// What a real-name post's row hands to the feed that shows it: praise, comments and replies,
// deletions, the friend request, the profile editor and sharing.

#include <string>

#include "Circle/CommentSecondModel.h"
#include "Circle/RelaNameMode.h"

class relaNameTableCellDelegate {
 public:
  virtual ~relaNameTableCellDelegate() = default;
  // Praises the post `dynamicId` of `toUserId`, or takes the praise back.
  virtual void requestPraiseListConnection(const std::string& /*dynamicId*/, const std::string& /*toUserId*/,
                                           long /*index*/) {}
  // Opens the comment bar: a comment on the post when `commitId` is empty, else a reply to
  // that comment of `toUserId` (`userName` its nickname).
  virtual void commentListCommentUserTD(const std::string& /*userId*/, const std::string& /*toUserId*/,
                                        const std::string& /*dynamicId*/, const std::string& /*content*/,
                                        const std::string& /*commitId*/, const std::string& /*userName*/,
                                        long /*index*/) {}
  // Deletes the signed-in doctor's comment `commitId` of the post `dynamicId`.
  virtual void deleUserCommitID(const std::string& /*commitId*/, const std::string& /*dynamicId*/, long /*index*/) {}
  // Deletes the signed-in doctor's post.
  virtual void deleteUserInforDynamicID(const std::string& /*dynamicId*/, const RelaNameMode& /*post*/) {}
  virtual void pushAddFirendViewController(const std::string& /*userId*/) {}
  virtual void pushMySelfInfoMation() {}
  virtual void shareThisMessage(const RelaNameMode& /*post*/) {}
};
