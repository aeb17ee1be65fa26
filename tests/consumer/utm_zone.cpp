// A Qt-free program built with pkg-config alone (scripts/consumer_test): prints the UTM zone of
// a position given as LAT LON in degrees.

#include <vek/geobasics/utm.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: utm_zone LAT LON\n";
    return 2;
  }
  std::cout << vek::GeoToUTMZone(std::atof(argv[1]), std::atof(argv[2])) << '\n';
  return 0;
}
