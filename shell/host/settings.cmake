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
