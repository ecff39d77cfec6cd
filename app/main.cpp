#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "app/run.h"

int main() {
  // A closed standard stream would hand its number to the first file opened,
  // and the console would read or write that file.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDWR) != fd) return 1;
  }
  // A console that went away must not stop the conversion half-way.
  std::signal(SIGPIPE, SIG_IGN);
  return kirvel::app::run();
}
