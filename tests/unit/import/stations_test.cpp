/*
 * Checks how the text of a station, or a number of metres, becomes kilometres, exact to the last
 * bit. The expected numbers are kept as decimal text and parsed by number(), because the result
 * has to be the very double that text gives, not one near it.
 */
#include "import/stations.h"

#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace kirvel::import {
namespace {

double number(const std::string& text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TEST(ReadStation, EveryFormGivesTheNumberItsKilometresWrite) {
  using Outcome = StationRead::Outcome;
  struct Case {
    const char* text;
    std::optional<double> interval;
    Outcome outcome;
    StationForm form;
    const char* kilometres;  // the decimal the station means, read by std::from_chars
  };
  // A numbered station is number times interval plus or minus metres: 12 * 20 + 15.5 is 255.5 m,
  // so 0.2555, and with 50 it is 615.5 m. The result may be negative, as 0 - 7 is. In the plain
  // plus form the metres need three digits before the point, so 12+34 and 3+2000 are unknown.
  const std::vector<Case> cases = {
      {"3.200", std::nullopt, Outcome::read, StationForm::kilometres, "3.2"},
      {"0.04", std::nullopt, Outcome::read, StationForm::kilometres, "0.04"},
      {"-0.5", std::nullopt, Outcome::read, StationForm::kilometres, "-0.5"},
      {"3+200", std::nullopt, Outcome::read, StationForm::plus_metres, "3.2"},
      {"0+020.5", std::nullopt, Outcome::read, StationForm::plus_metres, "0.0205"},
      {"12+345.678", std::nullopt, Outcome::read, StationForm::plus_metres, "12.345678"},
      {"No.12+15.5", 20.0, Outcome::read, StationForm::numbered, "0.2555"},
      {"NO.3", 20.0, Outcome::read, StationForm::numbered, "0.06"},
      {"No 12+15.5", 50.0, Outcome::read, StationForm::numbered, "0.6155"},
      {"no.12", 50.0, Outcome::read, StationForm::numbered, "0.6"},
      {"NO.0-7.0", 20.0, Outcome::read, StationForm::numbered, "-0.007"},
      {"NO.2-7.0", 20.0, Outcome::read, StationForm::numbered, "0.033"},
      {"No.12+15.5", std::nullopt, Outcome::needs_interval, StationForm::numbered, "0"},
      {"12+34", std::nullopt, Outcome::unknown, StationForm::kilometres, "0"},
      {"3+2000", std::nullopt, Outcome::unknown, StationForm::kilometres, "0"},
      {"3+200.", std::nullopt, Outcome::unknown, StationForm::kilometres, "0"},
      {"+200", std::nullopt, Outcome::unknown, StationForm::kilometres, "0"},
      {"1e3", std::nullopt, Outcome::unknown, StationForm::kilometres, "0"},
      {"inf", std::nullopt, Outcome::unknown, StationForm::kilometres, "0"},
      {"No.", 20.0, Outcome::unknown, StationForm::kilometres, "0"},
      {"No.-3", 20.0, Outcome::unknown, StationForm::kilometres, "0"},
      {"Node 3", 20.0, Outcome::unknown, StationForm::kilometres, "0"},
      {"측점", std::nullopt, Outcome::unknown, StationForm::kilometres, "0"},
      {"", std::nullopt, Outcome::unknown, StationForm::kilometres, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StationRead read = read_station(c.text, c.interval);
    EXPECT_EQ(read.outcome, c.outcome);
    // An unknown text has no form to check, but one that only lacks its interval does, as its form
    // was recognised.
    if (c.outcome == Outcome::unknown) continue;
    EXPECT_EQ(read.form, c.form);
    if (c.outcome == Outcome::read) {
      EXPECT_EQ(read.kilometres, number(c.kilometres));
    }
  }
}

TEST(KilometresOf, MovesThePointOfTheShortestDigits) {
  // The point moves three places in the shortest decimal, from 255.5 to 0.2555. Multiplying by
  // 0.001 would round on its own and could land on a neighbouring double.
  const std::vector<std::pair<double, const char*>> cases = {
      {255.5, "0.2555"}, {3200.0, "3.2"}, {7.0, "0.007"}, {-7.0, "-0.007"}, {0.1, "0.0001"}, {123456.789, "123.456789"}};
  for (const auto& [metres, kilometres] : cases) {
    SCOPED_TRACE(kilometres);
    EXPECT_EQ(kilometres_of(metres), number(kilometres));
  }
}

}  // namespace
}  // namespace kirvel::import
