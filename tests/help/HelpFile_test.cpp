// The help file format: what the compiler writes reads back the same, a
// damaged file is refused before anything is shown, the key lines follow
// the keys the prompt accepts, and the shipped source holds every topic
// the program passes.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "help/HelpFile.h"
#include "screen/HelpTopic.h"

namespace pel {
namespace {

// LoadHelpTopic hands back lines padded with blanks to 73 characters, so expected values are
// padded the same way. resize would also cut a longer string, so an expectation has to stay within
// 73.
std::string Pad(std::string s) {
  s.resize(73, ' ');
  return s;
}

// The title is left unset, because the binary format tests work with the number, the text and the
// key lines. A call without keys gives a topic with an empty Keys section.
HelpTopicSource Topic(int number, std::vector<std::string> text, std::vector<std::string> keys = {}) {
  HelpTopicSource t;
  t.number = number;
  t.text = std::move(text);
  t.keys = std::move(keys);
  return t;
}

// A file of three topics; topic 2 has no entry of its own.
std::string SmallFile() {
  return BuildHelpFile({Topic(1, {"First line", "", "Indented      text with a long gap"}, {"K1", "K2 (*)"}),
                        Topic(3, {"Third"}, {})});
}

TEST(HelpFileFormat, RoundTripKeepsEveryLineAndPacksBlankRuns) {
  // One long run of blanks and one of just two, so the test sees both a run that is packed and a
  // run that is kept as it is.
  const std::string line = "A" + std::string(40, ' ') + "B  C";
  const std::string file = BuildHelpFile({Topic(1, {line, "", "plain"}, {"Y                       Yes"})});
  HelpBytesInMemory bytes(file);
  HelpView view;
  ASSERT_EQ(LoadHelpTopic(bytes, 1, "", view), HelpFault::None);
  EXPECT_EQ(view.textLines, 3);
  EXPECT_EQ(view.keyLines, 1);
  // The view holds both sections in one vector, text lines first and key lines after them;
  // textLines and keyLines tell where one ends and the other begins.
  EXPECT_EQ(view.lines, (std::vector<std::string>{Pad(line), Pad(""), Pad("plain"), Pad("Y                       Yes")}));
  // The run of 40 blanks is stored as two bytes; the two blanks stay.
  const std::string encoded = EncodeHelpLine(line);
  // Byte 178 (B2) introduces a packed run and the next byte is its length, 40 (28 in hex). The
  // literal is split because the B after it would otherwise be read as another digit of the hex
  // escape.
  EXPECT_EQ(encoded, std::string("A\xB2\x28") + "B  C");
  EXPECT_EQ(ExpandHelpRecord(encoded), line);
  EXPECT_EQ(file.substr(80, 3), "V22");
  EXPECT_EQ(static_cast<unsigned char>(file[83]), 1);
}

// The index runs without holes up to the highest topic number. Topic 2 therefore loads without a
// fault but with no lines, while 4 lies past the last entry and is an unknown topic.
TEST(HelpFileFormat, GapsInTheNumbersGetEmptyTopics) {
  HelpBytesInMemory bytes(SmallFile());
  HelpView view;
  ASSERT_EQ(LoadHelpTopic(bytes, 2, "", view), HelpFault::None);
  EXPECT_TRUE(view.lines.empty());
  ASSERT_EQ(LoadHelpTopic(bytes, 3, "", view), HelpFault::None);
  EXPECT_EQ(view.lines, std::vector<std::string>{Pad("Third")});
  EXPECT_EQ(LoadHelpTopic(bytes, 4, "", view), HelpFault::UnknownTopic);
  // An empty last topic still points inside the file.
  HelpBytesInMemory emptyLast(BuildHelpFile({Topic(1, {"a"}), Topic(2, {})}));
  // The reader refuses a position past the last byte, so a last topic without any lines still
  // needs a position that exists in the file.
  EXPECT_EQ(LoadHelpTopic(emptyLast, 2, "", view), HelpFault::None);
}

// Byte positions below are 0-based offsets into the file string.
TEST(HelpFileFormat, DamagedFilesAreRefused) {
  const std::string good = SmallFile();
  // The entry begins with the topic's position in two bytes, low byte first. Here it is 100, which
  // fits the low byte, so overwriting that byte with 5 gives position 5, inside the header.
  const size_t index1 = 84;               // topic 1's entry
  // Each index entry takes 5 bytes, and the unused number 2 has one too, so the records begin at
  // 84 + 15 = 99. The byte there is the first record's length; its characters start one further
  // on.
  const size_t records = 84 + 5 * 3;      // topic 1's first record
  struct Case {
    const char* what;
    std::string bytes;
    int topic;
    HelpFault fault;
  };
  // Works on a copy of the good file, so a row built with it differs in exactly one byte and its
  // fault can be put down to that byte.
  auto with = [&](size_t at, char c) {
    std::string b = good;
    b[at] = c;
    return b;
  };
  // Each row must give its own fault and not another one. With 64 topics the index would end at 84
  // + 5 * 64 = 404, far beyond this small file. The cut-off row keeps the length byte of "First
  // line", which says 10, and just three of its characters.
  std::vector<Case> cases = {
      {"shorter than 86 bytes", good.substr(0, 85), 1, HelpFault::TooShort},
      {"no V22 mark", with(81, '3'), 1, HelpFault::NotHelpFile},
      {"index longer than the file", with(83, '\x40'), 1, HelpFault::IndexBeyondEnd},
      {"topic number 0", good, 0, HelpFault::UnknownTopic},
      {"position inside the index", with(index1, '\x05'), 1, HelpFault::BadTopicPosition},
      {"position at the end of the file", [&] {
         std::string b = good;
         // Stored positions count from 1, so the size plus one is the first position with no byte
         // behind it.
         const size_t end = b.size() + 1;
         b[index1] = static_cast<char>(end & 0xFF);
         b[index1 + 1] = static_cast<char>(end >> 8);
         return b;
       }(), 1, HelpFault::BadTopicPosition},
      {"record of length 74", with(records, '\x4A'), 1, HelpFault::RecordTooLong},
      {"control character in a line", with(records + 1, '\x0A'), 1, HelpFault::ControlCharacter},
      {"character 13 in a line", with(records + 1, '\x0D'), 1, HelpFault::ControlCharacter},
      {"record cut off by the end", good.substr(0, records + 4), 1, HelpFault::RecordBeyondEnd},
  };
  for (const Case& c : cases) {
    HelpBytesInMemory bytes(c.bytes);
    HelpView view;
    EXPECT_EQ(LoadHelpTopic(bytes, c.topic, "", view), c.fault) << c.what;
  }
  // Character 14 and above are shown as they are.
  HelpBytesInMemory bytes(with(records + 1, '\x0E'));
  HelpView view;
  EXPECT_EQ(LoadHelpTopic(bytes, 1, "", view), HelpFault::None);
}

TEST(HelpFileFormat, AFailingReadRefusesTheTopic) {
  // Reads that start below 100 go through to the bytes in memory and later ones report failure.
  // The header and the three index entries end at offset 98, so they can still be read and the
  // fault strikes while the records are loaded.
  struct Failing : HelpBytesInMemory {
    using HelpBytesInMemory::HelpBytesInMemory;
    bool read(int64_t position, size_t count, std::string& b) override {
      return position < 100 && HelpBytesInMemory::read(position, count, b);
    }
  } bytes(SmallFile());
  HelpView view;
  EXPECT_EQ(LoadHelpTopic(bytes, 1, "", view), HelpFault::ReadFailed);
}

// The choice string decides which key lines are shown: a shared topic's lines, lines made up from
// the accepted keys, or the topic's own. A choice may also add the cancel line, as "CE" does after
// O1 and O2, while an empty choice shows the topic's own lines alone.
TEST(HelpFileFormat, KeyLinesFollowTheKeysThePromptAccepts) {
  const std::string file = BuildHelpFile({
      Topic(16, {"Year group"}, {"never shown"}),
      Topic(17, {}, {"C1", "C2"}),
      Topic(18, {}, {"F1", "F2 (*)", "F3"}),
      Topic(20, {"Own text"}, {"O1", "O2"}),
      Topic(21, {"Question"}, {}),
  });
  // Bytes AE and AF are the marks around a key name. The literal is broken before ESCAPE because
  // its E would otherwise count as a digit of the hex escape.
  const std::string cancel = Pad("\xAE" "ESCAPE\xAF                Cancel");
  struct Case {
    int topic;
    std::string choice;
    std::vector<std::string> keys;
    // Counted from 1 over the whole view, text lines included; 0 means there is no note. For "$"
    // the view is "Own text", F1, F2 (*), F3, so the marked line is number 3.
    int noteLine;
  };
  // The order of the made-up lines does not follow the choice string: "6N" lists Nursery before
  // Year 6. Topic 16's own line "never shown" gives way to the year group lines, but appears when
  // the choice is empty.
  const std::vector<Case> cases = {
      {20, "\x9E", {Pad("\xAESPACEBAR\xAF, \xAE" "ESCAPE\xAF    Continue")}, 0},
      {20, "\x9B", {Pad("C1"), Pad("C2")}, 0},
      {20, "$", {Pad("F1"), Pad("F2 (*)"), Pad("F3")}, 3},
      {21, "YN", {Pad("Y                       Yes"), Pad("N                       No"), cancel}, 0},
      {16, "R12",
       {Pad("R                       Reception"), Pad("1                       Year 1"),
        Pad("2                       Year 2"), cancel},
       0},
      {16, "6N", {Pad("N                       Nursery"), Pad("6                       Year 6"), cancel}, 0},
      {20, "CE", {Pad("O1"), Pad("O2"), cancel}, 0},
      {20, "", {Pad("O1"), Pad("O2")}, 0},
      {16, "", {Pad("never shown")}, 0},
  };
  for (const Case& c : cases) {
    HelpBytesInMemory bytes(file);
    HelpView view;
    ASSERT_EQ(LoadHelpTopic(bytes, c.topic, c.choice, view), HelpFault::None) << c.topic << " " << c.choice;
    // The comparison below starts at begin() + 1, which is valid only if the view has at least one
    // line. ASSERT leaves the test before that.
    ASSERT_GE(view.lines.size(), 1u);
    EXPECT_EQ(view.textLines, 1);
    EXPECT_EQ(std::vector<std::string>(view.lines.begin() + 1, view.lines.end()), c.keys)
        << c.topic << " " << c.choice;
    EXPECT_EQ(view.keyLines, static_cast<int>(c.keys.size()));
    EXPECT_EQ(view.noteLine, c.noteLine) << c.topic << " " << c.choice;
  }
}

// A mark on the first key line is ignored and gives 0. In the second file the view is t, a, b, c,
// so the mark on b gives 3, and the later mark on c does not replace it.
TEST(HelpFileFormat, TheNoteLineIsNeverTheFirstKeyLine) {
  HelpBytesInMemory first(BuildHelpFile({Topic(1, {"t"}, {"PrtSc (*)", "other"})}));
  HelpView view;
  ASSERT_EQ(LoadHelpTopic(first, 1, "", view), HelpFault::None);
  EXPECT_EQ(view.noteLine, 0);
  HelpBytesInMemory second(BuildHelpFile({Topic(1, {"t"}, {"a", "b (*)", "c (*)"})}));
  ASSERT_EQ(LoadHelpTopic(second, 1, "", view), HelpFault::None);
  EXPECT_EQ(view.noteLine, 3);
}

// The source mixes what the parser has to cope with: a comment line, trailing blanks, blank lines
// at the end of a section, CR LF line ends, and UTF-8 characters that become the single code page
// 437 bytes 174, 175 and 130.
TEST(HelpSource, ParsesTopicsSectionsAndCharacters) {
  std::vector<std::string> errors;
  const auto topics = ParseHelpSource(
      "# comment\n@topic 7 Seven\nPress \xC2\xAB" "CTRL\xC2\xBB and \xC3\xA9   \n\n@keys\nk1\n\n"
      "@topic 9 Nine\r\nline\r\n\r\n",
      errors);
  EXPECT_TRUE(errors.empty());
  // The checks below index both topics, so a wrong count has to end the test here.
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0].number, 7);
  EXPECT_EQ(topics[0].title, "Seven");
  EXPECT_EQ(topics[0].text, std::vector<std::string>{"Press \xAE" "CTRL\xAF and \x82"});
  EXPECT_EQ(topics[0].keys, std::vector<std::string>{"k1"});
  EXPECT_EQ(topics[1].text, std::vector<std::string>{"line"});
}

