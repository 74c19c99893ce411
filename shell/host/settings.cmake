# Build-time identity and addresses of the product; nothing here is read at run time.
set(KELBO_PRODUCT_NAME "Kelbo Time Tracker")
set(KELBO_PRODUCT_VERSION "1.0.0")
set(KELBO_IDENTIFIER "example.quorvane.kelbo-time-tracker")
set(KELBO_PACKAGE_DESCRIPTION "Kelbo App – Quorvane")
# https, host and a final "/": the maker's hub service and its web site.
set(KELBO_HUB_BASE_URL "https://tarnhalle.example/")
set(KELBO_MAKER_SITE "https://quorvane.example/")
# The shell serves its files at <scheme>://localhost/.
set(KELBO_LOCAL_SCHEME "kelbo")
# The local storage key under which the page keeps its whole document; the shell checks the stored
# database for it before the web view opens it.
set(KELBO_STORAGE_KEY "kelbo-time-tracker")
# The event the shell dispatches on the page's document when one of its downloads has ended.
set(KELBO_DOWNLOAD_EVENT "kelbo-shell:download")
# The event the shell dispatches on the page's document before its window closes: the page stores
# what it still holds at once and answers with KELBO_HELD_DOCUMENT_EVENT, whose detail tells what it
# stored, so that the shell can look for that on the disk.
set(KELBO_SAVE_NOW_EVENT "kelbo-shell:save-now")
set(KELBO_HELD_DOCUMENT_EVENT "kelbo-shell:held-document")
# Once the page has answered, it takes no further change until the window has gone, or until the shell
# dispatches KELBO_CLOSE_CALLED_OFF_EVENT because the user kept the window open.
set(KELBO_CLOSE_CALLED_OFF_EVENT "kelbo-shell:close-called-off")
# WebKit commits local storage writes to its database in transactions of about half a second. The
# page asks whether a write reached the disk that long after it; the shell reads the database for it
# at most KELBO_STORE_PATIENCE_MS, when asked and before a window closes.
set(KELBO_STORE_COMMIT_MS "500")
set(KELBO_STORE_PATIENCE_MS "4000")

# Checked here so that a bad value stops the build instead of the program.
if(NOT KELBO_PRODUCT_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "KELBO_PRODUCT_VERSION must be major.minor.patch, is \"${KELBO_PRODUCT_VERSION}\"")
endif()
set(KELBO_PRODUCT_VERSION_MAJOR ${CMAKE_MATCH_1})
set(KELBO_PRODUCT_VERSION_MINOR ${CMAKE_MATCH_2})
set(KELBO_PRODUCT_VERSION_PATCH ${CMAKE_MATCH_3})
foreach(address IN ITEMS KELBO_HUB_BASE_URL KELBO_MAKER_SITE)
  if(NOT ${address} MATCHES "^https://[^/?#]+/$")
    message(FATAL_ERROR "${address} must be https, a host and a final \"/\", is \"${${address}}\"")
  endif()
endforeach()
