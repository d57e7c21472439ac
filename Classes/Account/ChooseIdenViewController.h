#pragma once
// The first step of registration: the new user says whether he or she is a doctor or a
// medical student, and goes on to a new registration screen with that identity.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace ui {
class Button;
}

class ChooseIdenViewController : public BasicViewController {
 public:
  void viewDidLoad() override;

 private:
  // Either button: selects it, unselects the other and pushes a new registration screen.
  void onclickIdenButton(ui::Button& sender);

  std::weak_ptr<ui::Button> doctorIdenButton_;
  std::weak_ptr<ui::Button> studentIdenButton_;
  std::string type_;
};
