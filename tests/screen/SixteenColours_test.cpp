// How the screens' colours look on terminals of 16 colours. Each pair of
// colours the screens draw with is sent as two of the 16 ANSI colours, and
// each terminal shows those in a palette of its own; the pairs must be
// readable, and what the screens pick out must stand apart from what is
// around it, in the palettes teachers' terminals have by default.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/Palettes.h"
#include "screen/platform/TerminalOutput.h"

namespace pel {
namespace {

// The 16 ANSI colours as terminals show them by default.
struct TerminalPalette {
  const char* name;
  std::array<uint32_t, 16> colours;
  bool brightBackgrounds;  // false: 100-107 are shown as 40-47
};

const TerminalPalette kTerminals[] = {
    {"xterm",
     {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5, 0x7f7f7f, 0xff0000, 0x00ff00,
      0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff},
     true},
    {"VTE Tango",
     {0x2e3436, 0xcc0000, 0x4e9a06, 0xc4a000, 0x3465a4, 0x75507b, 0x06989a, 0xd3d7cf, 0x555753, 0xef2929, 0x8ae234,
      0xfce94f, 0x729fcf, 0xad7fa8, 0x34e2e2, 0xeeeeec},
     true},
    {"GNOME Terminal",
     {0x171421, 0xc01c28, 0x26a269, 0xa2734c, 0x12488b, 0xa347ba, 0x2aa1b3, 0xd0cfcc, 0x5e5c64, 0xf66151, 0x33d17a,
      0xe9ad0c, 0x2a7bde, 0xc061cb, 0x33c7de, 0xffffff},
     true},
    {"Linux console",
     {0x000000, 0xaa0000, 0x00aa00, 0xaa5500, 0x0000aa, 0xaa00aa, 0x00aaaa, 0xaaaaaa, 0x555555, 0xff5555, 0x55ff55,
      0xffff55, 0x5555ff, 0xff55ff, 0x55ffff, 0xffffff},
     false},
    {"kitty",
     {0x000000, 0xcc0403, 0x19cb00, 0xcecb00, 0x0d73cc, 0xcb1ed1, 0x0dcdcd, 0xdddddd, 0x767676, 0xf2201f, 0x23fd00,
      0xfffd00, 0x1a8fff, 0xfd28ff, 0x14ffff, 0xffffff},
     true},
};

double Linear(double channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// The WCAG contrast ratio, 1 to 21.
double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The CIE 1976 colour difference in L*a*b* (D65).
double Difference(Rgb a, Rgb b) {
  auto lab = [](Rgb c) {
    const double r = Linear(c.r), g = Linear(c.g), bl = Linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
  };
  const auto p = lab(a), q = lab(b);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

Rgb FromHex(uint32_t v) {
  return Rgb{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// The program's palettes as the screens use them.
struct Scheme {
  const char* name;
  int first;  // in the table of palettes; -1 the default palette
  bool monochrome;
};
constexpr Scheme kStandard{"standard", kStandardScheme, false};
constexpr Scheme kAlternative{"alternative", kAlternativeScheme, false};
constexpr Scheme kTitle{"title", kTitlePalette, false};
constexpr Scheme kMonochrome{"monochrome", -1, true};

uint8_t EgaOf(const Scheme& s, int colour) {
  return s.first < 0 ? kDefaultEgaPalette[static_cast<size_t>(colour)]
                     : kPaletteTable[static_cast<size_t>(s.first + colour)];
}

// A colour number as the PC shows it, and as a terminal does.
Rgb OnThePc(const Scheme& s, int colour) {
  const Rgb c = EgaToRgb(EgaOf(s, colour));
  if (!s.monochrome) return c;
  const auto grey = static_cast<uint8_t>((c.r + c.g + c.b) / 3);
  return Rgb{grey, grey, grey};
}

struct Shown {
  Rgb fg, bg;
  bool bold;
};
Shown OnTheTerminal(const Scheme& s, int fg, int bg, const TerminalPalette& t) {
  const AnsiPair pair = Ansi16For(EgaOf(s, fg), EgaOf(s, bg), s.monochrome);
  const int back = pair.bg >= 8 && !t.brightBackgrounds ? pair.bg - 8 : pair.bg;
  return Shown{FromHex(t.colours[static_cast<size_t>(pair.fg)]), FromHex(t.colours[static_cast<size_t>(back)]),
               pair.bold};
}

// Text the screens draw: foreground on background.
struct Text {
  Scheme scheme;
  int fg, bg;
  const char* what;
};

std::vector<Text> TextsOfTheScreens() {
  std::vector<Text> texts;
  for (const Scheme& s : {kStandard, kAlternative, kMonochrome}) {
    texts.push_back({s, 15, 0, "titles, chosen items, field text"});
    texts.push_back({s, 7, 0, "items, record entry text, title boxes"});
    texts.push_back({s, 14, 0, "main frame, instruction lines"});
    texts.push_back({s, 11, 0, "menu items, year group, End Finder on"});
    texts.push_back({s, 8, 0, "year group unknown, End Finder off"});
    texts.push_back({s, 10, 0, "the character a failed check marks"});
    // Monochrome opens every window on background 1.
    for (int window : s.monochrome ? std::vector<int>{1} : std::vector<int>{6, 4, 2}) {
      texts.push_back({s, 15, window, "window text"});
      texts.push_back({s, 14, window, "window frame, help rule, warning text"});
      if (window != 2) texts.push_back({s, 10, window, "failed check mark in a window's field"});
    }
  }
  texts.push_back({kTitle, 15, 0, "title screen"});
  texts.push_back({kTitle, 14, 0, "title screen memory figures"});
  return texts;
}

// Two colours that must look different: two foregrounds on one
// background, or two backgrounds (bg < 0).
struct Apart {
  Scheme scheme;
  int a, b, bg;
  const char* what;
};

std::vector<Apart> HighlightsOfTheScreens() {
  std::vector<Apart> pairs;
  for (const Scheme& s : {kStandard, kAlternative}) {
    pairs.push_back({s, 15, 7, 0, "record entry edit position, chosen item in a list"});
    pairs.push_back({s, 10, 15, 0, "failed check mark in field text"});
    pairs.push_back({s, 10, 15, 6, "failed check mark in a question's field"});
    pairs.push_back({s, 10, 15, 4, "failed check mark in a warning's field"});
    pairs.push_back({s, 11, 8, 0, "End Finder on and off, year group known and unknown"});
    pairs.push_back({s, 6, 0, -1, "question window on the screen"});
    pairs.push_back({s, 4, 0, -1, "warning window on the screen"});
    pairs.push_back({s, 2, 0, -1, "help window on the screen"});
    pairs.push_back({s, 1, 0, -1, "window shadow on the screen"});
    pairs.push_back({s, 6, 4, -1, "questions and warnings"});
  }
  pairs.push_back({kMonochrome, 15, 7, 0, "record entry edit position, chosen item in a list"});
  pairs.push_back({kMonochrome, 10, 15, 0, "failed check mark in field text"});
  pairs.push_back({kMonochrome, 10, 15, 1, "failed check mark in a window's field"});
  pairs.push_back({kMonochrome, 11, 8, 0, "End Finder on and off, year group known and unknown"});
  pairs.push_back({kMonochrome, 1, 0, -1, "window on the screen"});
  for (int block = 1; block <= 4; ++block)
    pairs.push_back({kTitle, block, block % 4 + 1, -1, "neighbouring blocks of the title border"});
  pairs.push_back({kTitle, 1, 0, -1, "title border on the screen"});
  pairs.push_back({kTitle, 4, 0, -1, "title border on the screen"});
  return pairs;
}

// Readable: the WCAG contrast ratio of 3:1 asked of large text and of what
// must be seen in a picture, or the contrast the PC colours themselves
// have where that is less (some pairs are dim by design). Body text's
// 4.5:1 cannot be had on every terminal's blue: no ANSI colour but white
// reaches it on VTE's or kitty's.
constexpr double kReadable = 3.0;
// Apart: a CIE76 difference of 20, twice what separates 37 from 97 on
// xterm and VTE (9), which teachers found all but invisible, and two thirds
// of what separates white from light grey on the PC (30); or the PC's own
// difference where that is less. Monochrome has only greys, and terminals
// no two light ones that look different: there bold text, the intensity of
// a monochrome display, stands apart from text that is not bold.
constexpr double kApart = 20.0;

TEST(SixteenColours, EveryTextOfTheScreensIsReadableOnEveryTerminal) {
  for (const TerminalPalette& t : kTerminals) {
    double worst = 99;
    std::string worstWhat;
    for (const Text& x : TextsOfTheScreens()) {
      const Shown shown = OnTheTerminal(x.scheme, x.fg, x.bg, t);
      const double contrast = Contrast(shown.fg, shown.bg);
      const double wanted = std::min(kReadable, Contrast(OnThePc(x.scheme, x.fg), OnThePc(x.scheme, x.bg)));
      EXPECT_GE(contrast, wanted) << t.name << ", " << x.scheme.name << " scheme, " << x.fg << " on " << x.bg << ": "
                                  << x.what;
      if (wanted == kReadable && contrast < worst) {
        worst = contrast;
        worstWhat = std::string(x.scheme.name) + " " + std::to_string(x.fg) + "/" + std::to_string(x.bg);
      }
    }
    std::printf("%-15s least contrast of the pairs the PC shows at 3:1 or more: %.2f (%s)\n", t.name, worst,
                worstWhat.c_str());
  }
}

TEST(SixteenColours, EveryHighlightStandsApartOnEveryTerminal) {
  for (const TerminalPalette& t : kTerminals) {
    double worst = 999;
    std::string worstWhat;
    for (const Apart& x : HighlightsOfTheScreens()) {
      Rgb a, b, pcA, pcB;
      bool weights = false;  // one bold, the other not
      if (x.bg >= 0) {
        const Shown sa = OnTheTerminal(x.scheme, x.a, x.bg, t), sb = OnTheTerminal(x.scheme, x.b, x.bg, t);
        a = sa.fg;
        b = sb.fg;
        weights = sa.bold != sb.bold;
        pcA = OnThePc(x.scheme, x.a);
        pcB = OnThePc(x.scheme, x.b);
      } else {
        a = OnTheTerminal(x.scheme, 15, x.a, t).bg;
        b = OnTheTerminal(x.scheme, 15, x.b, t).bg;
        pcA = OnThePc(x.scheme, x.a);
        pcB = OnThePc(x.scheme, x.b);
      }
      const double difference = Difference(a, b);
      const double wanted = std::min(kApart, Difference(pcA, pcB));
      if (weights) continue;
      EXPECT_GE(difference, wanted) << t.name << ", " << x.scheme.name << " scheme, " << x.a << " and " << x.b
                                    << (x.bg >= 0 ? " on " + std::to_string(x.bg) : std::string(" as backgrounds"))
                                    << ": " << x.what;
      if (difference < worst) {
        worst = difference;
        worstWhat = std::string(x.scheme.name) + " " + std::to_string(x.a) + "~" + std::to_string(x.b);
      }
    }
    std::printf("%-15s least difference %.1f (%s)\n", t.name, worst, worstWhat.c_str());
  }
}

}  // namespace
}  // namespace pel
