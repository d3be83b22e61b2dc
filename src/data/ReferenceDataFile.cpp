#include "data/ReferenceDataFile.h"

#include <algorithm>

#include "data/FileGuard.h"
#include "program/Program.h"
#include "screen/ErrorHandling.h"
#include "screen/KeyInput.h"
#include "screen/Screen.h"
#include "screen/ScreenKit.h"
#include "screen/platform/ProgramEnd.h"

namespace pel {

namespace {

constexpr char kEndOfHeader = '\x1A';
const char kOwnHeader[] = "PELMORIN reference data: first names, adverbs and adjectives";

// Reads the file from the front, never beyond its end.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  size_t remaining() const { return bytes_.size() - pos_; }
  // A signed 16-bit little-endian integer; false when fewer than 2 bytes remain.
  bool integer(int& value) {
    if (remaining() < 2) return false;
    const auto lo = static_cast<unsigned char>(bytes_[pos_]);
    const auto hi = static_cast<unsigned char>(bytes_[pos_ + 1]);
    value = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    pos_ += 2;
    return true;
  }
  bool text(int length, std::string& out) {
    if (length < 0 || static_cast<size_t>(length) > remaining()) return false;
    out.assign(bytes_.substr(pos_, static_cast<size_t>(length)));
    pos_ += static_cast<size_t>(length);
    return true;
  }
  void skip(size_t n) { pos_ += std::min(n, remaining()); }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

void PutInteger(std::string& out, int value) {
  const auto v = static_cast<uint16_t>(value);
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// The entries must follow each other from position 1 to the end of the
// text, each of the form "cc*word*" (at least four characters), so that
// whoever walks the list by its positions stays inside the text.
bool EntriesHold(const WordList& list) {
  const int t = static_cast<int>(list.text.size());
  if (list.count == 0) return t == 0;
  if (list.positions[0] != 1) return false;
  for (int i = 0; i < list.count; ++i) {
    const int start = list.positions[static_cast<size_t>(i)];
    const int next = list.positions[static_cast<size_t>(i + 1)];
    if (next - start < 4 || next > t + 1) return false;
    if (list.text[static_cast<size_t>(start - 1 + 2)] != '*' || list.text[static_cast<size_t>(next - 2)] != '*') {
      return false;
    }
  }
  return true;
}

bool ReadWordList(Cursor& in, WordList& list) {
  list = WordList{};
  int count = 0;
  if (!in.integer(count) || count < 0 || count > kMaxWords) return false;
  if (in.remaining() < 2 * static_cast<size_t>(count) + 2) return false;
  for (int i = 0; i < count; ++i) in.integer(list.positions[static_cast<size_t>(i)]);
  int length = 0;
  in.integer(length);
  if (length < 0 || length > kWordTextCapacity || !in.text(length, list.text)) return false;
  list.count = count;
  list.positions[static_cast<size_t>(count)] = length + 1;
  return EntriesHold(list);
}

void ShowLoadFailure(Program& p, bool startupProblemsShown, const ReferenceParse& parse) {
  if (!startupProblemsShown) {
    SetColour(p, colour::kYellow);
    PrintAt(p, 23, 3, "Hold down " + KeyName("CTRL") + " and press H for additional advice.");
    DrawTitle(p, "START-UP PROBLEMS");
  }
  CopyPage(p, page::kShown, page::kBehindDialog);
  for (int part = 1; part <= 2; ++part) {
    if (part == 1 && !parse.firstNamesMissing) continue;
    if (part == 2 && !parse.wordListsMissing) continue;
    OpenWindow(p, 6, 60, colour::kRed);
    const std::string what = part == 1 ? "first name data" : "adverb and adjective data";
    PrintWrapped(p,
                 "PELMORIN has been unable to load " + what +
                     " from the file PELMORIN.INF.  Press C to continue without this, or press E to exit the "
                     "program and try to correct the problem yourself.",
                 11, 12, 58, 14, -1);
    p.machine.beep();
    const HelpTopic topic = part == 1 ? HelpTopic::FirstNamesNotLoaded : HelpTopic::WordListsNotLoaded;
    const std::string answer = AskChoice(p, "CE", topic);
    if (answer == "E") ExitRequest();
    CopyPage(p, page::kBehindDialog, page::kShown);
  }
  SetColour(p, -1, colour::kBlack);
}

}  // namespace

std::string WordCode(int list, int n) {
  const int k = list == 1 ? 1 : 2;
  return {static_cast<char>(48 + k + 2 * ((n - 1) / 208)), static_cast<char>(35 + (n - 1) % 208)};
}

ReferenceParse ParseReferenceData(const std::string& bytes, ReferenceData& data) {
  ReferenceParse parse;
  const std::string_view file =
      std::string_view(bytes).substr(0, std::min<size_t>(bytes.size(), kLongestReferenceFile));
  auto allMissing = [&] {
    parse.firstNamesMissing = parse.wordListsMissing = true;
    return parse;
  };
  if (file.size() < kReferenceHeaderLength + 2 || file[kReferenceHeaderLength] != kEndOfHeader) return allMissing();
  Cursor in(file);
  in.skip(kReferenceHeaderLength + 1);
  for (std::string& names : data.firstNames) {
    int length = 0;
    if (!in.integer(length) || length > kFirstNameCapacity || !in.text(length, names)) return allMissing();
  }
  for (WordList& list : data.words) {
    if (!ReadWordList(in, list)) {
      parse.wordListsMissing = true;
      for (WordList& each : data.words) each = WordList{};
      break;
    }
  }
  return parse;
}

std::string WordListBytes(const WordList& list) {
  std::string out;
  PutInteger(out, list.count);
  for (int i = 0; i < list.count; ++i) PutInteger(out, list.positions[static_cast<size_t>(i)]);
  PutInteger(out, static_cast<int>(list.text.size()));
  out += list.text;
  return out;
}

std::string ReferenceDataBytes(const ReferenceData& data, const std::string& header) {
  std::string out = header.substr(0, std::min<size_t>(header.size(), kReferenceHeaderLength));
  out.resize(kReferenceHeaderLength, ' ');
  out += kEndOfHeader;
  for (const std::string& names : data.firstNames) {
    PutInteger(out, static_cast<int>(names.size()));
    out += names;
  }
  for (const WordList& list : data.words) out += WordListBytes(list);
  return out;
}

void LoadReferenceData(Program& p, bool startupProblemsShown) {
  ReferenceData& data = p.reference;
  OpenWindow(p, 3, 16, colour::kBrown);
  Print(p, "Please wait...");
  p.machine.present();  // seen while the file is read
  SetColour(p, -1, colour::kBlack);

  // A file that cannot be read loads as missing data, which is never
  // written back over it.
  ReferenceParse parse{true, true};
  std::string directory;
  const ProbeResult probe = ProbeFile(p, FileKind::ReferenceRead, directory, kReferenceFileName);
  if (probe.mayRead()) {
    std::string bytes;
    DosError failure;
    if (ReadFileFront(p, kReferenceFileName, kLongestReferenceFile, bytes, failure)) {
      parse = ParseReferenceData(bytes, data);
    }
  }
  data.firstNamesMissing = parse.firstNamesMissing;
  data.wordListsMissing = parse.wordListsMissing;
  data.changed = false;
  if (parse.firstNamesMissing || parse.wordListsMissing) ShowLoadFailure(p, startupProblemsShown, parse);
  if (data.wordListsMissing) {
    for (WordList& list : data.words) list = WordList{};
  }
  if (data.firstNamesMissing) {
    for (std::string& names : data.firstNames) names.clear();
  }
}

void SaveReferenceData(Program& p, bool showWait) {
  ReferenceData& data = p.reference;
  if (data.wordListsMissing) return;  // nothing was loaded that could be written back
  if (showWait) {
    OpenWindow(p, 3, 16, colour::kBrown);
    Print(p, "Please wait...");
    p.machine.present();  // seen while the file is written
  }
  // The file is written whole and moved into place, so it is never left cut
  // short. What it keeps: its header and first names as they are on disk,
  // then the word lists, then whatever lay beyond their new end before.
  std::string old;
  for (DosError e; (e = p.dos.readFile(kReferenceFileName, old)) && e.code != dos::kFileNotFound;) {
    // A file that cannot be read now (a flaky stick, a server that timed
    // out) may be tried again; given up, what lies in it beyond the word
    // lists cannot be kept, so it is left as it is and the lists stay to be
    // saved.
    if (RetryUnreachableChosen(p, FileKind::ReferenceWrite, "", e)) continue;
    if (!p.errors.unattended) {
      p.startup.closingNotes.push_back(std::string("Not saved: the word lists ") + kReferenceFileName +
                                       " (the file there could not be read, so it was left as it is).");
    }
    return;
  }
  const size_t a = data.firstNames[0].size();
  const size_t b = data.firstNames[1].size();
  const size_t listsStart = a + b + 93;  // 0-based: just after the second name list
  auto lengthAt = [&](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(old[at]) | (static_cast<unsigned char>(old[at + 1]) << 8));
  };
  const bool oldPrefixHolds = old.size() >= listsStart && old[kReferenceHeaderLength] == kEndOfHeader &&
                              lengthAt(89) == a && lengthAt(91 + a) == b;
  std::string bytes;
  if (oldPrefixHolds) {
    bytes = old.substr(0, listsStart);
  } else {
    const std::string header =
        old.size() >= static_cast<size_t>(kReferenceHeaderLength) ? old.substr(0, kReferenceHeaderLength) : kOwnHeader;
    ReferenceData namesOnly;
    namesOnly.firstNames = data.firstNames;
    bytes = ReferenceDataBytes(namesOnly, header);
    bytes.resize(listsStart);
  }
  for (const WordList& list : data.words) bytes += WordListBytes(list);
  if (old.size() > bytes.size()) bytes += old.substr(bytes.size());
  if (WriteDataFile(p, FileKind::ReferenceWrite, "", kReferenceFileName, bytes)) data.changed = false;
}

}  // namespace pel
