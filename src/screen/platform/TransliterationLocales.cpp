/*
 * Opens the locales in the order untilOneGives tries them, for character types only, and frees
 * them at the end; a name that newlocale refuses is left out.
 */
#include "screen/platform/TransliterationLocales.h"

namespace pel {

TransliterationLocales::TransliterationLocales(bool environmentFirst) {
  for (const char* name : {"", "C.UTF-8", "C.utf8", "en_US.UTF-8", "C"}) {
    if (*name == '\0' && !environmentFirst) continue;
    const locale_t loc = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
    if (loc != static_cast<locale_t>(nullptr)) locales_.push_back(loc);
  }
}

TransliterationLocales::~TransliterationLocales() {
  for (const locale_t loc : locales_) ::freelocale(loc);
}

}  // namespace pel
