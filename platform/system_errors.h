// The failures a person can meet, as the program tells them apart: each
// system's error_kind gives one for its codes (a table in each platform
// file), `other` for any code the program has no words for. The words are
// the messages' (messages/causes.h); the platform says none.
#pragma once

#include <span>

namespace kirvel::platform {

enum class ErrorKind {
  other,
  no_such_file,
  no_permission,
  is_a_folder,
  not_a_folder,
  bad_folder_name,
  too_long_name,
  invalid_name,
  invalid_request,
  not_characters,
  too_many_links,
  already_exists,
  disk_full,
  quota_exceeded,
  read_only,
  write_protected,
  file_too_large,
  input_output,
  try_again,
  too_many_open,
  too_many_open_system,
  out_of_memory,
  pipe_closed,
  program_running,
  busy,
  in_use,
  locked,
  no_device,
  not_ready,
  no_drive,
  not_open_for_it,
  not_supported,
  network_gone,
  no_network_path,
  stale,
  being_deleted,
};

// What `code` is (errno on POSIX systems, a Windows error code on Windows).
ErrorKind error_kind(int code);

// The code as the system numbers it, for a person to look up: a Windows
// error code is unsigned.
long long error_number(int code);

// A code and what it is.
struct KnownError {
  int code;
  ErrorKind kind;
};

// What `code` is by `table`, `other` when the table does not list it; the
// first entry for a code counts.
constexpr ErrorKind kind_in(std::span<const KnownError> table, int code) {
  for (const KnownError& known : table) {
    if (known.code == code) return known.kind;
  }
  return ErrorKind::other;
}

}  // namespace kirvel::platform
