/*
 * Builds the form for a new treatment record, sends it with its pictures, and offers an entry that
 * was kept from an earlier save. viewDidLoad puts up the save button, then the fields and the
 * grid, and only then asks for the kept entry, because offerKept writes into those fields.
 * RightDown checks the fields and hands the request to KeptSends, which comes back through saved
 * or notSent. saving_ and the grid's upload state together decide whether the save button is
 * active. Callbacks that touch the screen hold it weakly, so one that arrives after the screen has
 * gone does nothing.
 */
#include "Patients/AddMedicalRecordViewController.h"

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
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextView.h"

namespace {

namespace writingTexts = PatientsTexts::Writing;

constexpr double kMargin = 10;
constexpr double kDiagnosisHeight = 70;
constexpr double kHeadingHeight = 24;
constexpr double kConditionHeight = 60;
constexpr double kContentTextHeight = 110;
// Measured inside bottomView_, not on the content view like the other positions.
constexpr double kGridTop = 10;

}  // namespace

// Works from the grid's height alone and touches no view. The scroll height is given only when
// grid + 386 exceeds 700, that is for a grid above 314: a grid of 300 leaves it unset, while one
// of 400 gives 786 for Camera and 770 otherwise. For the same grid of 400 the bottom area is 534
// for Camera and 550 otherwise; the content view is 770 in both cases.
AddMedicalRecordViewController::Layout AddMedicalRecordViewController::layoutFor(RecordPictures::Change change,
                                                                                 int rows) {
  const double grid = rows * RecordPictures::kRowHeight;
  const bool camera = change == RecordPictures::Change::Camera;
  Layout layout{grid + (camera ? 134 : 150), grid + 370, std::nullopt};
  if (grid + 386 > kContentHeight) layout.contentSize = grid + (camera ? 386 : 370);
  return layout;
}

void AddMedicalRecordViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(writingTexts::kAddRecordTitle);
  setNavRightBtn();
  initScrollView();
  offerKept();
}

// The patient's id is part of the key, so an entry kept for one patient is not offered for
// another. Sending, offering, watching edits and dropping all use this one key and must go on
// agreeing on it.
std::string AddMedicalRecordViewController::sendKey() const {
  return KeptSends::keyOf("patients.record\n" + patientId_, DoctorInfo::doctorInfo().pid);
}

// Hands KeptSends three functions: one fetches the patient's records, one names a record by its
// id, and one tells whether a record is the entry that was sent. The patient's id is copied in, so
// the lookup does not need the screen to be alive.
KeptSends::Lookup AddMedicalRecordViewController::lookup() const {
  using Record = MedicalRecordListModel;
  return KeptSends::listLookup<Record>(
      [patientId = patientId_](auto done) {
        PatientsApi::treatmentIndex(patientId, [done](const ApiAnswer<PatientsApi::RecordList>& answer) {
          // A refused answer, or one without a list, reports nullopt, which keeps it apart from a
          // list that came and was empty.
          if (!answer.isAccepted() || !answer.value().listed) return done(std::nullopt);
          done(KeptSends::Listed<Record>{answer.value().data, true});
        });
      },
      [](const Record& record) { return record.medicalRecordId; },
      [](const Record& record, const KeptSends::Send& send) {
        const std::string pid = DoctorInfo::doctorInfo().pid;
        // Without the check for an empty pid, a record with an empty did would count as his own.
        // Both texts are trimmed before they are compared, so blanks around the typed text do not
        // hide a match. The diagnosis takes no part in the comparison.
        return !pid.empty() && record.did == pid &&
               base::text::trimmingBlank(record.content) == base::text::trimmingBlank(send.text);
      });
}

// Needs the text views, so it has to run after initScrollView. An offer is dropped when either
// field already holds text.
void AddMedicalRecordViewController::offerKept() {
  std::weak_ptr<AddMedicalRecordViewController> weak = weakSelf<AddMedicalRecordViewController>();
  KeptSends::offer(sendKey(), lookup(), [weak](std::optional<KeptSends::Offer> offer) {
    auto self = weak.lock();
    // Never over what he typed meanwhile.
    if (!self || !offer || !self->sickNameTextView_->text().empty() || !self->contentTextView_->text().empty())
      return;
    // The member name must stay the one RightDown stores the diagnosis under.
    self->sickNameTextView_->setText(base::stringMember(offer->fields, "sickname"));
    self->contentTextView_->setText(offer->text);
    if (offer->mayBeSent) ScreenMessage::showMessage(writingTexts::kRecordMayBeSaved);
  });
}

