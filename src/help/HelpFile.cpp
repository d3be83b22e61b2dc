/*
 * Turns readable help text into a compact indexed file and reads single topics back out of it. For
 * viewing, LoadHelpTopic finds the topic with ReadHelpIndex, reads its text with ReadHelpLines and
 * adds key lines taken from the file or made on the spot; the first fault ends the load. For
 * building, the source passes through ParseHelpSource, CheckHelpTopics and BuildHelpFile in that
 * order, and faults are gathered as messages because the last step checks nothing itself.
 * EncodeHelpLine and ExpandHelpRecord mirror each other and must change together.
 */
#include "help/HelpFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <set>

#include "screen/ScreenKit.h"

namespace pel {

namespace {

// Unicode code points of code page 437 characters 128-255.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Plain char may be signed, so lengths, counts and character codes above 127 would come out
// negative without this step; 178 would read as -78.
int Byte(char c) { return static_cast<unsigned char>(c); }

std::string LineRef(int line) { return "line " + std::to_string(line) + ": "; }

void DropTrailingBlanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

void DropTrailingEmptyLines(std::vector<std::string>& lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

}  // namespace

// Positions count from 1, so position 1 is offset 0 of the string. A range that does not lie
// wholly inside the bytes is refused, and the output string is then left as it was.
bool HelpBytesInMemory::read(int64_t position, size_t count, std::string& bytes) {
  if (position < 1 || position - 1 + static_cast<int64_t>(count) > length()) return false;
  bytes.assign(bytes_, static_cast<size_t>(position - 1), count);
  return true;
}

const char* HelpFaultText(HelpFault fault) {
  switch (fault) {
    case HelpFault::None: return "no fault";
    case HelpFault::TooShort: return "the file is too short";
    case HelpFault::NotHelpFile: return "positions 81-83 are not V22";
    case HelpFault::IndexBeyondEnd: return "the index runs past the end of the file";
    case HelpFault::UnknownTopic: return "the topic is not in the index";
    case HelpFault::BadTopicPosition: return "the topic's position is outside the line records";
    case HelpFault::RecordBeyondEnd: return "a line record runs past the end of the file";
    case HelpFault::RecordTooLong: return "a line record is longer than 73 characters";
    case HelpFault::ControlCharacter: return "a line holds a control character";
    case HelpFault::ReadFailed: return "the file could not be read";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so compilers that
  // warn about unhandled enumerators can point out a newly added fault.
  return "unknown fault";
}

HelpFault ReadHelpIndex(HelpBytes& file, int topic, HelpIndexEntry& entry) {
  const int64_t size = file.length();
  // 86 is the 84 header bytes plus two more, the least that the next size check could accept even
  // with no topics.
  if (size < 86) return HelpFault::TooShort;
  std::string header;
  if (!file.read(81, 4, header)) return HelpFault::ReadFailed;
  if (header.substr(0, 3) != help::kMark) return HelpFault::NotHelpFile;
  const int n = Byte(header[3]);
  // The index fills positions 85 to 84 + 5n, and at least two bytes must follow it. With 20 topics
  // it ends at 184, so the file needs 186 bytes or more.
  if (86 + 5 * static_cast<int64_t>(n) > size) return HelpFault::IndexBeyondEnd;
  if (topic < 1 || topic > n) return HelpFault::UnknownTopic;
  std::string raw;
  if (!file.read(85 + 5 * static_cast<int64_t>(topic - 1), 5, raw)) return HelpFault::ReadFailed;
  // The position is stored low byte first: bytes 112, 17 and 1 give 112 + 17 * 256 + 65536 =
  // 70000.
  entry.position = Byte(raw[0]) | (Byte(raw[1]) << 8) | (Byte(raw[2]) << 16);
  entry.textLines = Byte(raw[3]);
  entry.keyLines = Byte(raw[4]);
  if (entry.position < 5 * static_cast<int64_t>(n) + 5 || entry.position >= size) return HelpFault::BadTopicPosition;
  return HelpFault::None;
}

// A record of A, 178, 5, B becomes A, five blanks and B. A count of 0 adds nothing. The result can
// be far longer than the record, so the caller has to limit its width.
std::string ExpandHelpRecord(std::string_view record) {
  std::string line;
  for (size_t i = 0; i < record.size(); ++i) {
    if (record[i] == help::kBlankRun) {
      // A run mark without its count at the very end stands for nothing.
      if (i + 1 < record.size()) line.append(static_cast<size_t>(Byte(record[i + 1])), ' ');
      // Steps over the count byte as well, so that it is never taken for text or for another run
      // mark.
      ++i;
    } else {
      line += record[i];
    }
  }
  return line;
}

// On a fault, the lines read so far stay in the vector and position may already have moved, so a
// caller must not go on with either.
HelpFault ReadHelpLines(HelpBytes& file, int64_t& position, int count, std::vector<std::string>& lines) {
  const int64_t size = file.length();
  for (int i = 0; i < count; ++i) {
    if (position > size) return HelpFault::RecordBeyondEnd;
    std::string lengthByte;
    if (!file.read(position, 1, lengthByte)) return HelpFault::ReadFailed;
    const int l = Byte(lengthByte[0]);
    if (l > help::kLineWidth) return HelpFault::RecordTooLong;
    // The length byte stands at position and its text ends at position + l, which may be the last
    // byte of the file but not beyond it.
    if (position + l > size) return HelpFault::RecordBeyondEnd;
    std::string record;
    if (l > 0 && !file.read(position + 1, static_cast<size_t>(l), record)) return HelpFault::ReadFailed;
    position += 1 + l;
    std::string line = ExpandHelpRecord(record);
    // Tested after expansion, because a stored run count may itself be 13 or less: ten blanks are
    // kept as 178 and 10, and testing the raw record would reject them.
    if (std::any_of(line.begin(), line.end(), [](char c) { return Byte(c) <= 13; })) {
      return HelpFault::ControlCharacter;
    }
    // The window shows 73 columns; a longer expansion is cut there.
    line.resize(static_cast<size_t>(help::kLineWidth), ' ');
    lines.push_back(std::move(line));
  }
  return HelpFault::None;
}

namespace {

std::string Padded(std::string line) {
  line.resize(static_cast<size_t>(help::kLineWidth), ' ');
  return line;
}

// A key line: the key, its description from column 25.
std::string KeyLine(std::string_view keyName, std::string_view meaning) {
  std::string line(keyName);
  // Fixes the name at 24 characters, so the meaning starts in column 25 whatever the key; a longer
  // name would be cut.
  line.resize(24, ' ');
  line += meaning;
  return Padded(line);
}

const std::string& CancelLine() {
  static const std::string line = KeyLine(KeyName("ESCAPE"), "Cancel");
  return line;
}

}  // namespace

// The view is reset first, so nothing of an earlier topic survives. After a fault it may hold some
// lines with keyLines still 0, so it is only usable when None is returned.
HelpFault LoadHelpTopic(HelpBytes& file, int topic, std::string_view choice, HelpView& view) {
  view = HelpView{};
  HelpIndexEntry entry;
  if (HelpFault f = ReadHelpIndex(file, topic, entry); f != HelpFault::None) return f;
  int64_t position = entry.position;
  // Moves position past the text records, which leaves it at the topic's own key records; the last
  // branch below relies on that.
  if (HelpFault f = ReadHelpLines(file, position, entry.textLines, view.lines); f != HelpFault::None) return f;
  view.textLines = entry.textLines;

  // Appends key records and looks for the note mark only among them, not in the text above. With
  // 10 text lines and the mark in the third key line, the index is 12 and noteLine becomes 13.
  auto readKeysFrom = [&](int64_t keyPosition, int count) {
    const size_t first = view.lines.size();
    if (HelpFault f = ReadHelpLines(file, keyPosition, count, view.lines); f != HelpFault::None) return f;
    // The note key line is never the first key line.
    for (size_t i = first + 1; i < view.lines.size(); ++i) {
      if (view.lines[i].find("(*)") != std::string::npos) {
        view.noteLine = static_cast<int>(i) + 1;
        break;
      }
    }
    return HelpFault::None;
  };
  // Reads from the shared topic's first record without skipping any text, which is why
  // CheckHelpTopics allows topics 17 and 18 no text lines.
  auto readSharedKeys = [&](int shared) {
    HelpIndexEntry sharedEntry;
    if (HelpFault f = ReadHelpIndex(file, shared, sharedEntry); f != HelpFault::None) return f;
    return readKeysFrom(sharedEntry.position, sharedEntry.keyLines);
  };

  // The order of the tests matters: the fixed prompts are matched before the topic number, so
  // topics 16 and 56 still get the Yes and No lines when the choice is YN.
  HelpFault fault = HelpFault::None;
  if (choice == "\x9E") {
    view.lines.push_back(Padded(KeyName("SPACEBAR") + ", " + KeyName("ESCAPE") + "    Continue"));
  } else if (choice == "\x9B") {
    fault = readSharedKeys(17);
  } else if (choice == "$") {
    fault = readSharedKeys(18);
  } else if (choice == "YN") {
    view.lines.push_back(KeyLine("Y", "Yes"));
    view.lines.push_back(KeyLine("N", "No"));
    view.lines.push_back(CancelLine());
  } else if (!choice.empty() && (topic == 16 || topic == 56)) {
    // The lines follow the order of this literal, not the order of the codes in choice. A code
    // that is not in the literal gets no line.
    for (char code : std::string_view("NR123456")) {
      if (choice.find(code) == std::string_view::npos) continue;
      const std::string name = code == 'N'   ? "Nursery"
                               : code == 'R' ? "Reception"
                                             : "Year " + std::string(1, code);
      view.lines.push_back(KeyLine(std::string(1, code), name));
    }
    view.lines.push_back(CancelLine());
  } else {
    fault = readKeysFrom(position, entry.keyLines);
    if (fault == HelpFault::None && !choice.empty()) view.lines.push_back(CancelLine());
  }
  if (fault != HelpFault::None) return fault;
  // Counted from what was really added, since made-up lines, shared lines and the Cancel line are
  // not in the topic's own index entry.
  view.keyLines = static_cast<int>(view.lines.size()) - view.textLines;
  return HelpFault::None;
}

// The line must not contain character 178 itself, as it would be copied unmarked and read back as
// a run. The result is never longer than the line, so a line of up to 73 characters always fits a
// record.
std::string EncodeHelpLine(std::string_view line) {
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] != ' ') {
      out += line[i++];
      continue;
    }
    size_t run = 0;
    while (i + run < line.size() && line[i + run] == ' ') ++run;
    while (run > 0) {
      // A count is one byte, so a longer run is split: 300 blanks become runs of 255 and 45. A
      // piece of one or two blanks stays as it is, because the mark and count take two bytes
      // anyway.
      const size_t piece = std::min<size_t>(run, 255);
      if (piece >= 3) {
        out += help::kBlankRun;
        out += static_cast<char>(piece);
      } else {
        out.append(piece, ' ');
      }
      run -= piece;
      i += piece;
    }
  }
  return out;
}

