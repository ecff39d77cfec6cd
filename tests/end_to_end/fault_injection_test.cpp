// Faults from outside, end to end: console input that ends at any prompt or
// is not there at all, record file names that lead to a folder or back to an
// input, control bytes inside names and numbers, and 100 MB values. Each run
// must end with its diagnostic and exit status, and leave every input file
// as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

namespace fs = std::filesystem;

class FaultInjection : public ProgramTest {
 protected:
  // FNV-1a over the whole file, read in blocks so that 100 MB files stay cheap.
  std::uint64_t checksum(const std::string& name) const {
    std::ifstream file(path(name), std::ios::binary);
    std::vector<char> block(1 << 16);
    std::uint64_t hash = 14695981039346656037u;
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0) {
      for (std::streamsize i = 0; i < file.gcount(); ++i) {
        hash = (hash ^ static_cast<unsigned char>(block[static_cast<std::size_t>(i)])) * 1099511628211u;
      }
    }
    return hash;
  }

  // Notes the inputs' checksums now, to compare with after the run.
  void keep(const std::vector<std::string>& inputs) {
    for (const std::string& name : inputs) kept_[name] = checksum(name);
  }
  void expect_inputs_unchanged() const {
    for (const auto& [name, sum] : kept_) EXPECT_EQ(checksum(name), sum) << name << " changed";
  }

  // A file of `size` bytes: `head`, `fill` repeated, then `tail`; written in
  // pieces, so this process stays small.
  void write_large(const std::string& name, const std::string& head, char fill, std::size_t size,
                   const std::string& tail) const {
    std::ofstream file(path(name), std::ios::binary);
    file << head;
    const std::string block(1 << 20, fill);
    for (std::size_t left = size; left > 0;) {
      const std::size_t n = std::min(left, block.size());
      file.write(block.data(), static_cast<std::streamsize>(n));
      left -= n;
    }
    file << tail;
    ASSERT_TRUE(file.good());
  }

  // Runs the program with standard input closed, not merely empty.
  Outcome run_without_stdin() const {
    const pid_t child = fork();
    if (child == 0) {
      const int out = open(path(".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(path(".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
      close(out);
      close(err);
      close(STDIN_FILENO);  // last, so that no file opened here takes its number
      if (chdir(path("").c_str()) != 0) _exit(126);
      setenv("LC_ALL", "C", 1);  // the Linux build, whatever the build under test: code page 949 on standard error
      execl(KIRVEL_EXE, "kirvel", static_cast<char*>(nullptr));
      _exit(127);
    }
    Outcome outcome;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    outcome.out = read(".stdout");
    outcome.err = read(".stderr");
    fs::remove(path(".stdout"));
    fs::remove(path(".stderr"));
    return outcome;
  }

  std::size_t files_in_folder() const {
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path(""))) ++files;
    return files;
  }

 private:
  std::map<std::string, std::uint64_t> kept_;
};

const char kCoordinatesMissing[] = "kirvel: 입력이 끝나 좌표 데이터 입력화일명을 받지 못했습니다. 화일을 열지 않고 빈 데이터로 처리했습니다\r\n";
const char kNormalsMissing[] = "kirvel: 입력이 끝나 좌우측 법선위치 입력화일명을 받지 못했습니다. 화일을 열지 않고 빈 데이터로 처리했습니다\r\n";
const char kRecordsMissing[] = "kirvel: 입력이 끝나 출력화일명을 받지 못했습니다. 출력화일을 만들지 않았습니다\r\n";
const char kUntouchedMissing[] = "'은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하고 다시 실행하십시오\r\n";
const char kUntouchedUnopened[] = "'은(는) 입력화일을 열 수 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하거나 화일을 읽을 수 있게 한 뒤 다시 실행하십시오\r\n";
const char kCountMissing[] = "kirvel: 입력이 끝나 총 단면의 개수를 받지 못했으므로 0으로 보고 단면을 하나도 쓰지 않았습니다. 화일명 셋 다음에 총 단면의 개수를 입력하십시오\r\n";

TEST_F(FaultInjection, ConsoleInputEndingAtEachPrompt) {
  write("c.txt", "1 0\n");
  write("n.txt", "0 1 0 2\n");
  keep({"c.txt", "n.txt"});
  struct Case {
    const char* console;
    std::string diagnostics;
    bool record_file;
  };
  const std::vector<Case> cases = {
      {"", std::string(kCoordinatesMissing) + kNormalsMissing + kRecordsMissing + kCountMissing, false},
      {"c.txt", std::string(kNormalsMissing) + kRecordsMissing + kCountMissing, false},
      {"c.txt\n n.txt \r\n", std::string(kRecordsMissing) + kCountMissing, false},
      {"c.txt n.txt out.txt\n", kCountMissing, true},
  };
  for (const Case& c : cases) {
    const Outcome run = this->run(c.console);
    EXPECT_EQ(run.status, 1) << c.console;
    expect_dialogue(run.out);
    EXPECT_EQ(run.err, cp949(c.diagnostics)) << c.console;
    EXPECT_EQ(exists("out.txt"), c.record_file) << c.console;
    if (c.record_file) {
      EXPECT_EQ(read("out.txt"), headers("0") + "ED");
    }
    fs::remove(path("out.txt"));
    EXPECT_EQ(files_in_folder(), 2u) << c.console;
    expect_inputs_unchanged();
  }
}

