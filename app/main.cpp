#include "app/console.h"
#include "app/run.h"

int main() {
  if (!kirvel::app::prepare_standard_streams()) return 1;
  return kirvel::app::run();
}
