// Reading a chart back from the files cairo writes: the shapes of an SVG's paths (not its
// glyphs) with their corners, a PNG's size, and through poppler's tools a PDF's text, where its
// words stand and its first page as SVG.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace bravello::test {

struct SvgPoint {
  double x = 0;
  double y = 0;
};

// One subpath of a path: its points (the ends and control points of its segments), closed or
// open.
struct SvgShape {
  std::vector<SvgPoint> points;
  bool closed = false;
  bool dashed = false;  // stroked with a dash pattern

  [[nodiscard]] double Width() const { return Max(&SvgPoint::x) - Min(&SvgPoint::x); }
  [[nodiscard]] double Height() const { return Max(&SvgPoint::y) - Min(&SvgPoint::y); }
  // The middle of its extent: the centre of a shape symmetric about both axes.
  [[nodiscard]] SvgPoint Middle() const {
    return {(Min(&SvgPoint::x) + Max(&SvgPoint::x)) / 2,
            (Min(&SvgPoint::y) + Max(&SvgPoint::y)) / 2};
  }

 private:
  [[nodiscard]] double Min(double SvgPoint::*c) const {
    double m = points.front().*c;
    for (const SvgPoint& p : points) m = std::min(m, p.*c);
    return m;
  }
  [[nodiscard]] double Max(double SvgPoint::*c) const {
    double m = points.front().*c;
    for (const SvgPoint& p : points) m = std::max(m, p.*c);
    return m;
  }
};

// The shapes drawn by the paths after the SVG's <defs> (where cairo keeps the glyphs), in
// document order; a lone move after a close (cairo's way of ending a closed subpath) is no shape.
inline std::vector<SvgShape> SvgShapes(const std::string& svg) {
  std::vector<SvgShape> shapes;
  const std::size_t defsEnd = svg.find("</defs>");
  std::size_t at = defsEnd == std::string::npos ? 0 : defsEnd;
  while ((at = svg.find("<path", at)) != std::string::npos) {
    const std::size_t d = svg.find(" d=\"", at);
    const std::size_t end = d == std::string::npos ? d : svg.find('"', d + 4);
    if (end == std::string::npos) break;
    const std::string data = svg.substr(d + 4, end - d - 4);
    const bool dashed =
        svg.substr(at, svg.find('>', end) - at).find("stroke-dasharray") != std::string::npos;
    at = end;
    SvgShape shape;
    shape.dashed = dashed;
    auto flush = [&] {
      if (shape.points.size() > 1) shapes.push_back(shape);
      shape.points.clear();
      shape.closed = false;
    };
    const char* p = data.c_str();
    char command = 0;
    while (*p) {
      while (*p == ' ') ++p;
      if (!*p) break;
      if (std::isalpha(static_cast<unsigned char>(*p))) {
        command = *p++;
        if (command == 'M') flush();
        if (command == 'Z') {
          shape.closed = true;
          flush();
        }
        continue;
      }
      char* next = nullptr;
      const double x = std::strtod(p, &next);
      const double y = std::strtod(next, &next);
      if (next == p) break;
      p = next;
      if (command == 'M' || command == 'L' || command == 'C') shape.points.push_back({x, y});
    }
    flush();
  }
  return shapes;
}

// The width and height in a PNG's header; nothing when it is no PNG.
struct PngSize {
  unsigned width = 0;
  unsigned height = 0;
};
inline std::optional<PngSize> PngSizeOf(const std::string& png) {
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      png.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  auto word = [&](std::size_t at) {
    unsigned v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  return PngSize{word(16), word(20)};
}

// What `command` writes to standard output when `tool` is installed; nothing where it is not.
inline std::optional<std::string> ToolOutput(const std::string& tool, const std::string& command) {
  if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
  FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return std::nullopt;
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
  ::pclose(p);
  return text;
}

// The text of a PDF file as pdftotext reads it; nothing when pdftotext is not installed.
inline std::optional<std::string> PdfText(const std::string& path) {
  return ToolOutput("pdftotext", "pdftotext -layout '" + path + "' -");
}

// The first page of a PDF as SVG (pdftocairo), its paths in the PDF's own points from the
// page's top left, as cairo drew them; nothing when pdftocairo is not installed.
inline std::optional<std::string> PdfPageSvg(const std::string& path) {
  return ToolOutput("pdftocairo", "pdftocairo -svg -f 1 -l 1 '" + path + "' -");
}

// Where pdftotext finds the first word `word` on a PDF's first page, in points from the
// page's top left; nothing when it finds none (or pdftotext is not installed).
struct WordBox {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
// Every place of the word on the first page, in pdftotext's order.
inline std::vector<WordBox> PdfWordBoxes(const std::string& path, const std::string& word) {
  std::optional<std::string> xml =
      ToolOutput("pdftotext", "pdftotext -bbox -f 1 -l 1 '" + path + "' -");
  std::vector<WordBox> boxes;
  if (!xml) return boxes;
  for (std::size_t end = 0; (end = xml->find(">" + word + "</word>", end)) != std::string::npos;
       ++end) {
    const std::size_t at = xml->rfind("<word ", end);
    auto attribute = [&](const char* name) {
      const std::size_t v = xml->find(std::string(name) + "=\"", at);
      return std::strtod(xml->c_str() + v + std::string(name).size() + 2, nullptr);
    };
    boxes.push_back({attribute("xMin"), attribute("yMin"), attribute("xMax"), attribute("yMax")});
  }
  return boxes;
}
inline std::optional<WordBox> PdfWordBox(const std::string& path, const std::string& word) {
  std::vector<WordBox> boxes = PdfWordBoxes(path, word);
  if (boxes.empty()) return std::nullopt;
  return boxes.front();
}

}  // namespace bravello::test
