#pragma once
// The locales under which iconv's transliteration is tried in turn. glibc
// transliterates by the tables of the locale in force: the C locale's have
// Greek letters but no accented ones (é becomes "?"), a UTF-8 locale's the
// other way round, and a Latin-1 locale the environment names knows its
// own language's letters.

#include <locale.h>

#include <vector>

namespace pel {

class TransliterationLocales {
 public:
  // The C.UTF-8 and en_US.UTF-8 locales and the C locale, each that is
  // installed; with `environmentFirst`, the environment's own locale
  // before them.
  explicit TransliterationLocales(bool environmentFirst);
  ~TransliterationLocales();
  TransliterationLocales(const TransliterationLocales&) = delete;
  TransliterationLocales& operator=(const TransliterationLocales&) = delete;

  // Calls `attempt` under each locale in turn until it returns true, then
  // puts the thread's own locale back; whether one did.
  template <typename Attempt>
  bool untilOneGives(Attempt attempt) const {
    const locale_t before = ::uselocale(static_cast<locale_t>(nullptr));
    bool given = false;
    for (const locale_t loc : locales_) {
      ::uselocale(loc);
      given = attempt();
      if (given) break;
    }
    ::uselocale(before);
    return given;
  }

 private:
  std::vector<locale_t> locales_;
};

}  // namespace pel
