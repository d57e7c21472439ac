/*
 * Copies four texts of an evaluation row by key, leaving score and time unparsed for the cell.
 */
#include "Clinic/FamilyDoctorEvaluteModel.h"

FamilyDoctorEvaluteModel FamilyDoctorEvaluteModel::fromRow(const base::Value& row) {
  FamilyDoctorEvaluteModel model;
  model.evaluateName = base::stringMember(row, "g_uname");
  model.evaluateContent = base::stringMember(row, "g_cons");
  model.evaluateStar = base::stringMember(row, "g_stat");
  model.evaluteTime = base::stringMember(row, "g_date");
  return model;
}
