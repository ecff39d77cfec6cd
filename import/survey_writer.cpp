#include "import/survey_writer.h"

#include <charconv>

namespace kirvel::import {

void append_value(std::string& text, double value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

void append_section(const Section& section, std::string& coordinates, std::string& normals) {
  append_value(coordinates, section.station);
  coordinates += ' ';
  coordinates += std::to_string(section.points.size());
  coordinates += "\r\n";
  for (const input::Point& point : section.points) {
    append_value(coordinates, point.x);
    coordinates += ' ';
    append_value(coordinates, point.y);
    coordinates += "\r\n";
  }
  normals += "0 ";
  append_value(normals, section.left.value_or(0.0));
  normals += " 0 ";
  append_value(normals, section.right.value_or(0.0));
  normals += "\r\n";
}

}  // namespace kirvel::import
