#include "messages/shell_words.h"

#include <algorithm>
#include <array>

#include "messages/cp949.h"

namespace kirvel::messages {
namespace {

bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool is_plain(char c, std::string_view also) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         also.find(c) != std::string_view::npos;
}

bool all_plain(std::string_view name, std::string_view also) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [&](char c) { return is_plain(c, also); });
}

bool holds_control(std::string_view name) { return std::any_of(name.begin(), name.end(), is_control); }

// ‘ ’ ‚ ‛ “ ” „ in UTF-8 (E2 80 98 to E2 80 9E), and ‘ ’ “ ” in code page
// 949 (A1 AE to A1 B1). Found anywhere, even across two characters: a name
// left without its command for that is safe all the same.
bool holds_typographic_quote(std::string_view name) {
  constexpr std::array<std::string_view, 11> kQuotes = {
      "‘", "’", "‚", "‛", "“", "”", "„",
      cp949::text<"‘">, cp949::text<"’">, cp949::text<"“">, cp949::text<"”">,
  };
  return std::any_of(kQuotes.begin(), kQuotes.end(),
                     [&](std::string_view quote) { return name.find(quote) != std::string_view::npos; });
}

}  // namespace

std::optional<std::string> posix_shell_word(std::string_view name) {
  if (holds_control(name)) return std::nullopt;
  if (all_plain(name, "._-/+,:@%")) return std::string(name);
  std::string word = "'";
  for (const char c : name) {
    if (c == '\'') word.append("'\\''");
    else word.push_back(c);
  }
  word.push_back('\'');
  return word;
}

std::optional<std::string> windows_command_word(std::string_view name) {
  if (holds_control(name) || name.find_first_of("\"%!$`") != std::string_view::npos ||
      holds_typographic_quote(name)) {
    return std::nullopt;
  }
  if (all_plain(name, "._-\\/:+")) return std::string(name);
  // 2n backslashes before a quote are n backslashes and the quote's end.
  const std::size_t kept = name.find_last_not_of('\\') + 1;  // npos + 1 is 0
  std::string word = "\"";
  word.append(name);
  word.append(name.size() - kept, '\\');
  word.push_back('"');
  return word;
}

}  // namespace kirvel::messages
