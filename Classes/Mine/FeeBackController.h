#pragma once
// An empty feedback screen that nothing opens: the feedback service's own screen is the one
// the settings present.

#include "Tool/BasicViewController.h"

class FeeBackController : public BasicViewController {};
