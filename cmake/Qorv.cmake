# Build helpers shared by every folder of the suite.

# Adds every direct subfolder that holds a CMakeLists.txt, in name order, so a
# new component only needs its own folder.
function(qorv_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# qorv_library(<target> [DEPS <libs...>])
# A static library made of every source in the calling folder (recursively).
# Headers are included from the repository root: #include "platform/db/connection.h".
function(qorv_library name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  # Remember the component so the folder's umbrella target (platform, common)
  # can link every one of them.
  string(REGEX MATCH "^[a-z]+" family ${name})
  set_property(GLOBAL APPEND PROPERTY QORV_PARTS_${family} ${name})
endfunction()

# qorv_umbrella(<name>): an interface target that links every qorv_library
# named <name>_<something>.
function(qorv_umbrella name)
  add_library(${name} INTERFACE)
  get_property(parts GLOBAL PROPERTY QORV_PARTS_${name})
  foreach(p IN LISTS parts)
    if(p MATCHES "^${name}_")
      target_link_libraries(${name} INTERFACE ${p})
    endif()
  endforeach()
endfunction()

# qorv_add_test(<target> SOURCES <files...> [LIBS <libs...>] [LABELS <labels...>])
# One Qt Test executable run by ctest on the offscreen platform. Tests that
# touch a database carry the label "db": scripts/test runs those a second time
# against a throwaway PostgreSQL server.
function(qorv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set(environment "QT_QPA_PLATFORM=offscreen" "QORV_PROGRAM_DIR=${CMAKE_BINARY_DIR}/bin"
                  "QORV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${environment}"
    LABELS "${T_LABELS}"
    TIMEOUT 900)
  # A long test's usual seconds (QORV_TEST_COSTS, tests/CMakeLists.txt) let
  # ctest start it first.
  list(FIND QORV_TEST_COSTS ${name} at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET QORV_TEST_COSTS ${at} cost)
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endfunction()

# qorv_add_bench(<target> SOURCES <files...> [LIBS <libs...>])
function(qorv_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# qorv_section_code(<target> SOURCES <files...> [LIBS <libs...>])
# The code of a section library as a static library (everything but the
# plugin's root object), listed in QORV_SECTION_CODE so that the program-wide
# checks (tests/link) take it in.
function(qorv_section_code name)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${S_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC platform_plugins ${S_LIBS})
  set_property(GLOBAL APPEND PROPERTY QORV_SECTION_CODE ${name})
endfunction()

# qorv_section_library(<Name> SOURCES <files...> [LIBS <libs...>])
# A section library: a Qt plugin whose file is named exactly <Name> (no "lib"
# prefix, e.g. bin/Rootvale.so) in the program folder. Its root object
# implements qorv::SectionLibraryFactory (platform/plugins/section_library.h);
# the shell creates it by class identifier.
function(qorv_section_library name)
  cmake_parse_arguments(S "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${S_SOURCES})
  target_link_libraries(${name} PRIVATE platform_plugins ${S_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()
