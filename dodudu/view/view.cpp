// The map control's view coordinates: the conversions between control and map-image pixels and
// the top-left pixel.

#include <vek/dodudu/dodudu.h>

#include <vek/support/rounding.h>

namespace vek {

TPoint TDodUdu::ControlToMapImage(const TPoint& APoint) const {
  return {WrapAdd(RoundInt(APoint.X / FMagnify), FTopLeft.X), WrapAdd(RoundInt(APoint.Y / FMagnify), FTopLeft.Y)};
}

TPoint TDodUdu::MapImageToControl(const TPoint& APoint) const {
  return {RoundInt((double(APoint.X) - FTopLeft.X) * FMagnify), RoundInt((double(APoint.Y) - FTopLeft.Y) * FMagnify)};
}

void TDodUdu::SetTopLeft(TPoint Value) {
  FTopLeft = Value;
  Paint();
}

}  // namespace vek
