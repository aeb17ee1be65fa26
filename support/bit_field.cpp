/*
 * Stores a resizable set of bits numbered from 1, packed into 64-bit words. SetBit raises for
 * indices outside 1..size, but GetBit answers false for them. Count adds up whole words, which is
 * correct because SetSize clears any bits that lie beyond the size.
 */
#include <vek/support/bit_field.h>

#include <vek/support/errors.h>

#include <algorithm>
#include <bit>
#include <string>

namespace vek {

void TBitFld::SetSize(std::int32_t n) {
  if (n < 0) throw EVEKError("TBitFld.SetSize: negative size " + std::to_string(n));
  // Rounds up to whole words: 64 bits need one word, 65 need two, and 0 need none.
  const auto words = (static_cast<std::size_t>(n) + 63) / 64;
  FWords.resize(words, 0);
  // Clear the bits beyond the new size in the last word, so a later growth shows them clear.
  if (n % 64 != 0) FWords.back() &= (std::uint64_t{1} << (n % 64)) - 1;
  FSize = n;
}

void TBitFld::Clear() { std::fill(FWords.begin(), FWords.end(), 0); }

void TBitFld::SetBit(std::int32_t i, bool b) {
  if (i < 1 || i > FSize)
    throw EVEKError("TBitFld.SetBit: index " + std::to_string(i) + " out of range 1.." + std::to_string(FSize));
  // Bit i sits in word (i−1)/64 at position (i−1)%64; for example, i = 65 is bit 0 of word 1.
  const auto k = static_cast<std::size_t>(i - 1);
  const std::uint64_t mask = std::uint64_t{1} << (k % 64);
  if (b)
    FWords[k / 64] |= mask;
  else
    FWords[k / 64] &= ~mask;
}

bool TBitFld::GetBit(std::int32_t i) const {
  if (i < 1 || i > FSize) return false;
  const auto k = static_cast<std::size_t>(i - 1);
  return (FWords[k / 64] >> (k % 64)) & 1U;
}

std::int32_t TBitFld::Count() const {
  std::int32_t c = 0;
  for (const std::uint64_t w : FWords) c += std::popcount(w);
  return c;
}

}  // namespace vek
