#pragma once
// What a table view and a collection view share: the queue of views that scrolled out and
// wait to be reused, the tap that selects a row or an item, and the bookkeeping of batched
// updates (open batches, and the shown views and selection carried through an update).

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/IndexPath.h"
#include "ui/ListUpdate.h"

namespace ui {

class GestureRecognizerDelegate;
class TapGestureRecognizer;
class View;

// Views waiting for reuse by key (a reuse identifier, or a kind with one), and the factory
// registered for each key. The view that went in last comes out first. Of each key, no more
// views wait than the list has shown at once (`shown`): a reload or a scroll finds all it
// needs, and a data source that makes its views anew instead of taking them out again lets
// go of the rest, with what they hold.
template <class V, class Key = std::string>
class ReuseQueue {
 public:
  using Factory = std::function<std::shared_ptr<V>(const Key&)>;

  void registerFactory(const Key& key, Factory factory) { factories_[key] = std::move(factory); }
  bool hasFactory(const Key& key) const { return factories_.count(key) > 0; }

  // The list shows `count` views now.
  void shown(std::size_t count) { mostShown_ = std::max(mostShown_, count); }
  void enqueue(const Key& key, std::shared_ptr<V> view) {
    auto& waiting = waiting_[key];
    if (waiting.size() < mostShown_) waiting.push_back(std::move(view));
  }

  // A waiting view, made ready for reuse; nullptr when none waits.
  std::shared_ptr<V> dequeue(const Key& key) {
    auto it = waiting_.find(key);
    if (it == waiting_.end() || it->second.empty()) return nullptr;
    auto view = std::move(it->second.back());
    it->second.pop_back();
    view->prepareForReuse();
    return view;
  }
  // A new view from the key's factory; nullptr when none is registered.
  std::shared_ptr<V> make(const Key& key) const {
    auto factory = factories_.find(key);
    return factory == factories_.end() ? nullptr : factory->second(key);
  }
  std::shared_ptr<V> dequeueOrMake(const Key& key) {
    auto view = dequeue(key);
    return view ? view : make(key);
  }

 private:
  std::map<Key, std::vector<std::shared_ptr<V>>> waiting_;
  std::map<Key, Factory> factories_;
  std::size_t mostShown_ = 0;
};

// The tap that selects a row or an item. A touch on a control inside the list, or on a view
// the list says keeps its touches, goes to that view instead; no touch is cancelled.
class ListTap {
 public:
  using Tapped = std::function<void(View& list, Point location)>;
  using KeepsTouches = std::function<bool(const View& view)>;

  ListTap();
  ~ListTap();
  ListTap(const ListTap&) = delete;
  ListTap& operator=(const ListTap&) = delete;

  // Adds the recognizer to `list`, once; `tapped` hears where, in the list's coordinates.
  void install(View& list, Tapped tapped, KeepsTouches keepsTouches = {});

 private:
  std::shared_ptr<TapGestureRecognizer> tap_;
  std::shared_ptr<GestureRecognizerDelegate> gate_;
};

// Changes made between the outermost begin and end of a batch go out together at its end;
// a change made outside any batch goes out alone, at once.
class ListBatch {
 public:
  void begin();
  bool isOpen() const { return depth_ > 0; }
  // Closes one level: the whole batch when the outermost one closes, nothing otherwise.
  std::unique_ptr<ListUpdate> end();
  // Adds the change to the open batch, or hands `applyAlone` an update of its own.
  void record(const std::function<void(ListUpdate&)>& change, const std::function<void(ListUpdate&)>& applyAlone);

  // After an update passed its check: shown views follow their rows (`retire` takes those
  // of deleted and reloaded rows) and so does the selection.
  template <class V>
  static void carryThrough(ListUpdate& update, std::map<IndexPath, std::shared_ptr<V>>& shown,
                           std::set<IndexPath>& selected,
                           const std::function<void(const IndexPath&, const std::shared_ptr<V>&)>& retire) {
    auto before = std::move(shown);
    shown.clear();
    for (auto& [path, view] : before) {
      if (auto to = update.map(path)) {
        shown[*to] = view;
      } else {
        retire(path, view);
      }
    }
    std::set<IndexPath> selection;
    for (const auto& path : selected)
      if (auto to = update.map(path)) selection.insert(*to);
    selected = std::move(selection);
  }

 private:
  int depth_ = 0;
  std::unique_ptr<ListUpdate> pending_;
};

}  // namespace ui