TEST_F(FaultInjection, ClosedConsoleInputIsInputThatHasEnded) {
  const Outcome run = run_without_stdin();
  EXPECT_EQ(run.status, 1);
  expect_dialogue(run.out);
  EXPECT_EQ(run.err, cp949(std::string(kCoordinatesMissing) + kNormalsMissing + kRecordsMissing + kCountMissing));
  EXPECT_EQ(files_in_folder(), 0u);
}

// The record file named like a folder, in a folder that does not exist, or
// on a full disk (where one can be mounted): reported, and the inputs, read all the same, stay whole.
TEST_F(FaultInjection, RecordFileThatCannotBeWrittenLeavesTheInputsWhole) {
  write("c.txt", "1.25 7 0 12.5 1.25 12.125 3 11.875 4.5 10 6 9.995 7.5 10.005 12.345 12\n");
  write("n.txt", "0 3.5 0 42.25\n");
  fs::create_directory(path("dir"));
  write("dir/keep.txt", "x");
  keep({"c.txt", "n.txt", "dir/keep.txt"});
  struct Case {
    const char* name;
    const char* diagnostic;
    SystemError reason;
  };
  const char* const cannot_create = "'을(를) 만들 수 없어 아무것도 쓰지 않았습니다. 원인: ";
  for (const Case& c : {Case{"dir", cannot_create, errors::is_a_directory},
                        Case{"dir/", cannot_create, errors::is_a_directory},
                        Case{"./dir/.", cannot_create, errors::is_a_directory},
                        Case{"none/out.txt", cannot_create, errors::no_such_folder},
                        Case{"full/out.txt", "'에 다 쓰지 못해 화일이 불완전하니 다시 만드십시오. 원인: ", errors::disk_full}}) {
    std::string why_not;
    if (std::string_view(c.name).starts_with("full/") && !mount_full_folder("full", "out.txt", why_not)) {
      std::printf("not tried: %s (%s)\n", c.name, why_not.c_str());
      continue;
    }
    const Outcome run = this->run(std::string("c.txt n.txt ") + c.name + " 1\n");
    EXPECT_EQ(run.status, 1) << c.name;
    expect_dialogue(run.out);
    std::string expected = cp949("kirvel: 출력화일 '");
    expected.append(c.name).append(cp949(c.diagnostic)).append(system_text(c.reason)).append("\r\n");
    expected += warning("좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.250)의 우측 법선위치(42.25)가 점의 x "
                        "범위(0.00 ~ 12.35) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오."
                        " 모두 보기: kirvel --check c.txt n.txt 1 [bank-outside]");
    EXPECT_EQ(run.err, expected) << c.name;
    EXPECT_TRUE(fs::is_directory(path("dir")));
    EXPECT_FALSE(exists("none"));
    expect_inputs_unchanged();
  }
}

const char kIsADevice[] = "'이(가) 화일이 아니라 장치이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오\r\n";

