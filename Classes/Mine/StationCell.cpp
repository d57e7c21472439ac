/*
 * Builds, fills and measures the three kinds of rows on the station page: the introduction, a
 * service and a patient's review. The constructor makes the views of one layout and settles its
 * horizontal offsets by laying corrections for the system version over the layout's own values;
 * layoutSubviews later reads them by name. Row heights come from static methods that need no cell,
 * so their text widths and spacing have to agree with what the cells draw. Each model setter
 * belongs to one layout and asks for a new layout pass when done.
 */
#include "Mine/StationCell.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "Mine/MineTexts.h"
#include "Mine/SpecialityModel.h"
#include "Mine/StationCommentModel.h"
#include "Mine/StationModel.h"
#include "Tool/NSStringExtension.h"
#include "Tool/UIColorExtension.h"
#include "base/Value.h"
#include "ui/AttributedString.h"
#include "ui/Device.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

namespace stationTexts = MineTexts::Station;

constexpr double kLineSpacing = 3.5;
constexpr double kStarSide = 12;
// A star of 12 and a gap of 5.
constexpr double kStarStep = 17;
constexpr double kServiceHeight = 72;
// The part of a review row's height that does not depend on its text; it goes with the fixed
// positions in layoutSubviews.
constexpr double kReviewBase = 65;
// The greatest height offered when text is measured, not a row height.
constexpr double kMeasureHeight = 999;

// The title is also the key by which setStationModel finds the entry. countFormat goes to snprintf
// with a single number, so it must hold exactly one %d.
struct Service {
  const char* title;
  const char* countFormat;
  const char* description;
};
constexpr std::array<Service, 4> kServices{{
    {"免费咨询", "已帮助%d名患者", "专业医生免费提供在线咨询服务"},
    {"预约加号", "已有%d人就诊", "患者足不出户就可挂号，告别医院排队"},
    {"电话医生", "已有%d人签约", "医生服务期间随时通过电话与医生沟通"},
    {"家庭医生", "已有%d人签约", "签约期间不限次数通过电话与家庭医生沟通"},
}};

const char* identifierOf(StationCell::Layout layout) {
  switch (layout) {
    case StationCell::Layout::Skill: return "SkillCell";
    case StationCell::Layout::Station: return "StationCell";
    case StationCell::Layout::Command: return "CommandCell";
  }
  return "";
}

// The layouts' own offsets, as drawn.
std::map<std::string, double> ownConstants(StationCell::Layout layout) {
  // Offsets with no entry here or in the corrections read as 0 through constant().
  switch (layout) {
    case StationCell::Layout::Skill: return {{"lbSpecX", 16}, {"lbSpecialX", 0}};
    case StationCell::Layout::Station:
      return {{"iconFromLeft", 16}, {"lbBuyCountX", 135}, {"lbTitleX", 68}, {"lbDetilX", 68}};
    case StationCell::Layout::Command: return {{"lbContentX", 16}, {"lbDateX", 16}, {"starViewX", 8}};
  }
  return {};
}

// The constructor stores the same identifier that is asked for here, so a new cell can later be
// found in its pool. A reused cell keeps its old contents until a setter runs.
std::shared_ptr<StationCell> dequeue(ui::TableView& tableView, StationCell::Layout layout) {
  if (auto cell = std::dynamic_pointer_cast<StationCell>(tableView.dequeueReusableCell(identifierOf(layout))))
    return cell;
  return std::make_shared<StationCell>(layout);
}

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

std::shared_ptr<ui::Label> label(double size, const char* color) {
  auto made = ui::Label::create();
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(hex(color));
  return made;
}

template <typename Number>
std::string formatted(const char* format, Number value) {
  // A longer result is cut off but still terminated. The longest count text above needs 18 bytes
  // of UTF-8 and at most 11 more for the number. The format must fit the type of the value, which
  // the compiler cannot check here.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

double screenWidth() { return ui::Screen::main().bounds().size.width; }
double systemVersion() { return ui::Device::current().systemVersionNumber(); }

}  // namespace

std::shared_ptr<StationCell> StationCell::skillCellWithTableView(ui::TableView& tableView) {
  return dequeue(tableView, Layout::Skill);
}
std::shared_ptr<StationCell> StationCell::normalCellWithTableView(ui::TableView& tableView) {
  return dequeue(tableView, Layout::Station);
}
std::shared_ptr<StationCell> StationCell::commandCellWithTableView(ui::TableView& tableView) {
  return dequeue(tableView, Layout::Command);
}

