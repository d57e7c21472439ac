// The picture grid of the record-writing screens: the add tile and its two sources with
// their refusals, uploads as pictures are attached, the addresses that a save joins, the
// browser's deletions, failed and short uploads, the heights of both hosts, and the save
// waiting for uploads.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Patients/AddMedicalRecordDetailViewController.h"
#include "Patients/AddMedicalRecordViewController.h"
#include "Patients/RecordPictures.h"
#include "Tool/CommonTool.h"
#include "Tool/NoPictureViewController.h"
#include "Tool/PickerBrowserViewController.h"
#include "WritingFixture.h"
#include "Tool/ScreenMessage.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace patients_test {
namespace {

using Change = RecordPictures::Change;

// Fixture for the picture grid. Both screens are pushed onto the shared navigation, and a test
// reaches a grid through the screen's pictures(), so the same helpers serve the record form and
// the course entry.
class RecordPicturesTest : public WritingTest {
 protected:
  std::shared_ptr<AddMedicalRecordViewController> openRecord() {
    auto screen = AllocDeallocViewController::create<AddMedicalRecordViewController>();
    screen->setPatientId("501");
    screen->setSickInfo("高血压病史5年");
    push(screen);
    return screen;
  }
  std::shared_ptr<AddMedicalRecordDetailViewController> openEntry() {
    auto screen = AllocDeallocViewController::create<AddMedicalRecordDetailViewController>();
    screen->setMedicalRecordId("9001");
    push(screen);
    return screen;
  }
  // Opens the browser on thumbnail `item` and confirms its deletion.
  void deleteInBrowser(const std::shared_ptr<RecordPictures>& pictures, int item) {
    // The item must be a thumbnail's index: the add tile stands last in the same list and would
    // open the source sheet. A failed ASSERT here returns from this helper only, and the calling
    // test runs on.
    ASSERT_TRUE(harness.tap(tiles(pictures)[std::size_t(item)])) << harness.lastError();
    harness.advance(1);
    auto browser = std::dynamic_pointer_cast<PickerBrowserViewController>(navigation->presentedViewController());
    ASSERT_TRUE(browser);
    ASSERT_TRUE(browser->editing());
    // The deletion acts on the page being shown, so the browser has to open on the tapped picture.
    // Otherwise the test would remove a neighbour.
    ASSERT_EQ(browser->currentPage(), item);
    ASSERT_TRUE(harness.tap(browser->deleleBtn())) << harness.lastError();
    ASSERT_TRUE(harness.pressAlertButton("确定")) << harness.lastError();
    harness.advance(1);
    // The browser can still be up after a deletion. It is taken down so that the next tap reaches
    // the grid beneath it.
    if (navigation->presentedViewController()) navigation->dismissViewControllerAnimated(false);
    harness.advance(1);
  }
  // Joins the two names of each part in the order sent, so one comparison of vectors checks field
  // names, file names and order together.
  std::vector<std::string> partNames(const testing_support::RecordedRequest& request) const {
    std::vector<std::string> names;
    for (const auto& part : request.parts) names.push_back(part.name + "/" + part.fileName);
    return names;
  }
};

TEST_F(RecordPicturesTest, TheAddTileAloneOffersTheCameraAndTheAlbum) {
  auto screen = openRecord();
  auto shown = tiles(screen->pictures());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->image()->name(), "upLoad.png");
  ASSERT_TRUE(harness.tap(shown[0])) << harness.lastError();
  ASSERT_EQ(harness.sheets().size(), 1u);
  const auto sheet = harness.sheets().front();
  std::vector<std::string> buttons;
  // Titles are read in index order, so the comparison fixes the order of the entries as well as
  // their wording.
  for (int i = 0; i < sheet->numberOfButtons(); ++i) buttons.push_back(sheet->buttonTitleAtIndex(i));
  EXPECT_EQ(buttons, (std::vector<std::string>{"拍照片", "从手机相册选择", "取消"}));
  ASSERT_TRUE(harness.pressAlertButton("取消")) << harness.lastError();
  harness.advance(1);
  EXPECT_FALSE(screen->presentedViewController());
  // The count covers requests of every kind: opening the form and cancelling the sheet must both
  // stay off the network.
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RecordPicturesTest, ARefusedAlbumShowsTheNoPermissionPage) {
  auto screen = openRecord();
  // The status changes after the screen is open, so the test holds only if the grid reads it when
  // the album is chosen and not when it is built.
  media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Denied);
  ASSERT_TRUE(harness.tap(tiles(screen->pictures()).back())) << harness.lastError();
  ASSERT_TRUE(harness.pressAlertButton("从手机相册选择")) << harness.lastError();
  harness.advance(1);
  // This local hides the fixture's navigation. The page comes presented inside a navigation
  // controller of its own, so the check looks at that controller's top.
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
  ASSERT_TRUE(navigation);
  EXPECT_TRUE(std::dynamic_pointer_cast<NoPictureViewController>(navigation->topViewController()));
  EXPECT_TRUE(harness.shows("无权限"));
}

