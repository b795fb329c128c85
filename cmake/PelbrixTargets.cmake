# pelbrix_library(NAME "DIR;DIR..." DEPS...)
# One static library pelbrix_NAME from every .cpp/.h in the given folders (main.cpp excluded).
# A layer with no sources yet becomes an interface library, so the build never depends on
# which layers exist so far.
function(pelbrix_library name dirs)
  set(sources "")
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(FILTER found EXCLUDE REGEX "/app/main\\.cpp$")
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(pelbrix_${name} STATIC)
    foreach(dir IN LISTS dirs)
      file(GLOB_RECURSE h CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
      target_sources(pelbrix_${name} PRIVATE ${h})
    endforeach()
    target_sources(pelbrix_${name} PRIVATE ${sources})
    target_include_directories(pelbrix_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(pelbrix_${name} PUBLIC ${ARGN})
  else()
    add_library(pelbrix_${name} INTERFACE)
    target_include_directories(pelbrix_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(pelbrix_${name} INTERFACE ${ARGN})
  endif()
endfunction()

# pelbrix_test(NAME DIR DEPS...)
# One GoogleTest executable test_NAME from tests/DIR, each test case registered with CTest and run
# offscreen with its own preferences folder, through the test runner as every test is
# (cmake/PelbrixTestFolders.cmake; the listing of the cases too). A case may take 600 s before it
# counts as hung: the hostile tables took 90 to 180 s on a machine loaded three times over (20 s
# idle). The properties are one list, split in pairs: a value of two items (an environment of two
# variables) would take the next property's name as its second.
function(pelbrix_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE pelbrix_test_support ${ARGN})
  set_target_properties(test_${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PELBRIX_TEST_RUNNER}")
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 600 FIXTURES_REQUIRED pelbrix_test_folders)
endfunction()
