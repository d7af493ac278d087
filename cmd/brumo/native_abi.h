// native_abi.h — the one function of the native compiler's library that
// brumo calls: `brumo build` with its arguments. Plain C types only, so
// that nothing of either side's C++ runtime crosses.
#pragma once

#include <cstddef>

// Bumped whenever the function's shape or meaning changes, so that a brumo
// and a library of different builds refuse each other by name.
#define BRUMO_NATIVE_BUILD_SYMBOL "brumo_native_build_v1"

extern "C" {
// Runs the build command on `argc` arguments (after "build"). Returns null
// on success, else the error text, allocated with malloc for the caller to
// free.
using BrumoNativeBuildFn = char* (*)(int argc, const char* const* argv);
}
