#include "screen/platform/SpellChecker.h"

#include <nuspell/dictionary.hxx>
#include <nuspell/finder.hxx>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <vector>

namespace pel {

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

bool SpellChecker::load(const std::string& language) {
  dictionary_.reset();
  std::vector<std::filesystem::path> directories;
  if (const char* own = std::getenv("PELMORIN_DICTIONARY_DIR"); own != nullptr && *own != '\0') {
    directories.emplace_back(own);
  } else {
    nuspell::append_default_dir_paths(directories);
  }
  const std::filesystem::path aff = nuspell::search_dirs_for_one_dict(directories, language);
  if (aff.empty()) {
    where_.clear();
    for (const auto& directory : directories) {
      if (!where_.empty()) where_ += ", ";
      where_ += directory.string();
    }
    return false;
  }
  where_ = aff.string();
  auto dictionary = std::make_unique<nuspell::Dictionary>();
  try {
    dictionary->load_aff_dic(aff);
  } catch (const std::exception& e) {
    where_ += " (" + std::string(e.what()) + ")";
    return false;
  }
  dictionary_ = std::move(dictionary);
  return true;
}

bool SpellChecker::knows(std::string_view word) const { return dictionary_ && dictionary_->spell(word); }

}  // namespace pel
