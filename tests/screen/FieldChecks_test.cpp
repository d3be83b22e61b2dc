/*
 * Feeds tables of texts to the checks and finishing steps for form fields and compares what comes
 * back. The checks answer with a number or an optional failure that says where the cursor should
 * go, and several other functions rewrite the string they are given. CheckFieldText and
 * FinishFieldText pick a rule by kind number, and some kinds show the same results as the single
 * functions tested before them. Where settings, the clock or class data matter, a test sets them
 * on its ProgramHarness before the call.
 */
#include "screen/FieldChecks.h"

#include <gtest/gtest.h>

#include "support/ProgramHarness.h"

namespace pel {
namespace {

using testing::ProgramHarness;

const std::string kHalf(1, '\xAB');
const std::string kQuarter(1, '\xAC');

// The text is day, month and year as six digits without separators. A positive result is the
// position, counted from 1, of the digit to correct: for 290201 it is 2, because another second
// digit could make the day fit, and for 300200 it is 1, as no day in the thirties fits February.
TEST(CheckDateTest, PointsAtTheDigitToCorrect) {
  struct Case {
    const char* text;
    int result;
  };
  for (const Case c : {Case{"290200", 0},    // 2000 is a leap year
                       Case{"290296", 0},    // so is 1996
                       Case{"290201", 2},    // 2001 is not
                       Case{"300200", 1},    // thirty never fits February
                       Case{"310499", 2},    // April has 30 days
                       Case{"310599", 0},
                       Case{"001299", 2},    // day 0
                       Case{"451299", 1},    // 40 and more: the first digit is wrong
                       Case{"101399", 4},    // month 13: its second digit
                       Case{"100099", 4},    // month 0
                       Case{"102099", 3},    // month 20 and more: its first digit
                       Case{"", 0},          // an empty date passes
                       Case{"12345", -5},    // not six characters: minus the length
                       Case{"1234567", -7}}) {
    ProgramHarness h;
    EXPECT_EQ(CheckDate(h.program, c.text, false), c.result) << c.text;
  }
}

// The comparison goes from year to month to day, and the result is the first digit of the group
// that is too late: 010799 gives 3 although day 1 comes before 15. 32 June would be a later day
// too and give 1, so its 2 shows that validity is judged first.
TEST(CheckDateTest, RefusesDatesAfterToday) {
  struct Case {
    const char* text;
    int result;
  };
  // Today is 15 June 1999.
  for (const Case c : {Case{"150699", 0},    // today
                       Case{"140699", 0},
                       Case{"010198", 0},
                       Case{"010185", 0},    // 85 is 1985
                       Case{"010101", 5},    // 2001: the year is wrong
                       Case{"010179", 5},    // 79 is 2079
                       Case{"010799", 3},    // a later month of this year
                       Case{"160699", 1},    // a later day of this month
                       Case{"", 0},
                       Case{"12345", -5},
                       Case{"320699", 2}}) {  // an impossible date is reported as such first
    ProgramHarness h;
    h.console.setDate({1999, 6, 15});
    EXPECT_EQ(CheckDate(h.program, c.text, true), c.result) << c.text;
  }
  ProgramHarness h;
  h.console.setDate({1999, 6, 15});
  EXPECT_EQ(CheckDate(h.program, "010101", false), 0) << "future dates allowed";
}

// The position reported is that of the last unfit character, counted from 1: ..C gives 2, not 1.
// Unlike the date check, a wrong length gives -1 whatever the length is.
TEST(CheckExtensionTest, AcceptsThreeLettersOrDigits) {
  struct Case {
    const char* text;
    int result;
  };
  for (const Case c : {Case{"REC", 0}, Case{"r2d", 0}, Case{"A.C", 2}, Case{"..C", 2}, Case{"A-_", 3},
                       Case{"AB", -1}, Case{"", -1}, Case{"RECS", -1}}) {
    EXPECT_EQ(CheckExtension(c.text), c.result) << c.text;
  }
}

// A digit or slash on either side, or a letter after it, keeps the fraction as typed; a full stop,
// comma or blank after it does not. The blank in front goes only when a digit stands before it, so
// "about 1/2" keeps its blank.
TEST(CreateFractionsTest, ReplacesFractionsThatStandAlone) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const std::string half = kHalf;
  for (const Case c : {Case{"about 1/2 an hour", "about \xAB an hour"},
                       Case{"1/2 done", "\xAB done"},
                       Case{"2 1/2", "2\xAB"},               // the blank before goes with it
                       Case{"11/2/99", "11/2/99"},           // a date
                       Case{"1/2a", "1/2a"},                 // part of a word
                       Case{"1/2B", "1/2B"},
                       Case{"1/22", "1/22"},
                       Case{"1/2/", "1/2/"},
                       Case{"21/2", "21/2"},                 // a digit before
                       Case{"/1/2", "/1/2"},
                       Case{"1/2 and 1/2.", "\xAB and \xAB."},
                       Case{"x 1/2,", "x \xAB,"}}) {
    ProgramHarness h;
    h.program.settings[Setting::FractionCreation] = "On";
    std::string text = c.text;
    CreateFractions(h.program, text, "1/2", half);
    EXPECT_EQ(text, c.expected) << c.text;
  }
  ProgramHarness h;
  h.program.settings[Setting::FractionCreation] = "Off";
  std::string text = "about 1/2 an hour";
  CreateFractions(h.program, text, "1/2", half);
  EXPECT_EQ(text, "about 1/2 an hour") << "switched off";
}

// The order of the steps shows in the results: the last and first characters are judged before the
// outer blanks go, which is why "good work " gets no full stop and " good" stays small. Text that
// ends in ! or ] gets no full stop either.
TEST(TidyTextTest, FractionsFullStopAndOuterBlanks) {
  struct Case {
    const char* text;
    bool raise;
    const char* expected;
  };
  for (const Case c : {Case{"good work ", false, "good work"},  // the blank keeps the full stop off
                       Case{"good work", false, "good work."},
                       Case{"", false, ""},
                       Case{"   ", false, ""},
                       Case{"well done!", false, "well done!"},
                       Case{"[reads well]", false, "[reads well]"},
                       Case{"  reads 1/4 of it", false, "reads \xAC of it."},
                       Case{"3 1/2 years", false, "3\xAB years."},
                       Case{"good work", true, "Good work."},
                       Case{" good", true, "good."},  // a leading blank is raised, then removed
                       Case{"\x82t\x82", true, "\x82t\x82."}}) {  // only a-z are raised
    ProgramHarness h;
    h.program.settings[Setting::FractionCreation] = "On";
    std::string text = c.text;
    TidyText(h.program, text, c.raise);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

// The normal form writes a control byte as its number between slashes and a real slash as two, and
// begins with /27/ unless the text is empty. A single / thus becomes /27/ followed by //. Numbers
// wrap at 256: 300 leaves 44, and 99999999999 leaves 255, since 100000000000 is a multiple of 256.
TEST(NormalisePrinterCodesTest, RewritesTheSlashNotation) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The literal "\x1b" "E" is in two pieces because a hex escape takes in every hex digit that
  // follows, and E is one.
  for (const Case c : {Case{"/27/E", "/27/E"},
                       Case{"E", "/27/E"},
                       Case{"/300/", "/27//44/"},              // modulo 256
                       Case{"a/b", "/27/a//b"},                // a lone slash is doubled
                       Case{"/27//15/", "/27//15/"},
                       Case{"\x1b" "E", "/27/E"},               // control bytes are written as codes
                       Case{"\x0f", "/27//15/"},
                       Case{"/15", "/27//15/"},                // a number at the end is closed
                       Case{"/27x", "/27/x"},                  // and before another character
                       Case{"//", "/27///"},
                       Case{"/", "/27///"},
                       Case{"/99999999999/", "/27//255/"},     // any length of digits
                       Case{"/0/", "/27//0/"},
                       Case{"/27/\x01", "/27//1/"},
                       Case{"", ""}}) {
    std::string text = c.text;
    NormalisePrinterCodes(text);
    EXPECT_EQ(text, c.expected) << c.text;
    // The second run reads the first run's output, so /27/// has to be understood as code 27 and a
    // doubled slash, and must not gain another /27/ in front.
    std::string again = text;
    NormalisePrinterCodes(again);
    EXPECT_EQ(again, text) << "normalising twice changes nothing: " << c.text;
  }
}

// n is the longest run that may stay, so shorter runs are left alone and 0 removes every blank.
// Runs at the ends are cut like the others, not trimmed away: with 1, two leading blanks leave
// one.
TEST(SqueezeBlanksTest, CutsRunsOfBlanks) {
  struct Case {
    const char* text;
    int n;
    const char* expected;
  };
  for (const Case c : {Case{"a   b", 1, "a b"}, Case{"a   b", 3, "a   b"}, Case{"a    b", 3, "a   b"},
                       Case{"  a  b  ", 1, " a b "}, Case{" a b ", 0, "ab"}, Case{"", 2, ""},
                       Case{"a      b  c", 2, "a  b  c"}}) {
    std::string text = c.text;
    SqueezeBlanks(text, c.n);
    EXPECT_EQ(text, c.expected) << "\"" << c.text << "\" n=" << c.n;
  }
}

// Mode 1 keeps the characters of the set and mode 2 removes them, from position start, counted
// from 1. The low bytes in a set stand for classes that can be added: 1 for digits, 2 for small
// letters, 4 for capitals. So "\x03-" keeps digits, small letters and the hyphen and turns Ab1-c
// into b1-c.
TEST(FilterCharactersTest, KeepsOrRemovesTheSet) {
  struct Case {
    const char* text;
    int start;
    int mode;
    std::string set;
    const char* expected;
  };
  for (const Case& c : {Case{"Arial, 12pt!", 1, 1, std::string("\x07") + " -", "Arial 12pt"},
                        Case{"Ab1-c", 1, 1, "\x01", "1"},
                        Case{"Ab1-c", 1, 1, "\x02", "bc"},
                        Case{"Ab1-c", 1, 1, "\x04", "A"},
                        Case{"Ab1-c", 1, 1, "\x03-", "b1-c"},
                        Case{"Ab1-c", 1, 2, "\x01", "Ab-c"},
                        Case{"C:\\MY DOCS\\", 3, 2, " \\", "C:MYDOCS"},  // the first two stay as they are
                        Case{"a b", 5, 2, " ", "a b"},
                        Case{"", 1, 1, "abc", ""}}) {
    EXPECT_EQ(FilterCharacters(c.text, c.start, c.mode, c.set), c.expected) << c.text << " mode " << c.mode;
  }
}

// Many limits are tested from both sides, as 90 and 91 for kind 9, so that a bound moved by one
// fails. Empty text has no common rule: kinds 9 and 19 let it pass, 15 and 24 do not.
TEST(CheckFieldTextTest, RangesOfTheNumberKinds) {
  struct Case {
    int kind;
    const char* text;
    bool passes;
  };
  for (const Case c : {Case{9, "0", true},    Case{9, "90", true},   Case{9, "91", false},  Case{9, "", true},
                       Case{10, "45", true},  Case{10, "46", false}, Case{11, "5", true},   Case{11, "6", false},
                       Case{13, "-1", false}, Case{14, "15", true},  Case{14, "16", false}, Case{15, "5", false},
                       Case{15, "6", true},   Case{15, "72", true},  Case{15, "73", false}, Case{15, "", false},
                       Case{16, "99", true},  Case{17, "0", false},  Case{17, "9", true},   Case{17, "10", false},
                       Case{18, "999", true}, Case{18, "0", false},  Case{19, "", true},    Case{19, "99", false},
                       Case{19, "500", true}, Case{19, "501", false}, Case{20, "9", false}, Case{20, "60", true},
                       Case{23, "61", false}, Case{24, "40", true},  Case{24, "39", false}, Case{24, "320", true},
                       Case{24, "321", false}, Case{24, "", false}}) {
    ProgramHarness h;
    const auto failure = CheckFieldText(h.program, c.text, c.kind);
    EXPECT_EQ(!failure.has_value(), c.passes) << "kind " << c.kind << " \"" << c.text << "\"";
    if (failure) {
      // The cursor counts from 0, so 91 fails with cursor 1. Empty text gives -1, and the cast has
      // to come before the subtraction or the unsigned size would wrap round.
      EXPECT_EQ(failure->cursor, static_cast<int>(std::string_view(c.text).size()) - 1) << "on the last character";
      EXPECT_FALSE(failure->phraseMessage);
    }
  }
}

TEST(CheckFieldTextTest, SessionsAndAreaCountsAreTheComputedMaxima) {
  ProgramHarness h;
  // This year selects the entry of sessions that sets the limit for kind 7. A returned value is a
  // failure, so EXPECT_FALSE below means that the text was accepted.
  h.program.startup.schoolYear = 99;
  // No sessions count yet: up to 500.
  EXPECT_FALSE(CheckFieldText(h.program, "500", 7));
  EXPECT_TRUE(CheckFieldText(h.program, "501", 7));
  EXPECT_FALSE(CheckFieldText(h.program, "", 7));
  h.program.classList.sessions[99] = 380;
  EXPECT_FALSE(CheckFieldText(h.program, "380", 7));
  EXPECT_TRUE(CheckFieldText(h.program, "381", 7));
  h.program.classList.sessions[98] = 100;  // another year's count does not matter
  EXPECT_FALSE(CheckFieldText(h.program, "200", 7));

  // Kind 8 runs from 1 to areaCount, and empty text passes although 0 does not.
  h.program.settings.areaCount = 16;
  EXPECT_TRUE(CheckFieldText(h.program, "0", 8));
  EXPECT_FALSE(CheckFieldText(h.program, "16", 8));
  EXPECT_TRUE(CheckFieldText(h.program, "17", 8));
  EXPECT_FALSE(CheckFieldText(h.program, "", 8));
}

TEST(CheckFieldTextTest, TextKinds) {
  ProgramHarness h;
  EXPECT_FALSE(CheckFieldText(h.program, "anything at all", 0));
  // Kind 2: a lone minus sign.
  ASSERT_TRUE(CheckFieldText(h.program, "-", 2));
  EXPECT_EQ(CheckFieldText(h.program, "-", 2)->cursor, 0);
  EXPECT_FALSE(CheckFieldText(h.program, "-5", 2));
  // Kinds 3 and 4 re-open at the digit to correct, or the end.
  ASSERT_TRUE(CheckFieldText(h.program, "101399", 4));
  // CheckDate counts from 1 and the cursor from 0, so result 4 becomes 3. A text of the wrong
  // length, such as 1013, leaves the cursor below 0 instead, which stands for the end.
  EXPECT_EQ(CheckFieldText(h.program, "101399", 4)->cursor, 3);
  ASSERT_TRUE(CheckFieldText(h.program, "1013", 4));
  EXPECT_LT(CheckFieldText(h.program, "1013", 4)->cursor, 0);
  // 1 January 2027 is after this clock date. Kind 4 allows that; kind 3 refuses it at the year,
  // position 5, which is cursor 4.
  h.console.setDate({2026, 12, 22});
  EXPECT_FALSE(CheckFieldText(h.program, "010127", 4));
  ASSERT_TRUE(CheckFieldText(h.program, "010127", 3));
  EXPECT_EQ(CheckFieldText(h.program, "010127", 3)->cursor, 4);
  // Kind 5: the extension.
  ASSERT_TRUE(CheckFieldText(h.program, "A.C", 5));
  EXPECT_EQ(CheckFieldText(h.program, "A.C", 5)->cursor, 1);
  EXPECT_LT(CheckFieldText(h.program, "AB", 5)->cursor, 0);
  // Kind 6: something must be left of a name once the separators go.
  for (const char* text : {"", "*?/<>:+;|[( )],\\.\"", " . "}) {
    ASSERT_TRUE(CheckFieldText(h.program, text, 6)) << text;
    EXPECT_LT(CheckFieldText(h.program, text, 6)->cursor, 0);
  }
  EXPECT_FALSE(CheckFieldText(h.program, ".a.", 6));
}

// Kind 2 goes by the port digit, with or without LPT, and falls back to LPT1: for 9 or for
// nothing. Kinds 1 and 5 both add the full stop, but only 5 raises the first letter. Kind 7 lowers
// the case and drops the blank and the digits but keeps the hyphen.
TEST(FinishFieldTextTest, FinishKinds) {
  struct Case {
    int kind;
    const char* text;
    const char* expected;
  };
  for (const Case c : {Case{0, " as  typed ", " as  typed "},
                       Case{1, "good work", "good work."},
                       Case{2, "2", "LPT2:"},
                       Case{2, "lpt2", "LPT2:"},
                       Case{2, "Lpt3:", "LPT3:"},
                       Case{2, "3", "LPT3:"},
                       Case{2, "LPT9", "LPT1:"},
                       Case{2, "", "LPT1:"},
                       Case{3, "007", "7"},
                       Case{3, "", "0"},
                       Case{3, "-25", "-25"},
                       Case{4, "  Times New Roman, (12pt)! ", "Times New Roman (12pt)"},
                       Case{5, "reads well", "Reads well."},
                       Case{6, "E", "/27/E"},
                       Case{7, "Hello-World 12", "hello-world"}}) {
    ProgramHarness h;
    std::string text = c.text;
    FinishFieldText(h.program, text, c.kind);
    EXPECT_EQ(text, c.expected) << "kind " << c.kind << " \"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace pel
