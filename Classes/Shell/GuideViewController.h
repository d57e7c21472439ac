#pragma once
// The welcome guide shown once for every application version, on the first start after
// an installation or an update; its pages come with the guide screens.

#include "ui/ViewController.h"

class GuideViewController : public ui::ViewController {};
