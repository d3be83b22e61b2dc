#include "output/RichTextEncoding.h"

#include <iconv.h>

#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cmath>

#include "model/Settings.h"
#include "program/Program.h"
#include "rendering/EntryRendering.h"
#include "screen/ErrorHandling.h"
#include "screen/FieldChecks.h"
#include "screen/ScreenKit.h"
#include "screen/Text.h"
#include "settings/RichTextStyles.h"

namespace pel {

namespace {

constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kLineDash = 196;
constexpr unsigned char kEllipsis = 133;
constexpr unsigned char kOpenQuote = 147;
constexpr unsigned char kCloseQuote = 148;
constexpr unsigned char kApostrophe = 146;
constexpr unsigned char kOpenSingleQuote = 145;
constexpr unsigned char kEmDash = 151;
constexpr char kThreeQuarters[] = "\xBE";

bool IsDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }

// The code page 437 characters that have a Windows-1252 counterpart and
// are converted: 128-173 but the peseta sign (158) and the reversed not
// sign (169), and the sharp s, plus-minus, division, degree and superscript
// two signs further up.
bool Converted(int c) {
  return (c >= 128 && c <= 173 && c != 158 && c != 169) || c == 225 || c == 241 || c == 246 || c == 248 ||
         c == 253;
}

const std::array<unsigned char, 256>& Table() {
  static const std::array<unsigned char, 256> table = [] {
    bool available = false;
    std::array<unsigned char, 256> fromIconv = WindowsCharacterTableFromIconv(available);
    return available ? fromIconv : BuiltInWindowsCharacterTable();
  }();
  return table;
}

// The o-th family name of the font table, in lower case.
std::string_view FontFamily(int o) {
  static constexpr std::string_view kFamilies[] = {"roman", "swiss", "decor", "modern", "script", "nil"};
  return o >= 1 && o <= 6 ? kFamilies[o - 1] : kFamilies[5];
}

// Inserts `what` after the first `count` colons of `line`.
void InsertAfterColons(std::string& line, int count, const std::string& what) {
  size_t from = 0;
  for (int i = 0; i < count; ++i) {
    const size_t at = line.find(':', from);
    if (at == std::string::npos) return;
    line.insert(at + 1, what);
    from = at + 1 + what.size();
  }
}

// The paragraph of a Rich Text line: "\pard" + the kind's formatting +
// the escaped text + "\par }".
std::string RtfParagraph(const RichTextStyle& style, std::string e, ItemKind kind) {
  using enum StyleOption;
  auto o = [&](StyleOption option) { return style.option(option); };
  // The text goes in after the formatting, appended rather than joined to
  // it, so that it is copied once into a line with room for both.
  constexpr size_t kFormattingRoom = 160;
  std::string line;
  line.reserve(e.size() + kFormattingRoom);
  line = "\\pard";
  // Area and section titles may start with the form feed of a page break.
  auto pagePrefix = [&] {
    if (!e.empty() && static_cast<unsigned char>(e.front()) == kFormFeed) {
      e.erase(0, 1);
      return std::string(" \\page");
    }
    return std::string(" ");
  };
  switch (kind) {
    case ItemKind::SchoolAndYear:
      line += "\\plain \\keep\\keepn" + RtfAlignment(o(SchoolAlignment)) + " " + RtfCharFormat(o(SchoolUnderlining), o(SchoolSize), o(SchoolFormatting));
      line += e;
      break;
    case ItemKind::AttendanceHeading:
      line += " \\keep\\keepn " + RtfCharFormat(1, o(HeadingsSize), o(HeadingsFormatting));
      line += e;
      break;
    case ItemKind::AttendanceText:
      line += " \\keep\\keepn " + RtfCharFormat(1, o(DetailsSize), o(DetailsFormatting));
      line += e;
      break;
    case ItemKind::AreaTitle: {
      line += pagePrefix() + "\\keep\\keepn";
      if (o(AreaTitleIndent) != 0) line += "\\li" + NumberText(Twips(o(AreaTitleIndent)));
      line += " " + RtfCharFormat(o(AreaTitleUnderlining), o(AreaTitleSize), o(AreaTitleFormatting));
      line += e;
      break;
    }
    case ItemKind::SubjectDescription:
      line += TrimTrailingBlanks(" " + std::string(o(DescriptionTextFlow) == 1 ? "\\keep\\keepn" : "") + RtfAlignment(o(DescriptionAlignment)));
      line += " " + RtfCharFormat(1, o(DescriptionSize), o(DescriptionFormatting));
      line += e;
      break;
    case ItemKind::EntryParagraph:
    case ItemKind::LastAreaParagraph: {
      const std::string k = o(EntryTextFlow) == 1                         ? "\\keep\\keepn"
                            : kind == ItemKind::LastAreaParagraph ? "\\keepn"
                                                                  : "";
      line += TrimTrailingBlanks(" " + k + RtfAlignment(o(EntryAlignment)));
      line += " " + RtfCharFormat(1, o(EntrySize), o(EntryFormatting));
      line += e;
      break;
    }
    case ItemKind::StaffSignature:
    case ItemKind::ParentSignature:
      line += std::string(" \\keep") + (kind == ItemKind::StaffSignature ? "\\keepn" : "") + " " +
              RtfCharFormat(1, o(SignatureSize), o(SignatureFormatting));
      line += e;
      break;
    case ItemKind::PersonalDetails:
    case ItemKind::AttendanceLine: {
      // The heading in the headings' format, the value after its colon in
      // the details' format; the attendance line holds two of each.
      InsertAfterColons(e, kind == ItemKind::AttendanceLine ? 2 : 1, "}" + RtfCharFormat(1, o(DetailsSize), o(DetailsFormatting)));
      line += " \\keep\\keepn " + RtfCharFormat(1, o(HeadingsSize), o(HeadingsFormatting));
      line += e;
      if (kind == ItemKind::AttendanceLine) {
        const size_t run = line.find("       ");
        if (run != std::string::npos) line.insert(run + 7, "}" + RtfCharFormat(1, o(HeadingsSize), o(HeadingsFormatting)));
      }
      break;
    }
    case ItemKind::BlankBetweenAreas:
    case ItemKind::BlankKeptWithNext:
      line += std::string(kind == ItemKind::BlankKeptWithNext ? " \\keepn " : " ") + RtfCharFormat(1, o(EntrySize), 1);
      break;
    case ItemKind::SectionTitle:
      line += pagePrefix() + "\\keep\\keepn" + RtfAlignment(o(SectionAlignment)) + " " + RtfCharFormat(o(SectionUnderlining), o(SectionSize), o(SectionFormatting));
      line += e;
      break;
  }
  line += "\\par }";
  if (kind == ItemKind::ParentSignature) line += "}";  // the end of the document
  return line;
}

}  // namespace

