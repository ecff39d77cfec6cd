// Reading a source held in memory, for the import's tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "import/failure.h"
#include "import/lines.h"
#include "import/section.h"
#include "tests/support/memory_stream.h"

namespace kirvel::import {

inline std::unique_ptr<input::ByteStream> bytes_of(std::string text, std::size_t chunk = input::kWhole) {
  return std::make_unique<input::MemoryStream>(std::move(text), chunk);
}

// Every cross-section `Reader` gives for `text`.
template <typename Reader, typename Options>
std::vector<Section> read_all(std::string text, Options options, std::size_t chunk = input::kWhole) {
  Lines lines(bytes_of(std::move(text), chunk));
  Reader reader(lines, std::move(options));
  std::vector<Section> sections;
  Section section;
  while (reader.next(section)) sections.push_back(section);
  return sections;
}

// The failure that `read` stops with; fails the test when it does not stop.
inline Failure failure_of(const std::function<void()>& read) {
  try {
    read();
  } catch (const ImportError& error) {
    return error.failure();
  }
  ADD_FAILURE() << "the read did not stop";
  return Failure{Problem::no_sections};
}

}  // namespace kirvel::import
