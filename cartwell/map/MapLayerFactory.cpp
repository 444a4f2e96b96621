/*
 * Maps the layer formats 1 to 6 to creator functions, kept in a registry guarded by a mutex. Each
 * layer file registers its format from a static initialiser, and CreateMapLayer builds a layer by
 * format. A format outside the range is refused by every function, and a format with no creator
 * gives null or false.
 */
#include "cartwell/MapLayerFactory.h"

#include <array>
#include <mutex>

namespace {

constexpr int kFirstFormat = 1;
constexpr int kLastFormat = 6;

// Function-local statics: layer files register from their static
// initialisers, in whatever order the library's objects are initialised.
struct Registry {
  std::mutex lock;
  // kLastFormat + 1 slots, so a format indexes its slot directly; slot 0 is never filled.
  std::array<MapLayerCreator, kLastFormat + 1> creators{};
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

// A second registration for a format replaces the first.
bool RegisterMapLayerClass(int format, MapLayerCreator create) {
  if (format < kFirstFormat || format > kLastFormat) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  r.creators[static_cast<size_t>(format)] = create;
  return true;
}

bool IsMapLayerFormatKnown(int format) {
  if (format < kFirstFormat || format > kLastFormat) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.creators[static_cast<size_t>(format)] != nullptr;
}

CMapLayer* CreateMapLayer(int format) {
  if (format < kFirstFormat || format > kLastFormat) return nullptr;
  MapLayerCreator create = nullptr;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    create = r.creators[static_cast<size_t>(format)];
  }
  // The creator runs after the lock is dropped, so a creator that calls into the registry does not
  // block on this non-recursive mutex.
  return create ? create() : nullptr;
}

MapLayerCreator GetMapLayerClass(int format) {
  if (format < kFirstFormat || format > kLastFormat) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> hold(r.lock);
  return r.creators[static_cast<size_t>(format)];
}
