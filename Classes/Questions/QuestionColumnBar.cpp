/*
 * Builds the column buttons on a bar owned by the caller and finds them again by tag, keeping no
 * state of its own. The count passed to select should therefore be the one the columns were added
 * with.
 */
#include "Questions/QuestionColumnBar.h"

#include <algorithm>
#include <cmath>

#include "Questions/QuestionsKeys.h"
#include "Questions/QuestionsTexts.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace QuestionColumnBar {

namespace {

constexpr double kSeparatorHeight = 32;

ui::Color normalTitle() { return ui::Color::rgba(0.4, 0.4, 0.4); }
ui::Color selectedTitle() { return ui::Color::rgb255(13, 195, 192); }

}  // namespace

std::shared_ptr<ui::Button> addColumn(ui::View& bar, int index, int count, const std::string& title) {
  // Needs a count above zero and a bar that already has its width. At 320 with four columns the
  // step is 80: each button is 79 wide, and the separator begins at the next multiple of 80.
  const double step = bar.bounds().width() / count;
  auto button = ui::Button::create(ui::Button::Type::Custom, {index * step, 0, step - 1, kHeight});
  button->setTag(QuestionsKeys::kColumnButtonTag + index);
  button->setTitle(title);
  button->setTitleColor(normalTitle());
  button->setTitleColor(selectedTitle(), ui::Control::Selected);
  button->titleLabel()->setFont(ui::Font::systemFont(14));
  bar.addSubview(button);
  auto separator = ui::ImageView::create({(index + 1) * step, (kHeight - kSeparatorHeight) / 2, 1, kSeparatorHeight});
  separator->setImage(ui::Image::named(QuestionsTexts::Home::kLineImage));
  separator->setHidden(index == count - 1);
  bar.addSubview(separator);
  return button;
}

void addBottomLine(ui::View& bar) {
  auto bottom = ui::ImageView::create({0, kHeight - 1, bar.bounds().width(), 1});
  bottom->setImage(ui::Image::named(QuestionsTexts::Home::kLineImage));
  bar.addSubview(bottom);
}

void select(ui::View& bar, int count, int index) {
  for (int i = 0; i < count; ++i)
    if (auto button = std::dynamic_pointer_cast<ui::Button>(bar.viewWithTag(QuestionsKeys::kColumnButtonTag + i)))
      button->setSelected(i == index);
}

int pageIndex(const ui::ScrollView& scrollView, int count) {
  const double width = scrollView.bounds().width();
  // Avoids dividing by zero before the view has a size.
  if (count <= 0 || width <= 0) return 0;
  // An offset of 640 at width 320 gives page 2; offsets pulled beyond either end are clamped to
  // the first or last page.
  return std::clamp(static_cast<int>(std::trunc(scrollView.contentOffset().x / width)), 0, count - 1);
}

}  // namespace QuestionColumnBar
