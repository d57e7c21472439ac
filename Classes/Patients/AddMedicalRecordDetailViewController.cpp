/*
 * Lets a doctor write a course entry, text and pictures, for a medical record and sends it through
 * KeptSends, which can offer the text again later. Loading builds the views and ends by asking for
 * a kept text; the save button leads through RightDown to a request that comes back to saved or
 * notSent. sendKey ties sending, offering and leaving to the same kept entry, and lookup lets
 * KeptSends compare a send with the record's list. saving_ and the picture uploads together decide
 * whether the button is enabled.
 */
#include "Patients/AddMedicalRecordDetailViewController.h"

#include "Account/DoctorInfo.h"
#include "Patients/PatientAnswers.h"
#include "Patients/PatientsApi.h"
#include "Patients/PatientsTexts.h"
#include "Tool/CommonTool.h"
#include "Tool/KeptSends.h"
#include "Tool/ListLookup.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "base/Text.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Font.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace writingTexts = PatientsTexts::Writing;

constexpr double kMargin = 10;
constexpr double kTextHeight = 130;

}  // namespace

void AddMedicalRecordDetailViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(writingTexts::kCourseTitle);
  view()->setBackgroundColor(ui::Color::white(0.95));
  setNavRightBtn();

  const double width = ui::Screen::main().bounds().width();
  textView_ = PlaceholderTextView::create({kMargin, kMargin, width - 2 * kMargin, kTextHeight});
  textView_->setFont(ui::Font::systemFont(15));
  textView_->setPlaceholder(writingTexts::kContentPlaceholder);
  // His own deleting of the text drops what was kept of it; what the screen sets there does not.
  KeptSends::watchEdits(textView_, [weak = weakSelf<AddMedicalRecordDetailViewController>()] {
    auto screen = weak.lock();
    return screen ? screen->sendKey() : std::string();
  });
  view()->addSubview(textView_);

  // Starts at 150, below the text's 130 points and its two margins, with no height until resized
  // gives it one.
  pictureArea_ = ui::View::create({0, kTextHeight + 2 * kMargin, width, 0});
  pictureArea_->setBackgroundColor(ui::Color::whiteColor());
  pictureArea_->setClipsToBounds(true);
  pictures_ = RecordPictures::create(weakSelf<AddMedicalRecordDetailViewController>(),
                                     {kMargin, kMargin, width - 2 * kMargin, RecordPictures::kRowHeight});
  pictureArea_->addSubview(pictures_->collectionView());
  view()->addSubview(pictureArea_);
  std::weak_ptr<AddMedicalRecordDetailViewController> weak = weakSelf<AddMedicalRecordDetailViewController>();
  pictures_->setOnResize([weak](RecordPictures::Change, int rows) {
    if (auto self = weak.lock()) self->resized(rows);
  });
  // Saving depends on the uploads, so the button is set anew whenever their state is reported.
  pictures_->setOnUploading([weak](bool) {
    if (auto self = weak.lock()) self->refreshSaveButton();
  });
  // The area was made with height 0, so it is sized here once for the rows present at the start.
  resized(pictures_->rows());

  auto tap = ui::TapGestureRecognizer::create();
  // The tap only ends editing; touches must still reach the picture grid and the other views under
  // it.
  tap->setCancelsTouchesInView(false);
  tap->addTarget(selfAs<AddMedicalRecordDetailViewController>(),
                 &AddMedicalRecordDetailViewController::endEditingEverywhere);
  view()->addGestureRecognizer(tap);
  // Last, because the offer writes into the text view built above.
  offerKept();
}

void AddMedicalRecordDetailViewController::endEditingEverywhere() { view()->endEditing(true); }

void AddMedicalRecordDetailViewController::setNavRightBtn() {
  auto item = ScreenButtons::barButton(PatientsTexts::kSaveImage, selfAs<AddMedicalRecordDetailViewController>(),
                                        &AddMedicalRecordDetailViewController::RightDown);
  // The bar item wraps a real button, kept so that refreshSaveButton can switch it; if the view is
  // of another kind the pointer is null and the switching is skipped.
  saveButton_ = std::dynamic_pointer_cast<ui::Button>(item->customView());
  navigationItem()->setRightBarButtonItem(item);
}

// Only the heights change. The white area and the grid inside it are sized separately, as the
// area's height comes from courseAreaHeight and the grid's is rows times kRowHeight.
void AddMedicalRecordDetailViewController::resized(int rows) {
  ui::Rect area = pictureArea_->frame();
  area.size.height = RecordPictures::courseAreaHeight(rows);
  pictureArea_->setFrame(area);
  auto grid = pictures_->collectionView();
  ui::Rect gridFrame = grid->frame();
  gridFrame.size.height = rows * RecordPictures::kRowHeight;
  grid->setFrame(gridFrame);
  view()->layoutIfNeeded();
}

void AddMedicalRecordDetailViewController::refreshSaveButton() {
  if (saveButton_) saveButton_->setEnabled(!saving_ && !pictures_->isUploading());
}

