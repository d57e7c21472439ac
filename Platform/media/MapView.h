#pragma once
// A map. Nothing is drawn here: the view keeps what it would show (the region, its
// pins, the user's position) for the inspector and tests. Showing the user's
// location follows the device's place (LocationServices) and tells the delegate of
// each fix or failure.

#include <memory>
#include <optional>
#include <vector>

#include "media/Coordinate.h"
#include "ui/View.h"

namespace media {

class MapViewDelegate;
class PointAnnotation;

class MapView : public ui::View {
 public:
  enum class MapType { Standard, Satellite, Hybrid };

  static std::shared_ptr<MapView> create(ui::Rect frame = {});
  explicit MapView(ui::Rect frame = {});
  ~MapView() override;

  void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }
  MapType mapType() const { return mapType_; }
  void setMapType(MapType type) { mapType_ = type; }
  bool isZoomEnabled() const { return zoomEnabled_; }
  void setZoomEnabled(bool enabled) { zoomEnabled_ = enabled; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

  bool showsUserLocation() const { return showsUserLocation_; }
  // On: locates the user now and again whenever the device moves or permission changes.
  void setShowsUserLocation(bool shows);
  // The last fix while the user's location is shown.
  const std::optional<Location>& userLocation() const { return userLocation_; }

  const CoordinateRegion& region() const { return region_; }
  // Shows `region` as fitted to the view's shape.
  void setRegion(const CoordinateRegion& region, bool animated);
  void setCenterCoordinate(const Coordinate& center, bool animated);
  // The region widened along one axis so that a degree takes as many points across as
  // down in this view (the map's shape); unchanged for a view without area.
  CoordinateRegion regionThatFits(const CoordinateRegion& region) const;

  void addAnnotation(const std::shared_ptr<PointAnnotation>& annotation);
  void removeAnnotation(const std::shared_ptr<PointAnnotation>& annotation);
  const std::vector<std::shared_ptr<PointAnnotation>>& annotations() const { return annotations_; }

  void inspect(ui::InspectorLine& line) const override;

 private:
  void observe();
  void locate();

  std::weak_ptr<MapViewDelegate> delegate_;
  MapType mapType_ = MapType::Standard;
  bool zoomEnabled_ = true;
  bool scrollEnabled_ = true;
  bool showsUserLocation_ = false;
  bool observing_ = false;
  std::optional<Location> userLocation_;
  CoordinateRegion region_{{0, 0}, {180, 360}};
  std::vector<std::shared_ptr<PointAnnotation>> annotations_;
};

}  // namespace media
