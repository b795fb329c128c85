/*
 * Counts what Little CMS allocates in one context against that context's budget. The context
 * carries the budget as its user data, where the plugin's functions find it on each call. A
 * request over the limit gets null, which Little CMS treats as out of memory, so opening a profile
 * then yields null.
 */
#include "platform/picture/ColourContext.h"

#include <lcms2_plugin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace colour {
namespace {

// Each block carries its size before it, so that what is freed is taken off the count. 16 bytes
// keep the block as aligned as malloc's.
constexpr size_t kHeader = 16;

Context::Budget* budgetOf(cmsContext context) { return static_cast<Context::Budget*>(cmsGetContextUserData(context)); }

void* allocate(cmsContext context, cmsUInt32Number size) {
  Context::Budget* budget = budgetOf(context);
  const int64_t bytes = int64_t(size) + int64_t(kHeader);
  // Charged before the test, so that threads sharing the budget cannot both take the last room.
  // With a limit of 100 and 60 held, asking for 40 adds 56, makes 116 and is taken back.
  if (budget && budget->held.fetch_add(bytes, std::memory_order_relaxed) + bytes > budget->limit) {
    budget->held.fetch_sub(bytes, std::memory_order_relaxed);
    return nullptr;
  }
  auto* block = static_cast<unsigned char*>(std::malloc(size_t(bytes)));
  if (!block) {
    if (budget) budget->held.fetch_sub(bytes, std::memory_order_relaxed);
    return nullptr;
  }
  std::memcpy(block, &bytes, sizeof bytes);
  return block + kHeader;
}

void release(cmsContext context, void* pointer) {
  if (!pointer) return;
  unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
  int64_t bytes = 0;
  std::memcpy(&bytes, block, sizeof bytes);
  if (Context::Budget* budget = budgetOf(context)) budget->held.fetch_sub(bytes, std::memory_order_relaxed);
  std::free(block);
}

void* reallocate(cmsContext context, void* pointer, cmsUInt32Number size) {
  // Old and new blocks count together until the copy is done: growing 30 MB to 40 MB needs room
  // for 70. On failure the old block stays valid.
  void* moved = allocate(context, size);
  if (!moved || !pointer) return moved;
  int64_t bytes = 0;
  std::memcpy(&bytes, static_cast<unsigned char*>(pointer) - kHeader, sizeof bytes);
  std::memcpy(moved, pointer, std::min<size_t>(size, size_t(bytes) - kHeader));
  release(context, pointer);
  return moved;
}

cmsPluginMemHandler memoryPlugin = {
    {cmsPluginMagicNumber, 2000, cmsPluginMemHandlerSig, nullptr},
    allocate, release, reallocate, nullptr, nullptr, nullptr,
};

void quiet(cmsContext, cmsUInt32Number, const char*) {}

}  // namespace

Context::Context(int64_t maxBytes) : budget_(std::make_unique<Budget>()) {
  // Set first, since creating the context already allocates through the plugin.
  budget_->limit = maxBytes;
  context_ = cmsCreateContext(&memoryPlugin, budget_.get());
  if (context_) cmsSetLogErrorHandlerTHR(context_, quiet);
}

Context::~Context() {
  // Profiles and transforms made in this context must be closed before this.
  if (context_) cmsDeleteContext(context_);
}

Context::Profile Context::Open(const QByteArray& bytes) const {
  if (!context_ || bytes.isEmpty()) return nullptr;
  return Profile(cmsOpenProfileFromMemTHR(context_, bytes.constData(), cmsUInt32Number(bytes.size())));
}

}  // namespace colour
