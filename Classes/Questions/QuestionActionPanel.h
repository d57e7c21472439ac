#pragma once
// The action panel under a question's answering bar: the actions the server grants on a
// question that waits for the doctor (correct its department, quick replies, report,
// skip), four to a row. A touched item posts "alert.actionSheet" with its name.

#include <memory>
#include <vector>

#include "Questions/QuestionDetail.h"
#include "Questions/QuestionInfoCollectionViewCell.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/View.h"

namespace ui {
class CollectionView;
}

class QuestionActionPanel : public ui::View, public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
 public:
  using Item = QuestionInfoCollectionViewCell::Item;
  static constexpr double kHeight = 100;

  static std::shared_ptr<QuestionActionPanel> create(ui::Rect frame);
  explicit QuestionActionPanel(ui::Rect frame);

  // The granted actions in the panel's order: each test is the flag's integer value 1.
  static std::vector<Item> itemsFor(const QuestionDetail& detail);
  // Shows these items in place of any before.
  void setItems(std::vector<Item> items);
  const std::vector<Item>& items() const { return items_; }

  int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                 const ui::IndexPath& path) override;
  void layoutSubviews() override;

 private:
  std::vector<Item> items_;
  std::shared_ptr<ui::CollectionView> collectionView_;
};
