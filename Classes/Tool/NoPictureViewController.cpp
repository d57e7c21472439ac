#include "Tool/NoPictureViewController.h"

#include "Tool/ToolTexts.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"

namespace {

namespace noPictureTexts = ToolTexts::NoPicture;

}  // namespace

void NoPictureViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(noPictureTexts::kTitle);
  navigationItem()->setLeftBarButtonItem(nullptr);
  navigationItem()->setHidesBackButton(true);
  auto cancelButton = ui::Button::create(ui::Button::Type::Custom, {0, 0, 40, 30});
  cancelButton->setTitle("取消");
  cancelButton->addTarget(selfAs<NoPictureViewController>(), &NoPictureViewController::cancel,
                          ui::Control::TouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(cancelButton));
}

void NoPictureViewController::cancel() { dismissViewControllerAnimated(true); }
