#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/console.h"

int main(int argc, char** argv) {
  namespace app = kirvel::app;
  if (!app::prepare_standard_streams()) return 1;
  const std::vector<std::string> arguments = app::program_arguments(argc, argv);
  const int status = app::dispatch(app::parse_arguments(arguments));
  app::hold_window();
  return status;
}
