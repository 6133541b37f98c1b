# Two workstations on a Firebird server that the test starts and stops
# itself (Debian: firebird3.0-server, firebird3.0-utils); it skips only when
# no server can be started. Qt's network module finds a free port and
# waits for the server to listen.
find_package(Qt6 REQUIRED COMPONENTS Network)
clients_test(tst_server)
target_link_libraries(tst_server PRIVATE Qt6::Network)
set_tests_properties(tst_server PROPERTIES TIMEOUT 180)
