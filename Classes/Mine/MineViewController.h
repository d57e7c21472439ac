#pragma once
// The root screen of the "我的" tab: the doctor's profile, station, wallet and settings.

#include "Tool/BasicViewController.h"

class MineViewController : public BasicViewController {};
