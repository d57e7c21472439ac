#pragma once
// What a drop-down filter box tells its host: the row of its list that was chosen.

class ComboBoxView;

class ComboBoxViewDelegate {
 public:
  virtual ~ComboBoxViewDelegate() = default;
  // `index` is the row of the box's titles, from 0.
  virtual void selectAtIndex(int /*index*/, ComboBoxView& /*box*/) {}
};
