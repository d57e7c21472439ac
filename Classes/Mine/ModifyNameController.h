#pragma once
// The name editor "姓名": one field holding the current name and the save button. A name of
// two to four Chinese characters is saved on the server, written into the doctor's and the
// profile's stored records (even when the editor has closed before the answer), handed back
// and the editor closes; saving the unchanged name just closes it.

#include <functional>
#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

class ModifyNameController : public BasicViewController {
 public:
  using ResumeBlock = std::function<void(const std::string& name)>;

  void viewDidLoad() override;

  void setName(const std::string& name) { name_ = name; }
  const std::string& name() const { return name_; }
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }

 private:
  void saveAction();
  // A passing message, and the button usable again.
  void refuse(const std::string& text);

  std::string name_;
  ResumeBlock resumeBlock_;
  std::shared_ptr<ui::TextField> tfName_;
  std::shared_ptr<ui::Button> saveButton_;
};
