// The first bytes that tell a record file, which decide whether an existing
// file may be emptied, and the tables the writer writes by.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/layout.h"
#include "records/record_writer.h"
#include "tests/support/string_sink.h"

namespace kirvel::records {
namespace {

TEST(MayBeEmptied, OnlyAFileThatBeginsAsARecordFile) {
  struct Case {
    std::string first_bytes;
    bool may;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"T", true},
      {"TN  XX\xC3", true},  // cut short inside 천
      {"TN  XX\xC3\xB5", true},
      {"TN  XX\xC3\xB5     ", true},
      {"TN  XX\xC3\xB6", false},
      {"TN  XY", false},
      {"tn  xx\xC3\xB5", false},
      {"\xEF\xBB\xBFTN  XX", false},
      {" TN  XX\xC3", false},
      {"TN\tXX", false},
      {std::string("\0", 1), false},
      {"0.5 3 0 10", false},
      {"x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(may_be_emptied(c.first_bytes), c.may) << ::testing::PrintToString(c.first_bytes);
}

// What the record writer writes first is what the rule takes, at every length.
TEST(MayBeEmptied, EveryStartOfWhatTheWriterWrites) {
  std::string written;
  records::RecordWriter writer(std::make_unique<kirvel::testing::StringSink>(written));
  writer.header_records(3);
  writer.end_record();
  writer.close();
  ASSERT_GE(written.size(), kRecordFileStartBytes);
  for (std::size_t n = 0; n <= kRecordFileStartBytes; ++n) EXPECT_TRUE(may_be_emptied(written.substr(0, n))) << n;
}

}  // namespace
}  // namespace kirvel::records
