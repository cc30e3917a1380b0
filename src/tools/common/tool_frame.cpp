/*
 * Leaves a helper program by starting kMardek; StartProgram must not return.
 */
#include "tools/common/tool_frame.h"

#include "data/program_names.h"
#include "frame/frame.h"

namespace bravello {

void LeaveTool(Module& m) { StartProgram(m, program::kMardek); }

}  // namespace bravello
