#pragma once
// A view that starts a load when dragged past an edge: the pull-down refresh header at
// the top of a list, the load-more footer at its bottom.

namespace ui {

class PullRefresh {
 public:
  enum class Edge { Top, Bottom };

  virtual ~PullRefresh() = default;
  virtual Edge pullEdge() const = 0;
  // Starts refreshing as the user's drag would; false when it is already refreshing or cannot now.
  virtual bool pull() = 0;
};

}  // namespace ui
