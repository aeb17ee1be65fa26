#!/usr/bin/env python3
"""Derives the sine and cosine polynomials of geobasics/cartesian.cpp and prints them as C++.

On |x| <= pi/4, with z = x*x:
  sin x = x + x^3 * S(z),   S fitted to (sin x - x) / x^3,
  cos x = 1 - z/2 + z^2 * C(z),   C fitted to (cos x - 1 + z/2) / z^2,
S and C of degree 5, each the Chebyshev interpolant on 0 <= z <= (pi/4)^2 computed with 50
significant digits (close to the best uniform fit of that degree). Prints each fit's largest
error on the interval. Needs Python 3 and mpmath (Debian: python3-mpmath).
"""
import mpmath as mp

mp.mp.dps = 50
DEGREE = 5
Z_MAX = (mp.pi / 4) ** 2


def sine_rest(z):
    x = mp.sqrt(z)
    return (mp.sin(x) - x) / (x * z)


def cosine_rest(z):
    return (mp.cos(mp.sqrt(z)) - 1 + z / 2) / (z * z)


for name, f in (("kSinRest", sine_rest), ("kCosRest", cosine_rest)):
    poly, err = mp.chebyfit(f, [0, Z_MAX], DEGREE + 1, error=True)
    coefficients = ", ".join(repr(float(c)) for c in reversed(poly))  # lowest power first
    print(f"constexpr std::array<double, {DEGREE + 1}> {name} = {{{coefficients}}};  // error {mp.nstr(err, 2)}")
