#pragma once
// Shows web pages, without drawing them: it fetches the page through the HTTP client (or
// reads the file of a request the application made for one, WebRequest::fileRequest: an HTML
// or text file, or a PDF that starts as one), then the frames the page names, and tells its
// delegate what a browser would: a start, a finish (one per frame, the page's last) or a
// failure. A server that cannot be reached fails within the request's time-out; an HTTP
// error page still finishes, as it shows. Link taps, back, forward and reload go through
// shouldStartLoadWithRequest first. Stopping a load, or starting another over it, fails it
// with the cancelled error. A loaded page's title and links (the anchors with an address)
// are known, as a user sees them. The inspector shows the address, the title and whether it
// is loading. An address (a request's, a link's, a frame's) loads only when it is http or
// https, or about:blank: any other, file: included, fails as unsupported, nothing read.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/Error.h"
#include "ui/View.h"
#include "ui/WebRequest.h"
#include "ui/WebViewDelegate.h"

namespace net {
class HttpTask;
}

namespace ui {

class ScrollView;

class WebView : public View {
 public:
  static constexpr const char* kErrorDomain = "ui.web";
  enum ErrorCode { unsupportedURL = 1, fileDoesNotExist, unreadableDocument, notCached };

  static std::shared_ptr<WebView> create(Rect frame = {});
  explicit WebView(Rect frame = {});
  // Empties the pages every web view of the home keeps (in memory and on disk), those an
  // earlier run kept too: they are the signed-in user's, and go with his session. False when a
  // file of them stays.
  static bool removeStoredPages();
  ~WebView() override;

  void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
  std::shared_ptr<ScrollView> scrollView() const { return scrollView_; }
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

  void loadRequest(const WebRequest& request);
  // The page from text; relative addresses resolve against `baseURL` (empty: about:blank).
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  void stopLoading();
  void reload();
  void goBack();
  void goForward();
  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
  bool isLoading() const { return loading_ > 0; }
  // The request of the page shown (or being loaded).
  const std::optional<WebRequest>& request() const { return current_; }
  // The document the last load brought (empty for a PDF or a failure).
  const std::string& documentText() const { return document_; }

  // A tap on a link of the page to `url` (absolute or relative to the page).
  bool tapLink(const std::string& url);

  // An anchor of a page: the text it shows (tags left out, character references read, white
  // space collapsed) and its address.
  struct Link {
    std::string text;
    std::string url;
    bool operator==(const Link&) const = default;
  };
  // The title of the page the last load brought ("" when it has none).
  const std::string& pageTitle() const { return title_; }
  // Its anchors that have an address, in page order, each address resolved against the page's.
  const std::vector<Link>& links() const { return links_; }

  void layoutSubviews() override;
  void inspect(InspectorLine& line) const override;

  // `url` resolved against `base` ("", "x.html", "/x", "//host/x" or a full address).
  static std::string resolve(const std::string& base, const std::string& url);
  // The addresses of the page's frames, in page order, as written in their `src`.
  static std::vector<std::string> frameSources(std::string_view html);
  // A page's title and its anchors with an address (as written), in one pass over the page:
  // its time grows with its length alone.
  struct Outline {
    std::string title;
    std::vector<Link> links;
  };
  static Outline outline(std::string_view html);

 private:
  struct Load;
  bool navigate(const WebRequest& request, WebViewDelegate::NavigationType type, bool record);
  void start(const WebRequest& request);
  void fetch(const std::shared_ptr<Load>& load, const std::string& url, bool mainFrame);
  void readFile(const std::shared_ptr<Load>& load);
  void documentArrived(const std::shared_ptr<Load>& load, const std::string& url, const std::string& body,
                       bool mainFrame);
  void frameFinished(const std::shared_ptr<Load>& load, const std::optional<net::Error>& error, bool mainFrame);
  void cancelCurrent();

  std::weak_ptr<WebViewDelegate> delegate_;
  std::shared_ptr<ScrollView> scrollView_;
  bool scalesPageToFit_ = false;
  std::optional<WebRequest> current_;
  std::vector<WebRequest> history_;
  int index_ = -1;
  int loading_ = 0;
  std::string document_;
  std::string title_;
  std::vector<Link> links_;
  std::shared_ptr<Load> load_;
};

}  // namespace ui
