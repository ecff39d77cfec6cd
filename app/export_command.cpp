/*
 * Turns a record file into a point table in a new file, and removes that file again if anything
 * goes wrong. export_table opens the record first, then starts catching stop signals, and only
 * then creates the table. write_table streams the cross-sections through a text buffer into the
 * file and gathers the outcome in a Written. From that export_table decides whether to keep the
 * table, and say_failure picks the message and the exit status.
 */
#include "app/export_command.h"

#include <cstdint>
#include <optional>
#include <string>

#include "export/point_table.h"
#include "messages/diagnostics.h"
#include "messages/export_words.h"
#include "platform/console.h"
#include "platform/preview_files.h"
#include "platform/stop_signals.h"
#include "records/record_reader.h"

namespace kirvel::app {
namespace {

// The table is handed to the file in pieces of about this many bytes.
constexpr std::size_t kFlushBytes = 1 << 16;

// The outcome of one run; zero errors, no problem and no stop together mean success. The counts
// are those reached when the reading ended, so they describe a whole table only on success.
struct Written {
  std::int32_t sections = 0;
  std::int64_t points = 0;
  std::optional<records::ReadProblem> problem;
  int read_error = 0;
  int write_error = 0;
  int stopped = 0;  // the exit status a stop signal asked for
};

// Reads the record file one cross-section at a time and writes its rows.
Written write_table(platform::RecordInput& record, records::ByteSink& table) {
  Written written;
  std::string rows(exporting::kTableStart);
  // The first write error is kept and later pieces are dropped. The buffer is emptied either way,
  // so it does not go on growing after a failure.
  const auto hand_over = [&] {
    if (written.write_error == 0) written.write_error = table.write(rows);
    rows.clear();
  };
  records::RecordStream stream(record);
  if (stream.header()) {
    // A null result ends the loop both at the end of the records and on a fault; which it was is
    // learnt afterwards from problem() and error().
    while (const records::ReadSection* s = stream.next()) {
      exporting::append_rows(rows, *s);
      written.points += static_cast<std::int64_t>(s->points.size());
      // Tested after a whole cross-section, so a piece can exceed 65536 bytes by up to the rows of
      // one section.
      if (rows.size() >= kFlushBytes) hand_over();
      // Relaxed order is enough because the flag's own value is all that is needed; no other data
      // is read on the strength of it.
      written.stopped = platform::stop_requested.load(std::memory_order_relaxed);
      if (written.write_error != 0 || written.stopped != 0) break;
    }
  }
  hand_over();
  // A stop asked for after the last cross-section still removes the table.
  if (written.stopped == 0) written.stopped = platform::stop_requested.load(std::memory_order_relaxed);
  // Closing can bring out a write error the earlier writes did not show, so its result counts too,
  // unless an earlier error already holds the place.
  const int closed = table.close();
  if (written.write_error == 0) written.write_error = closed;
  written.sections = stream.sections();
  written.problem = stream.problem();
  written.read_error = stream.error();
  return written;
}

// Says why the run failed once the table was removed (or could not be);
// returns the exit status.
int say_failure(messages::Diagnostics& diagnostics, const Written& written, const std::string& record_name,
                const std::string& table_name, int removed) {
  // A stop takes precedence over errors and supplies the exit status. Next comes a fault in the
  // record file, and a write error is reported only when reading went well.
  if (written.stopped != 0) {
    diagnostics.error([&](messages::Words& words) { messages::say_export_stopped(words, table_name, removed); });
    return written.stopped;
  }
  if (written.read_error == 0 && !written.problem) {
    diagnostics.error([&](messages::Words& words) {
      messages::say_table_incomplete(words, table_name, written.write_error, removed);
    });
    return 1;
  }
  if (written.read_error != 0) {
    diagnostics.error(
        [&](messages::Words& words) { messages::say_record_unreadable(words, record_name, written.read_error); });
  } else {
    diagnostics.error(
        [&](messages::Words& words) { messages::say_record_problem(words, record_name, *written.problem); });
  }
  // The two messages above do not take the removal result, so a table left behind needs a second
  // line here. The stop and write messages include it themselves.
  if (removed != 0)
    diagnostics.error([&](messages::Words& words) { messages::say_table_left(words, table_name, removed); });
  return 1;
}

}  // namespace

int export_table(const std::string& record_name, const std::string& table_name) {
  platform::ConsoleStream out(platform::StandardStream::output);
  platform::ConsoleStream err(platform::StandardStream::error);
  messages::Diagnostics diagnostics(out, err);
  platform::OpenedRecord record = platform::open_record_input(record_name);
  if (record.not_regular) {
    diagnostics.error([&](messages::Words& words) { messages::say_record_not_regular(words, record_name); });
    return 1;
  }
  if (!record.file) {
    diagnostics.error(
        [&](messages::Words& words) { messages::say_record_unreadable(words, record_name, record.error); });
    return 1;
  }
  // A stop signal stops the writing at the next cross-section, so that the
  // table begun can be removed.
  platform::catch_stop_signals();
  // An existing file is refused, not overwritten. This also makes the later removals right: they
  // delete only a file this run created.
  platform::NewFile table = platform::create_new_file(table_name);
  if (table.exists) {
    diagnostics.error([&](messages::Words& words) { messages::say_table_exists(words, table_name); });
    return 1;
  }
  if (!table.sink) {
    diagnostics.error([&](messages::Words& words) { messages::say_table_not_created(words, table_name, table.error); });
    return 1;
  }

  Written written;
  // An exception, such as running out of memory for the rows, must not leave a partial table. The
  // sink is let go before the name is removed, and the exception then goes on to the caller.
  try {
    written = write_table(*record.file, *table.sink);
  } catch (...) {
    table.sink.reset();
    platform::remove_file(table_name);
    throw;
  }
  table.sink.reset();
  const bool failed = written.read_error != 0 || written.problem || written.write_error != 0 || written.stopped != 0;
  if (failed) {
    // Removed while stop signals are still caught, so that a further signal cannot end the program
    // between the failure and the removal.
    const int removed = platform::remove_file(table_name);
    platform::release_stop_signals();
    return say_failure(diagnostics, written, record_name, table_name, removed);
  }
  platform::release_stop_signals();
  messages::ConsoleWords words(out);
  messages::say_exported(words, written.sections, written.points, table_name);
  out.flush();
  return 0;
}

}  // namespace kirvel::app