OutputFormat OutputFormatOf(const Settings& settings) {
  const std::string& format = settings[Setting::RecordOutputFormat];
  if (format == "ANSI Text") return OutputFormat::Ansi;
  if (format == "Rich Text") return OutputFormat::RichText;
  return OutputFormat::Ascii;
}

int ActiveStyleNumber(const Settings& settings) {
  const std::string& name = settings[Setting::ActiveRichTextStyle];
  if (name.empty()) return 0;
  const char last = name.back();
  return last >= '1' && last <= '4' ? last - '0' : 0;
}

RichTextStyle ActiveRichTextStyle(const Settings& settings) {
  static constexpr Setting kFonts[] = {Setting::CustomStyle1Font, Setting::CustomStyle2Font,
                                       Setting::CustomStyle3Font, Setting::CustomStyle4Font};
  static constexpr Setting kOptions[] = {Setting::CustomStyle1Options, Setting::CustomStyle2Options,
                                         Setting::CustomStyle3Options, Setting::CustomStyle4Options};
  const int n = ActiveStyleNumber(settings);
  RichTextStyle style;
  std::string_view options = kDefaultStyleOptions;
  style.fontName = kDefaultFontName;
  if (n >= 1) {
    style.fontName = settings[kFonts[n - 1]];
    options = settings[kOptions[n - 1]];
  }
  for (int i = 1; i <= kStyleFields; ++i) style.options[static_cast<size_t>(i)] = StyleField(options, i);
  return style;
}

int Twips(int millimetres) { return static_cast<int>(std::lround(millimetres * 56.7)); }

std::string RtfCharFormat(int underlining, int size, int formatting) {
  std::string format = "{";
  switch (formatting) {
    case 2: format += "\\b"; break;
    case 3: format += "\\i"; break;
    case 4: format += "\\b\\i"; break;
    default: break;
  }
  format += "\\fs" + NumberText(size * 2);
  switch (underlining) {
    case 2: format += "\\ul"; break;
    case 3: format += "\\uldb"; break;
    case 4: format += "\\uld"; break;
    default: break;
  }
  return format + " ";
}

