// Ownership of GObject references in C++ members.
#pragma once

#include <glib-object.h>

#include <memory>

namespace kelbo::gtk {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}  // namespace kelbo::gtk
