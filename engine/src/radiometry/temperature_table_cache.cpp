#include "radiometry/temperature_table_cache.h"

#include <algorithm>
#include <mutex>

#include "radiometry/radiometric_model.h"
#include "radiometry/temperature_table.h"

namespace quarn {

namespace {

struct Entry {
  Calibration calibration;
  ObjectParameters parameters;
  TemperatureUnit unit;
  std::shared_ptr<const std::vector<double>> table;
};

// Enough for a few cameras and units in one run; half a megabyte each.
constexpr size_t kKeptTables = 8;

struct Cache {
  std::mutex mutex;
  std::vector<Entry> entries;  // most recently used first
};

Cache& cache() {
  static Cache shared;
  return shared;
}

}  // namespace

std::shared_ptr<const std::vector<double>> shared_temperature_table(const Calibration& calibration,
                                                                    const ObjectParameters& parameters,
                                                                    TemperatureUnit unit) {
  Cache& c = cache();
  const auto matches = [&](const Entry& e) {
    return e.unit == unit && e.calibration == calibration && e.parameters == parameters;
  };
  {
    const std::lock_guard lock(c.mutex);
    const auto found = std::find_if(c.entries.begin(), c.entries.end(), matches);
    if (found != c.entries.end()) {
      std::rotate(c.entries.begin(), found, found + 1);
      return c.entries.front().table;
    }
  }
  // Built outside the lock: another thread may build the same table meanwhile,
  // which costs time once but never a wrong table.
  auto table = std::make_shared<std::vector<double>>();
  build_temperature_table(RadiometricModel(calibration, parameters), unit, *table);
  const std::lock_guard lock(c.mutex);
  if (c.entries.size() == kKeptTables) c.entries.pop_back();
  c.entries.insert(c.entries.begin(), Entry{calibration, parameters, unit, table});
  return table;
}

}  // namespace quarn
