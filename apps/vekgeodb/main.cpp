/*
 * Runs vekgeodb on the arguments, with progress bars only when stderr is a terminal.
 */
#include <unistd.h>

#include <iostream>

#include "vekgeodb.h"

int main(int argc, char** argv) {
  return vek::RunVekGeoDB(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                          isatty(STDERR_FILENO) == 1);
}
