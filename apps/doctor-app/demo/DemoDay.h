#pragma once
// The demo server's time, which is the application's clock (base::Clock: a test's or a walk's
// manual clock or fixed start moves it): the present moment, the local date in the form in
// which the server writes the days of sign-ins, collections and deliveries, and the texts by
// which it dates what it took.

#include <string>

namespace DemoDay {

// "YYYY-MM-DD": the clock's present moment as a local date.
std::string today();

// The clock's present moment, in seconds since 1970: when what the demo takes was taken.
double now();

// What was taken at `taken` (seconds since 1970) as the server writes its moment: "YYYY-MM-DD HH:MM",
// local time.
std::string moment(double taken);

// What was taken at `taken` as a stamp of its age now, as the application shows one: "刚刚" within
// the hour (and for a moment yet to come), "N小时前" within the day, else its local date
// ("2025年03月14日").
std::string age(double taken);

}  // namespace DemoDay
