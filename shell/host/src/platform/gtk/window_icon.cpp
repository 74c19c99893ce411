/*
 * Turns one RGBA picture into a list of scaled copies and hands that list to GTK as the window's
 * icons.
 */
#include "platform/gtk/window_icon.h"

namespace kelbo::gtk {

void setWindowIcon(GtkWindow* window, const Icon& icon) {
  GBytes* pixels = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* picture =
      gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                static_cast<int>(icon.height), static_cast<int>(icon.width * 4));
  // The pixbuf keeps its own reference to the bytes, so this one can go before the scaling reads
  // them.
  g_bytes_unref(pixels);
  GList* scaled = nullptr;
  for (const int size : windowIconSizes)
    scaled = g_list_append(scaled, gdk_pixbuf_scale_simple(picture, size, size, GDK_INTERP_HYPER));
  g_object_unref(picture);
  gtk_window_set_icon_list(window, scaled);
  g_list_free_full(scaled, g_object_unref);
}

}  // namespace kelbo::gtk
