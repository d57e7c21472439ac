#pragma once
// An appointment-slot order's details, read only. A page that fails to load leaves the
// labels standing and adds nothing.

#include "Clinic/ReservationOrderPage.h"

class ReservationPlusInfoViewController : public ReservationOrderPage {};
