# package.cmake - read by CPack for each package it makes. The archives
# (.tar.gz, .zip) take every component that cmake --install takes: the
# program, the manual page, the documentation and LICENSE. The .deb carries
# the licence as Debian's copyright file instead, with a changelog.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL program manual documentation debian)
endif()
