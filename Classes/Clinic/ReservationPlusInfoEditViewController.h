#pragma once
// An appointment-slot order's details with the doctor's actions on it. So far the titled
// page with its order.

#include "Clinic/ReservationOrderPage.h"

class ReservationPlusInfoEditViewController : public ReservationOrderPage {};
