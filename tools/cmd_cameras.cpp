// quarn-thermal cameras: the cameras that discovery finds on the chosen
// interfaces, one line each (name, id, address, interface) or a JSON array.
// An interface that cannot be searched is named on the error output; the
// command fails only when none could be searched.
#include <algorithm>
#include <cstdio>
#include <string>

#include "camera_search.h"
#include "commands.h"
#include "image_setup.h"
#include "interrupt_gate.h"
#include "json_output.h"
#include "standard_output.h"

namespace quarn_tool {
namespace {

std::string as_json(const std::vector<FoundCamera>& cameras) {
  Json list = Json::array();
  for (const FoundCamera& camera : cameras)
    list.push_back(Json{{"name", camera.name},
                        {"id", camera.id},
                        {"address", camera.address},
                        {"interface", interface_name(camera.comm_interface)}});
  return json_text(list) + "\n";
}

std::string as_table(const std::vector<FoundCamera>& cameras) {
  if (cameras.empty()) return "no cameras found\n";
  size_t name_width = 4, id_width = 2, address_width = 7;
  for (const FoundCamera& camera : cameras) {
    name_width = std::max(name_width, camera.name.size());
    id_width = std::max(id_width, camera.id.size());
    address_width = std::max(address_width, camera.address.size());
  }
  auto row = [&](const std::string& name, const std::string& id, const std::string& address,
                 const std::string& interface) {
    return name + std::string(name_width - name.size() + 2, ' ') + id +
           std::string(id_width - id.size() + 2, ' ') + address +
           std::string(address_width - address.size() + 2, ' ') + interface + "\n";
  };
  std::string text = row("NAME", "ID", "ADDRESS", "INTERFACE");
  for (const FoundCamera& camera : cameras)
    text += row(camera.name, camera.id.empty() ? "-" : camera.id,
                camera.address.empty() ? "-" : camera.address, interface_name(camera.comm_interface));
  return text;
}

}  // namespace

int run_cameras(const Options& options) {
  const CameraChoices& choices = options.camera;
  CameraSearch search;
  {
    // Before the engine's threads start, so that they inherit the mask.
    InterruptGate gate;
    SearchLimits limits;
    if (choices.seconds) {
      limits.longest = std::chrono::milliseconds(static_cast<int64_t>(*choices.seconds * 1000.0));
      limits.full_time = true;
    }
    limits.cancelled = [&gate] { return gate.stop_requested().load(); };
    try {
      search = search_cameras(choices.interfaces, limits);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "quarn-thermal: camera search: %s\n", one_line(e.what()).c_str());
      return 1;
    }
  }
  for (const std::string& error : search.errors)
    std::fprintf(stderr, "quarn-thermal: %s\n", one_line(error).c_str());
  try {
    StandardOutput().put(choices.json ? as_json(search.cameras) : as_table(search.cameras));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quarn-thermal: %s\n", e.what());
    return 1;
  }
  return search.failed_interfaces == choices.interfaces ? 1 : 0;
}

}  // namespace quarn_tool
