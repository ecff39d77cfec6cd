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
  namespace messages = kirvel::messages;
  if (!platform::prepare_standard_streams()) return 1;
  platform::use_one_heap();
  std::set_terminate(messages::terminate_with_diagnostic);
  int status =
      messages::guarded([&] { return app::dispatch(app::parse_arguments(platform::program_arguments(argc, argv))); });
  // Output that reached no one is no success, whatever the command.
  status = messages::report_lost_output(status);
  // Also after a failure: its diagnostic is what the window has to show.
  return messages::guarded([&] {
    platform::hold_window(messages::texts::press_any_key);
    return status;
  });
}
