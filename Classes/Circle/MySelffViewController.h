#pragma once
// The doctor's own circle menu ("我的医圈"), titled by its opener; its content is still to come.

#include "Tool/BasicViewController.h"

class MySelffViewController : public BasicViewController {};
