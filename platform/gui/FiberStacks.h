#pragma once
// The job's fiber stack, and what AddressSanitizer must be told when the GUI thread moves between
// its own stack and the fiber's. Unless it knows which stack is in use, it takes an exception
// thrown on the fiber (which clears the stack below the thrower) for a jump across memory it does
// not own, and reports errors that are none. Without AddressSanitizer the calls are empty.
#include <boost/context/protected_fixedsize_stack.hpp>
#include <boost/context/stack_context.hpp>
#include <cstddef>

#include "platform/Sanitizers.h"

#ifdef PELBRIX_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace fiberstacks {

// Where a stack lies: its lowest address and its size.
struct StackBounds {
  const void* bottom = nullptr;
  std::size_t size = 0;
};

// A guarded stack of fixed size that records where it lies.
class RecordedStack {
public:
  RecordedStack(std::size_t size, StackBounds& bounds) : stacks_(size), bounds_(&bounds) {}

  boost::context::stack_context allocate() {
    boost::context::stack_context stack = stacks_.allocate();
    bounds_->bottom = static_cast<const char*>(stack.sp) - stack.size;
    bounds_->size = stack.size;
    return stack;
  }
  void deallocate(boost::context::stack_context& stack) noexcept { stacks_.deallocate(stack); }

private:
  boost::context::protected_fixedsize_stack stacks_;
  StackBounds* bounds_;
};

// One move from the stack in use to another: Leave() right before the switch, with the stack
// being entered; Arrived() right after control comes back, which gives the bounds of the stack
// that control came from.
class Switch {
public:
  // `ending`: the stack being left is never entered again (the fiber has finished).
  void Leave(const StackBounds& to, bool ending = false) {
#ifdef PELBRIX_ASAN
    __sanitizer_start_switch_fiber(ending ? nullptr : &fakeStack_, to.bottom, to.size);
#else
    (void)to;
    (void)ending;
#endif
  }
  void Arrived(StackBounds* from = nullptr) {
#ifdef PELBRIX_ASAN
    __sanitizer_finish_switch_fiber(fakeStack_, from ? &from->bottom : nullptr, from ? &from->size : nullptr);
#else
    (void)from;
#endif
  }

private:
  [[maybe_unused]] void* fakeStack_ = nullptr;
};

}  // namespace fiberstacks