// A device named as the record file is never written: not a character
// device (a terminal among them), not a disk. Nothing is said of the data,
// which the run reads as ever.
TEST_F(FaultInjection, DeviceAsRecordFileIsLeftUntouched) {
  if (windows_build()) GTEST_SKIP() << "these are POSIX devices; Windows device paths are tested apart";
  write("c.txt", "");
  write("n.txt", "");
  for (const char* device : {"/dev/zero", "/dev/full", "/dev/tty", "/dev/urandom"}) {
    if (!exists(device)) continue;
    const Outcome run = this->run(std::string("c.txt n.txt ") + device + " 0\n");
    EXPECT_EQ(run.status, 1) << device;
    expect_dialogue(run.out);
    EXPECT_EQ(run.err, cp949(std::string("kirvel: 출력화일 '") + device + kIsADevice)) << device;
  }
  // And on the command line.
  const Outcome run = this->run("", {"c.txt", "n.txt", "/dev/zero", "0"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, cp949(std::string("kirvel: 출력화일 '/dev/zero") + kIsADevice));
}

// On Windows a disk or a volume opens as a file does: the name says it is a
// device, and it is refused before it is opened; so is a serial port.
TEST_F(FaultInjection, WindowsDevicePathAsRecordFileIsLeftUntouched) {
  if (!windows_build()) GTEST_SKIP() << "these are Windows device names (here they name plain files)";
  write("c.txt", "");
  write("n.txt", "");
  for (const char* device : {"\\\\.\\PhysicalDrive0", "\\\\.\\C:", "//./PhysicalDrive1", "COM1",
                             "\\\\?\\GLOBALROOT\\Device\\Harddisk0\\Partition1"}) {
    const Outcome run = this->run(std::string("c.txt n.txt ") + device + " 0\n");
    EXPECT_EQ(run.status, 1) << device;
    expect_dialogue(run.out);
    EXPECT_EQ(run.err, cp949(std::string("kirvel: 출력화일 '") + device + kIsADevice)) << device;
  }
  const Outcome run = this->run("", {"c.txt", "n.txt", "\\\\.\\PhysicalDrive0", "0"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, cp949(std::string("kirvel: 출력화일 '\\\\.\\PhysicalDrive0") + kIsADevice));
}

// A disk: a loop device over a file of the folder, whose bytes must stay.
TEST_F(FaultInjection, BlockDeviceAsRecordFileIsLeftUntouched) {
  if (windows_build()) GTEST_SKIP() << "a loop device is a Linux device";
  write("c.txt", "");
  write("n.txt", "");
  std::string disk(1 << 16, '\0');
  for (std::size_t i = 0; i < disk.size(); ++i) disk[i] = static_cast<char>(i * 7 + 3);
  write("disk.img", disk);
  FILE* attach = popen(("losetup -f --show " + path("disk.img").string() + " 2>/dev/null").c_str(), "r");
  char device[64] = {};
  const bool read_name = attach != nullptr && std::fgets(device, sizeof device, attach) != nullptr;
  const int attached = attach != nullptr ? pclose(attach) : -1;
  std::string name(device);
  if (!name.empty() && name.back() == '\n') name.pop_back();
  if (!read_name || attached != 0 || !name.starts_with("/dev/loop")) {
    GTEST_SKIP() << "no loop device could be attached (it needs root and a loop driver)";
  }
  const Outcome run = this->run("c.txt n.txt " + name + " 0\n");
  const Outcome command_line = this->run("", {"c.txt", "n.txt", name, "0"});
  EXPECT_EQ(std::system(("losetup -d " + name).c_str()), 0);
  EXPECT_EQ(run.status, 1);
  expect_dialogue(run.out);
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 '" + name + kIsADevice));
  EXPECT_EQ(command_line.status, 1);
  EXPECT_EQ(command_line.err, run.err);
  EXPECT_EQ(read("disk.img"), disk);
}

// Where nothing can be destroyed the record file still goes: into a FIFO
// that a script reads (kirvel c n /dev/stdout | gzip), and into the null
// device (NUL on Windows).
TEST_F(FaultInjection, PipeAndNullDeviceAsRecordFileAreWritten) {
  write("c.txt", "0.5 3 0 10 5 9 10 10\n");
  write("n.txt", "0 2.5 0 7.5\n");
  const std::string records =
      headers("1") + "X1     0     500    2.50    7.50       3       0\r\nGR  0.00   10.00    5.00    9.00   10.00   10.00\r\nED";
  const char* null = windows_build() ? "NUL" : "/dev/null";
  Outcome run = this->run(std::string("c.txt n.txt ") + null + " 1\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  expect_dialogue(run.out);
  if (windows_build()) return;  // a named pipe is a POSIX file
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  const pid_t reader = fork();
  if (reader == 0) {
    const int in = open(path("fifo").c_str(), O_RDONLY);
    const int out = open(path("read.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char buffer[4096];
    for (ssize_t n; in >= 0 && out >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0;) {
      if (::write(out, buffer, static_cast<std::size_t>(n)) != n) _exit(1);
    }
    _exit(in >= 0 && out >= 0 ? 0 : 1);
  }
  ASSERT_GT(reader, 0);
  run = this->run("", {"c.txt", "n.txt", "fifo", "1"});
  int status = 0;
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(read("read.txt"), records);
}

// A file that says it holds nothing may hold text all the same, as files of
// /proc do: its first bytes are read, and it is left untouched.
TEST_F(FaultInjection, FileOfSizeZeroThatHoldsTextIsLeftUntouched) {
  if (windows_build()) GTEST_SKIP() << "/proc is Linux's";
  if (!exists("/proc/self/comm")) GTEST_SKIP() << "no /proc/self/comm on this system";
  ASSERT_EQ(fs::file_size("/proc/self/comm"), 0u);  // what the program must not go by
  write("c.txt", "");
  write("n.txt", "");
  const Outcome run = this->run("c.txt n.txt /proc/self/comm 0\n");
  EXPECT_EQ(run.status, 1);
  expect_dialogue(run.out);
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 '/proc/self/comm'이(가) 이미 있고 KIRVEL이 쓴 출력화일이 아니므로 그대로 두고 "
                           "아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오 (화일명에 빈칸이 있으면 그 뒤는 다음 "
                           "답이 됩니다)\r\n"));
}

// A record file that reaches the file size limit (ulimit -f) is reported as
// incomplete with its reason, not ended by a signal without a word.
TEST_F(FaultInjection, RecordFileReachingTheFileSizeLimitIsReported) {
  if (windows_build()) GTEST_SKIP() << "the limit would be set on Wine, not on the program";
  std::string coordinates, normals;
  for (int k = 0; k < 100; ++k) {
    coordinates += "1.5 0\n";
    normals += "0 1 0 2\n";
  }
  write("c.txt", coordinates);
  write("n.txt", normals);
  // The limit holds for the run only; the dialogue (under 1 KiB) and the
  // diagnostics stay below it, the 100 X1 lines do not.
  constexpr rlim_t kLimit = 4096;
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const Outcome run = this->run("c.txt n.txt out.txt 100\n");
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  EXPECT_EQ(run.status, 1);
  expect_dialogue(run.out);
  EXPECT_EQ(fs::file_size(path("out.txt")), kLimit);
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'out.txt'에 다 쓰지 못해 화일이 불완전하니 다시 만드십시오. 원인: ") +
                         system_text({EFBIG, 0}) + "\r\n" +
                         warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.500)의 점의 개수가 0입니다. "
                                 "단면에는 점이 2개 이상 있어야 합니다. 이 경고에 해당하는 단면은 모두 100개입니다. 모두 "
                                 "보기: kirvel --check c.txt n.txt 100 [too-few-points]") +
                         warning("좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 2 (측점 1.500)의 측점이 앞 단면의 "
                                 "측점(1.500)과 같습니다. 같은 단면이 두 번 들어가지 않았는지 확인하십시오. 이 경고에 "
                                 "해당하는 단면은 모두 99개입니다. 모두 보기: kirvel --check c.txt n.txt 100 "
                                 "[station-repeated]"));
}

