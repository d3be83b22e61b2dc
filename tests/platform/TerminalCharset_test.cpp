// The terminal's character set: the decision, and how each code page 437
// character is sent to a terminal that does not take UTF-8.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "screen/platform/Cp437Unicode.h"
#include "screen/platform/TerminalCharset.h"
#include "screen/platform/Terminfo.h"

namespace pel {
namespace {

constexpr const char* kAscii = "ANSI_X3.4-1968";  // the C locale's codeset, as nl_langinfo names it

// The line-drawing set of xterm (G0 switched to the DEC set) and of the
// VT100 (the DEC set in G1, shifted in and out), as terminfo gives them.
const LineDrawingSet kXtermLines{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B", ""};
const LineDrawingSet kVt100Lines{"``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f",
                                 "\x1b(B\x1b)0"};
// The Linux console's has the full block ('0') too.
const LineDrawingSet kLinuxLines{"++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f",
                                 "\x1b)0"};

TEST(TerminalCharset, WhetherTheTerminalIsSentUtf8) {
  struct Case {
    const char* codeset;
    CursorProbe probe;
    const char* term;
    bool utf8;
  } cases[] = {
      // A UTF-8 locale decides alone, whatever else is said.
      {"UTF-8", CursorProbe::Unanswered, "xterm", true},
      {"utf8", CursorProbe::MoreColumns, "vt100", true},
      // Another locale: the terminal's answer decides (LANG=C over ssh
      // to a UTF-8 terminal; an xterm started in the C locale).
      {kAscii, CursorProbe::OneColumn, "xterm-256color", true},
      {kAscii, CursorProbe::MoreColumns, "xterm-256color", false},
      {"ISO-8859-1", CursorProbe::OneColumn, "linux", true},
      {"ISO-8859-1", CursorProbe::MoreColumns, "xterm-kitty", false},
      // No answer: TERM, for terminals that show nothing but UTF-8.
      {kAscii, CursorProbe::Unanswered, "xterm-kitty", true},
      {kAscii, CursorProbe::Unanswered, "foot-extra", true},
      {kAscii, CursorProbe::Unanswered, "alacritty", true},
      {kAscii, CursorProbe::Unanswered, "xterm-256color", false},
      {"ISO-8859-15", CursorProbe::Unanswered, "vt100", false},
      {kAscii, CursorProbe::Unanswered, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TerminalTakesUtf8(c.codeset, c.probe, c.term), c.utf8)
        << c.codeset << " probe " << static_cast<int>(c.probe) << " TERM " << (c.term ? c.term : "(unset)");
}

TEST(TerminalCharset, TheProbeCountsTheColumnsOneCharacterTook) {
  EXPECT_EQ(ProbeAnswerFor(1, 2), CursorProbe::OneColumn);
  EXPECT_EQ(ProbeAnswerFor(1, 3), CursorProbe::MoreColumns);  // each byte a character
  EXPECT_EQ(ProbeAnswerFor(1, 1), CursorProbe::MoreColumns);  // nothing shown
  EXPECT_EQ(ProbeAnswerFor(5, 6), CursorProbe::OneColumn);
}

// Sets the locale variables for one case and puts them back after it.
class LocaleVariables {
 public:
  LocaleVariables(const char* all, const char* ctype, const char* lang) {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    Set("LC_ALL", all);
    Set("LC_CTYPE", ctype);
    Set("LANG", lang);
  }
  ~LocaleVariables() {
    for (size_t i = 0; i < std::size(kNames); ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void Set(const char* name, const char* value) {
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST(TerminalCharset, TheCodesetComesFromTheLocaleTheEnvironmentNames) {
  struct Case {
    const char *all, *ctype, *lang, *codeset;
  } cases[] = {
      {"C", nullptr, nullptr, kAscii},
      {nullptr, nullptr, "C.UTF-8", "UTF-8"},
      {nullptr, "C.UTF-8", "C", "UTF-8"},        // LC_CTYPE before LANG
      {"C", "C.UTF-8", "C.UTF-8", kAscii},       // LC_ALL before both
      {nullptr, nullptr, nullptr, kAscii},       // nothing named: the C locale
      // A locale this system lacks: the codeset its name gives.
      {nullptr, nullptr, "xx_XX.ISO-8859-1", "ISO-8859-1"},
      {"xx_XX.UTF-8@euro", nullptr, nullptr, "UTF-8"},
      {nullptr, nullptr, "xx_XX", kAscii},
  };
  for (const Case& c : cases) {
    LocaleVariables set(c.all, c.ctype, c.lang);
    EXPECT_EQ(EnvironmentCodeset(), c.codeset) << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " "
                                               << (c.lang ? c.lang : "-");
  }
  // The program's own locale is left as it was.
  EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

// What a character is sent as: its bytes, and whether in the line-drawing set.
struct Sent {
  std::string bytes;
  bool lineDrawing;
  friend bool operator==(const Sent&, const Sent&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Sent& s) {
    os << '"';
    for (char c : s.bytes) os << "\\x" << std::hex << (static_cast<unsigned>(c) & 0xFF) << std::dec;
    return os << '"' << (s.lineDrawing ? " in line drawing" : "");
  }
};

Sent SentAs(const GlyphTable& t, uint8_t ch) { return Sent{std::string(t.glyph(ch)), t.lineDrawing[ch] != 0}; }

TEST(TerminalCharset, EachCharacterIsSentAsTheTerminalCanShowIt) {
  const GlyphTable asciiXterm = GlyphsFor(kAscii, kXtermLines);
  const GlyphTable latin1Vt100 = GlyphsFor("ISO-8859-1", kVt100Lines);
  const GlyphTable asciiLinux = GlyphsFor(kAscii, kLinuxLines);
  const GlyphTable asciiPlain = GlyphsFor(kAscii, std::nullopt);
  struct Case {
    const char* what;
    const GlyphTable& table;
    uint8_t ch;
    Sent sent;
  } cases[] = {
      {"single frame corner", asciiXterm, 218, {"l", true}},
      {"double frame corner as the single one", asciiXterm, 201, {"l", true}},
      {"double horizontal line", asciiXterm, 205, {"q", true}},
      {"double vertical line", latin1Vt100, 186, {"x", true}},
      {"mixed tee", asciiXterm, 199, {"t", true}},
      {"shade", asciiXterm, 177, {"a", true}},
      {"full block where the set has it", asciiLinux, 219, {"0", true}},
      {"full block where it has not", asciiXterm, 219, {"#", false}},
      {"letter", asciiXterm, 'A', {"A", false}},
      {"e acute in ASCII, transliterated", asciiXterm, 130, {"e", false}},
      {"e acute in Latin-1", latin1Vt100, 130, {"\xE9", false}},
      {"u umlaut in Latin-1", latin1Vt100, 129, {"\xFC", false}},
      {"pound in Latin-1, not line drawing", latin1Vt100, 156, {"\xA3", false}},
      {"pound in ASCII, line drawing", asciiXterm, 156, {"}", true}},
      {"degree in ASCII, line drawing", asciiXterm, 248, {"f", true}},
      {"degree in Latin-1", latin1Vt100, 248, {"\xB0", false}},
      {"sigma in ASCII, the C locale's transliteration", asciiXterm, 228, {"S", false}},
      {"half in ASCII, the last resort", asciiXterm, 171, {"%", false}},
      {"pointer right where the set has an arrow", asciiLinux, 16, {"+", true}},
      {"pointer right where it has not", asciiXterm, 16, {">", false}},
      {"no-break space as a plain space", latin1Vt100, 255, {" ", false}},
      {"position 0 as a plain space", asciiXterm, 0, {" ", false}},
      {"frame corner without line drawing", asciiPlain, 201, {"+", false}},
      {"double line without line drawing", asciiPlain, 205, {"=", false}},
      {"single line without line drawing", asciiPlain, 196, {"-", false}},
      {"vertical line without line drawing", asciiPlain, 179, {"|", false}},
  };
  for (const Case& c : cases) EXPECT_EQ(SentAs(c.table, c.ch), c.sent) << c.what;
  EXPECT_EQ(asciiXterm.enterLineDrawing, "\x1b(0");
  EXPECT_EQ(latin1Vt100.enableLineDrawing, "\x1b(B\x1b)0");
  EXPECT_FALSE(asciiPlain.usesLineDrawing());
  EXPECT_FALSE(asciiXterm.utf8());
}

TEST(TerminalCharset, TheLineDrawingSetIsReadAsTerminfoPairsIt) {
  // A terminal that shows the horizontal line by its own character 'Q'
  // and has no vertical line.
  const GlyphTable t = GlyphsFor(kAscii, LineDrawingSet{"qQ", "\x1b[11m", "\x1b[10m", ""});
  EXPECT_EQ(SentAs(t, 196), (Sent{"Q", true}));
  EXPECT_EQ(SentAs(t, 179), (Sent{"|", false}));
  // A set without the strings that enter and leave it is not used.
  const GlyphTable noEntry = GlyphsFor(kAscii, LineDrawingSet{kXtermLines.acsc, "", "\x1b(B", ""});
  EXPECT_EQ(SentAs(noEntry, 218), (Sent{"+", false}));
}

// Whatever the set, every character is one byte the terminal shows as one
// character: nothing of 0x80-0x9F (read as C1 controls), no control byte,
// and only ASCII where the set is ASCII or holds characters of several bytes.
TEST(TerminalCharset, NoCharacterIsSentAsAByteTheTerminalCannotShow) {
  struct Case {
    const char* codeset;
    bool asciiOnly;
  } cases[] = {{kAscii, true}, {"ISO-8859-1", false}, {"ISO-8859-15", false}, {"KOI8-R", false},
               {"CP1252", false}, {"EUC-JP", true}, {"GB18030", true}, {"NO-SUCH-SET", true}};
  for (const Case& c : cases) {
    for (const auto& lines : {std::optional<LineDrawingSet>(kXtermLines), std::optional<LineDrawingSet>()}) {
      const GlyphTable t = GlyphsFor(c.codeset, lines);
      for (int ch = 0; ch < 256; ++ch) {
        ASSERT_EQ(t.length[static_cast<size_t>(ch)], 1) << c.codeset << " " << ch;
        const auto b = static_cast<unsigned char>(t.bytes[static_cast<size_t>(ch)][0]);
        EXPECT_TRUE((b >= 0x20 && b < 0x7F) || (!c.asciiOnly && b >= 0xA0)) << c.codeset << " " << ch << " " << int(b);
      }
    }
  }
}

TEST(TerminalCharset, TransliterationWorksWhateverTheProgramsLocale) {
  // The program runs in the C locale, whose transliteration gives "?" for
  // accented letters.
  ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  EXPECT_EQ(Transliterated(U'\u00E9', kAscii), 'e');
  EXPECT_EQ(Transliterated(U'\u00C7', kAscii), 'C');
  EXPECT_EQ(Transliterated(U'\u03A3', kAscii), 'S');
  // Characters it does not know, or knows only as several, give none.
  EXPECT_EQ(Transliterated(U'\u2550', kAscii), std::nullopt);
  EXPECT_EQ(Transliterated(U'\u00BD', kAscii), std::nullopt);
}

TEST(TerminalCharset, UnicodeTerminalsGetEveryGlyphAsItIs) {
  const GlyphTable& t = Utf8Glyphs();
  for (int ch = 0; ch < 256; ++ch) {
    EXPECT_EQ(t.glyph(static_cast<uint8_t>(ch)), Cp437Utf8(static_cast<uint8_t>(ch)));
    EXPECT_EQ(t.lineDrawing[static_cast<size_t>(ch)], 0);
  }
  EXPECT_TRUE(GlyphsFor("UTF-8", kXtermLines).utf8());
  EXPECT_FALSE(GlyphsFor("utf8", kXtermLines).usesLineDrawing());
}

TEST(Terminfo, LineDrawingSetsOfRealTerminals) {
  const auto xterm = LineDrawingOf("xterm");
  const auto vt100 = LineDrawingOf("vt100");
  const auto console = LineDrawingOf("linux");
  ASSERT_TRUE(xterm && vt100 && console) << "the terminfo entries of ncurses-base are missing";
  EXPECT_EQ(xterm->smacs, "\x1b(0");
  EXPECT_EQ(xterm->rmacs, "\x1b(B");
  EXPECT_NE(xterm->acsc.find("qq"), std::string::npos);
  EXPECT_EQ(vt100->smacs, "\x0e");
  EXPECT_EQ(vt100->enacs, "\x1b(B\x1b)0");
  EXPECT_NE(console->acsc.find("00"), std::string::npos);
  // A frame through each, as the table sends it.
  for (const auto& set : {*xterm, *vt100, *console}) {
    const GlyphTable t = GlyphsFor(kAscii, set);
    EXPECT_EQ(SentAs(t, 201), (Sent{"l", true}));
    EXPECT_EQ(SentAs(t, 205), (Sent{"q", true}));
    EXPECT_EQ(SentAs(t, 188), (Sent{"j", true}));
  }
  // Terminals terminfo does not know, or that have no line-drawing set.
  EXPECT_EQ(LineDrawingOf("no-such-terminal"), std::nullopt);
  EXPECT_EQ(LineDrawingOf("dumb"), std::nullopt);
  EXPECT_EQ(LineDrawingOf(""), std::nullopt);
}

}  // namespace
}  // namespace pel
