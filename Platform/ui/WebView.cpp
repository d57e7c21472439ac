/*
 * Loads pages for a web view without drawing them, and reads title, links and frame addresses out
 * of the HTML with small scanners. A request passes the delegate in navigate(); start() cancels
 * the load before it and clears the page state; fetch() or readFile() brings the body to
 * documentArrived(), which starts the frames, and frameFinished() counts the ends.
 * loadHTMLString() takes the same steps with text it was given. Each attempt has its own Load,
 * whose `over` flag makes late steps and replies do nothing. A delegate may stop or replace a load
 * from inside a callback, so `over` is read again after some of them.
 */
#include "ui/WebView.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "base/Cause.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "net/Request.h"
#include "net/UrlCache.h"
#include "ui/InspectorLine.h"
#include "ui/ScrollView.h"

namespace ui {

namespace {

// In bytes: 4 MiB in memory and 20 MiB on disk.
constexpr std::size_t kCacheMemory = 4 * 1024 * 1024;
constexpr std::size_t kCacheDisk = 20 * 1024 * 1024;

// The stored pages of the current home, shared by every web view.
std::shared_ptr<net::UrlCache> pageCache() {
  static std::shared_ptr<net::UrlCache> cache;
  static std::filesystem::path home;
  // A change of home gets a new store, so callers ask pageCache() each time instead of keeping the
  // pointer.
  if (!cache || home != base::paths::home()) {
    home = base::paths::home();
    cache = net::UrlCache::create(kCacheMemory, kCacheDisk, "WebViewCache");
  }
  return cache;
}

}  // namespace

bool WebView::removeStoredPages() { return pageCache()->removeAll(); }

namespace {

net::Error webError(WebView::ErrorCode code, std::string text) {
  return net::Error{WebView::kErrorDomain, code, std::move(text)};
}

std::string scheme(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string s = url.substr(0, colon);
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Only `text` is folded: `lower` must already be in lower case, or nothing matches.
bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  return true;
}

// Reads the attributes of a tag from `i` (just past its name) up to its closing ">",
// telling `attribute` each name and value; quoted values may hold ">". Returns where the
// tag ends: at its ">", or the page's end.
template <typename F>
std::size_t readAttributes(std::string_view html, std::size_t i, F&& attribute) {
  const std::size_t n = html.size();
  // Each round moves `i` forward: it skips a separator, reads at least one character of a name or,
  // where the name is empty, takes the "=" standing there. So the work is bounded by the tag's
  // length.
  while (i < n && html[i] != '>') {
    if (isSpace(html[i]) || html[i] == '/') {
      ++i;
      continue;
    }
    const std::size_t nameStart = i;
    while (i < n && !isSpace(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') ++i;
    const std::string_view name = html.substr(nameStart, i - nameStart);
    while (i < n && isSpace(html[i])) ++i;
    // Stays empty for an attribute without "=", which `attribute` then cannot tell from one
    // written as src="".
    std::string_view value;
    if (i < n && html[i] == '=') {
      ++i;
      while (i < n && isSpace(html[i])) ++i;
      if (i < n && (html[i] == '"' || html[i] == '\'')) {
        const char quote = html[i++];
        const std::size_t valueStart = i;
        // A quote that is never closed takes the rest of the page as its value; min() turns npos
        // into the page's end, so the length below stays right.
        i = std::min(html.find(quote, i), n);
        value = html.substr(valueStart, i - valueStart);
        if (i < n) ++i;
      } else {
        // An unquoted value ends only at white space or ">", so src=a/b.html keeps its slash.
        const std::size_t valueStart = i;
        while (i < n && !isSpace(html[i]) && html[i] != '>') ++i;
        value = html.substr(valueStart, i - valueStart);
      }
    }
    attribute(name, value);
  }
  return i;
}

void appendUtf8(std::string& out, unsigned long code) {
  // Zero, surrogates and numbers past the last code point have no valid encoding here; U+FFFD
  // takes their place, so a page cannot put a NUL or broken UTF-8 into the text.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // Two bytes: 0xE9 gives 0xC0 | 3 = 0xC3 here and 0x80 | 0x29 = 0xA9 on the next line. The
    // longer forms split the number into groups of six bits the same way.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Text of a page as shown: character references read (the named ones pages use most, and
// numbers), every run of white space one space. `pendingSpace` carries a space over from
// the text before, so that pieces between tags join as one text.
void appendShownText(std::string& out, std::string_view text, bool& pendingSpace) {
  constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    std::string_view piece = text.substr(i, 1);
    std::string decoded;
    if (text[i] == '&') {
      // A reference is short: look no further than a few characters for its ";".
      constexpr std::size_t kLongest = 10;
      // The "&" is at offset 0, so a ";" is found up to offset 10; "&#x1F600;" has it at 8.
      // Without the limit, a page full of "&" and no ";" would be searched to its end for each
      // one.
      const std::size_t semicolon = text.substr(i, kLongest + 1).find(';');
      const std::size_t end = semicolon == std::string_view::npos ? semicolon : i + semicolon;
      if (end != std::string_view::npos) {
        const std::string_view name = text.substr(i + 1, end - i - 1);
        if (name.size() > 1 && name[0] == '#') {
          const bool hex = name[1] == 'x' || name[1] == 'X';
          const std::string_view digits = name.substr(hex ? 2 : 1);
          unsigned long code = 0;
          bool ok = !digits.empty();
          for (char c : digits) {
            const int digit = std::isdigit(static_cast<unsigned char>(c))   ? c - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(c)) ? (std::tolower(c) - 'a' + 10)
                                                                              : -1;
            if (digit < 0) ok = false;
            // For "&#65;" this goes 6, then 6 * 10 + 5 = 65, an "A". The cap holds a larger number
            // at 0x110000, just past the last code point, so it cannot overflow and appendUtf8()
            // replaces it.
            if (ok) code = std::min<unsigned long>(code * (hex ? 16 : 10) + static_cast<unsigned long>(digit), 0x110000);
          }
          if (ok) {
            appendUtf8(decoded, code);
            piece = text.substr(i, end - i + 1);
          }
        } else {
          // Names match exactly as written, so "&AMP;" stays as text.
          for (const auto& [entity, character] : kNamed)
            if (name == entity) {
              decoded = character;
              piece = text.substr(i, end - i + 1);
            }
        }
      }
    }
    // When no reference was read, `piece` is the "&" alone: it is copied as it stands and the
    // characters after it follow in later rounds.
    i += piece.size();
    const std::string_view shown = decoded.empty() ? piece : std::string_view(decoded);
    // A space that came from a reference, such as "&#32;", collapses like one typed in the page.
    if (shown.size() == 1 && isSpace(shown[0])) {
      pendingSpace = true;
      continue;
    }
    // The space is written only once a character follows it, and never first, so "  a \n b " gives
    // "a b" with nothing at either end.
    if (pendingSpace && !out.empty()) out += ' ';
    pendingSpace = false;
    out += shown;
  }
}

// The tag name at `at` (just past "<" or "</"), lower case, and where it ends.
std::string_view tagName(std::string_view html, std::size_t at, std::size_t& end) {
  // The result is a view of the page in its own letter case, so callers compare it with
  // equalsIgnoringCase(). It is empty when no name starts at `at`, as in "1 < 2".
  end = at;
  while (end < html.size() && isNameChar(html[end])) ++end;
  return html.substr(at, end - at);
}

}  // namespace

// One pass over the page, each character looked at a bounded number of times: a page is
// outside input, and a tag of any length must cost no more than its length.
std::vector<std::string> WebView::frameSources(std::string_view html) {
  std::vector<std::string> sources;
  const std::size_t n = html.size();
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    if (html.substr(at, 4) == "<!--") {
      auto close = html.find("-->", at + 4);
      // A comment that is never closed hides the rest of the page; the frames found before it
      // still count.
      if (close == std::string_view::npos) break;
      at = close + 3;
      continue;
    }
    constexpr std::string_view kFrame = "iframe";
    const std::size_t name = at + 1;
    // `name` is at most `n`, so the subtraction cannot wrap. The character after the word must not
    // continue it: "<iframes>" is no frame.
    if (n - name < kFrame.size() || !equalsIgnoringCase(html.substr(name, kFrame.size()), kFrame) ||
        (name + kFrame.size() < n && isNameChar(html[name + kFrame.size()]))) {
      ++at;
      continue;
    }
    bool found = false;
    at = readAttributes(html, name + kFrame.size(), [&](std::string_view attribute, std::string_view value) {
      // The first src decides, even an empty one: a second src in the same tag is ignored, and a
      // frame with an empty src adds nothing.
      if (found || !equalsIgnoringCase(attribute, "src")) return;
      found = true;
      if (!value.empty()) sources.emplace_back(value);
    });
  }
  return sources;
}

// The same single pass: text between tags goes to the open anchor and to the title while
// they are open; an anchor opened inside another closes the first, as browsers do.
WebView::Outline WebView::outline(std::string_view html) {
  Outline outline;
  const std::size_t n = html.size();
  Link anchor;
  bool inAnchor = false, anchorSpace = false;
  bool inTitle = false, titleDone = false, titleSpace = false;
  // Runs at each "a" tag, opening or closing, and once after the loop. With no anchor open it only
  // resets, and the moved-from `anchor` must be made new before the next one fills it.
  auto closeAnchor = [&] {
    if (inAnchor) outline.links.push_back(std::move(anchor));
    anchor = Link{};
    inAnchor = false;
  };
  std::size_t at = 0;
  while (at < n) {
    // With no tag left, `open` is the page's end, so the text after the last tag is still added
    // before the loop breaks.
    const std::size_t open = std::min(html.find('<', at), n);
    const std::string_view text = html.substr(at, open - at);
    if (inAnchor) appendShownText(anchor.text, text, anchorSpace);
    if (inTitle) appendShownText(outline.title, text, titleSpace);
    if (open == n) break;
    if (html.substr(open, 4) == "<!--") {
      auto close = html.find("-->", open + 4);
      if (close == std::string_view::npos) break;
      at = close + 3;
      continue;
    }
    const bool closing = open + 1 < n && html[open + 1] == '/';
    std::size_t nameEnd = 0;
    const std::string_view name = tagName(html, open + (closing ? 2 : 1), nameEnd);
    if (name.empty()) {
      // A "<" that starts no tag is text.
      if (inAnchor) appendShownText(anchor.text, "<", anchorSpace);
      if (inTitle) appendShownText(outline.title, "<", titleSpace);
      at = open + 1;
      continue;
    }
    // The optional tells href="", an anchor with an empty address, from an anchor without href,
    // which gives no link. The first href of a tag counts.
    std::optional<std::string_view> href;
    const std::size_t end = readAttributes(html, nameEnd, [&](std::string_view attribute, std::string_view value) {
      if (!href && equalsIgnoringCase(attribute, "href")) href = value;
    });
    if (equalsIgnoringCase(name, "a")) {
      closeAnchor();
      if (!closing && href) {
        std::string url;
        bool ignored = false;
        // Reads the address's character references, so "a?x=1&amp;y=2" becomes "a?x=1&y=2"; white
        // space at its ends is dropped as well.
        appendShownText(url, *href, ignored);
        anchor.url = std::move(url);
        inAnchor = true;
        anchorSpace = false;
      }
    } else if (equalsIgnoringCase(name, "title") && !titleDone) {
      // `titleDone` is set at the first closing tag, so a later title in the page adds nothing to
      // the text.
      if (!closing) inTitle = true;
      if (closing && inTitle) {
        inTitle = false;
        titleDone = true;
      }
    } else if (!closing && (equalsIgnoringCase(name, "br") || equalsIgnoringCase(name, "p") ||
                            equalsIgnoringCase(name, "div"))) {
      // These tags break the line on screen, so the words around them must not run together:
      // "one<br>two" reads "one two".
      anchorSpace = titleSpace = true;
    }
    at = end == n ? n : end + 1;
  }
  // An anchor still open when the page ends is a link too.
  closeAnchor();
  return outline;
}

// The state of one load attempt, shared by the view and the closures that wait for it, so a late
// closure can still read it after the view has moved on to another.
struct WebView::Load {
  WebRequest request;
  std::vector<std::shared_ptr<net::HttpTask>> tasks;
  // The main document has been read; until then no count of frames can end the page.
  bool mainDone = false;
  // Set once the load finished, failed or was cancelled, and never cleared; a new attempt gets a
  // new Load.
  bool over = false;
};

// The view must be owned by a shared_ptr: posted steps and replies reach it through
// weak_from_this(), and would find nothing otherwise.
std::shared_ptr<WebView> WebView::create(Rect frame) { return std::make_shared<WebView>(frame); }

WebView::WebView(Rect frame) : View(frame), scrollView_(ScrollView::create({0, 0, frame.width(), frame.height()})) {
  setBackgroundColor(Color::whiteColor());
}

WebView::~WebView() {
  // Cancels as cancelCurrent() does, but the delegate is not told.
  if (load_) {
    load_->over = true;
    for (auto& task : load_->tasks) task->cancel();
  }
}

std::string WebView::resolve(const std::string& base, const std::string& url) {
  if (!scheme(url).empty()) return url;
  std::string baseScheme = scheme(base);
  // "//host/x" takes the scheme of the base, or http when the base has none.
  if (url.rfind("//", 0) == 0) return (baseScheme.empty() ? "http" : baseScheme) + ":" + url;
  if (baseScheme.empty()) return url;
  std::size_t hostStart = base.find("//");
  std::size_t pathStart = hostStart == std::string::npos ? base.find(':') + 1 : base.find('/', hostStart + 2);
  std::string origin = pathStart == std::string::npos ? base : base.substr(0, pathStart);
  if (!url.empty() && url[0] == '/') return origin + url;
  std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
  path = path.substr(0, path.find_first_of("?#"));
  path = path.substr(0, path.rfind('/') + 1);
  if (path.empty()) path = "/";
  return origin + path + url;
}

void WebView::cancelCurrent() {
  if (!load_ || load_->over) return;
  // Set before the tasks are cancelled, so a completion that still runs is ignored. `loading_` is
  // zeroed before the delegate hears of it, so isLoading() is already false inside its callback.
  load_->over = true;
  for (auto& task : load_->tasks) task->cancel();
  bool wasLoading = loading_ > 0;
  loading_ = 0;
  if (wasLoading) {
    if (auto d = delegate()) d->didFailLoadWithError(*this, net::Error::cancelledError());
  }
}

bool WebView::navigate(const WebRequest& request, WebViewDelegate::NavigationType type, bool record) {
  // Keeps the view alive to the end of the call, as the delegate may drop the last outside
  // reference to it.
  auto keep = weak_from_this().lock();
  // A refusal changes nothing: the page shown, a running load and the history stay as they were.
  if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, request, type)) return false;
  if (record) {
    // A new page drops the pages ahead of the current one: with A, B, C and the index on B,
    // loading D leaves A, B, D and the index on 2.
    if (index_ + 1 < static_cast<int>(history_.size())) history_.resize(index_ + 1);
    history_.push_back(request);
    index_ = static_cast<int>(history_.size()) - 1;
  }
  start(request);
  return true;
}

