/*
 * Builds the header picture at full screen width, keeping its proportions: 375 wide gives 479.5
 * high.
 */
#include "Mine/SendMoneyHeaderView.h"

#include "ui/Image.h"
#include "ui/Screen.h"

std::shared_ptr<SendMoneyHeaderView> SendMoneyHeaderView::sendMoneyHeaderView() {
  auto view = std::make_shared<SendMoneyHeaderView>();
  const double width = ui::Screen::main().bounds().size.width;
  view->setFrame({0, 0, width, width * kHeightRatio});
  view->setImage(ui::Image::named("yq_header"));
  return view;
}
