#pragma once
// A page holding the weekly half-day grid (WeekGrid): the headings from TimeCollectionViewCell,
// a half-day cell of the page's own kind carrying its day and period as accessibility label
// ("星期一上午"), items sized by the screen, no spacing. Taps on headings do nothing.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegateFlowLayout.h"
#include "ui/Geometry.h"

namespace ui {
class CollectionView;
}

class WeekGridViewController : public BasicViewController,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegateFlowLayout {
 public:
  std::shared_ptr<ui::CollectionView> timeCollectionView() const { return timeCollectionView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // The save button, where the page has one.
  virtual void RightDown() {}

  int numberOfItemsInSection(ui::CollectionView& view, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                 const ui::IndexPath& path) override;
  std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView& view, ui::CollectionViewFlowLayout& layout,
                                                 const ui::IndexPath& path) override;
  void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;

 protected:
  // The grid's shape; the half-day grid of WeekGrid unless a page has a grid of its own.
  virtual int itemCount() const;
  virtual bool isHalfDay(int index) const;
  virtual std::string heading(int index) const;
  virtual std::string halfDayName(int index) const;
  virtual ui::Size itemSize(int index, ui::Size screen) const;
  // Registers the page's half-day cell kind on the grid.
  virtual void registerHalfDayCell(ui::CollectionView& view) = 0;
  // The cell of the half-day at grid position `index`, filled.
  virtual std::shared_ptr<ui::CollectionViewCell> halfDayCell(ui::CollectionView& view, const ui::IndexPath& path,
                                                              int index) = 0;
  // A tap on the half-day at grid position `index`.
  virtual void didSelectHalfDay(ui::CollectionView&, const ui::IndexPath&, int /*index*/) {}
  // The 30 × 30 save button at the right of the navigation bar, acting on touch-down.
  void addSaveButton();

 private:
  std::shared_ptr<ui::CollectionView> timeCollectionView_;
};