std::string RtfAlignment(int alignment) {
  static constexpr char kLetters[] = "lcjr";
  if (alignment < 2 || alignment > 4) return {};
  return std::string("\\q") + kLetters[alignment - 1];
}

const std::array<unsigned char, 256>& BuiltInWindowsCharacterTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    // Code page 437 characters 128-173 as Windows-1252; 0: unchanged.
    static constexpr unsigned char k128[] = {
        199, 252, 233, 226, 228, 224, 229, 231, 234, 235, 232, 239, 238, 236, 196, 197,  // 128-143
        201, 230, 198, 244, 246, 242, 251, 249, 255, 214, 220, 162, 163, 165, 0,   131,  // 144-159
        225, 237, 243, 250, 241, 209, 170, 186, 191, 0,   172, 189, 188, 161,            // 160-173
    };
    for (size_t i = 0; i < std::size(k128); ++i) t[128 + i] = k128[i];
    t[225] = 223;  // sharp s
    t[241] = 177;  // plus-minus
    t[246] = 247;  // division
    t[248] = 176;  // degree
    t[253] = 178;  // superscript two
    return t;
  }();
  return table;
}

std::array<unsigned char, 256> WindowsCharacterTableFromIconv(bool& available) {
  std::array<unsigned char, 256> table{};
  available = false;
  iconv_t cd = ::iconv_open("CP1252", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  available = true;
  for (int c = 128; c < 256; ++c) {
    if (!Converted(c)) continue;
    char in[1] = {static_cast<char>(c)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || sizeof out - outLeft != 1) {
      available = false;  // a conversion that does not know a character is no use
      break;
    }
    table[static_cast<size_t>(c)] = static_cast<unsigned char>(out[0]);
  }
  ::iconv_close(cd);
  return table;
}

const std::array<unsigned char, 256>& WindowsCharacterTable() { return Table(); }

namespace {

// Every byte as the table turns it, itself where the table leaves it.
const std::array<unsigned char, 256>& WholeTable() {
  static const std::array<unsigned char, 256> whole = [] {
    std::array<unsigned char, 256> t{};
    const std::array<unsigned char, 256>& table = Table();
    for (size_t c = 0; c < t.size(); ++c) t[c] = table[c] != 0 ? table[c] : static_cast<unsigned char>(c);
    return t;
  }();
  return whole;
}

// The bytes whose Windows form depends on the bytes around them.
constexpr std::array<bool, 256> kTypographic = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {static_cast<unsigned char>('"'), static_cast<unsigned char>('\''),
                          static_cast<unsigned char>('.'), static_cast<unsigned char>('`'), kLineDash}) {
    t[c] = true;
  }
  return t;
}();

}  // namespace

namespace {

// The Windows form of the typographic byte at `i` of `text` (kTypographic),
// with the quote state of the line so far; `i` is left on the last byte
// it took ("..." and a run of line-drawing dashes are one character each).
unsigned char TypographicForm(std::string_view text, size_t& i, bool& quoteOpen, bool ellipses) {
  const auto c = static_cast<unsigned char>(text[i]);
  // The character before, as typed (a letter at the start).
  const auto before = i == 0 ? static_cast<unsigned char>('a') : static_cast<unsigned char>(text[i - 1]);
  switch (c) {
    case '"':
      if (!IsDigitByte(before) || quoteOpen) {
        const unsigned char w = quoteOpen ? kCloseQuote : kOpenQuote;
        quoteOpen = !quoteOpen;
        return w;
      }
      return c;
    case '\'':
      return IsDigitByte(before) ? c : kApostrophe;
    case '.':
      if (ellipses && i + 2 < text.size() && text[i + 1] == '.' && text[i + 2] == '.') {
        i += 2;
        return kEllipsis;
      }
      return c;
    case '`':
      return kOpenSingleQuote;
    default:  // kLineDash
      while (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == kLineDash) ++i;
      return kEmDash;
  }
}

// Whether a line of this kind turns "..." into an ellipsis.
bool TakesEllipses(ItemKind kind) { return static_cast<int>(kind) < 7; }

}  // namespace

