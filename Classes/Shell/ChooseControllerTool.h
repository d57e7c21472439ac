#pragma once
// Picks the screen the application starts on and makes it the window's root: the guide
// on the first start of an application version, else the tab shell for a signed-in
// doctor, else the log-in screen.

class ChooseControllerTool {
 public:
  // User default set together with the version's guide flag; the "我的" tab shows a dot while it holds.
  static constexpr const char* kSignIn = "signIn";

  void chooseController();
};