// The existing cases name the input itself, through "sub/..", a symbolic link
// to the file and a hard link; these reach it through a linked folder and
// from the folder above.
TEST_F(FaultInjection, RecordFileReachingAnInputThroughFoldersIsLeftUntouched) {
  write("c.txt", "0.5 3 0 10 5 9 10 10\n");
  write("n.txt", "0 2.5 0 7.5\n");
  keep({"c.txt", "n.txt"});
  fs::create_directory_symlink(".", path("alias"));
  fs::create_directory(path("sub"));
  fs::create_directory_symlink("..", path("sub/up"));
  const std::string here = path("").parent_path().filename().string();
  const std::vector<std::string> names = {"alias/c.txt", "alias/alias/n.txt", "sub/up/c.txt",
                                          std::string("../").append(here).append("/n.txt"),
                                          "sub/../alias/sub/up/c.txt"};
  for (const std::string& name : names) {
    const Outcome run = this->run("c.txt n.txt " + name + " 1\n");
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.err, cp949("kirvel: 출력화일 '") + name + cp949("'이(가) 입력화일과 같은 화일이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오\r\n"))
        << name;
    expect_inputs_unchanged();
  }
}

// 0x1A ends console input as it ends a file, so a name holding it is cut
// there and the answers after it are never read.
TEST_F(FaultInjection, EndOfFileByteInsideANameEndsTheConsoleInput) {
  write("n.txt", "");
  keep({"n.txt"});
  const Outcome run = this->run("c.t\x1Axt n.txt out.txt 0\n");
  EXPECT_EQ(run.status, 1);
  expect_dialogue(run.out);
  EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 'c.t'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n") +
                         cp949(std::string(kNormalsMissing) + kRecordsMissing + kCountMissing));
  EXPECT_TRUE(exists("c.t"));
  EXPECT_EQ(files_in_folder(), 2u);
  expect_inputs_unchanged();
}

// A zero byte cannot reach the file system: the name is refused whole, and
// the file named by what comes before the zero byte is neither read, created
// nor emptied.
TEST_F(FaultInjection, ZeroByteInsideANameIsRefused) {
  write("c.txt", "1 0\n");
  write("n.txt", "0 1 0 2\n");
  write("o", "must stay");
  keep({"c.txt", "n.txt", "o"});
  const std::string bad_normals("n\0.txt", 6), bad_records("o\0ut.txt", 8);
  Outcome run = this->run("c.txt " + bad_normals + " out.txt 1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, cp949("kirvel: 좌우측 법선위치 입력화일 'n\\x00.txt'을(를) 열 수 없어 빈 데이터로 처리했습니다. 원인: ") +
                         system_text(errors::invalid_name) + "\r\n" + cp949(std::string("kirvel: 출력화일 'out.txt") + kUntouchedUnopened));
  EXPECT_FALSE(exists("out.txt"));
  EXPECT_FALSE(exists("n"));

  run = this->run("c.txt n.txt " + bad_records + " 1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'o\\x00ut.txt'을(를) 만들 수 없어 아무것도 쓰지 않았습니다. 원인: ") +
                         system_text(errors::invalid_name) + "\r\n" +
                         warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 0입니다. 단면에는 점이 2개 "
                                 "이상 있어야 합니다. 모두 보기: kirvel --check "
                                 "c.txt n.txt 1 [too-few-points]"));
  expect_inputs_unchanged();
}

