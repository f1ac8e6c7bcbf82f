#pragma once
// Walking the SDK's per-kind measurement lists. Each kind has the same five
// functions (getAll, size, item, free, asMeasurementShape); QUARN_MEASUREMENT_LIST
// names them for one kind so that generic code can take them together.
#include <atlas_c_sdk.h>

#include <cstddef>
#include <string>

#include "flir_sdk/sdk_api.h"

namespace flir_sdk {

template <typename List, typename Item>
struct MeasurementListFunctions {
  List* (*get_all)(ACS_Measurements*);
  size_t (*size)(const List*);
  Item* (*item)(List*, size_t);
  void (*free_list)(List*);
  ACS_MeasurementShape* (*as_shape)(Item*);
};

#define QUARN_MEASUREMENT_LIST(Kind)                                                                        \
  ::flir_sdk::MeasurementListFunctions<ACS_ListMeasurement##Kind, ACS_Measurement##Kind> {                  \
    ::flir_sdk::sdk().ACS_Measurements_getAll##Kind##s, ::flir_sdk::sdk().ACS_ListMeasurement##Kind##_size, \
        ::flir_sdk::sdk().ACS_ListMeasurement##Kind##_item,                                                 \
        ::flir_sdk::sdk().ACS_ListMeasurement##Kind##_free,                                                 \
        ::flir_sdk::sdk().ACS_Measurement##Kind##_asMeasurementShape                                        \
  }

// Frees a list on every path.
template <typename List, typename Item>
class OwnedMeasurementList {
 public:
  OwnedMeasurementList(const MeasurementListFunctions<List, Item>& f, ACS_Measurements* collection)
      : f_(f), list_(f.get_all(collection)) {}
  ~OwnedMeasurementList() {
    try {
      if (list_ != nullptr) f_.free_list(list_);
    } catch (...) {
    }
  }
  OwnedMeasurementList(const OwnedMeasurementList&) = delete;
  OwnedMeasurementList& operator=(const OwnedMeasurementList&) = delete;

  bool exists() const { return list_ != nullptr; }
  size_t size() const { return f_.size(list_); }
  Item* item(size_t index) const { return f_.item(list_, index); }

 private:
  MeasurementListFunctions<List, Item> f_;
  List* list_;
};

// Id and label of a shape; the label string object is freed here.
int32_t _shape_id(ACS_MeasurementShape* shape);
std::string _shape_label(ACS_MeasurementShape* shape);

}  // namespace flir_sdk