TEST(HelpSource, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* what;
    std::string source;
    // The topics the check demands. It is empty in the rows whose fault lies in the source text
    // itself.
    std::vector<HelpTopicUse> required;
    const char* message;
  };
  // Character 178 is part of code page 437 but is refused all the same, because in a record it
  // introduces a packed run of blanks.
  const std::vector<Case> cases = {
      {"a line of 74 characters", "@topic 1 x\n" + std::string(74, 'a') + "\n", {}, "73"},
      {"a tab", "@topic 1 x\na\tb\n", {}, "control character"},
      {"a character without a code page 437 form", "@topic 1 x\n\xE2\x82\xAC\n", {}, "code page 437"},
      {"character 178 itself", "@topic 1 x\n\xE2\x96\x93\n", {}, "178"},
      {"topic number 256", "@topic 256 x\na\n", {}, "255"},
      {"the same number twice", "@topic 3 x\na\n@topic 3 y\nb\n", {}, "already defined"},
      {"a missing topic the program uses", "@topic 1 x\na\n",
       {{HelpTopic::MainMenu, "main menu"}, {HelpTopic::SetSchoolYear, "SET SCHOOL YEAR"}},
       "topic 2 is used by the program but missing (SET SCHOOL YEAR)"},
      {"no number", "@topic x\na\n", {}, "topic number"},
      {"text before any topic", "stray\n@topic 1 x\n", {}, "before the first"},
      {"an unknown directive", "@topic 1 x\n@key\n", {}, "unknown directive"},
      {"text in a shared key topic", "@topic 18 x\ntext\n@keys\nk\n", {}, "key lines only"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    const auto topics = ParseHelpSource(c.source, errors);
    // Parsing and checking report into the same list, so a row does not depend on which of the two
    // finds the fault.
    CheckHelpTopics(topics, c.required, errors);
    // An empty list must stop the test here, since the message below calls errors.front().
    ASSERT_FALSE(errors.empty()) << c.what;
    const bool found = std::any_of(errors.begin(), errors.end(),
                                   [&](const std::string& e) { return e.find(c.message) != std::string::npos; });
    EXPECT_TRUE(found) << c.what << ": " << errors.front();
  }
}

