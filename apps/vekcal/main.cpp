/*
 * Runs vekcal on the arguments after the program name, with the standard streams.
 */
#include <iostream>

#include "vekcal.h"

int main(int argc, char** argv) {
  return vek::RunVekCal(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
