// The history chart as the bytes of an SVG, PNG or PDF file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/plot/chart_draw.h"

namespace bravello::plot {

enum class ChartFormat { kSvg, kPng, kPdf };

// By the name's extension, in any case: .svg, .png, .pdf; nothing for another.
std::optional<ChartFormat> ChartFormatOf(std::string_view fileName);

// The picture of layout.size: points for SVG (as pixels) and PDF, pixels for PNG.
// std::runtime_error when cairo cannot make it.
std::string RenderChart(ChartFormat format, const ChartLayout& layout,
                        const HandicapHistory& history, const ChartText& text);

}  // namespace bravello::plot
