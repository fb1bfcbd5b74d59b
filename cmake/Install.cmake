# Installing Kivora: the programs in bin/, the data they read in
# share/kivora/ (they look there, beside their own folder, before the source
# tree), the manual pages, a desktop entry and an icon; and a Debian package
# of it all made with CPack (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

install(TARGETS winsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kivora)
  install(TARGETS kivora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# New machines' content and the files delivered with the program.
install(DIRECTORY ${KIVORA_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kivora)

# The manual pages carry the project's version.
foreach(page kivora.1 winsim.1)
  configure_file(${CMAKE_SOURCE_DIR}/docs/${page} ${CMAKE_BINARY_DIR}/docs/${page} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/docs/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/kivora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon is the initial of the delivered banner picture (data/program/cm1.jpg).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kivora.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kivora developers <kivora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Registry and start-up file backup on a simulated Windows machine")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The build's debugging information stays out of the package.
set(CPACK_STRIP_FILES ON)
# The Qt and C++ libraries come from the programs' own links (dpkg-shlibdeps,
# from dpkg-dev, reads them; CPack finds the programs with `file`). Named
# here: Qt's platform plugins, a face for the windows' Japanese texts, and the
# faces with the metrics of the period's Western UI face (MachineFonts.cpp).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic | fonts-noto-cjk, fonts-wine")
include(CPack)

# The package is built, unpacked and its programs run from where they were
# unpacked. cpack first brings the build up to date (its preinstall step), so
# the check belongs after a full build, as the test command does it.
if(BUILD_TESTING AND TARGET kivora)
  add_test(NAME package_check COMMAND ${CMAKE_SOURCE_DIR}/scripts/package-check.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package_check PROPERTIES LABELS package TIMEOUT 600)
endif()

