/*
 * Answers requests to the local scheme from the served-file table. Each request passes the host
 * check, then the file lookup, and ends in exactly one finish call: an error through fail, or a
 * 200 response whose body is the file's bytes in memory.
 */
#include "platform/gtk/local_scheme.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/content_type.h"
#include "core/served_file_resolution.h"
#include "core/url_parts.h"

namespace kelbo::gtk {

namespace {

// WebKit keeps its own copy of the error, so this one is freed here.
void fail(WebKitURISchemeRequest* request, const char* reason) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, reason);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void answer(WebKitURISchemeRequest* request, gpointer table) {
  const auto& files = *static_cast<const ServedFileTable*>(table);
  const auto parts = splitUrl(webkit_uri_scheme_request_get_uri(request));
  if (!parts || parts->host != "localhost") return fail(request, "Only localhost is served");

  auto file = resolveServedFile(webkit_uri_scheme_request_get_path(request),
                                [&files](std::string_view path) { return files.lookup(path); });
  if (!file) return fail(request, "The served files cannot be read");

  // Worked out before the bytes are moved out of `file` below.
  const std::string type(contentTypeOf(file->path, file->bytes));
  // The looked-up copy is handed over as it is instead of being copied once more.
  auto* owned = new std::vector<std::uint8_t>(std::move(file->bytes));
  // The GBytes now owns the vector and deletes it with its last reference, which can be after this
  // function returns, while WebKit still reads the stream.
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(),
      [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, owned);
  GInputStream* body = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(body, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  // Without the header a page's fetch() sees no content type.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These drop only this function's own references. `headers` is not released here because the
  // response took it over.
  g_object_unref(response);
  g_object_unref(body);
  g_bytes_unref(bytes);
}

}  // namespace

void registerLocalScheme(WebKitWebContext* context, std::string_view scheme,
                         const ServedFileTable& files) {
  // The cast only fits the table into a gpointer; answer reads it as const again. With no destroy
  // function, the table stays the caller's.
  webkit_web_context_register_uri_scheme(context, std::string(scheme).c_str(), answer,
                                         const_cast<ServedFileTable*>(&files), nullptr);
}

}  // namespace kelbo::gtk
