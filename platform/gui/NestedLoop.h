#pragma once
// Marks code that runs a nested event loop (a modal dialog, a modal window). While the job fiber
// sits inside one, its yield points do nothing: the fiber must not be suspended while it holds an
// event loop on its own stack.
class Thread;

class NestedLoopScope {
public:
  NestedLoopScope();
  ~NestedLoopScope();
  NestedLoopScope(const NestedLoopScope&) = delete;
  NestedLoopScope& operator=(const NestedLoopScope&) = delete;

private:
  Thread* fiberThread_;  // the fiber whose stack holds the loop, or nullptr on the main stack
};
