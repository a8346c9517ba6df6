# quill_add_unit_tests(<subsystem> [WIDGETS] LIBS ... TESTS <Class> ...)
# One executable per subsystem, test_<subsystem>, built from <Class>.cpp files.
# Each file registers its Qt Test class with QUILL_TEST(Class); CTest runs every
# class as its own test, "<subsystem>.<Class>", on the offscreen platform.
# WIDGETS runs the tests in a QApplication (scenes, items, widgets); without it a
# QGuiApplication, so a model's tests show that it needs no QtWidgets. DATA names
# the folder of test files (QUILL_TEST_DATA_DIR) when it is not ./data.
function(quill_add_unit_tests subsystem)
  cmake_parse_arguments(ARG "WIDGETS" "DATA" "LIBS;TESTS;SOURCES" ${ARGN})
  if(NOT ARG_DATA)
    set(ARG_DATA ${CMAKE_CURRENT_SOURCE_DIR}/data)
  endif()
  set(target test_${subsystem})
  set(sources ${ARG_SOURCES})
  foreach(test ${ARG_TESTS})
    list(APPEND sources ${test}.cpp)
  endforeach()
  set(support ${PROJECT_SOURCE_DIR}/tests/support)
  add_executable(${target} ${sources} ${support}/TestMain.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} quill_test_support quill_common Qt6::Test)
  if(ARG_WIDGETS)
    target_link_libraries(${target} PRIVATE quill_test_support_ui Qt6::Widgets)
    target_compile_definitions(${target} PRIVATE QUILL_TEST_WIDGETS)
  endif()
  target_compile_definitions(${target} PRIVATE
    QUILL_RESOURCE_DIR="${QUILL_RESOURCE_DIR}"
    QUILL_TEST_DATA_DIR="${ARG_DATA}")
  foreach(test ${ARG_TESTS})
    add_test(NAME ${subsystem}.${test} COMMAND ${target} ${test})
    set_tests_properties(${subsystem}.${test} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software"
      TIMEOUT 300)
  endforeach()
endfunction()
