// Code page 949 read back (messages/cp949_decode.h), against the system's own
// converter, iconv, for every byte and every pair of bytes.
#include "messages/cp949_decode.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace cp949 = kirvel::cp949;

// iconv from CP949 to UTF-8 of exactly these bytes, or nothing when they are
// no whole characters.
class Iconv {
 public:
  Iconv() : cd_(iconv_open("UTF-8", "CP949")) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> operator()(std::string_view bytes) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(bytes.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    if (iconv(cd_, &in, &in_left, &to, &to_left) == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
    out.resize(out.size() - to_left);
    return out;
  }

 private:
  iconv_t cd_;
};

std::string bytes(std::uint32_t lead, std::uint32_t trail) {
  return {static_cast<char>(static_cast<unsigned char>(lead)), static_cast<char>(static_cast<unsigned char>(trail))};
}

// A pair it reads, it reads as iconv does, and the writer writes that
// character back as the same pair; a pair it does not read, iconv does not
// read either.
TEST(Cp949Decode, EveryPairAsIconvReadsIt) {
  Iconv iconv;
  ASSERT_TRUE(iconv.ok());
  std::size_t read = 0;
  for (std::uint32_t lead = 0x80; lead <= 0xFF; ++lead) {
    for (std::uint32_t trail = 0; trail <= 0xFF; ++trail) {
      const std::string pair = bytes(lead, trail);
      const cp949::Read ours = cp949::decode(pair);
      const std::optional<std::string> theirs = iconv(pair);
      SCOPED_TRACE(testing::Message() << std::hex << lead << ' ' << trail);
      if (ours.length == 0) {
        EXPECT_FALSE(theirs.has_value()) << "iconv reads " << *theirs;
        continue;
      }
      ASSERT_EQ(ours.length, 2u);
      ++read;
      std::string utf8;
      cp949::append_utf8(utf8, ours.code);
      ASSERT_TRUE(theirs.has_value());
      EXPECT_EQ(utf8, *theirs);
      const cp949::Code back = cp949::encode(ours.code);
      if (back.length != 0) {
        EXPECT_EQ(std::string(back.bytes, back.length), pair);
      }
    }
  }
  EXPECT_EQ(read, 11'172 + std::size(cp949::tables::kOthers));
}

TEST(Cp949Decode, TextsWithBytesThatStartNoCharacter) {
  struct Case {
    std::string_view cp949;
    std::string kept;      // UTF-8
    std::string replaced;  // UTF-8
  };
  const Case cases[] = {
      {cp949::text<"출력화일 'a.txt'">, "출력화일 'a.txt'", "출력화일 'a.txt'"},
      {"", "", ""},
      {"\xC3", "\xC3", "\uFFFD"},                       // a lead byte cut off at the end
      {"a\x80z", "a\x80z", "a\uFFFDz"},                  // 80 starts nothing
      {"\xC3\x20\xC3\xE2", "\xC3 출", "\uFFFD 출"},       // a lead byte before a blank
      {"\xFF\xB0\xA1", "\xFF가", "\uFFFD가"},
      {"\x81\x41\xC6\x52\xC6\x53", "갂힣\xC6S", "갂힣\uFFFDS"},  // the extension's first and last, then none
      {"\xCA\xA1\xA1\xA4", "伽·", "伽·"},                // a hanja, a symbol
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp949::to_utf8(c.cp949, cp949::Unreadable::kept), c.kept) << c.kept;
    EXPECT_EQ(cp949::to_utf8(c.cp949, cp949::Unreadable::replaced), c.replaced) << c.kept;
  }
}

}  // namespace
