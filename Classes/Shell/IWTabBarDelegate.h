#pragma once
// Told of every touch on a button of the custom tab bar: the tab shell switches tabs.

class ZVTabBar;

class IWTabBarDelegate {
 public:
  virtual ~IWTabBarDelegate() = default;
  // The tags (tab indexes) of the button selected before and of the touched one.
  virtual void tabBar(ZVTabBar& /*tabBar*/, int /*from*/, int /*to*/) {}
};
