// cairo and fontconfig keep the fonts they load in caches of their own for the life of the
// process. A drawing that is done gives them back, so that a command that drew ends holding
// nothing of them and a leak checker sees only what the suite itself lost.
#pragma once

namespace bravello::plot {

// Call only when no cairo object is alive any more; the next drawing loads the fonts again.
void ReleaseDrawingCaches();

}  // namespace bravello::plot
