#pragma once
// A service of the grid of tiles and of the add-service page, and a row of the service table.
// Services are records with identity: the choice model and the grid's notifications find a
// service by its record (shared_ptr), never by an equal name.

#include <memory>
#include <string>

struct ServiceModel {
  std::string serviceName;
  std::string serviceDescribe;
  std::string serviceHomePageImage;  // the tile on the grid
  std::string serviceMorePageImage;  // the row on the add-service page
  bool isOk = false;                 // shown on the grid
  std::string rank;                  // the position in the service table
  std::string type;                  // the kind of row in the service table

  static std::shared_ptr<ServiceModel> make(std::string name, std::string describe, std::string homeImage,
                                            std::string moreImage) {
    auto model = std::make_shared<ServiceModel>();
    model->serviceName = std::move(name);
    model->serviceDescribe = std::move(describe);
    model->serviceHomePageImage = std::move(homeImage);
    model->serviceMorePageImage = std::move(moreImage);
    return model;
  }
};
