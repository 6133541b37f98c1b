# Windows on a real X server with a window manager, at the screen sizes of
# the service's workstations: each run on a virtual screen of its own
# (tests/common/VirtualScreen.h), skipped where Xvfb cannot start.
add_executable(tst_nyomtatasikep tst_nyomtatasikep.cpp LauncherFixture.h)
target_link_libraries(tst_nyomtatasikep PRIVATE testdm testprogramstart reports Qt6::Test)
foreach(screen 1280x800 1366x768 1920x1080)
  add_test(NAME tst_nyomtatasikep_${screen} COMMAND tst_nyomtatasikep)
  set_tests_properties(tst_nyomtatasikep_${screen} PROPERTIES
    ENVIRONMENT "RADEZID_TEST_SCREEN=${screen}" SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()

# The windows on a desktop with a window manager (frames and title bars):
# where every form and the preview open, and the busy window.
add_executable(tst_kepernyon tst_kepernyon.cpp ProgramForms.h)
target_link_libraries(tst_kepernyon PRIVATE testdm testprogramstart reports urlapok Qt6::Test)
foreach(screen 1366x768 1280x800)
  add_test(NAME tst_kepernyon_${screen} COMMAND tst_kepernyon)
  set_tests_properties(tst_kepernyon_${screen} PROPERTIES
    ENVIRONMENT "RADEZID_TEST_SCREEN=${screen}" SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()
