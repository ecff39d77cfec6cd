#include "app/run.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "messages/closing_line.h"
#include "platform/console.h"
#include "convert/conversion.h"
#include "convert/section_count.h"
#include "messages/diagnostics.h"
#include "platform/files.h"
#include "messages/progress.h"
#include "platform/stop_signals.h"
#include "platform/threads.h"
#include "app/checking.h"
#include "messages/survey_warnings.h"
#include "messages/texts.h"
#include "messages/thinning_words.h"
#include "input/sections.h"
#include "input/source.h"
#include "records/record_writer.h"

namespace kirvel::app {
namespace {

// Console input from a terminal, which shows each typed line with its line
// end: after that, the prompt the line answered is no longer open.
class TypedLines final : public input::ByteStream {
 public:
  TypedLines(std::unique_ptr<input::ByteStream> bytes, platform::ConsoleStream& out)
      : bytes_(std::move(bytes)), out_(out) {}
  Chunk read(std::span<char> buffer) override {
    const Chunk chunk = bytes_->read(buffer);
    if (chunk.size > 0 && buffer[chunk.size - 1] == '\n') out_.line_ended();
    return chunk;
  }

 private:
  std::unique_ptr<input::ByteStream> bytes_;
  platform::ConsoleStream& out_;
};

std::unique_ptr<input::ByteStream> console_input(platform::ConsoleStream& out) {
  if (!platform::input_is_a_terminal()) return platform::standard_input();
  return std::make_unique<TypedLines>(platform::standard_input(), out);
}

class Dialogue {
 public:
  Dialogue() : console_(console_input(out_)) {}

  platform::ConsoleStream& out() { return out_; }
  platform::ConsoleStream& err() { return err_; }
  input::TextSource& console() { return console_; }

  // Shows the prompt, and everything before it, unless console input has
  // already ended: then it appears only at exit, as there is nothing to wait for.
  void ask(std::string_view prompt) {
    out_.text(prompt);
    if (!console_.at_end() && !console_.failed()) out_.flush();
  }

  std::optional<std::string> ask_name(std::string_view prompt, bool& too_long) {
    ask(prompt);
    std::string name;
    if (!console_.read_word(name)) return std::nullopt;
    too_long = console_.word_too_long();
    return name;
  }

 private:
  platform::ConsoleStream out_{platform::StandardStream::output};
  platform::ConsoleStream err_{platform::StandardStream::error};
  input::TextSource console_;
};

struct DataFile {
  checks::Role role;
  std::optional<std::string> name;
  std::optional<input::TextSource> source;
  bool opened = false;
  bool created = false;  // it did not exist: the name is likely mistyped
  bool regular = false;  // a plain file: what is left after the last cross-section can be looked at

