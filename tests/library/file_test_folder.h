#pragma once
// A fresh folder per test, removed afterwards; the current folder is put back
// too, since several functions under test change it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace pasrun::testing {

class FileTestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("pasrun-files-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(root_);
    savedFolder_ = std::filesystem::current_path();
  }
  void TearDown() override {
    std::filesystem::current_path(savedFolder_);
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
  }

  // The path of a name inside the folder, as a script would write it.
  std::string path(const std::string& name) const { return (root_ / name).string(); }

  void write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = root_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(root_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(root_ / name); }

  // Runs a shell command inside the folder; true when it exits with 0.
  bool run(const std::string& command) const {
    std::string line = "cd '" + root_.string() + "' && ( " + command + " ) >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
  }

  std::filesystem::path root_;
  std::filesystem::path savedFolder_;
};

}  // namespace pasrun::testing
