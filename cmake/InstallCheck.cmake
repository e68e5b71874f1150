# Run by the dist.install test: installs the build into PREFIX and checks the layout.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status})")
endif()
foreach(path
    bin/hidehunt
    share/hidehunt/content
    share/applications/hidehunt.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/hidehunt.svg
    share/man/man6/hidehunt.6)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/hidehunt --version RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "hidehunt")
  message(FATAL_ERROR "the installed program does not run: ${status} ${version}")
endif()
# The installed program plays from the content beside it: a few headless frames run, and with the
# installed main scene taken away it says that it misses that very file.
set(run ${PREFIX}/bin/hidehunt --headless --frames 30 --data-dir ${PREFIX}/data)
execute_process(COMMAND ${run} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed program does not play: ${status} ${errors}")
endif()
file(REMOVE ${PREFIX}/share/hidehunt/content/levels/Main.json)
execute_process(COMMAND ${run} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT errors MATCHES "share/hidehunt/content/levels/Main.json")
  message(FATAL_ERROR "the installed program does not read its own content: ${status} ${errors}")
endif()
file(REMOVE_RECURSE ${PREFIX})
