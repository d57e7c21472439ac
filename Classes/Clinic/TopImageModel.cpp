/*
 * Turns a banner record from the server into the model the banner pages use, stamping the page
 * address with the load time.
 */
#include "Clinic/TopImageModel.h"

#include <cstdio>

#include "Clinic/ClinicServiceState.h"

TopImageModel TopImageModel::fromBannerRow(const base::Value& row, double loadedAt) {
  char time[64];
  // A loadedAt of 1700000000 gives "&time=1700000000.000000", so the address differs between
  // loads. snprintf cuts the text to the buffer rather than overrunning it.
  std::snprintf(time, sizeof time, "&time=%f", loadedAt);
  TopImageModel model;
  model.imgUrl = base::stringMember(row, "imgUrl");
  model.htmlUrl = base::stringMember(row, "url") + time;
  model.title = base::stringMember(row, "title");
  model.des = base::stringMember(row, "description");
  model.bannerId = base::stringMember(row, "id");
  model.type = ClinicServiceState::number(base::member(row, "type"));
  model.articleImageUrl = base::stringMember(row, "articleImageUrl");
  return model;
}
