// libFuzzer target of the symbol repository file reader (TSymbolRepository::ReadFromOpenXMLFile).
//
// The input's first byte chooses the block id asked for (bits 0-1: "", "set1", "SET1", "a");
// the rest is the file. Checked: a block that is not found changes nothing, and what was read
// is stored and loaded back as equal entries.

#include <vek/dodudu/symbol_repository.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using namespace vek;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string TempName(const char* suffix) { return "/tmp/fuzz_symbol_file_" + std::to_string(::getpid()) + suffix; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kIds[] = {"", "set1", "SET1", "a"};
  const std::string id = kIds[data[0] & 3];
  const std::string input = TempName(".xml"), output = TempName("_out.xml");
  {
    FILE* f = std::fopen(input.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }

  TSymbolRepository repo;
  repo.SetNEntries(1);
  repo.SetValues(1, DefaultSymbolRecord());
  const bool found = repo.LoadFromFile(input, id);
  Check(found || (repo.NumEntries() == 1 && repo.GetValues(1) == DefaultSymbolRecord()));
  if (found) {
    repo.StoreOnFile(output, id);
    TSymbolRepository back;
    Check(back.LoadFromFile(output, id));
    Check(back.NumEntries() == repo.NumEntries());
    for (std::int32_t i = 1; i <= repo.NumEntries(); ++i) Check(back.GetValues(i) == repo.GetValues(i));
  }
  std::remove(input.c_str());
  std::remove(output.c_str());
  return 0;
}
