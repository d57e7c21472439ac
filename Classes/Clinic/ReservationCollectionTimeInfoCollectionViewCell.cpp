/*
 * Uses the stored number as an index into the table of clinic-type texts.
 */
#include "Clinic/ReservationCollectionTimeInfoCollectionViewCell.h"

#include <iterator>

#include "Clinic/ClinicServiceState.h"
#include "Clinic/ClinicTexts.h"
#include "ui/Label.h"

void ReservationCollectionTimeInfoCollectionViewCell::loadReservationData(const std::string& type) {
  const auto& types = ClinicTexts::ReservationSettings::kClinicTypes;
  const int value = ClinicServiceState::number(base::Value(type));
  // The limit follows the table's length; the cast to int keeps the comparison signed.
  if (value < 0 || value >= static_cast<int>(std::size(types))) return;
  reservationLabel()->setText(types[value]);
}
