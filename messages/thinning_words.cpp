/*
 * Puts the results of thinning cross-sections into Korean sentences, joined from fixed pieces and
 * numbers. Each thinned cross-section can be written as a line of its own and also added to a
 * summary, which keeps only counts and the few cross-sections it will name. Saying the summary
 * comes after the last one is added: an error if some kept more points than the limit, then a note
 * on the whole run.
 */
#include "messages/thinning_words.h"

#include <string>

#include "messages/cp949.h"
#include "messages/phrases.h"
#include "messages/quoting.h"
#include "records/field.h"

namespace kirvel::messages {
namespace {

// The usage in messages/texts.cpp states the same bounds as 2~300, so a change to them belongs in
// both texts.
constexpr std::string_view kRule = cp949::text<"2부터 300까지의 정수를 주십시오">;
// The pieces are joined with nothing between them, so their leading and trailing blanks count. A
// counted number is mostly followed by its counter and particle in one piece, which keeps the
// particle right whatever the number is.
constexpr std::string_view kPoints = cp949::text<"점 ">;
constexpr std::string_view kCountFrom = cp949::text<"개를 ">;
constexpr std::string_view kCountTo = cp949::text<"개로 줄였습니다 (가장 큰 표고 차 ">;
constexpr std::string_view kOfWhich = cp949::text<"개 중 꼭 남길 점이 ">;
constexpr std::string_view kSoNot = cp949::text<"개여서 ">;
constexpr std::string_view kNotFewer = cp949::text<"개로 줄이지 못하고 ">;
constexpr std::string_view kKept = cp949::text<"개를 남겼습니다 (가장 큰 표고 차 ">;
constexpr std::string_view kMoreThan = cp949::text<"점이 ">;
constexpr std::string_view kSectionsOver = cp949::text<"개보다 많은 단면 ">;
constexpr std::string_view kPointsOfThem = cp949::text<"개의 점을 ">;
constexpr std::string_view kToLargest = cp949::text<"개로 줄였습니다. 가장 큰 표고 차는 ">;
constexpr std::string_view kReducedLargest = cp949::text<"줄였습니다. 가장 큰 표고 차는 ">;
constexpr std::string_view kIs = cp949::text<"입니다.">;
constexpr std::string_view kNoneOver = cp949::text<"개보다 많은 단면이 없어 점을 줄인 단면이 없습니다.">;
constexpr std::string_view kWrittenSection = cp949::text<"에 쓴 ">;
constexpr std::string_view kMustStay =
    cp949::text<"에는 꼭 남길 점(처음과 끝 점, 가장 낮은 점, 좌우측 법선위치 양쪽의 점)이 ">;
constexpr std::string_view kCouldNot = cp949::text<"개 있어 점을 ">;
constexpr std::string_view kWroteThem = cp949::text<"개로 줄이지 못하고 ">;
constexpr std::string_view kWroteThemEnd = cp949::text<"개를 썼습니다.">;
constexpr std::string_view kAllOver = cp949::text<" 이런 단면은 모두 ">;
constexpr std::string_view kAllOverEnd = cp949::text<"개입니다.">;
constexpr std::string_view kGiveAtLeast = cp949::text<" --max-points를 ">;
constexpr std::string_view kAtLeast = cp949::text<" 이상으로 주십시오.">;

std::string decimal(double value, int decimals) {
  std::string text;
  records::append_decimal(text, value, 0, decimals);
  return text;
}

// "단면 3 (측점 1.250)", as the diagnostics name a cross-section: its number
// as the files' own, without separators.
std::string section_of(const ThinnedSection& thinned) {
  // The station is in kilometres, so three decimals show it to the metre: 3 and 1.25 give 3 and
  // 1.250.
  std::string text(kSection);
  text.append(std::to_string(thinned.number)).append(kStationOpen).append(decimal(thinned.station, 3)).append(")");
  return text;
}

// The error to the millimetre: the record writes elevations to the centimetre.
std::string error_of(double error) { return decimal(error, 3); }

}  // namespace

std::string_view max_points_rule() { return kRule; }

void write_thinned(platform::ConsoleStream& out, const ThinnedSection& thinned, std::int32_t most) {
  out.text(section_of(thinned));
  out.text(kOf);
  out.text(kPoints);
  out.text(grouped(thinned.before));
  // More than the limit remain only when that many points must stay. With a limit of 10, 412
  // points cut to 12 take this branch, and 12 is written twice: as the points that must stay and
  // as those kept.
  if (thinned.after > most) {
    out.text(kOfWhich);
    out.text(grouped(thinned.after));
    out.text(kSoNot);
    out.text(grouped(most));
    out.text(kNotFewer);
    out.text(grouped(thinned.after));
    out.text(kKept);
    out.text(error_of(thinned.largest_error));
    out.text(").");
  } else {
    out.text(kCountFrom);
    out.text(grouped(thinned.after));
    out.text(kCountTo);
    out.text(error_of(thinned.largest_error));
    out.text(").");
  }
  out.text("\n");
}

void ThinningSummary::add(const ThinnedSection& thinned) {
  // The first cross-section is taken whatever its error; otherwise a run whose errors are all 0
  // would name the empty default, number 0. Of equal errors the earliest stays.
  if (thinned_ == 0 || thinned.largest_error > worst_.largest_error) worst_ = thinned;
  ++thinned_;
  if (thinned.after > most_) {
    if (over_ == 0) first_over_ = thinned;
    ++over_;
    // Ends as the largest count kept, not the first: with a limit of 10, counts of 12, 15 and 11
    // leave 15 here and the 12 in first_over_.
    if (thinned.after > least_) least_ = thinned.after;
  }
}

void ThinningSummary::say(Diagnostics& diagnostics, checks::Role role, std::string_view name) const {
  if (over_ > 0) {
    diagnostics.error([&](Words& words) {
      words.text(role_name(role));
      words.text(" ");
      quote(words, name);
      words.text(kWrittenSection);
      words.text(section_of(first_over_));
      words.text(kMustStay);
      words.text(grouped(first_over_.after));
      words.text(kCouldNot);
      words.text(grouped(most_));
      words.text(kWroteThem);
      words.text(grouped(first_over_.after));
      words.text(kWroteThemEnd);
      // The total includes the cross-section just named, so it is said only from two up.
      if (over_ > 1) {
        words.text(kAllOver);
        words.text(grouped(over_));
        words.text(kAllOverEnd);
      }
      words.text(kGiveAtLeast);
      words.text(grouped(least_));
      words.text(kAtLeast);
    });
  }
  diagnostics.note([&](Words& words) {
    words.text(kMoreThan);
    words.text(grouped(most_));
    // Nothing was added, so worst_ still holds its defaults and must not be named. The return
    // leaves only this lambda.
    if (thinned_ == 0) {
      words.text(kNoneOver);
      return;
    }
    words.text(kSectionsOver);
    words.text(grouped(thinned_));
    words.text(kPointsOfThem);
    // Those that kept more have the diagnostic above.
    if (over_ == 0) {
      words.text(grouped(most_));
      words.text(kToLargest);
    } else {
      words.text(kReducedLargest);
    }
    // Chosen from all that were added, those that kept more than the limit included.
    words.text(section_of(worst_));
    words.text(kOf);
    words.text(error_of(worst_.largest_error));
    words.text(kIs);
  });
}

}  // namespace kirvel::messages
