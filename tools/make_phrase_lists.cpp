// Builds the starter phrase lists a new home directory is given, one
// phrase list file per default record area, from their readable source:
//   make_phrase_lists <source file> <output directory>
// The source is UTF-8 text: "@area <n> <area name>" starts the phrases of
// record area n (the name must be the default name of that area), then one
// phrase a line; blank lines and lines starting with # are ignored. Every
// phrase must pass the phrase check the phrase editor applies, fit the
// phrase field, be written in code page 437 characters and end as the
// editor leaves a phrase (a full stop or other closing mark); an area
// holds at most 40 phrases. A faulty source is refused with a message
// naming its line, and nothing is written. The files are written as
// <output directory>/PHRASEn.DAT.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/PhraseList.h"
#include "data/PhraseListFile.h"
#include "model/SettingsSchema.h"
#include "screen/PhraseCodes.h"
#include "screen/platform/Cp437Unicode.h"

namespace {

// The longest phrase the phrase field takes.
constexpr size_t kLongestPhrase = 253;

struct Refused {
  std::string message;
};

// The code page 437 form of a UTF-8 line; nothing when a character has no
// place in the code page or the line is no UTF-8.
std::optional<std::string> Cp437Of(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += utf8[i++];
      continue;
    }
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > utf8.size()) return std::nullopt;
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    const std::optional<uint8_t> byte = pel::UnicodeToCp437(cp);
    if (!byte || *byte < 0x80) return std::nullopt;
    out += static_cast<char>(*byte);
    i += static_cast<size_t>(length);
  }
  return out;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::map<int, std::vector<std::string>> ReadSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Refused{path + ": cannot be read"};
  const std::vector<std::string>& names = pel::DefaultAreaNames();
  std::map<int, std::vector<std::string>> areas;
  int area = 0;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = path + ":" + std::to_string(number) + ": ";
    const std::string text = Trim(line);
    if (text.empty() || text[0] == '#') continue;
    if (text.rfind("@area ", 0) == 0) {
      const std::string rest = Trim(text.substr(6));
      const size_t blank = rest.find(' ');
      area = std::atoi(rest.substr(0, blank).c_str());
      if (area < 1 || area > static_cast<int>(names.size())) throw Refused{where + "no default record area " + rest};
      const std::string name = blank == std::string::npos ? std::string() : Trim(rest.substr(blank));
      if (name != names[static_cast<size_t>(area - 1)]) {
        throw Refused{where + "area " + std::to_string(area) + " is \"" + names[static_cast<size_t>(area - 1)] +
                      "\", not \"" + name + "\""};
      }
      if (areas.count(area) != 0) throw Refused{where + "area " + std::to_string(area) + " is there twice"};
      areas[area];
      continue;
    }
    if (area == 0) throw Refused{where + "a phrase before the first @area line"};
    const std::optional<std::string> phrase = Cp437Of(text);
    if (!phrase) throw Refused{where + "a character that code page 437 does not have"};
    if (phrase->size() > kLongestPhrase) {
      throw Refused{where + "longer than " + std::to_string(kLongestPhrase) + " characters"};
    }
    if (const int at = pel::CheckPhrase(*phrase); at != 0) {
      throw Refused{where + "the phrase check refuses it at character " + std::to_string(at)};
    }
    if (std::string(" .,;:!?()[]").find(phrase->back()) == std::string::npos) {
      throw Refused{where + "does not end with a full stop or another closing mark"};
    }
    std::vector<std::string>& phrases = areas[area];
    if (phrases.size() == static_cast<size_t>(pel::kPhraseSlots)) throw Refused{where + "more than 40 phrases"};
    phrases.push_back(*phrase);
  }
  if (areas.empty()) throw Refused{path + ": no @area line"};
  return areas;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_phrase_lists <source file> <output directory>\n";
    return 2;
  }
  try {
    const std::map<int, std::vector<std::string>> areas = ReadSource(argv[1]);
    const std::filesystem::path directory = argv[2];
    std::filesystem::create_directories(directory);
    for (const auto& [area, phrases] : areas) {
      pel::PhraseList list;
      pel::ClearPhraseList(list);
      for (size_t i = 0; i < phrases.size(); ++i) list.phrases[i] = phrases[i];
      const std::filesystem::path target = directory / pel::PhraseListFileName(area);
      const std::filesystem::path part = target.string() + ".part";
      {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << pel::PhraseListBytes(list);
        if (!out.flush()) throw Refused{part.string() + ": cannot be written"};
      }
      std::filesystem::rename(part, target);
    }
  } catch (const Refused& refused) {
    std::cerr << "make_phrase_lists: " << refused.message << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "make_phrase_lists: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
