#pragma once
// The invitation reward page ("邀请发钱啦!"), titled by its opener; its content is still to come.

#include "Tool/BasicViewController.h"

class SendMoneyController : public BasicViewController {};
