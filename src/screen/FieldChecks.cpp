/*
 * Decides whether a typed field is acceptable and, as a separate step, rewrites accepted text into
 * its final shape. CheckFieldText picks a check by number and turns the 1-based positions of the
 * single checks into a 0-based cursor; the number kinds go through RangeOfCheckKind and
 * NumberValue. FinishFieldText picks a rewrite by number and changes the text in place, mostly
 * with the helpers further down. No state is kept here: the clock, the session and area counts and
 * the fraction switch come from the ScreenContext.
 */
#include "screen/FieldChecks.h"

#include <array>
#include <climits>

#include "screen/FormField.h"
#include "screen/PhraseCodes.h"
#include "screen/ScreenContext.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// The decimal value of a text as a number field holds it: leading blanks,
// an optional sign and the digits up to the first other character. Values
// beyond the integer range are held at its ends.
int NumberValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping inside the loop keeps the next step near ten times INT_MAX, which long long holds,
    // so any number of digits can be read without overflow.
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

// Characters that a name made only of them would leave nothing of (check::kFileName).
constexpr std::string_view kNameSeparators = "*?/<>:+;|[( )],\\.\"";

// Minima and maxima of the number checks in order; the maxima of the
// sessions attended and the record area come from the class list and the
// record areas.
constexpr int kRangeCount = check::kLast - check::kFirstRange + 1;
// Both tables are indexed by check kind minus check::kFirstRange, so a new kind needs its entry at
// the same place in each: kFontSize is 15, 15 - 7 = 8, which gives 6 and 72. The zeros that open
// the maxima are replaced in RangeOfCheckKind.
constexpr std::array<int, kRangeCount> kRangeMinima = {0, 1, 0, 0, 0, 0, 0, 0, 6, 0, 1, 1, 100, 10, 10, 10, 10, 40};
constexpr std::array<int, kRangeCount> kRangeMaxima = {0, 0, 90, 45, 5, 5, 5, 15, 72, 99, 9, 999, 500, 60, 60, 60, 60, 320};
// Sessions attended when the school year has no sessions count.
constexpr int kMostSessions = 500;

}  // namespace

CheckRange RangeOfCheckKind(ScreenContext& p, int checkKind) {
  CheckRange range;
  if (checkKind < check::kFirstRange || checkKind > check::kLast) return range;
  const auto column = static_cast<size_t>(checkKind - check::kFirstRange);
  range.minimum = kRangeMinima[column];
  range.maximum = kRangeMaxima[column];
  // Without this flag an empty text would be read as 0, which is below the minimum of 1 for the
  // record area and 100 for the sessions in the year.
  range.emptyPasses =
      checkKind == check::kSessionsAttended || checkKind == check::kRecordArea || checkKind == check::kSessionsInYear;
  if (checkKind == check::kSessionsAttended) {
    const int sessions = p.sessionsInSchoolYear();
    range.maximum = sessions == 0 ? kMostSessions : sessions;
  } else if (checkKind == check::kRecordArea) {
    range.maximum = p.recordAreaCount();
  }
  return range;
}

std::optional<CheckFailure> CheckFieldText(ScreenContext& p, std::string_view text, int checkKind) {
  const int length = static_cast<int>(text.size());
  switch (checkKind) {
    case check::kPhrase: {
      const int at = CheckPhrase(text);
      if (at == 0) return std::nullopt;
      ShowIllegalPhrase(p);
      return CheckFailure{at - 1, true};
    }
    case check::kNotADash:
      if (text == "-") return CheckFailure{0, false};
      return std::nullopt;
    case check::kDateNotAhead:
    case check::kDate: {
      const int at = CheckDate(p, text, checkKind == check::kDateNotAhead);
      if (at == 0) return std::nullopt;
      // For a wrong length CheckDate gives minus the length, so four characters become -5, and
      // EditField takes any negative cursor as the end of the text.
      return CheckFailure{at - 1, false};
    }
    case check::kExtension: {
      const int at = CheckExtension(text);
      if (at == 0) return std::nullopt;
      return CheckFailure{at - 1, false};
    }
    case check::kFileName:
      // Mode 2 drops the separators, so "*.*" leaves nothing and fails, while "a.b" leaves "ab"
      // and passes.
      if (FilterCharacters(text, 1, 2, kNameSeparators).empty()) return CheckFailure{-1, false};
      return std::nullopt;
    default:
      break;
  }
  if (checkKind < check::kFirstRange || checkKind > check::kLast) return std::nullopt;
  const CheckRange range = RangeOfCheckKind(p, checkKind);
  if (text.empty() && range.emptyPasses) return std::nullopt;
  const int value = NumberValue(text);
  if (value >= range.minimum && value <= range.maximum) return std::nullopt;
  // Points at the last character: "80" against 6 to 72 fails with cursor 1. An empty text that is
  // read as 0 and refused gives -1, the end.
  return CheckFailure{length - 1, false};
}

