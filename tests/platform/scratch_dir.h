/*
 * Gives a test its own directory on disk for as long as the object lives, with helpers to put
 * files in and read files back. The constructor builds a unique name, clears whatever is at that
 * path and creates the directory; the destructor deletes it with all its contents, so anything
 * using the files must finish first.
 */
#pragma once
// A fresh directory under the system temp dir for one test, removed with the object. Named after
// the running test and the process, so parallel test runs never share one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace testing_support {

class ScratchDir {
 public:
  ScratchDir() {
    // Null when no test is running; the name then consists of the process id and the counter
    // alone.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The counter keeps apart several directories made within one test or one loop.
    std::string name = "hh-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++);
    if (info) name += std::string("-") + info->test_suite_name() + "-" + info->name();
    // Names of parameterized tests contain slashes, which would turn the name into nested
    // directories.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    // A killed run may have left a directory behind, and process ids are reused.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the directory while the other object still uses it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  void Write(std::string_view name, std::string_view bytes) const { WriteTo(path_ / name, bytes); }
  static void WriteTo(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
