// Builds the reference data file PELMORIN.INF from the readable lists in a
// source directory:
//   make_reference_data <source directory> <output file>
// The directory holds header.txt, boys.txt, girls.txt, adverbs.txt and
// adjectives.txt: one entry a line, blank lines and lines starting with #
// ignored. Sources that would break the file's format or its lookups are
// refused with a message naming the file and the entry.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/ReferenceDataFile.h"
#include "model/ReferenceData.h"

namespace {

struct Refused {
  std::string message;
};

std::vector<std::string> ReadEntries(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Refused{path + ": cannot be read"};
  std::vector<std::string> entries;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const size_t last = line.find_last_not_of(" \t");
    entries.push_back(line.substr(first, last - first + 1));
  }
  return entries;
}

void CheckOrder(const std::string& path, const std::vector<std::string>& entries) {
  for (size_t i = 1; i < entries.size(); ++i) {
    if (entries[i] == entries[i - 1]) throw Refused{path + ": \"" + entries[i] + "\" is there twice"};
    if (entries[i] < entries[i - 1]) {
      throw Refused{path + ": \"" + entries[i] + "\" is out of alphabetical order (after \"" + entries[i - 1] + "\")"};
    }
  }
}

// The names are looked up by a pupil's first name with its first letter
// raised and the rest lowered, found anywhere in the list text. Written the
// same way and kept apart by blanks, a name can only be found at the start
// of a listed name.
std::string NameList(const std::string& path, const std::vector<std::string>& names) {
  CheckOrder(path, names);
  std::string text = " ";
  for (const std::string& name : names) {
    bool shaped = name.size() >= 2 && name[0] >= 'A' && name[0] <= 'Z';
    for (size_t i = 1; i < name.size(); ++i) shaped = shaped && name[i] >= 'a' && name[i] <= 'z';
    if (!shaped) throw Refused{path + ": \"" + name + "\" must be a capital letter followed by small letters"};
    text += name + " ";
  }
  if (text.size() > static_cast<size_t>(pel::kFirstNameCapacity)) {
    throw Refused{path + ": the list takes " + std::to_string(text.size()) + " characters, more than " +
                  std::to_string(pel::kFirstNameCapacity)};
  }
  return text;
}

// A boys' name that begins a girls' name (or is one) would be found in the
// girls' list too, and the girls' list has the last word.
void CheckNamesApart(const std::vector<std::string>& boys, const std::vector<std::string>& girls) {
  for (const std::string& boy : boys) {
    for (const std::string& girl : girls) {
      if (girl.compare(0, boy.size(), boy) == 0) {
        throw Refused{"boys.txt and girls.txt: \"" + boy + "\" would also be found as \"" + girl + "\""};
      }
    }
  }
}

pel::WordList Words(const std::string& path, const std::vector<std::string>& words, int list) {
  CheckOrder(path, words);
  if (words.size() > static_cast<size_t>(pel::kMaxWords)) {
    throw Refused{path + ": " + std::to_string(words.size()) + " words, more than " + std::to_string(pel::kMaxWords)};
  }
  pel::WordList out;
  for (const std::string& word : words) {
    const bool shaped = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || c == '-' || c == '\'';
    });
    if (!shaped) throw Refused{path + ": \"" + word + "\" must be small letters (hyphens and apostrophes allowed)"};
    out.positions[static_cast<size_t>(out.count)] = static_cast<int>(out.text.size()) + 1;
    ++out.count;
    out.text += pel::WordCode(list, out.count) + "*" + word + "*";
  }
  if (out.text.size() > static_cast<size_t>(pel::kWordTextCapacity)) {
    throw Refused{path + ": the list text takes " + std::to_string(out.text.size()) + " characters, more than " +
                  std::to_string(pel::kWordTextCapacity)};
  }
  out.positions[static_cast<size_t>(out.count)] = static_cast<int>(out.text.size()) + 1;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_reference_data <source directory> <output file>\n";
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  try {
    const std::vector<std::string> header = ReadEntries(dir + "header.txt");
    if (header.size() != 1) throw Refused{dir + "header.txt: needs exactly one line of text"};
    if (header[0].size() > static_cast<size_t>(pel::kReferenceHeaderLength)) {
      throw Refused{dir + "header.txt: longer than " + std::to_string(pel::kReferenceHeaderLength) + " characters"};
    }
    const std::vector<std::string> boys = ReadEntries(dir + "boys.txt");
    const std::vector<std::string> girls = ReadEntries(dir + "girls.txt");
    pel::ReferenceData data;
    data.firstNames[0] = NameList(dir + "boys.txt", boys);
    data.firstNames[1] = NameList(dir + "girls.txt", girls);
    CheckNamesApart(boys, girls);
    data.words[0] = Words(dir + "adverbs.txt", ReadEntries(dir + "adverbs.txt"), 1);
    data.words[1] = Words(dir + "adjectives.txt", ReadEntries(dir + "adjectives.txt"), 2);

    const std::string bytes = pel::ReferenceDataBytes(data, header[0]);
    // What the program will read back must be what was built.
    pel::ReferenceData check;
    const pel::ReferenceParse parse = pel::ParseReferenceData(bytes, check);
    if (parse.firstNamesMissing || parse.wordListsMissing || check.firstNames != data.firstNames ||
        check.words[0].text != data.words[0].text || check.words[1].text != data.words[1].text) {
      throw Refused{"the file built does not read back as built"};
    }
    const std::string output = argv[2];
    const std::string temporary = output + ".new";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out.flush()) throw Refused{temporary + ": cannot be written"};
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) throw Refused{output + ": cannot be replaced"};
  } catch (const Refused& refused) {
    std::cerr << "make_reference_data: " << refused.message << "\n";
    return 1;
  }
  return 0;
}
