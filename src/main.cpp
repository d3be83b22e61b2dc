#include <cstdio>

int main() {
  std::puts("Ending.");
  return 0;
}
