/*
 * Covers the photo library, the camera's permission and the two picture pickers that draw on them.
 * The first half hands pictures over in memory, where a pick is answered at once; the second half
 * uses a folder of real files, where listing reads headers and pixels are decoded away from the
 * main thread. Pickers are driven through their buttons or by index, and recording delegates hold
 * what they report. Permission answers, save results and decoded pictures come through the main
 * run loop, so tests run it before they look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/Files.h"
#include "support/HangGuard.h"
#include "base/RunLoop.h"
#include "media/AssetPickerController.h"
#include "media/AssetPickerControllerDelegate.h"
#include "media/Camera.h"
#include "media/ImagePickerController.h"
#include "media/ImagePickerControllerDelegate.h"
#include "media/PhotoLibrary.h"
#include "support/Sandbox.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"
#include "ui/ImagePipeline.h"
#include "ui/Label.h"
#include "ui/Screen.h"

using media::AssetPickerController;
using media::AuthorizationStatus;
using media::ImagePickerController;
using media::PhotoLibrary;

namespace {

// Green, blue and alpha are fixed and the red value is the caller's, which lets a test recognise a
// picture by one channel after encoding and scaling.
std::shared_ptr<const ui::Image> solid(int width, int height, std::uint8_t red) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {red, 0x40, 0x80, 0xFF});
  return ui::Image::withPixels(width, height, std::move(rgba));
}

struct PictureTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<PhotoLibrary> library = PhotoLibrary::shared();

  // The titles of the buttons and labels the screen shows, top to bottom.
  static std::vector<std::string> rows(ui::ViewController& screen) {
    // Labels are put in brackets so that a notice or a counter cannot be mistaken for a button
    // with the same text. Views of other kinds are passed over, and nested views are not searched.
    std::vector<std::string> titles;
    for (const auto& view : screen.view()->subviews()) {
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
        titles.push_back(button->currentTitle());
      else if (auto label = std::dynamic_pointer_cast<ui::Label>(view))
        titles.push_back("[" + label->text() + "]");
    }
    return titles;
  }
  static void tap(ui::ViewController& screen, const std::string& title) {
    for (const auto& view : screen.view()->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->currentTitle() == title) {
        // The local pointer keeps the button alive even if its action rebuilds the screen, and the
        // return ends the walk at once, since that action may have changed the list being walked.
        button->sendActionsForControlEvents(ui::Control::TouchUpInside);
        return;
      }
    ADD_FAILURE() << "no button " << title;
  }
};

TEST_F(PictureTest, LibraryOffersTheSettingsFolderOrSuppliedPicturesAndLeavesOutNonPictures) {
  auto folder = sandbox.home() / "pictures";
  base::files::createDirectories(folder);
  base::files::writeAtomically(folder / "b.png", solid(4, 3, 10)->pngData());
  base::files::writeAtomically(folder / "a.jpg", solid(8, 8, 200)->jpegData(0.8));
  base::files::writeAtomically(folder / "c.jpg", "not a picture at all");
  base::files::writeAtomically(folder / "notes.txt", "ignored");
  sandbox.setSettings({{"PicturesFolder", folder.string()}});
  auto pictures = library->pictures();
  ASSERT_EQ(pictures.size(), 2u);
  // The files were written with b.png first, so the order comes from the names and not from when
  // they were made.
  EXPECT_EQ(pictures[0].name, "a.jpg");
  EXPECT_EQ(pictures[1].name, "b.png");
  EXPECT_EQ(pictures[1].image->pixelWidth(), 4);

  // Supplied pictures take the place of the folder's. Names follow the position in the supplied
  // list, so the third stays Photo 3 although the empty second one is dropped.
  library->setPictures({solid(2, 2, 1), ui::Image::empty(), solid(3, 3, 2)});
  pictures = library->pictures();
  ASSERT_EQ(pictures.size(), 2u) << "an empty picture is nothing to offer";
  EXPECT_EQ(pictures[1].name, "Photo 3");
  EXPECT_EQ(pictures[1].image->pixelWidth(), 3);
}

TEST_F(PictureTest, DemoPhotosShipWithTheResources) {
  // A relative folder is looked up among the resources, not in the sandbox.
  sandbox.setSettings({{"PicturesFolder", "demo/photos"}});
  auto pictures = library->pictures();
  ASSERT_GE(pictures.size(), 3u);
  for (const auto& p : pictures) EXPECT_FALSE(p.image->isEmpty()) << p.name;
}

TEST_F(PictureTest, SavingWritesIntoTheAlbumUnlessRefusedOrFailing) {
  // With an empty supplied list, whatever the library offers further down must have come from
  // saving.
  library->setPictures({});
  std::vector<std::optional<media::Error>> results;
  auto remember = [&](std::optional<media::Error> e) { results.push_back(std::move(e)); };
  library->saveImage(solid(5, 5, 90), remember);
  library->saveImage(solid(6, 6, 90), remember);
  EXPECT_TRUE(results.empty()) << "the answer comes on the main queue";
  base::RunLoop::main().runPending();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[0]);
  EXPECT_TRUE(base::files::exists(library->albumFolder() / "IMG_0001.jpg"));
  EXPECT_TRUE(base::files::exists(library->albumFolder() / "IMG_0002.jpg"));
  auto pictures = library->pictures();
  ASSERT_EQ(pictures.size(), 2u) << "saved pictures join the album";
  EXPECT_EQ(pictures[1].image->pixelWidth(), 6);

  library->setSaveFails(true);
  library->saveImage(solid(5, 5, 90), remember);
  // The switch goes back before the run loop has run, and the save must still report a failure:
  // the outcome is settled when the save is called, and only the answer waits.
  library->setSaveFails(false);
  // A null picture is answered as a failed write and does not crash. The refusal set on the next
  // line comes too late to change that answer.
  library->saveImage(nullptr, remember);
  library->setAuthorizationStatus(AuthorizationStatus::Denied);
  library->saveImage(solid(5, 5, 90), remember);
  base::RunLoop::main().runPending();
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(results[2]->code, PhotoLibrary::kErrorWriteFailed);
  EXPECT_EQ(results[3]->code, PhotoLibrary::kErrorWriteFailed);
  EXPECT_EQ(results[4]->code, PhotoLibrary::kErrorAccessDenied);
  // None of the three failed saves added a picture. The listing also still answers with permission
  // denied: the pickers hold back pictures, the library itself does not.
  EXPECT_EQ(library->pictures().size(), 2u);
}

// Keeps its own copies of what was picked, so results can still be examined after the picker has
// moved on or is gone.
struct Picked : media::ImagePickerControllerDelegate {
  std::vector<media::PickedMedia> picked;
  int cancelled = 0;
  void imagePickerControllerDidFinishPickingMedia(ImagePickerController&, const media::PickedMedia& m) override {
    picked.push_back(m);
  }
  void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancelled; }
};

TEST_F(PictureTest, SinglePickerReturnsTheOriginalAndItsCentredSquare) {
  library->setPictures({solid(40, 20, 1), solid(30, 60, 2)});
  library->setAuthorizationStatus(AuthorizationStatus::Authorized);
  auto picker = ImagePickerController::create();
  auto delegate = std::make_shared<Picked>();
  picker->setDelegate(delegate);
  picker->setAllowsEditing(true);
  EXPECT_EQ(rows(*picker), (std::vector<std::string>{"Photo 1", "Photo 2", "取消"}));
  tap(*picker, "Photo 2");
  ASSERT_EQ(delegate->picked.size(), 1u);
  EXPECT_EQ(delegate->picked[0].originalImage->pixelHeight(), 60);
  ASSERT_TRUE(delegate->picked[0].editedImage);
  // The square takes the shorter side: 30 by 60 gives 30 by 30.
  EXPECT_EQ(delegate->picked[0].editedImage->size(), (ui::Size{30, 30}));
  // Picking did not close the picker for its owner: a later cancel is still reported.
  tap(*picker, "取消");
  EXPECT_EQ(delegate->cancelled, 1);

  auto plain = ImagePickerController::create();
  plain->setDelegate(delegate);
  // Called for its effect: asking for the view builds the screen, so the picks by index run
  // against a picker that has loaded.
  plain->view();
  plain->pick(0);
  plain->pick(7);
  ASSERT_EQ(delegate->picked.size(), 2u) << "a picture that is not there picks nothing";
  EXPECT_FALSE(delegate->picked[1].editedImage) << "no editing, no edited picture";
}

TEST_F(PictureTest, CameraAsksFirstAndRefusedSourcesOfferNothing) {
  library->setPictures({solid(10, 10, 1)});
  // Available is about the device having a camera; it holds here before permission was asked for.
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera));
  auto camera = ImagePickerController::create();
  camera->setSourceType(ImagePickerController::SourceType::Camera);
  // Reading the rows builds the view, which is what asks for the camera. The answer is queued, so
  // until the loop runs there is just the way out.
  EXPECT_EQ(rows(*camera), std::vector<std::string>{"取消"}) << "waiting for the user's answer";
  base::RunLoop::main().runPending();
  EXPECT_EQ(media::Camera::authorizationStatus(), AuthorizationStatus::Authorized);
  EXPECT_EQ(rows(*camera), (std::vector<std::string>{"Photo 1", "取消"}));

  media::Camera::setAuthorizationStatus(AuthorizationStatus::Denied);
  auto refused = ImagePickerController::create();
  refused->setSourceType(ImagePickerController::SourceType::Camera);
  EXPECT_EQ(rows(*refused), (std::vector<std::string>{"[无法访问相机]", "取消"}));
  EXPECT_TRUE(refused->pictures().empty());

  // Restricted is handled like a refusal, with a notice in place of the pictures.
  library->setAuthorizationStatus(AuthorizationStatus::Restricted);
  auto album = ImagePickerController::create();
  album->setSourceType(ImagePickerController::SourceType::SavedPhotosAlbum);
  EXPECT_EQ(rows(*album), (std::vector<std::string>{"[无法访问照片]", "取消"}));

  media::Camera::setAvailable(false);
  EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera));
}

// Each finish adds one entry, so the outer size counts the calls and the inner one the pictures of
// a call.
struct Assets : media::AssetPickerControllerDelegate {
  std::vector<std::vector<media::Asset>> finished;
  int cancelled = 0;
  void assetPickerControllerDidFinishPicking(AssetPickerController&, const std::vector<media::Asset>& a) override {
    finished.push_back(a);
  }
  void assetPickerControllerDidCancel(AssetPickerController&) override { ++cancelled; }
};

TEST_F(PictureTest, MultiPickerNeverReturnsMoreThanItsMaximum) {
  library->setPictures({solid(200, 100, 1), solid(10, 10, 2), solid(10, 10, 3), solid(10, 10, 4)});
  library->setAuthorizationStatus(AuthorizationStatus::Authorized);
  auto picker = AssetPickerController::create();
  auto delegate = std::make_shared<Assets>();
  picker->setDelegate(delegate);
  picker->setMaximumNumberOfSelection(2);
  EXPECT_EQ(rows(*picker),
            (std::vector<std::string>{"Photo 1", "Photo 2", "Photo 3", "Photo 4", "[0/2]", "完成", "取消"}));
  tap(*picker, "Photo 3");
  tap(*picker, "Photo 1");
  // The limit of 2 is reached, so this tap changes nothing; the selection below holds indexes 2
  // and 0, in the order they were tapped.
  tap(*picker, "Photo 4");
  EXPECT_FALSE(picker->toggle(1)) << "a third choice is refused";
  EXPECT_EQ(picker->selection(), (std::vector<std::size_t>{2, 0}));
  EXPECT_EQ(rows(*picker)[4], "[2/2]");
  tap(*picker, "完成");
  ASSERT_EQ(delegate->finished.size(), 1u);
  const auto& assets = delegate->finished[0];
  ASSERT_EQ(assets.size(), 2u);
  EXPECT_EQ(assets[0].name, "Photo 3") << "in the order chosen";
  EXPECT_EQ(assets[1].fullImage->pixelWidth(), 200);
  // A 200 by 100 picture still gives a square thumbnail of 75 by 75.
  EXPECT_EQ(assets[1].thumbnail->size(), (ui::Size{75, 75}));

  // Toggling a chosen picture removes it and closes the gap: {2, 0} becomes {0}, and the next
  // choice is added at the end to give {0, 3}.
  EXPECT_TRUE(picker->toggle(2)) << "unchoosing frees a place";
  EXPECT_TRUE(picker->toggle(3));
  EXPECT_EQ(picker->selection(), (std::vector<std::size_t>{0, 3}));
  tap(*picker, "取消");
  EXPECT_EQ(delegate->cancelled, 1);

  // A maximum of 0 would make a picker that can choose nothing, so it is raised to 1.
  picker->setMaximumNumberOfSelection(0);
  EXPECT_EQ(picker->maximumNumberOfSelection(), 1);
}

TEST_F(PictureTest, MultiPickerWithoutPermissionOffersNothing) {
  library->setPictures({solid(10, 10, 1)});
  // Sets what the prompt will answer, not the status itself, which changes once the picker has
  // asked and the loop has run.
  library->setAuthorizationAnswer(false);
  auto picker = AssetPickerController::create();
  picker->view();
  base::RunLoop::main().runPending();
  EXPECT_EQ(library->authorizationStatus(), AuthorizationStatus::Denied);
  // The counter shows the limit of a picker that was given none: 9.
  EXPECT_EQ(rows(*picker), (std::vector<std::string>{"[无法访问照片]", "[0/9]", "完成", "取消"}));
  EXPECT_FALSE(picker->toggle(0));
}

// The camera's and the album's permissions as the settings describe them at start: the
// status they stand at, and the one the user's answer at the prompt leaves.
TEST_F(PictureTest, SettingsDescribeTheCameraAndTheAlbumAtStart) {
  struct Case {
    const char* setting;
    AuthorizationStatus read, afterAsking;
  };
  const Case cases[] = {
      {"granted", AuthorizationStatus::Authorized, AuthorizationStatus::Authorized},
      {"refused", AuthorizationStatus::Denied, AuthorizationStatus::Denied},
      {"ask-yes", AuthorizationStatus::NotDetermined, AuthorizationStatus::Authorized},
      {"ask-no", AuthorizationStatus::NotDetermined, AuthorizationStatus::Denied},
  };
  for (const auto& c : cases) {
    // A new sandbox starts the device afresh, so the status left by one case does not colour the
    // next.
    testing_support::Sandbox fresh;
    fresh.setSettings({{"CameraAccess", c.setting}, {"PhotoAlbumAccess", c.setting}});
    media::Camera::readSettings();
    auto album = PhotoLibrary::shared();
    album->readSettings();
    EXPECT_EQ(media::Camera::authorizationStatus(), c.read) << c.setting;
    EXPECT_EQ(album->authorizationStatus(), c.read) << c.setting;
    // No callback is needed, since the result is read from the status. For a permission already
    // granted or refused, asking again must change nothing.
    media::Camera::requestAccess({});
    album->requestAuthorization({});
    base::RunLoop::main().runPending();
    EXPECT_EQ(media::Camera::authorizationStatus(), c.afterAsking) << c.setting;
    EXPECT_EQ(album->authorizationStatus(), c.afterAsking) << c.setting;
  }
}

// A setting that names no permission leaves the device as it was, with an error that names
// the setting; no setting leaves it without a word.
TEST_F(PictureTest, AccessSettingsThatNameNoPermissionLeaveTheDeviceAsItWas) {
  // The word \"denied\" looks plausible, but the settings spell a refusal \"refused\"; a boolean,
  // a number and an empty text are turned away in the same manner.
  for (const base::Value& bad : {base::Value("denied"), base::Value(true), base::Value(3), base::Value("")}) {
    testing_support::Sandbox fresh;
    // The device is first moved away from its defaults. Otherwise a bad setting that reset it
    // would go unnoticed, because the default status is undetermined and the default answer is
    // yes.
    media::Camera::setAuthorizationStatus(AuthorizationStatus::Denied);
    PhotoLibrary::shared()->setAuthorizationAnswer(false);
    fresh.setSettings({{"CameraAccess", bad}, {"PhotoAlbumAccess", bad}});
    ::testing::internal::CaptureStderr();
    media::Camera::readSettings();
    PhotoLibrary::shared()->readSettings();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("CameraAccess"), std::string::npos) << bad.dump() << ": " << log;
    EXPECT_NE(log.find("PhotoAlbumAccess"), std::string::npos) << bad.dump() << ": " << log;
    EXPECT_EQ(media::Camera::authorizationStatus(), AuthorizationStatus::Denied) << bad.dump();
    // The album's status was left undetermined and just its answer set to no, so asking is the way
    // to see that the answer survived.
    PhotoLibrary::shared()->requestAuthorization({});
    base::RunLoop::main().runPending();
    EXPECT_EQ(PhotoLibrary::shared()->authorizationStatus(), AuthorizationStatus::Denied) << bad.dump();
  }

  // Another new sandbox clears the refusals of the loop above, which is why the status can be
  // undetermined again.
  testing_support::Sandbox fresh;
  ::testing::internal::CaptureStderr();
  media::Camera::readSettings();
  PhotoLibrary::shared()->readSettings();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(media::Camera::authorizationStatus(), AuthorizationStatus::NotDetermined);
  media::Camera::requestAccess({});
  base::RunLoop::main().runPending();
  EXPECT_EQ(media::Camera::authorizationStatus(), AuthorizationStatus::Authorized) << "the prompt answers yes";
}

// An album of files: listing it reads headers only; the lists show each picture's square
// once it is decoded off the main thread at the rows' size, and a pick hears of its
// picture once that is decoded at full size, off the main thread too.
struct AlbumFileTest : PictureTest {
  // The base fixture is built first, so the sandbox already has its home when this path is formed.
  std::filesystem::path folder = sandbox.home() / "album";
  std::uint64_t onMainThread = 0;

  AlbumFileTest() {
    // At scale 2 a row's 44 point square needs 88 pixels, which tells points and pixels apart in
    // the checks.
    ui::Screen::main().setScale(2);
    base::files::createDirectories(folder);
    // A photo, another, and a PNG whose header is whole but whose pixels are cut off.
    base::files::writeAtomically(folder / "a.jpg", solid(1200, 900, 30)->jpegData(0.8));
    base::files::writeAtomically(folder / "b.jpg", solid(600, 800, 60)->jpegData(0.8));
    const std::string png = solid(300, 300, 90)->pngData();
    // The PNG signature takes 8 bytes and the header chunk 25, so the first 60 hold the width and
    // height but cut the pixel data short. Such a file is listed and fails later, when it is
    // decoded.
    base::files::writeAtomically(folder / "c.png", png.substr(0, 60));
    base::files::writeAtomically(folder / "d.jpg", "no picture at all");
    sandbox.setSettings({{"PicturesFolder", folder.string()}});
    library->setAuthorizationStatus(AuthorizationStatus::Authorized);
    // The count is cumulative, so its value after the setup is the baseline: a test that finds it
    // unchanged knows that nothing was decoded on the main thread meanwhile.
    onMainThread = ui::codec::mainThreadDecodes();
  }
  static bool waitFor(const std::function<bool()>& condition) {
    return base::RunLoop::main().runUntil(condition, testing_support::hangGuard());
  }
  // Waits until no decode is running. Results may still be queued for the main thread at that
  // moment, so callers run the pending work before they look at the screen.
  static bool settled() {
    return waitFor([] { return ui::ImagePipeline::shared()->decodesInFlight() == 0; });
  }
  // Returns null when no button has the title, so a caller that uses the result directly relies on
  // the row being there.
  static std::shared_ptr<ui::Button> row(ui::ViewController& screen, const std::string& title) {
    for (const auto& view : screen.view()->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->currentTitle() == title)
        return button;
    return nullptr;
  }
};

TEST_F(AlbumFileTest, TheListingReadsHeadersAndTheRowsGetTheirSquaresOffTheMainThread) {
  ::testing::internal::CaptureStderr();
  auto pictures = library->pictures();
  ASSERT_EQ(pictures.size(), 3u) << "the file without a picture's header is left out";
  EXPECT_EQ(pictures[0].file, folder / "a.jpg");
  EXPECT_EQ(pictures[0].image->size(), (ui::Size{1200, 900})) << "from the header";
  EXPECT_EQ(pictures[2].name, "c.png");
  EXPECT_EQ(ui::codec::mainThreadDecodes(), onMainThread);

  auto picker = AssetPickerController::create();
  picker->view();
  EXPECT_FALSE(row(*picker, "a.jpg")->currentImage()) << "nothing until it is decoded";
  ASSERT_TRUE(settled());
  // Finished squares reach their buttons through the main run loop, so it is run once more before
  // the log and the rows are read.
  base::RunLoop::main().runPending();
  const std::string log = ::testing::internal::GetCapturedStderr();
  for (const char* name : {"a.jpg", "b.jpg"}) {
    SCOPED_TRACE(name);
    auto square = row(*picker, name)->currentImage();
    ASSERT_TRUE(square);
    EXPECT_EQ(square->size(), (ui::Size{44, 44}));
    EXPECT_EQ(square->pixelWidth(), 88) << "at the screen's scale";
  }
  EXPECT_FALSE(row(*picker, "c.png")->currentImage()) << "a picture that does not decode keeps its place empty";
  EXPECT_NE(log.find("c.png"), std::string::npos) << log;
  // The capture spans the direct listing as well as the picker, and d.jpg must still be named just
  // once in all of it.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << "one line for the left-out file, one for c.png\n" << log;

  auto single = ImagePickerController::create();
  single->view();
  ASSERT_TRUE(settled());
  base::RunLoop::main().runPending();
  EXPECT_EQ(row(*single, "b.jpg")->currentImage()->size(), (ui::Size{44, 44})) << "decoded before: at once";
  EXPECT_EQ(ui::codec::mainThreadDecodes(), onMainThread);
}

TEST_F(AlbumFileTest, ChosenFilesArriveAtFullSizeAndOnesThatDoNotDecodeAreLeftOut) {
  auto picker = AssetPickerController::create();
  auto delegate = std::make_shared<Assets>();
  picker->setDelegate(delegate);
  picker->view();
  // Chosen as b, c, a: the broken file stands in the middle, so the result shows both that it is
  // dropped and that the others keep their order.
  ASSERT_TRUE(picker->toggle(1));
  ASSERT_TRUE(picker->toggle(2));
  ASSERT_TRUE(picker->toggle(0));
  picker->done();
  EXPECT_TRUE(delegate->finished.empty()) << "not before the pictures are decoded";
  EXPECT_FALSE(picker->toggle(0)) << "the choice waits meanwhile";
  ::testing::internal::CaptureStderr();
  // The outcome is kept in a variable so that the capture ends before the assertion. A fatal
  // assertion returns from the test and would leave the error output captured.
  const bool heard = waitFor([&] { return !delegate->finished.empty(); });
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(heard);
  const auto& assets = delegate->finished[0];
  ASSERT_EQ(assets.size(), 2u);
  EXPECT_EQ(assets[0].name, "b.jpg") << "in the order chosen, without c.png";
  EXPECT_EQ(assets[0].fullImage->size(), (ui::Size{600, 800}));
  EXPECT_EQ(assets[1].name, "a.jpg");
  EXPECT_EQ(assets[1].fullImage->pixelWidth(), 1200);
  EXPECT_EQ(assets[1].thumbnail->size(), (ui::Size{75, 75}));
  // Samples the middle of the 75 pixel square. JPEG is lossy, so the red of 30 may drift by a few
  // steps; b.jpg has 60 and would not pass.
  EXPECT_NEAR(assets[1].thumbnail->pixel(37, 37)[0], 30, 4);
  EXPECT_EQ(ui::codec::mainThreadDecodes(), onMainThread);
  EXPECT_TRUE(picker->toggle(0)) << "choosing again once it is over";
}

TEST_F(AlbumFileTest, ASinglePickHearsOfTheLastChoiceOnceItIsDecoded) {
  auto picker = ImagePickerController::create();
  auto delegate = std::make_shared<Picked>();
  picker->setDelegate(delegate);
  picker->setAllowsEditing(true);
  picker->view();
  picker->pick(0);
  picker->pick(1);
  EXPECT_TRUE(delegate->picked.empty());
  ASSERT_TRUE(waitFor([&] { return !delegate->picked.empty(); }));
  // The first answer is not proof enough: the remaining decodes are allowed to finish, so a late
  // result of the earlier pick would show up as a second entry.
  ASSERT_TRUE(settled());
  base::RunLoop::main().runPending();
  ASSERT_EQ(delegate->picked.size(), 1u) << "the later pick replaces the earlier";
  EXPECT_EQ(delegate->picked[0].originalImage->size(), (ui::Size{600, 800}));
  // The shorter side of 600 by 800 sets the square, at full size and not at the size of the rows.
  EXPECT_EQ(delegate->picked[0].editedImage->size(), (ui::Size{600, 600}));

  ::testing::internal::CaptureStderr();
  // Index 2 is the cut-off PNG. Its complaint is expected, so it is captured and thrown away to
  // keep the test output quiet.
  picker->pick(2);
  ASSERT_TRUE(settled());
  base::RunLoop::main().runPending();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(delegate->picked.size(), 1u) << "a file that does not decode picks nothing";
  EXPECT_EQ(ui::codec::mainThreadDecodes(), onMainThread);
}

TEST_F(AlbumFileTest, APickerClosedBeforeItsPicturesArriveHearsNothing) {
  auto delegate = std::make_shared<Assets>();
  auto picked = std::make_shared<Picked>();
  {
    // Both pickers live in this block alone and are destroyed at its end with their work
    // outstanding, while the delegates outside survive to record any call that comes too late.
    auto picker = AssetPickerController::create();
    picker->setDelegate(delegate);
    picker->view();
    picker->toggle(0);
    picker->done();
    auto single = ImagePickerController::create();
    single->setDelegate(picked);
    single->view();
    single->pick(1);
  }
  EXPECT_EQ(ui::ImagePipeline::shared()->decodesInFlight(), 0u) << "nobody waits for them any more";
  // Gives a stray answer a short while to arrive; without running the loop, the empty lists would
  // prove nothing.
  base::RunLoop::main().runFor(base::seconds(0.05));
  EXPECT_TRUE(delegate->finished.empty());
  EXPECT_TRUE(picked->picked.empty());

  // Cancelled while the pictures decode, the picker hears only the cancel.
  auto picker = AssetPickerController::create();
  picker->setDelegate(delegate);
  picker->view();
  picker->toggle(0);
  picker->done();
  // The cancel comes after the choice was confirmed but before its pictures are ready, and it
  // withdraws that choice.
  picker->cancel();
  ASSERT_TRUE(settled());
  base::RunLoop::main().runFor(base::seconds(0.05));
  EXPECT_TRUE(delegate->finished.empty());
  // Exactly one: the pickers destroyed above did not report a cancel, because going away is not
  // the same as being cancelled.
  EXPECT_EQ(delegate->cancelled, 1);
}

}  // namespace
