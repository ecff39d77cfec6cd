// The record writer's line hand-over, failure and overflow bookkeeping, and
// the split of a station into whole part and thousandths.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "records/record_writer.h"
#include "records/section_records.h"

namespace kirvel::records {
namespace {

// Records every hand-over; can be told to fail from the n-th write on.
struct Writes {
  std::vector<std::string> calls;
  bool closed = false;
};

class RecordingSink final : public ByteSink {
 public:
  RecordingSink(Writes& writes, std::size_t fail_from = SIZE_MAX, int close_error = 0)
      : writes_(writes), fail_from_(fail_from), close_error_(close_error) {}
  int write(std::string_view bytes) override {
    if (writes_.calls.size() >= fail_from_) return ENOSPC;
    writes_.calls.emplace_back(bytes);
    return 0;
  }
  int close() override {
    writes_.closed = true;
    return close_error_;
  }

 private:
  Writes& writes_;
  std::size_t fail_from_;
  int close_error_;
};

TEST(RecordWriter, HandsOverEachLineAsItEndsAndTheRestAtClose) {
  Writes writes;
  RecordWriter out(std::make_unique<RecordingSink>(writes));
  out.header_records(7);
  out.end_record();
  ASSERT_EQ(writes.calls.size(), 6u);  // "ED" is still held
  EXPECT_EQ(out.lines(), 6u);
  EXPECT_EQ(writes.calls[0], "TN  XX\xC3\xB5          DEZEZA     RUZ\r\n");
  EXPECT_EQ(writes.calls[0].size(), 34u);  // 32 bytes and the line end
  EXPECT_EQ(writes.calls[4], "SN     1       3       3\r\n");
  out.close();
  ASSERT_EQ(writes.calls.size(), 7u);
  EXPECT_EQ(writes.calls[6], "ED");
  EXPECT_EQ(out.lines(), 7u);
  EXPECT_TRUE(writes.closed);
  EXPECT_EQ(out.error(), 0);
}

TEST(RecordWriter, LineFeedInTextIsStoredAsCrLf) {
  Writes writes;
  RecordWriter out(std::make_unique<RecordingSink>(writes));
  out.text("A\nB");
  out.close();
  ASSERT_EQ(writes.calls.size(), 1u);
  EXPECT_EQ(writes.calls[0], "A\r\nB");
}

TEST(RecordWriter, FirstFailedWriteStopsTheOutputAndIsKept) {
  Writes writes;
  RecordWriter out(std::make_unique<RecordingSink>(writes, 2));
  out.header_records(1);
  out.end_record();
  out.close();
  EXPECT_EQ(writes.calls.size(), 2u);
  EXPECT_EQ(out.lines(), 2u);  // those the file took, not the one it refused
  EXPECT_EQ(out.error(), ENOSPC);
  EXPECT_TRUE(writes.closed);
}

TEST(RecordWriter, FailedCloseIsAnError) {
  Writes writes;
  RecordWriter out(std::make_unique<RecordingSink>(writes, SIZE_MAX, EIO));
  out.end_record();
  out.close();
  EXPECT_EQ(writes.calls, std::vector<std::string>{"ED"});
  EXPECT_EQ(out.error(), EIO);
}

TEST(RecordWriter, WithoutAFileNothingIsWrittenAndNothingFails) {
  RecordWriter out(nullptr);
  out.header_records(3);
  out.end_record();
  out.close();
  EXPECT_EQ(out.lines(), 0u);
  EXPECT_EQ(out.error(), 0);
}

TEST(RecordWriter, CountsFieldsWiderThanTheirWidthAndKeepsTheFirst) {
  Writes writes;
  RecordWriter out(std::make_unique<RecordingSink>(writes));
  out.text("GR");
  out.decimal(999.99, 6, 2);   // exactly fills the field
  out.decimal(-1000.5, 6, 2);  // "-1000.50" is wider
  out.end_line();
  out.text("X1");
  out.integer(-2147483647 - 1, 8);
  out.decimal(1e5, 8, 2);
  out.end_line();
  out.close();
  EXPECT_EQ(writes.calls[0], "GR999.99-1000.50\r\n");
  EXPECT_EQ(out.overflow().fields, 3u);
  EXPECT_EQ(out.overflow().record, "GR");
  EXPECT_EQ(out.overflow().text, "-1000.50");
  // Its field as the layout counts it: after "GR" and a field of 6, columns 9-14.
  EXPECT_EQ(out.overflow().column, 9);
  EXPECT_EQ(out.overflow().width, 6);
  EXPECT_EQ(out.overflow().field, 1);
  EXPECT_EQ(out.overflow().line, 0u);
}

// The columns are the layout's, whatever a wider field before moved them to.
TEST(RecordWriter, NamesTheColumnsOfTheLayoutAfterAWideField) {
  RecordWriter out(nullptr);
  out.text("X1");
  out.end_line();
  out.text("GR");
  out.decimal(1e6, 6, 2);  // wide: the first
  out.decimal(1, 8, 2);
  out.end_line();
  RecordWriter second(nullptr);
  second.text("GR");
  second.decimal(1, 6, 2);
  second.decimal(1, 8, 2);
  second.decimal(-1e7, 8, 2);
  EXPECT_EQ(out.overflow().column, 3);
  EXPECT_EQ(out.overflow().line, 1u);
  EXPECT_EQ(second.overflow().column, 17);
  EXPECT_EQ(second.overflow().field, 2);
  EXPECT_EQ(second.overflow().text, "-10000000.00");
}

// With fit_values a value too wide loses decimals until it fits, rounded from
// the value itself; one that cannot fit stays as it was, counted as wide.
TEST(RecordWriter, FitsValuesByTheirDecimalsWhenAsked) {
  Writes writes;
  RecordWriter out(std::make_unique<RecordingSink>(writes));
  out.fit_values();
  out.text("GR");
  out.decimal(1016.96, 6, 2);     // 1017.0: off by 0.04 from 1016.96
  out.decimal(-135.5, 8, 2);      // fits as it is
  out.decimal(-99999.5, 8, 2);    // -99999.5
  out.decimal(99999.5, 6, 2);     // 100000 with no decimals
  out.decimal(1234567.0, 6, 2);   // does not fit even so
  out.end_line();
  out.close();
  EXPECT_EQ(writes.calls[0], "GR1017.0 -135.50-99999.51000001234567.00\r\n");
  EXPECT_EQ(out.fitted().values, 3u);
  EXPECT_NEAR(out.fitted().largest, 0.5, 1e-9);
  EXPECT_EQ(out.fitted().decimals, 2);
  EXPECT_EQ(out.overflow().fields, 1u);
  EXPECT_EQ(out.overflow().text, "1234567.00");
}

// A cross-section's values fitted ahead of the record file, as an import
// writes them: each becomes what fit_values writes of it, by the field its
// place gives it (the first offset of each GR line has 6 columns); written
// again with fit_values they give the same records and the same tally.
TEST(FitSectionValues, RoundsWhatTheRecordFileWouldFitByItsPlace) {
  struct Case {
    const char* what;
    std::vector<input::Point> points;
    double left, right;
    std::vector<input::Point> fitted;
    double fitted_left, fitted_right;
    std::uint64_t values;
    double largest;
  };
  const Case cases[] = {
      {"all fit", {{0, 1}, {999.994, 2}}, -99.99, 99999.99, {{0, 1}, {999.994, 2}}, -99.99, 99999.99, 0, 0.0},
      {"first offset of a line", {{999.995, 1}, {999.995, 2}, {3, 3}, {4, 4}, {5, 5}, {-99.995, 6}}, 0, 0,
       {{1000, 1}, {999.995, 2}, {3, 3}, {4, 4}, {5, 5}, {-100, 6}}, 0, 0, 2, 0.0},
      {"elevation and banks", {{0, 123456.78}, {1, -9999.996}}, -10000.04, 1234567.5,
       {{0, 123456.8}, {1, -10000}}, -10000, 1234568, 4, 0.5},
      {"no decimals fit", {{1234567.5, 1}}, 0, 0, {{1234567.5, 1}}, 0, 0, 0, 0.0},
      {"1016.96", {{1016.96, 1}}, 0, 0, {{1017, 1}}, 0, 0, 1, 0.04},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<input::Point> points = c.points;
    double left = c.left;
    double right = c.right;
    RecordWriter::Fitted fitted;
    fit_section_values(points, left, right, fitted);
    ASSERT_EQ(points.size(), c.fitted.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
      EXPECT_EQ(points[k].x, c.fitted[k].x) << k;
      EXPECT_EQ(points[k].y, c.fitted[k].y) << k;
    }
    EXPECT_EQ(left, c.fitted_left);
    EXPECT_EQ(right, c.fitted_right);
    EXPECT_EQ(fitted.values, c.values);
    EXPECT_NEAR(fitted.largest, c.largest, 1e-9);

    const auto records = [](std::span<const input::Point> pairs, double l, double r, RecordWriter::Fitted& tally) {
      Writes writes;
      RecordWriter out(std::make_unique<RecordingSink>(writes));
      out.fit_values();
      write_section(out, {1.0, static_cast<std::int32_t>(pairs.size()), pairs}, {0, l, 0, r});
      out.close();
      tally = out.fitted();
      std::string bytes;
      for (const std::string& call : writes.calls) bytes += call;
      return bytes;
    };
    RecordWriter::Fitted from_original;
    RecordWriter::Fitted from_fitted;
    EXPECT_EQ(records(points, left, right, from_fitted), records(c.points, c.left, c.right, from_original));
    EXPECT_EQ(from_fitted.values, from_original.values);
  }
}

TEST(RecordWriter, WithoutFitAWideValueKeepsItsDecimals) {
  RecordWriter out(nullptr);
  out.decimal(1016.96, 6, 2);
  EXPECT_EQ(out.fitted().values, 0u);
  EXPECT_EQ(out.overflow().text, "1016.96");
}

TEST(SplitStation, WholePartAndThousandths) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double station;
    std::int32_t whole;
    double thousandths;
  };
  const Case cases[] = {
      {12.3456, 12, (12.3456 - 12) * 1000},
      {-0.25, 0, -250},
      {0.0005, 0, 0.5},
      {2147483647.5, kMax, 500},
      {-2147483648.75, kMin, -750},
      {4294967296.125, kMax, 125},  // 2^32: beyond the 32-bit range, fraction kept
      {-1e300, kMin, 0},
      {kInf, kMax, 0},
      {-kInf, kMin, 0},
  };
  for (const Case& c : cases) {
    const StationParts parts = split_station(c.station);
    EXPECT_EQ(parts.whole, c.whole) << c.station;
    EXPECT_EQ(parts.thousandths, c.thousandths) << c.station;
  }
  // The double nearest 1.0005 lies below it, the one nearest 3.1415 above.
  EXPECT_LT(split_station(1.0005).thousandths, 0.5);
  EXPECT_GT(split_station(3.1415).thousandths, 141.5);

  const StationParts nan = split_station(std::nan(""));
  EXPECT_EQ(nan.whole, 0);
  EXPECT_TRUE(std::isnan(nan.thousandths));
}

}  // namespace
}  // namespace kirvel::records
