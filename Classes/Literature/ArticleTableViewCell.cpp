#include "Literature/ArticleTableViewCell.h"

#include <limits>
#include <utility>

#include "Literature/LiteratureTexts.h"
#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextMeasure.h"

#include <cstddef>

namespace {

namespace literatureTexts = LiteratureTexts;

constexpr double kFontSize = 14;
constexpr double kTitleMeasureSize = 16;
constexpr double kEnds = 30;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }
ui::Color bandColor() { return ui::Color::rgba(0.97, 0.97, 0.97); }

double measured(const std::string& text, double fontSize, double width) {
  return ui::TextMeasure::boundingRect(text, {width, std::numeric_limits<double>::max()}, ui::UsesLineFragmentOrigin,
                                       ui::Font::systemFont(fontSize))
      .height();
}

std::string lineText(const char* prefix, const std::string& field) {
  if (field.empty()) return {};
  std::string line = prefix;
  line += field;
  return line;
}

}  // namespace

std::shared_ptr<ArticleTableViewCell> ArticleTableViewCell::cellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<ArticleTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<ArticleTableViewCell>();
}

ArticleTableViewCell::ArticleTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  for (auto* label : {&titleLabel_, &ConferenceLb_, &authorLabel_, &origionLabel_, &keyWordsLabel_, &dateLabel_}) {
    *label = ui::Label::create();
    (*label)->setFont(ui::Font::systemFont(kFontSize));
    (*label)->setTextAlignment(ui::TextAlignment::Left);
    (*label)->setNumberOfLines(0);
    (*label)->setTextColor(hex("#666666"));
    contentView()->addSubview(*label);
  }
  titleLabel_->setTextColor(hex("#333333"));
  band_ = ui::View::create();
  band_->setBackgroundColor(bandColor());
  contentView()->addSubview(band_);
}

void ArticleTableViewCell::setModel(ArticleMode model, std::vector<double> lineHeights) {
  model_ = std::move(model);
  lineHeights_ = std::move(lineHeights);
  titleLabel_->setText(model_.Title);
  ConferenceLb_->setText(lineText(literatureTexts::kConferencePrefix, model_.Conference));
  authorLabel_->setText(lineText(literatureTexts::kCreatorPrefix, model_.Creator));
  origionLabel_->setText(lineText(literatureTexts::kSourcePrefix, model_.Source));
  keyWordsLabel_->setText(lineText(literatureTexts::kKeyWordsPrefix, model_.KeyWords));
  dateLabel_->setText(lineText(literatureTexts::kYearPrefix, model_.Year));
  setNeedsLayout();
}

std::vector<ArticleTableViewCell::Line> ArticleTableViewCell::linesOf(const ArticleMode& model) {
  std::vector<Line> lines;
  if (!model.Title.empty()) lines.push_back({model.Title, true});
  for (const auto& [prefix, field] : {std::pair{literatureTexts::kConferencePrefix, &model.Conference},
                                      std::pair{literatureTexts::kCreatorPrefix, &model.Creator},
                                      std::pair{literatureTexts::kSourcePrefix, &model.Source},
                                      std::pair{literatureTexts::kKeyWordsPrefix, &model.KeyWords},
                                      std::pair{literatureTexts::kYearPrefix, &model.Year}})
    if (!field->empty()) lines.push_back({lineText(prefix, *field), false});
  return lines;
}

std::vector<double> ArticleTableViewCell::lineHeights(const ArticleMode& model, double width) {
  const std::vector<Line> lines = linesOf(model);
  std::vector<double> heights;
  heights.reserve(lines.size());
  for (const auto& line : lines)
    heights.push_back(measured(line.text, line.isTitle ? kTitleMeasureSize : kFontSize, width - 2 * kInset));
  return heights;
}

double ArticleTableViewCell::heightFor(const std::vector<double>& lineHeights) {
  double height = kEnds;
  for (double line : lineHeights) height += line + kGap;
  return height;
}

void ArticleTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width() - 2 * kInset;
  double y = kGap;
  std::size_t line = 0;
  for (const auto& label : {titleLabel_, ConferenceLb_, authorLabel_, origionLabel_, keyWordsLabel_, dateLabel_}) {
    label->setHidden(label->text().empty());
    if (label->text().empty()) continue;
    const double height = line < lineHeights_.size() ? lineHeights_[line] : 0;
    ++line;
    label->setFrame({kInset, y, width, height});
    y += height + kGap;
  }
  band_->setFrame({0, y, contentView()->bounds().width(), kBand});
}
