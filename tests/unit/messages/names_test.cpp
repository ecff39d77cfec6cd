// Names shown as the user wrote them: UTF-8 kept, code page 949 read by the
// tables of messages/cp949.h, checked against the system's converter.
#include "messages/names.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "messages/cp949.h"

namespace kirvel::app {
namespace {

// iconv from CP949 to UTF-32 of one character, or nothing when it is none.
std::optional<char32_t> system_decode(unsigned lead, unsigned trail) {
  const iconv_t cd = iconv_open("UTF-32LE", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[8] = {};
  char* in = bytes;
  char* to = reinterpret_cast<char*>(out);
  std::size_t in_left = 2, to_left = sizeof out;
  const bool done = iconv(cd, &in, &in_left, &to, &to_left) != static_cast<std::size_t>(-1) && in_left == 0 &&
                    to_left == sizeof out - 4;
  iconv_close(cd);
  if (!done) return std::nullopt;
  char32_t code = 0;
  for (int k = 3; k >= 0; --k) code = code << 8 | out[k];
  return code;
}

TEST(Cp949Decode, EveryTwoByteCodeAgreesWithTheSystemWhereTheTablesKnowIt) {
  int known = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x41; trail <= 0xFE; ++trail) {
      const char32_t c = cp949::decode(lead, trail);
      const std::optional<char32_t> system = system_decode(lead, trail);
      if (c != 0) {
        ++known;
        ASSERT_EQ(system, c) << std::hex << lead << ' ' << trail;
        const cp949::Code back = cp949::encode(c);
        ASSERT_EQ(back.length, 2u);
        EXPECT_EQ(static_cast<unsigned char>(back.bytes[0]), lead);
        EXPECT_EQ(static_cast<unsigned char>(back.bytes[1]), trail);
      } else if (system) {
        // What the tables lack is neither a syllable nor one of their symbols.
        EXPECT_FALSE(*system >= 0xAC00 && *system <= 0xD7A3) << std::hex << lead << ' ' << trail;
        EXPECT_EQ(cp949::encode(*system).length, 0u) << std::hex << lead << ' ' << trail;
      }
    }
  }
  EXPECT_EQ(known, 11172 + 353);  // every syllable and every symbol of the tables, once
}

TEST(Names, Utf8StaysAndCodePage949IsRead) {
  const struct {
    std::string bytes, shown;
  } cases[] = {
      {"out.txt", "out.txt"},
      {"\xED\x95\x9C\xEA\xB0\x95.dat", "한강.dat"},             // UTF-8
      {"\xC7\xD1\xB0\xAD.dat", "한강.dat"},                     // code page 949
      {"\x81\x41.txt", "갂.txt"},                               // a syllable of the extension
      {"\xA1\xA4\xC7\xD1", "·한"},                              // a symbol
      {"\xCA\xC0.txt", "\uFFFD.txt"},                           // a character the tables lack (a Hanja)
      {"\xC7\xD1\xFF", "한\uFFFD"},                             // a byte that starts none
      {"\xC7", "\uFFFD"},                                       // cut short
  };
  for (const auto& c : cases) EXPECT_EQ(name_as_utf8(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace kirvel::app
