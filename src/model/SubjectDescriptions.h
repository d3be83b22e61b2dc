#pragma once
// The subject descriptions of one year group, one per record area
// (PHRASES\DESCRPxx.DAT).

#include <array>
#include <string>

namespace pel {

struct SubjectDescriptions {
  std::string yearGroup;  // the key of the set held; empty at start
  std::array<std::string, 17> text;  // area 1 is text[0]
  bool changed = false;
};

}  // namespace pel
