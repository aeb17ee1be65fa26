/*
 * Keeps a TSymbolRepository's symbols in a vector that may be larger than the count FNEntries of
 * entries in use, and accessors take 1-based indexes. Resize turns allocation failures into the
 * component's EVEKDodUduError. Backup copies the used entries into a second vector, and Restore
 * copies them back. Assign copies both vectors and both counts from another repository.
 */
#include <vek/dodudu/symbol_repository.h>

#include <vek/support/errors.h>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace vek {

TSymbolRepository::TSymbolRepository(TComponent* AOwner) : TComponent(AOwner) { Resize(FSymbols, 1000); }

// Both bad_alloc and length_error (n beyond max_size) become the same out-of-memory error.
void TSymbolRepository::Resize(std::vector<TSymbol>& array, std::int32_t n) const {
  try {
    array.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    throw EVEKDodUduError(ComponentMessage(Name(), "insufficient memory"));
  } catch (const std::length_error&) {
    throw EVEKDodUduError(ComponentMessage(Name(), "insufficient memory"));
  }
}

void TSymbolRepository::SetNEntries(std::int32_t n) {
  // A negative count is ignored; a smaller count drops the entries past it.
  if (n < 0) return;
  Resize(FSymbols, n);
  FNEntries = n;
}

TSymbol TSymbolRepository::GetValues(std::int32_t ix) const {
  // An index out of range gives DefaultSymbolRecord rather than throwing; SetValues ignores it.
  if (ix < 1 || ix > FNEntries) return DefaultSymbolRecord();
  return FSymbols[static_cast<std::size_t>(ix - 1)];
}

void TSymbolRepository::SetValues(std::int32_t ix, const TSymbol& v) {
  if (ix < 1 || ix > FNEntries) return;
  FSymbols[static_cast<std::size_t>(ix - 1)] = v;
}

// Resets only the entries in use and keeps the count.
void TSymbolRepository::Clear() {
  const TSymbol d = DefaultSymbolRecord();
  for (std::int32_t i = 0; i < FNEntries; ++i) FSymbols[static_cast<std::size_t>(i)] = d;
}

void TSymbolRepository::Backup() {
  std::vector<TSymbol> copy;
  // The copy is built first and swapped in, so a failed allocation leaves the previous backup
  // intact.
  Resize(copy, FNEntries);
  std::copy(FSymbols.begin(), FSymbols.begin() + FNEntries, copy.begin());
  FSymbolsBak.swap(copy);
  FNEntriesBak = FNEntries;
}

void TSymbolRepository::Restore() {
  Resize(FSymbols, FNEntriesBak);
  std::copy(FSymbolsBak.begin(), FSymbolsBak.begin() + FNEntriesBak, FSymbols.begin());
  FNEntries = FNEntriesBak;
}

void TSymbolRepository::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TSymbolRepository*>(Source);
  if (other == nullptr) {
    TComponent::Assign(Source);
    return;
  }
  // Self-assignment is a no-op.
  if (other == this) return;
  try {
    // Both copies are made before either swap, so a failed allocation leaves this repository
    // unchanged.
    std::vector<TSymbol> symbols(other->FSymbols), backup(other->FSymbolsBak);
    FSymbols.swap(symbols);
    FSymbolsBak.swap(backup);
  } catch (const std::bad_alloc&) {
    throw EVEKDodUduError(ComponentMessage(Name(), "insufficient memory"));
  }
  FNEntries = other->FNEntries;
  FNEntriesBak = other->FNEntriesBak;
}

void TSymbolRepository::AssignTo(TPersistent* Dest) const {
  if (auto* other = dynamic_cast<TSymbolRepository*>(Dest)) {
    other->Assign(this);
    return;
  }
  TComponent::AssignTo(Dest);
}

}  // namespace vek
