#pragma once
// PELBRIX_ASAN is defined when the build runs under AddressSanitizer (scripts/sanitize,
// scripts/fuzz), which gcc and clang tell in different ways.
#if defined(__SANITIZE_ADDRESS__)
#define PELBRIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELBRIX_ASAN 1
#endif
#endif
