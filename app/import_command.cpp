/*
 * Turns a point table or a river model's geometry file into two new text files, coordinates and
 * normals. run_import reads the options, opens the sources, creates both outputs and looks at the
 * first bytes to pick the reader. Cross-sections then pass one at a time from the reader through
 * Shaping into the text buffers of NewFiles, and are checked and counted for the summary on the
 * way. NewFiles removes the outputs unless keep() is called, so a run that stops or fails leaves
 * none behind. The stop flag is polled between cross-sections, and an Ending carries the outcome
 * back to the exit status.
 */
#include "app/import_command.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "checks/survey_checks.h"
#include "import/banks.h"
#include "import/failure.h"
#include "import/geometry.h"
#include "import/lines.h"
#include "import/point_table.h"
#include "import/survey_writer.h"
#include "import/values.h"
#include "messages/diagnostics.h"
#include "messages/import_words.h"
#include "messages/thinning_words.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/stop_signals.h"
#include "records/section_records.h"
#include "thinning/thinning.h"

namespace kirvel::app {

// Entries marked true are read for a value; --fit is only tested for presence.
const std::array<OptionForm, 8> kImportOptions = {{
    {"--columns", true},
    {"--station-interval", true},
    {"--banks", true},
    {"--reach", true},
    {"--station-scale", true},
    {"--units", true},
    {"--fit"},
    {"--max-points", true},
}};

namespace {

// Text held per file before write(false) passes it on. The size is looked at between
// cross-sections, so a buffer can exceed this by the last one appended.
constexpr std::size_t kFlushBytes = std::size_t{1} << 16;
// How much of the source's start is peeked at to tell a geometry file from a table.
constexpr std::size_t kSniffBytes = std::size_t{1} << 12;

// An empty optional means the option was not given; the other members start at the value used
// without their option.
struct Settings {
  std::optional<std::string> columns;
  std::optional<double> interval;
  std::optional<std::string> banks;
  std::optional<std::string> reach;
  double station_scale = 0.001;
  bool feet = false;
  bool fit = false;
  std::int32_t max_points = 0;  // 0: not thinned
};

// Empty for text that is no number as well as for zero and negatives; a NaN fails the comparison
// too.
std::optional<double> positive(std::string_view text) {
  const std::optional<double> value = import::read_value(text);
  return value && *value > 0.0 ? value : std::nullopt;
}

// Takes three or five names with none empty. "a,b,c" has two commas and so three names; "a,,c"
// also counts as three but is refused for its ",,". Empty text counts as one name.
bool columns_well_formed(std::string_view text) {
  std::size_t names = 1;
  for (const char c : text) names += c == ',' ? 1 : 0;
  if (names != 3 && names != 5) return false;
  return !text.starts_with(',') && !text.ends_with(',') && text.find(",,") == std::string_view::npos;
}

// The options' values, each checked before any file is touched.
std::optional<Settings> settings_of(const Options& options, messages::Diagnostics& diagnostics) {
  Settings settings;
  if (const auto value = options.value("--columns")) {
    // The comma expression says the diagnostic first and then yields nullopt, the result that
    // makes run_import return 2.
    if (!columns_well_formed(*value))
      return diagnostics.option_value_refused("--columns", *value, messages::columns_rule()), std::nullopt;
    settings.columns = std::string(*value);
  }
  if (const auto value = options.value("--station-interval")) {
    settings.interval = positive(*value);
    if (!settings.interval) {
      return diagnostics.option_value_refused("--station-interval", *value, messages::positive_metres_rule()),
             std::nullopt;
    }
  }
  if (const auto value = options.value("--station-scale")) {
    const std::optional<double> scale = positive(*value);
    if (!scale)
      return diagnostics.option_value_refused("--station-scale", *value, messages::positive_number_rule()),
             std::nullopt;
    settings.station_scale = *scale;
  }
  if (const auto value = options.value("--units")) {
    // Metres are what leaving the option out means, so "ft" is the one value accepted.
    if (*value != "ft")
      return diagnostics.option_value_refused("--units", *value, messages::units_rule()), std::nullopt;
    settings.feet = true;
  }
  const std::optional<std::int32_t> most = max_points_option(options, diagnostics);
  if (!most) return std::nullopt;
  settings.max_points = *most;
  settings.fit = options.has("--fit");
  // Taken as typed: the bank file's name is tried when run_import opens it, and the reach goes to
  // the geometry reader.
  if (const auto value = options.value("--banks")) settings.banks = std::string(*value);
  if (const auto value = options.value("--reach")) settings.reach = std::string(*value);
  return settings;
}

// The files this run creates: removed again unless it succeeds.
class NewFiles {
 public:
  // Covers the returns that never reach keep(). After discard() the list is empty and nothing is
  // left to do here.
  ~NewFiles() {
    for (Output& output : outputs_) {
      if (output.sink) output.sink->close();
      if (!kept_) platform::remove_file(output.name);
    }
  }
  // A file enters the list only once this run has created it, so one that already existed is never
  // removed. The order of calls sets the index that text() takes.
  bool create(checks::Role role, const std::string& name, messages::Diagnostics& diagnostics) {
    platform::NewFile file = platform::create_new_file(name);
    if (file.exists) messages::new_file_exists(diagnostics, role, name);
    else if (!file.sink) messages::new_file_cannot_create(diagnostics, role, name, file.error);
    if (!file.sink) return false;
    outputs_.push_back({role, name, std::move(file.sink), {}});
    return true;
  }
  // The reference is good until the next create() or discard(), which may move or destroy the
  // outputs.
  std::string& text(std::size_t index) { return outputs_[index].text; }
  // Writes what is held (all of it with `all`); false after saying why.
  bool write(bool all, messages::Diagnostics& diagnostics) {
    for (Output& output : outputs_) {
      // Without `all`, small buffers wait, which saves a system write for each cross-section.
      if (!all && output.text.size() < kFlushBytes) continue;
      int error = output.sink->write(output.text);
      output.text.clear();
      // Closing can report a write error that was held back, so its result counts as well. It is
      // not asked for when the write has already failed, which keeps the first error.
      if (error == 0 && all) error = output.sink->close();
      if (all) output.sink.reset();
      if (error != 0) {
        // Copied because discard() empties the list and `output` would then refer to a destroyed
        // element. For the same reason the loop must return after it.
        const checks::Role role = output.role;
        const std::string name = output.name;
        discard();
        messages::new_file_not_written(diagnostics, role, name, error);
        return false;
      }
    }
    return true;
  }
  // Call only after write(true) has succeeded; before that, text may still be held in memory.
  void keep() { kept_ = true; }
  // Closes and removes them now, before a line says they are gone.
  void discard() {
    // Clearing the list makes a second call, or the destructor after it, harmless.
    for (Output& output : outputs_) {
      if (output.sink) output.sink->close();
      output.sink.reset();
      platform::remove_file(output.name);
    }
    outputs_.clear();
  }