// Returns just the offsets that differ from ownConstants; an empty map leaves them as they are.
// For a service row on version 8.1 the title moves from 68 to 60, while the icon, which is not
// listed, stays at 16.
std::map<std::string, double> StationCell::versionCorrections(Layout layout, double version) {
  // Columns: 9 and later, 8.3 up to 9, 8.0 up to 8.3, before 8.
  const int column = version >= 9 ? 0 : version >= 8.3 ? 1 : version >= 8 ? 2 : 3;
  switch (layout) {
    case Layout::Station: {
      const std::array<std::map<std::string, double>, 4> table{{
          {},
          {{"iconFromLeft", 0}, {"lbBuyCountX", 119}, {"lbTitleX", 52}, {"lbDetilX", 52}},
          {{"lbBuyCountX", 127}, {"lbTitleX", 60}, {"lbDetilX", 60}},
          {{"lbBuyCountX", 133}, {"lbTitleX", 66}, {"lbDetilX", 66}},
      }};
      // The lists inside a table must keep the column order, newest version first.
      return table[static_cast<std::size_t>(column)];
    }
    case Layout::Skill: {
      const std::array<std::map<std::string, double>, 4> table{{{{"lbSpecX", 8}}, {{"lbSpecX", 0}}, {}, {{"lbSpecialX", 16}}}};
      return table[static_cast<std::size_t>(column)];
    }
    case Layout::Command: {
      const std::array<std::map<std::string, double>, 4> table{{
          {{"lbContentX", 8}, {"lbDateX", 0}, {"starViewX", 0}},
          {},
          {},
          {{"lbContentX", 16}, {"lbDateX", 0}, {"starViewX", 8}},
      }};
      return table[static_cast<std::size_t>(column)];
    }
  }
  return {};
}

// Gives the height of the introduction's row for a screen width. The text is measured at 230
// points on a width of 320, 275 on 375 and 294 on 414, where the added margin is also larger. An
// empty text gives the margin alone.
double StationCell::getSpecialHeightForCell(const std::string& synopsis, double width) {
  double textWidth = width - 90;
  double extra = 12.5;
  if (width == 414) {
    textWidth = width - 120;
    extra = 19.5;
  } else if (width == 375) {
    textWidth = width - 100;
  }
  if (synopsis.empty()) return extra;
  ui::AttributedString text(synopsis);
  // The same spacing as in setSpecialityModel; if they differed, long texts would be cut off or
  // leave a gap.
  text.addLineSpacing(0, text.length(), kLineSpacing);
  auto measure = ui::Label::create();
  measure->setNumberOfLines(0);
  measure->setAttributedText(text);
  // The clamp keeps the measuring width from going negative on widths below 90.
  return extra + measure->sizeThatFits({std::max(0.0, textWidth), kMeasureHeight}).height;
}

// Used for measuring and for drawing, so that lines break at the same places. A width of 320 gives
// 304 before version 8 and 288 from then on; other widths lose 26, so 375 gives 349.
double StationCell::commandTextWidth(double width, double version) {
  if (width != 320) return width - 26;
  return version < 8 ? width - 16 : width - 32;
}

// A text measured at 34 gives a row of 99. layoutSubviews then leaves the text label the height
// minus 62, which is 37, so the text fits with 3 points to spare.
double StationCell::getCommandHeightForCell(const std::string& text, double width, double version) {
  return kReviewBase +
         NSStringExtension::heightForString(text, {commandTextWidth(width, version), kMeasureHeight},
                                            ui::Font::systemFont(14))
             .height();
}

StationCell::StationCell(Layout layout)
    : ui::TableViewCell(Style::Default, identifierOf(layout)), layout_(layout), constants_(ownConstants(layout)) {
  // Overwrites the layout's own values entry by entry. The version is read once here, so the
  // offsets stay fixed for the life of the cell.
  for (const auto& [name, value] : versionCorrections(layout, systemVersion())) constants_[name] = value;
  setSelectionStyle(SelectionStyle::None);
  auto content = contentView();
  switch (layout) {
    case Layout::Skill:
      lbSpec_ = label(14, "#666666");
      lbSpec_->setNumberOfLines(0);
      content->addSubview(lbSpec_);
      break;
    case Layout::Station:
      icon_ = ui::ImageView::create();
      lbTitle_ = label(15, "#333333");
      lbBuyCount_ = label(12, "#0dc3ce");
      lbDetil_ = label(12, "#999999");
      for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{icon_, lbTitle_, lbBuyCount_, lbDetil_})
        content->addSubview(view);
      break;
    case Layout::Command:
      lbMember_ = label(13, "#333333");
      lbContent_ = label(14, "#666666");
      lbContent_->setNumberOfLines(0);
      lbDate_ = label(12, "#999999");
      lbScore_ = label(17, "#ff9c00");
      lbScore_->setFont(ui::Font::named("Helvetica-Bold", 17));
      starView_ = ui::View::create();
      for (const auto& view :
           std::initializer_list<std::shared_ptr<ui::View>>{lbMember_, lbContent_, lbDate_, starView_, lbScore_})
        content->addSubview(view);
      break;
  }
}

// An unknown name gives 0 instead of an error, so a misspelt one shows up merely as a shifted
// view.
double StationCell::constant(const std::string& name) const {
  const auto found = constants_.find(name);
  return found == constants_.end() ? 0 : found->second;
}

