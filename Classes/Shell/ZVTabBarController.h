#pragma once
// The shell of the signed-in application: the tab controller that holds the four
// navigation stacks; the stacks, the custom tab bar and the badges come with the tab shell.

#include "ui/TabBarController.h"

class ZVTabBarController : public ui::TabBarController {};