// Inside a number, 0x1A ends the data and a zero byte is text that is no
// number; both in the data files and in the answer for N.
TEST_F(FaultInjection, ControlBytesInsideNumbers) {
  struct Case {
    const char* name;
    std::string coordinates;
    std::string console;
    std::string records;
    std::string diagnostic;
    std::string warnings;  // the survey checks' on the same values
  };
  const std::string x1 = "X1     1       0    1.00    2.00       1       0\r\n";
  // One point at 2, and banks at 1 and 2.
  const auto one_point = [](const char* n) {
    const std::string list = std::string(" 모두 보기: kirvel --check c.txt n.txt ") + n;
    return warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 1입니다. 단면에는 점이 2개 "
                   "이상 있어야 합니다." + list + " [too-few-points]") +
           warning("좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 좌측 법선위치(1.00)가 점의 x 범위(2.00 ~ "
                   "2.00) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오." +
                   list + " [bank-outside]");
  };
  const auto left_over = [](const std::string& file_and_words) {
    return warning(file_and_words + " 모두 보기: kirvel --check c.txt n.txt 1 [data-left-over]");
  };
  // The zero byte left in the coordinate data file reads as no cross-section;
  // the normal-position file holds the positions of a second one.
  const std::string coordinates_file =
      "좌표 데이터 입력화일 'c.txt' 1번째 줄: 마지막 단면 1 (측점 1.000) 뒤에도 값이 남아 있습니다. 남은 값은 단면으로 "
      "읽을 수 없습니다. 화일 끝의 값을 확인하십시오.";
  const std::string normals_file =
      "좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 마지막 단면 1 (측점 1.000) 뒤에도 값이 남아 있습니다. 이 화일에는 "
      "단면 2개의 법선위치가 있습니다. 좌표 데이터 입력화일에도 단면이 그만큼 있다면 총 단면의 개수를 2로 주십시오.";
  const std::vector<Case> cases = {
      {"0x1A inside y", std::string("1 1 2 3\x1A" "4 1 1 5 6"), "2", x1 + "GR  2.00    3.00\r\n" + x1 + "GR  2.00    3.00\r\n",
       "kirvel: 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000) 뒤에서 데이터가 끝났습니다. 화일에는 "
       "단면이 1개뿐입니다. 단면 2의 읽지 못한 값은 마지막으로 읽은 값이나 0으로 썼습니다. 총 단면의 개수를 1로 "
       "하거나, 빠진 단면을 화일에 넣으십시오. 명령줄에서 총 단면의 개수를 빼면 화일의 단면을 세어 변환합니다\r\n", one_point("2")},
      {"zero byte inside y", std::string("1 1 2 3\0" "4", 9), "1", x1 + "GR  2.00    3.00\r\n", "",
       one_point("1") + left_over(coordinates_file)},
      {"zero byte before y", std::string("1 1 2 \0" "34", 9), "1", x1 + "GR  2.00    0.00\r\n",
       "kirvel: 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 1번째 점의 y를 읽어야 하는데 "
       "숫자가 아닌 '\\x0034'이(가) 있습니다. 읽지 못한 값은 0으로 썼습니다. 그 값을 숫자로 고치십시오\r\n",
       left_over(normals_file)},
      {"0x1A inside N", "1 1 2 3", "1\x1A" "2", x1 + "GR  2.00    3.00\r\n", "", one_point("1") + left_over(normals_file)},
      {"zero byte inside N", "1 1 2 3", std::string("1\0" "2", 3), x1 + "GR  2.00    3.00\r\n", "",
       one_point("1") + left_over(normals_file)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("c.txt", c.coordinates);
    write("n.txt", "0 1 0 2 0 1 0 2");
    keep({"c.txt", "n.txt"});
    const Outcome run = this->run("c.txt n.txt out.txt " + c.console + "\n");
    EXPECT_EQ(run.status, c.diagnostic.empty() ? 0 : 1);
    EXPECT_EQ(run.err, cp949(c.diagnostic) + c.warnings);
    EXPECT_EQ(read("out.txt"), headers("1") + c.records + "ED");
    expect_inputs_unchanged();
  }
}

