// Linked into programs that carry the GUI libraries themselves (the test
// programs and benchmarks): the runtime module uses them in-process instead
// of loading the GUI module.
#include "bridge/gui_module.h"

namespace {

const bool kLinked = [] {
  pasrun::guimodule::useLinked(&pasrun_gui_module);
  return true;
}();

}  // namespace
