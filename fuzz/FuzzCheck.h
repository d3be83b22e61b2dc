#pragma once
// What every reader must hold, whatever bytes it is given: checked in the
// fuzz targets, which stop at the first breach.

#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition)                                                      \
  do {                                                                             \
    if (!(condition)) {                                                            \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                \
    }                                                                              \
  } while (false)

inline bool HasQuote(const std::string& text) { return text.find('"') != std::string::npos; }
