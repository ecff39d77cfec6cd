#include "app/preview_command.h"

#include "platform/console.h"
#include "messages/diagnostics.h"
#include "messages/import_hint.h"
#include "messages/phrases.h"
#include "messages/preview_words.h"
#include "messages/survey_warnings.h"
#include "platform/preview_files.h"
#include "checks/survey_checks.h"
#include "records/field.h"

namespace kirvel::app {
namespace {

using records::ReadProblem;


// The words of a diagnostic or of the closing line, onto a console stream.
class Onto final : public Words {
 public:
  explicit Onto(ConsoleStream& stream) : stream_(stream) {}
  void text(std::string_view cp949) override { stream_.text(cp949); }
  void typed(std::string_view bytes) override { app::typed(stream_, bytes); }

 private:
  ConsoleStream& stream_;
};

// One diagnostic line on standard error, shown when it goes out of scope.
class Diagnostic {
 public:
  Diagnostic(ConsoleStream& out, ConsoleStream& err) : err_(err) {
    out.flush();
    err_.text("kirvel: ");
  }
  ~Diagnostic() {
    err_.text("\n");
    err_.flush();
  }
  Diagnostic(const Diagnostic&) = delete;
  Diagnostic& operator=(const Diagnostic&) = delete;

  Diagnostic& say(std::string_view cp949) {
    err_.text(cp949);
    return *this;
  }
  // The name between quotes, as every diagnostic shows a name.
  Diagnostic& file(std::string_view role, std::string_view name) {
    err_.text(role);
    err_.text(" ");
    return quoted(name);
  }
  Diagnostic& quoted(std::string_view name) {
    Onto words(err_);
    quote(words, name);
    return *this;
  }
  template <typename Say>
  Diagnostic& words(Say&& say) {
    Onto words(err_);
    say(words);
    return *this;
  }
  Diagnostic& reason(int error) { return error == 0 ? *this : say(kCause).say(cause_text(error)); }

