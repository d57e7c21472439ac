#pragma once
// What the anonymous feed view asks of the screen that holds it.

#include <string>

#include "Circle/RelaNameMode.h"

class NOrelaNameViewDelegate {
 public:
  virtual ~NOrelaNameViewDelegate() = default;
  // The notices of the feed `number` (1 real-name, 2 anonymous).
  virtual void goNottificationCenterViewController(int /*number*/) {}
  // The feed has loaded: the counters are due again.
  virtual void loadingNewInforMation(const std::string& /*ignored*/) {}
  virtual void shareMessage(const RelaNameMode& /*post*/) {}
  // The page of the anonymous `post`.
  virtual void goDeatilViewControllerForFalseRelaNameDetailView(const RelaNameMode& /*post*/) {}
};
