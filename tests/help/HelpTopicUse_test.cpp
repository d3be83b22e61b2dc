// Every help topic number written in the program's sources is one the help
// file is checked to hold, and the help file compiler refuses a faulty
// source without writing anything.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "help/HelpTopics.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, and the scan then finds no calls in it.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// isspace is undefined for negative values, which a plain char may have for bytes above 127, hence
// the casts.
std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

// The top-level arguments of the call whose "(" is at open.
std::vector<std::string> Arguments(const std::string& text, size_t open) {
  std::vector<std::string> args;
  std::string current;
  // Counts the brackets opened inside the argument list. A comma splits arguments at depth 0
  // alone, so in (a, f(b, c), "x,y") there are three arguments.
  int depth = 0;
  // True inside a string literal, where brackets and commas are plain text.
  bool quoted = false;
  for (size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      current += c;
      // The character after a backslash is taken along unseen, so an escaped quote does not end
      // the literal.
      if (c == '\\' && i + 1 < text.size()) current += text[++i];
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      // A closing bracket at depth 0 is the call's own. An empty argument list therefore gives one
      // empty argument, not an empty vector.
      if (depth == 0) {
        args.push_back(Trim(current));
        return args;
      }
      --depth;
    }
    if (c == ',' && depth == 0) {
      args.push_back(Trim(current));
      current.clear();
      continue;
    }
    current += c;
  }
  // The text ended before the call was closed. The caller skips such a call on seeing the empty
  // result.
  return {};
}

// Refusing an empty string and anything but digits keeps std::stoi from being handed text without
// a number, for which it would throw.
bool IsNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The topic numbers an argument names: a number, or the numbers of a
// choice between numbers ("edit ? 3 : 6"). Computed topics are left out.
std::vector<int> TopicsOf(const std::string& arg) {
  if (IsNumber(arg)) return {std::stoi(arg)};
  std::vector<int> topics;
  const size_t q = arg.find('?');
  if (q == std::string::npos) return topics;
  // In "edit ? 3 : 6" the question mark is at 5 and the colon at 9, so the two parts are " 3 " and
  // " 6", trimmed to 3 and 6.
  const size_t colon = arg.find(':', q);
  if (colon == std::string::npos) return topics;
  for (const std::string& part : {Trim(arg.substr(q + 1, colon - q - 1)), Trim(arg.substr(colon + 1))}) {
    // A side that is not a plain number is dropped by itself: "edit ? x : 6" still gives 6.
    if (IsNumber(part)) topics.push_back(std::stoi(part));
  }
  return topics;
}

// The scan works on the source text, so it also meets declarations and definitions of these
// functions. Their parameters are not plain numbers and add no topics.
TEST(HelpTopicUse, EveryTopicNumberInTheSourcesIsInTheHelpFile) {
  const std::vector<int> known = HelpTopicNumbersUsed();
  struct Call {
    const char* name;
    int topicArgument;  // 1-based; 0 for the last
  };
  // EditField's topic is found from the end of its argument list, the others by a fixed place from
  // the front.
  const Call calls[] = {{"AskChoice", 3}, {"WaitForSpacebar", 2}, {"ShowHelp", 2}, {"EditField", 0}};
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(PELMORIN_SOURCE_DIR "/src")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = ReadWhole(entry.path());
    for (const Call& call : calls) {
      // A plain search first spares the regular expression for files that do not contain the name
      // at all.
      if (text.find(call.name) == std::string::npos) continue;
      const std::regex pattern(std::string("\\b") + call.name + "\\s*\\(");
      for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        // The match ends with the bracket itself: "ShowHelp (" found at 100 is 10 long, so the
        // bracket is at 109.
        const size_t open = static_cast<size_t>(it->position() + it->length() - 1);
        const std::vector<std::string> args = Arguments(text, open);
        if (args.empty()) continue;
        // The subtraction for the last argument cannot wrap around, because an empty list was
        // skipped above.
        const size_t index = call.topicArgument == 0 ? args.size() - 1 : static_cast<size_t>(call.topicArgument - 1);
        if (index >= args.size()) continue;
        for (int topic : TopicsOf(args[index])) {
          if (topic == 0) continue;  // no help at this prompt
          ++seen;
          EXPECT_NE(std::find(known.begin(), known.end(), topic), known.end())
              << entry.path().filename().string() << ": " << call.name << " passes help topic " << topic
              << ", which the help file does not hold";
        }
      }
    }
  }
  // Without this the test would pass even if the scan matched nothing.
  EXPECT_GT(seen, 0) << "no help topics found in the sources";
}

TEST(HelpCompiler, RefusesAFaultySourceAndWritesNothing) {
  const fs::path tool = fs::path(PELMORIN_BINARY_DIR) / "make_help_file";
  if (!fs::exists(tool)) GTEST_SKIP() << "make_help_file is not built";
  // The process id keeps test programs running at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("pel-help-compiler-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path source = dir / "bad.txt";
  const fs::path target = dir / "PELM_V22.HLP";
  std::ofstream(source) << "@topic 1 Too long\n" << std::string(74, 'x') << "\n";
  const std::string command = tool.string() + " " + source.string() + " " + target.string() + " 2>/dev/null";
  // system returns 0 for a successful command, so any other value counts as the refusal. The
  // tool's messages are discarded because they are expected here.
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_FALSE(fs::exists(target));

  // The shipped source compiles.
  const std::string good = tool.string() + " " PELMORIN_SOURCE_DIR "/share/help/PELM_V22.txt " + target.string();
  EXPECT_EQ(std::system(good.c_str()), 0);
  EXPECT_TRUE(fs::exists(target));
  // With an error code remove_all reports a failed clean-up there instead of throwing, so it does
  // not turn into a test failure.
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace pel
