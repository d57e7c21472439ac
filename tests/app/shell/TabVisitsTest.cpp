// Visits to the tabs, as a doctor goes from one to another all day: whatever a visit made and
// no longer shows is freed with it, so ten times the visits keep no more than the tabs show.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "TabShellFixture.h"
#include "ui/Control.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace tabshell_test {
namespace {

using Views = std::set<std::weak_ptr<ui::View>, std::owner_less<>>;

void gather(const std::shared_ptr<ui::View>& view, Views& into) {
  into.insert(view);
  for (const auto& subview : view->subviews()) gather(subview, into);
}

class TabVisitsTest : public TabShellTest {
 protected:
  // Every view the window has shown during the visits, held weakly.
  Views made;

  void visit(int tab) {
    bar()->tabBarButtons().at(static_cast<std::size_t>(tab))->sendActionsForControlEvents(ui::Control::TouchDown);
    base::RunLoop::main().runPending();
    harness->advance(1);
    gather(harness->window(), made);
  }
  // The views made during the visits that are alive but no longer in the window, by class.
  std::map<std::string, int> keptUnshown() const {
    Views shown;
    gather(harness->window(), shown);
    std::map<std::string, int> kept;
    for (const auto& weak : made)
      if (auto view = weak.lock(); view && !shown.count(weak)) ++kept[typeid(*view).name()];
    return kept;
  }
  static int total(const std::map<std::string, int>& kept) {
    int sum = 0;
    for (const auto& [name, count] : kept) sum += count;
    return sum;
  }
  static std::string named(const std::map<std::string, int>& kept) {
    std::string text;
    for (const auto& [name, count] : kept) text += name + " ×" + std::to_string(count) + "; ";
    return text;
  }
};

TEST_F(TabVisitsTest, TenTimesTheVisitsToATabKeepNoMoreThanItShows) {
  openShell();
  for (const int tab : {3, 1, 2}) {
    SCOPED_TRACE(tab);
    made.clear();
    const auto after = [&](int visits) {
      for (int i = 0; i < visits; ++i) {
        visit(tab);
        visit(0);
      }
      return keptUnshown();
    };
    const auto at20 = after(20);
    const auto at200 = after(180);
    EXPECT_LE(total(at200), total(at20)) << "kept after 20 visits: " << named(at20) << "\nafter 200: " << named(at200);
  }
}

}  // namespace
}  // namespace tabshell_test
