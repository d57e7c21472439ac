#pragma once
// The literature detail, "医学文献". So far the titled screen a result row opens, holding the
// record it was given and whether it was opened from the collected literature.

#include "Literature/ArticleMode.h"
#include "Tool/TitledViewController.h"

class MedicineViewController : public TitledViewController {
 public:
  MedicineViewController() : TitledViewController("医学文献") {}

  const ArticleMode& model() const { return model_; }
  void setModel(ArticleMode model) { model_ = std::move(model); }
  bool isCollectList() const { return isCollectList_; }
  void setIsCollectList(bool collected) { isCollectList_ = collected; }

 private:
  ArticleMode model_;
  bool isCollectList_ = false;
};
