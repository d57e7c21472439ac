#pragma once
// What an anonymous post's row hands to the feed that shows it.

#include "Circle/RelaNameMode.h"

class falseRelaNameDelegate {
 public:
  virtual ~falseRelaNameDelegate() = default;
  virtual void shareaddMessage(const RelaNameMode& /*post*/) {}
};
