/*
 * Converts among three ways of giving an ellipsoid's shape: its two axes, reciprocal flattening rf
 * = a/(a − b), and squared eccentricity e² = 1 − b²/a². The catalogue overloads read axes through
 * EllipsoidAxes and reuse the axis formulas, and 0 stands for a sphere in both rf and e².
 */
#include <vek/geobasics/ellipsoids.h>

#include <vek/support/errors.h>
#include <cmath>

namespace vek {

double EllipsoidMinAxFlat(double a, double rf) {
  if (rf < 0) throw EVEKGeoBasicsError("invalid reciprocal flattening");
  if (rf == 0) return a;
  return a * (1 - 1 / rf);
}

double EllipsoidMinAxEcc(double a, double e2) {
  if (e2 < 0 || e2 > 1) throw EVEKGeoBasicsError("invalid eccentricity");
  return a * std::sqrt(1 - e2);
}

double GeoEllEccSquared(TGeoEllipsoid ellipsoid) {
  const TEllipsoidAxes& e = EllipsoidAxes(ellipsoid);
  return 1 - (e.b * e.b) / (e.a * e.a);
}

double GeoEllEccSquared(double axis1, double axis2) {
  // Dividing by the larger axis keeps the result within 0..1 whatever the argument order.
  if (axis1 >= axis2) return 1 - (axis2 * axis2) / (axis1 * axis1);
  return 1 - (axis1 * axis1) / (axis2 * axis2);
}

double GeoEllEccSquared(double rf) {
  if (rf == 0) return 0;
  const double f = 1 / rf;
  return 2 * f - f * f;
}

double RecipFlattening(TGeoEllipsoid ellipsoid) {
  const TEllipsoidAxes& e = EllipsoidAxes(ellipsoid);
  return RecipFlattening(e.a, e.b);
}

double RecipFlattening(double a, double b) {
  if (b == a) return 0;
  return 1 / (1 - b / a);
}

double RecipFlattening(double e2) {
  if (e2 < 0 || e2 > 1) throw EVEKGeoBasicsError("invalid eccentricity");
  if (e2 == 0) return 0;
  return 1 / (1 - std::sqrt(1 - e2));
}

}  // namespace vek
