#pragma once
// Standard measurement labels: a kind's prefix and the lowest free number
// (Sp1, Bx2, El1, Pl3). Shared by auto_assign_measurement_labels and every
// tool that adds shapes, so new shapes are labelled the way a file is.
#include <optional>
#include <string>
#include <vector>

#include "flir_sdk/records.h"

namespace flir_sdk {

// "Sp", "Bx", "El" or "Pl" for the kinds that can be labelled; nothing for
// lines, deltas, references and unknown kinds.
std::optional<std::string> standard_label_prefix(const std::string& mtype);

// The prefix of `mtype` followed by the smallest n >= 1 whose label no
// record carries (any kind counts). Nothing for a kind without a prefix.
std::optional<std::string> next_standard_label(const std::string& mtype,
                                               const std::vector<MeasurementData>& records);

}  // namespace flir_sdk
