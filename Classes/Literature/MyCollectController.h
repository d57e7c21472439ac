#pragma once
// The doctor's collections ("我的收藏"), titled by its opener; its list is still to come.

#include "Tool/BasicViewController.h"

class MyCollectController : public BasicViewController {};
