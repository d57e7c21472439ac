#pragma once
// What the picture pipeline's tests share: a fresh home on a screen of two pixels a
// point, pictures made to order, and completions that record how they were called.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/RunLoop.h"
#include "support/HangGuard.h"
#include "support/Sandbox.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"
#include "ui/ImagePipeline.h"
#include "ui/Screen.h"

namespace pipeline_test {

// A JPEG of one colour: `red` over a grey of 60.
inline std::string jpeg(int width, int height, std::uint8_t red = 200) {
  ui::codec::Bitmap bitmap{width, height,
                           std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 60)};
  for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) bitmap.rgba[i] = red;
  return ui::codec::encodeJpeg(bitmap, 85);
}

struct Outcome {
  int calls = 0;
  bool onMainThread = false;
  std::shared_ptr<const ui::Image> image;
};

struct PipelineFixture : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<ui::ImagePipeline> pipeline = ui::ImagePipeline::shared();

  PipelineFixture() { ui::Screen::main().setScale(2); }

  static ui::ImagePipeline::Completion record(const std::shared_ptr<Outcome>& outcome) {
    return [outcome](std::shared_ptr<const ui::Image> image) {
      ++outcome->calls;
      outcome->onMainThread = base::RunLoop::isMainThread();
      outcome->image = std::move(image);
    };
  }
  static bool waitFor(const std::function<bool()>& condition) {
    return base::RunLoop::main().runUntil(condition, testing_support::hangGuard());
  }
  // Runs the loop long enough for the queue to have finished anything it would.
  void drain() {
    waitFor([&] { return pipeline->decodesInFlight() == 0; });
    base::RunLoop::main().runFor(base::seconds(0.05));
  }
};

}  // namespace pipeline_test
