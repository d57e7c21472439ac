#pragma once
// The picture at the top of the invitation page, as high as the screen's width allows
// (959/750 of it).

#include <memory>

#include "ui/ImageView.h"

class SendMoneyHeaderView : public ui::ImageView {
 public:
  static constexpr double kHeightRatio = 959.0 / 750.0;
  static std::shared_ptr<SendMoneyHeaderView> sendMoneyHeaderView();
};