void WebView::start(const WebRequest& request) {
  // Comes first, so the delegate hears the old load's cancelled error before the new load's start,
  // and before the page state is cleared.
  cancelCurrent();
  auto load = std::make_shared<Load>();
  load->request = request;
  load_ = load;
  current_ = request;
  document_.clear();
  title_.clear();
  links_.clear();
  loading_ = 1;
  if (auto d = delegate()) d->webViewDidStartLoad(*this);
  // The delegate may have stopped this load or started another from the call above.
  if (load->over) return;
  if (!request.file.empty()) {
    readFile(load);
    return;
  }
  fetch(load, request.url, true);
}

void WebView::loadRequest(const WebRequest& request) {
  navigate(request, WebViewDelegate::NavigationType::Other, true);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  WebRequest request{baseURL.empty() ? "about:blank" : baseURL};
  auto keep = weak_from_this().lock();
  if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, request, WebViewDelegate::NavigationType::Other))
    return;
  if (index_ + 1 < static_cast<int>(history_.size())) history_.resize(index_ + 1);
  history_.push_back(request);
  index_ = static_cast<int>(history_.size()) - 1;
  cancelCurrent();
  auto load = std::make_shared<Load>();
  load->request = request;
  load_ = load;
  current_ = request;
  document_.clear();
  title_.clear();
  links_.clear();
  loading_ = 1;
  if (auto d = delegate()) d->webViewDidStartLoad(*this);
  std::weak_ptr<View> weak = weak_from_this();
  // Posted rather than run at once, so the finish reaches the delegate after this call has
  // returned.
  base::RunLoop::main().post([weak, load, html, base = request.url] {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (self && !load->over) self->documentArrived(load, base, html, true);
  });
}

