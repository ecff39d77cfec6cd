// Inside the preview library: the figure of one cross-section. Its plot,
// the ground line and the points, the banks, the lowest point and each
// finding marked, with its caption and the findings' words below it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "preview/page.h"

namespace kirvel::preview::detail {

void figure(std::string& out, std::int32_t number, const records::ReadSection& s, std::span<const Finding> own,
            const Drawing& drawing);

// A finding as the page says it, in its figure and at the top alike: the
// words of the console's warning, its code as a tooltip.
void finding_words(std::string& out, const Finding& finding);

}  // namespace kirvel::preview::detail
