// The thinning of a cross-section: which points it must keep, that it never
// keeps more than asked, and that its largest vertical error is the least
// any choice of points gives on small sections (every choice tried) and
// never more than taking points away one at a time gives on larger ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "thinning/thinning.h"

namespace kirvel::thinning {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Indices = std::vector<std::size_t>;

std::vector<Point> section(const std::vector<double>& x, const std::vector<double>& y) {
  std::vector<Point> points;
  for (std::size_t k = 0; k < x.size(); ++k) points.push_back({x[k], y[k]});
  return points;
}

// The error of the line from point `from` to point `to` over the points between.
double part_error(const std::vector<Point>& points, std::size_t from, std::size_t to) {
  const Point a = points[from];
  const Point b = points[to];
  double largest = 0.0;
  for (std::size_t m = from + 1; m < to; ++m) {
    const double t = (points[m].offset - a.offset) / (b.offset - a.offset);
    largest = std::max(largest, std::fabs(points[m].elevation - (a.elevation + t * (b.elevation - a.elevation))));
  }
  return largest;
}

// The vertical distance of every point left out to the line between the
// kept points around it, by interpolation, for offsets that increase.
double interpolated_error(const std::vector<Point>& points, const Indices& kept) {
  double largest = 0.0;
  for (std::size_t k = 0; k + 1 < kept.size(); ++k) largest = std::max(largest, part_error(points, kept[k], kept[k + 1]));
  return largest;
}

// The reference: take away, one at a time, the point whose going makes the
// line worst the least (the first of equal ones), until `most` are left; the
// points to keep stay.
double greedy_error(const std::vector<Point>& points, const Indices& must, std::size_t most) {
  const std::size_t n = points.size();
  std::vector<bool> gone(n, false);
  std::vector<bool> fixed(n, false);
  for (const std::size_t k : must) fixed[k] = true;
  std::vector<std::size_t> before(n), after(n);
  std::vector<double> cost(n, kInf);
  for (std::size_t k = 1; k + 1 < n; ++k) {
    before[k] = k - 1;
    after[k] = k + 1;
    cost[k] = part_error(points, k - 1, k + 1);
  }
  double error = 0.0;
  for (std::size_t left = n; left > most; --left) {
    std::size_t best = n;
    for (std::size_t k = 1; k + 1 < n; ++k) {
      if (!gone[k] && !fixed[k] && (best == n || cost[k] < cost[best])) best = k;
    }
    if (best == n) break;
    gone[best] = true;
    error = std::max(error, cost[best]);
    const std::size_t b = before[best];
    const std::size_t a = after[best];
    after[b] = a;
    before[a] = b;
    if (b > 0) cost[b] = part_error(points, before[b], a);
    if (a + 1 < n) cost[a] = part_error(points, b, after[a]);
  }
  return error;
}

// The least error of any choice of at most `most` points that holds `must`.
double least_error(const std::vector<Point>& points, const Indices& must, std::size_t most) {
  const std::size_t n = points.size();
  double least = kInf;
  for (std::uint32_t set = 0; set < (1u << n); ++set) {
    if (static_cast<std::size_t>(std::popcount(set)) > most) continue;
    if (!std::all_of(must.begin(), must.end(), [&](std::size_t k) { return (set >> k) & 1u; })) continue;
    Indices kept;
    for (std::size_t k = 0; k < n; ++k) {
      if ((set >> k) & 1u) kept.push_back(k);
    }
    least = std::min(least, interpolated_error(points, kept));
  }
  return least;
}

// What every thinning must give: increasing indices, the points to keep, no
// more than asked, and its error as measured.
void expect_sound(const std::vector<Point>& points, const std::vector<double>& banks, std::size_t most,
                  const Thinned& thinned) {
  ASSERT_TRUE(thinned.fits);
  EXPECT_LE(thinned.kept.size(), most);
  EXPECT_TRUE(std::is_sorted(thinned.kept.begin(), thinned.kept.end()));
  EXPECT_EQ(std::adjacent_find(thinned.kept.begin(), thinned.kept.end()), thinned.kept.end());
  for (const std::size_t k : points_to_keep(points, banks)) {
    EXPECT_TRUE(std::binary_search(thinned.kept.begin(), thinned.kept.end(), k)) << "point " << k << " left out";
  }
  EXPECT_NEAR(thinned.largest_error, interpolated_error(points, thinned.kept), 1e-12);
  // Fewer than asked only when no point left out could be added without
  // making the line worse.
  if (thinned.kept.size() < most && thinned.kept.size() < points.size()) {
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (std::binary_search(thinned.kept.begin(), thinned.kept.end(), k)) continue;
      Indices more = thinned.kept;
      more.insert(std::upper_bound(more.begin(), more.end(), k), k);
      EXPECT_GT(interpolated_error(points, more), thinned.largest_error) << "point " << k << " could be added";
    }
  }
}

