#pragma once
// A temporary folder for a test, removed with everything in it at the end of its scope.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vek::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vek_test_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The folder's path, or a path inside it.
  std::string Path(std::string_view relative = {}) const {
    return relative.empty() ? FPath.string() : (FPath / std::string(relative)).string();
  }

  /// Writes bytes to a file inside the folder (creating parent folders) and returns its path.
  std::string WriteFile(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path p = FPath / std::string(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }

  /// The bytes of a file.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path FPath;
};

}  // namespace vek::testing
