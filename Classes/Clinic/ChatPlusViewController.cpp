#include "Clinic/ChatPlusViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/Calendar.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

namespace texts = ClinicTexts::ChatPlus;

constexpr int kColumns = 3;
constexpr double kMargin = 15;
constexpr double kChoiceHeight = 44;
constexpr double kCellHeight = 40;
constexpr double kGap = 10;

}  // namespace

base::Date ChatPlusViewController::dayOfWeek(int week, base::Date today) {
  const base::Calendar calendar;
  // The calendar counts 1 Sunday … 7 Saturday; the clinic 1 Monday … 7 Sunday.
  const int wanted = week % 7 + 1;
  base::Date day = calendar.startOfDay(today).value_or(today);
  for (int i = 0; i < 7; ++i) {
    const base::Date candidate = calendar.dateByAddingComponents({.day = i}, day).value_or(day);
    if (calendar.components(candidate).weekday == wanted) return candidate;
  }
  return day;
}

void ChatPlusViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(texts::kTitle);
  auto self = selfAs<ChatPlusViewController>();
  auto done = ui::BarButtonItem::create(texts::kDone);
  done->addTarget(self, &ChatPlusViewController::done);
  navigationItem()->setRightBarButtonItem(done);

  const double width = view()->bounds().width();
  choiceLabel_ = ui::Label::create({kMargin, kMargin, width - 2 * kMargin, kChoiceHeight});
  choiceLabel_->setText(texts::kNothingChosen);
  view()->addSubview(choiceLabel_);
  grid_ = ui::View::create({0, 2 * kMargin + kChoiceHeight, width, 0});
  view()->addSubview(grid_);

  std::weak_ptr<ChatPlusViewController> weak = self;
  ClinicApi::clinicTimes([weak](const ApiAnswer<std::vector<ClinicTime>>& answer) {
    auto screen = weak.lock();
    if (!screen || ScreenMessage::showNotAccepted(answer)) return;
    screen->showTimes(answer.value());
  });
}

void ChatPlusViewController::showTimes(std::vector<ClinicTime> times) {
  times_ = std::move(times);
  chosen_.reset();
  for (const auto& cell : std::vector<std::shared_ptr<ui::View>>(grid_->subviews())) cell->removeFromSuperview();
  const double width = view()->bounds().width();
  const double cellWidth = (width - 2 * kMargin - (kColumns - 1) * kGap) / kColumns;
  auto self = selfAs<ChatPlusViewController>();
  for (std::size_t i = 0; i < times_.size(); ++i) {
    const int column = static_cast<int>(i % kColumns);
    const int row = static_cast<int>(i / kColumns);
    auto cell = ui::Button::create(ui::Button::Type::Custom, {kMargin + column * (cellWidth + kGap),
                                                              row * (kCellHeight + kGap), cellWidth, kCellHeight});
    cell->setTitle(times_[i].text());
    cell->setTitleColor(ui::Color::blackColor());
    std::weak_ptr<ChatPlusViewController> weak = self;
    cell->addAction(
        [weak, i](ui::Control&) {
          if (auto screen = weak.lock()) screen->choose(i);
        },
        ui::Control::TouchUpInside);
    grid_->addSubview(cell);
  }
  const std::size_t rows = (times_.size() + kColumns - 1) / kColumns;
  ui::Rect frame = grid_->frame();
  frame.size.height = rows * (kCellHeight + kGap);
  grid_->setFrame(frame);
  choiceLabel_->setText(texts::kNothingChosen);
}

void ChatPlusViewController::choose(std::size_t index) {
  if (index >= times_.size()) return;
  chosen_ = index;
  const auto& cells = grid_->subviews();
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (auto button = std::dynamic_pointer_cast<ui::Button>(cells[i])) button->setSelected(i == index);
  choiceLabel_->setText(std::string(texts::kChosenPrefix) + times_[index].text());
}

void ChatPlusViewController::done() {
  if (!chosen_) {
    UIViewControllerHUD::showHint(*this, texts::kNoChoice);
    return;
  }
  const ClinicTime time = times_[*chosen_];
  if (backString_) backString_({dayOfWeek(time.week, base::Date::now()), time.text()});
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
