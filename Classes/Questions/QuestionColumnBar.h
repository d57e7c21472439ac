#pragma once
// The bar of columns over the paged lists of the question area's home and of the
// doctor's replies: one button per column, tagged from 100 on, grey or teal when
// selected, separator lines between them and a line along the bottom.

#include <memory>
#include <string>

namespace ui {
class Button;
class ScrollView;
class View;
}  // namespace ui

namespace QuestionColumnBar {

inline constexpr double kHeight = 45;

// Column `index` of `count` on `bar`, spread over the bar's width: its button, and the
// separator after it (hidden after the last column).
std::shared_ptr<ui::Button> addColumn(ui::View& bar, int index, int count, const std::string& title);
// The line along the bar's bottom edge, once the columns stand.
void addBottomLine(ui::View& bar);
// Selects column `index` of `count`, deselecting the others.
void select(ui::View& bar, int count, int index);
// The column that a paged scroll view of `count` pages now shows.
int pageIndex(const ui::ScrollView& scrollView, int count);

}  // namespace QuestionColumnBar
