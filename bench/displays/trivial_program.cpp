// The trivial C++ program the headless start is measured against: one line out, then the end.
#include <iostream>

int main() { std::cout << "roteval\n"; }