struct KeepCase {
  std::string name;
  std::vector<double> x;
  std::vector<double> y;
  std::vector<double> banks;
  Indices keep;
};

TEST(PointsToKeep, FirstLastLowestAndTheBanksNeighbours) {
  const std::vector<KeepCase> cases = {
      {"banks between points", {0, 1, 2, 3, 4, 5}, {9, 8, 7, 1, 8, 9}, {1.5, 4.5}, {0, 1, 2, 3, 4, 5}},
      {"banks at points", {0, 1, 2, 3, 4, 5, 6}, {9, 8, 7, 1, 8, 9, 9}, {1, 4}, {0, 1, 3, 4, 6}},
      {"a bank at the first point", {0, 1, 2, 3, 4}, {9, 8, 1, 8, 9}, {0, 4}, {0, 2, 4}},
      {"banks beyond every offset", {0, 1, 2, 3, 4}, {9, 8, 1, 8, 9}, {-5, 40}, {0, 2, 4}},
      {"the first of equal lowest", {0, 1, 2, 3, 4}, {9, 1, 5, 1, 9}, {}, {0, 1, 4}},
      {"lowest at an end", {0, 1, 2, 3}, {0, 5, 6, 7}, {}, {0, 3}},
      {"a bank that is not a number", {0, 1, 2, 3, 4}, {9, 8, 1, 8, 9}, {kNaN, kInf}, {0, 2, 4}},
      {"offsets listed right to left", {4, 3, 2, 1, 0}, {9, 8, 1, 8, 9}, {3.5, 0.5}, {0, 1, 2, 3, 4}},
      {"an elevation that is not a number", {0, 1, 2, 3}, {kNaN, 5, 2, 7}, {}, {0, 2, 3}},
  };
  for (const KeepCase& c : cases) {
    EXPECT_EQ(points_to_keep(section(c.x, c.y), c.banks), c.keep) << c.name;
  }
}

TEST(LargestError, IsTheVerticalDistanceToTheKeptLine) {
  struct Case {
    std::string name;
    std::vector<double> x;
    std::vector<double> y;
    Indices kept;
    double error;
  };
  const std::vector<Case> cases = {
      {"a point above the line", {0, 1, 2}, {0, 3, 0}, {0, 2}, 3.0},
      {"measured at its offset, not square to the line", {0, 1, 4}, {0, 0, 4}, {0, 2}, 1.0},
      {"every point kept", {0, 1, 2}, {0, 3, 0}, {0, 1, 2}, 0.0},
      {"a point on an upright part, inside its ends", {0, 0, 0, 1}, {0, 2, 5, 5}, {0, 2, 3}, 0.0},
      {"a point on an upright part, above its ends", {0, 0, 0, 1}, {0, 7, 5, 5}, {0, 2, 3}, 2.0},
      {"a point off an upright part", {0, 1, 0, 2}, {0, 2, 5, 5}, {0, 2, 3}, kInf},
      {"an elevation that is not a number", {0, 1, 2}, {0, kNaN, 0}, {0, 2}, kInf},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(largest_error(section(c.x, c.y), c.kept), c.error) << c.name;
  }
}

