/*
 * Builds a screen that explains which picture sources are refused. The refusals are read once,
 * when the view loads, and joined into one text that a centred label shows below the navigation
 * bar; the bar's right button dismisses the screen.
 */
#include "Tool/NoPictureViewController.h"

#include "Tool/CommonTool.h"
#include "Tool/ToolTexts.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

namespace {

namespace noPictureTexts = ToolTexts::NoPicture;

constexpr double kTextMargin = 20;
constexpr double kTextTop = 40;

// What the phone refuses the application now, each with where the user allows it again.
std::string refusals() {
  std::string text;
  if (!CommonTool::isAllowPhoto()) text = noPictureTexts::kAlbumRefused;
  // The line break goes in only when the album text is already there, so a camera refusal alone
  // does not start with an empty line.
  if (!CommonTool::isAllowTakePhoto())
    text += (text.empty() ? "" : "\n") + ToolTexts::PictureSource::kCameraRefusedTitle;
  return text;
}

}  // namespace

void NoPictureViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(noPictureTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  navigationItem()->setLeftBarButtonItem(nullptr);
  navigationItem()->setHidesBackButton(true);
  auto cancelButton = ui::Button::create(ui::Button::Type::Custom, {0, 0, 40, 30});
  cancelButton->setTitle("取消");
  cancelButton->addTarget(selfAs<NoPictureViewController>(), &NoPictureViewController::cancel,
                          ui::Control::TouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(cancelButton));

  const std::string text = refusals();
  // With nothing refused the screen keeps just its title and the cancel button.
  if (text.empty()) return;
  auto label = ui::Label::create();
  label->setNumberOfLines(0);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::systemFont(15));
  label->setTextColor(ui::Color::grayColor());
  label->setText(text);
  const double width = view()->bounds().width() - 2 * kTextMargin;
  // The label is as high as its text needs at this width: a view 320 wide leaves 280 for the text
  // after both margins.
  label->setFrame({kTextMargin, kTextTop, width, label->sizeThatFits({width, view()->bounds().height()}).height});
  view()->addSubview(label);
}

void NoPictureViewController::cancel() { dismissViewControllerAnimated(true); }
