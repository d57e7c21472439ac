/*
 * Builds the title bar and the pager of a tabbed screen and translates between them. Title tags
 * and pager pages both count from 1, so a caller can turn the result of restingPage() into the tag
 * of the matching button by multiplying it with the tag step.
 */
#include "References/HandbookTabs.h"

#include "References/ReferencesKeys.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace HandbookTabs {

namespace {

constexpr const char* kDividerColour = "#dddddd";
constexpr double kDividerWidth = 0.5;
constexpr double kDividerHeight = 28;

// A text that is no valid colour gives gray instead of failing.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

}  // namespace

std::vector<std::shared_ptr<ui::Button>> addTitleButtons(ui::View& titleView, std::span<const char* const> titles,
                                                         double dividerTop) {
  std::vector<std::shared_ptr<ui::Button>> buttons;
  // Leaves before the width is divided by the number of titles.
  if (titles.empty()) return buttons;
  const double width = titleView.bounds().width() / static_cast<double>(titles.size());
  const double height = titleView.bounds().height();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // In a bar 320 wide, four titles get 80 each, so the third starts at 160 and is tagged 300.
    auto button = ui::Button::create(ui::Button::Type::Custom, {width * static_cast<double>(i), 0, width, height});
    button->setTag(static_cast<int>(i + 1) * ReferencesKeys::kTitleTagStep);
    button->setTitle(titles[i]);
    button->setTitleColor(hex(kTitleColour));
    button->setTitleColor(hex(kSelectedColour), ui::Control::Selected);
    button->titleLabel()->setFont(ui::Font::systemFont(kTitleFont));
    button->setBackgroundColor(ui::Color::clearColor());
    // Placed in the button's own coordinates: in a button 80 wide it starts at 79.5. The last
    // button has one too.
    auto divider = ui::View::create({width - kDividerWidth, dividerTop, kDividerWidth, kDividerHeight});
    divider->setBackgroundColor(hex(kDividerColour));
    button->addSubview(divider);
    titleView.addSubview(button);
    buttons.push_back(std::move(button));
  }
  return buttons;
}

void select(ui::View& titleView, ui::Button& button) {
  for (const auto& subview : titleView.subviews())
    if (auto other = std::dynamic_pointer_cast<ui::Button>(subview)) other->setSelected(false);
  // Comes after the loop, which has just deselected this button as well.
  button.setSelected(true);
}

std::shared_ptr<ui::ScrollView> pager(const ui::Rect& frame, int pages) {
  auto pager = ui::ScrollView::create(frame);
  // The content height of 0 leaves nothing to scroll vertically, so the pager moves sideways only.
  pager->setContentSize({frame.width() * pages, 0});
  pager->setPagingEnabled(true);
  pager->setBounces(false);
  return pager;
}

int restingPage(const ui::ScrollView& pager) {
  const double width = pager.bounds().width();
  if (width <= 0) return 1;
  // The fraction is cut off: at a width of 320, an offset of 640 is page 3 and one of 300 still
  // page 1.
  return static_cast<int>(pager.contentOffset().x / width) + 1;
}

}  // namespace HandbookTabs
