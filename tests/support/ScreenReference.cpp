/*
 * Renders one page of video memory as text and compares it byte for byte with a stored file. The
 * check renders the screen first, then either stores that text as the new reference, if the
 * environment asks for it, or reads the reference and compares. On a mismatch it puts the shown
 * text in a separate file and lists the first differing lines. Because the comparison is exact, a
 * change to the text's layout makes stored references fail until they are written again.
 */
#include "support/ScreenReference.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "screen/platform/Cp437Unicode.h"

namespace pel::testing {
namespace {

// The letters that stand for attributes, in the order they are first met.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr const char* kWriteVariable = "PELMORIN_WRITE_SCREENS";

std::filesystem::path ReferencePath(const std::string& name) {
  return std::filesystem::path(PELMORIN_SOURCE_DIR) / "tests" / "fixtures" / "screens" / (name + ".txt");
}

// An empty variable counts as unset; the system's temporary directory then takes its place.
std::filesystem::path ShownPath(const std::string& name) {
  const char* build = std::getenv("PELMORIN_BINARY_DIR");
  const std::filesystem::path base = build != nullptr && *build != '\0' ? build : std::filesystem::temp_directory_path();
  return base / "screens" / (name + ".txt");
}

// `found` tells a file that cannot be opened from an empty one, since both return an empty string.
std::string ReadFile(const std::filesystem::path& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Pads to two places, so 7 gives " 7 " and 25 gives "25 "; the size test keeps the unsigned
// subtraction from wrapping for longer numbers.
std::string RowNumber(int r) {
  std::string n = std::to_string(r);
  return std::string(n.size() < 2 ? 2 - n.size() : 0, ' ') + n + " ";
}

}  // namespace

std::string ScreenReferenceText(const VideoMemory& video, int page) {
  std::map<uint8_t, char> letterOf;
  std::vector<uint8_t> legend;
  std::ostringstream text;
  std::ostringstream attributes;
  for (int r = 1; r <= video.rows(); ++r) {
    text << RowNumber(r) << '|';
    attributes << RowNumber(r) << '|';
    for (int c = 1; c <= kColumns; ++c) {
      const Cell cell = video.cell(page, r, c);
      text << Cp437Utf8(cell.ch);
      // Insertion happens only at the first meeting, so equal attributes share a letter and the
      // same screen gives the same letters on every run. Once the 62 letters are used up, further
      // attributes keep '?' but still get a legend line.
      auto [at, added] = letterOf.try_emplace(cell.attr, '?');
      if (added) {
        if (legend.size() < kLetters.size()) at->second = kLetters[legend.size()];
        legend.push_back(cell.attr);
      }
      attributes << at->second;
    }
    text << "|\n";
    attributes << "|\n";
  }
  std::ostringstream out;
  out << "rows " << video.rows() << ", columns " << kColumns << "; cursor at row " << video.cursorRow()
      << ", column " << video.cursorCol() << (video.cursorVisible() ? ", shown" : ", hidden") << "\n";
  out << "text\n" << text.str();
  out << "attributes, one letter a cell\n" << attributes.str();
  out << "colours of the letters (foreground on background)\n";
  for (const uint8_t attr : legend) {
    // Foreground is bits 0 to 3, background bits 4 to 6, blinking bit 7: 0x9E gives "14 on 1,
    // blinking".
    out << "  " << letterOf[attr] << "  " << (attr & 15) << " on " << ((attr >> 4) & 7);
    if ((attr & 0x80) != 0) out << ", blinking";
    out << "\n";
  }
  return out.str();
}

::testing::AssertionResult MatchesScreenReference(const VideoMemory& video, const std::string& name) {
  const std::string shown = ScreenReferenceText(video);
  const std::filesystem::path reference = ReferencePath(name);
  const char* write = std::getenv(kWriteVariable);
  // Only the exact value 1 rewrites the reference; the check then succeeds without comparing
  // anything.
  if (write != nullptr && std::string_view(write) == "1") {
    if (!WriteFile(reference, shown)) return ::testing::AssertionFailure() << "cannot write " << reference;
    return ::testing::AssertionSuccess() << "wrote " << reference;
  }
  bool found = false;
  const std::string expected = ReadFile(reference, found);
  if (found && expected == shown) return ::testing::AssertionSuccess();
  const std::filesystem::path shownFile = ShownPath(name);
  WriteFile(shownFile, shown);
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  if (!found) {
    failure << "no screen reference " << reference << "; " << kWriteVariable << "=1 writes it";
  } else {
    failure << "the screen differs from " << reference << " (shown: " << shownFile << "; " << kWriteVariable
            << "=1 writes it anew):";
    const std::vector<std::string> want = Lines(expected);
    const std::vector<std::string> got = Lines(shown);
    int reported = 0;
    // Lines are paired by position, so one inserted line can make those after it differ too; at
    // most 8 are listed. A difference in the last line end alone lists none, as getline drops it.
    for (size_t i = 0; i < std::max(want.size(), got.size()) && reported < 8; ++i) {
      const std::string a = i < want.size() ? want[i] : std::string("(none)");
      const std::string b = i < got.size() ? got[i] : std::string("(none)");
      if (a == b) continue;
      failure << "\n  line " << i + 1 << " expected: " << a << "\n  line " << i + 1 << " shown:    " << b;
      ++reported;
    }
  }
  return failure;
}

}  // namespace pel::testing
