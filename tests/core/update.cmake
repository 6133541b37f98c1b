# The program update window against FTP servers of its own on 127.0.0.1
# (python3-pyftpdlib); the test also needs Qt's network module for a
# listening socket that never answers.
find_package(Qt6 REQUIRED COMPONENTS Network)
core_test(tst_update)
target_link_libraries(tst_update PRIVATE Qt6::Network)
set_tests_properties(tst_update PROPERTIES TIMEOUT 180)
