/*
 * Runs the converter under test as a child process, natively or as a Windows build under Wine, and
 * collects its exit status, output and peak memory. The environment variable
 * KIRVEL_TEST_WINDOWS_BUILD picks the build, and the helpers for paths, locale and expected error
 * texts follow that choice. A ProgramTest owns a temporary folder from SetUp to TearDown; a run
 * feeds console input from a file there, redirects the child's output to files or to an unwritable
 * target, and reads the results back. Mounts, dropped privileges, locale and address space limit
 * are fixture state that later runs or TearDown pick up. Expected texts are built in UTF-8 and
 * compared as code page 949 bytes.
 */
#include "tests/support/program.h"

#include <fcntl.h>
#include <grp.h>
#include <iconv.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace kirvel::testing {
namespace fs = std::filesystem;
namespace {

// Converts the whole text in a single iconv call and throws when a character has no counterpart or
// the input is malformed.
std::string convert(const char* to, const char* from, std::string_view text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no converter");
  // Twice the input is enough both ways between UTF-8 and code page 949: a Hangul syllable is 3
  // bytes in one and 2 in the other, and ASCII stays at one byte.
  std::string out(text.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* out_at = out.data();
  std::size_t out_left = out.size();
  const std::size_t done = iconv(cd, &in, &in_left, &out_at, &out_left);
  // Closed before the result is checked, so that the throw below does not leak the descriptor.
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("text is not convertible");
  out.resize(out.size() - out_left);
  return out;
}

// The folder of the Windows build under test, or empty for the Linux build.
const std::string& windows_folder() {
  // Evaluated at the first call and kept, so changing the variable or the working directory later
  // has no effect.
  static const std::string folder = [] {
    // Absolute: the program runs in the test's own folder.
    const char* set = std::getenv("KIRVEL_TEST_WINDOWS_BUILD");
    return set != nullptr && *set != '\0' ? fs::absolute(set).string() : std::string();
  }();
  return folder;
}

// Runs `program` under Wine and returns what it wrote to standard output.
std::string wine_output(const std::string& program, const std::string& argument) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
  const pid_t child = fork();
  if (child == 0) {
    if (dup2(pipe_ends[1], STDOUT_FILENO) < 0) _exit(126);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    execlp("wine", "wine", program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
    // Reached only when the exec fails. _exit skips the exit handlers and stdio buffers the child
    // copied from the test process.
    _exit(127);
  }
  // The parent must drop its copy of the write end, or the read loop would never see the end of
  // the output.
  close(pipe_ends[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  }
  close(pipe_ends[0]);
  int status = 0;
  // Waiting comes after the pipe is drained; the other way round, a child with more output than
  // the pipe holds would block forever. A failed fork also ends up here, after an empty read.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("cannot run " + program + " under Wine");
  }
  return output;
}

}  // namespace

std::string cp949(std::string_view utf8) { return convert("CP949", "UTF-8", utf8); }

std::string warning(std::string_view utf8) { return cp949("kirvel: 경고: " + std::string(utf8)) + "\r\n"; }

// Drops terminal sequences of the form ESC [ ... final byte and shortens "\r\r\n" to "\r\n". For
// example, "a", ESC, "[31mb" becomes "ab".
std::string without_control_sequences(const std::string& shown) {
  std::string text;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    if (shown[at] == '\x1B' && at + 1 < shown.size() && shown[at + 1] == '[') {
      // Moves to the first byte after the bracket. The scan stops on the final byte, '@' to '~',
      // and the loop's own increment steps over it; an unterminated sequence swallows the rest.
      at += 2;
      while (at < shown.size() && (shown[at] < '@' || shown[at] > '~')) ++at;
    } else if (shown.compare(at, 3, "\r\r\n") != 0) {
      // At "\r\r\n" only the first CR is left out; the next two bytes no longer match the triple
      // and are copied.
      text.push_back(shown[at]);
    }
  }
  return text;
}

bool windows_build() { return !windows_folder().empty(); }

std::string program_file() { return windows_build() ? windows_folder() + "/kirvel.exe" : KIRVEL_EXE; }

// Replaces the current process and never returns, so it belongs in a forked child. The argv
// entries point into `program` and `arguments`, which stay alive until the exec.
void exec_program(const std::vector<std::string>& arguments) {
  const std::string program = program_file();
  std::vector<const char*> argv;
  if (windows_build()) argv = {"wine", program.c_str()};
  else argv = {KIRVEL_EXE};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  execvp(argv[0], const_cast<char* const*>(argv.data()));
  _exit(127);
}

