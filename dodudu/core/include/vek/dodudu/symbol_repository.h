#pragma once
// TSymbolRepository: a numbered list of named landmark symbols with a one-level backup, kept
// in a symbol file.

#include <vek/dodudu/core_export.h>
#include <vek/dodudu/landmark_records.h>
#include <vek/support/component.h>
#include <vek/support/text_file.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace vek {

/// A non-visual component holding symbols numbered 1..NumEntries(), so that a host can offer a
/// palette of symbols. Entry i is element i - 1 of an array whose length may exceed the count:
/// positions beyond the count keep what they held (growing the count shows them again), and
/// positions never used hold all-zero records (lmPlus, numbers and colours 0, opaque, empty
/// name, category 0).
///
/// The symbol file (Windows-1252, lines ending in CR LF):
///
///     <?xml version="1.0"?>
///
///     <!-- TDodUdu Landmark Repository / VEK Component Suite -->
///     <lmsymbols sig="VERIRorar" vers="1.0" id="DataID">
///     <symbol element="E" name="N" category="C" colorfg="F" colorbg="B" size="S" transp="T" dir="D" leng="L" />
///     ...
///     </lmsymbols>
///
/// E is the kind's name from LMTypeNames, F and B are 8 upper-case hexadecimal digits, T is
/// "TRUE" or "FALSE", the others decimal integers. Values have no escaping: a double quote in a
/// name or in DataID is written as an apostrophe (so the line still reads back whole), CR, LF
/// and TAB as blanks. A kind outside 0..9 is written as its ordinal and reads back as lmCross.
///
/// A failed allocation of the array raises EVEKDodUduError `Component "<Name>": insufficient
/// memory` and leaves the repository as it was.
class VEK_DODUDU_CORE_EXPORT TSymbolRepository : public TComponent {
 public:
  /// An empty repository (no entries, no backup; room for 1000 entries) owned by AOwner.
  explicit TSymbolRepository(TComponent* AOwner = nullptr);

  /// Number of entries.
  std::int32_t NumEntries() const { return FNEntries; }
  /// Sets the count to n and the array's length to exactly n (entries beyond the old count hold
  /// what the array held there, all-zero records where it never held one). A negative n is
  /// ignored.
  void SetNEntries(std::int32_t n);

  /// Entry ix, or DefaultSymbolRecord() when ix is outside 1..NumEntries().
  TSymbol GetValues(std::int32_t ix) const;
  /// Alias of GetValues.
  TSymbol Symbols(std::int32_t ix) const { return GetValues(ix); }
  /// Replaces entry ix; nothing happens when ix is outside 1..NumEntries().
  void SetValues(std::int32_t ix, const TSymbol& v);

  /// Sets entries 1..NumEntries() to DefaultSymbolRecord(); the count is unchanged.
  void Clear();
  /// Makes the backup a copy of entries 1..NumEntries() with their count.
  void Backup();
  /// Sets the count and the array's length to the backup's count and copies the backup's
  /// entries back.
  void Restore();
  /// Number of entries in the backup.
  std::int32_t NumBackupEntries() const { return FNEntriesBak; }

  /// From another TSymbolRepository: copies its count, its backup count, its entries and its
  /// backup entries (the two repositories never share arrays). Otherwise as TPersistent.
  void Assign(const TPersistent* Source) override;
  /// Into a TSymbolRepository: Dest->Assign(this). Otherwise as TPersistent.
  void AssignTo(TPersistent* Dest) const override;

  /// Writes the symbol file (layout above) with the block id DataID (UTF-8), replacing any file
  /// FName. Raises std::filesystem::filesystem_error when the file cannot be written.
  void StoreOnFile(std::string_view FName, std::string_view DataID) const;
  /// Opens FName and reads the block DataID with ReadFromOpenXMLFile. Returns false, changing
  /// nothing, when the file cannot be opened; read errors raise std::filesystem::filesystem_error.
  bool LoadFromFile(std::string_view FName, std::string_view DataID);
  /// Reads a symbol block from the current position of a text file open for reading.
  ///
  /// The header is the first line containing, in any ASCII letter case, "<lmsymbols" and
  /// "verirorar" and, when DataID is not empty, whose id (the text after the first `id="` up to
  /// the next double quote, blanks at both ends removed) equals DataID in any letter case.
  /// Without one: false, the repository unchanged. Otherwise the count becomes 0 and the array's
  /// length 1000 (keeping its first entries), and each `symbol` tag up to `</dodudu>` or the end
  /// of the file appends one entry (growing the array to n + 1000 when the count n reaches
  /// 1001, 2001, ...). Missing attributes give 0, an empty name, false, colours 0 and the kind
  /// lmCross; element names are compared with LMTypeNames in any letter case (an unknown name
  /// gives lmCross); the name is cut to 40 bytes.
  bool ReadFromOpenXMLFile(TTextFile& F, std::string_view DataID);

 private:
  // Resizes an array, raising "insufficient memory" when that fails.
  void Resize(std::vector<TSymbol>& array, std::int32_t n) const;

  std::vector<TSymbol> FSymbols;  // its size is the array's length
  std::int32_t FNEntries = 0;
  std::vector<TSymbol> FSymbolsBak;
  std::int32_t FNEntriesBak = 0;
};

}  // namespace vek