// Codes below 128 pass unchanged, control characters included, so ParseHelpSource tests for those
// afterwards. When false is returned, the output holds the part converted so far.
bool Utf8ToCp437(std::string_view utf8, std::string& cp437) {
  cp437.clear();
  size_t i = 0;
  while (i < utf8.size()) {
    const int b = Byte(utf8[i]);
    char32_t cp = 0;
    size_t extra = 0;
    if (b < 0x80) {
      cp = static_cast<char32_t>(b);
    } else if ((b & 0xE0) == 0xC0) {
      cp = static_cast<char32_t>(b & 0x1F);
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = static_cast<char32_t>(b & 0x0F);
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = static_cast<char32_t>(b & 0x07);
      extra = 3;
    } else {
      return false;
    }
    // The last continuation byte must lie inside the input; otherwise the loop below would read
    // past the end of a cut-off character.
    if (i + extra >= utf8.size() && extra > 0) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const int c = Byte(utf8[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: the pound sign, C2 A3, gives 2 * 64 + 35 = 163, or
      // 00A3.
      cp = (cp << 6) | static_cast<char32_t>(c & 0x3F);
    }
    i += extra + 1;
    if (cp < 0x80) {
      cp437 += static_cast<char>(cp);
      continue;
    }
    const auto* hit = std::find(kUpperHalf.begin(), kUpperHalf.end(), cp);
    if (hit == kUpperHalf.end()) return false;
    // The place in the table gives the character code: 00A3 stands at index 28 and becomes 156.
    cp437 += static_cast<char>(128 + (hit - kUpperHalf.begin()));
  }
  return true;
}

std::vector<HelpTopicSource> ParseHelpSource(std::string_view source, std::vector<std::string>& errors) {
  std::vector<HelpTopicSource> topics;
  bool inKeys = false;
  int lineNumber = 0;
  size_t start = 0;
  // Runs when the next topic starts and once more at the end of the source, as only then is it
  // known which empty lines are the trailing ones. Empty lines inside a section stay.
  auto finishTopic = [&] {
    if (topics.empty()) return;
    DropTrailingEmptyLines(topics.back().text);
    DropTrailingEmptyLines(topics.back().keys);
  };
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view raw = source.substr(start, end - start);
    start = end + 1;
    // Counted before anything is skipped, so comment lines count too and messages match the line
    // numbers of the source.
    ++lineNumber;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (!raw.empty() && raw.front() == '#') continue;
    if (raw.starts_with("@topic")) {
      finishTopic();
      HelpTopicSource topic;
      topic.sourceLine = lineNumber;
      std::string_view rest = raw.substr(6);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      const auto [next, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), topic.number);
      if (ec != std::errc{} || topic.number < 1) {
        errors.push_back(LineRef(lineNumber) + "\"@topic\" needs a topic number of 1 or more");
        // The topic is kept under number 0, so that its lines still have a place to go and do not
        // each raise a further error.
        topic.number = 0;
      }
      std::string_view title = rest.substr(static_cast<size_t>(next - rest.data()));
      while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
      topic.title = std::string(title);
      topics.push_back(std::move(topic));
      inKeys = false;
      continue;
    }
    // Must match exactly once the carriage return is gone; with a trailing blank it is reported as
    // an unknown directive.
    if (raw == "@keys") {
      if (topics.empty()) {
        errors.push_back(LineRef(lineNumber) + "\"@keys\" before the first \"@topic\"");
      } else if (inKeys) {
        errors.push_back(LineRef(lineNumber) + "a second \"@keys\" in one topic");
      }
      inKeys = true;
      continue;
    }
    if (raw.starts_with("@")) {
      errors.push_back(LineRef(lineNumber) + "unknown directive " + std::string(raw));
      continue;
    }
    if (topics.empty()) {
      std::string_view blankless = raw;
      while (!blankless.empty() && blankless.front() == ' ') blankless.remove_prefix(1);
      if (!blankless.empty()) errors.push_back(LineRef(lineNumber) + "text before the first \"@topic\"");
      continue;
    }
    std::string line;
    if (!Utf8ToCp437(raw, line)) {
      errors.push_back(LineRef(lineNumber) + "a character that code page 437 cannot show");
      continue;
    }
    // Nothing is lost by this, since ReadHelpLines pads each line with blanks again.
    DropTrailingBlanks(line);
    bool bad = false;
    for (char c : line) {
      if (Byte(c) < 32 || Byte(c) == 127) {
        errors.push_back(LineRef(lineNumber) + "a control character (code " + std::to_string(Byte(c)) + ")");
        bad = true;
        break;
      }
      if (c == help::kBlankRun) {
        errors.push_back(LineRef(lineNumber) + "character 178 is reserved for blank runs in the file");
        bad = true;
        break;
      }
    }
    // Measured after conversion, when each character is one byte and one column; in UTF-8 a pound
    // sign would count twice. A line already reported as bad gets no second message.
    if (!bad && static_cast<int>(line.size()) > help::kLineWidth) {
      errors.push_back(LineRef(lineNumber) + "the line has " + std::to_string(line.size()) +
                       " characters; at most 73 fit the help window");
    }
    (inKeys ? topics.back().keys : topics.back().text).push_back(std::move(line));
  }
  finishTopic();
  return topics;
}

