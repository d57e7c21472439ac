#pragma once
// The one-choice pickers' fixture: a signed-in doctor, picker lists of the test's own, and
// the checks every picker shares (its message's life, the empty-list placeholder, the
// items marked as chosen).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TwoColumnPickerFixture.h"
#include "Tool/BasicViewController.h"
#include "ui/TableView.h"

namespace mine_test {

class PickerFixture : public TwoColumnPickerFixture {
 protected:
  PickerFixture() { signIn(); }

  // The message stands until `seconds` from now, then fades out (0.3 s) and is gone.
  void expectHiddenAfter(const std::string& message, double seconds) {
    harness.advance(seconds - 0.05);
    EXPECT_EQ(hudText(), message);
    harness.advance(0.4);
    EXPECT_EQ(hudText(), "") << "hidden " << seconds << " s later";
  }

  static bool hasPlaceholder(const std::shared_ptr<ui::TableView>& table, int tag = BasicViewController::kNoDataTag) {
    for (const auto& view : table->subviews())
      if (view->tag() == tag) return true;
    return false;
  }

  template <typename T>
  static std::vector<std::string> chosen(const std::vector<T>& items) {
    std::vector<std::string> names;
    for (const auto& item : items)
      if (item.isChoose) names.push_back(item.name);
    return names;
  }

  // Leaves the top screen and lets the pop finish.
  void leave() {
    harness.advance(1);
    harness.back();
    harness.advance(1);
  }
};

}  // namespace mine_test