  // Named, but missing or not opened: the run cannot be what the user meant.
  bool unusable() const { return name && (created || !opened); }
};

DataFile open_data_file(checks::Role role, std::optional<std::string> name, bool too_long,
                        messages::Diagnostics& diagnostics, std::vector<platform::FileIdentity>& identities) {
  DataFile in{role, std::move(name), std::nullopt};
  if (!in.name) {
    diagnostics.name_missing(role);
    in.source.emplace(nullptr);
    return in;
  }
  platform::InputFile file;
  if (!too_long) file = platform::open_input(*in.name);
  else file.error = platform::name_too_long;
  if (file.created) diagnostics.input_created(role, *in.name);
  in.opened = file.stream != nullptr;
  in.created = file.created;
  in.regular = file.regular;
  if (file.identity) identities.push_back(*file.identity);
  if (!in.opened) diagnostics.cannot_open(role, *in.name, file.error);
  in.source.emplace(std::move(file.stream));
  return in;
}

// The record file is never an input, nor a file that standard input,
// output or error lead to: `guarded` holds the inputs, then those are added.
std::unique_ptr<records::ByteSink> open_records(const std::optional<std::string>& name, bool too_long,
                                                messages::Diagnostics& diagnostics,
                                                std::vector<platform::FileIdentity> guarded,
                                                messages::RunSummary& summary) {
  using Records = messages::RunSummary::Records;
  if (!name) {
    diagnostics.name_missing(checks::Role::records);
    summary.records = Records::no_name;
    return nullptr;
  }
  summary.name = *name;
  const std::size_t input_count = guarded.size();
  std::vector<int> streams;
  int stream = 0;
  for (const std::optional<platform::FileIdentity>& file : platform::standard_stream_files()) {
    if (file) {
      guarded.push_back(*file);
      streams.push_back(stream);
    }
    ++stream;
  }
  platform::RecordFile file;
  if (!too_long) file = platform::open_record_file(*name, guarded);
  else file.error = platform::name_too_long;
  if (file.same_as && *file.same_as < input_count) diagnostics.record_file_is_input(*name);
  else if (file.same_as) diagnostics.record_file_is_standard_stream(*name, streams[*file.same_as - input_count]);
  else if (file.device) diagnostics.record_file_is_device(*name);
  else if (file.not_a_record_file) diagnostics.record_file_not_ours(*name);
  else if (!file.sink) diagnostics.cannot_open(checks::Role::records, *name, file.error);
  if (file.sink) summary.records = Records::written;
  else if (file.same_as && *file.same_as < input_count) summary.records = Records::same_as_input;
  else if (file.same_as || file.device || file.not_a_record_file) summary.records = Records::left_alone;
  else summary.records = Records::not_created;
  return std::move(file.sink);
}

// A source that goes silent before the run has read all it needs is said
// once, as the writing reaches that cross-section; in the cross-sections from
// there on, the values not read are those last read, or 0. A file that could
// not be opened has been reported already.
void report_stop(const DataFile& in, const convert::DataStop& stop, std::int32_t sections,
                 messages::Diagnostics& diagnostics) {
  if (!in.opened) return;
  diagnostics.data_stopped(in.role, *in.name, stop.stop, stop.section, stop.station, stop.station_before, sections,
                           stop.expected);
}

// N, once the three files are open: the dialogue asks for it only then.
struct Count {
  std::int32_t sections = 0;
  bool given = true;          // false: not given at all (reported), and taken as 0
  std::string_view written{};  // as typed at the prompt, for the checks; empty otherwise
  char after = 0;             // the character that ended it
  bool counted = false;       // counted in the coordinate data file
};
// `converting` is false when the run converts nothing (an input is unusable):
// N is still asked for, but need not be counted.
using CountFor = std::function<Count(const DataFile& coordinates, bool converting)>;

// Where a long run shows its progress.
struct Console {
  platform::ConsoleStream& out;
  platform::ConsoleStream& err;
};

bool stop_was_requested() { return platform::stop_requested.load(std::memory_order_relaxed) != 0; }

// The end of a run that a stop signal stopped: the progress line goes, the
// diagnostic says how far the record file was written, and the program ends
// with the status the signal asks for. The thread that reads the inputs is
// not waited for, as it may be waiting for input that never comes (a pipe
// kept open, a terminal) and cannot be woken from that: nothing is lost by
// ending without it, as every record line went to the file with a write of
// its own and the console streams are flushed here.
[[noreturn]] void end_stopped(messages::Diagnostics& diagnostics, Console console, messages::ProgressLine* progress,
                              const std::optional<std::string>& name, const records::RecordWriter& writer, bool writing,
                              std::int32_t sections, double station) {
  if (progress != nullptr) progress->clear();
  // A record file that failed before has its own diagnostic; what is said
  // then is only that the run stopped.
  if (writing && writer.error() != 0) diagnostics.record_file_incomplete(*name, writer.error());
  const bool cut_short = writing && writer.error() == 0;
  diagnostics.interrupted(cut_short ? std::optional<std::string_view>(*name) : std::nullopt, sections, station);
  console.out.flush();
  console.err.flush();
  const int status = platform::stop_requested.load(std::memory_order_relaxed);
  if (status == platform::kInterruptStatus)
    platform::hold_window(
        messages::texts::press_any_key);  // a window of its own shows the diagnostic until a key is pressed
  std::_Exit(status);
}

// What the conversion wrote wider than its fields, as its diagnostic names it.
messages::WideWritten wide_written(const convert::ConversionReport& report, std::string_view records) {
  const records::RecordWriter::Overflow& first = report.section_overflow;
  const convert::ValuePlace place = report.first_overflow_place;
  return {
      .records = records,
      .values = static_cast<std::int64_t>(first.fields),
      .sections = report.overflow_sections,
      .first = {.finding = {.code = checks::Code::field_too_wide, .section = report.first_overflow_section},
                .station = report.first_overflow_station,
                .file = place.file == convert::DataSource::normals ? checks::Role::normals : checks::Role::coordinates,
                .line = place.line,
                .written = first.text,
                .record = first.record,
                .column = first.column,
                .width = first.width}};
}

// Opens the three files in order, converts, closes them in order.
messages::RunSummary convert_files(Names names, messages::Diagnostics& diagnostics, Console console,
                                   const CountFor& section_count, RunOptions options = {}) {
  // The lines are made on a processor of their own, beside this one writing,
  // by a thread started now so that it is there when N is known. Started on
  // this processor, it leaves it at once.
  const int writing_processor = platform::current_processor();
  convert::MakerThread maker(
      [writing_processor](std::thread& thread) { platform::keep_off_processor(thread, writing_processor); },
      [writing_processor] {
        if (platform::current_processor() == writing_processor) platform::keep_off_processor(writing_processor);
      });
  messages::RunSummary summary;
  std::vector<platform::FileIdentity> identities;
  DataFile coordinates = open_data_file(checks::Role::coordinates, std::move(names.coordinates),
                                        names.too_long.coordinates, diagnostics, identities);
  DataFile normals =
      open_data_file(checks::Role::normals, std::move(names.normals), names.too_long.normals, diagnostics, identities);
  // An input that is missing (a mistyped name, created empty) or cannot be
  // opened would give a record file of zeros: the record file is then not
  // opened at all, so a good one of that name stays as it was.
  const DataFile* unusable = coordinates.unusable() ? &coordinates : normals.unusable() ? &normals : nullptr;
  if (unusable && names.records) {
    diagnostics.record_file_untouched(*names.records, unusable->created);
    summary.name = *names.records;
    summary.records = unusable->created ? messages::RunSummary::Records::input_missing
                                        : messages::RunSummary::Records::input_unopened;
    summary.input = unusable->role;
    summary.input_name = *unusable->name;
    section_count(coordinates, false);
    return summary;
  }
  std::unique_ptr<records::ByteSink> sink = open_records(names.records, names.too_long.records, diagnostics, std::move(identities), summary);
  const bool writing = sink != nullptr;
  records::RecordWriter writer(std::move(sink));
  // From here on the record file may exist, emptied: a stop signal, at the
  // question of N too, ends the run with a word on what the file holds.
  platform::catch_stop_signals();

  const Count count = section_count(coordinates, true);
  if (stop_was_requested()) end_stopped(diagnostics, console, nullptr, names.records, writer, writing, 0, 0.0);
  const std::int32_t sections = count.sections;
  summary.sections = std::max(sections, std::int32_t{0});
  checks::SurveyCheck check(sections, false);
  if (count.given) check.answer(count.written, count.after, sections);
  const std::int32_t max_points = options.max_points;
  if (max_points > 0) check.points_thinned();
  messages::ThinningSummary thinning(max_points);

  messages::ProgressLine progress(console.out, console.err, sections,
                                  platform::is_terminal(platform::StandardStream::error));
  convert::ConversionEvents events;
  events.stop = &platform::stop_requested;
  events.interrupted = [&](std::int32_t written, double station) {
    end_stopped(diagnostics, console, &progress, names.records, writer, writing, written, station);
  };
  events.making_starts = platform::read_with_own_descriptors;
  events.stopped = [&](convert::DataSource source, const convert::DataStop& stop) {
    progress.clear();
    report_stop(source == convert::DataSource::coordinates ? coordinates : normals, stop, sections, diagnostics);
  };
  events.progress = [&](std::int32_t written, std::uint64_t bytes) { progress.update(written, bytes); };
  events.seen = checking(check);
  if (max_points > 0) {
    events.max_points = static_cast<std::size_t>(max_points);
    events.thinned = [&](const convert::SectionThinned& thinned) {
      // Told only of what the record file takes.
      if (!writing || writer.error() != 0) return;
      const messages::ThinnedSection section{thinned.number, thinned.station, thinned.before, thinned.after,
                                             thinned.largest_error};
      progress.clear();
      messages::write_thinned(console.out, section, max_points);
      console.out.flush();
      thinning.add(section);
    };
  }
  const convert::ConversionReport report =
      convert::convert(*coordinates.source, *normals.source, sections, writer, events, {.fit = options.fit}, &maker);
  // The conversion is over, the record file whole: what is left takes no
  // time worth stopping, and a signal ends it as the system does.
  platform::release_stop_signals();
  progress.clear();
  // N not given has been said already; nothing more to warn of then.
  if (count.given) {
    check.end_of(checks::Role::coordinates, *coordinates.source, coordinates.regular);
    check.end_of(checks::Role::normals, *normals.source, normals.regular);
  }

  coordinates.source.reset();
  normals.source.reset();
  writer.close();
  summary.lines = writer.lines();
  if (writing && writer.error() != 0) {
    diagnostics.record_file_incomplete(*names.records, writer.error());
    summary.records = messages::RunSummary::Records::incomplete;
  }
  // A page count too wide has N for its cause, the other fields the data.
  if (writing && report.header_overflow.fields > 0) {
    diagnostics.page_count_overflowed(*names.records, sections, report.header_overflow.text);
  }
  const std::string coordinates_name = coordinates.name.value_or("");
  const std::string normals_name = normals.name.value_or("");
  const messages::Survey survey{coordinates_name, normals_name, sections, count.counted};
  if (writing && report.section_overflow.fields > 0) {
    messages::say_fields_too_wide(diagnostics, survey, wide_written(report, *names.records));
  }
  if (max_points > 0 && writing) thinning.say(diagnostics, checks::Role::records, names.records.value_or(""));
  messages::say_warnings(diagnostics, check.summary(), survey);
  if (options.fit && summary.records == messages::RunSummary::Records::written) summary.fitted = report.fitted;
  return summary;
}

// N counted in the coordinate data file, opened once more from its start.
std::int32_t count_sections(const DataFile& coordinates, messages::Diagnostics& diagnostics) {
  if (!coordinates.opened) return 0;  // said already; it reads as empty
  return app::count_sections(*coordinates.name, diagnostics);
}

// On a terminal the run ends with what it wrote, on a line of its own; a pipe
// or a file gets nothing more.
// What the values lost to fit, when asked, follows it everywhere: the run was
// asked to change them, and a script should see by how much.
int finish(platform::ConsoleStream& out, const messages::Diagnostics& diagnostics, const messages::RunSummary& summary,
           bool strict = false) {
  if (platform::is_terminal(platform::StandardStream::output)) {
    if (out.line_open()) out.text("\n");
    messages::show_closing_line(out, summary);
  }
  if (summary.fitted) messages::show_fitted_line(out, *summary.fitted);
  out.flush();
  return diagnostics.any() || (strict && diagnostics.warnings() > 0) ? 1 : 0;
}

}  // namespace

std::int32_t count_sections(const std::string& name, messages::Diagnostics& diagnostics, bool create) {
  platform::InputFile file = platform::open_input(name, create);
  if (!file.stream) {
    diagnostics.cannot_open(checks::Role::coordinates, name, file.error);
    return 0;
  }
  input::TextSource source(std::move(file.stream));
  const convert::SectionCount count = convert::count_sections(source, &platform::stop_requested);
  if (count.stopped) diagnostics.count_stopped(name, *count.stopped, count.sections);
  return count.sections;
}

int run_dialogue() {
  Dialogue dialogue;
  messages::Diagnostics diagnostics(dialogue.out(), dialogue.err());

  dialogue.out().text(messages::texts::banner);
  dialogue.out().text(messages::texts::company_label);
  dialogue.out().text(messages::texts::company);
  dialogue.out().text("\n\n");
  dialogue.out().text(messages::texts::author_label);
  dialogue.out().text(messages::texts::author);
  dialogue.out().text("\n\n");
  dialogue.out().text(messages::texts::contact_label);
  dialogue.out().text(messages::texts::contact);
  dialogue.out().text("\n\n\n");

  Names names;
  // An answer that starts with a quotation mark is a name with blanks, pasted
  // or dragged in: the dialogue reads a name up to its first blank, so the
  // rest of it would be taken for the next answers, and a data file for the
  // record file. The run ends there, with nothing opened, created or emptied.
  const auto asked = [&](std::string_view prompt, checks::Role role, bool& too_long) {
    std::optional<std::string> name = dialogue.ask_name(prompt, too_long);
    if (name && (name->starts_with('"') || name->starts_with('\''))) {
      diagnostics.answer_quoted(role, *name);
      return false;
    }
    (role == checks::Role::coordinates ? names.coordinates
     : role == checks::Role::normals   ? names.normals
                                       : names.records) = std::move(name);
    return true;
  };
  if (!asked(messages::texts::prompt_coordinates, checks::Role::coordinates, names.too_long.coordinates) ||
      !asked(messages::texts::prompt_normals, checks::Role::normals, names.too_long.normals) ||
      !asked(messages::texts::prompt_records, checks::Role::records, names.too_long.records)) {
    dialogue.out().flush();
    return 1;
  }

  const messages::RunSummary summary =
      convert_files(std::move(names), diagnostics, {dialogue.out(), dialogue.err()}, [&](const DataFile&, bool) {
        dialogue.ask(messages::texts::prompt_sections);
        Count count;
        input::TextSource& console = dialogue.console();
        count.given = console.read_integer(count.sections);
        // A stop signal cut the reading short: the run ends here.
        if (!count.given && !stop_was_requested()) {
          const input::Stop& stop = console.stop();
          if (stop.end_of_data) diagnostics.section_count_missing();
          else diagnostics.section_count_not_integer(stop.found);
        }
        count.written = console.integer_text();
        count.after = console.after_integer();
        return count;
      });
  return finish(dialogue.out(), diagnostics, summary);
}

int run_conversion(Names names, std::optional<std::int32_t> sections, RunOptions options) {
  platform::ConsoleStream out(platform::StandardStream::output);
  platform::ConsoleStream err(platform::StandardStream::error);
  messages::Diagnostics diagnostics(out, err);
  if (!sections && !platform::can_be_read_twice(*names.coordinates)) {
    diagnostics.cannot_count(*names.coordinates);
    return 2;
  }
  messages::RunSummary summary = convert_files(
      std::move(names), diagnostics, {out, err},
      [&](const DataFile& coordinates, bool converting) {
        if (!converting) return Count{};
        if (sections) return Count{*sections};
        return Count{.sections = count_sections(coordinates, diagnostics), .counted = true};
      },
      options);
  summary.counted = !sections;
  return finish(out, diagnostics, summary, options.strict);
}

}  // namespace kirvel::app
