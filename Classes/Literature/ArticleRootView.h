#pragma once
// The root view of the literature search screens: a touch that begins on the view itself,
// outside its controls, is handed to the screen.

#include <functional>
#include <memory>
#include <utility>

#include "ui/Touch.h"
#include "ui/View.h"

class ArticleRootView : public ui::View {
 public:
  ArticleRootView(ui::Rect frame, std::function<void(const ui::Touch&)> touched)
      : ui::View(frame), touched_(std::move(touched)) {}

  void touchesBegan(const ui::Touch& touch) override {
    if (touched_ && touch.view.lock().get() == this) touched_(touch);
  }

 private:
  std::function<void(const ui::Touch&)> touched_;
};
