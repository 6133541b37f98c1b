# The main window with its rights and modes, and the login dialog.
core_test(tst_login)
core_test(tst_fomenu)
