// append_decimal on arbitrary doubles, compared with the slow exact reference.
//
// Input: 8 bytes of a double's bit pattern, then a byte choosing the width
// and one choosing the decimals. With the low bit of the width byte clear the
// field is one the record file uses (width 6 or 8, 0 or 2 decimals); with it
// set any width up to 63 and any allowed count of decimals (0 to 40).
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "records/field.h"
#include "tests/reference/decimal_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, sizeof bits);
  const double value = std::bit_cast<double>(bits);
  const bool in_use = (data[8] & 1) == 0;
  const int width = in_use ? ((data[8] & 2) != 0 ? 8 : 6) : (data[8] >> 2);
  const int decimals = in_use ? ((data[9] & 1) != 0 ? 2 : 0) : data[9] % 41;

  std::string field = "|";  // what was there before must stay
  kirvel::records::append_decimal(field, value, width, decimals);
  std::string expected = "|";
  expected.append(kirvel::records::reference(value, width, decimals));
  if (field != expected) {
    std::fprintf(stderr, "field_fuzz: %a width %d decimals %d\n  append_decimal: \"%s\"\n  reference:      \"%s\"\n",
                 value, width, decimals, field.c_str(), expected.c_str());
    std::abort();
  }
  return 0;
}