void AddMedicalRecordViewController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  // While a save is under way its entry must stay kept, even if the screen is left. The text view
  // is null if the view was never loaded.
  if (!saving_ && contentTextView_) KeptSends::leftEmpty(sendKey(), contentTextView_->text());
}

void AddMedicalRecordViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Below the bars, so that the whole of the scroll view can be seen.
  scrollview_->setFrame(view()->bounds());
}

void AddMedicalRecordViewController::setNavRightBtn() {
  auto item = ScreenButtons::barButton(PatientsTexts::kSaveImage, selfAs<AddMedicalRecordViewController>(),
                                        &AddMedicalRecordViewController::RightDown);
  // The cast gives null if the item's custom view is not a button, which is why refreshSaveButton
  // checks the pointer.
  saveButton_ = std::dynamic_pointer_cast<ui::Button>(item->customView());
  navigationItem()->setRightBarButtonItem(item);
}

// Lays the fields out from top to bottom with a running y: the diagnosis at 10, the heading at 90,
// the basic condition at 114, the text at 184 and the picture area at 304. A changed height
// constant moves everything below it, but the fixed numbers in layoutFor do not follow and have to
// be adjusted by hand.
void AddMedicalRecordViewController::initScrollView() {
  const ui::Rect screen = ui::Screen::main().bounds();
  const double width = screen.width() - 2 * kMargin;
  scrollview_ = ui::ScrollView::create(view()->bounds());
  scrollview_->setContentSize({screen.width(), kContentHeight});
  scrollview_->setBounces(true);
  view()->addSubview(scrollview_);
  contentView_ = ui::View::create(screen);
  contentView_->setBackgroundColor(ui::Color::white(0.95));
  scrollview_->addSubview(contentView_);

  double y = kMargin;
  sickNameTextView_ = PlaceholderTextView::create({kMargin, y, width, kDiagnosisHeight});
  sickNameTextView_->setPlaceholder(writingTexts::kDiagnosisPlaceholder);
  y += kDiagnosisHeight + kMargin;
  auto heading = ui::Label::create({kMargin, y, width, kHeadingHeight});
  heading->setText(writingTexts::kConditionHeading);
  heading->setTextColor(ui::Color::white(0.6));
  y += kHeadingHeight;
  // Shown as the list received it; the server keeps the basic condition elsewhere.
  sickInfoTextView_ = ui::TextView::create({kMargin, y, width, kConditionHeight});
  sickInfoTextView_->setEditable(false);
  sickInfoTextView_->setText(sickInfo_);
  y += kConditionHeight + kMargin;
  contentTextView_ = PlaceholderTextView::create({kMargin, y, width, kContentTextHeight});
  contentTextView_->setPlaceholder(writingTexts::kContentPlaceholder);
  // His own deleting of the text drops what was kept of it; what the screen sets there does not.
  KeptSends::watchEdits(contentTextView_, [weak = weakSelf<AddMedicalRecordViewController>()] {
    auto screen = weak.lock();
    // An empty key stands for a screen that has gone.
    return screen ? screen->sendKey() : std::string();
  });
  y += kContentTextHeight + kMargin;
  for (const auto& field : {sickNameTextView_, contentTextView_}) field->setFont(ui::Font::systemFont(15));
  // The list's type is spelled out because the fields have different classes and share only
  // ui::View.
  for (const std::shared_ptr<ui::View>& field :
       std::initializer_list<std::shared_ptr<ui::View>>{sickNameTextView_, heading, sickInfoTextView_, contentTextView_})
    contentView_->addSubview(field);

  // The grid gets a weak pointer because the screen owns the grid; a strong one kept there would
  // hold both alive for good.
  pictures_ = RecordPictures::create(weakSelf<AddMedicalRecordViewController>(),
                                     {kMargin, kGridTop, width, RecordPictures::kRowHeight});
  // The height starts at 0 and is set by the call to resized below.
  bottomView_ = ui::View::create({0, y, screen.width(), 0});
  bottomView_->setBackgroundColor(ui::Color::whiteColor());
  bottomView_->addSubview(pictures_->collectionView());
  contentView_->addSubview(bottomView_);
  std::weak_ptr<AddMedicalRecordViewController> weak = weakSelf<AddMedicalRecordViewController>();
  pictures_->setOnResize([weak](RecordPictures::Change change, int rows) {
    if (auto self = weak.lock()) self->resized(change, rows);
  });
  pictures_->setOnUploading([weak](bool) {
    if (auto self = weak.lock()) self->refreshSaveButton();
  });
  // Sizes the area for the rows the grid starts with, since onResize reports only later changes.
  // It needs bottomView_, pictures_ and scrollview_ to exist already.
  resized(RecordPictures::Change::AlbumOrDeletion, pictures_->rows());
  // The content view starts at the screen's size whatever the first grid asks.
  contentView_->setFrame(screen);

  auto tap = ui::TapGestureRecognizer::create();
  // The tap closes the keyboard without taking the touch away from the fields and pictures beneath
  // it.
  tap->setCancelsTouchesInView(false);
  tap->addTarget(selfAs<AddMedicalRecordViewController>(), &AddMedicalRecordViewController::closeBoard);
  contentView_->addGestureRecognizer(tap);
}