void WebView::stopLoading() { cancelCurrent(); }

void WebView::reload() {
  // Repeats the request with its own cache policy and adds no history entry.
  if (current_) navigate(*current_, WebViewDelegate::NavigationType::Reload, false);
}

void WebView::goBack() {
  if (!canGoBack()) return;
  // The index moves only when the delegate let the load start; the history itself is left whole,
  // so the page remains reachable with goForward().
  if (navigate(history_[index_ - 1], WebViewDelegate::NavigationType::BackForward, false)) --index_;
}

void WebView::goForward() {
  if (!canGoForward()) return;
  if (navigate(history_[index_ + 1], WebViewDelegate::NavigationType::BackForward, false)) ++index_;
}

bool WebView::tapLink(const std::string& url) {
  std::string target = resolve(current_ ? current_->url : std::string(), url);
  // Built from the address alone, so a tap uses the default policy and time-out, and `file` stays
  // empty. The result says whether the delegate allowed the load, not whether it succeeded.
  WebRequest request{target};
  return navigate(request, WebViewDelegate::NavigationType::LinkClicked, true);
}

void WebView::fetch(const std::shared_ptr<Load>& load, const std::string& url, bool mainFrame) {
  std::weak_ptr<View> weak = weak_from_this();
  // Puts off answers that need no HTTP request. If a frame ended inside fetch(), documentArrived()
  // might not have counted the next frame yet, and the page would finish too early.
  auto later = [weak, load](std::function<void(WebView&)> step) {
    base::RunLoop::main().post([weak, load, step] {
      auto self = std::static_pointer_cast<WebView>(weak.lock());
      if (self && !load->over) step(*self);
    });
  };
  if (url == "about:blank") {
    later([load, url, mainFrame](WebView& self) { self.documentArrived(load, url, "", mainFrame); });
    return;
  }
  // An address is the outside's, whatever made it: a file: one (or a relative one resolved
  // against a file's) reads nothing.
  if (!net::isWebAddress(url)) {
    later([load, url, mainFrame](WebView& self) {
      self.frameFinished(load, webError(unsupportedURL, "unsupported URL: " + url), mainFrame);
    });
    return;
  }
  net::Request request;
  request.url = url;
  // The caller's time-out and cache policy hold for the page only; its frames get 60 seconds and
  // go to the network.
  request.timeout = mainFrame ? load->request.timeoutInterval : 60;
  request.followsRedirectsAcrossHosts = true;
  auto policy = mainFrame ? load->request.cachePolicy : WebRequest::CachePolicy::UseProtocolCachePolicy;
  if (policy == WebRequest::CachePolicy::ReturnCacheDataElseLoad ||
      policy == WebRequest::CachePolicy::ReturnCacheDataDontLoad) {
    // Only the two ReturnCacheData policies look into the store; the others skip it, though their
    // successful answers are kept below.
    if (auto stored = pageCache()->storedResponse(request)) {
      std::string body = stored->body;
      later([load, url, body, mainFrame](WebView& self) { self.documentArrived(load, url, body, mainFrame); });
      return;
    }
    if (policy == WebRequest::CachePolicy::ReturnCacheDataDontLoad) {
      later([load, url, mainFrame](WebView& self) {
        self.frameFinished(load, webError(notCached, "no stored page for " + url), mainFrame);
      });
      return;
    }
  }
  net::HttpClient::Callbacks callbacks;
  callbacks.completion = [weak, load, request, url, mainFrame](const net::Response& response,
                                                               const std::optional<net::Error>& error) {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (!self || load->over) return;
    if (error) {
      self->frameFinished(load, error, mainFrame);
      return;
    }
    // An HTTP error page is shown like any other but not stored, so it cannot answer later in
    // place of the real page.
    if (response.isSuccessStatus()) pageCache()->store(request, response);
    self->documentArrived(load, url, response.body, mainFrame);
  };
  // A page a web view shows is the screen's own loading, whatever asked for it.
  base::cause::Scope none(base::cause::kNone);
  // Kept so that cancelCurrent() and the destructor can cancel the page and its frames together.
  load->tasks.push_back(net::HttpClient::shared().start(request, std::move(callbacks)));
}

