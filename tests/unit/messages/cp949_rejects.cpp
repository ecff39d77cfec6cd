// A text that cannot be written in code page 949 does not compile; built by
// the tests with -DCASE=n, each case must fail with the reason named, and
// case 0 must compile.
#include "messages/cp949.h"

#if CASE == 0
constexpr std::string_view kText = kirvel::cp949::text<"출력화일 …">;
#elif CASE == 1
constexpr std::string_view kText = kirvel::cp949::text<"출력화일 ก">;  // Thai
#elif CASE == 2
constexpr std::string_view kText = kirvel::cp949::text<"漢字">;  // Hanja: not in the table
#elif CASE == 3
constexpr std::string_view kText = kirvel::cp949::text<"\xC3\xE2\xB7\xC2">;  // code page 949 bytes already
#elif CASE == 4
constexpr std::string_view kText = kirvel::cp949::text<"\xC0\xAF">;  // overlong UTF-8
#endif

static_assert(!kText.empty());