void FinishFieldText(ScreenContext& p, std::string& text, int finishKind) {
  switch (finishKind) {
    case finish::kTidy:
      TidyText(p, text, false);
      break;
    case finish::kPrinterPort:
      text = p.printerPortWord(text);
      break;
    case finish::kNumber:
      text = NumberText(NumberValue(text));
      break;
    case finish::kFontName:
      // The leading byte 7 sets all three flag bits of FilterCharacters, adding digits, small
      // letters and capitals to the listed signs.
      text = TrimBlanks(FilterCharacters(text, 1, 1, std::string("\x07") + " -()*+"));
      break;
    case finish::kTidyCapital:
      TidyText(p, text, true);
      break;
    case finish::kPrinterCodes:
      NormalisePrinterCodes(text);
      break;
    case finish::kLowerLetters: {
      std::string kept;
      for (char c : text) {
        // Lowering comes before the test, so capitals are kept as small letters: "Ab-C 2" becomes
        // "ab-c".
        const char lowered = LowerLetter(c);
        if (IsLower(lowered) || lowered == '-') kept += lowered;
      }
      text = kept;
      break;
    }
    default:
      break;
  }
}

int CheckDate(ScreenContext& p, std::string_view text, bool refuseFuture) {
  const int length = static_cast<int>(text.size());
  if (length != 6) return -length;
  const int day = NumberValue(text.substr(0, 2));
  const int month = NumberValue(text.substr(2, 2));
  const int year = NumberValue(text.substr(4, 2));
  int result = 0;
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      if (day > 31) result = 2;
      break;
    case 4: case 6: case 9: case 11:
      if (day > 30) result = 2;
      break;
    case 2:
      // Testing year % 4 alone is enough, since two-digit years stand for 1980 to 2079 below and
      // 2000 was a leap year.
      if (day > (year % 4 == 0 ? 29 : 28)) result = 2;
      break;
    default:
      // A month of 20 or more has a wrong first digit (position 3); 00 and 13 to 19 are blamed on
      // the second (position 4).
      result = month >= 20 ? 3 : 4;
      break;
  }
  // Overrides the month switch, so an impossible day is reported before a bad month: "451300"
  // gives 1, not 4.
  if (day >= 40 || (day >= 30 && month == 2)) {
    result = 1;
  } else if (day == 0) {
    result = 2;
  }
  if (result == 0 && refuseFuture) {
    const CivilDate today = p.machine.today();
    // Today's year passes through the same window as the typed one, so both sides compare alike.
    // The result is the first digit of the group that is too late: 5 for the year, 3 for the
    // month, 1 for the day.
    const int fullYear = year < 80 ? 2000 + year : 1900 + year;
    const int todayYear = today.year % 100 < 80 ? 2000 + today.year % 100 : 1900 + today.year % 100;
    if (fullYear > todayYear) {
      result = 5;
    } else if (fullYear == todayYear && month > today.month) {
      result = 3;
    } else if (fullYear == todayYear && month == today.month && day > today.day) {
      result = 1;
    }
  }
  return result;
}

int CheckExtension(std::string_view text) {
  if (text.size() != 3) return -1;
  int result = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!IsDigit(c) && !IsUpper(c) && !IsLower(c)) result = static_cast<int>(i) + 1;
  }
  return result;
}

void SqueezeBlanks(std::string& text, int n) {
  if (n < 0) n = 0;
  std::string out;
  out.reserve(text.size());
  int run = 0;
  for (char c : text) {
    if (c == ' ') {
      if (run < n) out += c;
      ++run;
    } else {
      run = 0;
      out += c;
    }
  }
  text = out;
}

