#pragma once
// Spelling against a dictionary of the system (hunspell's .aff and .dic
// files): the British English one, en_GB, from Debian's hunspell-en-gb,
// for the class review.
//
// The dictionary is read by a companion program of ours, pelmorin-spell,
// so that the program itself does not carry the spelling library and its
// runtime at every start. It is run without a shell, given the language
// (and the dictionary directory) as arguments, and asked one word a line
// over a socket; the words never appear on a command line. It is looked
// for beside the running program (a build directory) and then where it is
// installed, relative to the program's bin directory.
//
// The dictionary is looked for in the directory PELMORIN_DICTIONARY_DIR
// when that is set (and only there), otherwise in the system's dictionary
// directories (/usr/share/hunspell and the others the library knows).

#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>

namespace pel {

class SpellChecker {
 public:
  // The companion found beside the running program or where it is
  // installed.
  SpellChecker();
  // The companion at `companion` (a path, run as it is).
  explicit SpellChecker(std::string companion);
  ~SpellChecker();
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  // Loads the dictionary of a language ("en_GB"). False when none was
  // found, it could not be read or the companion could not be run; where()
  // then says where it looked, or what went wrong.
  bool load(const std::string& language);
  bool loaded() const { return loaded_; }
  // False when the companion could not be found, started or understood
  // (so no dictionary was even looked for).
  bool started() const { return started_; }
  // The dictionary file loaded, or the directories looked through, or why
  // the companion did not answer.
  const std::string& where() const { return where_; }

  // True when the dictionary knows the word (UTF-8). Once the companion
  // has stopped answering, loaded() is false and every word is let pass,
  // so that words that were never checked are not reported as misspelt.
  bool knows(std::string_view word) const;

 private:
  void stop() const;
  bool ask(std::string_view word) const;
  bool readLine(std::string& line, int timeoutMs) const;

  std::string companion_;
  mutable int socket_ = -1;
  mutable pid_t child_ = -1;
  mutable bool loaded_ = false;
  mutable bool failed_ = false;  // the companion stopped answering
  bool started_ = false;
  std::string where_;
  mutable std::string pending_;  // bytes read past the last line
  mutable std::unordered_map<std::string, bool> answers_;
};

// Where the companion is looked for by a program at `programPath`: beside
// it, then in its installed place; empty when neither holds it. `looked`
// gets the directories looked in, for a message.
std::string SpellCompanionFor(const std::string& programPath, std::string& looked);

}  // namespace pel