 private:
  struct Output {
    checks::Role role;
    std::string name;
    std::unique_ptr<records::ByteSink> sink;
    std::string text;
  };
  std::vector<Output> outputs_;
  bool kept_ = false;
};

// Null once the diagnostic has been said; `banks` only goes to that message.
std::unique_ptr<input::ByteStream> open_source(const std::string& name, bool banks,
                                               messages::Diagnostics& diagnostics) {
  platform::InputFile file = platform::open_input(name, false);
  if (!file.stream) messages::source_cannot_open(diagnostics, name, banks, file.error);
  return std::move(file.stream);
}

// For failed and refused the files are already gone and the reason said where it arose; for
// stopped, run_import does both.
enum class Ending { written, failed, stopped, refused };

// What --max-points and --fit make of each cross-section before it is
// written: thinned as a conversion thins it (a line for each on standard
// output), then its values fitted to the fields the conversion writes them in.
class Shaping {
 public:
  explicit Shaping(const Settings& settings) : most_(settings.max_points), thinning_(settings.max_points) {
    // Left empty without --fit, so the summary can tell "not asked for" from "nothing changed".
    if (settings.fit) fitted_.emplace();
  }

  void shape(import::Section& section, std::size_t number, platform::ConsoleStream& out) {
    // With --max-points 100, a cross-section of 100 points is left alone and one of 101 is
    // thinned. Thinning precedes fitting, so that only points that stay are fitted.
    if (most_ > 0 && section.points.size() > static_cast<std::size_t>(most_)) thin(section, number, out);
    if (fitted_ && section.left && section.right) {
      // The count runs over the whole import, so it is compared before and after: a cross-section
      // that adds nothing to it keeps its point_lines.
      const std::uint64_t before = fitted_->values;
      records::fit_section_values(section.points, *section.left, *section.right, *fitted_);
      if (fitted_->values != before) section.point_lines.clear();  // the reader's digits are not these
    }
  }
  bool thins() const { return most_ > 0; }
  const messages::ThinningSummary& thinning() const { return thinning_; }
  const std::optional<records::RecordWriter::Fitted>& fitted() const { return fitted_; }

