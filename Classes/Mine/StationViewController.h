#pragma once
// The doctor's station page ("我的小站"), titled by its opener; its content is still to come.

#include "Tool/BasicViewController.h"

class StationViewController : public BasicViewController {};
