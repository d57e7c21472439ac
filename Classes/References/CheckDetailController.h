/*
 * Supplies the channel number and the collect event that the shared item page leaves to its
 * subclasses.
 */
#pragma once
// An examination of the examination handbook.

#include "References/HandbookItemPage.h"
#include "References/SubCheckBookModel.h"

class CheckDetailController : public HandbookItemPage<SubCheckBookModel> {
 public:
  static constexpr int kChannel = 1;

 protected:
  int itemChannel() const override { return kChannel; }
  const char* collectEvent() const override { return "sccollection"; }
};
