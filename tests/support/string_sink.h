// Record bytes into memory for the tests, fuzzers and benchmarks: a sink
// that keeps them, optionally failing from a chosen write on, and one that
// drops them.
#pragma once

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "records/record_writer.h"

namespace kirvel::testing {

class StringSink final : public records::ByteSink {
 public:
  // From write number `fail_at` (0-based) on, every write fails with `error`.
  explicit StringSink(std::string& bytes, std::uint64_t fail_at = std::numeric_limits<std::uint64_t>::max(),
                      int error = ENOSPC)
      : bytes_(bytes), fail_at_(fail_at), error_(error) {}
  int write(std::string_view bytes) override {
    if (writes_++ >= fail_at_) return error_;
    bytes_.append(bytes);
    return 0;
  }
  int close() override { return 0; }

 private:
  std::string& bytes_;
  std::uint64_t fail_at_;
  int error_;
  std::uint64_t writes_ = 0;
};

// Takes every write and keeps nothing but the count of bytes.
class CountingSink final : public records::ByteSink {
 public:
  int write(std::string_view bytes) override {
    bytes_ += bytes.size();
    return 0;
  }
  int close() override { return 0; }
  std::uint64_t bytes() const { return bytes_; }

 private:
  std::uint64_t bytes_ = 0;
};

}  // namespace kirvel::testing
