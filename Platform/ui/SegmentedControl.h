#pragma once
// A row of segments, each a title or a picture, of equal width; touching one selects it
// and sends value-changed (a momentary control selects nothing lasting).

#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class Image;

class SegmentedControl : public Control {
 public:
  static constexpr int kNoSegment = -1;

  static std::shared_ptr<SegmentedControl> create(std::vector<std::string> titles, Rect frame = {});
  explicit SegmentedControl(Rect frame = {});

  int numberOfSegments() const { return static_cast<int>(segments_.size()); }
  void insertSegment(const std::string& title, int index);
  void insertSegment(std::shared_ptr<const Image> image, int index);
  void removeSegment(int index);
  void removeAllSegments();
  std::string titleForSegment(int index) const;
  void setTitle(const std::string& title, int index);
  std::shared_ptr<const Image> imageForSegment(int index) const;
  void setImage(std::shared_ptr<const Image> image, int index);
  bool isEnabledForSegment(int index) const;
  void setEnabled(bool enabled, int index);
  using Control::setEnabled;

  int selectedSegmentIndex() const { return selected_; }
  // Selecting in code sends nothing; an index out of range selects none.
  void setSelectedSegmentIndex(int index);
  bool isMomentary() const { return momentary_; }
  void setMomentary(bool momentary) { momentary_ = momentary; }

  void inspect(InspectorLine& line) const override;

 protected:
  void touchesBegan(const Touch& touch) override;

 private:
  struct Segment {
    std::string title;
    std::shared_ptr<const Image> image;
    bool enabled = true;
  };
  bool valid(int index) const { return index >= 0 && index < numberOfSegments(); }

  std::vector<Segment> segments_;
  int selected_ = kNoSegment;
  bool momentary_ = false;
};

}  // namespace ui
