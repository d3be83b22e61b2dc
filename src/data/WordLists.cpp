/*
 * Looks up, numbers and inserts words in a text of "cc*word*" entries that has a table of
 * positions beside it. WordAt and WordCodeAt go through EntryStart, which checks a table entry
 * before the text is read. AddWord uses WordSearchIndex both to spot a word already present and to
 * choose the place for a new one, then takes its code from WordCodeForNumber. Searching gives the
 * right place only while the entries are sorted, and each insertion must shift the later positions
 * with the text.
 */
#include "data/WordLists.h"

#include <algorithm>

namespace pel {

namespace {

constexpr int kCodesPerBlock = 208;  // second characters 35-242
constexpr int kFirstSecondChar = 35;

// Bounds the stored count by the table size before it serves as a loop limit or an index.
int ListCount(const WordList& list) { return std::clamp(list.count, 0, kMaxWords); }

// The 0-based start of word i's entry, or npos when the table entry does
// not point at a complete "cc*" inside the text.
size_t EntryStart(const WordList& list, int i) {
  if (i < 1 || i > ListCount(list)) return std::string::npos;
  const int position = list.positions[static_cast<size_t>(i - 1)];
  if (position < 1) return std::string::npos;
  const size_t start = static_cast<size_t>(position - 1);
  // The three characters "cc*" have to fit: in a text of 10 characters the last start accepted is
  // 7, which is position 8.
  if (start + 3 > list.text.size() || list.text[start + 2] != '*') return std::string::npos;
  return start;
}

}  // namespace

// The view returned points into list.text, so it must not be kept across a change to the list. For
// "1#*badly*" at position 1, start is 0, the closing star is at index 8 and the word is the 5
// characters from index 3.
std::string_view WordAt(const WordList& list, int i) {
  const size_t start = EntryStart(list, i);
  if (start == std::string::npos) return {};
  const size_t end = list.text.find('*', start + 3);
  if (end == std::string::npos) return {};
  return std::string_view(list.text).substr(start + 3, end - start - 3);
}

std::string_view WordCodeAt(const WordList& list, int i) {
  const size_t start = EntryStart(list, i);
  if (start == std::string::npos) return {};
  return std::string_view(list.text).substr(start, 2);
}

std::optional<std::string_view> FindWordByCode(const WordList& list, std::string_view code) {
  if (code.size() != 2) return std::nullopt;
  const int n = ListCount(list);
  const std::string& t = list.text;
  for (int i = 1; i <= n; ++i) {
    // Looked up on every composition: the cheap test of the code first.
    const int position = list.positions[static_cast<size_t>(i - 1)];
    // The code's characters are at indexes position - 1 and position, so both must lie inside the
    // text before they are compared.
    if (position < 1 || static_cast<size_t>(position) + 1 > t.size()) continue;
    if (t[static_cast<size_t>(position - 1)] != code[0] || t[static_cast<size_t>(position)] != code[1]) continue;
    const size_t start = EntryStart(list, i);
    if (start == std::string::npos) continue;
    const size_t end = list.text.find('*', start + 3);
    if (end == std::string::npos) return std::nullopt;
    return std::string_view(list.text).substr(start + 3, end - start - 3);
  }
  return std::nullopt;
}

int WordSearchIndex(const WordList& list, std::string_view text) {
  // Binary search over the ordered words, comparing each word's first
  // text.size() characters by their unsigned character codes.
  auto before = [&](int i) {
    // Cutting the word to the length of the text makes a matching prefix count as equal: a search
    // for "ba" can stop at "badly". A damaged entry reads as an empty word, which sorts before any
    // text that isn't empty.
    const std::string_view w = WordAt(list, i).substr(0, text.size());
    return std::lexicographical_compare(w.begin(), w.end(), text.begin(), text.end(), [](char a, char b) {
      return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
    });
  };
  // Words up to lo sort before the text and words from hi on do not; the outer values 0 and count
  // + 1 are never looked up. With 3 words, 2 of them before the text, the bounds go 0-4, 2-4, 2-3
  // and the result is 3.
  int lo = 0;
  int hi = ListCount(list) + 1;
  while (hi != lo + 1) {
    const int mid = (lo + hi) / 2;
    if (before(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return hi;
}

std::string WordCodeForNumber(int list, int n) {
  std::string code(2, ' ');
  // The step of 2 keeps the lists apart: list 1 gets odd first characters and list 2 even ones.
  // Word 209 of list 2 is the first of its second block, so its characters are 52 and 35, "4#".
  code[0] = static_cast<char>(48 + list + 2 * ((n - 1) / kCodesPerBlock));
  code[1] = static_cast<char>(kFirstSecondChar + (n - 1) % kCodesPerBlock);
  return code;
}

int WordNumberOfCode(int list, std::string_view code) {
  if (code.size() != 2) return 0;
  const int c1 = static_cast<unsigned char>(code[0]);
  const int c2 = static_cast<unsigned char>(code[1]);
  const int block2 = c1 - 48 - list;  // twice the block number
  // An odd difference means the code belongs to the other list. For "4#" in list 2 the difference
  // is 2, so the number is 1 * 208 + 0 + 1 = 209.
  if (block2 < 0 || block2 % 2 != 0) return 0;
  if (c2 < kFirstSecondChar || c2 >= kFirstSecondChar + kCodesPerBlock) return 0;
  return block2 / 2 * kCodesPerBlock + (c2 - kFirstSecondChar) + 1;
}

void RebuildWordPositions(WordList& list) {
  const std::string& t = list.text;
  int count = 0;
  size_t start = 0;
  // Stops at the first incomplete entry, leaving it and whatever follows out of the count. For
  // "1#*badly*1$*well*" the positions are 1 and 10, followed by the end mark 18.
  while (count < kMaxWords && start + 3 <= t.size() && t[start + 2] == '*') {
    const size_t end = t.find('*', start + 3);
    if (end == std::string::npos) break;
    list.positions[static_cast<size_t>(count)] = static_cast<int>(start) + 1;
    ++count;
    start = end + 1;
  }
  list.count = count;
  // The end mark needs a place of its own after the last word, even when the list is full.
  list.positions[static_cast<size_t>(count)] = static_cast<int>(start) + 1;
}

AddWordResult AddWord(WordList& list, int listNumber, std::string_view word) {
  AddWordResult result;
  if (word.empty() || word.find('*') != std::string_view::npos) return result;
  if (listNumber != kAdverbList && listNumber != kAdjectiveList) return result;

  const int index = WordSearchIndex(list, word);
  // One comparison is enough: among sorted words that begin with this text, the text itself is the
  // shortest and comes first.
  if (WordAt(list, index) == word) {
    result.outcome = AddWordOutcome::AlreadyPresent;
    result.code = std::string(WordCodeAt(list, index));
    result.index = index;
    return result;
  }
  const int count = ListCount(list);
  // The 4 covers two code characters and two stars, so "badly" takes 9.
  const size_t entryLength = word.size() + 4;
  if (count >= kMaxWords || list.text.size() + entryLength > static_cast<size_t>(kWordTextCapacity)) {
    result.outcome = AddWordOutcome::ListFull;
    return result;
  }

  // The next code after every code in use. Should that run past the last
  // possible first character, the lowest code not in use is taken instead.
  int highest = count;
  for (int i = 1; i <= count; ++i) highest = std::max(highest, WordNumberOfCode(listNumber, WordCodeAt(list, i)));
  int n = highest + 1;
  // In list 1, number 21633 would need the first character 257, which doesn't fit in a byte. The
  // search for a free code ends because the list holds far fewer words than there are codes.
  if (48 + listNumber + 2 * ((n - 1) / kCodesPerBlock) > 255) {
    for (n = 1;; ++n) {
      if (!FindWordByCode(list, WordCodeForNumber(listNumber, n))) break;
    }
  }
  const std::string code = WordCodeForNumber(listNumber, n);

  size_t at = list.text.size();
  if (index <= count) {
    const int position = list.positions[static_cast<size_t>(index - 1)];
    // Keeps a damaged position within the text, since insert throws when its place lies beyond the
    // end.
    at = std::min(static_cast<size_t>(std::max(position, 1) - 1), list.text.size());
  }
  std::string entry;
  entry.reserve(entryLength);
  entry.append(code).append("*").append(word).append("*");
  list.text.insert(at, entry);

  // Entries up to the insertion place keep their positions; the new entry
  // takes the place, and every later entry moves on by its length.
  for (int i = count; i >= index; --i) {
    list.positions[static_cast<size_t>(i)] =
        list.positions[static_cast<size_t>(i - 1)] + static_cast<int>(entryLength);
  }
  list.positions[static_cast<size_t>(index - 1)] = static_cast<int>(at) + 1;
  list.count = count + 1;
  list.positions[static_cast<size_t>(list.count)] = static_cast<int>(list.text.size()) + 1;

  result.outcome = AddWordOutcome::Added;
  result.code = code;
  result.index = index;
  return result;
}

AddWordResult AddWord(ReferenceData& data, int listNumber, std::string_view word) {
  // Checked here as well, because the number picks the array element before the other AddWord can
  // refuse it.
  if (listNumber != kAdverbList && listNumber != kAdjectiveList) return {};
  AddWordResult result = AddWord(data.words[static_cast<size_t>(listNumber - 1)], listNumber, word);
  if (result.outcome == AddWordOutcome::Added) data.changed = true;
  return result;
}

}  // namespace pel