 private:
  ConsoleStream& err_;
};

// Where a record file that a conversion did not finish ends, and the page
// drawn of what it holds, if any.
void say_unfinished(Diagnostic& d, const ReadProblem& p, const std::string* page = nullptr) {
  d.words([&](Words& words) { say_cut_short(words, p); });
  if (page == nullptr) {
    d.say(kConvertAgain);
  } else {
    d.say(kDrawnBefore).quoted(*page).say(kConvertAgainAfter);
  }
}

// Where and why the record file is none of this program's, or was cut short.
void say_problem(Diagnostic& d, const ReadProblem& p) {
  if (p.kind == ReadProblem::Kind::no_end_record) return say_unfinished(d, p);
  d.words([&](Words& words) { say_not_a_record_file(words, p); });
  d.say(kCheckTheFile);
}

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

// The findings of the survey checks on one cross-section read back, as the
// page shows them; `geometry` has seen the cross-sections before it.
void section_findings(checks::GeometryChecks& geometry, std::int32_t number, const records::ReadSection& s,
                      std::vector<checks::Finding>& found, std::vector<preview::Finding>& findings) {
  found.clear();
  geometry.check({number, s.station(), s.point_count, s.points, s.left, s.right}, found);
  for (const checks::Finding& f : found) {
    findings.push_back(
        {number, checks::code_name(f.code), finding_name(f.code), finding_on_page(f), mark_of(f), f.index});
  }
}

}  // namespace

std::string default_page_name(std::string_view record_name) {
  return std::string(without_extension(record_name)) + ".html";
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

bool names_a_record_file(const std::string& name) { return begins_with(name, "TN"); }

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
Pass read_pass(RecordInput& file, Each&& each) {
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

}  // namespace

int preview(const std::string& record_name, const std::optional<std::string>& page_name) {
  ConsoleStream out(StandardStream::output);
  ConsoleStream err(StandardStream::error);
  OpenedRecord record = open_record_input(record_name);
  if (record.not_regular) {
    Diagnostic(out, err).file(kRecordFile, record_name).say(kNotRegular);
    return 1;
  }
  if (!record.file) {
    Diagnostic(out, err).file(kRecordFile, record_name).say(kCannotRead).reason(record.error);
    return 1;
  }
  // A page name that would be refused is refused before anything is read.
  const std::string page_file = page_name ? *page_name : default_page_name(record_name);
  if (page_is_other_file(page_file, preview::kPageStart, record.identity)) {
    Diagnostic(out, err).file(kPageFile, page_file).say(kOtherFile);
    return 1;
  }

  // The file is read once for what the head of the page says, then once for
  // each part of the page that goes through the cross-sections: so what is
  // held is one cross-section at a time, whatever the size of the file.
  const std::optional<FileStamp> stamp = record.file->stamp();
  const auto nothing = [](std::int32_t, const records::ReadSection&, std::span<const preview::Finding>) {};
  const Pass first = read_pass(*record.file, nothing);
  if (first.error != 0) {
    Diagnostic(out, err).file(kRecordFile, record_name).say(kCannotRead).reason(first.error);
    return 1;
  }
  // A record file cut short is drawn as far as it goes, and said to be so.
  const bool cut = first.problem && first.problem->kind == ReadProblem::Kind::no_end_record;
  const auto say_record_problem = [&] {
    Diagnostic d(out, err);
    d.file(kRecordFile, record_name);
    say_problem(d, *first.problem);
  };
  if (first.problem && !cut) {
    say_record_problem();
    return 1;
  }

  PageFile target = open_page_file(page_file, preview::kPageStart, record.identity);
  if (cut && !target.sink) say_record_problem();
  if (target.is_other_file) {
    Diagnostic(out, err).file(kPageFile, page_file).say(kOtherFile);
    return 1;
  }
  if (!target.sink) {
    Diagnostic(out, err).file(kPageFile, page_file).say(kCannotCreate).reason(target.error);
    return 1;
  }
  int error = 0;
  preview::PageWriter writer([&](std::string_view bytes) {
    if (error == 0) error = target.sink->write(bytes);
  });
  writer.head(utf8_from_cp949(first.title), utf8_name(record_name), static_cast<std::size_t>(first.sections),
              first.findings, cut ? unfinished_notice(*first.problem) : std::string());
  bool changed = false;
  const auto again = [&](auto&& each) {
    if (error != 0 || changed) return;
    const Pass pass = read_pass(*record.file, each);
    if (pass.error != 0) error = pass.error;
    else if (!reads_as(pass, first)) changed = true;
  };
  if (first.findings > 0) {
    again([&](std::int32_t number, const records::ReadSection& s, std::span<const preview::Finding> own) {
      for (const preview::Finding& f : own) writer.finding(number, s, f);
    });
  }
  again([&](std::int32_t number, const records::ReadSection& s, std::span<const preview::Finding> own) {
    writer.row(number, s, own);
  });
  again([&](std::int32_t number, const records::ReadSection& s, std::span<const preview::Finding> own) {
    writer.figure(number, s, own);
  });
  if (!changed && error == 0) {
    writer.end();
    changed = record.file->stamp() != stamp;
  }
  const int closed = target.sink->close();
  if (error == 0) error = closed;
  if (changed) {
    Diagnostic(out, err).file(kRecordFile, record_name).say(kChanged).file(kPageFile, page_file).say(kPageUnfinished);
    return 1;
  }
  if (error != 0) {
    if (cut) say_record_problem();
    Diagnostic(out, err).file(kPageFile, page_file).say(kIncomplete).reason(error);
    return 1;
  }
  if (cut) {
    Diagnostic d(out, err);
    d.file(kRecordFile, record_name);
    say_unfinished(d, *first.problem, &page_file);
    show_page(page_file);
    return 1;
  }
  // The closing line: the cross-sections drawn, where, and the findings.
  out.text(kSection);
  out.text(grouped(first.sections));
  out.text(kPreviewOf);
  Onto words(out);
  quote(words, page_file);
  out.text(kWritten);
  if (first.findings > 0) {
    out.text(kFindingsOpen);
    out.text(grouped(static_cast<std::int64_t>(first.findings)));
    out.text(kFindingsClose);
  }
  out.text("\n");
  out.flush();
  show_page(page_file);
  return 0;
}

}  // namespace kirvel::app