// Needs a Skill cell, as lbSpec_ is null in the other layouts.
void StationCell::setSpecialityModel(const SpecialityModel& model) {
  ui::AttributedString text(model.synopsis);
  text.addLineSpacing(0, text.length(), kLineSpacing);
  lbSpec_->setAttributedText(text);
  setNeedsLayout();
}

void StationCell::setStationModel(const StationModel& model) {
  // Just the text "0" closes a service; it then shows the "_disable" icon and hides its count.
  const bool closed = model.isclicl == "0";
  // A service past the known four has no icon.
  icon_->setImage(model.iconName.empty() ? nullptr
                                         : ui::Image::named(closed ? model.iconName + "_disable" : model.iconName));
  lbBuyCount_->setHidden(closed);
  lbTitle_->setText(model.title);
  // Emptied first because a reused cell still holds the last service's texts, and a title outside
  // kServices would otherwise keep them.
  lbBuyCount_->setText("");
  lbDetil_->setText("");
  for (const auto& service : kServices) {
    if (model.title != service.title) continue;
    // For "预约加号" a count of 12 gives "已有12人就诊".
    lbBuyCount_->setText(formatted(service.countFormat, base::intValue(model.number)));
    lbDetil_->setText(service.description);
  }
  setNeedsLayout();
}

// Needs a Command cell. The number and the stars both come from g_stat, so they cannot disagree.
void StationCell::setStationCommentModel(const StationCommentModel& model) {
  lbContent_->setText(model.g_cons);
  lbDate_->setText(model.g_date);
  lbMember_->setText(stationTexts::kMemberPrefix + model.g_uid);
  lbScore_->setText(formatted(stationTexts::kScoreFormat, model.g_stat));
  // With these offsets the last star ends at 8 + 4 × 17 + 12 = 88, inside the 98 points of
  // starView_.
  addStars(*starView_, model.g_stat, 8, 18, "orange_gray_star", "gray_star");
  setNeedsLayout();
}

void StationCell::addStars(ui::View& starView, double score, double left, double top, const char* half,
                           const char* empty) {
  // Without this a reused cell, or a second call, would pile new stars on the old ones.
  starView.removeAllSubviews();
  // A score of 3.5 gives three full stars, a half one at index 3 and an empty one. A fraction of
  // whatever size draws the half star, so 3.1 looks the same. Scores above 5 give five full stars,
  // and 0 or less gives five empty ones.
  const double whole = std::trunc(score);
  for (int i = 0; i < 5; ++i) {
    const char* name = empty;
    if (i < whole)
      name = "orange_star";
    else if (i == whole && score > whole)
      name = half;
    auto star = ui::ImageView::create(ui::Image::named(name));
    star->setFrame({left + kStarStep * i, top, kStarSide, kStarSide});
    starView.addSubview(star);
  }
}

void StationCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  const double height = contentView()->bounds().height();
  switch (layout_) {
    case Layout::Skill: {
      // On versions from 8.0 up to 8.3 this is 8 + 16 + 0 = 24. The same inset is used on the
      // right, and the clamps keep the size from going negative in a very small cell.
      const double left = 8 + constant("lbSpecX") + constant("lbSpecialX");
      lbSpec_->setFrame({left, 6, std::max(0.0, width - 2 * left), std::max(0.0, height - 12)});
      break;
    }
    case Layout::Station: {
      // Centred in a service row of 72: (72 - 40) / 2 = 16 from the top.
      icon_->setFrame({constant("iconFromLeft"), (kServiceHeight - 40) / 2, 40, 40});
      lbTitle_->setFrame({constant("lbTitleX"), 14, 70, 20});
      lbBuyCount_->setFrame({constant("lbBuyCountX"), 14, std::max(0.0, width - constant("lbBuyCountX") - 10), 20});
      lbDetil_->setFrame({constant("lbDetilX"), 40, std::max(0.0, width - constant("lbDetilX") - 10), 18});
      break;
    }
    case Layout::Command: {
      const double left = 8 + constant("lbContentX");
      // Taken from the screen and not from the cell, so the row fits when getCommandHeightForCell
      // was given the screen's width and the same version.
      const double textWidth = commandTextWidth(screenWidth(), systemVersion());
      lbMember_->setFrame({left, 8, 160, 18});
      // Placed from the right edge, leaving 10 points plus the version's offset; the clamp stops
      // it at the left edge of a narrow cell.
      lbDate_->setFrame({std::max(0.0, width - 140 - constant("lbDateX")), 8, 130, 18});
      starView_->setFrame({constant("starViewX"), 14, 98, 34});
      // Starts where the star view, 98 wide, ends, so both move together when starViewX is
      // corrected.
      lbScore_->setFrame({constant("starViewX") + 98, 26, 60, 20});
      lbContent_->setFrame({left, 58, textWidth, std::max(0.0, height - 62)});
      break;
    }
  }
}
