// Standard labels (Sp1, Bx2, ...) for the measurement shapes of a file.
#include <map>
#include <set>
#include <string>

#include "flir_sdk/errors.h"
#include "flir_sdk/measurement_labels.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

// Kinds that can be relabelled. Lines ("Ln") are left out: the SDK offers no
// way to find a line by id, so their labels cannot be changed.
const std::map<std::string, std::string>& label_prefixes() {
  // Built once, on the first call. Returning a reference matters: standard_label_prefix compares
  // find() with end() from two calls, which is valid only within the same map.
  static const std::map<std::string, std::string> prefixes = {
      {"spot", "Sp"}, {"rectangle", "Bx"}, {"ellipse", "El"}, {"polyline", "Pl"}};
  return prefixes;
}

// Counts up from 1 and fills gaps: with Sp1 and Sp3 in use, the result is Sp2.
std::string first_free_label(const std::string& prefix, const std::set<std::string>& used) {
  for (int n = 1;; ++n) {
    std::string candidate = prefix + std::to_string(n);
    if (!used.contains(candidate)) return candidate;
  }
}

// Labels of every kind go into one set, so a spot named Bx1 keeps a rectangle from getting that
// label.
std::set<std::string> used_labels(const std::vector<MeasurementData>& records) {
  std::set<std::string> used;
  for (const auto& record : records)
    if (!record.label.empty()) used.insert(record.label);
  return used;
}

}  // namespace

std::optional<std::string> standard_label_prefix(const std::string& mtype) {
  const auto prefix = label_prefixes().find(mtype);
  if (prefix == label_prefixes().end()) return std::nullopt;
  return prefix->second;
}

// Only computes a label and reserves nothing: two calls with the same records give the same
// answer, so records must be refreshed between two added shapes.
std::optional<std::string> next_standard_label(const std::string& mtype,
                                               const std::vector<MeasurementData>& records) {
  const auto prefix = standard_label_prefix(mtype);
  if (!prefix) return std::nullopt;
  return first_free_label(*prefix, used_labels(records));
}

// Saves over the same path, and only after a label has changed. False means either that nothing
// needed a label or that something failed.
bool auto_assign_measurement_labels(const std::string& file_path) {
  std::optional<ThermalImage> image;
  try {
    image.emplace(file_path);
  } catch (const FLIRSDKError&) {
    return false;
  }
  try {
    const std::vector<MeasurementData> records = image->get_measurements();
    std::set<std::string> used = used_labels(records);
    bool changed = false;
    for (const auto& record : records) {
      const auto prefix = standard_label_prefix(record.mtype);
      if (!prefix) continue;
      // The prefix alone decides: a spot named "Spare" keeps its label, "Door" is replaced.
      if (!record.label.empty() && record.label.starts_with(*prefix)) continue;
      const std::string label = first_free_label(*prefix, used);
      try {
        image->set_measurement_label(record.mtype, record.mid, label);
      } catch (const FLIRSDKError&) {
        continue;
      }
      // Entered at once, so two unlabelled spots get Sp1 and Sp2; after a failure the label stays
      // free.
      used.insert(label);
      changed = true;
    }
    if (changed) image->save(file_path);
    return changed;
  } catch (...) {
    return false;
  }
}

}  // namespace flir_sdk
