/*
 * Hands the arguments after the program name and the standard streams to RunVekGeo.
 */
#include <iostream>

#include "vekgeo.h"

int main(int argc, char** argv) {
  return vek::RunVekGeo(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