TEST_F(RecordPicturesTest, ARefusedCameraAlertsAndTheCameraStillOpensYieldingNothing) {
  auto screen = openRecord();
  media::Camera::setAuthorizationStatus(media::AuthorizationStatus::Denied);
  ASSERT_TRUE(harness.tap(tiles(screen->pictures()).back())) << harness.lastError();
  ASSERT_TRUE(harness.pressAlertButton("拍照片")) << harness.lastError();
  harness.advance(1);
  auto camera = std::dynamic_pointer_cast<media::ImagePickerController>(screen->presentedViewController());
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->sourceType(), media::ImagePickerController::SourceType::Camera);
  EXPECT_TRUE(camera->pictures().empty());
  // alerts() gives each alert as its title, a bar and its message. Here the whole text is the
  // title, and nothing follows the bar.
  ASSERT_EQ(alerts(), std::vector<std::string>{"请在iPhone的'设置-隐私-相机'选项中,允许Calyra访问你的相机 | "});
  EXPECT_TRUE(harness.pressAlertButton("好")) << harness.lastError();
}

TEST_F(RecordPicturesTest, NineAndNineMorePicturesGiveEighteenThumbnailsInTwoUploads) {
  auto screen = openRecord();
  replyUpload(uploaded(addresses(9)));
  pickFromAlbum(screen->pictures(), 9);
  ASSERT_TRUE(uploadsDone(screen->pictures()));
  // The second argument is the first number of the run: addresses(9, 10) gives numbers 10 to 18,
  // so both replies together equal addresses(18).
  replyUpload(uploaded(addresses(9, 10)));
  pickFromAlbum(screen->pictures(), 9);
  ASSERT_TRUE(uploadsDone(screen->pictures()));

  const auto shown = tiles(screen->pictures());
  // Eighteen thumbnails and the add tile, which stays last.
  ASSERT_EQ(shown.size(), 19u);
  EXPECT_EQ(shown.back()->image()->name(), "upLoad.png");
  const auto requests = uploads();
  ASSERT_EQ(requests.size(), 2u);
  std::vector<std::string> parts;
  // The part's field name carries the .jpg ending too, and numbering starts at 1 again in the
  // second upload: both requests run from Filedata1.jpg to Filedata9.jpg.
  for (int i = 1; i <= 9; ++i) parts.push_back("Filedata" + std::to_string(i) + ".jpg/Filedata" + std::to_string(i) + ".jpg");
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/upload.php?from=quorin");
    EXPECT_EQ(request.param("command"), "imageUpload");
    EXPECT_EQ(request.param("count"), "9");
    EXPECT_EQ(request.param("userid"), kPid);
    EXPECT_EQ(partNames(request), parts);
  }
  // The album's full pictures go up in the picker's order, as JPEG at the smallest quality.
  EXPECT_EQ(requests[0].parts[2].bytes, picture(32, 20, 12)->jpegData(0.0));

  std::string joined;
  // The bar goes in only once something is already joined, so there is none at the start or the
  // end.
  for (const auto& address : addresses(18)) joined += (joined.empty() ? "" : "|") + address;
  EXPECT_EQ(screen->pictures()->joinedAddresses(), joined);
}

