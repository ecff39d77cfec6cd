#include "app/check_command.h"

#include <memory>
#include <vector>

#include "app/checking.h"
#include "app/run.h"
#include "convert/conversion.h"
#include "messages/diagnostics.h"
#include "messages/phrases.h"
#include "messages/survey_warnings.h"
#include "platform/console.h"
#include "platform/files.h"
#include "records/record_writer.h"

namespace kirvel::app {
namespace {

struct Input {
  checks::Role role;
  const std::string& name;
  std::unique_ptr<input::TextSource> source;
  bool opened = false;
  bool regular = false;
};

// Opened as a conversion opens it, but never created: a name that leads
// nowhere is reported and reads as empty.
Input open(checks::Role role, const std::string& name, messages::Diagnostics& diagnostics) {
  platform::InputFile file;
  if (name.size() <= input::kMaxWordBytes) file = platform::open_input(name, false);
  else file.error = platform::name_too_long;
  if (!file.stream) diagnostics.cannot_open(role, name, file.error);
  Input in{role, name, nullptr, file.stream != nullptr, file.regular};
  in.source = std::make_unique<input::TextSource>(std::move(file.stream));
  return in;
}

void say_stop(const Input& in, const std::optional<convert::DataStop>& stop, std::int32_t sections,
              messages::Diagnostics& diagnostics) {
  if (!stop || !in.opened) return;  // a file not opened is said already
  diagnostics.data_stopped(in.role, in.name, stop->stop, stop->section, stop->station, stop->station_before, sections,
                           stop->expected);
}

}  // namespace

int run_check(const std::string& coordinates_name, const std::string& normals_name,
              std::optional<std::int32_t> given) {
  platform::ConsoleStream out(platform::StandardStream::output);
  // One listing, errors and warnings alike, on standard output.
  messages::Diagnostics diagnostics(out, out);
  diagnostics.writes_nothing();
  Input coordinates = open(checks::Role::coordinates, coordinates_name, diagnostics);
  Input normals = open(checks::Role::normals, normals_name, diagnostics);
  const std::int32_t sections = given ? *given : coordinates.opened ? count_sections(coordinates_name, diagnostics, false) : 0;

  checks::SurveyCheck check(sections, true);
  records::RecordWriter nothing(nullptr);  // no record file: nothing is written
  convert::ConversionEvents events;
  events.seen = checking(check);
  const convert::ConversionReport report =
      convert::convert(*coordinates.source, *normals.source, sections, nothing, events);
  // N alone makes the header records' one field that can be too wide.
  if (const records::RecordWriter::Overflow& wide = report.header_overflow; wide.fields > 0) {
    check.header_too_wide({.values = static_cast<std::int64_t>(wide.fields),
                           .record = wide.record,
                           .text = wide.text,
                           .column = wide.column,
                           .width = wide.width,
                           .file = checks::Role::coordinates,
                           .line = 0});
  }
  check.end_of(checks::Role::coordinates, *coordinates.source, coordinates.regular);
  check.end_of(checks::Role::normals, *normals.source, normals.regular);

  // Every finding before the first stop, as nothing after it is checked;
  // the stops by cross-section, the coordinate data file first within one;
  // what is left after the last cross-section at the end.
  const messages::Survey survey{coordinates_name, normals_name, sections, !given};
  const auto say = [&](const checks::Located& located) {
    diagnostics.warning([&](messages::Words& words) { messages::write_finding(words, survey, located); });
  };
  for (const checks::Located& located : check.findings()) {
    if (located.finding.code != checks::Code::data_left_over) say(located);
  }
  const bool normals_first =
      report.normals && (!report.coordinates || report.normals->section < report.coordinates->section);
  if (normals_first) say_stop(normals, report.normals, sections, diagnostics);
  say_stop(coordinates, report.coordinates, sections, diagnostics);
  if (!normals_first) say_stop(normals, report.normals, sections, diagnostics);
  for (const checks::Located& located : check.findings()) {
    if (located.finding.code == checks::Code::data_left_over) say(located);
  }

  const auto warnings = static_cast<std::int64_t>(check.findings().size());
  messages::ConsoleWords words(out);
  messages::say_checked(words, check.complete(), warnings, diagnostics.count());
  out.flush();
  return warnings > 0 || diagnostics.count() > 0 ? 1 : 0;
}

}  // namespace kirvel::app
