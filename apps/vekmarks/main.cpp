/*
 * Runs vekmarks on the arguments after the program name and returns its exit status.
 */
#include <iostream>

#include "vekmarks.h"

int main(int argc, char** argv) {
  return vek::RunVekMarks(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
