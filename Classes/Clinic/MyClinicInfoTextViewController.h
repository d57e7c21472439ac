#pragma once
// One stored text of a clinic service, read only (an introduction, a treatment range, an
// explanation), titled by the opener; lines stand 7 points apart.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace ui {
class Label;
}

class MyClinicInfoTextViewController : public BasicViewController {
 public:
  static constexpr double kLineSpacing = 7;

  const std::string& textInfo() const { return textInfo_; }
  void setTextInfo(std::string text) { textInfo_ = std::move(text); }
  std::shared_ptr<ui::Label> infoLabel() const { return infoLabel_; }

  void viewDidLoad() override;

 private:
  std::string textInfo_;
  std::shared_ptr<ui::Label> infoLabel_;
};
