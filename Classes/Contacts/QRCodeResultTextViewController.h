#pragma once
// "扫描结果": a scanned code that is no web address, as text. Its back arrow returns to the
// root of the stack, past the stopped scanner.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace ui {
class TextView;
}

class QRCodeResultTextViewController : public BasicViewController {
 public:
  void setResult(std::string result) { result_ = std::move(result); }
  const std::string& result() const { return result_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void comeBack() override;

 private:
  std::string result_;
  std::shared_ptr<ui::TextView> textView_;
};
