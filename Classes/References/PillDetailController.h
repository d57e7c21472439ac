/*
 * Fits the general handbook item page to drugs by giving the channel and the event name of their
 * collection.
 */
#pragma once
// A drug of the drug reference.

#include "References/HandbookItemPage.h"
#include "References/PharmaThirdModel.h"

class PillDetailController : public HandbookItemPage<PharmaThirdModel> {
 public:
  static constexpr int kChannel = 2;

 protected:
  int itemChannel() const override { return kChannel; }
  const char* collectEvent() const override { return "ydcollection"; }
};
