#pragma once
// The log-in screen: a doctor signs in with phone and password; its fields, the request
// and the way on come with the log-in screen itself.

#include "ui/ViewController.h"

class LoginViewController : public ui::ViewController {};
