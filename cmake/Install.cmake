# Installing like a desktop game: the program, its content beside it under share/, and what a
# desktop needs to list it (a .desktop entry, AppStream metadata, an icon, a manual page). The
# program finds its content from its own location (<prefix>/bin/../share/hidehunt/content).

include(GNUInstallDirs)

set(HH_APP_ID io.github.hideandhunt.HideHunt)
set(HH_DIST_DIR ${CMAKE_CURRENT_SOURCE_DIR}/dist)

install(TARGETS hidehunt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hidehunt/content)
install(FILES ${HH_DIST_DIR}/hidehunt.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HH_DIST_DIR}/${HH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${HH_DIST_DIR}/hidehunt.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${HH_DIST_DIR}/hidehunt.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(HH_BUILD_TESTS)
  # The desktop's own validators; configuring works without them (the test set-up installs them).
  find_program(HH_DESKTOP_FILE_VALIDATE desktop-file-validate)
  if(HH_DESKTOP_FILE_VALIDATE)
    add_test(NAME dist.desktop_file COMMAND ${HH_DESKTOP_FILE_VALIDATE} ${HH_DIST_DIR}/hidehunt.desktop)
    # The validator prints problems but may still exit 0 on hints; any output line fails.
    set_tests_properties(dist.desktop_file PROPERTIES FAIL_REGULAR_EXPRESSION "error|warning")
  endif()
  find_program(HH_APPSTREAMCLI appstreamcli)
  if(HH_APPSTREAMCLI)
    add_test(NAME dist.metainfo COMMAND ${HH_APPSTREAMCLI} validate --no-net ${HH_DIST_DIR}/${HH_APP_ID}.metainfo.xml)
  endif()
  # An install into a scratch prefix puts every file where a desktop looks for it.
  set(HH_INSTALL_CHECK_PREFIX ${CMAKE_CURRENT_BINARY_DIR}/install-check)
  add_test(NAME dist.install
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_CURRENT_BINARY_DIR} -DPREFIX=${HH_INSTALL_CHECK_PREFIX}
            -DAPP_ID=${HH_APP_ID} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/InstallCheck.cmake)
endif()
