#include "tools/common/tool_frame.h"

#include "frame/frame.h"

namespace bravello {

void LeaveTool(Module& m) { StartProgram(m, "MARDEK"); }

}  // namespace bravello