// Applies layoutFor to the views: the bottom area and the grid keep their origin and change only
// in height, and the content view is set anew from the top.
void AddMedicalRecordViewController::resized(RecordPictures::Change change, int rows) {
  const Layout layout = layoutFor(change, rows);
  const double width = ui::Screen::main().bounds().width();
  ui::Rect bottom = bottomView_->frame();
  bottom.size.height = layout.bottomHeight;
  bottomView_->setFrame(bottom);
  auto grid = pictures_->collectionView();
  ui::Rect gridFrame = grid->frame();
  gridFrame.size.height = rows * RecordPictures::kRowHeight;
  grid->setFrame(gridFrame);
  contentView_->setFrame({0, 0, width, layout.contentHeight});
  // Without a new size the scroll view keeps the one it has.
  if (layout.contentSize) scrollview_->setContentSize({width, *layout.contentSize});
  view()->layoutIfNeeded();
}

void AddMedicalRecordViewController::closeBoard() { view()->endEditing(true); }

// Has to be called after each change of saving_ or of the upload state, as nothing else updates
// the button.
void AddMedicalRecordViewController::refreshSaveButton() {
  if (saveButton_) saveButton_->setEnabled(!saving_ && !pictures_->isUploading());
}

void AddMedicalRecordViewController::RightDown() {
  // A touch during an upload would send the record without its pictures; one during a
  // save would send it twice.
  if (saving_ || pictures_->isUploading()) return;
  const std::string sickname = sickNameTextView_->text();
  const std::string content = contentTextView_->text();
  if (CommonTool::isBlankString(sickname)) {
    ScreenMessage::showMessage(writingTexts::kNoDiagnosis);
    return;
  }
  if (CommonTool::isBlankString(content)) {
    ScreenMessage::showMessage(writingTexts::kNoContent);
    return;
  }
  // Set before the request is handed over, so that a callback, however early, finds it set and can
  // clear it.
  saving_ = true;
  refreshSaveButton();
  std::weak_ptr<AddMedicalRecordViewController> weak = weakSelf<AddMedicalRecordViewController>();
  static constexpr KeptSends::Words kWords{writingTexts::kRecordNotKeptFull, writingTexts::kRecordNotKeptLasting,
                                           writingTexts::kRecordNotKeptNotNow, writingTexts::kRecordFateUnknown,
                                           writingTexts::kRecordAskAgain,     PatientsTexts::Adding::kCancel,
                                           writingTexts::kSaveAgain};
  // The request captures copies of the patient, the texts and the picture addresses as they were
  // at the tap, so later edits do not change what is sent and the screen need not outlive it. The
  // content goes in as the kept text and the diagnosis as a field beside it, which is how
  // offerKept reads them back.
  KeptSends::sendRequest<std::monostate>(
      sendKey(), content, base::Value{{"sickname", sickname}}, kWords,
      [patientId = patientId_, sickname, content, imgs = pictures_->joinedAddresses()](
          ApiDone<std::monostate> done) { PatientsApi::treatmentSave(patientId, sickname, content, imgs, std::move(done)); },
      [weak](const ApiAnswer<std::monostate>& answer) {
        if (auto self = weak.lock()) self->saved(answer);
      },
      [weak] {
        if (auto self = weak.lock()) self->notSent();
      },
      lookup());
}

// Runs both as the callback for a send that did not leave and as the first step of saved, so
// either way out makes the button usable again.
void AddMedicalRecordViewController::notSent() {
  saving_ = false;
  refreshSaveButton();
}

// Frees the button before looking at the answer, so a refusal leaves the form ready for another
// try with its text in place.
void AddMedicalRecordViewController::saved(const ApiAnswer<std::monostate>& answer) {
  notSent();
  // No answer was told that its fate is unknown.
  if (sendFateOf(answer) == SendFate::Unknown) return;
  PatientAnswers::showAdded(*this, answer, writingTexts::kAdded);
}
