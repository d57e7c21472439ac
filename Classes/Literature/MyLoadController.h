#pragma once
// The doctor's downloads ("我的下载"), titled by its opener; its list is still to come.

#include "Tool/BasicViewController.h"

class MyLoadController : public BasicViewController {};
