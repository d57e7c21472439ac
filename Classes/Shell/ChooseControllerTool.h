#pragma once
// Picks the screen the application starts on and makes it the window's root: the guide
// on the first start of an application version, else the tab shell for a signed-in
// doctor, else the log-in screen.

class ChooseControllerTool {
 public:
  // Sets the version's guide flag together with the sign-in dot's user default.
  void chooseController();
};
