/*
 * Claims a new directory under the system's temporary one and deletes it with its owner. Paths
 * cross this interface as UTF-8 strings, so a result of File() can go straight to ReadFile or
 * WriteFile. Failures there throw, which ends the calling test.
 */
#include "scoped_temp_dir.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace vantrel::testing {

ScopedTempDir::ScopedTempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate =
        base / ("vantrel-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    // False means the name already exists, so another run's folder is not adopted; other errors
    // throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

ScopedTempDir::~ScopedTempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScopedTempDir::File(std::string_view name) const {
  // An empty name gives the folder itself with a trailing separator.
  std::filesystem::path file = path_ / std::filesystem::u8path(name);
  std::u8string text = file.u8string();
  return std::string(text.begin(), text.end());
}

std::vector<std::string> ScopedTempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    std::u8string name = entry.path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  // An empty file sets failbit on `content`, yet str() still returns "".
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, std::string_view content) {
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A failed open is caught here too.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace vantrel::testing
