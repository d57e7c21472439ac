/*
 * Turns section counts, sizes and spacings into a frame for each item, header and footer.
 * prepareLayout() walks the sections with one cursor along the scroll direction, breaking items
 * into lines, and stores the result in sections_ and contentSize_. The query methods only read
 * that stored result, so they answer from the last prepareLayout() even after an invalidation.
 * Both scroll directions share the same arithmetic, and only the small helper lambdas swap the
 * axes.
 */
#include "ui/CollectionViewFlowLayout.h"

#include <algorithm>

#include "ui/CollectionView.h"
#include "ui/CollectionViewDelegateFlowLayout.h"

namespace ui {

namespace {
// Absorbs rounding, so items that exactly fill a line are not pushed to the next one.
constexpr double kTolerance = 1e-9;
}

std::shared_ptr<CollectionViewFlowLayout> CollectionViewFlowLayout::create() {
  return std::make_shared<CollectionViewFlowLayout>();
}

void CollectionViewFlowLayout::invalidateLayout() {
  valid_ = false;
  if (auto view = collectionView()) view->setNeedsLayout();
}

void CollectionViewFlowLayout::prepareLayout() {
  // Set before the delegate is asked, so an invalidateLayout() made from one of its answers still
  // leaves the layout invalid. Without a collection view the result is valid but empty.
  valid_ = true;
  sections_.clear();
  contentSize_ = {};
  auto view = collectionView();
  if (!view) return;
  // Null when there is no delegate or it is of another kind; the layout's own settings then apply
  // throughout.
  auto flow = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(view->collectionDelegate());
  bool vertical = direction_ == ScrollDirection::Vertical;
  Size bounds = view->bounds().size;
  // Along: the scroll direction; across: the other one.
  auto along = [vertical](Size s) { return vertical ? s.height : s.width; };
  auto across = [vertical](Size s) { return vertical ? s.width : s.height; };
  auto place = [vertical](double a, double c, Size s) {
    return vertical ? Rect{c, a, s.width, s.height} : Rect{a, c, s.width, s.height};
  };
  double breadth = across(bounds);
  double cursor = 0;
  int count = view->numberOfSections();
  for (int s = 0; s < count; ++s) {
    Section section;
    section.start = cursor;
    EdgeInsets inset = sectionInset_;
    double lineSpacing = lineSpacing_, itemSpacing = interitemSpacing_;
    Size header = headerSize_, footer = footerSize_;
    if (flow) {
      inset = flow->insetForSectionAtIndex(*view, *this, s).value_or(inset);
      lineSpacing = flow->minimumLineSpacingForSectionAtIndex(*view, *this, s).value_or(lineSpacing);
      itemSpacing = flow->minimumInteritemSpacingForSectionAtIndex(*view, *this, s).value_or(itemSpacing);
      header = flow->referenceSizeForHeaderInSection(*view, *this, s).value_or(header);
      footer = flow->referenceSizeForFooterInSection(*view, *this, s).value_or(footer);
    }
    double headerExtent = along(header);
    // A header without extent along the scroll direction gets no attributes at all. One that has
    // extent is stretched to the full breadth, ignoring its other dimension and the section inset.
    if (headerExtent > 0) {
      section.header = CollectionViewLayoutAttributes{
          {s, 0},
          place(cursor, 0, vertical ? Size{breadth, headerExtent} : Size{headerExtent, breadth}),
          CollectionView::kSectionHeader};
      cursor += headerExtent;
    }
    double before = vertical ? inset.top : inset.left, after = vertical ? inset.bottom : inset.right;
    double lead = vertical ? inset.left : inset.top, trail = vertical ? inset.right : inset.bottom;
    double room = breadth - lead - trail;
    // The insets count even for a section with no items, so it still takes up space.
    cursor += before;
    int items = view->numberOfItemsInSection(s);
    // A negative item count is treated as zero, and negative sizes are raised to zero below.
    std::vector<Size> sizes(std::max(0, items));
    for (int i = 0; i < items; ++i) {
      Size size = itemSize_;
      if (flow) size = flow->sizeForItemAtIndexPath(*view, *this, {s, i}).value_or(size);
      sizes[i] = {std::max(0.0, size.width), std::max(0.0, size.height)};
    }
    std::size_t i = 0;
    while (i < sizes.size()) {
      Line line{i, i, cursor, 0};
      double used = 0;
      while (line.end < sizes.size()) {
        double next = used + (line.end > line.first ? itemSpacing : 0) + across(sizes[line.end]);
        // The first item is always accepted, even when wider than the room; otherwise the line
        // would stay empty and the outer loop would never advance.
        if (line.end > line.first && next > room + kTolerance) break;
        used = next;
        line.extent = std::max(line.extent, along(sizes[line.end]));
        ++line.end;
      }
      std::size_t n = line.end - line.first;
      bool last = line.end == sizes.size();
      double gap = itemSpacing, offset = lead;
      // The last line skips both cases and keeps the minimum spacing from the leading inset. A
      // single item wider than the room gets an offset below the inset and overhangs both sides
      // equally.
      if (n == 1 && !last) {
        offset = lead + (room - across(sizes[line.first])) / 2;
      } else if (n > 1 && !last) {
        double total = 0;
        for (std::size_t k = line.first; k < line.end; ++k) total += across(sizes[k]);
        // Shares the leftover room between the items. With room 320, spacing 5 and items 100 wide,
        // three fit (310) and a fourth would need 415, so the gap becomes (320 - 300) / 2 = 10 and
        // the items start at 0, 110 and 220.
        gap = (room - total) / static_cast<double>(n - 1);
      }
      double c = offset;
      for (std::size_t k = line.first; k < line.end; ++k) {
        // Centres a smaller item in the line: 40 high in a line of extent 60 starts 10 below the
        // line's start.
        double a = cursor + (line.extent - along(sizes[k])) / 2;
        // Items are pushed in row order, so an item's index in the vector equals its row; the line
        // ranges and the lookup by index path depend on this.
        section.items.push_back({{s, static_cast<int>(k)}, place(a, c, sizes[k]), ""});
        c += across(sizes[k]) + gap;
      }
      section.lines.push_back(line);
      cursor += line.extent;
      i = line.end;
      // Spacing goes between lines only, not after the last one.
      if (i < sizes.size()) cursor += lineSpacing;
    }
    cursor += after;
    double footerExtent = along(footer);
    if (footerExtent > 0) {
      section.footer = CollectionViewLayoutAttributes{
          {s, 0},
          place(cursor, 0, vertical ? Size{breadth, footerExtent} : Size{footerExtent, breadth}),
          CollectionView::kSectionFooter};
      cursor += footerExtent;
    }
    section.end = cursor;
    sections_.push_back(std::move(section));
  }
  contentSize_ = vertical ? Size{breadth, cursor} : Size{cursor, breadth};
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const Rect& rect) const {
  std::vector<CollectionViewLayoutAttributes> out;
  bool vertical = direction_ == ScrollDirection::Vertical;
  double from = vertical ? rect.minY() : rect.minX(), to = vertical ? rect.maxY() : rect.maxX();
  for (const auto& section : sections_) {
    // Sections that merely touch the rectangle's edge are skipped.
    if (section.end <= from || section.start >= to) continue;
    if (section.header && section.header->frame.intersects(rect)) out.push_back(*section.header);
    // The first line that reaches into the rectangle, found by halving.
    auto line = std::partition_point(section.lines.begin(), section.lines.end(),
                                     [from](const Line& l) { return l.start + l.extent <= from; });
    // Lines are only narrowed along the scroll direction, so each item is still tested against the
    // whole rectangle.
    for (; line != section.lines.end() && line->start < to; ++line)
      for (std::size_t k = line->first; k < line->end; ++k)
        if (section.items[k].frame.intersects(rect)) out.push_back(section.items[k]);
    if (section.footer && section.footer->frame.intersects(rect)) out.push_back(*section.footer);
  }
  return out;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& path) const {
  if (path.section < 0 || path.section >= static_cast<int>(sections_.size())) return std::nullopt;
  const auto& items = sections_[path.section].items;
  if (path.row < 0 || path.row >= static_cast<int>(items.size())) return std::nullopt;
  return items[path.row];
}

// Only the section of the path matters. Empty for an unknown kind, a section out of range, or a
// header or footer that got no extent.
std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryView(
    const std::string& kind, const IndexPath& path) const {
  if (path.section < 0 || path.section >= static_cast<int>(sections_.size())) return std::nullopt;
  const auto& section = sections_[path.section];
  if (kind == CollectionView::kSectionHeader) return section.header;
  if (kind == CollectionView::kSectionFooter) return section.footer;
  return std::nullopt;
}

}  // namespace ui