// The upper edge of the line length: 73 characters pass where the table above has 74 refused.
TEST(HelpSource, ExactlySeventyThreeCharactersFit) {
  std::vector<std::string> errors;
  const auto topics = ParseHelpSource("@topic 1 x\n" + std::string(73, 'a') + "\n", errors);
  const HelpTopicUse mainMenu[] = {{HelpTopic::MainMenu, "main menu"}};
  CheckHelpTopics(topics, mainMenu, errors);
  EXPECT_TRUE(errors.empty());
}

// A file that cannot be opened gives an empty string, which callers can test for. Binary mode
// keeps the bytes unchanged for the comparison with a built file.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ShippedHelp, SourceHoldsEveryTopicTheProgramPasses) {
  const std::string source = ReadWhole(PELMORIN_SOURCE_DIR "/share/help/PELM_V22.txt");
  ASSERT_FALSE(source.empty());
  std::vector<std::string> errors;
  const auto topics = ParseHelpSource(source, errors);
  CheckHelpTopics(topics, HelpTopicsUsed(), errors);
  // Each error becomes a failure of its own and the test goes on, so one run shows all faults of
  // the source.
  for (const std::string& e : errors) ADD_FAILURE() << e;

  // Every topic, read back from the compiled file, has instructions; the
  // topics with fixed key roles have their shared lines.
  HelpBytesInMemory bytes(BuildHelpFile(topics));
  for (const HelpTopicUse& use : HelpTopicsUsed()) {
    HelpView view;
    ASSERT_EQ(LoadHelpTopic(bytes, TopicNumber(use.topic), "", view), HelpFault::None) << TopicNumber(use.topic);
    // These two hold key lines shared by many prompts, not instructions, so having no text is
    // right for them. The loop below looks at their key lines instead.
    if (use.topic == HelpTopic::ChoiceDialogKeys || use.topic == HelpTopic::FieldEditorKeys) continue;
    EXPECT_GT(view.textLines, 0) << "topic " << TopicNumber(use.topic) << " (" << use.usedBy << ") has no text";
  }
  for (HelpTopic shared : {HelpTopic::ChoiceDialogKeys, HelpTopic::FieldEditorKeys}) {
    HelpView view;
    ASSERT_EQ(LoadHelpTopic(bytes, TopicNumber(shared), "", view), HelpFault::None);
    EXPECT_GT(view.keyLines, 5) << TopicNumber(shared);
  }
}

