#include "messages/progress.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "messages/cp949.h"
#include "messages/phrases.h"

namespace kirvel::messages {
namespace {

using namespace std::chrono_literals;
constexpr auto kFirstAfter = 1s;
constexpr auto kEvery = 250ms;

// In code page 949: two columns a Hangul syllable.
constexpr std::string_view kWriting = cp949::text<"출력화일을 쓰는 중: 단면 ">;

void append_number(std::string& to, std::int64_t value) {
  std::array<char, 24> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  to.append(digits.data(), end);
}

}  // namespace

ProgressLine::ProgressLine(platform::ConsoleStream& out, platform::ConsoleStream& err, std::int32_t sections,
                           bool shown)
    : out_(out), err_(err), sections_(sections), shown_(shown), next_(Clock::now() + kFirstAfter) {}

void ProgressLine::update(std::int32_t written, std::uint64_t bytes) {
  if (!shown_) return;
  const Clock::time_point now = Clock::now();
  if (now < next_) return;
  next_ = now + kEvery;
  if (columns_ == 0) {
    out_.flush();
    // Console input that ended at a prompt leaves the cursor after it.
    if (out_.line_open() && platform::output_and_error_share_a_terminal()) {
      err_.text("\n");
      out_.line_ended();
    }
  }
  // "출력화일을 쓰는 중: 단면 83,668/200,000 (41%), 12.3 MB", the share
  // rounded down so that 100% means done; code page 949 bytes are columns on
  // the screen, so the byte count is the line's width.
  std::string line = "\r";
  line.append(kWriting);
  line.append(grouped(written));
  line += '/';
  line.append(grouped(sections_));
  if (sections_ > 0) {
    line += " (";
    append_number(line, std::int64_t{written} * 100 / sections_);
    line += "%)";
  }
  line += ", ";
  const std::uint64_t tenths = (bytes + 50'000) / 100'000;
  line.append(grouped(static_cast<std::int64_t>(tenths / 10)));
  line += '.';
  append_number(line, static_cast<std::int64_t>(tenths % 10));
  line += " MB";
  const std::size_t columns = line.size() - 1;
  if (columns < columns_) line.append(columns_ - columns, ' ');  // blanks over a longer line before
  columns_ = std::max(columns_, columns);
  err_.text(line);
  err_.flush();
}

void ProgressLine::clear() {
  if (columns_ == 0) return;
  std::string blanks(columns_ + 2, ' ');
  blanks.front() = '\r';
  blanks.back() = '\r';
  err_.text(blanks);
  err_.flush();
  columns_ = 0;
}

}  // namespace kirvel::messages
