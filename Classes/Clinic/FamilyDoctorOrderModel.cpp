/*
 * Copies one decoded order row into a plain struct, field by field, without checking values or
 * formatting the amount or the time.
 */
#include "Clinic/FamilyDoctorOrderModel.h"

FamilyDoctorOrderModel FamilyDoctorOrderModel::fromRow(const base::Value& row) {
  FamilyDoctorOrderModel model;
  model.orderPayAmount = base::stringMember(row, "amount");
  model.orderPayName = base::stringMember(row, "docname");
  model.orderPayAvatarUrl = base::stringMember(row, "photo");
  model.orderType = base::intValue(base::member(row, "category"));
  model.ordertime = base::stringMember(row, "ordertime");
  return model;
}
