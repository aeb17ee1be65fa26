#pragma once
// TBitFld: a set of bits numbered 1..n.

#include <vek/support/export.h>
#include <cstdint>
#include <vector>

namespace vek {

/// A bit set numbered 1..Size(). A value type: copies are independent.
class VEK_SUPPORT_EXPORT TBitFld {
 public:
  /// An empty bit field (size 0).
  TBitFld() = default;
  /// A bit field of n bits, all clear (see SetSize).
  explicit TBitFld(std::int32_t n) { SetSize(n); }

  /// Sets the number of bits to n. Bits 1..min(old size, n) keep their values; bits added
  /// are clear. Raises EVEKError "TBitFld.SetSize: negative size -3" for n < 0.
  void SetSize(std::int32_t n);

  /// The number of bits.
  std::int32_t Size() const { return FSize; }

  /// Clears every bit (the size is unchanged).
  void Clear();

  /// Sets bit i (1..Size()) to b. Raises EVEKError "TBitFld.SetBit: index 0 out of range 1..8"
  /// when i is outside 1..Size(); the field is then unchanged.
  void SetBit(std::int32_t i, bool b);

  /// The value of bit i; false when i is outside 1..Size() (never raises).
  bool GetBit(std::int32_t i) const;

  /// The number of set bits.
  std::int32_t Count() const;

 private:
  std::vector<std::uint64_t> FWords;
  std::int32_t FSize = 0;
};

}  // namespace vek
