// The least a C++ program does: start, write one line, end. Its whole run is the reference of
// the program's start to its title screen.
#include <iostream>

int main() {
  std::cout << "ROTEVAL\n";
  return 0;
}
