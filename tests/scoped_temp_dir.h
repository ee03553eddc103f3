#ifndef VANTREL_TESTS_SCOPED_TEMP_DIR_H_
#define VANTREL_TESTS_SCOPED_TEMP_DIR_H_

// Scratch folders and whole-file reads and writes for tests.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing {

// A fresh folder that is removed with everything in it when the object goes.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside the folder, as a UTF-8 string.
  std::string File(std::string_view name) const;
  // The names of everything in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, std::string_view content);

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_SCOPED_TEMP_DIR_H_
