/*
 * Reads the service's texts and its weekly and monthly prices from a reply. Without a product list
 * both prices stay empty.
 */
#include "Clinic/FamilyDoctorInfoModel.h"

namespace {

constexpr int kWeekCategory = 1;

bool isWeekProduct(const base::Value& product) {
  return base::intValue(base::member(product, "category")) == kWeekCategory;
}

std::string price(const base::Value& product) { return base::stringMember(product, "price"); }

}  // namespace

FamilyDoctorInfoModel FamilyDoctorInfoModel::from(const base::Value& data) {
  FamilyDoctorInfoModel model;
  model.words = base::stringMember(data, "words");
  model.special = base::stringMember(data, "special");
  const base::Value& products = base::member(data, "productinfo");
  if (!products.is_array() || products.empty()) return model;
  const base::Value& first = products[0];
  // A single product fills only the price of its own category.
  if (products.size() == 1) {
    (isWeekProduct(first) ? model.weekPrice : model.monthPrice) = price(first);
    return model;
  }
  const base::Value& second = products[1];
  // The first product's category alone decides: with categories 2 and 1, the second gives the
  // weekly price. Products after the second are ignored.
  const bool firstIsWeek = isWeekProduct(first);
  model.weekPrice = price(firstIsWeek ? first : second);
  model.monthPrice = price(firstIsWeek ? second : first);
  return model;
}
