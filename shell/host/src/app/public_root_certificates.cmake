# Build-time script: joins the certificates of Debian's ca-certificates package (one PEM file
# each, in the order of their names) into one bundle.
#
# usage: cmake -DCERTIFICATES_DIR=<folder> -DOUTPUT=<file> -P public_root_certificates.cmake

file(GLOB certificates LIST_DIRECTORIES false "${CERTIFICATES_DIR}/*.crt")
list(SORT certificates)
if(NOT certificates)
  message(FATAL_ERROR "no certificates in ${CERTIFICATES_DIR}; install the ca-certificates package")
endif()
set(bundle "")
foreach(certificate IN LISTS certificates)
  file(READ "${certificate}" text)
  if(NOT text MATCHES "\n$")
    string(APPEND text "\n")
  endif()
  string(APPEND bundle "${text}")
endforeach()
file(WRITE "${OUTPUT}.part" "${bundle}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
