/*
 * Turns one literature record into a stack of text lines and places them in a table row.
 * eachLine() alone decides which lines count and in what order, and both linesOf() and
 * lineHeights() go through it. setModel() fills one label per field with the same prefixes, and
 * layoutSubviews() pairs each label that has text with the next measured height. The heights
 * handed to setModel() must therefore come from lineHeights() for that same record, and the label
 * order must match eachLine().
 */
#include "Literature/ArticleTableViewCell.h"

#include <limits>
#include <string_view>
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
// Larger than the 14 points the title label is drawn with, so the measured title height leaves
// some room to spare.
constexpr double kTitleMeasureSize = 16;
// The space no line accounts for: kGap (10) above the first line and kBand (20) under the last
// one.
constexpr double kEnds = 30;
// The title and five fields.
constexpr std::size_t kMostLines = 6;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }
ui::Color bandColor() { return ui::Color::rgba(0.97, 0.97, 0.97); }

// An empty field gives an empty text, not a bare prefix; layoutSubviews() hides a label by that
// emptiness.
std::string lineText(const char* prefix, const std::string& field) {
  if (field.empty()) return {};
  std::string line = prefix;
  line += field;
  return line;
}

// Hands `take(text, isTitle)` each line the row shows, in order. The title goes as it
// stands; a prefixed line is put together in one buffer kept across the record's lines.
template <typename Take>
void eachLine(const ArticleMode& model, Take&& take) {
  if (!model.Title.empty()) take(std::string_view(model.Title), true);
  std::string line;
  // Pairs hold pointers, so the field strings are not copied. This order must stay that of the
  // labels in layoutSubviews(), or lines get each other's heights.
  for (const auto& [prefix, field] : {std::pair{literatureTexts::kConferencePrefix, &model.Conference},
                                      std::pair{literatureTexts::kCreatorPrefix, &model.Creator},
                                      std::pair{literatureTexts::kSourcePrefix, &model.Source},
                                      std::pair{literatureTexts::kKeyWordsPrefix, &model.KeyWords},
                                      std::pair{literatureTexts::kYearPrefix, &model.Year}}) {
    if (field->empty()) continue;
    // The next field overwrites this buffer, so a taker that keeps the text must copy it, as
    // linesOf() does.
    line.assign(prefix);
    line += *field;
    take(std::string_view(line), false);
  }
}

}  // namespace

std::shared_ptr<ArticleTableViewCell> ArticleTableViewCell::cellWithTableView(ui::TableView& tableView) {
  // A null or differently typed cell from the queue fails the cast, and a new cell is made
  // instead.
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
  eachLine(model, [&](std::string_view text, bool isTitle) { lines.push_back({std::string(text), isTitle}); });
  return lines;
}

std::vector<double> ArticleTableViewCell::lineHeights(const ArticleMode& model, double width) {
  static const ui::Font titleFont = ui::Font::systemFont(kTitleMeasureSize);
  static const ui::Font lineFont = ui::Font::systemFont(kFontSize);
  // The height is unbounded, so a long text wraps to as many lines as it needs and is measured
  // whole.
  const ui::Size box{width - 2 * kInset, std::numeric_limits<double>::max()};
  std::vector<double> heights;
  heights.reserve(kMostLines);
  eachLine(model, [&](std::string_view text, bool isTitle) {
    heights.push_back(
        ui::TextMeasure::boundingRect(text, box, ui::UsesLineFragmentOrigin, isTitle ? titleFont : lineFont).height());
  });
  return heights;
}

// Lines of 20 and 17 give 30 + 30 + 27 = 87. layoutSubviews() agrees: the lines start at 10 and
// 40, and the band runs from 67 to 87.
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
    // Fewer heights than shown labels gives the extra ones no height instead of reading past the
    // end.
    const double height = line < lineHeights_.size() ? lineHeights_[line] : 0;
    // Counts shown labels only. Without a conference, the authors take lineHeights_[1], right
    // after the title.
    ++line;
    label->setFrame({kInset, y, width, height});
    y += height + kGap;
  }
  band_->setFrame({0, y, contentView()->bounds().width(), kBand});
}
