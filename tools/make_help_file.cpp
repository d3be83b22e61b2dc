// Compiles the readable help source into the help file the viewer reads:
//
//   make_help_file <source.txt> <PELM_V22.HLP>
//
// The source is refused, and nothing is written, when a line would not fit
// the help window (more than 73 characters), holds a control character or
// a character code page 437 cannot show, when there are more than 255
// topics, or when a topic number that the program passes is missing.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "help/HelpFile.h"
#include "screen/HelpTopic.h"

namespace {

bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

// Writes next to the target and moves the new file into place, so a
// failed build never leaves half a help file behind.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_help_file <source.txt> <help file>\n";
    return 2;
  }
  std::string source;
  if (!ReadWhole(argv[1], source)) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  std::vector<std::string> errors;
  const std::vector<pel::HelpTopicSource> topics = pel::ParseHelpSource(source, errors);
  pel::CheckHelpTopics(topics, pel::HelpTopicsUsed(), errors);
  if (!errors.empty()) {
    for (const std::string& e : errors) std::cerr << argv[1] << ": " << e << "\n";
    std::cerr << argv[1] << ": refused, " << errors.size() << " fault(s); no help file written\n";
    return 1;
  }
  const std::string file = pel::BuildHelpFile(topics);
  if (!WriteWhole(argv[2], file)) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
