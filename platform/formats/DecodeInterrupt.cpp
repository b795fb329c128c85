/*
 * Keeps one callback per thread; nested scopes each save the outer one and must end in reverse
 * order.
 */
#include "platform/formats/DecodeInterrupt.h"

namespace decodeinterrupt {
namespace {

thread_local std::function<bool()> current;

}  // namespace

Scope::Scope(std::function<bool()> interrupted) : outer_(std::move(current)) {
  current = std::move(interrupted);
}

Scope::~Scope() { current = std::move(outer_); }

bool Interrupted() { return current && current(); }

}  // namespace decodeinterrupt
