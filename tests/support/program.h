// Runs the built program in a fresh temporary folder, as a user would.
//
// By default that is the Linux build. With KIRVEL_TEST_WINDOWS_BUILD set to
// the folder of the Windows build, the same tests run kirvel.exe under Wine
// (`wine` from PATH, with the caller's WINEPREFIX) and expect the same bytes:
// only the system's own error texts differ, and those the tests take from
// the platform under test (system_text below).
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kirvel::testing {

struct Outcome {
  int status = -1;  // exit status, or -1 when it did not run or exit normally
  std::string out;  // standard output bytes
  std::string err;  // standard error bytes
  long peak_kib = 0;  // the program's peak resident set size (not measured under Wine)
};

// Converts UTF-8 test text to the program's code page 949.
std::string cp949(std::string_view utf8);

// A warning of the survey checks as standard error shows it: "kirvel: 경고: ",
// then `utf8`, then CR LF, in code page 949.
std::string warning(std::string_view utf8);

// Whether the program under test is the Windows build, run under Wine.
bool windows_build();

// A failure the system reports: its code on each system, for the ones the
// tests provoke.
struct SystemError {
  int posix = 0;               // errno
  unsigned long windows = 0;   // GetLastError
};
namespace errors {
inline constexpr SystemError invalid_name{EINVAL, 123};  // ERROR_INVALID_NAME: a zero byte in a name
// Windows opens no folder as a file and says ERROR_ACCESS_DENIED; the program
// then says it is a folder, as ERROR_DIRECTORY_NOT_SUPPORTED.
inline constexpr SystemError is_a_directory{EISDIR, 336};
inline constexpr SystemError no_such_folder{ENOENT, 3};  // ERROR_PATH_NOT_FOUND
// Wine says ERROR_FILE_NOT_FOUND for a name longer than the file system
// takes (Windows itself says ERROR_FILENAME_EXCED_RANGE).
inline constexpr SystemError name_too_long{ENAMETOOLONG, 2};
// A name longer than the program keeps is refused by the program itself.
inline constexpr SystemError name_over_bound{ENAMETOOLONG, 206};  // ERROR_FILENAME_EXCED_RANGE
inline constexpr SystemError disk_full{ENOSPC, 112};  // ERROR_DISK_FULL
inline constexpr SystemError permission_denied{EACCES, 5};  // ERROR_ACCESS_DENIED
// ERROR_NO_UNICODE_TRANSLATION: typed bytes that are no code page 949 text
// name no file on Windows (on POSIX systems any bytes do).
inline constexpr SystemError no_such_character{0, 1113};
}  // namespace errors

// What kirvel.exe shows last on a console of its own, before it waits for a key.
inline constexpr const char* kPressAnyKey = "끝내려면 아무 키나 누르십시오";

// Wine's console draws on the terminal with control sequences (the cursor,
// blanks as cursor moves, a CR before each CR LF): what is left without them.
std::string without_control_sequences(const std::string& shown);

// The program under test: the Linux build, or kirvel.exe for Wine to run.
std::string program_file();

// In a child process: becomes the program under test, in the current folder
// with the current standard streams. Never returns.
[[noreturn]] void exec_program(const std::vector<std::string>& arguments = {});

// In a child process: the locale the program is run in, the only locale
// variable set, LC_ALL (Linux; Wine keeps the caller's, as it names files by
// it). The tests run the program in "C" unless they say otherwise: standard
// error into a file is then code page 949, as the expectations are written
// (in a UTF-8 locale it would be UTF-8).
void set_program_locale(const char* locale = "C");

// In a child process: becomes the program under test, in the current folder,
// with standard input read from the file `in` and standard output and error
// appended to the files `out` and `err` (which may be one file). Under Wine
// the Windows command interpreter makes the redirections, so that the
// program is handed the files as Windows hands them. Never returns.
[[noreturn]] void exec_program_on_files(const std::string& in, const std::string& out, const std::string& err);

// What a diagnostic says for `error` on the system under test, in code page
// 949: for the common failures the program's own Korean words, for any other
// strerror on Linux or the system's message (asked of Windows under Wine).
std::string system_text(SystemError error);

// Where standard output can go that takes nothing: a full device
// (/dev/full), a pipe whose reading end is closed, a file opened for reading
// only.
enum class UnwritableOutput { full_device, closed_pipe, read_only };

// Each test runs in a temporary folder of its own, removed afterwards.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Where the file a user names by typing `name` is stored. Typed names are
  // code page 949; Windows stores names as Unicode, which Wine keeps in UTF-8.
  std::filesystem::path path(const std::string& name) const;
  void write(const std::string& name, std::string_view bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

  // Runs kirvel with `console` as its standard input and the given arguments.
  Outcome run(std::string_view console, const std::vector<std::string>& arguments = {}) const;

  // Runs kirvel as run() does, but with its standard output where nothing
  // can be written; the outcome's `out` is then empty.
  Outcome run_losing_output(UnwritableOutput where, std::string_view console,
                            const std::vector<std::string>& arguments = {}) const;

  // From now on runs kirvel with no more than `bytes` of address space
  // (RLIMIT_AS), so that a large allocation fails as it would on a machine
  // short of memory; 0 for no limit.
  void limit_address_space(std::size_t bytes) { address_space_ = bytes; }

  // From now on runs kirvel in `locale` (LC_ALL) rather than "C" (see
  // set_program_locale).
  void run_in_locale(std::string locale) { locale_ = std::move(locale); }

  // From now on runs kirvel as an unprivileged user, to whom the folder and
  // the files in it so far are handed: so that a file without read
  // permission is one to the program even when the tests run as root. False,
  // with the reason in `why_not`, when that cannot be done.
  bool run_unprivileged(std::string& why_not);

  // Mounts a file system with no space left on it on the new folder `name`
  // (unmounted when the test ends), holding the empty file `name`/`file`
  // made before it filled up: not a byte can be written to it, as on a full
  // disk. False, with the reason in `why_not`, when that cannot be done (it
  // needs root).
  bool mount_full_folder(const std::string& name, const std::string& file, std::string& why_not);

  // What `kirvel --help` shows on standard output, as the tests' standard
  // streams get it: the usage.
  std::string usage() const { return run("", {"--help"}).out; }

  // The six header records, page count as given.
  static std::string headers(std::string_view page_count);
  // Banner, credit lines and the four prompts: all the program ever prints.
  static void expect_dialogue(const std::string& out);

 private:
  // Standard output is what `open_output` opens (a descriptor, or -1).
  template <typename OpenOutput>
  Outcome run_with(std::string_view console, const std::vector<std::string>& arguments,
                   OpenOutput&& open_output) const;

  std::filesystem::path folder_;
  bool unprivileged_ = false;
  std::vector<std::filesystem::path> mounts_;
  std::size_t address_space_ = 0;
  std::string locale_ = "C";
};

}  // namespace kirvel::testing
