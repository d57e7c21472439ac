// The PDF viewer: a readable document loads under the overlay and shows no error; a
// missing, truncated, mislabelled, over-large or folder path shows the error label and leaves
// no overlay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Literature/LiteratureScreens.h"
#include "base/ReadLimits.h"
#include "Literature/OpenPdfViewController.h"
#include "LiteratureFixture.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/WebView.h"

namespace literature_test {
namespace {

constexpr const char* kReadablePdf =
    "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
    "2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> endobj\n"
    "3 0 obj << /Type /Page /Parent 2 0 R >> endobj\n4 0 obj << /Type /Page /Parent 2 0 R >> endobj\n"
    "trailer << /Root 1 0 R >>\n%%EOF\n";

class PdfViewerTest : public LiteratureTest {
 protected:
  std::shared_ptr<OpenPdfViewController> viewer;

  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    auto path = sandbox.home() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Pushes the viewer of `path` without letting the load run.
  void open(const std::string& path) {
    viewer = std::dynamic_pointer_cast<OpenPdfViewController>(LiteratureScreens::pdfViewer(path));
    ASSERT_TRUE(viewer);
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    base::RunLoop::main().runPending();
    navigation->pushViewController(viewer, false);
  }
  // A whole document just over the cap of what is read whole; sparse, so it takes no disk.
  std::filesystem::path writeOverCap(const std::string& name) {
    auto path = write(name, "%PDF-1.4\n");
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(base::files::SizeCap::Media));
    std::ofstream(path, std::ios::binary | std::ios::app) << "\n%%EOF\n";
    return path;
  }
  bool overlay() const { return ui::ProgressHUD::HUDForView(viewer->view()) != nullptr; }
};

TEST_F(PdfViewerTest, AReadableDocumentLoadsUnderTheOverlayAndShowsNoError) {
  const auto path = write("guide.pdf", kReadablePdf);
  open(path.string());
  EXPECT_EQ(viewer->title(), "文档详情");
  ASSERT_TRUE(viewer->webView());
  EXPECT_TRUE(viewer->webView()->scalesPageToFit());
  EXPECT_TRUE(overlay());
  idle();
  EXPECT_FALSE(overlay());
  EXPECT_TRUE(viewer->errorLabel()->isHidden());
  ASSERT_TRUE(viewer->webView()->request());
  EXPECT_EQ(viewer->webView()->request()->url, "file://" + path.string());
}

TEST_F(PdfViewerTest, AnUnreadableDocumentShowsTheErrorLabelAndNoOverlay) {
  struct Case {
    const char* name;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"missing", (sandbox.home() / "gone.pdf").string()},
      {"truncated", write("cut.pdf", std::string(kReadablePdf).substr(0, 60)).string()},
      {"text named .pdf", write("note.pdf", "just some text\n").string()},
      {"empty path", std::string()},
      {"a folder", sandbox.home().string()},
      {"over the size cap", writeOverCap("huge.pdf").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.path);
    idle();
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(viewer->errorLabel()->isHidden());
    EXPECT_EQ(viewer->errorLabel()->text(), "文档加载失败");
    EXPECT_TRUE(harness.shows("文档加载失败"));
  }
}

}  // namespace
}  // namespace literature_test
