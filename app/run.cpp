#include "app/run.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/conversion.h"
#include "app/diagnostics.h"
#include "app/files.h"
#include "app/survey_check.h"
#include "app/texts.h"
#include "input/source.h"
#include "records/record_writer.h"

namespace kirvel::app {
namespace {

// Console input from a terminal, which shows each typed line with its line
// end: after that, the prompt the line answered is no longer open.
class TypedLines final : public input::ByteStream {
 public:
  TypedLines(std::unique_ptr<input::ByteStream> bytes, ConsoleStream& out) : bytes_(std::move(bytes)), out_(out) {}
  Chunk read(std::span<char> buffer) override {
    const Chunk chunk = bytes_->read(buffer);
    if (chunk.size > 0 && buffer[chunk.size - 1] == '\n') out_.line_ended();
    return chunk;
  }

 private:
  std::unique_ptr<input::ByteStream> bytes_;
  ConsoleStream& out_;
};

std::unique_ptr<input::ByteStream> console_input(ConsoleStream& out) {
  if (!input_is_a_terminal()) return standard_input();
  return std::make_unique<TypedLines>(standard_input(), out);
}

class Dialogue {
 public:
  Dialogue() : console_(console_input(out_)) {}

  ConsoleStream& out() { return out_; }
  ConsoleStream& err() { return err_; }
  input::TextSource& console() { return console_; }

  // Shows the prompt, and everything before it, unless console input has
  // already ended: then it appears only at exit, as there is nothing to wait for.
  void ask(std::string_view prompt) {
    out_.text(prompt);
    if (!console_.at_end() && !console_.failed()) out_.flush();
  }

  std::optional<std::string> ask_name(std::string_view prompt) {
    ask(prompt);
    std::string name;
    if (!console_.read_word(name)) return std::nullopt;
    return name;
  }

 private:
  ConsoleStream out_{standard_output};
  ConsoleStream err_{standard_error};
  input::TextSource console_;
};

struct DataFile {
  Role role;
  std::optional<std::string> name;
  std::optional<input::TextSource> source;
  bool opened = false;
  bool regular = false;  // a plain file: what is left after the last cross-section can be looked at
};

// A name the console kept only in part is refused whole, never opened cut short.
bool fits(const std::string& name) { return name.size() <= input::kMaxWordBytes; }

DataFile open_data_file(Role role, std::optional<std::string> name, Diagnostics& diagnostics,
                        std::vector<FileIdentity>& identities) {
  DataFile in{role, std::move(name), std::nullopt};
  if (!in.name) {
    diagnostics.name_missing(role);
    in.source.emplace(nullptr);
    return in;
  }
  InputFile file;
  if (fits(*in.name)) file = open_input(*in.name);
  else file.error = name_too_long;
  if (file.created) diagnostics.input_created(role, *in.name);
  in.opened = file.stream != nullptr;
  in.regular = file.regular;
  if (file.identity) identities.push_back(*file.identity);
  if (!in.opened) diagnostics.cannot_open(role, *in.name, file.error);
  in.source.emplace(std::move(file.stream));
  return in;
}

// The record file is never an input, nor a file that standard input,
// output or error lead to: `guarded` holds the inputs, then those are added.
std::unique_ptr<records::ByteSink> open_records(const std::optional<std::string>& name, Diagnostics& diagnostics,
                                                std::vector<FileIdentity> guarded) {
  if (!name) {
    diagnostics.name_missing(Role::records);
    return nullptr;
  }
  const std::size_t input_count = guarded.size();
  std::vector<int> streams;
  int stream = 0;
  for (const std::optional<FileIdentity>& file : standard_stream_files()) {
    if (file) {
      guarded.push_back(*file);
      streams.push_back(stream);
    }
    ++stream;
  }
  RecordFile file;
  if (fits(*name)) file = open_record_file(*name, guarded);
  else file.error = name_too_long;
  if (file.same_as && *file.same_as < input_count) diagnostics.record_file_is_input(*name);
  else if (file.same_as) diagnostics.record_file_is_standard_stream(*name, streams[*file.same_as - input_count]);
  else if (file.not_a_record_file) diagnostics.record_file_not_ours(*name);
  else if (!file.sink) diagnostics.cannot_open(Role::records, *name, file.error);
  return std::move(file.sink);
}

// A source that goes silent before the run has read all it needs is said
// once, as the writing reaches that cross-section; in the cross-sections from
// there on, the values not read are those last read, or 0. A file that could
// not be opened has been reported already.
void report_stop(const DataFile& in, const DataStop& stop, std::int32_t sections, Diagnostics& diagnostics) {
  if (!in.opened) return;
  diagnostics.data_stopped(in.role, *in.name, stop.stop, stop.section, stop.station, sections, stop.expected);
}

}  // namespace

int run() {
  Dialogue dialogue;
  Diagnostics diagnostics(dialogue.out(), dialogue.err());

  dialogue.out().text(texts::banner);
  dialogue.out().text(texts::company_label);
  dialogue.out().text(texts::company);
  dialogue.out().text("\n\n");
  dialogue.out().text(texts::author_label);
  dialogue.out().text(texts::author);
  dialogue.out().text("\n\n");
  dialogue.out().text(texts::contact_label);
  dialogue.out().text(texts::contact);
  dialogue.out().text("\n\n\n");

  auto coordinates_name = dialogue.ask_name(texts::prompt_coordinates);
  auto normals_name = dialogue.ask_name(texts::prompt_normals);
  auto records_name = dialogue.ask_name(texts::prompt_records);

  std::vector<FileIdentity> identities;
  DataFile coordinates = open_data_file(Role::coordinates, std::move(coordinates_name), diagnostics, identities);
  DataFile normals = open_data_file(Role::normals, std::move(normals_name), diagnostics, identities);
  std::unique_ptr<records::ByteSink> sink = open_records(records_name, diagnostics, std::move(identities));
  const bool writing = sink != nullptr;
  records::RecordWriter writer(std::move(sink));

  dialogue.ask(texts::prompt_sections);
  std::int32_t sections = 0;
  const bool answered = dialogue.console().read_integer(sections);
  if (!answered) {
    const input::Stop& stop = dialogue.console().stop();
    if (stop.end_of_data) diagnostics.section_count_missing();
    else diagnostics.section_count_not_integer(stop.found);
  }
  SurveyCheck check(sections, false);
  if (answered) check.answer(dialogue.console().integer_text(), dialogue.console().after_integer(), sections);

  ConversionEvents events;
  events.seen = [&check](const SectionSeen& seen) { check.section(seen); };
  events.stopped = [&](DataSource source, const DataStop& stop) {
    report_stop(source == DataSource::coordinates ? coordinates : normals, stop, sections, diagnostics);
  };
  const ConversionReport report = convert(*coordinates.source, *normals.source, sections, writer, events);
  // N unanswered has been said already; nothing more to warn of then.
  if (answered) {
    check.end_of(Role::coordinates, *coordinates.source, coordinates.regular);
    check.end_of(Role::normals, *normals.source, normals.regular);
  }

  coordinates.source.reset();
  normals.source.reset();
  writer.close();
  if (writing && writer.error() != 0) diagnostics.record_file_incomplete(*records_name, writer.error());
  if (writing && writer.overflow().fields > 0) {
    diagnostics.fields_overflowed(*records_name, writer.overflow(), report.first_overflow_section,
                                  report.first_overflow_station);
  }
  say_warnings(diagnostics, check, {coordinates.name.value_or(""), normals.name.value_or(""), sections});
  dialogue.out().flush();
  return diagnostics.any() ? 1 : 0;
}

}  // namespace kirvel::app
