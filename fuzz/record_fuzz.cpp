// Reading arbitrary bytes as a record file, and drawing its preview: the
// reader must not crash, must give each cross-section the points its count
// takes or say where the file goes wrong, must read the same from a stream
// in chunks as from the bytes at once, and the page of what it read must
// hold one figure per cross-section.
//
// Input: the bytes of a record file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/preview_command.h"
#include "platform/preview_files.h"
#include "preview/page.h"
#include "records/record_reader.h"
#include "tests/support/memory_stream.h"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "record_fuzz: %s\n", what);
  std::abort();
}

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kirvel::records::ReadResult read = kirvel::records::read_records(bytes);
  // The same from a stream, in chunks of 1 to 256 bytes as the last byte says.
  {
    kirvel::input::MemoryStream memory(std::string(bytes), size > 0 ? data[size - 1] % 256u + 1 : 1);
    kirvel::records::RecordStream stream(memory);
    std::size_t k = 0;
    if (stream.header()) {
      if (stream.title() != read.contents.title) fault("another title from the stream");
      for (; const kirvel::records::ReadSection* s = stream.next(); ++k) {
        if (k >= read.contents.sections.size()) fault("more cross-sections from the stream");
        const kirvel::records::ReadSection& whole = read.contents.sections[k];
        if (s->x1_texts != whole.x1_texts || s->point_texts != whole.point_texts) fault("another section from the stream");
      }
    }
    if (k != read.contents.sections.size()) fault("fewer cross-sections from the stream");
    if (stream.problem().has_value() != read.problem.has_value() ||
        (read.problem && (stream.problem()->kind != read.problem->kind || stream.problem()->line != read.problem->line ||
                          stream.problem()->column != read.problem->column))) {
      fault("another problem from the stream");
    }
  }
  if (read.problem) {
    if (read.problem->line < 1 || read.problem->line > count(bytes, "\n") + 1) fault("a problem at no line of the file");
    return 0;
  }
  for (const kirvel::records::ReadSection& s : read.contents.sections) {
    const std::size_t points = s.point_count > 0 ? static_cast<std::size_t>(s.point_count) : 0;
    if (s.points.size() != points || s.point_texts.size() != points) fault("points other than the count takes");
  }
  const std::string title = kirvel::platform::utf8_from_cp949(read.contents.title);
  const std::string page =
      kirvel::preview::page({title, "record", read.contents, kirvel::app::page_findings(read.contents)});
  if (!page.starts_with(kirvel::preview::kPageStart)) fault("the page does not start as a page");
  if (count(page, "<figure class=\"section") != read.contents.sections.size()) fault("not one figure per section");
  return 0;
}
