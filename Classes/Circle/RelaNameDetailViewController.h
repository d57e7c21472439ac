#pragma once
// The detail of one real-name circle post, "动态详情", loaded by the post's id. So far the
// titled screen holding the post it was opened for, and the block a feed gives it to hear
// of the post's deletion.

#include <functional>

#include "Circle/CircleTexts.h"
#include "Circle/RelaNameMode.h"
#include "Tool/TitledViewController.h"

class RelaNameDetailViewController : public TitledViewController {
 public:
  // Hands the deleted post back to the feed that opened the page.
  using DeleteBlock = std::function<void(const RelaNameMode& post)>;

  RelaNameDetailViewController() : TitledViewController(CircleTexts::kDetailTitle) {}

  // Set before the page is shown.
  const RelaNameMode& mode() const { return mode_; }
  void setMode(RelaNameMode mode) { mode_ = std::move(mode); }
  const DeleteBlock& deleteThisMe() const { return deleteThisMe_; }
  void setDeleteThisMe(DeleteBlock block) { deleteThisMe_ = std::move(block); }

 private:
  RelaNameMode mode_;
  DeleteBlock deleteThisMe_;
};