TEST_F(RecordPicturesTest, ACameraShotIsShownUploadedAloneAndGrowsTheCameraWay) {
  auto screen = openRecord();
  replyUpload(uploaded(addresses(1)));
  const auto shot = picture(60, 40, 90);
  shoot(screen->pictures(), shot);
  ASSERT_TRUE(uploadsDone(screen->pictures()));
  const auto requests = uploads();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].param("count"), "1");
  ASSERT_EQ(requests[0].parts.size(), 1u);
  EXPECT_EQ(requests[0].parts[0].bytes, shot->jpegData(0.0));
  // The grid shows the shot itself, recognised by its width of 60, in front of the add tile.
  EXPECT_EQ(tiles(screen->pictures()).front()->image()->size().width, 60);
  // One row after a camera shot: 56 + 134 = 190. The same row reached through the album would give
  // 56 + 150 = 206, so this tells which rule was applied.
  EXPECT_EQ(gridAreaHeight(screen), 1 * 56 + 134);
  EXPECT_EQ(screen->pictures()->joinedAddresses(), addresses(1)[0]);
}

TEST_F(RecordPicturesTest, DeletingTheSecondOfThreeRemovesItsOwnAddress) {
  auto screen = openRecord();
  replyUpload(uploaded({"a.jpg", "b.jpg", "c.jpg"}));
  pickFromAlbum(screen->pictures(), 3);
  ASSERT_TRUE(uploadsDone(screen->pictures()));
  // The image objects are held from before the deletion, so the checks below compare identity: a
  // grid that dropped the wrong picture could not pass by its count alone.
  const auto first = tiles(screen->pictures())[0]->image();
  const auto third = tiles(screen->pictures())[2]->image();
  deleteInBrowser(screen->pictures(), 1);

  const auto shown = tiles(screen->pictures());
  // Two thumbnails remain, and the add tile makes three.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0]->image(), first);
  EXPECT_EQ(shown[1]->image(), third);
  EXPECT_EQ(screen->pictures()->joinedAddresses(), "a.jpg|c.jpg");

  reply("treatmentSave", done());
  // Both texts are needed, since a blank one stops the save before a request goes out and the imgs
  // field could not be checked.
  ASSERT_TRUE(harness.fillField(0, "高血压")) << harness.lastError();
  ASSERT_TRUE(harness.fillField(1, "复查")) << harness.lastError();
  ASSERT_TRUE(harness.tap(saveButton())) << harness.lastError();
  settle();
  ASSERT_EQ(sent("treatmentSave").size(), 1u);
  EXPECT_EQ(sent("treatmentSave")[0].param("imgs"), "a.jpg|c.jpg");
}

