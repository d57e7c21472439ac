#pragma once
// Spinning wheels of rows, one per component, each with one selected row in the middle. The
// rows around the selection are laid out as views (titles as labels, or the delegate's views);
// a touch on a row above or below the middle spins it there. Selecting from code tells the
// delegate nothing; a user's spin tells didSelectRow.

#include <map>
#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {

class PickerViewDataSource;
class PickerViewDelegate;

class PickerView : public View {
 public:
  static constexpr double kHeight = 216;
  static constexpr double kDefaultRowHeight = 32;
  // Rows shown above and below the selection.
  static constexpr int kRowsAround = 3;

  static std::shared_ptr<PickerView> create(Rect frame = {0, 0, 320, kHeight});
  explicit PickerView(Rect frame = {0, 0, 320, kHeight});
  ~PickerView() override;

  void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
  void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);
  bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
  void setShowsSelectionIndicator(bool shows) { showsSelectionIndicator_ = shows; }

  void reloadAllComponents();
  void reloadComponent(int component);
  int numberOfComponents();
  int numberOfRowsInComponent(int component);
  double rowHeightForComponent(int component);
  // -1 when the component has no rows.
  int selectedRowInComponent(int component);
  void selectRow(int row, int component, bool animated = false);
  // A user's spin to the row: selects it and tells the delegate.
  bool spinToRow(int row, int component);
  // The title the delegate gives a row ("?" when it gives none).
  std::string titleForRow(int row, int component) const;
  // The view shown for a row, or nullptr when it is out of sight.
  std::shared_ptr<View> viewForRow(int row, int component);

  void layoutSubviews() override;
  void touchesEnded(const Touch& touch) override;
  void inspect(InspectorLine& line) const override;

 private:
  struct Component {
    int rows = 0;
    int selected = 0;
    std::map<int, std::shared_ptr<View>> shown;
  };
  void ensureLoaded();
  void loadComponent(int component);
  std::vector<double> componentWidths();

  std::weak_ptr<PickerViewDataSource> dataSource_;
  std::weak_ptr<PickerViewDelegate> delegate_;
  bool showsSelectionIndicator_ = false;
  bool loaded_ = false;
  std::vector<Component> components_;
};

}  // namespace ui
