/*
 * Implements vekcal residuals. It loads one calibration, lists each point's residuals worst first,
 * prints the RMS in pixels and metres, and explains any table that cannot check the fit.
 */
#include <vek/cli/cli.h>
#include <vek/dodudu/calibration_file.h>
#include <vek/dodudu/calibration_residuals.h>

#include <cmath>
#include <ostream>

#include "vekcal_common.h"

namespace vek {
namespace {

// The value with the given decimals, "n/a" for NaN, without the sign of a value that rounds to 0.
std::string Figure(double value, int decimals) {
  if (std::isnan(value)) return "n/a";
  std::string text = cli::FormatFixed(value, decimals);
  // For "-0.00", every character is '-', '0' or '.', so the sign is dropped; "-0.01" keeps it.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace

int RunResiduals(std::vector<std::string> args, std::ostream& out) {
  TMapCalibration cal;
  std::string file, id;
  Load(cal, args, file, id);
  if (!args.empty()) throw cli::InputError("residuals takes no further arguments");
  const TCalibModel model = cal.CalibModel();
  const std::int32_t minimum = MinimumCalQuads(model);
  // A model whose minimum is 0 uses no calibration points, so there is nothing to list.
  if (minimum == 0)
    throw cli::InputError(file + ": the " + CalibModelKeywords[static_cast<std::size_t>(model)] +
                          " model has no calibration points");
  TCalibrationResiduals table = CalcCalibrationResiduals(cal);
  // Sorting changes only the order of the rows; each row keeps its point number.
  SortWorstFirst(table.Points);
  out << "point dx dy length(px) ground(m) leave-one-out(px)\n";
  for (const TPointResidual& r : table.Points)
    out << r.Number << ' ' << Figure(r.Dx, 2) << ' ' << Figure(r.Dy, 2) << ' ' << Figure(r.Length, 2) << ' '
        << Figure(r.GroundMetres, 1) << ' ' << Figure(r.LeaveOneOutLength, 2) << '\n';
  out << "rms " << Figure(table.RmsPixels, 2) << " px, " << Figure(table.RmsMetres, 1) << " m\n";
  const std::int32_t n = static_cast<std::int32_t>(table.Points.size());
  // The cases are checked in this order: too few points, then a NaN RMS from points that fix no
  // fit, then an exact fit whose residuals are all zero.
  if (n < minimum)
    out << "too few points: the model needs " << minimum << ", the calibration has " << n << '\n';
  else if (std::isnan(table.RmsPixels))
    out << "the points do not determine the model (all on one line?)\n";
  else if (n == minimum)
    out << "no redundancy: " << n << " points determine the model exactly, so the residuals are 0 and there is no "
        << "leave-one-out residual; add points to check them\n";
  return 0;
}

}  // namespace vek