TEST_F(RecordPicturesTest, PicturesWithoutAnAddressLeaveTheGridWithOneNetworkAlert) {
  // Two pictures are picked in each row, and addresses pair with them by position. With "" and
  // "b.jpg" the first picture goes and the second keeps its address; a third address has no
  // picture and is ignored. The refusal carries two good addresses, which must not be used.
  const struct {
    const char* what;
    testing_support::FakeReply reply;
    std::string kept;  // the addresses joined afterwards
    // Counts the add tile as well, so 1 means that no picture was kept and 3 that both were.
    std::size_t tiles;
  } cases[] = {
      {"a server error", testing_support::FakeReply::json({{"code", 0}}, 500), "", 1},
      {"a reply that is no JSON", testing_support::FakeReply::text("<html>busy</html>"), "", 1},
      {"data that is a text", testing_support::FakeReply::json({{"code", 0}, {"data", "a.jpg|b.jpg"}}), "", 1},
      {"a refusal", testing_support::FakeReply::json({{"code", 1}, {"msg", "上传失败"}, {"data", {"a.jpg", "b.jpg"}}}), "", 1},
      {"a short reply", testing_support::FakeReply::json(uploaded({"a.jpg"})), "a.jpg", 2},
      {"an empty address", testing_support::FakeReply::json(uploaded({"", "b.jpg"})), "b.jpg", 2},
      {"extra addresses", testing_support::FakeReply::json(uploaded({"a.jpg", "b.jpg", "c.jpg"})), "a.jpg|b.jpg", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = openRecord();
    server.on(kUpload, c.reply);
    pickFromAlbum(screen->pictures(), 2);
    ASSERT_TRUE(uploadsDone(screen->pictures()));
    EXPECT_EQ(tiles(screen->pictures()).size(), c.tiles);
    EXPECT_EQ(screen->pictures()->joinedAddresses(), c.kept);
    // Both pictures kept means silence. Otherwise there is exactly one alert, even where two
    // pictures leave the grid at once.
    const bool whole = c.tiles == 3;
    EXPECT_EQ(alerts(), whole ? std::vector<std::string>{} : std::vector<std::string>{"提示 | 网络连接异常"});
    // A failed upload has to release the save button just as a good one does, or the record could
    // no longer be sent.
    EXPECT_TRUE(saveButton()->isEnabled());
    dismissAlerts();
    // Back to the root, so the next row starts with an empty grid and no picture or address
    // carried over.
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }

  // With an alert standing a failed upload adds none.
  auto screen = openRecord();
  auto failing = testing_support::FakeReply::json({{"code", 0}}, 500);
  // The delay leaves time for the other alert to be standing before the failure arrives. Without
  // it the order of the two would be open.
  failing.delay = 0.3;
  server.on(kUpload, failing);
  pickFromAlbum(screen->pictures(), 1);
  ScreenMessage::showMessage("另一个提示");
  ASSERT_TRUE(uploadsDone(screen->pictures()));
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 另一个提示"});
}

// The picture server sends no `code`, and a reply without one gives its addresses; a `code`
// that is there is read by the one rule: only one exactly zero lets the addresses through.
TEST(RecordPicturesReplyTest, ACodeThatIsThereIsReadExactlyAndOnlyZeroLetsTheAddressesThrough) {
  // The rows aim at readings that would turn a wrong code into zero: 1e-400 underflows to 0 as a
  // double, 4294967296 is 2^32 and becomes 0 when cut to 32 bits, and false or an empty text is
  // zero under loose conversion. Even 0.0 is refused, while -0 and the text "0" pass.
  const struct {
    const char* code;  // the member's JSON, or nullptr for none
    bool accepted;
  } cases[] = {
      {nullptr, true},
      {"0", true},
      {R"("0")", true},
      {"-0", true},
      {"null", false},
      {R"("")", false},
      {R"(" ")", false},
      {"NaN", false},
      {"1e400", false},
      {"-Infinity", false},
      {"0.0", false},
      {"1e-400", false},
      {"0.5", false},
      {R"("0 ")", false},
      {R"("0x0")", false},
      {"true", false},
      {"false", false},
      {"[]", false},
      {"{}", false},
      {"1", false},
      {"0.99999999999999999999", false},
      {"4294967296", false},
  };
  for (const auto& c : cases) {
    // The JSON is put together as text so that the number's spelling reaches the parser untouched.
    // A value built in C++ would already have lost the difference between 0 and 1e-400.
    const std::string text = c.code ? std::string(R"({"code":)") + c.code + R"(,"data":["a.jpg","b.jpg"]})"
                                    : std::string(R"({"data":["a.jpg","b.jpg"]})");
    const base::Value reply = base::parseJson(text);
    // The parser accepts even NaN and -Infinity, so a refusal below comes from uploadedAddresses
    // and not from a reply that failed to parse.
    ASSERT_TRUE(reply.is_object()) << text;
    const auto addresses = RecordPictures::uploadedAddresses(reply);
    EXPECT_EQ(addresses.has_value(), c.accepted) << text;
    // As the shared client hands it on, its nulls made empty texts.
    EXPECT_EQ(RecordPictures::uploadedAddresses(CommonTool::nullDic(reply)).has_value(), c.accepted) << text;
    // The optional is tested again because EXPECT does not stop the test: a row wrongly refused
    // would otherwise dereference an empty value.
    if (c.accepted && addresses) {
      EXPECT_EQ(*addresses, (std::vector<std::string>{"a.jpg", "b.jpg"}));
    }
  }
}

TEST_F(RecordPicturesTest, APictureDeletedDuringItsUploadDropsItsLateAddress) {
  auto screen = openRecord();
  // Half a second keeps the answer back long enough to delete a picture while its upload is still
  // open.
  replyUpload(uploaded({"a.jpg", "b.jpg", "c.jpg"}), 0.5);
  pickFromAlbum(screen->pictures(), 3);
  // The request must have been recorded with all three pictures in it. Deleting sooner could
  // change what is sent.
  ASSERT_TRUE(harness.runUntil([&] { return uploads().size() == 1; }));
  ASSERT_TRUE(screen->pictures()->isUploading());
  // What the browser does once its deletion is confirmed.
  auto browser = AllocDeallocViewController::create<PickerBrowserViewController>();
  screen->pictures()->removePhotoAtIndexPath(*browser, ui::IndexPath::forItem(0, 0));
  ASSERT_TRUE(uploadsDone(screen->pictures()));
  EXPECT_EQ(tiles(screen->pictures()).size(), 3u);
  // Addresses belong to the pictures as they were sent: a.jpg goes with the deleted first one.
  // Matching by present grid position would wrongly give a.jpg and b.jpg to the two that remain.
  EXPECT_EQ(screen->pictures()->joinedAddresses(), "b.jpg|c.jpg");
  // A picture the doctor removed himself is not counted as one left without an address.
  EXPECT_TRUE(alerts().empty());
}

TEST_F(RecordPicturesTest, TheSaveIsInactiveWhileAnUploadIsUnderWay) {
  reply("treatmentSave", done());
  reply("treatDetailEdit", done());
  auto record = openRecord();
  ASSERT_TRUE(harness.fillField(0, "高血压")) << harness.lastError();
  ASSERT_TRUE(harness.fillField(1, "复查")) << harness.lastError();
  auto entry = openEntry();
  ASSERT_TRUE(harness.fillField(0, "随访")) << harness.lastError();
  // The entry was pushed last and so is on top and goes first. The screens are cast to their
  // common base because the elements of a braced list must share one tuple type.
  for (const auto& [screen, pictures, m] :
       {std::tuple{std::shared_ptr<ui::ViewController>(entry), entry->pictures(), "treatDetailEdit"},
        std::tuple{std::shared_ptr<ui::ViewController>(record), record->pictures(), "treatmentSave"}}) {
    SCOPED_TRACE(m);
    // The entry's successful save may already have brought the record back on top; going back is
    // needed only where it has not.
    if (top() != screen) {
      navigation->popToViewController(screen, false);
      settle();
    }
    auto save = saveButton();
    replyUpload(uploaded({"a.jpg"}), 0.5);
    pickFromAlbum(pictures, 1);
    ASSERT_TRUE(pictures->isUploading());
    EXPECT_FALSE(save->isEnabled());
    // The action is sent straight to the control, so nothing on the way to the button can stop it:
    // the save itself must stay inactive.
    save->sendActionsForControlEvents(ui::Control::TouchDown);
    // Runs what the touch may have queued, so that an empty list of requests means none was made
    // and not merely none yet.
    base::RunLoop::main().runPending();
    EXPECT_TRUE(sent(m).empty());
    ASSERT_TRUE(uploadsDone(pictures));
    EXPECT_TRUE(save->isEnabled());
    // The same button object is used again, so the upload's end must enable it in place.
    save->sendActionsForControlEvents(ui::Control::TouchDown);
    settle();
    ASSERT_EQ(sent(m).size(), 1u);
    EXPECT_EQ(sent(m)[0].param("imgs"), "a.jpg");
    dismissAlerts();
  }
}

TEST_F(RecordPicturesTest, TheNewRecordGrowsByTheCameraAndTheAlbumRules) {
  // With r rows the grid area is 56r + 134 after a camera shot and 56r + 150 otherwise; the
  // content is 56r + 370 for both. Six rows from the album give 486 and 706.
  const struct {
    Change change;
    int rows;
    double bottom, content;
    // Empty means that the scroll view's content size is left as it stands, which is not the same
    // as setting it to the content height.
    std::optional<double> size;
  } cases[] = {
      {Change::Camera, 1, 190, 426, std::nullopt},
      {Change::AlbumOrDeletion, 1, 206, 426, std::nullopt},
      // 5 × 56 + 386 = 666 leaves the content size; 6 rows reach 722.
      {Change::AlbumOrDeletion, 5, 430, 650, std::nullopt},
      {Change::Camera, 6, 470, 706, 722},
      {Change::AlbumOrDeletion, 6, 486, 706, 706},
  };
  for (const auto& c : cases) {
    const auto layout = AddMedicalRecordViewController::layoutFor(c.change, c.rows);
    EXPECT_EQ(layout.bottomHeight, c.bottom) << c.rows;
    EXPECT_EQ(layout.contentHeight, c.content) << c.rows;
    EXPECT_EQ(layout.contentSize, c.size) << c.rows;
  }

  // On a 480-point screen of five columns: 29 pictures and the tile fill six rows.
  ui::Screen::main().setSize({320, 480});
  auto screen = openRecord();
  EXPECT_EQ(scrollView(screen)->contentSize().height, 700);
  // Three picks make 27 pictures. With the tile that is 28 items, which need six rows of five.
  for (int pick = 0; pick < 3; ++pick) {
    replyUpload(uploaded(addresses(9)));
    pickFromAlbum(screen->pictures(), 9);
    ASSERT_TRUE(uploadsDone(screen->pictures()));
  }
  EXPECT_EQ(gridAreaHeight(screen), 6 * 56 + 150);
  EXPECT_EQ(scrollView(screen)->contentSize().height, 706);
  replyUpload(uploaded(addresses(2)));
  // Two more bring it to 30 items, exactly six full rows, so the height must not move yet.
  pickFromAlbum(screen->pictures(), 2);
  ASSERT_TRUE(uploadsDone(screen->pictures()));
  EXPECT_EQ(contentHeight(screen), 6 * 56 + 370);
  // Back to four rows: the content size keeps what it reached.
  for (int i = 0; i < 10; ++i) deleteInBrowser(screen->pictures(), 0);
  EXPECT_EQ(gridAreaHeight(screen), 4 * 56 + 150);
  // Four rows would need only 4 × 56 + 370 = 594, but the content size is not reduced again.
  EXPECT_EQ(scrollView(screen)->contentSize().height, 706);
}

TEST_F(RecordPicturesTest, TheCourseEntryGrowsUpToTheScreenLessItsBars) {
  const struct {
    double screenHeight;
    int columns;
  } screens[] = {{480, 5}, {568, 5}, {667, 6}, {736, 7}, {812, 7}};
  for (const auto& s : screens) EXPECT_EQ(RecordPictures::columnsFor(s.screenHeight), s.columns) << s.screenHeight;

  // Six pictures and the tile on 667 points: two rows.
  auto screen = openEntry();
  // An empty entry still has the add tile, hence one row: 56 + 145 = 201.
  EXPECT_EQ(gridAreaHeight(screen), 201);
  replyUpload(uploaded(addresses(6)));
  pickFromAlbum(screen->pictures(), 6);
  ASSERT_TRUE(uploadsDone(screen->pictures()));
  // Seven items over six columns take two rows: 2 × 56 + 145 = 257.
  EXPECT_EQ(gridAreaHeight(screen), 257);

  // Five rows on 480 points would be 425: the area stops at 416.
  EXPECT_EQ(RecordPictures::courseAreaHeight(4), 369);
  // courseAreaHeight takes only the rows and reads the height from the main screen, so the size
  // has to be set before the call. The limit is the height less 64: 480 - 64 = 416.
  ui::Screen::main().setSize({320, 480});
  EXPECT_EQ(RecordPictures::courseAreaHeight(5), 416);
}

}  // namespace
}  // namespace patients_test
