# sitecache.cmake - writes the site's service worker: web/sw.js with the
# list of the site's files and a version made from their content, so that
# any change of a file changes the worker, and the same files give the same
# worker byte for byte.
#
#   cmake -DSITE=folder -DTEMPLATE=web/sw.js -DFILES="a;b;..." -P web/tools/sitecache.cmake
cmake_minimum_required(VERSION 3.21)
set(listing "")
set(names "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND listing "${name} ${hash}\n")
  string(APPEND names "    '${name}',\n")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} text)
string(REPLACE "'@VERSION@'" "'${version}'" text "${text}")
string(REPLACE "    '@FILES@',\n" "${names}" text "${text}")
file(WRITE ${SITE}/sw.js.new "${text}")
file(COPY_FILE ${SITE}/sw.js.new ${SITE}/sw.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/sw.js.new)
