#pragma once
// Spelling against a dictionary of the system (hunspell's .aff and .dic
// files, read with Nuspell): the British English one, en_GB, from Debian's
// hunspell-en-gb, for the class review.
//
// The dictionary is looked for in the directory PELMORIN_DICTIONARY_DIR
// when that is set (and only there), otherwise in the system's dictionary
// directories (/usr/share/hunspell and the others Nuspell knows).

#include <memory>
#include <string>
#include <string_view>

namespace nuspell {
inline namespace v5 {
class Dictionary;
}
}  // namespace nuspell

namespace pel {

class SpellChecker {
 public:
  SpellChecker();
  ~SpellChecker();
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  // Loads the dictionary of a language ("en_GB"). False when none was
  // found or it could not be read; where() then says where it looked.
  bool load(const std::string& language);
  bool loaded() const { return dictionary_ != nullptr; }
  // The dictionary file loaded, or the directories looked through.
  const std::string& where() const { return where_; }

  // True when the dictionary knows the word (UTF-8).
  bool knows(std::string_view word) const;

 private:
  std::unique_ptr<nuspell::Dictionary> dictionary_;
  std::string where_;
};

}  // namespace pel