 private:
  void thin(import::Section& section, std::size_t number, platform::ConsoleStream& out) {
    points_.clear();
    for (const input::Point& p : section.points) points_.push_back({p.x, p.y});
    // NaN stands for a bank the cross-section does not have, since zero could be a real position.
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const std::array<double, 2> banks{section.left.value_or(kNone), section.right.value_or(kNone)};
    const thinning::Thinned thinned = thinning::thin(points_, banks, static_cast<std::size_t>(most_));
    kept_.clear();
    // The kept entries are indexes into the points as read, so those must stay in place until this
    // loop is done.
    for (const std::size_t k : thinned.kept) kept_.push_back(section.points[k]);
    // Must be filled before the swap below, which exchanges the two sizes it reports.
    const messages::ThinnedSection told{static_cast<std::int32_t>(number), section.station,
                                        static_cast<std::int32_t>(section.points.size()),
                                        static_cast<std::int32_t>(kept_.size()), thinned.largest_error};
    // The swap also hands the old storage to kept_ for the next cross-section.
    section.points.swap(kept_);
    section.point_lines.clear();
    messages::write_thinned(out, told, most_);
    thinning_.add(told);
  }

  std::int32_t most_;
  messages::ThinningSummary thinning_;
  std::optional<records::RecordWriter::Fitted> fitted_;
  std::vector<thinning::Point> points_;  // reused from one cross-section to the next
  std::vector<input::Point> kept_;
};

// An option given that the kind of source read takes no part in, which would
// otherwise be passed over in silence; empty when there is none.
std::string_view option_of_other_kind(const Options& options, bool geometry) {
  // For a geometry file the table options are looked for, and the reverse for a table. The first
  // match in list order is returned, not the first typed. Options in neither list serve both
  // kinds.
  static constexpr std::string_view kTables[] = {"--columns", "--station-interval", "--banks"};
  static constexpr std::string_view kGeometry[] = {"--reach", "--station-scale"};
  for (const std::string_view option : geometry ? std::span<const std::string_view>(kTables)
                                                : std::span<const std::string_view>(kGeometry)) {
    if (options.has(option)) return option;
  }
  return {};
}

// Reads every cross-section of the source into the files; the summary's counts.
// A stop signal ends it between two cross-sections.
template <typename Reader>
Ending import_all(Reader& reader, NewFiles& files, Shaping& shaping, messages::ImportSummary& summary,
                  messages::Diagnostics& diagnostics, platform::ConsoleStream& out) {
  import::Section section;
  // One object for the whole run, as the checks also compare a cross-section with those before it.
  checks::GeometryChecks geometry;
  std::vector<checks::Finding> findings;
  while (reader.next(section)) {
    // Tested after the read and before counting, so a cross-section that arrives with the signal
    // is dropped.
    if (platform::stop_requested.load(std::memory_order_relaxed) != 0) return Ending::stopped;
    ++summary.sections;
    // Comes before the counting, writing and checking below, which all have to see the points as
    // written.
    shaping.shape(section, summary.sections, out);
    summary.points += section.points.size();  // as written
    import::append_section(section, files.text(0), files.text(1));
    const checks::Section values{static_cast<std::int32_t>(summary.sections), section.station,
                                 static_cast<std::int32_t>(section.points.size()), section.points,
                                 section.left.value_or(0.0), section.right.value_or(0.0)};
    findings.clear();
    geometry.check(values, findings);
    summary.findings += findings.size();
    if (!files.write(false, diagnostics)) return Ending::failed;
  }
  // The reader may have ended because of the signal, so this is asked before an empty result is
  // taken for a source without cross-sections.
  if (platform::stop_requested.load(std::memory_order_relaxed) != 0) return Ending::stopped;
  if (summary.sections == 0) import::fail({import::Problem::no_sections});
  return files.write(true, diagnostics) ? Ending::written : Ending::failed;
}

// Reads the source into the files; the ending, and the failure that stopped it.
Ending import_source(const Settings& settings, import::Lines& lines, std::unique_ptr<input::ByteStream> bank_bytes,
                     messages::ImportNames& names, NewFiles& files, Shaping& shaping, messages::ImportSummary& summary,
                     messages::Diagnostics& diagnostics, platform::ConsoleStream& out) {
  // Factor to metres handed to either reader; 1.0 leaves the values as they are.
  const double scale = settings.feet ? import::kMetresPerFoot : 1.0;
  try {
    if (names.geometry) {
      import::GeometryFile reader(lines, {settings.reach, settings.station_scale, scale});
      // Held in a variable because the reader's counts are complete only after the loop, and the
      // reader is gone after the return.
      const Ending ending = import_all(reader, files, shaping, summary, diagnostics, out);
      summary.structures = reader.structures();
      summary.other_sections = reader.other_sections();
      summary.station_scale = settings.station_scale;
      return ending;
    }
    // Declared before the reader, which holds a pointer to it and so must be destroyed first.
    std::optional<import::BankTable> banks;
    if (bank_bytes) banks.emplace(std::move(bank_bytes), settings.interval);
    import::PointTable reader(lines, {settings.columns, settings.interval, scale, banks ? &*banks : nullptr});
    const Ending ending = import_all(reader, files, shaping, summary, diagnostics, out);
    summary.blank_rows = reader.blank_rows();
    summary.forms = reader.forms();
    summary.interval = settings.interval;
    return ending;
  } catch (const import::ImportError& error) {
    // A read cut short by a stop signal is the stop, not a fault of the file.
    if (platform::stop_requested.load(std::memory_order_relaxed) != 0) return Ending::stopped;
    // The files go first, so that they are gone by the time the message appears.
    files.discard();
    messages::say_import_failure(diagnostics, names, error.failure());
    return Ending::failed;
  }
}

}  // namespace

// Expects three operands: source, coordinate file, normal file. Returns 2 for refused options, 1
// for a failure or a diagnostic, and the stop flag's value after a signal.
int run_import(Arguments operands, const Options& options) {
  platform::ConsoleStream out(platform::StandardStream::output);
  platform::ConsoleStream err(platform::StandardStream::error);
  messages::Diagnostics diagnostics(out, err);
  const std::optional<Settings> settings = settings_of(options, diagnostics);
  if (!settings) return 2;
  const std::string& source_name = operands[0];
  messages::ImportNames names{source_name, operands[1], operands[2], settings->banks};
  // Compares the bytes typed; two spellings of one path pass here and go on to NewFiles::create.
  if (operands[1] == operands[2]) {
    messages::new_files_same_name(diagnostics, operands[1]);
    return 1;
  }
  // Sources are opened before the outputs are created, so a wrong source name creates nothing.
  std::unique_ptr<input::ByteStream> source = open_source(source_name, false, diagnostics);
  if (!source) return 1;
  std::unique_ptr<input::ByteStream> bank_bytes;
  if (settings->banks && !(bank_bytes = open_source(*settings->banks, true, diagnostics))) return 1;

  // Caught before the first file exists, so that a signal leads to the clean-up instead of ending
  // the process with files left over.
  platform::catch_stop_signals();
  NewFiles files;
  // Coordinates must be created first: import_all writes them through text(0) and the normals
  // through text(1). If the second creation fails, the destructor removes the first file.
  if (!files.create(checks::Role::coordinates, operands[1], diagnostics) ||
      !files.create(checks::Role::normals, operands[2], diagnostics)) {
    platform::release_stop_signals();
    return 1;
  }
  messages::ImportSummary summary;
  summary.feet = settings->feet;
  Shaping shaping(*settings);
  import::Lines lines(std::move(source));
  // The lambda gives the early exits one way out, so the signals are released in a single place
  // below.
  const Ending ending = [&] {
    try {
      names.geometry = import::looks_like_geometry(lines.peek(kSniffBytes));
    } catch (const import::ImportError& error) {
      if (platform::stop_requested.load(std::memory_order_relaxed) != 0) return Ending::stopped;
      files.discard();
      messages::say_import_failure(diagnostics, names, error.failure());
      return Ending::failed;
    }
    // This has to wait until the content has shown the kind of source, by which time the outputs
    // exist and must be discarded.
    if (const std::string_view other = option_of_other_kind(options, names.geometry); !other.empty()) {
      files.discard();
      messages::option_not_for_source(diagnostics, other, names.source, names.geometry);
      return Ending::refused;
    }
    return import_source(*settings, lines, std::move(bank_bytes), names, files, shaping, summary, diagnostics, out);
  }();
  platform::release_stop_signals();
  if (ending == Ending::stopped) {
    files.discard();
    messages::import_stopped(diagnostics);
    return platform::stop_requested.load(std::memory_order_relaxed);
  }
  if (ending == Ending::failed) return 1;
  if (ending == Ending::refused) return 2;
  // From here on both files stay, even when a diagnostic makes the exit status 1.
  files.keep();
  // A cross-section that kept more points than asked is written all the
  // same, as a conversion writes it, and makes the exit status 1.
  if (shaping.thins()) shaping.thinning().say(diagnostics, checks::Role::coordinates, names.coordinates);
  summary.fitted = shaping.fitted();
  messages::write_import_summary(out, names, summary);
  return diagnostics.any() ? 1 : 0;
}

}  // namespace kirvel::app
