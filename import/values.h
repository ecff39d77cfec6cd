// A number in a cell or a field: a decimal a spreadsheet or a model writes
// (3.81, -0.5, 1e3, 3,81 in a table separated by semicolons), read with
// std::from_chars, finite or not at all.
#pragma once

#include <optional>
#include <string_view>

namespace kirvel::import {

std::optional<double> read_value(std::string_view text, bool decimal_comma = false);

}  // namespace kirvel::import
