// Names shown as the user wrote them: UTF-8 kept, code page 949 read by
// messages/cp949_decode.h (checked against the system's converter by its own test).
#include "messages/names.h"

#include <gtest/gtest.h>

#include <string>

#include "messages/cp949.h"

namespace kirvel::messages {
namespace {

TEST(Names, Utf8StaysAndCodePage949IsRead) {
  const struct {
    std::string bytes, shown;
  } cases[] = {
      {"out.txt", "out.txt"},
      {"\xED\x95\x9C\xEA\xB0\x95.dat", "한강.dat"},             // UTF-8
      {"\xC7\xD1\xB0\xAD.dat", "한강.dat"},                     // code page 949
      {"\x81\x41.txt", "갂.txt"},                               // a syllable of the extension
      {"\xA1\xA4\xC7\xD1", "·한"},                              // a symbol
      {"\xCA\xC0.txt", "各.txt"},                               // a Hanja
      {"\xC9\x41.txt", "\uFFFDA.txt"},                          // no character: the lead byte alone
      {"\xC7\xD1\xFF", "한\uFFFD"},                             // a byte that starts none
      {"\xC7", "\uFFFD"},                                       // cut short
  };
  for (const auto& c : cases) EXPECT_EQ(name_as_utf8(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace kirvel::messages
