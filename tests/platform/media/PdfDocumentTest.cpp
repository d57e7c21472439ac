/*
 * Generates small but well-formed PDF files and checks how they open, measure, render and fail.
 * The generator numbers its objects and records their byte offsets as it writes, so a failure to
 * open points at the reader and not at a sloppy file. Tests write the bytes into the sandbox and
 * open them by path; pages are counted from 0, and a request that cannot be met gives an empty
 * size or an empty picture.
 */
#include "media/PdfDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/Files.h"
#include "support/Sandbox.h"
#include "ui/Image.h"

using media::PdfDocument;

namespace {

// A minimal PDF with one page per entry of `pages` (width, height in points), each
// page a black square in its lower left quarter, with a correct cross-reference table.
std::string makePdf(const std::vector<std::pair<int, int>>& pages) {
  std::vector<std::string> objects;
  std::string kids;
  // Object 1 is the catalog and 2 the page tree, so page i is object 3 + 2i and its content stream
  // 4 + 2i. The push order below has to keep to this numbering, since the references are written
  // out from it.
  const int firstPage = 3;
  for (std::size_t i = 0; i < pages.size(); ++i) kids += std::to_string(firstPage + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  for (std::size_t i = 0; i < pages.size(); ++i) {
    auto [w, h] = pages[i];
    // PDF coordinates start at the lower left corner, so a 200 by 100 page gets a 100 by 50
    // rectangle there.
    std::string content = "0 0 0 rg 0 0 " + std::to_string(w / 2) + " " + std::to_string(h / 2) + " re f";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(w) + " " + std::to_string(h) +
                      "] /Contents " + std::to_string(firstPage + 2 * i + 1) + " 0 R >>");
    // The length counts the drawing commands alone, without the line break in front of endstream.
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  }
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is appended, so it points at the first digit of the
    // object's number, as the table requires.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // Entry 0 is the head of the free list and belongs to no object, which is why the count here and
  // the trailer's size are one more than the objects.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (auto offset : offsets) {
    char line[32];
    // Table entries have a fixed width of 20 bytes: 10 digits, a space, 5 digits, a space, n, a
    // space and the line break. Readers find an entry by multiplying, so the space before the
    // break matters.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

struct PdfDocumentTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    auto path = sandbox.home() / name;
    base::files::writeAtomically(path, bytes);
    return path;
  }
};

TEST_F(PdfDocumentTest, OnePageDocumentOpensWithItsPageSize) {
  media::Error error;
  auto document = PdfDocument::open(write("one.pdf", makePdf({{200, 100}})), &error);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->pageCount(), 1);
  auto size = document->pageSize(0);
  ASSERT_TRUE(size);
  EXPECT_DOUBLE_EQ(size->width, 200);
  EXPECT_DOUBLE_EQ(size->height, 100);
  EXPECT_FALSE(document->pageSize(1));
  EXPECT_FALSE(document->pageSize(-1));
}

TEST_F(PdfDocumentTest, PageRendersToAPictureOfItsSizeOnWhite) {
  auto document = PdfDocument::open(write("one.pdf", makePdf({{200, 100}})));
  ASSERT_TRUE(document);
  // The scale multiplies pixels and not the size in points: 200 by 100 points at scale 2 are 400
  // by 200 pixels.
  auto picture = document->renderPage(0, 2.0);
  ASSERT_FALSE(picture->isEmpty());
  EXPECT_EQ(picture->size(), (ui::Size{200, 100}));
  EXPECT_EQ(picture->pixelWidth(), 400);
  EXPECT_EQ(picture->pixelHeight(), 200);
  // The page's black square covers its lower left quarter; pictures count rows from the top.
  EXPECT_EQ(picture->pixel(50, 150), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
  // One sample in each of the other three quarters shows that the square was neither flipped nor
  // stretched.
  EXPECT_EQ(picture->pixel(300, 50), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
  EXPECT_EQ(picture->pixel(300, 150), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
  EXPECT_EQ(picture->pixel(50, 50), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));

  EXPECT_EQ(document->renderPage(0)->pixelWidth(), 200);
  EXPECT_TRUE(document->renderPage(1)->isEmpty());
  EXPECT_TRUE(document->renderPage(0, 0)->isEmpty());
  EXPECT_TRUE(document->renderPage(0, 1000)->isEmpty()) << "absurd sizes are refused";
}

TEST_F(PdfDocumentTest, PagesBeyondThePictureLimitsDrawNothing) {
  // A hostile document may say anything of its pages: nothing larger than a picture the
  // application would decode is drawn.
  auto document = PdfDocument::open(write("huge.pdf", makePdf({{20000, 10}, {7000, 7000}, {4000, 4000}})));
  ASSERT_TRUE(document);
  EXPECT_TRUE(document->renderPage(0)->isEmpty()) << "a side over 16384 pixels";
  EXPECT_TRUE(document->renderPage(1)->isEmpty()) << "49 megapixels";
  EXPECT_TRUE(document->renderPage(2, 2.0)->isEmpty()) << "64 megapixels at scale 2";
  // The limits apply to the scaled result and not to the page: the one refused at scale 2 draws at
  // 0.1 as 4000 * 0.1 = 400 pixels.
  EXPECT_EQ(document->renderPage(2, 0.1)->pixelWidth(), 400);
}

TEST_F(PdfDocumentTest, EveryPageKeepsItsOwnSize) {
  auto document = PdfDocument::open(write("three.pdf", makePdf({{595, 842}, {842, 595}, {100, 100}})));
  ASSERT_TRUE(document);
  ASSERT_EQ(document->pageCount(), 3);
  EXPECT_DOUBLE_EQ(document->pageSize(0)->height, 842);
  EXPECT_DOUBLE_EQ(document->pageSize(1)->width, 842);
  EXPECT_DOUBLE_EQ(document->pageSize(2)->width, 100);
}

TEST_F(PdfDocumentTest, MissingTruncatedAndForeignFilesAreReportedAsSuch) {
  const std::string good = makePdf({{200, 100}});
  struct Case {
    const char* name;
    std::filesystem::path path;
    int code;
  };
  // A folder counts as missing, not as damaged. The last 7 bytes of a good file are the line
  // break, %%EOF and a line break, so cut.pdf lacks nothing but its end marker. The text file has
  // that marker without a PDF header, and the garbage file has both with nothing usable between
  // them.
  const Case cases[] = {
      {"missing", sandbox.home() / "missing.pdf", PdfDocument::kErrorMissing},
      {"folder", sandbox.home(), PdfDocument::kErrorMissing},
      {"truncated at half", write("half.pdf", good.substr(0, good.size() / 2)), PdfDocument::kErrorDamaged},
      {"truncated before the end marker", write("cut.pdf", good.substr(0, good.size() - 7)), PdfDocument::kErrorDamaged},
      {"empty", write("empty.pdf", ""), PdfDocument::kErrorDamaged},
      {"not a PDF", write("text.pdf", "<html><body>not a document</body></html>\n%%EOF\n"), PdfDocument::kErrorDamaged},
      {"PDF header over garbage", write("garbage.pdf", "%PDF-1.4\n" + std::string(300, '\x01') + "\n%%EOF\n"),
       PdfDocument::kErrorDamaged},
  };
  for (const auto& c : cases) {
    // Declared inside the loop, so a code left by the case before cannot satisfy this one.
    media::Error error;
    EXPECT_FALSE(PdfDocument::open(c.path, &error)) << c.name;
    EXPECT_EQ(error.domain, PdfDocument::kErrorDomain) << c.name;
    EXPECT_EQ(error.code, c.code) << c.name;
  }
}

}  // namespace
