// TextSource on arbitrary bytes, read by a sequence of word, integer and real
// reads the input chooses, each compared with the straightforward model of
// the reading rules: same result, same value (reals to the bit, so that every
// real equals what strtod gives), same end and failed flags. A failed source
// must stay failed and leave every later target unchanged.
//
// Input: byte 0 the chunk size the bytes arrive in (its low 7 bits; 0: all at
// once) and, in its high bit, whether reading fails with EIO half-way, byte 1
// the number n of script bytes, bytes 2 .. n + 1 the script (each byte % 3:
// word, integer, real; repeated while the source is good), the rest the text.
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "input/source.h"
#include "tests/support/memory_stream.h"
#include "tests/reference/reading_reference.h"

namespace {

using kirvel::input::MemoryStream;
using kirvel::input::TextSource;
namespace reference = kirvel::input::reference;

[[noreturn]] void fault(const char* what, std::size_t step) {
  std::fprintf(stderr, "source_fuzz: %s at read %zu\n", what, step);
  std::abort();
}

void check(bool holds, const char* what, std::size_t step) {
  if (!holds) fault(what, step);
}

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Targets start at values no read stores by accident.
constexpr std::int32_t kUntouchedInteger = 777;
constexpr double kUntouchedReal = 777.25;
const char kUntouchedWord[] = "<untouched>";

void read_once(TextSource& source, reference::Reader& model, int kind, std::size_t step) {
  const bool was_failed = source.failed();
  const std::size_t position = model.position();
  bool stored = false;
  switch (kind) {
    case 0: {
      std::string got = kUntouchedWord, expected = kUntouchedWord;
      stored = source.read_word(got);
      check(stored == model.read_word(expected), "word result differs", step);
      check(got == expected, "word differs", step);
      if (was_failed) check(got == kUntouchedWord, "a failed source changed a word", step);
      break;
    }
    case 1: {
      std::int32_t got = kUntouchedInteger, expected = kUntouchedInteger;
      stored = source.read_integer(got);
      check(stored == model.read_integer(expected), "integer result differs", step);
      check(got == expected, "integer differs", step);
      if (was_failed) check(got == kUntouchedInteger, "a failed source changed an integer", step);
      break;
    }
    default: {
      double got = kUntouchedReal, expected = kUntouchedReal;
      stored = source.read_real(got);
      check(stored == model.read_real(expected), "real result differs", step);
      check(same_bits(got, expected), "real differs from strtod", step);
      if (was_failed) check(same_bits(got, kUntouchedReal), "a failed source changed a real", step);
      break;
    }
  }
  check(model.position() >= position, "the source moved backwards", step);
  check(source.at_end() == model.at_end(), "end of data differs", step);
  check(source.failed() == model.failed(), "failed state differs", step);
  if (was_failed) check(source.failed() && !stored, "a failed source came back", step);
  check(source.failed() == source.stop().happened, "a failure without its stop, or the reverse", step);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t chunk = (data[0] & 0x7F) == 0 ? kirvel::input::kWhole : (data[0] & 0x7F);
  const bool read_error = (data[0] & 0x80) != 0;
  const std::size_t script_size = std::min<std::size_t>(data[1], size - 2);
  const std::uint8_t* script = data + 2;
  const std::string text(reinterpret_cast<const char*>(data + 2 + script_size), size - 2 - script_size);

  // A read error ends the bytes where it happens, as far as the values go.
  const std::optional<std::size_t> error_at = read_error ? std::optional(text.size() / 2) : std::nullopt;
  TextSource source(std::make_unique<MemoryStream>(text, chunk, error_at));
  reference::Reader model(std::string_view(text).substr(0, error_at.value_or(text.size())));
  // Every read that stores a value consumes at least one byte, so the source
  // fails within size + 2 reads; a few more show that it stays failed.
  const std::size_t reads = text.size() + 6;
  for (std::size_t step = 0; step < reads; ++step) {
    const int kind = script_size == 0 ? static_cast<int>(step % 3) : script[step % script_size] % 3;
    read_once(source, model, kind, step);
  }
  check(source.failed(), "the source never failed", reads);
  // Bytes run out only at the read error or at a 0x1A before it.
  const bool error_reached = error_at && text.find('\x1A') >= *error_at;
  if (error_reached && source.stop().end_of_data) check(source.stop().error == EIO, "the read error was lost", reads);
  return 0;
}
