#include "app/preview_command.h"

#include <charconv>
#include <functional>

#include "platform/console.h"
#include "messages/diagnostics.h"
#include "messages/import_hint.h"
#include "messages/phrases.h"
#include "messages/preview_words.h"
#include "messages/survey_warnings.h"
#include "platform/preview_files.h"
#include "checks/survey_checks.h"
#include "records/field.h"
#include "records/field_fit.h"
#include "messages/names.h"

namespace kirvel::app {
namespace {

using records::ReadProblem;

preview::Finding::Mark mark_of(const checks::Finding& f) {
  using checks::Code;
  using Mark = preview::Finding::Mark;
  switch (f.code) {
    case Code::offsets_backwards: return Mark::point;
    case Code::banks_reversed: return Mark::both_banks;
    case Code::bank_outside: return f.bank == checks::Bank::left ? Mark::left_bank : Mark::right_bank;
    default: return Mark::section;
  }
}

// A value wider than its field on a line of the cross-section, as a finding:
// the first on each line, marked at its point on a GR line.
void field_findings(std::int32_t number, const records::ReadSection& s, std::vector<preview::Finding>& findings) {
  std::vector<std::string_view> texts;
  for (std::size_t k = 0; k < s.lines.size(); ++k) {
    records::FieldFit fit;
    std::size_t first_point = 0;
    if (k == 0) {
      fit = records::field_fit(s.lines[0], records::kX1Fields, s.x1_texts);
    } else {
      first_point = (k - 1) * static_cast<std::size_t>(records::kPairsPerLine);
      const std::size_t end = std::min(s.point_texts.size(), first_point + records::kPairsPerLine);
      texts.clear();
      for (std::size_t i = first_point; i < end; ++i) texts.insert(texts.end(), s.point_texts[i].begin(), s.point_texts[i].end());
      fit = records::field_fit(s.lines[k], records::pair_fields(static_cast<int>(texts.size() / 2)), texts);
    }
    if (fit.wide < 0) continue;
    const auto field = static_cast<std::size_t>(fit.wide);
    const std::string_view value = k == 0 ? s.x1_texts[field] : texts[field];
    preview::Finding f{
        number, messages::kFieldTooWideCode, messages::kFieldTooWideName,
        messages::field_too_wide_on_page(s.line + k, k == 0 ? "X1" : "GR", value, fit.column, fit.width, fit.strict)};
    if (k > 0) {
      f.mark = preview::Finding::Mark::point;
      f.point = static_cast<std::int64_t>(first_point + field / 2);
    }
    findings.push_back(std::move(f));
  }
}

// The findings of the survey checks on one cross-section read back, as the
// page shows them; `geometry` has seen the cross-sections before it.
void section_findings(checks::GeometryChecks& geometry, std::int32_t number, const records::ReadSection& s,
                      std::vector<checks::Finding>& found, std::vector<preview::Finding>& findings) {
  found.clear();
  geometry.check({number, s.station(), s.point_count, s.points, s.left, s.right}, found);
  for (const checks::Finding& f : found) {
    findings.push_back({number, checks::code_name(f.code), messages::finding_name(f.code), messages::finding_on_page(f),
                        mark_of(f), f.index});
  }
  field_findings(number, s, findings);
}

}  // namespace

std::string default_page_name(std::string_view record_name) {
  return std::string(messages::without_extension(record_name)) + ".html";
}

std::vector<preview::Finding> page_findings(const records::RecordContents& contents) {
  checks::GeometryChecks geometry;
  std::vector<checks::Finding> found;
  std::vector<preview::Finding> findings;
  for (std::size_t k = 0; k < contents.sections.size(); ++k) {
    section_findings(geometry, static_cast<std::int32_t>(k + 1), contents.sections[k], found, findings);
  }
  return findings;
}

bool names_a_record_file(const std::string& name) { return platform::begins_with(name, "TN"); }

namespace {

// One reading of the record file from its start, the cross-sections handed
// to `each` in turn with their findings.
struct Pass {
  std::string title;  // code page 949
  std::int32_t sections = 0;
  std::size_t findings = 0;
  std::optional<ReadProblem> problem;
  int error = 0;
};

template <typename Each>
Pass read_pass(platform::RecordInput& file, Each&& each) {
  Pass pass;
  if ((pass.error = file.rewind()) != 0) return pass;
  records::RecordStream stream(file);
  checks::GeometryChecks geometry;
  std::vector<checks::Finding> found;
  std::vector<preview::Finding> own;
  const bool header = stream.header();
  pass.title = stream.title();
  if (header) {
    while (const records::ReadSection* s = stream.next()) {
      own.clear();
      section_findings(geometry, stream.sections(), *s, found, own);
      pass.findings += own.size();
      each(stream.sections(), *s, std::span<const preview::Finding>(own));
    }
  }
  pass.sections = stream.sections();
  pass.problem = stream.problem();
  pass.error = stream.error();
  return pass;
}

// Whether a later pass read what the first one did.
bool reads_as(const Pass& later, const Pass& first) {
  const bool same_end = later.problem.has_value() == first.problem.has_value() &&
                        (!later.problem || (later.problem->kind == first.problem->kind &&
                                            later.problem->line == first.problem->line));
  return same_end && later.title == first.title && later.sections == first.sections &&
         later.findings == first.findings;
}

// The pages of the second reading: the one page, or the index and the part
// being written. What a write fails with is kept, and what stops the run.
class Pages {
 public:
  Pages(messages::Diagnostics& diagnostics, const preview::Overview& overview, preview::Drawing drawing,
        const preview::Head& head, std::string index, std::int32_t parts, const platform::FileIdentity& keep,
        std::function<void()> say_first)
      : diagnostics_(diagnostics), overview_(overview), drawing_(drawing), head_(head), index_(std::move(index)),
        parts_(parts), keep_(keep), say_first_(std::move(say_first)) {}

