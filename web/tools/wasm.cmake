# wasm.cmake - the WebAssembly program, gauss-jordan.wasm, for the web page
# and for node's WASI, and the page's packer and checker (included by
# CMakeLists.txt for wasm32 targets).
#
# Every module puts its stack first in linear memory, below the static
# data, so that an overflow traps at address 0 instead of running over the
# data; the linker's default (64 KiB after the data) would not trap. Each
# size is what the module needs, measured, with room to spare.
#
# The program: the whole end-to-end suite and the agreement check pass with
# a stack of 130 KiB and trap with 129 KiB, for the two 64 KiB blocks that
# the console and the data file are read through (the console's in
# run_program, the data file's while it is read) lie on it at once.
set(GJ_WASM_STACK 262144 CACHE STRING "Bytes of stack for the WebAssembly program")
target_link_options(gauss-jordan PRIVATE -Wl,--stack-first -Wl,-z,stack-size=${GJ_WASM_STACK})

# A console read must wait for the answer, which a page gets only from an
# event, after the program has given the browser its thread back. Binaryen's
# Asyncify (Debian's binaryen) rewrites the program so that the page's
# console read (the import fd_read) can unwind the call stack into
# asyncify_data (src/platform_wasi.cpp) and wind it up again when the answer
# comes; under node's WASI every read returns at once and nothing unwinds.
# Only calls that lead to fd_read are rewritten, and none of them is an
# indirect call.
find_program(GJ_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET gauss-jordan POST_BUILD
  COMMAND ${GJ_WASM_OPT} -O2 --asyncify
          --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read
          --pass-arg=asyncify-ignore-indirect
          $<TARGET_FILE:gauss-jordan> -o $<TARGET_FILE:gauss-jordan>
  VERBATIM)

# The page's packer, pack.wasm (web/report/pack.cpp): a module of its own that
# imports nothing and has no entry. It looks at 16 bytes a step with
# WebAssembly's SIMD, which the browsers have had since 2021 (Chromium 91,
# Firefox 89) and 2023 (Safari 16.4); pack-scalar.wasm is the same coder
# without it, which the page takes in a browser that has no SIMD
# (prefetch.js). Both write the same bytes. Their copies are the bulk memory
# operations that every browser with WebAssembly threads or SIMD also has.
add_library(gauss_jordan_pack_simd STATIC ${PROJECT_SOURCE_DIR}/web/report/pack.cpp)
target_include_directories(gauss_jordan_pack_simd PUBLIC ${PROJECT_SOURCE_DIR}/web/report)
target_link_libraries(gauss_jordan_pack_simd PUBLIC gauss_jordan_flags)
target_compile_options(gauss_jordan_pack_simd PRIVATE ${GJ_WARNING_FLAGS} -msimd128)
# Measured, their calls take none of the stack: they keep their data in
# WebAssembly's locals and in static memory, and the modules link no stack
# pointer. One page is there for a change that takes some.
set(GJ_PACK_STACK 65536 CACHE STRING "Bytes of stack for the page's packer")
foreach(packer "pack gauss_jordan_pack_simd" "pack-scalar gauss_jordan_pack")
  separate_arguments(packer)
  list(GET packer 0 name)
  list(GET packer 1 library)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/web/report/pack_wasm.cpp)
  target_link_libraries(${name} PRIVATE ${library})
  target_compile_options(${name} PRIVATE ${GJ_WARNING_FLAGS} -mbulk-memory)
  target_link_options(${name} PRIVATE -nostartfiles -Wl,--no-entry -Wl,--stack-first
                      -Wl,-z,stack-size=${GJ_PACK_STACK})
endforeach()

# The data file's check, check.wasm (web/datafile/check_wasm.cpp): the program's
# own scanner and decimal converter, which the page asks what the program
# reads of the file in its text area.
add_executable(check ${PROJECT_SOURCE_DIR}/web/datafile/check_wasm.cpp ${PROJECT_SOURCE_DIR}/src/data_check.cpp
               ${PROJECT_SOURCE_DIR}/src/decimal.cpp ${PROJECT_SOURCE_DIR}/src/scan.cpp)