void CreateFractions(ScreenContext& p, std::string& text, std::string_view fraction, std::string_view replacement) {
  if (!p.fractionCreationOn() || fraction.size() != 3) return;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(fraction, from);
    if (at == std::string::npos) return;
    from = at + 1;
    if (at + 3 < text.size()) {
      // Raising the letter lets IsUpper catch both cases. "1/2/", "1/25" and "1/2a" are left
      // alone, as is "11/2" by the test in front.
      const char after = RaiseLetter(text[at + 3]);
      if (after == '/' || IsDigit(after) || IsUpper(after)) continue;
    }
    if (at >= 1 && (text[at - 1] == '/' || IsDigit(text[at - 1]))) continue;
    // "3 1/2": the blank between the whole number and the fraction goes too.
    const size_t start = at >= 2 && IsDigit(text[at - 2]) ? at - 1 : at;
    text.replace(start, at + 3 - start, replacement);
  }
}

std::string FilterCharacters(std::string_view text, int start, int mode, std::string_view set) {
  bool digits = false;
  bool lowers = false;
  bool uppers = false;
  if (!set.empty() && static_cast<unsigned char>(set.front()) < 32) {
    const int flags = static_cast<unsigned char>(set.front());
    digits = (flags & 1) != 0;
    lowers = (flags & 2) != 0;
    uppers = (flags & 4) != 0;
    set.remove_prefix(1);
  }
  auto inSet = [&](char c) {
    return (digits && IsDigit(c)) || (lowers && IsLower(c)) || (uppers && IsUpper(c)) ||
           set.find(c) != std::string_view::npos;
  };
  const size_t untouched = start > 1 ? static_cast<size_t>(start - 1) : 0;
  std::string out(text.substr(0, std::min(untouched, text.size())));
  for (size_t i = untouched; i < text.size(); ++i) {
    const bool member = inSet(text[i]);
    if ((mode == 1 && member) || (mode == 2 && !member) || (mode != 1 && mode != 2)) out += text[i];
  }
  return out;
}

void NormalisePrinterCodes(std::string& text) {
  std::string out;
  const size_t length = text.size();
  size_t i = 0;
  while (i < length) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 32) {
      out += "/" + std::to_string(c) + "/";
      ++i;
    } else if (c != '/') {
      out += text[i];
      ++i;
    } else if (i + 1 < length && text[i + 1] == '/') {
      out += "//";
      i += 2;
    } else if (i + 1 < length && IsDigit(text[i + 1])) {
      // The number is reduced as it is read, so any length of digits works.
      int byte = 0;
      size_t j = i + 1;
      // For "/300/" the value runs 3, 30, 300 % 256 = 44, and "/44/" is written.
      for (; j < length && IsDigit(text[j]); ++j) byte = (byte * 10 + (text[j] - '0')) % 256;
      out += "/" + std::to_string(byte) + "/";
      // A closing slash belongs to the code; any other character is left
      // for the next step, which copies it (or writes it as a code).
      i = j < length && text[j] == '/' ? j + 1 : j;
    } else {
      // A lone slash stands for itself.
      out += "//";
      ++i;
    }
  }
  // Tested on the finished output, so a raw escape byte and a typed "/27" both count as already
  // there. An empty text stays empty instead of becoming a lone escape.
  if (!out.empty() && out.rfind("/27/", 0) != 0) out.insert(0, "/27/");
  text = out;
}

void TidyText(ScreenContext& p, std::string& text, bool raiseFirst) {
  CreateFractions(p, text, "1/2", std::string(1, '\xAB'));
  CreateFractions(p, text, "1/4", std::string(1, '\xAC'));
  // Runs after the fractions, so a text ending in one also gets its full stop, and before the
  // trim, so a blank at the end suppresses it: "Good" becomes "Good." but "Good " becomes "Good".
  if (!text.empty() && std::string_view(" .,;:!?()[]").find(text.back()) == std::string_view::npos) text += '.';
  if (raiseFirst && !text.empty()) text[0] = RaiseLetter(text[0]);
  text = TrimBlanks(text);
}

}  // namespace pel
