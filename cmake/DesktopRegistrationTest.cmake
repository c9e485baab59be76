# Installs the desktop's registration of layout files into an empty prefix and asks the desktop's own
# tools about it: update-mime-database takes the file type, xdg-mime names it for a saved layout (by
# its name, and by its content alone), desktop-file-validate takes the menu entry, and the
# thumbnailer's entry names the installed thumbnailer.
#   cmake -DBUILD=<build tree> -DLAYOUT=<a saved layout> -DWORK=<scratch folder> -P DesktopRegistrationTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
set(prefix ${WORK}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component desktop)
run(update-mime-database ${prefix}/share/mime)
if(NOT EXISTS ${prefix}/share/mime/mime.cache)
  message(FATAL_ERROR "update-mime-database wrote no cache")
endif()

file(COPY_FILE ${LAYOUT} ${WORK}/Etiketten.tgl)
file(COPY_FILE ${LAYOUT} ${WORK}/ohne-Endung)
# A desktop of its own: no session's type database, no user's, no desktop environment's tools.
set(session env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID -u DISPLAY
    -u WAYLAND_DISPLAY XDG_DATA_DIRS=${prefix}/share XDG_DATA_HOME=${WORK}/home HOME=${WORK}/home)
foreach(file Etiketten.tgl ohne-Endung)
  run(${session} xdg-mime query filetype ${WORK}/${file})
  string(STRIP "${out}" type)
  if(NOT type STREQUAL "application/x-tagora-layout")
    message(FATAL_ERROR "xdg-mime names ${file} \"${type}\"")
  endif()
endforeach()

run(desktop-file-validate ${prefix}/share/applications/tagora.desktop)
file(READ ${prefix}/share/applications/tagora.desktop entry)
if(NOT entry MATCHES "\nExec=${prefix}/bin/tagora -file=%f\n" OR NOT entry MATCHES "\nIcon=tagora\n")
  message(FATAL_ERROR "the menu entry does not start the installed program with its icon:\n${entry}")
endif()
if(NOT EXISTS ${prefix}/share/icons/hicolor/scalable/apps/tagora.svg)
  message(FATAL_ERROR "no icon installed")
endif()
file(READ ${prefix}/share/thumbnailers/tagora.thumbnailer thumbnailer)
if(NOT thumbnailer MATCHES "\nExec=${prefix}/bin/tagora-thumbnailer -s %s %i %o\n"
   OR NOT thumbnailer MATCHES "MimeType=application/x-tagora-layout;")
  message(FATAL_ERROR "the thumbnailer entry is wrong:\n${thumbnailer}")
endif()
file(GLOB plugin ${prefix}/lib*/*/qt6/plugins/imageformats/*tagora_tgl* ${prefix}/lib/qt6/plugins/imageformats/*tagora_tgl*)
if(NOT plugin)
  message(FATAL_ERROR "the picture plugin is not where Qt looks for plugins under the prefix")
endif()
file(REMOVE_RECURSE ${WORK})
