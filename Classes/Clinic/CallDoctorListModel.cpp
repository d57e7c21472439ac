/*
 * Turns a reply's row into an order; the values are matched to the struct's fields by position, so
 * both must keep the same order.
 */
#include "Clinic/CallDoctorListModel.h"

CallDoctorListModel CallDoctorListModel::fromRow(const base::Value& row) {
  return {base::stringMember(row, "id"),         base::stringMember(row, "order_num"),
          base::stringMember(row, "fee"),        base::stringMember(row, "realname"),
          base::stringMember(row, "state_name"), base::stringMember(row, "talk_time")};
}