// What a diagnostic quotes reaches a terminal with its control bytes escaped
// (an escape sequence there would clear the screen or retitle the window),
// Korean text as it is, and a long name cut after its first 60 bytes.
TEST_F(FaultInjection, QuotedTextReachesTheTerminalEscapedAndCut) {
  write("c.txt", "");
  write("n.txt", "");
  // 99 bytes: 59 letters, then ten times 단면, whose first 단 would end at the 61st byte.
  const std::string long_name = std::string(59, 'a') + cp949("단면단면단면단면단면단면단면단면단면단면");
  struct Case {
    std::string console;
    std::string diagnostic;
  };
  const std::vector<Case> cases = {
      {"c.txt n.txt out.txt \x07\x7f" + cp949("단면") + "\x1b]0;x\x07 9\n",
       cp949("kirvel: 총 단면의 개수로 입력한 '\\x07\\x7f단면\\x1b]0;x\\x07'이(가) 정수가 아니므로 0으로 보고 단면을 하나도 "
             "쓰지 않았습니다. 총 단면의 개수는 정수로 입력하십시오\r\n")},
      {"c.txt " + long_name + " out.txt 0\n",
       cp949("kirvel: 좌우측 법선위치 입력화일 '") + std::string(59, 'a') +
           cp949(std::string("…'(99바이트)이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n"
                             "kirvel: 출력화일 'out.txt") + kUntouchedMissing)},
  };
  for (const Case& c : cases) {
    const Outcome run = this->run(c.console);
    EXPECT_EQ(run.status, 1) << c.console;
    expect_dialogue(run.out);
    EXPECT_EQ(run.err, c.diagnostic) << c.console;
    EXPECT_EQ(read("out.txt"), headers("0") + "ED");
  }
}

// A read that fails (here an I/O error: the program's own memory from
// address 0) stops the data as its end would, with the system's reason.
TEST_F(FaultInjection, InputThatCannotBeReadIsReportedWithItsReason) {
  if (windows_build()) GTEST_SKIP() << "/proc is the Linux build's";
  write("n.txt", "0 1 0 2");
  const Outcome run = this->run("/proc/self/mem n.txt out.txt 1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read("out.txt"), headers("1") + "X1     0       0    1.00    2.00       0       0\r\nED");
  EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 '/proc/self/mem' 1번째 줄: 단면 1 (측점 0.000)의 측점을 읽던 중 "
                           "화일을 더 읽지 못했습니다. 이 화일에서 읽은 값이 없어 모두 0으로 썼습니다. 화일을 읽을 수 "
                           "있게 한 뒤 다시 실행하십시오. 원인: ") +
                         system_text({EIO, 0}) + "\r\n");
}

// Both files running short are said in the order they ran out; within one
// cross-section the coordinate data file is read first.
TEST_F(FaultInjection, FilesRunningShortAreReportedInTheOrderTheyRanOut) {
  struct Case {
    const char* coordinates;
    const char* normals;
    std::string diagnostics;
  };
  const std::string check = "총 단면의 개수(2)가 맞는지, 화일에 빠진 값이 없는지 확인하십시오\r\n";
  const std::string coordinates_first = "kirvel: 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 0.000)의 측점을 읽어야 "
                                        "하는데 데이터가 끝났습니다. 이 화일에서 읽은 값이 없어 모두 0으로 썼습니다. " +
                                        check;
  const std::string normals_first = "kirvel: 좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 첫째 값을 "
                                    "읽어야 하는데 데이터가 끝났습니다. 이 화일에서 읽은 값이 없어 모두 0으로 썼습니다. " +
                                    check;
  const std::string normals_first_no_station = "kirvel: 좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 0.000)의 "
                                               "첫째 값을 읽어야 하는데 데이터가 끝났습니다. 이 화일에서 읽은 값이 없어 "
                                               "모두 0으로 썼습니다. " + check;
  // Ended after the first cross-section: the file holds one, and N is 2.
  const std::string only_one = "뒤에서 데이터가 끝났습니다. 화일에는 단면이 1개뿐입니다. 단면 2의 읽지 못한 값은 "
                               "마지막으로 읽은 값이나 0으로 썼습니다. 총 단면의 개수를 1로 하거나, 빠진 단면을 "
                               "화일에 넣으십시오";
  // The command line counts the coordinate data file.
  const std::string counting = ". 명령줄에서 총 단면의 개수를 빼면 화일의 단면을 세어 변환합니다";
  const std::string coordinates_second =
      "kirvel: 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000) " + only_one + counting + "\r\n";
  const std::string normals_second =
      "kirvel: 좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 0.000) " + only_one + "\r\n";
  for (const Case& c : {Case{"1 0", "", normals_first + coordinates_second},
                        Case{"", "0 1 0 2", coordinates_first + normals_second},
                        Case{"", "", coordinates_first + normals_first_no_station}}) {
    write("c.txt", c.coordinates);
    write("n.txt", c.normals);
    const Outcome run = this->run("c.txt n.txt out.txt 2\n");
    EXPECT_EQ(run.status, 1) << c.coordinates << "|" << c.normals;
    EXPECT_EQ(run.err, cp949(c.diagnostics)) << c.coordinates << "|" << c.normals;
  }
}

