/*
 * Runs the surface part of the demo. Ten synthetic wall temperature fields are packed into reports
 * and uploaded as numbered runs of one solver surface, with the mode count sampled after each
 * upload. The mode weights and mode vectors are then read back, and every run is rebuilt from its
 * modal amplitudes to measure the relative error. It also checks that an unsigned report adds no
 * mode and that raw values round-trip, stores a pre-computed result, and draws weights and modes
 * into an SVG next to the executable.
 */
#include "SurfaceDemo.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DemoSupport.h"

namespace vtx {
namespace {

constexpr char kSolver[] = "cfd-wall";
constexpr char kSurface[] = "wall";
constexpr size_t kNodes = 48;
constexpr int kRuns = 10;

// Deterministic noise in [-1, 1].
double Noise(std::uint32_t& state) {
  // This is a 32-bit linear congruential step; unsigned arithmetic wraps, which gives the modulo
  // 2^32.
  state = state * 1664525u + 1013904223u;
  // The top 24 bits span 0 to 2^24-1. Divided by 2^23 that is 0 to just under 2, and subtracting
  // one gives [-1, 1).
  return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
}

// A wall temperature profile from a four-function family (constant, one
// sine arch, a ramp, a decaying boundary layer) plus 0.05 % noise: the runs
// differ in their coefficients, so the modes should stop growing at about
// four however many runs come.
std::vector<double> RunField(int run, std::uint32_t& noise) {
  // For run 1 the coefficients are heat = 20 + 7 sin 1.3 ≈ 26.7, ramp = 5 cos 0.7 ≈ 3.82 and layer
  // = 12. The first node, at x = 0, is therefore 312 before noise; in every third run the layer
  // term is 0.
  const double heat = 20.0 + 7.0 * std::sin(1.3 * run);
  const double ramp = 5.0 * std::cos(0.7 * run);
  const double layer = 12.0 * (run % 3);
  std::vector<double> field(kNodes);
  for (size_t j = 0; j < kNodes; ++j) {
    const double x = static_cast<double>(j) / (kNodes - 1);
    const double clean = 300.0 + heat * std::sin(M_PI * x) + ramp * x + layer * std::exp(-8.0 * x);
    field[j] = clean * (1.0 + 5e-4 * Noise(noise));
  }
  return field;
}

std::string SignedReport(const std::vector<double>& field) {
  // The report opens with a fixed 40-byte header: the signature text zero-padded to 20 bytes, then
  // a label zero-padded to 40. The node count and one value per line follow.
  std::string bytes = "QUELT_Report_2";
  bytes.resize(20, '\0');
  bytes += "demo run header";
  bytes.resize(40, '\0');
  char line[64];
  std::snprintf(line, sizeof line, "%zu\n", field.size());
  bytes += line;
  for (double v : field) {
    // %.17g prints enough digits for each double to read back exactly, which the later values[0]
    // == fields[0][0] comparison relies on.
    std::snprintf(line, sizeof line, "%.17g\n", v);
    bytes += line;
  }
  return bytes;
}

// The mode weights read from the mode file: count, then per mode its
// length, weight and values.
std::vector<double> ModeWeights(VTX_120::CVTXDatabase& database, const std::string& modelPath) {
  char* buffer = nullptr;
  long size = 0;
  database.downloadPcaModes(modelPath.c_str(), kSolver, kSurface, buffer, size);
  std::vector<double> weights;
  // A null buffer yields an empty weight list.
  if (buffer == nullptr) return weights;
  std::istringstream in(std::string(buffer, static_cast<size_t>(size)));
  // The text is copied into the stream first, so the buffer can go back to the database before
  // parsing.
  database.releaseMemory(buffer);
  int count = 0;
  in >> count;
  for (int k = 0; k < count && in; ++k) {
    int length = 0;
    double weight = 0;
    in >> length >> weight;
    weights.push_back(weight);
    // Only each mode's weight is kept; its length values are read and discarded.
    for (int j = 0; j < length && in; ++j) in >> weight;
  }
  return weights;
}

std::vector<double> Mode(VTX_120::CVTXDatabase& database, const std::string& modelPath, int index) {
  double* values = nullptr;
  // A zero result gives an empty vector; otherwise kNodes values are copied out before the buffer
  // is released.
  if (database.downloadPcaModeValues(modelPath.c_str(), kSolver, kSurface, index, values) == 0) return {};
  std::vector<double> mode(values, values + kNodes);
  database.releaseMemory(values);
  return mode;
}

std::string DemoDirectory() {
  char path[PATH_MAX];
  // readlink does not null-terminate, so the string is built from the returned length; on failure
  // the current directory is used.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, static_cast<size_t>(n));
  return exe.substr(0, exe.find_last_of('/'));
}

// Two panels: the weights as bars on a log scale, and the first modes over
// the wall's nodes.
bool WriteSvg(const std::string& file, const std::vector<double>& weights,
              const std::vector<std::vector<double>>& modes) {
  std::ofstream out(file);
  if (!out) return false;
  const double W = 360, H = 240, pad = 40;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << 2 * W + 20 << "\" height=\"" << H + 20
      << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";

  // Weights: log10 from the smallest to the largest.
  out << "<g transform=\"translate(10,10)\">\n<text x=\"" << pad << "\" y=\"14\">mode weights (singular values, log scale)</text>\n";
  out << "<rect x=\"" << pad << "\" y=\"" << pad / 2 << "\" width=\"" << W - 1.5 * pad << "\" height=\"" << H - 1.5 * pad
      << "\" fill=\"none\" stroke=\"#888\"/>\n";
  double top = 1, bottom = 0;
  // top starts at 1, so the axis reaches at least 10 even when all weights are smaller. Weights
  // are clamped to 1e-12 before log10 so that a zero weight does not give minus infinity.
  for (double w : weights) top = std::max(top, std::log10(std::max(w, 1e-12)));
  bottom = top;
  for (double w : weights) bottom = std::min(bottom, std::log10(std::max(w, 1e-12)));
  // Example: weights 1000 and 0.3 give top 3 and bottom floor(-0.52) - 0.5 = -1.5. The 1000 bar
  // then fills the 180-unit plot height, and the 0.3 bar takes 0.98/4.5 of it, about 39.
  bottom = std::floor(bottom) - 0.5;
  const double plotH = H - 1.5 * pad, plotW = W - 1.5 * pad;
  const double barW = weights.empty() ? 0 : plotW / weights.size();
  for (size_t k = 0; k < weights.size(); ++k) {
    const double h = plotH * (std::log10(std::max(weights[k], 1e-12)) - bottom) / (top - bottom);
    out << "<rect x=\"" << pad + k * barW + 2 << "\" y=\"" << pad / 2 + plotH - h << "\" width=\"" << barW - 4
        << "\" height=\"" << h << "\" fill=\"#4a7ab5\"/>\n";
    char label[32];
    std::snprintf(label, sizeof label, "%.3g", weights[k]);
    out << "<text x=\"" << pad + k * barW + 2 << "\" y=\"" << pad / 2 + plotH + 12 << "\" font-size=\"8\">" << label
        << "</text>\n";
  }
  out << "</g>\n";

  // Modes: values over the node index, all on one symmetric scale.
  const char* const colours[] = {"#c0392b", "#27ae60", "#8e44ad", "#d68910"};
  // All modes share one scale. largest starts at 1e-12 so the division below never divides by
  // zero, and the modes' relative sizes stay visible.
  double largest = 1e-12;
  for (const auto& mode : modes) {
    for (double v : mode) largest = std::max(largest, std::fabs(v));
  }
  out << "<g transform=\"translate(" << W + 10 << ",10)\">\n<text x=\"" << pad << "\" y=\"14\">first modes over the wall's "
      << kNodes << " nodes</text>\n";
  out << "<rect x=\"" << pad << "\" y=\"" << pad / 2 << "\" width=\"" << plotW << "\" height=\"" << plotH
      << "\" fill=\"none\" stroke=\"#888\"/>\n";
  out << "<line x1=\"" << pad << "\" x2=\"" << pad + plotW << "\" y1=\"" << pad / 2 + plotH / 2 << "\" y2=\""
      << pad / 2 + plotH / 2 << "\" stroke=\"#ccc\"/>\n";
  for (size_t k = 0; k < modes.size() && k < 4; ++k) {
    out << "<polyline fill=\"none\" stroke=\"" << colours[k] << "\" points=\"";
    for (size_t j = 0; j < modes[k].size(); ++j) {
      const double x = pad + plotW * j / (modes[k].size() - 1);
      // The zero line sits at mid-height, 20 + 90 = 110 here, and a value equal to largest reaches
      // to 4 units from the frame.
      const double y = pad / 2 + plotH / 2 - (plotH / 2 - 4) * modes[k][j] / largest;
      out << x << "," << y << " ";
    }
    out << "\"/>\n<text x=\"" << pad + 6 + 60 * k << "\" y=\"" << pad / 2 + plotH + 14 << "\" fill=\"" << colours[k]
        << "\">mode " << k << "</text>\n";
  }
  out << "</g>\n</svg>\n";
  return static_cast<bool>(out);
}

}  // namespace

bool RunSurfaceDemo(VTX_120::CVTXDatabase& database, const std::string& modelPath) {
  std::printf("\nsurfaces: signed reports of surface \"%s\" of solver \"%s\" below %s\n", kSurface, kSolver,
              modelPath.c_str());
  std::printf("      (the report, mode and result folders are made on the way where missing)\n");
  bool ok = true;
  const std::string M = modelPath;
  // The solver's modes are cleared before the ten uploads whose mode counts are collected below.
  database.clearPcaModes(M.c_str(), kSolver);

  std::uint32_t noise = 12345;
  std::vector<std::vector<double>> fields;
  std::string grows;
  for (int run = 1; run <= kRuns; ++run) {
    fields.push_back(RunField(run, noise));
    const std::string report = SignedReport(fields.back());
    database.uploadSurface(M.c_str(), kSolver, kSurface, run, report.data(), static_cast<long>(report.size()));
    // grows holds the mode count after each upload, one space-separated number per run.
    grows += (run > 1 ? " " : "") + std::to_string(database.getNrPcaModes(M.c_str(), kSolver, kSurface));
  }
  ok &= Step(database.isSurfaceUploaded(M.c_str(), kSolver, kRuns, kSurface),
             "stored " + std::to_string(kRuns) + " runs of " + std::to_string(kNodes) + " wall temperatures each");
  const int modes = database.getNrPcaModes(M.c_str(), kSolver, kSurface);
  ok &= Step(modes >= 1 && modes <= 5, "number of modes after each run: " + grows +
                                           " (a field the modes reproduce within 1 % adds none)");

  const std::vector<double> weights = ModeWeights(database, M);
  std::string line = "mode weights (singular values, in the order the decomposition leaves them):";
  for (double w : weights) {
    char text[32];
    std::snprintf(text, sizeof text, " %.6g", w);
    line += text;
  }
  ok &= Step(static_cast<int>(weights.size()) == modes, line);

  std::vector<std::vector<double>> modeValues;
  for (int k = 0; k < modes; ++k) modeValues.push_back(Mode(database, M, k));

  // Each amplitude prints as 9 characters, so padding "amplitudes" (10 characters) by 9*modes-10
  // makes the header as wide as its columns: with 4 modes, 10 + 26 = 36.
  std::printf("      run  amplitudes%*s  rebuilt from them, largest relative error\n", 9 * modes - 10, "");
  double worst = 0;
  for (int run = 1; run <= kRuns; ++run) {
    double* amplitudes = nullptr;
    const int m = database.getModalAmplitudes(M.c_str(), kSolver, kSurface, run, amplitudes);
    if (m != modes || amplitudes == nullptr) {
      ok &= Step(false, "amplitudes of run " + std::to_string(run));
      continue;
    }
    std::printf("      %3d ", run);
    std::vector<double> rebuilt(kNodes, 0.0);
    for (int k = 0; k < m; ++k) {
      std::printf(" %+8.2f", amplitudes[k]);
      // The run is rebuilt as the sum of amplitude times mode vector over all modes; no mean field
      // is added.
      for (size_t j = 0; j < kNodes; ++j) rebuilt[j] += amplitudes[k] * modeValues[static_cast<size_t>(k)][j];
    }
    double err = 0, size = 0;
    for (size_t j = 0; j < kNodes; ++j) {
      const double d = rebuilt[j] - fields[static_cast<size_t>(run - 1)][j];
      err += d * d;
      size += fields[static_cast<size_t>(run - 1)][j] * fields[static_cast<size_t>(run - 1)][j];
    }
    // The relative error is the Euclidean norm of the difference divided by the norm of the
    // original field.
    const double relative = std::sqrt(err / size);
    worst = std::max(worst, relative);
    std::printf("  %.2e\n", relative);
    database.releaseMemory(amplitudes);
  }
  char worstText[64];
  std::snprintf(worstText, sizeof worstText, "%.2e", worst);
  ok &= Step(worst <= 0.01, std::string("every run is rebuilt from its amplitudes within 1 % (worst ") + worstText + ")");

  const std::string unsigned_ = "a report without the signature";
  // The next run number gets a text with no signature header; the step expects it to be stored
  // with the mode count unchanged.
  database.uploadSurface(M.c_str(), kSolver, kSurface, kRuns + 1, unsigned_.c_str(), 0);
  ok &= Step(database.isSurfaceUploaded(M.c_str(), kSolver, kRuns + 1, kSurface) &&
                 database.getNrPcaModes(M.c_str(), kSolver, kSurface) == modes,
             "a report without the signature is stored but adds no mode");

  double* values = nullptr;
  const int n = database.downloadSurfaceValues(M.c_str(), kSolver, kSurface, 1, values);
  ok &= Step(n == static_cast<int>(kNodes) && values != nullptr && values[0] == fields[0][0],
             "downloadSurfaceValues of run 1 gives its " + std::to_string(n) + " values back");
  database.releaseMemory(values);

  const int stored = database.uploadPreComputedResultsVersion1(M.c_str(), kSolver, "wall heat flux 1.8 kW/m2");
  ok &= Step(stored == VTX_120::result::kDone, "store a pre-computed result (result " + std::to_string(stored) + ")");

  const std::string svg = DemoDirectory() + "/surface-modes.svg";
  ok &= Step(WriteSvg(svg, weights, modeValues), "mode weights and first modes drawn in " + svg);
  return ok;
}

}  // namespace vtx
