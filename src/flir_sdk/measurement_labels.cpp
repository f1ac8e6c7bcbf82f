// Standard labels (Sp1, Bx2, ...) for the measurement shapes of a file.
#include <map>
#include <set>
#include <string>

#include "flir_sdk/errors.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

// Kinds that can be relabelled. Lines ("Ln") are left out: the SDK offers no
// way to find a line by id, so their labels cannot be changed.
const std::map<std::string, std::string>& label_prefixes() {
  static const std::map<std::string, std::string> prefixes = {
      {"spot", "Sp"}, {"rectangle", "Bx"}, {"ellipse", "El"}, {"polyline", "Pl"}};
  return prefixes;
}

std::string first_free_label(const std::string& prefix, const std::set<std::string>& used) {
  for (int n = 1;; ++n) {
    std::string candidate = prefix + std::to_string(n);
    if (!used.contains(candidate)) return candidate;
  }
}

}  // namespace

bool auto_assign_measurement_labels(const std::string& file_path) {
  std::optional<ThermalImage> image;
  try {
    image.emplace(file_path);
  } catch (const FLIRSDKError&) {
    return false;
  }
  try {
    const std::vector<MeasurementData> records = image->get_measurements();
    std::set<std::string> used;
    for (const auto& record : records)
      if (!record.label.empty()) used.insert(record.label);
    bool changed = false;
    for (const auto& record : records) {
      const auto prefix = label_prefixes().find(record.mtype);
      if (prefix == label_prefixes().end()) continue;
      if (!record.label.empty() && record.label.starts_with(prefix->second)) continue;
      const std::string label = first_free_label(prefix->second, used);
      try {
        image->set_measurement_label(record.mtype, record.mid, label);
      } catch (const FLIRSDKError&) {
        continue;
      }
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
