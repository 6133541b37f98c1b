# Every dialog of the client forms left by Esc, its close button, Enter and
# "Rendben".
clients_test(tst_clientdialogcancel)
# Enter and Space in the client lists that share the list keys.
clients_test(tst_clientlistkeys)
