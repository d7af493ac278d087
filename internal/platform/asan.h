// BRUMO_ASAN is defined, and the address sanitizer's interface included, in
// builds instrumented by it (gcc and clang name the feature differently).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define BRUMO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRUMO_ASAN 1
#endif
#endif

#ifdef BRUMO_ASAN
#include <sanitizer/asan_interface.h>
#endif
