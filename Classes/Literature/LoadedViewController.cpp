#include "Literature/LoadedViewController.h"

#include <cstdio>

#include "Account/DoctorInfo.h"
#include "Literature/ArticleDataBase.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/DownLoadedTableViewCell.h"
#include "Literature/LiteratureTexts.h"
#include "Literature/LoadedViewTableViewCell.h"
#include "Literature/OpenPdfViewController.h"
#include "Literature/RecordDownloader.h"
#include "Literature/articleDetailMode.h"
#include "References/ReferencesScreens.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

namespace {

namespace downloadsTexts = LiteratureTexts::Downloads;

constexpr double kBarHeight = 64;
constexpr double kTabBarHeight = 44;
constexpr double kButtonWidth = 70;
constexpr int kLineType = 3;

LoadedViewController::Entry entryOf(const articleDetailMode& model) {
  return {model.Title, model.fileUrl, model.progress()};
}
LoadedViewController::Entry entryOf(const ClinicGuideModel& model) {
  return {model.title, model.fileUrl, model.progress()};
}

template <typename Model>
std::vector<LoadedViewController::Entry> entriesOf(const std::vector<std::shared_ptr<Model>>& models) {
  std::vector<LoadedViewController::Entry> entries;
  for (const auto& model : models)
    if (model) entries.push_back(entryOf(*model));
  return entries;
}

std::string progressText(double progress) {
  char text[32];
  std::snprintf(text, sizeof text, downloadsTexts::kProgressFormat, progress);
  return text;
}

}  // namespace

const std::vector<LoadedViewController::Entry>& LoadedViewController::loadedArr() {
  if (!loadedArr_) {
    auto context = ClinicGuideDownloadShareContent::sharedContext();
    loadedArr_ = isArticle_ ? entriesOf(context->artDataBase()->downloadedPdf())
                            : entriesOf(context->recordDb()->downloadedPdf());
  }
  return *loadedArr_;
}

const std::vector<LoadedViewController::Entry>& LoadedViewController::loadingArr() {
  if (!loadingArr_) {
    auto context = ClinicGuideDownloadShareContent::sharedContext();
    loadingArr_ = isArticle_ ? entriesOf(context->artDataBase()->downloadingPdf())
                             : entriesOf(context->recordDb()->downloadingPdf());
  }
  return *loadingArr_;
}

void LoadedViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<LoadedViewController>();
  const ui::Rect screen = ui::Screen::main().bounds();
  const double width = screen.width();
  const double height = std::max(0.0, screen.height() - kBarHeight - kTabBarHeight);

  titleView_ = ui::View::create({0, 0, 2 * kButtonWidth, kTabBarHeight});
  auto tabButton = [&](double x, int tag, const char* title) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {x, 0, kButtonWidth, kTabBarHeight});
    button->setTag(tag);
    button->setTitle(std::string(title));
    button->setTitleColor(UIColorExtension::colorWithHexString("#cfe3ff").value_or(ui::Color::lightGrayColor()));
    button->setTitleColor(ui::Color::whiteColor(), ui::Control::Selected);
    button->addTarget(self, &LoadedViewController::onclickTopViewBtn, ui::Control::TouchUpInside);
    titleView_->addSubview(button);
    return button;
  };
  downloadedButton_ = tabButton(0, kDownloadedButtonTag, downloadsTexts::kDownloaded);
  downloadingButton_ = tabButton(kButtonWidth, kDownloadingButtonTag, downloadsTexts::kDownloading);
  downloadedButton_->setSelected(true);
  navigationItem()->setTitleView(titleView_);

  scrollView_ = ui::ScrollView::create({0, 0, width, height});
  scrollView_->setContentSize({2 * width, height});
  scrollView_->setPagingEnabled(true);
  scrollView_->setBounces(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
  view()->addSubview(scrollView_);
  contentView_ = ui::View::create({0, 0, 2 * width, height});
  scrollView_->addSubview(contentView_);

  auto table = [&](double x, int tag) {
    auto tableView = ui::TableView::create({x, 0, width, height});
    tableView->setTag(tag);
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    contentView_->addSubview(tableView);
    return tableView;
  };
  tbLoaded_ = table(0, kLoadedTableTag);
  tbLoading_ = table(width, kLoadingTableTag);
}

