#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <span>

#include "app/command_line.h"
#include "app/run.h"

int main(int argc, char** argv) {
  // A closed standard stream would hand its number to the first file opened,
  // and the console would read or write that file.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDWR) != fd) return 1;
  }
  // A console that went away must not stop the conversion half-way.
  std::signal(SIGPIPE, SIG_IGN);
  namespace app = kirvel::app;
  const std::span<const char* const> command_line(argv, static_cast<std::size_t>(argc));
  const app::Request request = app::parse_arguments(command_line.subspan(argc > 0 ? 1 : 0));
  if (request.kind != app::Request::Kind::convert) return app::answer(request);
  return app::run();
}
