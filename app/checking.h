// The survey check of a run, fed by the conversion: each cross-section the
// engine tells as seen, handed to the checks as they read it.
#pragma once

#include <functional>

#include "checks/survey_check.h"
#include "convert/conversion.h"

namespace kirvel::app {

// What the checks see of a cross-section the conversion saw.
checks::SectionRead as_read(const convert::SectionSeen& seen);

// For ConversionEvents::seen: each cross-section to `check`, which must
// outlive the conversion.
std::function<void(const convert::SectionSeen&)> checking(checks::SurveyCheck& check);

}  // namespace kirvel::app
