// The two ways append_decimal decides a field, for the tests that hold the
// quick one to the exact one and for the benchmarks that weigh them. The
// direct way rounds the binary value itself and declines (appending nothing,
// returning false) when that could differ from rounding its 17-digit form:
// near a half, for magnitudes of about 2^52 / 10^decimals and more, and for
// NaN and infinities. The way by digits always rounds the 17-digit form.
#pragma once

#include <string>

namespace kirvel::records::detail {

bool append_decimal_direct(std::string& out, double value, int width, int decimals);
void append_decimal_by_digits(std::string& out, double value, int width, int decimals);

}  // namespace kirvel::records::detail
