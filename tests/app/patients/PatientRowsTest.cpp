// The patient rows fill their avatars before the table lays them out: they ask for the
// picture at the size they show it, so a patient's photo of many megapixels is never
// decoded whole.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Patients/ManagePatientsTableViewCell.h"
#include "Patients/PatientModel.h"
#include "Patients/ServicePatientTableViewCell.h"
#include "PatientsFixture.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"
#include "ui/ImagePipeline.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"

namespace patients_test {
namespace {

std::string jpeg(int width, int height) {
  return ui::codec::encodeJpeg(
      {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 90)}, 80);
}

std::shared_ptr<ui::ImageView> avatarOf(const ui::TableViewCell& cell) {
  for (const auto& view : cell.contentView()->subviews())
    if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view)) return image;
  return nullptr;
}

TEST_F(PatientsTest, PatientRowsDecodeAvatarsAtTheSizeTheyShow) {
  ui::Screen::main().setScale(2);
  server.on("avatars/large.jpg", testing_support::FakeReply::text(jpeg(3000, 2000), "image/jpeg"));
  PatientModel model;
  model.realname = "张三";
  model.photo = server.url("avatars/large.jpg");
  struct Case {
    const char* row;
    std::function<std::shared_ptr<ui::TableViewCell>()> filled;
  };
  const std::vector<Case> cases{
      {"a managed patient", [&] {
         auto cell = std::make_shared<ManagePatientsTableViewCell>();
         cell->loadData(model);
         return cell;
       }},
      {"a served patient", [&] {
         auto cell = std::make_shared<ServicePatientTableViewCell>();
         cell->loadData(model);
         return cell;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ui::ImagePipeline::shared()->removeAll();
    auto cell = c.filled();
    auto avatar = avatarOf(*cell);
    ASSERT_TRUE(avatar);
    const auto placeholder = avatar->image();
    ASSERT_TRUE(harness.runUntil([&] { return avatar->image() && avatar->image() != placeholder; }));
    // 34 points at two pixels a point: the picture covers 68 × 68 pixels, no more.
    EXPECT_EQ(avatar->image()->pixelHeight(), 68);
    EXPECT_EQ(avatar->image()->pixelWidth(), 102);
  }
}

}  // namespace
}  // namespace patients_test