TEST(ShippedHelp, KeysSomeTerminalsCannotSendComeWithTheChordThatWorksEverywhere) {
  // Key lines name a key in their first 24 columns (code page 437: 174 and
  // 175 are the key name marks).
  struct Chord {
    const char* key;
    const char* chord;
    const char* name;  // the chord, for the message
  };
  const Chord chords[] = {
      {"\xAE" "PRINT-SCREEN\xAF", "\xAE" "CTRL\xAF + \xAE" "ALT\xAF + P", "Ctrl+Alt+P"},
      {"\xAE" "CTRL\xAF + I ", "\xAE" "CTRL\xAF + \xAE" "ALT\xAF + I", "Ctrl+Alt+I"},
      {"\xAE" "CTRL\xAF + M ", "\xAE" "CTRL\xAF + \xAE" "ALT\xAF + M", "Ctrl+Alt+M"},
      {"\xAE" "CTRL\xAF + \xAE" "RETURN\xAF", "\xAE" "CTRL\xAF + J", "Ctrl+J"},
      {"\xAE" "CTRL\xAF + \xAE" "BACKSPACE\xAF", "\xAE" "ALT\xAF + \xAE" "BACKSPACE\xAF", "Alt+Backspace"},
  };
  std::vector<std::string> errors;
  const auto topics = ParseHelpSource(ReadWhole(PELMORIN_SOURCE_DIR "/share/help/PELM_V22.txt"), errors);
  ASSERT_TRUE(errors.empty());
  for (const HelpTopicSource& topic : topics) {
    auto hasKey = [&](const char* key) {
      // Searching just the first 24 characters keeps a key mentioned in a description from
      // counting as a key line. The longest name in the table, CTRL + BACKSPACE with its marks,
      // takes 20 of them.
      return std::any_of(topic.keys.begin(), topic.keys.end(),
                         [&](const std::string& line) { return line.substr(0, 24).find(key) != std::string::npos; });
    };
    for (const Chord& c : chords) {
      // The rule binds a topic only if it lists the key; a topic without it needs no chord line.
      if (hasKey(c.key)) {
        EXPECT_TRUE(hasKey(c.chord)) << "topic " << topic.number << " lacks the line for " << c.name;
      }
    }
    // The teacher is given the chord itself, never sent to another text.
    for (const std::string& line : topic.text) EXPECT_EQ(line.find("README"), std::string::npos) << topic.number;
    for (const std::string& line : topic.keys) EXPECT_EQ(line.find("README"), std::string::npos) << topic.number;
  }
}

TEST(ShippedHelp, BuiltFileMatchesTheSource) {
  const std::string built = ReadWhole(PELMORIN_BINARY_DIR "/share/PELM_V22.HLP");
  if (built.empty()) GTEST_SKIP() << "the help file has not been built";
  std::vector<std::string> errors;
  const auto topics = ParseHelpSource(ReadWhole(PELMORIN_SOURCE_DIR "/share/help/PELM_V22.txt"), errors);
  // The comparison is byte for byte, so a source edited after the last build of the help file
  // shows up here.
  EXPECT_EQ(built, BuildHelpFile(topics)) << "rebuild the help file";
}

}  // namespace
}  // namespace pel