target_include_directories(check PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(check PRIVATE gauss_jordan_flags)
target_compile_options(check PRIVATE ${GJ_WARNING_FLAGS})
# Its deepest call, a number of 100,000 digits converted (check_file,
# check_data, read_number, strtod), takes 1.6 KiB of it, measured by
# web/test/node/checker.test.mjs, which fails past 16 KiB; the file itself lies
# beyond the static data, in memory that grows as it needs.
set(GJ_CHECK_STACK 65536 CACHE STRING "Bytes of stack for the page's checker")
target_link_options(check PRIVATE -nostartfiles -Wl,--no-entry -Wl,--stack-first -Wl,-z,stack-size=${GJ_CHECK_STACK})

# The elimination over its rules, engine.wasm (web/student/engine_wasm.cpp): the
# program's own elimination, arithmetic and reader, which the page runs
# beside the report to compare strategies and to check a student's work.
# Its deepest call, a run of size 16 that reads a number of 100,000
# digits, takes 1.7 KiB of its stack, measured by web/test/node/engine.test.mjs,
# which fails past 16 KiB.
add_executable(engine ${PROJECT_SOURCE_DIR}/web/student/engine_wasm.cpp ${PROJECT_SOURCE_DIR}/src/steps_record.cpp
               ${PROJECT_SOURCE_DIR}/src/elimination.cpp
               ${PROJECT_SOURCE_DIR}/src/arithmetic.cpp ${PROJECT_SOURCE_DIR}/src/matrix.cpp
               ${PROJECT_SOURCE_DIR}/src/decimal.cpp ${PROJECT_SOURCE_DIR}/src/scan.cpp)
target_include_directories(engine PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/web/student)
target_link_libraries(engine PRIVATE gauss_jordan_flags)
target_compile_options(engine PRIVATE ${GJ_WARNING_FLAGS})
set(GJ_ENGINE_STACK 65536 CACHE STRING "Bytes of stack for the page's engine")
target_link_options(engine PRIVATE -nostartfiles -Wl,--no-entry -Wl,--stack-first -Wl,-z,stack-size=${GJ_ENGINE_STACK})

# Debian's wasi-libc and libc++ come with their debugging sections, which
# the linker would copy into every module (225 of their 388 KB):
# nothing in a browser reads them, and a student on a slow network would
# wait for them on a first visit.
foreach(module gauss-jordan pack pack-scalar check engine)
  target_link_options(${module} PRIVATE -Wl,--strip-debug)
endforeach()

# The site: the page's files, the program and the packer, in
# build-wasm/site, which any static file server can serve as it is. The
# site keeps web/'s folders: a module's imports name its neighbours by
# their paths. Its files follow from the tree, by one rule: every .js and
# .css of a folder of web/'s parts, and the manifest; what stays out is
# the tests (web/test/), Lighthouse's run (web/lighthouse/), the build's
# own scripts (web/tools/: .mjs and .cmake) and the C++ of the modules.
set(GJ_SITE ${PROJECT_BINARY_DIR}/site)
file(GLOB GJ_PAGE_SOURCES RELATIVE ${PROJECT_SOURCE_DIR}/web CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/web/*/*.js ${PROJECT_SOURCE_DIR}/web/*/*.css)
list(FILTER GJ_PAGE_SOURCES EXCLUDE REGEX "^(test|lighthouse|tools)/")
set(GJ_PAGE_FILES ${GJ_PAGE_SOURCES} manifest.webmanifest)
set(GJ_SITE_FILES)
foreach(name ${GJ_PAGE_FILES})
  add_custom_command(OUTPUT ${GJ_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${name} ${GJ_SITE}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${name} VERBATIM)
  list(APPEND GJ_SITE_FILES ${GJ_SITE}/${name})
endforeach()
# index.html as its first paint shows it: the English texts put in from the
# text table, and its classic scripts in its <head>, firstpaint.js with the
# Korean texts and prefetch.js with the list of the page's modules
# (web/tools/prerender.mjs). That list follows the modules' imports, so the page
# is made again after a change of any of them.
find_program(GJ_NODE node REQUIRED)
list(TRANSFORM GJ_PAGE_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/web/ OUTPUT_VARIABLE GJ_WEB_MODULES)
add_custom_command(OUTPUT ${GJ_SITE}/index.html
  COMMAND ${GJ_NODE} ${PROJECT_SOURCE_DIR}/web/tools/prerender.mjs ${PROJECT_SOURCE_DIR}/web/index.html ${GJ_SITE}/index.html
  DEPENDS ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/tools/prerender.mjs ${GJ_WEB_MODULES} VERBATIM)
list(APPEND GJ_SITE_FILES ${GJ_SITE}/index.html)
list(APPEND GJ_PAGE_FILES index.html)
# The guide for the page's users, from docs/guide.md (web/tools/guide.mjs).
add_custom_command(OUTPUT ${GJ_SITE}/guide.html
  COMMAND ${GJ_NODE} ${PROJECT_SOURCE_DIR}/web/tools/guide.mjs ${PROJECT_SOURCE_DIR}/docs/guide.md ${GJ_SITE}/guide.html
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide.md ${PROJECT_SOURCE_DIR}/web/tools/guide.mjs VERBATIM)
list(APPEND GJ_SITE_FILES ${GJ_SITE}/guide.html)
list(APPEND GJ_PAGE_FILES guide.html)
add_custom_command(OUTPUT ${GJ_SITE}/matrix.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/examples/matrix.txt ${GJ_SITE}/matrix.txt
  DEPENDS ${PROJECT_SOURCE_DIR}/examples/matrix.txt VERBATIM)
# The icons, from the one drawing: a square with round corners, and one
# whole square for the systems that cut an icon to their own shape (a
# maskable icon, a phone's home screen). rsvg-convert writes no time into a
# PNG, so the same drawing gives the same bytes.
find_program(GJ_RSVG_CONVERT rsvg-convert REQUIRED)
set(GJ_ICONS)
foreach(icon "icon-32.png 32 round" "icon-192.png 192 round" "icon-512.png 512 round"
             "icon-maskable-512.png 512 whole" "apple-touch-icon.png 180 whole")
  separate_arguments(icon)
  list(GET icon 0 name)
  list(GET icon 1 pixels)
  list(GET icon 2 shape)
  set(style)
  if(shape STREQUAL "whole")
    set(style -s ${PROJECT_SOURCE_DIR}/web/icon-whole.css)
  endif()
  add_custom_command(OUTPUT ${GJ_SITE}/${name}
    COMMAND ${GJ_RSVG_CONVERT} -w ${pixels} -h ${pixels} ${style} -o ${GJ_SITE}/${name} ${PROJECT_SOURCE_DIR}/web/icon.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/web/icon.svg ${PROJECT_SOURCE_DIR}/web/icon-whole.css VERBATIM)
  list(APPEND GJ_ICONS ${name})
  list(APPEND GJ_SITE_FILES ${GJ_SITE}/${name})
endforeach()
# What the service worker keeps: every file of the site but itself.
set(GJ_CACHED ${GJ_PAGE_FILES} ${GJ_ICONS} matrix.txt gauss-jordan.wasm pack.wasm pack-scalar.wasm check.wasm engine.wasm)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:gauss-jordan> ${GJ_SITE}/gauss-jordan.wasm
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pack> ${GJ_SITE}/pack.wasm
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pack-scalar> ${GJ_SITE}/pack-scalar.wasm
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:check> ${GJ_SITE}/check.wasm
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:engine> ${GJ_SITE}/engine.wasm
  COMMAND ${CMAKE_COMMAND} -DSITE=${GJ_SITE} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js "-DFILES=${GJ_CACHED}"
          -P ${PROJECT_SOURCE_DIR}/web/tools/sitecache.cmake
  DEPENDS gauss-jordan pack pack-scalar check engine ${GJ_SITE_FILES} ${GJ_SITE}/matrix.txt ${PROJECT_SOURCE_DIR}/web/sw.js
          ${PROJECT_SOURCE_DIR}/web/tools/sitecache.cmake VERBATIM)
