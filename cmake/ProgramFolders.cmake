# The program's folders under src/, one static library each, stacked one way:
#
#   app -> core -> window folders -> dialogs -> forms -> platform -> winsim api
#
# A folder's library links only the folders below it that it uses, so a call
# against the arrows does not link; tests/layers checks the includes.

# The folders that hold one window (or a family of windows) each. core/ is the
# only folder that may reach them; they reach each other through callbacks.
set(KIVORA_WINDOW_FOLDERS backup restore tuning snapshots mailbackup desktop)

# kivora_program_folder(<folder> LINKS <targets>... [EXCLUDE <files>...]):
# src/<folder>/*.cpp and *.h, but for the excluded file names, as the library
# kivora_<folder>.
function(kivora_program_folder folder)
  cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${folder}/${excluded})
  endforeach()
  add_library(kivora_${folder} STATIC ${sources})
  # Includes name their folder ("platform/Texts.h"), so src/ is the root.
  target_include_directories(kivora_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(kivora_${folder} PUBLIC ${ARG_LINKS})
  # Every step from bytes to a QString is written out: code-page bytes go
  # through ToQt/FromQt (platform/QtText.h), fixed texts through
  # QStringLiteral or QLatin1String.
  target_compile_definitions(kivora_${folder} PRIVATE QT_NO_CAST_FROM_ASCII)
endfunction()

# A window folder: it may use the dialogs, the form kit and the platform layer.
function(kivora_window_folder folder)
  kivora_program_folder(${folder} LINKS kivora_dialogs kivora_forms kivora_platform)
endfunction()
