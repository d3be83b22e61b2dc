// pelmorin-spell: the companion that checks spelling for the class review,
// so that the program itself does not carry the spelling library.
//   pelmorin-spell LANGUAGE [DIRECTORY]
// Looks for the hunspell dictionary of LANGUAGE (en_GB) in DIRECTORY when
// one is given (and only there), otherwise in the system's dictionary
// directories, and writes one line:
//   found PATH               the .aff file loaded; words are answered
//   unreadable PATH (WHY)    found but it could not be read
//   missing DIR, DIR, ...    not found in those directories
// Then, once found, reads one UTF-8 word a line and answers each with a
// line "+" (known) or "-" (not known), until its input ends.

#include <nuspell/dictionary.hxx>
#include <nuspell/finder.hxx>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kUsage = 2;
constexpr int kNoDictionary = 1;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: pelmorin-spell LANGUAGE [DIRECTORY]\n";
    return kUsage;
  }
  std::ios::sync_with_stdio(false);
  const std::string language = argv[1];
  std::vector<std::filesystem::path> directories;
  if (argc == 3) {
    directories.emplace_back(argv[2]);
  } else {
    nuspell::append_default_dir_paths(directories);
  }
  const std::filesystem::path aff = nuspell::search_dirs_for_one_dict(directories, language);
  if (aff.empty()) {
    std::string looked;
    for (const auto& directory : directories) {
      if (!looked.empty()) looked += ", ";
      looked += directory.string();
    }
    std::cout << "missing " << looked << '\n' << std::flush;
    return kNoDictionary;
  }
  nuspell::Dictionary dictionary;
  try {
    dictionary.load_aff_dic(aff);
  } catch (const std::exception& e) {
    std::string why = e.what();
    for (char& c : why)
      if (c == '\n' || c == '\r') c = ' ';
    std::cout << "unreadable " << aff.string() << " (" << why << ")\n" << std::flush;
    return kNoDictionary;
  }
  std::cout << "found " << aff.string() << '\n' << std::flush;
  std::string word;
  while (std::getline(std::cin, word)) {
    bool known = false;
    try {
      known = dictionary.spell(word);
    } catch (const std::exception&) {
      known = false;
    }
    std::cout << (known ? "+\n" : "-\n") << std::flush;
    if (!std::cout) break;
  }
  return 0;
}
