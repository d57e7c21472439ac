#pragma once
// The detail of one real-name circle post, "动态详情", loaded by the post's id. So far the
// titled screen holding the post it was opened for.

#include "Circle/RelaNameMode.h"
#include "Tool/TitledViewController.h"

class RelaNameDetailViewController : public TitledViewController {
 public:
  RelaNameDetailViewController() : TitledViewController("动态详情") {}

  // Set before the page is shown.
  const RelaNameMode& mode() const { return mode_; }
  void setMode(RelaNameMode mode) { mode_ = std::move(mode); }

 private:
  RelaNameMode mode_;
};