void LoadedViewController::comeBack() {
  if (tbLoaded_) tbLoaded_->reloadData();
  if (tbLoading_) tbLoading_->reloadData();
  BasicViewController::comeBack();
}

void LoadedViewController::selectTab(int page) {
  downloadedButton_->setSelected(page == 0);
  downloadingButton_->setSelected(page == 1);
}

void LoadedViewController::onclickTopViewBtn(ui::Button& sender) {
  const int page = sender.tag() - kDownloadedButtonTag;
  if (page != 0 && page != 1) return;
  selectTab(page);
  scrollView_->setContentOffset({page * ui::Screen::main().bounds().width(), 0}, true);
}

void LoadedViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView != scrollView_.get()) return;
  const double width = ui::Screen::main().bounds().width();
  if (width <= 0) return;
  const int page = static_cast<int>(scrollView.contentOffset().x / width);
  if (page == 0 || page == 1) selectTab(page);
}

std::vector<LoadedViewController::Entry>* LoadedViewController::rowsOf(const ui::TableView& tableView) {
  if (tableView.tag() == kLoadedTableTag) {
    loadedArr();
    return &*loadedArr_;
  }
  if (tableView.tag() == kLoadingTableTag) {
    loadingArr();
    return &*loadingArr_;
  }
  return nullptr;
}

int LoadedViewController::numberOfRowsInSection(ui::TableView& tableView, int) {
  const auto* rows = rowsOf(tableView);
  return rows ? static_cast<int>(rows->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> LoadedViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& path) {
  const auto* rows = rowsOf(tableView);
  const Entry* entry = rows && path.row >= 0 && static_cast<std::size_t>(path.row) < rows->size()
                           ? &(*rows)[static_cast<std::size_t>(path.row)]
                           : nullptr;
  if (tableView.tag() == kLoadingTableTag) {
    auto cell = DownLoadedTableViewCell::cellWithTableView(tableView);
    cell->titleLabel()->setText(entry ? entry->title : std::string());
    cell->progressLabel()->setText(entry ? progressText(entry->progress) : std::string());
    cellLineTool_.addCellLine(*cell, kLineType);
    return cell;
  }
  auto cell = LoadedViewTableViewCell::cellWithTableView(tableView);
  cell->titleLabel()->setText(entry ? entry->title : std::string());
  cellLineTool_.addCellLine(*cell, kLineType);
  return cell;
}

std::optional<double> LoadedViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void LoadedViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  if (tableView.tag() != kLoadedTableTag) return;
  const auto& rows = loadedArr();
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= rows.size()) return;
  auto viewer = AllocDeallocViewController::create<OpenPdfViewController>();
  viewer->setPdfUrl(rows[static_cast<std::size_t>(path.row)].fileUrl);
  if (auto navigation = navigationController()) navigation->pushViewController(viewer, true);
}

bool LoadedViewController::canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  const auto* rows = rowsOf(tableView);
  return rows && path.row >= 0 && static_cast<std::size_t>(path.row) < rows->size();
}

void LoadedViewController::commitEditingStyle(ui::TableView& tableView, ui::TableViewCell::EditingStyle style,
                                              const ui::IndexPath& path) {
  if (style != ui::TableViewCell::EditingStyle::Delete) return;
  auto* rows = rowsOf(tableView);
  if (!rows || path.row < 0 || static_cast<std::size_t>(path.row) >= rows->size()) return;
  const Entry& entry = (*rows)[static_cast<std::size_t>(path.row)];
  auto context = ClinicGuideDownloadShareContent::sharedContext();
  std::shared_ptr<DownloadRecordStore> store;
  if (isArticle_)
    store = context->artDataBase();
  else
    store = context->recordDb();
  // An unfinished guide row carries its download address, every other row its local file.
  const bool byAddress = !isArticle_ && tableView.tag() == kLoadingTableTag;
  if (!store || !store->deleteRecord(entry.fileUrl, byAddress, DoctorInfo::doctorInfo().pid)) return;
  rows->erase(rows->begin() + path.row);
  tableView.deleteRowsAtIndexPaths({path}, ui::TableView::RowAnimation::Fade);
}
