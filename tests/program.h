// Runs the built program in a fresh temporary folder, as a user would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kirvel::testing {

struct Outcome {
  int status = -1;  // exit status, or -1 when it did not run or exit normally
  std::string out;  // standard output bytes
  std::string err;  // standard error bytes
  long peak_kib = 0;  // the program's peak resident set size
};

// Converts UTF-8 test text to the program's code page 949.
std::string cp949(std::string_view utf8);

// Each test runs in a temporary folder of its own, removed afterwards.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path path(const std::string& name) const { return folder_ / name; }
  void write(const std::string& name, std::string_view bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

  // Runs kirvel with `console` as its standard input and the given arguments.
  Outcome run(std::string_view console, const std::vector<std::string>& arguments = {}) const;

  // The six header records, page count as given.
  static std::string headers(std::string_view page_count);
  // Banner, credit lines and the four prompts: all the program ever prints.
  static void expect_dialogue(const std::string& out);

 private:
  std::filesystem::path folder_;
};

}  // namespace kirvel::testing
