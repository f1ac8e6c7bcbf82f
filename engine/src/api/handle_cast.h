// Handles that are the addresses of the engine's own objects: the interface's
// struct name stays undefined and these casts are the only way between the
// two. One line per handle type, in the header of its family.
#pragma once

#define QUARN_HANDLE_IS_OBJECT(Handle, Object)                    \
  inline Object* object_of(Handle* handle) noexcept {             \
    return reinterpret_cast<Object*>(handle);                     \
  }                                                               \
  inline const Object* object_of(const Handle* handle) noexcept { \
    return reinterpret_cast<const Object*>(handle);               \
  }                                                               \
  inline Handle* handle_of(Object* object) noexcept {             \
    return reinterpret_cast<Handle*>(object);                     \
  }