std::string ToWindowsText(std::string_view text, ItemKind kind) {
  const std::array<unsigned char, 256>& table = WholeTable();
  // Every character becomes at most one: the text is written in place
  // into a buffer of its length.
  std::string out(text.size(), '\0');
  char* const to = out.data();
  size_t n = 0;
  bool quoteOpen = false;
  const bool ellipses = TakesEllipses(kind);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    to[n++] = static_cast<char>(kTypographic[c] ? TypographicForm(text, i, quoteOpen, ellipses) : table[c]);
  }
  out.resize(n);
  return out;
}

std::string EscapeRtf(std::string_view windowsText) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Room for the escapes of a text with many characters beyond ASCII.
  out.reserve(windowsText.size() + windowsText.size() / 8 + 16);
  // Runs of characters that stay as they are go over in one piece.
  static constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) {
      t[static_cast<size_t>(c)] = (c >= 32 && c < 128 && c != '\\' && c != '{' && c != '}') || (c < 32 && c != '\t') ||
                                  c == 149 || c == 150;
    }
    return t;
  }();
  size_t run = 0;
  for (size_t i = 0; i < windowsText.size(); ++i) {
    const auto c = static_cast<unsigned char>(windowsText[i]);
    if (kPlain[c]) continue;
    out.append(windowsText.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '\t': out += "\\tab "; break;
      case '\\':
      case '{':
      case '}':
        out += '\\';
        out += static_cast<char>(c);
        break;
      case 145: out += "\\lquote "; break;
      case 146: out += "\\rquote "; break;
      case 147: out += "\\ldblquote "; break;
      case 148: out += "\\rdblquote "; break;
      case kEmDash: out += "\\emdash "; break;
      default: {
        const char hex[4] = {'\\', '\'', kHex[c >> 4], kHex[c & 15]};
        out.append(hex, 4);
        break;
      }
    }
  }
  out.append(windowsText.data() + run, windowsText.size() - run);
  return out;
}

namespace {

// What one character turns into in the written file: at most 15 bytes,
// held so that it is copied as one block of 16.
struct Piece {
  char bytes[15];
  unsigned char size;
};
using PieceTable = std::array<Piece, 256>;

Piece PieceOf(std::string_view bytes) {
  Piece piece{};
  std::memcpy(piece.bytes, bytes.data(), bytes.size());
  piece.size = static_cast<unsigned char>(bytes.size());
  return piece;
}

// Every byte of Windows text as it stands in a file of the format: itself
// in ANSI Text, its escaped form in Rich Text (each made by EscapeRtf, so
// that the two cannot differ).
const PieceTable& WindowsPieces(OutputFormat format) {
  static const PieceTable ansi = [] {
    PieceTable t{};
    for (size_t c = 0; c < t.size(); ++c) t[c] = PieceOf(std::string(1, static_cast<char>(c)));
    return t;
  }();
  static const PieceTable rtf = [] {
    PieceTable t{};
    for (size_t c = 0; c < t.size(); ++c) t[c] = PieceOf(EscapeRtf(std::string(1, static_cast<char>(c))));
    return t;
  }();
  return format == OutputFormat::RichText ? rtf : ansi;
}

// Every byte of code page 437 text as it stands in a file of the format,
// turned by the Windows table; size 0 for the typographic bytes, whose form
// depends on the bytes around them.
const PieceTable& CodePagePieces(OutputFormat format) {
  auto make = [](OutputFormat f) {
    const PieceTable& windows = WindowsPieces(f);
    const std::array<unsigned char, 256>& table = WholeTable();
    PieceTable t{};
    for (size_t c = 0; c < t.size(); ++c) t[c] = kTypographic[c] ? Piece{} : windows[table[c]];
    return t;
  };
  static const PieceTable ansi = make(OutputFormat::Ansi);
  static const PieceTable rtf = make(OutputFormat::RichText);
  return format == OutputFormat::RichText ? rtf : ansi;
}

// Bytes gathered in a block and added to a string a block at a time, so
// that adding a few bytes costs no look at the string's room. room() has
// always at least kSlack bytes free.
class BlockWriter {
 public:
  static constexpr size_t kSlack = 64;
  explicit BlockWriter(std::string& to) : to_(to) {}
  ~BlockWriter() { flush(); }
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;
  char* room() {
    if (n_ > kBlock) flush();
    return block_ + n_;
  }
  void advance(size_t count) { n_ += count; }
  void put(const Piece& piece) {
    std::memcpy(room(), &piece, sizeof piece);
    n_ += piece.size;
  }
  void flush() {
    to_.append(block_, n_);
    n_ = 0;
  }

