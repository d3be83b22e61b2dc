#include "rendering/EntryRendering.h"

#include <algorithm>
#include <cstring>

#include "data/WordLists.h"
#include "program/Program.h"
#include "rendering/PhraseLetters.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"

namespace pel {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kCursorBlock = '\xDD';  // 221
constexpr char kParagraphMark = '\xEE';  // 238, first character of a paragraph item
constexpr int kDefaultNameFrequency = 3;

// The highlighted paragraph item as it stands in the display form.
const std::string kHighlightedParagraph = std::string(1, kCarriageReturn) + cp437::kHighlightStart +
                                          "{new paragraph}" + cp437::kHighlightEnd + kCarriageReturn;

void AppendHighlighted(std::string& out, std::string_view text) {
  out += cp437::kHighlightStart;
  out.append(text);
  out += cp437::kHighlightEnd;
}

// Value slot j (1-4) of an entry item.
std::string_view ValueSlot(std::string_view item, int j) { return item.substr(static_cast<size_t>(1 + 2 * (j - 1)), 2); }

bool EndsSentence(std::string_view d) {
  if (d.empty()) return false;
  const char last = d.back();
  return last == '.' || last == ':' || last == '?' || last == '!';
}


bool IsPronounCode(std::string_view text, size_t pos) {
  return pos + 2 < text.size() && (text[pos + 1] == '+' || text[pos + 1] == '-') && text[pos + 2] >= '0' &&
         text[pos + 2] <= '9';
}

// True when a paragraph break (two carriage returns, or the highlighted
// paragraph item) lies wholly inside `between`.
bool HoldsParagraphBreak(std::string_view between) {
  // Both begin with a carriage return, which most texts between two codes
  // do not hold.
  if (between.find(kCarriageReturn) == std::string_view::npos) return false;
  return between.find("\r\r") != std::string_view::npos ||
         between.find(kHighlightedParagraph) != std::string_view::npos;
}

}  // namespace

size_t RemoveCode(std::string& text, size_t offset, size_t length) {
  if (offset >= text.size()) return text.size();
  length = std::min(length, text.size() - offset);
  if (offset == 0) {
    size_t end = length;
    while (end < text.size() && text[end] == ' ') ++end;
    text.erase(0, end);
    return 0;
  }
  if (text[offset - 1] == ' ' && offset >= 2) {
    text.erase(offset - 1, length + 1);
    return offset - 1;
  }
  if (offset + length < text.size() && text[offset + length] == ' ') {
    text.erase(offset, length + 1);
    return offset;
  }
  text.erase(offset, length);
  return offset;
}

size_t FillNumberCode(std::string& text, size_t offset, std::string_view slot) {
  const std::string number = NumberSlotText(slot);
  if (number.empty()) return RemoveCode(text, offset, 1);
  text.replace(offset, 1, number);
  return offset;
}

void FillWordCode(Program& p, std::string& text, size_t& offset, std::string_view slot, bool display) {
  if (slot == "0 ") {
    offset = RemoveCode(text, offset, 3);
    return;
  }
  const bool adverb = !slot.empty() && (static_cast<unsigned char>(slot[0]) & 1) != 0;
  const WordList& list = p.reference.words[adverb ? 0 : 1];
  const auto found = FindWordByCode(list, slot.substr(0, 2));
  if (!found) {
    if (display) {
      text.replace(offset, 3, adverb ? "{invalid adverb}" : "{invalid adjective}");
    } else {
      offset = RemoveCode(text, offset, 3);
    }
    return;
  }
  const std::string_view word = *found;
  const bool vowel = !word.empty() && std::string_view("aeiou").find(word[0]) != std::string_view::npos;
  if (vowel) {
    if (offset > 2) {
      if (text[offset - 3] == ' ' && RaiseLetter(text[offset - 2]) == 'A' && text[offset - 1] == ' ') {
        text.insert(offset - 1, 1, 'n');
        ++offset;
      }
    } else if (text.size() >= 2 && RaiseLetter(text[0]) == 'A' && text[1] == ' ') {
      text.replace(0, 2, "An ");
      ++offset;
    }
  }
  text.replace(offset, 3, word);
}

