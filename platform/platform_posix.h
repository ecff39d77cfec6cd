// What the POSIX platform files share: the record file and the page are
// written, identified and looked at the same way.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <memory>
#include <string>

#include "platform/files.h"
#include "records/record_writer.h"

namespace kirvel::platform {

FileIdentity identity_of(const struct stat& st);

// The status of `fd`, opened for reading: 0, or the errno, EISDIR for a
// folder (which opens but holds no bytes to read). On failure `fd` is closed.
int status_for_reading(int fd, struct stat& st);

// Takes `fd` over: writes go to it whole, and it is closed with the sink.
std::unique_ptr<records::ByteSink> fd_sink(int fd);

// Reads up to `size` bytes from the start of `fd` into `bytes`, fewer only at
// the end of the file or where reading failed. Returns 0 or the errno.
int first_bytes(int fd, std::size_t size, std::string& bytes);

}  // namespace kirvel::platform