void WebView::readFile(const std::shared_ptr<Load>& load) {
  std::weak_ptr<View> weak = weak_from_this();
  base::RunLoop::main().post([weak, load] {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (!self || load->over) return;
    const std::filesystem::path& path = load->request.file;
    const std::string& url = load->request.url;
    if (!base::files::exists(path) || base::files::isDirectory(path)) {
      self->frameFinished(load, webError(fileDoesNotExist, "The file " + path.string() + " does not exist."), true);
      return;
    }
    // A file over the cap of its kind is refused, not read whole.
    auto read = base::files::read(path);
    if (!read) {
      self->frameFinished(load, webError(unreadableDocument, "The file " + path.string() + " cannot be read."), true);
      return;
    }
    std::string body = std::move(*read);
    std::string extension = path.extension().string();
    for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Either sign is enough, the extension in any letter case or the leading bytes, so a PDF
    // without the extension is not read as HTML.
    bool pdf = extension == ".pdf" || body.rfind("%PDF-", 0) == 0;
    if (pdf) {
      // Both marks are required: an HTML page saved as "a.pdf" lacks the first, and a download cut
      // short usually lacks the second.
      if (body.rfind("%PDF-", 0) != 0 || body.find("%%EOF") == std::string::npos) {
        self->frameFinished(load, webError(unreadableDocument, path.filename().string() + " is not a readable PDF."),
                            true);
        return;
      }
      // The empty body leaves the document text, title and links empty for a PDF.
      self->documentArrived(load, url, "", true);
      return;
    }
    self->documentArrived(load, url, body, true);
  });
}

