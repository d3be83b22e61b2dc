#pragma once
// A home directory on disk as a teacher's is at the end of a school year,
// for the measures that run the program itself: the settings the program
// writes with /W (the word-processor directory C:\RECORDS\ and the output
// format put in), the reference data, 16 phrase lists of 40 phrases, the
// subject descriptions of Year 3, and a class of 34 pupils whose records
// have 12 phrases in each of the 16 areas.

#include <string>
#include <vector>

#include "ProcessRuns.h"

namespace pel::bench {

struct ClassOnDisk {
  // `format`: the RecordOutputFormat ("ASCII Text", "ANSI Text", "Rich Text").
  explicit ClassOnDisk(const std::string& format);
  // The environment a run of the program needs: PELDIR and drive C:.
  std::vector<std::string> environment() const;
  // The host directory of C:\RECORDS\.
  std::string records() const;

  ScratchDirectory scratch;
  std::string home;
};

}  // namespace pel::bench