// The failures the program can meet, in its own words; the codes each
// system gives for them (errno, GetLastError).
struct OwnText {
  // An empty list means that the entry cannot match on that system.
  std::vector<int> posix;
  std::vector<unsigned long> windows;
  const char* text;
};
const std::vector<OwnText>& own_texts() {
  static const std::vector<OwnText> texts = {
      {{ENOENT}, {2, 3}, "그런 화일이나 폴더가 없습니다"},
      {{EACCES, EPERM}, {5}, "접근 권한이 없습니다"},
      {{EISDIR}, {336}, "화일이 아니라 폴더입니다"},
      {{ENOTDIR}, {}, "경로 중간에 폴더가 아닌 화일이 있습니다"},
      {{}, {267}, "폴더 이름이 올바르지 않습니다"},
      {{ENAMETOOLONG}, {206}, "화일명이 너무 깁니다"},
      {{}, {123, 161}, "화일명이 올바르지 않습니다"},
      {{EINVAL}, {87}, "화일명이 올바르지 않거나 할 수 없는 작업입니다"},
      {{}, {1113}, "화일명에 문자로 읽을 수 없는 바이트가 있습니다"},
      {{ELOOP}, {1921}, "심볼릭 링크를 따라가는 단계가 너무 많습니다"},
      {{EEXIST}, {80, 183}, "같은 이름의 화일이 이미 있습니다"},
      {{ENOSPC}, {112, 39}, "디스크에 남은 공간이 없습니다"},
      {{EDQUOT}, {1295}, "디스크 사용 한도를 넘었습니다"},
      {{EROFS}, {}, "읽기 전용 화일 시스템입니다"},
      {{}, {19}, "쓰기가 금지된 매체입니다"},
      {{EFBIG, EOVERFLOW}, {223}, "화일이 너무 큽니다"},
      {{EIO}, {1117, 29, 30, 23, 27, 31}, "입출력 오류가 났습니다"},
      {{EAGAIN, EWOULDBLOCK}, {}, "자원을 잠시 쓸 수 없습니다"},
      {{EMFILE}, {4}, "열린 화일이 너무 많습니다"},
      {{ENFILE}, {}, "시스템 전체에 열린 화일이 너무 많습니다"},
      {{ENOMEM}, {8, 14}, "메모리가 부족합니다"},
      {{EPIPE}, {109, 232, 233}, "파이프의 읽는 쪽이 닫혔습니다"},
      {{ETXTBSY}, {}, "실행 중인 프로그램 화일입니다"},
      {{EBUSY}, {170, 231}, "장치나 자원이 사용 중입니다"},
      {{}, {32, 1224}, "다른 프로그램이 쓰고 있는 화일입니다"},
      {{}, {33}, "다른 프로그램이 화일의 일부를 잠가 두었습니다"},
      {{ENXIO, ENODEV}, {55, 1167}, "장치가 없거나 연결되어 있지 않습니다"},
      {{}, {21}, "장치가 준비되지 않았습니다"},
      {{}, {15}, "그런 드라이브가 없습니다"},
      {{EBADF}, {6}, "읽기나 쓰기용으로 열려 있지 않습니다"},
      {{ENOTSUP, EOPNOTSUPP}, {50}, "이 화일 시스템에서는 할 수 없는 작업입니다"},
      {{ECONNRESET}, {64, 59}, "네트워크 연결이 끊겼습니다"},
      {{}, {53, 67}, "네트워크 경로를 찾을 수 없습니다"},
      {{ESTALE}, {}, "네트워크 화일 시스템에서 화일이 사라졌습니다"},
      {{}, {303}, "지우는 중인 화일입니다"},
  };
  return texts;
}

// Changes the environment of the calling process, which is why it is called in the child after the
// fork. LC_ALL overrides the other locale variables.
void set_program_locale(const char* locale) {
  if (windows_build()) return;
  for (const char* variable : {"LC_CTYPE", "LANG"}) unsetenv(variable);
  setenv("LC_ALL", locale, 1);
}

