// libFuzzer target of the landmark file reader (TLandMarkList::ReadLandMarksFromOpenXMLFile).
//
// The input's first byte chooses the block id asked for (bits 0-1: "", "south", "SOUTH", "a")
// and whether a second block is read from the same open file after the first (bit 2); the rest
// is the file. Checked: the capacity rule, that a block that is not found changes nothing, that
// what was read is written and read back as equal landmarks, and that a radius removal over the
// loaded list keeps its count consistent.

#include <vek/dodudu/landmark_list.h>
#include <vek/support/text_file.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using namespace vek;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckCapacity(const TLandMarkList& list) {
  Check(list.Capacity() >= 1000 && list.Capacity() % 1000 == 0);
  Check(list.NumLandMarks() <= list.Capacity());
}

// Writes the list and reads it back: the same landmarks.
void CheckRoundTrip(const TLandMarkList& list, const std::string& id, const std::string& name) {
  list.SaveLandmarks(name, id);
  TLandMarkList back;
  Check(back.LoadLandMarks(name, id));
  Check(back.NumLandMarks() == list.NumLandMarks());
  for (std::int32_t i = 1; i <= list.NumLandMarks(); ++i) Check(back.GetLandMarkData(i) == list.GetLandMarkData(i));
}

std::string TempName(const char* suffix) { return "/tmp/fuzz_landmark_file_" + std::to_string(::getpid()) + suffix; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kIds[] = {"", "south", "SOUTH", "a"};
  const std::string id = kIds[data[0] & 3];
  const bool secondBlock = (data[0] & 4) != 0;
  const std::string input = TempName(".xml"), output = TempName("_out.xml");
  {
    FILE* f = std::fopen(input.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }

  TLandMarkList list;
  list.AddLandMark(1, 2, 3);  // a landmark that a block which is not found leaves in place
  TTextFile f;
  Check(f.OpenRead(input));
  const bool found = list.ReadLandMarksFromOpenXMLFile(f, id);
  Check(found || (list.NumLandMarks() == 1 && list.GetLandMarkData(1).Latitude == 1));
  CheckCapacity(list);
  if (found) {
    CheckRoundTrip(list, id, output);
    const std::int32_t before = list.NumLandMarks();
    const std::int32_t removed = list.RemoveLandMark(0, 0, -1, 45.0);
    Check(removed >= 0 && list.NumLandMarks() == before - removed);
    CheckCapacity(list);
    if (secondBlock && list.ReadLandMarksFromOpenXMLFile(f, "")) {
      CheckCapacity(list);
      CheckRoundTrip(list, "", output);
    }
  }
  f.Close();
  std::remove(input.c_str());
  std::remove(output.c_str());
  return 0;
}
