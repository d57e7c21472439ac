#pragma once
// A certified doctor's wallet ("我的钱包"), titled by its opener; its content is still to come.

#include "Tool/BasicViewController.h"

class MyWalletController : public BasicViewController {};
