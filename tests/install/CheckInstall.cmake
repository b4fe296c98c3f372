# Installs the build into a staging directory as a package would (the
# configured prefix) and checks that every file lands where the freedesktop
# conventions put it.

file(REMOVE_RECURSE "${STAGE}")
string(REGEX REPLACE "^/" "" usr "${PREFIX}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

# CUPS runs filters from its own folder, and reads MIME types from its data
# folder, for an install for this system.
string(REGEX REPLACE "^/" "" filter "${CUPS_FILTER_INSTALLED}")
string(REGEX REPLACE "^/" "" mime "${CUPS_MIME_INSTALLED}")
set(desktop ${usr}/share/applications/${APP_ID}.desktop)
set(metainfo ${usr}/share/metainfo/${APP_ID}.metainfo.xml)
set(expected
  ${usr}/bin/dotfont
  ${filter}
  ${mime}/dotfont.types
  ${mime}/dotfont.convs
  ${desktop}
  ${metainfo}
  ${usr}/share/icons/hicolor/scalable/apps/${APP_ID}.svg
  ${usr}/share/dotfont/screenshot.png
  ${usr}/share/doc/dotfont/copyright
  ${usr}/share/doc/dotfont/changelog.gz
  ${usr}/share/man/man1/dotfont.1.gz
  ${usr}/share/man/ru/man1/dotfont.1.gz)
foreach(module ${MODULES})
  list(APPEND expected ${usr}/${MODULE_INSTALL_DIR}/${module})
endforeach()
list(SORT expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT installed)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " installed "${installed}")
  message(SEND_ERROR "installed files:\n  ${installed}")
endif()

execute_process(COMMAND test -x "${STAGE}/${usr}/bin/dotfont" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(SEND_ERROR "${usr}/bin/dotfont is not executable")
endif()

# The print service runs the text queue's filter only when root may trust it:
# not writable by others, executable by the service's user.
execute_process(COMMAND stat -c %a "${STAGE}/${filter}" OUTPUT_VARIABLE mode
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT mode STREQUAL "755")
  message(SEND_ERROR "${CUPS_FILTER_INSTALLED} has mode '${mode}', expected 755")
endif()

# The program loads its modules by this full path.
foreach(module ${MODULES})
  if(NOT EXISTS "${STAGE}${MODULE_FULL_DIR}/${module}")
    message(SEND_ERROR "dotfont does not find its module at ${MODULE_FULL_DIR}/${module}")
  endif()
endforeach()

# The first match in an installed file, such as a key's value in the desktop
# entry or the newest release in the metainfo file.
function(expect_line file regex want what)
  file(STRINGS "${STAGE}/${file}" lines REGEX "${regex}")
  list(POP_FRONT lines line)
  string(REGEX MATCH "${regex}" got "${line}")
  if(NOT got OR NOT CMAKE_MATCH_1 STREQUAL want)
    message(SEND_ERROR "${what}: '${line}', expected '${want}'")
  endif()
endfunction()

expect_line(${desktop} "^Icon=(.*)$" "${APP_ID}" "desktop entry icon")
expect_line(${desktop} "^Exec=([^ ]*)" "dotfont" "desktop entry command")
expect_line(${metainfo} "<id>(.*)</id>" "${APP_ID}" "metainfo id")
expect_line(${metainfo} "<launchable type=\"desktop-id\">(.*)</launchable>" "${APP_ID}.desktop"
  "metainfo launchable")
expect_line(${metainfo} "<release version=\"([^\"]*)\"" "${VERSION}" "metainfo release")

# The screenshot is published from the repository: its address names the file
# that is installed.
file(STRINGS "${STAGE}/${metainfo}" image REGEX "<image>.*</image>")
string(REGEX MATCH "<image>https://[^<]*/main/([^<]+)</image>" image "${image}")
set(published "${SOURCE_DIR}/${CMAKE_MATCH_1}")
if(NOT image OR NOT EXISTS "${published}")
  message(SEND_ERROR "the metainfo screenshot is not a repository file: '${image}'")
else()
  file(SHA256 "${published}" want)
  file(SHA256 "${STAGE}/${usr}/share/dotfont/screenshot.png" got)
  if(NOT got STREQUAL want)
    message(SEND_ERROR "the installed screenshot is not ${published}")
  endif()
endif()

# The installed tree as a whole: the metainfo file finds its desktop entry and icon.
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net --strict "${STAGE}/${usr}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(SEND_ERROR "appstreamcli validate-tree:\n${out}")
endif()

# Installed into a folder of its own, as ./scripts/run.sh installs into
# build/stage, the build writes nothing outside it: the filter stays under it too.
file(REMOVE_RECURSE "${STAGE_PREFIX}")
file(REMOVE "${BUILD_DIR}/install_manifest.txt")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DESTDIR ${CMAKE_COMMAND} --install ${BUILD_DIR}
    --prefix ${STAGE_PREFIX}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install --prefix failed: ${status}")
endif()
file(STRINGS "${BUILD_DIR}/install_manifest.txt" written)
foreach(path ${written})
  cmake_path(IS_PREFIX STAGE_PREFIX "${path}" NORMALIZE inside)
  if(NOT inside)
    message(SEND_ERROR "an install into ${STAGE_PREFIX} wrote ${path}")
  endif()
endforeach()
if(NOT EXISTS "${STAGE_PREFIX}/lib/cups/filter/${FILTER_NAME}")
  message(SEND_ERROR "the stage has no lib/cups/filter/${FILTER_NAME}")
endif()
if(NOT EXISTS "${STAGE_PREFIX}/share/cups/mime/dotfont.types")
  message(SEND_ERROR "the stage has no share/cups/mime/dotfont.types")
endif()