TEST(Thin, KeepsEveryPointWhenThereAreNoMoreThanAsked) {
  const std::vector<Point> points = section({0, 1, 2, 3}, {5, 1, 2, 5});
  for (const std::size_t most : {std::size_t{4}, std::size_t{300}}) {
    const Thinned thinned = thin(points, std::vector<double>{1.5, 2.5}, most);
    EXPECT_EQ(thinned.kept, (Indices{0, 1, 2, 3}));
    EXPECT_EQ(thinned.largest_error, 0.0);
    EXPECT_TRUE(thinned.fits);
  }
}

TEST(Thin, ToTwoKeepsTheEndsWhenNothingElseMustStay) {
  // The lowest at the first point, the banks at the ends.
  const std::vector<Point> points = section({0, 1, 2, 3, 4}, {0, 3, 1, 4, 2});
  const Thinned thinned = thin(points, std::vector<double>{0, 4}, 2);
  EXPECT_TRUE(thinned.fits);
  EXPECT_EQ(thinned.kept, (Indices{0, 4}));
  EXPECT_DOUBLE_EQ(thinned.largest_error, 2.5);  // point 3: 4 against 1.5
}

// More points must stay than asked for: they alone are kept, and it says so.
TEST(Thin, SaysWhenThePointsToKeepAreMoreThanAsked) {
  const std::vector<Point> points = section({0, 1, 2, 3, 4, 5, 6, 7}, {9, 8, 7, 1, 7, 8, 9, 9});
  const std::vector<double> banks{1.5, 4.5};
  const Indices must{0, 1, 2, 3, 4, 5, 7};
  ASSERT_EQ(points_to_keep(points, banks), must);
  for (const std::size_t most : {std::size_t{2}, std::size_t{6}}) {
    const Thinned thinned = thin(points, banks, most);
    EXPECT_FALSE(thinned.fits) << most;
    EXPECT_EQ(thinned.kept, must) << most;
    EXPECT_DOUBLE_EQ(thinned.largest_error, 0.5) << most;  // point 6: 9 against 8.5
  }
  const Thinned seven = thin(points, banks, 7);
  EXPECT_TRUE(seven.fits);
  EXPECT_EQ(seven.kept, must);
}

TEST(Thin, PointsOnOneLineLoseNothing) {
  std::vector<Point> points;
  for (int k = 0; k < 400; ++k) points.push_back({0.5 * k, 100.0 - 0.25 * k});
  const std::vector<double> banks{20.25, 150.0};
  const Thinned thinned = thin(points, banks, 7);
  expect_sound(points, banks, 7, thinned);
  EXPECT_EQ(thinned.kept.size(), 7u);
  EXPECT_LT(thinned.largest_error, 1e-12);
}

// A channel between two floodplains, with the noise of a laser survey.
std::vector<Point> surveyed(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> noise(-0.05, 0.05);
  std::uniform_real_distribution<double> step(0.1, 1.0);
  std::vector<Point> points;
  double x = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / static_cast<double>(n);
    const double channel = t > 0.4 && t < 0.6 ? -6.0 * std::sin((t - 0.4) / 0.2 * std::numbers::pi) : 0.0;
    points.push_back({x, 50.0 + 2.0 * std::sin(9.0 * t) + channel + noise(random)});
    x += step(random);
  }
  return points;
}

struct Shape {
  std::string name;
  std::vector<Point> points;
  std::vector<double> banks;
};

std::vector<Shape> shapes() {
  std::vector<Shape> all;
  const auto add = [&](std::string name, std::vector<double> y, std::vector<double> banks) {
    std::vector<double> x;
    for (std::size_t k = 0; k < y.size(); ++k) x.push_back(static_cast<double>(k));
    all.push_back({std::move(name), section(x, y), std::move(banks)});
  };
  add("a v", {9, 7, 5, 3, 1, 0, 1, 3, 5, 7, 9, 9}, {2.5, 8.5});
  add("terraces", {9, 9, 9, 6, 6, 6, 2, 2, 2, 6, 6, 9, 9}, {3, 9});
  add("a spike on flat ground", {5, 5, 5, 5, 9, 5, 5, 5, 5, 5, 5}, {0, 10});
  add("a zigzag", {0, 4, 1, 5, 2, 6, 3, 7, 4, 8, 5, 9}, {1.5, 9.5});
  add("a step", {8, 8, 8, 8, 8, 2, 2, 2, 2, 2, 2}, {4.5, 5});
  std::vector<double> wave;
  for (int k = 0; k < 13; ++k) wave.push_back(std::sin(k * 0.9) * 3.0 + 0.1 * k);
  add("a wave", wave, {3.3, 10.1});
  return all;
}

