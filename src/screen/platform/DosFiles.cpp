// Placeholder until the host mapping lands: every access fails with
// "path not found".
#include "screen/platform/DosFiles.h"

namespace pel {

struct DosFiles::Handle {};

DosFiles::DosFiles() = default;
DosFiles::~DosFiles() = default;
void DosFiles::mapDrive(char letter, const std::string& hostDirectory) { drives_[letter] = hostDirectory; }
bool DosFiles::driveMapped(char letter) const { return drives_.count(letter) != 0; }
std::string DosFiles::driveRoot(char letter) const {
  auto it = drives_.find(letter);
  return it == drives_.end() ? std::string() : it->second;
}
DosError DosFiles::selectDrive(char) { return {dos::kPathNotFound, {}}; }
DosError DosFiles::changeDirectory(const std::string&) { return {dos::kPathNotFound, {}}; }
std::string DosFiles::currentHostDirectory() const { return hostCurrent_; }
DosError DosFiles::makeDirectory(const std::string&) { return {dos::kPathNotFound, {}}; }
DosError DosFiles::hostPath(const std::string&, std::string&) const { return {dos::kPathNotFound, {}}; }
bool DosFiles::exists(const std::string&) const { return false; }
bool DosFiles::directoryExists(const std::string&) const { return false; }
DosError DosFiles::readFile(const std::string&, std::string&) const { return {dos::kPathNotFound, {}}; }
DosError DosFiles::replaceFile(const std::string&, const std::string&) { return {dos::kPathNotFound, {}}; }
DosError DosFiles::removeFile(const std::string&) { return {dos::kPathNotFound, {}}; }
DosError DosFiles::open(const std::string&, OpenMode, int&) { return {dos::kPathNotFound, {}}; }
DosError DosFiles::length(int, int64_t&) { return {dos::kBadFileName, {}}; }
DosError DosFiles::readAt(int, int64_t, size_t, std::string&) { return {dos::kBadFileName, {}}; }
DosError DosFiles::writeAt(int, int64_t, const std::string&) { return {dos::kBadFileName, {}}; }
DosError DosFiles::sync(int) { return {dos::kBadFileName, {}}; }
void DosFiles::close(int) {}
DosError DosFiles::list(const std::string&, const std::string&, std::vector<std::string>&, uint64_t&) const {
  return {dos::kPathNotFound, {}};
}
DosError DosFiles::freeSpace(const std::string&, uint64_t&) const { return {dos::kPathNotFound, {}}; }
int DosFiles::CodeFromErrno(int, bool) { return dos::kPathNotFound; }

}  // namespace pel
