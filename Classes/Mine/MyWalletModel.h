#pragma once
// One page of the wallet: yesterday's income, the balance, the page's bill entries in the
// server's order and whether a further page follows.

#include <string>
#include <vector>

#include "Mine/IncomeModel.h"

struct MyWalletModel {
  std::string yesterdayIncome;
  std::string accountBalance;
  std::vector<IncomeModel> incomeArray;
  bool more = false;
};