void AddMedicalRecordDetailViewController::RightDown() {
  // Repeats the button's own condition, since the disabling is skipped when there is no button to
  // switch. The picture addresses are read just below, so uploads must have ended by then.
  if (saving_ || pictures_->isUploading()) return;
  const std::string imgs = pictures_->joinedAddresses();
  const std::string content = textView_->text();
  // Pictures alone or text alone are enough; only blank text without a picture is refused.
  if (imgs.empty() && CommonTool::isBlankString(content)) {
    ScreenMessage::showMessage(writingTexts::kNoContent);
    return;
  }
  saving_ = true;
  refreshSaveButton();
  std::weak_ptr<AddMedicalRecordDetailViewController> weak = weakSelf<AddMedicalRecordDetailViewController>();
  static constexpr KeptSends::Words kWords{writingTexts::kRecordNotKeptFull, writingTexts::kRecordNotKeptLasting,
                                           writingTexts::kRecordNotKeptNotNow, writingTexts::kRecordFateUnknown,
                                           writingTexts::kRecordAskAgain,     PatientsTexts::Adding::kCancel,
                                           writingTexts::kSaveAgain};
  // The request block captures copies of the record id, text and addresses, not the screen, so it
  // can run after the screen has gone; the two result blocks then do nothing. The "imgs" field
  // stored with the send is what lookup later counts.
  KeptSends::sendRequest<std::monostate>(
      sendKey(), content, base::Value{{"imgs", imgs}}, kWords,
      [recordId = medicalRecordId_, content, imgs](ApiDone<std::monostate> done) {
        PatientsApi::treatDetailEdit(recordId, content, imgs, std::move(done));
      },
      [weak](const ApiAnswer<std::monostate>& answer) {
        if (auto self = weak.lock()) self->saved(answer);
      },
      [weak] {
        if (auto self = weak.lock()) self->notSent();
      },
      lookup());
}

// Joins the record's id and the doctor's, so a text kept for one record is not offered on another,
// nor to another doctor on the same device.
std::string AddMedicalRecordDetailViewController::sendKey() const {
  return KeptSends::keyOf("patients.course\n" + medicalRecordId_, DoctorInfo::doctorInfo().pid);
}

namespace {

// A course entry of a record, and whether the doctor wrote it: only the record's writer adds to it.
struct CourseEntry {
  MedicalRecordDetailListInfo entry;
  bool his = false;
};

}  // namespace

// Used both when sending and when offering. The first block fetches the record's course, the
// second names an entry by its id, the third decides whether an entry is the one a send would have
// made.
KeptSends::Lookup AddMedicalRecordDetailViewController::lookup() const {
  return KeptSends::listLookup<CourseEntry>(
      [recordId = medicalRecordId_, patientId = patientId_](auto done) {
        PatientsApi::treatmentList(recordId, patientId, [done](const ApiAnswer<PatientsApi::RecordDetail>& answer) {
          // An unreadable list is reported as nullopt, which is different from a list without
          // entries: the latter would say that the entry is not there.
          if (!answer.isAccepted() || !answer.value().listed) return done(std::nullopt);
          const std::string pid = DoctorInfo::doctorInfo().pid;
          // Without the check for an empty pid, a missing doctor id would equal a record's missing
          // writer and claim the entry.
          const bool his = !pid.empty() && answer.value().did == pid;
          // The record lists its course from the first entry on.
          KeptSends::Listed<CourseEntry> listed{{}, true};
          for (auto it = answer.value().list.rbegin(); it != answer.value().list.rend(); ++it)
            listed.newestFirst.push_back({*it, his});
          done(std::move(listed));
        });
      },
      [](const CourseEntry& course) { return course.entry.detailId; },
      [](const CourseEntry& course, const KeptSends::Send& send) {
        // Blanks around the text do not count, so " fever " matches "fever". Of the pictures only
        // the number is compared: two sent match any two listed.
        return course.his &&
               base::text::trimmingBlank(course.entry.content) == base::text::trimmingBlank(send.text) &&
               course.entry.imgs.size() == PatientsApi::addressesOf(base::member(send.fields, "imgs")).size();
      });
}

void AddMedicalRecordDetailViewController::offerKept() {
  std::weak_ptr<AddMedicalRecordDetailViewController> weak = weakSelf<AddMedicalRecordDetailViewController>();
  KeptSends::offer(sendKey(), lookup(), [weak](std::optional<KeptSends::Offer> offer) {
    // The offer may come after the screen has gone or may hold nothing, and both end here.
    auto self = weak.lock();
    // Never over what he typed meanwhile.
    if (!self || !offer || !self->textView_->text().empty()) return;
    self->textView_->setText(offer->text);
    // A send of pictures alone has an empty text; the placeholder then stays to invite writing.
    if (!offer->text.empty()) self->textView_->setPlaceholder("");
    if (offer->mayBeSent) ScreenMessage::showMessage(writingTexts::kRecordMayBeSaved);
  });
}

void AddMedicalRecordDetailViewController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  // Left alone while a save is running, whose outcome is still open, and while there are pictures,
  // since the entry is then not empty. textView_ is tested first because before viewDidLoad
  // neither it nor pictures_ exists.
  if (!saving_ && textView_ && pictures_->joinedAddresses().empty())
    KeptSends::leftEmpty(sendKey(), textView_->text());
}

// Ends the saving state and leaves text and pictures in place, so the doctor can save again. saved
// runs it first too, for every answer.
void AddMedicalRecordDetailViewController::notSent() {
  saving_ = false;
  refreshSaveButton();
}

void AddMedicalRecordDetailViewController::saved(const ApiAnswer<std::monostate>& answer) {
  notSent();
  // No answer was told that its fate is unknown.
  if (sendFateOf(answer) == SendFate::Unknown) return;
  PatientAnswers::showAdded(*this, answer, writingTexts::kAdded);
}