 private:
  static constexpr size_t kBlock = 4096;
  char block_[kBlock + kSlack];
  size_t n_ = 0;
  std::string& to_;
};

// The number of bytes at the start of `from` (of `size`) that are plain
// ASCII in both formats, looked at 16 at a time and copied to `to` (which has room for 16)
// as they are looked at; it stops at the first block that is not all
// plain, so it may count fewer than there are.
size_t CopyPlainBlocks(const char* from, size_t size, BlockWriter& to) {
  size_t done = 0;
#if defined(__SSE2__)
  while (done + 16 <= size) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
    // The bytes that need more than a copy in either format: beyond ASCII
    // (the high bit), typographic, or escaped in Rich Text.
    auto is = [&](char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); };
    const __m128i typographic = _mm_or_si128(_mm_or_si128(is('"'), is('\'')), _mm_or_si128(is('.'), is('`')));
    const __m128i escaped = _mm_or_si128(_mm_or_si128(is('\\'), is('{')), _mm_or_si128(is('}'), is('\t')));
    const __m128i hits = _mm_or_si128(block, _mm_or_si128(typographic, escaped));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to.room()), block);
    if (mask != 0) {
      const auto plain = static_cast<size_t>(__builtin_ctz(mask));
      to.advance(plain);
      return done + plain;
    }
    to.advance(16);
    done += 16;
  }
#else
  (void)from;
  (void)size;
  (void)to;
#endif
  return done;
}

// The text as it stands in a file of the format (ANSI or Rich Text),
// without any paragraph formatting: what EscapeRtf (for Rich Text) makes of
// ToWindowsText, in one pass and without a string in between.
void WriteWindowsText(BlockWriter& to, std::string_view text, ItemKind kind, OutputFormat format) {
  const PieceTable& codePage = CodePagePieces(format);
  const PieceTable& windows = WindowsPieces(format);
  bool quoteOpen = false;
  const bool ellipses = TakesEllipses(kind);
  for (size_t i = 0; i < text.size(); ++i) {
    i += CopyPlainBlocks(text.data() + i, text.size() - i, to);
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    const Piece& piece = codePage[c];
    to.put(piece.size != 0 ? piece : windows[TypographicForm(text, i, quoteOpen, ellipses)]);
  }
}

// The kinds of Rich Text line whose paragraph is a formatting that does not
// depend on the text, the text and the paragraph's end (the personal
// details and the attendance line change the formatting inside the text).
bool HasFixedFormatting(ItemKind kind) {
  return kind != ItemKind::PersonalDetails && kind != ItemKind::AttendanceLine;
}
// The kinds whose text is not written (the blank lines).
bool IgnoresText(ItemKind kind) { return kind == ItemKind::BlankBetweenAreas || kind == ItemKind::BlankKeptWithNext; }
// The kinds that start with a page break when their text starts with a
// form feed.
bool TakesPageBreak(ItemKind kind) { return kind == ItemKind::AreaTitle || kind == ItemKind::SectionTitle; }

}  // namespace

RecordFileOutput::RecordFileOutput(const Settings& settings, OutputFormat f) : format(f) {
  if (format == OutputFormat::RichText) style = ActiveRichTextStyle(settings);
  bytes.reserve(format == OutputFormat::RichText ? 8192 : 4096);
}

const std::string& RecordFileOutput::paragraphStart(ItemKind kind, bool pageBreak) {
  const size_t at = static_cast<size_t>(kind) * 2 + (pageBreak ? 1 : 0);
  std::optional<std::string>& start = paragraphStarts_[at];
  if (!start) {
    // The paragraph of a text that is only the page break (or nothing),
    // without the paragraph's end: what goes before the text.
    std::string whole = RtfParagraph(style, pageBreak ? std::string(1, static_cast<char>(kFormFeed)) : std::string(), kind);
    whole.resize(whole.size() - paragraphEnd(kind).size());
    start = std::move(whole);
  }
  return *start;
}

std::string_view RecordFileOutput::paragraphEnd(ItemKind kind) {
  return kind == ItemKind::ParentSignature ? "\\par }}" : "\\par }";
}

