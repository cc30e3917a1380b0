/*
 * Resets cairo's static data before finalizing fontconfig, whose objects cairo's caches may hold.
 */
#include "tools/plot/drawing_caches.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace bravello::plot {

void ReleaseDrawingCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace bravello::plot