// 100 MB in one value must not take 100 MB of memory: the peak resident set
// of the run is compared with that of a run on tiny input.
constexpr std::size_t kHundredMegabytes = 100'000'000;
constexpr long kAllowedGrowthKiB = 16 * 1024;

TEST_F(FaultInjection, HundredMegabyteRealIsReadInConstantMemory) {
  write("c.txt", "1e0 0");
  write("n.txt", "0 1 0 2");
  const Outcome small = run("c.txt n.txt out.txt 1\n");
  const std::string expected = headers("1") + "X1     1       0    1.00    2.00       0       0\r\nED";
  ASSERT_EQ(read("out.txt"), expected);

  // 1 and 10^8 zeros, times 10^-100000000: 1.0.
  write_large("c.txt", "1", '0', kHundredMegabytes, "e-100000000 0");
  keep({"c.txt", "n.txt"});
  const Outcome large = run("c.txt n.txt out.txt 1\n");
  EXPECT_EQ(large.status, 0);
  EXPECT_EQ(large.err, warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 0입니다. 단면에는 점이 2개 "
                                 "이상 있어야 합니다. 모두 보기: kirvel --check "
                                 "c.txt n.txt 1 [too-few-points]"));
  EXPECT_EQ(read("out.txt"), expected);
  expect_inputs_unchanged();
  std::printf("peak resident set: %ld KiB on a 5-byte real, %ld KiB on a 100 MB real\n", small.peak_kib,
              large.peak_kib);
  if (!windows_build()) {  // under Wine the figure would be Wine's
    EXPECT_LT(large.peak_kib - small.peak_kib, kAllowedGrowthKiB);
  }
}

// Memory that runs out stops the run with a diagnostic that says what the
// command may have left unfinished: the record file of a conversion, the
// listing of a check, the page of a preview. The address space is bounded so
// that the points of one large cross-section (3 million, 48 MB), or the page
// of one of a million, cannot be held.
TEST_F(FaultInjection, RunningOutOfMemorySaysWhatTheCommandLeftUnfinished) {
  if (windows_build()) GTEST_SKIP() << "the limit would be set on Wine, not on the program";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory takes more address space than the limit";
#endif
  const auto section = [](int points) {
    std::string text = "1 " + std::to_string(points);
    for (int k = 0; k < points; ++k) text += " 0 0";
    return text + "\n";
  };
  write("large.txt", section(3'000'000));
  write("c.txt", section(1'000'000));
  write("n.txt", "0 0 0 0\n");
  ASSERT_EQ(run("", {"c.txt", "n.txt", "records.txt", "1"}).status, 0);  // warned of, but written

  limit_address_space(std::size_t{32} << 20);
  const std::string stopped = "kirvel: 메모리가 부족하여 실행을 멈췄습니다. ";
  struct Case {
    const char* what;
    std::string console;
    std::vector<std::string> arguments;
    std::string unfinished;
  };
  const std::vector<Case> cases = {
      {"dialogue", "large.txt n.txt out.txt 1\n", {}, "출력화일이 불완전할 수 있으니 사용하지 마십시오"},
      {"conversion", "", {"large.txt", "n.txt", "out.txt", "1"}, "출력화일이 불완전할 수 있으니 사용하지 마십시오"},
      {"check", "", {"--check", "large.txt", "n.txt", "1"}, "검사 결과가 다 나오지 않았을 수 있으니 다시 검사하십시오"},
      {"preview", "", {"--preview", "records.txt", "page.html"},
       "미리보기 화일이 만들어지지 않았거나 불완전할 수 있으니 다시 만드십시오"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = this->run(c.console, c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, cp949(stopped + c.unfinished) + "\r\n");
    EXPECT_FALSE(exists("page.html"));
  }
  // Within the limit, the same commands run to their end.
  write("small.txt", section(2));
  const Outcome small = run("", {"--check", "small.txt", "n.txt", "1"});
  EXPECT_EQ(small.err, "");
  EXPECT_NE(small.out.find(cp949("읽은 단면 1개")), std::string::npos) << small.out;
}

// A file name answer of 100 MB is kept only up to a bound far above any real
// path limit, and refused whole as too long: never opened cut short.
TEST_F(FaultInjection, HundredMegabyteNameIsRefusedInConstantMemory) {
  write("c.txt", "");
  write("n.txt", "");
  const Outcome small = run("c.txt n.txt out.txt 0\n");
  fs::remove(path("c.txt"));

  std::string console(kHundredMegabytes, 'c');
  console.append(" n.txt out.txt 0\n");
  keep({"n.txt"});
  const Outcome large = run(console);
  console.clear();
  console.shrink_to_fit();
  EXPECT_EQ(large.status, 1);
  expect_dialogue(large.out);
  // The diagnostic shows its start, and that it is longer than the program keeps.
  EXPECT_EQ(large.err, cp949("kirvel: 좌표 데이터 입력화일 '") + std::string(60, 'c') +
                           cp949("…'(1,048,576바이트 초과)을(를) 열 수 없어 빈 데이터로 처리했습니다. 원인: ") +
                           system_text(errors::name_over_bound) + "\r\n" +
                           cp949(std::string("kirvel: 출력화일 'out.txt") + kUntouchedUnopened));
  EXPECT_EQ(read("out.txt"), headers("0") + "ED");  // the small run's, left as it was
  EXPECT_EQ(files_in_folder(), 2u);  // n.txt and out.txt: no name cut short was created
  expect_inputs_unchanged();
  std::printf("peak resident set: %ld KiB on a 5-byte name, %ld KiB on a 100 MB name\n", small.peak_kib,
              large.peak_kib);
  if (!windows_build()) {  // under Wine the figure would be Wine's
    EXPECT_LT(large.peak_kib - small.peak_kib, kAllowedGrowthKiB);
  }
}

}  // namespace
}  // namespace kirvel::testing

