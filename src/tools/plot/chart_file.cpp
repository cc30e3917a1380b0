/*
 * Renders a laid-out chart in memory as SVG, PNG or PDF bytes. RenderChart calls Render, which
 * makes a surface for the format, lets DrawChart paint on it and gathers the output through
 * Collect into one string. Cairo reports failure by status, which Check turns into an exception,
 * and the drawing caches are released at the end either way.
 */
#include "tools/plot/chart_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cctype>
#include <memory>
#include <stdexcept>

#include "tools/plot/drawing_caches.h"

namespace bravello::plot {

namespace {

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceEnd {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextEnd {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceEnd>;
using Context = std::unique_ptr<cairo_t, ContextEnd>;

// Cairo keeps an object's error and ignores later drawing on it, so one check after a run of calls
// is enough.
void Check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot draw the picture: ") +
                             cairo_status_to_string(status));
  }
}

// The picture's bytes; every cairo object gone when it returns.
std::string Render(ChartFormat format, const ChartLayout& layout, const HandicapHistory& history,
                   const ChartText& text) {
  // Declared before the surface so that it outlives it: when a Check throws, destroying an SVG or
  // PDF surface can still write through Collect.
  std::string bytes;
  const double w = layout.size.width;
  const double h = layout.size.height;
  Surface surface;
  switch (format) {
    case ChartFormat::kSvg:
      surface.reset(cairo_svg_surface_create_for_stream(Collect, &bytes, w, h));
      cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
      break;
    case ChartFormat::kPdf:
      surface.reset(cairo_pdf_surface_create_for_stream(Collect, &bytes, w, h));
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                     ("Handicap: " + text.golfer).c_str());
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "bravello");
      break;
    case ChartFormat::kPng:
      surface.reset(
          cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.size.width, layout.size.height));
      break;
  }
  Check(cairo_surface_status(surface.get()));
  {
    Context cr(cairo_create(surface.get()));
    DrawChart(cr.get(), layout, history, text);
    Check(cairo_status(cr.get()));
  }
  if (format == ChartFormat::kPng) {
    Check(cairo_surface_write_to_png_stream(surface.get(), Collect, &bytes));
  }
  // SVG and PDF are complete only after this; PNG was encoded just above.
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()));
  return bytes;
}

}  // namespace

std::optional<ChartFormat> ChartFormatOf(std::string_view fileName) {
  // The last dot counts: "a.b.SVG" gives svg, while a name ending in a dot has an empty extension
  // and gives nothing.
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string ext;
  for (char c : fileName.substr(dot + 1))
    ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "svg") return ChartFormat::kSvg;
  if (ext == "png") return ChartFormat::kPng;
  if (ext == "pdf") return ChartFormat::kPdf;
  return std::nullopt;
}

std::string RenderChart(ChartFormat format, const ChartLayout& layout,
                        const HandicapHistory& history, const ChartText& text) {
  // Its destructor runs after Render has returned or thrown, when the surface and context are
  // already gone.
  struct Release {
    ~Release() { ReleaseDrawingCaches(); }
  } release;
  return Render(format, layout, history, text);
}

}  // namespace bravello::plot
