#pragma once
// The help file PELM_V22.HLP: reading a topic from its bytes, with every
// check that keeps a damaged file from being shown, and building the file
// from its readable source. The viewer and the help file compiler share
// this code, so what the compiler writes is exactly what the viewer reads.
//
// Layout (positions are 1-based):
//   1-80     free text, not read
//   81-83    "V22"
//   84       N, the number of topics (1-255)
//   85...    N index entries of 5 bytes: a 24-bit little-endian position
//            of the topic's first line record, T text lines, K key lines
//   then     line records: a length byte L (0-73) and L bytes of text, in
//            which character 178 followed by a byte n stands for n blanks.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/HelpTopic.h"

namespace pel {

namespace help {
constexpr int kLineWidth = 73;
constexpr int kMaxTopics = 255;
constexpr char kBlankRun = '\xB2';  // 178, followed by the number of blanks
constexpr int kHeaderLength = 84;   // the free text, "V22" and N
inline constexpr std::string_view kFileName = "PELM_V22.HLP";
inline constexpr std::string_view kMark = "V22";
}  // namespace help

// The bytes of a help file, read at 1-based positions.
class HelpBytes {
 public:
  virtual ~HelpBytes() = default;
  virtual int64_t length() = 0;
  // Reads count bytes from position; false when the read failed.
  virtual bool read(int64_t position, size_t count, std::string& bytes) = 0;
};

class HelpBytesInMemory : public HelpBytes {
 public:
  explicit HelpBytesInMemory(std::string bytes) : bytes_(std::move(bytes)) {}
  int64_t length() override { return static_cast<int64_t>(bytes_.size()); }
  bool read(int64_t position, size_t count, std::string& bytes) override;

 private:
  std::string bytes_;
};

enum class HelpFault {
  None,
  TooShort,          // shorter than 86 bytes
  NotHelpFile,       // positions 81-83 are not "V22"
  IndexBeyondEnd,    // the index runs past the end of the file
  UnknownTopic,      // the topic number is not in the index
  BadTopicPosition,  // the topic's position lies in the index or past the end
  RecordBeyondEnd,   // a line record runs past the end of the file
  RecordTooLong,     // a length byte above 73
  ControlCharacter,  // a line holds a character 0-13
  ReadFailed,
};
const char* HelpFaultText(HelpFault fault);

struct HelpIndexEntry {
  int64_t position = 0;  // of the first line record
  int textLines = 0;
  int keyLines = 0;
};

// Reads and checks the header and the topic's index entry.
HelpFault ReadHelpIndex(HelpBytes& file, int topic, HelpIndexEntry& entry);

// Reads count line records from position, which moves past them. Each
// line is expanded and padded with blanks to 73 characters.
HelpFault ReadHelpLines(HelpBytes& file, int64_t& position, int count, std::vector<std::string>& lines);

// A topic as the viewer shows it: lines 1-T are the Instructions, lines
// T+1 onwards the Keys; noteLine (1-based, 0 for none) is the key line that
// leads to the Print Screen note.
struct HelpView {
  std::vector<std::string> lines;
  int textLines = 0;
  int keyLines = 0;
  int noteLine = 0;
};

// Reads the topic and chooses its key lines by the keys the prompt accepts:
//   character 158 (waiting for the space bar): one Continue line;
//   character 155 (multiple-choice settings): the shared lines of topic 17;
//   "$" (a typing field): the shared lines of topic 18;
//   "YN": Yes, No and Cancel lines;
//   other letters with topics 16 and 56: one line per year group code;
//   other letters: the topic's key lines and a Cancel line;
//   nothing: the topic's key lines.
HelpFault LoadHelpTopic(HelpBytes& file, int topic, std::string_view choice, HelpView& view);

// The text of a line record: blank runs expanded, nothing else changed.
std::string ExpandHelpRecord(std::string_view record);
// The line record text of a line: runs of three or more blanks become
// character 178 and the count, which saves room; shorter runs stay.
std::string EncodeHelpLine(std::string_view line);

// One topic of the readable source.
struct HelpTopicSource {
  int number = 0;
  std::string title;
  int sourceLine = 0;  // where "@topic" stands, for messages
  std::vector<std::string> text;  // code page 437
  std::vector<std::string> keys;
};

// Reads the readable source (UTF-8):
//   # a comment line (only at the start of a line)
//   @topic <number> <title>
//   text lines, taken as they stand (trailing blanks and trailing empty
//   lines of a section dropped)
//   @keys
//   key lines
// Characters are converted to code page 437. Every fault is appended to
// errors as "line n: ..."; the result holds the topics that were read.
std::vector<HelpTopicSource> ParseHelpSource(std::string_view source, std::vector<std::string>& errors);

// Checks the topics against the file format and the topics the program
// passes (required: HelpTopicsUsed()); appends every fault to errors. Topics 17 and
// 18 hold the shared key lines of the choice dialogs and of the typing
// fields, which the viewer reads from the topic's position on: they may
// have key lines only.
void CheckHelpTopics(const std::vector<HelpTopicSource>& topics, std::span<const HelpTopicUse> required,
                     std::vector<std::string>& errors);

// Builds the file. Numbers below the highest one that have no topic get
// an empty index entry. The topics must have passed CheckHelpTopics.
std::string BuildHelpFile(const std::vector<HelpTopicSource>& topics);

// UTF-8 to code page 437; false when a character has no code page 437 form.
bool Utf8ToCp437(std::string_view utf8, std::string& cp437);

}  // namespace pel
