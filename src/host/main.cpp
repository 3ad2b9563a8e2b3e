// pasrun: runs one Pascal script per start.
#include <string>
#include <string_view>
#include <vector>

#include "bridge/gui_module.h"
#include "host/program.h"

// The GUI module carried in the executable (embedded/gui_module_image.cpp).
extern "C" __attribute__((visibility("hidden"))) const char pasrun_gui_module_image_begin[];
extern "C" __attribute__((visibility("hidden"))) const char pasrun_gui_module_image_end[];

int main(int argc, char** argv) {
  pasrun::guimodule::useImage(
      std::string_view(pasrun_gui_module_image_begin,
                       static_cast<std::size_t>(pasrun_gui_module_image_end - pasrun_gui_module_image_begin)));
  return pasrun::runProgram(std::vector<std::string>(argv, argv + argc));
}
