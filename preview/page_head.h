// Inside the preview library: what every page starts with (its head, its
// style, the header of what it shows) and the links between part pages.
#pragma once

#include <string>
#include <string_view>

#include "preview/page.h"

namespace kirvel::preview::detail {

// The head of every page, up to the end of its header; `about` adds to the
// list of what the page is.
void head(std::string& out, const Head& h, const PartPlace& place, std::string_view about);
// The links to the index and to the parts before and after.
void navigation(std::string& out, const PartPlace& place);

}  // namespace kirvel::preview::detail