  // Opens the one page or the index; false when it cannot be, said.
  bool open() {
    target_ = open_target(index_);
    if (!target_) return false;
    const auto write = [this](std::string_view bytes) { this->write(*target_, bytes); };
    if (parts_ == 0) page_ = std::make_unique<preview::PageWriter>(drawing_, write);
    else index_writer_ = std::make_unique<preview::IndexWriter>(head_, overview_, drawing_, index_, write);
    return true;
  }

  // After a part that cannot be opened (said), the rest is read and not drawn.
  void section(std::int32_t number, const records::ReadSection& s, std::span<const preview::Finding> own) {
    if (error_ != 0 || failed_) return;
    if (parts_ == 0) {
      // More than the first reading found: the file changed, as the end will say; the page holds no more.
      if (number <= preview::kSectionsPerPart) page_->section(number, s, own);
      return;
    }
    index_writer_->section(number, s, own);
    const std::int32_t part = preview::part_of(number);
    if (part != part_number_) {
      end_part();
      if (!open_part(part)) return;
    }
    page_->section(number, s, own);
  }

  // Ends every page; the error of a write or a close, or 0.
  int end() {
    if (parts_ == 0) {
      if (error_ == 0) page_->end(head_);
    } else {
      end_part();
      if (error_ == 0) index_writer_->end();
    }
    close(target_);
    return error_;
  }
  // Closes what is open, for a run that stops.
  void abandon() {
    if (part_) close(part_);
    if (target_) close(target_);
  }
  bool failed() const { return failed_; }

 private:
  void write(records::ByteSink& sink, std::string_view bytes) {
    if (error_ == 0) error_ = sink.write(bytes);
  }
  void close(std::unique_ptr<records::ByteSink>& sink) {
    if (!sink) return;
    const int closed = sink->close();
    if (error_ == 0) error_ = closed;
    sink.reset();
  }
  std::unique_ptr<records::ByteSink> open_target(const std::string& name) {
    platform::PageFile file = platform::open_page_file(name, preview::kPageStart, keep_);
    if (!file.sink && say_first_) say_first_();
    if (file.is_other_file) {
      diagnostics_.error([&](messages::Words& words) { messages::say_page_taken(words, name); });
    } else if (!file.sink) {
      diagnostics_.error([&](messages::Words& words) { messages::say_page_not_created(words, name, file.error); });
    }
    if (!file.sink) failed_ = true;
    return std::move(file.sink);
  }
  bool open_part(std::int32_t part) {
    part_number_ = part;
    part_ = open_target(preview::part_name(index_, part));
    if (!part_) return false;
    page_ = std::make_unique<preview::PageWriter>(drawing_, [this](std::string_view bytes) { write(*part_, bytes); });
    return true;
  }
  void end_part() {
    if (!part_) return;
    preview::PartPlace place{part_number_, parts_, preview::link_to(index_), {}, {}};
    if (part_number_ > 1) place.previous = preview::link_to(preview::part_name(index_, part_number_ - 1));
    if (part_number_ < parts_) place.next = preview::link_to(preview::part_name(index_, part_number_ + 1));
    if (error_ == 0) page_->end(head_, place);
    page_.reset();
    close(part_);
  }

