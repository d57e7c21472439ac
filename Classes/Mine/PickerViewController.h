#pragma once
// The base of the one-choice profile pickers (region, hospital, practice type and title):
// the save button on the right of the bar, the prompt for an incomplete choice, and the
// save flow that stores the choice with the profile-edit request before handing it back.

#include <functional>
#include <memory>
#include <string>

#include "Mine/MineApi.h"
#include "Tool/BasicViewController.h"
#include "base/Value.h"

namespace ui {
class Button;
}

class PickerViewController : public BasicViewController {
 public:
  static constexpr const char* kSaveImage = "save_btn";
  static constexpr double kPromptSeconds = 0.5;
  static constexpr double kNetworkFailureSeconds = 0.8;

  // The prompt of an incomplete choice, hidden 0.5 s later.
  static void showPrompt(const std::string& prompt);
  // What a profile edit that was not saved came to: the refusal, hidden 0.5 s later, or
  // the network failure, hidden 0.8 s later.
  static void showNotSaved(const ApiAnswer<std::monostate>& answer);

 protected:
  // `lockBack`: the back arrow is disabled while a save is under way, as the save button is.
  explicit PickerViewController(bool lockBack) : lockBack_(lockBack) {}

  // Checks the choice, then returns or stores it; every ending calls endSaving(), directly
  // or through refuse() and saveProfile().
  virtual void save() = 0;

  void addSaveButton();
  // The save button's action: disables the buttons, then save().
  void saveAction();
  void endSaving();
  // Shows the prompt of an incomplete choice (hidden 0.5 s later) and ends the save.
  void refuse(const std::string& prompt);
  // Sends the profile edit under the loading overlay. On `code` 0 `update` has changed the
  // stored record before `saved` runs; a refusal or a failed request shows its text and
  // keeps the choice on screen.
  void saveProfile(const base::Value& fields, MineApi::UpdateBlock update, std::function<void()> saved);
  void popSelf();
  // Hides the application's message `seconds` from now.
  static void hideMessageAfter(double seconds);

 private:
  // The back arrow of the bar, null before the screen loads.
  std::shared_ptr<ui::Button> btnBack();
  void setButtonsEnabled(bool enabled);

  bool lockBack_;
  std::shared_ptr<ui::Button> saveButton_;
};