namespace kirvel::testing {
namespace {

// At the largest number of cross-sections, with data that runs out at once
// and a record file that never opens or fails at its first line, nothing the
// run still does can be seen: it ends at once, with every diagnostic a whole
// run would give, the wide fields included: the page count in SN, said
// for N, then the station 1e9 in every X1 record, said for the data.
TEST_F(FaultInjection, LargestSectionCountWithNothingLeftToSeeEndsAtOnce) {
  write("c.txt", "1e9 0");
  write("n.txt", "");
  fs::create_directory(path("dir"));
  const std::string stops = cp949(
      "kirvel: 좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1000000000.000)의 첫째 값을 읽어야 하는데 "
      "데이터가 끝났습니다. 이 화일에서 읽은 값이 없어 모두 0으로 썼습니다. 총 단면의 개수(2,147,483,647)가 맞는지, "
      "화일에 빠진 값이 없는지 확인하십시오\r\n"
      "kirvel: 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1000000000.000) 뒤에서 데이터가 끝났습니다. "
      "화일에는 단면이 1개뿐입니다. 단면 2부터 단면 2147483647까지 읽지 못한 값은 마지막으로 읽은 값이나 0으로 "
      "썼습니다. 총 단면의 개수를 1로 하거나, 빠진 단면을 화일에 넣으십시오. 명령줄에서 총 단면의 개수를 빼면 화일의 단면을 세어 변환합니다\r\n");
  struct Case {
    const char* name;
    std::string diagnostics;
  };
  for (const Case& c :
       {Case{"dir", cp949("kirvel: 출력화일 'dir'을(를) 만들 수 없어 아무것도 쓰지 않았습니다. 원인: ") +
                        system_text(errors::is_a_directory) + "\r\n" + stops},
        Case{"full/out.txt",
             stops + cp949("kirvel: 출력화일 'full/out.txt'에 다 쓰지 못해 화일이 불완전하니 다시 만드십시오. 원인: ") +
                 system_text(errors::disk_full) + "\r\n" +
                 cp949("kirvel: 출력화일 'full/out.txt': 총 단면의 개수(2,147,483,647)로 셈한 쪽수(715827883)가 SN 레코드의 "
                       "쪽수 칸(8자리)에 들어가지 않아 그대로 썼으므로 그 줄은 열이 밀렸습니다. 총 단면의 개수를 "
                       "확인하십시오\r\n"
                       "kirvel: 출력화일 'full/out.txt': 칸보다 넓은 값 2,147,483,647개를 그대로 써서 그 값이 있는 줄은 열이 "
                       "밀렸습니다. 처음 것은 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1000000000.000)의 값 "
                       "1000000000으로, X1 레코드 3~8열(6자리)의 칸보다 넓습니다. 칸보다 넓은 값이 있는 단면은 모두 "
                       "2,147,483,647개입니다. 소수 자리를 줄여서는 칸에 들어가지 않으므로, 값이 칸에 들어가도록 입력 "
                       "데이터를 고치십시오. 모두 보기: kirvel --check c.txt n.txt 2147483647 [field-too-wide]\r\n")}}) {
    std::string why_not;
    if (std::string_view(c.name).starts_with("full/") && !mount_full_folder("full", "out.txt", why_not)) {
      std::printf("not tried: %s (%s)\n", c.name, why_not.c_str());
      continue;
    }
    const Outcome run = this->run(std::string("c.txt n.txt ") + c.name + " 2147483647\n");
    EXPECT_EQ(run.status, 1) << c.name;
    expect_dialogue(run.out);
    EXPECT_EQ(run.err, c.diagnostics) << c.name;
  }
}

}  // namespace
}  // namespace kirvel::testing