std::string PossessiveOf(Program& p, std::string_view name) {
  std::string result(name);
  if (!name.empty() && LowerLetter(name.back()) == 's') {
    result += p.settings[Setting::SApostrophe];
  } else {
    result += "'s";
  }
  return result;
}

void ExpandPronounCodes(Program& p, std::string& text, std::string_view firstName, std::string_view sex) {
  const size_t firstDollar = text.find('$');
  if (firstDollar == std::string::npos) return;  // nothing to replace
  int frequency = p.settings.number(Setting::NameInsertionFrequency);
  if (frequency < 1) frequency = kDefaultNameFrequency;  // never divide by an unset value
  const bool resetEveryParagraph = p.settings.isOn(Setting::ResetCountEveryParagraph);
  const bool male = sex == "M";
  const std::string possessive = PossessiveOf(p, firstName);

  // One pass from left to right: the text before `from` is done and sits
  // in `out`, the rest is untouched. A replacement is never searched again,
  // so a name that itself holds "$" cannot be taken for a code. `out` is
  // made long enough for the most codes the text can hold (one in every
  // three characters), each of three characters replaced by the longest
  // replacement (never shorter than three), and written through a pointer.
  const size_t longest = std::max({possessive.size(), firstName.size(), std::string_view("herself").size()});
  std::string out(text.size() + text.size() / 3 * (longest - 3), '\0');
  char* const begin = out.data();
  char* to = begin;
  auto put = [&to](std::string_view bytes) {
    std::memcpy(to, bytes.data(), bytes.size());
    to += bytes.size();
  };
  const std::string_view in = text;
  int counter = 0;
  bool seenCode = false;
  size_t previousCodeEnd = 0;
  size_t from = 0;
  for (size_t pos = firstDollar; pos != std::string_view::npos; pos = in.find('$', from)) {
    if (!IsPronounCode(in, pos)) {  // a stray "$" is ordinary text
      put(in.substr(from, pos + 1 - from));
      from = pos + 1;
      continue;
    }
    put(in.substr(from, pos - from));
    if (seenCode && resetEveryParagraph && HoldsParagraphBreak(in.substr(previousCodeEnd, pos - previousCodeEnd))) {
      counter = 0;
    }
    seenCode = true;

    const bool nameDue = counter % frequency == 0;
    std::string_view replacement;
    switch (in[pos + 2]) {
      case '0': replacement = male ? "boy" : "girl"; break;
      case '1': replacement = male ? "he" : "she"; break;
      case '2': replacement = nameDue ? firstName : male ? "he" : "she"; break;
      case '3': replacement = firstName; break;
      case '4': replacement = male ? "his" : "her"; break;
      case '5': replacement = nameDue ? std::string_view(possessive) : male ? "his" : "her"; break;
      case '6': replacement = possessive; break;
      case '7': replacement = male ? "his" : "hers"; break;
      case '8': replacement = male ? "himself" : "herself"; break;
      default: replacement = male ? "him" : "her"; break;  // '9'
    }
    if (in[pos + 2] == '2' || in[pos + 2] == '5') ++counter;
    char* const start = to;
    put(replacement);
    if (in[pos + 1] == '+' && !replacement.empty()) *start = RaiseLetter(*start);
    from = pos + 3;
    previousCodeEnd = from;
  }
  put(in.substr(from));
  out.resize(static_cast<size_t>(to - begin));
  text = std::move(out);
}

namespace {
// The next "[" and the next "]" of a text, each found by a quick search
// for its character and looked for again only once the text before `from`
// has been used past it.
class Brackets {
 public:
  explicit Brackets(std::string_view text) : text_(text), open_(text.find('[')), close_(text.find(']')) {}
  // The offset of the next "[" or "]" at or after `from`, or npos.
  size_t next(size_t from) {
    if (open_ != std::string_view::npos && open_ < from) open_ = text_.find('[', from);
    if (close_ != std::string_view::npos && close_ < from) close_ = text_.find(']', from);
    return std::min(open_, close_);
  }

 private:
  std::string_view text_;
  size_t open_;
  size_t close_;
};
}  // namespace