void WebView::documentArrived(const std::shared_ptr<Load>& load, const std::string& url, const std::string& body,
                              bool mainFrame) {
  // A frame's body is not kept: only its end matters to the count.
  if (!mainFrame) {
    frameFinished(load, std::nullopt, false);
    return;
  }
  auto keep = weak_from_this().lock();
  document_ = body;
  Outline page = outline(body);
  title_ = std::move(page.title);
  links_ = std::move(page.links);
  for (auto& link : links_) link.url = resolve(url, link.url);
  load->mainDone = true;
  for (const auto& source : frameSources(body)) {
    // Counted before its fetch starts. `loading_` is one for the page plus one for each unfinished
    // frame, so two frames bring it from 1 to 3.
    ++loading_;
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
    if (load->over) return;
    fetch(load, resolve(url, source), false);
  }
  frameFinished(load, std::nullopt, true);
}

void WebView::frameFinished(const std::shared_ptr<Load>& load, const std::optional<net::Error>& error, bool mainFrame) {
  if (load->over) return;
  auto keep = weak_from_this().lock();
  auto d = delegate();
  // A failure of the page ends the whole load: `over` silences the frames that are still out.
  if (mainFrame && error) {
    load->over = true;
    loading_ = 0;
    if (d) d->didFailLoadWithError(*this, *error);
    return;
  }
  if (!mainFrame) {
    --loading_;
    if (d) {
      // A frame's failure is reported but does not fail the page, which still finishes after it.
      if (error) {
        d->didFailLoadWithError(*this, *error);
      } else {
        d->webViewDidFinishLoad(*this);
      }
    }
    // The delegate may have cancelled the load just above; going on would report a finish for it
    // or touch the count of a newer load.
    if (load->over) return;
  }
  // The page itself finishes last, once every frame has.
  if (load->mainDone && loading_ == 1) {
    loading_ = 0;
    load->over = true;
    if (d) d->webViewDidFinishLoad(*this);
  }
}

void WebView::layoutSubviews() {
  // The scroll view joins at the first layout, not in the constructor, and at index 0, ahead of
  // subviews added earlier.
  if (scrollView_->superview().get() != this) insertSubview(scrollView_, 0);
  scrollView_->setFrame(bounds());
}

void WebView::inspect(InspectorLine& line) const {
  if (current_) line.quotedValue("url", current_->url);
  if (!title_.empty()) line.quotedValue("title", title_);
  if (isLoading()) line.state("loading");
}

}  // namespace ui
