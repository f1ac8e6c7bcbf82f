#pragma once
// Reads the CSV text the tool writes (temps, hotspots): numbers, one row a
// line; a cell that is no number (a name, an empty cell) reads as 0 and
// "nan" as NaN.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace quarn_tool_test {

inline std::vector<std::vector<double>> parse_csv(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<double> row;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) row.push_back(std::strtod(cell.c_str(), nullptr));
    rows.push_back(row);
  }
  return rows;
}

// Every cell, row after row.
inline std::vector<double> csv_values(const std::string& text) {
  std::vector<double> values;
  for (const std::vector<double>& row : parse_csv(text)) values.insert(values.end(), row.begin(), row.end());
  return values;
}

}  // namespace quarn_tool_test