void CheckHelpTopics(const std::vector<HelpTopicSource>& topics, std::span<const HelpTopicUse> required,
                     std::vector<std::string>& errors) {
  std::map<int, int> seen;  // number -> source line
  for (const HelpTopicSource& t : topics) {
    const std::string where = LineRef(t.sourceLine) + "topic " + std::to_string(t.number) + ": ";
    if (t.number > help::kMaxTopics) {
      errors.push_back(where + "the file holds at most 255 topics");
    }
    // emplace leaves an existing entry alone, so every repeat is reported against the line of the
    // first definition.
    if (auto [it, fresh] = seen.emplace(t.number, t.sourceLine); !fresh) {
      errors.push_back(where + "already defined at line " + std::to_string(it->second));
    }
    // Each section's line count is stored in a single byte of the index entry.
    if (t.text.size() > 255 || t.keys.size() > 255) errors.push_back(where + "more than 255 lines in a section");
    // The viewer reads the shared key lines from the first records at the
    // topic's position, so these topics hold key lines only.
    if ((t.number == 17 || t.number == 18) && !t.text.empty()) {
      errors.push_back(where + "the shared key lines come first at its position: key lines only");
    }
    auto checkLines = [&](const std::vector<std::string>& lines) {
      for (const std::string& line : lines) {
        // Encodes and expands the line as the compiler and viewer will. A line that holds
        // character 178 comes back changed, because the byte after it is read as a count.
        const std::string expanded = ExpandHelpRecord(EncodeHelpLine(line));
        if (static_cast<int>(line.size()) > help::kLineWidth || expanded != line) {
          errors.push_back(where + "a line longer than 73 characters");
        }
        if (std::any_of(line.begin(), line.end(), [](char c) { return Byte(c) <= 13; })) {
          errors.push_back(where + "a line holds a control character");
        }
      }
    };
    checkLines(t.text);
    checkLines(t.keys);
  }
  for (const HelpTopicUse& use : required) {
    const int n = TopicNumber(use.topic);
    if (!seen.contains(n)) {
      errors.push_back("topic " + std::to_string(n) + " is used by the program but missing (" + use.usedBy + ")");
    }
  }
}

