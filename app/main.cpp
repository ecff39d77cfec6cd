#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/console.h"
#include "messages/diagnostics.h"
#include "messages/texts.h"
#include "platform/threads.h"

int main(int argc, char** argv) {
  namespace app = kirvel::app;
  namespace platform = kirvel::platform;
  if (!platform::prepare_standard_streams()) return 1;
  platform::use_one_heap();
  std::set_terminate(app::terminate_with_diagnostic);
  int status = app::guarded([&] { return app::dispatch(app::parse_arguments(platform::program_arguments(argc, argv))); });
  // Output that reached no one is no success, whatever the command.
  status = app::report_lost_output(status);
  // Also after a failure: its diagnostic is what the window has to show.
  return app::guarded([&] {
    platform::hold_window(app::texts::press_any_key);
    return status;
  });
}