std::string EncodeItem(Program& p, const RecordFileOutput& out, std::string_view text, ItemKind kind) {
  if (out.format == OutputFormat::Ascii) return std::string(text);
  std::string converted = ToWindowsText(text, kind);
  CreateFractions(p, converted, "3/4", kThreeQuarters);
  if (out.format == OutputFormat::Ansi) return converted;
  return RtfParagraph(out.style, EscapeRtf(converted), kind);
}

void WriteItem(Program& p, RecordFileOutput& out, std::string_view text, ItemKind kind) {
  if (out.lines) out.lines->emplace_back(kind, std::string(text));
  std::string& bytes = out.bytes;
  // The text formats' lines and most Rich Text paragraphs are written
  // straight into the file's bytes; a line where a fraction is to be made,
  // and the Rich Text lines whose formatting goes inside the text, are
  // made whole first (EncodeItem).
  const bool fraction = text.find("3/4") != std::string_view::npos && p.fractionCreationOn();
  if (out.format == OutputFormat::Ascii) {
    bytes.append(text);
  } else if (fraction || (out.format == OutputFormat::RichText && !HasFixedFormatting(kind))) {
    bytes += EncodeItem(p, out, text, kind);
  } else if (out.format == OutputFormat::Ansi) {
    BlockWriter to(bytes);
    WriteWindowsText(to, text, kind, out.format);
  } else {
    const bool pageBreak = TakesPageBreak(kind) && !text.empty() && static_cast<unsigned char>(text.front()) == kFormFeed;
    bytes += out.paragraphStart(kind, pageBreak);
    if (!IgnoresText(kind)) {
      BlockWriter to(bytes);
      WriteWindowsText(to, text.substr(pageBreak ? 1 : 0), kind, out.format);
    }
    bytes += RecordFileOutput::paragraphEnd(kind);
  }
  bytes += "\r\n";
}

std::string RtfInfoLine(Program& p, std::string_view title, std::string_view subject) {
  // Names typed by the teacher go into the document information as they
  // are, their accented letters in the Windows character set the document
  // names, and escaped, so that a brace or backslash in them cannot break
  // it. Apostrophes and quotes stay plain: no typographic forms here.
  auto info = [](std::string_view text) {
    const std::array<unsigned char, 256>& table = WholeTable();
    std::string windows(text);
    for (char& c : windows) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return EscapeRtf(windows);
  };
  const CivilDate today = p.machine.today();
  const auto seconds = static_cast<long>(p.machine.timeOfDay());
  return "{\\info{\\title " + info(title) + "}{\\subject " + info(subject) + "}{\\author " +
         info(p.settings.teacherName) + "}{\\creatim\\yr" + NumberText(today.year) + "\\mo" +
         NumberText(today.month) + "\\dy" + NumberText(today.day) + "\\hr" + NumberText(seconds / 3600 % 24) +
         "\\min" + NumberText(seconds / 60 % 60) + "}}";
}

void WriteRtfHeader(Program& p, RecordFileOutput& out, std::string_view pupilName) {
  const RichTextStyle& style = out.style;
  const std::string& yearText = p.startup.schoolYearText;
  std::string& b = out.bytes;
  b += "{\\rtf1\\ansi \\deff0\\deflang2057\r\n";
  b += "{\\fonttbl{\\f0\\f" + std::string(FontFamily(style.option(StyleOption::FontFamily))) + "\\fcharset" +
       NumberText(style.option(StyleOption::CharacterSet)) + "\\fprq2 " + style.fontName + ";}}\r\n";
  b += "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
       "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
       "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
       "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;}"
       "\r\n";
  b += RtfInfoLine(p, RaiseLetters(pupilName) + yearText,
                   PossessiveOf(p, pupilName) + " National Curriculum Record for" + yearText) +
       "\r\n";
  b += "\\paperw11906\\paperh16838\\margl" + NumberText(Twips(style.option(StyleOption::LeftMargin))) + "\\margr" +
       NumberText(Twips(style.option(StyleOption::RightMargin))) + "\\margt" + NumberText(Twips(style.option(StyleOption::TopMargin))) + "\\margb" +
       NumberText(Twips(style.option(StyleOption::BottomMargin))) + " \\widowctrl\\ftnbj\\aenddoc\\sectd\\endnhere \r\n";
}

}  // namespace pel
