#pragma once
// The page of one handbook item (a drug, an examination): the item's page in a web view,
// titled by its opener. Opened with the handbook's channel and the item.

#include <utility>

#include "Tool/WebPageViewController.h"

template <typename Model>
class HandbookItemPage : public WebPageViewController {
 public:
  int channel() const { return channel_; }
  void setChannel(int channel) { channel_ = channel; }
  const Model& model() const { return model_; }
  void setModel(Model model) { model_ = std::move(model); }

  void viewDidLoad() override {
    WebPageViewController::viewDidLoad();
    loadPage(model_.url);
  }

 private:
  int channel_ = 0;
  Model model_;
};
