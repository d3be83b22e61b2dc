// Placeholder until the printer destinations land: no ports.
#include "screen/platform/Printers.h"

namespace pel {

struct Printers::Open {};

Printers::Printers() = default;
Printers::~Printers() = default;
void Printers::configure(int port, const std::string& destination) {
  if (port >= 1 && port <= 3) destinations_[port - 1] = destination;
}
std::string Printers::destination(int port) const { return port >= 1 && port <= 3 ? destinations_[port - 1] : ""; }
int Printers::portCount() const { return 0; }
uint8_t Printers::status(int) const { return 0; }
DosError Printers::write(int, const std::string&) { return {dos::kDiskNotReady, "LPT1"}; }
DosError Printers::close(int) { return {}; }

}  // namespace pel
