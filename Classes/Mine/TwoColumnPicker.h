#pragma once
// The shared body of the school, major and department pickers: first-level entries on the
// left, the chosen entry's second-level list on the right, one choice on each side, and a
// save button that checks the choice and stores it on the profile before handing it back.
// Made for SchoolCityModel and MajorModel items.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mine/MineApi.h"
#include "Mine/PickerViewController.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "base/Value.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class TableView;
}  // namespace ui

template <typename Item>
class TwoColumnPicker : public BasicViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  // The two lists shown, and the row chosen in each.
  struct State {
    std::vector<Item> leftItems;
    std::vector<Item> rightItems;
    int currentRowOne;
    int currentRowTwo;
  };
  State state() const { return {left_, right_, currentRowOne_, currentRowTwo_}; }

 protected:
  // `plainSelection`: left rows get a white selected background and the blue selection style.
  TwoColumnPicker(int leftTag, int rightTag, bool plainSelection);

  // Builds both lists as the screen opens; the tables load them afterwards.
  virtual void loadLists() = 0;
  // The second-level list of a left entry, none chosen.
  virtual std::vector<Item> rightItemsFor(const Item& left) = 0;
  // Record a choice; a left choice also forgets the right-hand one.
  virtual void didChooseLeft(const Item& item) = 0;
  virtual void didChooseRight(const Item& item) = 0;
  // Checks the choice and stores or returns it; the save button is disabled on entry and
  // every ending gives it back (refuse, endSaving, saveProfile).
  virtual void save() = 0;

  // Shows the picker's prompt for an incomplete choice, hidden 0.5 s later, and ends the save.
  void refuse(const std::string& prompt);
  void endSaving();
  // The profile edit under the loading overlay. On `code` 0 `update` has changed the stored
  // record and profileSaved() runs; a refusal or a failed request shows its text and keeps
  // the choice.
  void saveProfile(const base::Value& fields, MineApi::UpdateBlock update);
  virtual void profileSaved() = 0;
  void popSelf();

  std::vector<Item> left_;
  std::vector<Item> right_;
  int currentRowOne_ = -1;
  int currentRowTwo_ = -1;

 private:
  // The save button's action.
  void saveAction();
  void reloadTable(const std::shared_ptr<ui::TableView>& table);

  int leftTag_;
  int rightTag_;
  bool plainSelection_;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::TableView> leftTable_;
  std::shared_ptr<ui::TableView> rightTable_;
  std::shared_ptr<ui::Button> saveButton_;
};
