# sorted-archives.cmake - run by CPack after it has made each package.
#
# CPack's .tar.gz and .zip list their files in the order in which the file
# system lists the staged folder, which differs from one file system to the
# next. Where SOURCE_DATE_EPOCH is set (make package sets it to the time of
# the last commit), the two archives are made again from the same staged
# files in a fixed order: GNU tar with the names sorted, owners root and
# every time the epoch, then gzip -9n (no name, no time); Info-ZIP's zip
# with the names sorted, no extra fields (owners, times beyond the one DOS
# time) and the epoch in UTC. The .deb needs nothing: CPack sorts its
# files and takes its times from SOURCE_DATE_EPOCH.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR NOT CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  return()
endif()
set(epoch $ENV{SOURCE_DATE_EPOCH})
set(staged ${CPACK_TEMPORARY_DIRECTORY})            # holds the top folder
get_filename_component(top ${staged} NAME)
get_filename_component(parent ${staged} DIRECTORY)
list(GET CPACK_PACKAGE_FILES 0 package)

if(CPACK_GENERATOR STREQUAL "TGZ")
  find_program(GJ_TAR NAMES gtar tar)
  find_program(GJ_GZIP gzip)
  if(NOT GJ_TAR OR NOT GJ_GZIP)
    message(WARNING "no tar or gzip: ${package} keeps the file system's order")
    return()
  endif()
  execute_process(
    COMMAND ${GJ_TAR} --sort=name --owner=root:0 --group=root:0 --mtime=@${epoch}
            --mode=u+rw,go-w --format=gnu -cf - ${top}
    COMMAND ${GJ_GZIP} -9n
    WORKING_DIRECTORY ${parent} OUTPUT_FILE ${package} RESULT_VARIABLE failed)
else()
  find_program(GJ_ZIP zip)
  if(NOT GJ_ZIP)
    message(WARNING "no zip (Info-ZIP): ${package} keeps the file system's order")
    return()
  endif()
  file(GLOB_RECURSE names RELATIVE ${parent} LIST_DIRECTORIES true ${staged}/*)
  list(APPEND names ${top})
  list(SORT names)
  foreach(name IN LISTS names)
    execute_process(COMMAND touch -h -d @${epoch} ${parent}/${name})
  endforeach()
  string(REPLACE ";" "\n" listing "${names}")
  file(WRITE ${parent}/names.txt "${listing}\n")
  file(REMOVE ${package})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${GJ_ZIP} -X -D -q ${package} -@
    INPUT_FILE ${parent}/names.txt WORKING_DIRECTORY ${parent} RESULT_VARIABLE failed)
endif()
if(failed)
  message(FATAL_ERROR "could not make ${package} again in a fixed order")
endif()