std::string BuildHelpFile(const std::vector<HelpTopicSource>& topics) {
  int n = 0;
  for (const HelpTopicSource& t : topics) n = std::max(n, t.number);
  std::map<int, const HelpTopicSource*> byNumber;
  for (const HelpTopicSource& t : topics) byNumber[t.number] = &t;

  std::string file = "PELMORIN 2.2 help file: context help for every screen, built from PELM_V22.txt.\r\n";
  // Makes the free text exactly 80 bytes, so that the mark lands on positions 81-83, where
  // ReadHelpIndex looks for it.
  file.resize(80, '\x1A');
  file += help::kMark;
  file += static_cast<char>(n);
  const size_t indexStart = file.size();
  // Reserves the index with zeros; each entry is filled in below, once the position of its records
  // is known.
  file.append(5 * static_cast<size_t>(n), '\0');
  // The 1-based position just after the index: with 20 topics the file is 184 bytes long here and
  // the first record stands at 185.
  const int64_t firstRecord = static_cast<int64_t>(file.size()) + 1;

  std::string records;
  for (int t = 1; t <= n; ++t) {
    // Taken before the topic's records are added. A number without a topic gets the position where
    // the next records will start, with both counts 0.
    const int64_t position = firstRecord + static_cast<int64_t>(records.size());
    int textLines = 0;
    int keyLines = 0;
    if (auto it = byNumber.find(t); it != byNumber.end()) {
      for (const std::string& line : it->second->text) {
        const std::string record = EncodeHelpLine(line);
        records += static_cast<char>(record.size());
        records += record;
      }
      for (const std::string& line : it->second->keys) {
        const std::string record = EncodeHelpLine(line);
        records += static_cast<char>(record.size());
        records += record;
      }
      textLines = static_cast<int>(it->second->text.size());
      keyLines = static_cast<int>(it->second->keys.size());
    }
    char* entry = file.data() + indexStart + 5 * static_cast<size_t>(t - 1);
    // Low byte first, as ReadHelpIndex expects. Three bytes are enough for checked topics: 255
    // topics with 510 lines of at most 74 bytes come to about 9.6 million, below the limit of 16.7
    // million.
    entry[0] = static_cast<char>(position & 0xFF);
    entry[1] = static_cast<char>((position >> 8) & 0xFF);
    entry[2] = static_cast<char>((position >> 16) & 0xFF);
    entry[3] = static_cast<char>(textLines);
    entry[4] = static_cast<char>(keyLines);
  }
  // A topic without lines at the very end still needs a position before
  // the last byte of the file: two empty records close it.
  records.append(2, '\0');
  file += records;
  return file;
}

}  // namespace pel