  messages::Diagnostics& diagnostics_;
  const preview::Overview& overview_;
  preview::Drawing drawing_;
  const preview::Head& head_;
  std::string index_;
  std::int32_t parts_;
  platform::FileIdentity keep_;
  std::function<void()> say_first_;  // what is said before a page's diagnostic
  std::unique_ptr<records::ByteSink> target_, part_;
  std::unique_ptr<preview::PageWriter> page_;
  std::unique_ptr<preview::IndexWriter> index_writer_;
  std::int32_t part_number_ = 0;
  int error_ = 0;
  bool failed_ = false;
};

}  // namespace

int preview(const std::string& record_name, const std::optional<std::string>& page_name, const PreviewOptions& options) {
  platform::ConsoleStream out(platform::StandardStream::output);
  platform::ConsoleStream err(platform::StandardStream::error);
  messages::Diagnostics diagnostics(out, err);
  platform::OpenedRecord record = platform::open_record_input(record_name);
  if (record.not_regular) {
    diagnostics.error([&](messages::Words& words) { messages::say_preview_not_regular(words, record_name); });
    return 1;
  }
  if (!record.file) {
    diagnostics.error(
        [&](messages::Words& words) { messages::say_preview_unreadable(words, record_name, record.error); });
    return 1;
  }
  // A page name that would be refused is refused before anything is read.
  const std::string page_file = page_name ? *page_name : default_page_name(record_name);
  if (platform::page_is_other_file(page_file, preview::kPageStart, record.identity)) {
    diagnostics.error([&](messages::Words& words) { messages::say_page_taken(words, page_file); });
    return 1;
  }

  // The file is read once for what the head of the pages says and the scale
  // they share, then once to write them: so what is held is one
  // cross-section at a time, or a part's figures, whatever the size of the file.
  const std::optional<platform::FileStamp> stamp = record.file->stamp();
  preview::Overview overview;
  const Pass first = read_pass(*record.file, [&](std::int32_t number, const records::ReadSection& s,
                                                 std::span<const preview::Finding> own) { overview.add(number, s, own); });
  if (first.error != 0) {
    diagnostics.error(
        [&](messages::Words& words) { messages::say_preview_unreadable(words, record_name, first.error); });
    return 1;
  }
  // A record file cut short is drawn as far as it goes, and said to be so.
  const bool cut = first.problem && first.problem->kind == ReadProblem::Kind::no_end_record;
  const auto say_record_problem = [&] {
    diagnostics.error(
        [&](messages::Words& words) { messages::say_preview_record_problem(words, record_name, *first.problem); });
  };
  if (first.problem && !cut) {
    say_record_problem();
    return 1;
  }
  // Every part's name is looked at before any page is written.
  const std::int32_t parts = first.sections > preview::kSectionsPerPart ? preview::part_of(first.sections) : 0;
  for (std::int32_t part = 1; part <= parts; ++part) {
    const std::string name = preview::part_name(page_file, part);
    if (platform::page_is_other_file(name, preview::kPageStart, record.identity)) {
      if (cut) say_record_problem();
      diagnostics.error([&](messages::Words& words) { messages::say_page_taken(words, name); });
      return 1;
    }
  }

  const std::string title = platform::utf8_from_cp949(first.title);
  const std::string shown_name = messages::name_as_utf8(record_name);
  const std::string notice = cut ? messages::unfinished_notice(*first.problem) : std::string();
  const preview::Head head{title, shown_name, notice, first.sections, first.findings};
  preview::Drawing drawing{options.units, 0, 0};
  if (options.same_scale) drawing = {options.units, overview.widest(), overview.tallest()};
  Pages pages(diagnostics, overview, drawing, head, page_file, parts, record.identity,
              cut ? std::function<void()>(say_record_problem) : nullptr);
  if (!pages.open()) return 1;
  const Pass again = read_pass(*record.file, [&](std::int32_t number, const records::ReadSection& s,
                                                 std::span<const preview::Finding> own) { pages.section(number, s, own); });
  if (pages.failed()) {
    pages.abandon();
    return 1;
  }
  bool changed = again.error == 0 && !reads_as(again, first);
  int error = again.error;
  if (!changed && error == 0) {
    error = pages.end();
    changed = record.file->stamp() != stamp;
  } else {
    pages.abandon();
  }
  if (changed) {
    diagnostics.error([&](messages::Words& words) { messages::say_record_changed(words, record_name, page_file); });
    return 1;
  }
  if (error != 0) {
    if (cut) say_record_problem();
    diagnostics.error([&](messages::Words& words) { messages::say_page_incomplete(words, page_file, error); });
    return 1;
  }
  // Parts left from an earlier, larger preview of the same name.
  for (std::int32_t part = parts + 1;; ++part) {
    const std::string name = preview::part_name(page_file, part);
    if (platform::remove_page_file(name, preview::kPageStart, record.identity) != 0 && !platform::begins_with(name, ""))
      break;
  }
  if (cut) {
    diagnostics.error([&](messages::Words& words) {
      messages::say_preview_record_problem(words, record_name, *first.problem, &page_file);
    });
    platform::show_page(page_file);
    return 1;
  }
  // The closing line: the cross-sections drawn, where, and the findings.
  messages::ConsoleWords words(out);
  messages::say_previewed(words, first.sections, page_file, parts, static_cast<std::int64_t>(first.findings));
  out.flush();
  platform::show_page(page_file);
  return 0;
}

}  // namespace kirvel::app
