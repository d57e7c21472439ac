/*
 * Fills one table row from a patient and sends that patient's invitation on a tap. The table's
 * data source takes a cell from cellWithTableView, stores the patient with setPatientModel and
 * paints it with loadData; both calls are needed, since loadData does not store the model and the
 * tap reads only the stored one. The cell never marks itself as invited: after an accepted send it
 * asks the enclosing screen for a new list, and the reload repaints the row.
 */
#include "Patients/ServicePatientTableViewCell.h"

#include "Patients/PatientsApi.h"
#include "Patients/PatientsTexts.h"
#include "Patients/ServicePatientViewController.h"
#include "Tool/CommonTool.h"
#include "Tool/ScreenMessage.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

namespace servicePatientsTexts = PatientsTexts::ServicePatients;

constexpr double kMargin = 10;
constexpr double kAvatarSide = 34;
constexpr double kButtonWidth = 60;
constexpr double kButtonHeight = 28;

}  // namespace

// A reused cell still holds the texts, the model and the sending_ mark of the row it showed
// before, so the caller must set the model and load the data each time.
std::shared_ptr<ServicePatientTableViewCell> ServicePatientTableViewCell::cellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<ServicePatientTableViewCell>(
          tableView.dequeueReusableCell(servicePatientsTexts::kReuseIdentifier)))
    return cell;
  return std::make_shared<ServicePatientTableViewCell>();
}

ServicePatientTableViewCell::ServicePatientTableViewCell()
    : ui::TableViewCell(Style::Default, servicePatientsTexts::kReuseIdentifier) {
  avatarImageView_ = ui::ImageView::create();
  nameLabel_ = ui::Label::create();
  nameLabel_->setFont(ui::Font::systemFont(15));
  addButton_ = ui::Button::create(ui::Button::Type::Custom);
  addButton_->setTitle(servicePatientsTexts::kInvite);
  addButton_->setTitleColor(ui::Color::rgba(13 / 255.0, 195 / 255.0, 206 / 255.0, 1));
  // The button lives and dies with the cell.
  addButton_->addAction([this](ui::Control&) { onclickAddButton(); }, ui::Control::TouchUpInside);
  hasSendLabel_ = ui::Label::create();
  hasSendLabel_->setText(servicePatientsTexts::kInvited);
  hasSendLabel_->setFont(ui::Font::systemFont(14));
  hasSendLabel_->setTextColor(ui::Color::rgba(0.6, 0.6, 0.6, 1));
  hasSendLabel_->setTextAlignment(ui::TextAlignment::Center);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{avatarImageView_, nameLabel_, addButton_,
                                                                          hasSendLabel_})
    contentView()->addSubview(view);
}

void ServicePatientTableViewCell::loadData(const PatientModel& model) {
  // The placeholder is given with each load, as a reused cell may still show another patient's
  // avatar.
  avatarLoader_.setImageWithURL(avatarImageView_, model.photo,
                                ui::Image::named(servicePatientsTexts::kAvatarPlaceholder), {kAvatarSide, kAvatarSide});
  nameLabel_->setText(model.realname);
  // Both views are set on every load from the same flag, so exactly one of them shows, whatever
  // the reused cell showed before.
  hasSendLabel_->setHidden(!model.hassend);
  addButton_->setHidden(model.hassend);
}

void ServicePatientTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  avatarImageView_->setFrame({kMargin, (bounds.height() - kAvatarSide) / 2, kAvatarSide, kAvatarSide});
  // The name takes what the avatar and the button leave. In a row 320 wide, x is 54 and right is
  // 250, so the label is 250 - 54 - 10 = 186 wide; max keeps the width from going negative in a
  // very narrow row.
  const double x = 2 * kMargin + kAvatarSide;
  const double right = bounds.width() - kMargin - kButtonWidth;
  nameLabel_->setFrame({x, 0, std::max(0.0, right - x - kMargin), bounds.height()});
  // One frame serves the button and the mark, which works because loadData hides one of them.
  const ui::Rect mark{right, (bounds.height() - kButtonHeight) / 2, kButtonWidth, kButtonHeight};
  addButton_->setFrame(mark);
  hasSendLabel_->setFrame(mark);
}

void ServicePatientTableViewCell::onclickAddButton() {
  const std::string mobile = patientModel_.mobile;
  // Without a number there is no one to send to; a second touch would send the message twice.
  if (mobile.empty() || sending_ == mobile) return;
  // The mark is the number, not a flag, so a cell reused for another patient while the request
  // runs can still send that patient's invitation.
  sending_ = mobile;
  std::weak_ptr<ServicePatientTableViewCell> weakCell = weakSelf<ServicePatientTableViewCell>();
  // The screen is looked up at the tap, while the button is in its view tree; when the answer
  // comes, the cell may have left the table.
  std::weak_ptr<ui::ViewController> weakScreen = CommonTool::findNearsetViewController(addButton_);
  PatientsApi::patientSendmsg(mobile, [weakCell, weakScreen, mobile](const ApiAnswer<std::monostate>& answer) {
    // Clears only its own mark: if the cell has since started an invitation to another number,
    // that one stays locked. Clearing comes before the outcome is examined, so a failed send can
    // be tried again.
    if (auto cell = weakCell.lock(); cell && cell->sending_ == mobile) cell->sending_.clear();
    if (answer.isAccepted()) {
      ScreenMessage::showMessage(servicePatientsTexts::kSent);
      if (auto screen = std::dynamic_pointer_cast<ServicePatientViewController>(weakScreen.lock()))
        screen->getPatientsList();
      return;
    }
    if (answer.isFailed() || !answer.text().empty()) ScreenMessage::showNotAccepted(answer);
  });
}