// Like exec_program this does not return. Both output files are opened for appending, so earlier
// content stays.
void exec_program_on_files(const std::string& in, const std::string& out, const std::string& err) {
  set_program_locale();
  if (windows_build()) {
    // Wine's drive Z: is the root of the file system.
    std::string program = "Z:" + windows_folder() + "/kirvel.exe";
    std::replace(program.begin(), program.end(), '/', '\\');
    // When both outputs name the same file, 2>&1 makes them share one handle instead of opening
    // the file twice.
    const std::string command =
        program + " < " + in + " >> " + out + (out == err ? std::string(" 2>&1") : " 2>> " + err);
    execlp("wine", "wine", "cmd", "/c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // With O_APPEND each write goes to the current end, so output and errors sent to the same file
  // through two descriptors do not overwrite each other.
  const int fds[3] = {open(in.c_str(), O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644),
                      open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644)};
  for (int i = 0; i < 3; ++i) {
    if (fds[i] < 0 || dup2(fds[i], i) < 0) _exit(126);
    close(fds[i]);
  }
  exec_program();
}

// The table is searched first, by the code of the system under test. A code it does not list gets
// the system's own message followed by the number.
std::string system_text(SystemError error) {
  for (const OwnText& own : own_texts()) {
    const bool listed = windows_build()
                            ? std::find(own.windows.begin(), own.windows.end(), error.windows) != own.windows.end()
                            : std::find(own.posix.begin(), own.posix.end(), error.posix) != own.posix.end();
    if (listed) return cp949(own.text);
  }
  // Any other: the system's text and the code.
  if (!windows_build()) return std::strerror(error.posix) + cp949(" (오류 코드 " + std::to_string(error.posix) + ")");
  // Messages are kept per code for the life of the test process, because asking for one means
  // starting Wine. try_emplace leaves a known entry alone, and `added` is true only for a new
  // code.
  static std::map<unsigned long, std::string> asked;
  auto [known, added] = asked.try_emplace(error.windows);
  if (added) known->second = wine_output(windows_folder() + "/system_message.exe", std::to_string(error.windows));
  const std::string code = cp949("오류 코드 " + std::to_string(error.windows));
  // Without a system message the code stands alone, with no parentheses.
  return known->second.empty() ? code : known->second + " (" + code + ")";
}

// Names are given as the bytes the program receives. For the Windows build they are taken as code
// page 949 and turned into the UTF-8 name used on the Linux side.
fs::path ProgramTest::path(const std::string& name) const {
  if (!windows_build()) return folder_ / name;
  try {
    return folder_ / convert("UTF-8", "CP949", name);
  } catch (const std::runtime_error&) {
    return folder_ / name;  // no code page 949 text: Windows has no name for it
  }
}

void ProgramTest::SetUp() {
  // mkdtemp replaces the X's in place, so the pattern has to be a modifiable string; afterwards it
  // holds the folder's real name.
  std::string pattern = (fs::temp_directory_path() / "kirvel-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
}

void ProgramTest::TearDown() {
  // Unmounting comes first, because a folder that is still a mount point cannot be removed.
  // MNT_DETACH works even while something there is in use.
  for (const fs::path& mounted : mounts_) umount2(mounted.c_str(), MNT_DETACH);
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void ProgramTest::write(const std::string& name, std::string_view bytes) const {
  std::ofstream file(path(name), std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed ASSERT leaves only this function; the test that called it carries on, with the
  // failure recorded.
  ASSERT_TRUE(file.good()) << name;
}

// A file that is missing or cannot be opened reads as an empty string, the same as an empty file;
// use exists() to tell them apart.
std::string ProgramTest::read(const std::string& name) const {
  std::ifstream file(path(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// symlink_status does not follow links, so a dangling symbolic link counts as existing.
bool ProgramTest::exists(const std::string& name) const { return fs::exists(fs::symlink_status(path(name))); }

// Mounts a tiny tmpfs in the test folder, creates `file` on it and uses up the remaining space. On
// false, `why_not` says what stood in the way.
bool ProgramTest::mount_full_folder(const std::string& name, const std::string& file, std::string& why_not) {
  const fs::path where = path(name);
  fs::create_directory(where);
  if (mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4k") != 0) {
    why_not = std::string("a full file system needs mounting one, which needs root: ") + std::strerror(errno);
    return false;
  }
  // Recorded right after the mount succeeds, so that TearDown unmounts it even if a later step
  // returns false.
  mounts_.push_back(where);
  // Windows (Wine) could not even create a file there once it is full.
  if (!std::ofstream(path(name + "/" + file), std::ios::binary)) {
    why_not = "cannot make " + file + " on the small file system";
    return false;
  }
  // Filled to its last byte by a file of its own.
  const int fd = open((where / ".filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const std::string block(4096, 'x');
  ssize_t written = 0;
  // Writes until write fails or takes nothing. With 4 KiB pages the first block uses up the 4k and
  // the second write gives ENOSPC.
  while (fd >= 0 && (written = ::write(fd, block.data(), block.size())) > 0) {
  }
  // Saved at once, since close may overwrite errno.
  const int error = errno;
  if (fd >= 0) close(fd);
  if (fd < 0 || written != -1 || error != ENOSPC) {
    why_not = "the small file system did not fill up";
    return false;
  }
  return true;
}

// The user "nobody" of Debian and most other systems.
constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;

// Makes later runs subject to file permissions, which root bypasses. Call it once the test's files
// are in place: only what exists now is handed over, and files written later still belong to the
// test's own user.
bool ProgramTest::run_unprivileged(std::string& why_not) {
  if (windows_build()) {
    why_not = "Wine runs only as the owner of its prefix";
    return false;
  }
  if (geteuid() != 0) return true;  // already bound by file permissions
  if (chown(folder_.c_str(), kUnprivilegedUser, kUnprivilegedGroup) != 0) {
    why_not = "cannot hand the test folder to user 65534";
    return false;
  }
  for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
    // lchown changes a symbolic link itself, not its target, which may lie outside the test
    // folder.
    if (lchown(entry.path().c_str(), kUnprivilegedUser, kUnprivilegedGroup) != 0) {
      why_not = "cannot hand " + entry.path().string() + " to user 65534";
      return false;
    }
  }
  unprivileged_ = true;
  return true;
}

// The shared body of the run methods. `open_output` is called in the child, after the change of
// user, and returns the descriptor for standard output, or a negative value to give up.
template <typename OpenOutput>
Outcome ProgramTest::run_with(std::string_view console, const std::vector<std::string>& arguments,
                              OpenOutput&& open_output) const {
  // Files rather than pipes, so that no amount of output can block the child.
  const fs::path in = folder_ / ".stdin", out = folder_ / ".stdout", err = folder_ / ".stderr";
  write(".stdin", console);
  const std::string peak = (folder_ / ".peak").string();
  // The argument order peak_memory expects: its own name, the result file, the program, then the
  // program's arguments.
  std::vector<char*> argv{const_cast<char*>("peak_memory"), const_cast<char*>(peak.c_str()),
                          const_cast<char*>(KIRVEL_EXE)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder_.c_str()) != 0) _exit(126);
    set_program_locale(locale_.c_str());
    // The groups must go first: after setuid the process no longer has the right to change them.
    if (unprivileged_ && (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedGroup) != 0 ||
                          setuid(kUnprivilegedUser) != 0)) {
      _exit(126);
    }
    if (address_space_ != 0) {
      // The limit survives exec, so it binds the peak_memory helper as well as the program it
      // starts.
      const rlimit limit{address_space_, address_space_};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    const int fds[3] = {open(in.c_str(), O_RDONLY), open_output(out),
                        open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
    for (int i = 0; i < 3; ++i) {
      if (fds[i] < 0 || dup2(fds[i], i) < 0) _exit(126);
      close(fds[i]);
    }
    if (windows_build()) exec_program(arguments);  // the peak would be Wine's
    execv(PEAK_MEMORY_EXE, argv.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  // 126 and 127 come from a child that failed in its setup or exec, 125 from peak_memory when it
  // could not measure or the program died from a signal. All become -1, so a program exiting with
  // one of these codes cannot be told apart.
  if (outcome.status == 125 || outcome.status == 126 || outcome.status == 127) outcome.status = -1;
  // If no peak was written, as under Wine, the stream does not open and peak_kib keeps its initial
  // value.
  std::ifstream(folder_ / ".peak") >> outcome.peak_kib;
  fs::remove(folder_ / ".peak");
  outcome.out = read(".stdout");
  outcome.err = read(".stderr");
  // Removing the capture files leaves only the test's and the program's own files in the folder
  // for later checks.
  for (const auto& file : {in, out, err}) fs::remove(file);
  return outcome;
}

Outcome ProgramTest::run(std::string_view console, const std::vector<std::string>& arguments) const {
  return run_with(console, arguments,
                  [](const fs::path& out) { return open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); });
}

Outcome ProgramTest::run_losing_output(UnwritableOutput where, std::string_view console,
                                       const std::vector<std::string>& arguments) const {
  return run_with(console, arguments, [where](const fs::path& out) {
    switch (where) {
      // Opening /dev/full works, but every write to it fails with ENOSPC.
      case UnwritableOutput::full_device: return open("/dev/full", O_WRONLY);
      case UnwritableOutput::closed_pipe: {
        int ends[2];
        if (pipe(ends) != 0) return -1;
        // With the only read end closed before the program starts, its first write meets a broken
        // pipe.
        close(ends[0]);
        return ends[1];
      }
      case UnwritableOutput::read_only: {
        // The file is created first, because the read-only open below does not create one. Writing
        // to that descriptor fails with EBADF.
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) close(fd);
        return open(out.c_str(), O_RDONLY);
      }
    }
    return -1;
  });
}

// The page count is right-aligned in 8 columns: "12" gets six blanks before it.
std::string ProgramTest::headers(std::string_view page_count) {
  std::string sn = "SN     1       3";
  // A page count wider than its field is written whole.
  sn.append(page_count.size() < 8 ? 8 - page_count.size() : 0, ' ').append(page_count);
  return "TN  XX\xC3\xB5          DEZEZA     RUZ\r\n"
         "INSERT DAZUZ NO C:\\VESKA\\DAZUZ\r\n"
         "HS    25     790      25\r\n"
         "VS    25     560      25\r\n" +
         sn +
         "\r\n"
         "VH   100     300\r\n";
}

// Walks the banner line by line with `at`, then compares the remainder in one piece.
void ProgramTest::expect_dialogue(const std::string& out) {
  // The banner: eight rows of '*' letters with a '1' drawn on the right.
  std::size_t at = 0;
  for (int row = 1; row <= 8; ++row) {
    const std::size_t end = out.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "row " << row;
    const std::string line = out.substr(at, end - at);
    EXPECT_EQ(line.size(), row < 8 ? 59u : 62u) << "row " << row << ": " << line;
    EXPECT_EQ(line.find_first_not_of("* 1"), std::string::npos) << line;
    const auto last_star = line.find_last_of('*');
    const auto first_one = line.find_first_of('1');
    // Both searches must succeed before the positions are compared, since npos would make the
    // comparison meaningless.
    ASSERT_NE(last_star, std::string::npos) << line;
    ASSERT_NE(first_one, std::string::npos) << line;
    EXPECT_LT(last_star, first_one) << line;
    at = end + 2;
  }
  // Two empty lines, the credits and the prompts, as code page 949 bytes.
  const std::string rest =
      "\r\n\r\n"
      "\x28\xC1\xD6\x29\xC5\xB0\xB8\xA3\xBA\xA7\r\n\r\n"
      "\xC0\xDB\xBC\xBA\xC0\xDA\x20\x3A\x20\xC5\xB0\xB8\xA3\xBA\xA7\x20\xB0\xB3\xB9\xDF\xC6\xC0\r\n\r\n"
      "\xBF\xAC\xB6\xF4\xC3\xB3\x20\x3A\x20" "02-0000-0000\r\n\r\n\r\n"
      "\r\n\xC1\xC2\xC7\xA5\x20\xB5\xA5\xC0\xCC\xC5\xCD\x20\xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED\x5B\x2A\x2E\x2A\x5D\x20\x3A\x20"
      "\r\n\xC1\xC2\xBF\xEC\xC3\xF8\x20\xB9\xFD\xBC\xB1\xC0\xA7\xC4\xA1\x20\xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED\x5B\x2A\x2E\x2A\x5D\x20\x3A\x20"
      "\r\n\xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED\x5B\x2A\x2E\x2A\x5D\x20\x3A\x20"
      "\r\n\xC3\xD1\x20\xB4\xDC\xB8\xE9\xC0\xC7\x20\xB0\xB9\xBC\xF6\xB8\xA6\x20\xC0\xD4\xB7\xC2\xC7\xCF\xBD\xC3\xBF\xC0\x2E\x20\x3A\x20";
  // The comparison runs to the end of the output, so anything printed after the last prompt fails
  // it too.
  EXPECT_EQ(out.substr(at), rest);
}

}  // namespace kirvel::testing