TEST(Thin, IsTheBestAnyChoiceOfPointsGivesOnSmallSections) {
  for (const Shape& shape : shapes()) {
    const Indices must = points_to_keep(shape.points, shape.banks);
    for (std::size_t most = must.size(); most < shape.points.size(); ++most) {
      const Thinned thinned = thin(shape.points, shape.banks, most);
      expect_sound(shape.points, shape.banks, most, thinned);
      EXPECT_NEAR(thinned.largest_error, least_error(shape.points, must, most), 1e-8) << shape.name << " " << most;
    }
  }
}

TEST(Thin, IsNeverWorseThanTakingPointsAwayOneAtATime) {
  std::vector<Shape> all = shapes();
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::vector<Point> points = surveyed(60 + 20 * seed, seed);
    const double width = points.back().offset;
    all.push_back({"random " + std::to_string(seed), std::move(points), {0.41 * width, 0.59 * width}});
  }
  for (const Shape& shape : all) {
    const Indices must = points_to_keep(shape.points, shape.banks);
    for (const std::size_t most : {must.size(), must.size() + 2, shape.points.size() / 3, shape.points.size() - 1}) {
      if (most < must.size() || most >= shape.points.size()) continue;
      const Thinned thinned = thin(shape.points, shape.banks, most);
      expect_sound(shape.points, shape.banks, most, thinned);
      EXPECT_LE(thinned.largest_error, greedy_error(shape.points, must, most) + 1e-7) << shape.name << " " << most;
    }
  }
}

// A laser survey of 5,000 points down to the 300 a record takes.
TEST(Thin, FiveThousandPointsToThreeHundred) {
  const std::vector<Point> points = surveyed(5000, 7);
  const double width = points.back().offset;
  const std::vector<double> banks{0.4 * width, 0.6 * width};
  const Thinned thinned = thin(points, banks, kMostPoints);
  expect_sound(points, banks, kMostPoints, thinned);
  EXPECT_EQ(thinned.kept.size(), kMostPoints);
  EXPECT_LE(thinned.largest_error, greedy_error(points, points_to_keep(points, banks), kMostPoints) + 1e-7);
  // Far less than the drop into the channel, yet not nothing: the noise.
  EXPECT_GT(thinned.largest_error, 0.01);
  EXPECT_LT(thinned.largest_error, 0.5);
}

// Values that are no numbers break no rule: the result is still within the
// count, with the points that must stay.
TEST(Thin, ValuesThatAreNoNumbersStillGiveAThinning) {
  const std::vector<std::vector<double>> elevations = {
      {5, 4, kNaN, 3, 1, 3, 4, 5, 6, 7},
      {5, 4, kInf, 3, 1, 3, 4, 5, 6, 7},
      {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN},
  };
  for (const std::vector<double>& y : elevations) {
    const std::vector<Point> points = section({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, y);
    const std::vector<double> banks{1.5, 7.5};
    const Thinned thinned = thin(points, banks, 7);
    ASSERT_TRUE(thinned.fits);
    EXPECT_LE(thinned.kept.size(), 7u);
    for (const std::size_t k : points_to_keep(points, banks)) {
      EXPECT_TRUE(std::binary_search(thinned.kept.begin(), thinned.kept.end(), k));
    }
    EXPECT_EQ(thinned.largest_error, largest_error(points, thinned.kept));
  }
}

}  // namespace
}  // namespace kirvel::thinning