void JoinBracketedPhrases(std::string& text) {
  const std::string_view in = text;
  Brackets brackets(in);
  if (brackets.next(0) == std::string_view::npos) return;
  std::string out;
  out.reserve(text.size() + 32);
  size_t from = 0;
  for (;;) {
    const size_t i = brackets.next(from);
    out.append(in.substr(from, i == std::string_view::npos ? std::string_view::npos : i - from));
    if (i == std::string_view::npos) break;
    from = i + 1;
    if (in[i] == '[') continue;  // opening brackets are dropped
    if (in.compare(i, 3, "] [") == 0) {
      // The last join of a list reads ", and ": no further join follows,
      // or the list closes before the next one.
      const size_t nextJoin = in.find("] [", i + 3);
      const size_t nextClose = in.find(']', i + 3);
      out += (nextJoin == std::string_view::npos || nextClose < nextJoin) ? ", and " : ", ";
      from = i + 3;
    } else {
      out += ". ";  // a list or a lone bracketed phrase ends
    }
  }
  text = std::move(out);
}

std::string ComposeEntry(Program& p, std::string_view firstName, std::string_view sex, int count,
                         std::string_view items, int highlight) {
  return ComposeEntry(p, p.phraseList, firstName, sex, count, items, highlight);
}

std::string ComposeEntry(Program& p, const PhraseList& phrases, std::string_view firstName, std::string_view sex,
                         int count, std::string_view items, int highlight) {
  // Only whole items are read, whatever the count claims.
  count = std::clamp(count, 0, static_cast<int>(items.size() / kEntryItemLength));
  std::string text;
  if (count == 0) {
    AppendHighlighted(text, "{no entry}");
    return text;
  }
  const bool display = highlight != 0;
  const bool wordsAvailable = !p.reference.wordListsMissing;
  text.reserve(static_cast<size_t>(count) * 128);
  std::string d;

  for (int i = 1; i <= count; ++i) {
    const std::string_view item = items.substr(static_cast<size_t>((i - 1) * kEntryItemLength), kEntryItemLength);
    if (item[0] == kParagraphMark) {
      if (i == highlight) {
        text += kHighlightedParagraph;
      } else if (!(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\r") == 0)) {
        text += "\r\r";
      }
      continue;
    }

    const int slot = PhraseSlotOfKey(static_cast<unsigned char>(item[0]));
    if (slot == 0 || phrases.phrase(slot).empty()) {
      if (i == highlight) {
        AppendHighlighted(text, "{empty phrase}");
        text += ' ';
      } else if (display) {
        text += "{empty phrase} ";
      }
      continue;
    }

    d = phrases.phrase(slot);
    // Number codes take value slots 4, 3, 2, 1 from the left.
    size_t search = 0;
    for (int k = 1; k <= 4; ++k) {
      const size_t pos = d.find('#', search);
      if (pos == std::string::npos) break;
      search = FillNumberCode(d, pos, ValueSlot(item, 5 - k));
    }
    // Word codes take value slots 1, 2, 3, 4; without word lists they
    // stay as typed.
    if (wordsAvailable) {
      search = 0;
      for (int k = 1; k <= 4; ++k) {
        size_t pos = d.find('^', search);
        if (pos == std::string::npos) break;
        FillWordCode(p, d, pos, ValueSlot(item, k), display);
        search = pos;
      }
    }

    if (i == highlight) {
      // The brackets stay outside the markers, so that the joining of
      // bracketed phrases still sees them side by side.
      const size_t lead = !d.empty() && d.front() == '[' ? 1 : 0;
      const size_t trail = d.size() > lead && d.back() == ']' ? 1 : 0;
      if (lead) text += '[';
      AppendHighlighted(text, std::string_view(d).substr(lead, d.size() - lead - trail));
      if (trail) text += ']';
    } else {
      text += d;
    }
    text += EndsSentence(d) ? "  " : " ";
  }

  ExpandPronounCodes(p, text, firstName, sex);
  JoinBracketedPhrases(text);

  if (highlight > count) {
    text += cp437::kHighlightStart;
    text += kCursorBlock;
    text += cp437::kHighlightEnd;
  } else if (!display && text.size() > 1 && text.compare(text.size() - 2, 2, "\r\r") == 0) {
    text.erase(text.size() - 2);
  }
  return text;
}

std::string ComposeEntry(Program& p, const Pupil& pupil, const RecordEntry& entry, int highlight) {
  return ComposeEntry(p, p.phraseList, pupil.firstName, pupil.sex, entry.count, entry.items, highlight);
}

}  // namespace pel
