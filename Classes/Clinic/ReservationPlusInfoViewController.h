#pragma once
// An appointment-slot order's details, read only. So far the titled page with its order.

#include "Clinic/ReservationOrderPage.h"

class ReservationPlusInfoViewController : public ReservationOrderPage {};
