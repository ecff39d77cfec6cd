#include <cstddef>
#include <exception>
#include <span>

#include "app/command_line.h"
#include "app/console.h"
#include "app/diagnostics.h"
#include "app/run.h"

int main(int argc, char** argv) {
  namespace app = kirvel::app;
  if (!app::prepare_standard_streams()) return 1;
  std::set_terminate(app::terminate_with_diagnostic);
  return app::guarded([&] {
    const std::span<const char* const> command_line(argv, static_cast<std::size_t>(argc));
    const app::Request request = app::parse_arguments(command_line.subspan(argc > 0 ? 1 : 0));
    if (request.kind != app::Request::Kind::convert) return app::answer(request);
    return app::run();
  });
}
