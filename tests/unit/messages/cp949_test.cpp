// The texts' code page 949 bytes, made by the compiler (messages/cp949.h),
// against the system's own converter, iconv, for every character.
#include "messages/cp949.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace cp949 = kirvel::cp949;

// iconv from UTF-8 to CP949, or nothing when it cannot convert the text.
class Iconv {
 public:
  Iconv() : cd_(iconv_open("CP949", "UTF-8")) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> operator()(std::string_view utf8) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(utf8.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* to = out.data();
    std::size_t to_left = out.size();
    if (iconv(cd_, &in, &in_left, &to, &to_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - to_left);
    return out;
  }

 private:
  iconv_t cd_;
};

std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::optional<std::string> converted(std::string_view text) {
  std::string out(2 * text.size(), '\0');
  const cp949::Converted c = cp949::convert(text, out.data());
  if (c.result != cp949::Result::converted) return std::nullopt;
  out.resize(c.size);
  return out;
}

// Every character the converter writes, it writes as iconv does; it writes
// every Hangul syllable, every character of its table, ASCII, and nothing else.
TEST(Cp949, EveryCharacterAsIconvWritesIt) {
  Iconv iconv;
  ASSERT_TRUE(iconv.ok());
  std::size_t syllables = 0, written = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string text = utf8(c);
    const cp949::Decoded decoded = cp949::decode_utf8(text);
    ASSERT_EQ(decoded.length, text.size()) << std::hex << static_cast<std::uint32_t>(c);
    ASSERT_EQ(decoded.code, c);
    const cp949::Code code = cp949::encode(c);
    if (code.length == 0) continue;
    ++written;
    if (c >= 0xAC00 && c <= 0xD7A3) ++syllables;
    const std::optional<std::string> theirs = iconv(text);
    ASSERT_TRUE(theirs.has_value()) << "U+" << std::hex << static_cast<std::uint32_t>(c);
    EXPECT_EQ(std::string(code.bytes, code.length), *theirs) << "U+" << std::hex << static_cast<std::uint32_t>(c);
  }
  EXPECT_EQ(syllables, 11'172u);
  EXPECT_EQ(written, 128 + 11'172 + std::size(cp949::tables::kSymbols));
  for (const auto& symbol : cp949::tables::kSymbols) EXPECT_NE(cp949::encode(symbol.code).length, 0u);
}

// Read back: every two-byte code decodes to the character that encodes to
// it, and a code no character of the tables has decodes to nothing.
TEST(Cp949, DecodesWhatItEncodes) {
  std::size_t decoded = 0;
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned trail = 0; trail <= 0xFF; ++trail) {
      const char32_t c = cp949::decode(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      if (c == 0) continue;
      ++decoded;
      const cp949::Code code = cp949::encode(c);
      ASSERT_EQ(code.length, 2u);
      EXPECT_EQ(static_cast<unsigned char>(code.bytes[0]), lead);
      EXPECT_EQ(static_cast<unsigned char>(code.bytes[1]), trail);
    }
  }
  EXPECT_EQ(decoded, 11'172 + std::size(cp949::tables::kSymbols));
  EXPECT_EQ(cp949::decode('A', 'B'), 0u);
}

// Whole texts: the bytes made by the compiler, those made at run time, and iconv's.
TEST(Cp949, TextsAsIconvWritesThem) {
  Iconv iconv;
  ASSERT_TRUE(iconv.ok());
  struct Case {
    std::string_view compiled;
    std::string_view utf8;
  };
  const Case cases[] = {
      {cp949::text<"">, ""},
      {cp949::text<"출력화일">, "출력화일"},
      {cp949::text<"\n좌표 데이터 입력화일명[*.*] : ">, "\n좌표 데이터 입력화일명[*.*] : "},
      {cp949::text<"가힣 각 똠 쀍 햏 뷁 C6 52 → ← ·…‘’“” ～ ㄱㅎ ＡＺ ￦ ※">, "가힣 각 똠 쀍 햏 뷁 C6 52 → ← ·…‘’“” ～ ㄱㅎ ＡＺ ￦ ※"},
      {cp949::text<"ASCII: \t\r\n !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~\x7F">,
       "ASCII: \t\r\n !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~\x7F"},
      {cp949::text<"한 줄\n" "다음 줄">, "한 줄\n다음 줄"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> theirs = iconv(c.utf8);
    ASSERT_TRUE(theirs.has_value()) << c.utf8;
    EXPECT_EQ(c.compiled, *theirs) << c.utf8;
    EXPECT_EQ(converted(c.utf8), theirs) << c.utf8;
    EXPECT_EQ(c.compiled.data()[c.compiled.size()], '\0') << c.utf8;
  }
}

// What is not UTF-8, or has no bytes in code page 949, is not converted;
// the same in a literal does not compile (tests/cp949_rejects.cpp).
TEST(Cp949, RefusesWhatItCannotWrite) {
  struct Case {
    std::string_view text;
    cp949::Result result;
    std::size_t written;  // before it stopped
  };
  const Case cases[] = {
      {"\xC3", cp949::Result::not_utf8, 0},                      // cut short
      {"a\xEC\xB6", cp949::Result::not_utf8, 1},                 // 출, cut short
      {"a\x80", cp949::Result::not_utf8, 1},                      // a continuation byte alone
      {"\xC0\xAF", cp949::Result::not_utf8, 0},                  // '/', overlong
      {"\xE0\x80\xAF", cp949::Result::not_utf8, 0},              // '/', overlong
      {"\xED\xA0\x80", cp949::Result::not_utf8, 0},              // a surrogate
      {"\xF4\x90\x80\x80", cp949::Result::not_utf8, 0},          // beyond U+10FFFF
      {"\xC3\xB1", cp949::Result::not_in_code_page_949, 0},      // ñ
      {"한 \xE0\xB8\x81", cp949::Result::not_in_code_page_949, 3},  // Thai
      {"\xE6\xBC\xA2", cp949::Result::not_in_code_page_949, 0},    // a Hanja: not in the table
      {"\xF0\x9F\x98\x80", cp949::Result::not_in_code_page_949, 0},  // an emoji
  };
  for (const Case& c : cases) {
    std::string out(2 * c.text.size(), '\0');
    const cp949::Converted converted = cp949::convert(c.text, out.data());
    EXPECT_EQ(converted.result, c.result) << c.text;
    EXPECT_EQ(converted.size, c.written) << c.text;
  }
}

}  // namespace
